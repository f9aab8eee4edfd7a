/*
 * Checks the version text of the about box, from the function alone and in the dialog's label, and
 * clicks its mail link with simulated mouse events while RecordingUiServices notes what would be
 * opened.
 */
#include "app/AboutTemplate.h"
#include "app/qt/AboutBox.h"
#include "app/qt/HyperlinkStatic.h"
#include "platform/qt/DialogBuilder.h"
#include "support/qt/RecordingUiServices.h"

#include <QLabel>
#include <QtTest>

using namespace bv;

class AboutBoxTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void versionText()
    {
        QCOMPARE(aboutVersionText(2, 9, 5, 0), QStringLiteral("Version 2.9.5"));
        // A last number of 0 leaves the suffix out; 12 appends "-b12".
        QCOMPARE(aboutVersionText(2, 9, 5, 12), QStringLiteral("Version 2.9.5-b12"));
        CAboutDialog box(nullptr);
        QCOMPARE(control<QLabel>(&box, AboutControl::Version)->text(),
                 QStringLiteral("Version 2.9.5"));
    }

    void mailLinkOpensWithItsPrefixOnlyWhenReleasedInside()
    {
        test::RecordingUiServices services;
        CAboutDialog box(nullptr);
        box.show();
        QCoreApplication::processEvents();
        auto *mail =
            box.findChild<HyperlinkStatic *>(QString::number(controlId(AboutControl::MailLink)));
        QVERIFY(mail);
        QTest::mouseClick(mail, Qt::LeftButton);
        QCOMPARE(services.opened.size(), size_t(1));
        QCOMPARE(services.opened[0], "mailto:" + mail->text().toStdString());
        // The release falls 20 pixels outside the link's top left corner, so it counts as no click
        // and the total stays at 1.
        QTest::mousePress(mail, Qt::LeftButton);
        QTest::mouseRelease(mail, Qt::LeftButton, {}, QPoint(-20, -20));
        QCOMPARE(services.opened.size(), size_t(1));
        auto *page =
            box.findChild<HyperlinkStatic *>(QString::number(controlId(AboutControl::SupportLink)));
        QVERIFY(page);
        // This link's target is its shown text, with no prefix added.
        QCOMPARE(page->target(), page->text());
    }
};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
