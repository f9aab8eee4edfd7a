#pragma once

#include "foundation/Ipv4.h"
#include "hosts/HostKey.h"
#include "logs/LogRecord.h"
#include "stats/StatsCells.h"
#include "stats/StatsFixture.h"
#include "stats/TableKeyAnalysis.h"
#include "stats/TextAnalysis.h"

#include <map>
#include <memory>
#include <string>

namespace bv::test {

// An engine with response texts and a search site, a table of known host names and the list
// texts over them; records and classes are made by the test.
class ListFixture : public StatsFixture
{
protected:
    void SetUp() override
    {
        StatsFixture::SetUp();
        profile->putString("Response-Code", "404", "Not Found");
        profile->putString("Query-Keyword", "*", "q");
        analysis = std::make_unique<TableKeyAnalysis>(*profile);
        engine->setAnalysis(analysis.get());
        engine->attachLogSet(RcString("test.log"), RcString(), &logs); // the summary groups
        texts = std::make_unique<StatsTexts>(*engine, *profile, &hostNames);
    }
    void TearDown() override
    {
        texts.reset();
        engine->setAnalysis(nullptr);
        StatsFixture::TearDown();
    }

    // An access record; host is a dotted address or a name.
    static LogRecord record(const std::string &host, const std::string &request, int status = 200,
                            long long size = 100, LogDateTime when = {2004, 5, 9, 13, 5, 7})
    {
        LogRecord r;
        r.tag = static_cast<int32_t>(status > 399 ? RecordKind::TargetError : RecordKind::Target);
        r.address = parseDottedQuad(host);
        if (r.address == kNoAddress)
            r.hostName = RcString(host.c_str());
        r.server = RcString("-");
        r.user = RcString("-");
        r.dateTime = when;
        r.request = RcString(request.c_str());
        r.protocol = RcString("1.1");
        r.status = status;
        r.size = size;
        r.referer = RcString("-");
        r.agent = RcString("Agent/1");
        return r;
    }
    static LogRecord session(const std::string &host, const std::string &request, int span,
                             long long bytes)
    {
        LogRecord r = record(host, request, span, bytes);
        r.tag = static_cast<int32_t>(RecordKind::Session);
        return r;
    }
    static ClassEntry entry(const std::string &server, const std::string &key,
                            uint64_t globalHits = 1, uint64_t privateHits = 0)
    {
        ClassEntry e;
        e.server = RcString(server.c_str());
        e.key = RcString(key.c_str());
        e.globalHits = globalHits;
        e.privateHits = privateHits;
        return e;
    }

    // Known names by dotted address; an address mapped to itself was looked up without a name.
    class NameTable : public HostNameSource
    {
    public:
        std::map<std::string, std::string> names;
        KnownHostName nameOf(Ipv4Address address) const override
        {
            auto it = names.find(HostKey(address).text().str());
            if (it == names.end())
                return {};
            if (it->second == it->first)
                return {RcString(), true};
            return {RcString(it->second.c_str()), true};
        }
    };
    NameTable hostNames;
    std::map<std::string, std::string> &names = hostNames.names;
    std::unique_ptr<TableKeyAnalysis> analysis;
    std::unique_ptr<StatsTexts> texts;
};

} // namespace bv::test
