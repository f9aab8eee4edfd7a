#include "hosts/HostDatabaseFile.h"

#include "hosts/Hosts.h"
#include "platform/FileLock.h"
#include "platform/FileReplacement.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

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
    // Only a regular file: a FIFO or a device under that name would block or never end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    FILE *f = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::fdopen(fd, "rb") : nullptr;
    if (!f) {
        ::close(fd);
        return false;
    }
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
    if (hosts.nameCache().savedSize() == 0)
        return HostDatabaseWrite::NothingNew;
    // Another running copy may have written names since this run read the file: the rows on
    // disk are read again under the lock every writing copy takes, and merged.
    FileLock lock(path);
    std::vector<HostRow> onDisk;
    struct stat st;
    // A file that is there but cannot be read is left alone rather than replaced.
    if (!readHostRows(path, onDisk) && ::lstat(path.c_str(), &st) == 0)
        return HostDatabaseWrite::Failed;
    if (hosts.databaseLoaded()) {
        // The rows on disk are the newer ones; the table's fill in rows the file lost.
        std::vector<HostRow> table = hosts.database().rows();
        onDisk.insert(onDisk.end(), std::make_move_iterator(table.begin()),
                      std::make_move_iterator(table.end()));
    }
    HostDatabase merged;
    merged.replace(std::move(onDisk)); // sorted by address, the first row of each address kept
    std::vector<HostRow> rows = merged.rows();

    std::string out;
    hosts.nameCache().visitSaved([&](const NameCache::Map &cache) {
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
