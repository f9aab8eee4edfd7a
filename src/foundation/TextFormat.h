#pragma once

#include "foundation/Ipv4.h"
#include "foundation/RcString.h"

#include <cstdint>

namespace bv {

// The text of a host: its name when it has one, else the dotted quad of the address, followed
// by "*" in the marked form (a session that stands for several hosts of one network).
RcString hostText(Ipv4Address address, const RcString &name, bool marked = false);

// "1023 Bytes", "1.00 KB", "1.50 MB", "2.00 GB" (two decimals, units of 1,024).
RcString formatBytesLong(int32_t value);
// "1023B", "1.0KB", "1.0MB", "1.0GB", "1.0TB" (one decimal, no blank).
RcString formatBytesShort(int64_t value);
// Whole kilobytes rounded to nearest, "1536" gives "2 KB"; any non-zero size below 512 bytes
// still shows as "1 KB".
RcString formatKilobytes(int64_t value);
// The plain decimal number.
RcString formatCount64(int64_t value);
// Decimal with a comma before every group of three digits: "12,345,678", "-1,234", "0".
RcString formatGrouped(int32_t value);
RcString formatGrouped64(int64_t value);
// "1023 B", "1.00 KB", … "1.00 TB" (two decimals, units of 1,024).
RcString formatBytes64(int64_t value);

} // namespace bv
