#include "hosts/HostDatabaseFile.h"

#include "hosts/Hosts.h"
#include "platform/FileReplacement.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>

namespace bv {

namespace {

constexpr size_t kLineBytes = 511;
constexpr size_t kWordBytes = 255;

bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The next run of non-blank bytes from pos; empty at the end.
std::string_view nextWord(std::string_view line, size_t &pos)
{
    while (pos < line.size() && isSpace(static_cast<unsigned char>(line[pos])))
        ++pos;
    size_t start = pos;
    while (pos < line.size() && !isSpace(static_cast<unsigned char>(line[pos])))
        ++pos;
    return line.substr(start, pos - start);
}

bool writableName(const RcString &name)
{
    if (name.empty())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] <= 0x20)
            return false;
    }
    return true;
}

void appendRow(std::string &out, Ipv4Address address, const RcString &name)
{
    char dotted[16];
    size_t len = formatDottedQuad(address, dotted);
    out.append(dotted, len);
    out.push_back('\t');
    out.append(name.data(), name.size());
    out.push_back('\n');
}

} // namespace

bool readHostRows(const std::string &path, std::vector<HostRow> &rows)
{
    rows.clear();
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char *buffer = nullptr;
    size_t capacity = 0;
    ssize_t n;
    while ((n = ::getline(&buffer, &capacity, f)) >= 0) {
        std::string_view line(buffer, std::min(static_cast<size_t>(n), kLineBytes));
        size_t pos = 0;
        std::string_view address = nextWord(line, pos);
        std::string_view name = nextWord(line, pos);
        if (name.empty() || address.size() > kWordBytes || name.size() > kWordBytes)
            continue;
        rows.push_back(HostRow{parseDottedQuad(address), RcString(name)});
    }
    std::free(buffer);
    std::fclose(f);
    return true;
}

void readHostDatabase(Hosts &hosts, const std::string &path)
{
    hosts.database().clear();
    std::vector<HostRow> rows;
    bool opened = readHostRows(path, rows);
    hosts.database().replace(std::move(rows));
    hosts.setDatabaseLoaded(opened);
}

HostDatabaseWrite writeHostDatabase(Hosts &hosts, const std::string &path)
{
    if (hosts.nameCache().empty())
        return HostDatabaseWrite::NothingNew;
    HostDatabase fromDisk;
    const HostDatabase *source = &hosts.database();
    if (!hosts.databaseLoaded()) {
        std::vector<HostRow> rows;
        struct stat st;
        // A file that is there but cannot be read is left alone rather than replaced.
        if (!readHostRows(path, rows) && ::stat(path.c_str(), &st) == 0)
            return HostDatabaseWrite::Failed;
        fromDisk.replace(std::move(rows));
        source = &fromDisk;
    }
    std::vector<HostRow> rows = source->rows();

    std::string out;
    hosts.nameCache().visit([&](const NameCache::Map &cache) {
        auto row = rows.begin();
        auto flushRowsBelow = [&](uint64_t limit) {
            for (; row != rows.end() && row->address < limit; ++row) {
                if (row->address != kNoAddress && writableName(row->name))
                    appendRow(out, row->address, row->name);
            }
        };
        for (const auto &[key, text] : cache) {
            // Hosts given by name sort after every address and are never written.
            if (key.isNamed() || key.address == kNoAddress)
                break;
            flushRowsBelow(key.address);
            bool sameRow = row != rows.end() && row->address == key.address;
            if (writableName(text)) {
                appendRow(out, key.address, text);
                if (sameRow)
                    ++row;
            }
            // A name that cannot be written keeps the database's row for the address.
        }
        flushRowsBelow(uint64_t(kNoAddress) + 1);
    });
    return replaceFileContents(path, out) ? HostDatabaseWrite::Written : HostDatabaseWrite::Failed;
}

void hostDatabaseSwitchedOn(Hosts &hosts, Prompter &prompter, const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return;
    std::fclose(f);
    if (prompter.ask("Brisvane - Setting", PromptIcon::Question, PromptButtons::YesNo,
                     sj("ホスト名データベースの使用が指定されました。\n"
                        "以前に保存されたデータベースを読み込みますか？")) == PromptAnswer::Yes)
        readHostDatabase(hosts, path);
}

void hostDatabaseSwitchedOff(Hosts &hosts)
{
    hosts.database().clear();
    hosts.setDatabaseLoaded(false);
}

} // namespace bv
