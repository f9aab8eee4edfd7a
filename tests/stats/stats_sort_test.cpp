#include "stats/ListFixture.h"

#include "stats/StatsSort.h"

#include <algorithm>
#include <deque>
#include <tuple>

namespace bv::test {
namespace {

constexpr int kUrl = 2, kHost = 3;

// Rows are given as "server key hits"; the result lists "server key" in order.
struct TargetSortCase
{
    int tab;
    ListSortState sort;
    std::vector<std::string> expected;
};

TEST_F(ListFixture, TargetListOrdersAndTies)
{
    names["192.0.2.1"] = "Zeta.example.com";
    names["192.0.2.2"] = "alpha.example.net";
    std::deque<ClassEntry> store{
        entry("web2", "192.0.2.1", 5),    entry("web1", "192.0.2.2", 5),
        entry("web1", "b.Example.jp", 9), entry("web1", "192.0.2.1", 5),
        entry("web2", "a.example.jp", 1),
    };
    const TargetSortCase cases[] = {
        // Hits descending; equal hits by server, then key, both ascending.
        {kHost,
         {2, true, false},
         {"web1 b.Example.jp", "web1 192.0.2.1", "web1 192.0.2.2", "web2 192.0.2.1",
          "web2 a.example.jp"}},
        {kHost,
         {2, false, false},
         {"web2 a.example.jp", "web1 192.0.2.1", "web1 192.0.2.2", "web2 192.0.2.1",
          "web1 b.Example.jp"}},
        // Server, then key.
        {kHost,
         {0, true, false},
         {"web2 192.0.2.1", "web2 a.example.jp", "web1 192.0.2.1", "web1 192.0.2.2",
          "web1 b.Example.jp"}},
        // Host keys by known name without case; ties by server.
        {kHost,
         {1, false, false},
         {"web2 a.example.jp", "web1 192.0.2.2", "web1 b.Example.jp", "web1 192.0.2.1",
          "web2 192.0.2.1"}},
        {kHost,
         {1, true, false},
         {"web1 192.0.2.1", "web2 192.0.2.1", "web1 b.Example.jp", "web1 192.0.2.2",
          "web2 a.example.jp"}},
        // With Ctrl by labels from the right: com, jp (a before b), net.
        {kHost,
         {1, false, true},
         {"web1 192.0.2.1", "web2 192.0.2.1", "web2 a.example.jp", "web1 b.Example.jp",
          "web1 192.0.2.2"}},
        // Another tab compares the key bytes.
        {kUrl,
         {1, false, false},
         {"web1 192.0.2.1", "web2 192.0.2.1", "web1 192.0.2.2", "web2 a.example.jp",
          "web1 b.Example.jp"}},
    };
    for (const auto &c : cases) {
        std::vector<const ClassEntry *> rows;
        for (const auto &e : store)
            rows.push_back(&e);
        sortTargetRows(rows, c.sort, c.tab, HostClass::AllHosts, *texts);
        std::vector<std::string> got;
        for (const ClassEntry *e : rows)
            got.push_back(e->server.str() + " " + e->key.str());
        EXPECT_EQ(got, c.expected) << c.tab << " column " << c.sort.column << " desc "
                                   << c.sort.descending << " ctrl " << c.sort.ctrl;
    }
}

TEST_F(ListFixture, TargetHitsSortUsesTheHostClass)
{
    std::deque<ClassEntry> store{entry("-", "a", 1, 9), entry("-", "b", 5, 0)};
    std::vector<const ClassEntry *> rows{&store[0], &store[1]};
    sortTargetRows(rows, {2, true, false}, kUrl, HostClass::Private, *texts);
    EXPECT_EQ(rows[0]->key.str(), "a");
    sortTargetRows(rows, {2, true, false}, kUrl, HostClass::Global, *texts);
    EXPECT_EQ(rows[0]->key.str(), "b");
}

struct DetailSortCase
{
    DetailColumn column;
    bool descending;
    bool ctrl;
    std::vector<int> expected; // positions in the record table
};

TEST_F(ListFixture, DetailOrdersAndTies)
{
    std::vector<LogRecord> store{
        record("b.example.jp", "GET /b.html?y=1", 200, 300, {2004, 5, 9, 10, 0, 0}),
        record("192.0.2.1", "GET /a.html?x=1", 404, 100, {2004, 5, 8, 12, 0, 0}),
        record("A.example.com", "POST /a.html?x=1", 200, 100, {2004, 5, 9, 9, 0, 0}),
        record("192.0.2.1", "GET /a.html", 200, 300, {2004, 5, 9, 10, 0, 0}),
    };
    store[0].referer = RcString("http://s.example/?q=zz");
    store[2].referer = RcString("http://s.example/?q=aa");
    store[2].user = RcString("tanaka");
    const DetailSortCase cases[] = {
        // Date and time, then the request (GET /a.html before GET /b.html?y=1).
        {DetailColumn::Date, false, false, {1, 2, 3, 0}},
        {DetailColumn::Date, true, false, {0, 3, 2, 1}},
        // Time of day, then the date.
        {DetailColumn::Time, false, false, {2, 3, 0, 1}},
        {DetailColumn::Host, false, false, {1, 3, 2, 0}},
        // By labels: com before jp, the addresses' last label "1" first.
        {DetailColumn::Host, false, true, {1, 3, 2, 0}},
        {DetailColumn::Method, false, false, {1, 0, 3, 2}},
        {DetailColumn::Method, true, false, {2, 1, 0, 3}},
        {DetailColumn::URL, false, false, {1, 2, 3, 0}},
        // Query, then the URL word: "" first, x=1 twice (same URL word, date decides), y=1.
        {DetailColumn::Query, false, false, {3, 1, 2, 0}},
        // Status, then size; the two 200s of size 300 tie on date and time and keep their order.
        {DetailColumn::Status, false, false, {2, 0, 3, 1}},
        {DetailColumn::Status, true, false, {1, 2, 0, 3}},
        // Size, then status.
        {DetailColumn::Size, false, false, {2, 1, 0, 3}},
        {DetailColumn::User, true, false, {2, 1, 0, 3}},
        // Keyword, then referer: empty keywords first.
        {DetailColumn::Keyword, false, false, {1, 3, 2, 0}},
    };
    for (const auto &c : cases) {
        std::vector<const LogRecord *> rows;
        for (const auto &r : store)
            rows.push_back(&r);
        sortDetailRecords(rows, {int(c.column), c.descending, c.ctrl}, *texts);
        std::vector<int> got;
        for (const LogRecord *r : rows)
            got.push_back(int(r - store.data()));
        EXPECT_EQ(got, c.expected) << int(c.column) << " desc " << c.descending;
    }
}

TEST_F(ListFixture, SessionsSortByRequestAndBytes)
{
    std::vector<LogRecord> store{session("192.0.2.1", "GET /b.html", 10, 5000000000LL),
                                 session("192.0.2.2", "GET /a.html?z", 20, 7)};
    std::vector<const LogRecord *> rows{&store[0], &store[1]};
    sortDetailRecords(rows, {int(DetailColumn::URL), false, false}, *texts);
    EXPECT_EQ(rows[0], &store[1]);
    sortDetailRecords(rows, {int(DetailColumn::Size), true, false}, *texts);
    EXPECT_EQ(rows[0], &store[0]);
}

// The Date order is date and time, then the request, then the host text, then the previous
// position, in both directions, also over many records of one second.
TEST_F(ListFixture, DateOrderMatchesItsRuleOverManyTies)
{
    std::vector<LogRecord> store;
    uint64_t seed = 7;
    const auto next = [&seed](int n) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return int((seed >> 33) % uint64_t(n));
    };
    const char *hosts[] = {"192.0.2.10", "192.0.2.9", "b.example.jp", "A.example.jp"};
    const char *requests[] = {"GET /a", "GET /b", "POST /a"};
    for (int i = 0; i < 2000; ++i)
        store.push_back(record(hosts[next(4)], requests[next(3)], 200, 100,
                               {2004, 5, uint8_t(9 + next(2)), 10, 0, uint8_t(next(3))}));
    for (bool descending : {false, true}) {
        std::vector<const LogRecord *> rows;
        for (const auto &r : store)
            rows.push_back(&r);
        std::vector<const LogRecord *> expected = rows;
        std::stable_sort(
            expected.begin(), expected.end(), [descending](const LogRecord *a, const LogRecord *b) {
                auto key = [](const LogRecord *r) {
                    return std::make_tuple(r->dateTime, r->request.str(), recordHostText(*r).str());
                };
                return descending ? key(a) > key(b) : key(a) < key(b);
            });
        sortDetailRecords(rows, {int(DetailColumn::Date), descending, false}, *texts);
        EXPECT_TRUE(rows == expected) << "descending " << descending;
    }
}

} // namespace
} // namespace bv::test
