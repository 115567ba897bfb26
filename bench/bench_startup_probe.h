#pragma once
// Child side of the start-up and idle benchmarks. The application reports on stdout, one line each:
//   frame <monotonic ns> <width> <height> <VmHWM kB>   when the first frame of the watched window
//                                                       has been painted and handed to the platform
//   settled <VmHWM kB> <VmRSS kB>                       after --settle <ms> more of the event loop
// The parent takes CLOCK_MONOTONIC before it starts the process, so the difference is the time
// from process start to the first frame, loader and static constructors included.
// --settle <ms> quits after the settled line (default 0); --stay keeps the program running;
// --size <w>x<h> shows the window at that size in place of maximized, so windows compare at one
// size whatever the platform and the window manager (or none) make of maximizing.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace benchprobe {

inline long long monotonicNs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// A field of /proc/self/status in kB, or -1.
inline long statusKb(const char* key)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') {
            value = std::strtol(line + n + 1, nullptr, 10);
            break;
        }
    std::fclose(f);
    return value;
}

struct Options {
    int settleMs = 0;
    bool stay = false;
    int width = 0;
    int height = 0;
};

// Takes a switch (and its value, if it has one) out of argv, so the program under test sees the
// arguments it would see when started by hand. Returns the value, "" for a bare switch, or null.
inline const char* takeSwitch(int& argc, char** argv, const char* name, bool hasValue)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0 || (hasValue && i + 1 >= argc))
            continue;
        const char* value = hasValue ? argv[i + 1] : "";
        const int taken = hasValue ? 2 : 1;
        for (int j = i; j + taken <= argc; ++j)
            argv[j] = argv[j + taken];
        argc -= taken;
        return value;
    }
    return nullptr;
}

inline Options takeOptions(int& argc, char** argv)
{
    Options options;
    if (const char* value = takeSwitch(argc, argv, "--settle", true))
        options.settleMs = std::atoi(value);
    options.stay = takeSwitch(argc, argv, "--stay", false) != nullptr;
    if (const char* value = takeSwitch(argc, argv, "--size", true))
        if (std::sscanf(value, "%dx%d", &options.width, &options.height) != 2)
            options.width = options.height = 0;
    return options;
}

// Maximized, as the programs show their windows, or at the size asked for.
inline void show(QWidget* window, const Options& options)
{
    if (options.width > 0 && options.height > 0) {
        window->resize(options.width, options.height);
        window->show();
    } else {
        window->showMaximized();
    }
}

// notify() rather than an event filter: the frame is complete only when the outermost dispatch
// that painted the window (its expose or update request) has returned, children and flush included.
class ProbedApplication : public QApplication {
public:
    ProbedApplication(int& argc, char** argv, Options options)
        : QApplication(argc, argv), options_(options)
    {
    }

    void watch(QWidget* window) { window_ = window; }

    bool notify(QObject* receiver, QEvent* event) override
    {
        ++depth_;
        const bool isPaint = event->type() == QEvent::Paint;
        const bool result = QApplication::notify(receiver, event);
        --depth_;
        if (!reported_ && isPaint && receiver == window_)
            painted_ = true;
        if (painted_ && !reported_ && depth_ == 0)
            report();
        return result;
    }

private:
    void report()
    {
        reported_ = true;
        const long long now = monotonicNs();
        std::printf("frame %lld %d %d %ld\n", now, window_->width(), window_->height(),
                    statusKb("VmHWM"));
        std::fflush(stdout);
        QTimer::singleShot(options_.settleMs, this, [this] {
            std::printf("settled %ld %ld\n", statusKb("VmHWM"), statusKb("VmRSS"));
            std::fflush(stdout);
            if (!options_.stay)
                quit();
        });
    }

    Options options_;
    QWidget* window_ = nullptr;
    int depth_ = 0;
    bool painted_ = false;
    bool reported_ = false;
};

} // namespace benchprobe
