#pragma once

#include "hosts/HostDatabase.h"

#include <string>
#include <vector>

namespace bv {

class Hosts;
class Prompter;

// The host name database file: one "%d.%d.%d.%d\t%s\n" row per line, in ascending address
// order. A row whose name is its own dotted address records a look-up that found no name.

// The rows of the file as read: lines of two words separated by blanks or tabs (a longer line
// counts by its first 511 bytes, a word over 255 bytes skips the line); the first word read as
// an address (255.255.255.255 when it is none). False when the file cannot be opened.
bool readHostRows(const std::string &path, std::vector<HostRow> &rows);

// Empties the service's database table and fills it from the file; a missing file leaves it
// empty without a message.
void readHostDatabase(Hosts &hosts, const std::string &path);

// Writes the names of this run merged with the database rows in address order (the cache's
// name wins for an address both know). Nothing is written when the run found no names to keep
// (failures that only mean "no answer now" are not kept). The rows are those on disk at the
// time of writing (read again under a lock shared by running copies, so names another copy
// wrote meanwhile are kept), plus the table's when it was read in this run. Hosts given by
// name and names with bytes at or below 0x20 are not written. The file is written beside the
// old one and renamed over it. A failure loses this run's names, so callers must tell.
enum class HostDatabaseWrite
{
    Written,
    NothingNew, // the run found no names; the file is left as it was
    Failed,     // the old file could not be read for the merge, or the new one not written
};
[[nodiscard]] HostDatabaseWrite writeHostDatabase(Hosts &hosts, const std::string &path);

// The settings page after NSDB was switched on: when the file exists, asks whether to read it.
void hostDatabaseSwitchedOn(Hosts &hosts, Prompter &prompter, const std::string &path);
// ... and after it was switched off: the table is emptied, the names of this run stay.
void hostDatabaseSwitchedOff(Hosts &hosts);

} // namespace bv
