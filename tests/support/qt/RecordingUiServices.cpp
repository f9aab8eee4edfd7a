/*
 * Plays the user in file, folder and colour dialogs without showing one. Each function first notes
 * the call, then takes the oldest answer from its own queue, so a test must queue answers in the
 * order the dialogs will open. An empty queue still leaves the call recorded.
 */
#include "support/qt/RecordingUiServices.h"

namespace bv::test {

QStringList RecordingUiServices::openFileNames(QWidget *owner, const QString &caption,
                                               const QString &, const QString &filter)
{
    fileDialogCaptions.push_back(caption);
    fileDialogOwners.push_back(owner);
    // Only this dialog records its filter, while captions and owners are shared by all three file
    // and folder dialogs, so the indexes of these lists can differ.
    fileDialogFilters.push_back(filter);
    if (openAnswers.empty())
        return {};
    QStringList a = openAnswers.front();
    openAnswers.pop_front();
    return a;
}

QString RecordingUiServices::saveFileName(QWidget *owner, const QString &caption, const QString &,
                                          const QString &)
{
    fileDialogCaptions.push_back(caption);
    fileDialogOwners.push_back(owner);
    if (saveAnswers.empty())
        return {};
    QString a = saveAnswers.front();
    saveAnswers.pop_front();
    return a;
}

QString RecordingUiServices::chooseFolder(QWidget *owner, const QString &caption, const QString &)
{
    fileDialogCaptions.push_back(caption);
    fileDialogOwners.push_back(owner);
    if (folderAnswers.empty())
        return {};
    QString a = folderAnswers.front();
    folderAnswers.pop_front();
    return a;
}

std::optional<uint32_t> RecordingUiServices::chooseColor(QWidget *owner, uint32_t)
{
    colorDialogOwners.push_back(owner);
    if (colorAnswers.empty())
        return std::nullopt;
    auto a = colorAnswers.front();
    colorAnswers.pop_front();
    return a;
}

} // namespace bv::test
