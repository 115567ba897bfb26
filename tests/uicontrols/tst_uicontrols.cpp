// The combo vocabularies as the main window reads them (text and code of every item), their
// re-texting after a change of language, the range labels, and the joining of slider and spin box.

#include "widgets/thresholdslider.h"
#include "widgets/uicontrols.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTranslator>
#include <QtTest>

using ComboOp = void (*)(QComboBox*);
using LabelOp = void (*)(QLabel*, QLabel*, int, int, const QString&, const QString&);
using ThresholdSetup = void (*)(ThresholdSlider*, QSpinBox*, QLabel*, QLabel*, int, int,
                                const QString&, const QString&);
// QTest can only hold a value in a data column if its type is known to the meta-type system. The
// aliases above are needed because the macro would split a signature at its commas.
Q_DECLARE_METATYPE(ComboOp)
Q_DECLARE_METATYPE(LabelOp)
Q_DECLARE_METATYPE(ThresholdSetup)

namespace {

// Puts every source text of the context "UIControls" in brackets, so the result shows which
// pieces were looked up and where they were joined. Other contexts stay untranslated.
class BracketTranslator : public QTranslator {
public:
    // A QTranslator with no file loaded counts as empty. This one makes its messages in code, so
    // it has to say that it has some.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* = nullptr,
                      int = -1) const override
    {
        // A null string means "not found", so the lookup goes on and ends at the source text.
        if (qstrcmp(context, "UIControls") != 0)
            return QString();
        // Each lookup gets its own pair of brackets: a text joined from "Leq " and "sec" comes out
        // as "[Leq ][sec]", while a number appended after the lookup stays outside.
        return "[" + QString::fromUtf8(sourceText) + "]";
    }
};

QStringList texts(const QComboBox& combo)
{
    QStringList list;
    for (int i = 0; i < combo.count(); ++i)
        list << combo.itemText(i);
    return list;
}

QList<int> codes(const QComboBox& combo)
{
    // Reads the role that addItem() fills by default. An item without data would read as 0.
    QList<int> list;
    for (int i = 0; i < combo.count(); ++i)
        list << combo.itemData(i, Qt::UserRole).toInt();
    return list;
}

// The six vocabularies: English texts, texts under BracketTranslator, codes.
void addVocabularyRows()
{
    // The tests fetch these columns by name and type, so a renamed or retyped column must be
    // changed in every QFETCH that uses it.
    QTest::addColumn<ComboOp>("init");
    QTest::addColumn<ComboOp>("retranslate");
    QTest::addColumn<QStringList>("english");
    QTest::addColumn<QStringList>("bracketed");
    QTest::addColumn<QList<int>>("codes");
    // True if the init function clears the combo box before it fills it, false if it appends to
    // what is there.
    QTest::addColumn<bool>("emptiesFirst");

    // The cast gives the streamed value exactly the column's type, which QTest checks. Here index
    // and code run in opposite directions: index 0 carries code 1.
    QTest::newRow("enabled") << ComboOp(&UIControls::InitEnabledCombo)
                             << ComboOp(&UIControls::RetranslateEnabledCombo)
                             << QStringList{"Enabled", "Disabled"}
                             << QStringList{"[Enabled]", "[Disabled]"} << QList<int>{1, 0} << true;
    QTest::newRow("filter") << ComboOp(&UIControls::InitFilterCombo)
                            << ComboOp(&UIControls::RetranslateFilterCombo)
                            << QStringList{"A-weighted", "C-weighted", "Unweighted"}
                            << QStringList{"[A-weighted]", "[C-weighted]", "[Unweighted]"}
                            << QList<int>{0, 1, 2} << true;
    // These codes follow no order and have no relation to the row index, so a reader of the combo
    // box must take the item data, not the index.
    QTest::newRow("response") << ComboOp(&UIControls::InitResponseCombo)
                              << ComboOp(&UIControls::RetranslateResponseCombo)
                              << QStringList{"Slow", "Fast", "Leq sec", "Leq min"}
                              << QStringList{"[Slow]", "[Fast]", "[Leq ][sec]", "[Leq ][min]"}
                              << QList<int>{16, 10, 254, 255} << true;
    // Only "Time Slot" is looked up; the number is added behind it and is one more than the code,
    // so "Time Slot 1" carries 0.
    QTest::newRow("time slot") << ComboOp(&UIControls::InitTimeSlotCombo)
                               << ComboOp(&UIControls::RetranslateTimeSlotCombo)
                               << QStringList{"Time Slot 1", "Time Slot 2", "Time Slot 3"}
                               << QStringList{"[Time Slot] 1", "[Time Slot] 2", "[Time Slot] 3"}
                               << QList<int>{0, 1, 2} << false;
    // Colour and "Display" are two messages joined by a plain space, hence two pairs of brackets.
    // "Disabled" comes first, with code 0.
    QTest::newRow("theater") << ComboOp(&UIControls::InitTheaterCombo)
                             << ComboOp(&UIControls::RetranslateTheaterCombo)
                             << QStringList{"Disabled", "Orange Display", "Red Display"}
                             << QStringList{"[Disabled]", "[Orange] [Display]", "[Red] [Display]"}
                             << QList<int>{0, 1, 2} << true;
    // Here "Disabled" comes last, with code 3, and code 0 is a real display, the reverse of the
    // theater row.
    QTest::newRow("display") << ComboOp(&UIControls::InitDisplayCombo)
                             << ComboOp(&UIControls::RetranslateDisplayCombo)
                             << QStringList{"Display 1", "Display 2", "Display 3", "Disabled"}
                             << QStringList{"[Display] 1", "[Display] 2", "[Display] 3", "[Disabled]"}
                             << QList<int>{0, 1, 2, 3} << false;
}

} // namespace

// QTest runs the private slots in turn and calls a slot once for each row that its namesake ending
// in _data adds. Combo boxes, sliders and labels are local to a call, so no row sees the state
// another one left; only the translator is shared.
class UIControlsTest : public QObject {
    Q_OBJECT

private slots:
    void fillGivesTextsAndCodes_data() { addVocabularyRows(); }
    void fillGivesTextsAndCodes();
    void fillUsesTheInstalledTranslation_data() { addVocabularyRows(); }
    void fillUsesTheInstalledTranslation();
    void fillOnAFilledCombo_data() { addVocabularyRows(); }
    void fillOnAFilledCombo();
    void retextKeepsCodesAndCurrentIndex_data() { addVocabularyRows(); }
    void retextKeepsCodesAndCurrentIndex();
    void retextSkipsRowsTheComboLacks_data() { addVocabularyRows(); }
    void retextSkipsRowsTheComboLacks();
    void retextWithoutAnObjectOrCombo();

    void rangeLabels_data();
    void rangeLabels();

    void setupRangeJoinsSliderAndSpinBox_data();
    void setupRangeJoinsSliderAndSpinBox();
    void setupThresholdRange_data();
    void setupThresholdRange();

private:
    // Shared by the tests, each of which installs it and takes it out again, so that the tests
    // expecting English texts find no translator in place.
    BracketTranslator m_brackets;
};

void UIControlsTest::fillGivesTextsAndCodes()
{
    QFETCH(ComboOp, init);
    QFETCH(QStringList, english);
    QFETCH(QList<int>, codes);

    QComboBox combo;
    // The spy is set before the fill so that it catches the step from no current item to index 0.
    // qOverload picks the signal that carries an int.
    QSignalSpy indexChanges(&combo, qOverload<int>(&QComboBox::currentIndexChanged));
    init(&combo);

    QCOMPARE(texts(combo), english);
    // The fetched variable hides the helper of the same name; the leading :: reaches the function.
    QCOMPARE(::codes(combo), codes);
    // The first item appended becomes current; the fill chooses nothing else.
    QCOMPARE(combo.currentIndex(), 0);
    // Appending the later items leaves the current index alone, so a single signal is expected
    // however long the vocabulary is.
    QCOMPARE(indexChanges.count(), 1);
    QCOMPARE(indexChanges.at(0).at(0).toInt(), 0);
}

void UIControlsTest::fillUsesTheInstalledTranslation()
{
    QFETCH(ComboOp, init);
    QFETCH(QStringList, bracketed);
    QFETCH(QList<int>, codes);

    QCoreApplication::installTranslator(&m_brackets);
    QComboBox combo;
    init(&combo);
    // Taken out before the comparisons, because a failing QCOMPARE leaves the function at once and
    // would skip the removal.
    QCoreApplication::removeTranslator(&m_brackets);

    QCOMPARE(texts(combo), bracketed);
    QCOMPARE(::codes(combo), codes);
}

void UIControlsTest::fillOnAFilledCombo()
{
    QFETCH(ComboOp, init);
    QFETCH(QStringList, english);
    QFETCH(QList<int>, codes);
    QFETCH(bool, emptiesFirst);

    QComboBox combo;
    // The old texts and the codes 41 and 42 occur in no vocabulary, so leftovers can be told from
    // filled items.
    combo.addItem("old 1", 41);
    combo.addItem("old 2", 42);
    combo.setCurrentIndex(1);
    init(&combo);
    init(&combo);

    // After two fills a clearing function leaves one vocabulary, such as 2 items for "enabled". An
    // appending one leaves everything: for "time slot" 2 old items and twice 3 new ones, 8 in all.
    QStringList expectedTexts = english;
    QList<int> expectedCodes = codes;
    if (!emptiesFirst) {
        expectedTexts = QStringList{"old 1", "old 2"} + english + english;
        expectedCodes = QList<int>{41, 42} + codes + codes;
    }
    QCOMPARE(texts(combo), expectedTexts);
    QCOMPARE(::codes(combo), expectedCodes);
}

void UIControlsTest::retextKeepsCodesAndCurrentIndex()
{
    QFETCH(ComboOp, init);
    QFETCH(ComboOp, retranslate);
    QFETCH(QStringList, english);
    QFETCH(QStringList, bracketed);
    QFETCH(QList<int>, codes);

    QComboBox combo;
    init(&combo);
    // The last row is chosen because a fill leaves index 0 current; a re-texting that cleared and
    // refilled the box would lose this choice and show up below.
    const int last = combo.count() - 1;
    combo.setCurrentIndex(last);
    // Created after the choice above, so only signals caused by re-texting are counted.
    QSignalSpy indexChanges(&combo, qOverload<int>(&QComboBox::currentIndexChanged));

    QCoreApplication::installTranslator(&m_brackets);
    retranslate(&combo);
    QCoreApplication::removeTranslator(&m_brackets);

    QCOMPARE(texts(combo), bracketed);
    QCOMPARE(::codes(combo), codes);
    QCOMPARE(combo.currentIndex(), last);
    // A change of language must not look like a choice made by the user to whatever listens to
    // this signal.
    QCOMPARE(indexChanges.count(), 0);

    // And back to English, as a switch to a translation without messages does.
    retranslate(&combo);
    // With no translator installed the lookup returns the source text, so the same function also
    // restores English.
    QCOMPARE(texts(combo), english);
    QCOMPARE(combo.currentIndex(), last);
    QCOMPARE(indexChanges.count(), 0);
}

void UIControlsTest::retextSkipsRowsTheComboLacks()
{
    QFETCH(ComboOp, retranslate);
    QFETCH(QStringList, bracketed);

    QCoreApplication::installTranslator(&m_brackets);

    // Empty, as the combo boxes are when the stored language is applied at start.
    QComboBox empty;
    // Re-texting goes by row, so a missing row must be passed over and never created.
    retranslate(&empty);
    QCOMPARE(empty.count(), 0);

    // Only the first row present: it is re-texted, nothing is added.
    QComboBox shortCombo;
    // Code 7 belongs to no vocabulary. That it survives shows that only the text is written,
    // whatever the item's data.
    shortCombo.addItem("first", 7);
    retranslate(&shortCombo);
    QCOMPARE(texts(shortCombo), QStringList{bracketed.first()});
    QCOMPARE(::codes(shortCombo), QList<int>{7});

    QCoreApplication::removeTranslator(&m_brackets);
}

void UIControlsTest::retextWithoutAnObjectOrCombo()
{
    // The language switch runs before UIControls exists and may meet a form without the combo.
    UIControls::RetranslateResponseCombo(nullptr);
    // For the calls with null pointers there is nothing to compare: the test passes if they
    // return.
    UIControls::InitResponseCombo(nullptr);
    UIControls::SetRangeLabels(nullptr, nullptr, 1, 0, "+", "dB");
    QComboBox combo;
    UIControls::RetranslateDisplayCombo(&combo);
    QCOMPARE(combo.count(), 0);
}

void UIControlsTest::rangeLabels_data()
{
    QTest::addColumn<LabelOp>("op");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("min");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("minText");
    QTest::addColumn<QString>("maxText");

    // The same ten cases run through all three functions, 30 rows in all, since the label rules
    // must not differ between them.
    const struct {
        const char* name;
        LabelOp op;
    } ops[] = {
        {"range", &UIControls::SetRangeLabels},
        {"green/yellow", &UIControls::SetGrYeRangeLabels},
        {"yellow/red", &UIControls::SetYeRdRangeLabels},
    };
    for (const auto& o : ops) {
        // Builds row names such as "range: illumination". The reference return matters: the values
        // streamed behind the call must land in the row QTest keeps.
        auto row = [&](const char* what) -> QTestData& { return QTest::addRow("%s: %s", o.name, what); };
        // The numbers are streamed as max, min but the expected texts as min, max, so 60 and 1
        // give "1min" and "60min".
        row("Leq minutes") << o.op << 60 << 1 << "" << "min" << "1min" << "60min";
        row("sanction seconds") << o.op << 360 << 1 << "" << "sec" << "1sec" << "360sec";
        row("negative minimum drops the plus") << o.op << 12 << -12 << "+" << "dB" << "-12dB" << "+12dB";
        // Zero counts as not negative, so it keeps its prefix and reads "+0dB", where -12 in the
        // row before reads "-12dB".
        row("zero minimum keeps the plus") << o.op << 12 << 0 << "+" << "dB" << "+0dB" << "+12dB";
        row("illumination") << o.op << 100 << 10 << "" << "%" << "10%" << "100%";
        row("green/yellow thresholds") << o.op << 110 << 30 << "+" << "dB" << "+30dB" << "+110dB";
        row("yellow/red thresholds") << o.op << 130 << 70 << "+" << "dB" << "+70dB" << "+130dB";
        // Five digits show that no thousands separator is put in, as a locale-aware conversion
        // could do.
        row("no grouping") << o.op << 12345 << -2000 << "" << "" << "-2000" << "12345";
        // The rule holds for any prefix, not just the plus: "~" is dropped before -5 and kept
        // before 5. The suffix is appended as it is, with its space.
        row("other prefix") << o.op << 5 << -5 << "~" << " s" << "-5 s" << "~5 s";
        // The plus never stands before a minus sign, whichever label.
        row("negative maximum") << o.op << -1 << -10 << "+" << "dB" << "-10dB" << "-1dB";
    }
}

void UIControlsTest::rangeLabels()
{
    QFETCH(LabelOp, op);
    QFETCH(int, max);
    QFETCH(int, min);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(QString, minText);
    QFETCH(QString, maxText);

    // Both labels start with a text of their own, so one that is left unwritten fails the
    // comparison.
    QLabel maxLabel("form max");
    QLabel minLabel("form min");
    op(&maxLabel, &minLabel, max, min, prefix, suffix);
    QCOMPARE(minLabel.text(), minText);
    QCOMPARE(maxLabel.text(), maxText);
}

void UIControlsTest::setupRangeJoinsSliderAndSpinBox_data()
{
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("min");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("minText");
    QTest::addColumn<QString>("maxText");
    // Must lie in the range and differ from both min and min + 1; otherwise a setValue() in the
    // test would change nothing and the signal counts would not add up.
    QTest::addColumn<int>("moveTo");

    QTest::newRow("Leq") << 60 << 1 << "" << "min" << "1min" << "60min" << 37;
    QTest::newRow("microphone") << 12 << -12 << "+" << "dB" << "-12dB" << "+12dB" << -3;
    QTest::newRow("illumination") << 100 << 10 << "" << "%" << "10%" << "100%" << 100;
}

void UIControlsTest::setupRangeJoinsSliderAndSpinBox()
{
    QFETCH(int, max);
    QFETCH(int, min);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(QString, minText);
    QFETCH(QString, maxText);
    QFETCH(int, moveTo);

    QSlider slider;
    QSpinBox spinBox;
    // Range and value differ from what is set up later. In the "Leq" row 50 also fits the new
    // range of 1 to 60, so only a deliberate reset brings it to 1.
    slider.setRange(0, 200);
    slider.setValue(50);
    spinBox.setRange(0, 200);
    spinBox.setValue(50);
    QLabel maxLabel;
    QLabel minLabel;

    UIControls::SetupRange(&slider, &spinBox, &maxLabel, &minLabel, max, min, prefix, suffix);

    QCOMPARE(spinBox.minimum(), min);
    QCOMPARE(spinBox.maximum(), max);
    QCOMPARE(slider.minimum(), min);
    QCOMPARE(slider.maximum(), max);
    QCOMPARE(spinBox.value(), min);
    QCOMPARE(slider.value(), min);
    QCOMPARE(minLabel.text(), minText);
    QCOMPARE(maxLabel.text(), maxText);

    // The spies start after the set-up, whose own changes of value are not to be counted.
    QSignalSpy sliderChanges(&slider, &QSlider::valueChanged);
    QSignalSpy spinChanges(&spinBox, qOverload<int>(&QSpinBox::valueChanged));

    slider.setValue(moveTo);
    QCOMPARE(spinBox.value(), moveTo);
    // One signal from each side shows that the joining does not echo: the answering setValue()
    // meets an equal value and emits nothing.
    QCOMPARE(sliderChanges.count(), 1);
    QCOMPARE(spinChanges.count(), 1);

    spinBox.setValue(min + 1);
    QCOMPARE(slider.value(), min + 1);
    QCOMPARE(sliderChanges.count(), 2);
    QCOMPARE(spinChanges.count(), 2);

    // Beyond the range both stop at the end.
    spinBox.setValue(max + 50);
    // The spin box clamps first and passes on the clamped value: in the "Leq" row an entry of 110
    // becomes 60, and the slider receives 60.
    QCOMPARE(spinBox.value(), max);
    QCOMPARE(slider.value(), max);
}

void UIControlsTest::setupThresholdRange_data()
{
    QTest::addColumn<ThresholdSetup>("setup");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("min");
    // Tells which side the limit closes: true makes it the highest value allowed, false the
    // lowest.
    QTest::addColumn<bool>("upperBound");
    QTest::addColumn<int>("startPosition"); // the slider's value before the set-up
    // Where the new range alone puts the slider: 82 stays within 30 to 110, while 5 is raised to
    // 30.
    QTest::addColumn<int>("clampedPosition");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("allowed");
    QTest::addColumn<int>("refused");
    QTest::addColumn<QString>("minText");
    QTest::addColumn<QString>("maxText");

    // With an upper limit of 84, the entry 84 is still taken and 90 is held at 84.
    QTest::newRow("green/yellow") << ThresholdSetup(&UIControls::SetupGrYeRange) << 110 << 30 << true
                                  << 82 << 82 << 84 << 84 << 90 << "+30dB" << "+110dB";
    QTest::newRow("green/yellow below range")
        << ThresholdSetup(&UIControls::SetupGrYeRange) << 110 << 30 << true << 5 << 30 << 84 << 31
        << 85 << "+30dB" << "+110dB";
    // The limit of 71 works from below here, so 71 is taken and 70 refused, although 70 is the
    // minimum of the range itself.
    QTest::newRow("yellow/red") << ThresholdSetup(&UIControls::SetupYeRdRange) << 130 << 70 << false
                                << 85 << 85 << 71 << 71 << 70 << "+70dB" << "+130dB";
    QTest::newRow("yellow/red above range")
        << ThresholdSetup(&UIControls::SetupYeRdRange) << 130 << 70 << false << 200 << 130 << 90
        << 129 << 89 << "+70dB" << "+130dB";
}

void UIControlsTest::setupThresholdRange()
{
    QFETCH(ThresholdSetup, setup);
    QFETCH(int, max);
    QFETCH(int, min);
    QFETCH(bool, upperBound);
    QFETCH(int, startPosition);
    QFETCH(int, clampedPosition);
    QFETCH(int, limit);
    QFETCH(int, allowed);
    QFETCH(int, refused);
    QFETCH(QString, minText);
    QFETCH(QString, maxText);

    ThresholdSlider slider;
    // Wide enough to hold the start positions 5 and 200, so that it is the set-up that has to
    // clamp them.
    slider.setRange(0, 255);
    slider.setValue(startPosition);
    QSpinBox spinBox;
    spinBox.setRange(0, 255);
    // 99 lies within both threshold ranges, so finding the minimum afterwards proves a reset and
    // not a clamp.
    spinBox.setValue(99);
    QLabel maxLabel;
    QLabel minLabel;

    setup(&slider, &spinBox, &maxLabel, &minLabel, max, min, "+", "dB");

    QCOMPARE(spinBox.minimum(), min);
    QCOMPARE(spinBox.maximum(), max);
    QCOMPARE(spinBox.value(), min);
    QCOMPARE(slider.minimum(), min);
    QCOMPARE(slider.maximum(), max);
    // Unlike SetupRange, the threshold set-up does not send the slider to the minimum. Slider and
    // spin box may therefore differ, say 82 and 30, until a value is set through the slider.
    QCOMPARE(slider.value(), clampedPosition);
    QCOMPARE(slider.property("GrYeLimit").toBool(), upperBound);
    QCOMPARE(minLabel.text(), minText);
    QCOMPARE(maxLabel.text(), maxText);

    // The unit's value and bound reach the spin box through the slider.
    slider.setValueAndLimit(uint8_t(upperBound ? limit - 2 : limit + 2), uint8_t(limit));
    QCOMPARE(spinBox.value(), upperBound ? limit - 2 : limit + 2);

    // An entry within the bound (the bound itself included) moves the slider.
    spinBox.setValue(allowed);
    QCOMPARE(slider.value(), allowed);
    QCOMPARE(spinBox.value(), allowed);

    // An entry beyond it is refused: the slider stops at the bound and puts the spin box back.
    spinBox.setValue(refused);
    // In the first row the entry 90 ends as 84 on both sides; the spin box must not keep showing a
    // number the slider did not take.
    QCOMPARE(slider.value(), limit);
    QCOMPARE(spinBox.value(), limit);

    // Dragging the slider past the bound is held back the same way.
    slider.setValue(refused);
    QCOMPARE(slider.value(), limit);
    QCOMPARE(spinBox.value(), limit);
}

// Provides the application object that widgets need. The moc output is included below because a
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(UIControlsTest)
#include "tst_uicontrols.moc"
