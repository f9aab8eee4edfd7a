#pragma once

#include "foundation/RcString.h"
#include "stats/TargetSettings.h"

#include <optional>

namespace bv {

class ProfileFile;
class Prompter;

// The three check boxes of page 0 as the page shows them.
struct BaseChecks
{
    bool all = false;
    bool dir = true;
    bool noExt = false;
};

// The three copies of the target settings while the statistics settings sheet is open: the
// common settings (section Default), the log's own settings (its section) and the working
// copy that pages 0 to 3 edit, which is one of the other two with the flag that selects it.
// Switching between them keeps the edits of each; registering the working copy as the common
// settings writes section Default at once and sets the applied flag, so that the statistics
// window takes the settings over even when the sheet is cancelled afterwards.
class TargetSheetCopies
{
public:
    // `current` is the log's settings as the statistics window holds them; the copy it
    // stands for is taken from it, the other one is read from the file.
    TargetSheetCopies(ProfileFile &file, RcString logName, const TargetSettings &current);

    TargetSettings &working() { return m_working; }
    const TargetSettings &working() const { return m_working; }
    const TargetSettings &common() const { return m_common; }
    const TargetSettings &own() const { return m_own; }
    bool usesCommon() const { return m_working.useDefault; }
    const RcString &logName() const { return m_logName; }

    // Page 0's check boxes into the working copy (before a switch, and on OK).
    void storeChecks(const BaseChecks &shown);
    BaseChecks checks() const { return {m_working.all, m_working.dir, m_working.noExt}; }

    // 1127 "ログファイル毎の個別設定": the working copy becomes the common copy and the own
    // copy is worked on. Nothing happens when the own settings are used already.
    void useOwn(const BaseChecks &shown);
    // 1128 "システムの共通設定": the reverse.
    void useCommon(const BaseChecks &shown);
    // 1116 and 1117 are enabled only while the own settings are used.
    bool commonButtonsEnabled() const { return !usesCommon(); }

    // 1116 "共通設定として登録": the working copy (with the shown check boxes) is written as
    // the common settings and becomes the common copy; the applied flag is set; the user is
    // asked whether to switch to the common settings. What the window takes over after a
    // Cancel is the state right after this step, not later edits.
    void registerAsCommon(const BaseChecks &shown, Prompter &prompter);
    // 1117 "共通設定をコピー": the working copy becomes the common settings read from the file,
    // with the own settings still selected.
    void copyCommon();

    bool applied() const { return m_applied.has_value(); }

    // What the statistics window takes over when the sheet ends: the working copy after OK,
    // the state registered last after Cancel with the applied flag, else nothing.
    std::optional<TargetSettings> outcome(bool confirmed) const;

private:
    TargetSettings readCommon() const;

    ProfileFile &m_file;
    RcString m_logName;
    TargetSettings m_common;
    TargetSettings m_own;
    TargetSettings m_working;
    std::optional<TargetSettings> m_applied;
};

// Writes `settings` (flag aside) as the common settings of section Default.
void saveCommonTargetSettings(ProfileFile &file, const TargetSettings &settings);

} // namespace bv
