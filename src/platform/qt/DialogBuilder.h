#pragma once

#include "platform/DialogTemplate.h"

#include <QWidget>

#include <type_traits>

namespace bv {

// Creates the widgets of a dialog template on `parent`: each gets its control number as object
// name ("1005"), its template rectangle, text and tool tip. Returns nothing; find controls with
// control<T>(parent, id).
void buildDialog(QWidget *parent, const DialogTemplate &dialog);

// The widget for a control number, or nullptr.
template <typename T> T *control(const QWidget *parent, int id)
{
    return parent->findChild<T *>(QString::number(id));
}

// The same by a window's named control (an enum whose values are the control numbers).
template <typename T, typename Id>
requires std::is_enum_v<Id> T *control(const QWidget *parent, Id id)
{
    return control<T>(parent, static_cast<int>(id));
}

} // namespace bv
