// libFuzzer target for the URL text decoder and the wildcard matcher: any bytes must decode
// without reading or writing outside the buffers, never grow past the 1,022-byte cut, and
// match or check as a pattern without crashing.
#include "foundation/JapaneseEncoding.h"
#include "foundation/UrlDecode.h"
#include "foundation/Wildcard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string_view input(reinterpret_cast<const char *>(data), size);

    bv::RcString decoded = bv::decodeUrlText(input);
    bv::RcString unescaped = bv::unescapeUrlText(input);
    if (decoded.size() > bv::UrlTextLimit || unescaped.size() > bv::UrlTextLimit ||
        decoded.size() > size || unescaped.size() > size)
        std::abort();

    // The steps on their own, on an exact-size copy so that the sanitizer sees any overrun.
    std::string copy(input);
    if (bv::decodeSegment(copy.data(), copy.size()) > size)
        std::abort();
    copy.assign(input);
    if (bv::decodeUrlSegments(copy.data(), copy.size()) > size)
        std::abort();
    copy.assign(input);
    bv::eucToShiftJis(copy.data(), copy.size());
    copy.assign(input);
    bv::jisToShiftJis(copy.data(), copy.size());
    bv::detectJapaneseEncoding(input);

    // First byte splits the rest into pattern and text.
    if (size > 0) {
        size_t split = data[0] % size;
        std::string_view rest = input.substr(1);
        std::string_view pattern = rest.substr(0, std::min(split, rest.size()));
        std::string_view text = rest.substr(pattern.size());
        int match = bv::wildcardMatch(pattern, text);
        int check = bv::wildcardCheck(pattern);
        if (match < -3 || match > 1 || check < -3 || check > 1)
            std::abort();
        // A valid pattern never makes the matcher report an error.
        if (check >= 0 && match < 0)
            std::abort();
        bv::wildcardErrorText(match);
    }
    return 0;
}
