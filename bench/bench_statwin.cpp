// The statistics window over a generated 1 GB log (kept in /tmp between runs), on Qt's
// offscreen platform: showing the window on the loaded log until its first tab is drawn (the
// counting pass, one classification, the detail tally and the paint), against brisvane-cli
// stats of the same tab and view in the same run (it loads the log first, as the viewer does
// before the window is shown); and switching target tab and detail view once both are
// classified. Reports MB/s of log file and seconds per switch.
#include "logs/LogLoader.h"
#include "logs/LogSet.h"
#include "platform/qt/DialogBuilder.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsFiles.h"
#include "stats/StatsLayout.h"
#include "stats/qt/StatisticsDialog.h"
#include "support/LogGenerator.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabBar>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

const std::string kHome = "/tmp/brisvane_bench_statwin/";

class QuietPrompter : public bv::Prompter
{
public:
    bv::PromptAnswer ask(const std::string &, bv::PromptIcon, bv::PromptButtons,
                         const std::string &) override
    {
        return bv::PromptAnswer::Ok;
    }
};

class NoLookups : public bv::StatsLookups
{
public:
    bool hasThreads() const override { return false; }
    int pendingCount() const override { return 0; }
    void clearQueue() override {}
    void queueHosts(const std::vector<bv::HostKey> &) override {}
};

class NoNames : public bv::HostNameSource
{
public:
    bv::KnownHostName nameOf(bv::Ipv4Address) const override { return {}; }
};

struct Setup
{
    std::string log;
    bv::LogSet logs;
    int64_t bytes = 0;
    NoLookups lookups;
    NoNames names;
    std::unique_ptr<bv::CStatisticsDialog> window;
};

Setup &setup()
{
    static Setup *shared = [] {
        auto *s = new Setup;
        s->log = bv::bench::ensureBenchLog(1000);
        const std::string cmd = "rm -rf '" + kHome + "' && mkdir -p '" + kHome + "'";
        if (std::system(cmd.c_str()) != 0 || s->log.empty())
            return s;
        ::setenv("BRISVANE_HOME", kHome.c_str(), 1);
        bv::ensureDefaultFiles(kHome + "brisvane.ini", kHome + "Quenmark.ini");
        QuietPrompter prompter;
        bv::LoadContext context{prompter, nullptr, false};
        if (!bv::loadLogFiles(s->logs, {bv::RcString(s->log)}, bv::RcString(), context))
            return s;
        s->bytes = s->logs.files.totalFileBytes;
        bv::CStatisticsDialog::Options o;
        o.settingsPath = kHome + "Quenmark.ini";
        o.viewerSettingsPath = kHome + "brisvane.ini";
        o.hostNames = &s->names;
        o.lookups = &s->lookups;
        s->window = std::make_unique<bv::CStatisticsDialog>(nullptr, o);
        s->window->attachLogSet(bv::RcString(s->log), bv::RcString(), &s->logs);
        return s;
    }();
    return *shared;
}

// The set-up with its window, or null after marking the benchmark skipped (no log).
Setup *windowOrSkip(benchmark::State &state)
{
    Setup &s = setup();
    if (!s.window) {
        state.SkipWithError("no log");
        return nullptr;
    }
    return &s;
}

// A statistics session over the set-up's log without a window, answering through `prompter`.
std::unique_ptr<bv::StatisticsSession> bareSession(Setup &s, QuietPrompter &prompter)
{
    bv::StatisticsSession::Services services;
    services.prompter = &prompter;
    services.hostNames = &s.names;
    services.lookups = &s.lookups;
    auto session = std::make_unique<bv::StatisticsSession>(
        std::make_shared<bv::ProfileFile>(kHome + "Quenmark.ini"), services);
    session->attachLogSet(bv::RcString(s.log), bv::RcString(), &s.logs);
    return session;
}

// Until the window's lists are painted.
void drawn(bv::CStatisticsDialog &window)
{
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window.grab());
}

void BM_CliStats(benchmark::State &state)
{
    Setup &s = setup();
    if (s.bytes <= 0) {
        state.SkipWithError("no log");
        return;
    }
    // The open-time tab and view of the default settings: Directory, Month.
    const std::string cmd = "BRISVANE_HOME='" + kHome + "' '" + BRISVANE_CLI_PATH +
                            "' stats --tab 1 --view 1 --select / '" + s.log + "' > /dev/null";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0)
            state.SkipWithError("brisvane-cli failed");
    state.SetBytesProcessed(state.iterations() * s.bytes);
}

// The same steps without widgets: what the window adds is the difference to BM_WindowShow.
void BM_SessionShow(benchmark::State &state)
{
    Setup *ready = windowOrSkip(state);
    if (!ready)
        return;
    Setup &s = *ready;
    QuietPrompter prompter;
    const std::unique_ptr<bv::StatisticsSession> session = bareSession(s, prompter);
    for (auto _ : state) {
        session->showStatistics();
        state.PauseTiming();
        session->hideStatistics();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * s.bytes);
}

void BM_WindowShow(benchmark::State &state)
{
    Setup *ready = windowOrSkip(state);
    if (!ready)
        return;
    Setup &s = *ready;
    double showing = 0, drawing = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.window->showStatistics();
        const auto shown = std::chrono::steady_clock::now();
        drawn(*s.window);
        showing += std::chrono::duration<double>(shown - start).count();
        drawing += std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count();
        state.PauseTiming();
        s.window->hideStatistics();
        state.ResumeTiming();
    }
    state.counters["count_s"] = showing / double(state.iterations());
    state.counters["draw_s"] = drawing / double(state.iterations());
    state.SetBytesProcessed(state.iterations() * s.bytes);
}

// The window and the session alone, alternately, so that the load of a shared machine falls
// on both alike: the medians and what the window adds.
void BM_WindowOverSession(benchmark::State &state)
{
    Setup *ready = windowOrSkip(state);
    if (!ready)
        return;
    Setup &s = *ready;
    QuietPrompter prompter;
    const std::unique_ptr<bv::StatisticsSession> session = bareSession(s, prompter);
    std::vector<double> windowTimes, sessionTimes;
    const auto seconds = [](auto start) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        session->showStatistics();
        sessionTimes.push_back(seconds(start));
        session->hideStatistics();
        start = std::chrono::steady_clock::now();
        s.window->showStatistics();
        drawn(*s.window);
        windowTimes.push_back(seconds(start));
        s.window->hideStatistics();
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double w = median(windowTimes), t = median(sessionTimes);
    state.counters["window_MBps"] = double(s.bytes) / w / 1e6;
    state.counters["session_MBps"] = double(s.bytes) / t / 1e6;
    state.counters["added_pct"] = (w / t - 1.0) * 100.0;
}

// Alternates between two positions of a tab set whose views are all computed once before.
void switchBetween(benchmark::State &state, bv::StatsControl tabSet, int a, int b)
{
    Setup *ready = windowOrSkip(state);
    if (!ready)
        return;
    Setup &s = *ready;
    s.window->showStatistics();
    auto *tabs = bv::control<QTabBar>(s.window.get(), int(tabSet));
    tabs->setCurrentIndex(a);
    tabs->setCurrentIndex(b);
    drawn(*s.window);
    bool toA = true;
    double worst = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tabs->setCurrentIndex(toA ? a : b);
        drawn(*s.window);
        worst = std::max(
            worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        toA = !toA;
    }
    state.counters["worst_s"] = worst;
    s.window->hideStatistics();
}

void BM_SwitchTargetTab(benchmark::State &state)
{
    // Directory and URL, each on its remembered view (Month).
    switchBetween(state, bv::StatsControl::TargetTabs, 1, 2);
}

void BM_SwitchDetailView(benchmark::State &state)
{
    // Host and Referer of the first directory.
    switchBetween(state, bv::StatsControl::DetailTabs, int(state.range(0)), int(state.range(1)));
}

BENCHMARK(BM_CliStats)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SessionShow)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_WindowShow)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_WindowOverSession)->Unit(benchmark::kMillisecond)->Iterations(7)->UseRealTime();
BENCHMARK(BM_SwitchTargetTab)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();
BENCHMARK(BM_SwitchDetailView)
    ->Args({5, 11})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
