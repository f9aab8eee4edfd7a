/*
 * Replaces a plain label with one that looks like a link and opens its target through a shared,
 * exchangeable function. A press arms the link, and a release inside it opens the target with the
 * link's window as owner.
 */
#include "app/qt/HyperlinkStatic.h"

#include "platform/qt/QtText.h"
#include "platform/qt/UiServices.h"

#include <QMouseEvent>

namespace bv {

namespace {

std::function<void(QWidget *, const QString &)> &opener()
{
    static std::function<void(QWidget *, const QString &)> open =
        [](QWidget *owner, const QString &target) { openWithShell(owner, fromQt(target), 0); };
    return open;
}

} // namespace

HyperlinkStatic::HyperlinkStatic(QLabel *replaced, const QString &prefix)
    : QLabel(replaced->text(), replaced->parentWidget()), m_prefix(prefix)
{
    setObjectName(replaced->objectName());
    setGeometry(replaced->geometry());
    setTextFormat(Qt::PlainText);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(p);
    // The parent's font is the base, so only the underline sets the link apart from its
    // neighbours.
    QFont f = replaced->parentWidget() ? replaced->parentWidget()->font() : font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
}

void HyperlinkStatic::setOpener(std::function<void(QWidget *, const QString &)> open)
{
    opener() = std::move(open);
}

void HyperlinkStatic::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QLabel::mousePressEvent(event);
}

void HyperlinkStatic::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the pressed widget even when the pointer has left it, so dragging
    // off cancels the click.
    const bool inside = rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton && m_pressed && inside)
        opener()(window(), target());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
}

HyperlinkStatic *makeHyperlink(QLabel *label, const QString &prefix)
{
    auto *link = new HyperlinkStatic(label, prefix);
    // The old label lives on until the event loop deletes it; without its name, a lookup by object
    // name finds the link instead.
    label->setObjectName(QString());
    label->hide();
    label->deleteLater();
    // A child added to a parent already on the screen stays hidden until shown.
    link->show();
    return link;
}

} // namespace bv
