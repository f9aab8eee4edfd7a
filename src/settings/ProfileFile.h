#pragma once

#include "foundation/RcString.h"
#include "platform/IniFile.h"
#include "settings/SettingsCatalogue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bv {

// A version packed as major * 65536 + minor * 256 + patch.
using PackedVersion = uint32_t;

constexpr PackedVersion packVersion(int major, int minor, int patch)
{
    return (PackedVersion(major & 0xFF) << 16) | (PackedVersion(minor & 0xFF) << 8) |
           PackedVersion(patch & 0xFF);
}

// The version of the running program (2.9.5 for this release).
PackedVersion programVersion();
// The about box's text: "Version %d.%d.%d", with "-b%d" appended for a build number above 0.
RcString programVersionText();

struct WindowRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The largest count a numbered list of the settings files is read with: a count key can hold
// any number, and a list never needs more entries than this.
inline constexpr int MaxListCount = 65536;

// One reading of a settings file, for code that reads many keys at once (numbered lists): the
// file is checked once, not once per key, and a list costs one walk of its section whatever
// its count key says.
class ProfileSnapshot
{
public:
    explicit ProfileSnapshot(std::shared_ptr<const IniDocument> doc) : m_doc(std::move(doc)) {}

    int getInt(std::string_view section, std::string_view key, int defaultValue) const;
    RcString getString(std::string_view section, std::string_view key,
                       std::string_view defaultValue = {}) const;
    bool hasKey(std::string_view section, std::string_view key) const
    {
        return m_doc->find(section, key).has_value();
    }
    // The count of a numbered list (the default when absent or empty), kept within
    // 0 … MaxListCount.
    int listCount(std::string_view section, std::string_view countKey, int defaultCount) const;
    // The present entries prefix1 … prefixN (N = count, kept within MaxListCount), in number
    // order with their numbers; each value cut to 255 bytes. Names compare without ASCII case,
    // numbers are plain decimal (as the program writes them).
    struct Entry
    {
        int number;
        RcString value;
    };
    std::vector<Entry> numbered(std::string_view section, std::string_view prefix, int count) const;
    // Calls f(name, value) for each key of a section (see IniDocument::forEachKey).
    template <typename F> void forEachKey(std::string_view section, F &&f) const
    {
        m_doc->forEachKey(section, std::forward<F>(f));
    }

    // The number n when `name` is prefix + n (ASCII case ignored, plain decimal, n >= 1); 0
    // otherwise.
    static int numberAfter(std::string_view name, std::string_view prefix);

private:
    std::shared_ptr<const IniDocument> m_doc;
};

// Key-by-key access to one settings file. Each call reads or writes the file on disk (the INI
// layer caches the parsed file and sees its own writes at once). Reads never fail: an absent
// key gives its default. Writes report failure as a result.
class ProfileFile
{
public:
    // `path` is the Linux file name (UTF-8 bytes), e.g. viewerSettingsPath().
    explicit ProfileFile(std::string path) : m_path(std::move(path)) {}

    const std::string &path() const noexcept { return m_path; }

    // True when the file can be opened for reading.
    bool exists() const;

    int getInt(std::string_view section, std::string_view key, int defaultValue) const;
    // At most 255 bytes; the default when absent.
    RcString getString(std::string_view section, std::string_view key,
                       std::string_view defaultValue = {}) const;
    int getIntAt(std::string_view section, int number, int defaultValue) const;
    RcString getStringAt(std::string_view section, int number,
                         std::string_view defaultValue = {}) const;
    // True when the section holds the key (even with an empty value).
    bool hasKey(std::string_view section, std::string_view key) const;

    bool putString(std::string_view section, std::string_view key, std::string_view text);
    bool putInt(std::string_view section, std::string_view key, int number);
    bool putStringAt(std::string_view section, int number, std::string_view text);
    bool putIntAt(std::string_view section, int number, int value);

    // Catalogue keys with their defaults.
    int get(const settings::IntKey &k) const { return getInt(k.section, k.key, k.defaultValue); }
    RcString get(const settings::StringKey &k) const
    {
        return getString(k.section, k.key, k.defaultValue);
    }
    bool put(const settings::IntKey &k, int number) { return putInt(k.section, k.key, number); }
    bool put(const settings::StringKey &k, std::string_view text)
    {
        return putString(k.section, k.key, text);
    }

    // One reading of the whole file (see ProfileSnapshot).
    ProfileSnapshot snapshot() const;

    // Numbered lists: the count (default from the key, kept within MaxListCount) and the
    // values prefix1 … prefixN. Absent entries read as empty texts.
    std::vector<RcString> readList(const settings::ListKey &list) const;
    std::vector<RcString> readList(std::string_view section, std::string_view countKey,
                                   std::string_view prefix, int defaultCount) const;
    // Writes the count and the entries into the file at once.
    [[nodiscard]] bool writeList(const settings::ListKey &list,
                                 const std::vector<RcString> &values);
    [[nodiscard]] bool writeList(std::string_view section, std::string_view countKey,
                                 std::string_view prefix, const std::vector<RcString> &values);

    // X, Y, CX, CY of section Window. False when any is absent (the caller keeps its default
    // placement); otherwise the size is at least 32 × 32 and at least 32 pixels of the window
    // lie right of and below the screen origin.
    bool getWindowRect(int &x, int &y, int &width, int &height) const;
    // Writes X, Y, CX, CY into the file at once; false (and the old file kept) on failure.
    [[nodiscard]] bool putWindowRect(const WindowRect &rect);

    // Version of section Setup, read as "%d.%d.%d"; 0 when absent.
    PackedVersion readVersion() const;
    [[nodiscard]] bool writeVersion(PackedVersion version);

    // Section names in file order.
    std::vector<RcString> sectionNames() const;

    // Collects the following writes and writes the file once when the batch ends:
    //   { auto batch = file.batch(); file.putInt(...); ... }
    // Reads see the collected writes at once.
    [[nodiscard]] ini::Batch batch() const { return ini::Batch(m_path); }

private:
    std::string m_path;
};

} // namespace bv
