#pragma once

#include <QApplication>

#include <functional>

namespace bv {

// The program's QApplication. An allocation failure (FatalError, or std::bad_alloc from the
// standard library) must not unwind through Qt's event loops, which do not survive it: it is
// caught where the event was delivered and handed to the out-of-memory handler, which ends
// the loops itself.
class BrisvaneApplication : public QApplication
{
    Q_OBJECT
public:
    BrisvaneApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Run on an allocation failure inside event handling; nothing set: the message is shown
    // and the process ends.
    static void setOutOfMemoryHandler(std::function<void()> handler);
    static void outOfMemory();
};

// "メモリ不足のため処理を続行できません。プログラムを中断します。" with the caption "Brisvane" and
// an error icon, without an owner window.
void showOutOfMemoryMessage();

} // namespace bv
