/*
 * Drives the real main window with keys, mouse, drops and signals, and checks what it shows,
 * stores and asks for. Each test gets a fresh temporary folder, a recorder for dialogs, messages,
 * clipboard and opened addresses, and scripted host look-ups. A test writes its log and settings
 * files first, then builds the window, which reads the settings while it is constructed, and then
 * opens the log and reads the lists back through their models. Files written by the window are
 * read again through ProfileFile. Focus and notifications from another thread arrive through the
 * event loop, so those checks wait with the QTRY macros.
 */
#include "foundation/Ipv4.h"
#include "foundation/TextFormat.h"
#include "hosts/HostNotifications.h"
#include "hosts/Hosts.h"
#include "lists/ListColors.h"
#include "lists/SelectionFace.h"
#include "lists/qt/SystemColors.h"
#include "platform/TextCodec.h"
#include "platform/qt/DialogBuilder.h"
#include "platform/qt/QtText.h"
#include "settings/ProfileFile.h"
#include "support/qt/RecordingUiServices.h"
#include "support/qt/WindowChecks.h"
#include "support/qt/WindowLookup.h"
#include "viewer/LogSearch.h"
#include "viewer/MainControls.h"
#include "viewer/MainLayout.h"
#include "viewer/ViewerModel.h"
#include "viewer/qt/ListRoles.h"
#include "viewer/qt/MainDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <thread>

using namespace bv;

namespace {

// Host names and lookup states as a scripted look-up service would give them; never DNS.
class FakeServices : public ViewerServices
{
public:
    // Keyed by the numeric IPv4 address. A test may add or erase entries while the window is open,
    // to change what later questions return.
    std::map<uint32_t, std::string> names;
    // Counts the look-ups the window asked for itself; names it merely reads do not count.
    int lookups = 0;

    // Gives an empty name both for an address without an entry and for a host that the log already
    // names.
    RcString displayName(const HostKey &host) override
    {
        auto it = names.find(host.address);
        return host.isNamed() || it == names.end() ? RcString() : RcString(it->second);
    }
    // Same answer as displayName, so an entry in names counts as already known and the window can
    // offer browsing without a look-up.
    RcString knownName(const HostKey &host) override { return displayName(host); }
    // Addresses without an entry fall back to the base class's state, which the named host in
    // cellColours depends on.
    std::map<uint32_t, LookupState> states;
    LookupState lookupState(const HostKey &host) override
    {
        auto it = states.find(host.address);
        return it != states.end() ? it->second : ViewerServices::lookupState(host);
    }
    // A failed look-up returns the host's own text instead of nothing, so the caller still has
    // something to show and to browse.
    RcString lookupNow(const HostKey &host) override
    {
        ++lookups;
        const RcString name = displayName(host);
        return name.empty() ? host.text() : name;
    }
};

// One access-log line of 10 January 2026 (or the given day) with the server field.
std::string line(const std::string &host, const std::string &server, const std::string &user,
                 int seconds, const std::string &request, int status, long long size, int day = 10,
                 const std::string &referer = "-", const std::string &extra = "")
{
    // snprintf cuts the text at 1023 characters; a longer request or referer would lose the
    // closing quotes and the line end, and so change how the line is parsed.
    char text[1024];
    // The time is given in seconds since midnight: 8 * 3600 + 45 becomes 08:00:45. The extra text
    // goes after the agent, where " 42" is later shown as a ratio of 42%.
    std::snprintf(text, sizeof text,
                  "%s %s %s [%02d/Jan/2026:%02d:%02d:%02d +0900] \"%s HTTP/1.1\" %d %lld \"%s\" "
                  "\"Agent/1.0\"%s\n",
                  host.c_str(), server.c_str(), user.c_str(), day, seconds / 3600,
                  seconds / 60 % 60, seconds % 60, request.c_str(), status, size, referer.c_str(),
                  extra.c_str());
    return text;
}

// A button's caption as it reads, without its mnemonic marker.
QString caption(const QAbstractButton *button)
{
    return QString(button->text()).remove(QLatin1Char('&'));
}

using test::cp;

} // namespace

// Holds the one window under test and what it depends on. The helpers look controls up in the
// current window on each call, so they stay valid when a test builds a second one.
class MainDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Not handed to the window in its options. It is created before the window and dropped after
    // it, so it is there for the window's whole life.
    std::unique_ptr<test::RecordingUiServices> m_ui;
    // The window keeps working with a pointer to this object, so it is reset in init, when no
    // window exists.
    FakeServices m_services;
    // Null until a test calls window(); the list and text helpers look inside it and need that
    // call first.
    std::unique_ptr<CMainDialog> m_window;

    std::string ini() const
    {
        return m_dir->filePath(QStringLiteral("brisvane.ini")).toStdString();
    }
    // Binary mode keeps line ends and non-ASCII bytes exactly as given, and truncation lets a test
    // replace a log it wrote before. The stream closes on return, so the bytes are in the file
    // before the window reads it.
    void writeFile(const std::string &name, const std::string &bytes)
    {
        std::ofstream out(m_dir->filePath(QString::fromStdString(name)).toStdString(),
                          std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string path(const std::string &name) const
    {
        return m_dir->filePath(QString::fromStdString(name)).toStdString();
    }
    // Settings must be in the ini file before this call. On a second call the new window is built
    // before the assignment destroys the old one, so state the new one should see has to be
    // written out first. References from the earlier call are then invalid.
    CMainDialog &window()
    {
        m_window = std::make_unique<CMainDialog>(nullptr, CMainDialog::Options{&m_services, ini()});
        return *m_window;
    }
    QTableView *sessions() const
    {
        return control<QTableView>(m_window.get(), MainControl::SessionList);
    }
    QTableView *records() const
    {
        return control<QTableView>(m_window.get(), MainControl::RecordList);
    }
    // Asks the view's own model, so row numbers follow the order on display, after sorting and
    // filtering. A cell outside the model gives an empty string.
    QString cell(QTableView *list, int row, int column, int role = Qt::DisplayRole) const
    {
        return list->model()->index(row, column).data(role).toString();
    }
    QString text(MainControl id) const { return control<QLineEdit>(m_window.get(), id)->text(); }
    // Sorted because the selection model promises no order; the tests compare with ascending
    // lists.
    std::vector<int> selectedSessionRows() const
    {
        std::vector<int> rows;
        for (const QModelIndex &i : sessions()->selectionModel()->selectedRows())
            rows.push_back(i.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Day 10: three visitors; the first stays 45 seconds, the third 1:02:03.
    std::string threeVisitors()
    {
        // Yields eleven records in three sessions: two for the first visitor, one for alice and
        // eight for the last. Several tests rely on these counts and on the third session being
        // the last.
        std::string log =
            line("192.0.2.1", "www.example.jp", "-", 8 * 3600, "GET /a", 200, 1000) +
            line("192.0.2.1", "www.example.jp", "-", 8 * 3600 + 45, "GET /b", 200, 2000) +
            line("198.51.100.7", "www.example.jp", "alice", 9 * 3600, "GET /%E3%81%82?q=1", 404,
                 123456, 10, "http://www.google.co.jp/search?q=x", " 42");
        // Requests every 540 seconds keep the visit going: seven of them, at offsets 0 to 3240,
        // and then the final one at 3723. The three rows expected by the tests show that these
        // gaps do not split the session.
        for (int t = 10 * 3600; t < 10 * 3600 + 3723; t += 540)
            log += line("203.0.113.9", "shop.example.jp", "-", t, "GET /c", 304, 0);
        log += line("203.0.113.9", "shop.example.jp", "-", 10 * 3600 + 3723, "GET /d", 200, 10);
        return log;
    }

private Q_SLOTS:
    // The colours are shared by the whole process, so one reset before the first test is enough.
    // Statuses 200, 304 and 404 get entries of their own; 418 is left out on purpose for
    // cellColours.
    void initTestCase() { listColors().resetToDefaults({200, 304, 404}); }

    // Gives each test, and each row of a data-driven test, an empty folder, no recorded calls and
    // no scripted names.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_ui = std::make_unique<test::RecordingUiServices>();
        m_services = FakeServices();
    }

    // The window goes first, because it still uses the recorder while it closes; the folder goes
    // last, once nothing can write into it.
    void cleanup()
    {
        m_window.reset();
        m_ui.reset();
        m_dir.reset();
    }

    void everyControlHasItsNumberAndTip()
    {
        CMainDialog &w = window();
        const DialogTemplate &t = mainDialogTemplate();
        // Counts through the numbers from the path box to the agent text, so these controls have
        // to stay numbered without gaps.
        for (int n = controlId(MainControl::PathBox); n <= controlId(MainControl::AgentText); ++n) {
            const MainControl id = MainControl(n);
            QWidget *c = control<QWidget>(&w, id);
            QVERIFY2(c, qPrintable(QString::number(n)));
            const ControlTemplate *def = t.find(id);
            QVERIFY(def);
            // A template entry may have a null tip, which must show as an empty one.
            QCOMPARE(c->toolTip(), def->toolTip ? QString::fromUtf8(def->toolTip) : QString());
        }
        QCOMPARE(w.windowTitle(), QStringLiteral("Brisvane"));
        QCOMPARE(caption(control<QPushButton>(&w, MainControl::LookupButton)),
                 QStringLiteral("Lookup"));
        // With no log loaded there is no referer to open and nothing to count, so these start
        // disabled.
        QVERIFY(!control<QPushButton>(&w, MainControl::RefererButton)->isEnabled());
        QVERIFY(!control<QPushButton>(&w, MainControl::StatisticsButton)->isEnabled());
        QVERIFY(!control<QPushButton>(&w, MainControl::SettingButton)->isEnabled());
        // The model has no rows yet; the index is invalid and reads as an empty string.
        QCOMPARE(cell(sessions(), 0, 0), QString());
        QCOMPARE(sessions()->model()->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("RemoteIP"));
        QCOMPARE(records()->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Request"));
    }

    void cellTexts_data()
    {
        // "drawn" is the text in the cell and "longer" the text behind it. They differ where the
        // cell leaves something out: a host's name, or the description of a status.
        QTest::addColumn<int>("list"); // 0 sessions, 1 records of session 1
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<QString>("longer");
        QTest::newRow("time") << 0 << 0 << 0 << "08:00:00"
                              << "08:00:00";
        // The first visitor stays from 08:00:00 to 08:00:45. Below one hour the minutes are padded
        // with a space, while 3723 seconds read 1:02:03.
        QTest::newRow("span below an hour") << 0 << 0 << 1 << " 0:45"
                                            << " 0:45";
        QTest::newRow("span of hours") << 0 << 2 << 1 << "1:02:03"
                                       << "1:02:03";
        QTest::newRow("address with its name") << 0 << 0 << 2 << "192.0.2.1"
                                               << "192.0.2.1 one.example.net";
        QTest::newRow("address without a name") << 0 << 1 << 2 << "198.51.100.7"
                                                << "198.51.100.7";
        QTest::newRow("server") << 0 << 2 << 3 << "shop.example.jp"
                                << "shop.example.jp";
        QTest::newRow("user") << 0 << 1 << 4 << "alice"
                              << "alice";
        // The session's size is the sum of its records, 1000 + 2000 bytes, formatted by the same
        // function the expected text uses.
        QTest::newRow("size") << 0 << 0 << 5 << toQt(formatKilobytes(3000).view())
                              << toQt(formatKilobytes(3000).view());
        QTest::newRow("record time") << 1 << 0 << 0 << "09:00:00"
                                     << "09:00:00";
        QTest::newRow("request decoded")
            << 1 << 0 << 1 << QStringLiteral("GET /あ?q=1") << QStringLiteral("GET /あ?q=1");
        QTest::newRow("status") << 1 << 0 << 3 << "404"
                                << "404: (Unknown)";
        QTest::newRow("size with ratio") << 1 << 0 << 4 << "123,456 (42%)"
                                         << "123,456 (42%)";
        QTest::newRow("agent") << 1 << 0 << 6 << "Agent/1.0"
                               << "Agent/1.0";
    }

    void cellTexts()
    {
        QFETCH(int, list);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, drawn);
        QFETCH(QString, longer);
        // Must precede window(), so that the name is there when the list first asks for it.
        m_services.names[parseDottedQuad("192.0.2.1")] = "one.example.net";
        writeFile("a.log", threeVisitors());
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("a.log"))));
        QCOMPARE(sessions()->model()->rowCount(), 3);
        QTableView *view = sessions();
        if (list == 1) {
            // Session 1 is alice's and has a single record, which is why the record rows in the
            // table use row 0.
            w.model().selectSessionRows({1}, 1, 1);
            view = records();
        }
        QCOMPARE(cell(view, row, column), drawn);
        QCOMPARE(cell(view, row, column, CellTextRole), longer);
    }

    void cellColours()
    {
        // Every line has its own host and status, so each session row holds exactly one record and
        // one look-up state can be checked against one status. The last host is a name and gets no
        // scripted state, so it stays NotAsked.
        std::string log = line("192.0.2.1", "a", "-", 60, "GET /", 200, 1) +
                          line("192.0.2.2", "a", "-", 120, "GET /", 404, 1) +
                          line("192.0.2.3", "a", "-", 180, "GET /", 418, 1) +
                          line("name.example.org", "a", "-", 240, "GET /", 304, 1);
        writeFile("c.log", log);
        m_services.states[parseDottedQuad("192.0.2.1")] = LookupState::Pending;
        m_services.states[parseDottedQuad("192.0.2.2")] = LookupState::Resolved;
        m_services.states[parseDottedQuad("192.0.2.3")] = LookupState::Failed;
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("c.log"))));
        const ListColors &colors = listColors();
        const LookupState hostStates[] = {LookupState::Pending, LookupState::Resolved,
                                          LookupState::Failed, LookupState::NotAsked};
        const int statuses[] = {200, 404, 418, 304};
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(sessions()->model()->index(row, 2).data(CellColorRole).toInt(),
                     colors.hostColor(hostStates[row]));
            // The look-up state colours the address cell; the time in the same row keeps the
            // normal text colour.
            QCOMPARE(sessions()->model()->index(row, 0).data(CellColorRole).toInt(),
                     kWindowTextColor);
            w.model().selectSessionRows({row}, row, row);
            QCOMPARE(records()->model()->index(0, 1).data(CellColorRole).toInt(),
                     colors.statusColor(statuses[row]));
        }
        // Makes sure that 418 really falls back to the colour for other statuses; otherwise the
        // loop could pass with an entry of its own.
        QCOMPARE(colors.statusColor(418), colors.otherStatusColor);
    }

    void detailFollowsTheSelection()
    {
        writeFile("a.log", threeVisitors());
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("a.log"))));
        // A refresh selects the last session.
        QCOMPARE(selectedSessionRows(), std::vector<int>{2});
        // The first number is the current session's position, not the number selected: one
        // selected session in row 2 reads "3 / 3".
        QCOMPARE(text(MainControl::SessionCounter), QStringLiteral("3 / 3"));
        QCOMPARE(text(MainControl::ServerUserText), QStringLiteral("shop.example.jp"));

        // The user selects sessions 0 and 1: the records of both, in line order.
        QItemSelection both(sessions()->model()->index(0, 0), sessions()->model()->index(1, 5));
        // Moves the current row without touching the selection, so that the next call changes the
        // selection in one step, as a user's extended selection would.
        sessions()->selectionModel()->setCurrentIndex(sessions()->model()->index(1, 0),
                                                      QItemSelectionModel::NoUpdate);
        sessions()->selectionModel()->select(both, QItemSelectionModel::ClearAndSelect);
        // Two records of session 0 and one of session 1, so the last row is alice's 09:00:00
        // request.
        QCOMPARE(records()->model()->rowCount(), 3);
        QCOMPARE(text(MainControl::RecordCountText), QStringLiteral("3"));
        QCOMPARE(text(MainControl::SessionCounter), QStringLiteral("2 / 3"));
        QCOMPARE(cell(records(), 2, 0), QStringLiteral("09:00:00"));
        // Row 1 is the current one, yet host and server come from session 0, the first of the
        // selection.
        QCOMPARE(text(MainControl::HostText), QStringLiteral("192.0.2.1"));
        QCOMPARE(text(MainControl::ServerUserText), QStringLiteral("www.example.jp"));

        // The user picks the record with a referer.
        records()->selectionModel()->select(records()->model()->index(2, 0),
                                            QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
        QCOMPARE(text(MainControl::RefererText),
                 QStringLiteral("http://www.google.co.jp/search?q=x"));
        QCOMPARE(text(MainControl::AgentText), QStringLiteral("Agent/1.0"));
        QVERIFY(control<QPushButton>(&w, MainControl::RefererButton)->isEnabled());
        QTest::mouseClick(control<QPushButton>(&w, MainControl::RefererButton), Qt::LeftButton);
        QCOMPARE(m_ui->opened, std::vector<std::string>{"http://www.google.co.jp/search?q=x"});

        // Ctrl+A selects every session; the record list is filled once with all records.
        w.show();
        // Each refill resets the model once. Selecting three sessions must not refill the list
        // three times, which would be slow with many sessions.
        QSignalSpy refills(records()->model(), &QAbstractItemModel::modelReset);
        QTest::keyClick(sessions(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(selectedSessionRows(), (std::vector<int>{0, 1, 2}));
        QCOMPARE(refills.count(), 1);
        QCOMPARE(text(MainControl::RecordCountText),
                 QString::number(records()->model()->rowCount()));
    }

    void sortingTwiceThenChangingTheDay()
    {
        // Day 9 holds one session. On day 10 the sizes 3000, 1000 and 2000 run against the order
        // of time, so sorting by size always changes the rows.
        std::string log = line("192.0.2.1", "a", "-", 3600, "GET /", 200, 999, 9);
        log += line("192.0.2.1", "a", "-", 8 * 3600, "GET /", 200, 3000);
        log += line("192.0.2.2", "a", "-", 9 * 3600, "GET /", 200, 1000);
        log += line("192.0.2.3", "a", "-", 10 * 3600, "GET /", 200, 2000);
        writeFile("b.log", log);
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("b.log"))));
        QHeaderView *header = sessions()->horizontalHeader();
        // Joins the start times as displayed; they are unique within a day and so name the rows.
        auto times = [this] {
            QStringList t;
            for (int r = 0; r < sessions()->model()->rowCount(); ++r)
                t << cell(sessions(), r, 0);
            return t.join(QLatin1Char(' '));
        };
        QCOMPARE(times(), QStringLiteral("08:00:00 09:00:00 10:00:00"));
        // Emitting the header's signal stands for a click on column 5, Size. Ascending gives 1000,
        // 2000, 3000, that is 09:00, 10:00, 08:00, and a second click reverses it.
        Q_EMIT header->sectionClicked(5);
        QCOMPARE(times(), QStringLiteral("09:00:00 10:00:00 08:00:00"));
        Q_EMIT header->sectionClicked(5);
        QCOMPARE(times(), QStringLiteral("08:00:00 10:00:00 09:00:00"));
        // The selected session (the last one of the refresh, 10:00) stays selected.
        QCOMPARE(selectedSessionRows(), std::vector<int>{1});
        QCOMPARE(text(MainControl::ServerUserText), QStringLiteral("a"));

        auto *days = control<QComboBox>(&w, MainControl::DaySelector);
        QCOMPARE(days->count(), 2);
        Q_EMIT days->activated(0);
        QCOMPARE(times(), QStringLiteral("01:00:00"));
        // Coming back to the day shows its sessions by time again: changing the day drops the
        // sort.
        Q_EMIT days->activated(1);
        QCOMPARE(times(), QStringLiteral("08:00:00 09:00:00 10:00:00"));
        Q_EMIT header->sectionClicked(5);
        QCOMPARE(times(), QStringLiteral("09:00:00 10:00:00 08:00:00"));
    }

    void recordSortIsResetByEveryRefill()
    {
        writeFile("a.log", threeVisitors());
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("a.log"))));
        w.model().selectSessionRows({0}, 0, 0);
        QHeaderView *header = records()->horizontalHeader();
        Q_EMIT header->sectionClicked(4); // Size ascending: 1000, 2000
        Q_EMIT header->sectionClicked(4); // descending
        QCOMPARE(cell(records(), 0, 1), QStringLiteral("GET /b"));
        // Selecting the same session again still counts as a refill and so discards the sort.
        w.model().selectSessionRows({0}, 0, 0); // a refill shows line order again
        QCOMPARE(cell(records(), 0, 1), QStringLiteral("GET /a"));
        Q_EMIT header->sectionClicked(4); // a new sort starts ascending
        QCOMPARE(cell(records(), 0, 1), QStringLiteral("GET /a"));
    }

    void dividerStaysWithinItsLimits()
    {
        CMainDialog &w = window();
        MainLayout layout(mainDialogTemplate());
        const int c0 = layout.startDivider();
        // The template's size is the smallest at which the divider can be placed, so each limit
        // below is written as c0 plus the width gained over w0.
        const int w0 = layout.templateWidth(), h0 = layout.templateHeight();
        QCOMPARE(w.divider(), c0);
        QCOMPARE(w.width(), w0 + 1); // no stored placement: one pixel wider than the template

        w.resize(w0, h0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget *strip = w.findChild<QWidget *>(QStringLiteral("divider"));
        QVERIFY(strip);
        // Takes window coordinates and maps each one to the strip just before its event, because
        // the strip itself moves during the drag. The move event is built by hand so that it
        // reports the left button as held.
        auto drag = [&](int fromX, int toX) {
            const int y = 100;
            QTest::mousePress(strip, Qt::LeftButton, {}, strip->mapFromParent(QPoint(fromX, y)));
            QMouseEvent move(QEvent::MouseMove, QPointF(strip->mapFromParent(QPoint(toX, y))),
                             QPointF(w.mapToGlobal(QPoint(toX, y))), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(strip, &move);
            QTest::mouseRelease(strip, Qt::LeftButton, {}, strip->mapFromParent(QPoint(toX, y)));
        };
        // At the template size it moves neither way.
        drag(c0 + 2, c0 - 100);
        QCOMPARE(w.divider(), c0);
        drag(c0 + 2, c0 + 100);
        QCOMPARE(w.divider(), c0);

        // 200 more pixels raise the right limit to c0 + 200, while the left limit stays at c0.
        w.resize(w0 + 200, h0);
        drag(c0 + 2, c0 - 300);
        QCOMPARE(w.divider(), c0);
        // Pressing exactly on the divider's position makes the pointer's end point and the new
        // divider agree at c0 + 120.
        drag(c0, c0 + 120);
        QCOMPARE(w.divider(), c0 + 120);
        const QWidget *recordList = control<QWidget>(&w, MainControl::RecordList);
        const QWidget *sessionList = control<QWidget>(&w, MainControl::SessionList);
        // The session list ends where the strip begins, the record list after the gap.
        QCOMPARE(sessionList->x() + sessionList->width(), strip->x());
        QCOMPARE(strip->x(), w.divider());
        QCOMPARE(recordList->x() - (sessionList->x() + sessionList->width()), layout.gap());
        // The strip now starts at c0 + 120, so the press has to happen there to hit it.
        drag(c0 + 120, c0 + 1000);
        QCOMPARE(w.divider(), c0 + 200);
        // The programmatic move is clamped alike.
        w.setDivider(c0 + 5000);
        QCOMPARE(w.divider(), c0 + 200);
        w.setDivider(0);
        QCOMPARE(w.divider(), c0);
    }

    void storedColumnEntries_data()
    {
        // An entry reads "width,heading". Widths from 0 to 2048 are taken; 5000 and -5 leave the
        // built-in 50 and 40, but the heading beside them still applies. Without a heading the
        // built-in one stays.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("heading");
        QTest::newRow("too wide keeps the built-in width") << "5000,Time" << 0 << 50 << "Time";
        QTest::newRow("too wide still renames") << "5000,Start" << 0 << 50 << "Start";
        QTest::newRow("negative") << "-5,Span" << 1 << 40 << "Span";
        QTest::newRow("widest allowed") << "2048,Host" << 2 << 2048 << "Host";
        QTest::newRow("zero") << "0,User" << 4 << 0 << "User";
        QTest::newRow("width only") << "120" << 2 << 120 << "RemoteIP";
    }

    void storedColumnEntries()
    {
        QFETCH(QString, entry);
        QFETCH(int, column);
        QFETCH(int, width);
        QFETCH(QString, heading);
        // The file numbers columns from 1 and the header from 0, hence the added one.
        writeFile("brisvane.ini",
                  "[Session]\n" + std::to_string(column + 1) + "=" + entry.toStdString() + "\n");
        window();
        QCOMPARE(sessions()->horizontalHeader()->sectionSize(column), width);
        QCOMPARE(sessions()->model()->headerData(column, Qt::Horizontal).toString(), heading);
    }

    void serverSettingOffHidesTheColumnAndKeepsItsEntry()
    {
        // Entry 4 belongs to column 3, the server column, which this setting hides.
        writeFile("brisvane.ini",
                  "[Setup]\nServer=0\n[Session]\n4=77,Server\n[Detail]\n2=250,URL\n");
        CMainDialog &w = window();
        QVERIFY(sessions()->horizontalHeader()->isSectionHidden(3));
        QVERIFY(!control<QComboBox>(&w, MainControl::ServerSelector)->isEnabled());
        sessions()->horizontalHeader()->resizeSection(0, 61);
        w.writeState();
        ProfileFile file(ini());
        // Qt reports a hidden section as 0 wide, so the saved 77 cannot be read back from the
        // header; the entry has to be carried along from the settings.
        QCOMPARE(file.getStringAt("Session", 4).str(), std::string("77,Server"));
        QCOMPARE(file.getStringAt("Session", 1).str(), std::string("61,Time"));
        // Columns nobody touched are written as well, with their built-in width.
        QCOMPARE(file.getStringAt("Session", 6).str(), std::string("50,Size"));
        QCOMPARE(file.getStringAt("Detail", 2).str(), std::string("250,URL"));
        QCOMPARE(file.getInt("Window", "Center", -1),
                 MainLayout(mainDialogTemplate()).startDivider());
        QCOMPARE(file.getInt("Setup", "OldLog", -1), 0);
    }

    void serverSettingChangeOnReload()
    {
        writeFile("brisvane.ini", "[Session]\n4=77,Server\n");
        CMainDialog &w = window();
        QHeaderView *header = sessions()->horizontalHeader();
        QVERIFY(!header->isSectionHidden(3));
        // Changes the file behind the open window's back; nothing happens in the window until
        // reloadSettings reads it.
        ProfileFile(ini()).putInt("Setup", "Server", 0);
        w.reloadSettings();
        QVERIFY(header->isSectionHidden(3));
        QVERIFY(!control<QComboBox>(&w, MainControl::ServerSelector)->isEnabled());
        ProfileFile(ini()).putInt("Setup", "Server", 1);
        w.reloadSettings();
        QVERIFY(!header->isSectionHidden(3));
        // The width comes back from the stored entry, although the column was hidden in between.
        QCOMPARE(header->sectionSize(3), 77);
        QVERIFY(control<QComboBox>(&w, MainControl::ServerSelector)->isEnabled());
    }

    void placementIsRestored_data()
    {
        // The rows differ in the x position alone; the stored size and divider are the same for
        // both.
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("fits");
        QTest::newRow("on the screen") << 20 << true;
        QTest::newRow("right of the screen") << 5000 << false;
    }

    void placementIsRestored()
    {
        QFETCH(int, x);
        QFETCH(bool, fits);
        MainLayout layout(mainDialogTemplate());
        const int c0 = layout.startDivider();
        // The stored divider is kept within the stored width: c0 + CX - W0 at most.
        writeFile("brisvane.ini", "[Window]\nX=" + std::to_string(x) +
                                      "\nY=30\nCX=700\nCY=500\nCenter=" + std::to_string(c0 + 500) +
                                      "\n");
        CMainDialog &w = window();
        // The stored c0 + 500 is cut to c0 + 60, since 700 is 60 wider than the template. The
        // check stands before the branch because it holds in both rows, even when the stored
        // placement is not used.
        QCOMPARE(w.divider(), c0 + 700 - layout.templateWidth());
        if (fits) {
            QCOMPARE(w.geometry(), QRect(20, 30, 700, 500));
        } else {
            // A position off the screen discards the stored size with it, and the window opens at
            // the template's size.
            QCOMPARE(w.size(), QSize(layout.templateWidth(), layout.templateHeight()));
        }
        w.writeState();
        ProfileFile file(ini());
        // Saving must record what the window has now, not repeat the values it read.
        QCOMPARE(file.getInt("Window", "CX", 0), w.width());
        QCOMPARE(file.getInt("Window", "Center", 0), w.divider());
    }

    void displayNameStaysInThePathBox()
    {
        writeFile("a.log", threeVisitors());
        writeFile("b.log", line("192.0.2.9", "x", "-", 100, "GET /", 200, 5));
        CMainDialog &w = window();
        // Queued before the dialog opens: a single answer in which two files are chosen together.
        m_ui->openAnswers.push_back(
            {QString::fromStdString(path("a.log")), QString::fromStdString(path("b.log"))});
        w.openLogDialog();
        QCOMPARE(m_ui->fileDialogCaptions.size(), size_t(1));
        QCOMPARE(m_ui->fileDialogCaptions[0], cp("Brisvane - ログファイルを開く"));
        QCOMPARE(m_ui->fileDialogOwners[0], &w); // over the window it opens logs for
        // With several files the box and the title show the first path and the number of the
        // others, here 1.
        const QString display = QString::fromStdString(path("a.log")) + cp("＋他(1)");
        auto *box = control<QComboBox>(&w, MainControl::PathBox);
        QCOMPARE(box->currentText(), display);
        QCOMPARE(w.windowTitle(), QStringLiteral("Brisvane - ") + display);
        // The history stores the real path, without the suffix, because its entries are opened
        // again later.
        QCOMPARE(w.pathHistory().front().str(), path("a.log"));
        w.updatePathHistory(); // as after leaving the box or a repaint
        w.repaint();
        QCOMPARE(box->currentText(), display);
        QCOMPARE(box->itemText(0), QString::fromStdString(path("a.log")));
        // The last entry is a command, not a path; it is always kept behind the history.
        QCOMPARE(box->itemText(box->count() - 1), cp("過去ログの追加表示..."));
        ProfileFile file(ini());
        // Already in the file without writeState: opening a log saves the path and the history
        // straight away.
        QCOMPARE(file.getString("Setup", "Path").str(), path("a.log"));
        QCOMPARE(file.getInt("Path", "nPath", 0), 1);
    }

    void openPathWarnsWhenNothingMatches_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // A pattern and a plain path get different messages; %s marks where the typed path goes.
        QTest::newRow("pattern") << "*.nolog" << cp("%sに合致するファイルはありません。");
        QTest::newRow("path") << "missing.log" << cp("%sは存在しません。");
    }

    void openPathWarnsWhenNothingMatches()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        CMainDialog &w = window();
        // The folder is new and empty, so neither name can match a file.
        const std::string typed = path(name.toStdString());
        QVERIFY(!w.openPath(RcString(typed)));
        QCOMPARE(m_ui->messages.size(), size_t(1));
        QCOMPARE(m_ui->messages[0].caption, std::string("Brisvane"));
        QCOMPARE(m_ui->messages[0].icon, PromptIcon::Warning);
        QCOMPARE(toQt(m_ui->messages[0].text),
                 message.replace(QStringLiteral("%s"), QString::fromStdString(typed)));
    }

    void enterOpensOnlyAnEditedPath()
    {
        writeFile("a.log", threeVisitors());
        CMainDialog &w = window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *box = control<QComboBox>(&w, MainControl::PathBox);
        // setText does not count as typing: QLineEdit sends textEdited for user input, not for
        // this call, so Enter has nothing to open.
        box->lineEdit()->setText(QString::fromStdString(path("a.log")));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(sessions()->model()->rowCount(), 0); // not typed: nothing happens
        // One letter typed and deleted leaves the text as it was but marks it as edited, and that
        // is enough for Enter to open it.
        QTest::keyClicks(box, QStringLiteral("x"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->currentText(), QString::fromStdString(path("a.log")));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(sessions()->model()->rowCount(), 3);
        QVERIFY(w.isVisible()); // Enter never closes the window
        QCOMPARE(w.currentPath().str(), path("a.log"));
    }

    void leavingThePathBoxRestoresIt()
    {
        writeFile("a.log", threeVisitors());
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("a.log"))));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Leaving the box is noticed through focus events, which need an active window. Focus
        // changes arrive later, hence the QTRY checks.
        w.activateWindow();
        auto *box = control<QComboBox>(&w, MainControl::PathBox);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClicks(box, QStringLiteral("zzz"));
        QVERIFY(box->currentText().endsWith(QStringLiteral("zzz")));
        // Moving the focus away without pressing Enter discards the typed text in favour of the
        // open path.
        sessions()->setFocus();
        QTRY_COMPARE(box->currentText(), QString::fromStdString(path("a.log")));
    }

    void droppedFilesWithCtrlAreAdded()
    {
        for (const char *name : {"1.log", "2.log", "3.log", "4.log"})
            writeFile(name, line("192.0.2.9", "x", "-", 100, "GET /", 200, 5));
        CMainDialog &w = window();
        // false replaces the current set; Ctrl in the drop event below is the counterpart that
        // adds to it.
        QVERIFY(w.dropFiles({QString::fromStdString(path("1.log"))}, false));
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("Brisvane - ") + QString::fromStdString(path("1.log")));
        // Dropped with Ctrl held, as the window receives them.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path("2.log"))),
                      QUrl::fromLocalFile(QString::fromStdString(path("3.log"))),
                      QUrl::fromLocalFile(QString::fromStdString(path("4.log")))});
        // The drop is preceded by its enter event, as in a real drag, and the window must accept
        // the enter for a drop to follow.
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::ControlModifier);
        QApplication::sendEvent(&w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton,
                        Qt::ControlModifier);
        QApplication::sendEvent(&w, &drop);
        // One open log and three dropped ones: the title keeps 1.log and counts three others.
        QVERIFY2(w.windowTitle().endsWith(cp("＋他(3)")), qPrintable(w.windowTitle()));
        QVERIFY(w.windowTitle().contains(QString::fromStdString(path("1.log"))));
        QCOMPARE(w.logSet().fileNames.size(), size_t(4));
        QCOMPARE(w.openRoute(), OpenRoute::Names);
    }

    void choosingAPathEntry()
    {
        writeFile("a.log", threeVisitors());
        // Three stored entries, of which the second is empty. The box ends up with missing.log,
        // a.log and the past-log command.
        writeFile("brisvane.ini",
                  "[Path]\nnPath=3\n1=" + path("missing.log") + "\n2=\n3=" + path("a.log") + "\n");
        CMainDialog &w = window();
        auto *box = control<QComboBox>(&w, MainControl::PathBox);
        QCOMPARE(box->count(), 3); // the empty entry is skipped, the past-log entry appended
        QSignalSpy pastLogs(&w, &CMainDialog::pastLogsRequested);
        // The command entry sends a signal and loads nothing.
        Q_EMIT box->activated(2);
        QCOMPARE(pastLogs.count(), 1);
        QCOMPARE(sessions()->model()->rowCount(), 0);
        // Opening a.log moves it to the front, so missing.log slides from index 0 to index 1.
        Q_EMIT box->activated(1);
        QCOMPARE(sessions()->model()->rowCount(), 3);
        QCOMPARE(box->itemText(0), QString::fromStdString(path("a.log")));
        QCOMPARE(box->itemText(1), QString::fromStdString(path("missing.log")));
        QCOMPARE(box->currentIndex(), 0);
        Q_EMIT box->activated(1); // a path that is gone: the warning, the box restored
        QCOMPARE(m_ui->messages.size(), size_t(1));
        QCOMPARE(box->currentText(), QString::fromStdString(path("a.log")));
        // The failed choice leaves the log that was open before untouched.
        QCOMPARE(sessions()->model()->rowCount(), 3);
    }

    void pathHistoryHoldsEachPathOnceCaseIgnored()
    {
        writeFile("a.log", threeVisitors());
        // Where the file system ignores case this rewrites a.log with the same bytes, so the test
        // holds there as well.
        writeFile("A.LOG", threeVisitors());
        writeFile("b.log", threeVisitors());
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("a.log"))));
        QVERIFY(w.openPath(RcString(path("b.log"))));
        QVERIFY(w.openPath(RcString(path("A.LOG"))));
        const std::vector<RcString> &history = w.pathHistory();
        // A.LOG replaces a.log rather than joining it. The entry takes the newest spelling and
        // moves to the front.
        QCOMPARE(history.size(), size_t(2));
        QCOMPARE(history[0].str(), path("A.LOG"));
        QCOMPARE(history[1].str(), path("b.log"));
    }

    void refreshReloadsTheTypedPath()
    {
        writeFile("a.log", threeVisitors());
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("a.log"))));
        // The same path now holds one more visitor; a fourth row can appear only if F5 reads the
        // file again.
        writeFile("a.log",
                  threeVisitors() + line("192.0.2.50", "z", "-", 23 * 3600, "GET /", 200, 1));
        w.show();
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(sessions()->model()->rowCount(), 4);
    }

    void upAndDownChangeTheDayAtTheListEnds()
    {
        // Two sessions on each of two days, so that both ends of the list and both ends of the
        // days can be reached.
        std::string log = line("192.0.2.1", "a", "-", 3600, "GET /", 200, 1, 9) +
                          line("192.0.2.2", "a", "-", 7200, "GET /", 200, 1, 9) +
                          line("192.0.2.3", "a", "-", 3600, "GET /", 200, 1, 10) +
                          line("192.0.2.4", "a", "-", 7200, "GET /", 200, 1, 10);
        writeFile("c.log", log);
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("c.log"))));
        w.show();
        auto *days = control<QComboBox>(&w, MainControl::DaySelector);
        QCOMPARE(days->currentIndex(), 1);
        // Down on the last session of the last day does nothing.
        QTest::keyClick(sessions(), Qt::Key_Down);
        QCOMPARE(days->currentIndex(), 1);
        // From the first row there is no session above, so Up goes to the previous day instead.
        w.model().selectSessionRows({0}, 0, 0);
        QTest::keyClick(sessions(), Qt::Key_Up);
        QCOMPARE(days->currentIndex(), 0);
        QCOMPARE(cell(sessions(), 0, 2), QStringLiteral("192.0.2.1"));
        // Up on the first session of the first day does nothing.
        w.model().selectSessionRows({0}, 0, 0);
        QTest::keyClick(sessions(), Qt::Key_Up);
        QCOMPARE(days->currentIndex(), 0);
        w.model().selectSessionRows({1}, 1, 1);
        QTest::keyClick(sessions(), Qt::Key_Down);
        QCOMPARE(days->currentIndex(), 1);
        // Going forward a day lands on its first session, so reading on with Down continues in
        // order of time.
        QCOMPARE(selectedSessionRows(), std::vector<int>{0});
    }

    void lookupThenBrowse()
    {
        // The third visitor's name is known from the start; the second has none, so its look-up
        // will fail.
        m_services.names[parseDottedQuad("203.0.113.9")] = "host7.example.jp";
        writeFile("a.log", threeVisitors());
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("a.log"))));
        w.model().selectSessionRows({1}, 1, 1); // 198.51.100.7, no name
        auto *button = control<QPushButton>(&w, MainControl::LookupButton);
        QCOMPARE(caption(button), QStringLiteral("Lookup"));
        w.show();
        QTest::keyClick(&w, Qt::Key_F2);
        // The key must ask exactly once. Afterwards the button changes from looking up to
        // browsing, even though no name was found.
        QCOMPARE(m_services.lookups, 1);
        QCOMPARE(caption(button), QStringLiteral("www"));
        QCOMPARE(text(MainControl::HostText), QStringLiteral("198.51.100.7"));
        QTest::mouseClick(button, Qt::LeftButton); // a failed look-up browses the address
        QCOMPARE(m_ui->opened, std::vector<std::string>{"http://198.51.100.7/"});
        w.model().selectSessionRows({2}, 2, 2); // known name: browse mode at once
        QCOMPARE(caption(button), QStringLiteral("www"));
        QCOMPARE(text(MainControl::HostText), QStringLiteral("host7.example.jp"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(m_ui->opened.back(), std::string("http://www.example.jp/"));
    }

    void hostNameRepaintsExactlyItsCells()
    {
        // 200 sessions of one address (one per user) between sessions of two others.
        std::string log = line("192.0.2.1", "a", "-", 60, "GET /", 200, 1);
        // The users differ so that one address makes 200 separate sessions. Their times, 00:02:00
        // to 00:05:19, place them in rows 1 to 200, between the other two hosts.
        for (int i = 0; i < 200; ++i)
            log += line("10.1.2.3", "a", std::string("u").append(std::to_string(i)), 120 + i,
                        "GET /", 200, 1);
        log += line("192.0.2.2", "a", "-", 3600, "GET /", 200, 1);
        writeFile("h.log", log);
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("h.log"))));
        QCOMPARE(sessions()->model()->rowCount(), 202);
        QCOMPARE(text(MainControl::HostText), QStringLiteral("192.0.2.2"));

        // Attached after loading, so that it records just the changes caused by the notification.
        QSignalSpy repaints(sessions()->model(), &QAbstractItemModel::dataChanged);
        const uint32_t address = parseDottedQuad("10.1.2.3");
        // The service has to know the name before the notification goes out, because repainted
        // cells ask it again.
        m_services.names[address] = "many.example.net";
        // Notifies from another thread, as a look-up thread would. The model has to change on the
        // window's thread, so the repaints come once the event loop runs and the test waits for
        // them after the join.
        std::thread worker([&w, address] {
            w.hostNotifications()->hostResolved({address, RcString("many.example.net")});
        });
        worker.join();
        QTRY_COMPARE(repaints.count(), 200);
        std::set<int> rows;
        for (const QList<QVariant> &call : repaints) {
            const auto from = call[0].value<QModelIndex>(), to = call[1].value<QModelIndex>();
            // A change covers one cell of the address column, not a row or a range spanning other
            // hosts.
            QCOMPARE(from, to);
            QCOMPARE(from.column(), 2);
            QCOMPARE(cell(sessions(), from.row(), 2, CellTextRole),
                     QStringLiteral("10.1.2.3 many.example.net"));
            rows.insert(from.row());
        }
        // The set shows that the 200 signals belong to 200 different rows, with none repainted
        // twice.
        QCOMPARE(rows.size(), size_t(200));
        QVERIFY(!rows.count(0) && !rows.count(201));
        QCOMPARE(text(MainControl::HostText),
                 QStringLiteral("192.0.2.2")); // not the current session's address

        // Puts the window back to an unresolved current host: the name is erased and the row
        // selected again, so the text returns to the address.
        w.model().selectSessionRows({5}, 5, 5);
        m_services.names.erase(address);
        w.model().selectSessionRows({5}, 5, 5);
        QCOMPARE(text(MainControl::HostText), QStringLiteral("10.1.2.3"));
        // The service no longer knows the name, so the text that appears must come from the
        // notification itself.
        w.hostNotifications()->hostResolved({address, RcString("many.example.net")});
        QTRY_COMPARE(text(MainControl::HostText), QStringLiteral("many.example.net"));
        QCOMPARE(caption(control<QPushButton>(&w, MainControl::LookupButton)),
                 QStringLiteral("www"));
    }

    void cellTipsShowWhatTheCellsDoNot()
    {
        m_services.names[parseDottedQuad("192.0.2.1")] = "one.example.net";
        writeFile("a.log", threeVisitors());
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("a.log"))));
        w.model().selectSessionRows({1}, 1, 1);
        w.setGeometry(100, 100, 1100, 500); // the record list's Status column in view
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Parks the real pointer outside the window, so that it cannot raise a tip of its own.
        QCursor::setPos(w.geometry().bottomRight() + QPoint(50, 50));
        // Returns the visible tip of either list, or null. Hidden labels are passed over, because
        // a list may keep its tip label after hiding it.
        auto shownTip = [&]() -> QLabel * {
            for (QTableView *list : {sessions(), records()})
                for (QLabel *tip : list->findChildren<QLabel *>(QStringLiteral("cellTip")))
                    if (tip->isVisible())
                        return tip;
            return nullptr;
        };
        // visualRect is in viewport coordinates, so the move goes to the viewport, not to the
        // table around it.
        auto pointAt = [&](QTableView *list, int row, int column) {
            const QRect cell = list->visualRect(list->model()->index(row, column));
            QTest::mouseMove(list->viewport(), cell.center());
        };
        const int remoteIp = int(SessionColumn::RemoteIP), server = int(SessionColumn::Server);

        // The address fits its column; the tip adds the name the row does not draw.
        pointAt(sessions(), 0, remoteIp);
        QVERIFY(shownTip());
        QCOMPARE(shownTip()->text(), QStringLiteral("192.0.2.1 one.example.net"));
        // This address fits and has no name to add. The tip of the row above must disappear as
        // well.
        pointAt(sessions(), 1, remoteIp);
        QVERIFY(!shownTip());
        // "shop.example.jp" is cut in the 50 pixels of the Server column.
        pointAt(sessions(), 2, server);
        QVERIFY(shownTip());
        QCOMPARE(shownTip()->text(), QStringLiteral("shop.example.jp"));
        // Going from one cut cell to another has to change the tip's text, not just keep it open.
        pointAt(sessions(), 0, server);
        QCOMPARE(shownTip()->text(), QStringLiteral("www.example.jp"));
        // The record list's status with its description.
        pointAt(records(), 0, int(RecordColumn::Status));
        QVERIFY(shownTip());
        QCOMPARE(shownTip()->text(), QStringLiteral("404: (Unknown)"));
        QTest::mouseMove(control<QLineEdit>(&w, MainControl::HostText));
        QTRY_VERIFY(!shownTip());
    }

    // --- commands, menus, keys ---------------------------------------------------------------

    static QStringList menuItems(const QMenu &menu)
    {
        // Writes a menu as one line: the command number from the object name, "~" if disabled, "*"
        // for the default action and "-" for a separator. Order and state can then be compared in
        // one go.
        QStringList items;
        for (QAction *a : menu.actions())
            items << (a->isSeparator()
                          ? QStringLiteral("-")
                          : a->objectName() + (a->isEnabled() ? QString() : QStringLiteral("~")) +
                                (menu.defaultAction() == a ? QStringLiteral("*") : QString()));
        return items;
    }

    void sessionMenuItemsInOrder()
    {
        writeFile("a.log", threeVisitors());
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("a.log"))));
        // true asks for the session menu and false for the record menu. The session it refers to
        // is the last one, selected on opening.
        std::unique_ptr<QMenu> menu = w.buildMenu(true);
        QCOMPARE(menuItems(*menu).join(QLatin1Char(' ')),
                 QStringLiteral("1030* 1032~ 1046~ - 1034 1047 1036 - 1037 1048 1049 - 1050 - "
                                "1042 1043~"));
        QCOMPARE(menu->actions()[0]->text(), cp("ホスト名の照会(&L)\tF2"));
        // Separators take up an index too, so the fourth command is already action 5.
        QCOMPARE(menu->actions()[5]->text(), cp("統計(&A)"));
        QCOMPARE(menu->actions()[12]->text(), cp("プライベートとみなす"));
        QVERIFY(menu->actions()[12]->isCheckable());
        QVERIFY(!menu->actions()[12]->isChecked());

        // "RemoteIPをコピー" runs after the menu: the hosts go to the clipboard.
        w.runMenuAction(true, menu->actions()[9]);
        // The copied address is that of the selected third session.
        QCOMPARE(m_ui->clipboard, std::vector<std::string>{"203.0.113.9"});
    }

    void recordMenuItemsInOrder()
    {
        writeFile("a.log", threeVisitors());
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("a.log"))));
        w.model().selectSessionRows({1}, 1, 1);
        std::unique_ptr<QMenu> menu = w.buildMenu(false);
        QCOMPARE(menuItems(*menu).join(QLatin1Char(' ')),
                 QStringLiteral("1025 1026~ 1027~ - 1031* 1033 - 1037 1045 - 1047 1049~ - 1040~ "
                                "1041~ 1044~ 2045~"));
        QCOMPARE(menu->actions()[8]->text(), cp("URLをコピー"));
        QCOMPARE(menu->actions()[10]->text(), cp("統計の対象に追加"));
        w.runMenuAction(false, menu->actions()[8]);
        // The copied URL keeps its escapes and its query and drops the method, whereas the list
        // shows the request decoded.
        QCOMPARE(m_ui->clipboard, std::vector<std::string>{"/%E3%81%82?q=1"});
    }

    void ctrlCCopiesBothLists()
    {
        writeFile("a.log", threeVisitors());
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("a.log"))));
        w.show();
        // Alice's session has one record, so each list copies a single line.
        w.model().selectSessionRows({1}, 1, 1);
        QTest::keyClick(sessions(), Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(records(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(m_ui->clipboard.size(), size_t(2));
        // One request means a length of 0 seconds, and the empty quotes stand where a host name
        // would be.
        QCOMPARE(m_ui->clipboard[0], std::string("2026/01/10,09:00:00,0,198.51.100.7,\"\","
                                                 "\"www.example.jp\",\"alice\",123456"));
        // The clipboard text is converted from cp932 before comparing, since it contains the
        // decoded あ. The request is split into method, path, query and protocol version.
        QCOMPARE(QString::fromStdString(cp932ToUtf8(m_ui->clipboard[1])),
                 QStringLiteral("2026/01/10,09:00:00,198.51.100.7,\"\",\"www.example.jp\","
                                "\"alice\",GET,\"/あ\",\"q=1\",\"1.1\",404,123456,"
                                "\"http://www.google.co.jp/search?q=x\",\"\",\"Agent/1.0\""));
    }

    void recordDoubleClickBrowsesTheUrl()
    {
        // The stored server entry supplies the site, to which the record's path /b is added.
        writeFile("brisvane.ini", "[Server]\nnServer=1\n1=* www.example.jp/\n");
        writeFile("a.log", threeVisitors());
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("a.log"))));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.model().selectSessionRows({0}, 0, 0);
        const QRect row = records()->visualRect(records()->model()->index(1, 1));
        // A double-click is a press and release, then the second press.
        QTest::mouseClick(records()->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(records()->viewport(), Qt::LeftButton, {}, row.center());
        // Exactly one address in the list also shows that the single click before did not browse.
        QCOMPARE(m_ui->opened, std::vector<std::string>{"http://www.example.jp/b"});
    }

    void escapeKeepsTheWindowOpen()
    {
        CMainDialog &w = window();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // QDialog turns Escape into reject(), which would hide the window. The key is sent to a
        // list and to the window itself, since either may have the focus.
        QSignalSpy rejected(&w, &QDialog::rejected);
        QTest::keyClick(sessions(), Qt::Key_Escape);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QCOMPARE(rejected.count(), 0);
        w.close(); // the frame's close still closes it
        QVERIFY(!w.isVisible());
    }

    void ctrlFAndF3Search()
    {
        writeFile("a.log", threeVisitors());
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("a.log"))));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.model().selectSessionRows({0}, 0, 0);
        QString dialogTitle;
        // Queued before the key press because the dialog is modal: keyClick does not return until
        // it closes. The timer fires inside the dialog's own event loop, fills it in and presses
        // OK.
        QTimer::singleShot(0, [&] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(box);
            dialogTitle = box->windowTitle();
            QVERIFY(control<QPushButton>(box, FindControl::CopyFromLog)->isEnabled());
            control<QLineEdit>(box, FindControl::Text)->setText(QStringLiteral("/c"));
            control<QComboBox>(box, FindControl::TargetSelector)
                ->setCurrentIndex(int(SearchTarget::Request));
            QTest::mouseClick(control<QPushButton>(box, FindControl::Ok), Qt::LeftButton);
        });
        QTest::keyClick(sessions(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(dialogTitle, cp("検索"));
        // The third visitor alone requested /c, so its server in the text shows that the search
        // moved the selection from session 0.
        QCOMPARE(text(MainControl::ServerUserText), QStringLiteral("shop.example.jp"));
        const int first = w.logSearch().state().position;
        // The /c requests follow each other directly in the log, so F3 moves the position by one
        // and Shift+F3 brings it back.
        QTest::keyClick(records(), Qt::Key_F3);
        QCOMPARE(w.logSearch().state().position, first + 1);
        QTest::keyClick(records(), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(w.logSearch().state().position, first);
        QVERIFY(m_ui->messages.empty());
    }

    void loadFailureNamesTheShownPath()
    {
        writeFile("empty1.log", "");
        writeFile("empty2.log", "");
        writeFile("a.log", threeVisitors());
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("a.log"))));
        // Clears what was recorded while opening the first log, so that the messages below belong
        // to the drop.
        m_ui->messages.clear();
        QVERIFY(!w.dropFiles({QString::fromStdString(path("empty1.log")),
                              QString::fromStdString(path("empty2.log"))},
                             false));
        QVERIFY(!m_ui->messages.empty());
        // The message names a.log, the path on display, although the files that failed were the
        // two empty ones.
        QCOMPARE(QString::fromStdString(cp932ToUtf8(m_ui->messages.back().text)),
                 QString::fromStdString(path("a.log")) + cp("を読み込めません。"));
    }

    void openDialogShowsEachFilterOnce()
    {
        CMainDialog &w = window();
        // No answer is queued, so nothing is loaded; the call is made to record the filter text
        // the window passes on.
        w.openLogDialog();
        QCOMPARE(m_ui->fileDialogFilters.size(), size_t(1));
        std::unique_ptr<QFileDialog> dialog =
            makeOpenFilesDialog(nullptr, QString(), QString(), m_ui->fileDialogFilters[0]);
        // A native dialog has no Qt child widgets to search. Qt's own has the filter list under
        // the object name "fileTypeCombo".
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        QStringList shown;
        for (int i = 0; i < types->count(); ++i)
            shown << types->itemText(i);
        QCOMPARE(shown, (QStringList{QStringLiteral("Log files(*.log)"),
                                     QStringLiteral("All files(*.*)")}));
        // The second one lists every file, also those without a dot.
        QCOMPARE(dialog->nameFilters().last(), QStringLiteral("All files(*.*) (*)"));
    }

    void fileNames_data()
    {
        // The Japanese names can be written in cp932, but e acute, hangul and the emoji cannot. A
        // path sent through that encoding on its way to the title, the history or the ini file
        // would come back changed.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("ascii") << "logs"
                               << "access.log";
        QTest::newRow("japanese") << QStringLiteral("ログ") << QStringLiteral("アクセス.log");
        QTest::newRow("e acute") << "logs" << QStringLiteral("café.log");
        QTest::newRow("hangul") << "logs" << QStringLiteral("한글.log");
        QTest::newRow("emoji") << "logs" << QStringLiteral("\U0001F600.log");
        QTest::newRow("folder with e acute") << QStringLiteral("josé") << "access.log";
    }

    void fileNames()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QDir(m_dir->path()).mkpath(folder);
        const QString file = m_dir->path() + QLatin1Char('/') + folder + QLatin1Char('/') + name;
        {
            // The inner block closes the file, so its contents are written out before the window
            // opens it.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(threeVisitors().c_str());
        }
        const QString title = QStringLiteral("Brisvane - ") + file;
        {
            CMainDialog &w = window();
            // Chosen in the open dialog.
            m_ui->openAnswers.push_back({file});
            w.openLogDialog();
            QCOMPARE(w.windowTitle(), title);
            QCOMPARE(sessions()->model()->rowCount(), 3);
            // Dropped.
            QVERIFY(w.dropFiles({file}, false));
            QCOMPARE(w.windowTitle(), title);
            // Typed.
            auto *box = control<QComboBox>(&w, MainControl::PathBox);
            box->setFocus();
            box->lineEdit()->clear();
            QInputMethodEvent typing; // as an input method types it: any character
            typing.setCommitString(file);
            // Committed input counts as typing, so the Enter that follows opens the path.
            QApplication::sendEvent(box->lineEdit(), &typing);
            m_ui->messages.clear();
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
            QVERIFY(m_ui->messages.empty());
            QCOMPARE(w.windowTitle(), title);
            QCOMPARE(box->itemText(0), file);
            // The window built next reads its history from the ini file, so the state is saved
            // while this one still exists.
            w.writeState();
        }
        // The next start shows the same path and opens it again.
        CMainDialog &again = window();
        auto *box = control<QComboBox>(&again, MainControl::PathBox);
        QCOMPARE(box->itemText(0), file);
        // Opens the path as it was read back, which proves that the stored form still leads to the
        // file and not just that it looks right.
        QVERIFY(again.openPath(again.pathHistory().front()));
        QCOMPARE(again.windowTitle(), title);
        QVERIFY(m_ui->messages.empty());
    }

    void rowBackgrounds()
    {
        writeFile("a.log", threeVisitors());
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("a.log"))));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTableView *list = sessions();
        const QPalette &palette = list->palette();
        // Renders the viewport and reads one pixel near the right edge of the server cell, at half
        // the row's height, so the result is the colour as painted rather than as configured.
        auto background = [&](int row) {
            const QRect r = list->visualRect(list->model()->index(row, 3));
            const QImage image = list->viewport()->grab().toImage();
            return QColor(image.pixel(r.right() - 1, r.center().y()));
        };
        w.activateWindow();
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        // Row 2 is the session selected on opening; row 0 serves as the unselected comparison.
        QCOMPARE(background(2), palette.color(QPalette::Active, QPalette::Highlight));
        QCOMPARE(background(0), palette.color(QPalette::Active, QPalette::Base));
        records()->setFocus();
        QTRY_VERIFY(!list->hasFocus());
        // The button face, standing out from the window background even where the theme
        // makes both nearly white.
        const QColor unfocused = background(2);
        QCOMPARE(unfocused, unfocusedSelectionColor(palette));
        const QColor base = palette.color(QPalette::Active, QPalette::Base);
        // rgb() carries the alpha value in its top byte, which the mask removes before the
        // lightness is measured. The one-step allowance takes up rounding.
        QVERIFY(std::abs(colorLightness(unfocused.rgb() & 0xFFFFFF) -
                         colorLightness(base.rgb() & 0xFFFFFF)) >= kSelectionContrast - 1);
    }

    void keyboardReachesEveryControlInReadingOrder()
    {
        writeFile("a.log", threeVisitors());
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("a.log"))));
        w.model().selectSessionRows({1}, 1, 1); // its record has a referer: "Referer" works
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        control<QWidget>(&w, MainControl::PathBox)->setFocus();
        // Climbs from the focused widget to the first ancestor whose object name is a control
        // number. An editable combo box gives the focus to its inner line edit, which has no such
        // number. Returns 0 if nothing fits.
        auto focusedId = [] {
            for (QWidget *f = QApplication::focusWidget(); f; f = f->parentWidget()) {
                bool number = false;
                const int id = f->objectName().toInt(&number);
                if (number && id >= int(MainControl::PathBox))
                    return MainControl(id);
            }
            return MainControl(0);
        };
        // Left pane from the top, then the right pane; Statistics and Setting are disabled.
        using C = MainControl;
        // The path box stands at both ends, so the 22 Tab presses must come full circle without
        // missing or repeating a control.
        const std::vector<MainControl> expected = {C::PathBox,
                                                   C::OpenButton,
                                                   C::DaySelector,
                                                   C::ServerSelector,
                                                   C::UserSelector,
                                                   C::SessionList,
                                                   C::AccessCounter,
                                                   C::ByteCounter,
                                                   C::SessionCounter,
                                                   C::RefreshButton,
                                                   C::HostClassSelector,
                                                   C::HideZeroBox,
                                                   C::LookupButton,
                                                   C::HostText,
                                                   C::ServerUserText,
                                                   C::RecordCountText,
                                                   C::RecordBytesText,
                                                   C::RecordList,
                                                   C::RefererButton,
                                                   C::RefererText,
                                                   C::KeywordText,
                                                   C::AgentText,
                                                   C::PathBox};
        std::vector<MainControl> order = {focusedId()};
        for (size_t i = 1; i < expected.size(); ++i) {
            // The focused widget is asked for anew before each press, since the last Tab has moved
            // it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.push_back(focusedId());
        }
        QCOMPARE(order, expected);

        // Every button and the check box has a letter of its own.
        std::set<QString> letters;
        for (MainControl id : {C::RefreshButton, C::HideZeroBox, C::StatisticsButton,
                               C::SettingButton, C::LookupButton, C::RefererButton}) {
            const auto *button = control<QAbstractButton>(&w, id);
            const QKeySequence key = QKeySequence::mnemonic(button->text());
            QVERIFY2(!key.isEmpty(), qPrintable(QString::number(int(id))));
            // insert reports false for a key that is already in the set, which is how two buttons
            // with the same letter are caught.
            QVERIFY2(letters.insert(key.toString()).second, qPrintable(key.toString()));
        }
        QCOMPARE(caption(control<QAbstractButton>(&w, C::HideZeroBox)), QStringLiteral("Hide 0"));
        QVERIFY(!control<QCheckBox>(&w, C::HideZeroBox)->isChecked());
        QTest::keyClick(&w, Qt::Key_H, Qt::AltModifier);
        QTRY_VERIFY(control<QCheckBox>(&w, C::HideZeroBox)->isChecked()); // an animated click
        // The box being ticked is not enough; the shortcut has to reach the model's filter too.
        QVERIFY(w.model().hide0());
        QCOMPARE(control<QPushButton>(&w, C::OpenButton)->shortcut(),
                 QKeySequence(QKeySequence::Open));
    }

    void windowNeverShrinksBelowWhereControlsClip()
    {
        writeFile("a.log", threeVisitors());
        CMainDialog &w = window();
        QVERIFY(w.openPath(RcString(path("a.log"))));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Asks for far less than the minimum; the window must stop at its minimum size, which is
        // the template's 640 by 480.
        w.resize(300, 200);
        QTRY_COMPARE(w.size(), w.minimumSize());
        QCOMPARE(w.minimumSize(), QSize(640, 480));
        for (int id = int(MainControl::PathBox); id <= int(MainControl::AgentText); ++id) {
            const QWidget *c = control<QWidget>(&w, id);
            // geometry() is relative to the parent, so comparing it with the window's rectangle
            // relies on the controls being direct children of the window.
            QVERIFY2(w.rect().contains(c->geometry()), qPrintable(QString::number(id)));
        }
        // A control can lie inside the window and still be too narrow for its text, so that is
        // checked separately; the failure message lists what was cut.
        const QStringList cut = test::cutTexts(&w);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(MainDialogTest)
#include "main_dialog_test.moc"
