/*
 * Turns a host name into a URL to open, testing the name after its first label was swapped, so the
 * text that is checked is the text that is used.
 */
#include "viewer/HostBrowse.h"

namespace bv {

bool isBrowsableHostName(std::string_view name)
{
    if (name.empty() || name.size() > 253)
        return false;
    size_t label = 0;
    for (char c : name) {
        if (c == '.') {
            // An empty label: a leading dot or two dots in a row.
            if (label == 0)
                return false;
            label = 0;
            continue;
        }
        const bool allowed =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!allowed || ++label > 63)
            return false;
    }
    // False after a trailing dot, which leaves the last label empty.
    return label > 0;
}

RcString hostBrowseUrl(const RcString &name, Ipv4Address address)
{
    RcString target = name;
    const size_t dot = name.view().find('.');
    if (!(name == dottedQuad(address)) && dot != std::string_view::npos)
        target = RcString("www") + RcString(name.view().substr(dot));
    if (!isBrowsableHostName(target.view()))
        return RcString();
    return RcString("http://") + target + "/";
}

} // namespace bv
