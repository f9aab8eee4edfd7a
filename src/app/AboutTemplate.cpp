/*
 * Describes the about box as a constant table of controls, wrapped with its number, caption and
 * size in one shared template. The ids come from AboutControl, so the dialog code can look a built
 * control up again by the same enumerator.
 */
#include "app/AboutTemplate.h"

#include <iterator>

namespace bv {

namespace {

const ControlTemplate kAboutControls[] = {
    {controlId(AboutControl::Title), ControlKind::Label, "Brisvane — アクセスログビューア", 64, 14,
     260, 18, nullptr},
    {controlId(AboutControl::Version), ControlKind::Label, "Version", 64, 36, 260, 18, nullptr},
    {controlId(AboutControl::SupportLabel), ControlKind::Label, "サポート:", 64, 62, 70, 18,
     nullptr},
    {controlId(AboutControl::SupportLink), ControlKind::Link, "https://brisvane.example.org/", 136,
     62, 200, 18, nullptr},
    {controlId(AboutControl::MailLabel), ControlKind::Label, "メール:", 64, 84, 70, 18, nullptr},
    {controlId(AboutControl::MailLink), ControlKind::Link, "support@brisvane.example.org", 136, 84,
     200, 18, nullptr},
    {controlId(AboutControl::Ok), ControlKind::DefaultButton, "OK", 136, 118, 80, 26, nullptr},
};

} // namespace

const DialogTemplate &aboutDialogTemplate()
{
    // Built on the first call and kept for the rest of the run; the control count follows the
    // table.
    static const DialogTemplate t{
        100, "Brisvaneについて", 352,
        156, kAboutControls,     static_cast<int>(std::size(kAboutControls))};
    return t;
}

} // namespace bv
