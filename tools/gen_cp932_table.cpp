// Generates src/foundation/UnicodeToEucTable.cpp: the table that turns a UTF-16 code unit into
// the EUC-JP pair of its code page 932 character.
//
// Every double-byte code of code page 932 is decoded through iconv("CP932"); a code in the 94
// rows of JIS X 0208 (leads 0x81-0x9F and 0xE0-0xEF, NEC specials and NEC-selected IBM
// extensions included) is written as its EUC-JP pair by the standard arithmetic, one entry per
// code, so a code unit that several codes decode to has several entries. Codes with leads
// 0xF0-0xFC lie beyond row 94 and have no EUC-JP pair: the user-defined area is left out, and
// every IBM extension (0xFA-0xFC) is checked to have a duplicate inside the rows, which already
// gives its code unit an entry. Code units that code page 932 encodes one way only (Unicode to
// code page 932, e.g. U+301C WAVE DASH to 0x8160) get the pair of the code they encode to, and
// U+005C gets the pair of the full-width backslash (0x815F), its JIS X 0208 character.
//
// Regenerate (needs only g++ and glibc's iconv):
//   g++ -std=c++20 -O2 -Isrc tools/gen_cp932_table.cpp -o /tmp/gen_cp932_table
//   /tmp/gen_cp932_table > src/foundation/UnicodeToEucTable.cpp
#include "foundation/JapaneseEncoding.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <set>
#include <tuple>
#include <vector>

namespace {

struct Entry
{
    unsigned unit;
    unsigned char euc1;
    unsigned char euc2;
    bool operator<(const Entry &o) const
    {
        return std::tie(unit, euc1, euc2) < std::tie(o.unit, o.euc1, o.euc2);
    }
};

iconv_t open(const char *to, const char *from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "iconv cannot convert %s to %s\n", from, to);
        std::exit(1);
    }
    return cd;
}

// The bytes iconv makes of `in`; false when it refuses them.
bool convert(iconv_t cd, const unsigned char *in, size_t inLen, std::vector<unsigned char> &out)
{
    unsigned char buffer[16];
    char *ip = reinterpret_cast<char *>(const_cast<unsigned char *>(in));
    char *op = reinterpret_cast<char *>(buffer);
    size_t il = inLen;
    size_t ol = sizeof buffer;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0)
        return false;
    out.assign(buffer, reinterpret_cast<unsigned char *>(op));
    return true;
}

Entry entryFor(unsigned unit, unsigned char lead, unsigned char trail)
{
    unsigned char row = 0;
    unsigned char cell = 0;
    bv::shiftJisToJisPair(lead, trail, row, cell);
    return Entry{unit, static_cast<unsigned char>(row | 0x80),
                 static_cast<unsigned char>(cell | 0x80)};
}

} // namespace

int main()
{
    iconv_t toUnicode = open("UTF-16BE", "CP932");
    iconv_t fromUnicode = open("CP932", "UTF-16BE");

    std::vector<Entry> entries;
    std::set<unsigned> covered;
    std::vector<unsigned> ibmUnits;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            const unsigned char code[2] = {static_cast<unsigned char>(lead),
                                           static_cast<unsigned char>(trail)};
            std::vector<unsigned char> utf16;
            if (!convert(toUnicode, code, 2, utf16))
                continue;
            if (utf16.size() != 2) {
                std::fprintf(stderr, "code %02X%02X is not one code unit\n", lead, trail);
                return 1;
            }
            unsigned unit = (utf16[0] << 8) | utf16[1];
            if (bv::isShiftJisRowLead(static_cast<unsigned char>(lead))) {
                entries.push_back(entryFor(unit, code[0], code[1]));
                covered.insert(unit);
            } else if (lead >= 0xFA) {
                ibmUnits.push_back(unit);
            }
        }
    }
    for (unsigned unit : ibmUnits) {
        if (!covered.count(unit)) {
            std::fprintf(stderr, "IBM extension U+%04X has no code inside the rows\n", unit);
            return 1;
        }
    }

    // One-way mappings and the backslash.
    size_t oneWay = 0;
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        if ((unit >= 0xD800 && unit < 0xE000) || covered.count(unit))
            continue;
        const unsigned char in[2] = {static_cast<unsigned char>(unit >> 8),
                                     static_cast<unsigned char>(unit & 0xFF)};
        std::vector<unsigned char> cp932;
        if (!convert(fromUnicode, in, 2, cp932) || cp932.size() != 2 ||
            !bv::isShiftJisRowLead(cp932[0]) || !bv::isShiftJisTrail(cp932[1]))
            continue;
        entries.push_back(entryFor(unit, cp932[0], cp932[1]));
        ++oneWay;
    }
    if (!covered.count(0x5C))
        entries.push_back(entryFor(0x5C, 0x81, 0x5F));
    std::sort(entries.begin(), entries.end());

    std::printf("// Generated by tools/gen_cp932_table.cpp from glibc's CP932 conversion; do not "
                "edit.\n"
                "// Regenerate:\n"
                "//   g++ -std=c++20 -O2 -Isrc tools/gen_cp932_table.cpp -o "
                "/tmp/gen_cp932_table\n"
                "//   /tmp/gen_cp932_table > src/foundation/UnicodeToEucTable.cpp\n"
                "// %zu entries: %zu codes of the JIS X 0208 rows, %zu one-way code units, "
                "U+005C.\n"
                "#include \"foundation/UnicodeToEucTable.h\"\n\n"
                "namespace bv {\n\n"
                "const UnicodeEucEntry UnicodeToEucTable[] = {\n",
                entries.size(), entries.size() - oneWay - 1, oneWay);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry &e = entries[i];
        std::printf("%s{0x%04X, {0x%02X, 0x%02X}},%s", i % 4 == 0 ? "    " : " ", e.unit, e.euc1,
                    e.euc2, i % 4 == 3 || i + 1 == entries.size() ? "\n" : "");
    }
    std::printf("};\n\n"
                "const size_t UnicodeToEucTableSize = sizeof UnicodeToEucTable / sizeof "
                "UnicodeToEucTable[0];\n\n"
                "} // namespace bv\n");
    iconv_close(toUnicode);
    iconv_close(fromUnicode);
    return 0;
}
