#pragma once

#include "platform/TextCodec.h"
#include "platform/qt/DialogBuilder.h"
#include "platform/qt/QtText.h"

#include <QString>
#include <QWidget>

namespace bv::test {

// The code page 932 form of a UTF-8 text, as the windows show it.
inline QString cp(const char *utf8)
{
    return toQt(sj(utf8));
}

// The control of a window by its id, or null where it has none of that type.
template <typename T, typename E> T *find(const QWidget *w, E c)
{
    return control<T>(w, ctl(c));
}

} // namespace bv::test
