/*
 * Describes the progress and about dialogs as constant tables of control rows, each wrapped in a
 * template that is built on the first call and then shared by reference. Control numbers come from
 * enums through controlId, and the progress window finds its widgets by the same ProgressControl
 * values.
 */
#include "resources/DialogTemplate.h"

#include <iterator>

namespace bv {

namespace {

// The four numbers are x, y, width and height in pixels: the bar ends at 12 + 296 = 308, leaving
// 12 of the dialog's 320.
const ControlTemplate kProgressControls[] = {
    {controlId(ProgressControl::Text), ControlKind::Label, "ログファイルを読み込んでいます...", 12, 10, 296, 18, nullptr},
    {controlId(ProgressControl::Bar), ControlKind::ProgressBar, nullptr, 12, 34, 296, 18, nullptr},
    {controlId(ProgressControl::Abort), ControlKind::DefaultButton, "中止", 124, 62, 72, 26, nullptr},
};

const ControlTemplate kAboutControls[] = {
    {controlId(AboutControl::Title), ControlKind::Label, "Brisvane — アクセスログビューア", 64, 14, 260, 18, nullptr},
    {controlId(AboutControl::Version), ControlKind::Label, "Version", 64, 36, 260, 18, nullptr},
    {controlId(AboutControl::SupportLabel), ControlKind::Label, "サポート:", 64, 62, 70, 18, nullptr},
    {controlId(AboutControl::SupportLink), ControlKind::Link, "https://brisvane.example.org/", 136, 62, 200, 18, nullptr},
    {controlId(AboutControl::MailLabel), ControlKind::Label, "メール:", 64, 84, 70, 18, nullptr},
    {controlId(AboutControl::MailLink), ControlKind::Link, "support@brisvane.example.org", 136, 84, 200, 18, nullptr},
    {controlId(AboutControl::Ok), ControlKind::DefaultButton, "OK", 136, 118, 80, 26, nullptr},
};

} // namespace

const DialogTemplate &progressDialogTemplate()
{
    // The number 131 also becomes the progress dialog's object name.
    static const DialogTemplate t{131,
                                  "ログファイルの読み込み中...",
                                  320,
                                  100,
                                  kProgressControls,
                                  static_cast<int>(std::size(kProgressControls))};
    return t;
}

const DialogTemplate &aboutDialogTemplate()
{
    // The OK button is centred by hand, (352 - 80) / 2 = 136, so a new width means moving it too.
    static const DialogTemplate t{
        100, "Brisvaneについて", 352,
        156, kAboutControls,     static_cast<int>(std::size(kAboutControls))};
    return t;
}

} // namespace bv
