// The wheel over a form that scrolls in a window smaller than it: a notch over a control the user
// has not clicked or tabbed into scrolls the form and changes no setting; a control that has the
// focus still steps, and what it shows reaches the unit once the focus leaves it. Where the form
// fits, every control the wheel turns takes the focus, sliders as well, and commits the same way.

#include "screens/formpages.h"
#include "screens/onscreen.h"
#include "support/windowbench.h"

#include "protocol/bcdtime.h"
#include "protocol/commands.h"

#include <QScrollArea>
#include <QScrollBar>
#include <qcustomplot.h>

using namespace windowbench;
using namespace onscreen;

namespace {

enum Stored { Byte, StartTime, DayAsked };

// What the unit holds for the control, or for the date picker the last day it was asked for.
QVariant stored(Bench& bench, int kind, int offset)
{
    const uint8_t* p = bench.unit().params().data();
    switch (kind) {
    case Byte:
        return int(p[offset]);
    case StartTime:
        return BcdTime::toTime(Le::readU32(p, size_t(offset)));
    default:
        for (auto r = bench.unit().requests().rbegin(); r != bench.unit().requests().rend(); ++r)
            if (r->command == CmdGetSampleFile || r->command == CmdGetSampleToDay)
                return int(bench.unit().requests().rend() - r);
        return 0;
    }
}

} // namespace

class tst_FormWheel : public QObject {
    Q_OBJECT

private slots:
    void wheelScrollsPastControlsWithoutFocus_data();
    void wheelScrollsPastControlsWithoutFocus();
    void wheelStepsControlsWhereTheFormFits_data();
    void wheelStepsControlsWhereTheFormFits();
    void graphZoomsWhileTheFormScrolls();
};

void tst_FormWheel::wheelScrollsPastControlsWithoutFocus_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("step"); // notches that change the focused control
    QTest::addColumn<bool>("sideways"); // the form scrolls sideways as well, in a narrower window
    QTest::addColumn<bool>("inactive"); // another window is active when the focused control is wheeled

    const struct {
        const char* name;
        const char* control;
        const char* page;
        int kind;
        int offset;
        int step;
    } controls[] = {
        {"spin box", "spinBoxGrYe_2", "displays", Byte, int(K7param::greenYellowOffset(1)), -1},
        {"time-slot editor", "timeEditor_5", "timeslots", StartTime, int(K7param::timeSlotStartOffset(4, 0)), 1},
        {"drop-down list", "comboFilter_2", "displays", Byte, int(K7param::weightingOffset(1)), -1},
        {"threshold slider", "horizontalSliderYeRd_3", "displays", Byte, int(K7param::yellowRedOffset(2)), 1},
        {"illumination slider", "horizontalSliderDisplayIllumination", "displays", Byte, int(K7param::IlluminationOffset), -1},
    };
    for (const auto& c : controls) {
        QTest::newRow(c.name) << c.control << c.page << c.kind << c.offset << c.step << true << false;
        // The control keeps the window's focus while another window is active: the wheel steps it.
        QTest::newRow(qPrintable(QStringLiteral("%1, its window not active").arg(c.name)))
            << c.control << c.page << c.kind << c.offset << c.step << true << true;
    }
    // Wide enough for the form, too short for it: the form scrolls up and down only.
    QTest::newRow("spin box, scrolling one way") << "spinBoxGrYe_2" << "displays" << int(Byte)
                                                 << int(K7param::greenYellowOffset(1)) << -1 << false << false;
    QTest::newRow("date picker") << "dateEditSampleDate" << "history" << int(DayAsked) << 0 << -1 << true << false;
}

void tst_FormWheel::wheelScrollsPastControlsWithoutFocus()
{
    QFETCH(QString, control);
    QFETCH(QString, page);
    QFETCH(int, kind);
    QFETCH(int, offset);
    QFETCH(int, step);
    QFETCH(bool, sideways);
    QFETCH(bool, inactive);

    Bench bench;
    K7param::setWeighting(bench.unit().params().data(), 1, Weighting::C);
    bench.unit().addPlausibleHistory();
    bench.connectUnit();
    const ShownWindow onScreen(bench, {sideways ? 1100 : 1900, 700});
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named(qPrintable(page)));

    auto* area = bench.w<QScrollArea>("scrollAreaForm");
    QScrollBar* bar = area->verticalScrollBar();
    auto* w = bench.w<QWidget>(control);
    QVERIFY(w->isEnabled());
    area->ensureWidgetVisible(w, 100, 100);
    bench.w<QWidget>("pushButtonHome")->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(area->horizontalScrollBar()->maximum() > 0, sideways);
    QVERIFY(!w->hasFocus());
    const QVariant before = shown(w);
    const QVariant unitBefore = stored(bench, kind, offset);

    // Over the control without the focus: the form moves, the control keeps its value and its
    // place in the focus chain.
    const int at = bar->value();
    wheelOver(w, at < bar->maximum() ? -1 : 1);
    QVERIFY2(bar->value() != at, "the form did not scroll");
    QCOMPARE(shown(w), before);
    QVERIFY(!w->hasFocus());
    bench.writeBackPeriod();
    bench.w<QWidget>("pushButtonHome")->setFocus(Qt::TabFocusReason);
    bench.writeBackPeriod();
    QCOMPARE(shown(w), before);
    QCOMPARE(stored(bench, kind, offset), unitBefore);

    // Once the user has tabbed into it, the wheel steps the control and not the form, and the
    // value reaches the unit when the focus leaves.
    area->ensureWidgetVisible(w, 100, 100);
    QCoreApplication::processEvents();
    w->setFocus(Qt::TabFocusReason);
    QVERIFY(w->hasFocus());
    if (auto* time = qobject_cast<QTimeEdit*>(w))
        time->setCurrentSection(QDateTimeEdit::MinuteSection);
    QWidget other;
    if (inactive) {
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(bench.window->focusWidget(), w);
    }
    const int focusedAt = bar->value();
    wheelOver(w, step);
    const QVariant stepped = shown(w);
    QVERIFY(stepped != before);
    QCOMPARE(bar->value(), focusedAt);
    if (inactive) {
        QApplication::setActiveWindow(onScreen.window);
        QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    }
    bench.w<QWidget>("pushButtonHome")->setFocus(Qt::TabFocusReason);
    bench.writeBackPeriod();
    QCOMPARE(shown(w), stepped);
    if (kind == DayAsked)
        QVERIFY(stored(bench, kind, offset) != unitBefore);
    else
        QCOMPARE(stored(bench, kind, offset), stepped);
}

void tst_FormWheel::wheelStepsControlsWhereTheFormFits_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("partner"); // the spin box or label that follows the control
    QTest::addColumn<QString>("clickOn"); // where the user clicks next
    QTest::addColumn<bool>("closes");     // or closes the window instead
    QTest::addColumn<bool>("inactive");   // another window is active meanwhile

    const struct {
        const char* name;
        const char* control;
        const char* page;
        const char* partner;
        const char* clickOn;
    } controls[] = {
        {"spin box", "spinBoxGrYe_2", "displays", "", "spinBoxYeRd_2"},
        {"drop-down list", "comboFilter_2", "displays", "", "spinBoxYeRd_2"},
        {"threshold slider", "horizontalSliderGrYe_2", "displays", "spinBoxGrYe_2", "spinBoxYeRd_2"},
        {"Leq slider", "horizontalSliderLeq_1", "displays", "spinBoxLeq_1", "spinBoxYeRd_2"},
        {"illumination slider", "horizontalSliderDisplayIllumination", "displays", "spinBoxDisplayIllumination",
         "spinBoxYeRd_2"},
        {"circuit-breaker time slider", "horizontalSliderSanctionTime", "circuitbreaker", "spinBoxSanctionTime",
         "spinBoxSanctionDelay"},
        {"equaliser slider", "EqSlider_5", "calibration", "labelEqValue_5", "lineEditService"},
    };
    for (const auto& c : controls) {
        QTest::newRow(qPrintable(QStringLiteral("%1, then a click elsewhere").arg(c.name)))
            << c.control << c.page << c.partner << c.clickOn << false << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, then the window closes").arg(c.name)))
            << c.control << c.page << c.partner << c.clickOn << true << false;
        // The control takes only the window's focus, not the application's.
        QTest::newRow(qPrintable(QStringLiteral("%1 in a window that is not active, then it closes").arg(c.name)))
            << c.control << c.page << c.partner << c.clickOn << true << true;
    }
}

// A maximised window on a 1920x1080 screen holds the whole form, so nothing scrolls and the wheel
// reaches every control under the pointer: the control takes the focus and steps, and what it
// shows reaches the unit when the focus leaves it or the window closes, so that the control, its
// partner and the unit agree.
void tst_FormWheel::wheelStepsControlsWhereTheFormFits()
{
    QFETCH(QString, control);
    QFETCH(QString, page);
    QFETCH(QString, partner);
    QFETCH(QString, clickOn);
    QFETCH(bool, closes);
    QFETCH(bool, inactive);

    Bench bench;
    uint8_t* p = bench.unit().params().data();
    K7param::setWeighting(p, 1, Weighting::C);
    K7param::setResponse(p, 0, ResponseMode::LeqSeconds);
    K7param::setLeqTime(p, 0, 30);
    K7param::setGreenYellow(p, 1, 80);
    K7param::setYellowRed(p, 1, 95);
    K7param::setIllumination(p, 50);
    K7param::setBreakerTime(p, uint16_t(30 << 4));
    K7param::setEqBand(p, 4, K7param::EqBandZero);
    bench.connectUnit();
    MainWindowProbe::setCloseWaitPause(*bench.window, [](int) {});
    const ShownWindow onScreen(bench, {1920, 1061});
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named(qPrintable(page)));
    bench.w<QWidget>("groupBoxMicEq")->setVisible(page == "calibration"); // as "-cal" shows it
    bench.w<QWidget>("pushButtonHome")->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    auto* area = bench.w<QScrollArea>("scrollAreaForm");
    QCOMPARE(area->verticalScrollBar()->maximum(), 0);
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);

    QWidget other;
    if (inactive) {
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    auto* w = bench.w<QWidget>(control);
    QVERIFY(w->isEnabled() && w->isVisible());
    const auto before = bench.unit().params();
    const QVariant shownBefore = shown(w);
    wheelOver(w, -1);
    wheelOver(w, -1);
    const QVariant stepped = shown(w);
    QVERIFY(stepped != shownBefore);
    if (!partner.isEmpty())
        QCOMPARE(partnerShows(bench.w<QWidget>(partner)), stepped);
    QCOMPARE(QApplication::focusWidget() == w, !inactive);

    if (closes) {
        QVERIFY(bench.window->close());
    } else {
        QTest::mouseClick(bench.w<QWidget>(clickOn), Qt::LeftButton);
        bench.writeBackPeriod();
    }
    QVERIFY(bench.unit().params() != before);
    QCOMPARE(shown(w), stepped);
    QCOMPARE(held(bench.unit(), control), stepped);
    if (!partner.isEmpty())
        QCOMPARE(partnerShows(bench.w<QWidget>(partner)), stepped);
}

// The history graph keeps the wheel for its zoom while the form scrolls around it.
void tst_FormWheel::graphZoomsWhileTheFormScrolls()
{
    Bench bench;
    bench.unit().addPlausibleHistory();
    bench.connectUnit();
    const ShownWindow onScreen(bench, {1100, 700});
    QVERIFY(QTest::qWaitForWindowActive(onScreen.window));
    formpages::show(bench, formpages::named("history"));
    auto* area = bench.w<QScrollArea>("scrollAreaForm");
    auto* plot = bench.w<QCustomPlot>("customPlot");
    area->ensureWidgetVisible(plot, 0, 0);
    QCoreApplication::processEvents();
    QVERIFY(area->verticalScrollBar()->maximum() > 0);

    const double whole = plot->xAxis->range().size();
    wheelOver(plot, 1);
    QVERIFY2(plot->xAxis->range().size() < whole, "the graph did not zoom in");
}

QTEST_MAIN(tst_FormWheel)
#include "tst_formwheel.moc"
