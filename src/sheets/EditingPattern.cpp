/*
 * Lets a page be left silently unless input is pending, and otherwise returns the user's answer.
 */
#include "sheets/EditingPattern.h"

#include "platform/TextCodec.h"

namespace bv {

bool confirmLeavingWithInput(const EditButtons &buttons, Prompter &prompter)
{
    if (!buttons.unapplied())
        return true;
    return prompter.askYesNo(sj("確認"),
                             sj("入力内容が設定に反映されていませんが、よろしいですか？"));
}

} // namespace bv
