#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace bv {

// Code page 932 texts to and from the widgets' UTF-16.
QString toQt(std::string_view cp932);
std::string fromQt(const QString &text);
// A file name or path typed, chosen or dropped: characters code page 932 cannot hold are kept
// (see TextCodec.h), so the name still opens and comes back from the settings.
std::string fileNameFromQt(const QString &text);

} // namespace bv
