// CPU used by the idle main window over 30 s, with the simulated unit connected and streaming a
// live record twice a second, and with no unit, beside a plain Qt program with an empty window
// and two empty 10 ms timers, measured in the same run. CPU is utime + stime of all threads from
// /proc/<pid>/stat, counted after a settling time that lets the connect sequence end. The main
// window runs as main builds it in process (with the unit's requests shown), and as the real
// binaries: nlm-k7-configurator-sim, and nlm-k7-configurator on hidapi with no unit attached.
// Each program runs in a few copies at once and the median copy counts: at about 1 % of a core,
// copies of one program differ by a third, depending on how their wake-ups fall.
// Goals: connected within 1.5 times the floor; no unit under 0.3 % of one core.
//   bench_idle [seconds (30)] [--settle <seconds> (5)] [--copies <n> (3)] [--xcb] [--one-at-a-time]

#include "bench/bench_startup_child.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Program {
    Program(const char* name, const char* program, std::vector<std::string> args, std::string dir)
        : name(name), args(std::move(args)), dir(std::move(dir)),
          path(benchchild::ScratchDir::install(program, this->dir))
    {
    }

    const char* name;
    std::vector<std::string> args;
    std::string dir;
    std::string path;
    bool reportsUnit = false; // the in-process window: prints "unit ..." at both counts
    benchchild::Child child;
    double cpuBefore = 0, cpuAfter = 0;
    long long wallBefore = 0, wallAfter = 0;
    long hwmKb = 0;
    bool survived = false;
    std::vector<std::string> unitLines; // "unit ..." lines of the in-process window

    // -1 if the program did not run through the count.
    double percent() const
    {
        if (!survived || cpuBefore < 0 || cpuAfter < 0)
            return -1;
        const double wall = (wallAfter - wallBefore) / 1e9;
        return wall > 0 ? 100.0 * (cpuAfter - cpuBefore) / wall : 0;
    }
};

void sleepSeconds(double s)
{
    const long long end = benchchild::monotonicNs() + (long long)(s * 1e9);
    for (long long now; (now = benchchild::monotonicNs()) < end;) {
        const long long left = end - now;
        timespec ts{time_t(left / 1000000000LL), long(left % 1000000000LL)};
        nanosleep(&ts, nullptr);
    }
}

// Starts the programs side by side, lets them settle, counts their CPU over the same seconds.
void measure(const std::vector<Program*>& programs, const std::vector<std::string>& env,
             double settleS, double seconds)
{
    for (Program* p : programs) {
        std::vector<std::string> childEnv = benchchild::ScratchDir::envFor(p->dir);
        childEnv.insert(childEnv.end(), env.begin(), env.end());
        p->child = benchchild::start(p->path, p->args, childEnv, p->dir);
    }
    sleepSeconds(settleS);
    for (Program* p : programs) {
        p->wallBefore = benchchild::monotonicNs();
        p->cpuBefore = benchchild::cpuSeconds(p->child.pid);
    }
    sleepSeconds(seconds);
    for (Program* p : programs) {
        p->cpuAfter = benchchild::cpuSeconds(p->child.pid);
        p->wallAfter = benchchild::monotonicNs();
        p->hwmKb = benchchild::statusKb(p->child.pid, "VmHWM");
        p->survived = benchchild::alive(p->child);
    }
    // The in-process window prints its unit's figures at the two counts; read them, then end all.
    for (Program* p : programs) {
        std::string line;
        while (p->reportsUnit && p->unitLines.size() < 2 && benchchild::readLine(p->child, line, 3000))
            if (line.compare(0, 5, "unit ") == 0)
                p->unitLines.push_back(line.substr(5));
        benchchild::finish(p->child, 0);
    }
}

std::string unitSummary(const Program& p)
{
    if (p.unitLines.size() < 2)
        return "";
    if (p.unitLines[0] == "none")
        return "no unit on the bus";
    unsigned long before = 0, after = 0;
    int liveBefore = 0, liveAfter = 0;
    std::sscanf(p.unitLines[0].c_str(), "%lu %d", &before, &liveBefore);
    std::sscanf(p.unitLines[1].c_str(), "%lu %d", &after, &liveAfter);
    std::string text = "unit: " + std::to_string(after - before) + " requests during the count, live mode " +
                       (liveBefore && liveAfter ? "on" : liveAfter ? "on at the end only" : "off");
    if (!(liveBefore && liveAfter))
        text += " (so not the connected case the goal is about)";
    return text;
}

void ratio(const char* what, double value, double floor, double goal)
{
    if (floor <= 0 || value < 0) {
        std::printf("  %-50s   n/a\n", what);
        return;
    }
    // Judged as printed, so a ratio shown as 1.50 meets a goal of 1.5.
    const double r = std::round(value / floor * 100) / 100;
    if (goal > 0)
        std::printf("  %-50s %6.2f   (goal <= %.1f: %s)\n", what, r, goal, r <= goal ? "met" : "NOT met");
    else
        std::printf("  %-50s %6.2f\n", what, r);
}

void below(const char* what, double value, double goal)
{
    if (value < 0) {
        std::printf("  %-50s   n/a\n", what);
        return;
    }
    std::printf("  %-50s %6.2f %%  (goal < %.1f %%: %s)\n", what, value, goal, value < goal ? "met" : "NOT met");
}

// The copies of one program.
struct Kind {
    const char* name;
    std::vector<Program> copies;

    // Median over the copies that ran through the count, -1 if none did.
    double percent() const
    {
        std::vector<double> values;
        for (const Program& p : copies)
            if (p.percent() >= 0)
                values.push_back(p.percent());
        return values.empty() ? -1 : benchchild::median(values);
    }
};

} // namespace

int main(int argc, char** argv)
{
    double seconds = 30;
    double settleS = 5;
    int copies = 3;
    bool xcb = false;
    bool oneAtATime = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc)
            settleS = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--copies") == 0 && i + 1 < argc)
            copies = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--xcb") == 0)
            xcb = true;
        else if (std::strcmp(argv[i], "--one-at-a-time") == 0)
            oneAtATime = true;
        else if (std::atof(argv[i]) > 0)
            seconds = std::atof(argv[i]);
        else {
            std::fprintf(stderr, "usage: %s [seconds] [--settle <seconds>] [--copies <n>] [--xcb] [--one-at-a-time]\n",
                         argv[0]);
            return 2;
        }
    }

    benchchild::ScratchDir scratch;
    const int settleMs = int(settleS * 1000);
    const std::string statsAt = std::to_string(settleMs) + "," + std::to_string(settleMs + int(seconds * 1000));
    const std::vector<std::string> windowArgs{"--stay", "--unit-stats", statsAt};
    Kind floor{"two empty 10 ms timers (floor)", {}};
    Kind connected{"main window in process, unit streaming", {}};
    Kind alone{"main window in process, no unit", {}};
    Kind simBinary{"nlm-k7-configurator-sim, unit streaming", {}};
    Kind realBinary{"nlm-k7-configurator, hidapi, no unit", {}};
    for (int c = 0; c < copies; ++c) {
        const std::string n = std::to_string(c + 1);
        floor.copies.emplace_back(floor.name, BENCH_FLOOR_TWOTIMERS, std::vector<std::string>{"--stay"},
                                  scratch.dirFor("twotimers-" + n));
        connected.copies.emplace_back(connected.name, BENCH_STARTUP_WINDOW, windowArgs, scratch.dirFor("window-unit-" + n));
        alone.copies.emplace_back(alone.name, BENCH_STARTUP_WINDOW_NOUNIT, windowArgs, scratch.dirFor("window-nounit-" + n));
        simBinary.copies.emplace_back(simBinary.name, K7_PROGRAM_SIM, std::vector<std::string>{},
                                      scratch.dirFor("program-sim-" + n));
        realBinary.copies.emplace_back(realBinary.name, K7_PROGRAM, std::vector<std::string>{},
                                       scratch.dirFor("program-" + n));
        connected.copies.back().reportsUnit = alone.copies.back().reportsUnit = true;
    }
    const std::vector<Kind*> kinds{&floor, &connected, &alone, &simBinary, &realBinary};

    std::unique_ptr<benchchild::Xvfb> xvfb;
    std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen", "DISPLAY="};
    if (xcb) {
        xvfb = std::make_unique<benchchild::Xvfb>(scratch.dirFor("xvfb"));
        if (xvfb->display().empty()) {
            std::fprintf(stderr, "Xvfb did not start\n");
            return 1;
        }
        env = {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + xvfb->display()};
    }

    std::printf("Idle CPU over %.1f s after %.1f s of settling, %s, %d copies of each program, %s\n", seconds,
                settleS, xcb ? ("xcb on Xvfb " + xvfb->display()).c_str() : "offscreen", copies,
                oneAtATime ? "one program at a time" : "all side by side");
    std::fflush(stdout);
    if (oneAtATime) {
        for (Kind* k : kinds) {
            std::vector<Program*> set;
            for (Program& p : k->copies)
                set.push_back(&p);
            measure(set, env, settleS, seconds);
        }
    } else {
        std::vector<Program*> set;
        for (Kind* k : kinds)
            for (Program& p : k->copies)
                set.push_back(&p);
        measure(set, env, settleS, seconds);
    }

    std::printf("  %-42s %10s  %-22s %8s\n", "", "CPU median", "copies", "VmHWM");
    for (const Kind* k : kinds) {
        std::string each;
        std::vector<double> hwm;
        std::string unit;
        for (const Program& p : k->copies) {
            char figure[32];
            std::snprintf(figure, sizeof figure, p.percent() < 0 ? "%s-" : "%s%.2f", each.empty() ? "" : " ",
                          p.percent());
            each += figure;
            if (p.survived)
                hwm.push_back(p.hwmKb / 1024.0);
            if (unit.empty())
                unit = unitSummary(p);
        }
        if (k->percent() < 0)
            std::printf("  %-42s %10s  %-22s\n", k->name, "n/a", each.c_str());
        else
            std::printf("  %-42s %8.2f %%  %-22s %5.1f MB", k->name, k->percent(), each.c_str(), benchchild::median(hwm));
        if (!unit.empty())
            std::printf("   %s", unit.c_str());
        std::printf("\n");
        for (const Program& p : k->copies)
            if (!p.survived)
                std::printf("    a copy ended before the count was over\n%s", benchchild::endOf(p.child).c_str());
    }
    std::printf("  (CPU time comes in ticks of %.0f ms: %.3f %% of one core over this count)\n",
                1000.0 / double(sysconf(_SC_CLK_TCK)), 100.0 / double(sysconf(_SC_CLK_TCK)) / seconds);
    std::printf("  ratios and goals, on the medians\n");
    ratio("connected / floor, main window in process", connected.percent(), floor.percent(), 1.5);
    ratio("connected / floor, nlm-k7-configurator-sim", simBinary.percent(), floor.percent(), 1.5);
    below("no unit, main window in process", alone.percent(), 0.3);
    below("no unit, nlm-k7-configurator", realBinary.percent(), 0.3);
    ratio("no unit / floor, main window in process", alone.percent(), floor.percent(), 0);
    ratio("no unit / floor, nlm-k7-configurator", realBinary.percent(), floor.percent(), 0);
    return 0;
}
