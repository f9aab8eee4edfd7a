/*
 * Builds one-line texts from records, joining fields with tabs. Text fields pass through
 * appendEscaped, so a tab or line break inside one can't be taken for a separator; numbers are
 * formatted directly.
 */
#include "logs/RecordText.h"

#include "foundation/Ipv4.h"

#include <cinttypes>
#include <cstdio>

namespace bv {

void appendEscaped(std::string &out, std::string_view text)
{
    static const char kHex[] = "0123456789abcdef";
    // Runs of plain bytes go in whole: the CLI writes every cell of long lists through here.
    size_t i = 0;
    // Each round copies a plain run and then escapes the one byte that ended it: "a", tab, "b"
    // becomes a\x09b.
    while (i < text.size()) {
        size_t run = i;
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
        // escaped as control bytes.
        while (run < text.size() && static_cast<unsigned char>(text[run]) >= 0x20)
            ++run;
        out.append(text.data() + i, run - i);
        if (run == text.size())
            break;
        const auto b = static_cast<unsigned char>(text[run]);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 15];
        i = run + 1;
    }
}

std::string recordFieldsText(const LogRecord &r)
{
    std::string out;
    out.reserve(256);
    char buf[64];
    // formatDottedQuad fills buf and returns the length, which is worked out before append reads
    // the buffer.
    out.append(buf, formatDottedQuad(r.address, buf));
    out += '\t';
    appendEscaped(out, r.hostName);
    out += '\t';
    appendEscaped(out, r.server);
    out += '\t';
    appendEscaped(out, r.user);
    const LogDateTime &d = r.dateTime;
    std::snprintf(buf, sizeof buf, "\t%04d/%02d/%02d %02d:%02d:%02d\t", d.year, d.month, d.day,
                  d.hour, d.minute, d.second);
    out += buf;
    appendEscaped(out, r.request);
    out += '\t';
    appendEscaped(out, r.protocol);
    std::snprintf(buf, sizeof buf, "\t%d\t%" PRId64 "\t%d\t", r.status, r.size, r.ratio);
    out += buf;
    appendEscaped(out, r.referer);
    out += '\t';
    appendEscaped(out, r.agent);
    return out;
}

std::string quickFieldsText(const LogRecord &r)
{
    std::string out;
    appendEscaped(out, r.server);
    out += '\t';
    appendEscaped(out, r.request);
    out += '\t';
    out += std::to_string(r.status);
    return out;
}

std::string probeResultText(bool ok, const DayKey &key, int64_t size)
{
    if (!ok)
        return "FAIL";
    char buf[64];
    std::snprintf(buf, sizeof buf, "OK\t%04d/%02d/%02d\t%" PRId64, key.year, key.month, key.day,
                  size);
    return buf;
}

} // namespace bv
