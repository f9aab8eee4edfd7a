#pragma once

#include "foundation/RcString.h"

#include <optional>
#include <vector>

namespace bv {

class ProfileFile;

// Page 1 "サーバーのURL": the table from server name to base URL of section Server ("%s %s").
struct ServerUrl
{
    RcString server;
    RcString url;
    friend bool operator==(const ServerUrl &, const ServerUrl &) = default;
};

std::vector<ServerUrl> readServerUrls(const ProfileFile &viewerSettings);
void writeServerUrls(ProfileFile &viewerSettings, const std::vector<ServerUrl> &entries);

// The page's order: by server, then by URL (bytes).
void sortServerUrls(std::vector<ServerUrl> &entries);

// The server combo box: "-", then the table's servers, then the viewer's servers (each once,
// in that order). With the server flag off it only shows "-".
std::vector<RcString> serverChoices(const std::vector<ServerUrl> &entries,
                                    const std::vector<RcString> &viewerServers, bool serverFlag);
// The rows shown: every entry with the server flag on, else only those of the server "-".
std::vector<size_t> shownServerRows(const std::vector<ServerUrl> &entries, bool serverFlag);
// Column widths "Server" and "URL": 72 and 252 with the server flag, else 0 and 324.
struct ServerColumnWidths
{
    int server, url;
};
ServerColumnWidths serverColumnWidths(bool serverFlag);

// True when the pair is already an entry (the input is "in the list").
bool hasServerUrl(const std::vector<ServerUrl> &entries, const ServerUrl &entry);
// Adds (or with `replacing` puts in place of that entry) and sorts; the entry's new position.
size_t putServerUrl(std::vector<ServerUrl> &entries, const ServerUrl &entry,
                    std::optional<size_t> replacing = std::nullopt);

} // namespace bv
