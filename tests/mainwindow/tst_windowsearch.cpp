// The search for the unit in either mode while it is listed but cannot be opened (no access
// rights yet, or held by another program): the log and the bus are spared, and the unit is
// opened soon after it can be.

#include "support/windowbench.h"

using namespace windowbench;

class tst_WindowSearch : public QObject {
    Q_OBJECT

private slots:
    void unitListedButUnopenable_data();
    void unitListedButUnopenable();
};

void tst_WindowSearch::unitListedButUnopenable_data()
{
    QTest::addColumn<bool>("bootloader");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("refused");
    QTest::newRow("application mode") << false << "Debug: Device Found - type: 0483 0002"
                                      << "Debug: UsbRescan-> application device found, but it cannot be opened!";
    QTest::newRow("bootloader mode") << true << "Debug: Device Found - type: 16d0 0e9a"
                                     << "Debug: UsbRescan-> bootloader device found, but it cannot be opened!";
}

void tst_WindowSearch::unitListedButUnopenable()
{
    QFETCH(bool, bootloader);
    QFETCH(QString, found);
    QFETCH(QString, refused);
    Bench bench;
    QObject* link = bootloader ? static_cast<QObject*>(bench.boot()) : bench.app();
    const auto interval = [&] { return bootloader ? bench.boot()->PollInterval() : bench.app()->PollInterval(); };
    const auto connected = [&] { return bootloader ? bench.boot()->Connected() : bench.app()->Connected(); };
    const auto plug = [bootloader](sim::Unit& unit, bool openable) {
        if (bootloader) {
            unit.boot().openable = openable;
            unit.plugBootloader();
        } else {
            unit.app().openable = openable;
            unit.plugApplication();
        }
    };
    // Each tick comes when the link's interval has passed: the time that passes meanwhile.
    int elapsed = 0;
    const auto tick = [&] {
        elapsed += interval();
        k7test::tick(link);
    };
    sim::Bus& bus = sim::Bus::instance();

    plug(bench.device, false);
    k7test::LogCapture log;
    const int rescans = bus.enumerateCalls;
    while (elapsed < 60000)
        tick();
    QVERIFY(!connected());
    QVERIFY2(bus.enumerateCalls - rescans >= 58 && bus.enumerateCalls - rescans <= 62,
             qPrintable(QString::number(bus.enumerateCalls - rescans)));
    QCOMPARE(interval(), 1000);
    QCOMPARE(log.count(found), 1);
    QCOMPARE(log.count("Debug:  Serial number : K7SIM0001"), 1);
    QCOMPARE(log.count(refused), 1);
    QCOMPARE(log.lines().size(), 6);

    // Another unit joins the list: the listing is logged again, once.
    sim::Unit second(L"K7SIM0002");
    plug(second, false);
    for (int i = 0; i < 5; ++i)
        tick();
    QCOMPARE(log.count(found), 3);
    QCOMPARE(log.count("Debug:  Serial number : K7SIM0002"), 1);
    QCOMPARE(log.count(refused), 2);

    // It goes, and the first unit may be opened now: within a second.
    second.unplug();
    (bootloader ? static_cast<sim::Device&>(bench.device.boot()) : bench.device.app()).openable = true;
    elapsed = 0;
    while (!connected() && elapsed <= 1000)
        tick();
    QVERIFY(connected());
    QVERIFY(elapsed <= 1000);
    QCOMPARE(log.count(found), 4);
    QCOMPARE(log.count(refused), 2);
    QCOMPARE(interval(), 10);
}

QTEST_MAIN(tst_WindowSearch)
#include "tst_windowsearch.moc"
