#pragma once

#include "lists/ListColors.h"

#include <functional>
#include <vector>

namespace bv {

// Page 3 "ログの表示色": edits a copy of the list colours, one target at a time.
enum class ColorTarget
{
    Status = 0,    // "詳細ログの表示色"
    Host = 1,      // "ホスト名の表示色"
    Histogram = 2, // "統計ヒストグラムの表示色"
};

struct ColorRow
{
    RcString label;
    ColorValue color = 0;
    int32_t status = 0; // the status target's code (rows but the last)
    bool other = false; // the status target's last row "その他の Status"
};

class ColorPage
{
public:
    // The response text of a status ("" when the statistics settings have none).
    using ResponseText = std::function<RcString(int32_t)>;

    ColorPage(ListColors copy, ResponseText responseText, std::vector<int32_t> responseCodes);

    // Copies the rows back, then shows the target's rows. The target is remembered for the
    // next opening of the page in this run.
    void setTarget(ColorTarget target);
    ColorTarget target() const { return m_target; }
    static ColorTarget lastTarget();
    static void setLastTarget(ColorTarget target);

    const std::vector<ColorRow> &rows() const { return m_rows; }
    // The note under the list for the current target (code page 932).
    const char *note() const;
    // The system colour "標準色" sets: the highlight for the histogram, else the window text.
    ColorValue standardColor() const;

    // "変更" (from the chooser) and "標準色" on the selected rows.
    void setColor(const std::vector<size_t> &rows, ColorValue color);
    void setStandard(const std::vector<size_t> &rows) { setColor(rows, standardColor()); }
    // "リセット": the current target's defaults (the status map made afresh).
    void resetTarget();
    // "すべてリセット".
    void resetAll();

    // The rows copied back into the copy: what confirming the page applies.
    const ListColors &confirmed();
    bool changed() const;

private:
    void copyBack();
    void fillRows();

    ListColors m_original;
    ListColors m_copy;
    ResponseText m_responseText;
    std::vector<int32_t> m_responseCodes;
    ColorTarget m_target = ColorTarget::Status;
    std::vector<ColorRow> m_rows;
};

// "色コード": "標準色" for a system colour, else "#%06x" in web order (code page 932).
RcString colorCodeText(ColorValue color);

} // namespace bv
