/*
 * Writes synthetic access logs from a seeded random stream and keeps generated ones in /tmp for
 * the benchmarks. generateLog checks the options and runs a Generator, whose constructor fills
 * pools of keywords, addresses, host names and paths and whose run() writes lines until the line
 * or byte target is met. Access lines draw on a set of active visitors, so requests of several
 * hosts interleave and a visited page can return as a later referer. The choices share one random
 * stream, so adding, dropping or reordering a draw changes the lines after it. ensureBenchLog
 * reuses a file of fitting size or generates it anew.
 */
#include "support/LogGenerator.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iconv.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace bv::bench {

namespace {

// splitmix64: small, fast and the same on every platform (unlike std distributions).
class Random
{
public:
    explicit Random(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    // The state moves on by an odd constant, so it takes 2^64 steps to repeat; the shifts and
    // multiplications only scramble the copy that is returned. The unsigned arithmetic is meant to
    // wrap.
    uint64_t next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. An n of 0 gives 0 without taking a draw, so the stream does not advance.
    uint32_t below(uint32_t n) { return n ? static_cast<uint32_t>(next() % n) : 0; }
    // chance(20) is true for the draws 0 to 19 of 100. It takes one draw whatever the percentage.
    bool chance(uint32_t percent) { return below(100) < percent; }
    template <typename T, size_t N> const T &pick(const T (&items)[N]) { return items[below(N)]; }

private:
    uint64_t m_state;
};

// Gives the text back in UTF-8 when iconv does not know the target encoding, so the caller still
// gets a keyword.
std::string convert(const char *to, const std::string &utf8)
{
    iconv_t cd = iconv_open(to, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return utf8;
    // Sized for the worst case and cut afterwards: "日本語" is 9 bytes in UTF-8, gets 44 bytes of
    // room and, as CP932, uses 6 of them.
    std::string out(utf8.size() * 4 + 8, '\0');
    char *in = const_cast<char *>(utf8.data());
    size_t inLeft = utf8.size();
    char *o = out.data();
    size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    // iconv lowers outLeft by what it wrote, so the difference is the length of the result.
    out.resize(out.size() - outLeft);
    return out;
}

// Works on bytes and knows no encoding. The second byte of a Shift_JIS character can be an ASCII
// letter and then stays as it is: "ア" is 83 41 and becomes "%83A".
std::string percentEncode(const std::string &bytes, bool plusForBlank)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because the two halves of the byte index the hex table; a signed byte of 0x80 or
    // above would give a negative index.
    for (unsigned char c : bytes) {
        if (c == ' ' && plusForBlank) {
            out += '+';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '-' || c == '_' || c == '.') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// UTF-8, as convert() expects. A blank separates search words and becomes '+'. The half-width
// entry takes one byte per character in CP932 but two in EUC-JP.
const char *const kKeywords[] = {
    "日本語",        "東京 ホテル",
    "アクセス解析",  "ログ 解析 ツール",
    "天気予報",      "ラーメン 札幌",
    "中古車",        "プログラミング 入門",
    "温泉 旅館",     "ソフトウェア ダウンロード",
    "カタログ",      "新幹線 時刻表",
    "英会話",        "ワイン",
    "パソコン 修理", "ｶﾀｶﾅ",
};

// Written between quotes without escaping, so an entry must not contain a double quote. The last
// one, "-", is a request that names no agent.
const char *const kAgents[] = {
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)",
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 1.1.4322)",
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows 98)",
    "Mozilla/4.0 (compatible; MSIE 5.5; Windows NT 5.0)",
    "Mozilla/4.0 (compatible; MSIE 5.01; Windows 98)",
    "Mozilla/4.0 (compatible; MSIE 5.22; Mac_PowerPC)",
    "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 6.0)",
    "Mozilla/4.7 [ja] (Win98; I)",
    "Mozilla/4.78 [ja] (X11; U; Linux 2.4.7-10 i686)",
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; ja-JP; rv:1.7.5) Gecko/20041107 Firefox/1.0",
    "Mozilla/5.0 (Windows; U; Windows NT 5.1; ja; rv:1.8.1.4) Gecko/20070515 Firefox/2.0.0.4",
    "Mozilla/5.0 (Windows; U; Win 9x 4.90; ja-JP; rv:1.0.1) Gecko/20020823 Netscape/7.0",
    "Mozilla/5.0 (X11; U; Linux i686; ja-JP; rv:1.7.12) Gecko/20050922 Fedora/1.0.7",
    "Mozilla/5.0 (Macintosh; U; PPC Mac OS X; ja-jp) AppleWebKit/125.5.5 (KHTML, like Gecko) "
    "Safari/125.12",
    "Mozilla/5.0 (compatible; Konqueror/3.4; Linux) KHTML/3.4.3 (like Gecko)",
    "Mozilla/5.0 (X11; FreeBSD i386; rv:2.0) Gecko/20100101 Firefox/4.0",
    "Mozilla/5.0 (X11; SunOS sun4u; rv:1.7) Gecko/20040621",
    "Opera/9.02 (Windows NT 5.1; U; ja)",
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1) Opera 7.54 [ja]",
    "DoCoMo/1.0/N503i/c10",
    "DoCoMo/2.0 P900i(c100;TB;W24H11)",
    "KDDI-SA31 UP.Browser/6.2.0.7.3.129 (GUI) MMP/2.0",
    "Googlebot/2.1 (+http://www.google.com/bot.html)",
    "Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)",
    "Mozilla/5.0 (compatible; Yahoo! Slurp; http://help.yahoo.com/help/us/ysearch/slurp)",
    "msnbot/1.0 (+http://search.msn.com/msnbot.htm)",
    "ichiro/2.0 (http://help.goo.ne.jp/door/crawler.html)",
    "Wget/1.10.2",
    "curl/7.15.5 (i686-pc-linux-gnu) libcurl/7.15.5 OpenSSL/0.9.8b zlib/1.2.3",
    "-",
};

// The last name contains a blank, so splitting such a line at blanks finds one field more than
// usual.
const char *const kUsers[] = {"taro", "hanako", "admin", "guest", "suzuki", "john smith"};
const char *const kServers[] = {"www.example.jp", "shop.example.jp", "blog.example.jp",
                                "example.jp"};
const char *const kPages[] = {
    "/",
    "/index.html",
    "/about.html",
    "/contact.html",
    "/news/index.html",
    "/products/",
    "/products/list.html",
    "/support/faq.html",
    "/blog/",
    "/blog/archives.html",
    "/download/index.html",
    "/recruit/",
    "/cgi-bin/counter.cgi",
    "/sitemap.xml",
};
// These names have a dot but no ".html", so accessLine never remembers one as a visitor's last
// page.
const char *const kAssets[] = {
    "/images/logo.gif",   "/images/banner.jpg", "/css/site.css",         "/js/menu.js",
    "/images/spacer.gif", "/favicon.ico",       "/images/photo/top.jpg",
};
const char *const kExtensions[] = {".html", ".htm", ".php", ".cgi", ".pdf", ".zip", ".txt"};
const char *const kDomains[] = {
    "ocn.ne.jp", "so-net.ne.jp", "plala.or.jp", "bbtec.net",     "dion.ne.jp",
    "nifty.com", "odn.ad.jp",    "mesh.ad.jp",  "infoweb.ne.jp", "example.com",
};
// Indexed by tm_mon, so the order is fixed. A table of its own keeps the names independent of the
// locale.
const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct SearchSite
{
    const char *prefix; // up to the parameter's "="
    const char *suffix;
    // Also the index into m_keywords, so a new encoding needs its own list there.
    int encoding; // 0 UTF-8, 1 Shift_JIS, 2 EUC-JP
};

const SearchSite kSearchSites[] = {
    {"http://www.google.co.jp/search?hl=ja&q=", "&lr=lang_ja", 0},
    {"http://www.google.com/search?q=", "&ie=Shift_JIS&oe=Shift_JIS", 1},
    {"http://search.yahoo.co.jp/search?p=", "&ei=UTF-8&fr=top", 0},
    {"http://search.yahoo.co.jp/bin/search?p=", "", 2},
    {"http://search.msn.co.jp/results.aspx?q=", "&FORM=QBRE", 0},
    {"http://www.goo.ne.jp/default.asp?MT=", "&SM=MC&WTS=ntt", 2},
    {"http://search.nifty.com/cgi-bin/search.cgi?Text=", "", 1},
    {"http://www.infoseek.co.jp/OTitles?qt=", "&svp=SEEK", 1},
    {"http://search.biglobe.ne.jp/cgi-bin/search?q=", "", 1},
};

// One visitor: the same host, user, agent and virtual host for a few requests in a row.
struct Visitor
{
    std::string host;
    std::string server;
    std::string user;
    // Points into kAgents, which lives as long as the program, so visitors can be copied freely.
    const char *agent;
    // Empty until the visitor asks for a page that can serve as a referer.
    std::string lastPage;
    // Counted down by accessLine; visitor() replaces the visitor when it next picks one that has
    // none left.
    int requestsLeft;
};

// Meant for one run per object: the constructor already takes draws for the pools, and a second
// run() would go on with the same stream and visitors instead of repeating the first.
class Generator
{
public:
    explicit Generator(const LogGeneratorOptions &o) : m_opt(o), m_rng(o.seed)
    {
        // Encodes each keyword once per encoding here, so that writing a line only copies a
        // finished string.
        for (const char *k : kKeywords) {
            m_keywords[0].push_back(percentEncode(k, true));
            m_keywords[1].push_back(percentEncode(convert("CP932", k), true));
            m_keywords[2].push_back(percentEncode(convert("EUC-JP", k), true));
        }
        // A few thousand addresses, clustered in networks so that address masks group them.
        static const uint32_t firstOctets[] = {60,  61,  118, 119, 121, 122, 124, 125,
                                               126, 133, 202, 203, 210, 211, 218, 219,
                                               220, 221, 222, 66,  72,  192, 10};
        for (int i = 0; i < 4000; ++i) {
            uint32_t first = m_rng.pick(firstOctets);
            uint32_t second = first == 192 ? 168 : m_rng.below(256);
            uint32_t third = m_rng.below(first == 192 || first == 10 ? 4 : 64);
            m_addresses.push_back(first << 24 | second << 16 | third << 8 | (1 + m_rng.below(254)));
        }
        for (int i = 0; i < 300; ++i) {
            char name[96];
            std::snprintf(name, sizeof name, "p%u-ip%02u%s.%s", 1000 + m_rng.below(9000),
                          m_rng.below(100), m_rng.chance(50) ? "tokyo" : "osaka",
                          m_rng.pick(kDomains));
            m_names.emplace_back(name);
        }
        for (int i = 0; i < 200; ++i) {
            char path[96];
            std::snprintf(path, sizeof path, "/products/item%03u%s", i, m_rng.pick(kExtensions));
            m_items.emplace_back(path);
        }
        // The 230 is an assumed line length in bytes. The estimate only sets the number of
        // visitors, not where the log ends.
        uint64_t estimatedLines = m_opt.lines ? m_opt.lines : m_opt.bytes / 230 + 1;
        // 1,000,000,000 bytes over 7 days are estimated at 4,347,827 lines, or 25,880 an hour; an
        // eighth of that is capped at 60 visitors. With 1,000 lines it is 6 an hour, which rounds
        // down to 0 and is raised to 1. The days must be at least 1 here, or this divides by zero.
        uint64_t perHour = estimatedLines / (static_cast<uint64_t>(m_opt.days) * 24) + 1;
        // Enough visitors at once that they interleave, few enough that a visitor's requests
        // stay minutes apart.
        m_activeCount =
            static_cast<size_t>(std::max<uint64_t>(1, std::min<uint64_t>(60, perHour / 8)));
        m_start = 1764514800; // 2025-12-01 00:00:00 +0900
        m_span = static_cast<int64_t>(m_opt.days) * 86400;
    }

    LogGeneratorResult run(const std::string &path)
    {
        LogGeneratorResult result;
        FILE *out = std::fopen(path.c_str(), "wb");
        if (!out) {
            result.error = path + ": " + std::strerror(errno);
            return result;
        }
        // stdio uses this buffer until fclose, so it has to outlive the stream; the returns below
        // come after the stream is closed.
        std::vector<char> buffer(1 << 20);
        std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
        std::string line;
        int64_t lastTime = m_start;
        for (;;) {
            // A line count takes precedence over a size. The test comes before the line is
            // written, so a byte target is overshot by less than one line.
            if (m_opt.lines ? result.lines >= m_opt.lines : result.bytes >= m_opt.bytes)
                break;
            // Runs from 0 to just below 1, spreading the lines evenly over the period: half-way
            // through 7 days gives m_start plus 302,400 s.
            double progress = m_opt.lines ? static_cast<double>(result.lines) / m_opt.lines
                                          : static_cast<double>(result.bytes) / m_opt.bytes;
            int64_t t = m_start + static_cast<int64_t>(progress * m_span);
            // Keeps the times from stepping back between lines; many lines may share one second.
            lastTime = std::max(lastTime, t);
            line.clear();
            // With garbageEvery at 0 no draw is taken. Otherwise one line in that many is garbage
            // on average, not at fixed distances.
            if (m_opt.garbageEvery > 0 && m_rng.below(m_opt.garbageEvery) == 0)
                garbageLine(line, lastTime);
            else
                accessLine(line, lastTime);
            std::fwrite(line.data(), 1, line.size(), out);
            result.bytes += line.size();
            ++result.lines;
        }
        // The error flag stays set after a failed fwrite, so one look at the end covers the whole
        // loop. It has to be read before fclose, which in turn reports a failure to write out the
        // last buffer.
        bool writeFailed = std::ferror(out) != 0;
        if (std::fclose(out) != 0 || writeFailed) {
            result.error = path + ": write failed";
            std::remove(path.c_str());
            return result;
        }
        result.ok = true;
        return result;
    }

private:
    Visitor newVisitor()
    {
        Visitor v;
        if (m_rng.chance(20)) {
            v.host = m_names[m_rng.below(static_cast<uint32_t>(m_names.size()))];
        } else {
            uint32_t a = m_addresses[m_rng.below(static_cast<uint32_t>(m_addresses.size()))];
            char buf[20];
            std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", a >> 24, (a >> 16) & 255, (a >> 8) & 255,
                          a & 255);
            v.host = buf;
        }
        v.server = m_rng.chance(25) ? m_rng.pick(kServers) : "-";
        v.user = m_rng.chance(4) ? m_rng.pick(kUsers) : "-";
        v.agent = m_rng.pick(kAgents);
        // One visitor in five draws from 1 to 60 requests, the others from 1 to 12.
        v.requestsLeft = 1 + static_cast<int>(m_rng.below(m_rng.chance(20) ? 60 : 12));
        return v;
    }

    // Fills the set first, one new visitor per call, and then picks at random. The reference is
    // good only until the next call, since push_back may move the elements.
    Visitor &visitor()
    {
        if (m_active.size() < m_activeCount) {
            m_active.push_back(newVisitor());
            return m_active.back();
        }
        Visitor &v = m_active[m_rng.below(static_cast<uint32_t>(m_active.size()))];
        // Replaced in place, so the number of active visitors stays the same once the set is full.
        if (v.requestsLeft <= 0)
            v = newVisitor();
        return v;
    }

    // Adds nine hours and formats the result as UTC, so the text does not depend on the machine's
    // time zone. The offset must agree with the +0900 printed: m_start gives [01/Dec/2025:00:00:00
    // +0900].
    void appendDate(std::string &line, int64_t t)
    {
        time_t shifted = static_cast<time_t>(t + 9 * 3600);
        struct tm tm;
        gmtime_r(&shifted, &tm);
        char buf[40];
        std::snprintf(buf, sizeof buf, "[%02d/%s/%04d:%02d:%02d:%02d +0900]", tm.tm_mday,
                      kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
        line += buf;
    }

    // The limits are cumulative: 35% fixed pages, 25% items, 10% blog entries, 8% product details,
    // 5% searches and the remaining 17% assets.
    std::string pagePath()
    {
        uint32_t r = m_rng.below(100);
        if (r < 35)
            return m_rng.pick(kPages);
        if (r < 60)
            return m_items[m_rng.below(static_cast<uint32_t>(m_items.size()))];
        if (r < 70) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "/blog/2025/%02u/entry-%u.html", 1 + m_rng.below(12),
                          m_rng.below(500));
            return buf;
        }
        if (r < 78) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "/products/detail.php?id=%u&cat=%u", m_rng.below(100000),
                          m_rng.below(30));
            return buf;
        }
        if (r < 83)
            return "/cgi-bin/search.cgi?q=" + keyword(m_rng.below(3));
        return m_rng.pick(kAssets);
    }

    // The encoding must be 0 to 2. The keyword comes back already percent-encoded.
    std::string keyword(uint32_t encoding)
    {
        const auto &list = m_keywords[encoding];
        return list[m_rng.below(static_cast<uint32_t>(list.size()))];
    }

    // Gives 40% "-", 30% the visitor's last page, 18% search sites and 12% link pages. Without a
    // last page the draws 40 to 69 fall through to the search sites, which then get 48%.
    std::string referer(const Visitor &v)
    {
        uint32_t r = m_rng.below(100);
        if (r < 40)
            return "-";
        if (r < 70 && !v.lastPage.empty())
            return "http://" + std::string(v.server == "-" ? "www.example.jp" : v.server) +
                   v.lastPage;
        if (r < 88) {
            const SearchSite &s = m_rng.pick(kSearchSites);
            return std::string(s.prefix) + keyword(static_cast<uint32_t>(s.encoding)) + s.suffix;
        }
        char buf[96];
        std::snprintf(buf, sizeof buf, "http://www.%s/links/page%u.html", m_rng.pick(kDomains),
                      m_rng.below(50));
        return buf;
    }

    void accessLine(std::string &line, int64_t t)
    {
        // Called once per line, so v stays valid down to the last statement.
        Visitor &v = visitor();
        --v.requestsLeft;
        line += v.host;
        line += ' ';
        line += v.server;
        line += ' ';
        line += v.user;
        line += ' ';
        appendDate(line, t);

        std::string path = pagePath();
        uint32_t m = m_rng.below(100);
        const char *method = m < 94 ? "GET" : m < 98 ? "POST" : "HEAD";
        line += " \"";
        line += method;
        line += ' ';
        line += path;
        line += m_rng.chance(70) ? " HTTP/1.1\" " : " HTTP/1.0\" ";

        uint32_t s = m_rng.below(1000);
        // Shares in thousandths: 200 takes 78%, 304 12%, 404 5.5%, 302 1.5%, and 206, 403 and 500
        // 1% each.
        int status = s < 780   ? 200
                     : s < 900 ? 304
                     : s < 955 ? 404
                     : s < 970 ? 302
                     : s < 980 ? 206
                     : s < 990 ? 403
                               : 500;
        char buf[48];
        std::snprintf(buf, sizeof buf, "%d ", status);
        line += buf;
        // A 304 has no size, and 2% of the others lack one too.
        if (status == 304 || m_rng.chance(2)) {
            line += '-';
        } else {
            // One 200 in twenty may reach 5,000,199 bytes and the rest at most 40,199. Other
            // statuses get 150 to 549.
            uint32_t size = status == 200 ? 200 + m_rng.below(m_rng.chance(5) ? 5000000 : 40000)
                                          : 150 + m_rng.below(400);
            std::snprintf(buf, sizeof buf, "%u", size);
            line += buf;
        }
        line += " \"";
        line += referer(v);
        line += "\" \"";
        line += v.agent;
        line += '"';
        // Some lines carry one more number after the agent, which a reader of the log has to cope
        // with.
        if (m_rng.chance(3)) {
            std::snprintf(buf, sizeof buf, " %u", m_rng.below(90));
            line += buf;
        }
        line += m_rng.chance(1) ? "\r\n" : "\n";
        // Only paths without a dot or with ".html" count as pages, so "/blog/" is kept and
        // "/sitemap.xml" is not. This comes after referer(), or a page would name itself as its
        // referer.
        if (path.find('.') == std::string::npos || path.find(".html") != std::string::npos)
            v.lastPage = path;
    }

    // Each form ends in exactly one newline, so the line count of run() holds. They are an empty
    // line, plain text, an access line without its date, an error-log line with a proper date, and
    // bytes that are not valid UTF-8.
    void garbageLine(std::string &line, int64_t t)
    {
        switch (m_rng.below(5)) {
        case 0:
            line += "\n";
            break;
        case 1:
            line += "garbage line without any date in it\n";
            break;
        case 2:
            line += "60.1.2.3 - - \"GET /truncated HTTP/1.0\" 200 -\n";
            break;
        case 3: {
            time_t shifted = static_cast<time_t>(t + 9 * 3600);
            struct tm tm;
            gmtime_r(&shifted, &tm);
            static const char *const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
            char buf[160];
            std::snprintf(buf, sizeof buf,
                          "[%s %s %02d %02d:%02d:%02d %04d] [error] [client 60.1.2.%u] File does "
                          "not exist: /var/www/html/robots.txt\n",
                          days[tm.tm_wday], kMonths[tm.tm_mon], tm.tm_mday, tm.tm_hour, tm.tm_min,
                          tm.tm_sec, tm.tm_year + 1900, 1 + m_rng.below(254));
            line += buf;
            break;
        }
        default:
            line += "\x01\x02\x7f binary \xff\xfe noise\n";
            break;
        }
    }

    LogGeneratorOptions m_opt;
    Random m_rng;
    // Indexed by the encoding number of SearchSite.
    std::vector<std::string> m_keywords[3];
    std::vector<uint32_t> m_addresses;
    std::vector<std::string> m_names;
    std::vector<std::string> m_items;
    std::vector<Visitor> m_active;
    size_t m_activeCount = 1;
    int64_t m_start = 0;
    int64_t m_span = 0;
};

} // namespace

LogGeneratorResult generateLog(const std::string &path, const LogGeneratorOptions &options)
{
    LogGeneratorOptions o = options;
    // The constructor divides by the number of days.
    if (o.days < 1)
        o.days = 1;
    if (o.lines == 0 && o.bytes == 0) {
        LogGeneratorResult r;
        r.error = "nothing to generate: give a size or a line count";
        return r;
    }
    return Generator(o).run(path);
}

// Returns the path, or an empty string on failure, which callers have to test. The name holds size
// and days, so logs of different shapes lie side by side.
std::string ensureBenchLog(int megabytes, int days)
{
    char name[128];
    std::snprintf(name, sizeof name, "/tmp/brisvane_bench_%dmb_%dd.log", megabytes, days);
    uint64_t bytes = static_cast<uint64_t>(megabytes) * 1000 * 1000;
    struct stat st;
    // A finished log exceeds its target by less than a line, so 100 MB is accepted from
    // 100,000,000 to 100,065,535 bytes. Only the size is compared: delete the old files by hand
    // after changing what the generator writes.
    if (::stat(name, &st) == 0 && static_cast<uint64_t>(st.st_size) >= bytes &&
        static_cast<uint64_t>(st.st_size) < bytes + 64 * 1024)
        return name;
    // Write beside and rename, so that a run stopped half-way leaves no short file behind.
    std::string temp = std::string(name) + ".part";
    LogGeneratorOptions o;
    o.bytes = bytes;
    o.days = days;
    LogGeneratorResult r = generateLog(temp, o);
    // The temporary file lies in the same directory, so the rename replaces the target in one
    // step.
    if (!r.ok || std::rename(temp.c_str(), name) != 0) {
        std::fprintf(stderr, "cannot generate %s: %s\n", name, r.error.c_str());
        std::remove(temp.c_str());
        return std::string();
    }
    return name;
}

} // namespace bv::bench
