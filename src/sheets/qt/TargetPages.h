/*
 * Declares the seven pages that CTargetSheet constructs, each holding a reference to that sheet
 * and reaching the shared working copy through it. Pages 0 to 3 override showWorking(), which the
 * sheet calls on those already shown once the copy is switched or replaced. Pages 4 to 6 keep the
 * base's empty version, so a change of copy doesn't touch them.
 */
#pragma once

#include "sheets/TargetPageRules.h"
#include "sheets/qt/TargetSheet.h"

class QStandardItemModel;

namespace bv {

class EditingList;

// Page 0 "基本設定".
class CTargetBase : public CTargetPage
{
    Q_OBJECT
public:
    explicit CTargetBase(CTargetSheet &sheet);
    void readSettings() override;
    bool canLeave() override;
    void store() override;
    void showWorking() override;
    BaseChecks shownChecks() const;

private:
    void fill(int selectRow);
    void allToggled();
    void switchCopy(bool common);
    void registerAsCommon();
    void copyCommon();
    void updateCopyButtons();

    EditingList *m_editing = nullptr;
    bool m_filling = false;
};

// Page 1 "個別対象アドレス".
class CTargetURL : public CTargetPage
{
    Q_OBJECT
public:
    // The sheet constructs this page even when it gets no tab because every access is a target, so
    // it can exist without a parent.
    explicit CTargetURL(CTargetSheet &sheet);
    void readSettings() override;
    bool canLeave() override;
    // Empty, so storing adds nothing for this page; CTargetSheet::result() takes the target
    // settings from the sheet's copies instead.
    void store() override {}
    // Can run while the page is out of the tabs: workingReplaced() asks only whether it was ever
    // shown, and adjusts the tabs afterwards.
    void showWorking() override;

private:
    TargetAddress input() const;
    void fill(int selectRow);

    QStandardItemModel *m_model = nullptr;
    EditingList *m_editing = nullptr;
    ServerColumns m_columns;
};

// Page 2 "集計グループ".
class CTargetSummary : public CTargetPage
{
    Q_OBJECT
public:
    explicit CTargetSummary(CTargetSheet &sheet);
    void readSettings() override;
    void store() override {}
    void showWorking() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(int selectRow);
    std::vector<int> selectedRows() const;
    void updateButtons();
    void newGroup();
    void editGroup();
    void copyGroup();
    void moveUp();
    void moveDown();
    void removeGroups();

    QStandardItemModel *m_model = nullptr;
};

// Page 3 "ローカルドメイン".
class CTargetDomain : public CTargetPage
{
    Q_OBJECT
public:
    explicit CTargetDomain(CTargetSheet &sheet);
    void readSettings() override;
    bool canLeave() override;
    void store() override;
    void showWorking() override;

private:
    void fill(int selectRow);

    EditingList *m_editing = nullptr;
};

// Page 4 "Total の設定".
class CTargetTotal : public CTargetPage
{
    Q_OBJECT
public:
    explicit CTargetTotal(CTargetSheet &sheet);
    void readSettings() override;
    void store() override;

private:
    void updateEnabling();
};

// Page 5 "カスタマイズ".
class CTargetFilter : public CTargetPage
{
    Q_OBJECT
public:
    explicit CTargetFilter(CTargetSheet &sheet);
    void readSettings() override;
    void store() override;
};

// Page 6 "その他".
class CTargetEtc : public CTargetPage
{
    Q_OBJECT
public:
    explicit CTargetEtc(CTargetSheet &sheet);
    void readSettings() override;
    void store() override;
};

} // namespace bv
