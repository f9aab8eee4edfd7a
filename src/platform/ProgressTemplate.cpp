#include "platform/DialogTemplate.h"

#include <iterator>

namespace bv {

namespace {

const ControlTemplate kProgressControls[] = {
    {1101, ControlKind::Label, "ログファイルを読み込んでいます...", 12, 10, 296, 18, nullptr},
    {1100, ControlKind::ProgressBar, nullptr, 12, 34, 296, 18, nullptr},
    {1118, ControlKind::DefaultButton, "中止", 124, 62, 72, 26, nullptr},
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
