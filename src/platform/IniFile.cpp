/*
 * Parses INI bytes into an index of line offsets, edits them, and reads and writes such files
 * through a per-path cache. Reads go through loadLocked, which answers from an open batch, then
 * the cache, then the disk. Writes are kept as key edits: writeEditsLocked takes the file lock,
 * reads the file afresh, replays the edits and has storeLocked replace the file. g_mutex guards
 * the cache and the open batches, and the functions ending in Locked expect it to be held. A
 * cached document is not edited; changes go to a copy, so pointers already handed out keep their
 * contents.
 */
#include "platform/IniFile.h"
#include "foundation/CodePage932.h"
#include "platform/FileLock.h"
#include "platform/FileReplacement.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace bv {

namespace {

// LF is left out because parse() has already cut the lines there.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// ASCII letters lower-cased; the second byte of a double-byte character is left alone.
void appendFolded(std::string &out, std::string_view name)
{
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (isLeadByte(c) && i + 1 < name.size()) {
            out.push_back(name[i]);
            out.push_back(name[++i]);
        } else {
            out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : name[i]);
        }
    }
}

// The result is a view into the same bytes, which lets parse() turn it back into offsets by
// subtracting the base pointer.
std::string_view trimmed(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// The NUL between the two parts keeps section "ab" with key "c" apart from section "a" with key
// "bc".
std::string keyOf(std::string_view section, std::string_view key)
{
    std::string k;
    k.reserve(section.size() + key.size() + 1);
    appendFolded(k, section);
    k.push_back('\0');
    appendFolded(k, key);
    return k;
}

// Each CR or LF becomes one blank, so the length stays the same and CR LF turns into two blanks.
std::string withoutLineBreaks(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        if (c == '\r' || c == '\n')
            c = ' ';
    return out;
}

} // namespace

IniDocument::IniDocument(std::string bytes) : m_bytes(std::move(bytes))
{
    parse();
}

// Rebuilds every index from m_bytes. Lines hold offsets into those bytes, so this must run after
// each change to them, before any Line is used again.
void IniDocument::parse()
{
    m_lines.clear();
    m_sections.clear();
    m_sectionOf.clear();
    m_keyLine.clear();

    const char *base = m_bytes.data();
    const size_t size = m_bytes.size();
    size_t pos = 0;
    // Index of the section the following keys belong to (npos: none, or a later duplicate).
    size_t current = std::string::npos;
    bool inSection = false;
    while (pos < size) {
        const void *nl = std::memchr(base + pos, '\n', size - pos);
        // For "a=1\r\n" at offset 0 the LF is at 4, so next is 5 and end, after dropping the CR,
        // is 3. A last line without LF has next equal to the size.
        size_t next = nl ? static_cast<size_t>(static_cast<const char *>(nl) - base) + 1 : size;
        size_t end = nl ? next - 1 : size;
        if (end > pos && base[end - 1] == '\r')
            --end;
        Line line{pos, end, next, Kind::Other, 0, 0, 0, 0};

        size_t p = pos;
        while (p < end && isBlank(base[p]))
            ++p;
        if (p == end) {
            line.kind = Kind::Blank;
        } else if (base[p] == ';') {
            line.kind = Kind::Comment;
        } else if (base[p] == '[') {
            // The last ']' closes the name, so "[a]b]" names "a]b". A line without one stays Other
            // and does not end the section before it.
            const void *rb = memrchr(base + p, ']', end - p);
            if (rb) {
                size_t close = static_cast<size_t>(static_cast<const char *>(rb) - base);
                std::string_view name = trimmed(text(p + 1, close));
                line.kind = Kind::Section;
                line.nameBegin = static_cast<size_t>(name.data() - base);
                line.nameEnd = line.nameBegin + name.size();
            }
        } else if (const void *eq = std::memchr(base + p, '=', end - p)) {
            size_t at = static_cast<size_t>(static_cast<const char *>(eq) - base);
            std::string_view name = trimmed(text(p, at));
            // A line such as "=5" has no name and stays Other.
            if (!name.empty()) {
                std::string_view value = trimmed(text(at + 1, end));
                // Quotes go after trimming, so blanks inside them survive. In `k = "x y"` the '='
                // is at 2, the trimmed value spans 4 to 9 and the stripped one 5 to 8. A lone
                // quote is shorter than two bytes and is kept.
                if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                    value = value.substr(1, value.size() - 2);
                line.kind = Kind::Key;
                line.nameBegin = static_cast<size_t>(name.data() - base);
                line.nameEnd = line.nameBegin + name.size();
                line.valueBegin = value.empty() ? at + 1 : static_cast<size_t>(value.data() - base);
                line.valueEnd = line.valueBegin + value.size();
            }
        }

        size_t index = m_lines.size();
        m_lines.push_back(line);
        if (line.kind == Kind::Section) {
            inSection = true;
            std::string folded;
            appendFolded(folded, text(line.nameBegin, line.nameEnd));
            auto [it, added] = m_sectionOf.emplace(std::move(folded), m_sections.size());
            if (added) {
                current = m_sections.size();
                // lastContent starts at the header itself, so the first key added to an empty
                // section lands right below it.
                m_sections.push_back({index, index, {}});
            } else {
                // The keys under a repeated section name are left out of the index until the next
                // new section name.
                current = std::string::npos;
            }
        } else if (inSection && current != std::string::npos) {
            // Blank lines do not count, so that set() adds a key before the gap that separates two
            // sections, not after it.
            if (line.kind != Kind::Blank)
                m_sections[current].lastContent = index;
            if (line.kind == Kind::Key) {
                const Line &header = m_lines[m_sections[current].header];
                // emplace refuses a key name already present, so the first one wins and its later
                // duplicates do not enter the section's key list.
                if (m_keyLine
                        .emplace(keyOf(text(header.nameBegin, header.nameEnd),
                                       text(line.nameBegin, line.nameEnd)),
                                 index)
                        .second)
                    m_sections[current].keys.push_back(index);
            }
        }
        pos = next;
    }
}

// The returned view points into m_bytes: it lasts only until the next set() or the end of the
// document.
std::optional<std::string_view> IniDocument::find(std::string_view section,
                                                  std::string_view key) const
{
    auto it = m_keyLine.find(keyOf(trimmed(section), trimmed(key)));
    if (it == m_keyLine.end())
        return std::nullopt;
    const Line &line = m_lines[it->second];
    return text(line.valueBegin, line.valueEnd);
}

const std::vector<size_t> &IniDocument::keyLinesOf(std::string_view section) const
{
    // A static empty list gives the returned reference something lasting to point at when the
    // section is absent.
    static const std::vector<size_t> none;
    std::string folded;
    appendFolded(folded, trimmed(section));
    auto it = m_sectionOf.find(folded);
    return it == m_sectionOf.end() ? none : m_sections[it->second].keys;
}

std::vector<std::string> IniDocument::sectionNames() const
{
    std::vector<std::string> names;
    names.reserve(m_sections.size());
    for (const Section &s : m_sections) {
        const Line &header = m_lines[s.header];
        names.emplace_back(text(header.nameBegin, header.nameEnd));
    }
    return names;
}

// Judged by the first line break alone; a document without any gets LF. The view is of a literal,
// so it stays good while set() changes m_bytes.
std::string_view IniDocument::lineEnding() const
{
    size_t nl = m_bytes.find('\n');
    if (nl != std::string::npos && nl > 0 && m_bytes[nl - 1] == '\r')
        return "\r\n";
    return "\n";
}

void IniDocument::set(std::string_view sectionIn, std::string_view keyIn, std::string_view valueIn)
{
    const std::string section = withoutLineBreaks(trimmed(sectionIn));
    const std::string key = withoutLineBreaks(trimmed(keyIn));
    const std::string value = withoutLineBreaks(valueIn);
    const std::string_view eol = lineEnding();

    auto keyIt = m_keyLine.find(keyOf(section, key));
    if (keyIt != m_keyLine.end()) {
        // The file's spelling of the name is kept, while indentation and blanks around '=' go:
        // setting "key" to 2 turns "  Key = 1" into "Key=2". The range stops at end, so the line
        // keeps its own line break.
        const Line &line = m_lines[keyIt->second];
        std::string replacement(text(line.nameBegin, line.nameEnd));
        replacement += '=';
        replacement += value;
        m_bytes.replace(line.begin, line.end - line.begin, replacement);
        parse();
        return;
    }

    std::string folded;
    appendFolded(folded, section);
    auto secIt = m_sectionOf.find(folded);
    if (secIt != m_sectionOf.end()) {
        // In "[a]\nx=1\n\n[b]\n" the last content line of "a" is "x=1", whose next is 8; a new key
        // goes in there, ahead of the blank line.
        const Line &last = m_lines[m_sections[secIt->second].lastContent];
        std::string insert;
        if (last.next == m_bytes.size() && m_bytes.back() != '\n')
            insert += eol; // the file ends on this line without a line break
        insert += key;
        insert += '=';
        insert += value;
        insert += eol;
        m_bytes.insert(last.next, insert);
        parse();
        return;
    }

    std::string append;
    // Leaves one blank line before the new section: "x=1" gets two line breaks, "x=1\n" gets one,
    // and "x=1\n\n" none. An empty document starts directly with the section.
    if (!m_bytes.empty()) {
        if (m_bytes.back() != '\n')
            append += eol;
        if (m_lines.back().kind != Kind::Blank || m_bytes.back() != '\n')
            append += eol;
    }
    append += '[';
    append += section;
    append += ']';
    append += eol;
    append += key;
    append += '=';
    append += value;
    append += eol;
    m_bytes += append;
    parse();
}

namespace ini {

namespace {

// Device and inode reveal a file that was renamed over the path; size and times reveal one changed
// in place.
struct FileIdentity
{
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    int64_t mtime = 0;
    int64_t ctime = 0;
    bool operator==(const FileIdentity &) const = default;
};

FileIdentity identityOf(const struct stat &st)
{
    FileIdentity id;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    // Seconds and nanoseconds join in one count: 2 s and 5 ns give 2000000005.
    id.mtime = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.ctime = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return id;
}

struct CacheEntry
{
    FileIdentity identity;
    std::shared_ptr<const IniDocument> doc;
    // File times are coarse (a few milliseconds): a file changed again within the same tick
    // with the same size looks unchanged. While the file is that young, its bytes are compared
    // on every read.
    bool racy;
};

// A file modified less than this long ago may still change without a visible time step.
constexpr int64_t RacyNanoseconds = 2'000'000'000;

// A file last modified 1.5 s ago is racy, one of exactly 2 s is not. A modification time ahead of
// the clock gives a negative age and counts as racy too.
bool isRacy(const FileIdentity &id)
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    int64_t nowNs = int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    return nowNs - id.mtime < RacyNanoseconds;
}

std::mutex g_mutex; // guards g_cache and serialises writes
std::unordered_map<std::string, CacheEntry> g_cache;
constexpr size_t MaxCachedFiles = 64;

// One key written by this process, kept so that it can be applied again to the file as it is on
// disk when the write happens (another copy of the program may have changed other keys).
struct KeyEdit
{
    std::string section;
    std::string key;
    std::string value;
};

// State shared by the open batches of one path. doc is what reads in this process see, with the
// collected writes applied; edits are what the outermost batch replays on the file.
struct PendingWrites
{
    int depth = 0;
    std::shared_ptr<const IniDocument> doc; // null until the first write
    std::vector<KeyEdit> edits;
};
std::unordered_map<std::string, PendingWrites> g_pending; // open batches, by path

// One shared instance stands for "no file could be read". Callers compare its address, which sets
// it apart from a document read from an existing empty file.
const std::shared_ptr<const IniDocument> &emptyDocument()
{
    static const std::shared_ptr<const IniDocument> empty = std::make_shared<IniDocument>();
    return empty;
}

// Appends until end of file. A read interrupted by a signal is repeated; after any other error out
// may hold part of the file, and the caller must not use it.
bool readAll(int fd, std::string &out)
{
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        out.append(buffer, static_cast<size_t>(n));
    }
}

void remember(const std::string &path, const FileIdentity &id,
              std::shared_ptr<const IniDocument> doc)
{
    // A new path arriving at a full cache empties it entirely; refreshing a path already cached
    // does not. Documents still held by readers live on through their shared pointers.
    if (g_cache.size() >= MaxCachedFiles && !g_cache.count(path))
        g_cache.clear();
    g_cache[path] = CacheEntry{id, std::move(doc), isRacy(id)};
}

enum class Reading
{
    Cached, // the cached document while the file's identity is unchanged
    Fresh   // the bytes on disk, always (under the write lock, before a write)
};

// Caller holds g_mutex.
std::shared_ptr<const IniDocument> loadLocked(const std::string &path,
                                              Reading reading = Reading::Cached)
{
    // An open batch answers first, so that its collected writes are visible. A Fresh read passes
    // it by, because it needs the bytes other processes may have written.
    if (auto pending = g_pending.find(path);
        reading == Reading::Cached && pending != g_pending.end() && pending->second.doc)
        return pending->second.doc;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        g_cache.erase(path);
        return emptyDocument();
    }
    FileIdentity id = identityOf(st);
    auto it = g_cache.find(path);
    if (reading == Reading::Cached && it != g_cache.end() && it->second.identity == id &&
        !it->second.racy)
        return it->second.doc;

    // O_NONBLOCK keeps the open from hanging should the path have become a FIFO since the stat;
    // the fstat below checks the type again on the opened file.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        g_cache.erase(path);
        return emptyDocument();
    }
    std::string bytes;
    struct stat opened;
    // The identity comes from the descriptor, not the path, because another file may have been
    // renamed into place since the stat. It is taken before the bytes are read, so a change during
    // the read is not recorded as already seen.
    bool ok = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && readAll(fd, bytes);
    ::close(fd);
    if (!ok) {
        g_cache.erase(path);
        return emptyDocument();
    }
    it = g_cache.find(path);
    // Equal bytes keep the parsed document and only refresh its identity. This is also how a racy
    // entry settles: once the file is old enough, racy becomes false and later loads skip the
    // read.
    if (it != g_cache.end() && it->second.doc->bytes() == bytes) {
        it->second.identity = identityOf(opened);
        it->second.racy = isRacy(it->second.identity);
        return it->second.doc;
    }
    auto doc = std::make_shared<const IniDocument>(std::move(bytes));
    remember(path, identityOf(opened), doc);
    return doc;
}

// Replaces the file with the document and caches it. Caller holds g_mutex.
bool storeLocked(const std::string &path, std::shared_ptr<const IniDocument> doc)
{
    if (!replaceFileContents(path, doc->bytes())) {
        // Without the entry, the next read goes to the disk instead of trusting what was cached
        // before the failed write.
        g_cache.erase(path);
        return false;
    }
    // The replacement is a different file with its own inode and times, so the identity has to be
    // taken again after it.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        remember(path, identityOf(st), std::move(doc));
    else
        g_cache.erase(path);
    return true;
}

// Applies this process's edits to the file as it is on disk now and replaces it, under the lock
// that every writing copy of the program takes, so that keys written meanwhile by another copy
// survive. Caller holds g_mutex.
bool writeEditsLocked(const std::string &path, const std::vector<KeyEdit> &edits)
{
    // Made before the read and held until return, so that reading, editing and replacing all
    // happen within its scope.
    FileLock lock(path);
    auto onDisk = loadLocked(path, Reading::Fresh);
    // Works on a copy, as onDisk may be the cached document that readers hold.
    auto doc = std::make_shared<IniDocument>(*onDisk);
    // Replayed in the order written, so the last value given for a key wins.
    for (const KeyEdit &edit : edits)
        doc->set(edit.section, edit.key, edit.value);
    if (onDisk != emptyDocument() && doc->bytes() == onDisk->bytes())
        return true; // already so on disk
    return storeLocked(path, std::move(doc));
}

} // namespace

bool isValidKeyName(std::string_view name)
{
    std::string_view t = trimmed(name);
    if (t.empty() || t.front() == '[' || t.front() == ';')
        return false;
    // A '=' would end the name early: key "a=b" with value 1 would be written "a=b=1" and read
    // back as key "a" with value "b=1". NUL is the separator that keyOf() relies on.
    for (char c : name)
        if (c == '[' || c == ';' || c == '=' || c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

// A '[' is allowed here, since parse() looks only for the closing bracket after the first one.
bool isValidSectionName(std::string_view name)
{
    if (trimmed(name).empty())
        return false;
    for (char c : name)
        if (c == ']' || c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

// The lock covers only the look-up. Callers search the document without it, which works because
// the shared document is const and their pointer keeps it alive.
std::shared_ptr<const IniDocument> load(const std::string &path)
{
    std::lock_guard lock(g_mutex);
    return loadLocked(path);
}

std::optional<std::string> readValue(const std::string &path, std::string_view section,
                                     std::string_view key)
{
    auto doc = load(path);
    // Copied out, because the view would dangle once doc is released.
    if (auto v = doc->find(section, key))
        return std::string(*v);
    return std::nullopt;
}

std::string readString(const std::string &path, std::string_view section, std::string_view key,
                       std::string_view defaultValue)
{
    auto doc = load(path);
    if (auto v = doc->find(section, key))
        return std::string(v->substr(0, MaxStringBytes));
    return std::string(defaultValue);
}

// " -12px" skips the blank, notes the sign, collects 12 and stops at 'p', giving -12. The sum is
// unsigned because signed overflow would be undefined: "4294967297" wraps to 1.
int parseLeadingInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    uint32_t value = 0; // wraps like the classic reader on overlong numbers
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        value = value * 10 + static_cast<uint32_t>(text[i++] - '0');
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

int readInt(const std::string &path, std::string_view section, std::string_view key,
            int defaultValue)
{
    auto doc = load(path);
    auto v = doc->find(section, key);
    // Only an absent or empty value gives the default; a value such as "abc" is present and reads
    // as 0.
    if (!v || v->empty())
        return defaultValue;
    return parseLeadingInt(*v);
}

std::vector<std::string> sectionNames(const std::string &path)
{
    return load(path)->sectionNames();
}

bool writeString(const std::string &path, std::string_view section, std::string_view key,
                 std::string_view value)
{
    if (!isValidSectionName(section) || !isValidKeyName(key))
        return false; // such a name would break its line or its section
    KeyEdit edit{std::string(section), std::string(key), std::string(value)};
    std::lock_guard lock(g_mutex);
    if (auto pending = g_pending.find(path); pending != g_pending.end()) {
        // loadLocked returns the batch's document if there is one, so each write builds on those
        // before it. The copy then takes its place, and readers holding the previous one see no
        // change.
        auto doc = std::make_shared<IniDocument>(*loadLocked(path));
        doc->set(section, key, value);
        pending->second.doc = std::move(doc);
        pending->second.edits.push_back(std::move(edit));
        return true;
    }
    // Compares against the cached view first, so that setting a key to the value it already has
    // normally costs neither the file lock nor a rewrite.
    auto current = loadLocked(path);
    if (current != emptyDocument()) {
        IniDocument edited(*current);
        edited.set(section, key, value);
        if (edited.bytes() == current->bytes())
            return true; // already so (as far as this process knows)
    }
    return writeEditsLocked(path, {edit});
}

// The first batch of a path creates its pending entry; nested ones only raise the depth.
Batch::Batch(std::string path) : m_path(std::move(path))
{
    std::lock_guard lock(g_mutex);
    ++g_pending[m_path].depth;
}

Batch::~Batch()
{
    // Code that must know whether the file was written calls finish() itself.
    (void)finish();
}

bool Batch::finish()
{
    // A second call, such as the destructor's after an explicit finish(), must not lower the depth
    // again. It returns true whatever the first call returned.
    if (!m_open)
        return true;
    m_open = false;
    std::lock_guard lock(g_mutex);
    auto pending = g_pending.find(m_path);
    // An inner batch returns true with nothing written yet; only the outermost one's result tells
    // whether the file was.
    if (pending == g_pending.end() || --pending->second.depth > 0)
        return true;
    // The entry goes before the write, so from here on reads see the cache or the disk again, and
    // a later Batch of this path starts empty.
    std::vector<KeyEdit> edits = std::move(pending->second.edits);
    g_pending.erase(pending);
    if (edits.empty())
        return true;
    return writeEditsLocked(m_path, edits);
}

bool createFile(const std::string &path, std::string_view bytes)
{
    std::lock_guard lock(g_mutex);
    struct stat st;
    // lstat does not follow links, so even a dangling link counts as an existing name. A file that
    // appears after this check is left to commitAsNew() to refuse.
    if (::lstat(path.c_str(), &st) == 0)
        return false;
    FileReplacement file(path);
    const bool created = file.write(bytes) && file.commitAsNew();
    // Dropped whether or not the file was created, so the next load looks at the disk.
    g_cache.erase(path);
    return created;
}

// Open batches are untouched: their collected writes stay visible and are still written.
void clearCache()
{
    std::lock_guard lock(g_mutex);
    g_cache.clear();
}

} // namespace ini

} // namespace bv
