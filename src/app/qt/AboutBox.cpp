/*
 * Builds the about box from its template, then fills in what the template leaves open: the version
 * text, the two links and the OK button's action. The box lives on the stack for one modal run.
 */
#include "app/qt/AboutBox.h"

#include "Version.h"
#include "app/AboutTemplate.h"
#include "app/qt/HyperlinkStatic.h"
#include "platform/qt/DialogBuilder.h"

#include <QLabel>
#include <QPushButton>

namespace bv {

QString aboutVersionText(int major, int minor, int patch, int build)
{
    QString text = QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(patch);
    // Build 0 adds nothing: 2, 9, 5, 0 gives "Version 2.9.5", while build 3 gives "Version
    // 2.9.5-b3".
    if (build != 0)
        text += QStringLiteral("-b%1").arg(build);
    return text;
}

CAboutDialog::CAboutDialog(QWidget *owner) : QDialog(owner)
{
    setObjectName(QString::number(aboutDialogTemplate().id));
    buildDialog(this, aboutDialogTemplate());
    control<QLabel>(this, AboutControl::Version)
        ->setText(aboutVersionText(BRISVANE_VERSION_MAJOR, BRISVANE_VERSION_MINOR,
                                   BRISVANE_VERSION_PATCH, 0));
    makeHyperlink(control<QLabel>(this, AboutControl::SupportLink), QString());
    // The label shows a bare address, so the click target needs the scheme in front.
    makeHyperlink(control<QLabel>(this, AboutControl::MailLink), QStringLiteral("mailto:"));
    connect(control<QPushButton>(this, AboutControl::Ok), &QPushButton::clicked, this,
            &QDialog::accept);
    setFixedSize(size());
}

void showAboutBox(QWidget *owner)
{
    CAboutDialog box(owner);
    box.exec();
}

} // namespace bv
