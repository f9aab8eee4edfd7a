#include "logs/LogRecord.h"

namespace bv {

bool operator==(const LogRecord &a, const LogRecord &b)
{
    const bool sameHost = (a.hostName.empty() && b.hostName.empty()) ? a.address == b.address
                                                                     : a.hostName == b.hostName;
    return sameHost && a.server == b.server && a.user == b.user && a.dateTime == b.dateTime &&
           a.protocol == b.protocol && a.request == b.request && a.status == b.status &&
           a.size == b.size && a.referer == b.referer && a.agent == b.agent && a.ratio == b.ratio;
}

int monthFromName(const char *m)
{
    // Compared byte by byte, so a shorter NUL-terminated text is never read past its end.
    auto is = [m](char b, char c) { return m[1] == b && m[2] == c; };
    switch (m[0]) {
    case 'J':
        return is('a', 'n') ? 1 : is('u', 'n') ? 6 : is('u', 'l') ? 7 : 0;
    case 'F':
        return is('e', 'b') ? 2 : 0;
    case 'M':
        return is('a', 'r') ? 3 : is('a', 'y') ? 5 : 0;
    case 'A':
        return is('p', 'r') ? 4 : is('u', 'g') ? 8 : 0;
    case 'S':
        return is('e', 'p') ? 9 : 0;
    case 'O':
        return is('c', 't') ? 10 : 0;
    case 'N':
        return is('o', 'v') ? 11 : 0;
    case 'D':
        return is('e', 'c') ? 12 : 0;
    default:
        return 0;
    }
}

std::string_view requestWord(std::string_view request, int n)
{
    // Words end at blanks and controls; a blank is one of them, so the words' separators are
    // skipped whole.
    const auto delimiter = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    size_t i = 0;
    for (int index = 0;; ++index) {
        while (i < request.size() && delimiter(request[i]))
            ++i;
        const size_t start = i;
        while (i < request.size() && !delimiter(request[i]))
            ++i;
        if (index == n)
            return request.substr(start, i - start);
        if (i >= request.size())
            return {};
    }
}

std::string_view requestPath(std::string_view request)
{
    // A word holds no byte below 0x21, so no NUL either: this cuts where spanBefore("?#") does.
    // A loop: find_first_of would call memchr once per byte.
    const std::string_view url = requestWord(request, 1);
    size_t i = 0;
    while (i < url.size() && url[i] != '?' && url[i] != '#')
        ++i;
    return url.substr(0, i);
}

std::string_view requestQuery(std::string_view request)
{
    const std::string_view url = requestWord(request, 1);
    const size_t mark = url.find('?');
    return mark == std::string_view::npos ? std::string_view() : url.substr(mark + 1);
}

} // namespace bv
