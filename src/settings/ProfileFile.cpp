/*
 * Reads and writes INI settings files, either key by key or from one loaded reading. ProfileFile
 * holds just the path and passes single reads and writes on to the ini functions, while snapshot()
 * loads the document once and gives it to a ProfileSnapshot that shares ownership of it. Numbered
 * lists are read through a snapshot, so their count and their entries come from the same reading.
 * Lists and window rectangles are written under an ini::Batch, which has to exist before the first
 * put and is closed with finish().
 */
#include "settings/ProfileFile.h"

#include "Version.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bv {

namespace {

std::string numberKey(int number)
{
    return std::to_string(number);
}

std::string prefixedKey(std::string_view prefix, int number)
{
    std::string key(prefix);
    key += std::to_string(number);
    return key;
}

// The build number of the version resource; this program carries none.
constexpr int ProgramBuild = 0;

} // namespace

PackedVersion programVersion()
{
    return packVersion(BRISVANE_VERSION_MAJOR, BRISVANE_VERSION_MINOR, BRISVANE_VERSION_PATCH);
}

RcString programVersionText()
{
    PackedVersion v = programVersion();
    // Each part is one byte of the packed value: 0x020905 gives "Version 2.9.5".
    RcString text = RcString::format("%s%d.%d.%d", "Version ", int(v >> 16) & 0xFF,
                                     int(v >> 8) & 0xFF, int(v) & 0xFF);
    // With ProgramBuild at 0 the suffix is left out.
    if (ProgramBuild != 0)
        text += RcString::format("-b%d", ProgramBuild);
    return text;
}

bool ProfileFile::exists() const
{
    int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // Opening for reading also succeeds on a directory, so the file type is checked as well.
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

int ProfileFile::getInt(std::string_view section, std::string_view key, int defaultValue) const
{
    return ini::readInt(m_path, section, key, defaultValue);
}

RcString ProfileFile::getString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const
{
    std::string value = ini::readString(m_path, section, key, defaultValue);
    return value.empty() ? RcString() : RcString(value.data(), value.size());
}

int ProfileFile::getIntAt(std::string_view section, int number, int defaultValue) const
{
    return getInt(section, numberKey(number), defaultValue);
}

RcString ProfileFile::getStringAt(std::string_view section, int number,
                                  std::string_view defaultValue) const
{
    return getString(section, numberKey(number), defaultValue);
}

// A key with an empty value counts as present here, whereas ProfileSnapshot::getInt gives its
// default for one.
bool ProfileFile::hasKey(std::string_view section, std::string_view key) const
{
    return ini::load(m_path)->find(section, key).has_value();
}

bool ProfileFile::putString(std::string_view section, std::string_view key, std::string_view text)
{
    return ini::writeString(m_path, section, key, text);
}

bool ProfileFile::putInt(std::string_view section, std::string_view key, int number)
{
    return putString(section, key, std::to_string(number));
}

bool ProfileFile::putStringAt(std::string_view section, int number, std::string_view text)
{
    return putString(section, numberKey(number), text);
}

bool ProfileFile::putIntAt(std::string_view section, int number, int value)
{
    return putInt(section, numberKey(number), value);
}

std::vector<RcString> ProfileFile::readList(const settings::ListKey &list) const
{
    return readList(list.section, list.countKey, list.prefix, list.defaultCount);
}

std::vector<RcString> ProfileFile::readList(std::string_view section, std::string_view countKey,
                                            std::string_view prefix, int defaultCount) const
{
    const ProfileSnapshot file = snapshot();
    const int count = file.listCount(section, countKey, defaultCount);
    std::vector<RcString> values(static_cast<size_t>(count));
    // numbered() returns numbers within 1 … count, so number - 1 is a valid index. Slots without
    // an entry keep their empty text, and a gap in the numbering does not shift later values.
    for (ProfileSnapshot::Entry &entry : file.numbered(section, prefix, count))
        values[size_t(entry.number - 1)] = std::move(entry.value);
    return values;
}

ProfileSnapshot ProfileFile::snapshot() const
{
    return ProfileSnapshot(ini::load(m_path));
}

int ProfileSnapshot::getInt(std::string_view section, std::string_view key, int defaultValue) const
{
    auto v = m_doc->find(section, key);
    // An empty value counts as absent, unlike in getString below, where a present but empty key
    // hides the default.
    if (!v || v->empty())
        return defaultValue;
    return ini::parseLeadingInt(*v);
}

RcString ProfileSnapshot::getString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const
{
    auto v = m_doc->find(section, key);
    // The byte limit applies to the stored value; a default is passed on uncut.
    std::string_view text = v ? v->substr(0, ini::MaxStringBytes) : defaultValue;
    return text.empty() ? RcString() : RcString(text.data(), text.size());
}

int ProfileSnapshot::listCount(std::string_view section, std::string_view countKey,
                               int defaultCount) const
{
    const int count = getInt(section, countKey, defaultCount);
    return count < 0 ? 0 : count > MaxListCount ? MaxListCount : count;
}

int ProfileSnapshot::numberAfter(std::string_view name, std::string_view prefix)
{
    // At least one and at most ten characters may follow the prefix. INT_MAX has ten digits, so no
    // valid number is shut out, and ten digits cannot overflow the long long below.
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 10)
        return 0;
    for (size_t i = 0; i < prefix.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
        if (lower(name[i]) != lower(prefix[i]))
            return 0;
    }
    std::string_view digits = name.substr(prefix.size());
    if (digits.front() == '0')
        return 0; // "Key01" is not the key the program writes for 1
    long long number = 0;
    for (char c : digits) {
        // Anything but digits after the prefix rejects the name: with prefix "Sum", "Sum12" gives
        // 12 but "Sum1.nKey" gives 0.
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + (c - '0');
    }
    return number > INT_MAX ? 0 : int(number);
}

std::vector<ProfileSnapshot::Entry>
ProfileSnapshot::numbered(std::string_view section, std::string_view prefix, int count) const
{
    count = count > MaxListCount ? MaxListCount : count;
    std::vector<Entry> entries;
    if (count <= 0)
        return entries;
    // Walks the keys the section really holds instead of looking up 1 … count, so a huge count key
    // costs nothing extra. Keys outside the list, the count key among them, yield 0 or a number
    // out of range and are passed over.
    m_doc->forEachKey(section, [&](std::string_view name, std::string_view value) {
        const int number = numberAfter(name, prefix);
        if (number >= 1 && number <= count) {
            std::string_view cut = value.substr(0, ini::MaxStringBytes);
            entries.push_back({number, RcString(cut.data(), cut.size())});
        }
    });
    // Each name is there once, so numbers do not repeat.
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return a.number < b.number; });
    return entries;
}

bool ProfileFile::writeList(const settings::ListKey &list, const std::vector<RcString> &values)
{
    return writeList(list.section, list.countKey, list.prefix, values);
}

bool ProfileFile::writeList(std::string_view section, std::string_view countKey,
                            std::string_view prefix, const std::vector<RcString> &values)
{
    // Entries numbered above the new count are not removed here; readList ignores them because it
    // stops at the count.
    ini::Batch writes(m_path);
    if (!putInt(section, countKey, static_cast<int>(values.size())))
        return false;
    for (size_t i = 0; i < values.size(); ++i)
        if (!putString(section, prefixedKey(prefix, static_cast<int>(i + 1)), values[i].view()))
            return false;
    return writes.finish();
}

bool ProfileFile::getWindowRect(int &x, int &y, int &width, int &height) const
{
    // Stands for a missing key, since 0 and negative coordinates are valid positions.
    constexpr int Absent = INT_MIN; // 0x80000000
    int rx = getInt("Window", "X", Absent);
    int ry = getInt("Window", "Y", Absent);
    int rw = getInt("Window", "CX", Absent);
    int rh = getInt("Window", "CY", Absent);
    if (rx == Absent || ry == Absent || rw == Absent || rh == Absent)
        return false;
    constexpr int Least = 32;
    // The size is raised first because the position checks below use the final width and height.
    if (rw < Least)
        rw = Least;
    if (rh < Least)
        rh = Least;
    // Tests the right edge, in long long because the sum of two ints can overflow. With X = -700
    // and CX = 640 the edge is at -60, so X becomes 32 - 640 = -608 and 32 pixels stay visible.
    if (static_cast<long long>(rx) + rw < Least)
        rx = Least - rw;
    if (static_cast<long long>(ry) + rh < Least)
        ry = Least - rh;
    // The outputs are set only here, so the caller's values are unchanged when the result is
    // false.
    x = rx;
    y = ry;
    width = rw;
    height = rh;
    return true;
}

bool ProfileFile::putWindowRect(const WindowRect &rect)
{
    ini::Batch writes(m_path);
    bool ok = putInt("Window", "X", rect.left) && putInt("Window", "Y", rect.top) &&
              putInt("Window", "CX", rect.right - rect.left) &&
              putInt("Window", "CY", rect.bottom - rect.top);
    // finish() stands first so that it runs even when a put has failed; that failure still makes
    // the result false.
    return writes.finish() && ok;
}

PackedVersion ProfileFile::readVersion() const
{
    RcString text = getString("Setup", "Version");
    if (text.empty())
        return 0;
    int major = 0, minor = 0, patch = 0;
    // Parts that cannot be read stay 0: "2.7" gives 2.7.0, and text without a leading number gives
    // 0, the same as an absent key.
    std::sscanf(text.c_str(), "%d.%d.%d", &major, &minor, &patch);
    return packVersion(major, minor, patch);
}

bool ProfileFile::writeVersion(PackedVersion version)
{
    // The longest text is "255.255.255", as each part is masked to one byte.
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d", int(version >> 16) & 0xFF,
                  int(version >> 8) & 0xFF, int(version) & 0xFF);
    return putString("Setup", "Version", text);
}

std::vector<RcString> ProfileFile::sectionNames() const
{
    // The list is complete before the caller gets it, so statisticsStage3 can write keys to the
    // file while looping over the names.
    std::vector<RcString> names;
    for (const std::string &name : ini::sectionNames(m_path))
        names.emplace_back(name.data(), name.size());
    return names;
}

} // namespace bv
