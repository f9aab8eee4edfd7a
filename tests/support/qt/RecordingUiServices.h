#pragma once

#include "platform/qt/UiServices.h"
#include "support/Recording.h"

#include <deque>
#include <string>
#include <vector>

namespace bv::test {

// Records every message box (as RecordingPrompter does: `messages`, `answers`), dialog with
// the window it was opened over, clipboard text and opened target, and answers the file
// dialogs and the colour chooser from queues (cancelled when empty).
class RecordingUiServices : public UiServices, public RecordingPrompter
{
public:
    std::vector<QString> fileDialogCaptions;
    std::vector<const QWidget *> fileDialogOwners; // the owner each file or folder dialog got
    std::vector<const QWidget *> colorDialogOwners;
    std::vector<QString> fileDialogFilters;
    std::deque<QStringList> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<QString> folderAnswers;
    std::deque<std::optional<uint32_t>> colorAnswers;
    std::vector<std::string> clipboard;
    std::vector<std::string> opened;
    bool openSucceeds = true;

    RecordingUiServices() { UiServices::install(this); }
    ~RecordingUiServices() override { UiServices::install(nullptr); }

    PromptAnswer messageBox(QWidget *, const std::string &caption, PromptIcon icon,
                            PromptButtons buttons, const std::string &text) override
    {
        return ask(caption, icon, buttons, text);
    }
    QStringList openFileNames(QWidget *owner, const QString &caption, const QString &,
                              const QString &) override;
    QString saveFileName(QWidget *owner, const QString &caption, const QString &,
                         const QString &) override;
    QString chooseFolder(QWidget *owner, const QString &caption, const QString &) override;
    std::optional<uint32_t> chooseColor(QWidget *owner, uint32_t) override;
    void setClipboardText(const std::string &cp932) override { clipboard.push_back(cp932); }
    bool openExternally(const std::string &target) override
    {
        opened.push_back(target);
        return openSucceeds;
    }
};

} // namespace bv::test
