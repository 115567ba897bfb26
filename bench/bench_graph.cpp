// The history graph against a plain QCustomPlot with the same eight graphs, pens, ranges and data
// (the floor), both 1300 x 550 on the offscreen platform, measured in the same run:
//   replot of a loaded day: ours at most 1.2 times the floor's;
//   the pick of a day as the main window runs it, over the day shown before: ClearGraph,
//   SetLegend, 24 SetSamples and the replot of the end message, until the window is painted:
//   at most 1.3 times the floor's eight setData calls, its replot and its paint.
// Also, for information, the same pick with the event loop run after every call, as in the
// program, where the records come one per tick of the link.
// Prints the median of each with the lowest and highest run, and the ratios.

#include "graph/qsoundpressuregraph.h"
#include "sim/simhistory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int Width = 1300;
constexpr int Height = 550;

using Day = std::array<std::array<uint8_t, GraphSamplesSize>, 24>;

// Runs every case once per round, in turn, so drifts of the machine hit all of them alike;
// prepare runs before its case and is not counted. Medians in milliseconds.
struct Case {
    std::function<void()> prepare;
    std::function<void()> run;
    std::vector<double> ms;
};

void measure(int rounds, std::vector<Case*> cases)
{
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i)
        for (Case* c : cases) {
            c->prepare();
            timer.start();
            c->run();
            c->ms.push_back(timer.nsecsElapsed() / 1e6);
        }
}

double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void line(const char* what, const std::vector<double>& ms)
{
    const auto [low, high] = std::minmax_element(ms.begin(), ms.end());
    std::printf("  %-48s %8.3f ms  [%.3f .. %.3f]", what, median(ms), *low, *high);
}

// Posted paints and timers of this moment, as the event loop would run them next.
void runEventLoopOnce()
{
    QCoreApplication::processEvents();
}

// The same series the graph makes of the records, for the plain plot.
GraphExport::SeriesSet seriesOf(const Day& day)
{
    using namespace GraphSamplesData;
    GraphExport::SeriesSet series;
    for (QVector<double>& values : series)
        values.fill(0, QSoundPressureGraph::Minutes);
    for (const auto& record : day) {
        const int h = hour(record.data());
        for (int m = 0; m < Minutes; ++m) {
            const int i = 60 * h + m;
            for (int d = 0; d < Displays; ++d) {
                series[size_t(2 * d)][i] = level(record.data(), d, m);
                series[size_t(2 * d + 1)][i] = limit(record.data(), d);
            }
            series[6][i] = level(record.data(), AverageA, m);
            series[7][i] = level(record.data(), AverageC, m);
        }
    }
    return series;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 51;

    std::array<uint8_t, K7paramSize> params{};
    for (int d = 0; d < K7param::Displays; ++d)
        K7param::setYellowRed(params.data(), d, uint8_t(85 + 3 * d));
    const QDate date(2022, 3, 8);
    std::array<uint8_t, GraphLegendSize> legend{};
    for (int d = 0; d < GraphLegendData::Displays; ++d) {
        GraphLegendData::setWeighting(legend.data(), d, uint8_t(d == 1 ? Weighting::C : Weighting::A));
        GraphLegendData::setLeqTime(legend.data(), d, 5);
        GraphLegendData::setResponse(legend.data(), d, ResponseMode::LeqMinutes);
    }
    GraphLegendData::setDay(legend.data(), uint8_t(date.day()));
    GraphLegendData::setMonth(legend.data(), uint8_t(date.month()));
    GraphLegendData::setYear(legend.data(), uint16_t(date.year()));
    Day day;
    for (int h = 0; h < 24; ++h)
        day[size_t(h)] = sim::plausibleHour(date, h, params.data());

    QSoundPressureGraph ours;
    ours.resize(Width, Height);
    ours.show();

    QCustomPlot plain;
    plain.resize(Width, Height);
    plain.show();
    const QPen pens[8] = {QPen(QColor(0xBD0202), 1.0), QPen(QColor(0xBD0202), 1.0, Qt::DashLine),
                          QPen(QColor(0x089E00), 1.0), QPen(QColor(0x089E00), 1.0, Qt::DashLine),
                          QPen(QColor(0x00089E), 1.0), QPen(QColor(0x00089E), 1.0, Qt::DashLine),
                          QPen(QColor(0xFFAAAA), 1.0), QPen(QColor(0xBB00BB), 1.0)};
    for (const QPen& pen : pens)
        plain.addGraph()->setPen(pen);
    plain.xAxis->setRange(0, QSoundPressureGraph::Minutes);
    plain.yAxis->setRange(QSoundPressureGraph::LevelAxisLower, QSoundPressureGraph::LevelAxisUpper);
    QVector<double> keys(QSoundPressureGraph::Minutes);
    for (int m = 0; m < keys.size(); ++m)
        keys[m] = m;
    const GraphExport::SeriesSet series = seriesOf(day);

    const auto loadOurs = [&] {
        for (const auto& record : day)
            ours.SetSamples(record.data());
    };
    const auto loadPlain = [&] {
        for (int g = 0; g < 8; ++g)
            plain.graph(g)->setData(keys, series[size_t(g)], true);
    };
    const auto nothing = [] {};
    const auto clearPlain = [&] {
        for (int g = 0; g < 8; ++g)
            plain.graph(g)->data()->clear();
        plain.replot();
        runEventLoopOnce();
    };
    // The day shown before the pick: the same day, so each pick starts from the same picture.
    const auto dayShown = [&] {
        ours.ClearGraph();
        ours.SetLegend(legend.data());
        loadOurs();
        ours.replot();
        runEventLoopOnce();
    };
    const auto pick = [&](bool paced) {
        const auto step = [&] {
            if (paced)
                runEventLoopOnce();
        };
        ours.ClearGraph();
        step();
        ours.SetLegend(legend.data());
        step();
        for (const auto& record : day) {
            ours.SetSamples(record.data());
            step();
        }
        ours.replot(); // the end message
        runEventLoopOnce();
    };

    // Warm up both: layout, paint buffers, fonts.
    dayShown();
    pick(false);
    loadPlain();
    plain.replot();
    runEventLoopOnce();

    Case floorReplotCase{nothing, [&] { plain.replot(); }, {}};
    Case oursReplotCase{nothing, [&] { ours.replot(); }, {}};
    Case floorLoadCase{clearPlain, [&] {
                           loadPlain();
                           plain.replot();
                           runEventLoopOnce();
                       }, {}};
    Case oursPickCase{dayShown, [&] { pick(false); }, {}};
    Case oursPacedCase{dayShown, [&] { pick(true); }, {}};
    measure(runs, {&floorReplotCase, &oursReplotCase, &floorLoadCase, &oursPickCase, &oursPacedCase});
    const double floorReplot = median(floorReplotCase.ms);
    const double oursReplot = median(oursReplotCase.ms);
    const double floorLoad = median(floorLoadCase.ms);
    const double oursPick = median(oursPickCase.ms);
    const double oursPaced = median(oursPacedCase.ms);

    std::printf("graph: median [lowest .. highest] of %d runs, %d x %d offscreen\n", runs, Width, Height);
    line("plain QCustomPlot replot", floorReplotCase.ms);
    std::printf("\n");
    line("QSoundPressureGraph replot", oursReplotCase.ms);
    std::printf("   ratio %.2f (goal <= 1.20)\n", oursReplot / floorReplot);
    line("plain 8 x setData + replot + paint", floorLoadCase.ms);
    std::printf("\n");
    line("pick of a day: clear, legend, 24 x SetSamples,", oursPickCase.ms);
    std::printf("   ratio %.2f (goal <= 1.30)\n", oursPick / floorLoad);
    std::printf("  %-48s\n", "  end replot + paint");
    line("the same, event loop run after every call", oursPacedCase.ms);
    std::printf("   ratio %.2f\n", oursPaced / floorLoad);
    return 0;
}
