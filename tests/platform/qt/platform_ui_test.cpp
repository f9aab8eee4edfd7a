/*
 * Exercises the Qt side of the platform layer: the progress dialog, prompts, shell and clipboard
 * calls, and text conversion. The recording services object is only constructed, not handed to the
 * code under test, and from then on prompts, clipboard texts and opened addresses land in it. Text
 * goes in as code page 932, mostly from sj(), and is compared either as those bytes or as a
 * QString.
 */
#include "platform/TextCodec.h"
#include "platform/qt/DialogBuilder.h"
#include "platform/qt/ProgressDialog.h"
#include "platform/qt/QtText.h"
#include "platform/qt/UiServices.h"
#include "support/qt/RecordingUiServices.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace bv;

class PlatformUiTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void progressAbortButtonSetsTheFlag()
    {
        QWidget owner;
        owner.show();
        CProgressDialog progress(&owner);
        progress.open(sj("ログファイルの読み込み中..."), sj("読み込み中"));
        // These values do not fit in 32 bits while a QProgressBar holds an int, so the dialog
        // scales them: 5,000,000,000 of 10,000,000,000 shows as 500.
        progress.setRange(0, 10'000'000'000LL);
        progress.setPosition(5'000'000'000LL);
        QCOMPARE(control<QProgressBar>(progress.dialog(), ProgressControl::Bar)->value(), 500);
        QCOMPARE(control<QLabel>(progress.dialog(), ProgressControl::Text)->text(),
                 QString::fromUtf8("読み込み中"));
        QVERIFY(!progress.aborted());
        QTest::mouseClick(control<QPushButton>(progress.dialog(), ProgressControl::Abort),
                          Qt::LeftButton);
        progress.pump();
        QVERIFY(progress.aborted());
        progress.close();
        QVERIFY(!progress.dialog()->isVisible());
    }

    void prompterGoesThroughTheServices()
    {
        test::RecordingUiServices services;
        // Answers are queued before the prompt is raised; this one makes askOkCancel return false.
        services.answers.push_back(PromptAnswer::Cancel);
        QtPrompter prompter(nullptr);
        QVERIFY(!prompter.askOkCancel("Brisvane", sj("続けますか？")));
        prompter.warn("Quenmark", "x");
        QCOMPARE(services.messages.size(), size_t(2));
        QCOMPARE(services.messages[0].text, std::string(sj("続けますか？")));
        QVERIFY(services.messages[1].icon == PromptIcon::Warning);
    }

    void shellAndClipboardAreRecorded()
    {
        test::RecordingUiServices services;
        copyTextToClipboard(sj("あ"));
        QCOMPARE(services.clipboard.at(0), std::string("\x82\xa0"));
        QCOMPARE(openWithShell(nullptr, "http://example.org/", -5), 0);
        services.openSucceeds = false;
        QCOMPARE(openWithShell(nullptr, "http://example.org/", 0), -1);
        // The failed attempt is recorded as well as the successful one.
        QCOMPARE(services.opened.size(), size_t(2));
    }

    void textRoundTripsThroughQt()
    {
        const std::string cp932 = "\x82\xa0\x81\x60";
        QCOMPARE(toQt(cp932), QString::fromUtf8("あ～"));
        // Holds because 0x81 0x60 maps to the fullwidth tilde and back.
        QCOMPARE(fromQt(toQt(cp932)), cp932);
        QCOMPARE(toQt("\x80"), QString(QChar(0xFFFD)));
    }
};

QTEST_MAIN(PlatformUiTest)
#include "platform_ui_test.moc"
