/*
 * Paints the icon with QPainter once per pixel size and gathers the pixmaps in one QIcon, from
 * which Qt picks a fitting size.
 */
#include "app/qt/ProgramIcon.h"

#include <QPainter>
#include <QPixmap>

namespace bv {

namespace {

// The same picture as packaging/brisvane.svg, on a 64-unit grid.
QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so the corners outside the page need this fill.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 2));
    p.setBrush(QColor(0xF8, 0xF8, 0xF4));
    p.drawRoundedRect(QRectF(9, 4, 46, 56), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1E, 0x5A, 0xA8));
    p.drawRect(QRectF(10, 5, 44, 12));
    p.setBrush(QColor(0x70, 0x80, 0x90));
    const double widths[] = {34, 26, 30, 20, 32};
    // Tops run 23, 30, 37, 44, 51; the last bar ends at 54, inside the page's 60.
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(16, 23 + i * 7, widths[i], 3));
    p.setBrush(QColor(0xD0, 0x30, 0x30));
    p.drawEllipse(QPointF(46, 50), 5, 5);
    return pixmap;
}

} // namespace

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(drawIcon(size));
    return icon;
}

} // namespace bv
