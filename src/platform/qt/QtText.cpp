/*
 * Converts between code page 932 bytes and QString, with UTF-16 as the step between.
 */
#include "platform/qt/QtText.h"

#include "platform/TextCodec.h"

namespace bv {

QString toQt(std::string_view cp932)
{
    std::u16string wide = cp932ToUtf16(cp932);
    // fromUtf16 copies the characters, so the result outlives `wide`.
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string fromQt(const QString &text)
{
    // The view borrows the QString's buffer and must not be kept beyond this call.
    return utf16ToCp932(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()),
                                            static_cast<size_t>(text.size())));
}

std::string fileNameFromQt(const QString &text)
{
    return utf16ToCp932Name(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()),
                                                static_cast<size_t>(text.size())));
}

} // namespace bv
