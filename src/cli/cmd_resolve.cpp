// brisvane-cli resolve [--threads N] [--db FILE] ADDRESS...: looks the addresses up through the
// host name service and prints ADDRESS, the text and the lookup state of each, tab-separated.
#include "cli/Cli.h"
#include "hosts/HostDatabaseFile.h"
#include "hosts/Hosts.h"
#include "platform/TextCodec.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>

namespace {

// Counts what the workers announce.
class WaitingSink : public bv::HostNotifications
{
public:
    void hostResolved(const bv::HostResolved &) override
    {
        // The count changes under the same lock that waitFor tests it with, so an arrival cannot
        // slip in between the test and the wait.
        std::lock_guard g(m_lock);
        ++m_arrived;
        m_cv.notify_all();
    }
    void lookupWorkerFailed() override
    {
        std::lock_guard g(m_lock);
        // The flag stays set, so waitFor returns even when the count can no longer be reached.
        m_failed = true;
        m_cv.notify_all();
    }
    // Waits until `count` hosts arrived; false when a worker failed first.
    bool waitFor(size_t count)
    {
        std::unique_lock g(m_lock);
        // The condition is tested before waiting as well, so arrivals announced earlier count. If
        // the count is reached and a worker has failed too, the result is still true.
        m_cv.wait(g, [&] { return m_arrived >= count || m_failed; });
        return m_arrived >= count;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    size_t m_arrived = 0;
    bool m_failed = false;
};

// Starts from the names the database gives, lets the workers look up the unknown hosts, fills the
// gaps itself and prints one line per argument in the given order.
int runResolve(std::vector<std::string> &args)
{
    bool missing = false;
    std::string threadsText, dbPath;
    bool hasThreads = bv::cli::takeOption(args, "--threads", threadsText, missing);
    bool hasDb = !missing && bv::cli::takeOption(args, "--db", dbPath, missing);
    if (missing)
        return bv::cli::usageError("resolve", "option needs a value");
    long long threads = 8;
    if (hasThreads && (!bv::cli::parseInteger(threadsText, threads) || threads > 256))
        return bv::cli::usageError("resolve", "--threads takes a number up to 256");
    if (args.empty())
        return bv::cli::usageError("resolve");

    // Keeps the order and the duplicates of args, so that hosts[i] belongs to args[i] when the
    // lines are printed.
    std::vector<bv::HostKey> hosts;
    for (const std::string &arg : args) {
        if (arg.empty())
            return bv::cli::usageError("resolve", "empty address");
        hosts.push_back(bv::HostKey::fromText(bv::utf8ToCp932(arg)));
    }

    bv::SystemResolver resolver;
    bv::Hosts service(resolver);
    if (hasDb)
        bv::readHostDatabase(service, dbPath);

    // A set, so that a repeated address is awaited once: for A, A, B without known names the wait
    // is for two arrivals. Hosts given by name or already known from the database are left out.
    std::set<bv::HostKey> unknown;
    for (const bv::HostKey &h : hosts) {
        if (!h.isNamed() && service.knownName(h).empty())
            unknown.insert(h);
    }
    WaitingSink sink;
    service.start(static_cast<int>(threads));
    if (service.hasWorkers() && !unknown.empty()) {
        service.queueHosts(&sink, hosts);
        sink.waitFor(unknown.size());
    }
    // sink is declared after service and so is destroyed before it; the workers are stopped while
    // the sink they announce to still exists.
    service.stop();
    // Without workers (or after a failed one) the rest is looked up here, one by one.
    for (const bv::HostKey &h : unknown) {
        if (service.knownName(h).empty())
            service.lookupNow(h);
    }

    for (size_t i = 0; i < hosts.size(); ++i) {
        bv::RcString text = service.knownName(hosts[i]);
        // A host that still has no name is printed as its own text, and the state column tells the
        // difference.
        if (text.empty())
            text = hosts[i].text();
        std::string line = bv::utf8ToCp932(args[i]) + "\t" + text.str() + "\t" +
                           std::to_string(static_cast<int>(service.lookupState(hosts[i])));
        bv::cli::writeLine(line, false);
    }
    // Written last so that the names found in this run are included. Only Failed changes the exit
    // status; the lines are already printed by then.
    if (hasDb && bv::writeHostDatabase(service, dbPath) == bv::HostDatabaseWrite::Failed) {
        std::fprintf(stderr, "brisvane-cli: cannot write %s\n", dbPath.c_str());
        return 1;
    }
    return 0;
}

bv::cli::CommandRegistration
    reg("resolve",
        "[--threads N] [--db FILE] ADDRESS...   (prints ADDRESS<TAB>NAME<TAB>STATE; "
        "STATE 0 pending, 1 resolved, 2 failed, 3 given by name)",
        runResolve);

} // namespace
