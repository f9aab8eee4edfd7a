/*
 * Stops allocation failures at event delivery and passes them to one replaceable handler, which
 * lives outside the application object so that static calls reach it. Without a handler, the
 * message is shown and the process ends.
 */
#include "app/qt/Application.h"

#include "foundation/FatalError.h"
#include "platform/TextCodec.h"
#include "platform/qt/UiServices.h"

#include <cstdlib>
#include <new>

namespace bv {

namespace {

std::function<void()> &outOfMemoryHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

BrisvaneApplication::BrisvaneApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool BrisvaneApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (FatalError) {
        outOfMemory();
    } catch (const std::bad_alloc &) {
        outOfMemory();
    }
    // Reached only after a caught failure: the event counts as not handled and the loop goes on to
    // its end.
    return false;
}

void BrisvaneApplication::setOutOfMemoryHandler(std::function<void()> handler)
{
    outOfMemoryHandler() = std::move(handler);
}

void BrisvaneApplication::outOfMemory()
{
    if (outOfMemoryHandler()) {
        outOfMemoryHandler()();
        return;
    }
    showOutOfMemoryMessage();
    // Skips destructors and exit handlers, which might allocate again.
    std::_Exit(EXIT_FAILURE);
}

void showOutOfMemoryMessage()
{
    UiServices::instance().messageBox(
        nullptr, "Brisvane", PromptIcon::Error, PromptButtons::Ok,
        sj("メモリ不足のため処理を続行できません。プログラムを中断します。"));
}

} // namespace bv
