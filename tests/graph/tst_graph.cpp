// The history graph as the user sees it: names, title, data of the eight series, the limits of
// zoom and drag, the read-out of a clicked point, the check boxes; and the export file byte by byte.

#include "graph/qsoundpressuregraph.h"
#include "graph/graphrecords.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <numeric>

using namespace graphtest;

// Drives the sound pressure graph with made-up records and with synthetic mouse and wheel events,
// then compares its names, values, axis ranges, signals and exported text with expected ones.
// patternHour fills a record by a formula and patternValue gives the same formula by graph index,
// so whole days can be checked without stored data. ShownGraph supplies a laid-out plot for the
// tests that need pixels. The graphs are addressed by index throughout: level and limit of each
// display in turn, then the two averages. The range type is registered here so that test tables
// can hold it.
Q_DECLARE_METATYPE(QCPRange)

namespace QTest {
// QCOMPARE calls this to print both ranges when they differ, and frees the text with delete[],
// which matches the allocation in qstrdup. Twelve digits let small differences show.
template <>
char* toString(const QCPRange& range)
{
    return qstrdup(QByteArray::number(range.lower, 'g', 12) + " .. " + QByteArray::number(range.upper, 'g', 12));
}
} // namespace QTest

namespace {

// These names differ from the cleared ones only in the capital D of the limits, and the
// comparisons are exact, so the two lists cannot be merged.
const QStringList ConstructionNames = {"Display 1", "Limit Display 1", "Display 2", "Limit Display 2",
                                       "Display 3", "Limit Display 3", "dB(A)", "dB(C)"};
// The names after ClearGraph and before a legend has arrived.
const QStringList ClearedNames = {"Display 1", "Limit display 1", "Display 2", "Limit display 2",
                                  "Display 3", "Limit display 3", "dB(A)", "dB(C)"};

// Distinct levels per block and minute, distinct limits per display.
SamplesRecord patternHour(int hour, int seed)
{
    using namespace GraphSamplesData;
    SamplesRecord record = quietHour(hour);
    // The largest seed used in these tests is 7, which gives at most 7 + 160 + 59 = 226, so no
    // level wraps around in its byte.
    for (int block = 0; block <= AverageC; ++block)
        for (int m = 0; m < Minutes; ++m)
            setLevel(record.data(), block, m, uint8_t(seed + 40 * block + m));
    for (int d = 0; d < Displays; ++d)
        setLimit(record.data(), d, uint8_t(seed + 200 + d));
    return record;
}

// What graph g holds at minute m of an hour from patternHour: levels of the displays and the two
// averages, and each display's limit on every minute of the hour.
double patternValue(int g, int m, int seed)
{
    // Maps a graph index to its block in the record, with -1 for the limits. With seed 1, graph 2
    // at minute 10 reads block 1 and gives 1 + 40 + 10 = 51.
    static const int levelBlock[8] = {0, -1, 1, -1, 2, -1, 3, 4};
    // Halving the index gives the display, so graph 5 belongs to display index 2 and has the limit
    // seed + 202. The minute plays no part.
    if (levelBlock[g] < 0)
        return uint8_t(seed + 200 + g / 2);
    return uint8_t(seed + 40 * levelBlock[g] + m);
}

// The plot keeps its points sorted by key, so the result can be compared directly with the minutes
// 0 to 1439.
QVector<double> keysOf(const QCPGraph* g)
{
    QVector<double> keys;
    for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it)
        keys << it->key;
    return keys;
}

// Uses the same order as keysOf, so once a graph holds the full day the index into the result is
// the minute of the day.
QVector<double> valuesOf(const QCPGraph* g)
{
    QVector<double> values;
    for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it)
        values << it->value;
    return values;
}

QStringList namesOf(const QSoundPressureGraph& plot)
{
    QStringList names;
    for (int g = 0; g < plot.graphCount(); ++g)
        names << plot.graph(g)->name();
    return names;
}

// Relies on the title being a text element in the top left cell of the plot's layout.
QString titleOf(const QSoundPressureGraph& plot)
{
    return qobject_cast<QCPTextElement*>(plot.plotLayout()->element(0, 0))->text();
}

// Relies on the read-out being the first item that was added to the plot.
QCPItemText* readOut(const QSoundPressureGraph& plot)
{
    return qobject_cast<QCPItemText*>(plot.item(0));
}

// The three legend signals in the order they came, as "n:text".
struct LegendSignals {
    QStringList seen;
    // The lambdas keep the address of this object and the connections have no receiver to end
    // them, so it must stay in place for as long as the plot may emit. Signals sent before it was
    // built are not recorded, and the tests use that to skip earlier ones.
    explicit LegendSignals(QSoundPressureGraph& plot)
    {
        QObject::connect(&plot, &QSoundPressureGraph::Graph_1_NewLegendTitle, [this](QString t) { seen << "1:" + t; });
        QObject::connect(&plot, &QSoundPressureGraph::Graph_2_NewLegendTitle, [this](QString t) { seen << "2:" + t; });
        QObject::connect(&plot, &QSoundPressureGraph::Graph_3_NewLegendTitle, [this](QString t) { seen << "3:" + t; });
    }
};

// A graph on the screen at the size of the history page, laid out, so the mouse meets it as a
// user's would.
struct ShownGraph {
    QSoundPressureGraph plot;
    ShownGraph()
    {
        plot.resize(1300, 550);
        plot.show();
        // The replot runs the layout, which gives the axis rectangle the size that centre() and
        // the pixel positions depend on.
        plot.replot();
    }
    QPoint centre() const { return plot.axisRect()->rect().center(); }
    QCPRange range() const { return plot.xAxis->range(); }
    // Delta counts eighths of a degree, so 120 is one notch of a usual wheel; positive values are
    // forward and zoom in.
    void wheel(int delta, QPoint at = QPoint())
    {
        // A null point stands for the centre, so the pixel (0, 0) itself cannot be chosen.
        const QPoint pos = at.isNull() ? centre() : at;
        QWheelEvent event(QPointF(pos), QPointF(plot.mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event is delivered before this returns, so the caller can read the new range at
        // once.
        QCoreApplication::sendEvent(&plot, &event);
    }
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
    {
        // A move is not caused by a button, so the buttons held down are passed only in the other
        // argument.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The plot is a top-level window here, so its local position serves as the window position
        // too.
        QMouseEvent event(type, QPointF(pos), QPointF(pos), QPointF(plot.mapToGlobal(pos)), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&plot, &event);
    }
    void drag(int dx)
    {
        const QPoint from = centre();
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        // Multiplying before dividing makes the last step land exactly on dx: -100 gives -25, -50,
        // -75 and -100.
        for (int step = 1; step <= 4; ++step)
            mouse(QEvent::MouseMove, from + QPoint(dx * step / 4, 0), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::NoButton);
    }
    // With no move between press and release, the plot takes this as a click and not as a drag.
    void click(QPoint pos)
    {
        mouse(QEvent::MouseButtonPress, pos, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, pos, Qt::NoButton);
    }
    // Forward notches that still zoom before one does not; bounded.
    int notchesUntilZoomStops()
    {
        // From the whole day, notches 0 to 13 change the span and the next does not, so the result
        // is 14. Counting uses up the zoom: the plot is left at the stop, so this has to come last
        // in a test.
        for (int n = 0; n < 40; ++n) {
            const double span = range().size();
            wheel(120);
            if (qFuzzyCompare(range().size(), span))
                return n;
        }
        // Zoom never stopped within 40 notches; no expected count is negative, so the comparison
        // fails.
        return -1;
    }
};

// Marks every text it translates in the graph's context, so a test sees which texts go
// through translation and which are used as they stand.
class MarkingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        if (qstrcmp(context, "QSoundPressureGraph") == 0)
            return QStringLiteral("T:") + QString::fromUtf8(source);
        // A null string tells Qt that this translator has no entry, so texts of other contexts
        // stay as they are.
        return QString();
    }
    // A translator without a loaded file counts as empty by default, and Qt then installs it
    // without announcing a change of language.
    bool isEmpty() const override { return false; }
};

QByteArray readFile(const QString& name)
{
    QFile file(name);
    // The marker text keeps an unreadable file from passing as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read>");
    return file.readAll();
}

// The whole export of a day whose minutes give these nine fields.
QByteArray exportOf(const std::function<QString(int minute)>& fields)
{
    // Minute 845 becomes "14:05:00;" followed by its fields and a single line feed.
    QByteArray text;
    for (int i = 0; i < QSoundPressureGraph::Minutes; ++i)
        text += QString::asprintf("%02d:%02d:00;", i / 60, i % 60).toLatin1() + fields(i).toLatin1() + '\n';
    return text;
}

// One zero for each of the eight graphs, as exported for a minute without samples.
const QString Zeros = QStringLiteral("0;0;0;0;0;0;0;0");

} // namespace

// Qt Test runs a slot once for each row of the table that its _data partner fills. Each test
// builds its own plots, so the order of the slots carries no state from one to the next.
class TestGraph : public QObject {
    Q_OBJECT

private slots:
    void construction();
    void setLegendNames_data();
    void setLegendNames();
    void setLegendDate_data();
    void setLegendDate();
    void setSamplesFillsItsHour_data();
    void setSamplesFillsItsHour();
    void setSamplesKeepsOtherHours_data();
    void setSamplesKeepsOtherHours();
    void setSamplesIgnoresHourAbove23_data();
    void setSamplesIgnoresHourAbove23();
    void clearGraph();
    void clearGraphAndReadOut();
    void pickOfADay_data();
    void pickOfADay();
    void translatedTexts();

    void wheelZoomStopsAtDeepestLevel();
    void wheelNotchCounting_data();
    void wheelNotchCounting();
    void zoomOutStopsAtWholeDay();
    void dragStopsAtEitherEnd_data();
    void dragStopsAtEitherEnd();
    void rangeBoundedToDay_data();
    void rangeBoundedToDay();

    void clickReadsOutPoint();
    void readOutText_data();
    void readOutText();
    void checkBoxesShowAndHide_data();
    void checkBoxesShowAndHide();

    void exportFreshGraph();
    void exportOneHour();
    void exportExampleLine();
    void exportReplacesExistingFile();
    void exportFailure_data();
    void exportFailure();
};

void TestGraph::construction()
{
    QSoundPressureGraph plot;
    QCOMPARE(namesOf(plot), ConstructionNames);
    // A new graph has no points at all, whereas a cleared one has 1440 zeros; the export must cope
    // with both.
    for (int g = 0; g < plot.graphCount(); ++g)
        QCOMPARE(plot.graph(g)->dataCount(), 0);
    QCOMPARE(titleOf(plot), QStringLiteral("No date selected"));
    QCOMPARE(readOut(plot)->text(), QStringLiteral("INIT"));
    // The placeholder text is never seen, because the item stays hidden until a point is clicked.
    QVERIFY(!readOut(plot)->visible());
    QVERIFY(!plot.legend->visible());
    QCOMPARE(plot.Date(), QDate::currentDate());
    QCOMPARE(plot.property("Date").toDate(), QDate::currentDate());
    QCOMPARE(plot.xAxis->label(), QStringLiteral("Time"));
    QCOMPARE(plot.yAxis->label(), QStringLiteral("SoundPressure (dBSPL)"));
    // The time axis counts minutes of the day, so 1440 is the midnight at its end.
    QCOMPARE(plot.xAxis->range(), QCPRange(0, 1440));
    QCOMPARE(plot.yAxis->range(), QCPRange(30, 130));

    // Levels solid, limits dashed in their display's colour.
    const QRgb colours[8] = {0xBD0202, 0xBD0202, 0x089E00, 0x089E00, 0x00089E, 0x00089E, 0xFFAAAA, 0xBB00BB};
    for (int g = 0; g < 8; ++g) {
        const QPen pen = plot.graph(g)->pen();
        QCOMPARE(pen.color(), QColor(colours[g]));
        // Only indices 1, 3 and 5 are limits; 7 is odd as well, but it is an average and therefore
        // solid.
        QCOMPARE(pen.style(), g < 6 && g % 2 ? Qt::DashLine : Qt::SolidLine);
        QCOMPARE(pen.widthF(), 1.0);
    }

    // Minutes read as hours and minutes on the time axis.
    const QVector<double> ticks = plot.xAxis->tickVector();
    const QVector<QString> labels = plot.xAxis->tickVectorLabels();
    // Guards the label checks below, which would prove nothing on an axis with hardly any ticks.
    QVERIFY(ticks.size() > 4);
    QCOMPARE(labels.first(), QStringLiteral("00:00"));
    // A tick at 90 has to read 01:30.
    for (int t = 0; t < ticks.size(); ++t)
        QCOMPARE(labels[t], QString::asprintf("%02d:%02d", int(ticks[t]) / 60, int(ticks[t]) % 60));
}

void TestGraph::setLegendNames_data()
{
    QTest::addColumn<int>("weighting");
    QTest::addColumn<int>("leqTime");
    QTest::addColumn<int>("response");
    QTest::addColumn<QString>("name");

    // The response byte decides how the time is used: 255 makes it minutes and 254 seconds.
    QTest::newRow("A, Leq in minutes") << 0 << 5 << 255 << "dB(A) - Leq(5min)";
    QTest::newRow("C, Leq in seconds") << 1 << 30 << 254 << "dB(C) - Leq(30sec)";
    QTest::newRow("unweighted, slow") << 2 << 0 << 16 << "dB";
    // With any other response the time is left out, so the 7 here must not appear in the name.
    QTest::newRow("A, slow") << 0 << 7 << 16 << "dB(A)";
    QTest::newRow("C, fast") << 1 << 7 << 10 << "dB(C)";
    // A weighting that is not known reads as plain dB, and 255 is the largest time a byte can
    // hold.
    QTest::newRow("unknown weighting, Leq") << 9 << 255 << 255 << "dB - Leq(255min)";
}

void TestGraph::setLegendNames()
{
    QFETCH(int, weighting);
    QFETCH(int, leqTime);
    QFETCH(int, response);
    QFETCH(QString, name);

    // The row's group on each display in turn; the others carry a group of their own.
    const LegendGroup row = {uint8_t(weighting), uint8_t(leqTime), uint8_t(response)};
    // The neighbours differ from every row of the table, so a value read from the wrong display
    // shows up in the name.
    const LegendGroup other = {1, 15, 254};
    const QString otherName = QStringLiteral("dB(C) - Leq(15sec)");
    for (int d = 0; d < 3; ++d) {
        QSoundPressureGraph plot;
        plot.ClearGraph();
        std::array<LegendGroup, 3> groups = {other, other, other};
        groups[size_t(d)] = row;
        // Attached after the clear, so that the signals sent by clearing are not in the list.
        LegendSignals legend(plot);
        plot.SetLegend(legendRecord(groups, 2022, 3, 8).data());

        QStringList names, expectedSignals;
        for (int n = 0; n < 3; ++n) {
            const QString shown = n == d ? name : otherName;
            // The limit's name is built from the display's name, so both change with one legend.
            names << shown << "Limit - " + shown;
            expectedSignals << QString::number(n + 1) + ":" + shown;
        }
        // The averages have fixed names that a legend does not touch.
        names << "dB(A)" << "dB(C)";
        QCOMPARE(namesOf(plot), names);
        QCOMPARE(legend.seen, expectedSignals);
    }
}

void TestGraph::setLegendDate_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("title");

    QTest::newRow("8 March 2022") << 2022 << 3 << 8 << QDate(2022, 3, 8) << "Tuesday, 8 March 2022";
    QTest::newRow("leap day") << 2024 << 2 << 29 << QDate(2024, 2, 29) << "Thursday, 29 February 2024";
    // Bytes that form no real date must give a null date and an empty title, not the date shown
    // before or one rolled over to March.
    QTest::newRow("29 February of a common year") << 2023 << 2 << 29 << QDate() << "";
    QTest::newRow("month 13") << 2022 << 13 << 1 << QDate() << "";
    QTest::newRow("day 0") << 2022 << 3 << 0 << QDate() << "";
}

void TestGraph::setLegendDate()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QDate, date);
    QFETCH(QString, title);

    QSoundPressureGraph plot;
    plot.ClearGraph();
    // Any valid group will do, since only the date is looked at.
    const LegendGroup a = {0, 5, 255};
    plot.SetLegend(legendRecord({a, a, a}, year, month, day).data());
    QCOMPARE(plot.Date(), date);
    QCOMPARE(plot.Date().isNull(), date.isNull());
    QCOMPARE(plot.property("Date").toDate(), date);
    QCOMPARE(titleOf(plot), title);
}

void TestGraph::setSamplesFillsItsHour_data()
{
    QTest::addColumn<int>("hour");
    // A fresh graph has no points yet, so that row shows that samples alone are enough to create
    // the whole day.
    QTest::addColumn<bool>("clearedFirst");
    QTest::newRow("hour 0 on a fresh graph") << 0 << false;
    QTest::newRow("hour 10 after a clear") << 10 << true;
    QTest::newRow("hour 23 after a clear") << 23 << true;
}

void TestGraph::setSamplesFillsItsHour()
{
    QFETCH(int, hour);
    QFETCH(bool, clearedFirst);

    QSoundPressureGraph plot;
    if (clearedFirst)
        plot.ClearGraph();
    plot.SetSamples(patternHour(hour, 1).data());

    // The keys expected on each graph are 0, 1, 2 and so on up to 1439.
    QVector<double> minutes(1440);
    std::iota(minutes.begin(), minutes.end(), 0.0);
    for (int g = 0; g < 8; ++g) {
        QVector<double> expected(1440, 0.0);
        // Hour 23 covers 1380 to 1439, the last minutes of the day; everything outside the hour
        // has to be 0.
        for (int m = 0; m < 60; ++m)
            expected[60 * hour + m] = patternValue(g, m, 1);
        QCOMPARE(keysOf(plot.graph(g)), minutes);
        QCOMPARE(valuesOf(plot.graph(g)), expected);
    }
}

void TestGraph::setSamplesKeepsOtherHours_data()
{
    QTest::addColumn<bool>("clearedFirst");
    QTest::newRow("after a clear") << true;
    QTest::newRow("on a fresh graph") << false;
}

void TestGraph::setSamplesKeepsOtherHours()
{
    QFETCH(bool, clearedFirst);
    QSoundPressureGraph plot;
    if (clearedFirst)
        plot.ClearGraph();
    // Three different seeds tell the records apart: hour 3 must end with seed 5, and hour 4 must
    // keep seed 2 although hour 3 was written after it.
    plot.SetSamples(patternHour(3, 1).data());
    plot.SetSamples(patternHour(4, 2).data());
    // The same hour again replaces its values.
    plot.SetSamples(patternHour(3, 5).data());

    for (int g = 0; g < 8; ++g) {
        const QVector<double> values = valuesOf(plot.graph(g));
        QCOMPARE(values.size(), 1440);
        for (int m = 0; m < 60; ++m) {
            // Hour 3 starts at minute 180 and hour 4 at minute 240.
            QCOMPARE(values[180 + m], patternValue(g, m, 5));
            QCOMPARE(values[240 + m], patternValue(g, m, 2));
        }
        // The minutes just before and just after the two hours catch a write that is off by one.
        QCOMPARE(values[179], 0.0);
        QCOMPARE(values[300], 0.0);
    }
}

void TestGraph::setSamplesIgnoresHourAbove23_data()
{
    QTest::addColumn<int>("hour");
    // 24 is the first hour past the end, and 255 the largest the byte can hold.
    QTest::newRow("24") << 24;
    QTest::newRow("255") << 255;
}

void TestGraph::setSamplesIgnoresHourAbove23()
{
    QFETCH(int, hour);

    QSoundPressureGraph fresh;
    // The record must be dropped before any points are created, so the graphs stay empty rather
    // than filled with zeros.
    fresh.SetSamples(patternHour(hour, 1).data());
    for (int g = 0; g < 8; ++g)
        QCOMPARE(fresh.graph(g)->dataCount(), 0);

    QSoundPressureGraph loaded;
    loaded.ClearGraph();
    // Hour 23 is loaded because an hour cut down to the last valid one would overwrite it; the
    // other seed below would make that visible.
    loaded.SetSamples(patternHour(23, 1).data());
    QVector<QVector<double>> before;
    for (int g = 0; g < 8; ++g)
        before << valuesOf(loaded.graph(g));
    loaded.SetSamples(patternHour(hour, 7).data());
    for (int g = 0; g < 8; ++g)
        QCOMPARE(valuesOf(loaded.graph(g)), before[g]);
}

void TestGraph::clearGraph()
{
    ShownGraph shown;
    QSoundPressureGraph& plot = shown.plot;
    const LegendGroup a = {0, 5, 255};
    plot.SetLegend(legendRecord({a, a, a}, 2022, 3, 8).data());
    plot.SetSamples(patternHour(12, 1).data());
    // One notch more than the 14 that zoom, so the clear also has to undo the switched-off zoom.
    for (int n = 0; n < 15; ++n)
        shown.wheel(120);
    QVERIFY(shown.range().size() < 1440);
    QVERIFY(!plot.interactions().testFlag(QCP::iRangeZoom));

    // Attached only now, so the names sent by the first legend are not mixed with those of the
    // clear.
    LegendSignals legend(plot);
    plot.ClearGraph();

    QCOMPARE(namesOf(plot), ClearedNames);
    QCOMPARE(legend.seen, QStringList({"1:???", "2:???", "3:???"}));
    QCOMPARE(titleOf(plot), QStringLiteral("No data found"));
    for (int g = 0; g < 8; ++g)
        QCOMPARE(valuesOf(plot.graph(g)), QVector<double>(1440, 0.0));
    QCOMPARE(shown.range(), QCPRange(0, 1440));
    QCOMPARE(plot.yAxis->range(), QCPRange(30, 130));
    // Clearing replaces the title but keeps the date of the last legend.
    QCOMPARE(plot.Date(), QDate(2022, 3, 8));

    // The zoom level starts again from the whole day: 14 notches zoom once more.
    QCOMPARE(shown.notchesUntilZoomStops(), 14);
}

void TestGraph::clearGraphAndReadOut()
{
    ShownGraph shown;
    QSoundPressureGraph& plot = shown.plot;
    plot.ClearGraph();
    // The signal needs a mouse event as an argument; a plain release at the origin is enough to
    // produce the read-out.
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);

    // Whole day already shown: the range does not change, the read-out stays.
    emit plot.plottableClick(plot.graph(0), 10, &event);
    QVERIFY(readOut(plot)->visible());
    plot.ClearGraph();
    QVERIFY(readOut(plot)->visible());

    // Zoomed in: going back to the whole day hides it.
    shown.wheel(120);
    // The click has to follow the notch, because zooming changes the range and would hide the
    // read-out again.
    emit plot.plottableClick(plot.graph(0), 10, &event);
    QVERIFY(readOut(plot)->visible());
    plot.ClearGraph();
    QVERIFY(!readOut(plot)->visible());
}

void TestGraph::pickOfADay_data()
{
    QTest::addColumn<QList<int>>("hours");
    QList<int> all;
    for (int h = 0; h < 24; ++h)
        all << h;
    QTest::newRow("a whole day") << all;
    // Hours that never arrive must stay at 0, and the order of arrival must not matter.
    QTest::newRow("hours missing, out of order") << QList<int>{23, 0, 5, 6, 12};
    QTest::newRow("no samples") << QList<int>{};
}

// What the main window does for a picked day: clear, legend, the hours, the replot of the end
// message; over an earlier day that was zoomed in. The graph ends with the picked day's data
// and the picture that a new graph draws of it, and shows the cleared graph before the records.
void TestGraph::pickOfADay()
{
    QFETCH(QList<int>, hours);
    const LegendGroup earlier = {1, 30, 254}, picked = {0, 5, 255};

    ShownGraph shown;
    QSoundPressureGraph& plot = shown.plot;
    // The earlier day differs in legend, date, levels and zoom, so anything left over from it
    // would show in the comparisons.
    plot.SetLegend(legendRecord({earlier, earlier, earlier}, 2021, 1, 2).data());
    for (int h = 0; h < 24; ++h)
        plot.SetSamples(patternHour(h, 7).data());
    plot.replot();
    shown.wheel(120);
    shown.wheel(120);

    plot.ClearGraph();
    // Grabbing paints what the plot last drew and does not replot, so the cleared state is in this
    // picture only if the clear has drawn it.
    const QImage cleared = plot.grab().toImage();
    plot.SetLegend(legendRecord({picked, picked, picked}, 2022, 3, 8).data());
    for (int h : hours)
        plot.SetSamples(patternHour(h, 3).data());
    plot.replot();
    const QImage day = plot.grab().toImage();

    for (int g = 0; g < 8; ++g) {
        QVector<double> expected(1440, 0.0);
        for (int h : hours)
            for (int m = 0; m < 60; ++m)
                expected[60 * h + m] = patternValue(g, m, 3);
        // Each graph must have the same keys as the first, whose count and last key are checked
        // below.
        QCOMPARE(keysOf(plot.graph(g)), keysOf(plot.graph(0)));
        QCOMPARE(valuesOf(plot.graph(g)), expected);
    }
    QCOMPARE(keysOf(plot.graph(0)).size(), 1440);
    QCOMPARE(keysOf(plot.graph(0)).last(), 1439.0);
    QCOMPARE(namesOf(plot).mid(0, 2), QStringList({"dB(A) - Leq(5min)", "Limit - dB(A) - Leq(5min)"}));
    QCOMPARE(titleOf(plot), QStringLiteral("Tuesday, 8 March 2022"));
    QCOMPARE(plot.Date(), QDate(2022, 3, 8));
    QCOMPARE(shown.range(), QCPRange(0, 1440));

    // A new graph, drawn at once after each step.
    ShownGraph fresh;
    fresh.plot.ClearGraph();
    fresh.plot.replot();
    // The pictures are compared pixel by pixel, so both plots need the same size, which ShownGraph
    // gives them.
    QVERIFY(fresh.plot.grab().toImage() == cleared);
    fresh.plot.SetLegend(legendRecord({picked, picked, picked}, 2022, 3, 8).data());
    for (int h : hours)
        fresh.plot.SetSamples(patternHour(h, 3).data());
    fresh.plot.replot();
    QVERIFY(fresh.plot.grab().toImage() == day);
    // If there were samples, the two pictures have to differ; otherwise the equalities above could
    // hold for a plot that draws nothing new.
    QVERIFY(day != cleared || hours.isEmpty());
}

void TestGraph::translatedTexts()
{
    MarkingTranslator translator;
    // Installed before the plot is built, since the constructor looks up its texts at that moment.
    // If a check returns early, the translator's destructor takes it out again.
    QCoreApplication::installTranslator(&translator);
    QSoundPressureGraph plot;
    // The display names set at construction stay unmarked, while the names of the averages go
    // through translation.
    QCOMPARE(namesOf(plot), QStringList({"Display 1", "Limit Display 1", "Display 2", "Limit Display 2", "Display 3",
                                         "Limit Display 3", "T:dB(A)", "T:dB(C)"}));
    QCOMPARE(titleOf(plot), QStringLiteral("T:No date selected"));
    QCOMPARE(plot.xAxis->label(), QStringLiteral("T:Time"));
    QCOMPARE(plot.yAxis->label(), QStringLiteral("T:SoundPressure (dBSPL)"));

    LegendSignals legend(plot);
    plot.ClearGraph();
    // After a clear the display names are translated too, unlike those from construction.
    QCOMPARE(namesOf(plot), QStringList({"T:Display 1", "T:Limit display 1", "T:Display 2", "T:Limit display 2",
                                         "T:Display 3", "T:Limit display 3", "T:dB(A)", "T:dB(C)"}));
    QCOMPARE(titleOf(plot), QStringLiteral("T:No data found"));

    // One group for each form of name: time in minutes, time in seconds and no time at all.
    const LegendGroup minutes = {0, 5, 255}, seconds = {1, 30, 254}, none = {2, 0, 16};
    plot.SetLegend(legendRecord({minutes, seconds, none}, 2022, 3, 8).data());
    // The mark inside the brackets shows that the unit is translated apart from its number, and
    // the one in front that the limit's prefix is a text of its own.
    QCOMPARE(namesOf(plot), QStringList({"dB(A) - Leq(5T:min)", "T:Limit - dB(A) - Leq(5T:min)", "dB(C) - Leq(30T:sec)",
                                         "T:Limit - dB(C) - Leq(30T:sec)", "dB", "T:Limit - dB", "T:dB(A)", "T:dB(C)"}));
    QCOMPARE(legend.seen, QStringList({"1:???", "2:???", "3:???", "1:dB(A) - Leq(5T:min)", "2:dB(C) - Leq(30T:sec)",
                                       "3:dB"}));

    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Graph 4 is display 3 and index 61 is 01:01; no samples were set, so the level is 0 from the
    // clear.
    emit plot.plottableClick(plot.graph(4), 61, &event);
    QCOMPARE(readOut(plot)->text(), QStringLiteral("T:Time of day 01:01, T:level: 0dB "));

    // Texts of the constructor keep their words after the language changes; the others follow
    // it at the next clear.
    QCoreApplication::removeTranslator(&translator);
    plot.ClearGraph();
    QCOMPARE(namesOf(plot), QStringList({"Display 1", "Limit display 1", "Display 2", "Limit display 2", "Display 3",
                                         "Limit display 3", "T:dB(A)", "T:dB(C)"}));
    QCOMPARE(titleOf(plot), QStringLiteral("No data found"));
    QCOMPARE(plot.xAxis->label(), QStringLiteral("T:Time"));
}

void TestGraph::wheelZoomStopsAtDeepestLevel()
{
    ShownGraph shown;
    shown.plot.ClearGraph();
    // Updated after each notch, so every one of the 14 has to narrow the range further.
    double span = shown.range().size();
    for (int n = 1; n <= 14; ++n) {
        shown.wheel(120);
        QVERIFY2(shown.range().size() < span, qPrintable(QStringLiteral("notch %1 did not zoom").arg(n)));
        span = shown.range().size();
    }
    // The 15th switches zoom off before the plot sees it, and the ones after change nothing.
    for (int n = 15; n <= 18; ++n) {
        shown.wheel(120);
        QCOMPARE(shown.range().size(), span);
    }
    QVERIFY(!shown.plot.interactions().testFlag(QCP::iRangeZoom));
    // Only the zoom is switched off; the flag for dragging must survive.
    QVERIFY(shown.plot.interactions().testFlag(QCP::iRangeDrag));

    // Dragging still works at the deepest level.
    const QCPRange before = shown.range();
    // Pulling the graph to the left brings later minutes into view, so the lower end goes up while
    // the span stays.
    shown.drag(-100);
    QVERIFY(shown.range().lower > before.lower);
    QVERIFY(qFuzzyCompare(shown.range().size(), before.size()));

    // The first backward notch switches zoom on again and zooms out one step.
    shown.wheel(-120);
    QVERIFY(shown.range().size() > span);
    QVERIFY(shown.plot.interactions().testFlag(QCP::iRangeZoom));
    // The wheel and the drag act on the time axis alone.
    QCOMPARE(shown.plot.yAxis->range(), QCPRange(30, 130));
}

void TestGraph::wheelNotchCounting_data()
{
    QTest::addColumn<QVector<int>>("deltas");
    QTest::addColumn<bool>("overTitle");
    QTest::addColumn<int>("zoomingNotchesLeft");

    QTest::newRow("whole day") << QVector<int>{} << false << 14;
    QTest::newRow("three notches") << QVector<int>{120, 120, 120} << false << 11;
    // One event may carry several notches, so 240 counts as two and leaves 12 of the 14.
    QTest::newRow("one event of two notches") << QVector<int>{240} << false << 12;
    // A forward turn of less than a notch is not counted, and three halves are not added up
    // either.
    QTest::newRow("forward part of a notch") << QVector<int>{60, 60, 60} << false << 14;
    // Backward, a part of a notch gives back a whole step: three forward leave 11, and the half
    // notch makes it 12.
    QTest::newRow("backward part of a notch") << QVector<int>{120, 120, 120, -60} << false << 12;
    // The count does not go below the whole day, so turning back there earns no extra notches.
    QTest::newRow("backward at the whole day") << QVector<int>{-120, -120} << false << 14;
    // The 15th notch is counted although it does not zoom; one back leaves 14 counted, so the next
    // forward notch stops at once.
    QTest::newRow("backward from the stop") << QVector<int>(15, 120) + QVector<int>{-120} << false << 0;
    QTest::newRow("over the title") << QVector<int>{120, 120, 120} << true << 11;
}

void TestGraph::wheelNotchCounting()
{
    QFETCH(QVector<int>, deltas);
    QFETCH(bool, overTitle);
    QFETCH(int, zoomingNotchesLeft);

    ShownGraph shown;
    shown.plot.ClearGraph();
    // The title lies outside the axis rectangle, so the plot itself does not zoom for a wheel
    // event there.
    const QPoint title = shown.plot.plotLayout()->element(0, 0)->outerRect().center();
    for (int delta : deltas)
        shown.wheel(delta, overTitle ? title : QPoint());
    if (overTitle)
        QCOMPARE(shown.range(), QCPRange(0, 1440));   // counted, but not zoomed
    // Measured last, because counting the remaining notches zooms to the stop.
    QCOMPARE(shown.notchesUntilZoomStops(), zoomingNotchesLeft);
}

void TestGraph::zoomOutStopsAtWholeDay()
{
    ShownGraph shown;
    shown.plot.ClearGraph();
    shown.wheel(120);
    shown.wheel(120);
    // Zooming out about a point off the middle would push one end out of the day.
    const QPoint nearLeft = shown.centre() - QPoint(400, 0);
    // Five notches out against two in: the surplus ones must find the range already at the whole
    // day and leave it there.
    for (int n = 0; n < 5; ++n)
        shown.wheel(-120, nearLeft);
    QCOMPARE(shown.range(), QCPRange(0, 1440));
    QCOMPARE(shown.plot.yAxis->range(), QCPRange(30, 130));
}

void TestGraph::dragStopsAtEitherEnd_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<bool>("atStart");
    // Dragging the graph to the right shows earlier minutes.
    QTest::newRow("past the start of the day") << 2000 << true;
    QTest::newRow("past the end of the day") << -2000 << false;
}

void TestGraph::dragStopsAtEitherEnd()
{
    QFETCH(int, dx);
    QFETCH(bool, atStart);

    ShownGraph shown;
    shown.plot.ClearGraph();
    // The whole day leaves no room to drag, so the graph is zoomed in first.
    for (int n = 0; n < 5; ++n)
        shown.wheel(120);
    const double span = shown.range().size();
    shown.drag(dx);
    const QCPRange range = shown.range();
    // At the edge the range is moved back whole; cutting off the part outside the day would have
    // made it narrower.
    QVERIFY(qFuzzyCompare(range.size(), span));
    if (atStart)
        QCOMPARE(range.lower, 0.0);
    else
        QCOMPARE(range.upper, 1440.0);
    QCOMPARE(shown.plot.yAxis->range(), QCPRange(30, 130));
}

void TestGraph::rangeBoundedToDay_data()
{
    QTest::addColumn<QCPRange>("requested");
    QTest::addColumn<QCPRange>("shown");
    QTest::newRow("inside") << QCPRange(200, 300) << QCPRange(200, 300);
    // The width is kept: -100 to 500 is 600 wide and becomes 0 to 600.
    QTest::newRow("before midnight") << QCPRange(-100, 500) << QCPRange(0, 600);
    // The same at the other end: 500 minutes that end at 1440 start at 940.
    QTest::newRow("after midnight") << QCPRange(1000, 1500) << QCPRange(940, 1440);
    // A range wider than the day cannot be moved inside it, so it becomes the day itself.
    QTest::newRow("wider than the day") << QCPRange(-10, 1500) << QCPRange(0, 1440);
    // Exactly as wide as the day but half a minute off, which is the border between moving and
    // cutting.
    QTest::newRow("the day shifted") << QCPRange(-0.5, 1439.5) << QCPRange(0, 1440);
    QTest::newRow("the day shifted the other way") << QCPRange(0.5, 1440.5) << QCPRange(0, 1440);
}

void TestGraph::rangeBoundedToDay()
{
    QFETCH(QCPRange, requested);
    QFETCH(QCPRange, shown);
    QSoundPressureGraph plot;
    // Set on the axis directly, without a mouse or a shown window, so the bound has to hold for
    // every change of the range.
    plot.xAxis->setRange(requested);
    QCOMPARE(plot.xAxis->range(), shown);
}

void TestGraph::clickReadsOutPoint()
{
    ShownGraph shown;
    QSoundPressureGraph& plot = shown.plot;
    plot.ClearGraph();
    const LegendGroup a = {0, 5, 255};
    plot.SetLegend(legendRecord({a, a, a}, 2022, 3, 8).data());
    SamplesRecord hour = quietHour(14);
    // Hour 14 and minute 5 make minute 845, the key that is clicked below.
    GraphSamplesData::setLevel(hour.data(), GraphSamplesData::Display1, 5, 85);
    plot.SetSamples(hour.data());
    plot.replot();
    QVERIFY(!readOut(plot)->visible());

    // The pixel is computed from the axes, so it depends on the replot above and on the plot
    // having its final size.
    shown.click(plot.graph(0)->coordsToPixels(845, 85).toPoint());
    QVERIFY(readOut(plot)->visible());
    // The level is followed directly by the graph's name, which begins with the unit.
    QCOMPARE(readOut(plot)->text(), QStringLiteral("Time of day 14:05, level: 85dB(A) - Leq(5min) "));

    // Any change of the time axis hides it again.
    shown.wheel(120);
    QVERIFY(!readOut(plot)->visible());
}

void TestGraph::readOutText_data()
{
    QTest::addColumn<int>("graph");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");

    // A limit puts its full name behind the number, prefix included.
    QTest::newRow("limit at midnight") << 1 << 0 << 90 << "Time of day 00:00, level: 90Limit - dB(A) - Leq(5min) ";
    QTest::newRow("display 3 at noon") << 4 << 720 << 130 << "Time of day 12:00, level: 130dB ";
    QTest::newRow("C average at the last minute") << 7 << 1439 << 255 << "Time of day 23:59, level: 255dB(C) ";
    // The level of 0 is the same as an unset one, and the text still has to be complete.
    QTest::newRow("no data") << 2 << 61 << 0 << "Time of day 01:01, level: 0dB(C) - Leq(30sec) ";
}

void TestGraph::readOutText()
{
    QFETCH(int, graph);
    QFETCH(int, minute);
    QFETCH(int, level);
    QFETCH(QString, text);

    QSoundPressureGraph plot;
    plot.ClearGraph();
    const LegendGroup d1 = {0, 5, 255}, d2 = {1, 30, 254}, d3 = {2, 0, 16};
    plot.SetLegend(legendRecord({d1, d2, d3}, 2022, 3, 8).data());
    // The hour is cut from the minute of the day: 1439 gives hour 23, and the remainder below
    // gives minute 59.
    SamplesRecord hour = quietHour(minute / 60);
    uint8_t* r = hour.data();
    using namespace GraphSamplesData;
    // Graphs 1, 3 and 5 are limits and take the display from half the index. Graph 7 is odd too,
    // so the second condition is needed to send it to the averages.
    if (graph % 2 == 1 && graph < 6)
        setLimit(r, graph / 2, uint8_t(level));
    else
        setLevel(r, graph == 7 ? AverageC : graph == 6 ? AverageA : graph / 2, minute % 60, uint8_t(level));
    plot.SetSamples(r);

    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // The signal carries the index of the point, which equals the minute because the cleared graph
    // holds one point per minute from 0. Hence no click on the screen is needed.
    emit plot.plottableClick(plot.graph(graph), minute, &event);
    QVERIFY(readOut(plot)->visible());
    QCOMPARE(readOut(plot)->text(), text);
}

void TestGraph::checkBoxesShowAndHide_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QVector<int>>("graphs");
    // The box of a display governs its level and its limit together. The slot is kept as text, so
    // one test can connect each of them.
    QTest::newRow("display 1") << QByteArray(SLOT(GraphDisplay1_Visible_Changed(int))) << QVector<int>{0, 1};
    QTest::newRow("display 2") << QByteArray(SLOT(GraphDisplay2_Visible_Changed(int))) << QVector<int>{2, 3};
    QTest::newRow("display 3") << QByteArray(SLOT(GraphDisplay3_Visible_Changed(int))) << QVector<int>{4, 5};
    QTest::newRow("A average") << QByteArray(SLOT(GraphAvgAweighted_Visible_Changed(int))) << QVector<int>{6};
    QTest::newRow("C average") << QByteArray(SLOT(GraphAvgCweighted_Visible_Changed(int))) << QVector<int>{7};
}

void TestGraph::checkBoxesShowAndHide()
{
    QFETCH(QByteArray, slot);
    QFETCH(QVector<int>, graphs);

    QSoundPressureGraph plot;
    QCheckBox box;
    box.setTristate(true);
    // Set before the connection, so the plot hears nothing yet and the later uncheck is a real
    // change that emits the signal.
    box.setCheckState(Qt::Checked);
    // A slot name that does not match fails only at run time, so the result is checked.
    QVERIFY(QObject::connect(&box, SIGNAL(stateChanged(int)), &plot, slot.constData()));
    const auto visible = [&] {
        QVector<int> shown;
        for (int g = 0; g < 8; ++g)
            if (plot.graph(g)->visible())
                shown << g;
        return shown;
    };
    // The graphs outside the row must stay visible, which shows that a box touches no more than
    // its own.
    QVector<int> others;
    for (int g = 0; g < 8; ++g)
        if (!graphs.contains(g))
            others << g;

    box.setCheckState(Qt::Unchecked);
    QCOMPARE(visible(), others);

    // Hidden graphs stay hidden through a new day.
    plot.ClearGraph();
    const LegendGroup a = {0, 5, 255};
    plot.SetLegend(legendRecord({a, a, a}, 2022, 3, 8).data());
    plot.SetSamples(patternHour(1, 1).data());
    QCOMPARE(visible(), others);

    // The half-checked state counts as shown: any state other than unchecked makes the graphs
    // visible.
    box.setCheckState(Qt::PartiallyChecked);
    QCOMPARE(visible(), QVector<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    // Hidden once more, so the checked state has to bring the graphs back by itself.
    box.setCheckState(Qt::Unchecked);
    box.setCheckState(Qt::Checked);
    QCOMPARE(visible(), QVector<int>({0, 1, 2, 3, 4, 5, 6, 7}));
}

void TestGraph::exportFreshGraph()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("fresh.csv");
    QSoundPressureGraph plot;
    // Started right before the export, so the log holds the export's lines only.
    k7test::LogCapture log;
    QVERIFY(plot.ExportGraphDataToCSV(name));

    const QByteArray text = readFile(name);
    // The graphs have no points here, yet each minute of the day gets its line of zeros.
    QCOMPARE(text, exportOf([](int) { return Zeros; }));
    QVERIFY(text.startsWith("00:00:00;0;0;0;0;0;0;0;0\n"));
    QVERIFY(text.endsWith("\n23:59:00;0;0;0;0;0;0;0;0\n"));
    QCOMPARE(text.count('\n'), 1440);
    // Lines end in a bare line feed, whatever the platform.
    QVERIFY(!text.contains('\r'));
    QCOMPARE(log.lines(), QStringList("Debug: customPlot->ExportGraphDataToCSV-> filename: " + name));
}

void TestGraph::exportOneHour()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("hour10.csv");
    QSoundPressureGraph plot;
    plot.ClearGraph();
    SamplesRecord hour = patternHour(10, 1);
    // The highest value a byte can hold, placed in the last minute of the hour.
    GraphSamplesData::setLevel(hour.data(), GraphSamplesData::Display3, 59, 255);
    plot.SetSamples(hour.data());
    // What is hidden on the screen is exported all the same.
    QMetaObject::invokeMethod(&plot, "GraphDisplay1_Visible_Changed", Q_ARG(int, 0));
    QVERIFY(plot.ExportGraphDataToCSV(name));

    QCOMPARE(readFile(name), exportOf([](int i) {
                 // Hour 10 covers minutes 600 to 659.
                 if (i < 600 || i > 659)
                     return Zeros;
                 QStringList fields;
                 // The values are whole numbers, so they print without a decimal point, just as in
                 // the file.
                 for (int g = 0; g < 8; ++g)
                     fields << QString::number(i == 659 && g == 4 ? 255 : patternValue(g, i - 600, 1));
                 return fields.join(';');
             }));
    // The limits repeat on every line of the hour.
    const QList<QByteArray> lines = readFile(name).split('\n');
    QCOMPARE(lines[600], QByteArray("10:00:00;1;201;41;202;81;203;121;161"));
    // Minute 59 with seed 1: 1 + 59 = 60, then 100, the 255 set above in place of 140, and 180 and
    // 220 for the averages.
    QCOMPARE(lines[659], QByteArray("10:59:00;60;201;100;202;255;203;180;220"));
}

void TestGraph::exportExampleLine()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("example.csv");
    QSoundPressureGraph plot;
    plot.ClearGraph();
    using namespace GraphSamplesData;
    SamplesRecord hour = quietHour(14);
    setLevel(hour.data(), Display1, 5, 85);
    setLimit(hour.data(), Display1, 90);
    setLevel(hour.data(), AverageA, 5, 83);
    setLevel(hour.data(), AverageC, 5, 88);
    plot.SetSamples(hour.data());
    QVERIFY(plot.ExportGraphDataToCSV(name));

    const QList<QByteArray> lines = readFile(name).split('\n');
    QCOMPARE(lines.size(), 1441);   // the last line feed leaves an empty tail
    // The columns follow the graph order, so each display's limit stands right behind its level
    // and the averages come last.
    QCOMPARE(lines[845], QByteArray("14:05:00;85;90;0;0;0;0;83;88"));
    // A limit belongs to the whole hour, so 90 also stands on a minute whose level is 0.
    QCOMPARE(lines[844], QByteArray("14:04:00;0;90;0;0;0;0;0;0"));
    QCOMPARE(lines[1440], QByteArray());
}

void TestGraph::exportReplacesExistingFile()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("day.csv");
    {
        QFile old(name);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // A day of zeros takes 1440 lines of 25 bytes, 36000 in all, so the old file is longer and
        // any rest of it would show at the end.
        old.write(QByteArray(100000, 'x'));
    }
    QSoundPressureGraph plot;
    plot.ClearGraph();
    plot.SetSamples(patternHour(0, 1).data());
    QVERIFY(plot.ExportGraphDataToCSV(name));
    // The second export is shorter than the first, so replacing the graph's own earlier file is
    // covered too.
    plot.ClearGraph();
    QVERIFY(plot.ExportGraphDataToCSV(name));

    QCOMPARE(readFile(name), exportOf([](int) { return Zeros; }));
    // Nothing else may be left in the folder, such as a temporary file used while writing.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList("day.csv"));
}

void TestGraph::exportFailure_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("folder missing") << "missing/day.csv" << false;
    // The target exists but is a directory, so it can be neither written nor replaced.
    QTest::newRow("a folder of that name") << "folder" << false;
    QTest::newRow("no name") << "" << false;
    // Only this row gets as far as writing data to a target that could be replaced.
    QTest::newRow("disk full") << "day.csv" << true;
}

void TestGraph::exportFailure()
{
    QFETCH(QString, target);
    QFETCH(bool, diskFull);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    // Looks like an export line but cannot come from this plot, so a changed file is recognised.
    const QByteArray oldContent = "00:00:00;1;2;3;4;5;6;7;8\n";
    {
        QFile old(dir.filePath("day.csv"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(oldContent);
    }
    // An empty name is passed on as it is; joined to the folder it would name the folder instead.
    const QString name = target.isEmpty() ? QString() : dir.filePath(target);
    QSoundPressureGraph plot;
    plot.ClearGraph();
    plot.SetSamples(patternHour(20, 1).data());

    k7test::LogCapture log;
    // Starts as true, so the check below fails if the export was never run.
    bool written = true;
    // A day takes at least 36000 bytes, so the limit of 4096 is met in the middle of the export.
    if (diskFull) {
        // The file system takes the first 4 KiB and refuses the rest, as a full disk does.
        QVERIFY(k7test::withFileSizeLimit(4096, [&] { written = plot.ExportGraphDataToCSV(name); }));
    } else {
        written = plot.ExportGraphDataToCSV(name);
    }

    QVERIFY(!written);
    // The file name is logged before the attempt, so it appears for failures too, followed by the
    // message.
    QCOMPARE(log.lines(), QStringList({"Debug: customPlot->ExportGraphDataToCSV-> filename: " + name,
                                       "Debug: customPlot->ExportGraphDataToCSV-> write failed!"}));
    // The old file is untouched and nothing half-written is left beside it.
    QCOMPARE(readFile(dir.filePath("day.csv")), oldContent);
    // Hidden entries are listed as well, since a temporary file could have a name that starts with
    // a dot.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"day.csv", "folder"}));
    QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
}

// Written out instead of using the Qt Test macro, because the locale variable has to be set before
// the application object exists and Qt reads the locale.
int main(int argc, char** argv)
{
    // Day and month names and the digits of times as the C locale writes them, on any machine.
    qputenv("LC_ALL", "C");
    QApplication app(argc, argv);
    TestGraph test;
    // The exit code is the number of failed tests, so 0 means success.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_graph.moc"
