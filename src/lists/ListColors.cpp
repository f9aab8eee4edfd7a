/*
 * Holds the colours the lists paint with and moves them between the settings file and one table
 * shared by the whole process. At start-up initListColors fills that table, writing defaults when
 * none is stored; later apply replaces it with an edited copy and saves it. Both compare the graph
 * colour before and after, and a difference raises the counter that graphColorGeneration returns.
 * A colour set directly through listColors() does not raise it.
 */
#include "lists/ListColors.h"

#include "settings/ProfileFile.h"
#include "settings/SettingsCatalogue.h"

#include <cstdio>
#include <string>

namespace bv {

namespace {

constexpr const char *kSection = settings::viewer::ListColorSection;

ColorValue readColor(const ProfileFile &file, const char *key, ColorValue fallback)
{
    ColorValue color = fallback;
    // The result can be ignored: on an empty or unreadable text parseColorText leaves color alone,
    // so the fallback stands.
    parseColorText(file.getString(kSection, key).view(), color);
    return color;
}

uint32_t g_graphGeneration = 0;

} // namespace

RcString colorText(ColorValue color)
{
    // The sign picks the form: -8 is written as "8", while 0x0000FF, red in the low byte, becomes
    // "#ff0000".
    if (color < 0)
        return RcString::format("%d", -color);
    return RcString::format("#%06x", webFromColor(color));
}

bool parseColorText(std::string_view text, ColorValue &color)
{
    if (text.empty())
        return false;
    const std::string s(text);
    if (s[0] == '#') {
        unsigned web = 0;
        if (std::sscanf(s.c_str(), "#%x", &web) != 1)
            return false;
        color = colorFromWeb(web & 0xFFFFFFu);
        return true;
    }
    if (s[0] < '0' || s[0] > '9')
        return false;
    int index = 0;
    if (std::sscanf(s.c_str(), "%d", &index) != 1)
        return false;
    color = -index;
    return true;
}

ColorValue ListColors::defaultStatusColor(int32_t status)
{
    // The order matters. 200, 206 and 304 are tested before the ranges that would swallow them,
    // and each range relies on the tests above it for its lower bound: 404 falls through to the
    // test below 500, and 500 and up reach the last line.
    if (status == 200)
        return kWindowTextColor;
    if (status == 206 || status == 304)
        return colorFromWeb(0x000080);
    if (status < 200)
        return colorFromWeb(0x008000);
    if (status < 300)
        return colorFromWeb(0x004000);
    if (status < 400)
        return colorFromWeb(0x0000FF);
    if (status < 500)
        return colorFromWeb(0xFF0000);
    return colorFromWeb(0xFF00FF);
}

ColorValue ListColors::statusColor(int32_t status) const
{
    if (status < 0)
        return kWindowTextColor;
    const auto it = statusColors.find(status);
    return it != statusColors.end() ? it->second : otherStatusColor;
}

ColorValue ListColors::hostColor(LookupState state) const
{
    // A negative state would become a huge size_t, so the one comparison below covers both ends of
    // the table.
    const auto index = static_cast<size_t>(state);
    if (index >= hostColors.size())
        return kWindowTextColor;
    return hostColors[index];
}

void ListColors::resetToDefaults(const std::vector<int32_t> &responseCodes)
{
    hostColors = kDefaultHostColors;
    otherStatusColor = kDefaultOtherStatus;
    graphColor = kDefaultGraph;
    // Codes of an earlier table go too: a reset that kept them would save them again.
    statusColors.clear();
    for (int32_t code : responseCodes)
        if (code >= 0 && code <= 999)
            statusColors[code] = defaultStatusColor(code);
}

bool ListColors::load(const ProfileFile &file)
{
    const ProfileSnapshot stored = file.snapshot();
    const settings::IntKey &countKey = settings::viewer::LogColorCount;
    // Tested before any member changes, so a false return leaves the table as it was. A stored
    // count of 0 passes and is still a table.
    if (stored.getInt(countKey.section, countKey.key, countKey.defaultValue) < 0)
        return false;
    const int count = stored.listCount(countKey.section, countKey.key, 0);
    for (int i = 0; i < 4; ++i)
        hostColors[i] =
            readColor(file, RcString::format("Host.%d", i + 1).c_str(), kDefaultHostColors[i]);
    statusColors.clear();
    for (const ProfileSnapshot::Entry &e : stored.numbered(kSection, "Log.", count)) {
        const RcString &entry = e.value;
        int code = 0;
        unsigned web = 0;
        int index = 0;
        // "404 #ff0000" matches the first form. "200 8" fails it at the '#', and the second form
        // then stores -8. An entry that fits neither is skipped, and a code met twice keeps the
        // later colour.
        if (std::sscanf(entry.c_str(), "%d #%x", &code, &web) == 2)
            statusColors[code] = colorFromWeb(web & 0xFFFFFFu);
        else if (std::sscanf(entry.c_str(), "%d %d", &code, &index) == 2)
            statusColors[code] = -index;
    }
    otherStatusColor = readColor(file, "Log.Other", kDefaultOtherStatus);
    graphColor = readColor(file, "Graph", kDefaultGraph);
    return true;
}

void ListColors::save(ProfileFile &file) const
{
    for (int i = 0; i < 4; ++i)
        file.putString(kSection, RcString::format("Host.%d", i + 1).view(),
                       colorText(hostColors[i]).view());
    // The count must match the entries numbered from 1 below, because load uses it to decide how
    // many to ask for. They come out in ascending code order, as the map is sorted.
    file.put(settings::viewer::LogColorCount, int(statusColors.size()));
    int n = 0;
    for (const auto &[code, color] : statusColors)
        file.putString(kSection, RcString::format("Log.%d", ++n).view(),
                       RcString::format("%d %s", code, colorText(color).c_str()).view());
    file.putString(kSection, "Log.Other", colorText(otherStatusColor).view());
    file.putString(kSection, "Graph", colorText(graphColor).view());
}

void ListColors::apply(const ListColors &copy, ProfileFile &viewerSettings)
{
    ListColors &table = listColors();
    // Compared before the assignment, which would make the two equal. Changes to other colours
    // leave the counter alone.
    if (table.graphColor != copy.graphColor)
        ++g_graphGeneration;
    table = copy;
    table.save(viewerSettings);
}

std::vector<int32_t> responseCodesWithText(const ProfileFile &statisticsSettings)
{
    std::vector<int32_t> codes;
    // Tries each code once, so the result is ascending and without duplicates.
    for (int code = 0; code <= 999; ++code)
        if (!statisticsSettings
                 .getString(settings::stats::ResponseCodeSection, RcString::fromInt(code).view())
                 .empty())
            codes.push_back(code);
    return codes;
}

ListColors &listColors()
{
    // Built on the first call; every caller then gets the same object and can change it for all
    // the others.
    static ListColors table;
    return table;
}

uint32_t graphColorGeneration()
{
    return g_graphGeneration;
}

void initListColors(ProfileFile &viewerSettings, const ProfileFile &statisticsSettings)
{
    ListColors &table = listColors();
    // Taken before the load. On the first call it is normally kDefaultGraph, so a file with
    // another graph colour moves the counter from 0 to 1.
    const ColorValue graph = table.graphColor;
    if (!table.load(viewerSettings)) {
        table.resetToDefaults(responseCodesWithText(statisticsSettings));
        table.save(viewerSettings);
    }
    if (table.graphColor != graph)
        ++g_graphGeneration;
}

} // namespace bv
