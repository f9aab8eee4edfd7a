/*
 * Runs the statistics settings sheet and the summary group editor modally for the statistics
 * window. Both entry points build the dialog on the stack, run it through the replaceable hook or
 * its own loop, and return its answer by value.
 */
#include "sheets/qt/TargetSheetLauncher.h"

#include "sheets/qt/EditSummaryGroup.h"
#include "sheets/qt/TargetSheet.h"

namespace bv {

TargetSheetLauncher::TargetSheetLauncher(QWidget *owner, ProfileFile &settings)
    : m_owner(owner), m_settings(settings)
{
}

TargetSheetResult TargetSheetLauncher::openTargetSheet(const TargetSheetRequest &request)
{
    CTargetSheet sheet(m_owner, m_settings, request);
    // Replaces the editor the sheet's constructor installed, so that runEditor also governs groups
    // edited from inside the sheet.
    sheet.groupEditor =
        [this](QWidget *parent, const SummaryGroup &group,
               const std::vector<RcString> &servers) -> std::optional<SummaryGroup> {
        CEditSummaryGroup dialog(parent, group, servers);
        const int result = runEditor ? runEditor(dialog) : dialog.exec();
        if (result != QDialog::Accepted)
            return std::nullopt;
        return dialog.group();
    };
    sheet.open(request.startPage, runSheet);
    return sheet.result();
}

std::optional<SummaryGroup>
TargetSheetLauncher::editSummaryGroup(const SummaryGroup &group,
                                      const std::vector<RcString> &servers)
{
    CEditSummaryGroup dialog(m_owner, group, servers);
    const int result = runEditor ? runEditor(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return std::nullopt;
    return dialog.group();
}

} // namespace bv
