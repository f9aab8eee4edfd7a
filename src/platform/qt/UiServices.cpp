/*
 * Carries out the windows' requests for dialogs, clipboard and desktop opening through Qt, behind
 * one replaceable instance. Requests made through instance() reach the installed object if there
 * is one, else a real one held here; the free functions that copy text and open targets take the
 * same route, so a replacement catches them too. Code page 932 texts become QString here, while
 * file dialog names stay QString throughout. The dialog calls return only after the user has
 * answered.
 */
#include "platform/qt/UiServices.h"

#include "platform/qt/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>
#include <QUrl>

#include <memory>

namespace bv {

namespace {

// Not owned: the installed object must stay alive until another one or nullptr is installed.
UiServices *g_installed = nullptr;

QMessageBox::Icon qtIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::Error:
        return QMessageBox::Critical;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

UiServices &UiServices::instance()
{
    // Built on the first call, even while a replacement is installed, and kept until the program
    // exits.
    static QtUiServices real;
    return g_installed ? *g_installed : real;
}

void UiServices::install(UiServices *services)
{
    g_installed = services;
}

PromptAnswer QtUiServices::messageBox(QWidget *owner, const std::string &caption, PromptIcon icon,
                                      PromptButtons buttons, const std::string &text)
{
    QMessageBox box(qtIcon(icon), toQt(caption), toQt(text), QMessageBox::NoButton, owner);
    switch (buttons) {
    case PromptButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case PromptButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case PromptButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Escape and the window's close button count as the box's escape button: Ok when it stands
    // alone, No for YesNo, and Cancel where that button exists.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    default:
        return PromptAnswer::Cancel;
    }
}

std::unique_ptr<QFileDialog> makeOpenFilesDialog(QWidget *owner, const QString &caption,
                                                 const QString &directory, const QString &filter)
{
    auto dialog = std::make_unique<QFileDialog>(owner, caption, directory, filter);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Each filter shows its name alone: the patterns after it are what the files match.
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    return dialog;
}

QStringList QtUiServices::openFileNames(QWidget *owner, const QString &caption,
                                        const QString &directory, const QString &filter)
{
    std::unique_ptr<QFileDialog> dialog = makeOpenFilesDialog(owner, caption, directory, filter);
    // Cancelling gives an empty list, so callers need no separate flag.
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles();
}

QString QtUiServices::saveFileName(QWidget *owner, const QString &caption,
                                   const QString &suggestedPath, const QString &filter)
{
    // The caller asks about an existing file itself (through messageBox), so that the
    // question has the program's own words and tests can answer it.
    return QFileDialog::getSaveFileName(owner, caption, suggestedPath, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtUiServices::chooseFolder(QWidget *owner, const QString &caption, const QString &directory)
{
    // The result is an empty string when the user cancels.
    return QFileDialog::getExistingDirectory(owner, caption, directory);
}

std::optional<uint32_t> QtUiServices::chooseColor(QWidget *owner, uint32_t initial)
{
    // Red sits in the low byte: 0x7FFFFF splits into red 0xFF, green 0xFF and blue 0x7F. The top
    // byte is ignored, and the return below packs the bytes in the same order with the top byte
    // zero.
    QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    QColor chosen = QColorDialog::getColor(start, owner);
    // Cancelling yields an invalid colour. A chosen black is valid and returns 0, which the
    // optional keeps distinct from no choice.
    if (!chosen.isValid())
        return std::nullopt;
    return static_cast<uint32_t>(chosen.red()) | (static_cast<uint32_t>(chosen.green()) << 8) |
           (static_cast<uint32_t>(chosen.blue()) << 16);
}

void QtUiServices::setClipboardText(const std::string &cp932)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(toQt(cp932));
}

bool QtUiServices::openExternally(const std::string &cp932Target)
{
    QString target = toQt(cp932Target);
    QUrl url = QUrl::fromUserInput(target);
    if (!target.contains(QStringLiteral("://")) && !target.startsWith(QStringLiteral("mailto:")))
        url = QUrl::fromLocalFile(target);
    // The desktop opener is started without a shell; the target is one argument.
    return QDesktopServices::openUrl(url);
}

void copyTextToClipboard(const std::string &cp932)
{
    UiServices::instance().setClipboardText(cp932);
}

int openWithShell(QWidget *, const std::string &cp932Target, int browseWaitMs)
{
    if (!UiServices::instance().openExternally(cp932Target))
        return -1;
    // The sleep blocks the calling thread, so its windows do not repaint meanwhile. The test also
    // keeps a negative wait from turning into a huge unsigned one.
    if (browseWaitMs > 0)
        QThread::msleep(static_cast<unsigned long>(browseWaitMs));
    return 0;
}

void pumpMessages(QWidget *)
{
    // Event handlers run inside this call, so a click or a close may change state that the calling
    // loop is using.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace bv
