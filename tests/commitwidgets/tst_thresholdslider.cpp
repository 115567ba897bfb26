// The threshold slider with its partner spin box, joined as the control set-up joins them: the
// bound set from the partner threshold holds against the mouse and against the spin box, and the
// values from the unit's record are shown without a commit.

#include "commitwidgets/commitpage.h"
#include "commitwidgets/sliderhandle.h"
#include "widgets/st_spinbox.h"
#include "widgets/thresholdslider.h"

#include <QSignalSpy>
#include <memory>

using commitpage::Page;

namespace {

// A green/yellow (30..110, upper bound) or yellow/red (70..130, lower bound) pair on a page.
struct Pair {
    // Builds the pair in the state a freshly loaded form has: the box stands at its minimum and
    // the slider at its design value, so the two disagree until a first value reaches them. Ranges
    // and values are set before the connections, so that none of this set-up travels from one
    // widget to the other.
    explicit Pair(bool grYe)
    {
        const int min = grYe ? 30 : 70, max = grYe ? 110 : 130;
        box = page.add(new st_spinbox(&page));
        slider = page.add(new ThresholdSlider(&page));
        slider->setOrientation(Qt::Horizontal);
        slider->setMinimumWidth(300);
        // Both design values lie inside the ranges set below (82 in 30..110, 85 in 70..130), so
        // setRange leaves them where they are.
        slider->setValue(grYe ? 82 : 85); // the form's design value
        box->setRange(min, max);
        box->setValue(min);
        slider->setRange(min, max);
        slider->setProperty("GrYeLimit", grYe);
        // The two connections form a loop that ends by itself, because a Qt spin box or slider
        // given the value it already holds emits no valueChanged. An entry of 90 against a bound
        // of 84 goes to the slider, and 84 comes back to the box.
        QObject::connect(box, SIGNAL(valueChanged(int)), slider, SLOT(setValueFromSpinbox(int)));
        QObject::connect(slider, SIGNAL(valueChanged(int)), box, SLOT(setValue(int)));
        // The spies are made last, so their counts start at zero after the set-up.
        commits = std::make_unique<QSignalSpy>(slider, &ThresholdSlider::MouseEventUp);
        boxCommits = std::make_unique<QSignalSpy>(box, &st_spinbox::MouseUpEvent);
        thresholds = std::make_unique<QSignalSpy>(slider, &ThresholdSlider::ThresholdChanged);
    }

    // Replaces the whole entry key by key. The first digit alone is below either minimum (the 8 of
    // 84 against 30), so the spin box treats it as unfinished and reports only the complete
    // number.
    void type(const QString& text)
    {
        box->setFocus();
        auto* edit = box->findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    Page page;
    st_spinbox* box = nullptr;
    ThresholdSlider* slider = nullptr;
    // Declared after the page so that they are destroyed before it, while the widgets they watch
    // still exist as the page's children.
    std::unique_ptr<QSignalSpy> commits, boxCommits, thresholds;
};

} // namespace

// Each test builds its own Pair, so bounds, positions and signal counts never carry over from one
// row to the next.
class tst_ThresholdSlider : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { commitpage::initTestCase(); }

    void spinBoxEntryBeyondTheLimitIsPutBack_data();
    void spinBoxEntryBeyondTheLimitIsPutBack();
    void entryAtTheLimitIsTaken_data();
    void entryAtTheLimitIsTaken();
    void dragPastTheLimitStopsAtIt_data();
    void dragPastTheLimitStopsAtIt();
    void releaseWithoutMovementCommitsThePositionOnly();
    void limitWrittenBelowThePositionHoldsTheNextChange();
    void setValueAndLimit_data();
    void setValueAndLimit();
    void setValueAndLimitWithTheSameValueOnlyMovesTheBound();
};

void tst_ThresholdSlider::spinBoxEntryBeyondTheLimitIsPutBack_data()
{
    QTest::addColumn<bool>("grYe");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("limit"); // -1: no bound set yet
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("shown");

    QTest::newRow("green/yellow, typed above the limit") << true << 80 << 84 << "90" << 84;
    QTest::newRow("green/yellow, typed at the limit") << true << 80 << 84 << "84" << 84;
    QTest::newRow("green/yellow, typed below the limit") << true << 80 << 84 << "60" << 60;
    // The start equals the bound here: the step makes the box 85 while the slider already stands
    // at 84, so the box has to fall back although the slider has nowhere to move.
    QTest::newRow("green/yellow, stepped past the limit") << true << 84 << 84 << "<up>" << 84;
    QTest::newRow("yellow/red, typed below the limit") << false << 85 << 71 << "70" << 71;
    QTest::newRow("yellow/red, typed at the limit") << false << 85 << 71 << "71" << 71;
    QTest::newRow("yellow/red, typed above the limit") << false << 85 << 71 << "100" << 100;
    QTest::newRow("yellow/red, stepped past the limit") << false << 71 << 71 << "<down>" << 71;
    // Before the first record an upper bound of 0 holds the slider at its minimum.
    QTest::newRow("green/yellow without a bound yet") << true << -1 << -1 << "50" << 30;
}

void tst_ThresholdSlider::spinBoxEntryBeyondTheLimitIsPutBack()
{
    QFETCH(bool, grYe);
    QFETCH(int, start);
    QFETCH(int, limit);
    QFETCH(QString, entry);
    QFETCH(int, shown);

    Pair pair(grYe);
    QVERIFY(pair.page.showActive());
    // A row with -1 skips the call, since the cast to uint8_t would turn it into a bound of 255.
    if (limit >= 0)
        pair.slider->setValueAndLimit(uint8_t(start), uint8_t(limit));

    if (entry == "<up>" || entry == "<down>") {
        pair.box->setFocus();
        QTest::keyClick(pair.box, entry == "<up>" ? Qt::Key_Up : Qt::Key_Down);
    } else {
        pair.type(entry);
    }
    // Read while the box still has the focus: the correction has to come with the entry itself and
    // not wait for the field to be left.
    QCOMPARE(pair.slider->value(), shown);
    QCOMPARE(pair.box->value(), shown);
    QCOMPARE(pair.commits->count(), 0);
    QCOMPARE(pair.boxCommits->count(), 0);

    // What the main window hears from either partner.
    pair.page.other->setFocus();
    // Losing the focus is the box's commit. It must carry the corrected value, for example 84
    // after a typed 90.
    QCOMPARE(pair.boxCommits->count(), 1);
    QCOMPARE(pair.boxCommits->last().at(0).toInt(), shown);
    // A release without a press is enough for the slider to commit the position it holds.
    QTest::mouseRelease(pair.slider, Qt::LeftButton);
    QCOMPARE(pair.commits->count(), 1);
    QCOMPARE(pair.commits->last().at(0).toInt(), shown);
}

void tst_ThresholdSlider::entryAtTheLimitIsTaken_data()
{
    QTest::addColumn<bool>("grYe");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("limit");

    QTest::newRow("green/yellow up to its limit") << true << 80 << 85;
    QTest::newRow("yellow/red down to its limit") << false << 80 << 75;
}

// The bound itself is a threshold like any other: it is stored, so the next entry moves the slider
// away from it again.
void tst_ThresholdSlider::entryAtTheLimitIsTaken()
{
    QFETCH(bool, grYe);
    QFETCH(int, start);
    QFETCH(int, limit);

    Pair pair(grYe);
    QVERIFY(pair.page.showActive());
    pair.slider->setValueAndLimit(uint8_t(start), uint8_t(limit));
    // Counts from here on, so that only the two typed entries show up below.
    pair.thresholds->clear();

    pair.type(QString::number(limit));
    QCOMPARE(pair.slider->value(), limit);
    QCOMPARE(pair.box->value(), limit);
    // One report for one entry, although the value passes from the box to the slider and is
    // offered to the box again.
    QCOMPARE(pair.thresholds->count(), 1);
    QCOMPARE(pair.thresholds->last().at(0).toInt(), limit);

    pair.type(QString::number(start));
    QCOMPARE(pair.slider->value(), start);
    QCOMPARE(pair.box->value(), start);
    QCOMPARE(pair.thresholds->count(), 2);
    QCOMPARE(pair.thresholds->last().at(0).toInt(), start);

    // The commit carries the last entry, 80 in both rows, and not the bound that was held in
    // between.
    QTest::mouseRelease(pair.slider, Qt::LeftButton);
    QCOMPARE(pair.commits->count(), 1);
    QCOMPARE(pair.commits->last().at(0).toInt(), start);
}

void tst_ThresholdSlider::dragPastTheLimitStopsAtIt_data()
{
    QTest::addColumn<bool>("grYe");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("limit");

    // The far end of the groove is 70 here, one below the bound, so a slider that ignored the
    // bound would miss it by a single step. In the other row the end is 110 against a bound of 84.
    QTest::newRow("yellow/red dragged below its limit") << false << 85 << 71;
    QTest::newRow("green/yellow dragged above its limit") << true << 80 << 84;
}

void tst_ThresholdSlider::dragPastTheLimitStopsAtIt()
{
    QFETCH(bool, grYe);
    QFETCH(int, start);
    QFETCH(int, limit);

    Pair pair(grYe);
    QVERIFY(pair.page.showActive());
    pair.slider->setValueAndLimit(uint8_t(start), uint8_t(limit));

    // The handle itself has to be grabbed, because a press on the groove would make a QSlider step
    // by a page instead of starting a drag.
    const QPoint grab = commitpage::handleCentre(pair.slider);
    const QPoint end(grYe ? pair.slider->width() - 1 : 0, grab.y());
    QTest::mousePress(pair.slider, Qt::LeftButton, {}, grab);
    // Moves in quarters of the way. The fourth lands exactly on the end point, well past the
    // bound, and the earlier ones make it a drag rather than one jump.
    for (int step = 1; step <= 4; ++step)
        commitpage::mouseMoveHeld(pair.slider, grab + (end - grab) * step / 4);
    // Checked with the button still down: slider and box are already held at the bound, but
    // nothing is committed before the release.
    QCOMPARE(pair.slider->value(), limit);
    QCOMPARE(pair.box->value(), limit);
    QCOMPARE(pair.commits->count(), 0);

    QTest::mouseRelease(pair.slider, Qt::LeftButton, {}, end);
    QCOMPARE(pair.commits->count(), 1);
    QCOMPARE(pair.commits->last().at(0).toInt(), limit);
    QCOMPARE(pair.slider->value(), limit);
    QCOMPARE(pair.thresholds->last().at(0).toInt(), limit);
}

void tst_ThresholdSlider::releaseWithoutMovementCommitsThePositionOnly()
{
    Pair pair(true);
    // The slider stands at 82 from the set-up, so this call changes only the bound.
    pair.slider->setValueAndLimit(82, 90);
    QTest::mouseRelease(pair.slider, Qt::LeftButton);
    QCOMPARE(pair.commits->count(), 1);
    QCOMPARE(pair.commits->last().at(0).toInt(), 82);
    QCOMPARE(pair.thresholds->count(), 0);
}

// A bound written below the position, as a record holding the pair out of order writes it,
// leaves the slider where it stands. A release without movement changes nothing of the user's, so
// it holds nothing either; a change the user makes from there is held to the bound.
void tst_ThresholdSlider::limitWrittenBelowThePositionHoldsTheNextChange()
{
    Pair pair(true);
    QVERIFY(pair.page.showActive());
    pair.slider->setValueAndLimit(80, 84);
    QSignalSpy moves(pair.slider, &QSlider::valueChanged);

    // setProperty returns true only for a property declared in the class, so this also checks that
    // the name can be written from outside.
    QVERIFY(pair.slider->setProperty("Limit", 70));
    QCOMPARE(pair.slider->Limit(), uint8_t(70));
    QCOMPARE(pair.slider->value(), 80);
    QCOMPARE(pair.box->value(), 80);
    QCOMPARE(moves.count(), 0);

    QTest::mouseRelease(pair.slider, Qt::LeftButton);
    QCOMPARE(pair.slider->value(), 80);
    QCOMPARE(pair.box->value(), 80);
    // The release must not leave an edit marked as open, since the user changed nothing.
    QVERIFY(!pair.slider->EditPending());
    QCOMPARE(pair.thresholds->count(), 0);

    pair.box->setFocus();
    // The step asks for 81. That is above the bound of 70, so both partners drop to 70 and not
    // back to the 80 they came from.
    QTest::keyClick(pair.box, Qt::Key_Up);
    QCOMPARE(pair.slider->value(), 70);
    QCOMPARE(pair.box->value(), 70);
}

void tst_ThresholdSlider::setValueAndLimit_data()
{
    QTest::addColumn<bool>("grYe");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("shown");

    QTest::newRow("green/yellow within its limit") << true << 80 << 84 << 80;
    // The value is cut to the bound, from 90 to 84. For the lower bound below it is raised
    // instead, from 75 to 81.
    QTest::newRow("green/yellow beyond its limit") << true << 90 << 84 << 84;
    QTest::newRow("yellow/red beyond its limit") << false << 75 << 81 << 81;
    QTest::newRow("yellow/red within its limit") << false << 100 << 81 << 100;
    // The slider already stands at the form's 82: the spin box must still be told.
    QTest::newRow("green/yellow at the design value") << true << 82 << 90 << 82;
    QTest::newRow("green/yellow below the range") << true << 20 << 90 << 30;
}

void tst_ThresholdSlider::setValueAndLimit()
{
    QFETCH(bool, grYe);
    QFETCH(int, value);
    QFETCH(int, limit);
    QFETCH(int, shown);

    Pair pair(grYe);
    pair.slider->setValueAndLimit(uint8_t(value), uint8_t(limit));
    QCOMPARE(pair.slider->value(), shown);
    QCOMPARE(pair.box->value(), shown);
    // The bound is kept as it was given, even where it or the range has changed the value.
    QCOMPARE(pair.slider->Limit(), uint8_t(limit));
    QCOMPARE(pair.slider->property("Limit").toInt(), limit);
    QCOMPARE(pair.commits->count(), 0);
    QCOMPARE(pair.boxCommits->count(), 0);
}

void tst_ThresholdSlider::setValueAndLimitWithTheSameValueOnlyMovesTheBound()
{
    Pair pair(true);
    QVERIFY(pair.page.showActive());
    pair.slider->setValueAndLimit(80, 84);
    QSignalSpy moves(pair.slider, &QSlider::valueChanged);
    pair.thresholds->clear();

    // The new bound of 78 lies below the position, yet the slider stays at 80 because the value
    // given is the one it already holds. A different value would be cut to the bound, as in the
    // table above.
    pair.slider->setValueAndLimit(80, 78);
    QCOMPARE(pair.slider->value(), 80);
    QCOMPARE(pair.box->value(), 80);
    QCOMPARE(moves.count(), 0);
    QCOMPARE(pair.thresholds->count(), 0);
    QCOMPARE(pair.commits->count(), 0);

    pair.box->setFocus();
    // The step to 81 is the first change after the new bound, and it brings both partners down to
    // 78.
    QTest::keyClick(pair.box, Qt::Key_Up);
    QCOMPARE(pair.box->value(), 78);
    QCOMPARE(pair.slider->value(), 78);
}

QTEST_MAIN(tst_ThresholdSlider)
#include "tst_thresholdslider.moc"
