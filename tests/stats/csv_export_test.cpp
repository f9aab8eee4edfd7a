/*
 * Checks the CSV export from the bottom up: cleaning a file name, suggesting one, the target,
 * column and row lines, the whole file, and the export command that joins them. A CsvExportSource
 * carries what an export reads; source() fills it from the fixture without rows, and a test then
 * sets records for the Detail view or tallyRows for the other views before it asks for a line.
 * Selected targets go in as pointers, so a ClassEntry has to outlive the source built on it. Texts
 * are held in CP932, so comparisons with Japanese literals go through cp932ToUtf8 or sj.
 */
#include "stats/ListFixture.h"

#include "platform/TextCodec.h"
#include "stats/CsvExport.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <iterator>
#include <sys/stat.h>

namespace bv::test {
namespace {

// Tab numbers as the engine counts them; the gaps are tabs that no test here needs. They go as
// plain ints to engine->tabName, ViewColumns and the export functions, so a renumbering of the
// tabs has to be repeated here.
constexpr int kSummary = 0, kUrl = 2, kHost = 3, kKeyword = 6, kError = 7, kTotal = 8;
constexpr DetailView kDetailView = DetailView::Detail, kMonth = DetailView::Month,
                     kHostView = DetailView::Host, kRequest = DetailView::Request,
                     kReferer = DetailView::Referer, kTermView = DetailView::Term,
                     kSpanView = DetailView::Span;

struct SanitizeCase
{
    std::string name;
    std::string expected;
};

// Forbidden characters are replaced one for one, so the length before the cut does not change:
// both slashes become %, * and ? become $, colon and semicolon become =, angle brackets become
// parentheses, and comma, quote and bar become an underscore. The dot and extension are added even
// to an empty name.
TEST(CsvExportNames, SanitizeFileName)
{
    // The last case shows the limit of 255 bytes for name and extension together: 300 letters are
    // cut to 251, which leaves 4 for ".CSV". The double-byte case fails if the replacement looks
    // at single bytes, since those trail bytes equal the codes of backslash and bar.
    const SanitizeCase cases[] = {
        {"a\\b/c*d?e:f;g<h>i,j\"k|l", "a%b%c$d$e=f=g(h)i_j_k_l.CSV"},
        {"plain", "plain.CSV"},
        {"", ".CSV"},
        // The trail byte 0x5C of "ソ" and 0x7C of "ポ" stay.
        {sj("ソポ/"), std::string(sj("ソポ%")) + ".CSV"},
        {std::string(300, 'a'), std::string(251, 'a') + ".CSV"},
    };
    for (const auto &c : cases) {
        RcString name(c.name.c_str());
        // The name is changed in place, so each case works on its own RcString.
        sanitizeFileName(name, "CSV");
        EXPECT_EQ(name.str(), c.expected) << c.name;
    }
}

// The limit is counted in UTF-8 bytes although the name is held in CP932. With 4 bytes kept for
// the extension 251 remain: 83 characters take 249 of them, and an 84th would need 252. The result
// has 253 bytes in UTF-8 and 170 in CP932.
TEST(CsvExportNames, LongNamesAreCutOnCharacters)
{
    // 200 double-byte characters: 400 bytes, 600 bytes of UTF-8.
    std::string kana;
    for (int i = 0; i < 200; ++i)
        kana += sj("あ");
    RcString name(kana.c_str());
    sanitizeFileName(name, "CSV");
    const std::string utf8 = cp932ToUtf8(name.view());
    EXPECT_LE(utf8.size(), 255u);
    EXPECT_LE(name.size(), 259u);
    EXPECT_EQ(name.size(), 83u * 2 + 4); // 83 characters of 3 UTF-8 bytes, then ".CSV"
    EXPECT_EQ(name.view().substr(name.size() - 4), ".CSV");
}

class CsvExportTest : public ListFixture
{
protected:
    // The target caption follows the tab, so a URL target with a server reads
    // "Server:,web,URL:,/a.html". Both row lists start empty, and percentageBase starts at 1, so a
    // single row with count 1 shows 100.0% unless a test sets another base.
    CsvExportSource source(int tab, DetailView view, const ViewColumns &columns,
                           std::vector<const ClassEntry *> targets)
    {
        return CsvExportSource{.texts = *texts,
                               .targetTab = tab,
                               .view = view,
                               .selectedTargets = std::move(targets),
                               .serverColumnName = RcString("Server"),
                               .targetColumnName = engine->tabName(tab),
                               .columns = columns,
                               .records = {},
                               .tallyRows = {},
                               .percentageBase = 1};
    }
};

// A target of a tab shown in a view, and the text made of it.
struct TargetCase
{
    int tab;
    DetailView view;
    // Both "-" and an empty text stand for no server, and then the server part is left out of the
    // result.
    const char *server;
    const char *key;
    // The expected result: a file name in SuggestedNames, a target line in TargetLines.
    const char *text;
};

// The suggested name is the target's display text, then the view caption in parentheses, then the
// cleaning that SanitizeFileName checks. The text "404: Not Found" therefore becomes "404= Not
// Found". Detail and Term add no caption, a host with a known name is shown by that name alone,
// and an escape such as %E6 is not decoded.
TEST_F(CsvExportTest, SuggestedNames)
{
    names["192.0.2.1"] = "one.example.jp";
    const TargetCase cases[] = {
        {kError, kMonth, "-", "404", "404= Not Found (Month).CSV"},
        {kUrl, kDetailView, "-", "/a/b?c", "%a%b$c.CSV"},
        {kUrl, kTermView, "", "/x", "%x.CSV"},
        {kHost, kDetailView, "-", "192.0.2.2", "192.0.2.2.CSV"},
        {kHost, kMonth, "-", "192.0.2.2", "192.0.2.2 (Month).CSV"},
        {kHost, kDetailView, "-", "192.0.2.1", "one.example.jp.CSV"},
        {kSummary, kHostView, "web", "001", "[web] Page views (Host).CSV"},
        {kTotal, kTermView, "-", "2", "Transfer.CSV"},
        {kTotal, kSpanView, "-", "3", "Session (Span).CSV"},
        {kKeyword, kRequest, "-", "%E6", "%E6 (Request).CSV"},
    };
    for (const auto &c : cases) {
        const ClassEntry e = entry(c.server, c.key);
        EXPECT_EQ(suggestExportName(*texts, c.tab, c.view, e).str(), c.text) << c.key;
    }
    // The caption is read from the profile when the name is made: replacing entry 2 turns
    // "(Month)" into "(Monat)" with no reload in between.
    profile->putStringAt("DetailTab", 2, "Monat");
    const ClassEntry e = entry("-", "/x");
    EXPECT_EQ(suggestExportName(*texts, kUrl, kMonth, e).str(), "%x (Monat).CSV");
    // The length limit holds for suggested names too: 300 letters come back as 251 and the
    // extension.
    const ClassEntry longKey = entry("-", std::string(300, 'k'));
    EXPECT_EQ(suggestExportName(*texts, kUrl, kDetailView, longKey).str(),
              std::string(251, 'k') + ".CSV");
}

// Without a server the line is the target text alone; with one, both parts get a caption field
// before them. Views other than Detail and Term append " - " and the view caption. Unlike the file
// name, a host line gives address and name together, with empty parentheses when no name is known.
TEST_F(CsvExportTest, TargetLines)
{
    names["192.0.2.1"] = "one.example.jp";
    ViewColumns columns(kUrl, kDetailView);
    const TargetCase cases[] = {
        {kUrl, kDetailView, "-", "/a.html", "/a.html"},
        {kUrl, kDetailView, "", "/a.html", "/a.html"},
        {kUrl, kMonth, "web", "/a.html", "Server:,web,URL:,/a.html - Month"},
        {kHost, kDetailView, "-", "192.0.2.2", "192.0.2.2 ()"},
        {kHost, kDetailView, "-", "192.0.2.1", "192.0.2.1 (one.example.jp)"},
        {kError, kMonth, "-", "404", "404: Not Found - Month"},
        {kSummary, kTermView, "-", "000", "All entries"},
        {kTotal, kSpanView, "-", "3", "Session - Span"},
        // Texts that would break the row are quoted, their quotes doubled.
        {kUrl, kDetailView, "a,b", "/x\"y", "Server:,\"a,b\",URL:,\"/x\"\"y\""},
    };
    for (const auto &c : cases) {
        const ClassEntry e = entry(c.server, c.key);
        CsvExportSource s = source(c.tab, c.view, columns, {&e});
        EXPECT_EQ(csvTargetLine(s, e).str(), c.text) << c.key;
    }
}

// The columns depend on the target tab, because a value that the target already fixes is not
// repeated: the Host tab drops Host and (Host Name), the Error tab drops Status. The Total tab has
// its own order and leaves out Method and Query.
TEST_F(CsvExportTest, DetailColumnLinesByTarget)
{
    struct Case
    {
        int tab;
        const char *line;
    };
    const Case cases[] = {
        {kSummary, "Date,Time,Host,(Host Name),User,Method,URL,Query,HTTP,Status,Size,Referer,"
                   "Keyword,Agent"},
        {kHost, "Date,Time,User,Method,URL,Query,HTTP,Status,Size,Referer,Keyword,Agent"},
        {kKeyword, "Date,Time,Host,(Host Name),User,Method,URL,Query,HTTP,Status,Size,Referer,"
                   "Keyword,Agent"},
        {kTotal, "Date,Time,Status,Host,(Host Name),User,Size,URL,HTTP,Referer,Keyword,Agent"},
        {kError, "Date,Time,Host,(Host Name),User,Method,URL,Query,HTTP,Size,Referer,Keyword,"
                 "Agent"},
    };
    for (const auto &c : cases) {
        ViewColumns columns(c.tab, kDetailView);
        const ClassEntry e = entry("-", "k");
        EXPECT_EQ(csvColumnLine(source(c.tab, kDetailView, columns, {&e})).str(), c.line) << c.tab;
    }
}

// Free text fields are put in quotes even when empty, while date, time, method, status and size
// are written bare. A host is quoted when its text needs it, as the one with a comma does.
TEST_F(CsvExportTest, DetailRowsOfAccessesAndSessions)
{
    names["192.0.2.1"] = "one.example.jp";
    // The size lies above the largest signed 32-bit number, so it fails if it passes through an
    // int. The path, query and referer carry percent escapes that the row shows decoded.
    LogRecord a = record("192.0.2.1", "GET /a%20b.html?q=%41", 404, 3000000000LL);
    a.user = RcString("ta\"ro");
    a.referer = RcString("http://s.example/?q=%E6%8A%B9%E8%8C%B6");
    a.ratio = 40;
    // A status of -1 means that the log gave none, and the row shows it as "-".
    LogRecord b = record("name,with.comma", "GET /", -1, 0);
    b.agent = RcString("say \"hi\"");

    ViewColumns summary(kSummary, kDetailView);
    const ClassEntry e = entry("-", "000");
    CsvExportSource s = source(kSummary, kDetailView, summary, {&e});
    s.records = {&a, &b};
    // The referer's escapes are UTF-8 bytes. They are decoded and kept as CP932 in the row, and
    // the Keyword field is taken from the same q parameter, so the word appears twice.
    EXPECT_EQ(cp932ToUtf8(csvRowLine(s, 0).view()),
              "2004/05/09,13:05:07,192.0.2.1,\"one.example.jp\",\"ta\"\"ro\",GET,\"/a b.html\","
              "\"q=A\",\"1.1\",404,3000000000,\"http://s.example/?q=抹茶\",\"抹茶\",\"Agent/1\"");
    EXPECT_EQ(csvRowLine(s, 1).str(),
              "2004/05/09,13:05:07,\"name,with.comma\",\"\",\"-\",GET,\"/\",\"\",\"1.1\",-,0,"
              "\"-\",\"\",\"say \"\"hi\"\"\"");

    ViewColumns total(kTotal, kDetailView);
    const ClassEntry sessions = entry("-", "3");
    CsvExportSource t = source(kTotal, kDetailView, total, {&sessions});
    // The duration of 90061 seconds is 25 hours, 1 minute and 1 second. It is written as 25:01:01,
    // so hours run past 24 and are not turned into days. The size needs more than 32 bits.
    LogRecord s1 = session("192.0.2.5", "GET /in%20dex.html", 90061, 5000000000LL);
    t.records = {&s1};
    EXPECT_EQ(csvRowLine(t, 0).str(), "2004/05/09,13:05:07,25:01:01,192.0.2.5,\"\",\"-\","
                                      "5000000000,\"GET /in dex.html\",\"1.1\",\"-\",\"\","
                                      "\"Agent/1\"");
}

// A tally row is the quoted key, the count and the share of percentageBase with one decimal: 3 of
// 8 gives 37.5%, 1 of 3 gives 33.3%. Host keys are replaced by a known name, and Request keys have
// their escapes decoded.
TEST_F(CsvExportTest, TallyRows)
{
    names["192.0.2.1"] = "one.example.jp";
    struct Case
    {
        DetailView view;
        const char *key;
        uint64_t count;
        uint64_t base;
        const char *line;
    };
    // A base of 0 counts as 1, which avoids a division by zero: a count of 5 then shows 500.0%.
    const Case cases[] = {
        {kMonth, "2004/05", 3, 8, "\"2004/05\",3,37.5%"},
        {kMonth, "2004/05", 5, 0, "\"2004/05\",5,500.0%"},
        {kHostView, "192.0.2.1", 1, 1, "\"one.example.jp\",1,100.0%"},
        {kHostView, "192.0.2.2", 1, 3, "\"192.0.2.2\",1,33.3%"},
        {kRequest, "GET /a%20b", 1, 1, "\"GET /a b\",1,100.0%"},
        {kReferer, "say\"x", 1, 1, "\"say\"\"x\",1,100.0%"},
        {kTermView, "2004/05/06 13:00-13:59", 5000000000ULL, 5000000000ULL,
         "\"2004/05/06 13:00-13:59\",5000000000,100.0%"},
    };
    for (const auto &c : cases) {
        ViewColumns columns(kUrl, c.view);
        const ClassEntry e = entry("-", "/a");
        CsvExportSource s = source(kUrl, c.view, columns, {&e});
        s.tallyRows = {{RcString(c.key), c.count}};
        s.percentageBase = c.base;
        EXPECT_EQ(csvRowLine(s, 0).str(), c.line) << c.key;
    }
}

// Log text that a spreadsheet would evaluate (first byte "=", "+", "@", TAB or CR, or "-" with
// more after it) is quoted with an apostrophe before it, in every field that carries log text;
// a lone "-" and the program's numbers stay as they are.
TEST_F(CsvExportTest, LogTextThatLooksLikeAFormulaIsMarkedAsText)
{
    ViewColumns summary(kSummary, kDetailView);
    const ClassEntry e = entry("-", "000");
    for (const char *first : {"=", "+", "-", "@", "\t", "\r"}) {
        const std::string p = first;
        // Builds the expected field: quotes around the text, with an apostrophe as the first
        // character inside them.
        auto marked = [](const std::string &t) { return "\"'" + t + "\""; };
        LogRecord r = record((p + "h.example").c_str(), (p + "M /x").c_str(), 200, 10);
        r.user = RcString(p + "u");
        r.referer = RcString(p + "r");
        r.agent = RcString(p + "a");
        r.protocol = RcString(p + "1.1");
        CsvExportSource s = source(kSummary, kDetailView, summary, {&e});
        s.records = {&r};
        // The method is the request's first word: a leading TAB or CR is no part of it.
        const std::string method = r.method().str();
        // The expected method is marked when it still starts with the tested character, and is
        // bare otherwise. On a failure the character is printed as a number, since TAB and CR
        // would not be visible.
        EXPECT_EQ(csvRowLine(s, 0).str(),
                  "2004/05/09,13:05:07," + marked(p + "h.example") + ",\"\"," + marked(p + "u") +
                      "," + (method == p + "M" ? marked(method) : method) + ",\"/x\",\"\"," +
                      marked(p + "1.1") + ",200,10," + marked(p + "r") + ",\"\"," + marked(p + "a"))
            << int(first[0]);

        ViewColumns referers(kUrl, kReferer);
        CsvExportSource t = source(kUrl, kReferer, referers, {&e});
        t.tallyRows = {{RcString(p + "1+1"), 1}};
        EXPECT_EQ(csvRowLine(t, 0).str(), marked(p + "1+1") + ",1,100.0%") << int(first[0]);

        const ClassEntry target = entry((p + "web").c_str(), (p + "x").c_str());
        CsvExportSource u = source(kUrl, kDetailView, summary, {&target});
        EXPECT_EQ(csvTargetLine(u, target).str(),
                  "Server:," + marked(p + "web") + ",URL:," + marked(p + "x"))
            << int(first[0]);
    }
    // The log's "no value" and ordinary text stay as they were.
    LogRecord dash = record("-", "GET -", 200, 0);
    dash.user = RcString("-");
    CsvExportSource s = source(kSummary, kDetailView, summary, {&e});
    s.records = {&dash};
    // The first 37 characters hold the fields from date to URL. They show a lone "-" without an
    // apostrophe as host, user and URL.
    const std::string line = csvRowLine(s, 0).str();
    EXPECT_EQ(line.substr(0, 37), "2004/05/09,13:05:07,-,\"\",\"-\",GET,\"-\",") << line;
}

// A width of 0 in the profile hides a column, and the column line and the rows have to skip the
// same fields or values would stand under the wrong caption. Hiding Host takes (Host Name) with
// it.
TEST_F(CsvExportTest, ZeroWidthColumnsAreLeftOut)
{
    profile->putStringAt("Detail", 3, "0,Host");
    profile->putStringAt("Detail", 12, "0,Keyword");
    profile->putStringAt("Month", 3, "0,%");
    ViewColumns detail(kUrl, kDetailView);
    // The constructor knows tab and view alone; load brings in the widths from the profile, so it
    // has to come after the putStringAt calls.
    detail.load(*profile, engine->options());
    const ClassEntry e = entry("-", "/a.html");
    CsvExportSource s = source(kUrl, kDetailView, detail, {&e});
    LogRecord r = record("192.0.2.1", "GET /a.html");
    s.records = {&r};
    EXPECT_EQ(csvColumnLine(s).str(), "Date,Time,User,Method,Query,HTTP,Status,Size,Referer,Agent");
    EXPECT_EQ(csvRowLine(s, 0).str(),
              "2004/05/09,13:05:07,\"-\",GET,\"\",\"1.1\",200,100,\"-\",\"Agent/1\"");

    ViewColumns month(kUrl, kMonth);
    month.load(*profile, engine->options());
    CsvExportSource m = source(kUrl, kMonth, month, {&e});
    m.tallyRows = {{RcString("2004/05"), 2}};
    EXPECT_EQ(csvColumnLine(m).str(), "Month,Hits");
    EXPECT_EQ(csvRowLine(m, 0).str(), "\"2004/05\",2");
}

// The file has one target line for each selected target, a blank line, the column line and then
// the rows, each ended with CR LF. Rows with a count of 0 are written as well.
TEST_F(CsvExportTest, WholeFileWithSeveralTargets)
{
    ViewColumns month(kUrl, kMonth);
    const ClassEntry a = entry("web", "/a.html"), b = entry("-", "/b.html");
    CsvExportSource s = source(kUrl, kMonth, month, {&a, &b});
    s.tallyRows = {{RcString("2004/04"), 0}, {RcString("2004/05"), 3}};
    s.percentageBase = 3;
    ScratchFolder dir;
    const std::string path = dir.file("out.csv");
    EXPECT_TRUE(writeCsvFile(path, s, prompter));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(ScratchFolder::read(path), "Server:,web,URL:,/a.html - Month\r\n"
                                         "/b.html - Month\r\n"
                                         "\r\n"
                                         "Month,Hits,%\r\n"
                                         "\"2004/04\",0,0.0%\r\n"
                                         "\"2004/05\",3,100.0%\r\n");

    // An empty detail list: the target lines, the blank line and the column line.
    s.tallyRows.clear();
    // Writing to the same path again replaces the earlier file, so none of the old rows may
    // remain.
    EXPECT_TRUE(writeCsvFile(path, s, prompter));
    EXPECT_EQ(ScratchFolder::read(path),
              "Server:,web,URL:,/a.html - Month\r\n/b.html - Month\r\n\r\n"
              "Month,Hits,%\r\n");
    // Only the file itself is left in the folder.
    const auto entries = std::filesystem::directory_iterator(dir.path());
    EXPECT_EQ(std::distance(std::filesystem::begin(entries), std::filesystem::end(entries)), 1);
}

// Each failed write has to return false and raise exactly one error prompt. The messages are
// cleared before each path, so the count belongs to that path alone.
TEST_F(CsvExportTest, FailuresLeaveNothingAndAreReported)
{
    ViewColumns month(kUrl, kMonth);
    const ClassEntry a = entry("-", "/a.html");
    CsvExportSource s = source(kUrl, kMonth, month, {&a});
    ScratchFolder dir;
    // A missing folder, a folder, no name, a folder where no file can be made (even by root).
    const std::string cases[] = {dir.file("missing/out.csv"), dir.path(), "",
                                 "/proc/brisvane-export.csv"};
    for (const std::string &path : cases) {
        prompter.messages.clear();
        EXPECT_FALSE(writeCsvFile(path, s, prompter)) << path;
        ASSERT_EQ(prompter.messages.size(), 1u) << path;
        EXPECT_EQ(prompter.messages[0].caption, "Quenmark");
        EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Error);
        // The message ends with the path as it was given; for the empty path nothing follows the
        // dots.
        EXPECT_EQ(cp932ToUtf8(prompter.messages[0].text), "ファイルを開けません..." + path);
    }
    // A folder that cannot be written: the old file stays as it was.
    const std::string old = dir.file("ro/out.csv");
    ASSERT_EQ(::mkdir(dir.file("ro").c_str(), 0755), 0);
    // The old file has to be written before the folder loses its write permission, or it could not
    // be created.
    ScratchFolder::write(old, "old");
    ASSERT_EQ(::chmod(dir.file("ro").c_str(), 0555), 0);
    // Permission bits do not stop root, so the check runs when the folder really is closed to the
    // current user.
    if (::access(dir.file("ro").c_str(), W_OK) != 0) { // not as root
        EXPECT_FALSE(writeCsvFile(old, s, prompter));
        EXPECT_EQ(ScratchFolder::read(old), "old");
    }
}

// Three outcomes are checked in turn: nothing selected, the user cancels, and a path is chosen.
// The first two return false.
TEST_F(CsvExportTest, ExportCommand)
{
    ViewColumns month(kUrl, kMonth);
    CsvExportSource none = source(kUrl, kMonth, month, {});
    int asked = 0;
    // Stands in for the file dialog. It counts its calls, checks the proposed name and returns no
    // path, which is how a cancelled dialog is reported.
    auto chooser = [&](const RcString &proposed) -> std::optional<std::string> {
        ++asked;
        EXPECT_EQ(proposed.str(), "%a.html (Month).CSV");
        return std::nullopt;
    };
    // An empty selection is refused with a warning before the chooser is asked, so the counter
    // stays at 0.
    EXPECT_FALSE(exportStatistics(none, chooser, prompter));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].icon, PromptIcon::Warning);
    EXPECT_EQ(cp932ToUtf8(prompter.messages[0].text), "エクスポートできません。");
    EXPECT_EQ(asked, 0);

    const ClassEntry a = entry("-", "/a.html");
    CsvExportSource one = source(kUrl, kMonth, month, {&a});
    EXPECT_FALSE(exportStatistics(one, chooser, prompter)); // cancelled
    EXPECT_EQ(asked, 1);
    ScratchFolder dir;
    // The path that the chooser returns is used as it is, here without regard to the proposed
    // name. With no tally rows the file ends after the column line.
    EXPECT_TRUE(exportStatistics(
        one, [&](const RcString &) { return std::optional<std::string>(dir.file("x.csv")); },
        prompter));
    EXPECT_EQ(ScratchFolder::read(dir.file("x.csv")), "/a.html - Month\r\n\r\nMonth,Hits,%\r\n");
}

} // namespace
} // namespace bv::test
