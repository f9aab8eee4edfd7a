#include "logs/LogLoader.h"

#include "foundation/Saturating.h"
#include "logs/NamingRule.h"
#include "platform/FileSearch.h"
#include "platform/TextCodec.h"

#include <algorithm>

namespace bv {

namespace {

constexpr const char *kCaption = "Brisvane";
// A file is judged by its first lines: more than half of them undated means it is no log.
constexpr int kProbeLines = 16;

std::string withName(const char *utf8Format, const RcString &name)
{
    return RcString::format(sj(utf8Format), name.c_str()).str();
}

// Ok unless the user cancelled.
bool askToSkip(Prompter &prompter, const char *utf8Format, const RcString &name)
{
    return prompter.askOkCancel(kCaption, withName(utf8Format, name));
}

enum class FileVerdict
{
    Accepted,
    Rejected,
    Cancelled
};

FileVerdict judgeFile(LogFile &file, const RcString &name, Tokenizer &tokenizer, bool quiet,
                      const LoadContext &context)
{
    if (!readLine(file, tokenizer)) {
        if (file.readFailed()) {
            context.prompter.warn(
                kCaption,
                withName("%s の読み込みエラーが発生しました。このファイルを無視します。", name));
        } else if (!quiet && !context.ignoreInvalid &&
                   !askToSkip(context.prompter, "%s は空のようです。このファイルを無視します。",
                              name)) {
            return FileVerdict::Cancelled;
        }
        return FileVerdict::Rejected;
    }
    int probed = 0, bad = 0;
    do {
        ++probed;
        if (!anyDateTest(tokenizer))
            ++bad;
    } while (probed < kProbeLines && readLine(file, tokenizer));
    if (2 * bad <= probed)
        return FileVerdict::Accepted;
    if (!quiet && !context.ignoreInvalid &&
        !askToSkip(context.prompter,
                   "%s はNCSA形式のログファイルではないようです。このファイルを無視します。", name))
        return FileVerdict::Cancelled;
    return FileVerdict::Rejected;
}

// Scans file k into the set's index; true when the user aborted.
bool scanFile(LogSet &set, FileIndex k, Tokenizer &tokenizer, ProgressWindow *window,
              int64_t doneBefore, const LoadContext &context)
{
    LogFile &file = *set.files[static_cast<size_t>(k)];
    if (!file.seek(0)) {
        context.prompter.warn(
            kCaption, sj("ログファイルのシークエラーが発生しました。このファイルを無視します。"));
        return false;
    }
    LineIndex &index = set.lineIndex;
    std::vector<DayEntry> &days = set.days;
    FileOffset offset = 0;
    DayEntry *current = nullptr;
    int32_t records = 0;
    int64_t bytes = 0;
    unsigned lines = 0;
    bool aborted = false;
    DayKey key;
    int64_t size = 0;

    while (readLine(file, tokenizer)) {
        if (probeDayKey(tokenizer, key, size)) {
            if (!current || !(current->key == key)) {
                const auto here = static_cast<LinePosition>(index.size());
                if (current)
                    current->end = here;
                days.push_back(DayEntry{key, here, here});
                current = &days.back();
            }
            index.push_back(LinePos(k, offset));
            ++records;
            bytes = saturatingAdd(bytes, size);
        }
        offset += tokenizer.recordedLength();
        if (window && ++lines == kPumpInterval) {
            lines = 0;
            window->pump();
            if (window->aborted()) {
                aborted = true;
                break;
            }
            window->setPosition(doneBefore + static_cast<int64_t>(offset));
        }
    }
    set.recordCount += records;
    set.byteTotal = saturatingAdd(set.byteTotal, bytes);
    if (file.readFailed())
        context.prompter.warn(kCaption, sj("ログファイルの読み込みエラーが発生しました。"
                                           "ログデータを最後まで読み込めません。"));
    if (current) {
        current->end = static_cast<LinePosition>(index.size());
        index.push_back(LinePos(k, offset));
    }
    return aborted;
}

} // namespace

int openLogFiles(LogSet &target, const NameList &names, bool quiet, const LoadContext &context)
{
    target.files.clear();
    target.clearIndex();
    target.fileNames = names;
    if (target.fileNames.size() > static_cast<size_t>(kMaxLogFiles)) {
        // A drop or a file dialog can bring more names than a set can index.
        context.prompter.warn(kCaption,
                              sj("ファイルが多すぎます。一部のファイルは読み込まれません。"));
        target.fileNames.resize(kMaxLogFiles);
    }
    for (const RcString &name : target.fileNames) {
        auto file = std::make_unique<LogFile>();
        if (!file->open(nativePath(name.view())))
            file.reset();
        target.files.append(std::move(file));
    }

    Tokenizer tokenizer;
    size_t unopenable = 0, rejected = 0;
    for (size_t i = 0; i < target.fileNames.size(); ++i) {
        const RcString &name = target.fileNames[i];
        LogFile *file = target.files[i];
        if (!file) {
            if (!quiet && !askToSkip(context.prompter,
                                     "%s を読み込めません。このファイルを無視します。", name))
                return -1;
            ++unopenable;
            continue;
        }
        FileVerdict verdict = judgeFile(*file, name, tokenizer, quiet, context);
        if (verdict == FileVerdict::Cancelled)
            return -1;
        if (verdict == FileVerdict::Rejected) {
            target.closeFile(static_cast<long>(i));
            ++rejected;
        }
    }

    if (target.files.openCount > 0)
        return target.files.openCount;
    const size_t count = target.fileNames.size();
    if (count > 0 && unopenable == count)
        return count > 1 ? 0 : -1;
    if (!quiet && context.ignoreInvalid && rejected > 0) {
        context.prompter.warn(kCaption, count == 1 ? sj("NCSA形式のログファイルではないようです。")
                                                   : sj("NCSA形式のログファイルがありません。"));
        return -1;
    }
    return 0;
}

bool loadLogFiles(LogSet &set, const NameList &names, const RcString &displayName,
                  const LoadContext &context)
{
    LogSet fresh;
    const int result = openLogFiles(fresh, names, false, context);
    if (result == 0)
        context.prompter.warn(kCaption, withName("%sを読み込めません。", displayName));
    if (result <= 0)
        return false;
    // Taking over the new set closes the old files and drops the old index and marks.
    set = std::move(fresh);
    set.files.totalFileBytes = scanLogFiles(set, context);
    return true;
}

bool reloadLogFiles(LogSet &set, const RcString &displayName, const LoadContext &context)
{
    const NameList names = set.fileNames;
    const bool latest = set.latestLogMark, past = set.pastLogMark;
    if (!loadLogFiles(set, names, displayName, context))
        return false;
    set.latestLogMark = latest;
    set.pastLogMark = past;
    return true;
}

int64_t scanLogFiles(LogSet &set, const LoadContext &context)
{
    set.aborted = false;
    int64_t sum = 0;
    for (size_t i = 0; i < set.files.size(); ++i) {
        LogFile *file = set.files[i];
        if (!file)
            continue;
        const int64_t length = file->fileSize();
        if (length > 0)
            sum += length;
        if (!file->seek(0))
            context.prompter.warn(kCaption, sj("ログファイルのシークエラーが発生しました。"));
    }

    std::unique_ptr<ProgressWindow> window;
    if (sum > kScanProgressThreshold && context.progress) {
        window = context.progress->create();
        window->open(sj("ログファイルの読み込み中..."), sj("ログファイルを読み込んでいます..."));
        window->setRange(0, sum);
    }

    set.clearIndex();
    Tokenizer tokenizer;
    int64_t done = 0;
    for (size_t i = set.files.size(); i-- > 0;) {
        LogFile *file = set.files[i];
        if (!file)
            continue;
        const int64_t before = done;
        const bool aborted =
            scanFile(set, static_cast<FileIndex>(i), tokenizer, window.get(), before, context);
        done = before + std::max<int64_t>(file->fileSize(), 0);
        if (window && !aborted)
            window->setPosition(std::min(done, sum));
        if (aborted)
            break;
    }

    std::stable_sort(set.days.begin(), set.days.end(),
                     [](const DayEntry &a, const DayEntry &b) { return a.key < b.key; });
    set.days.shrink_to_fit();
    set.lineIndex.shrinkToFit();

    if (window) {
        set.aborted = window->aborted();
        window->close();
    }
    return sum;
}

int expandPattern(NameList &list, const RcString &pattern, int64_t from, int64_t to,
                  const RcString &rule, Prompter &prompter)
{
    if (pattern.empty())
        return -1;
    const std::vector<FoundFile> found = searchFiles(pattern);
    if (found.empty())
        return 0;
    const RcString folder(pattern.data(), lastElementStart(pattern.view()));
    for (const FoundFile &entry : found) {
        if (list.size() >= static_cast<size_t>(kMaxLogFiles)) {
            prompter.warn(kCaption, sj("ファイルが多すぎます。一部のファイルは読み込まれません。"));
            break;
        }
        if (entry.kind != FileKind::Regular)
            continue;
        const int64_t time = rule.empty() ? entry.lastWrite : dateFromName(rule, entry.name);
        if (time < from || time >= to)
            continue;
        RcString full = folder + entry.name;
        if (std::find(list.begin(), list.end(), full) == list.end())
            list.push_back(std::move(full));
    }
    return static_cast<int>(list.size());
}

RcString dayText(const DayKey &key)
{
    return RcString::format("%4d/%02d/%02d", key.year, key.month, key.day);
}

std::vector<RcString> dayTexts(const LogSet &set)
{
    std::vector<RcString> texts;
    texts.reserve(set.days.size());
    for (const DayEntry &day : set.days)
        texts.push_back(dayText(day.key));
    return texts;
}

} // namespace bv
