#include "platform/Mnemonic.h"

#include <array>
#include <cctype>

namespace bv {

namespace {

char lower(char c)
{
    return char(std::tolower(static_cast<unsigned char>(c)));
}

// How many bytes at the end of the caption stand after its access key: a colon, an ellipsis,
// a closing parenthesis or a full stop, ASCII or full-width.
size_t closingLength(std::string_view text)
{
    static constexpr std::array<std::string_view, 6> kClosings = {"...", "…",  "：",
                                                                  ":",   "）", "。"};
    for (std::string_view closing : kClosings)
        if (text.size() >= closing.size() && text.substr(text.size() - closing.size()) == closing)
            return closing.size();
    return 0;
}

} // namespace

std::string mnemonicCaption(std::string_view caption, char key)
{
    std::string escaped;
    escaped.reserve(caption.size() + 4);
    for (char c : caption) {
        if (c == '&')
            escaped += '&';
        escaped += c;
    }
    if (key == 0)
        return escaped;
    // Bytes of multi-byte UTF-8 characters are all above 0x7F, so an ASCII letter found here
    // is a letter of the caption.
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (lower(escaped[i]) == lower(key))
            return escaped.insert(i, 1, '&');
    }
    const size_t at = escaped.size() - closingLength(escaped);
    const std::string mark =
        std::string("(&") + char(std::toupper(static_cast<unsigned char>(key))) + ")";
    return escaped.insert(at, mark);
}

} // namespace bv
