// Start-up to the first painted frame of the main window, and its memory peak after start-up,
// beside two floors measured in the same run:
//   an empty QMainWindow, and a styled form of about 400 widgets under a 30-rule style sheet.
// Every window is shown at the same size (--size, default 1500x1250: the main window cannot be
// made smaller than its form), on an Xvfb screen large enough to hold it.
// Each program is a child process; start-up is the time from just before fork to the end of the
// first dispatch that painted its top-level window (the child reports it on stdout). For the main
// window also "ready": every page filled from the unit (see bench_startup_window.cpp). Memory is
// VmHWM after the settling time. Offscreen, then under an Xvfb server of our own.
// Goals: start-up and memory within 1.3 times the styled form's.
//   bench_startup [runs (7)] [--settle <ms> (2000)] [--size <w>x<h> (1500x1250)] [--offscreen-only]

#include "bench/bench_startup_child.h"

#include <algorithm>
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
    bool reportsReady = false;
    std::vector<double> startupS;
    std::vector<double> readyS;
    std::vector<double> frameHwmMb;
    std::vector<double> settledHwmMb;
    std::vector<double> settledRssMb;
    std::string size;
    int failures = 0;
};

// One run; false if the child did not report.
bool runOnce(Program& program, const std::vector<std::string>& env, int settleMs, const std::string& size,
             bool count)
{
    std::vector<std::string> childEnv = benchchild::ScratchDir::envFor(program.dir);
    childEnv.insert(childEnv.end(), env.begin(), env.end());
    benchchild::Child child = benchchild::start(program.path, {"--settle", std::to_string(settleMs), "--size", size},
                                                childEnv, program.dir);
    std::string line;
    long long frameNs = 0, readyNs = 0;
    int width = 0, height = 0;
    long frameHwm = 0, settledHwm = 0, settledRss = 0;
    bool framed = false, settled = false, isReady = !program.reportsReady;
    while (!(framed && settled && isReady) && benchchild::readLine(child, line, 30000 + settleMs)) {
        if (std::sscanf(line.c_str(), "frame %lld %d %d %ld", &frameNs, &width, &height, &frameHwm) == 4)
            framed = true;
        else if (std::sscanf(line.c_str(), "settled %ld %ld", &settledHwm, &settledRss) == 2)
            settled = true;
        else if (std::sscanf(line.c_str(), "ready %lld", &readyNs) == 1)
            isReady = true;
    }
    benchchild::finish(child, 5000);
    if (!(framed && settled && isReady)) {
        ++program.failures;
        std::fprintf(stderr, "%s: no %s reported\n%s", program.name, framed && settled ? "ready" : "first frame",
                     benchchild::endOf(child).c_str());
        return false;
    }
    if (count) {
        program.startupS.push_back((frameNs - child.startNs) / 1e9);
        if (program.reportsReady)
            program.readyS.push_back((readyNs - child.startNs) / 1e9);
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

void spread(const char* what, const std::vector<double>& values, const char* unit, int decimals)
{
    if (values.empty()) {
        std::printf("    %-42s   n/a\n", what);
        return;
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::printf("    %-42s %8.*f%s  [%.*f .. %.*f]\n", what, decimals, benchchild::median(values), unit, decimals, *low,
                decimals, *high);
}

// Runs every program once per round, in turn, after one round that is not counted (it fills the
// page cache and the font caches, and writes the programs' first settings).
void measure(const char* platform, std::vector<Program>& programs, const std::vector<std::string>& env,
             int runs, int settleMs, const std::string& size)
{
    for (Program& p : programs) {
        p.startupS.clear();
        p.readyS.clear();
        p.frameHwmMb.clear();
        p.settledHwmMb.clear();
        p.settledRssMb.clear();
        p.failures = 0;
    }
    for (int round = 0; round <= runs; ++round)
        for (Program& p : programs)
            runOnce(p, env, settleMs, size, round > 0);

    std::printf("\n%s: %d runs each, medians [min .. max] (window size at the first frame in brackets)\n", platform,
                runs);
    for (const Program& p : programs) {
        const std::string label = p.size.empty() ? p.name : std::string(p.name) + " [" + p.size + "]";
        if (p.startupS.empty()) {
            std::printf("  %-44s   no run reported\n", label.c_str());
            continue;
        }
        std::printf("  %s%s\n", label.c_str(), p.failures ? ("   (" + std::to_string(p.failures) + " runs failed)").c_str() : "");
        spread("first frame", p.startupS, " s", 3);
        if (p.reportsReady)
            spread("ready (every page filled from the unit)", p.readyS, " s", 3);
        spread("VmHWM at the first frame", p.frameHwmMb, " MB", 1);
        spread("VmHWM settled", p.settledHwmMb, " MB", 1);
        spread("VmRSS settled", p.settledRssMb, " MB", 1);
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
    if (!window.readyS.empty()) {
        const double ready = benchchild::median(window.readyS);
        std::printf("  %-44s %6.3f s\n", "ready - first frame, main window", ready - t(window));
    }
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
    std::string size = "1500x1250";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc)
            settleMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            size = argv[++i];
        else if (std::strcmp(argv[i], "--offscreen-only") == 0)
            offscreenOnly = true;
        else if (std::atoi(argv[i]) > 0)
            runs = std::atoi(argv[i]);
        else {
            std::fprintf(stderr, "usage: %s [runs] [--settle <ms>] [--size <w>x<h>] [--offscreen-only]\n", argv[0]);
            return 2;
        }
    }

    benchchild::ScratchDir scratch;
    std::vector<Program> programs{
        {"empty QMainWindow", BENCH_FLOOR_EMPTYWINDOW, scratch.dirFor("emptywindow")},
        {"styled form, 415 widgets", BENCH_FLOOR_STYLEDFORM, scratch.dirFor("styledform")},
        {"main window, unit plugged in", BENCH_STARTUP_WINDOW, scratch.dirFor("mainwindow")},
    };
    programs[2].reportsReady = true;
    std::printf("Start-up to the first painted frame and peak memory after %d ms of settling, every window %s\n",
                settleMs, size.c_str());

    measure("offscreen", programs, {"QT_QPA_PLATFORM=offscreen", "DISPLAY="}, runs, settleMs, size);

    if (!offscreenOnly) {
        // Large enough for the window, so none of it lies off the screen.
        benchchild::Xvfb xvfb(scratch.dirFor("xvfb"), "2560x1600x24");
        if (xvfb.display().empty())
            std::printf("\nxcb: Xvfb did not start, not measured\n");
        else
            measure(("xcb on Xvfb " + xvfb.display() + ", no window manager").c_str(), programs,
                    {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + xvfb.display()}, runs, settleMs, size);
    }
    return 0;
}
