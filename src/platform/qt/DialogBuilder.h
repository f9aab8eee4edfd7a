#pragma once

#include "platform/DialogTemplate.h"

#include <QWidget>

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

} // namespace bv
