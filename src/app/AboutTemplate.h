#pragma once

#include "platform/DialogTemplate.h"

namespace bv {

// The controls of dialog 100, the about box.
enum class AboutControl
{
    Ok = 1,
    Title = 1105,
    Version = 1107,
    SupportLabel = 1108,
    SupportLink = 1109,
    MailLabel = 1110,
    MailLink = 1111,
};

// Dialog 100: the about box.
const DialogTemplate &aboutDialogTemplate();

} // namespace bv
