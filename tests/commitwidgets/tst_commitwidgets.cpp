// When the commit-on-release controls tell the main window about a value: on a mouse release over
// them and on the loss of the focus, never while they move or when the program sets them. Also
// the spin box and slider specifics, the equaliser's label, and the names and signatures by which
// the main window reaches these controls.

#include "commitwidgets/commitpage.h"
#include "commitwidgets/sliderhandle.h"
#include "support/boxanswerer.h"
#include "widgets/clseqlabel.h"
#include "widgets/clseqslider.h"
#include "widgets/st_slider.h"
#include "widgets/st_spinbox.h"
#include "widgets/thresholdslider.h"
#include "widgets/timeslotspinbox.h"
#include "widgets/timeslottimeedit.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <functional>
#include <memory>

using commitpage::Page;

namespace {

// Each action is one way a value or the focus can change. The data function stores it as an int
// because its column is an int, and the test casts it back for the switch.
enum Action {
    SetFromCode,
    Release,
    ReleaseOverText,
    FocusIn,
    FocusAway,
    KeyStep,
    KeyStepThenFocusAway,
    Wheel,
    ReleaseDisabled,
    ReleaseOverTextDisabled,
    DisabledWhileFocused,
    MessageBoxOpens,
    ReleaseUntouched,
};
// Which of a Subject's three argument lists the last commit must equal: the untouched control, the
// value from setFromCode, or that value one step up.
enum Expect { Initial, AfterSet, AfterStep };

// The time slot controls emit narrow integer types, so the expected arguments are built with the
// same types: s8(-7) holds an int8_t where a bare -7 would hold an int.
QVariant s8(int v) { return QVariant::fromValue(int8_t(v)); }
QVariant u8(int v) { return QVariant::fromValue(uint8_t(v)); }
QVariant u32(uint32_t v) { return QVariant::fromValue(v); }

// One control of the family on a page, and what its commit must carry.
struct Subject {
    // The page owns the control as its parent, and the lambdas below hold the bare pointer, so a
    // Subject must not be used after its page is gone.
    QWidget* control = nullptr;
    QWidget* text = nullptr; // the line edit of spin boxes and time editors
    // Held by pointer because a QSignalSpy cannot be copied, while make() returns the Subject by
    // value.
    std::unique_ptr<QSignalSpy> commits;
    std::function<void()> setFromCode;
    // Does nothing unless a kind needs preparing for a step. The time editor uses it to pick the
    // section that the step changes.
    std::function<void()> beforeStep = [] {};
    // The value the control displays now. Tests compare it before and after a step to prove that
    // the key or wheel really arrived.
    std::function<QVariant()> shown;
    // The complete argument list of the commit signal in each state, including the day, display
    // number or index where the signal carries them.
    QVariantList initial, afterSet, afterStep;
};

// Builds the control for a kind and starts the spy before any value is set, so a commit wrongly
// sent by setFromCode would be counted. An unknown kind leaves control null, which callers check
// before going on.
Subject make(const QString& kind, Page& page)
{
    Subject s;
    if (kind == "st_spinbox") {
        auto* w = page.add(new st_spinbox(&page));
        s.control = w;
        s.commits = std::make_unique<QSignalSpy>(w, &st_spinbox::MouseUpEvent);
        s.setFromCode = [w] { w->setValue(42); };
        s.shown = [w] { return QVariant(w->value()); };
        s.initial = {0};
        s.afterSet = {42};
        s.afterStep = {43};
    } else if (kind == "st_slider") {
        auto* w = page.add(new st_slider(&page));
        w->setOrientation(Qt::Horizontal);
        s.control = w;
        s.commits = std::make_unique<QSignalSpy>(w, &st_slider::MouseUpEvent);
        s.setFromCode = [w] { w->setValue(42); };
        s.shown = [w] { return QVariant(w->value()); };
        s.initial = {0};
        s.afterSet = {42};
        s.afterStep = {43};
    } else if (kind == "ThresholdSlider") {
        auto* w = page.add(new ThresholdSlider(&page));
        w->setOrientation(Qt::Horizontal);
        s.control = w;
        s.commits = std::make_unique<QSignalSpy>(w, &ThresholdSlider::MouseEventUp);
        // As the refresh sets it: a yellow/red slider whose bound 30 the value respects.
        s.setFromCode = [w] { w->setValueAndLimit(42, 30); };
        s.shown = [w] { return QVariant(w->value()); };
        s.initial = {0};
        s.afterSet = {42};
        s.afterStep = {43};
    } else if (kind == "TimeSlotSpinBox") {
        auto* w = page.add(new TimeSlotSpinBox(&page));
        // Day and display number come back as the second and third commit arguments, so a commit
        // after setFromCode is (-7, 4, 1).
        w->setDay(4);
        w->setDisplayNr(1);
        s.control = w;
        s.commits = std::make_unique<QSignalSpy>(w, &TimeSlotSpinBox::MouseUpEvent);
        s.setFromCode = [w] { w->setValue(-7); };
        s.shown = [w] { return QVariant(w->value()); };
        s.initial = {s8(0), u8(4), u8(1)};
        s.afterSet = {s8(-7), u8(4), u8(1)};
        s.afterStep = {s8(-6), u8(4), u8(1)};
    } else if (kind == "TimeSlotTimeEdit") {
        auto* w = page.add(new TimeSlotTimeEdit(&page));
        w->setDisplayFormat("HH:mm:ss");
        w->setDay(6);
        s.control = w;
        s.commits = std::make_unique<QSignalSpy>(w, &TimeSlotTimeEdit::MouseUpEvent);
        s.setFromCode = [w] { w->setTimeStamp(0x7F123000); };
        // With the minutes current, one step up turns 12:30:00 into 12:31:00, so the expected
        // stamp goes from 0x7F123000 to 0x7F123100 and its top byte stays as it was.
        s.beforeStep = [w] { w->setCurrentSection(QDateTimeEdit::MinuteSection); };
        s.shown = [w] { return QVariant(w->time()); };
        s.initial = {u32(0), u8(6)};
        s.afterSet = {u32(0x7F123000), u8(6)};
        s.afterStep = {u32(0x7F123100), u8(6)};
    } else if (kind == "clsEqSlider") {
        auto* w = page.add(new clsEqSlider(&page));
        w->setOrientation(Qt::Vertical);
        // The range has to include -7 and leave room for the step up to -6. The index set next is
        // the second argument of each commit.
        w->setRange(-12, 12);
        w->setIndex(4);
        s.control = w;
        s.commits = std::make_unique<QSignalSpy>(w, &clsEqSlider::NewLevel);
        s.setFromCode = [w] { w->setValue(-7); };
        s.shown = [w] { return QVariant(w->value()); };
        s.initial = {0, 4};
        s.afterSet = {-7, 4};
        s.afterStep = {-6, 4};
    }
    // The search covers only the control's own children, so it cannot pick up the page's other
    // line edit. For the sliders text stays null, and the rows that need it are left out for them.
    if (s.control)
        s.text = s.control->findChild<QLineEdit*>();
    return s;
}

// Stands in for the main window: the slots it has for these controls, under their names.
class MainWindowStandIn : public Page {
    Q_OBJECT
public:
    // One log for all slots, so a test can check the order of calls across controls as well as
    // their arguments.
    QStringList calls;

public slots:
    // connectSlotsByName splits such a name into object and signal: a child named spinBoxLeq_1
    // with the signal MouseUpEvent(int). Renaming the slot, the object or the signal breaks the
    // connection.
    void on_spinBoxLeq_1_MouseUpEvent(int value) { calls << QString("spinBoxLeq_1 %1").arg(value); }
    void on_horizontalSliderLeq_1_MouseUpEvent(int value)
    {
        calls << QString("horizontalSliderLeq_1 %1").arg(value);
    }
    void on_horizontalSliderGrYe_1_MouseEventUp(int NewValue)
    {
        calls << QString("horizontalSliderGrYe_1 %1").arg(NewValue);
    }
    // The small integer types promote to int in arg(), so they are logged as numbers: "correction
    // -12 4 1".
    void TimeSlotCorrectionChanged(int8_t correction, uint8_t day, uint8_t displaynr)
    {
        calls << QString("correction %1 %2 %3").arg(correction).arg(day).arg(displaynr);
    }
    void TimeSlotTimeStampChanged(uint32_t timestamp, uint8_t day)
    {
        // Eight hex digits padded with zeros, so 0x00083000 is logged as 00083000 and its leading
        // zeros stay visible.
        calls << QString("start %1 %2").arg(timestamp, 8, 16, QChar('0')).arg(day);
    }
    void on_EqSlider_NewLevel(int NewValue, int index) { calls << QString("eq %1 %2").arg(NewValue).arg(index); }
};

} // namespace

// QtTest runs the private slots in the order of their declaration and calls a test once for each
// row of its _data function. Most tests put a control on a shown page, act on it as a user would
// and count the commits with a spy or a lambda. Those of the limit, the label text and the wiring
// do without a shown window.
class tst_CommitWidgets : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the message filter is in place before a page is shown.
    void initTestCase() { commitpage::initTestCase(); }

    void commitsOnlyWhenTheUserFinishes_data();
    void commitsOnlyWhenTheUserFinishes();

    void spinBoxCommitsTheLastAnnouncedValue_data();
    void spinBoxCommitsTheLastAnnouncedValue();
    void returnCommitsATypedValueOnce_data();
    void returnCommitsATypedValueOnce();
    void sliderCommitsTheDraggedPositionBeforeHandlingTheRelease();
    void maxLimitBelowTheValueCommitsTheClampedValue_data();
    void maxLimitBelowTheValueCommitsTheClampedValue();

    void correctionBoxHoldsMinus30To0AndAnnouncesEveryChange();

    void eqSliderDrivesItsOwnLabelOnly();
    void eqSliderAtItsLevelAlreadyEmitsNothing();
    void eqLabelText_data();
    void eqLabelText();

    void mainWindowReachesTheControlsByNameAndSignature();

private:
    // A helper and not a slot: moc accepts no templates as slots, and QtTest would run a slot as a
    // test of its own.
    template <class W> void checkMaxLimit();
};

// Crosses six kinds with eleven actions and adds two rows for each of the three kinds with a line
// edit, which makes 72 rows. The commits column is the exact count wanted, and expect names the
// arguments of the last one.
void tst_CommitWidgets::commitsOnlyWhenTheUserFinishes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("commits");
    QTest::addColumn<int>("expect");

    const QStringList kinds = {"st_spinbox",      "st_slider",        "ThresholdSlider",
                               "TimeSlotSpinBox", "TimeSlotTimeEdit", "clsEqSlider"};
    for (const QString& kind : kinds) {
        // True for st_spinbox, TimeSlotSpinBox and TimeSlotTimeEdit. This has to agree with the
        // kinds for which make() finds a line edit, since the text rows use that pointer
        // unchecked.
        const bool hasText = kind == "st_spinbox" || kind.startsWith("TimeSlot");
        auto row = [&kind](const char* what, Action action, int commits, Expect expect) {
            QTest::addRow("%s: %s", qPrintable(kind), what) << kind << int(action) << commits << int(expect);
        };
        row("set from code", SetFromCode, 0, AfterSet);
        row("release over it", Release, 1, AfterSet);
        if (hasText) {
            row("release over its text", ReleaseOverText, 1, AfterSet);
            row("release over the text of a disabled one", ReleaseOverTextDisabled, 1, AfterSet);
        }
        row("focus in", FocusIn, 0, AfterSet);
        row("focus moves away", FocusAway, 1, AfterSet);
        row("key step", KeyStep, 0, AfterStep);
        row("key step, then focus moves away", KeyStepThenFocusAway, 1, AfterStep);
        row("wheel", Wheel, 0, AfterStep);
        row("release over a disabled one", ReleaseDisabled, 1, AfterSet);
        row("disabled while it has the focus", DisabledWhileFocused, 1, AfterSet);
        row("message box takes the focus", MessageBoxOpens, 1, AfterSet);
        row("release over an untouched one", ReleaseUntouched, 1, Initial);
    }
}

// Sets a value from code, performs one action and then compares the number of commits and the
// arguments of the last. The page is declared before the Subject, so the spy is destroyed first
// and sees nothing of the page's closing.
void tst_CommitWidgets::commitsOnlyWhenTheUserFinishes()
{
    QFETCH(QString, kind);
    QFETCH(int, action);
    QFETCH(int, commits);
    QFETCH(int, expect);

    Page page;
    Subject s = make(kind, page);
    QVERIFY(s.control);
    QVERIFY(page.showActive());
    // Left out for the untouched row, so that its release has to commit the value the control was
    // created with.
    if (action != ReleaseUntouched)
        s.setFromCode();
    const QVariant before = s.shown();

    switch (Action(action)) {
    case SetFromCode:
        break;
    case Release:
    case ReleaseUntouched:
        // Only a release is sent, without a press, so no step button or groove is operated and the
        // value stays as set. The event goes straight to the control, even at a point near its
        // corner.
        QTest::mouseRelease(s.control, Qt::LeftButton, {}, QPoint(s.control->width() - 3, 3));
        break;
    case ReleaseOverText:
        QTest::mouseClick(s.text, Qt::LeftButton);
        break;
    case ReleaseOverTextDisabled:
        // Disabling the control disables its line edit too, and a release there must still commit
        // once.
        s.control->setEnabled(false);
        QTest::mouseRelease(s.text, Qt::LeftButton);
        break;
    case FocusIn:
        s.control->setFocus();
        // Without this check the row would also pass if the focus never arrived, since it expects
        // no commit.
        QVERIFY(s.control->hasFocus());
        break;
    case FocusAway:
        s.control->setFocus();
        page.other->setFocus();
        QVERIFY(page.other->hasFocus());
        break;
    case KeyStep:
    case KeyStepThenFocusAway:
        s.control->setFocus();
        s.beforeStep();
        QTest::keyClick(s.control, Qt::Key_Up);
        // Proves that the key moved the value, for example from 42 to 43. Otherwise an expected
        // count of zero would say nothing.
        QVERIFY(s.shown() != before);
        if (action == KeyStepThenFocusAway) {
            // Nothing may be committed yet, so the single commit counted at the end must come from
            // the focus loss.
            QCOMPARE(s.commits->count(), 0);
            page.other->setFocus();
        }
        break;
    case Wheel:
        s.beforeStep();
        commitpage::wheel(s.control);
        // Only a change is required, not a certain value, because a slider may move several steps
        // for one notch.
        QVERIFY(s.shown() != before);
        break;
    case ReleaseDisabled:
        s.control->setEnabled(false);
        QTest::mouseRelease(s.control, Qt::LeftButton, {}, QPoint(s.control->width() - 3, 3));
        break;
    case DisabledWhileFocused:
        s.control->setFocus();
        // Qt takes the focus away from a widget that is disabled, and this loss must commit like
        // any other.
        s.control->setEnabled(false);
        QVERIFY(!s.control->hasFocus());
        break;
    case MessageBoxOpens: {
        s.control->setFocus();
        // Has to exist before the box opens, because information() blocks in its own event loop
        // until the box is closed. The count of 1 afterwards shows that a box did appear and was
        // answered.
        k7test::BoxAnswerer answerer;
        QMessageBox::information(&page, "Clock", "The unit's clock differs.");
        QCOMPARE(answerer.count(), 1);
        break;
    }
    }

    QCOMPARE(s.commits->count(), commits);
    // Rows without a commit have no arguments to compare, so their expect column has no effect.
    if (commits > 0) {
        const QVariantList& want = expect == Initial ? s.initial : expect == AfterSet ? s.afterSet : s.afterStep;
        QCOMPARE(s.commits->last(), want);
    }
}

void tst_CommitWidgets::spinBoxCommitsTheLastAnnouncedValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("committed");
    QTest::addColumn<QString>("textAfter");

    QTest::newRow("a number") << "57" << 57 << "57";
    // An empty text is no value: the last one announced is committed and the text tidied.
    QTest::newRow("nothing") << "" << 42 << "42";
}

// Types into the inner line edit and then moves the focus away. Typing 57 passes through the value
// 5, which must not be committed: only the final value may be, and only once.
void tst_CommitWidgets::spinBoxCommitsTheLastAnnouncedValue()
{
    QFETCH(QString, typed);
    QFETCH(int, committed);
    QFETCH(QString, textAfter);

    Page page;
    auto* box = page.add(new st_spinbox(&page));
    QSignalSpy commits(box, &st_spinbox::MouseUpEvent);
    QVERIFY(page.showActive());
    box->setValue(42);
    box->setFocus();
    auto* text = box->findChild<QLineEdit*>();
    // Selecting all and pressing Backspace empties the text, so the row "nothing", which types no
    // key, leaves it empty while the box still holds 42.
    text->selectAll();
    QTest::keyClick(text, Qt::Key_Backspace);
    QTest::keyClicks(text, typed);
    QCOMPARE(commits.count(), 0);

    page.other->setFocus();
    QCOMPARE(commits.count(), 1);
    QCOMPARE(commits.last().at(0).toInt(), committed);
    QCOMPARE(text->text(), textAfter);
}

// Return and the keypad's Enter are different key codes, so both are tried. The third row sends
// the key to the inner line edit instead of the control, giving nine rows in all.
void tst_CommitWidgets::returnCommitsATypedValueOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("toText");

    for (const char* kind : {"st_spinbox", "TimeSlotSpinBox", "TimeSlotTimeEdit"}) {
        QTest::addRow("%s: Return", kind) << QString(kind) << int(Qt::Key_Return) << false;
        QTest::addRow("%s: Enter", kind) << QString(kind) << int(Qt::Key_Enter) << false;
        QTest::addRow("%s: Return on its text", kind) << QString(kind) << int(Qt::Key_Return) << true;
    }
}

// Return or Enter confirms what was typed as leaving the control does; the focus loss that follows
// commits nothing more, unless the value changed again in between.
void tst_CommitWidgets::returnCommitsATypedValueOnce()
{
    QFETCH(QString, kind);
    QFETCH(int, key);
    QFETCH(bool, toText);

    Page page;
    Subject s = make(kind, page);
    QVERIFY(s.control && s.text);
    QVERIFY(page.showActive());
    s.setFromCode();
    s.control->setFocus();
    QVERIFY(s.control->hasFocus());

    // What is typed, and what each commit must then carry.
    QString first = "57", second = "12";
    // Both values must differ from what setFromCode shows and lie within the control's range, such
    // as -30 to 0 for the correction box.
    QVariantList firstCommit = {57}, secondCommit = {12};
    if (kind == "TimeSlotSpinBox") {
        first = "-12";
        second = "-3";
        firstCommit = {s8(-12), u8(4), u8(1)};
        secondCommit = {s8(-3), u8(4), u8(1)};
    } else if (kind == "TimeSlotTimeEdit") {
        first = "07"; // over the hours of 12:30:00
        second = "09";
        firstCommit = {u32(0x7F073000), u8(6)};
        secondCommit = {u32(0x7F093000), u8(6)};
    }
    // Replaces the old entry instead of adding to it. In the time editor only the hours are
    // selected, so 07 typed over 12:30:00 gives 07:30:00.
    auto type = [&](const QString& text) {
        if (auto* time = qobject_cast<QDateTimeEdit*>(s.control))
            time->setSelectedSection(QDateTimeEdit::HourSection);
        else
            static_cast<QAbstractSpinBox*>(s.control)->selectAll();
        QTest::keyClicks(s.control, text);
    };
    // Only the confirming key goes to the target. The typing always goes to the control itself.
    QWidget* target = toText ? s.text : s.control;

    type(first);
    QCOMPARE(s.commits->count(), 0);
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(s.commits->count(), 1);
    QCOMPARE(s.commits->last(), firstCommit);
    // A second Return with nothing changed in between adds no commit, and neither does the focus
    // loss after it, so the count stays at 1.
    QTest::keyClick(target, Qt::Key(key));
    page.other->setFocus();
    QVERIFY(page.other->hasFocus());
    QCOMPARE(s.commits->count(), 1);

    // Confirmed, then changed again: leaving commits the new value.
    s.control->setFocus();
    type(first);
    QTest::keyClick(target, Qt::Key(key));
    type(second);
    page.other->setFocus();
    // Confirming the first value again was the second commit, and leaving with the second value
    // typed is the third.
    QCOMPARE(s.commits->count(), 3);
    QCOMPARE(s.commits->at(1), firstCommit);
    QCOMPARE(s.commits->last(), secondCommit);

    // A release after Return commits as every release does.
    s.control->setFocus();
    QTest::keyClick(target, Qt::Key(key));
    QTest::mouseRelease(s.control, Qt::LeftButton, {}, QPoint(s.control->width() - 3, 3));
    // Return gave the fourth commit although the value had just been committed by the focus loss,
    // and the release gave the fifth. So only an earlier Return holds a later one back, not an
    // earlier focus loss.
    QCOMPARE(s.commits->count(), 5);
    QCOMPARE(s.commits->last(), secondCommit);

    // The program shows another value (a read-back) after a Return: typing the confirmed value
    // again and confirming it commits it again.
    type(first);
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(s.commits->count(), 6);
    s.setFromCode();
    type(first);
    QTest::keyClick(target, Qt::Key(key));
    // The value set from code added no commit of its own, yet it ended the earlier confirmation,
    // so the same typed value counts as new.
    QCOMPARE(s.commits->count(), 7);
    QCOMPARE(s.commits->last(), firstCommit);
}

void tst_CommitWidgets::sliderCommitsTheDraggedPositionBeforeHandlingTheRelease()
{
    // A value outside the range 1 to 60, so it shows that no commit has come yet. Both variables
    // are declared before the page because the lambda refers to them and closing the page may
    // still commit.
    int committed = -1;
    bool stillDown = false;
    Page page;
    auto* slider = page.add(new st_slider(&page));
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(1, 60);
    slider->setValue(30);
    // At 300 pixels the 59 steps take about 5 pixels each, so the drag of 80 pixels moves the
    // value by roughly 16 and stays clear of the maximum.
    slider->setMinimumWidth(300);
    QVERIFY(page.showActive());

    connect(slider, &st_slider::MouseUpEvent, this, [&committed, &stillDown, slider](int value) {
        committed = value;
        stillDown = slider->isSliderDown();
    });
    // The press must land on the handle. On the groove it would not start a drag, and
    // isSliderDown() would stay false.
    const QPoint grab = commitpage::handleCentre(slider);
    QTest::mousePress(slider, Qt::LeftButton, {}, grab);
    QVERIFY(slider->isSliderDown());
    commitpage::mouseMoveHeld(slider, grab + QPoint(80, 0));
    const int dragged = slider->value();
    QVERIFY(dragged > 30);
    QCOMPARE(committed, -1);

    QTest::mouseRelease(slider, Qt::LeftButton, {}, grab + QPoint(80, 0));
    QCOMPARE(committed, dragged);
    // The signal came while the slider still counted as held, so a slot reading isSliderDown() at
    // the commit sees true. Only afterwards does the normal release handling let go of the handle.
    QVERIFY(stillDown);
    QVERIFY(!slider->isSliderDown());
}

// A commit is due only if the new maximum forces the value down: 40 does, 50 and 80 do not. With 5
// the maximum falls below the minimum of 10, so the minimum goes down to 5 as well.
void tst_CommitWidgets::maxLimitBelowTheValueCommitsTheClampedValue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("newMax");
    QTest::addColumn<int>("commits");
    QTest::addColumn<int>("valueAfter");
    QTest::addColumn<int>("minimumAfter");

    // Range 10..100 at 50.
    for (const char* kind : {"st_spinbox", "st_slider"}) {
        QTest::addRow("%s: below the value", kind) << QString(kind) << 40 << 1 << 40 << 10;
        QTest::addRow("%s: at the value", kind) << QString(kind) << 50 << 0 << 50 << 10;
        QTest::addRow("%s: above the value", kind) << QString(kind) << 80 << 0 << 50 << 10;
        QTest::addRow("%s: below the minimum", kind) << QString(kind) << 5 << 1 << 5 << 5;
    }
}

// Turns the kind named in the row into a template argument, since the control's class must be
// known when compiling.
void tst_CommitWidgets::maxLimitBelowTheValueCommitsTheClampedValue()
{
    QFETCH(QString, kind);
    if (kind == "st_spinbox")
        checkMaxLimit<st_spinbox>();
    else
        checkMaxLimit<st_slider>();
}

// QFETCH reads the row now running, so it works in this helper as it does in the test. The control
// is never shown and has no focus, so the commits can come only from the new limit and the
// release.
template <class W> void tst_CommitWidgets::checkMaxLimit()
{
    QFETCH(int, newMax);
    QFETCH(int, commits);
    QFETCH(int, valueAfter);
    QFETCH(int, minimumAfter);

    // The second number is read inside the slot. For a limit of 40 the entry is (40, 50): the new
    // value is announced while the control still shows the old one.
    QList<QPair<int, int>> seen; // committed value, value shown at that moment
    W w;
    QCOMPARE(w.property("MaxLimit").toInt(), 99);
    w.setRange(10, 100);
    w.setValue(50);
    connect(&w, &W::MouseUpEvent, this, [&](int v) { seen << qMakePair(v, w.value()); });

    // setProperty() returns true only for a property the class declares, so this also checks that
    // MaxLimit can be set by name.
    QVERIFY(w.setProperty("MaxLimit", newMax));
    QCOMPARE(seen.count(), commits);
    if (commits)
        QCOMPARE(seen.last(), qMakePair(newMax, 50)); // committed before the clamp
    QCOMPARE(w.value(), valueAfter);
    QCOMPARE(w.property("MaxLimit").toInt(), newMax);
    QCOMPARE(w.maximum(), newMax);
    QCOMPARE(w.minimum(), minimumAfter);

    // The stored value followed the clamp: a release commits what is shown.
    QTest::mouseRelease(&w, Qt::LeftButton);
    QCOMPARE(seen.last().first, valueAfter);
}

// Checks the range the box sets up by itself, then that each step is announced at once through
// CorrectionChanged while MouseUpEvent waits for the focus to leave.
void tst_CommitWidgets::correctionBoxHoldsMinus30To0AndAnnouncesEveryChange()
{
    Page page;
    auto* box = page.add(new TimeSlotSpinBox(&page));
    box->setDay(6);
    box->setDisplayNr(2);
    QCOMPARE(box->minimum(), -30);
    QCOMPARE(box->maximum(), 0);
    QCOMPARE(box->singleStep(), 1);
    QCOMPARE(box->value(), 0);
    QCOMPARE(box->property("Day").toInt(), 6);
    QCOMPARE(box->property("DisplayNr").toInt(), 2);

    QSignalSpy changes(box, &TimeSlotSpinBox::CorrectionChanged);
    QSignalSpy commits(box, &TimeSlotSpinBox::MouseUpEvent);
    QVERIFY(page.showActive());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(0), (QVariantList{s8(-1), u8(6), u8(2)}));
    QCOMPARE(changes.at(1), (QVariantList{s8(-2), u8(6), u8(2)}));
    // From -2 the first two presses reach 0, and the third has no further effect.
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Up); // already at the top
    QCOMPARE(box->value(), 0);

    auto* text = box->findChild<QLineEdit*>();
    text->selectAll();
    QTest::keyClicks(text, "-45"); // the 5 would leave the range and is refused
    QCOMPARE(box->value(), -4);
    // Page Down takes ten steps, so the value goes -4, -14, -24 and then stops at -30. The fourth
    // press shows that it stays there.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(box, Qt::Key_PageDown);
    QCOMPARE(box->value(), -30);
    QCOMPARE(commits.count(), 0);
    page.other->setFocus();
    QCOMPARE(commits.count(), 1);
    QCOMPARE(commits.last(), (QVariantList{s8(-30), u8(6), u8(2)}));
    // QVariant compares integers of different types by value, so the comparison above would also
    // accept an int. This line fixes the type as a signed char.
    QCOMPARE(commits.last().at(0).userType(), int(QMetaType::SChar));
}

// Joins two sliders to two labels in all four combinations, with the indexes 4 and 5. Moving the
// first slider must change only the label with index 4.
void tst_CommitWidgets::eqSliderDrivesItsOwnLabelOnly()
{
    QStringList order; // outlives the page: closing it takes the focus and commits
    Page page;
    clsEqSlider* sliders[2];
    clsEqLabel* labels[2];
    for (int i = 0; i < 2; ++i) {
        sliders[i] = page.add(new clsEqSlider(&page));
        sliders[i]->setOrientation(Qt::Vertical);
        sliders[i]->setRange(-12, 12);
        labels[i] = page.add(new clsEqLabel(&page));
        labels[i]->setText("0");
        sliders[i]->setIndex(4 + i);
        labels[i]->setIndex(4 + i);
    }
    // Every label hears every slider, so a label must pick its own band.
    for (auto* s : sliders)
        for (auto* l : labels)
            QVERIFY(connect(s, SIGNAL(LevelChanged(int, int)), l, SLOT(setEqValue(int, int))));
    // Both signals write to the same list, so their order relative to each other can be checked.
    connect(sliders[0], &clsEqSlider::LevelChanged, this, [&](int v, int i) { order << QString("level %1 %2").arg(v).arg(i); });
    connect(sliders[0], &clsEqSlider::NewLevel, this, [&](int v, int i) { order << QString("commit %1 %2").arg(v).arg(i); });
    QVERIFY(page.showActive());

    sliders[0]->setFocus();
    // Seven steps down from 0 reach -7, with one level message for each and no commit among them.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(sliders[0], Qt::Key_Down);
    QCOMPARE(labels[0]->text(), QString("-7"));
    QCOMPARE(labels[1]->text(), QString("0"));
    QCOMPARE(order.count(), 7);
    QVERIFY(!order.join(',').contains("commit"));

    order.clear();
    QTest::mouseRelease(sliders[0], Qt::LeftButton);
    // A release announces the level once more and then commits it, although the value has not
    // changed.
    QCOMPARE(order, (QStringList{"level -7 4", "commit -7 4"}));
    QCOMPARE(labels[0]->text(), QString("-7"));
    QCOMPARE(labels[1]->text(), QString("0"));
}

// Neither object is given an index, so the label can show 5 only if their default indexes agree.
// Setting 0 on a slider already at 0, or 5 a second time, emits nothing.
void tst_CommitWidgets::eqSliderAtItsLevelAlreadyEmitsNothing()
{
    clsEqSlider slider;
    slider.setRange(-12, 12);
    clsEqLabel label;
    label.setText("0");
    QVERIFY(connect(&slider, SIGNAL(LevelChanged(int, int)), &label, SLOT(setEqValue(int, int))));
    QSignalSpy levels(&slider, &clsEqSlider::LevelChanged);
    QSignalSpy commits(&slider, &clsEqSlider::NewLevel);

    slider.setValue(0);
    QCOMPARE(levels.count(), 0);
    slider.setValue(5);
    slider.setValue(5);
    QCOMPARE(levels.count(), 1);
    QCOMPARE(label.text(), QString("5"));
    QCOMPARE(commits.count(), 0);
}

// The label under test has index 3, so the last row, with index 2, must leave its text alone.
void tst_CommitWidgets::eqLabelText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("lowest") << -12 << 3 << "-12";
    QTest::newRow("negative") << -3 << 3 << "-3";
    QTest::newRow("zero") << 0 << 3 << "0";
    QTest::newRow("positive, no plus sign") << 12 << 3 << "12";
    QTest::newRow("another band") << 7 << 2 << "20";
}

void tst_CommitWidgets::eqLabelText()
{
    QFETCH(int, value);
    QFETCH(int, index);
    QFETCH(QString, text);

    clsEqLabel label;
    // None of the rows would produce this text, so finding it afterwards means that the label
    // ignored the call.
    label.setText("20");
    QVERIFY(label.setProperty("Index", 3));
    // Calls the slot by its name and argument types, and returns false if no invokable method
    // matches them.
    QVERIFY(QMetaObject::invokeMethod(&label, "setEqValue", Q_ARG(int, value), Q_ARG(int, index)));
    QCOMPARE(label.text(), text);
}

void tst_CommitWidgets::mainWindowReachesTheControlsByNameAndSignature()
{
    MainWindowStandIn window;
    auto* leqBox = window.add(new st_spinbox(&window));
    // The object names have to be set before connectSlotsByName runs, because it looks at the
    // children as they are at that moment.
    leqBox->setObjectName("spinBoxLeq_1");
    auto* leqSlider = window.add(new st_slider(&window));
    leqSlider->setObjectName("horizontalSliderLeq_1");
    auto* grYe = window.add(new ThresholdSlider(&window));
    grYe->setObjectName("horizontalSliderGrYe_1");
    auto* correction = window.add(new TimeSlotSpinBox(&window));
    correction->setObjectName("spinBoxReduction_14");
    auto* start = window.add(new TimeSlotTimeEdit(&window));
    start->setObjectName("timeEditor_7");
    auto* eq = window.add(new clsEqSlider(&window));
    eq->setObjectName("EqSlider_5");
    eq->setRange(-12, 12);

    // As the form and the control set-up wire them. The equaliser slot is named like a by-name
    // slot but serves 31 sliders; it is connected by signature, and by name finds nothing.
    QTest::ignoreMessage(QtWarningMsg, "QMetaObject::connectSlotsByName: No matching signal for on_EqSlider_NewLevel(int,int)");
    QMetaObject::connectSlotsByName(&window);
    correction->setDay(4);
    correction->setDisplayNr(1);
    // The macros compare the signatures as text, so the types must be spelled as in the
    // declarations: signed char in place of int8_t would not match.
    QVERIFY(connect(correction, SIGNAL(MouseUpEvent(int8_t, uint8_t, uint8_t)), &window,
                    SLOT(TimeSlotCorrectionChanged(int8_t, uint8_t, uint8_t))));
    start->setDay(6);
    QVERIFY(connect(start, SIGNAL(MouseUpEvent(uint32_t, uint8_t)), &window,
                    SLOT(TimeSlotTimeStampChanged(uint32_t, uint8_t))));
    eq->setIndex(4);
    QVERIFY(connect(eq, SIGNAL(NewLevel(int, int)), &window, SLOT(on_EqSlider_NewLevel(int, int))));

    leqBox->setValue(17);
    leqSlider->setValue(23);
    grYe->setValueAndLimit(85, 84); // GrYeLimit false here: 84 is a lower bound
    correction->setValue(-12);
    start->setTimeStamp(0x00083000);
    eq->setValue(-7);
    // All six values were set after the connections were made, so an empty log shows that no
    // control reported a value set by the program.
    QVERIFY(window.calls.isEmpty());

    for (QWidget* w : QList<QWidget*>{leqBox, leqSlider, grYe, correction, start, eq})
        QTest::mouseRelease(w, Qt::LeftButton);
    // One entry for each release, in the order of the loop. A slot connected twice would show up
    // here as a repeated entry.
    QCOMPARE(window.calls, (QStringList{"spinBoxLeq_1 17", "horizontalSliderLeq_1 23", "horizontalSliderGrYe_1 85",
                                        "correction -12 4 1", "start 00083000 6", "eq -7 4"}));
}

// Provides main() with a QApplication, which widgets need. The moc output is included below
// because the classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(tst_CommitWidgets)
#include "tst_commitwidgets.moc"
