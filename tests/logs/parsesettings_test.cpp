#include "logs/ParseSettings.h"
#include "platform/LocalZone.h"
#include "support/ProcessState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using bv::LogDateTime;

// Sets TZ for the life of the object and puts the old value back afterwards.
class ScopedTz
{
public:
    explicit ScopedTz(const char *value)
    {
        if (const char *old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", value, 1);
    }
    ~ScopedTz()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

TEST(LocalZone, StandardOffsetFollowsTz)
{
    struct Row
    {
        const char *tz;
        int32_t offset;
    };
    // Zones with daylight saving still give their standard offset.
    const Row rows[] = {{"UTC0", 0},         {"JST-9", 9 * 3600},           {"EST5EDT", -5 * 3600},
                        {"CET-1CEST", 3600}, {"IST-5:30", 5 * 3600 + 1800}, {"NST3:30NDT", -12600}};
    for (const Row &row : rows) {
        ScopedTz tz(row.tz);
        EXPECT_EQ(bv::localStandardOffset(), row.offset) << row.tz;
    }
}

TEST(ParseSettings, SettingTheFlagsReadsTheLocalOffset)
{
    const bv::test::ParseSettingsGuard parse;
    ScopedTz tz("JST-9");
    bv::setParseSettings(false, true);
    EXPECT_FALSE(bv::parseSettings().server);
    EXPECT_TRUE(bv::parseSettings().timeZone);
    EXPECT_EQ(bv::parseSettings().localOffset, 9 * 3600);
}

TEST(ZoneOffset, SignedHoursAndMinutes)
{
    EXPECT_EQ(bv::zoneOffsetSeconds(900), 9 * 3600);
    EXPECT_EQ(bv::zoneOffsetSeconds(-500), -5 * 3600);
    EXPECT_EQ(bv::zoneOffsetSeconds(530), 5 * 3600 + 30 * 60);
    EXPECT_EQ(bv::zoneOffsetSeconds(-30), -30 * 60);
    EXPECT_EQ(bv::zoneOffsetSeconds(0), 0);
}

struct ShiftCase
{
    LogDateTime from;
    int zone;
    int32_t local;
    LogDateTime to;
};

class Shift : public ::testing::TestWithParam<ShiftCase>
{
};

TEST_P(Shift, CarriesIntoEveryField)
{
    LogDateTime dt = GetParam().from;
    bv::shiftToLocal(dt, GetParam().zone, GetParam().local);
    EXPECT_EQ(dt, GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, Shift,
    ::testing::Values(ShiftCase{{2003, 12, 31, 20, 0, 0}, -500, 9 * 3600, {2004, 1, 1, 10, 0, 0}},
                      ShiftCase{{2004, 1, 1, 1, 0, 0}, 900, 0, {2003, 12, 31, 16, 0, 0}},
                      ShiftCase{{2004, 2, 28, 23, 59, 59}, 0, 1, {2004, 2, 29, 0, 0, 0}},
                      ShiftCase{{2100, 2, 28, 23, 0, 0}, 0, 3600, {2100, 3, 1, 0, 0, 0}},
                      ShiftCase{{2000, 3, 1, 0, 0, 0}, 1, 0, {2000, 2, 29, 23, 59, 0}},
                      ShiftCase{{2003, 6, 30, 23, 45, 0}, -30, 0, {2003, 7, 1, 0, 15, 0}},
                      ShiftCase{{2003, 6, 30, 23, 45, 0}, 900, 9 * 3600, {2003, 6, 30, 23, 45, 0}},
                      // Out-of-range fields as a line may give them carry like the others.
                      ShiftCase{{2003, 12, 31, 25, 0, 0}, 0, 3600, {2004, 1, 1, 2, 0, 0}},
                      ShiftCase{{2003, 12, 0, 12, 0, 0}, 0, 3600, {2003, 11, 30, 13, 0, 0}},
                      ShiftCase{{2003, 13, 1, 0, 0, 0}, 0, 60, {2004, 1, 1, 0, 1, 0}}));

} // namespace
