/*
 * Asks the user, once per service object, what to change after a look-up worker has failed, and
 * puts an accepted change into the viewer settings. The offer depends on the current mode:
 * exclusive look-ups first, or no look-up threads when exclusive mode is already on.
 */
#include "hosts/Hosts.h"

#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "settings/ProfileFile.h"

namespace bv {

void Hosts::askAfterWorkerFailure(Prompter &prompter, ProfileFile &viewerSettings)
{
    // The flag is set before the box opens, so a second call returns at once, even after a No.
    if (m_failureAsked.exchange(true))
        return;
    const char *caption = sj("Brisvane - 異常終了");
    const char *restart = sj("設定を変更しました。\nBrisvaneを再起動してください。");
    if (exclusive()) {
        PromptAnswer a =
            prompter.ask(caption, PromptIcon::Error, PromptButtons::YesNo,
                         sj("Brisvaneのホスト名照会スレッドが異常終了しました。\n"
                            "ホスト名照会スレッドを起動しないように設定を変更しますか？"));
        if (a != PromptAnswer::Yes)
            return;
        viewerSettings.put(settings::viewer::ThreadCount, 0);
        prompter.ask("Brisvane", PromptIcon::Information, PromptButtons::Ok, restart);
    } else {
        PromptAnswer a = prompter.ask(
            caption, PromptIcon::Error, PromptButtons::YesNo,
            sj("Brisvaneのホスト名照会スレッドが異常終了しました。\n"
               "ホスト名の照会を排他的に実行すれば、異常終了を回避できる場合があります。\n"
               "設定を変更しますか？"));
        if (a != PromptAnswer::Yes)
            return;
        viewerSettings.put(settings::viewer::LockQuery, 1);
        // Switches the running service over too; the thread count in the other branch is only
        // stored.
        setExclusive(true);
        prompter.ask("Brisvane", PromptIcon::Information, PromptButtons::Ok, restart);
    }
}

} // namespace bv
