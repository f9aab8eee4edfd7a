#include "platform/Inet.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace bv {

bool reverseLookup(Ipv4Address address, char *out, size_t outSize)
{
    if (outSize == 0)
        return false;
    out[0] = '\0';
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    char host[NI_MAXHOST];
    int rc = getnameinfo(reinterpret_cast<const sockaddr *>(&sa), sizeof sa, host, sizeof host,
                         nullptr, 0, NI_NAMEREQD);
    if (rc != 0 || host[0] == '\0')
        return false;
    size_t len = std::strlen(host);
    if (len > outSize - 1)
        len = outSize - 1;
    std::memcpy(out, host, len);
    out[len] = '\0';
    return true;
}

} // namespace bv
