/*
 * Edits the conditions of a summary group line by line through one set of inputs: field, mode and
 * pattern. Every input change ends in typed, which tells m_editing whether the pattern is empty,
 * already present and tied to a selected line. add and change proceed only if buttons() allows it,
 * then select the affected line, which loads it back into the inputs.
 */
#include "sheets/SummaryGroupEditor.h"

#include "platform/Prompter.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <utility>

namespace bv {

SummaryGroupEditor::SummaryGroupEditor(SummaryGroup group, std::vector<RcString> logServers)
    : m_group(std::move(group)), m_servers(std::move(logServers)),
      m_field(rememberedChoice().field), m_mode(rememberedChoice().mode)
{
}

// One choice is shared by all editors for the whole run, and the reference lets callers overwrite
// it. The constructor starts from it.
ConditionChoice &SummaryGroupEditor::rememberedChoice()
{
    static ConditionChoice choice;
    return choice;
}

std::vector<RcString> SummaryGroupEditor::serverItems() const
{
    // Starting with "*" also keeps a log server of that name from appearing twice.
    std::vector<RcString> items{RcString("*")};
    for (const RcString &s : m_servers)
        if (!s.empty() && std::find(items.begin(), items.end(), s) == items.end())
            items.push_back(s);
    return items;
}

void SummaryGroupEditor::chooseField(ConditionField field)
{
    m_field = field;
    rememberedChoice().field = field;
    // This has to follow the assignment, because typed reads the new field through entered.
    typed();
}

void SummaryGroupEditor::chooseMode(ConditionMode mode)
{
    m_mode = mode;
    rememberedChoice().mode = mode;
    typed();
}

void SummaryGroupEditor::typePattern(const RcString &pattern)
{
    m_pattern = pattern;
    typed();
}

SummaryCondition SummaryGroupEditor::entered() const
{
    SummaryCondition c;
    c.field = m_field;
    c.mode = m_mode;
    c.pattern = m_pattern;
    c.pattern.lower(); // patterns are kept lower-cased
    return c;
}

bool SummaryGroupEditor::present(const SummaryCondition &c) const
{
    // Stored patterns are lower-cased already; compare them the same way all the same, so a
    // group read from a hand-edited file is no exception.
    for (const SummaryCondition &have : m_group.conditions) {
        // Only the stored side is lower-cased here; the caller passes a pattern already lowered,
        // as entered does.
        RcString p = have.pattern;
        p.lower();
        if (have.field == c.field && have.mode == c.mode && p == c.pattern)
            return true;
    }
    return false;
}

void SummaryGroupEditor::typed()
{
    m_editing.typed(m_pattern.empty(), present(entered()), m_selected >= 0 ? 1 : 0);
}

std::vector<RcString> SummaryGroupEditor::lines() const
{
    std::vector<RcString> out;
    out.reserve(m_group.conditions.size());
    for (const SummaryCondition &c : m_group.conditions)
        out.push_back(c.displayText());
    return out;
}

void SummaryGroupEditor::selectLine(int line)
{
    // An invalid line clears the selection but leaves the inputs as they are.
    if (line < 0 || line >= static_cast<int>(m_group.conditions.size())) {
        m_selected = -1;
        m_editing.selected(0);
        return;
    }
    m_selected = line;
    // Going through the display text fills the inputs with what the line shows, so parse must
    // understand whatever displayText produces.
    const SummaryCondition shown =
        SummaryCondition::parse(m_group.conditions[size_t(line)].displayText());
    m_field = shown.field;
    m_mode = shown.mode;
    m_pattern = shown.pattern;
    m_editing.selected(1);
}

int SummaryGroupEditor::add()
{
    if (!buttons().add)
        return -1;
    m_group.conditions.push_back(entered());
    // Selecting a line changes field and mode without touching the remembered choice, so it is
    // stored again here.
    rememberedChoice() = {m_field, m_mode};
    const int line = static_cast<int>(m_group.conditions.size()) - 1;
    selectLine(line);
    return line;
}

int SummaryGroupEditor::change()
{
    if (!buttons().change || m_selected < 0)
        return -1;
    m_group.conditions[size_t(m_selected)] = entered();
    rememberedChoice() = {m_field, m_mode};
    const int line = m_selected;
    selectLine(line);
    return line;
}

int SummaryGroupEditor::remove()
{
    if (m_selected < 0 || m_selected >= static_cast<int>(m_group.conditions.size()))
        return -1;
    const int at = m_selected;
    m_group.conditions.erase(m_group.conditions.begin() + at);
    const int count = static_cast<int>(m_group.conditions.size());
    // The following line moves up into the selection: removing 1 of four selects 1, removing 3
    // selects min(3, 2) = 2.
    const int next = count == 0 ? -1 : std::min(at, count - 1);
    selectLine(next);
    return next;
}

bool SummaryGroupEditor::confirmOk(Prompter &prompter) const
{
    // Without unapplied input there is no question; otherwise a No returns false.
    if (!buttons().unapplied())
        return true;
    return prompter.askYesNo(
        sj("確認"), sj("条件が変更されましたが、設定には反映されていません。よろしいですか？"));
}

const char *SummaryGroupEditor::particle(ConditionMode mode)
{
    // Together with modeName this reads "を含む" or "に一致", so the two must change together.
    return mode == ConditionMode::Contains ? "を" : "に";
}

const char *SummaryGroupEditor::modeNote(ConditionMode mode)
{
    return mode == ConditionMode::Contains ? "※ 大文字と小文字は区別されません。"
                                           : "※ ワイルドカードも使用できます。";
}

const char *SummaryGroupEditor::modeName(ConditionMode mode)
{
    return mode == ConditionMode::Contains ? "含む" : "一致";
}

} // namespace bv
