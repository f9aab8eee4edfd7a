#pragma once

// The parts of CMainDialog that its source files share; not for other windows.

#include "hosts/HostNotifications.h"
#include "lists/ColumnTable.h"
#include "platform/qt/ProgressDialog.h"
#include "platform/qt/UiServices.h"
#include "stats/TableKeyAnalysis.h"
#include "viewer/MainLayout.h"
#include "viewer/ProgramViewerServices.h"
#include "viewer/ViewerCommands.h"
#include "viewer/ViewerModel.h"
#include "viewer/qt/MainDialog.h"

#include <memory>

namespace bv {

class DividerStrip;
class RecordListModel;
class SessionListModel;

struct CMainDialog::Impl : ViewerView, HostNotifications, ViewerWindowPort
{
    Impl(CMainDialog &dialog, const Options &options);

    // ViewerView: the model tells the window what to show again.
    void changed(unsigned what) override;
    void scrollSessionIntoView(int row) override;
    void scrollRecordIntoView(int row) override;
    void focusRecordList() override;
    void focusSessionList() override;
    void bringToFront() override;
    void setWaitCursor(bool on) override;

    // ViewerWindowPort: what the commands need of the window.
    void setClipboardText(const RcString &text) override;
    bool openWithShell(const RcString &url) override;
    void refresh() override;
    void openSettings(SettingsPage page, const RcString &server) override;
    bool runFindDialog(FindDialogFlow &flow) override;

    // HostNotifications: called on look-up threads, posted to the window's thread.
    void hostResolved(const HostResolved &note) override;
    void lookupWorkerFailed() override;

    CMainDialog &dialog;
    QtPrompter prompter;
    QtProgressFactory progress;
    Hosts *hosts; // the look-up service that tells this window, when the program gave one
    std::unique_ptr<ProgramViewerServices> programServices;
    // The keyword and response texts of the statistics settings, until the statistics window
    // installs its own.
    std::unique_ptr<TableKeyAnalysis> keyAnalysis;
    ViewerServices &services;
    ViewerModel model;
    LogSearch search;
    ViewerCommands commands;
    MainLayout layout;
    ColumnTable sessionColumns;
    ColumnTable recordColumns;
    SessionListModel *sessionModel = nullptr;
    RecordListModel *recordModel = nullptr;
    DividerStrip *strip = nullptr;
};

} // namespace bv
