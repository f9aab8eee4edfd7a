#include "settings/SettingsFiles.h"

#include "platform/FileReplacement.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"
#include "settings/DefaultSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bv {

namespace {

using settings::ColumnDefault;
using settings::MaxColumnWidth;

constexpr PackedVersion Version271 = packVersion(2, 7, 1);
constexpr PackedVersion Version270 = packVersion(2, 7, 0);
constexpr PackedVersion Version280 = packVersion(2, 8, 0);
constexpr PackedVersion Version290 = packVersion(2, 9, 0);
constexpr PackedVersion Version292 = packVersion(2, 9, 2);

struct Column
{
    std::string name;
    int width;
};

// A stored column entry, "%d,%255s": width and heading.
struct StoredColumn
{
    bool hasWidth = false;
    int width = 0;
    std::string name;
};

StoredColumn parseColumn(const RcString &text)
{
    StoredColumn c;
    char name[256] = {};
    int n = std::sscanf(text.c_str(), "%d,%255s", &c.width, name);
    c.hasWidth = n >= 1;
    if (n >= 2)
        c.name = name;
    return c;
}

bool widthInRange(int width)
{
    return width >= 0 && width <= MaxColumnWidth;
}

template <size_t N> std::vector<Column> columnsOf(const std::array<ColumnDefault, N> &table)
{
    std::vector<Column> columns;
    for (const ColumnDefault &c : table)
        columns.push_back({c.name, c.width});
    return columns;
}

void writeColumns(ProfileFile &file, const char *section, const std::vector<Column> &columns)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        RcString text = RcString::format("%d,%s", columns[i].width, columns[i].name.c_str());
        file.putStringAt(section, static_cast<int>(i + 1), text.view());
    }
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// --- viewer file ---------------------------------------------------------------------------

// The record list had six columns before HTTP was added.
void rebuildRecordColumns(ProfileFile &file)
{
    const char *section = settings::viewer::RecordColumnsSection;
    std::vector<Column> columns = columnsOf(settings::viewer::RecordColumns);
    // Old keys 1 … 6 and the current columns they were: Time, Request, Status, Size, Referer,
    // Agent.
    constexpr int OldToCurrent[] = {0, 1, 3, 4, 5, 6};
    for (int key = 1; key <= 6; ++key) {
        StoredColumn stored = parseColumn(file.getStringAt(section, key));
        if (!stored.hasWidth)
            continue;
        int width = stored.width;
        if (key == 2)
            width -= 30; // the old Request column made room for the protocol
        if (widthInRange(width))
            columns[OldToCurrent[key - 1]].width = width;
    }
    writeColumns(file, section, columns);
}

// --- statistics file ------------------------------------------------------------------------

const char *const TargetTab = settings::stats::TargetTabSection;
const char *const DetailTab = settings::stats::DetailTabSection;
const char *const Total = settings::stats::TotalSection;

// Key a of the section becomes key b (the default name when a is absent).
void copyKey(ProfileFile &file, const char *section, int from, int to, const char *defaultName)
{
    RcString value = file.getStringAt(section, from, defaultName);
    file.putStringAt(section, to, value.view());
}

// The stored Detail columns go into the current 13-column table by their heading (a column
// called Request in old files is today's URL), so a table of any older layout keeps its
// widths; entries with unknown headings or widths out of range are dropped.
void rewriteDetailColumns(ProfileFile &file)
{
    const char *section = settings::stats::DetailColumnsSection;
    std::vector<Column> columns = columnsOf(settings::stats::DetailColumns);
    std::vector<bool> taken(columns.size(), false);
    for (int key = 1; key <= 32; ++key) {
        StoredColumn stored = parseColumn(file.getStringAt(section, key));
        if (!stored.hasWidth || !widthInRange(stored.width) || stored.name.empty())
            continue;
        std::string_view name = stored.name;
        if (sameName(name, "Request"))
            name = "URL";
        for (size_t i = 0; i < columns.size(); ++i) {
            if (!taken[i] && sameName(columns[i].name, name)) {
                columns[i].width = stored.width;
                taken[i] = true;
                break;
            }
        }
    }
    writeColumns(file, section, columns);
}

void statisticsStage1(ProfileFile &file)
{
    copyKey(file, TargetTab, 5, 6, "Error");
    copyKey(file, TargetTab, 4, 5, "Referer");
    copyKey(file, TargetTab, 3, 4, "User");
    copyKey(file, TargetTab, 2, 3, "Host");
    copyKey(file, TargetTab, 1, 2, "URL");
    file.putStringAt(TargetTab, 1, "Summary");
    copyKey(file, DetailTab, 12, 13, "OS");
    copyKey(file, DetailTab, 11, 12, "Browser");
    copyKey(file, DetailTab, 10, 11, "Agent");
    file.putStringAt(DetailTab, 10, "Keyword");
    // Files of those versions had no summary groups. A file that has them was written by a
    // later version whose Version key was damaged: its groups are the user's and stay.
    if (!file.hasKey(settings::stats::DefaultTargetSection, settings::stats::SumCountKey))
        writeDefaultSummaryGroups(file, settings::stats::DefaultTargetSection);
}

void statisticsStage2(ProfileFile &file)
{
    file.put(settings::stats::Total, 0);
    file.put(settings::stats::Peek, 0);
    file.putStringAt(TargetTab, 7, "Total");
    file.putStringAt(DetailTab, 14, "Term");
    file.putStringAt(DetailTab, 15, "Span");
    for (size_t i = 0; i < settings::stats::TotalClassNames.size(); ++i)
        file.putStringAt(Total, static_cast<int>(i + 1), settings::stats::TotalClassNames[i]);
    for (const settings::StringKey *key :
         {&settings::stats::TotalHits, &settings::stats::TotalURL, &settings::stats::TotalStatus})
        file.put(*key, file.get(*key).view());
    rewriteDetailColumns(file);
}

void statisticsStage3(ProfileFile &file)
{
    copyKey(file, TargetTab, 7, 9, "Total");
    copyKey(file, TargetTab, 6, 8, "Error");
    file.putStringAt(TargetTab, 7, "Keyword");
    copyKey(file, TargetTab, 5, 6, "Referer");
    copyKey(file, TargetTab, 4, 5, "User");
    copyKey(file, TargetTab, 3, 4, "Host");
    copyKey(file, TargetTab, 2, 3, "URL");
    file.putStringAt(TargetTab, 2, "Directory");
    // The Directory tab moved every stored open-time tab one place on.
    const char *openTab = settings::stats::OpenTargetTabKey;
    for (const RcString &section : file.sectionNames()) {
        int tab = file.getInt(section.view(), openTab, 0);
        if (tab > 0)
            file.putInt(section.view(), openTab, tab + 1);
    }
    copyKey(file, DetailTab, 15, 17, "Span");
    copyKey(file, DetailTab, 14, 16, "Term");
    copyKey(file, DetailTab, 13, 15, "OS");
    copyKey(file, DetailTab, 12, 14, "Browser");
    copyKey(file, DetailTab, 11, 13, "Agent");
    copyKey(file, DetailTab, 10, 12, "Keyword");
    copyKey(file, DetailTab, 9, 11, "Referer");
    file.putStringAt(DetailTab, 10, "FileType");
    file.putStringAt(DetailTab, 9, "Directory");
    rewriteDetailColumns(file);
}

void statisticsStage4(ProfileFile &file)
{
    copyKey(file, DetailTab, 17, 18, "Span");
    copyKey(file, DetailTab, 16, 17, "Term");
    copyKey(file, DetailTab, 15, 16, "OS");
    copyKey(file, DetailTab, 14, 15, "Browser");
    copyKey(file, DetailTab, 13, 14, "Agent");
    copyKey(file, DetailTab, 12, 13, "Keyword");
    copyKey(file, DetailTab, 11, 12, "Referer");
    copyKey(file, DetailTab, 10, 11, "FileType");
    copyKey(file, DetailTab, 9, 10, "Directory");
    copyKey(file, DetailTab, 8, 9, "Request");
    copyKey(file, DetailTab, 7, 8, "User");
    file.putStringAt(DetailTab, 7, "Domain");
}

// The file as it was before an upgrade rewrites it, as NAME.bak beside it (one copy, replaced
// by the next upgrade): an upgrade run on a file whose version was misread can be undone.
// False when the file is there but no copy could be made: the upgrade then waits for a later
// start rather than rewrite a file it cannot give back.
bool keepBackup(const ProfileFile &file)
{
    const int fd = ::open(file.path().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT;
    std::string bytes;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(buffer, size_t(n));
    }
    ::close(fd);
    return ok && replaceFileContents(backupPathOf(file.path()), bytes);
}

void createFromText(const std::string &path, const char *utf8Text)
{
    ProfileFile file(path);
    if (file.exists())
        return;
    // In a folder that cannot be written nothing is created, and every read gives its default.
    (void)ini::createFile(path, utf8ToCp932(utf8Text));
}

// Brings a file written by another version up to this one: a backup first, then `steps`
// (given the stored version) and the new version in one write of the file. A file of this
// version is left alone.
template <class Steps> void upgradeFile(ProfileFile &file, Steps steps)
{
    const PackedVersion current = programVersion();
    const PackedVersion stored = file.readVersion();
    if (stored == current)
        return;
    if (!keepBackup(file))
        return;
    auto writes = file.batch(); // one write of the file for the whole upgrade
    steps(stored);
    // Collected by the batch. A file that cannot be written is upgraded again at the next start,
    // and until then reads give what the file holds or the defaults.
    (void)file.writeVersion(current);
}

void upgradeStatisticsStages(ProfileFile &file, PackedVersion stored)
{
    int firstStage = 0; // 0: only the version
    if (stored == 0) {
        const char *detail = settings::stats::DetailColumnsSection;
        bool known = !file.getStringAt(detail, 13).empty() || !file.getStringAt(detail, 9).empty();
        if (!known && !file.exists())
            return; // only the version is written
        rewriteDetailColumns(file);
        firstStage = 1;
    } else if (stored < Version270) {
        firstStage = 1;
    } else if (stored < Version280) {
        firstStage = 2;
    } else if (stored < Version290) {
        firstStage = 3;
    } else if (stored < Version292) {
        firstStage = 4;
    }
    using Stage = void (*)(ProfileFile &);
    constexpr Stage Stages[] = {statisticsStage1, statisticsStage2, statisticsStage3,
                                statisticsStage4};
    if (firstStage > 0)
        for (int stage = firstStage; stage <= 4; ++stage)
            Stages[stage - 1](file);
}

} // namespace

std::string backupPathOf(const std::string &settingsPath)
{
    return settingsPath + ".bak";
}

void ensureDefaultFiles(const std::string &viewerPath, const std::string &statisticsPath)
{
    createFromText(viewerPath, defaultViewerSettingsText());
    createFromText(statisticsPath, defaultStatisticsSettingsText());
}

void ensureDefaultFiles()
{
    ensureDefaultFiles(viewerSettingsPath(), statisticsSettingsPath());
}

bool writeDefaultSummaryGroups(ProfileFile &file, const char *section)
{
    const auto &groups = settings::stats::DefaultSummaryGroups;
    bool ok = file.putInt(section, settings::stats::SumCountKey, static_cast<int>(groups.size()));
    for (size_t g = 0; g < groups.size(); ++g) {
        std::string sum = "Sum" + std::to_string(g + 1);
        ok =
            file.putString(section, sum, RcString::format("* \"%s\"", groups[g].name).view()) && ok;
        int count = 0;
        while (count < static_cast<int>(groups[g].keys.size()) && groups[g].keys[count])
            ++count;
        ok = file.putInt(section, sum + ".nKey", count) && ok;
        for (int k = 0; k < count; ++k)
            ok = file.putString(section, sum + ".Key" + std::to_string(k + 1), groups[g].keys[k]) &&
                 ok;
    }
    return ok;
}

void upgradeViewerSettings(ProfileFile &file)
{
    upgradeFile(file, [&file](PackedVersion stored) {
        if (stored == 0 && file.getStringAt(settings::viewer::RecordColumnsSection, 7).empty()) {
            if (!file.exists())
                return; // only the version is written
            rebuildRecordColumns(file);
        }
        if (stored <= Version271) {
            // The session list gained its Size column.
            const ColumnDefault &size = settings::viewer::SessionColumns[5];
            file.putStringAt(settings::viewer::SessionColumnsSection, 6,
                             RcString::format("%d,%s", size.width, size.name).view());
        }
    });
}

void upgradeStatisticsSettings(ProfileFile &file)
{
    upgradeFile(file, [&file](PackedVersion stored) { upgradeStatisticsStages(file, stored); });
}

} // namespace bv
