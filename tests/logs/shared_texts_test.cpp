#include "logs/SharedTexts.h"

#include "foundation/Tokenizer.h"
#include "logs/LogRecord.h"
#include "logs/ParseSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace bv {
namespace {

// What a thread asks for: a field and its text.
struct Asked
{
    FieldTexts::Field field;
    std::string text;
};

// Texts of every pool, repeated as in a log: a few agents and protocols on every line, more
// host names, and more requests than a thread's own table holds, so that it starts again.
std::vector<Asked> askedTexts()
{
    std::vector<Asked> asked;
    for (int i = 0; i < 40000; ++i) {
        asked.push_back({FieldTexts::Agent, "Mozilla/" + std::to_string(i % 7)});
        asked.push_back({FieldTexts::Protocol, i % 2 ? "2.0" : "0.9"});
        asked.push_back({FieldTexts::HostName, "host" + std::to_string(i % 3001) + ".example.jp"});
        asked.push_back({FieldTexts::Request, "GET /page" + std::to_string(i % 20011)});
        asked.push_back({FieldTexts::Referer, "http://ref.example.jp/" + std::to_string(i % 97)});
    }
    return asked;
}

// Eight threads, each through a ThreadTexts of its own, bring the same texts in different
// orders: every distinct text of a pool gets one buffer, whichever thread brought it first.
TEST(SharedTextsThreads, OneBufferPerDistinctTextUnderEightThreads)
{
    SharedTexts shared;
    const std::vector<Asked> asked = askedTexts();
    constexpr int kThreads = 8;
    std::vector<std::vector<RcString>> got(kThreads, std::vector<RcString>(asked.size()));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ThreadTexts texts(shared);
            const size_t n = asked.size();
            for (size_t k = 0; k < n; ++k) {
                const size_t i = (k + static_cast<size_t>(t) * n / kThreads) % n;
                got[t][i] = texts.text(asked[i].field, asked[i].text.data(), asked[i].text.size());
            }
        });
    for (auto &t : threads)
        t.join();

    std::map<std::pair<int, std::string>, const char *> buffers;
    for (int t = 0; t < kThreads; ++t)
        for (size_t i = 0; i < asked.size(); ++i) {
            ASSERT_EQ(got[t][i].view(), asked[i].text);
            const int pool = asked[i].field == FieldTexts::Request    ? FieldTexts::Referer
                             : asked[i].field == FieldTexts::HostName ? FieldTexts::HostName
                                                                      : FieldTexts::Agent;
            auto [it, made] = buffers.try_emplace({pool, asked[i].text}, got[t][i].data());
            ASSERT_EQ(it->second, got[t][i].data()) << asked[i].text;
        }
    EXPECT_EQ(buffers.size(), 7u + 2u + 3001u + 20011u + 97u);
    EXPECT_TRUE(ThreadTexts(shared).text(FieldTexts::User, "", 0).empty());
}

// The parse through the shared texts gives what it gives without them.
TEST(SharedTextsThreads, ParsesAsAPlainParse)
{
    SharedTexts shared;
    ThreadTexts texts(shared);
    const std::string lines[] = {
        "host.example.jp www john [10/Oct/2000:13:55:36 -0700] \"GET /a HTTP/2.0\" 404 1 "
        "\"http://r.example.jp/\" \"Mozilla/5.0\"\n",
        "192.0.2.1 - - [10/Oct/2000:13:55:36 -0700] \"GET /a HTTP/1.1\" 200 - \"-\" \"-\"\n",
        "[Wed Oct 11 14:32:52 2000] [error] [client 1.2.3.4] File does not exist: /x\n",
    };
    for (int round = 0; round < 2; ++round)
        for (const std::string &line : lines) {
            Tokenizer a, b;
            a.setLine(line.data(), line.size());
            b.setLine(line.data(), line.size());
            LogRecord plain, pooled;
            parseLine(a, plain, ParseSettings());
            parseLine(b, pooled, ParseSettings(), texts);
            EXPECT_EQ(plain, pooled) << line;
            EXPECT_EQ(plain.agent, pooled.agent) << line;
            EXPECT_EQ(plain.protocol, pooled.protocol) << line;
        }
}

} // namespace
} // namespace bv
