// The program's start-up in process, for the start-up, memory and idle benchmarks: the steps of
// main (log handler, application, MainWindow, showMaximized, event loop), with the probe's
// application in place of QApplication to tell when the first frame is painted. Built twice:
// with the -sim program's unit plugged in (sim/simstartup.cpp), and with an empty bus.
//   --unit-stats <ms>[,<ms>...]  prints "unit <requests> <live mode>" of the simulated unit (or
//                                "unit none") at these times after start, to show what the unit
//                                and the program were doing while the CPU was counted.
//   --page <button>              clicks that menu button once the window is shown (pushButtonLive
//                                for the live page); the window starts on the home page.
// With a unit it also prints "ready <monotonic ns>" once every page is filled from the unit: the
// connect requests and today's history asked and all their replies read, the transfer's end
// shown (the export button enabled again) and a live record on the display.
#include "bench/bench_startup_probe.h"

#include "app/loghandler.h"
#include "mainwindow/mainwindow.h"
#include "sim/simappunit.h"
#include "sim/simbus.h"

#include "protocol/commands.h"

#include <QAbstractButton>
#include <QLCDNumber>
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

bool asked(const sim::AppUnit& unit, int command)
{
    for (const auto& request : unit.requests())
        if (request.command == command)
            return true;
    return false;
}

bool ready(const QWidget& window)
{
    for (const std::shared_ptr<sim::Device>& device : sim::Bus::instance().devices())
        if (auto* unit = dynamic_cast<sim::AppUnit*>(device.get())) {
            const int connectRequests[] = {CmdGetParameters, CmdGetInformation, cmdINFO_APP,      cmdINFO_BOOT,
                                CmdGetSerialNumber, CmdGetMicSerialNumber, CmdEnableLiveMode,
                                CmdGetMacAddress, CmdGetSampleToDay};
            for (int command : connectRequests)
                if (!asked(*unit, command))
                    return false;
            if (device->pendingInput() != 0)
                return false;
            const auto* exportButton = window.findChild<QAbstractButton*>(QStringLiteral("pushButtonExportGraph"));
            const auto* top = window.findChild<QLCDNumber*>(QStringLiteral("lcdNumberTopDisplay"));
            // Blank, the display is dark; a live record gives it its colour.
            return exportButton && exportButton->isEnabled() && top
                   && top->styleSheet() != QLatin1String("color:black;");
        }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    const char* statsAt = benchprobe::takeSwitch(argc, argv, "--unit-stats", true);
    const char* page = benchprobe::takeSwitch(argc, argv, "--page", true);
    const benchprobe::Options options = benchprobe::takeOptions(argc, argv);

    InitLogging();
    benchprobe::ProbedApplication application(argc, argv, options);
    MainWindow window;
    application.watch(&window);
    benchprobe::show(&window, options);
    if (page) {
        auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(page));
        if (!button) {
            std::fprintf(stderr, "no menu button %s\n", page);
            return 2;
        }
        button->click();
    }

    // Looked at every millisecond until it holds, then no more.
    QTimer readiness;
    readiness.setTimerType(Qt::PreciseTimer);
    QObject::connect(&readiness, &QTimer::timeout, [&] {
        if (!ready(window))
            return;
        readiness.stop();
        std::printf("ready %lld\n", benchprobe::monotonicNs());
        std::fflush(stdout);
    });
    if (!sim::Bus::instance().devices().empty())
        readiness.start(1);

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
