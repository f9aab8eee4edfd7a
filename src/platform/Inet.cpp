#include "platform/Inet.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace bv {

LookupAnswer reverseLookup(Ipv4Address address, char *out, size_t outSize)
{
    if (outSize == 0)
        return LookupAnswer::TryLater;
    out[0] = '\0';
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    char host[NI_MAXHOST];
    int rc = getnameinfo(reinterpret_cast<const sockaddr *>(&sa), sizeof sa, host, sizeof host,
                         nullptr, 0, NI_NAMEREQD);
    // Only EAI_NONAME is the resolver's word that there is no name; EAI_AGAIN (no network),
    // EAI_FAIL and the rest say nothing about the address.
    if (rc == EAI_NONAME || (rc == 0 && host[0] == '\0'))
        return LookupAnswer::NoName;
    if (rc != 0)
        return LookupAnswer::TryLater;
    size_t len = std::strlen(host);
    if (len > outSize - 1)
        len = outSize - 1;
    std::memcpy(out, host, len);
    out[len] = '\0';
    return LookupAnswer::Found;
}

} // namespace bv
