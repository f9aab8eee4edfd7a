// brisvane-loggen OUT SIZE_MB [--days N] [--seed S] [--lines N]: writes a generated access log.
#include "support/LogGenerator.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Returns 2 for a wrong command line, which main passes on; a failed generation exits with 1.
int usage()
{
    std::fprintf(stderr, "usage: brisvane-loggen OUT SIZE_MB [--days N] [--seed S] [--lines N]\n"
                         "  SIZE_MB is in units of 1,000,000 bytes; --lines replaces it.\n");
    return 2;
}

// Accepts a decimal number that fills the whole text, so "12x" fails. The leading '-' is refused
// first because strtoull would turn "-1" into the largest value.
bool parseNumber(const char *text, unsigned long long &value)
{
    if (!text || !*text || *text == '-')
        return false;
    // strtoull sets errno on overflow but does not clear it on success, so an older error would be
    // taken for one.
    errno = 0;
    char *end = nullptr;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && end && *end == 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::string out;
    unsigned long long sizeMb = 0, days = 7, seed = 1, lines = 0;
    bool haveSize = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        unsigned long long *target = nullptr;
        if (a == "--days")
            target = &days;
        else if (a == "--seed")
            target = &seed;
        else if (a == "--lines")
            target = &lines;
        if (target) {
            // The bound is tested before ++i, so argv is not read past its end when an option
            // comes last without a value.
            if (i + 1 >= argc || !parseNumber(argv[++i], *target))
                return usage();
        } else if (out.empty()) {
            out = a;
        } else if (!haveSize) {
            if (!parseNumber(argv[i], sizeMb))
                return usage();
            haveSize = true;
        } else {
            return usage();
        }
    }
    // SIZE_MB may be left out only when --lines gives a count above zero.
    if (out.empty() || (!haveSize && lines == 0) || days < 1 || days > 3650)
        return usage();
    bv::bench::LogGeneratorOptions o;
    o.bytes = sizeMb * 1000 * 1000;
    o.lines = lines;
    o.days = static_cast<int>(days);
    o.seed = seed;
    auto r = bv::bench::generateLog(out, o);
    if (!r.ok) {
        std::fprintf(stderr, "brisvane-loggen: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("%s: %llu lines, %llu bytes\n", out.c_str(),
                static_cast<unsigned long long>(r.lines), static_cast<unsigned long long>(r.bytes));
    return 0;
}
