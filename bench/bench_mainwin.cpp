// The main window over a generated 1 GB log (kept in /tmp between runs), on Qt's offscreen
// platform and wired as the program wires it (MainDialogHost: the viewer, its settings sheet
// and the hidden statistics window), with look-up workers over a resolver that never finds a
// name. Measures opening the log in a window just made, as at the program's start, until it
// is usable (the scan, the newest day read and analysed, both lists filled and the window
// drawn), and switching to another day through the day selector until the window is drawn
// again. Reports the median and the worst time.
#include "app/qt/MainDialogHost.h"
#include "hosts/Hosts.h"
#include "platform/qt/DialogBuilder.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsCatalogue.h"
#include "settings/SettingsFiles.h"
#include "support/LogGenerator.h"
#include "viewer/MainControls.h"
#include "viewer/ViewerModel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kHome = "/tmp/brisvane_bench_mainwin/";

// No DNS: every look-up waits a little, as an unreachable name server makes it wait, and
// finds no name.
class SilentResolver : public bv::Resolver
{
public:
    bv::LookupAnswer reverseLookup(bv::Ipv4Address, char *buffer, size_t) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        buffer[0] = '\0';
        return bv::LookupAnswer::NoName;
    }
};

struct Setup
{
    std::string log;
    SilentResolver resolver;
    std::unique_ptr<bv::Hosts> hosts;
    std::unique_ptr<bv::MainDialogHost> host;

    ~Setup()
    {
        if (hosts)
            hosts->stop();
        host.reset();
    }
};

// A window of its own, shown, and look-up workers started as the program starts them; the
// workers of the window before end first (they post to the window that asked).
void newWindow(Setup &s)
{
    s.hosts->stop();
    s.host.reset();
    bv::ProfileFile viewer(kHome + "brisvane.ini");
    s.hosts->start(viewer.get(bv::settings::viewer::ThreadCount));
    s.host = std::make_unique<bv::MainDialogHost>(*s.hosts);
    s.host->dialog()->show();
    QCoreApplication::processEvents();
}

Setup &setup()
{
    static Setup *shared = [] {
        auto *s = new Setup;
        s->log = bv::bench::ensureBenchLog(1000);
        const std::string cmd = "rm -rf '" + kHome + "' && mkdir -p '" + kHome + "'";
        if (std::system(cmd.c_str()) != 0 || s->log.empty()) {
            s->log.clear();
            return s;
        }
        ::setenv("BRISVANE_HOME", kHome.c_str(), 1);
        bv::ensureDefaultFiles(kHome + "brisvane.ini", kHome + "Quenmark.ini");
        const std::string warm = "cat '" + s->log + "' > /dev/null";
        if (std::system(warm.c_str()) != 0)
            return s;
        s->hosts = std::make_unique<bv::Hosts>(s->resolver);
        newWindow(*s);
        return s;
    }();
    return *shared;
}

bv::CMainDialog *windowOrSkip(benchmark::State &state)
{
    Setup &s = setup();
    if (!s.host) {
        state.SkipWithError("no log or no window");
        return nullptr;
    }
    return &s.host->window();
}

// Until every posted event is handled and the window is drawn.
void drawn(bv::CMainDialog &window)
{
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window.grab());
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(benchmark::State &state, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    state.counters["median_s"] = times[times.size() / 2];
    state.counters["worst_s"] = times.back();
}

// True when the window shows a day of the 1 GB log with sessions in its list.
bool showsDay(bv::CMainDialog &window, int day)
{
    const bv::ViewerModel &m = window.model();
    const auto *sessions = bv::control<QTableView>(&window, bv::MainControl::SessionList);
    return m.dayCount() == 7 && m.selectedDay() == day && !m.sessions().empty() &&
           sessions->model()->rowCount() == int(m.shownSessions().size());
}

void BM_OpenLog(benchmark::State &state)
{
    if (!windowOrSkip(state))
        return;
    Setup &s = setup();
    const bv::RcString log(s.log);
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        newWindow(s);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        s.host->window().openPath(log);
        drawn(s.host->window());
        times.push_back(secondsSince(start));
    }
    if (!showsDay(s.host->window(), 6)) {
        state.SkipWithError("the newest day is not shown");
        return;
    }
    report(state, times);
}

void BM_SwitchDay(benchmark::State &state)
{
    bv::CMainDialog *window = windowOrSkip(state);
    if (!window)
        return;
    if (window->model().dayCount() != 7) {
        window->openPath(bv::RcString(setup().log));
        drawn(*window);
    }
    auto *days = bv::control<QComboBox>(window, bv::MainControl::DaySelector);
    std::vector<double> times;
    int day = window->model().selectedDay();
    for (auto _ : state) {
        // Another day each time, as a user stepping through the week would.
        day = (day + 3) % 7;
        const auto start = std::chrono::steady_clock::now();
        days->setCurrentIndex(day);
        Q_EMIT days->activated(day);
        drawn(*window);
        times.push_back(secondsSince(start));
        if (!showsDay(*window, day)) {
            state.SkipWithError("the chosen day is not shown");
            return;
        }
    }
    report(state, times);
}

BENCHMARK(BM_OpenLog)->Unit(benchmark::kMillisecond)->Iterations(7)->UseRealTime();
BENCHMARK(BM_SwitchDay)->Unit(benchmark::kMillisecond)->Iterations(14)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window and the workers go before the application object.
    delete &setup();
    return 0;
}
