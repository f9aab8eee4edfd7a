#include "viewer/qt/MainDialog.h"

#include "platform/ProgramFolder.h"
#include "platform/qt/DialogBuilder.h"
#include "platform/qt/UiServices.h"
#include "viewer/MainLayout.h"
#include "viewer/ViewerModel.h"

namespace bv {

struct CMainDialog::Impl
{
    explicit Impl(QWidget *owner) : prompter(owner), model(prompter, nullptr, services) {}
    QtPrompter prompter;
    ViewerServices services;
    ViewerModel model;
};

CMainDialog::CMainDialog(QWidget *parent) : CMainDialog(parent, Options{}) {}

CMainDialog::CMainDialog(QWidget *parent, const Options &options)
    : QDialog(parent), m_impl(std::make_unique<Impl>(this)),
      m_settings(options.settingsPath.empty() ? viewerSettingsPath() : options.settingsPath)
{
    buildDialog(this, mainDialogTemplate());
}

CMainDialog::~CMainDialog() = default;

bool CMainDialog::openPath(const RcString &) { return false; }
void CMainDialog::openLogDialog() {}
bool CMainDialog::loadLatestLog() { return false; }
bool CMainDialog::dropFiles(const QStringList &, bool) { return false; }
void CMainDialog::refresh() {}
void CMainDialog::setLogTitle(const RcString &path, const RcString &displayName)
{
    m_currentPath = path;
    m_displayName = displayName;
}
void CMainDialog::updatePathHistory() {}
void CMainDialog::writeState() {}
HostNotifications *CMainDialog::hostNotifications() { return nullptr; }
ViewerModel &CMainDialog::model() { return m_impl->model; }
void CMainDialog::setDivider(int c) { m_divider = c; }

} // namespace bv
