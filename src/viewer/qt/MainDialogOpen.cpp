// Opening logs in the main window: typed paths and patterns, the file dialog, dropped files,
// the latest log and Refresh; the title and the path history that follow a load.

#include "logs/LogLoader.h"
#include "logs/PastLogs.h"
#include "platform/TextCodec.h"
#include "platform/qt/DialogBuilder.h"
#include "platform/qt/QtText.h"
#include "viewer/qt/MainDialog.h"
#include "viewer/qt/MainDialogImpl.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QTableView>
#include <QUrl>

#include <algorithm>
#include <ctime>

namespace bv {

namespace {

// A Unicode file name of the desktop as the code page 932 name the loader takes.
RcString fileNameOf(const QString &localFile)
{
    // Made absolute because the name is used long after this call, in the history, the settings
    // and Refresh, where a relative one would depend on the working folder.
    return RcString(fileNameFromQt(QFileInfo(localFile).absoluteFilePath()));
}

} // namespace

// What the latest-log and past-log operations reach of the window.
class CMainDialog::LogPort : public LogViewerPort
{
public:
    // Made on the stack for one operation and holding only a reference, a port must not outlive
    // the dialog.
    explicit LogPort(CMainDialog &dialog) : m_dialog(dialog) {}
    LogSet &logSet() override { return m_dialog.m_logSet; }
    bool openName(const RcString &path) override { return m_dialog.openName(path); }
    bool loadNames(const NameList &names, const RcString &displayName) override
    {
        return m_dialog.loadNames(names, displayName);
    }
    RcString currentPath() const override { return m_dialog.m_currentPath; }
    void setCurrentPath(const RcString &path) override { m_dialog.m_currentPath = path; }
    void setLogTitle(const RcString &path, const RcString &displayName) override
    {
        m_dialog.setLogTitle(path, displayName);
    }
    void refreshPathSelector() override { m_dialog.updatePathHistory(); }

private:
    CMainDialog &m_dialog;
};

bool CMainDialog::loadNames(const std::vector<RcString> &names, const RcString &displayName)
{
    const LoadContext context{m_impl->prompter, &m_impl->progress,
                              m_settings.get(settings::viewer::Ignore) != 0};
    // A set without a display name (dropped files, past logs, their refresh) is named in the
    // failure message by the path text the window shows.
    const RcString shown = displayName.empty()
                               ? RcString(fileNameFromQt(
                                     control<QComboBox>(this, MainControl::PathBox)->currentText()))
                               : displayName;
    if (!loadLogFiles(m_logSet, names, shown, context))
        return false;
    showLoadedSet();
    return true;
}

void CMainDialog::showLoadedSet()
{
    // The set goes in before the day is chosen, so that the newest day is one of the new set.
    ViewerModel &m = m_impl->model;
    m.setLogSet(&m_logSet);
    m.showNewestDay();
}

bool CMainDialog::openName(const RcString &path)
{
    if (!openNames({path}, path, false))
        return false;
    setLogTitle(path, RcString());
    return true;
}

// Loads a set the user chose (`typed`: as a path or pattern in the path box). When it fails the
// path box shows the current log again.
bool CMainDialog::openNames(const NameList &names, const RcString &displayName, bool typed)
{
    if (!loadNames(names, displayName)) {
        updatePathHistory();
        return false;
    }
    // Only a successful load changes the route, so after a failure Refresh still repeats the
    // earlier way of opening. m_lastLoadTyped tells it whether to expand the path again or reuse
    // the names.
    m_openRoute = OpenRoute::Names;
    m_lastLoadTyped = typed;
    return true;
}

// Expands the text to file names but keeps the text itself as the current path, so that Refresh
// can expand it again and find files added since.
bool CMainDialog::openPath(const RcString &text)
{
    WaitCursor wait(*m_impl);
    NameList names;
    expandPattern(names, text, kAnyTimeFrom, kAnyTimeTo, RcString(), m_impl->prompter);
    if (names.empty()) {
        // The text is in code page 932, yet a search by byte is enough: the second byte of a
        // double-byte character is 0x40 or higher, while * is 0x2A and ? is 0x3F.
        const bool pattern = std::strpbrk(text.c_str(), "*?") != nullptr;
        m_impl->model.showWarning(RcString::format(
            pattern ? sj("%sに合致するファイルはありません。") : sj("%sは存在しません。"),
            text.c_str()));
        updatePathHistory();
        return false;
    }
    if (!openNames(names, text, true))
        return false;
    setLogTitle(text, RcString());
    return true;
}

void CMainDialog::openLogDialog()
{
    const QStringList chosen = UiServices::instance().openFileNames(
        this, toQt(sj("Brisvane - ログファイルを開く")), QString(),
        QStringLiteral("Log files(*.log) (*.log);;All files(*.*) (*)"));
    if (chosen.isEmpty())
        return;
    if (chosen.size() == 1) {
        openName(fileNameOf(chosen.front()));
        return;
    }
    NameList names;
    for (const QString &file : chosen)
        names.push_back(fileNameOf(file));
    // The first file stands for the set: with three chosen, the name is made from the first and a
    // count of 2.
    const RcString display = moreFilesDisplayName(names.front(), int(names.size()) - 1);
    if (openNames(names, display, false))
        setLogTitle(names.front(), display);
}

bool CMainDialog::dropFiles(const QStringList &localFiles, bool adding)
{
    if (localFiles.isEmpty())
        return false;
    NameList names = adding ? m_logSet.fileNames : NameList();
    // Walked from the back, so a drop of a, b, c gives c, b, a. Added to a set of x and b it gives
    // x, b, c, a, since a name already there is not repeated.
    for (auto it = localFiles.crbegin(); it != localFiles.crend(); ++it) {
        RcString name = fileNameOf(*it);
        // Longer names are left out without a message; the rest of the drop still loads.
        if (name.size() > 519)
            continue;
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    const RcString first = fileNameOf(localFiles.front());
    const RcString previousPath = m_currentPath;
    if (!openNames(names, RcString(), false))
        return false;
    const int n = int(m_logSet.fileNames.size());
    if (n < 2)
        setLogTitle(first, RcString());
    else
        setLogTitle(first, moreFilesDisplayName(adding ? previousPath : first, n - 1));
    return true;
}

bool CMainDialog::loadLatestLog()
{
    LogPort port(*this);
    const LoadContext context{m_impl->prompter, &m_impl->progress,
                              m_settings.get(settings::viewer::Ignore) != 0};
    // The qualifier is needed: inside the class the plain name means this member, not the function
    // of the namespace.
    if (!bv::loadLatestLog(readLogLocation(m_settings, kNewLogSection), port, context))
        return false;
    m_openRoute = OpenRoute::LatestLog;
    return true;
}

bool CMainDialog::addPastLogs()
{
    LogPort port(*this);
    const LoadContext context{m_impl->prompter, &m_impl->progress,
                              m_settings.get(settings::viewer::Ignore) != 0};
    // One reading of the clock serves both the choice and the search, so both count from the same
    // second.
    const int64_t now = int64_t(std::time(nullptr));
    if (!bv::addPastLogs(nullptr, false, readLogLocation(m_settings, kOldLogSection),
                         readPastLogChoice(m_settings, now), now, port, context))
        return false;
    m_openRoute = OpenRoute::Names;
    m_lastLoadTyped = false;
    return true;
}

void CMainDialog::refresh()
{
    switch (m_openRoute) {
    case OpenRoute::Names: {
        // A typed path or pattern is expanded again; any other set is the same names again.
        if (m_lastLoadTyped || m_logSet.fileNames.empty()) {
            // Also reached when no files are loaded yet: the path read from the settings is then
            // opened. Without a path Refresh does nothing.
            if (!m_currentPath.empty())
                openPath(m_currentPath);
            return;
        }
        // Copies, because the load works on m_logSet itself, and setLogTitle clears m_displayName
        // before it reads its argument; a reference to the member would arrive empty.
        const NameList names = m_logSet.fileNames;
        const RcString path = m_currentPath, display = m_displayName;
        const bool latest = m_logSet.latestLogMark, past = m_logSet.pastLogMark;
        if (!loadNames(names, display)) {
            updatePathHistory();
            return;
        }
        // The names alone do not tell how the set was formed, so its marks are carried over by
        // hand; writeState stores pastLogMark at the end.
        m_logSet.latestLogMark = latest;
        m_logSet.pastLogMark = past;
        setLogTitle(path, display);
        return;
    }
    case OpenRoute::LatestLog:
        loadLatestLog();
        return;
    case OpenRoute::None:
        return;
    }
}

void CMainDialog::setLogTitle(const RcString &path, const RcString &displayName)
{
    m_currentPath = path;
    m_displayName = RcString();
    m_settings.put(settings::viewer::Path, path.view());
    // Run first without a display name, so that the path enters the history, then again with it,
    // so that the box shows it. With a display name set, the update returns before it touches the
    // history.
    updatePathHistory();
    if (!displayName.empty()) {
        m_displayName = displayName;
        updatePathHistory();
    }
    QString title = m_baseTitle + QStringLiteral(" - ") +
                    toQt((m_displayName.empty() ? m_currentPath : m_displayName).view());
    if (m_logSet.aborted)
        title += QStringLiteral(" <ABORTED>");
    setWindowTitle(title);
    update();
    StatisticsPort &statistics = m_impl->commands.statistics();
    statistics.attachLogSet(m_currentPath, m_displayName, &m_logSet);
    if (statistics.isShown()) {
        raise();
        activateWindow();
    }
    // Sent once the path, display name and title are in place, so that a receiver reads the new
    // values.
    Q_EMIT logSetChanged();
    sessionList()->setFocus();
}

void CMainDialog::updatePathHistory()
{
    auto *box = control<QComboBox>(this, MainControl::PathBox);
    // Filling the box must not act as a choice by the user, so its signals are held until the
    // method returns.
    QSignalBlocker block(box);
    m_pathEdited = false;
    if (m_currentPath.empty() || !m_displayName.empty()) {
        box->setCurrentIndex(-1);
        box->setEditText(toQt(m_displayName.view()));
        box->lineEdit()->deselect();
        box->lineEdit()->setCursorPosition(0);
        return;
    }
    // The current path moves to the front, and an entry that differs from it only in ASCII case
    // goes: A.log, b.log with a.log current becomes a.log, b.log.
    const std::vector<RcString> before = m_history;
    std::erase_if(m_history, [this](const RcString &entry) {
        return equalIgnoringAsciiCase(entry, m_currentPath);
    });
    m_history.insert(m_history.begin(), m_currentPath);
    // The count check catches a stored list of another length even when this call changed nothing,
    // as after a failed write.
    if (m_history != before || m_settings.getInt("Path", "nPath", -1) != int(m_history.size()))
        // A history that cannot be stored is still shown; the next change tries again.
        (void)m_settings.writeList(settings::viewer::PathHistory, m_history);

    box->clear();
    int widest = 0;
    const QFontMetrics metrics(box->font());
    for (const RcString &entry : m_history) {
        const QString text = toQt(entry.view());
        box->addItem(text);
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    const QString more = toQt(sj("過去ログの追加表示..."));
    box->addItem(more);
    widest = std::max(widest, metrics.horizontalAdvance(more));
    box->view()->setMinimumWidth(widest + 24);
    box->setCurrentIndex(0);
}

void CMainDialog::dragEnterEvent(QDragEnterEvent *event)
{
    // Any URL is accepted here; dropEvent picks out the local files and ignores a drop without
    // one.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainDialog::dropEvent(QDropEvent *event)
{
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    const bool adding = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    dropFiles(files, adding);
}

} // namespace bv
