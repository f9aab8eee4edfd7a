#include "viewer/HostBrowse.h"

#include <gtest/gtest.h>

namespace bv {
namespace {

struct BrowseCase
{
    const char *name;    // the host's name as looked up or as the log gives it
    const char *address; // the host's address ("0.0.0.0" for a named host)
    const char *url;     // "" when the host is not browsed
};

TEST(HostBrowse, OnlyDnsNamesAreBrowsed)
{
    const BrowseCase cases[] = {
        {"host1.example.jp", "192.0.2.1", "http://www.example.jp/"},
        {"192.0.2.1", "192.0.2.1", "http://192.0.2.1/"}, // a failed look-up: the address
        {"localhost", "127.0.0.1", "http://localhost/"},
        {"a-b.example", "0.0.0.0", "http://www.example/"},
        // Host texts that would make the URL name another site, or no site at all.
        {"a.b@evil.example/x", "0.0.0.0", ""},
        {"a.evil.example/x", "0.0.0.0", ""},
        {"a.example:8080", "0.0.0.0", ""},
        {"a.example?x", "0.0.0.0", ""},
        {"a.example#x", "0.0.0.0", ""},
        {"a.exa mple", "0.0.0.0", ""},
        {"a..example", "0.0.0.0", ""},
        {"a.example.", "0.0.0.0", ""},
        {"a.ex_ample", "0.0.0.0", ""},
        {"a.\x83\x65st", "0.0.0.0", ""},
        {"", "0.0.0.0", ""},
    };
    for (const BrowseCase &c : cases)
        EXPECT_EQ(hostBrowseUrl(RcString(c.name), parseDottedQuad(c.address)).str(), c.url)
            << c.name;
    EXPECT_FALSE(isBrowsableHostName(std::string(64, 'a') + ".example"));
    EXPECT_TRUE(isBrowsableHostName(std::string(63, 'a') + ".example"));
}

} // namespace
} // namespace bv
