#pragma once

#include "sheets/PastLogDialog.h"

#include <QDialog>

#include <functional>

class QButtonGroup;

namespace bv {

class ProfileFile;

// Dialog 155 "過去ログの追加表示": which past logs to add. OK writes the choice to section
// OldLog; the viewer then adds them.
class CPastLogDialog : public QDialog
{
    Q_OBJECT
public:
    // `openPastLogSettings` opens the settings sheet on the past-log page; true when confirmed.
    CPastLogDialog(QWidget *owner, ProfileFile &viewerSettings,
                   std::function<bool()> openPastLogSettings, int64_t now);

    const PastLogDialogRules &rules() const { return m_rules; }
    void accept() override;

private:
    void showRules();
    void choose(int type);

    ProfileFile &m_settings;
    std::function<bool()> m_openSettings;
    PastLogDialogRules m_rules;
    QButtonGroup *m_types = nullptr;
};

} // namespace bv
