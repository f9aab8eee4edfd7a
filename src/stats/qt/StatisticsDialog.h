#pragma once

#ifndef BRISVANE_STATS_WINDOWS
#error "the statistics window is for its own library and the application's"
#endif

#include "foundation/RcString.h"
#include "stats/StatisticsSession.h"
#include "stats/StatsCommands.h"
#include "stats/StatsLayout.h"
#include "stats/TargetSheetPort.h"

#include <QDialog>

#include <memory>
#include <string>

class QComboBox;
class QAction;
class QMenu;
class QLabel;
class QPushButton;
class QTabBar;
class QTableView;
class QTimer;

namespace bv {

class Hosts;
class QtProgressFactory;
class QtPrompter;
class StatsListModel;
struct LogSet;

// Dialog 134, "Quenmark": the statistics window. Modeless, created hidden with the viewer as
// its owner, hidden (not destroyed) by its close box and shown again from the viewer. It only
// mirrors the StatisticsSession and reports the user's actions to it.
class CStatisticsDialog : public QDialog, private StatisticsView
{
    Q_OBJECT
public:
    struct Options
    {
        std::string settingsPath;       // empty: statisticsSettingsPath()
        std::string viewerSettingsPath; // empty: viewerSettingsPath()
        // The program's look-up service (not owned); the names and look-ups are taken from it
        // unless given. Without either nothing is looked up.
        Hosts *hosts = nullptr;
        const HostNameSource *hostNames = nullptr;
        StatsLookups *lookups = nullptr;
    };

    CStatisticsDialog(QWidget *owner, const Options &options);
    ~CStatisticsDialog() override;

    StatisticsSession &session() { return *m_session; }
    // The commands of both lists' menus, double-clicks and keys, and the viewer's calls.
    StatsCommands &commands() { return *m_commands; }
    // The context menu of a list as it would open now (entries named by command number), and
    // running one of its entries.
    std::unique_ptr<QMenu> buildMenu(bool detailList);
    void runMenuAction(bool detailList, QAction *action);

    // The viewer loaded logs.
    void attachLogSet(const RcString &settingsName, const RcString &displayName, LogSet *logs);
    // The viewer's "Statistics" button.
    void showStatistics();
    // The close box (also at shutdown).
    void hideStatistics();
    // What the window keeps when the program ends: placement, divider, filters and columns.
    void writeState();

    // A name arrived for an address (on this thread).
    void hostResolved(uint32_t address);
    void setViewerPort(StatisticsViewerPort *port) { m_session->setViewerPort(port); }
    // The settings sheet "統計の設定" and the summary group editor; "Setting" is enabled once
    // it is set.
    void setTargetSheetPort(TargetSheetPort *port);
    // "Setting" (-1: the page shown last, with the recount question) and the commands that
    // open one page: the sheet, the take-over of its settings, the recount when asked.
    SettingsCommandResult openSettings(int page, bool askRecount);

    int divider() const { return m_divider; }
    void setDivider(int divider);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Notifications;
    class DividerBand;

    // StatisticsView
    void changed(unsigned what) override;
    void setWaitCursor(bool on) override;
    void runBlinkTimer(bool run) override;
    void showWindow(bool visible) override;
    void focusTargetList() override;

    void buildWidgets();
    void connectControls();
    void restorePlacement();
    void layoutControls();
    void exportStatistics();

    void showTargetTabs();
    void showDetailTabs();
    void showTargetColumns();
    void showDetailColumns();
    void showTargetSelection();
    void showDetailSelection();
    void showFilters();
    void showPeriods();
    void userSelectedTargets();
    void userSelectedDetail();
    void connectCommands();
    void targetTabChosen(int tab);
    bool listKey(bool detailList, QKeyEvent *event);

    template <typename T> T *control(StatsControl id) const;

    Options m_options;
    TargetSheetPort *m_sheetPort = nullptr;
    std::unique_ptr<QtPrompter> m_prompter;
    std::unique_ptr<QtProgressFactory> m_progress;
    std::unique_ptr<HostNameSource> m_programNames;
    std::unique_ptr<Notifications> m_notifications;
    std::unique_ptr<StatsLookups> m_programLookups;
    std::unique_ptr<StatisticsSession> m_session;
    std::unique_ptr<StatsCommands> m_commands;
    StatsListModel *m_targetModel = nullptr;
    StatsListModel *m_detailModel = nullptr;
    DividerBand *m_band = nullptr;
    QTimer *m_blinkTimer = nullptr;
    StatsLayout m_layout;
    int m_divider = 0;
    int m_waitDepth = 0;
    bool m_selecting = false; // the program changes a list's selection or columns
    bool m_built = false;
};

} // namespace bv
