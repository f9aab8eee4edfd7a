#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bv {

// The parsed bytes of one INI file with the classic profile rules:
// - "[name]" opens a section (the name runs to the last ']' of the line, blanks trimmed);
// - "key=value" inside a section is a key; key and value are trimmed of blanks and one pair of
//   enclosing double quotes is stripped from the value;
// - a line whose first non-blank byte is ';' is a comment; other lines carry no key;
// - section and key names are compared without ASCII case (double-byte characters of code
//   page 932 are compared as they are); the first section of a name and the first key of a
//   name in it win.
// Editing keeps every other line byte for byte. Lines may be of any length.
class IniDocument
{
public:
    IniDocument() = default;
    explicit IniDocument(std::string bytes);

    const std::string &bytes() const noexcept { return m_bytes; }

    // The value of a key, or nothing when the section or the key is absent.
    std::optional<std::string_view> find(std::string_view section, std::string_view key) const;
    // Section names in file order, each name once (first spelling).
    std::vector<std::string> sectionNames() const;
    // Calls f(name, value) for each key of a section in file order: the keys find() answers
    // (the first section of the name, the first key of each name). One walk of the section,
    // for readers of numbered lists whose count key may say anything.
    template <typename F> void forEachKey(std::string_view section, F &&f) const
    {
        for (size_t index : keyLinesOf(section)) {
            const Line &line = m_lines[index];
            f(text(line.nameBegin, line.nameEnd), text(line.valueBegin, line.valueEnd));
        }
    }

    // Sets a key: replaces its line in place, or adds it after the last non-blank line of its
    // section, or appends the section at the end. CR and LF in the value (and in the names)
    // are written as blanks so that a value can never start a line of its own.
    void set(std::string_view section, std::string_view key, std::string_view value);

private:
    enum class Kind : unsigned char
    {
        Other,
        Blank,
        Comment,
        Section,
        Key
    };
    struct Line
    {
        size_t begin; // first byte
        size_t end;   // end of the text, before CR LF / LF
        size_t next;  // first byte of the next line
        Kind kind;
        size_t nameBegin, nameEnd;   // section or key name
        size_t valueBegin, valueEnd; // key value (quotes already stripped)
    };
    struct Section
    {
        size_t header;            // line index of the "[name]" line
        size_t lastContent;       // last non-blank line of the section
        std::vector<size_t> keys; // lines of the keys find() answers, in file order
    };

    void parse();
    const std::vector<size_t> &keyLinesOf(std::string_view section) const;
    std::string_view text(size_t begin, size_t end) const
    {
        return std::string_view(m_bytes).substr(begin, end - begin);
    }
    std::string_view lineEnding() const;

    std::string m_bytes;
    std::vector<Line> m_lines;
    std::vector<Section> m_sections;                     // first section of each name
    std::unordered_map<std::string, size_t> m_sectionOf; // folded name -> m_sections index
    std::unordered_map<std::string, size_t> m_keyLine;   // folded "section\0key" -> line
};

// INI files on disk. Reads never fail: a missing or unreadable file reads as empty. The parsed
// file is cached per path and re-read when the file's identity (inode, size, times) changes;
// writes from this process update the cache at once. Safe to call from several threads.
namespace ini {

// Classic string reads are cut to this many bytes.
inline constexpr size_t MaxStringBytes = 255;

std::optional<std::string> readValue(const std::string &path, std::string_view section,
                                     std::string_view key);
// The value cut to MaxStringBytes, or the default (not cut) when the key is absent.
std::string readString(const std::string &path, std::string_view section, std::string_view key,
                       std::string_view defaultValue);
// The leading decimal number of the value (blanks, an optional sign, digits; 0 without
// digits), or the default when the key is absent or its value is empty.
int readInt(const std::string &path, std::string_view section, std::string_view key,
            int defaultValue);
std::vector<std::string> sectionNames(const std::string &path);
// The whole parsed file (empty when missing or unreadable).
std::shared_ptr<const IniDocument> load(const std::string &path);

// Names that can be written: a key name that is not blank, does not start a section or a
// comment and holds no '[', ';', '=', CR, LF or NUL; a section name that is not blank and holds
// no ']', CR, LF or NUL.
bool isValidKeyName(std::string_view name);
bool isValidSectionName(std::string_view name);

// Writes one key. The new file is written beside the old one and renamed over it, so the old
// file stays whole when anything fails; returns false on failure (and for a name that
// isValidKeyName or isValidSectionName refuses). Creates a missing file. The write re-reads
// the file under a lock shared with other running copies and applies only this key to it, so
// that keys they wrote meanwhile are kept.
// Inside a Batch of the file the write is collected and reported as done.
[[nodiscard]] bool writeString(const std::string &path, std::string_view section,
                               std::string_view key, std::string_view value);

// Collects the writes to one file while it lives and writes the file once when it ends (or at
// finish()), instead of once per key: for code that writes many keys in a row (upgrades,
// column tables at close). Reads in this process see the collected writes at once. Batches of
// the same file nest; the outermost one writes, applying the collected keys (and only those)
// to the file as it is on disk at that moment, as writeString does.
class Batch
{
public:
    explicit Batch(std::string path);
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

    // Ends the batch now; false when the file could not be written (the old file stays).
    [[nodiscard]] bool finish();

private:
    std::string m_path;
    bool m_open = true;
};

// Creates the file with the given bytes when nothing of that name exists; an existing file
// (even one that cannot be read) is never replaced. False when nothing was created.
[[nodiscard]] bool createFile(const std::string &path, std::string_view bytes);

// The classic integer reading of a text (used by readInt).
int parseLeadingInt(std::string_view text);

// Forgets every cached file (tests that rewrite files behind the cache's back).
void clearCache();

} // namespace ini

} // namespace bv
