// The program's start-up in process, for the start-up, memory and idle benchmarks: the steps of
// main (log handler, application, MainWindow, showMaximized, event loop), with the probe's
// application in place of QApplication to tell when the first frame is painted. Built twice:
// with the -sim program's unit plugged in (sim/simstartup.cpp), and with an empty bus.
//   --unit-stats <ms>[,<ms>...]  prints "unit <requests> <live mode>" of the simulated unit (or
//                                "unit none") at these times after start, to show what the unit
//                                and the program were doing while the CPU was counted.
#include "bench/bench_startup_probe.h"

#include "app/loghandler.h"
#include "mainwindow/mainwindow.h"
#include "sim/simappunit.h"
#include "sim/simbus.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

void printUnitStats()
{
    for (const std::shared_ptr<sim::Device>& device : sim::Bus::instance().devices())
        if (auto* unit = dynamic_cast<sim::AppUnit*>(device.get())) {
            std::printf("unit %zu %d\n", unit->requests().size(), unit->liveMode() ? 1 : 0);
            std::fflush(stdout);
            return;
        }
    std::printf("unit none\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const char* statsAt = benchprobe::takeSwitch(argc, argv, "--unit-stats", true);
    const benchprobe::Options options = benchprobe::takeOptions(argc, argv);

    InitLogging();
    benchprobe::ProbedApplication application(argc, argv, options);
    MainWindow window;
    application.watch(&window);
    window.showMaximized();

    for (const char* p = statsAt; p && *p;) {
        char* end = nullptr;
        const long ms = std::strtol(p, &end, 10);
        if (end == p)
            break;
        QTimer::singleShot(int(ms), Qt::PreciseTimer, &application, printUnitStats);
        p = *end == ',' ? end + 1 : end;
    }
    return application.exec();
}
