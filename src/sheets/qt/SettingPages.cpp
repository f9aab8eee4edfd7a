// Pages 0, 1, 6 and 7 of the viewer settings sheet, and dialog 175.

#include "sheets/qt/SettingPages.h"

#include "platform/TextCodec.h"
#include "platform/qt/DialogBuilder.h"
#include "settings/ProfileFile.h"
#include "sheets/SettingDialogs.h"
#include "sheets/qt/EditingList.h"
#include "sheets/qt/SettingSheet.h"
#include "sheets/qt/SheetWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace bv {

namespace {

const char *kCaption = "Brisvane";

// Takes the control enum of any page in this file. The parameter hides the function of the same
// name, hence the bv:: in the call.
template <typename T, typename E> T *get(const QWidget *page, E control)
{
    return bv::control<T>(page, ctl(control));
}

} // namespace

// --- page 0 ---------------------------------------------------------------------------------

CSettingBase::CSettingBase(CSettingSheet &sheet)
    : CSheetPage(settingPageTemplate(107)), m_sheet(sheet)
{
    prepareAddressField(get<QLineEdit>(this, BaseControl::HostMask));
    // The flag goes to the sheet as soon as the box is toggled, not in store(), because the server
    // page reads it through serverFlag() to choose its rows and columns.
    connect(get<QCheckBox>(this, BaseControl::ServerName), &QCheckBox::toggled, this,
            [this](bool on) { m_sheet.setServerFlag(on); });
}

void CSettingBase::readSettings()
{
    m_before = readBaseSettings(m_sheet.settings());
    // Blocks toggled while the stored value is loaded; otherwise setting the box would call
    // setServerFlag as if the user had clicked it.
    QSignalBlocker block(get<QCheckBox>(this, BaseControl::ServerName));
    get<QCheckBox>(this, BaseControl::ServerName)->setChecked(m_before.server);
    get<QCheckBox>(this, BaseControl::TimeZone)->setChecked(m_before.timeZone);
    get<QCheckBox>(this, BaseControl::Ignore)->setChecked(m_before.ignore);
    get<QLineEdit>(this, BaseControl::Session)->setText(QString::number(m_before.sessionSeconds));
    setAddressField(get<QLineEdit>(this, BaseControl::HostMask), m_before.hostMask);
}

// Copies the controls into s and returns false at the first bad field, after a warning and with
// the focus set there. With both fields wrong only the session time is reported. On false, s is
// partly filled: the check boxes are set, the two numbers are not. Callers must then discard it.
bool CSettingBase::readControls(BaseSettings &s)
{
    s.server = get<QCheckBox>(this, BaseControl::ServerName)->isChecked();
    s.timeZone = get<QCheckBox>(this, BaseControl::TimeZone)->isChecked();
    s.ignore = get<QCheckBox>(this, BaseControl::Ignore)->isChecked();
    const auto seconds = unsignedFieldValue(get<QLineEdit>(this, BaseControl::Session));
    if (!seconds) {
        prompter().warn(kCaption, sj("継続とみなす時間には秒数を入力してください。"));
        get<QLineEdit>(this, BaseControl::Session)->setFocus();
        return false;
    }
    const auto mask = addressFieldValue(get<QLineEdit>(this, BaseControl::HostMask));
    if (!mask) {
        prompter().warn(kCaption, sj("アドレスマスクが正しくありません。"));
        get<QLineEdit>(this, BaseControl::HostMask)->setFocus();
        return false;
    }
    s.sessionSeconds = *seconds;
    s.hostMask = *mask;
    return true;
}

bool CSettingBase::canLeave()
{
    // The values are thrown away; the call is made for its checks and warnings.
    BaseSettings s;
    return readControls(s);
}

void CSettingBase::store()
{
    BaseSettings after;
    // The fields are read again here, and nothing is written or reported if they do not pass.
    if (!readControls(after))
        return;
    writeBaseSettings(m_sheet.settings(), after);
    m_sheet.addReport(baseSettingsReport(m_before, after));
}

// --- page 1 ---------------------------------------------------------------------------------

CSettingServer::CSettingServer(CSettingSheet &sheet)
    : CSheetPage(settingPageTemplate(171)), m_sheet(sheet)
{
    auto *list = get<QTableView>(this, ServerControl::List);
    // The table shows only part of m_entries. m_shown holds, for each table row, the index of its
    // entry in m_entries, and fill() rebuilds both the rows and this map.
    m_model = new QStandardItemModel(0, 2, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Server"), QStringLiteral("URL")});
    list->setModel(m_model);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *combo = get<QComboBox>(this, ServerControl::Server);
    auto *url = get<QLineEdit>(this, ServerControl::Url);

    EditingList::Hooks hooks;
    // With the server flag off, input() supplies "-" as the server, so only the URL can be
    // missing.
    hooks.inputEmpty = [this] {
        const ServerUrl entry = input();
        return entry.server.empty() || entry.url.empty();
    };
    hooks.inputInList = [this] { return hasServerUrl(m_entries, input()); };
    hooks.showEntry = [this](int row) {
        const ServerUrl &e = m_entries[m_shown[size_t(row)]];
        get<QComboBox>(this, ServerControl::Server)->setEditText(shown(e.server));
        get<QLineEdit>(this, ServerControl::Url)->setText(shown(e.url));
    };
    // Shared by add and change: without an index the input is added, with one it replaces that
    // entry.
    auto put = [this](std::optional<size_t> replacing) {
        const size_t at = putServerUrl(m_entries, input(), replacing);
        fill(int(at));
        // Turns the entry index into a table row, using the m_shown that fill() has just rebuilt.
        // With m_shown {0, 2, 5} and entry 2 the result is row 1. An entry that is not shown under
        // the current flag gives -1.
        for (size_t row = 0; row < m_shown.size(); ++row)
            if (m_shown[row] == at)
                return int(row);
        return -1;
    };
    // put is captured by copy, because the hooks run after this constructor and its locals are
    // gone.
    hooks.add = [put] { return put(std::nullopt); };
    hooks.change = [this, put] {
        const auto entry = selectedEntry();
        return entry ? put(entry) : -1;
    };
    hooks.remove = [this] {
        // Row and entry are both taken before the erase, which shifts the later indices and leaves
        // m_shown out of date until fill().
        const int row = m_editing->currentRow();
        const auto entry = selectedEntry();
        if (!entry)
            return -1;
        m_entries.erase(m_entries.begin() + std::ptrdiff_t(*entry));
        fill(-1);
        // Stays at the same row, or moves to the new last one. Removing row 2 of 3 gives min(2, 1)
        // = 1; removing the only row gives min(0, -1) = -1, no selection.
        return std::min(row, int(m_shown.size()) - 1);
    };
    m_editing = new EditingList(list, get<QPushButton>(this, ServerControl::Add),
                                get<QPushButton>(this, ServerControl::Change),
                                get<QPushButton>(this, ServerControl::Remove), hooks);
    m_editing->watchTyping(combo);
    m_editing->watchTyping(url);
    m_editing->refreshButtons();
}

// Reads the entry being typed. With the server flag off the server is always "-", whatever the
// combo box shows.
ServerUrl CSettingServer::input() const
{
    const bool flag = m_sheet.serverFlag();
    const RcString server =
        flag ? cp932(get<QComboBox>(this, ServerControl::Server)->currentText().trimmed())
             : RcString("-");
    return {server, cp932(get<QLineEdit>(this, ServerControl::Url)->text().trimmed())};
}

// Maps the current table row to an index in m_entries. No row, or one beyond m_shown, gives no
// value.
std::optional<size_t> CSettingServer::selectedEntry() const
{
    const int row = m_editing->currentRow();
    if (row < 0 || size_t(row) >= m_shown.size())
        return std::nullopt;
    return m_shown[size_t(row)];
}

void CSettingServer::readSettings()
{
    m_entries = readServerUrls(m_sheet.settings());
    // Sorted before fill(), because m_shown refers to entries by their position.
    sortServerUrls(m_entries);
    fill(-1);
    const RcString &server = m_sheet.context().serverName;
    // When the sheet was given a server name, it is entered in advance and the cursor waits in the
    // URL field. This makes sense only while servers are told apart.
    if (!server.empty() && m_sheet.serverFlag()) {
        get<QComboBox>(this, ServerControl::Server)->setEditText(shown(server));
        get<QLineEdit>(this, ServerControl::Url)->setFocus();
    }
}

void CSettingServer::serverFlagChanged()
{
    // A page that has not been shown is left alone; readSettings fills it with the flag as it
    // stands then.
    if (wasShown())
        fill(-1);
}

// Redraws the server choices and the table for the current server flag. It must run after every
// change to m_entries or the flag, because m_shown is valid only until then.
void CSettingServer::fill(int selectRow)
{
    const bool flag = m_sheet.serverFlag();
    auto *combo = get<QComboBox>(this, ServerControl::Server);
    // Clearing the combo box also clears its edit text, so what the user typed is saved and put
    // back.
    const QString typed = combo->currentText();
    {
        // EditingList watches this box for typing; without the block, refilling it would look like
        // input from the user.
        QSignalBlocker block(combo);
        combo->clear();
        for (const RcString &name : serverChoices(m_entries, m_sheet.context().viewerServers, flag))
            combo->addItem(shown(name));
        combo->setEditText(flag ? typed : QStringLiteral("-"));
        combo->setEnabled(flag);
    }
    m_shown = shownServerRows(m_entries, flag);
    m_model->setRowCount(0);
    for (size_t entry : m_shown) {
        const ServerUrl &e = m_entries[entry];
        m_model->appendRow({new QStandardItem(shown(e.server)), new QStandardItem(shown(e.url))});
    }
    const ServerColumnWidths widths = serverColumnWidths(flag);
    auto *list = get<QTableView>(this, ServerControl::List);
    // A server width of 0 means that the column is hidden, and then no width is set for it.
    list->horizontalHeader()->setSectionHidden(0, widths.server == 0);
    if (widths.server)
        list->setColumnWidth(0, widths.server);
    list->setColumnWidth(1, widths.url);
    m_editing->refreshButtons();
    m_editing->selectRow(selectRow);
}

bool CSettingServer::canLeave()
{
    return m_editing->confirmLeave(prompter());
}

void CSettingServer::store()
{
    writeServerUrls(m_sheet.settings(), m_entries);
}

// --- page 6 ---------------------------------------------------------------------------------

CSettingHistory::CSettingHistory(CSettingSheet &sheet)
    : CSheetPage(settingPageTemplate(139)), m_sheet(sheet)
{
    auto *field = get<QLineEdit>(this, HistoryControl::Field);
    auto *list = get<QListWidget>(this, HistoryControl::List);
    EditingList::Hooks hooks;
    hooks.inputEmpty = [field] { return field->text().isEmpty(); };
    // Counts as in the list when the page refuses the path. With no page loaded the answer is
    // false.
    hooks.inputInList = [this, field] { return m_page && !m_page->canAdd(cp932(field->text())); };
    hooks.add = [this, field] {
        // A negative row means that the path was not added; the list is then left as it is.
        const int row = m_page->add(cp932(field->text()));
        if (row >= 0)
            fill(row);
        return row;
    };
    hooks.canRemove = [this] { return m_page && m_page->canRemove(m_editing->currentRow()); };
    // If the page refuses the removal, the same row is returned and stays selected. Otherwise the
    // selection keeps its place or moves up to the new last row, and -1 results when the list is
    // empty.
    hooks.remove = [this] {
        const int row = m_editing->currentRow();
        if (!m_page->remove(row))
            return row;
        fill(-1);
        return std::min(row, int(m_page->paths().size()) - 1);
    };
    hooks.buttonsChanged = [this] { updateButtons(); };
    // There is no Change button: a path can only be added or removed, so nullptr is passed and no
    // change hook is set.
    m_editing = new EditingList(list, get<QPushButton>(this, HistoryControl::Add), nullptr,
                                get<QPushButton>(this, HistoryControl::Remove), hooks);
    m_editing->watchTyping(field);
    connect(get<QPushButton>(this, HistoryControl::Clear), &QPushButton::clicked, this, [this] {
        m_page->clear();
        fill(0);
        m_editing->refreshButtons();
    });
    // Runs before readSettings has made m_page, which is why the hooks for the button states test
    // it first.
    m_editing->refreshButtons();
}

void CSettingHistory::readSettings()
{
    m_page = std::make_unique<PathHistoryPage>(m_sheet.settings(), m_sheet.context().currentLog);
    fill(-1);
}

void CSettingHistory::fill(int selectRow)
{
    auto *list = get<QListWidget>(this, HistoryControl::List);
    {
        // Keeps the list from sending selection signals while it is only partly filled.
        QSignalBlocker block(list);
        list->clear();
        for (const RcString &path : m_page->paths())
            list->addItem(shown(path));
    }
    m_editing->refreshButtons();
    m_editing->selectRow(selectRow);
    updateButtons();
}

// The Clear button is not handed to EditingList, so the page sets its state itself, after each
// fill and through the buttonsChanged hook.
void CSettingHistory::updateButtons()
{
    get<QPushButton>(this, HistoryControl::Clear)->setEnabled(m_page && m_page->canClear());
}

bool CSettingHistory::canLeave()
{
    return m_editing->confirmLeave(prompter());
}

void CSettingHistory::store()
{
    m_page->write(m_sheet.settings());
}

// --- page 7 ---------------------------------------------------------------------------------

CSettingSystem::CSettingSystem(CSettingSheet &sheet)
    : CSheetPage(settingPageTemplate(158)), m_sheet(sheet)
{
}

void CSettingSystem::readSettings()
{
    m_before = readSystemSettings(m_sheet.settings(), lookupSettingsInUse());
    get<QCheckBox>(this, SystemControl::LockQuery)->setChecked(m_before.lockQuery);
    get<QLineEdit>(this, SystemControl::ThreadCount)
        ->setText(QString::number(m_before.threadCount));
    get<QCheckBox>(this, SystemControl::NSDB)->setChecked(m_before.nsdb);
}

// Gives no value when the thread count is not a number. canLeave turns that into a warning, and
// store() into writing nothing.
std::optional<SystemSettings> CSettingSystem::readControls() const
{
    const auto threads = unsignedFieldValue(get<QLineEdit>(this, SystemControl::ThreadCount));
    if (!threads)
        return std::nullopt;
    SystemSettings s;
    s.lockQuery = get<QCheckBox>(this, SystemControl::LockQuery)->isChecked();
    s.threadCount = *threads;
    s.nsdb = get<QCheckBox>(this, SystemControl::NSDB)->isChecked();
    return s;
}

bool CSettingSystem::canLeave()
{
    if (readControls())
        return true;
    prompter().warn(kCaption, sj("ホスト名照会スレッドの数には数値を入力してください。"));
    get<QLineEdit>(this, SystemControl::ThreadCount)->setFocus();
    return false;
}

void CSettingSystem::store()
{
    // Kept as a member because afterConfirm compares it with m_before later; store() must
    // therefore run first.
    m_after = readControls();
    if (m_after)
        writeSystemSettings(m_sheet.settings(), *m_after);
}

// Puts the confirmed settings into effect for the running host lookup. It does nothing when
// store() had no valid values or the sheet has no Hosts object.
void CSettingSystem::afterConfirm()
{
    if (!m_after)
        return;
    Hosts *hosts = m_sheet.context().hosts;
    if (!hosts)
        return;
    // The database is read (after Yes) or dropped under the wait cursor.
    class WaitAfterYes : public Prompter
    {
    public:
        explicit WaitAfterYes(Prompter &inner) : m_inner(inner) {}
        // Restoring in the destructor ends the wait cursor on every way out of the function, also
        // when an exception passes through.
        ~WaitAfterYes() override
        {
            if (m_waiting)
                QApplication::restoreOverrideCursor();
        }
        // Passes the question on and starts the wait cursor only after Yes, so the question itself
        // is shown with the normal cursor.
        PromptAnswer ask(const std::string &caption, PromptIcon icon, PromptButtons buttons,
                         const std::string &text) override
        {
            const PromptAnswer answer = m_inner.ask(caption, icon, buttons, text);
            if (answer == PromptAnswer::Yes)
                wait();
            return answer;
        }
        void wait()
        {
            // Qt stacks override cursors, and the destructor restores one. The flag keeps a second
            // call, such as a Yes after the direct wait() below, from pushing another.
            if (!m_waiting)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            m_waiting = true;
        }

    private:
        Prompter &m_inner;
        bool m_waiting = false;
    } waiting(prompter());
    // Switching the database off sets the wait cursor at once, without depending on a Yes.
    // Switching it on leaves that to ask().
    if (m_before.nsdb && !m_after->nsdb)
        waiting.wait();
    systemSettingsConfirmed(m_before, *m_after, lookupSettingsInUse(), *hosts,
                            m_sheet.context().hostDatabasePath, waiting);
}

// --- dialog 175 -----------------------------------------------------------------------------

CEditLocalDomain::CEditLocalDomain(QWidget *owner, const RcString &pattern) : QDialog(owner)
{
    buildDialog(this, editLocalDomainTemplate());
    // buildDialog has to come first: it gives the dialog the size that is fixed here.
    setFixedSize(size());
    setObjectName(QStringLiteral("175"));
    get<QLineEdit>(this, LocalDomainControl::Pattern)->setText(shown(pattern));
    connect(get<QPushButton>(this, LocalDomainControl::Ok), &QPushButton::clicked, this,
            &QDialog::accept);
    connect(get<QPushButton>(this, LocalDomainControl::Cancel), &QPushButton::clicked, this,
            &QDialog::reject);
}

// The text is returned as typed, without trimming, unlike the fields on the server page.
RcString CEditLocalDomain::pattern() const
{
    return cp932(get<QLineEdit>(this, LocalDomainControl::Pattern)->text());
}

} // namespace bv
