#pragma once

#include "foundation/RcString.h"
#include "logs/LogRecord.h"
#include "viewer/Session.h"

#include <cstdint>

namespace bv {

class ViewerServices;

// Columns of the session list and of the record list, in their built-in order.
enum class SessionColumn
{
    Time,
    Span,
    RemoteIP,
    Server,
    User,
    Size
};
enum class RecordColumn
{
    Time,
    Request,
    Http,
    Status,
    Size,
    Referer,
    Agent
};
inline constexpr int kSessionColumnCount = 6;
inline constexpr int kRecordColumnCount = 7;

// A cell is drawn in its row, or its text is wanted for anything else (fitting a column,
// copying, a tip); a few cells say more in the second form.
enum class CellUse
{
    Paint,
    Text
};

// " 0:45" below an hour, else "1:02:03"; a negative span is "-" and the form of its magnitude.
RcString spanText(int32_t span);
// "%02d:%02d:%02d"
RcString timeText(const LogDateTime &t);
// Server and user as 1016 shows them: "-" shows as nothing, " : " only between two texts.
RcString serverUserText(const RcString &server, const RcString &user);

// The text of one session-list cell. With CellUse::Text, an address host whose name is known
// gets a blank and the name after the address (`services` may be null: no names).
RcString sessionCellText(const Session &session, SessionColumn column, CellUse use,
                         ViewerServices *services);
// The text of one record-list cell, decoded for display. With CellUse::Text, a status gets its
// response label.
RcString recordCellText(const LogRecord &record, RecordColumn column, CellUse use,
                        ViewerServices *services);

} // namespace bv
