// The history graph against a plain QCustomPlot with the same eight graphs, pens, ranges and data
// (the floor), both 1300 x 550 on the offscreen platform, measured in the same run:
//   replot of a loaded day: ours at most 1.2 times the floor's;
//   a day's load (24 SetSamples) plus one replot: at most 1.3 times the floor's eight setData
//   calls plus its replot.
// Prints the median of each and the ratios.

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
    const auto clearOurs = [&] { ours.ClearGraph(); };
    const auto clearPlain = [&] {
        for (int g = 0; g < 8; ++g)
            plain.graph(g)->data()->clear();
    };

    // Warm up both: layout, paint buffers, fonts.
    ours.ClearGraph();
    loadOurs();
    ours.replot();
    loadPlain();
    plain.replot();

    Case floorReplotCase{nothing, [&] { plain.replot(); }, {}};
    Case oursReplotCase{nothing, [&] { ours.replot(); }, {}};
    Case floorLoadCase{clearPlain, [&] {
                           loadPlain();
                           plain.replot();
                       }, {}};
    Case oursLoadCase{clearOurs, [&] {
                          loadOurs();
                          ours.replot();
                      }, {}};
    measure(runs, {&floorReplotCase, &oursReplotCase, &floorLoadCase, &oursLoadCase});
    const double floorReplot = median(floorReplotCase.ms);
    const double oursReplot = median(oursReplotCase.ms);
    const double floorLoad = median(floorLoadCase.ms);
    const double oursLoad = median(oursLoadCase.ms);

    std::printf("graph: median of %d runs, %d x %d offscreen\n", runs, Width, Height);
    std::printf("  plain QCustomPlot replot                 %8.3f ms\n", floorReplot);
    std::printf("  QSoundPressureGraph replot               %8.3f ms   ratio %.2f (goal <= 1.20)\n", oursReplot,
                oursReplot / floorReplot);
    std::printf("  plain 8 x setData + replot               %8.3f ms\n", floorLoad);
    std::printf("  24 x SetSamples + replot                 %8.3f ms   ratio %.2f (goal <= 1.30)\n", oursLoad,
                oursLoad / floorLoad);
    return 0;
}
