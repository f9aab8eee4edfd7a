#pragma once

#include "foundation/RcString.h"

#include <cstdint>

namespace bv {

// Naming rules of rotated logs: a file name with the year written as YYYY or YY, the month as
// MM and the day as DD (access_YYYYMMDD.log).

// Valid: none of the bytes " * , / : ; < > ? \ | (second bytes of double-byte characters are
// not looked at), contains YYYY or YY, and no DD without MM.
bool isValidNamingRule(const RcString &rule);

// The rule with its first YYYY (else its first YY), its first MM and its first DD each replaced
// by as many '?' bytes: the pattern that finds the files of the rule.
RcString ruleToWildcard(const RcString &rule);

// The date a name carries by the rule, as the local midnight of that day in seconds since
// 1970; -1 when the name does not fit (different length, non-digits, month above 12, day
// above 31). A month or day of 0 is carried into the previous month or year.
int64_t dateFromName(const RcString &rule, const RcString &name);

// Local midnight of a calendar date (the calendar normalises out-of-range fields).
int64_t localMidnight(int year, int month, int day);

} // namespace bv
