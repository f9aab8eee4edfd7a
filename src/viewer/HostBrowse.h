#pragma once

#include "foundation/Ipv4.h"
#include "foundation/RcString.h"

#include <string_view>

namespace bv {

// True for a DNS name the browser may be given: labels of ASCII letters, digits and "-",
// separated by single dots, at most 253 bytes. A host text from the log or from a reverse
// look-up that is anything else (a "@", a "/", a ":" ...) could make the URL name another site.
bool isBrowsableHostName(std::string_view name);

// The URL that browsing a session's host opens: "http://" + host + "/", where a looked-up name
// (not the host's dotted address) with a dot has its first label replaced by "www". Empty when
// the name is no browsable host name.
RcString hostBrowseUrl(const RcString &name, Ipv4Address address);

} // namespace bv
