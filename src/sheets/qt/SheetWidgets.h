#pragma once

#include "foundation/RcString.h"

#include <QString>

#include <cstdint>
#include <optional>

class QLineEdit;
class QWidget;

namespace bv {

// Small helpers of the settings pages' widgets.

// A field of an IPv4 address: four decimal numbers 0 … 255 separated by dots.
void prepareAddressField(QLineEdit *field);
void setAddressField(QLineEdit *field, uint32_t address);
// Nothing unless the text is exactly four numbers 0 … 255 (255.255.255.255 is an address here).
std::optional<uint32_t> addressFieldValue(const QLineEdit *field);

// An unsigned decimal number of a field; nothing for anything else.
std::optional<uint32_t> unsignedFieldValue(const QLineEdit *field);

// Code page 932 texts of the widgets.
RcString cp932(const QString &text);
QString shown(const RcString &text);

} // namespace bv
