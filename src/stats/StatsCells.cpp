/*
 * Turns classes, log records and counts into the strings that the statistics lists and the status
 * line show. StatsTexts gathers the sources: the engine for labels and analysis, the settings file
 * for view names and the host name source. The cell functions take it as an argument, pick a text
 * by tab and column, and go through it for the texts that need decoding or a label. Decoded texts
 * are remembered until the analysis object or its generation changes. The status functions work
 * only from the numbers handed to them.
 */
#include "stats/StatsCells.h"

#include "foundation/TextFormat.h"
#include "logs/LogRecord.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsCatalogue.h"
#include "stats/StatisticsEngine.h"
#include "stats/TallyText.h"
#include "stats/TargetTabs.h"

#include <cstdlib>

namespace bv {

namespace {

bool isTab(int tab, TargetTab t)
{
    return tab == static_cast<int>(t);
}

} // namespace

// ---- StatsTexts ----

StatsTexts::StatsTexts(const StatisticsEngine &engine, const ProfileFile &settings,
                       const HostNameSource *names)
    : m_engine(engine), m_settings(settings), m_names(names)
{
}

RcString StatsTexts::knownName(const HostKey &host) const
{
    if (!m_names || host.isNamed())
        return RcString();
    // A look-up that found nothing can leave the address itself as the name; returning it would
    // show the address as if it were a known name.
    RcString name = m_names->nameOf(host.address).name;
    if (name == host.text())
        return RcString();
    return name;
}

RcString StatsTexts::knownNameOfKey(const RcString &key) const
{
    return knownName(HostKey::fromText(key.view()));
}

RcString StatsTexts::viewName(DetailView view) const
{
    const DetailViewDef &def = detailViewDef(view);
    return m_settings.getStringAt(settings::stats::DetailTabSection, static_cast<int>(def.view) + 1,
                                  def.defaultName);
}

// Both halves matter: the address tells one analysis object from another, and the generation tells
// states of the same object apart. A change in either empties a memo on its next use.
std::pair<const void *, uint64_t> StatsTexts::analysisState() const
{
    const KeyAnalysis &analysis = m_engine.analysis();
    return {&analysis, analysis.generation()};
}

RcString StatsTexts::decode(const RcString &text) const
{
    // The lambda runs only when the slot holds another buffer. Equal texts in separate buffers are
    // decoded separately, and two buffers that fall on one slot replace each other, which costs
    // time but never gives a wrong text.
    return m_decoded.get(text, analysisState(),
                         [this](const RcString &t) { return m_engine.analysis().decodeUrl(t); });
}

RcString StatsTexts::keyword(const RcString &referer) const
{
    return m_keywords.get(referer, analysisState(), [this](const RcString &r) {
        return m_engine.analysis().extractKeyword(r);
    });
}

RcString StatsTexts::decodedPath(const RcString &request) const
{
    // The memo is keyed by the whole request's buffer, not by its path. That is why paths and
    // queries have separate memos: in a shared one, the query of a request could come back as its
    // path.
    return m_paths.get(request, analysisState(), [this](const RcString &r) {
        return m_engine.analysis().decodeUrl(RcString(requestPath(r.view())));
    });
}

RcString StatsTexts::decodedQuery(const RcString &request) const
{
    return m_queries.get(request, analysisState(), [this](const RcString &r) {
        return m_engine.analysis().decodeUrl(RcString(requestQuery(r.view())));
    });
}

RcString StatsTexts::responseLabel(int status) const
{
    return m_engine.analysis().responseLabel(status, true);
}

RcString StatsTexts::classText(int tab, const RcString &key) const
{
    return m_engine.classLabel(tab, key);
}

// ---- target list ----

uint64_t classHitsUnder(const ClassEntry &entry, HostClass hostClass)
{
    switch (hostClass) {
    case HostClass::Global:
        return entry.globalHits;
    case HostClass::Private:
        return entry.privateHits;
    default:
        return entry.globalHits + entry.privateHits;
    }
}

RcString targetCellText(const StatsTexts &texts, int tab, const ClassEntry &entry, int column,
                        CellForm form, HostClass hostClass)
{
    if (column == 0)
        return entry.server;
    if (column == 2) {
        const uint64_t hits = classHitsUnder(entry, hostClass);
        // A count with its top bit set turns negative as a signed number and is shown as dashes,
        // before either formatter sees it.
        if (static_cast<int64_t>(hits) < 0)
            return RcString("---");
        // On the Total tab the class with key "2" is written as an amount of bytes, the other
        // classes as grouped numbers.
        if (isTab(tab, TargetTab::Total) && entry.key == "2")
            return formatBytes64(static_cast<int64_t>(hits));
        return formatGrouped64(static_cast<int64_t>(hits));
    }
    // Any column other than 0 and 2 ends up here and gets the key's text.
    switch (static_cast<TargetTab>(tab)) {
    case TargetTab::Directory:
    case TargetTab::URL:
    case TargetTab::Referer:
        return texts.decode(entry.key);
    case TargetTab::Host:
        return hostKeyText(entry.key, form, texts.hostNames());
    case TargetTab::Summary:
    case TargetTab::Error:
    case TargetTab::Total:
        return texts.classText(tab, entry.key);
    default:
        return entry.key;
    }
}

// ---- Detail view ----

RcString recordHostText(const LogRecord &record)
{
    return hostText(record.address, record.hostName);
}

RcString detailSpanText(int32_t seconds)
{
    // Widened to 64 bits before the sign is turned, since the lowest 32-bit value has no positive
    // counterpart. The sign is printed apart, so -75 gives "-1:15".
    const int64_t magnitude = seconds < 0 ? -int64_t(seconds) : int64_t(seconds);
    const char *sign = seconds < 0 ? "-" : "";
    // Exactly one hour still uses the short form: 3600 gives "60:00", while 3601 gives "1:00:01".
    if (magnitude < 3601)
        return RcString::format("%s%lld:%02lld", sign, (long long)(magnitude / 60),
                                (long long)(magnitude % 60));
    return RcString::format("%s%lld:%02lld:%02lld", sign, (long long)(magnitude / 3600),
                            (long long)(magnitude / 60 % 60), (long long)(magnitude % 60));
}

bool isSessionRow(const LogRecord &record)
{
    return record.tag == static_cast<int32_t>(RecordKind::Session);
}

RcString detailCellText(const StatsTexts &texts, int tab, const LogRecord &r, DetailColumn column,
                        CellForm form)
{
    return detailColumnDef(column).text(DetailCellContext{texts, tab, form}, r);
}

// ---- status line ----

RcString statusLineText(const StatusLineCounts &c)
{
    std::string name = c.targetTab >= 0 && c.targetTab < kTargetTabCount
                           ? targetTabDef(c.targetTab).defaultName
                           : "";
    // The format below adds the plural "s", so a final "y" becomes "ie" first: "Directory" turns
    // into "Directorie" and then "Directories".
    if (!name.empty() && name.back() == 'y') {
        name.pop_back();
        name += "ie";
    }
    RcString text = RcString::format("%ss: %d / %d", name.c_str(), c.selectedTargets, c.targetRows);
    text.append(RcString::format(",  Entries: %d / %d", c.selectedRows, c.detailRows));
    if (c.tallyView) {
        const char *label = isTab(c.targetTab, TargetTab::Total) ? "Counts" : "Hits";
        const RcString hits = formatGrouped64(static_cast<int64_t>(c.targetHits));
        // With nothing selected the average covers all rows and stands in parentheses: a sum of 30
        // over 4 rows gives 7.5. An empty list gives 0.0 instead of dividing by zero.
        if (c.selectedRows <= 0) {
            const double average = c.detailRows > 0 ? double(c.allSum) / c.detailRows : 0.0;
            text.append(RcString::format(",  %s: %s / %s (%.1f%%),  (Average: %.1f)", label, "0",
                                         hits.c_str(), 0.0, average));
        } else {
            // Selected rows summing to 50 out of 200 target hits give 25.0%, and over 4 rows an
            // average of 12.5. Only the share needs a zero check, because this branch has at least
            // one selected row.
            const double share =
                c.targetHits > 0 ? double(c.selectedSum) * 100.0 / double(c.targetHits) : 0.0;
            text.append(
                RcString::format(",  %s: %s / %s (%.1f%%),  Average: %.1f", label,
                                 formatGrouped64(static_cast<int64_t>(c.selectedSum)).c_str(),
                                 hits.c_str(), share, double(c.selectedSum) / c.selectedRows));
        }
    }
    text.append('.');
    return text;
}

RcString lookupStatusText(bool hasThreads, int pending)
{
    // Tested first, so missing threads are reported even while hosts are pending.
    if (!hasThreads)
        return RcString("No Lookup Threads.");
    if (pending > 0)
        return RcString::format("Querying %d host names...", pending);
    return RcString();
}

} // namespace bv
