// Start-up floor: a plain Qt program that shows an empty QMainWindow maximized.
#include "bench/bench_startup_probe.h"

#include <QMainWindow>

int main(int argc, char** argv)
{
    const benchprobe::Options options = benchprobe::takeOptions(argc, argv);
    benchprobe::ProbedApplication application(argc, argv, options);
    QMainWindow window;
    application.watch(&window);
    benchprobe::show(&window, options);
    return application.exec();
}
