#pragma once

#include "foundation/RcString.h"
#include "hosts/LookupState.h"

#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace bv {

class ProfileFile;

// A colour as the lists store it: 0 or above is RGB with red in the low byte (0x00BBGGRR);
// below 0 is the system colour whose index is the negated value, resolved only when painting.
using ColorValue = int32_t;

inline constexpr ColorValue kWindowTextColor = -8;
inline constexpr ColorValue kHighlightColor = -13;

// 0x00BBGGRR from a web-order 0xRRGGBB number, and back.
constexpr ColorValue colorFromWeb(uint32_t web)
{
    return ColorValue(((web >> 16) & 0xFF) | (web & 0xFF00) | ((web & 0xFF) << 16));
}
constexpr uint32_t webFromColor(ColorValue color)
{
    const uint32_t c = uint32_t(color);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// The colour text of the settings file: "#rrggbb" (web order) for RGB, the decimal index for
// a system colour.
RcString colorText(ColorValue color);
// Reads a colour text; false (and `color` untouched) when it is empty, starts with neither
// '#' nor a digit, or holds no number.
bool parseColorText(std::string_view text, ColorValue &color);

// The colour table of the lists: record rows by status, host names by lookup state (indexed by
// its value), and the statistics histogram.
class ListColors
{
public:
    static constexpr ColorValue kDefaultOtherStatus = colorFromWeb(0x8000FF);
    static constexpr std::array<ColorValue, 4> kDefaultHostColors{
        colorFromWeb(0x0000FF), kWindowTextColor, colorFromWeb(0xFF0000), colorFromWeb(0x004000)};
    static constexpr ColorValue kDefaultGraph = kHighlightColor;

    std::map<int32_t, ColorValue> statusColors;
    ColorValue otherStatusColor = kDefaultOtherStatus;
    std::array<ColorValue, 4> hostColors = kDefaultHostColors;
    ColorValue graphColor = kDefaultGraph;

    static ColorValue defaultStatusColor(int32_t status);

    // Window text for a negative status (error-log lines), the map's colour, else "other".
    ColorValue statusColor(int32_t status) const;
    // The colour of a lookup state; window text for a value outside the table.
    ColorValue hostColor(LookupState state) const;

    // Host, other and histogram colours to their defaults, and the status colours to the
    // default colour of every code of `responseCodes` (codes 0 … 999 that have a response
    // text) and no other.
    void resetToDefaults(const std::vector<int32_t> &responseCodes);

    // False when the file stores no colour table (Log.nColor absent or negative).
    bool load(const ProfileFile &viewerSettings);
    void save(ProfileFile &viewerSettings) const;

    // The settings page's confirmation: the edited copy becomes the table in use (the
    // histogram brush is rebuilt from it) and is saved.
    static void apply(const ListColors &copy, ProfileFile &viewerSettings);

    friend bool operator==(const ListColors &, const ListColors &) = default;
};

// The codes 0 … 999 that have a text in section Response-Code of the statistics settings.
std::vector<int32_t> responseCodesWithText(const ProfileFile &statisticsSettings);

// The table the lists paint with, for the whole run.
ListColors &listColors();
// Counts every change of the histogram colour, so a window can rebuild its brush when it
// differs from the one it built last.
uint32_t graphColorGeneration();

// Start-up: reads the table; when the file has none, the defaults for the response codes of
// the statistics settings are used and written.
void initListColors(ProfileFile &viewerSettings, const ProfileFile &statisticsSettings);

} // namespace bv
