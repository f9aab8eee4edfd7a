/*
 * Turns left-button drags on the strip into the pressed, dragged and released callbacks;
 * m_dragging links the three mouse handlers, and an unset callback is skipped.
 */
#include "viewer/qt/DividerStrip.h"

#include <QMouseEvent>

namespace bv {

DividerStrip::DividerStrip(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
    setObjectName(QStringLiteral("divider"));
}

// The strip itself moves with the divider, so an x relative to the strip would shift during a
// drag; the parent's x does not.
int DividerStrip::parentX(QMouseEvent *event) const
{
    return mapToParent(event->position().toPoint()).x();
}

void DividerStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Qt grabs the mouse for the widget under a pressed button until it is released.
    m_dragging = true;
    if (pressed)
        pressed(parentX(event));
    event->accept();
}

void DividerStrip::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton) && dragged)
        dragged(parentX(event));
    event->accept();
}

void DividerStrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        if (released)
            released();
    }
    event->accept();
}

} // namespace bv
