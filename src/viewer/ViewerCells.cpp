/*
 * Turns the values of sessions and log records into the text shown in the two lists.
 * sessionCellText and recordCellText pick a column and share timeText for the time of day, while
 * the CellUse argument decides whether ViewerServices is asked for a host name or response label.
 * Nothing is cached here, so each call builds its text afresh from the values passed in.
 */
#include "viewer/ViewerCells.h"

#include "foundation/TextFormat.h"
#include "foundation/UrlDecode.h"
#include "hosts/HostKey.h"
#include "viewer/ViewerServices.h"

#include <cstdlib>

namespace bv {

RcString spanText(int32_t span)
{
    // Widening to 64 bits before taking the magnitude keeps the most negative int32_t from
    // overflowing. A span of 3723 splits into 1, 2 and 3 and reads "1:02:03"; -45 reads "- 0:45",
    // because minutes are padded to two places.
    const int64_t magnitude = std::llabs(int64_t(span));
    const int hours = int(magnitude / 3600);
    const int minutes = int(magnitude % 3600 / 60);
    const int seconds = int(magnitude % 60);
    RcString text = hours < 1 ? RcString::format("%2d:%02d", minutes, seconds)
                              : RcString::format("%d:%02d:%02d", hours, minutes, seconds);
    return span < 0 ? RcString("-") + text : text;
}

RcString timeText(const LogDateTime &t)
{
    return RcString::format("%02d:%02d:%02d", t.hour, t.minute, t.second);
}

RcString serverUserText(const RcString &server, const RcString &user)
{
    const bool noServer = server == DashValue();
    const bool noUser = user == DashValue();
    RcString text = noServer ? RcString() : server;
    if (!noServer && !noUser)
        text.append(" : ");
    if (!noUser)
        text.append(user);
    return text;
}

RcString sessionCellText(const Session &s, SessionColumn column, CellUse use,
                         ViewerServices *services)
{
    switch (column) {
    case SessionColumn::Time:
        return timeText(s.start);
    case SessionColumn::Span:
        return spanText(s.span);
    case SessionColumn::RemoteIP: {
        RcString text = hostText(s.address, s.hostName, s.multiHost);
        // Painting skips the name lookup, and a session that already carries a host name needs
        // none.
        if (use == CellUse::Text && services && s.hostName.empty()) {
            const RcString name = services->displayName(HostKey(s.address));
            if (!name.empty()) {
                text.append(' ');
                text.append(name);
            }
        }
        return text;
    }
    case SessionColumn::Server:
        return s.server;
    case SessionColumn::User:
        return s.user;
    case SessionColumn::Size:
        return formatKilobytes(s.bytes);
    }
    return RcString();
}

RcString recordCellText(const LogRecord &r, RecordColumn column, CellUse use,
                        ViewerServices *services)
{
    switch (column) {
    case RecordColumn::Time:
        return timeText(r.dateTime);
    case RecordColumn::Request:
        return decodeUrlText(r.request);
    case RecordColumn::Http:
        return r.protocol;
    case RecordColumn::Status:
        // A negative status shows as the dash value and never reaches the label lookup.
        if (r.status < 0)
            return DashValue();
        if (use == CellUse::Text && services)
            return services->responseLabel(r.status);
        return RcString::fromInt(r.status);
    case RecordColumn::Size: {
        RcString text = formatGrouped64(r.size);
        // A ratio of zero or less adds nothing; a ratio of 40 appends " (40%)".
        if (r.ratio > 0)
            text = RcString::format("%s (%d%%)", text.c_str(), r.ratio);
        return text;
    }
    case RecordColumn::Referer:
        return decodeUrlText(r.referer);
    case RecordColumn::Agent:
        return r.agent;
    }
    return RcString();
}

} // namespace bv
