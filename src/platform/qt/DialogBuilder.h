#pragma once

#include "platform/DialogTemplate.h"

#include <QFont>
#include <QWidget>

#include <type_traits>

namespace bv {

// The font the templates' pixels are laid out for: a 12-pixel proportional Japanese UI font.
// A desktop's larger font would cut the texts of controls placed by pixels.
QFont dialogFont(const QFont &base);

// Creates the widgets of a dialog template on `parent`, in the dialog font and in the
// template's order (the Tab order): each gets its control number as object name ("1005"), its
// template rectangle, caption with its access key, and tool tip; labels name and focus their
// controls. For assistive tools, a control that no label names takes its tool tip (or a list
// its text) as name, and a control lying in a group box the group's title as description.
// Returns nothing; find controls with control<T>(parent, id).
void buildDialog(QWidget *parent, const DialogTemplate &dialog);

// Replaces the caption of a control built from a template, keeping its access key.
void setCaption(QWidget *control, const QString &caption);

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
