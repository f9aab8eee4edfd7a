// brisvane-cli stats [options] FILE...: counts the files as the statistics window does, prints
// the target list of one tab and the detail rows of one view for the selected classes, and
// writes the window's CSV export of them.
#include "cli/Cli.h"
#include "cli/LogOptions.h"
#include "hosts/HostDatabaseFile.h"
#include "hosts/Hosts.h"
#include "hosts/PrivateList.h"
#include "logs/LogLoader.h"
#include "logs/ParseSettings.h"
#include "logs/PastLogs.h"
#include "logs/RecordText.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsCatalogue.h"
#include "settings/SettingsFiles.h"
#include "stats/StatisticsSession.h"
#include "stats/TallyText.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

using bv::RcString;

const char *kName = "stats";

void writeCells(const std::vector<RcString> &cells)
{
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i)
            line += '\t';
        bv::appendEscaped(line, cells[i].view());
    }
    bv::cli::writeLine(line, false);
}

// A number in range or one of the built-in names (ASCII case ignored); -1 when neither.
int numberOrName(const std::string &text, const char *const *names, int count)
{
    long long n = 0;
    if (bv::cli::parseInteger(text, n))
        return n >= 0 && n < count ? int(n) : -1;
    for (int i = 0; i < count; ++i)
        if (bv::compareNoCase(text, names[i]) == 0)
            return i;
    return -1;
}

bool parseDay(const std::string &text, bv::StatsDate &date)
{
    int y = 0, m = 0, d = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%d/%d/%d%c", &y, &m, &d, &end) != 3 || y < 0 || y > 0xFFFF ||
        m < 0 || m > 0xFF || d < 0 || d > 0xFF)
        return false;
    date = {uint16_t(y), uint8_t(m), uint8_t(d)};
    return true;
}

// The filter item of a text: 0 the "All …" item, 1 … n the list, n + 1 the last item.
int filterItem(const std::string &utf8, const char *all, const std::vector<std::string> &items,
               const char *last)
{
    if (utf8 == all)
        return 0;
    for (size_t i = 0; i < items.size(); ++i)
        if (utf8 == items[i])
            return int(i) + 1;
    if (utf8 == last)
        return int(items.size()) + 1;
    return -1;
}

struct Options
{
    int tab = 0;
    int position = 0; // the detail tab position of the view; Detail (or Term) by default
    std::vector<std::string> select;
    std::optional<bv::StatsDate> from, to;
    std::string method, status, server, csv;
    bool hasMethod = false, hasStatus = false, hasServer = false, hasCsv = false;
    int hostClass = 0;
};

// Takes the command's options out of args; an exit status when they are not usable.
std::optional<int> takeOptions(std::vector<std::string> &args, Options &o)
{
    bool missing = false;
    std::string text;
    if (bv::cli::takeOption(args, "--tab", text, missing)) {
        o.tab = numberOrName(text, bv::settings::stats::TargetTabNames.data(), bv::kTargetTabCount);
        if (o.tab < 0)
            return bv::cli::usageError(kName, "--tab: no such target tab: " + text);
    }
    if (bv::cli::takeOption(args, "--view", text, missing)) {
        const int view =
            numberOrName(text, bv::settings::stats::DetailTabNames.data(), bv::kDetailViewCount);
        if (view < 0)
            return bv::cli::usageError(kName, "--view: no such view: " + text);
        o.position = bv::detailTabPosition(o.tab, static_cast<bv::DetailView>(view));
        if (o.position < 0)
            return bv::cli::usageError(kName,
                                       "--view: the Term and Span views are the Total tab's");
    }
    o.select = bv::cli::takeRepeatedOption(args, "--select", missing);
    for (const char *name : {"--from", "--to"}) {
        if (!bv::cli::takeOption(args, name, text, missing))
            continue;
        bv::StatsDate date;
        if (!parseDay(text, date))
            return bv::cli::usageError(kName,
                                       std::string(name) + ": not a day YYYY/MM/DD: " + text);
        (name[2] == 'f' ? o.from : o.to) = date;
    }
    o.hasMethod = bv::cli::takeOption(args, "--method", o.method, missing);
    o.hasStatus = bv::cli::takeOption(args, "--status", o.status, missing);
    o.hasServer = bv::cli::takeOption(args, "--server", o.server, missing);
    o.hasCsv = bv::cli::takeOption(args, "--csv", o.csv, missing);
    if (bv::cli::takeOption(args, "--class", text, missing)) {
        if (text != "0" && text != "1" && text != "2")
            return bv::cli::usageError(kName, "--class takes 0, 1 or 2");
        o.hostClass = text[0] - '0';
    }
    if (missing)
        return bv::cli::usageError(kName, "an option lacks its value");
    if (bv::cli::unknownOptionLeft(args, kName))
        return 2;
    if (args.empty())
        return bv::cli::usageError(kName, "no log file given");
    return std::nullopt;
}

int runStats(std::vector<std::string> &args)
{
    Options o;
    if (auto status = takeOptions(args, o))
        return *status;

    bv::ensureDefaultFiles();
    bv::ProfileFile viewer(bv::viewerSettingsPath());
    bv::upgradeViewerSettings(viewer);
    auto settings = std::make_shared<bv::ProfileFile>(bv::statisticsSettingsPath());
    bv::upgradeStatisticsSettings(*settings);
    namespace vkeys = bv::settings::viewer;
    bv::setParseSettings(viewer.get(vkeys::Server) != 0, viewer.get(vkeys::TimeZone) != 0);
    bv::loadPrivateList(viewer);
    // Never started: it only holds the names of the host name database.
    bv::SystemResolver resolver;
    bv::Hosts hosts(resolver);
    if (viewer.get(vkeys::NSDB) != 0)
        bv::readHostDatabase(hosts, bv::hostDatabasePath());

    const bv::cli::NamedLogs logs = bv::cli::namedLogs(args);
    bv::cli::StderrPrompter prompter;
    bv::LoadContext context{prompter, nullptr, viewer.get(vkeys::Ignore) != 0};
    bv::LogSet set;
    if (!bv::loadLogFiles(set, logs.names, logs.display, context))
        return 1;

    const bv::HostsNameSource hostNames(hosts);
    const bv::SessionRules rules{viewer.get(vkeys::Session),
                                 static_cast<uint32_t>(viewer.get(vkeys::HostMask))};
    // Known names are those of the host name database (when the viewer settings use it);
    // nothing is looked up.
    bv::StatisticsSession::Services services{
        .progress = nullptr,
        .prompter = &prompter,
        .hostNames = &hostNames,
        .lookups = nullptr,
        .sessionRules = [rules] { return rules; },
        .privateTest = {},
        .privateTestSource =
            [] {
                auto list = bv::PrivateList::instance().snapshot();
                return [list](uint32_t address, const RcString &name) {
                    return list->isPrivateHost(address, name.view());
                };
            },
        .clockMs = {}};
    bv::StatisticsSession session(settings, std::move(services));
    bv::StatisticsEngine &engine = session.engine();
    session.attachLogSet(logs.names.front(), logs.display, &set);
    if (o.from || o.to)
        engine.setPeriod(o.from.value_or(engine.periodStart()), o.to.value_or(engine.periodEnd()));

    // The window's stored filter selections do not apply here: what is not given is "All".
    const bv::FilterLists &lists = engine.filterLists();
    engine.setMethodSelection(0);
    engine.setStatusSelection(0);
    if (o.hasMethod) {
        std::vector<std::string> items;
        for (const RcString &m : lists.methods)
            items.push_back(bv::cp932ToUtf8(m.view()));
        const int item = filterItem(o.method, "All Method", items, "Others");
        if (item < 0)
            return bv::cli::usageError(kName, "--method: not an item of the list: " + o.method);
        engine.setMethodSelection(item);
    }
    if (o.hasStatus) {
        std::vector<std::string> items;
        for (int s : lists.statuses)
            items.push_back(std::to_string(s));
        const int item = filterItem(o.status, "All Status", items, "Errors");
        if (item < 0)
            return bv::cli::usageError(kName, "--status: not an item of the list: " + o.status);
        engine.setStatusSelection(item);
    }
    engine.setHostClass(static_cast<bv::HostClass>(o.hostClass));

    // The tab is chosen before counting, so that only it is classified, and the detail
    // list waits until the classes are selected.
    std::optional<bv::StatisticsSession::DetailHold> hold;
    hold.emplace(session);
    session.setDetailPosition(o.tab, o.position);
    session.selectTargetTab(o.tab);
    session.recount();
    if (o.hasServer && o.server != "All Servers") {
        const RcString server(bv::utf8ToCp932(o.server));
        const auto &items = session.serverItems();
        const auto found = std::find(items.begin() + 1, items.end(), server);
        if (found == items.end()) {
            std::fprintf(stderr, "brisvane-cli: no such server: %s\n", o.server.c_str());
            return 1;
        }
        session.chooseServer(int(found - items.begin()));
    }

    // The target list as the window fills it, in the tab's default order.
    const auto &rows = session.targetRows();
    std::vector<std::vector<RcString>> lines;
    std::vector<int> selected;
    std::vector<bool> named(o.select.size(), false);
    for (size_t row = 0; row < rows.size(); ++row) {
        std::vector<RcString> cells;
        for (int c = 0; c < bv::kTargetColumnCount; ++c)
            cells.push_back(session.targetCell(int(row), c, bv::CellForm::Text));
        const std::string key = bv::cp932ToUtf8(cells[1].view());
        bool take = o.select.empty();
        for (size_t i = 0; i < o.select.size(); ++i)
            if (o.select[i] == key)
                take = named[i] = true;
        if (take)
            selected.push_back(int(row));
        lines.push_back(std::move(cells));
    }
    for (size_t i = 0; i < o.select.size(); ++i)
        if (!named[i]) {
            std::fprintf(stderr, "brisvane-cli: not in the target list: %s\n", o.select[i].c_str());
            return 1;
        }
    for (const auto &cells : lines)
        writeCells(cells);

    // The view at the chosen position: on the Total tab position 0 shows Term while an Access
    // or Transfer item is selected, else Detail.
    session.selectTargets(selected);
    hold.reset();
    session.detailColumns().useBuiltInWidths();
    bv::cli::writeLine("", false);
    if (session.detailView() == bv::DetailView::Detail) {
        const std::vector<int> shown = session.detailColumns().exportedColumns();
        for (size_t row = 0; row < session.detailRowCount(); ++row) {
            std::vector<RcString> cells;
            for (int c : shown)
                cells.push_back(session.detailCell(int(row), c, bv::CellForm::Text));
            writeCells(cells);
        }
    } else {
        for (size_t row = 0; row < session.detailRowCount(); ++row) {
            std::vector<RcString> cells;
            for (int c = 0; c < bv::kTallyColumnCount; ++c)
                cells.push_back(session.detailCell(int(row), c, bv::CellForm::Text));
            writeCells(cells);
        }
    }

    if (o.hasCsv) {
        // As the Export command: nothing is written without a selected target.
        const auto path = [&o](const RcString &) { return std::optional<std::string>(o.csv); };
        if (!session.exportStatistics(path))
            return 1;
    }
    bv::cli::exitWithoutTeardown(0);
}

bv::cli::CommandRegistration
    reg("stats",
        "[--tab N|NAME] [--view N|NAME] [--select KEY]... [--from YYYY/MM/DD] [--to YYYY/MM/DD] "
        "[--method TEXT] [--status TEXT] [--class 0|1|2] [--server TEXT] [--csv FILE] FILE...",
        runStats);

} // namespace
