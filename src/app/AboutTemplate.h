#pragma once

#include "platform/DialogTemplate.h"

namespace bv {

// Dialog 100: the about box.
const DialogTemplate &aboutDialogTemplate();

} // namespace bv
