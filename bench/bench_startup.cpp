// Start-up to the first painted frame of the maximized main window, and its memory peak after
// start-up, beside two floors measured in the same run:
//   an empty QMainWindow, and a styled form of about 400 widgets under a 30-rule style sheet.
// Each program is a child process; start-up is the time from just before fork to the end of the
// first dispatch that painted its top-level window (the child reports it on stdout). Memory is
// VmHWM after the settling time. Offscreen, then under an Xvfb server of our own.
// Goals: start-up and memory within 1.3 times the styled form's.
//   bench_startup [runs (7)] [--settle <ms> (2000)] [--offscreen-only]

#include "bench/bench_startup_child.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Program {
    Program(const char* name, const char* program, std::string dir)
        : name(name), dir(std::move(dir)), path(benchchild::ScratchDir::install(program, this->dir))
    {
    }

    const char* name;
    std::string dir;
    std::string path;
    std::vector<double> startupS;
    std::vector<double> frameHwmMb;
    std::vector<double> settledHwmMb;
    std::vector<double> settledRssMb;
    std::string size;
    int failures = 0;
};

// One run; false if the child did not report.
bool runOnce(Program& program, const std::vector<std::string>& env, int settleMs, bool count)
{
    std::vector<std::string> childEnv = benchchild::ScratchDir::envFor(program.dir);
    childEnv.insert(childEnv.end(), env.begin(), env.end());
    benchchild::Child child = benchchild::start(program.path, {"--settle", std::to_string(settleMs)},
                                                childEnv, program.dir);
    std::string line;
    long long frameNs = 0;
    int width = 0, height = 0;
    long frameHwm = 0, settledHwm = 0, settledRss = 0;
    bool framed = false, settled = false;
    while (!(framed && settled) && benchchild::readLine(child, line, 30000 + settleMs)) {
        if (std::sscanf(line.c_str(), "frame %lld %d %d %ld", &frameNs, &width, &height, &frameHwm) == 4)
            framed = true;
        else if (std::sscanf(line.c_str(), "settled %ld %ld", &settledHwm, &settledRss) == 2)
            settled = true;
    }
    benchchild::finish(child, 5000);
    if (!(framed && settled)) {
        ++program.failures;
        std::fprintf(stderr, "%s: no first frame reported\n%s", program.name, benchchild::endOf(child).c_str());
        return false;
    }
    if (count) {
        program.startupS.push_back((frameNs - child.startNs) / 1e9);
        program.frameHwmMb.push_back(frameHwm / 1024.0);
        program.settledHwmMb.push_back(settledHwm / 1024.0);
        program.settledRssMb.push_back(settledRss / 1024.0);
        program.size = std::to_string(width) + "x" + std::to_string(height);
    }
    return true;
}

void ratio(const char* what, double value, double floor, double goal)
{
    if (floor <= 0 || value < 0) {
        std::printf("  %-44s   n/a\n", what);
        return;
    }
    // Judged as printed, so a ratio shown as 1.50 meets a goal of 1.5.
    const double r = std::round(value / floor * 100) / 100;
    if (goal > 0)
        std::printf("  %-44s %6.2f   (goal <= %.1f: %s)\n", what, r, goal, r <= goal ? "met" : "NOT met");
    else
        std::printf("  %-44s %6.2f\n", what, r);
}

// Runs every program once per round, in turn, after one round that is not counted (it fills the
// page cache and the font caches, and writes the programs' first settings).
void measure(const char* platform, std::vector<Program>& programs, const std::vector<std::string>& env,
             int runs, int settleMs)
{
    for (Program& p : programs) {
        p.startupS.clear();
        p.frameHwmMb.clear();
        p.settledHwmMb.clear();
        p.settledRssMb.clear();
        p.failures = 0;
    }
    for (int round = 0; round <= runs; ++round)
        for (Program& p : programs)
            runOnce(p, env, settleMs, round > 0);

    std::printf("\n%s: %d runs each, medians (window size at the first frame in brackets)\n", platform, runs);
    std::printf("  %-42s %12s %14s %14s %14s\n", "", "first frame", "VmHWM frame", "VmHWM settled", "VmRSS settled");
    for (const Program& p : programs) {
        const std::string label = p.size.empty() ? p.name : std::string(p.name) + " [" + p.size + "]";
        if (p.startupS.empty()) {
            std::printf("  %-42s   no run reported\n", label.c_str());
            continue;
        }
        std::printf("  %-42s %10.3f s %11.1f MB %11.1f MB %11.1f MB", label.c_str(),
                    benchchild::median(p.startupS), benchchild::median(p.frameHwmMb),
                    benchchild::median(p.settledHwmMb), benchchild::median(p.settledRssMb));
        if (p.failures)
            std::printf("   (%d runs failed)", p.failures);
        std::printf("\n");
    }
    const Program& empty = programs[0];
    const Program& form = programs[1];
    const Program& window = programs[2];
    // -1 for a program without a reported run: no ratio then.
    auto t = [](const Program& p) { return p.startupS.empty() ? -1 : benchchild::median(p.startupS); };
    auto m = [](const Program& p) { return p.settledHwmMb.empty() ? -1 : benchchild::median(p.settledHwmMb); };
    std::printf("  ratios\n");
    ratio("start-up, main window / styled form", t(window), t(form), 1.3);
    ratio("start-up, main window / empty window", t(window), t(empty), 0);
    ratio("start-up, styled form / empty window", t(form), t(empty), 0);
    ratio("peak memory, main window / styled form", m(window), m(form), 1.3);
    ratio("peak memory, main window / empty window", m(window), m(empty), 0);
    ratio("peak memory, styled form / empty window", m(form), m(empty), 0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 7;
    int settleMs = 2000;
    bool offscreenOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc)
            settleMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--offscreen-only") == 0)
            offscreenOnly = true;
        else if (std::atoi(argv[i]) > 0)
            runs = std::atoi(argv[i]);
        else {
            std::fprintf(stderr, "usage: %s [runs] [--settle <ms>] [--offscreen-only]\n", argv[0]);
            return 2;
        }
    }

    benchchild::ScratchDir scratch;
    std::vector<Program> programs{
        {"empty QMainWindow", BENCH_FLOOR_EMPTYWINDOW, scratch.dirFor("emptywindow")},
        {"styled form, 415 widgets", BENCH_FLOOR_STYLEDFORM, scratch.dirFor("styledform")},
        {"main window, unit plugged in", BENCH_STARTUP_WINDOW, scratch.dirFor("mainwindow")},
    };
    std::printf("Start-up to the first painted frame and peak memory after %d ms of settling\n", settleMs);

    measure("offscreen", programs, {"QT_QPA_PLATFORM=offscreen", "DISPLAY="}, runs, settleMs);

    if (!offscreenOnly) {
        benchchild::Xvfb xvfb(scratch.dirFor("xvfb"));
        if (xvfb.display().empty())
            std::printf("\nxcb: Xvfb did not start, not measured\n");
        else
            measure(("xcb on Xvfb " + xvfb.display() + ", no window manager").c_str(), programs,
                    {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + xvfb.display()}, runs, settleMs);
    }
    return 0;
}
