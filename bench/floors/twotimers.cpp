// Idle floor: a plain Qt program with an empty maximized QMainWindow and two empty 10 ms timers,
// about the wake-ups of a program that polls a USB link and keeps a clock. --interval <ms> gives
// the timers another interval: 1000 is what the two links cost while they look for a unit.
#include "bench/bench_startup_probe.h"

#include <QMainWindow>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

int main(int argc, char** argv)
{
    const benchprobe::Options options = benchprobe::takeOptions(argc, argv);
    const char* interval = benchprobe::takeSwitch(argc, argv, "--interval", true);
    const int ms = interval ? std::max(1, std::atoi(interval)) : 10;
    benchprobe::ProbedApplication application(argc, argv, options);
    QMainWindow window;
    application.watch(&window);
    benchprobe::show(&window, options);

    QTimer first;
    QTimer second;
    QObject::connect(&first, &QTimer::timeout, [] {});
    QObject::connect(&second, &QTimer::timeout, [] {});
    first.start(ms);
    second.start(ms);
    return application.exec();
}
