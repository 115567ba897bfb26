// The small widgets of the menu and the history page: the menu buttons announce their pages on a
// click, menu page first; the graph check box joins its name and legend parts; the date picker
// keeps the last 365 days, takes no typing and announces every change of its date.

#include "widgets/checkboxst.h"
#include "widgets/datepicker.h"
#include "widgets/pushbuttonmenu.h"
#include "widgets/radiobuttonmenu.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Every page signal and the click itself, in the order they arrive.
template <typename Button>
QStringList* recordClicks(Button* button)
{
    // The list lives on the heap because the lambdas below keep using it after this function has
    // returned. It belongs to the button: callers must not delete it, and the pointer is good for
    // as long as the button exists.
    auto* log = new QStringList;
    QObject::connect(button, &Button::ShowMenuPage, [log](int i) { *log << QString("menu %1").arg(i); });
    QObject::connect(button, &Button::ShowMenuControlPage,
                     [log](int i) { *log << QString("control %1").arg(i); });
    // Qt calls the slots of a signal in the order they were connected, so anything a button class
    // connects to its own click in its constructor has run before this entry is written. That is
    // why "clicked" can close each expected list.
    QObject::connect(button, &QAbstractButton::clicked, [log] { *log << "clicked"; });
    // The destroyed signal comes from the QObject destructor, when the derived button is already
    // gone. The lambda therefore touches nothing but the log.
    QObject::connect(button, &QObject::destroyed, [log] { delete log; });
    return log;
}

void click(QAbstractButton* button, bool byKeyboard)
{
    // Space activates a button on key release and keyClick sends both press and release. The mouse
    // click goes to the centre of the widget, as no position is given.
    if (byKeyboard)
        QTest::keyClick(button, Qt::Key_Space);
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

// Taken once during static initialisation, so the data rows and the test bodies count their
// offsets from the same day.
const QDate today = QDate::currentDate();

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills a table
// first, and its namesake then runs once for each row. The class has no data members: every run
// builds its own widgets, so cases can be added or reordered without affecting one another.
class MenuWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void pushbuttonMenuAnnouncesItsPages_data();
    void pushbuttonMenuAnnouncesItsPages();
    void radiobuttonMenuAnnouncesItsPage_data();
    void radiobuttonMenuAnnouncesItsPage();

    void checkBoxJoinsNameAndLegend_data();
    void checkBoxJoinsNameAndLegend();
    void checkBoxTakesTheGraphsLegendBySignal();

    void datePickerStartsOnTheOldestDay();
    void datePickerRefusesKeys_data();
    void datePickerRefusesKeys();
    void datePickerLetsTabLeave();
    void datePickerWheelSteps();
    void datePickerAnnouncesDateChanges_data();
    void datePickerAnnouncesDateChanges();
    void datePickerCalendarChoice();
    void datePickerRangeFollowsTheCalendar_data();
    void datePickerRangeFollowsTheCalendar();
    void datePickerRangeUpdatedWhenFocusMoves();
    void datePickerRangeUpdatedWhenUsed_data();
    void datePickerRangeUpdatedWhenUsed();
    void datePickerShowsTodayAfterMidnight_data();
    void datePickerShowsTodayAfterMidnight();
};

void MenuWidgetsTest::pushbuttonMenuAnnouncesItsPages_data()
{
    // The columns are QVariant rather than int so that a row can say "do not set this property",
    // which is different from setting it to 0 or -1.
    QTest::addColumn<QVariant>("menuIndex"); // invalid: left as constructed
    QTest::addColumn<QVariant>("controlIndex");
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<QStringList>("expected");

    const QVariant unset;
    QTest::newRow("history") << QVariant(4) << QVariant(4) << false
                             << QStringList{"menu 4", "control 4", "clicked"};
    QTest::newRow("history by keyboard") << QVariant(4) << QVariant(4) << true
                                         << QStringList{"menu 4", "control 4", "clicked"};
    // Page 0 guards the border: an index counts as a page from 0 upwards, so a test for non-zero
    // would lose "control 0".
    QTest::newRow("live, page 0 is a page") << QVariant(1) << QVariant(0) << false
                                            << QStringList{"menu 1", "control 0", "clicked"};
    QTest::newRow("configuration: no controls page") << QVariant(0) << unset << false
                                                     << QStringList{"menu 0", "clicked"};
    QTest::newRow("no menu page") << QVariant(-1) << QVariant(8) << false
                                  << QStringList{"control 8", "clicked"};
    QTest::newRow("fresh button") << unset << unset << false << QStringList{"clicked"};
    // With -5 and -2 nothing but the click arrives, so silence is not tied to the exact default of
    // -1.
    QTest::newRow("other negative") << QVariant(-5) << QVariant(-2) << false << QStringList{"clicked"};
}

void MenuWidgetsTest::pushbuttonMenuAnnouncesItsPages()
{
    QFETCH(QVariant, menuIndex);
    QFETCH(QVariant, controlIndex);
    QFETCH(bool, byKeyboard);
    QFETCH(QStringList, expected);

    PushbuttonMenu button;
    button.setText("History");
    // Reading a property that does not exist gives an invalid QVariant, which toInt turns into 0.
    // Comparing with -1 thus checks both the default and that the property is there.
    QCOMPARE(button.property("MenuIndex").toInt(), -1);
    QCOMPARE(button.property("ControlIndex").toInt(), -1);
    // setProperty returns false when the class declares no such property, even though it then
    // stores a dynamic one. The QVERIFY turns a misspelt or removed property into a failure.
    if (menuIndex.isValid())
        QVERIFY(button.setProperty("MenuIndex", menuIndex));
    if (controlIndex.isValid())
        QVERIFY(button.setProperty("ControlIndex", controlIndex));
    const QStringList* log = recordClicks(&button);
    button.show();

    click(&button, byKeyboard);
    QCOMPARE(*log, expected);

    // A second click must give the same sequence again, so nothing may be remembered between
    // clicks. For the "history" row the log then holds six entries: menu 4, control 4, clicked,
    // and the same three once more.
    click(&button, byKeyboard);
    QCOMPARE(*log, expected + expected);
}

void MenuWidgetsTest::radiobuttonMenuAnnouncesItsPage_data()
{
    // There is no menuIndex column here: no row expects a "menu" entry, so an entry that announced
    // a menu page as well would fail the comparison.
    QTest::addColumn<QVariant>("controlIndex");
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("system") << QVariant(6) << false << QStringList{"control 6", "clicked"};
    QTest::newRow("system by keyboard") << QVariant(6) << true << QStringList{"control 6", "clicked"};
    QTest::newRow("page 0") << QVariant(0) << false << QStringList{"control 0", "clicked"};
    QTest::newRow("fresh entry") << QVariant() << false << QStringList{"clicked"};
}

void MenuWidgetsTest::radiobuttonMenuAnnouncesItsPage()
{
    QFETCH(QVariant, controlIndex);
    QFETCH(bool, byKeyboard);
    QFETCH(QStringList, expected);

    QWidget menu;
    // The layout gives the two entries separate places, so the click at the centre of one cannot
    // land on the other. Both belong to menu and are destroyed with it, which also frees the log.
    auto* layout = new QVBoxLayout(&menu);
    auto* entry = new RadiobuttonMenu(&menu);
    entry->setText("System");
    auto* other = new RadiobuttonMenu(&menu);
    other->setText("Displays");
    layout->addWidget(entry);
    layout->addWidget(other);
    QCOMPARE(entry->property("ControlIndex").toInt(), -1);
    if (controlIndex.isValid())
        QVERIFY(entry->setProperty("ControlIndex", controlIndex));
    other->setProperty("ControlIndex", 1);
    // The log listens to the first entry alone; the second is there as its neighbour in the same
    // exclusive group.
    const QStringList* log = recordClicks(entry);
    menu.show();

    click(entry, byKeyboard);
    QCOMPARE(*log, expected);
    QVERIFY(entry->isChecked());

    // Already selected: announced again.
    click(entry, byKeyboard);
    // A selected radio button stays selected when clicked, so its checked state does not change
    // this time. The announcement must therefore hang on the click and not on a change of state.
    QCOMPARE(*log, expected + expected);
}

void MenuWidgetsTest::checkBoxJoinsNameAndLegend_data()
{
    // Each call replaces one part and leaves the other, so texts needs exactly one item for each
    // item in calls.
    QTest::addColumn<QStringList>("calls"); // "name:<text>" or "legend:<text>"
    QTest::addColumn<QStringList>("texts"); // the check box text after each call

    // With only a name given, the legend part reads "dB".
    QTest::newRow("name first") << QStringList{"name:Display 1", "legend:???"}
                                << QStringList{"Display 1 - dB", "Display 1 - ???"};
    // With only a legend given, the name part reads "ST".
    QTest::newRow("legend first") << QStringList{"legend:dB(A)"} << QStringList{"ST - dB(A)"};
    QTest::newRow("average") << QStringList{"name:Average A-weighted", "legend:dB(A)"}
                             << QStringList{"Average A-weighted - dB", "Average A-weighted - dB(A)"};
    // The parts are kept separately: the new name "Scherm 3" keeps the legend "Leq 1min" set two
    // calls before. An empty legend is taken as it is, leaving "Scherm 3 - " with its separator
    // instead of going back to "dB".
    QTest::newRow("replaced parts")
        << QStringList{"name:Display 3", "legend:Leq 1min", "name:Scherm 3", "legend:"}
        << QStringList{"Display 3 - dB", "Display 3 - Leq 1min", "Scherm 3 - Leq 1min", "Scherm 3 - "};
}

void MenuWidgetsTest::checkBoxJoinsNameAndLegend()
{
    QFETCH(QStringList, calls);
    QFETCH(QStringList, texts);

    checkBoxST box;
    QCOMPARE(box.text(), QString()); // the constructor writes no text
    box.setText("Display 1");        // as the form does
    QCOMPARE(box.text(), QString("Display 1"));

    for (int i = 0; i < calls.size(); ++i) {
        const QString call = calls.at(i);
        // Everything after the first colon is the argument, so a text may contain colons itself,
        // and "legend:" yields an empty string.
        const QString argument = call.section(':', 1);
        // SetName can be called directly, but the legend slot is private and is reached by name
        // through the meta-object. A failed lookup would not stop the test by itself; the text
        // comparison after the call shows it.
        if (call.startsWith("name:"))
            box.SetName(argument);
        else
            QMetaObject::invokeMethod(&box, "NewLegendType", Q_ARG(QString, argument));
        QCOMPARE(box.text(), texts.at(i));
    }

    // A re-translation of the form leaves the text alone.
    QEvent languageChange(QEvent::LanguageChange);
    // sendEvent delivers the event before it returns, so an event on the stack is fine and the
    // text can be compared at once.
    QCoreApplication::sendEvent(&box, &languageChange);
    QCOMPARE(box.text(), texts.last());
}

// The graph reaches the private slot by a signal connection made by signature.
void MenuWidgetsTest::checkBoxTakesTheGraphsLegendBySignal()
{
    checkBoxST box;
    box.SetName("Display 2");
    // The line edit stands in for the graph: setting its text emits a signal with one QString,
    // which is all the slot needs.
    QLineEdit source;
    // A connection by signature is resolved at run time and ignores that the slot is private.
    // Renaming the slot or changing its parameter still compiles, and this QVERIFY is what
    // notices.
    QVERIFY(QObject::connect(&source, SIGNAL(textChanged(QString)), &box, SLOT(NewLegendType(QString))));
    source.setText("Leq 5min");
    QCOMPARE(box.text(), QString("Display 2 - Leq 5min"));
    // The public setter and the slot write the same legend part: "dB(C)" replaces "Leq 5min" and
    // the name stays.
    box.SetLegendType("dB(C)");
    QCOMPARE(box.text(), QString("Display 2 - dB(C)"));
}

void MenuWidgetsTest::datePickerStartsOnTheOldestDay()
{
    DatePicker picker;
    // This comes first for a reason: without a calendar popup calendarWidget() returns null, and
    // the checks at the end use it.
    QVERIFY(picker.calendarPopup());
    QCOMPARE(picker.displayFormat(), QString("dddd, d MMMM yyyy"));
    // Both ends belong to the range, so it holds 366 days: today and the 365 before it.
    QCOMPARE(picker.minimumDate(), today.addDays(-365));
    QCOMPARE(picker.maximumDate(), today);
    QCOMPARE(picker.date(), today.addDays(-365));
    // Days outside the range cannot be chosen in the calendar either.
    QCOMPARE(picker.calendarWidget()->minimumDate(), today.addDays(-365));
    QCOMPARE(picker.calendarWidget()->maximumDate(), today);
}

void MenuWidgetsTest::datePickerRefusesKeys_data()
{
    // The text column is what the key would type. Only the digit has one; the arrow and page keys
    // would step a date field, and Delete would clear part of it.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("digit") << int(Qt::Key_1) << "1";
    QTest::newRow("up") << int(Qt::Key_Up) << "";
    QTest::newRow("down") << int(Qt::Key_Down) << "";
    QTest::newRow("page up") << int(Qt::Key_PageUp) << "";
    QTest::newRow("page down") << int(Qt::Key_PageDown) << "";
    QTest::newRow("delete") << int(Qt::Key_Delete) << "";
}

void MenuWidgetsTest::datePickerRefusesKeys()
{
    QFETCH(int, key);
    QFETCH(QString, text);

    DatePicker picker;
    const QDate shown = today.addDays(-10);
    picker.setDate(shown);
    picker.show();
    picker.setCurrentSection(QDateTimeEdit::DaySection); // where a digit would land
    const QString before = picker.text();
    // The spy is created after setDate, so the preparation is not counted as a change.
    QSignalSpy changes(&picker, &QDateEdit::userDateChanged);

    // Three rounds, because a day has up to two digits and a single key may leave a half-typed
    // section without moving the date yet.
    for (int i = 0; i < 3; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        // The events go straight to the picker, so this test needs neither focus nor an active
        // window.
        QCoreApplication::sendEvent(&picker, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&picker, &release);
    }

    QCOMPARE(picker.date(), shown);
    // The text is compared as well as the date, since a partly edited section can change what is
    // displayed while the date stays the same.
    QCOMPARE(picker.text(), before);
    QCOMPARE(changes.count(), 0);
}

// Tab walks out of the field (its sections first) without touching the date.
void MenuWidgetsTest::datePickerLetsTabLeave()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* picker = new DatePicker(&window);
    auto* next = new QLineEdit(&window);
    layout->addWidget(picker);
    layout->addWidget(next);
    window.show();
    // Keyboard focus takes effect only in an active window, so the test activates it and waits
    // before giving the picker the focus.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    picker->setFocus(Qt::OtherFocusReason);
    QVERIFY(picker->hasFocus());
    const QDate shown = today.addDays(-3);
    picker->setDate(shown);
    QSignalSpy changes(picker, &QDateEdit::userDateChanged);

    // Each key goes to whichever widget has the focus at that moment. The limit of 10 leaves room
    // for the four parts of the date and ends the loop if the focus is trapped, so the check below
    // fails instead of the test hanging.
    for (int i = 0; i < 10 && !next->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(next->hasFocus());

    // The way back is tried too, as Backtab enters the picker from the other side.
    for (int i = 0; i < 10 && !picker->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QVERIFY(picker->hasFocus());

    QCOMPARE(picker->date(), shown);
    QCOMPARE(changes.count(), 0);
}

void MenuWidgetsTest::datePickerWheelSteps()
{
    DatePicker picker;
    picker.setDate(today.addDays(-10));
    picker.show();
    QSignalSpy changes(&picker, &QDateEdit::userDateChanged);

    const QPoint centre = picker.rect().center();
    // An angle of 120 is one notch of an ordinary wheel.
    QWheelEvent wheel(centre, picker.mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&picker, &wheel);

    // How far a notch moves the date depends on the section that is current, so the test asks only
    // that the date moved and stayed within the range.
    QVERIFY(picker.date() != today.addDays(-10));
    QVERIFY(picker.date() >= picker.minimumDate() && picker.date() <= picker.maximumDate());
    // One notch gives one announcement, and it carries the date finally shown, not one passed on
    // the way.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toDate(), picker.date());
}

void MenuWidgetsTest::datePickerAnnouncesDateChanges_data()
{
    // The picker starts this many days before today; set is then requested, shown is the date
    // expected after clamping, and announced is the number of signals.
    QTest::addColumn<int>("startDaysBack");
    QTest::addColumn<QDate>("set");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<int>("announced");

    QTest::newRow("today, as the connect sequence does") << 365 << today << today << 1;
    QTest::newRow("a day in the range") << 0 << today.addDays(-100) << today.addDays(-100) << 1;
    QTest::newRow("the day already shown") << 20 << today.addDays(-20) << today.addDays(-20) << 0;
    QTest::newRow("after today: clamped") << 20 << today.addDays(5) << today << 1;
    // Today minus 400 lies below the range and becomes today minus 365. The picker stood at minus
    // 20, so that is a change and is announced once.
    QTest::newRow("before the range: clamped") << 20 << today.addDays(-400) << today.addDays(-365) << 1;
    // Three days after today is clamped to today, which is already shown. What counts is the date
    // after clamping, so there is no signal.
    QTest::newRow("clamped to the day shown") << 0 << today.addDays(3) << today << 0;
}

// The program's own setDate is announced like the user's: the history follows what is shown.
void MenuWidgetsTest::datePickerAnnouncesDateChanges()
{
    QFETCH(int, startDaysBack);
    QFETCH(QDate, set);
    QFETCH(QDate, shown);
    QFETCH(int, announced);

    DatePicker picker;
    picker.setDate(today.addDays(-startDaysBack));
    QSignalSpy changes(&picker, &QDateEdit::userDateChanged);

    picker.setDate(set);
    QCOMPARE(picker.date(), shown);
    QCOMPARE(changes.count(), announced);
    // Reading the first record of an empty spy is not allowed, hence the condition for the rows
    // that expect no signal.
    if (announced)
        QCOMPARE(changes.at(0).at(0).toDate(), shown);
}

void MenuWidgetsTest::datePickerCalendarChoice()
{
    DatePicker picker;
    picker.setDate(today.addDays(-1));
    picker.show();
    QCalendarWidget* calendar = picker.calendarWidget();
    // The day grid inside QCalendarWidget is a table view. It is looked up by type because the
    // arrow keys have to be sent to the grid itself.
    auto* days = calendar->findChild<QTableView*>();
    QVERIFY(days);
    QSignalSpy changes(&picker, &QDateEdit::userDateChanged);

    // The popup is not opened: the picker follows the selection of its calendar anyway.
    calendar->setSelectedDate(today.addDays(-30));
    QCOMPARE(picker.date(), today.addDays(-30));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toDate(), today.addDays(-30));

    // The day already shown changes nothing.
    calendar->setSelectedDate(today.addDays(-30));
    QCOMPARE(changes.count(), 1);

    // The keyboard works inside the calendar, not in the field.
    QTest::keyClick(days, Qt::Key_Left);
    QCOMPARE(picker.date(), today.addDays(-31));
    QCOMPARE(changes.count(), 2);

    // No step out of the range at either end.
    calendar->setSelectedDate(today.addDays(-365));
    QCOMPARE(changes.count(), 3);
    // Left on the oldest day must be refused silently. If it were announced, the count after the
    // next selection would be 5 instead of 4.
    QTest::keyClick(days, Qt::Key_Left);
    QCOMPARE(picker.date(), today.addDays(-365));
    calendar->setSelectedDate(today);
    QCOMPARE(changes.count(), 4);
    // The same at the other end: Right on today leaves the date and the count of 4 as they were.
    QTest::keyClick(days, Qt::Key_Right);
    QCOMPARE(picker.date(), today);
    QCOMPARE(changes.count(), 4);
}

void MenuWidgetsTest::datePickerRangeFollowsTheCalendar_data()
{
    QTest::addColumn<int>("shownDaysBack");
    QTest::addColumn<int>("expectedDaysBack");
    QTest::addColumn<int>("announced");

    // The range was set a day ago: its oldest day has dropped out.
    QTest::newRow("shown day drops out") << 366 << 365 << 1;
    QTest::newRow("shown day stays") << 200 << 200 << 0;
    // The shown day was the last of the old range. When the range grows by a day the picker stays
    // on it and does not jump along to today.
    QTest::newRow("yesterday's today stays") << 1 << 1 << 0;
}

void MenuWidgetsTest::datePickerRangeFollowsTheCalendar()
{
    QFETCH(int, shownDaysBack);
    QFETCH(int, expectedDaysBack);
    QFETCH(int, announced);

    DatePicker picker;
    // As the constructor left it yesterday.
    picker.setDateRange(today.addDays(-366), today.addDays(-1));
    // This must follow setDateRange: under the range the constructor sets, today minus 366 would
    // be clamped to minus 365 and the first row would have nothing left to drop out.
    picker.setDate(today.addDays(-shownDaysBack));
    QSignalSpy changes(&picker, &QDateEdit::userDateChanged);

    // Qt sends this event to a widget that is about to lose the focus. Sending it by hand tests
    // the reaction without a window or a second widget.
    QFocusEvent aboutToChange(QEvent::FocusAboutToChange, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&picker, &aboutToChange);

    QCOMPARE(picker.minimumDate(), today.addDays(-365));
    QCOMPARE(picker.maximumDate(), today);
    QCOMPARE(picker.date(), today.addDays(-expectedDaysBack));
    QCOMPARE(changes.count(), announced);
    if (announced)
        QCOMPARE(changes.at(0).at(0).toDate(), today.addDays(-expectedDaysBack));
}

// The real focus change, as a mouse click elsewhere makes it.
void MenuWidgetsTest::datePickerRangeUpdatedWhenFocusMoves()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* picker = new DatePicker(&window);
    auto* next = new QLineEdit(&window);
    layout->addWidget(picker);
    layout->addWidget(next);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    picker->setFocus(Qt::OtherFocusReason);
    QVERIFY(picker->hasFocus());
    // The old range is set after the picker has taken the focus. Set earlier, it could be renewed
    // by the arrival of the focus, and the test would no longer show that leaving does it.
    picker->setDateRange(today.addDays(-366), today.addDays(-1));

    // setFocus sends the focus events before it returns, so the new range can be checked straight
    // away.
    next->setFocus(Qt::MouseFocusReason);
    QVERIFY(next->hasFocus());
    QCOMPARE(picker->minimumDate(), today.addDays(-365));
    QCOMPARE(picker->maximumDate(), today);
}

void MenuWidgetsTest::datePickerRangeUpdatedWhenUsed_data()
{
    // The value selects the branch in the test; whatever is neither "press" nor "wheel" ends in
    // the focus branch.
    QTest::addColumn<QString>("use");
    QTest::newRow("calendar opened") << "press";
    QTest::newRow("wheel") << "wheel";
    QTest::newRow("focus taken") << "focus in";
}

// A program started yesterday: whatever the user does with the picker first, its range is today's.
void MenuWidgetsTest::datePickerRangeUpdatedWhenUsed()
{
    QFETCH(QString, use);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* picker = new DatePicker(&window);
    layout->addWidget(picker);
    window.show();
    // Set after show(), so that events handled while showing cannot be what renews the range. Ten
    // days back lies in both ranges, so the date itself gives no reason for a change.
    picker->setDateRange(today.addDays(-366), today.addDays(-1));
    picker->setDate(today.addDays(-10));

    const QPoint centre = picker->rect().center();
    if (use == "press") {
        QTest::mousePress(picker, Qt::LeftButton, {}, centre);
        // The limits of the calendar are checked as well as those of the picker, because they
        // decide which days can be chosen there once it is open.
        QCOMPARE(picker->calendarWidget()->maximumDate(), today);
        QCOMPARE(picker->calendarWidget()->minimumDate(), today.addDays(-365));
        // The calendar sits in a popup window of its own, which is closed here so that it does not
        // stay open over the rest of the test.
        picker->calendarWidget()->window()->hide();
    } else if (use == "wheel") {
        QWheelEvent wheel(centre, picker->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(picker, &wheel);
    } else {
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(picker, &in);
    }
    QCOMPARE(picker->minimumDate(), today.addDays(-365));
    QCOMPARE(picker->maximumDate(), today);
}

void MenuWidgetsTest::datePickerShowsTodayAfterMidnight_data()
{
    QTest::addColumn<int>("shownDaysBack");
    // As after start: the oldest day of yesterday's range, which today's range no longer holds.
    QTest::newRow("yesterday's oldest day") << 366;
    // Yesterday was the last day of the old range. Asking for today before the range is renewed
    // would be clamped back to yesterday.
    QTest::newRow("yesterday") << 1;
    QTest::newRow("a day in both ranges") << 30;
}

// The connect sequence's way to show today: only today is announced, never a day on the way.
void MenuWidgetsTest::datePickerShowsTodayAfterMidnight()
{
    QFETCH(int, shownDaysBack);
    DatePicker picker;
    picker.setDateRange(today.addDays(-366), today.addDays(-1));
    picker.setDate(today.addDays(-shownDaysBack));
    QSignalSpy changes(&picker, &QDateEdit::userDateChanged);

    // Renewing the range and then setting the date would announce twice in the first row: today
    // minus 366 is clamped to minus 365, and then today follows. The count of 1 below requires
    // showToday to keep that first step quiet.
    picker.showToday();

    QCOMPARE(picker.date(), today);
    QCOMPARE(picker.minimumDate(), today.addDays(-365));
    QCOMPARE(picker.maximumDate(), today);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toDate(), today);

    // Today already shown: nothing to announce.
    picker.showToday();
    // The count is still the 1 from the first call, so repeating showToday is harmless to
    // listeners.
    QCOMPARE(changes.count(), 1);
}

// This supplies main with the application object that widgets need. The moc output is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(MenuWidgetsTest)
#include "tst_menuwidgets.moc"
