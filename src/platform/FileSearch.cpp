/*
 * Lists the entries of one folder that match a wildcard pattern, working in code page 932 while
 * the disk holds UTF-8 names. searchFiles cuts the pattern at lastElementStart, opens the folder
 * under its converted name, then converts each entry's name back and tests it with matchFileName.
 * A folder that cannot be opened gives an empty list.
 */
#include "platform/FileSearch.h"

#include "foundation/CodePage932.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace bv {

// Walks from the start because only that tells a lead byte from a second byte: in 0x83 0x5C the
// second byte equals a backslash but belongs to the character. "/logs/a*.log" gives 6, a path
// without a separator 0, and one ending in a separator its own length.
size_t lastElementStart(std::string_view path)
{
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (isLeadByte(c) && i + 1 < path.size()) {
            ++i;
            continue;
        }
        if (c == '/' || c == '\\')
            start = i + 1;
    }
    return start;
}

bool matchFileName(std::string_view pattern, std::string_view name)
{
    // Iterative match with one back-track point for the last '*'.
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // With "a*.log" and "a1.b.log", the '.' at index 2 matches but 'b' then fails against
            // 'l', so p returns to 2 and n to 3; the '.' at index 4 then completes the match.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which may match nothing, can remain.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string nativePath(std::string_view cp932)
{
    return cp932ToUtf8(cp932);
}

RcString fromNativeName(std::string_view utf8)
{
    return RcString(utf8ToCp932Name(utf8));
}

std::vector<FoundFile> searchFiles(const RcString &pattern)
{
    std::vector<FoundFile> found;
    const std::string_view text = pattern.view();
    const size_t split = lastElementStart(text);
    const std::string_view element = text.substr(split);
    if (element.empty())
        return found;
    std::string folder = nativePath(text.substr(0, split));
    if (folder.empty())
        folder = "./";
    else if (folder.back() != '/')
        folder.back() = '/'; // a Windows-style trailing backslash

    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return found;
    while (const dirent *entry = ::readdir(dir.get())) {
        const std::string_view native(entry->d_name);
        if (native == "." || native == "..")
            continue;
        RcString name = fromNativeName(native);
        if (!matchFileName(element, name.view()))
            continue;
        FoundFile file;
        file.name = name;
        struct stat st;
        // Uses the name as read from the disk, not the converted one. stat follows links, so a
        // link to a folder counts as a folder.
        const std::string full = folder + std::string(native);
        if (::stat(full.c_str(), &st) != 0) {
            file.kind = FileKind::System; // a dangling link or a vanished entry
        } else {
            file.kind = S_ISDIR(st.st_mode)   ? FileKind::Directory
                        : S_ISREG(st.st_mode) ? FileKind::Regular
                                              : FileKind::System;
            file.lastWrite = static_cast<int64_t>(st.st_mtime);
        }
        found.push_back(std::move(file));
    }
    std::sort(found.begin(), found.end(),
              [](const FoundFile &a, const FoundFile &b) { return a.name < b.name; });
    return found;
}

bool folderExists(const RcString &folder)
{
    std::string path = nativePath(folder.view());
    // Unlike in searchFiles, an empty path does not mean the current folder here.
    if (path.empty())
        return false;
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace bv
