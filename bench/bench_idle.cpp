// CPU used by the idle main window over 30 s, with the simulated unit connected and streaming a
// live record twice a second (on the home page, where the window starts, and on the live page),
// and with no unit, beside a plain Qt program with an empty window and two empty 10 ms timers,
// and for the case without a unit the same empty window without timers and with two 1 s timers:
// what the platform alone costs when nothing happens, and the wake-ups of the two links that look
// for a unit once a second.
// CPU is utime + stime of all threads from /proc/<pid>/stat, counted after a settling time that
// lets the connect sequence end. utime and stime come in whole ticks of the clock (10 ms), which
// a program that wakes once a second pays only now and then; the run time of every thread from
// /proc/<pid>/task/*/schedstat (nanoseconds) is printed beside it. The main window runs as main builds it in process (with the
// unit's requests shown), and as the real binaries: nlm-k7-configurator-sim, and
// nlm-k7-configurator on hidapi with no unit attached.
// Paired runs: each round starts one of every program side by side and counts them over the same
// seconds, so a round's ratios compare programs that met the same machine; the figures are the
// medians over the rounds, with the lowest and highest round beside them.
// Goals: connected within 1.5 times the floor (median of the rounds' ratios, home page and live
// page); no unit under 0.3 % of one core.
//   bench_idle [seconds (30)] [--settle <seconds> (5)] [--rounds <n> (5)] [--xcb]

#include "bench/bench_startup_child.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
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
    double runBefore = 0, runAfter = 0; // schedstat, seconds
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
    double runPercent() const
    {
        if (!survived || runBefore < 0 || runAfter < 0)
            return -1;
        const double wall = (wallAfter - wallBefore) / 1e9;
        return wall > 0 ? 100.0 * (runAfter - runBefore) / wall : 0;
    }
};

// Time on a CPU of all threads of pid, from schedstat: nanoseconds, not ticks. -1 if unreadable.
double runSeconds(pid_t pid)
{
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = opendir(dir.c_str());
    if (!tasks)
        return -1;
    unsigned long long total = 0;
    bool any = false;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream in(dir + "/" + entry->d_name + "/schedstat");
        unsigned long long ns = 0;
        if (in >> ns) {
            total += ns;
            any = true;
        }
    }
    closedir(tasks);
    return any ? total / 1e9 : -1;
}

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
        p->runBefore = runSeconds(p->child.pid);
    }
    sleepSeconds(seconds);
    for (Program* p : programs) {
        p->cpuAfter = benchchild::cpuSeconds(p->child.pid);
        p->runAfter = runSeconds(p->child.pid);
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

// One program's rounds.
struct Kind {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    bool reportsUnit;
    std::vector<double> percents; // per round, -1 where it did not run through the count
    std::vector<double> runPercents; // the same from schedstat
    std::string unit;             // the unit line of the last round
    std::vector<double> hwmMb;
};

std::string spreadOf(std::vector<double> values, const char* format)
{
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }), values.end());
    if (values.empty())
        return "n/a";
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    char text[96];
    const std::string f = std::string(format) + "  [" + format + " .. " + format + "]";
    std::snprintf(text, sizeof text, f.c_str(), benchchild::median(values), *low, *high);
    return text;
}

double medianOf(std::vector<double> values)
{
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }), values.end());
    return values.empty() ? -1 : benchchild::median(values);
}

// The rounds' ratios of a program to the floor; -1 where either did not run through.
std::vector<double> ratios(const std::vector<double>& values, const std::vector<double>& floor)
{
    std::vector<double> out;
    for (size_t i = 0; i < values.size(); ++i)
        out.push_back(values[i] >= 0 && floor[i] > 0 ? values[i] / floor[i] : -1);
    return out;
}

std::vector<double> ratios(const Kind& k, const Kind& floor)
{
    return ratios(k.percents, floor.percents);
}

void ratioLine(const char* what, const std::vector<double>& values, double goal)
{
    const double m = medianOf(values);
    if (m < 0) {
        std::printf("  %-46s   n/a\n", what);
        return;
    }
    // Judged as printed, so a ratio shown as 1.50 meets a goal of 1.5.
    const double r = std::round(m * 100) / 100;
    std::printf("  %-46s %s", what, spreadOf(values, "%.2f").c_str());
    if (goal > 0)
        std::printf("   (goal <= %.1f: %s)", goal, r <= goal ? "met" : "NOT met");
    std::printf("\n");
}

void belowLine(const char* what, const std::vector<double>& values, double goal)
{
    const double m = medianOf(values);
    if (m < 0) {
        std::printf("  %-46s   n/a\n", what);
        return;
    }
    // Judged as printed: 0.30 does not meet a goal of under 0.3.
    const double r = std::round(m * 100) / 100;
    std::printf("  %-46s %s %%   (goal < %.1f %%: %s)\n", what, spreadOf(values, "%.2f").c_str(), goal,
                r < goal - 0.005 ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 30;
    double settleS = 5;
    int rounds = 5;
    bool xcb = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc)
            settleS = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--xcb") == 0)
            xcb = true;
        else if (std::atof(argv[i]) > 0)
            seconds = std::atof(argv[i]);
        else {
            std::fprintf(stderr, "usage: %s [seconds] [--settle <seconds>] [--rounds <n>] [--xcb]\n", argv[0]);
            return 2;
        }
    }

    benchchild::ScratchDir scratch;
    const int settleMs = int(settleS * 1000);
    const std::string statsAt = std::to_string(settleMs) + "," + std::to_string(settleMs + int(seconds * 1000));
    const std::vector<std::string> windowArgs{"--stay", "--unit-stats", statsAt};
    std::vector<std::string> liveArgs = windowArgs;
    liveArgs.insert(liveArgs.end(), {"--page", "pushButtonLive"});
    Kind floor{"two empty 10 ms timers (floor)", BENCH_FLOOR_TWOTIMERS, {"--stay"}, false, {}, {}, {}, {}};
    Kind emptyWindow{"empty window, no timers", BENCH_FLOOR_EMPTYWINDOW, {"--stay"}, false, {}, {}, {}, {}};
    Kind slowTimers{"two empty 1 s timers", BENCH_FLOOR_TWOTIMERS, {"--stay", "--interval", "1000"}, false, {}, {}, {}, {}};
    Kind home{"main window in process, unit, home page", BENCH_STARTUP_WINDOW, windowArgs, true, {}, {}, {}, {}};
    Kind live{"main window in process, unit, live page", BENCH_STARTUP_WINDOW, liveArgs, true, {}, {}, {}, {}};
    Kind alone{"main window in process, no unit", BENCH_STARTUP_WINDOW_NOUNIT, windowArgs, true, {}, {}, {}, {}};
    Kind simBinary{"nlm-k7-configurator-sim, unit, home page", K7_PROGRAM_SIM, {}, false, {}, {}, {}, {}};
    Kind realBinary{"nlm-k7-configurator, hidapi, no unit", K7_PROGRAM, {}, false, {}, {}, {}, {}};
    const std::vector<Kind*> kinds{&floor, &emptyWindow, &slowTimers, &home, &live, &alone, &simBinary, &realBinary};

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

    std::printf("Idle CPU over %.1f s after %.1f s of settling, %s, %d paired rounds (one of each program side by side)\n",
                seconds, settleS, xcb ? ("xcb on Xvfb " + xvfb->display()).c_str() : "offscreen", rounds);
    std::fflush(stdout);
    for (int r = 0; r < rounds; ++r) {
        std::vector<std::unique_ptr<Program>> programs;
        std::vector<Program*> set;
        for (Kind* k : kinds) {
            // A fresh directory each round: no settings left from the round before.
            programs.push_back(std::make_unique<Program>(k->name, k->program, k->args,
                                                         scratch.dirFor("round-" + std::to_string(r + 1) + "-" + std::to_string(set.size()))));
            programs.back()->reportsUnit = k->reportsUnit;
            set.push_back(programs.back().get());
        }
        measure(set, env, settleS, seconds);
        for (size_t i = 0; i < kinds.size(); ++i) {
            Program& p = *programs[i];
            kinds[i]->percents.push_back(p.percent());
            kinds[i]->runPercents.push_back(p.runPercent());
            if (p.survived)
                kinds[i]->hwmMb.push_back(p.hwmKb / 1024.0);
            if (!unitSummary(p).empty())
                kinds[i]->unit = unitSummary(p);
            if (!p.survived)
                std::printf("  round %d: %s ended before the count was over\n%s", r + 1, p.name, benchchild::endOf(p.child).c_str());
        }
        std::printf("  round %d:", r + 1);
        for (const Kind* k : kinds)
            std::printf(" %.2f", k->percents.back());
        std::printf(" %%\n");
        std::fflush(stdout);
    }

    std::printf("  %-46s %s\n", "", "CPU % of one core: median  [lowest .. highest round]");
    for (const Kind* k : kinds) {
        std::printf("  %-46s %s %%   VmHWM %.1f MB", k->name, spreadOf(k->percents, "%.2f").c_str(),
                    k->hwmMb.empty() ? 0.0 : benchchild::median(k->hwmMb));
        if (!k->unit.empty())
            std::printf("   %s", k->unit.c_str());
        std::printf("\n");
    }
    std::printf("  (CPU time comes in ticks of %.0f ms: %.3f %% of one core over this count)\n",
                1000.0 / double(sysconf(_SC_CLK_TCK)), 100.0 / double(sysconf(_SC_CLK_TCK)) / seconds);
    std::printf("  %-46s %s\n", "", "run time from schedstat, % of one core: median  [lowest .. highest round]");
    for (const Kind* k : kinds)
        std::printf("  %-46s %s %%\n", k->name, spreadOf(k->runPercents, "%.3f").c_str());
    std::printf("  paired ratios to the floor: median  [lowest .. highest round]\n");
    ratioLine("connected, home page / floor", ratios(home, floor), 1.5);
    ratioLine("connected, live page / floor", ratios(live, floor), 1.5);
    ratioLine("nlm-k7-configurator-sim / floor", ratios(simBinary, floor), 0);
    ratioLine("no unit, main window in process / floor", ratios(alone, floor), 0);
    belowLine("no unit, main window in process", alone.percents, 0.3);
    belowLine("no unit, nlm-k7-configurator", realBinary.percents, 0.3);
    belowLine("empty window, no timers (for comparison)", emptyWindow.percents, 0.3);
    belowLine("two empty 1 s timers (for comparison)", slowTimers.percents, 0.3);
    ratioLine("no unit, in process / two 1 s timers", ratios(alone, slowTimers), 0);
    std::printf("  the same from schedstat:\n");
    ratioLine("connected, home page / floor", ratios(home.runPercents, floor.runPercents), 1.5);
    ratioLine("connected, live page / floor", ratios(live.runPercents, floor.runPercents), 1.5);
    ratioLine("nlm-k7-configurator-sim / floor", ratios(simBinary.runPercents, floor.runPercents), 0);
    belowLine("no unit, main window in process", alone.runPercents, 0.3);
    belowLine("no unit, nlm-k7-configurator", realBinary.runPercents, 0.3);
    belowLine("two empty 1 s timers (for comparison)", slowTimers.runPercents, 0.3);
    ratioLine("no unit, in process / two 1 s timers", ratios(alone.runPercents, slowTimers.runPercents), 0);
    ratioLine("no unit, nlm-k7-configurator / two 1 s timers", ratios(realBinary.runPercents, slowTimers.runPercents), 0);
    return 0;
}
