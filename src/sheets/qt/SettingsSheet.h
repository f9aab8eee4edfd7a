#pragma once

#include "platform/DialogTemplate.h"
#include "platform/qt/UiServices.h"
#include "sheets/SheetPages.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class QTabWidget;

namespace bv {

class CSettingsSheetBase;

// One page of a settings sheet, built from its dialog template. A page reads its settings
// when it is first shown, may refuse to be left, and stores what it shows when the sheet ends
// with OK (only pages that were shown store anything).
class CSheetPage : public QWidget
{
    Q_OBJECT
public:
    CSheetPage(const DialogTemplate &dialog, QWidget *parent = nullptr);

    // Once, before the page is first shown.
    virtual void readSettings() = 0;
    // Leaving the page (another tab, or OK): false keeps it. Pages with an editing list ask
    // about unapplied input here.
    virtual bool canLeave() { return true; }
    // OK: the page's controls into the settings.
    virtual void store() = 0;

    bool wasShown() const { return m_shown; }
    // Reads the settings unless that was done.
    void prepare();

protected:
    // Message boxes over the sheet.
    Prompter &prompter() { return m_prompter; }
    CSettingsSheetBase *sheet() const;

private:
    QtPrompter m_prompter;
    bool m_shown = false;
};

// The frame both settings sheets share: the pages as tabs (captions from their templates or
// given), OK and Cancel, no Apply, and "情報" (also F1) opening the about box. The tab shown last
// is kept in the sheet class's page memory for the rest of the run.
class CSettingsSheetBase : public QDialog
{
    Q_OBJECT
public:
    CSettingsSheetBase(QWidget *owner, const QString &caption, SheetPageMemory &memory);
    ~CSettingsSheetBase() override;

    void addPage(CSheetPage *page, const QString &caption);
    // For pages that come and go while the sheet is open.
    void insertPage(int index, CSheetPage *page, const QString &caption);
    void removePage(CSheetPage *page);
    int pageCount() const;
    CSheetPage *page(int index) const;
    int currentPage() const;
    // Shows a page, after the current one allowed leaving it; false when it refused.
    bool showPage(int index);

    // Shows the requested page (-1: the one shown last in this run) without running the sheet.
    void start(int startPage);
    // start, then runs modally.
    int run(int startPage);

    // What "情報" shows (the program installs its about box).
    static void setHelpHandler(std::function<void(QWidget *)> handler);

    void accept() override;

protected:
    // After every shown page stored its settings on OK.
    virtual void confirmed() {}

private:
    void tabChanged(int index);

    QTabWidget *m_tabs = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_help = nullptr;
    SheetPageMemory &m_memory;
    std::vector<CSheetPage *> m_pages;
    int m_current = -1;
    bool m_reverting = false;
};

} // namespace bv
