#pragma once

#include "platform/qt/UiServices.h"
#include "sheets/SummaryGroupEditor.h"

#include <QDialog>

namespace bv {

class EditingList;

// Dialog 170 "集計グループの編集": one summary group's server, name and conditions. The
// rules live in SummaryGroupEditor; the dialog shows them.
class CEditSummaryGroup : public QDialog
{
    Q_OBJECT
public:
    CEditSummaryGroup(QWidget *owner, const SummaryGroup &group,
                      const std::vector<RcString> &servers);
    ~CEditSummaryGroup() override;

    // The edited group (after OK).
    const SummaryGroup &group() const { return m_editor.group(); }
    const SummaryGroupEditor &editor() const { return m_editor; }

    void accept() override;

private:
    void showCondition();
    void showMode();
    void fill(int selectLine);

    SummaryGroupEditor m_editor;
    QtPrompter m_prompter;
    EditingList *m_editing = nullptr;
    bool m_showing = false;
};

} // namespace bv
