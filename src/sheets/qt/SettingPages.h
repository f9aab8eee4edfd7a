/*
 * Declares the eight pages of the viewer's settings sheet and the small dialog for one host name
 * pattern. The pages share the life cycle of CSheetPage: readSettings() runs once when a page is
 * first shown, canLeave() is asked before another tab or OK, and store() runs on OK for pages that
 * were shown. Each page holds a reference to its CSettingSheet, through which it can reach the
 * settings file and the shared server flag.
 */
#pragma once

#include "sheets/BasePages.h"
#include "sheets/ColorPage.h"
#include "sheets/HistoryPage.h"
#include "sheets/LogManagePage.h"
#include "sheets/PrivatePage.h"
#include "sheets/ServerPage.h"
#include "sheets/qt/SettingsSheet.h"

#include <QDialog>

#include <memory>
#include <optional>

class QStandardItemModel;

namespace bv {

class CSettingSheet;
class EditingList;
class ProfileFile;

// Page 0 "基本設定".
class CSettingBase : public CSheetPage
{
    Q_OBJECT
public:
    explicit CSettingBase(CSettingSheet &sheet);
    void readSettings() override;
    bool canLeave() override;
    void store() override;

private:
    bool readControls(BaseSettings &settings);

    // A reference, so the page must not outlive the sheet; addPage() puts the page into the
    // sheet's tab widget, which makes it the sheet's descendant.
    CSettingSheet &m_sheet;
    BaseSettings m_before;
};

// Page 1 "サーバーのURL".
class CSettingServer : public CSheetPage
{
    Q_OBJECT
public:
    explicit CSettingServer(CSettingSheet &sheet);
    void readSettings() override;
    bool canLeave() override;
    void store() override;
    // The sheet's server flag changed (page 0): the combo box and the rows follow.
    void serverFlagChanged();

private:
    ServerUrl input() const;
    void fill(int selectEntry);
    std::optional<size_t> selectedEntry() const;

    CSettingSheet &m_sheet;
    // serverFlagChanged() can run before readSettings(), since CSettingSheet::setServerFlag()
    // calls it without asking wasShown(); it must cope with whatever these members hold then.
    std::vector<ServerUrl> m_entries;
    std::vector<size_t> m_shown; // entry of each row
    QStandardItemModel *m_model = nullptr;
    EditingList *m_editing = nullptr;
};

// Page 2 "プライベートとみなすIPアドレス".
class CSettingLocal : public CSheetPage
{
    Q_OBJECT
public:
    explicit CSettingLocal(CSettingSheet &sheet);
    void readSettings() override;
    bool canLeave() override;
    void store() override;

private:
    void fill(int selectRow);
    void showEntry(int row);
    std::optional<uint32_t> fieldAddress(int controlId) const;
    bool nameSelected() const;
    void editName();
    void addName();

    CSettingSheet &m_sheet;
    std::unique_ptr<PrivateListPage> m_page;
    QStandardItemModel *m_model = nullptr;
    EditingList *m_editing = nullptr;
};

// Page 3 "ログの表示色".
class CSettingColor : public CSheetPage
{
    Q_OBJECT
public:
    explicit CSettingColor(CSettingSheet &sheet);
    // canLeave() is not overridden, so the base class's true applies and this page never refuses
    // to be left.
    void readSettings() override;
    void store() override;

private:
    void fill();
    std::vector<size_t> selectedRows() const;
    void chooseColor();
    void updateButtons();

    CSettingSheet &m_sheet;
    std::unique_ptr<ColorPage> m_page;
    QStandardItemModel *m_model = nullptr;
};

// Pages 4 "起動時のログファイル" and 5 "過去ログの選択方法" (dialog 173 in its two modes).
class CSettingManage : public CSheetPage
{
    Q_OBJECT
public:
    // CSettingSheet builds this class twice, with false for page 4 and true for page 5; each
    // object keeps its own mode and settings.
    CSettingManage(CSettingSheet &sheet, bool pastLogMode);
    void readSettings() override;
    bool canLeave() override;
    void store() override;

private:
    LogManageSettings readControls() const;
    void showControls(const LogManageSettings &settings);
    void updateEnabling();
    void browse();

    CSettingSheet &m_sheet;
    bool m_pastLogMode;
    LogManageSettings m_before;
};

// Page 6 "参照履歴の整理".
class CSettingHistory : public CSheetPage
{
    Q_OBJECT
public:
    explicit CSettingHistory(CSettingSheet &sheet);
    void readSettings() override;
    bool canLeave() override;
    void store() override;

private:
    void fill(int selectRow);
    void updateButtons();

    CSettingSheet &m_sheet;
    std::unique_ptr<PathHistoryPage> m_page;
    EditingList *m_editing = nullptr;
};

// Page 7 "高度".
class CSettingSystem : public CSheetPage
{
    Q_OBJECT
public:
    explicit CSettingSystem(CSettingSheet &sheet);
    void readSettings() override;
    bool canLeave() override;
    // On OK this runs before afterConfirm(), which the sheet calls once the shown pages have been
    // stored, and only if this page was among them.
    void store() override;
    // After every page was stored: the next-start message and the database switch.
    void afterConfirm();

private:
    std::optional<SystemSettings> readControls() const;

    CSettingSheet &m_sheet;
    SystemSettings m_before;
    std::optional<SystemSettings> m_after;
};

// Dialog 175: a host name pattern for the private list; the text as typed, unchecked.
class CEditLocalDomain : public QDialog
{
    Q_OBJECT
public:
    // The sheet's localDomainEditor reads pattern() only after exec() returned Accepted, while the
    // dialog still exists.
    CEditLocalDomain(QWidget *owner, const RcString &pattern);
    RcString pattern() const;
};

} // namespace bv
