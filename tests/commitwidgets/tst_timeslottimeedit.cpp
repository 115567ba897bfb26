// The start-time editor of a time slot: the unit's BcdTime word in and out with every bit outside
// the time digits kept, minute and second steps that wrap within the allowed span, the bounds and
// their setters, and commits only on the user's release or focus loss.

#include "commitwidgets/commitpage.h"
#include "protocol/bcdtime.h"
#include "widgets/timeslottimeedit.h"

#include <QLocale>
#include <QSignalSpy>
#include <QSpinBox>

using commitpage::Page;

namespace {

QVariantList commit(uint32_t word, int day) { return {QVariant::fromValue(word), QVariant::fromValue(uint8_t(day))}; }

struct Editor {
    Editor()
    {
        edit = page.add(new TimeSlotTimeEdit(&page));
        edit->setDisplayFormat("HH:mm:ss");
        edit->setDay(3);
    }
    Page page;
    TimeSlotTimeEdit* edit = nullptr;
};

} // namespace

class tst_TimeSlotTimeEdit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { commitpage::initTestCase(); }

    void startsAtMidnightWithoutBounds();
    void setTimeStampShowsTheWordsTime_data();
    void setTimeStampShowsTheWordsTime();
    void stepsChangeOnlyMinutesAndSeconds_data();
    void stepsChangeOnlyMinutesAndSeconds();
    void stepsWrapWithinTheBounds_data();
    void stepsWrapWithinTheBounds();
    void boundSettersClearTheirOwnBoundFirst_data();
    void boundSettersClearTheirOwnBoundFirst();
    void boundThatMovesTheTimeIsNoCommit();
    void typedHourCommitsOnFocusLoss();
    void typedTimeAsPeopleTypeIt_data();
    void typedTimeAsPeopleTypeIt();
};

void tst_TimeSlotTimeEdit::startsAtMidnightWithoutBounds()
{
    TimeSlotTimeEdit edit;
    QCOMPARE(edit.time(), QTime(0, 0));
    QCOMPARE(edit.minimumTime(), QTime(0, 0));
    QCOMPARE(edit.maximumTime(), QTime(23, 59, 59, 999));
    QVERIFY(edit.wrapping());
    QVERIFY(edit.isAccelerated());
    QCOMPARE(edit.TimeStamp(), 0u);
    QCOMPARE(edit.MinTimeStamp(), 0u);
    QCOMPARE(edit.MaxTimeStamp(), 0u);
    QCOMPARE(edit.Day(), uint8_t(0));
}

void tst_TimeSlotTimeEdit::setTimeStampShowsTheWordsTime_data()
{
    QTest::addColumn<uint>("word");
    QTest::addColumn<QTime>("shown");
    QTest::addColumn<uint>("held"); // TimeStamp afterwards, and what a release commits

    // The editor shows 07:15:00 before each word.
    QTest::newRow("12:30 with a top byte") << 0x7F123000u << QTime(12, 30) << 0x7F123000u;
    QTest::newRow("last second of the day") << 0x00235959u << QTime(23, 59, 59) << 0x00235959u;
    QTest::newRow("unit bits only") << 0x80808000u << QTime(0, 0) << 0x80808000u;
    // A units digit above 9 counts as its number; the shown time is written back in BCD.
    QTest::newRow("minutes units digit 10") << 0x00000A00u << QTime(0, 10) << 0x00001000u;
    QTest::newRow("hour 25 shows nothing new") << 0x00250000u << QTime(7, 15) << 0x00250000u;
    QTest::newRow("minute 60 shows nothing new") << 0x40006000u << QTime(7, 15) << 0x40006000u;
    QTest::newRow("the time already shown") << 0xC0071500u << QTime(7, 15) << 0xC0071500u;
}

void tst_TimeSlotTimeEdit::setTimeStampShowsTheWordsTime()
{
    QFETCH(uint, word);
    QFETCH(QTime, shown);
    QFETCH(uint, held);

    Editor e;
    e.edit->setTimeStamp(0x00071500);
    QSignalSpy commits(e.edit, &TimeSlotTimeEdit::MouseUpEvent);
    QVERIFY(e.edit->setProperty("TimeStamp", word));
    QCOMPARE(e.edit->time(), shown);
    QCOMPARE(e.edit->TimeStamp(), held);
    QCOMPARE(e.edit->property("TimeStamp").toUInt(), held);
    QCOMPARE(commits.count(), 0);

    QTest::mouseRelease(e.edit, Qt::LeftButton);
    QCOMPARE(commits.count(), 1);
    QCOMPARE(commits.last(), commit(held, 3));
}

void tst_TimeSlotTimeEdit::stepsChangeOnlyMinutesAndSeconds_data()
{
    QTest::addColumn<uint>("word");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("key"); // 0: one notch of the wheel up
    QTest::addColumn<uint>("after");

    const int minutes = QDateTimeEdit::MinuteSection, seconds = QDateTimeEdit::SecondSection,
              hours = QDateTimeEdit::HourSection;
    QTest::newRow("minute up") << 0x7F123000u << minutes << int(Qt::Key_Up) << 0x7F123100u;
    QTest::newRow("minute down") << 0x7F123000u << minutes << int(Qt::Key_Down) << 0x7F122900u;
    QTest::newRow("ten minutes up") << 0x7F123000u << minutes << int(Qt::Key_PageUp) << 0x7F124000u;
    QTest::newRow("minute up by the wheel") << 0x7F123000u << minutes << 0 << 0x7F123100u;
    QTest::newRow("second up") << 0x7F123000u << seconds << int(Qt::Key_Up) << 0x7F123001u;
    QTest::newRow("hour: key does nothing") << 0x7F123000u << hours << int(Qt::Key_Up) << 0x7F123000u;
    QTest::newRow("hour: wheel does nothing") << 0x7F123000u << hours << 0 << 0x7F123000u;
    QTest::newRow("minute up past midnight keeps the seconds") << 0x55235930u << minutes << int(Qt::Key_Up)
                                                               << 0x55000030u;
    QTest::newRow("minute down past midnight") << 0x00000000u << minutes << int(Qt::Key_Down) << 0x00235900u;
}

void tst_TimeSlotTimeEdit::stepsChangeOnlyMinutesAndSeconds()
{
    QFETCH(uint, word);
    QFETCH(int, section);
    QFETCH(int, key);
    QFETCH(uint, after);

    Editor e;
    QVERIFY(e.page.showActive());
    e.edit->setTimeStamp(word);
    QSignalSpy changes(e.edit, &TimeSlotTimeEdit::TimeStampChanged);
    QSignalSpy commits(e.edit, &TimeSlotTimeEdit::MouseUpEvent);
    e.edit->setFocus();
    e.edit->setCurrentSection(QDateTimeEdit::Section(section));
    if (key)
        QTest::keyClick(e.edit, Qt::Key(key));
    else
        commitpage::wheel(e.edit);
    QCOMPARE(e.edit->TimeStamp(), after);
    QCOMPARE(changes.count(), after == word ? 0 : 1);
    if (!changes.isEmpty())
        QCOMPARE(changes.last(), commit(after, 3));
    QCOMPARE(commits.count(), 0);

    e.page.other->setFocus();
    QCOMPARE(commits.count(), 1);
    QCOMPARE(commits.last(), commit(after, 3));
}

void tst_TimeSlotTimeEdit::stepsWrapWithinTheBounds_data()
{
    QTest::addColumn<uint>("word");
    QTest::addColumn<int>("key");
    QTest::addColumn<QTime>("shown");

    // Bounded to 00:01:00 .. 06:59:00.
    QTest::newRow("up from the maximum") << 0x00065900u << int(Qt::Key_Up) << QTime(0, 1);
    QTest::newRow("down from the minimum") << 0x00000100u << int(Qt::Key_Down) << QTime(6, 59);
    QTest::newRow("within") << 0x00030000u << int(Qt::Key_Up) << QTime(3, 1);
}

void tst_TimeSlotTimeEdit::stepsWrapWithinTheBounds()
{
    QFETCH(uint, word);
    QFETCH(int, key);
    QFETCH(QTime, shown);

    Editor e;
    QVERIFY(e.page.showActive());
    e.edit->setMinTimeStamp(0x00000100);
    e.edit->setMaxTimeStamp(0x00065900);
    e.edit->setTimeStamp(word);
    e.edit->setFocus();
    e.edit->setCurrentSection(QDateTimeEdit::MinuteSection);
    QTest::keyClick(e.edit, Qt::Key(key));
    QCOMPARE(e.edit->time(), shown);
    QCOMPARE(e.edit->TimeStamp(), BcdTime::encode(shown.hour(), shown.minute(), shown.second()));
}

void tst_TimeSlotTimeEdit::boundSettersClearTheirOwnBoundFirst_data()
{
    QTest::addColumn<QStringList>("calls"); // "min <word>" or "max <word>", in hex
    QTest::addColumn<QTime>("minimum");
    QTest::addColumn<QTime>("maximum");

    const QTime endOfDay(23, 59, 59, 999);
    QTest::newRow("slot 1 of a day") << QStringList{"min 00080100", "max 00155900"} << QTime(8, 1) << QTime(15, 59);
    QTest::newRow("maximum of hour 25: none") << QStringList{"max 00250000"} << QTime(0, 0) << endOfDay;
    QTest::newRow("maximum of hour 25 drops the old one") << QStringList{"max 00080000", "max 00250000"}
                                                          << QTime(0, 0) << endOfDay;
    QTest::newRow("minimum of minute 60 drops the old one") << QStringList{"min 00080000", "min 00006000"}
                                                            << QTime(0, 0) << endOfDay;
    QTest::newRow("a later maximum replaces an earlier one") << QStringList{"max 00080000", "max 00120000"}
                                                             << QTime(0, 0) << QTime(12, 0);
    QTest::newRow("a minimum beyond the maximum moves it along") << QStringList{"max 00080000", "min 00100000"}
                                                                 << QTime(10, 0) << QTime(10, 0);
    QTest::newRow("the bits outside the time are ignored") << QStringList{"min FF800180", "max 7FC65980"}
                                                           << QTime(0, 1) << QTime(6, 59);
}

void tst_TimeSlotTimeEdit::boundSettersClearTheirOwnBoundFirst()
{
    QFETCH(QStringList, calls);
    QFETCH(QTime, minimum);
    QFETCH(QTime, maximum);

    Editor e;
    QSignalSpy commits(e.edit, &TimeSlotTimeEdit::MouseUpEvent);
    uint32_t lastMin = 0, lastMax = 0;
    for (const QString& call : calls) {
        const uint32_t word = call.mid(4).toUInt(nullptr, 16);
        if (call.startsWith("min")) {
            e.edit->setMinTimeStamp(word);
            lastMin = word;
        } else {
            e.edit->setMaxTimeStamp(word);
            lastMax = word;
        }
    }
    QCOMPARE(e.edit->minimumTime(), minimum);
    QCOMPARE(e.edit->maximumTime(), maximum);
    QCOMPARE(e.edit->MinTimeStamp(), lastMin);
    QCOMPARE(e.edit->MaxTimeStamp(), lastMax);
    QCOMPARE(e.edit->property("MinTimeStamp").toUInt(), lastMin);
    QCOMPARE(e.edit->property("MaxTimeStamp").toUInt(), lastMax);
    QCOMPARE(commits.count(), 0);
}

void tst_TimeSlotTimeEdit::boundThatMovesTheTimeIsNoCommit()
{
    Editor e;
    e.edit->setMaxTimeStamp(0x00235900);
    e.edit->setMinTimeStamp(0x00000100);
    e.edit->setTimeStamp(0x7F100000);
    QSignalSpy changes(e.edit, &TimeSlotTimeEdit::TimeStampChanged);
    QSignalSpy commits(e.edit, &TimeSlotTimeEdit::MouseUpEvent);

    // 10:00 lies above the new maximum: it turns into the other end of the span.
    e.edit->setMaxTimeStamp(0x00080000);
    QCOMPARE(e.edit->time(), QTime(0, 1));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.last(), commit(0x7F000100, 3));
    QCOMPARE(commits.count(), 0);

    QTest::mouseRelease(e.edit, Qt::LeftButton);
    QCOMPARE(commits.count(), 1);
    QCOMPARE(commits.last(), commit(0x7F000100, 3));
}

void tst_TimeSlotTimeEdit::typedHourCommitsOnFocusLoss()
{
    Editor e;
    QVERIFY(e.page.showActive());
    e.edit->setTimeStamp(0x7F123000);
    QSignalSpy commits(e.edit, &TimeSlotTimeEdit::MouseUpEvent);
    e.edit->setFocus();
    e.edit->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(e.edit, "09");
    QCOMPARE(e.edit->time(), QTime(9, 30));
    QCOMPARE(commits.count(), 0);

    e.page.other->setFocus();
    QCOMPARE(commits.count(), 1);
    QCOMPARE(commits.last(), commit(0x7F093000, 3));
}

void tst_TimeSlotTimeEdit::typedTimeAsPeopleTypeIt_data()
{
    QTest::addColumn<QLocale>("desktop"); // the format the editor takes when it is made
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");   // after the field is entered with Tab, at the hours
    QTest::addColumn<QTime>("time");

    const QLocale withSeconds = QLocale::c();
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    QTest::newRow("with seconds, Tab between the parts") << withSeconds << "HH:mm:ss" << "13\t24\t35\t"
                                                         << QTime(13, 24, 35);
    QTest::newRow("with seconds, colons") << withSeconds << "HH:mm:ss" << "13:24:35\t" << QTime(13, 24, 35);
    QTest::newRow("with seconds, digits alone") << withSeconds << "HH:mm:ss" << "132435\t" << QTime(13, 24, 35);
    // A 9 moves on by itself, a single 5 or 2 waits for a second digit.
    QTest::newRow("with seconds, single digits") << withSeconds << "HH:mm:ss" << "9\t5\t2\t" << QTime(9, 5, 2);
    QTest::newRow("with seconds, hours and minutes") << withSeconds << "HH:mm:ss" << "13\t24\t\t"
                                                     << QTime(13, 24);
    QTest::newRow("without seconds, Tab between the parts") << dutch << "HH:mm" << "13\t24\t" << QTime(13, 24);
    QTest::newRow("without seconds, colon") << dutch << "HH:mm" << "13:24\t" << QTime(13, 24);
    QTest::newRow("without seconds, digits alone") << dutch << "HH:mm" << "1324\t" << QTime(13, 24);
    QTest::newRow("without seconds, single digits") << dutch << "HH:mm" << "9\t5\t" << QTime(9, 5);
}

// Hours, minutes and seconds typed with Tab or the separator between them, as after any other
// field, or as digits alone: the time is what was typed, and the last Tab leaves for the next
// control, which gets none of it.
void tst_TimeSlotTimeEdit::typedTimeAsPeopleTypeIt()
{
    QFETCH(QLocale, desktop);
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QTime, time);

    const QLocale before;
    QLocale::setDefault(desktop);
    commitpage::Page page;
    auto* edit = page.add(new TimeSlotTimeEdit(&page));
    auto* next = page.add(new QSpinBox(&page));
    QLocale::setDefault(before);
    next->setRange(-30, 0);
    next->setValue(-3);
    QCOMPARE(edit->displayFormat(), format);
    edit->setDay(3);
    edit->setTimeStamp(0x7F120000);
    QVERIFY(page.showActive());
    QSignalSpy commits(edit, &TimeSlotTimeEdit::MouseUpEvent);

    page.other->setFocus();
    QTest::keyClick(page.other, Qt::Key_Tab);
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->currentSection(), QDateTimeEdit::HourSection);
    // Key by key to whatever has the focus then, as the keyboard does.
    for (const QChar c : typed)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));

    QVERIFY(next->hasFocus());
    QCOMPARE(edit->time(), time);
    QCOMPARE(next->value(), -3);
    QCOMPARE(commits.count(), 1);
    QCOMPARE(commits.last(), commit(BcdTime::withTime(0x7F120000, time.hour(), time.minute(), time.second()), 3));
}

QTEST_MAIN(tst_TimeSlotTimeEdit)
#include "tst_timeslottimeedit.moc"
