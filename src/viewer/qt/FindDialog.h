#pragma once

#include "viewer/LogSearch.h"

#include <QDialog>

namespace bv {

// Dialog 157 "検索": the server, the text and the field to search, over the flow that holds
// their rules. OK stores the controls' values in the flow.
class CFindDialog : public QDialog
{
    Q_OBJECT
public:
    CFindDialog(QWidget *parent, FindDialogFlow &flow);

    void accept() override;

private:
    void showFlow();
    void readControls();

    FindDialogFlow &m_flow;
};

} // namespace bv
