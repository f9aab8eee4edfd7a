/*
 * Turns the text of line edits into addresses, numbers and code page 932 strings, and back. The
 * number and address readers return nothing for text that is not a complete value.
 */
#include "sheets/qt/SheetWidgets.h"

#include "platform/Inet.h"
#include "platform/qt/QtText.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace bv {

void prepareAddressField(QLineEdit *field)
{
    field->setInputMask(QString());
    field->setMaxLength(15);
    // Matches half-typed text too, such as "10." or an empty field; it also lets 999 through, so
    // addressFieldValue() checks the range.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,3}(\\.\\d{0,3}){0,3})?$"));
    field->setValidator(new QRegularExpressionValidator(pattern, field));
}

void setAddressField(QLineEdit *field, uint32_t address)
{
    field->setText(QString::fromLatin1(dottedQuad(address).c_str()));
}

std::optional<uint32_t> addressFieldValue(const QLineEdit *field)
{
    const QStringList parts = field->text().trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    uint32_t address = 0;
    for (const QString &part : parts) {
        bool ok = false;
        const uint value = part.toUInt(&ok, 10);
        if (!ok || part.isEmpty() || value > 255)
            return std::nullopt;
        // The first number ends in the top byte: the parts 1, 2, 3 and 4 give 0x01020304.
        address = (address << 8) | value;
    }
    return address;
}

std::optional<uint32_t> unsignedFieldValue(const QLineEdit *field)
{
    const QString text = field->text().trimmed();
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 10);
    // toULongLong() accepts a leading plus sign, which is refused here. The 64-bit value is
    // compared with the limit before the cast, so 4294967296 gives nothing rather than 0.
    if (!ok || text.isEmpty() || text.startsWith(QLatin1Char('+')) || value > 0xFFFFFFFFull)
        return std::nullopt;
    return uint32_t(value);
}

RcString cp932(const QString &text)
{
    return RcString(fromQt(text));
}

QString shown(const RcString &text)
{
    return toQt(text.view());
}

} // namespace bv
