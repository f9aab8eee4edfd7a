/*
 * Compares the hand-written date readers of the log code with sscanf, taking sscanf's result as
 * the truth. A table pairs each format with a call of the reader under test and a call of sscanf,
 * and one helper runs both on a text and compares the count and the fields. The first test feeds
 * it chosen texts, the second random changes of valid dates from a fixed seed. Each text goes
 * through each format, so dates of the wrong layout exercise the early stops as well.
 */
#include "logs/DateScan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using bv::ScannedDate;

// The readers must count and convert exactly like sscanf with their formats. sscanf's EOF is
// taken as 0, which is how every caller treats it.
int viaSscanf(int n)
{
    return n == EOF ? 0 : n;
}

// Pairs a reader with the sscanf call it has to match. Both functions return the number of items
// converted, so the two results can be compared directly.
struct Form
{
    // Serves only as the label in failure messages; the sscanf call in `reference` spells its
    // format out again, so a change has to be made in both places.
    const char *format;
    int (*mine)(const char *, ScannedDate &);
    // `word` receives the weekday of the error-log form and needs room for 255 characters and the
    // NUL. The other forms leave it untouched.
    int (*reference)(const char *, ScannedDate &, char *word);
};

// A third argument of 5 or 3 stops a reader after that many items, to match the shorter formats.
// The order matters, because a test below picks the error-log form as kForms[6].
const Form kForms[] = {
    {"%d/%c%c%c/%d%c%d:%d:%d %d",
     [](const char *t, ScannedDate &d) { return bv::scanNamedDateTime(t, d); },
     [](const char *t, ScannedDate &d, char *) {
         return viaSscanf(std::sscanf(t, "%d/%c%c%c/%d%c%d:%d:%d %d", &d.day, &d.monthName[0],
                                      &d.monthName[1], &d.monthName[2], &d.year, &d.separator,
                                      &d.hour, &d.minute, &d.second, &d.zone));
     }},
    {"%d/%c%c%c/%d", [](const char *t, ScannedDate &d) { return bv::scanNamedDateTime(t, d, 5); },
     [](const char *t, ScannedDate &d, char *) {
         return viaSscanf(std::sscanf(t, "%d/%c%c%c/%d", &d.day, &d.monthName[0], &d.monthName[1],
                                      &d.monthName[2], &d.year));
     }},
    {"%d/%d/%d%c%d:%d:%d %d",
     [](const char *t, ScannedDate &d) { return bv::scanNumericDateTime(t, d); },
     [](const char *t, ScannedDate &d, char *) {
         return viaSscanf(std::sscanf(t, "%d/%d/%d%c%d:%d:%d %d", &d.year, &d.month, &d.day,
                                      &d.separator, &d.hour, &d.minute, &d.second, &d.zone));
     }},
    {"%d/%d/%d", [](const char *t, ScannedDate &d) { return bv::scanNumericDateTime(t, d, 3); },
     [](const char *t, ScannedDate &d, char *) {
         return viaSscanf(std::sscanf(t, "%d/%d/%d", &d.year, &d.month, &d.day));
     }},
    {"%d/%d/%d,", [](const char *t, ScannedDate &d) { return bv::scanNumericDateTime(t, d, 3); },
     [](const char *t, ScannedDate &d, char *) {
         // The comma after the last %d converts nothing, so the count is 3 with or without one in
         // the text, and the same reader call serves both this form and the one before.
         return viaSscanf(std::sscanf(t, "%d/%d/%d,", &d.year, &d.month, &d.day));
     }},
    {"%d/%d/%d, %d:%d:%d",
     [](const char *t, ScannedDate &d) { return bv::scanCommaDateTime(t, d); },
     [](const char *t, ScannedDate &d, char *) {
         return viaSscanf(std::sscanf(t, "%d/%d/%d, %d:%d:%d", &d.year, &d.month, &d.day, &d.hour,
                                      &d.minute, &d.second));
     }},
    {"%255s %c%c%c %d %d:%d:%d %d",
     [](const char *t, ScannedDate &d) { return bv::scanErrorLogDate(t, d); },
     [](const char *t, ScannedDate &d, char *word) {
         return viaSscanf(std::sscanf(t, "%255s %c%c%c %d %d:%d:%d %d", word, &d.monthName[0],
                                      &d.monthName[1], &d.monthName[2], &d.day, &d.hour, &d.minute,
                                      &d.second, &d.year));
     }},
};

void expectSame(const Form &form, const std::string &text)
{
    ScannedDate mine, reference;
    // Zero-filled so that it reads as an empty string when sscanf converts no word.
    char word[256] = {};
    const int n = form.mine(text.c_str(), mine);
    const int m = form.reference(text.c_str(), reference, word);
    SCOPED_TRACE(std::string(form.format) + " on \"" + text + "\"");
    // Different counts end the check of this text here, as the fields would then differ as a mere
    // consequence. The return leaves only this helper, not the test that called it.
    ASSERT_EQ(n, m);
    EXPECT_EQ(mine.year, reference.year);
    EXPECT_EQ(mine.month, reference.month);
    EXPECT_EQ(mine.day, reference.day);
    EXPECT_EQ(mine.hour, reference.hour);
    EXPECT_EQ(mine.minute, reference.minute);
    EXPECT_EQ(mine.second, reference.second);
    EXPECT_EQ(mine.zone, reference.zone);
    EXPECT_EQ(0, std::memcmp(mine.monthName, reference.monthName, 3));
    EXPECT_EQ(mine.separator, reference.separator);
    // The reader gives the word as a pointer and a length where sscanf copies it. Without a
    // pointer, sscanf must have left its buffer empty too.
    if (mine.word)
        EXPECT_EQ(std::string(mine.word, mine.wordLength), std::string(word));
    else
        EXPECT_EQ(std::string(), std::string(word));
}

TEST(DateScan, HandPickedTextsMatchSscanf)
{
    // The long numbers lie at and beyond the 32-bit and 64-bit limits, to pin what comes out on
    // overflow. The literal with \x7f is split in two because the escape would otherwise take the
    // following 5 as another hex digit.
    const char *texts[] = {
        "10/Oct/2000:13:55:36 -0700",
        "10/Oct/2000:13:55:36",
        "10/Oct/2000 13:55:36 +0530",
        "  10/Oct/2000:13:55:36\t-0700",
        "+10/Oct/-2000:+13:55:36 -0",
        "10/oct/2000:1:2:3 x",
        "2003/10/10 12:00:00 +0900",
        "2003/10/10T12:00:00",
        "2003/10/10",
        "2003/10/10,",
        "2003/10/10, 12:00:00,",
        "2003/10/10,12:00:00",
        "2003/10",
        "-",
        "",
        " ",
        "/",
        "99999999999/Oct/2000:00:00:00 0",
        "-99999999999999999999/1/1",
        "2147483648/-2147483649/4294967296",
        "9223372036854775807/9223372036854775808/1",
        "-9223372036854775808/-9223372036854775809/1",
        "Wed Oct 11 14:32:52 2000",
        "Wed Oct 11 14:32:52",
        "Wed\tOct\n11 14:32:52 2000",
        "WedOct 11 14:32:52 2000",
        "Wed O",
        "Wed Oct",
        "10/Oc",
        "10/Oct/",
        "1/\x01\x02\x03/4\x7f"
        "5:6:7 8",
        "\x81\x40/Oct/2000",
        "10/\x82\xa0\x82/2000:00:00:00 +0900",
    };
    for (const Form &form : kForms)
        for (const char *text : texts)
            expectSame(form, text);
    // A weekday word longer than %255s: the rest of it is read as the month letters.
    const std::string longWord = std::string(300, 'W') + " Oct 11 14:32:52 2000";
    for (const Form &form : kForms)
        expectSame(form, longWord);
    // Exactly 255 letters fill %255s, and a blank in the format also matches no blank at all, so
    // "Oct" directly after the word still gives the month letters.
    expectSame(kForms[6], std::string(255, 'W') + "Oct 11 1:2:3 4");
}

TEST(DateScan, MutatedTextsMatchSscanf)
{
    const std::vector<std::string> seeds = {
        "10/Oct/2000:13:55:36 -0700", "2003/10/10 12:00:00 +0900",  "Wed Oct 11 14:32:52 2000",
        "2003/10/10, 12:00:00,",      "31/Dec/2003:20:00:00 +0530", "1/1/1 1:1:1 1",
    };
    static const char kBytes[] = "0123456789/:,+- \t\n\v\f\rJanOctDecW\x80\xff";
    // The size less one drops the literal's closing NUL, which would cut the text short for both
    // readers.
    const std::string alphabet(kBytes, sizeof kBytes - 1);
    std::mt19937 rng(20031010);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    for (int round = 0; round < 20000; ++round) {
        // One round in ten starts from an empty text, so that texts made of nothing but inserted
        // bytes occur too.
        std::string text = round % 10 == 9 ? std::string() : seeds[pick(seeds.size())];
        const int mutations = 1 + static_cast<int>(pick(4));
        for (int k = 0; k < mutations; ++k) {
            // May equal the text's size, which lets an insertion append; the cases that overwrite
            // or erase a byte therefore test `at` first.
            const size_t at = text.empty() ? 0 : pick(text.size() + 1);
            switch (pick(6)) {
            case 0: // replace
                if (at < text.size())
                    text[at] = alphabet[pick(alphabet.size())];
                break;
            case 1: // insert
                text.insert(at, 1, alphabet[pick(alphabet.size())]);
                break;
            case 2: // delete
                if (at < text.size())
                    text.erase(at, 1);
                break;
            case 3: // a long run of digits, to reach the saturation of %d
                text.insert(at, std::string(1 + pick(24), static_cast<char>('0' + pick(10))));
                break;
            case 4: // truncate
                text.resize(std::min(text.size(), at));
                break;
            default: // a random byte of any value but NUL
                // The value is 1 to 255; a NUL would end the text early.
                if (at < text.size())
                    text[at] = static_cast<char>(1 + pick(255));
                break;
            }
        }
        for (const Form &form : kForms) {
            expectSame(form, text);
            // Stops at the first text that fails, as thousands of later rounds could bury it in
            // messages.
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

} // namespace
