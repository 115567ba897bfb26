// Idle floor: a plain Qt program with an empty maximized QMainWindow and two empty 10 ms timers,
// about the wake-ups of a program that polls a USB link and keeps a clock.
#include "bench/bench_startup_probe.h"

#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    const benchprobe::Options options = benchprobe::takeOptions(argc, argv);
    benchprobe::ProbedApplication application(argc, argv, options);
    QMainWindow window;
    application.watch(&window);
    benchprobe::show(&window, options);

    QTimer first;
    QTimer second;
    QObject::connect(&first, &QTimer::timeout, [] {});
    QObject::connect(&second, &QTimer::timeout, [] {});
    first.start(10);
    second.start(10);
    return application.exec();
}
