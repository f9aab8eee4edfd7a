/*
 * Converts the stored server values to pairs and back, and works out what the page shows for them.
 * The functions keep no state: the caller owns the vector, and putServerUrl sorts it again after
 * each change. Rows are therefore indexes into that vector and have to be computed anew after an
 * edit.
 */
#include "sheets/ServerPage.h"

#include "settings/ProfileFile.h"

#include <algorithm>

namespace bv {

namespace {

// The first and second blank-separated words of a stored value.
std::pair<std::string_view, std::string_view> twoWords(std::string_view text)
{
    // skip returns the next index that holds no blank, word the next one that does; both stop at
    // the end of the text.
    auto skip = [&](size_t i) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        return i;
    };
    auto word = [&](size_t i) {
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        return i;
    };
    const size_t a = skip(0), ae = word(a), b = skip(ae), be = word(b);
    return {text.substr(a, ae - a), text.substr(b, be - b)};
}

} // namespace

std::vector<ServerUrl> readServerUrls(const ProfileFile &viewerSettings)
{
    std::vector<ServerUrl> entries;
    for (const RcString &value : viewerSettings.readList(settings::viewer::Servers)) {
        const auto [server, url] = twoWords(value.view());
        // A value with a server but no URL is kept, with an empty URL.
        if (server.empty())
            continue;
        entries.push_back({RcString(server), RcString(url)});
    }
    return entries;
}

void writeServerUrls(ProfileFile &viewerSettings, const std::vector<ServerUrl> &entries)
{
    std::vector<RcString> values;
    values.reserve(entries.size());
    for (const ServerUrl &e : entries)
        values.push_back(RcString::format("%s %s", e.server.c_str(), e.url.c_str()));
    // Like every other key of the sheet: a list that cannot be written reads back as it was.
    (void)viewerSettings.writeList(settings::viewer::Servers, values);
}

void sortServerUrls(std::vector<ServerUrl> &entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const ServerUrl &a, const ServerUrl &b) {
        // URLs decide only between equal servers. By byte value "-" comes before digits and
        // letters.
        if (a.server != b.server)
            return a.server.view() < b.server.view();
        return a.url.view() < b.url.view();
    });
}

std::vector<RcString> serverChoices(const std::vector<ServerUrl> &entries,
                                    const std::vector<RcString> &viewerServers, bool serverFlag)
{
    std::vector<RcString> choices{RcString("-")};
    if (!serverFlag)
        return choices;
    // The search includes the leading "-", so a table entry for that server does not repeat it.
    auto addOnce = [&](const RcString &name) {
        if (!name.empty() && std::find(choices.begin(), choices.end(), name) == choices.end())
            choices.push_back(name);
    };
    for (const ServerUrl &e : entries)
        addOnce(e.server);
    for (const RcString &name : viewerServers)
        addOnce(name);
    return choices;
}

std::vector<size_t> shownServerRows(const std::vector<ServerUrl> &entries, bool serverFlag)
{
    // These are indexes into entries, not positions on screen: for servers "a" and "-" with the
    // flag off the result is just 1.
    std::vector<size_t> rows;
    for (size_t i = 0; i < entries.size(); ++i)
        if (serverFlag || entries[i].server == "-")
            rows.push_back(i);
    return rows;
}

ServerColumnWidths serverColumnWidths(bool serverFlag)
{
    // Both pairs add up to 324, so the table keeps its total width.
    return serverFlag ? ServerColumnWidths{72, 252} : ServerColumnWidths{0, 324};
}

bool hasServerUrl(const std::vector<ServerUrl> &entries, const ServerUrl &entry)
{
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

size_t putServerUrl(std::vector<ServerUrl> &entries, const ServerUrl &entry,
                    std::optional<size_t> replacing)
{
    if (replacing && *replacing < entries.size())
        entries[*replacing] = entry;
    else
        entries.push_back(entry);
    sortServerUrls(entries);
    // Storing "b" between "a" and "c" returns 1; the entry was just stored, so the search finds
    // it.
    return size_t(std::find(entries.begin(), entries.end(), entry) - entries.begin());
}

} // namespace bv
