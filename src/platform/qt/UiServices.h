#pragma once

#include "platform/Prompter.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QFileDialog;
class QWidget;

namespace bv {

// Everything modal or outside the window that the windows use: message boxes, file dialogs,
// the colour chooser, the clipboard and the shell. Windows reach these only through here, so
// window tests replace them with a recording double.
class UiServices
{
public:
    virtual ~UiServices() = default;

    // Texts are code page 932.
    virtual PromptAnswer messageBox(QWidget *owner, const std::string &caption, PromptIcon icon,
                                    PromptButtons buttons, const std::string &text) = 0;
    // File dialogs take and give Unicode file names (Qt's own). The save dialog does not ask
    // about an existing file: its caller does.
    virtual QStringList openFileNames(QWidget *owner, const QString &caption,
                                      const QString &directory, const QString &filter) = 0;
    virtual QString saveFileName(QWidget *owner, const QString &caption,
                                 const QString &suggestedPath, const QString &filter) = 0;
    virtual QString chooseFolder(QWidget *owner, const QString &caption,
                                 const QString &directory) = 0;
    // Colours as 0x00BBGGRR; nothing when the user cancels.
    virtual std::optional<uint32_t> chooseColor(QWidget *owner, uint32_t initial) = 0;
    virtual void setClipboardText(const std::string &cp932) = 0;
    // Opens a URL or file with the desktop's default application; false on failure.
    virtual bool openExternally(const std::string &cp932Target) = 0;

    // The process-wide instance (the real one unless a test installed a double).
    static UiServices &instance();
    static void install(UiServices *services); // nullptr restores the real one
};

// The real services, over Qt's dialogs, QClipboard and the desktop opener.
class QtUiServices : public UiServices
{
public:
    PromptAnswer messageBox(QWidget *owner, const std::string &caption, PromptIcon icon,
                            PromptButtons buttons, const std::string &text) override;
    QStringList openFileNames(QWidget *owner, const QString &caption, const QString &directory,
                              const QString &filter) override;
    QString saveFileName(QWidget *owner, const QString &caption, const QString &suggestedPath,
                         const QString &filter) override;
    QString chooseFolder(QWidget *owner, const QString &caption, const QString &directory) override;
    std::optional<uint32_t> chooseColor(QWidget *owner, uint32_t initial) override;
    void setClipboardText(const std::string &cp932) override;
    bool openExternally(const std::string &cp932Target) override;
};

// The core's message boxes shown over one window.
class QtPrompter : public Prompter
{
public:
    explicit QtPrompter(QWidget *owner) : m_owner(owner) {}
    PromptAnswer ask(const std::string &caption, PromptIcon icon, PromptButtons buttons,
                     const std::string &text) override
    {
        return UiServices::instance().messageBox(m_owner, caption, icon, buttons, text);
    }

private:
    QWidget *m_owner;
};

// The open dialog of several existing files. A filter is "name (patterns)": the dialog shows
// the name alone, so "Log files(*.log) (*.log)" reads "Log files(*.log)".
std::unique_ptr<QFileDialog> makeOpenFilesDialog(QWidget *owner, const QString &caption,
                                                 const QString &directory, const QString &filter);

// Puts a code page 932 text on the clipboard as plain text.
void copyTextToClipboard(const std::string &cp932);
// Opens a file or URL with the desktop; on success waits `browseWaitMs` (negative: no wait)
// and returns 0, else -1.
int openWithShell(QWidget *owner, const std::string &cp932Target, int browseWaitMs);
// Lets pending events of the application through without waiting (long loops call it).
void pumpMessages(QWidget *window);

} // namespace bv
