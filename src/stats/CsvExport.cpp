#include "stats/CsvExport.h"

#include "foundation/CodePage932.h"
#include "logs/LogRecord.h"
#include "platform/FileReplacement.h"
#include "platform/Prompter.h"
#include "platform/TextCodec.h"
#include "stats/StatsCells.h"
#include "stats/TallyText.h"
#include "stats/TargetTabs.h"

#include <cstdio>
#include <filesystem>

namespace bv {

namespace {

constexpr const char *kCaption = "Quenmark";
constexpr size_t kMaxNameBytes = 255;

// A field the format writes between double quotes; quotes inside are doubled. `marked`
// writes an apostrophe before the text (see appendLogTextQuoted).
void appendQuoted(RcString &line, std::string_view text, bool marked = false)
{
    line.append('"');
    if (marked)
        line.append('\'');
    for (char c : text) {
        if (c == '"')
            line.append('"');
        line.append(c);
    }
    line.append('"');
}

// A field the format writes bare: quoted only when it would otherwise break the row.
void appendPlain(RcString &line, std::string_view text)
{
    if (text.find_first_of(",\"\r\n") != std::string_view::npos)
        appendQuoted(line, text);
    else
        line.append(text.data(), text.size());
}

// Text from the log that a spreadsheet would evaluate as a formula: it starts with "=", "+",
// "@", TAB or CR, or with "-" followed by anything (a lone "-" is the log's "no value").
bool startsLikeFormula(std::string_view text)
{
    if (text.empty())
        return false;
    switch (text.front()) {
    case '=':
    case '+':
    case '@':
    case '\t':
    case '\r':
        return true;
    case '-':
        return text.size() > 1;
    default:
        return false;
    }
}

// Log text in a field the format quotes; text that would be a formula is written with an
// apostrophe before it ("'=2*3"), which spreadsheets show as text.
void appendLogTextQuoted(RcString &line, std::string_view text)
{
    appendQuoted(line, text, startsLikeFormula(text));
}

// Log text in a field the format writes bare; text that would be a formula is quoted with its
// apostrophe.
void appendLogTextPlain(RcString &line, std::string_view text)
{
    if (startsLikeFormula(text))
        appendQuoted(line, text, true);
    else
        appendPlain(line, text);
}

// One CSV line: the field of each exported column, separated by commas.
template <typename AppendField>
RcString exportedColumnsLine(const CsvExportSource &source, AppendField appendField)
{
    RcString line;
    bool first = true;
    for (int c : source.columns.exportedColumns()) {
        if (!first)
            line.append(',');
        first = false;
        appendField(line, c);
    }
    return line;
}

// A class of a server of its own: "-" and no text mean every server.
bool hasOwnServer(const ClassEntry &target)
{
    return !target.server.empty() && !(target.server == "-");
}

bool isTallyView(DetailView view)
{
    return view != DetailView::Detail;
}

// Views whose name the file name and the target line carry.
bool namesView(DetailView view)
{
    return view != DetailView::Detail && view != DetailView::Term;
}

RcString decimal(int64_t value)
{
    return RcString::format("%lld", static_cast<long long>(value));
}

} // namespace

void sanitizeFileName(RcString &name, std::string_view extension)
{
    // The UTF-8 name with "." and the extension must fit in 255 bytes.
    const size_t utf8Room = kMaxNameBytes - 1 - extension.size();
    std::string out;
    size_t utf8Bytes = 0;
    const std::string_view text = name.view();
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t length = isLeadByte(c) && i + 1 < text.size() ? 2 : 1;
        std::string piece(text.substr(i, length));
        if (length == 1) {
            switch (c) {
            case '\\':
            case '/':
                piece = "%";
                break;
            case '*':
            case '?':
                piece = "$";
                break;
            case ':':
            case ';':
                piece = "=";
                break;
            case '<':
                piece = "(";
                break;
            case '>':
                piece = ")";
                break;
            case ',':
            case '"':
            case '|':
                piece = "_";
                break;
            default:
                break;
            }
        }
        const size_t pieceUtf8 = cp932ToUtf8(piece).size();
        if (out.size() + piece.size() > kMaxNameBytes || utf8Bytes + pieceUtf8 > utf8Room)
            break;
        out += piece;
        utf8Bytes += pieceUtf8;
        i += length;
    }
    out += '.';
    out.append(extension);
    name = RcString(std::string_view(out));
}

RcString suggestExportName(const StatsTexts &texts, int targetTab, DetailView view,
                           const ClassEntry &target)
{
    RcString text;
    if (targetTab == static_cast<int>(TargetTab::Host)) {
        text = texts.knownNameOfKey(target.key);
        if (text.empty())
            text = target.key;
    } else {
        text = texts.classText(targetTab, target.key);
    }
    RcString name;
    if (hasOwnServer(target))
        name = RcString::format("[%s] %s", target.server.c_str(), text.c_str());
    else
        name = text;
    if (namesView(view)) {
        name.append(" (");
        name.append(texts.viewName(view));
        name.append(")");
    }
    sanitizeFileName(name, "CSV");
    return name;
}

RcString csvTargetLine(const CsvExportSource &source, const ClassEntry &target)
{
    RcString line;
    if (hasOwnServer(target)) {
        appendPlain(line, (source.serverColumnName + ":").view());
        line.append(',');
        appendLogTextPlain(line, target.server.view());
        line.append(',');
        appendPlain(line, (source.targetColumnName + ":").view());
        line.append(',');
    }
    RcString text;
    if (source.targetTab == static_cast<int>(TargetTab::Host))
        text = RcString::format("%s (%s)", target.key.c_str(),
                                source.texts.knownNameOfKey(target.key).c_str());
    else
        text = source.texts.classText(source.targetTab, target.key);
    if (namesView(source.view)) {
        text.append(" - ");
        text.append(source.texts.viewName(source.view));
    }
    appendLogTextPlain(line, text.view());
    return line;
}

RcString csvColumnLine(const CsvExportSource &source)
{
    return exportedColumnsLine(source, [&source](RcString &line, int c) {
        const RcString &name = source.columns.storedName(c);
        appendPlain(line, name.view());
        const char *second =
            isTallyView(source.view) ? nullptr : detailColumnDef(c).csvSecondHeading;
        if (second) {
            line.append(',');
            appendPlain(line, RcString::format(second, name.c_str()).view());
        }
    });
}

size_t csvRowCount(const CsvExportSource &source)
{
    return isTallyView(source.view) ? source.tallyRows.size() : source.records.size();
}

namespace {

void appendTallyField(RcString &line, const CsvExportSource &source, const TallyEntry &row,
                      int column)
{
    switch (column) {
    case 0: {
        RcString key = row.key;
        if (source.view == DetailView::Host) {
            key = hostKeySortName(row.key, source.texts.hostNames());
        } else if (detailViewDef(source.view).decodedKey) {
            key = source.texts.decode(row.key);
        }
        appendLogTextQuoted(line, key.view());
        break;
    }
    case 1:
        line.append(decimal(static_cast<int64_t>(row.count)));
        break;
    default:
        line.append(tallyPercentText(row.count, source.percentageBase));
        break;
    }
}

// Every Detail column that is not bare is text from the log, so it gets the formula guard.
void appendField(RcString &line, CsvForm form, std::string_view text)
{
    switch (form) {
    case CsvForm::Bare:
        line.append(text.data(), text.size());
        break;
    case CsvForm::Plain:
        appendLogTextPlain(line, text);
        break;
    case CsvForm::Quoted:
        appendLogTextQuoted(line, text);
        break;
    }
}

void appendDetailField(RcString &line, const CsvExportSource &source, const LogRecord &r,
                       DetailColumn column)
{
    const DetailColumnDef &def = detailColumnDef(column);
    appendField(line, def.csvForm, def.csvText(source.texts, r).view());
    if (def.csvSecondText) {
        line.append(',');
        appendLogTextQuoted(line, def.csvSecondText(source.texts, r).view());
    }
}

} // namespace

RcString csvRowLine(const CsvExportSource &source, size_t row)
{
    return exportedColumnsLine(source, [&source, row](RcString &line, int c) {
        if (isTallyView(source.view))
            appendTallyField(line, source, source.tallyRows[row], c);
        else
            appendDetailField(line, source, *source.records[row], static_cast<DetailColumn>(c));
    });
}

namespace {

// Calls `emit` with the file's bytes piece by piece, each line ended by CR LF.
template <typename Emit> bool forEachLine(const CsvExportSource &source, Emit emit)
{
    auto line = [&emit](const RcString &text) {
        return emit(text.view()) && emit(std::string_view("\r\n"));
    };
    for (const ClassEntry *target : source.selectedTargets)
        if (!line(csvTargetLine(source, *target)))
            return false;
    if (!line(RcString()) || !line(csvColumnLine(source)))
        return false;
    const size_t rows = csvRowCount(source);
    for (size_t i = 0; i < rows; ++i)
        if (!line(csvRowLine(source, i)))
            return false;
    return true;
}

} // namespace

std::string csvFileText(const CsvExportSource &source)
{
    std::string out;
    forEachLine(source, [&out](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}

namespace {

// Writes the file through a buffer of 256 KiB, so a long detail list never stands in memory
// twice.
bool writeLines(FileReplacement &file, const CsvExportSource &source)
{
    constexpr size_t kBufferSize = 256 * 1024;
    std::string buffer;
    buffer.reserve(kBufferSize);
    const bool ok = forEachLine(source, [&](std::string_view piece) {
        if (buffer.size() + piece.size() > kBufferSize) {
            if (!file.write(buffer))
                return false;
            buffer.clear();
        }
        buffer.append(piece);
        return true;
    });
    return ok && file.write(buffer);
}

} // namespace

bool writeCsvFile(const std::string &path, const CsvExportSource &source, Prompter &prompter)
{
    auto fail = [&]() {
        prompter.error(
            kCaption,
            RcString::format(sj("ファイルを開けません...%s"), utf8ToCp932(path).c_str()).str());
        return false;
    };
    if (path.empty())
        return fail();
    std::error_code ec;
    // A symbolic link keeps pointing at the file it names.
    std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
    if (ec || target.filename().empty())
        target = path;
    if (std::filesystem::is_directory(target, ec))
        return fail();
    FileReplacement file(target.string());
    if (!writeLines(file, source) || !file.commit())
        return fail();
    return true;
}

bool exportStatistics(const CsvExportSource &source,
                      const std::function<std::optional<std::string>(const RcString &)> &chooseFile,
                      Prompter &prompter)
{
    if (source.selectedTargets.empty() || !source.selectedTargets.front()) {
        prompter.warn(kCaption, sj("エクスポートできません。"));
        return false;
    }
    const RcString proposed =
        suggestExportName(source.texts, source.targetTab, source.view, *source.selectedTargets[0]);
    const std::optional<std::string> path = chooseFile(proposed);
    if (!path)
        return false;
    return writeCsvFile(*path, source, prompter);
}

} // namespace bv
