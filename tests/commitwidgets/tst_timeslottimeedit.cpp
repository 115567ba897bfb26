// The start-time editor of a time slot: the unit's BcdTime word in and out with every bit outside
// the time digits kept, minute and second steps that wrap within the allowed span, the bounds and
// their setters, and commits only on the user's release or focus loss.

#include "commitwidgets/commitpage.h"
#include "protocol/bcdtime.h"
#include "widgets/timeslottimeedit.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>

using commitpage::Page;

namespace {

// The arguments expected from a spy, in the types the signals carry. TimeStampChanged and
// MouseUpEvent both send the word first and the day second, so one helper serves for either.
QVariantList commit(uint32_t word, int day) { return {QVariant::fromValue(word), QVariant::fromValue(uint8_t(day))}; }

// An editor on a page with the display format fixed, so that a seconds part exists whatever the
// locale of the machine. Day 3 is set to tell it from the default 0, and it has to come back in
// each signal.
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

// The step and bound tests use Editor with its fixed format. The typing tests build their page
// under a chosen locale, because the number of parts shown decides how many Tabs leave the field.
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
    void typedTimeIsJudgedWhole_data();
    void typedTimeIsJudgedWhole();
    void boundMovedWhileTypingHoldsTheTimeWhenLeft_data();
    void boundMovedWhileTypingHoldsTheTimeWhenLeft();
};

// Uses a bare editor without page or day, so that the values are those of the constructor.
void tst_TimeSlotTimeEdit::startsAtMidnightWithoutBounds()
{
    TimeSlotTimeEdit edit;
    QCOMPARE(edit.time(), QTime(0, 0));
    QCOMPARE(edit.minimumTime(), QTime(0, 0));
    // Qt's own end of the day stands for no maximum. MaxTimeStamp below is 0 at the same time, so
    // a 0 there means that no bound was written and not a bound at midnight.
    QCOMPARE(edit.maximumTime(), QTime(23, 59, 59, 999));
    // Wrapping has to be on from the start; the steps past midnight and past the bounds further
    // down depend on it.
    QVERIFY(edit.wrapping());
    QVERIFY(edit.isAccelerated());
    QCOMPARE(edit.TimeStamp(), 0u);
    QCOMPARE(edit.MinTimeStamp(), 0u);
    QCOMPARE(edit.MaxTimeStamp(), 0u);
    QCOMPARE(edit.Day(), uint8_t(0));
}

void tst_TimeSlotTimeEdit::setTimeStampShowsTheWordsTime_data()
{
    // The lower three bytes hold hour, minute and second as pairs of decimal digits: 0x7F123000 is
    // 12:30:00 with 7F in the top byte.
    QTest::addColumn<uint>("word");
    QTest::addColumn<QTime>("shown");
    QTest::addColumn<uint>("held"); // TimeStamp afterwards, and what a release commits

    // The editor shows 07:15:00 before each word.
    QTest::newRow("12:30 with a top byte") << 0x7F123000u << QTime(12, 30) << 0x7F123000u;
    QTest::newRow("last second of the day") << 0x00235959u << QTime(23, 59, 59) << 0x00235959u;
    // The high bits of the hour and minute bytes are no part of the digits, so the time is 00:00
    // while the word comes back with all of them.
    QTest::newRow("unit bits only") << 0x80808000u << QTime(0, 0) << 0x80808000u;
    // A units digit above 9 counts as its number; the shown time is written back in BCD.
    QTest::newRow("minutes units digit 10") << 0x00000A00u << QTime(0, 10) << 0x00001000u;
    // There is no such hour, so the display stays at 07:15. The word is held as it came, and a
    // release commits that word and not the time on show.
    QTest::newRow("hour 25 shows nothing new") << 0x00250000u << QTime(7, 15) << 0x00250000u;
    QTest::newRow("minute 60 shows nothing new") << 0x40006000u << QTime(7, 15) << 0x40006000u;
    // The display does not change here, so no change of time can carry the new word. The C0 in the
    // top byte must be taken over all the same.
    QTest::newRow("the time already shown") << 0xC0071500u << QTime(7, 15) << 0xC0071500u;
}

void tst_TimeSlotTimeEdit::setTimeStampShowsTheWordsTime()
{
    QFETCH(uint, word);
    QFETCH(QTime, shown);
    QFETCH(uint, held);

    Editor e;
    // A start that differs from midnight, so that a word which is not taken can be told from one
    // which sets 00:00.
    e.edit->setTimeStamp(0x00071500);
    QSignalSpy commits(e.edit, &TimeSlotTimeEdit::MouseUpEvent);
    // Written by property name; the result is true only if the class declares that property.
    QVERIFY(e.edit->setProperty("TimeStamp", word));
    QCOMPARE(e.edit->time(), shown);
    QCOMPARE(e.edit->TimeStamp(), held);
    QCOMPARE(e.edit->property("TimeStamp").toUInt(), held);
    QCOMPARE(commits.count(), 0);

    // The commit repeats the held word in full, including the bits the display does not show.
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

    // The sections are stored as plain int to fit the column type; the test turns them back into a
    // section.
    const int minutes = QDateTimeEdit::MinuteSection, seconds = QDateTimeEdit::SecondSection,
              hours = QDateTimeEdit::HourSection;
    QTest::newRow("minute up") << 0x7F123000u << minutes << int(Qt::Key_Up) << 0x7F123100u;
    // The digits are decimal, so 30 less one is 29 and not the 2F that plain subtraction on the
    // word would give.
    QTest::newRow("minute down") << 0x7F123000u << minutes << int(Qt::Key_Down) << 0x7F122900u;
    QTest::newRow("ten minutes up") << 0x7F123000u << minutes << int(Qt::Key_PageUp) << 0x7F124000u;
    QTest::newRow("minute up by the wheel") << 0x7F123000u << minutes << 0 << 0x7F123100u;
    QTest::newRow("second up") << 0x7F123000u << seconds << int(Qt::Key_Up) << 0x7F123001u;
    // Hours are changed by typing only. A step there leaves the word as it is, and the test then
    // expects no change signal.
    QTest::newRow("hour: key does nothing") << 0x7F123000u << hours << int(Qt::Key_Up) << 0x7F123000u;
    QTest::newRow("hour: wheel does nothing") << 0x7F123000u << hours << 0 << 0x7F123000u;
    // The carry runs through the hour, from 23:59:30 to 00:00:30. Only the time digits wrap, so
    // the 55 in the top byte stays.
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
    // Connected after the word is set, so that only the step is counted.
    QSignalSpy changes(e.edit, &TimeSlotTimeEdit::TimeStampChanged);
    QSignalSpy commits(e.edit, &TimeSlotTimeEdit::MouseUpEvent);
    // Focus comes first: QDateTimeEdit picks a section by itself when it is entered, which would
    // undo an earlier setCurrentSection.
    e.edit->setFocus();
    e.edit->setCurrentSection(QDateTimeEdit::Section(section));
    if (key)
        QTest::keyClick(e.edit, Qt::Key(key));
    else
        commitpage::wheel(e.edit);
    QCOMPARE(e.edit->TimeStamp(), after);
    // A step sends exactly one change, even where minute and hour both move. The hour rows send
    // none.
    QCOMPARE(changes.count(), after == word ? 0 : 1);
    if (!changes.isEmpty())
        QCOMPARE(changes.last(), commit(after, 3));
    QCOMPARE(commits.count(), 0);

    // Leaving the field commits whether or not anything changed, so the hour rows also count one
    // commit here, with the word they started from.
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
    // The bounds are in place before the time, and all three start times lie within them, so
    // setting the time moves nothing.
    e.edit->setMinTimeStamp(0x00000100);
    e.edit->setMaxTimeStamp(0x00065900);
    e.edit->setTimeStamp(word);
    e.edit->setFocus();
    e.edit->setCurrentSection(QDateTimeEdit::MinuteSection);
    QTest::keyClick(e.edit, Qt::Key(key));
    QCOMPARE(e.edit->time(), shown);
    // The words in this table have nothing outside the time digits, so the plain encoded time is
    // the whole word.
    QCOMPARE(e.edit->TimeStamp(), BcdTime::encode(shown.hour(), shown.minute(), shown.second()));
}

void tst_TimeSlotTimeEdit::boundSettersClearTheirOwnBoundFirst_data()
{
    QTest::addColumn<QStringList>("calls"); // "min <word>" or "max <word>", in hex
    QTest::addColumn<QTime>("minimum");
    QTest::addColumn<QTime>("maximum");

    // What the editor reports as its maximum when no bound is in force, to the millisecond.
    const QTime endOfDay(23, 59, 59, 999);
    QTest::newRow("slot 1 of a day") << QStringList{"min 00080100", "max 00155900"} << QTime(8, 1) << QTime(15, 59);
    QTest::newRow("maximum of hour 25: none") << QStringList{"max 00250000"} << QTime(0, 0) << endOfDay;
    // The second word is no time of day. It still removes the 08:00 set before it, so an unusable
    // bound means no bound and never the previous one.
    QTest::newRow("maximum of hour 25 drops the old one") << QStringList{"max 00080000", "max 00250000"}
                                                          << QTime(0, 0) << endOfDay;
    QTest::newRow("minimum of minute 60 drops the old one") << QStringList{"min 00080000", "min 00006000"}
                                                            << QTime(0, 0) << endOfDay;
    QTest::newRow("a later maximum replaces an earlier one") << QStringList{"max 00080000", "max 00120000"}
                                                             << QTime(0, 0) << QTime(12, 0);
    // QDateTimeEdit keeps its range in order by raising the maximum to 10:00. Only the range
    // moves: MaxTimeStamp still returns the 00080000 that was written.
    QTest::newRow("a minimum beyond the maximum moves it along") << QStringList{"max 00080000", "min 00100000"}
                                                                 << QTime(10, 0) << QTime(10, 0);
    // The hour byte 80 of the first word reads as 0 and the C6 of the second as 6; the 80 in both
    // second bytes reads as 0.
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
    // A bound that no call sets must still read as 0, as in a new editor.
    uint32_t lastMin = 0, lastMax = 0;
    for (const QString& call : calls) {
        // Both call names are followed by a space, so the hex digits begin at the fifth character.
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
    // The getters return the last word written, also where it is no time or where the range has
    // since been moved by the other bound.
    QCOMPARE(e.edit->MinTimeStamp(), lastMin);
    QCOMPARE(e.edit->MaxTimeStamp(), lastMax);
    QCOMPARE(e.edit->property("MinTimeStamp").toUInt(), lastMin);
    QCOMPARE(e.edit->property("MaxTimeStamp").toUInt(), lastMax);
    QCOMPARE(commits.count(), 0);
}

void tst_TimeSlotTimeEdit::boundThatMovesTheTimeIsNoCommit()
{
    Editor e;
    // The span is 00:01 to 23:59 at first, so 10:00 is valid when it is set.
    e.edit->setMaxTimeStamp(0x00235900);
    e.edit->setMinTimeStamp(0x00000100);
    e.edit->setTimeStamp(0x7F100000);
    QSignalSpy changes(e.edit, &TimeSlotTimeEdit::TimeStampChanged);
    QSignalSpy commits(e.edit, &TimeSlotTimeEdit::MouseUpEvent);

    // 10:00 lies above the new maximum: it turns into the other end of the span.
    e.edit->setMaxTimeStamp(0x00080000);
    QCOMPARE(e.edit->time(), QTime(0, 1));
    // The changed time is announced once, so listeners can follow, but it is not sent as a commit
    // because the user did nothing.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.last(), commit(0x7F000100, 3));
    QCOMPARE(commits.count(), 0);

    // Only the user's release commits the moved time: 00:01 with the 7F of the original word.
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
    // Selecting the hours lets the typed digits replace the 12 and leaves the minutes at 30.
    e.edit->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(e.edit, "09");
    // The time follows the keys at once, while the commit waits for the field to be left.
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

    // Two locales whose time formats differ: the first shows seconds and the second does not. The
    // format column states what each should give, and the test checks it before typing.
    const QLocale withSeconds = QLocale::c();
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    // The last Tab in each row leaves the field, so a row with seconds needs three and one without
    // needs two.
    QTest::newRow("with seconds, Tab between the parts") << withSeconds << "HH:mm:ss" << "13\t24\t35\t"
                                                         << QTime(13, 24, 35);
    QTest::newRow("with seconds, colons") << withSeconds << "HH:mm:ss" << "13:24:35\t" << QTime(13, 24, 35);
    QTest::newRow("with seconds, digits alone") << withSeconds << "HH:mm:ss" << "132435\t" << QTime(13, 24, 35);
    // A 9 moves on by itself, a single 5 or 2 waits for a second digit.
    QTest::newRow("with seconds, single digits") << withSeconds << "HH:mm:ss" << "9\t5\t2\t" << QTime(9, 5, 2);
    // The second of the two closing Tabs passes over the seconds, which stay at 00.
    QTest::newRow("with seconds, hours and minutes") << withSeconds << "HH:mm:ss" << "13\t24\t\t"
                                                     << QTime(13, 24);
    QTest::newRow("without seconds, Tab between the parts") << dutch << "HH:mm" << "13\t24\t" << QTime(13, 24);
    QTest::newRow("without seconds, colon") << dutch << "HH:mm" << "13:24\t" << QTime(13, 24);
    // Two digits complete a part, so the editor moves from the hours to the minutes without a
    // separator.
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

    // A default-constructed QLocale is a copy of the current default. It is put back as soon as
    // the widgets exist, so the other rows are not affected.
    const QLocale before;
    QLocale::setDefault(desktop);
    commitpage::Page page;
    auto* edit = page.add(new TimeSlotTimeEdit(&page));
    auto* next = page.add(new QSpinBox(&page));
    QLocale::setDefault(before);
    // A control that would show a stray key: a typed 0 arriving here would turn the -3 into 0.
    next->setRange(-30, 0);
    next->setValue(-3);
    QCOMPARE(edit->displayFormat(), format);
    edit->setDay(3);
    edit->setTimeStamp(0x7F120000);
    QVERIFY(page.showActive());
    QSignalSpy commits(edit, &TimeSlotTimeEdit::MouseUpEvent);

    page.other->setFocus();
    // Entering by a real Tab gives the editor the focus reason it has in use, which is what
    // selects the hours as the first part.
    QTest::keyClick(page.other, Qt::Key_Tab);
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->currentSection(), QDateTimeEdit::HourSection);
    // Key by key to whatever has the focus then, as the keyboard does.
    for (const QChar c : typed)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));

    QVERIFY(next->hasFocus());
    QCOMPARE(edit->time(), time);
    QCOMPARE(next->value(), -3);
    // Moving between the parts with Tab is no commit; only the Tab that leaves the field is.
    QCOMPARE(commits.count(), 1);
    // withTime replaces the time digits in the word set above and keeps its 7F.
    QCOMPARE(commits.last(), commit(BcdTime::withTime(0x7F120000, time.hour(), time.minute(), time.second()), 3));
}

namespace {

// A place in the shown text between the two digits of the given part (0 hours, 1 minutes,
// 2 seconds), where a click puts the cursor into that part.
QPoint inPart(QLineEdit* line, int part)
{
    const QString text = line->text();
    int start = 0;
    // Each turn goes to the character after the next separator. In 12:30:00 the start moves from 0
    // to 3 and then to 6, so the seconds are aimed at position 7, between their two digits.
    for (int p = 0; p < part; ++p)
        start = text.indexOf(QRegularExpression("\\D"), start) + 1;
    const int y = line->height() / 2;
    // Tries each pixel column from the left until one maps to that cursor position, so nothing
    // here depends on font or style. It needs a page that is already laid out.
    for (int x = 0; x < line->width(); ++x)
        if (line->cursorPositionAt(QPoint(x, y)) == start + 1)
            return QPoint(x, y);
    // No column matched; enter() checks for the negative x before it clicks.
    return QPoint(-1, -1);
}

// The keys as a US keyboard sends them: the colon with Shift.
void typeKeys(const QString& keys)
{
    for (const QChar c : keys) {
        // Looked up again for each key, since a Tab or a completed part may have moved the focus.
        // A key that goes too far lands in the next control and shows there.
        QWidget* to = QApplication::focusWidget();
        if (c == QLatin1Char(':'))
            QTest::keyClick(to, Qt::Key_Colon, Qt::ShiftModifier);
        else if (c == QLatin1Char('\t'))
            QTest::keyClick(to, Qt::Key_Tab);
        else if (c == QLatin1Char('\r'))
            QTest::keyClick(to, Qt::Key_Return);
        else
            QTest::keyClick(to, c.toLatin1());
    }
}

// The typing page: the editor between a line edit and the next control of the grid.
struct TypingPage {
    // No display format is set, so the editor takes it from the locale in force while it is made.
    // The old default returns before anything else is built.
    explicit TypingPage(const QLocale& desktop)
    {
        const QLocale before;
        QLocale::setDefault(desktop);
        edit = page.add(new TimeSlotTimeEdit(&page));
        next = page.add(new QSpinBox(&page));
        QLocale::setDefault(before);
        next->setRange(-30, 0);
        next->setValue(-3);
        edit->setDay(3);
    }
    // Enters the field by Tab (at the hours) or by a click on a part.
    void enter(int part)
    {
        // Any negative part means entry by Tab; the others are indexes of the part to click.
        if (part < 0) {
            // The editor follows the line edit in the tab order, so one Tab from there leads into
            // it.
            page.other->setFocus();
            QTest::keyClick(page.other, Qt::Key_Tab);
            QVERIFY(edit->hasFocus());
            QCOMPARE(edit->currentSection(), QDateTimeEdit::HourSection);
            return;
        }
        auto* line = edit->findChild<QLineEdit*>();
        const QPoint at = inPart(line, part);
        QVERIFY(at.x() >= 0);
        QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->currentSectionIndex(), part);
        // A Tab selects the part it enters, whereas a click only places the cursor between two
        // digits. Digits typed after a click therefore meet existing text, and this check makes
        // sure that harder case is the one tested.
        QVERIFY(!line->hasSelectedText());
    }
    Page page;
    TimeSlotTimeEdit* edit = nullptr;
    QSpinBox* next = nullptr;
};

// The last three double as section indexes and as arguments to inPart, so their order must follow
// the display.
constexpr int ByTab = -1, Hours = 0, Minutes = 1, Seconds = 2;

} // namespace

void tst_TimeSlotTimeEdit::typedTimeIsJudgedWhole_data()
{
    QTest::addColumn<QLocale>("desktop");
    // Bounds and start are whole words as the setters take them, not times.
    QTest::addColumn<uint>("min");
    QTest::addColumn<uint>("max");
    QTest::addColumn<uint>("shown");
    QTest::addColumn<int>("entry"); // ByTab, or the part clicked
    QTest::addColumn<QString>("typed");
    // "" the typed Tab left, "click" on another field, "Return", "again" a click on its seconds
    QTest::addColumn<QString>("leave");
    // For an hour that does not exist this is the time shown at the start, and for a time beyond a
    // bound it is that bound.
    QTest::addColumn<QTime>("time");    // shown afterwards and committed

    const QLocale withSeconds = QLocale::c();
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    // Slot 2 of 08:00 / 12:00 / 18:00, slot 1 before 19:00, slot 3 after 12:00, slot 2 before 17:16.
    const uint slot2Min = 0x00080100, slot2Max = 0x00175900, noon = 0x7F120000;
    const uint slot1Min = 0x00000100, slot1Max = 0x00185900, six = 0x7F060000;
    const uint slot3Min = 0x00120100, slot3Max = 0x00235900, seven = 0x7F190000;
    // Latest start before 17:16, used with 12:30 on show: after the typed 17 the field reads
    // 17:30, which is beyond 17:15, although the finished 17:10 is allowed.
    const uint before1716 = 0x00171500, halfTwelve = 0x7F123000;

    // Many rows pass through a time outside the bounds. In 08:30 typed over 12:00 the hour alone
    // makes 08:00, below the minimum 08:01, and must not be corrected before the minutes arrive.
    // 20:15:00 against 18:59 becomes the bound itself, not a mixture such as 18:15. In 2421:10 the
    // impossible 24 is dropped and the next two digits become the hour.
    const struct {
        const char* name;
        QLocale desktop;
        uint min, max, shown;
        int entry;
        const char* typed;
        const char* leave;
        QTime time;
    } rows[] = {
        {"within, colons", withSeconds, slot2Min, slot2Max, noon, ByTab, "08:30", "click", QTime(8, 30)},
        {"within, single hour digit, Tab", withSeconds, slot2Min, slot2Max, noon, ByTab, "8\t30", "click",
         QTime(8, 30)},
        {"the lower bound itself", withSeconds, slot2Min, slot2Max, noon, ByTab, "08:01", "click", QTime(8, 1)},
        {"below the next slot at 17:16", withSeconds, slot2Min, before1716, halfTwelve, ByTab, "17:10", "click",
         QTime(17, 10)},
        {"all three parts with Tab, within", withSeconds, slot1Min, slot1Max, six, ByTab, "18\t15\t05\t", "",
         QTime(18, 15, 5)},
        {"all three parts with Tab, beyond the bound", withSeconds, slot1Min, slot1Max, six, ByTab, "20\t15\t00\t",
         "", QTime(18, 59)},
        {"all three parts with Tab, far beyond the bound", withSeconds, slot1Min, slot1Max, six, ByTab,
         "21\t30\t05\t", "", QTime(18, 59)},
        {"below the lower bound", withSeconds, slot2Min, slot2Max, noon, ByTab, "07:45", "click", QTime(8, 1)},
        {"shifted colons", withSeconds, slot3Min, slot3Max, seven, ByTab, "14:25:36\t", "", QTime(14, 25, 36)},
        {"shifted colons, evening", withSeconds, slot3Min, slot3Max, seven, ByTab, "20:15:30\t", "",
         QTime(20, 15, 30)},
        {"hour 24 is no hour", withSeconds, slot2Min, slot2Max, noon, ByTab, "24:00", "click", QTime(12, 0)},
        {"hour 24 in the first slot", withSeconds, slot1Min, slot1Max, six, ByTab, "24:00", "click", QTime(6, 0)},
        {"hour 27 is no hour", withSeconds, slot3Min, slot3Max, seven, ByTab, "27:15:00\t", "", QTime(19, 0)},
        {"hour 24, then an hour of the day", withSeconds, slot3Min, slot3Max, seven, ByTab, "2421:10", "click",
         QTime(21, 10)},
        {"click on the hours, Tab between", withSeconds, slot3Min, slot3Max, seven, Hours, "20\t15\t30\t", "",
         QTime(20, 15, 30)},
        {"click on the hours, digits alone", withSeconds, slot3Min, slot3Max, seven, Hours, "201530\t", "",
         QTime(20, 15, 30)},
        {"click on the hours, colons", withSeconds, slot3Min, slot3Max, seven, Hours, "20:15:30\t", "",
         QTime(20, 15, 30)},
        {"click on the hours, beyond the bound", withSeconds, slot2Min, slot2Max, noon, Hours, "20:15:30\t", "",
         QTime(17, 59)},
        {"click on the minutes", withSeconds, slot3Min, slot3Max, seven, Minutes, "45", "click", QTime(19, 45)},
        {"click on the seconds", withSeconds, slot3Min, slot3Max, seven, Seconds, "30", "click", QTime(19, 0, 30)},
        {"Return, within", withSeconds, slot2Min, slot2Max, noon, ByTab, "08:30", "Return", QTime(8, 30)},
        {"a click on its seconds, beyond the bound", withSeconds, slot2Min, slot2Max, noon, ByTab, "20:15", "again",
         QTime(17, 59)},
        {"Return, beyond the bound", withSeconds, slot2Min, slot2Max, noon, ByTab, "20:00", "Return", QTime(17, 59)},
        {"without seconds, colon", dutch, slot2Min, slot2Max, noon, ByTab, "08:30", "click", QTime(8, 30)},
        {"without seconds, Tab", dutch, slot2Min, slot2Max, noon, ByTab, "8\t30\t", "", QTime(8, 30)},
        {"without seconds, below the next slot", dutch, slot2Min, before1716, halfTwelve, ByTab, "17:10\t", "",
         QTime(17, 10)},
        {"without seconds, hour 24 is no hour", dutch, slot2Min, slot2Max, noon, ByTab, "24:00", "click",
         QTime(12, 0)},
        {"without seconds, hour 24 in the first slot", dutch, slot1Min, slot1Max, six, ByTab, "24:00", "click",
         QTime(6, 0)},
        {"without seconds, beyond the bound", dutch, slot2Min, slot2Max, noon, ByTab, "20:00\t", "", QTime(17, 59)},
        {"without seconds, click on the hours", dutch, slot2Min, slot2Max, noon, Hours, "0830\t", "", QTime(8, 30)},
        {"without seconds, click on the minutes", dutch, slot2Min, slot2Max, noon, Minutes, "45", "click",
         QTime(12, 45)},
    };
    // The table holds plain character strings, so they are turned into QString here to match the
    // columns.
    for (const auto& r : rows)
        QTest::newRow(r.name) << r.desktop << r.min << r.max << r.shown << r.entry << QString(r.typed)
                              << QString(r.leave) << r.time;
}

// A time typed into a bounded field, entered by Tab or by a click on a part, is the time typed
// once it commits (left, confirmed or clicked), or the nearest bound where it lies beyond one; an
// hour that no day has leaves the field as it was. The next control gets none of the keys.
void tst_TimeSlotTimeEdit::typedTimeIsJudgedWhole()
{
    QFETCH(QLocale, desktop);
    QFETCH(uint, min);
    QFETCH(uint, max);
    QFETCH(uint, shown);
    QFETCH(int, entry);
    QFETCH(QString, typed);
    QFETCH(QString, leave);
    QFETCH(QTime, time);

    TypingPage t(desktop);
    // The bounds go in before the time, as a time outside a bound set later would be moved by it.
    t.edit->setMinTimeStamp(min);
    t.edit->setMaxTimeStamp(max);
    t.edit->setTimeStamp(shown);
    QVERIFY(t.page.showActive());
    // Created after the set-up, so it sees only what typing and leaving cause.
    QSignalSpy commits(t.edit, &TimeSlotTimeEdit::MouseUpEvent);
    t.enter(entry);
    typeKeys(typed);

    // The typed text ended in a Tab, which must already have moved the focus on by exactly one
    // control.
    if (leave.isEmpty()) {
        QVERIFY(t.next->hasFocus());
    } else if (leave == "Return") {
        // Return confirms the entry and keeps the focus, so the bound has to be applied without a
        // focus loss.
        QTest::keyClick(t.edit, Qt::Key_Return);
        QVERIFY(t.edit->hasFocus());
    } else if (leave == "again") {
        auto* line = t.edit->findChild<QLineEdit*>();
        // A click inside the editor also ends the typing: 20:15 is brought to 17:59 although the
        // user stays in the field.
        QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, inPart(line, Seconds));
        QVERIFY(t.edit->hasFocus());
    } else {
        // Without a closing Tab the typing must not have left the field by itself, even after its
        // last digit.
        QVERIFY(t.edit->hasFocus());
        QTest::mouseClick(t.page.other, Qt::LeftButton);
        QVERIFY(t.page.other->hasFocus());
    }
    // The expected word is the shown one with its time digits replaced, so the 7F has to survive
    // typing and correction.
    const uint32_t word = BcdTime::withTime(shown, time.hour(), time.minute(), time.second());
    // The number of commits is left open here, because the ways of leaving differ; what counts is
    // that the last one carries the final time.
    QVERIFY(!commits.isEmpty());
    QCOMPARE(commits.last(), commit(word, 3));
    QCOMPARE(t.edit->time(), time);
    QCOMPARE(t.edit->TimeStamp(), word);
    // Digits or colons that ran on into the next control would show as a changed value.
    QCOMPARE(t.next->value(), -3);
}

void tst_TimeSlotTimeEdit::boundMovedWhileTypingHoldsTheTimeWhenLeft_data()
{
    QTest::addColumn<QString>("bound"); // "max" or "min", set while the time is typed
    QTest::addColumn<uint>("word");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QTime>("time");

    // Slot 2 of 08:00 / 12:00 / 18:00, field at 12:00.
    QTest::newRow("next slot moved before the typed time") << "max" << 0x00155900u << "17:30" << QTime(15, 59);
    // 19:30 lies beyond the old maximum of 17:59 and within the new 19:59. It must stay, which
    // shows that the old bound no longer counts.
    QTest::newRow("next slot moved after it") << "max" << 0x00195900u << "19:30" << QTime(19, 30);
    QTest::newRow("slot before moved after the typed time") << "min" << 0x00090100u << "08:30" << QTime(9, 1);
    // The same for the minimum: 07:00 is below the old 08:01 but allowed from 06:01 on.
    QTest::newRow("slot before moved earlier") << "min" << 0x00060100u << "07:00" << QTime(7, 0);
}

// A record that moves a neighbour while a start is typed leaves what is typed as it is; the new
// bound holds the time when the field is left.
void tst_TimeSlotTimeEdit::boundMovedWhileTypingHoldsTheTimeWhenLeft()
{
    QFETCH(QString, bound);
    QFETCH(uint, word);
    QFETCH(QString, typed);
    QFETCH(QTime, time);

    // The C locale shows seconds, so the text compared below is longer than what is typed and is
    // cut to five characters.
    TypingPage t(QLocale::c());
    t.edit->setMinTimeStamp(0x00080100);
    t.edit->setMaxTimeStamp(0x00175900);
    t.edit->setTimeStamp(0x7F120000);
    QVERIFY(t.page.showActive());
    QSignalSpy commits(t.edit, &TimeSlotTimeEdit::MouseUpEvent);
    t.enter(ByTab);
    // Only the hours and the colon, such as 17: of 17:30, so that the new bound arrives while the
    // entry is half done.
    typeKeys(typed.left(3));
    if (bound == "max")
        t.edit->setMaxTimeStamp(word);
    else
        t.edit->setMinTimeStamp(word);
    typeKeys(typed.mid(3));
    // The new bound is stored at once although typing goes on, and the opposite bound keeps its
    // word.
    QCOMPARE(t.edit->MaxTimeStamp(), bound == "max" ? word : 0x00175900u);
    QCOMPARE(t.edit->MinTimeStamp(), bound == "min" ? word : 0x00080100u);
    const QString text = t.edit->findChild<QLineEdit*>()->text();
    // The display still holds exactly what was typed, even in the rows where it lies outside the
    // new bound.
    QCOMPARE(text.left(5), typed);
    QVERIFY(commits.isEmpty());

    // The click takes the focus away. That is the moment the new bound is applied, and the single
    // commit already carries the corrected time, 0x7F155900 in the first row.
    QTest::mouseClick(t.page.other, Qt::LeftButton);
    const uint32_t held = BcdTime::withTime(0x7F120000, time.hour(), time.minute(), time.second());
    QCOMPARE(commits.count(), 1);
    QCOMPARE(commits.last(), commit(held, 3));
    QCOMPARE(t.edit->time(), time);
}

QTEST_MAIN(tst_TimeSlotTimeEdit)
#include "tst_timeslottimeedit.moc"
