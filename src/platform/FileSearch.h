#pragma once

#include "foundation/RcString.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

// The file search of the log loaders: the entries of one folder whose names match the last
// element of a pattern. Names inside are code page 932; the disk has UTF-8 names.
enum class FileKind
{
    Regular,
    Directory,
    System
};

struct FoundFile
{
    RcString name; // the entry's name alone, code page 932
    FileKind kind = FileKind::Regular;
    int64_t lastWrite = 0; // seconds since 1970
};

// Splits a path after its last folder separator: "/logs/a*.log" gives "/logs/" and "a*.log".
// A backslash counts as a separator only when it is not the second byte of a double-byte
// character.
size_t lastElementStart(std::string_view path);

// `*` matches any run of bytes, `?` any one byte; everything else matches itself exactly.
bool matchFileName(std::string_view pattern, std::string_view name);

// Entries (other than "." and "..") of the pattern's folder whose names match its last element,
// in ascending byte order of their names. An empty folder part means the current folder.
std::vector<FoundFile> searchFiles(const RcString &pattern);

// True when the folder exists (a trailing separator is allowed).
bool folderExists(const RcString &folder);

// The Linux form (UTF-8) of a code page 932 path, and back.
std::string nativePath(std::string_view cp932);
RcString fromNativeName(std::string_view utf8);

} // namespace bv
