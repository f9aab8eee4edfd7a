#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace bv {

// Code page 932 texts to and from the widgets' UTF-16.
QString toQt(std::string_view cp932);
std::string fromQt(const QString &text);

} // namespace bv
