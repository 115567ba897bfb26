// Pictures of every page in Dutch, for a person to look at texts that are cut or overflow:
// dutch-<page>.png beside the test program. The window starts with language=1 in its INI file,
// connected to the simulated unit.

#include "language/languagebench.h"

#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QStackedWidget>

using namespace windowbench;
using namespace languagebench;

// Each data row builds a fresh bench, restarts its window from an INI file that asks for Dutch,
// fills it from the simulated unit, opens one page and saves a grab of the whole window. The
// language change has to be delivered before the texts are checked, and the page is chosen by two
// indexes, one for the menu stack and one for the controls stack. The checks only prove that the
// window is Dutch and that a picture was written which is not one flat colour; cut or overflowing
// text is left to the eye.
class tst_LanguageShots : public QObject {
    Q_OBJECT

private slots:
    void pages_data();
    void pages();
};

// The five configuration pages share one menu index and differ only in the controls index, so both
// columns are needed to reach a page.
void tst_LanguageShots::pages_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("controls");
    QTest::addColumn<QString>("file");
    QTest::newRow("live") << int(MainWindow::MenuLive) << int(MainWindow::ControlLiveDisplay) << "dutch-live.png";
    QTest::newRow("displays") << int(MainWindow::MenuConfiguration) << int(MainWindow::ControlDisplays)
                              << "dutch-displays.png";
    QTest::newRow("time slots") << int(MainWindow::MenuConfiguration) << int(MainWindow::ControlTimeSlots)
                                << "dutch-timeslots.png";
    QTest::newRow("circuit breaker") << int(MainWindow::MenuConfiguration) << int(MainWindow::ControlCircuitBreaker)
                                     << "dutch-circuitbreaker.png";
    QTest::newRow("history") << int(MainWindow::MenuHistory) << int(MainWindow::ControlHistory) << "dutch-history.png";
    QTest::newRow("calibration") << int(MainWindow::MenuConfiguration) << int(MainWindow::ControlCalibration)
                                 << "dutch-calibration.png";
    QTest::newRow("system") << int(MainWindow::MenuConfiguration) << int(MainWindow::ControlSystem)
                            << "dutch-system.png";
    QTest::newRow("information") << int(MainWindow::MenuInformation) << int(MainWindow::ControlInformation)
                                 << "dutch-information.png";
    QTest::newRow("home") << int(MainWindow::MenuHome) << int(MainWindow::ControlHome) << "dutch-home.png";
}

void tst_LanguageShots::pages()
{
    QFETCH(int, menu);
    QFETCH(int, controls);
    QFETCH(QString, file);
    Bench bench;
    restartWith(bench, "[General]\nlanguage=1\n");
    // The form's own texts change only when the posted event arrives; without this the button
    // below would still read "Configuration".
    deliverLanguageChange();
    QCOMPARE(bench.w<QPushButton>("pushButtonConfiguration")->text(), QStringLiteral("Configuratie"));

    // The history goes into the unit before the connection, so it is already there for whatever
    // the window asks once connected.
    bench.unit().addPlausibleHistory();
    bench.connectUnit();
    // Every text is to be seen, also those of the groups kept for "-debug" and the service mode.
    for (QGroupBox* group : bench.window->findChildren<QGroupBox*>())
        group->setVisible(true);
    bench.w<QWidget>("pushButtonCmdDebug")->setVisible(true);

    bench.window->resize(1420, 1207);
    bench.window->show();
    bench.w<QStackedWidget>("stackedWidgetMenu")->setCurrentIndex(menu);
    bench.w<QStackedWidget>("stackedWidgetControls")->setCurrentIndex(controls);
    const QImage shot = bench.window->grab().toImage();
    QVERIFY(shot.save(QCoreApplication::applicationDirPath() + QLatin1Char('/') + file));
    // Two points far apart must differ, which an empty picture of one colour would fail. At 1420
    // by 1207 pixels the second point is (710, 402).
    QVERIFY(shot.pixel(10, 10) != shot.pixel(shot.width() / 2, shot.height() / 3));
}

QTEST_MAIN(tst_LanguageShots)
#include "tst_languageshots.moc"
