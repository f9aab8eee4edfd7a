/*
 * Edits a working copy of the list colours through rows that show one target at a time. Rows are
 * filled from the copy, colour changes touch the rows alone, and copying back moves them into the
 * copy. The rows therefore have to be copied back before the target changes or the result is read.
 * The last target lives in a variable shared by all pages of the process.
 */
#include "sheets/ColorPage.h"

#include "platform/TextCodec.h"

#include <array>

namespace bv {

namespace {

ColorTarget g_lastTarget = ColorTarget::Status;

const std::array<const char *, 4> kHostStateLabels{"逆引き中（未完）", "逆引き済み", "逆引き失敗",
                                                   "逆引きせず"};

} // namespace

// The original is declared before the working copy and so is initialised first, while the argument
// is still intact; swapping the two members would copy from a moved-from object.
ColorPage::ColorPage(ListColors copy, ResponseText responseText, std::vector<int32_t> responseCodes)
    : m_original(copy), m_copy(std::move(copy)), m_responseText(std::move(responseText)),
      m_responseCodes(std::move(responseCodes)), m_target(g_lastTarget)
{
    fillRows();
}

ColorTarget ColorPage::lastTarget()
{
    return g_lastTarget;
}

void ColorPage::setLastTarget(ColorTarget target)
{
    g_lastTarget = target;
}

void ColorPage::setTarget(ColorTarget target)
{
    // Has to run while m_target still names the old target, since that decides where the rows go.
    copyBack();
    m_target = target;
    g_lastTarget = target;
    fillRows();
}

const char *ColorPage::note() const
{
    switch (m_target) {
    case ColorTarget::Status:
        return sj("※  ログの表示色をStatusに応じて変えられます。");
    case ColorTarget::Host:
        return sj("※  ホスト名の表示色を逆引きの状況に応じて変えられます。");
    case ColorTarget::Histogram:
        break;
    }
    return sj("※  ヒストグラムの表示色を変えられます。");
}

ColorValue ColorPage::standardColor() const
{
    return m_target == ColorTarget::Histogram ? kHighlightColor : kWindowTextColor;
}

void ColorPage::setColor(const std::vector<size_t> &rows, ColorValue color)
{
    for (size_t row : rows)
        if (row < m_rows.size())
            m_rows[row].color = color;
}

void ColorPage::resetTarget()
{
    // The rows are not copied back first, so pending edits of this target are dropped. Edits of
    // the other targets are already in the copy and stay.
    ListColors defaults;
    defaults.resetToDefaults(m_responseCodes);
    switch (m_target) {
    case ColorTarget::Status:
        m_copy.statusColors = defaults.statusColors;
        m_copy.otherStatusColor = defaults.otherStatusColor;
        break;
    case ColorTarget::Host:
        m_copy.hostColors = defaults.hostColors;
        break;
    case ColorTarget::Histogram:
        m_copy.graphColor = defaults.graphColor;
        break;
    }
    fillRows();
}

void ColorPage::resetAll()
{
    copyBack();
    m_copy.resetToDefaults(m_responseCodes);
    fillRows();
}

const ListColors &ColorPage::confirmed()
{
    copyBack();
    return m_copy;
}

bool ColorPage::changed() const
{
    // Confirms a duplicate of the page, so pending row edits count in the comparison while this
    // page keeps its state.
    ColorPage probe = *this;
    return !(probe.confirmed() == m_original);
}

void ColorPage::copyBack()
{
    switch (m_target) {
    case ColorTarget::Status:
        // The map is rebuilt from the rows alone, so a status without a row would be lost.
        m_copy.statusColors.clear();
        for (const ColorRow &row : m_rows) {
            if (row.other)
                m_copy.otherStatusColor = row.color;
            else
                m_copy.statusColors[row.status] = row.color;
        }
        break;
    case ColorTarget::Host:
        for (size_t i = 0; i < m_rows.size() && i < m_copy.hostColors.size(); ++i)
            m_copy.hostColors[i] = m_rows[i].color;
        break;
    case ColorTarget::Histogram:
        if (!m_rows.empty())
            m_copy.graphColor = m_rows.front().color;
        break;
    }
}

void ColorPage::fillRows()
{
    m_rows.clear();
    switch (m_target) {
    case ColorTarget::Status:
        for (const auto &[status, color] : m_copy.statusColors) {
            // Calling an empty std::function would throw, so it is tested first; a status 299
            // without text becomes "299: (Unknown)".
            RcString text = m_responseText ? m_responseText(status) : RcString();
            if (text.empty())
                text = RcString("(Unknown)");
            m_rows.push_back(
                {RcString::format("%d: %s", status, text.c_str()), color, status, false});
        }
        // The 0 is only a filler: copyBack recognises this row by its flag, not by its status.
        m_rows.push_back({RcString(sj("その他の Status")), m_copy.otherStatusColor, 0, true});
        break;
    case ColorTarget::Host:
        // The row position is the index into hostColors in both directions, so the labels must
        // keep the order of those colours.
        for (size_t i = 0; i < kHostStateLabels.size(); ++i)
            m_rows.push_back({RcString(sj(kHostStateLabels[i])), m_copy.hostColors[i], 0, false});
        break;
    case ColorTarget::Histogram:
        m_rows.push_back({RcString(sj("統計のヒストグラム")), m_copy.graphColor, 0, false});
        break;
    }
}

RcString colorCodeText(ColorValue color)
{
    if (color < 0)
        return RcString(sj("標準色"));
    // Padded to six digits: a web value of 255 gives "#0000ff".
    return RcString::format("#%06x", unsigned(webFromColor(color)));
}

} // namespace bv
