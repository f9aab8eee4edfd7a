/*
 * Builds the viewer's settings sheet and passes news between it and two of its pages. The
 * constructor fills the tabs in page order; setServerFlag() forwards a change to the server page,
 * and confirmed() lets the system page finish after the base class has stored the shown pages.
 */
#include "sheets/qt/SettingSheet.h"

#include "platform/TextCodec.h"
#include "platform/qt/QtText.h"
#include "settings/ProfileFile.h"
#include "sheets/SettingDialogs.h"
#include "sheets/SheetPages.h"
#include "sheets/qt/SettingPages.h"

namespace bv {

SheetPageMemory &CSettingSheet::pageMemory()
{
    // One object for all sheets of this class, so the page shown last is remembered after a sheet
    // is gone.
    static SheetPageMemory memory;
    return memory;
}

CSettingSheet::CSettingSheet(QWidget *owner, ViewerSheetContext context)
    : CSettingsSheetBase(owner, QString::fromUtf8("Brisvaneの設定"), pageMemory()),
      m_context(std::move(context))
{
    setObjectName(QStringLiteral("CSettingSheet"));
    m_serverFlag = settings().get(settings::viewer::Server) != 0;
    localDomainEditor = [](QWidget *parent, const RcString &pattern) -> std::optional<RcString> {
        CEditLocalDomain dialog(parent, pattern);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.pattern();
    };
    m_serverPage = new CSettingServer(*this);
    m_systemPage = new CSettingSystem(*this);
    // The position here is the page number and also picks the caption from kSettingPages, so both
    // must keep the same order.
    CSheetPage *pages[kSettingPageCount] = {
        new CSettingBase(*this),          m_serverPage,
        new CSettingLocal(*this),         new CSettingColor(*this),
        new CSettingManage(*this, false), new CSettingManage(*this, true),
        new CSettingHistory(*this),       m_systemPage,
    };
    for (int i = 0; i < kSettingPageCount; ++i)
        addPage(pages[i], QString::fromUtf8(kSettingPages[size_t(i)].caption));
}

CSettingSheet::~CSettingSheet() = default;

void CSettingSheet::setServerFlag(bool on)
{
    if (on == m_serverFlag)
        return;
    // Set before the call, so the server page finds the new value in serverFlag().
    m_serverFlag = on;
    m_serverPage->serverFlagChanged();
}

void CSettingSheet::confirmed()
{
    if (m_systemPage->wasShown())
        m_systemPage->afterConfirm();
}

} // namespace bv
