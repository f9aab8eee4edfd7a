#pragma once

#include "foundation/RcString.h"
#include "logs/LogRecord.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bv {

// Plain-text forms of parse results for scripts and checks: tab-separated fields in which a
// byte below 0x20 is written as \xHH, so that every record stays on one line.

// Appends the text with its bytes below 0x20 escaped.
void appendEscaped(std::string &out, std::string_view text);

// address (dotted), hostName, server, user, "yyyy/mm/dd hh:mm:ss", request, protocol, status,
// size, ratio, referer, agent.
std::string recordFieldsText(const LogRecord &record);
// server, request, status of a partial parse.
std::string quickFieldsText(const LogRecord &record);
// "OK\tyyyy/mm/dd\tsize", or "FAIL".
std::string probeResultText(bool ok, const DayKey &key, int64_t size);

} // namespace bv
