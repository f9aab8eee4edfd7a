#include "support/qt/RecordingUiServices.h"

namespace bv::test {

PromptAnswer RecordingUiServices::messageBox(QWidget *, const std::string &caption, PromptIcon icon,
                                             PromptButtons buttons, const std::string &text)
{
    messages.push_back({caption, icon, buttons, text});
    if (!answers.empty()) {
        PromptAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    return buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel
               ? PromptAnswer::Yes
               : PromptAnswer::Ok;
}

QStringList RecordingUiServices::openFileNames(QWidget *, const QString &caption, const QString &,
                                               const QString &filter)
{
    fileDialogCaptions.push_back(caption);
    fileDialogFilters.push_back(filter);
    if (openAnswers.empty())
        return {};
    QStringList a = openAnswers.front();
    openAnswers.pop_front();
    return a;
}

QString RecordingUiServices::saveFileName(QWidget *, const QString &caption, const QString &,
                                          const QString &)
{
    fileDialogCaptions.push_back(caption);
    if (saveAnswers.empty())
        return {};
    QString a = saveAnswers.front();
    saveAnswers.pop_front();
    return a;
}

QString RecordingUiServices::chooseFolder(QWidget *, const QString &caption, const QString &)
{
    fileDialogCaptions.push_back(caption);
    if (folderAnswers.empty())
        return {};
    QString a = folderAnswers.front();
    folderAnswers.pop_front();
    return a;
}

std::optional<uint32_t> RecordingUiServices::chooseColor(QWidget *, uint32_t)
{
    if (colorAnswers.empty())
        return std::nullopt;
    auto a = colorAnswers.front();
    colorAnswers.pop_front();
    return a;
}

} // namespace bv::test
