#include "settings/ProfileFile.h"

#include "Version.h"
#include "platform/IniFile.h"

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
    RcString text = RcString::format("%s%d.%d.%d", "Version ", int(v >> 16) & 0xFF,
                                     int(v >> 8) & 0xFF, int(v) & 0xFF);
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
    auto doc = ini::load(m_path); // one snapshot for the whole list
    int count = defaultCount;
    if (auto v = doc->find(section, countKey); v && !v->empty())
        count = ini::parseLeadingInt(*v);
    std::vector<RcString> values;
    for (int i = 1; i <= count; ++i) {
        auto v = doc->find(section, prefixedKey(prefix, i));
        if (!v) {
            values.emplace_back();
            continue;
        }
        std::string_view cut = v->substr(0, ini::MaxStringBytes);
        values.emplace_back(cut.data(), cut.size());
    }
    return values;
}

bool ProfileFile::writeList(const settings::ListKey &list, const std::vector<RcString> &values)
{
    return writeList(list.section, list.countKey, list.prefix, values);
}

bool ProfileFile::writeList(std::string_view section, std::string_view countKey,
                            std::string_view prefix, const std::vector<RcString> &values)
{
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
    constexpr int Absent = INT_MIN; // 0x80000000
    int rx = getInt("Window", "X", Absent);
    int ry = getInt("Window", "Y", Absent);
    int rw = getInt("Window", "CX", Absent);
    int rh = getInt("Window", "CY", Absent);
    if (rx == Absent || ry == Absent || rw == Absent || rh == Absent)
        return false;
    constexpr int Least = 32;
    if (rw < Least)
        rw = Least;
    if (rh < Least)
        rh = Least;
    if (static_cast<long long>(rx) + rw < Least)
        rx = Least - rw;
    if (static_cast<long long>(ry) + rh < Least)
        ry = Least - rh;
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
    return writes.finish() && ok;
}

PackedVersion ProfileFile::readVersion() const
{
    RcString text = getString("Setup", "Version");
    if (text.empty())
        return 0;
    int major = 0, minor = 0, patch = 0;
    std::sscanf(text.c_str(), "%d.%d.%d", &major, &minor, &patch);
    return packVersion(major, minor, patch);
}

bool ProfileFile::writeVersion(PackedVersion version)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d.%d", int(version >> 16) & 0xFF,
                  int(version >> 8) & 0xFF, int(version) & 0xFF);
    return putString("Setup", "Version", text);
}

std::vector<RcString> ProfileFile::sectionNames() const
{
    std::vector<RcString> names;
    for (const std::string &name : ini::sectionNames(m_path))
        names.emplace_back(name.data(), name.size());
    return names;
}

} // namespace bv
