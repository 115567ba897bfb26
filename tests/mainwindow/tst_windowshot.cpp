// Pictures of the window connected to the simulated unit, one per page, to be looked at:
// window-<page>.png beside the test program.

#include "support/windowbench.h"

#include "protocol/commands.h"

#include <QAbstractButton>
#include <QImage>

using namespace windowbench;

// Each data row gives one run of pages(): a new Bench gets history and is connected, one live
// record is fed in, the row's buttons are clicked in turn, and the grabbed window is saved as a
// PNG. The record goes in before the clicks, so the window has values to draw. The checks catch a
// flat picture or a wrong page; how the page looks is left to the eye.
class tst_WindowShot : public QObject {
    Q_OBJECT

private slots:
    void pages_data();
    void pages();
};

void tst_WindowShot::pages_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("menuPage");
    QTest::addColumn<QString>("controlsPage");
    // Clicks run from left to right, so a configuration entry follows the button that brings up
    // its menu. File names must differ between rows, or a later picture overwrites an earlier one.
    QTest::newRow("live") << QStringList{"pushButtonLive"} << "window-live.png" << "pageMenuLive" << "pageLiveDisplay";
    QTest::newRow("displays") << QStringList{"pushButtonConfiguration", "radioButtonDisplays"} << "window-displays.png"
                              << "pageMenuConfiguration" << "pageConfiguration";
    QTest::newRow("time slots") << QStringList{"pushButtonConfiguration", "radioButtonTimeSlots"} << "window-timeslots.png"
                                << "pageMenuConfiguration" << "pageTimeSlots";
    QTest::newRow("circuit breaker") << QStringList{"pushButtonConfiguration", "radioButtonCircuitBreaker"}
                                     << "window-circuitbreaker.png" << "pageMenuConfiguration" << "pageCircuitBreaker";
    QTest::newRow("system") << QStringList{"pushButtonConfiguration", "radioButtonSystem"} << "window-system.png"
                            << "pageMenuConfiguration" << "pageFirmware";
    QTest::newRow("history") << QStringList{"pushButtonHistory"} << "window-history.png" << "pageMenuHistory"
                             << "pageHistory";
}

void tst_WindowShot::pages()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, file);
    QFETCH(QString, menuPage);
    QFETCH(QString, controlsPage);
    Bench bench;
    bench.unit().addPlausibleHistory();
    bench.connectUnit();
    LiveRecord live;
    live.display(0, LevelState::Orange, Weighting::A, 94, 254, 88)
        .display(1, LevelState::Green, Weighting::C, 71, 16, 0)
        .display(2, LevelState::Red, Weighting::A, 103, 255, 99)
        .bar(LevelState::Orange, 96);
    bench.unit().sendMessage(CmdGetLiveValues, live.bytes);
    bench.drain();

    bench.window->resize(1420, 1207);
    bench.window->show();
    for (const QString& name : clicks)
        bench.w<QAbstractButton>(name)->click();
    const QImage shot = bench.window->grab().toImage();
    QVERIFY(shot.save(QCoreApplication::applicationDirPath() + QLatin1Char('/') + file));
    // Two points of different colour rule out a flat picture: at a pixel ratio of 1 they are (10,
    // 10) and (710, 402).
    QVERIFY(shot.pixel(10, 10) != shot.pixel(shot.width() / 2, shot.height() / 3));
    // The picture is of the page the clicks lead to.
    for (const QString& page : {menuPage, controlsPage}) {
        QWidget* shown = bench.w<QWidget>(page);
        QVERIFY2(shown->isVisible(), qPrintable(page));
        // isVisible stays true for a page that is wholly covered or clipped; its visible region is
        // empty then.
        QVERIFY(!shown->visibleRegion().isEmpty());
    }
}

QTEST_MAIN(tst_WindowShot)
#include "tst_windowshot.moc"
