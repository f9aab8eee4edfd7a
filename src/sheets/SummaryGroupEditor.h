#pragma once

#include "foundation/RcString.h"
#include "sheets/EditingPattern.h"
#include "stats/SummaryCondition.h"

#include <vector>

namespace bv {

class Prompter;

// The field and mode the editor starts a condition with; the user's last choice, kept for
// the rest of the run.
struct ConditionChoice
{
    ConditionField field = ConditionField::URL;
    ConditionMode mode = ConditionMode::Match;
};

// The summary group editor "集計グループの編集" without its widgets: the group being edited,
// the condition being entered (field, mode, pattern), the selected condition line and the
// enabling of "追加", "変更" and "削除" by the sheets' editing pattern (a condition is "in the
// list" when field, mode and lower-cased pattern equal one of the group's).
class SummaryGroupEditor
{
public:
    SummaryGroupEditor(SummaryGroup group, std::vector<RcString> logServers);

    const SummaryGroup &group() const { return m_group; }
    // The server box: "*", then the servers of the log set.
    std::vector<RcString> serverItems() const;
    // The server and name texts are taken over on every change.
    void setServer(const RcString &server) { m_group.server = server; }
    void setName(const RcString &name) { m_group.name = name; }

    ConditionField field() const { return m_field; }
    ConditionMode mode() const { return m_mode; }
    const RcString &pattern() const { return m_pattern; }
    // The user's choices in the field and mode lists (remembered for the run) and typing in
    // the pattern field.
    void chooseField(ConditionField field);
    void chooseMode(ConditionMode mode);
    void typePattern(const RcString &pattern);

    // The lines of the condition list: the display forms.
    std::vector<RcString> lines() const;
    int selectedLine() const { return m_selected; }
    // Selecting a line shows its condition, parsed back from the display form (-1: none).
    void selectLine(int line);

    // Each returns the line selected afterwards (-1: none) or -1 when nothing was done.
    int add();
    int change();
    int remove();

    // The condition being entered is one of the group's already.
    bool conditionListed() const { return present(entered()); }
    const EditButtons &buttons() const { return m_editing.buttons(); }
    // OK with an unapplied condition asks "条件が変更されましたが、設定には反映されていません。
    // よろしいですか？"; false keeps the editor open.
    bool confirmOk(Prompter &prompter) const;

    // "に" / "を" after the pattern, and the note under the line, for a mode.
    static const char *particle(ConditionMode mode); // UTF-8
    static const char *modeNote(ConditionMode mode); // UTF-8
    static const char *modeName(ConditionMode mode); // UTF-8: "一致", "含む"

    // The choice the next editor starts with.
    static ConditionChoice &rememberedChoice();

private:
    SummaryCondition entered() const;
    bool present(const SummaryCondition &c) const;
    void typed();

    SummaryGroup m_group;
    std::vector<RcString> m_servers;
    ConditionField m_field;
    ConditionMode m_mode;
    RcString m_pattern;
    int m_selected = -1;
    EditingPattern m_editing;
};

} // namespace bv
