// brisvane-cli sessions [options] FILE...: loads the files as the viewer does, analyses one day
// and prints the session list (the six cells, then count, extent and bytes), the three
// counters and, when asked, the record list of one shown session.
#include "cli/Cli.h"
#include "cli/LogOptions.h"
#include "foundation/Ipv4.h"
#include "hosts/PrivateList.h"
#include "logs/LogLoader.h"
#include "logs/PastLogs.h"
#include "platform/TextCodec.h"
#include "viewer/ViewerModel.h"

#include <climits>

namespace {

using bv::RcString;

const char *kName = "sessions";

// The viewer's services as a command line has them: the private list given on it, no names.
class CliServices : public bv::ViewerServices
{
public:
    // The qualified name reaches the free function; an unqualified call would find this method and
    // recurse without end.
    bool isPrivateHost(const bv::HostKey &host) override { return bv::isPrivateHost(host); }
};

// Takes an option holding a whole number from low to high, both included. When the option is
// absent, value keeps the caller's default and the result is false. A text that is no number or
// out of range is reported at once and sets bad, which is not cleared here, so the caller can test
// it after several calls.
bool takeNumber(std::vector<std::string> &args, const char *name, long long low, long long high,
                long long &value, bool &bad)
{
    std::string text;
    bool missing = false;
    if (!bv::cli::takeOption(args, name, text, missing)) {
        bad = bad || missing;
        return false;
    }
    if (!bv::cli::parseInteger(text, value) || value < low || value > high) {
        bv::cli::usageError(kName, std::string(name) + ": not a number in range: " + text);
        bad = true;
        return false;
    }
    return true;
}

// The address counterpart of takeNumber: an absent option leaves value alone, and a text that is
// no address is reported and sets bad.
bool takeAddress(std::vector<std::string> &args, const char *name, uint32_t &value, bool &bad)
{
    std::string text;
    bool missing = false;
    if (!bv::cli::takeOption(args, name, text, missing)) {
        bad = bad || missing;
        return false;
    }
    value = bv::parseDottedQuad(text);
    if (value == bv::kNoAddress && text != "255.255.255.255") {
        bv::cli::usageError(kName, std::string(name) + ": not an address: " + text);
        bad = true;
        return false;
    }
    return true;
}

// Selects the entry of a selector by its text (the window's exact-text search).
bool chooseByText(const bv::Selector &selector, const std::string &utf8, int &index)
{
    // The selector's texts are compared in code page 932, hence the conversion; a negative index
    // means that no entry matches.
    index = selector.find(RcString(bv::utf8ToCp932(utf8)));
    if (index < 0)
        std::fprintf(stderr, "brisvane-cli: not on this day: %s\n", utf8.c_str());
    return index >= 0;
}

// Joins the cells with tabs between them. An empty cell still gets its tab, so the later columns
// keep their places.
void writeCells(const std::vector<RcString> &cells)
{
    RcString line;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i)
            line.append('\t');
        line.append(cells[i]);
    }
    bv::cli::writeLine(line.view(), false);
}

// Works in a fixed order: options, private list, loading, model rules, day, analysis, server and
// user, then printing. Unusable arguments give status 2 where they are checked here, and a day,
// entry or session the log does not have gives 1.
int runSessions(std::vector<std::string> &args)
{
    bool bad = false, missing = false;
    // -1 lies outside the range --records accepts and so marks it as not given; for --day-index
    // hasDay tells this. Sessions default to 600 seconds, ten minutes.
    long long dayIndex = -1, seconds = 600, hostClass = 0, recordsOf = -1;
    const bool hasDay = takeNumber(args, "--day-index", 0, INT_MAX, dayIndex, bad);
    takeNumber(args, "--session", INT_MIN, INT_MAX, seconds, bad);
    takeNumber(args, "--class", 0, 2, hostClass, bad);
    takeNumber(args, "--records", 0, INT_MAX, recordsOf, bad);
    // The default mask keeps all 32 bits, so addresses stay whole unless --mask is given.
    uint32_t mask = 0xFFFFFFFFu, expand = 0;
    takeAddress(args, "--mask", mask, bad);
    const bool hasExpand = takeAddress(args, "--expand", expand, bad);
    std::string server, user;
    const bool hasServer = bv::cli::takeOption(args, "--server", server, missing);
    const bool hasUser = bv::cli::takeOption(args, "--user", user, missing);
    const bool hide0 = bv::cli::takeFlag(args, "--hide0");
    const std::vector<std::string> privates =
        bv::cli::takeRepeatedOption(args, "--private", missing);
    // Tested only after all the options are taken, so one run can report several bad values.
    if (bad)
        return 2;
    if (missing)
        return bv::cli::usageError(kName, "an option lacks its value");
    bv::cli::LogOptions options;
    if (!bv::cli::takeLogOptions(args, kName, options))
        return 2;
    if (bv::cli::unknownOptionLeft(args, kName))
        return 2;
    if (args.empty())
        return bv::cli::usageError(kName, "no log file given");

    for (const std::string &text : privates) {
        const auto entry = bv::parsePrivateEntry(bv::utf8ToCp932(text));
        if (!entry)
            return bv::cli::usageError(kName, "--private: empty entry");
        // The model asks about hosts through CliServices, which reads this shared list, so the
        // entries must be in it before the day is analysed.
        bv::addPrivate(*entry);
    }

    const bv::cli::NamedLogs logs = bv::cli::namedLogs(args);
    bv::cli::StderrPrompter prompter;
    bv::LoadContext context{prompter, nullptr, options.ignore};
    bv::LogSet set;
    if (!bv::loadLogFiles(set, logs.names, logs.display, context))
        return 1;

    CliServices services;
    bv::ViewerModel model(prompter, nullptr, services);
    model.setSessionSeconds(int32_t(seconds));
    model.setHostMask(mask);
    model.setInitialFilters(int(hostClass), hide0);
    // set is declared before the model that receives its address and is therefore destroyed after
    // it.
    model.setLogSet(&set);
    // Days count from 0: with three days, 0 to 2 pass and 3 is refused. Without the option the
    // index is dayCount() - 1, here 2, the last day.
    if (hasDay && dayIndex >= model.dayCount()) {
        std::fprintf(stderr, "brisvane-cli: no day %lld (the log has %d)\n", dayIndex,
                     model.dayCount());
        return 1;
    }
    model.selectDay(hasDay ? int(dayIndex) : model.dayCount() - 1);
    model.analyseDay(hasExpand ? expand & mask : bv::ViewerModel::kNothingExpanded);

    int index = 0;
    if (hasServer) {
        if (!chooseByText(model.serverSelector(), server, index))
            return 1;
        model.chooseServer(index);
    }
    if (hasUser) {
        // The user is searched after the server is chosen, in the selector as chooseServer left
        // it.
        if (!chooseByText(model.userSelector(), user, index))
            return 1;
        model.chooseUser(index);
    }

    const auto &shown = model.shownSessions();
    for (size_t row = 0; row < shown.size(); ++row) {
        const bv::Session &s = model.shownSession(int(row));
        std::vector<RcString> cells;
        for (int c = 0; c < bv::kSessionColumnCount; ++c)
            cells.push_back(
                bv::sessionCellText(s, bv::SessionColumn(c), bv::CellUse::Paint, nullptr));
        cells.push_back(RcString::fromInt(s.count));
        cells.push_back(RcString::fromInt(s.extent));
        cells.push_back(RcString::fromInt(s.bytes));
        writeCells(cells);
    }
    // Each counter line starts with the control's number, which tells the three apart.
    for (bv::MainControl control : {bv::MainControl::AccessCounter, bv::MainControl::SessionCounter,
                                    bv::MainControl::ByteCounter})
        writeCells({RcString::fromInt(int(control)), model.counterText(control)});

    if (recordsOf >= 0) {
        // recordsOf is a row of the list just printed, 0 being its first line. A row past the end
        // gives status 1, with the list and the counters already written.
        if (recordsOf >= (long long)shown.size()) {
            std::fprintf(stderr, "brisvane-cli: no shown session %lld\n", recordsOf);
            return 1;
        }
        // Selects this row alone, which makes the model fill the detail records read below.
        model.sessionSelectionChanged({int(recordsOf)}, int(recordsOf));
        for (size_t row = 0; row < model.detailRecords().size(); ++row) {
            const bv::LogRecord &r = model.detailRecord(int(row));
            std::vector<RcString> cells;
            for (int c = 0; c < bv::kRecordColumnCount; ++c)
                cells.push_back(
                    bv::recordCellText(r, bv::RecordColumn(c), bv::CellUse::Paint, nullptr));
            writeCells(cells);
        }
    }
    // Ends the process with status 0, so no return statement follows.
    bv::cli::exitWithoutTeardown(0);
}

bv::cli::CommandRegistration
    reg("sessions",
        "[--day-index N] [--session SECONDS] [--mask A.B.C.D] [--expand A.B.C.D] "
        "[--server TEXT] [--user TEXT] [--class 0|1|2] [--hide0] [--private ENTRY]... "
        "[--records N] [--timezone 0|1] [--ignore 0|1] FILE...",
        runSessions);

} // namespace
