/*
 * Copies values between the dialog's controls and a FindDialogFlow owned by the caller. showFlow
 * writes the flow into the controls and readControls goes the other way. The flow is up to date
 * only after readControls has run, which happens on OK and before copying from the log.
 */
#include "viewer/qt/FindDialog.h"

#include "platform/TextCodec.h"
#include "platform/qt/DialogBuilder.h"
#include "platform/qt/QtText.h"
#include "viewer/MainControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bv {

CFindDialog::CFindDialog(QWidget *parent, FindDialogFlow &flow) : QDialog(parent), m_flow(flow)
{
    const DialogTemplate &t = findDialogTemplate();
    setObjectName(QString::number(t.id));
    buildDialog(this, t);
    setFixedSize(size());

    auto *targets = control<QComboBox>(this, FindControl::TargetSelector);
    // Entry i is SearchTarget(i), which lets showFlow use the target's value as the index.
    for (int i = 0; i < kSearchTargetCount; ++i)
        targets->addItem(QString::fromUtf8(searchTargetDef(SearchTarget(i)).item));
    auto *server = control<QComboBox>(this, FindControl::ServerSelector);
    for (const RcString &item : m_flow.serverItems())
        server->addItem(toQt(item.view()));

    connect(control<QPushButton>(this, FindControl::Ok), &QPushButton::clicked, this,
            &QDialog::accept);
    connect(control<QPushButton>(this, FindControl::Cancel), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(control<QPushButton>(this, FindControl::CopyFromLog), &QPushButton::clicked, this,
            [this] {
                // Typed values go into the flow first; otherwise showFlow would overwrite them
                // with the flow's older ones.
                readControls();
                m_flow.copyFromLog();
                showFlow();
            });
    showFlow();
    control<QLineEdit>(this, FindControl::Text)->setFocus();
    control<QLineEdit>(this, FindControl::Text)->selectAll();
}

void CFindDialog::showFlow()
{
    auto *server = control<QComboBox>(this, FindControl::ServerSelector);
    // An index of -1 clears the edit field, so the free text is set after it.
    server->setCurrentIndex(m_flow.serverIndex());
    if (m_flow.serverIndex() < 0)
        server->setEditText(toQt(m_flow.serverEdit().view()));
    server->setEnabled(m_flow.serverEnabled());
    control<QLineEdit>(this, FindControl::Text)->setText(toQt(m_flow.text().view()));
    control<QComboBox>(this, FindControl::TargetSelector)
        ->setCurrentIndex(static_cast<int>(m_flow.target()));
    control<QPushButton>(this, FindControl::CopyFromLog)->setEnabled(m_flow.copyEnabled());
}

// The server is stored as an index plus the text in the box; index -1 marks text that matches no
// chosen entry.
void CFindDialog::readControls()
{
    auto *server = control<QComboBox>(this, FindControl::ServerSelector);
    const QString edit = server->currentText();
    int index = server->currentIndex();
    // A typed text that is not the chosen item's stands on its own.
    if (index >= 0 && server->itemText(index) != edit)
        index = -1;
    m_flow.setServer(index, RcString(fromQt(edit)));
    m_flow.setText(RcString(fromQt(control<QLineEdit>(this, FindControl::Text)->text())));
    m_flow.setTarget(
        searchTargetAt(control<QComboBox>(this, FindControl::TargetSelector)->currentIndex()));
}

// Cancel goes to reject() and so bypasses this read.
void CFindDialog::accept()
{
    readControls();
    QDialog::accept();
}

} // namespace bv
