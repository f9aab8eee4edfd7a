/*
 * Describes the progress dialog as constant data: a text, a bar and an abort button. The accessor
 * returns a reference to a single static template that points into the control array, so callers
 * may keep it for the life of the process.
 */
#include "platform/DialogTemplate.h"

#include <iterator>

namespace bv {

namespace {

const ControlTemplate kProgressControls[] = {
    {controlId(ProgressControl::Text), ControlKind::Label, "ログファイルを読み込んでいます...", 12,
     10, 296, 18, nullptr},
    {controlId(ProgressControl::Bar), ControlKind::ProgressBar, nullptr, 12, 34, 296, 18, nullptr},
    {controlId(ProgressControl::Abort), ControlKind::DefaultButton, "中止", 124, 62, 72, 26,
     nullptr},
};

} // namespace

const DialogTemplate &progressDialogTemplate()
{
    static const DialogTemplate t{131,
                                  "ログファイルの読み込み中...",
                                  320,
                                  100,
                                  kProgressControls,
                                  static_cast<int>(std::size(kProgressControls))};
    return t;
}

} // namespace bv
