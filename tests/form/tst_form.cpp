// The main window's form as the main window meets it: every object it reaches by name with its
// class and the signals its slots are named after, the state setupUi leaves, re-texting without
// touching values, and the limits and design ranges of the fields.

#include "ui_mainwindow.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QGroupBox>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTranslator>
#include <QtTest>
#include <memory>

namespace {

// A main window with the generated form set up on it. The widgets become children of the window,
// which deletes them, while ui just holds pointers to them. window is declared first, so it exists
// before setupUi runs and outlives ui on destruction.
struct Form {
    QMainWindow window;
    Ui_MainWindow ui;
    Form() { ui.setupUi(&window); }
};

// Names that a series of numbered objects shares: prefix + 1 .. prefix + count.
QStringList numbered(const QString& prefix, int count, int first = 1)
{
    // The first argument shifts the series: numbered("x_", 2, 3) gives x_3 and x_4. A count of 0
    // gives an empty list.
    QStringList names;
    for (int i = first; i < first + count; ++i)
        names << prefix + QString::number(i);
    return names;
}

// Every object that the main window reaches by name, with its class.
QList<QPair<QString, QString>> namedObjects()
{
    // A list of pairs rather than a map keeps the order written here, and a name entered twice
    // shows up as two rows.
    QList<QPair<QString, QString>> table;
    // Files a whole group of names under one class. The class is the exact name the meta object
    // reports, so a widget swapped for a subclass with its own Q_OBJECT no longer matches its row.
    auto add = [&table](const QStringList& names, const char* cls) {
        for (const QString& name : names)
            table << qMakePair(name, QString::fromLatin1(cls));
    };
    add({"stackedWidgetMenu", "stackedWidgetControls"}, "QStackedWidget");
    add({"pageMenuConfiguration", "pageMenuLive", "pageMenuInformation", "pageMenuHome",
         "pageMenuHistory", "pageLiveDisplay", "pageConfiguration", "pageTimeSlots",
         "pageCircuitBreaker", "pageHistory", "pageCalibration", "pageFirmware",
         "pageInformation", "pageHome"},
        "QWidget");
    add({"pushButtonHome", "pushButtonLive", "pushButtonConfiguration", "pushButtonHistory",
         "pushButtonInformation"},
        "PushbuttonMenu");
    add({"radioButtonDisplays", "radioButtonTimeSlots", "radioButtonCircuitBreaker",
         "radioButtonCalibration", "radioButtonSystem"},
        "RadiobuttonMenu");
    add({"groupBox_2", "groupBoxNetwork", "groupBoxLanguage", "groupBoxDisplay_1",
         "groupBoxDisplay_2", "groupBoxDisplay_3", "groupBoxVuMeter", "groupBoxMicrophone",
         "groupBoxIllumination", "groupBoxTimeSlots", "groupBoxTime", "groupBoxCircuitBreaker",
         "groupBoxFirmware", "groupBoxPreAmp", "groupBoxMicSensitivity", "groupBoxSerialNumber",
         "groupBoxSerialNumberMic", "groupBoxTest", "groupBoxDeleteSamples", "groupBoxSettings",
         "groupBoxMicEq", "groupBoxService", "groupBoxGraph", "groupBoxSelectDate"},
        "QGroupBox");
    add({"comboBoxLanguage", "comboFilter_1", "comboFilter_2", "comboFilter_3",
         "comboBoxResponse_1", "comboBoxResponse_2", "comboBoxResponse_3", "comboBoxTheaterMode",
         "comboBoxSelectTimeSlot", "comboBoxSanction", "comboBoxDST"},
        "QComboBox");
    add({"horizontalSliderLeq_1", "horizontalSliderLeq_2", "horizontalSliderLeq_3",
         "horizontalSliderSanctionTime", "horizontalSliderSanctionDelay",
         "horizontalSliderMicrophoneCorrection", "horizontalSliderDisplayIllumination"},
        "st_slider");
    add({"spinBoxLeq_1", "spinBoxLeq_2", "spinBoxLeq_3", "spinBoxGrYe_1", "spinBoxGrYe_2",
         "spinBoxGrYe_3", "spinBoxGrYe_4", "spinBoxYeRd_1", "spinBoxYeRd_2", "spinBoxYeRd_3",
         "spinBoxYeRd_4", "spinBoxSanctionTime", "spinBoxSanctionDelay",
         "spinBoxMicrophoneCorrection", "spinBoxDisplayIllumination"},
        "st_spinbox");
    // Joins the two series into eight rows, GrYe_1 to GrYe_4 and then YeRd_1 to YeRd_4.
    add(numbered("horizontalSliderGrYe_", 4) + numbered("horizontalSliderYeRd_", 4),
        "ThresholdSlider");
    // The numbered series give 3 + 3 + 4 + 4 + 4 + 4 = 22 labels, and the list behind them adds
    // another 22.
    add(numbered("labelMaxLeq_", 3) + numbered("labelMinLeq_", 3) + numbered("labelMaxGrYe_", 4)
            + numbered("labelMinGrYe_", 4) + numbered("labelMaxYeRd_", 4)
            + numbered("labelMinYeRd_", 4)
            + QStringList{"labelMaxSanctionTime", "labelMinSanctionTime", "labelMaxSanctionDelay",
                          "labelMinSanctionDelay", "labelMaxMicrophoneCorrection",
                          "labelMinMicrophoneCorrection", "labelBrightnessMax",
                          "labelBrightnessMin", "labelConnectText", "labelConnectState",
                          "labelTopDisplayFilter", "labelBottomLeftDisplayFilter",
                          "labelBottomRightDisplayFilter", "labelTopLeq", "labelBottomLeftLeq",
                          "labelBottomRightLeq", "labelTopLeqSec", "labelTopLeqMin",
                          "labelBottomLeftLeqSec", "labelBottomLeftLeqMin",
                          "labelBottomRightLeqSec", "labelBottomRightLeqMin"},
        "QLabel");
    add({"lcdNumberTopDisplay", "lcdNumberBottomLeftDisplay", "lcdNumberBottomRightDisplay",
         "lcdDisplayTopLeq", "lcdDisplayBottomLeftLeq", "lcdDisplayBottomRightLeq"},
        "QLCDNumber");
    add({"progressBarVu", "progressBarFirmwareUpdate"}, "QProgressBar");
    add(numbered("EqSlider_", 31), "clsEqSlider");
    add(numbered("labelEqValue_", 31), "clsEqLabel");
    add(numbered("spinBoxReduction_", 21), "TimeSlotSpinBox");
    add(numbered("timeEditor_", 7), "TimeSlotTimeEdit");
    add({"checkBoxGraphDisplay1", "checkBoxGraphDisplay2", "checkBoxGraphDisplay3",
         "checkBoxGraphAvgAweighted", "checkBoxGraphAvgCweighted"},
        "checkBoxST");
    add({"checkBoxAutoAmbientLight"}, "QCheckBox");
    add({"customPlot"}, "QSoundPressureGraph");
    add({"dateEditSampleDate"}, "DatePicker");
    add({"lineEditBlValue", "lineEditAppValue", "lineEditHexFileName", "lineEditSerialNumber",
         "lineEditSetSerialNumber", "lineEditSerialNumberMic", "lineEditSetSerialNumberMic",
         "lineEditMacAddress", "lineEditIpAddress", "lineEditGatewayAddress", "lineEditSubnet",
         "lineEditDNS", "lineEditSanctionLevel", "lineEditDateValue", "lineEditTimeValue",
         "lineEditService"},
        "QLineEdit");
    // Names are looked up letter by letter, so pusbhButtonReboot must be spelled the same here, in
    // slotsByName and in the form.
    add({"pushButtonCmdDebug", "pusbhButtonReboot", "pushButtonLoadHexFile",
         "pushButtonUpdateFirmware", "pushButtonPreAmp", "pushButtonMicSensitivity",
         "pushButtonLedTest", "pushButtonSaveSerialNumber", "pushButtonSaveSerialNumberMic",
         "pushButtonDeleteSamples", "pushButtonServicePassword", "pushButtonRtc",
         "pushButtonDefaultTimeSlots", "pushButtonDefaultParameters", "pushButtonSaveSettings",
         "pushButtonLoadSettings", "pushButtonZarvoWebsite", "pushButtonPrintGraph",
         "pushButtonExportGraph"},
        "QPushButton");
    return table;
}

// The signal behind every slot that setupUi connects by name: "on_" + object + "_" + signal.
QStringList slotsByName()
{
    // connectSlotsByName just prints a warning at run time when a slot finds no matching object
    // and signal, and the slot then stays silent. Listing the slots here turns such a mismatch
    // into a failing row. The list comes to 3 * 4 + 4 * 4 + 17 + 20 = 65 slots.
    QStringList names;
    for (int n = 1; n <= 3; ++n) {
        names << QString("on_comboFilter_%1_currentIndexChanged(int)").arg(n)
              << QString("on_comboBoxResponse_%1_currentIndexChanged(int)").arg(n)
              << QString("on_spinBoxLeq_%1_MouseUpEvent(int)").arg(n)
              << QString("on_horizontalSliderLeq_%1_MouseUpEvent(int)").arg(n);
    }
    // The threshold sliders announce MouseEventUp, whereas the spin boxes beside them and the
    // st_slider objects announce MouseUpEvent. The two spellings are different signals and cannot
    // be exchanged.
    for (int n = 1; n <= 4; ++n) {
        names << QString("on_horizontalSliderGrYe_%1_MouseEventUp(int)").arg(n)
              << QString("on_spinBoxGrYe_%1_MouseUpEvent(int)").arg(n)
              << QString("on_horizontalSliderYeRd_%1_MouseEventUp(int)").arg(n)
              << QString("on_spinBoxYeRd_%1_MouseUpEvent(int)").arg(n);
    }
    // Argument types are written in normalized form, so a date passed by const reference appears
    // as plain QDate.
    names << "on_comboBoxSelectTimeSlot_currentIndexChanged(int)"
          << "on_checkBoxAutoAmbientLight_stateChanged(int)"
          << "on_horizontalSliderDisplayIllumination_MouseUpEvent(int)"
          << "on_spinBoxDisplayIllumination_MouseUpEvent(int)"
          << "on_horizontalSliderMicrophoneCorrection_MouseUpEvent(int)"
          << "on_spinBoxMicrophoneCorrection_MouseUpEvent(int)"
          << "on_horizontalSliderSanctionDelay_MouseUpEvent(int)"
          << "on_horizontalSliderSanctionTime_MouseUpEvent(int)"
          << "on_comboBoxSanction_currentIndexChanged(int)"
          << "on_spinBoxSanctionDelay_MouseUpEvent(int)"
          << "on_spinBoxSanctionTime_MouseUpEvent(int)"
          << "on_comboBoxDST_currentIndexChanged(int)"
          << "on_comboBoxTheaterMode_currentIndexChanged(int)"
          << "on_lineEditSetSerialNumber_editingFinished()"
          << "on_lineEditService_editingFinished()"
          << "on_lineEditSetSerialNumberMic_editingFinished()"
          << "on_dateEditSampleDate_userDateChanged(QDate)";
    // clicked() without an argument is a valid signature although the button signal carries a
    // checked flag: the flag has a default value, and Qt registers the shorter form as well.
    for (const char* button :
         {"pushButtonDefaultTimeSlots", "pushButtonDefaultParameters", "pushButtonZarvoWebsite",
          "pushButtonLedTest", "pushButtonPreAmp", "pushButtonMicSensitivity",
          "pushButtonSaveSerialNumber", "pushButtonDeleteSamples", "pushButtonRtc",
          "pushButtonCmdDebug", "pushButtonServicePassword", "pushButtonSaveSerialNumberMic",
          "pushButtonLoadSettings", "pushButtonSaveSettings", "pusbhButtonReboot",
          "pushButtonLoadHexFile", "pushButtonUpdateFirmware", "pushButtonHistory",
          "pushButtonPrintGraph", "pushButtonExportGraph"})
        names << QString("on_%1_clicked()").arg(button);
    return names;
}

// What retranslateUi must leave alone: values, ranges, pages and enabled states of every widget.
QStringList stateOf(const QMainWindow& window)
{
    // Produces one line of text per widget, so two states compare as string lists and a failure
    // points at the first differing entry. Texts, titles, suffixes and tool tips are left out,
    // because those are what a re-text may change.
    QStringList state;
    // The search goes through all levels and also returns helper widgets that Qt creates, such as
    // the line edit inside a spin box. The order follows the object tree, so two snapshots of the
    // same window line up entry by entry.
    const auto widgets = window.findChildren<QWidget*>();
    for (const QWidget* w : widgets) {
        // isHidden() reports the widget's own hidden flag, which works on a window that was never
        // shown; isVisible() would be false for everything there. isEnabled() does include the
        // parents, so disabling a group box changes the lines of its children too.
        QString line = w->objectName() + " " + w->metaObject()->className()
                       + QString(" enabled=%1 hidden=%2").arg(w->isEnabled()).arg(w->isHidden());
        // The casts below are independent tests rather than an else chain: a widget gets the
        // details of each base class it matches, and a plain widget keeps just the common part.
        if (auto* s = qobject_cast<const QAbstractSlider*>(w))
            line += QString(" range=%1..%2 value=%3").arg(s->minimum()).arg(s->maximum()).arg(s->value());
        if (auto* s = qobject_cast<const QSpinBox*>(w))
            line += QString(" range=%1..%2 value=%3").arg(s->minimum()).arg(s->maximum()).arg(s->value());
        // Covers date-only and time-only editors too, since both derive from QDateTimeEdit. The
        // display format is not recorded, because retranslateUi sets it from a translated text.
        if (auto* e = qobject_cast<const QDateTimeEdit*>(w))
            line += " value=" + e->dateTime().toString(Qt::ISODate) + " min="
                    + e->minimumDateTime().toString(Qt::ISODate) + " max="
                    + e->maximumDateTime().toString(Qt::ISODate);
        if (auto* p = qobject_cast<const QProgressBar*>(w))
            line += QString(" range=%1..%2 value=%3").arg(p->minimum()).arg(p->maximum()).arg(p->value());
        if (auto* l = qobject_cast<const QLCDNumber*>(w))
            line += QString(" value=%1 digits=%2").arg(l->value()).arg(l->digitCount());
        // Records the number of items and the selected index but not the item texts, which may
        // follow the language.
        if (auto* c = qobject_cast<const QComboBox*>(w))
            line += QString(" items=%1 current=%2").arg(c->count()).arg(c->currentIndex());
        if (auto* b = qobject_cast<const QAbstractButton*>(w))
            line += QString(" checked=%1").arg(b->isChecked());
        if (auto* s = qobject_cast<const QStackedWidget*>(w))
            line += QString(" page=%1").arg(s->currentIndex());
        // The text itself is omitted: the line edit inside a spin box also shows the suffix, and
        // the suffix is translated.
        if (auto* e = qobject_cast<const QLineEdit*>(w))
            line += QString(" max=%1 echo=%2 ro=%3").arg(e->maxLength()).arg(e->echoMode()).arg(e->isReadOnly());
        state << line;
    }
    return state;
}

// Every text of the context "MainWindow" comes back bracketed, so a text that retranslateUi
// sets shows it; the date format gets a format of its own.
class BracketTranslator : public QTranslator {
public:
    // A QTranslator without loaded data calls itself empty, and installTranslator then returns
    // false and sends no language change. This one makes its texts in code, so it has to say that
    // it has some.
    bool isEmpty() const override { return false; }
    // A null result tells Qt that this translator has no answer, so it asks the next one and
    // finally falls back to the source text.
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override
    {
        // Other contexts, Qt's own dialogs and widgets among them, stay untranslated. An empty
        // source is passed over as well, since "[]" would put visible text into labels that should
        // have none.
        if (qstrcmp(context, "MainWindow") != 0 || !source || !*source)
            return QString();
        // This text is interpreted as a date format, so the answer has to be a usable format that
        // differs from the source.
        if (qstrcmp(source, "dddd d MMMM yyyy") == 0)
            return QStringLiteral("d MMMM yyyy");
        // For example "Home" becomes "[Home]". Source texts reach a translator as UTF-8 bytes.
        return QStringLiteral("[%1]").arg(QString::fromUtf8(source));
    }
};

// Reading through the property system lets one loop check text, title, suffix and toolTip on
// unrelated classes. An unknown property yields an empty string, which cannot equal a bracketed
// text.
QString textOf(const QObject* o, const char* property)
{
    return o->property(property).toString();
}

} // namespace

// Qt Test runs the private slots in the order of declaration, with initTestCase first and
// cleanupTestCase last; a slot ending in _data fills the rows for the test it is named after.
// Tests that change or show the form build their own, except widgetPropertiesWritable, which
// writes to the shared one. designRanges reads two of the same widgets, so keep it declared ahead
// of that test.
class TestForm : public QObject {
    Q_OBJECT

private slots:
    // Widgets can only be created while a QApplication exists. QTEST_MAIN makes it before the
    // tests start, and cleanupTestCase deletes the form while it is still alive.
    void initTestCase() { shared.reset(new Form); }
    void cleanupTestCase() { shared.reset(); }
    void namedObjectsHaveTheirClass_data();
    void namedObjectsHaveTheirClass();
    void slotsByNameFindTheirSignal_data();
    void slotsByNameFindTheirSignal();
    void setupUiLeavesTheDesignState();
    void windowKeepsItsObjectName_data();
    void windowKeepsItsObjectName();
    void retranslateTouchesOnlyTexts();
    void fieldLimitsOfTheCalibrationPage_data();
    void fieldLimitsOfTheCalibrationPage();
    void designRanges_data();
    void designRanges();
    void framesKeepTheirSizes_data();
    void framesKeepTheirSizes();
    void widgetPropertiesWritable_data();
    void widgetPropertiesWritable();
    void timeSlotCorrectionsInTheFieldFont();

private:
    // One form for the tests that only look.
    std::unique_ptr<Form> shared;
};

void TestForm::namedObjectsHaveTheirClass_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    // The object name doubles as the row's tag, so a failure names the object and a single one can
    // be run from the command line.
    for (const auto& row : namedObjects())
        QTest::newRow(qPrintable(row.first)) << row.first << row.second;
}

void TestForm::namedObjectsHaveTheirClass()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    // Collects all matches instead of the first, so the size check catches a missing object as
    // well as a name used twice. With two objects of one name, findChild would silently settle for
    // one of them.
    const auto found = shared->window.findChildren<QWidget*>(name);
    // Must precede first(), which needs a non-empty list; a failed QCOMPARE leaves the function
    // here.
    QCOMPARE(found.size(), 1);
    QCOMPARE(QString::fromLatin1(found.first()->metaObject()->className()), className);
}

void TestForm::slotsByNameFindTheirSignal_data()
{
    QTest::addColumn<QString>("slot");
    for (const QString& slot : slotsByName())
        QTest::newRow(qPrintable(slot)) << slot;
}

void TestForm::slotsByNameFindTheirSignal()
{
    QFETCH(QString, slot);
    // on_<object>_<signal>(args): the object name may hold underscores, the signal holds none.
    const int open = slot.indexOf('(');
    // Searches backwards from the parenthesis, so underscores in the object name do no harm. In
    // "on_comboFilter_1_currentIndexChanged(int)" the parenthesis is at 36 and the cut at 16:
    // mid(3, 13) gives "comboFilter_1" and mid(17) gives "currentIndexChanged(int)".
    const int cut = slot.lastIndexOf('_', open);
    const QString object = slot.mid(3, cut - 3);
    // indexOfSignal compares signatures as strings, so spaces and const references have to be
    // normalized first.
    const QByteArray signal = QMetaObject::normalizedSignature(qPrintable(slot.mid(cut + 1)));
    const QObject* o = shared->window.findChild<QObject*>(object);
    QVERIFY2(o, qPrintable(object));
    // The lookup includes inherited signals and returns -1 when there is none. A method of that
    // name that is not a signal does not count.
    QVERIFY2(o->metaObject()->indexOfSignal(signal) >= 0, signal.constData());
}

void TestForm::setupUiLeavesTheDesignState()
{
    // A fresh form, so that what is checked comes from setupUi alone and not from another test's
    // changes.
    Form form;
    const Ui_MainWindow& ui = form.ui;
    QCOMPARE(ui.stackedWidgetMenu->currentIndex(), 0);
    // Index 5 is pageCalibration and menu index 0 is pageMenuConfiguration, by the page lists
    // below.
    QCOMPARE(ui.stackedWidgetControls->currentIndex(), 5);
    QVERIFY(ui.radioButtonDisplays->isChecked());
    QVERIFY(!ui.labelConnectState->isEnabled());
    QCOMPARE(ui.labelConnectText->text(), QString("NLM-K7 ????"));
    QVERIFY(!ui.pushButtonLoadHexFile->isDefault());
    QVERIFY(!ui.pushButtonLoadHexFile->autoDefault());
    QVERIFY(form.window.windowTitle().isEmpty());
    QCOMPARE(form.window.centralWidget(), ui.centralwidget);
    QCOMPARE(form.window.statusBar(), ui.statusBar);

    // The page numbers the main window switches by.
    const QStringList menuPages = {"pageMenuConfiguration", "pageMenuLive", "pageMenuInformation",
                                   "pageMenuHome", "pageMenuHistory"};
    // Comparing the count first catches a page added at the end, which the loop would not visit,
    // and keeps widget(i) from returning null inside it.
    QCOMPARE(ui.stackedWidgetMenu->count(), menuPages.size());
    for (int i = 0; i < menuPages.size(); ++i)
        QCOMPARE(ui.stackedWidgetMenu->widget(i)->objectName(), menuPages[i]);
    const QStringList controlPages = {"pageLiveDisplay", "pageConfiguration", "pageTimeSlots",
                                      "pageCircuitBreaker", "pageHistory", "pageCalibration",
                                      "pageFirmware", "pageInformation", "pageHome"};
    // The order of this list is the contract: moving a page in the form shifts the index of the
    // pages between its old and new place, and code that switches by number would then open the
    // wrong one.
    QCOMPARE(ui.stackedWidgetControls->count(), controlPages.size());
    for (int i = 0; i < controlPages.size(); ++i) {
        QWidget* page = ui.stackedWidgetControls->widget(i);
        QCOMPARE(page->objectName(), controlPages[i]);
        QCOMPARE(page->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
    QCOMPARE(ui.pageHome->findChildren<QWidget*>().size(), 0);
    // The graph lives in its group box, as the history page's layout made it.
    QCOMPARE(ui.customPlot->parentWidget(), ui.groupBoxGraph);
}

void TestForm::windowKeepsItsObjectName_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // setupUi gives the window a name only if it has none, so a name chosen by the caller
    // beforehand survives.
    QTest::newRow("unnamed") << QString() << QString("MainWindow");
    QTest::newRow("named") << QString("K7Window") << QString("K7Window");
}

void TestForm::windowKeepsItsObjectName()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QMainWindow window;
    // Has to come before setupUi, which looks at the name while it runs.
    window.setObjectName(before);
    Ui_MainWindow ui;
    ui.setupUi(&window);
    QCOMPARE(window.objectName(), after);
}

void TestForm::retranslateTouchesOnlyTexts()
{
    Form form;
    Ui_MainWindow& ui = form.ui;
    // A shown state other than the design one, so a re-text that resets anything is caught.
    ui.stackedWidgetMenu->setCurrentIndex(3);
    // Page 8 is pageHome and menu page 3 is pageMenuHome, while the form starts on 5 and 0.
    ui.stackedWidgetControls->setCurrentIndex(8);
    ui.radioButtonSystem->setChecked(true);
    ui.labelConnectState->setEnabled(true);
    ui.groupBoxFirmware->setEnabled(false);
    // Sets the explicit hidden flag that stateOf reads, even though this window is never shown.
    ui.groupBoxNetwork->hide();
    // The values set here and below differ from the design values and lie inside the design
    // ranges: -12 in -30..0, 4 in -12..12 and 77 in 50..130. A value outside would be clamped or
    // ignored and would test nothing.
    ui.spinBoxReduction_5->setValue(-12);
    ui.EqSlider_7->setValue(4);
    ui.progressBarVu->setValue(77);
    ui.lcdNumberTopDisplay->display(94);
    // The source list's current text is re-set to an empty text, which matches no item.
    ui.comboBoxSanction->addItems({"Display 1", "Display 2", "Display 3", "Disabled"});
    ui.comboBoxSanction->setCurrentIndex(3);
    // Taken after the last change and before the first re-text, so a later difference can only
    // come from what follows.
    const QStringList before = stateOf(form.window);

    // Lives on the stack, and its destructor takes it out of the application again. A check that
    // fails halfway through therefore does not leave bracketed texts behind for the next test.
    BracketTranslator translator;
    // Installing a translator does not rewrite texts already set on widgets. A plain QMainWindow
    // does not react to the language change by itself, hence the explicit retranslateUi calls.
    QCoreApplication::installTranslator(&translator);
    // Called twice so that a re-text which adds something on each call, such as combo box items,
    // is caught too.
    ui.retranslateUi(&form.window);
    ui.retranslateUi(&form.window);
    QCOMPARE(stateOf(form.window), before);

    // Texts that retranslateUi sets, in the installed language.
    const struct {
        // Each entry pairs a widget and property with its source text, without brackets. The
        // property differs by class: title for group boxes, suffix for spin boxes, text or toolTip
        // elsewhere.
        QObject* object;
        const char* property;
        const char* source;
    } translated[] = {
        {ui.labelConnectText, "text", "NLM-K7 ????"},
        {ui.pushButtonHome, "text", "Home"},
        {ui.labelConfiguration, "text", "Configuration"},
        {ui.radioButtonCircuitBreaker, "text", "Circuit Breaker"},
        {ui.groupBox_2, "title", "GroupBox"},
        {ui.pushButtonManual, "text", "User manual"},
        {ui.pushButtonExportGraph, "text", "Export"},
        {ui.labelTopLeq, "text", "Leq1"},
        {ui.labelBottomLeftLeqMin, "text", "min"},
        {ui.labelBottomLeftDisplayFilter, "text", "dB"},
        {ui.labelBottomRightDisplayFilter, "text", "dB"},
        {ui.groupBoxSelectDate, "title", "Select Date"},
        {ui.groupBoxGraph, "title", "Sample Data"},
        {ui.groupBoxZarvoInfo, "title", "Zarvo information"},
        {ui.groupBoxDisplay_1, "title", "Display 1"},
        {ui.labelGrYe_4, "text", "Green/Yellow Threshold"},
        {ui.spinBoxLeq_2, "suffix", "min"},
        {ui.spinBoxDisplayIllumination, "suffix", "%"},
        {ui.pushButtonDefaultTimeSlots, "toolTip", "Load default timeslot settings"},
        {ui.labelDay_7, "text", "Sunday"},
        {ui.lineEditSanctionLevel, "toolTip", "selected level"},
        {ui.spinBoxSanctionTime, "suffix", "s"},
        {ui.labelEqFreq_19, "text", "1k25"},
        {ui.pushButtonServicePassword, "text", "Unlock service mode"},
        {ui.pushButtonLoadHexFile, "toolTip", "Select a firmware (hex) file"},
        {ui.groupBoxLanguage, "title", "Language"},
    };
    // The brackets show that the text was fetched again through the translator: a text set once
    // and left alone would still read "Home" rather than "[Home]".
    for (const auto& t : translated)
        QCOMPARE(textOf(t.object, t.property), QString("[%1]").arg(t.source));
    QCOMPARE(ui.dateEditSampleDate->displayFormat(), QString("d MMMM yyyy"));
    // Checks for the opening bracket only, so the wording of this label can change without
    // touching the test.
    QVERIFY(ui.label_3->text().startsWith('['));

    // Fixed texts stay; labels without text keep their pictures and show no text.
    QCOMPARE(ui.labelTopDisplayFilter->text(), QString("dB"));
    QCOMPARE(ui.checkBoxGraphDisplay1->text(), QString("Display 1"));
    QCOMPARE(ui.checkBoxGraphAvgAweighted->text(), QString("Average A-weigthed"));
    QCOMPARE(ui.checkBoxGraphAvgCweighted->text(), QString("Average C-weighted"));
    for (QLabel* l : {ui.labelLogo, ui.labelBlueHeader, ui.labelConnectState})
        QVERIFY2(l->text().isEmpty(), qPrintable(l->objectName()));
    // A QLabel holds either a text or a picture, and setText drops the picture, even with an empty
    // text. An empty text alone would not reveal that, so the pictures are checked separately.
    QVERIFY(!ui.labelLogo->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!ui.labelBlueHeader->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(form.window.windowTitle().isEmpty());

    // The way back matters as well: with the translator gone, another re-text must bring back the
    // source texts and date format and still leave the recorded state unchanged.
    QCoreApplication::removeTranslator(&translator);
    ui.retranslateUi(&form.window);
    QCOMPARE(ui.labelConnectText->text(), QString("NLM-K7 ????"));
    QCOMPARE(ui.dateEditSampleDate->displayFormat(), QString("dddd d MMMM yyyy"));
    QCOMPARE(ui.labelEqFreq_19->text(), QString("1k25"));
    QCOMPARE(stateOf(form.window), before);
}

void TestForm::fieldLimitsOfTheCalibrationPage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("echo");
    // The echo mode is passed as int because the test column is declared as int.
    QTest::newRow("microphone serial") << "lineEditSetSerialNumberMic" << 6 << int(QLineEdit::Normal);
    QTest::newRow("unit serial") << "lineEditSetSerialNumber" << 6 << int(QLineEdit::Normal);
    QTest::newRow("service code") << "lineEditService" << 20 << int(QLineEdit::Password);
}

void TestForm::fieldLimitsOfTheCalibrationPage()
{
    QFETCH(QString, name);
    QFETCH(int, maxLength);
    QFETCH(int, echo);
    // Typing alters the field, so each row works on a form of its own.
    Form form;
    // Returns null if the name is missing or belongs to another class, so the check below must
    // come before the pointer is used.
    auto* edit = form.window.findChild<QLineEdit*>(name);
    QVERIFY(edit);
    // Accepts the field at any depth inside the page, for instance within a group box.
    QVERIFY(edit->parentWidget() && form.ui.pageCalibration->isAncestorOf(edit));
    QCOMPARE(edit->maxLength(), maxLength);
    QCOMPARE(int(edit->echoMode()), echo);
    QVERIFY(!edit->isReadOnly());
    // What the user types beyond the limit is not taken.
    edit->setFocus();
    // Types three characters too many: 9 keys for a limit of 6, or 23 for a limit of 20. QTest
    // sends the keys straight to the widget, so the window need not be shown.
    QTest::keyClicks(edit, QString(maxLength + 3, QChar('7')));
    // text() returns what was typed even in password mode, where only the display is masked, so
    // the length can be compared for all three fields.
    QCOMPARE(edit->text().size(), maxLength);
}

void TestForm::designRanges_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("orientation");
    // Qt::Horizontal is 1 and Qt::Vertical is 2, which leaves 0 free to mean that the widget has
    // no orientation to check.
    const int h = Qt::Horizontal, v = Qt::Vertical, none = 0;
    for (const QString& name : numbered("horizontalSliderGrYe_", 4))
        QTest::newRow(qPrintable(name)) << name << 30 << 110 << 82 << h;
    for (const QString& name : numbered("horizontalSliderYeRd_", 4))
        QTest::newRow(qPrintable(name)) << name << 70 << 130 << 85 << h;
    for (const char* name : {"horizontalSliderMicrophoneCorrection", "horizontalSliderSanctionDelay",
                             "horizontalSliderSanctionTime"})
        QTest::newRow(name) << QString(name) << 30 << 110 << 82 << h;
    QTest::newRow("spinBoxDisplayIllumination") << "spinBoxDisplayIllumination" << 10 << 100 << 10 << none;
    for (const QString& name : numbered("EqSlider_", 31))
        QTest::newRow(qPrintable(name)) << name << -12 << 12 << 0 << v;
    // The range ends at 0, so a correction can lower a level but not raise it, and the design
    // value sits at the upper end.
    for (const QString& name : numbered("spinBoxReduction_", 21))
        QTest::newRow(qPrintable(name)) << name << -30 << 0 << 0 << none;
    // This bar starts full, at its maximum of 130, unlike the firmware bar, which starts at its
    // minimum.
    QTest::newRow("progressBarVu") << "progressBarVu" << 50 << 130 << 130 << h;
    QTest::newRow("progressBarFirmwareUpdate") << "progressBarFirmwareUpdate" << 0 << 100 << 0 << h;
}

void TestForm::designRanges()
{
    QFETCH(QString, name);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, orientation);
    const QObject* o = shared->window.findChild<QObject*>(name);
    QVERIFY(o);
    // Sliders, spin boxes and progress bars share no base class with these getters, but all have
    // properties of these names, so one test serves them all.
    QCOMPARE(o->property("minimum").toInt(), minimum);
    QCOMPARE(o->property("maximum").toInt(), maximum);
    QCOMPARE(o->property("value").toInt(), value);
    // Skipped for the spin boxes, which have no orientation property.
    if (orientation)
        QCOMPARE(o->property("orientation").toInt(), orientation);
}

void TestForm::framesKeepTheirSizes_data()
{
    QTest::addColumn<QSize>("size");
    // The full HD row is wider than the design size but lower, 1080 against 1207, so it also tests
    // a window squeezed in height.
    QTest::newRow("design size") << QSize(1420, 1207);
    QTest::newRow("full HD") << QSize(1920, 1080);
    QTest::newRow("large") << QSize(2560, 1600);
}

void TestForm::framesKeepTheirSizes()
{
    QFETCH(QSize, size);
    Form form;
    form.window.resize(size);
    form.window.show();
    // Layouts are settled and sizes meaningful once the window is on screen; before that, widgets
    // can still have their default geometry.
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    const Ui_MainWindow& ui = form.ui;
    QVERIFY(ui.frameBorderLeft->width() >= 75);
    QVERIFY(ui.frameBorderRight->width() >= 75);
    QVERIFY(ui.frameBorderBottom->height() >= 40);
    // The control area has an upper limit as well, so on a window 1600 high it still stays within
    // 592 and the surplus goes elsewhere. The message prints the height actually found.
    QVERIFY2(ui.stackedWidgetControls->height() >= 500 && ui.stackedWidgetControls->height() <= 592,
             qPrintable(QString::number(ui.stackedWidgetControls->height())));
    // Everything of the window lies on the window.
    const QRect all = form.window.rect();
    // The list type is spelled out because the pointers have different classes, from which no
    // common type can be deduced. mapTo converts each widget's corner to window coordinates, as a
    // widget's own position is relative to its parent.
    for (QWidget* w : std::initializer_list<QWidget*>{ui.frameBorderBottom, ui.frameBorderRight, ui.stackedWidgetControls,
                       ui.stackedWidgetMenu, ui.labelConnectText})
        QVERIFY2(all.contains(QRect(w->mapTo(&form.window, QPoint(0, 0)), w->size())),
                 qPrintable(w->objectName()));
}

void TestForm::widgetPropertiesWritable_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QByteArray>("property");
    // A QVariant column lets signed and unsigned values share one table.
    QTest::addColumn<QVariant>("value");
    QTest::newRow("Limit") << "horizontalSliderGrYe_2" << QByteArray("Limit") << QVariant(84);
    QTest::newRow("Day") << "spinBoxReduction_20" << QByteArray("Day") << QVariant(6);
    QTest::newRow("DisplayNr") << "spinBoxReduction_20" << QByteArray("DisplayNr") << QVariant(1);
    QTest::newRow("time editor Day") << "timeEditor_4" << QByteArray("Day") << QVariant(3);
    // 12:30:00, 23:59:00 and 00:01:00 with bits outside the time digits set.
    QTest::newRow("TimeStamp") << "timeEditor_4" << QByteArray("TimeStamp") << QVariant(0x80123000u);
    // The low six hex digits read as the time, here 235900 for 23:59:00. The byte above them,
    // 0x40, lies outside the time and must still come back when the property is read.
    QTest::newRow("MaxTimeStamp") << "timeEditor_4" << QByteArray("MaxTimeStamp") << QVariant(0x40235900u);
    QTest::newRow("MinTimeStamp") << "timeEditor_4" << QByteArray("MinTimeStamp") << QVariant(0x01000100u);
}

// The properties declared with the fixed-width names work through Qt's property system.
void TestForm::widgetPropertiesWritable()
{
    QFETCH(QString, object);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QObject* o = shared->window.findChild<QObject*>(object);
    QVERIFY(o);
    // setProperty returns true only for a property declared in the class. For an unknown name it
    // stores a dynamic property and returns false, and the comparison below would then pass on
    // that alone.
    QVERIFY(o->setProperty(property, value));
    // Compared as unsigned, because 0x80123000 is 2148675584 and does not fit a signed 32-bit int.
    QCOMPARE(o->property(property).toUInt(), value.toUInt());
}

// The 21 corrections beside the time editors and day labels, in the same family and size.
void TestForm::timeSlotCorrectionsInTheFieldFont()
{
    Form form;
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window));
    // The page is not shown: its widgets take their style sheets when polished.
    form.ui.pageTimeSlots->ensurePolished();
    // Polishing again is harmless, as ensurePolished does nothing for a widget that is already
    // polished under the same class.
    for (QWidget* w : form.ui.pageTimeSlots->findChildren<QWidget*>())
        w->ensurePolished();
    // One day label serves as the reference for all 21 fields. Pinning its family to Arial makes
    // sure they do not agree merely by all falling back to the default font.
    const QFont day = form.ui.labelDay_1->font();
    QCOMPARE(day.family(), QStringLiteral("Arial"));
    for (const QString& name : numbered("spinBoxReduction_", 21)) {
        const QWidget* spin = form.window.findChild<QWidget*>(name);
        QVERIFY(spin);
        // family() gives the requested name, not the font the system picked for it, so the
        // comparison does not depend on Arial being installed.
        QCOMPARE(spin->font().family(), day.family());
        QCOMPARE(spin->font().pointSize(), day.pointSize());
        QCOMPARE(spin->font().pointSize(), form.ui.timeEditor_1->font().pointSize());
    }
}

// Provides main(): it creates the QApplication, then a TestForm, and runs its slots. The moc file
// is included below because a Q_OBJECT class defined in a .cpp needs its meta object code in the
// same unit.
QTEST_MAIN(TestForm)
#include "tst_form.moc"
