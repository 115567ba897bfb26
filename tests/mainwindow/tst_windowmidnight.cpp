// A window started yesterday meets its unit after midnight: the connect sequence shows today and
// asks the unit for today's samples, not for a file of yesterday.

#include "support/windowbench.h"

#include "protocol/commands.h"
#include "widgets/datepicker.h"

using namespace windowbench;

class tst_WindowMidnight : public QObject {
    Q_OBJECT

private slots:
    void connectAfterMidnightAsksForToday_data();
    void connectAfterMidnightAsksForToday();
};

void tst_WindowMidnight::connectAfterMidnightAsksForToday_data()
{
    QTest::addColumn<int>("shownDaysBack");
    QTest::newRow("never connected: the oldest day shown") << 366;
    QTest::newRow("yesterday shown") << 1;
}

void tst_WindowMidnight::connectAfterMidnightAsksForToday()
{
    QFETCH(int, shownDaysBack);
    const QDate today = QDate::currentDate();
    Bench bench;
    auto* picker = bench.w<DatePicker>("dateEditSampleDate");
    // The range as the picker set it yesterday.
    picker->setDateRange(today.addDays(-366), today.addDays(-1));
    picker->setDate(today.addDays(-shownDaysBack));

    bench.connectUnit();

    QCOMPARE(picker->date(), today);
    QCOMPARE(picker->maximumDate(), today);
    QCOMPARE(countOf(bench.unit(), CmdGetSampleToDay), 1);
    QCOMPARE(countOf(bench.unit(), CmdGetSampleFile), 0);
}

QTEST_MAIN(tst_WindowMidnight)
#include "tst_windowmidnight.moc"
