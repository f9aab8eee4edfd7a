/*
 * Keeps one shared pair of dotted pens, made on demand and made again if requested after deletion.
 */
#include "platform/qt/FocusPens.h"

#include <memory>

namespace bv {

namespace {

std::unique_ptr<FocusPens> &pens()
{
    static std::unique_ptr<FocusPens> instance;
    return instance;
}

QPen alternateDotPen(const QColor &color)
{
    QPen pen(color, 1);
    pen.setCosmetic(true);
    pen.setDashPattern({1.0, 1.0});
    // A square cap would lengthen each one-pixel dash and fill the gap after it.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

void createFocusPens()
{
    if (!pens())
        pens() = std::make_unique<FocusPens>(
            FocusPens{alternateDotPen(QColor(0xFF, 0xFF, 0x7F)), alternateDotPen(Qt::black)});
}

void deleteFocusPens()
{
    // References handed out by focusPens() dangle from here on.
    pens().reset();
}

const FocusPens &focusPens()
{
    createFocusPens();
    return *pens();
}

} // namespace bv
