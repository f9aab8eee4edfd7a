#pragma once

#include "stats/TargetSheetPort.h"

#include <functional>

class QWidget;

namespace bv {

class CEditSummaryGroup;
class CTargetSheet;
class ProfileFile;

// The statistics window's settings sheet and summary group editor over the window that opens
// them: what the program hands the statistics window as its TargetSheetPort.
class TargetSheetLauncher : public TargetSheetPort
{
public:
    TargetSheetLauncher(QWidget *owner, ProfileFile &settings);

    TargetSheetResult openTargetSheet(const TargetSheetRequest &request) override;
    std::optional<SummaryGroup> editSummaryGroup(const SummaryGroup &group,
                                                 const std::vector<RcString> &servers) override;

    // How the modal windows run (tests); default: their own loops.
    std::function<int(CTargetSheet &, int tab)> runSheet;
    std::function<int(CEditSummaryGroup &)> runEditor;

private:
    QWidget *m_owner;
    ProfileFile &m_settings;
};

} // namespace bv
