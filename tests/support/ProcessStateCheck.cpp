// Fails a core test that leaves the program's process-wide state changed, and puts that state
// back so the tests after it run as they would alone. Each test also starts with an empty INI
// cache. This is what lets the tests run in any order (--gtest_shuffle).

#include "support/ProcessState.h"

#include <gtest/gtest.h>

#include <optional>

namespace bv::test {
namespace {

class ProcessStateCheck : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        m_cache.emplace();
        m_parse = parseSettings();
        m_colors = listColors();
        m_private = PrivateList::instance().entries();
    }

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        EXPECT_TRUE(parseSettings() == m_parse)
            << "the test left the parse settings changed (use ParseSettingsGuard)";
        EXPECT_TRUE(listColors() == m_colors)
            << "the test left the list colour table changed (use ListColorsGuard)";
        EXPECT_TRUE(PrivateList::instance().entries() == m_private)
            << "the test left the private list changed (use PrivateListGuard)";
        setParseSettings(m_parse);
        listColors() = m_colors;
        PrivateList::instance().assign(m_private);
        m_cache.reset();
    }

private:
    std::optional<IniCacheGuard> m_cache;
    ParseSettings m_parse;
    ListColors m_colors;
    std::vector<PrivateEntry> m_private;
};

const bool g_registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateCheck);
    return true;
}();

} // namespace
} // namespace bv::test
