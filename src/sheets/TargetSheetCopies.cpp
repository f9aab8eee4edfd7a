#include "sheets/TargetSheetCopies.h"

#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"

#include <utility>

namespace bv {

namespace {

// Section Default read as if it were a log that keeps its own settings there.
TargetSettings readDefaultSection(const ProfileFile &file)
{
    TargetSettings s = loadTargetSettings(file, RcString(kDefaultSection), true);
    s.useDefault = true;
    s.rebuildSets();
    return s;
}

} // namespace

void saveCommonTargetSettings(ProfileFile &file, const TargetSettings &settings)
{
    TargetSettings common = settings;
    common.useDefault = true;
    // Saved under the section's own name, every key lands in section Default (its Default
    // key is 1 already in the built-in file).
    saveTargetSettings(file, RcString(kDefaultSection), common);
}

TargetSheetCopies::TargetSheetCopies(ProfileFile &file, RcString logName,
                                     const TargetSettings &current)
    : m_file(file), m_logName(std::move(logName)), m_working(current)
{
    if (current.useDefault) {
        m_common = current;
        m_own = m_logName.empty() ? current : loadTargetSettings(file, m_logName, true);
    } else {
        m_own = current;
        m_common = readDefaultSection(file);
    }
    m_common.useDefault = true;
    m_own.useDefault = false;
    m_working.rebuildSets();
}

TargetSettings TargetSheetCopies::readCommon() const
{
    return readDefaultSection(m_file);
}

void TargetSheetCopies::storeChecks(const BaseChecks &shown)
{
    m_working.all = shown.all;
    m_working.dir = shown.dir;
    m_working.noExt = shown.noExt;
}

void TargetSheetCopies::useOwn(const BaseChecks &shown)
{
    if (!usesCommon())
        return;
    storeChecks(shown);
    m_common = m_working;
    m_working = m_own;
    m_working.useDefault = false;
    m_working.rebuildSets();
}

void TargetSheetCopies::useCommon(const BaseChecks &shown)
{
    if (usesCommon())
        return;
    storeChecks(shown);
    m_own = m_working;
    m_working = m_common;
    m_working.useDefault = true;
    m_working.rebuildSets();
}

void TargetSheetCopies::registerAsCommon(const BaseChecks &shown, Prompter &prompter)
{
    storeChecks(shown);
    saveCommonTargetSettings(m_file, m_working);
    m_common = m_working;
    m_common.useDefault = true;
    // The window takes this over even if the user cancels; a Yes below changes what it is.
    m_applied = m_working;
    if (prompter.askYesNo(sj("Quenmark"),
                          sj("使用する設定を「システムの共通設定」に切り替えますか？"))) {
        useCommon(shown);
        m_applied = m_working;
    }
}

void TargetSheetCopies::copyCommon()
{
    m_working = readCommon();
    m_working.useDefault = false;
    m_working.rebuildSets();
}

std::optional<TargetSettings> TargetSheetCopies::outcome(bool confirmed) const
{
    if (confirmed)
        return m_working;
    return m_applied;
}

} // namespace bv
