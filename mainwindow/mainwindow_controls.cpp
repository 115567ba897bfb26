// Finishing the form for use: vocabularies, ranges, graph check boxes, the equaliser and time-slot
// wiring, the menu buttons and the start pages. Runs once, from the constructor.
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_widgets.h"

#include "mainwindow/paramrules.h"
#include "widgets/uicontrols.h"

#include <QString>

// The order of the steps matters: the graph slots are connected before their boxes are checked,
// ranges are set before values are read back from the boxes, and lists are filled before an entry
// is selected. The form's numbered widgets are gathered into tables, so that a widget's position
// in a table, not its name, decides which band, day or display it stands for. The member arrays
// filled here hold null pointers until then.
void MainWindow::InitControls()
{
    // The ranges are the unit's rules, which every record sent is held to.
    using namespace ParamRules;
    // Graph check boxes: connected before they are checked, so the graph sees the change.
    struct GraphBox {
        // A pointer to member lets one connect call serve every row, with the slot's signature
        // still checked by the compiler.
        checkBoxST* box;
        void (QSoundPressureGraph::*slot)(int);
        const char* style;
    };
    const GraphBox graphBoxes[] = {
        {ui->checkBoxGraphDisplay1, &QSoundPressureGraph::GraphDisplay1_Visible_Changed, "QCheckBox {color:#bd0202}"},
        {ui->checkBoxGraphDisplay2, &QSoundPressureGraph::GraphDisplay2_Visible_Changed, "QCheckBox {color:#089e00}"},
        {ui->checkBoxGraphDisplay3, &QSoundPressureGraph::GraphDisplay3_Visible_Changed, "QCheckBox {color:#00089e}"},
        {ui->checkBoxGraphAvgAweighted, &QSoundPressureGraph::GraphAvgAweighted_Visible_Changed, "QCheckBox {color:#ffaaaa}"},
        {ui->checkBoxGraphAvgCweighted, &QSoundPressureGraph::GraphAvgCweighted_Visible_Changed, "QCheckBox {color:#bb00bb}"},
    };
    for (const GraphBox& g : graphBoxes)
        connect(g.box, &QCheckBox::stateChanged, ui->customPlot, g.slot);
    // Checking is a loop of its own, so all five slots are connected before the first box changes.
    // stateChanged comes only on a real change: a box that is already checked calls no slot here.
    for (const GraphBox& g : graphBoxes)
        g.box->setCheckState(Qt::Checked);
    for (const GraphBox& g : graphBoxes)
        g.box->setStyleSheet(QString::fromLatin1(g.style));
    NameGraphCheckBoxes();
    // Just the three display graphs pass a new legend title on to their box. The two average
    // graphs have no such connection here.
    connect(ui->customPlot, &QSoundPressureGraph::Graph_1_NewLegendTitle, ui->checkBoxGraphDisplay1,
            &checkBoxST::NewLegendType);
    connect(ui->customPlot, &QSoundPressureGraph::Graph_2_NewLegendTitle, ui->checkBoxGraphDisplay2,
            &checkBoxST::NewLegendType);
    connect(ui->customPlot, &QSoundPressureGraph::Graph_3_NewLegendTitle, ui->checkBoxGraphDisplay3,
            &checkBoxST::NewLegendType);

    // Sign and unit symbol read the same in all languages, so they bypass tr. The units min and
    // sec below go through it and take the language installed at the time of this call.
    const QString plus = QStringLiteral("+");
    const QString dB = QStringLiteral("dB");
    // Until the unit's record sets a pair, its slider stands where its box does, not at the
    // form's design value: a press on the handle then commits nothing the user did not see.
    const auto setupPair = [&](const ThresholdWidgets& t) {
        // The maximum comes before the minimum, for the labels as well as for the limits. They are
        // told apart by position alone, so a swapped pair would still compile.
        UIControls::SetupGrYeRange(t.grYeSlider, t.grYeSpinBox, t.grYeMax, t.grYeMin, GreenYellow.max, GreenYellow.min, plus, dB);
        UIControls::SetupYeRdRange(t.yeRdSlider, t.yeRdSpinBox, t.yeRdMax, t.yeRdMin, YellowRed.max, YellowRed.min, plus, dB);
        // The box is read after its range is set, because a new range can move the value a box
        // holds: read earlier, the slider could be given a value the box no longer shows.
        t.grYeSlider->setValue(t.grYeSpinBox->value());
        t.yeRdSlider->setValue(t.yeRdSpinBox->value());
    };
    for (int d = 0; d < K7param::Displays; ++d) {
        const DisplaySettingsWidgets w = displaySettings(ui, d);
        UIControls::InitResponseCombo(w.response);
        UIControls::InitFilterCombo(w.filter);
        UIControls::SetupRange(w.leqSlider, w.leqSpinBox, w.leqMax, w.leqMin, LeqTime.max, LeqTime.min, QString(), tr("min"));
        setupPair(thresholds(ui, d));
    }
    // Pair 3 is the LED bar. It has thresholds but no response, filter or averaging time to set
    // up, so it stays out of the loop over the displays.
    setupPair(thresholds(ui, 3));

    UIControls::InitTheaterCombo(ui->comboBoxTheaterMode);

    // The order is the band number: EqSlider_1 is band 0 and EqSlider_31 is band 30. A row left
    // out at the end would still compile, but its entry would be null and the loop below would
    // call setIndex through it.
    clsEqSlider* const sliders[K7param::EqBands] = {
        ui->EqSlider_1, ui->EqSlider_2, ui->EqSlider_3, ui->EqSlider_4, ui->EqSlider_5,
        ui->EqSlider_6, ui->EqSlider_7, ui->EqSlider_8, ui->EqSlider_9, ui->EqSlider_10,
        ui->EqSlider_11, ui->EqSlider_12, ui->EqSlider_13, ui->EqSlider_14, ui->EqSlider_15,
        ui->EqSlider_16, ui->EqSlider_17, ui->EqSlider_18, ui->EqSlider_19, ui->EqSlider_20,
        ui->EqSlider_21, ui->EqSlider_22, ui->EqSlider_23, ui->EqSlider_24, ui->EqSlider_25,
        ui->EqSlider_26, ui->EqSlider_27, ui->EqSlider_28, ui->EqSlider_29, ui->EqSlider_30,
        ui->EqSlider_31};
    // Must keep the order of the sliders, since a slider and its label are paired by position
    // only.
    clsEqLabel* const labels[K7param::EqBands] = {
        ui->labelEqValue_1, ui->labelEqValue_2, ui->labelEqValue_3, ui->labelEqValue_4,
        ui->labelEqValue_5, ui->labelEqValue_6, ui->labelEqValue_7, ui->labelEqValue_8,
        ui->labelEqValue_9, ui->labelEqValue_10, ui->labelEqValue_11, ui->labelEqValue_12,
        ui->labelEqValue_13, ui->labelEqValue_14, ui->labelEqValue_15, ui->labelEqValue_16,
        ui->labelEqValue_17, ui->labelEqValue_18, ui->labelEqValue_19, ui->labelEqValue_20,
        ui->labelEqValue_21, ui->labelEqValue_22, ui->labelEqValue_23, ui->labelEqValue_24,
        ui->labelEqValue_25, ui->labelEqValue_26, ui->labelEqValue_27, ui->labelEqValue_28,
        ui->labelEqValue_29, ui->labelEqValue_30, ui->labelEqValue_31};
    for (int i = 0; i < K7param::EqBands; ++i) {
        EqSliders[i] = sliders[i];
        EqLabels[i] = labels[i];
        // One slot serves all the bands and learns from its index argument which one moved, so
        // each slider needs its own number before it can report a level.
        EqSliders[i]->setIndex(i);
        EqLabels[i]->setIndex(i);
        // The label follows its slider directly, without the window in between; the window listens
        // to the separate NewLevel signal.
        connect(EqSliders[i], &clsEqSlider::LevelChanged, EqLabels[i], &clsEqLabel::setEqValue);
        connect(EqSliders[i], &clsEqSlider::NewLevel, this, &MainWindow::on_EqSlider_NewLevel);
    }

    // Laid out day by day, with the three displays of a day side by side.
    TimeSlotSpinBox* const corrections[7 * K7param::Displays] = {
        ui->spinBoxReduction_1, ui->spinBoxReduction_2, ui->spinBoxReduction_3,
        ui->spinBoxReduction_4, ui->spinBoxReduction_5, ui->spinBoxReduction_6,
        ui->spinBoxReduction_7, ui->spinBoxReduction_8, ui->spinBoxReduction_9,
        ui->spinBoxReduction_10, ui->spinBoxReduction_11, ui->spinBoxReduction_12,
        ui->spinBoxReduction_13, ui->spinBoxReduction_14, ui->spinBoxReduction_15,
        ui->spinBoxReduction_16, ui->spinBoxReduction_17, ui->spinBoxReduction_18,
        ui->spinBoxReduction_19, ui->spinBoxReduction_20, ui->spinBoxReduction_21};
    TimeSlotTimeEdit* const starts[7] = {ui->timeEditor_1, ui->timeEditor_2, ui->timeEditor_3,
                                         ui->timeEditor_4, ui->timeEditor_5, ui->timeEditor_6,
                                         ui->timeEditor_7};
    for (int day = 0; day < 7; ++day) {
        for (int display = 0; display < K7param::Displays; ++display) {
            // For day 2 and display 1 this gives 2 * 3 + 1 = 7, the eighth entry, which is
            // spinBoxReduction_8.
            TimeSlotSpinBox* box = corrections[day * K7param::Displays + display];
            TimeSlotCorrection[day][display] = box;
            // Day and display number are what TimeSlotCorrectionChanged receives beside the value,
            // as all 21 boxes share that slot.
            box->setDay(uint8_t(day));
            box->setDisplayNr(uint8_t(display));
            connect(box, &TimeSlotSpinBox::MouseUpEvent, this, &MainWindow::TimeSlotCorrectionChanged);
        }
        // A day has one start time for all its displays, so the time editors carry a day but no
        // display number.
        TimeSlotStart[day] = starts[day];
        TimeSlotStart[day]->setDay(uint8_t(day));
        connect(TimeSlotStart[day], &TimeSlotTimeEdit::MouseUpEvent, this, &MainWindow::TimeSlotTimeStampChanged);
    }

    UIControls::InitTimeSlotCombo(ui->comboBoxSelectTimeSlot);
    ui->comboBoxSelectTimeSlot->setCurrentIndex(0);
    UIControls::InitDisplayCombo(ui->comboBoxSanction);
    // The constant is used as a row number, so the entries InitDisplayCombo adds must stand in the
    // order of SanctionSource.
    ui->comboBoxSanction->setCurrentIndex(SanctionSource::Disabled);
    UIControls::SetupRange(ui->horizontalSliderSanctionTime, ui->spinBoxSanctionTime, ui->labelMaxSanctionTime,
                           ui->labelMinSanctionTime, BreakerSeconds.max, BreakerSeconds.min, QString(), tr("sec"));
    UIControls::SetupRange(ui->horizontalSliderSanctionDelay, ui->spinBoxSanctionDelay, ui->labelMaxSanctionDelay,
                           ui->labelMinSanctionDelay, BreakerSeconds.max, BreakerSeconds.min, QString(), tr("sec"));
    UIControls::InitEnabledCombo(ui->comboBoxDST);
    UIControls::SetupRange(ui->horizontalSliderMicrophoneCorrection, ui->spinBoxMicrophoneCorrection,
                           ui->labelMaxMicrophoneCorrection, ui->labelMinMicrophoneCorrection, MicCorrection.max, MicCorrection.min, plus, dB);
    UIControls::SetupRange(ui->horizontalSliderDisplayIllumination, ui->spinBoxDisplayIllumination,
                           ui->labelBrightnessMax, ui->labelBrightnessMin, Illumination.max, Illumination.min, QString(),
                           QStringLiteral("%"));

    // Whatever page the form was designed on, the window opens at home, with nothing to edit yet.
    ShowPageMenu(MenuHome);
    // Menu and control pages are two separate stacks, and both have to be put on their home page
    // to agree.
    ui->stackedWidgetControls->setCurrentIndex(ControlHome);
    ControlsSetDisabled(true);

    // The Configuration button switches only the menu; ShowPageMenu picks the page from the
    // checked radio button.
    struct MenuButton {
        PushbuttonMenu* button;
        int menuIndex;
        int controlIndex; // -1: left unset, and its control page signal unconnected
    };
    // The two page numbers are independent and must not be derived from each other: Live is menu
    // page 1 with control page 0, Home is menu page 3 with control page 8.
    const MenuButton menuButtons[] = {
        {ui->pushButtonLive, MenuLive, ControlLiveDisplay},
        {ui->pushButtonConfiguration, MenuConfiguration, -1},
        {ui->pushButtonInformation, MenuInformation, ControlInformation},
        {ui->pushButtonHome, MenuHome, ControlHome},
        {ui->pushButtonHistory, MenuHistory, ControlHistory},
    };
    for (const MenuButton& m : menuButtons) {
        m.button->setMenuIndex(m.menuIndex);
        connect(m.button, &PushbuttonMenu::ShowMenuPage, this, &MainWindow::ShowPageMenu);
        if (m.controlIndex < 0)
            continue;
        m.button->setControlIndex(m.controlIndex);
        connect(m.button, &PushbuttonMenu::ShowMenuControlPage, this, &MainWindow::ShowPageMenuControl);
    }
    // These buttons change the control page and leave the menu where it is. Their five pages and
    // the four in the table above make up the nine values of ControlPage, so a new page needs a
    // row in one of the two tables to be reached from these buttons.
    const struct {
        RadiobuttonMenu* button;
        int controlIndex;
    } radioButtons[] = {
        {ui->radioButtonDisplays, ControlDisplays},
        {ui->radioButtonSystem, ControlSystem},
        {ui->radioButtonTimeSlots, ControlTimeSlots},
        {ui->radioButtonCircuitBreaker, ControlCircuitBreaker},
        {ui->radioButtonCalibration, ControlCalibration},
    };
    for (const auto& r : radioButtons) {
        r.button->setControlIndex(r.controlIndex);
        connect(r.button, &RadiobuttonMenu::ShowMenuControlPage, this, &MainWindow::ShowPageMenuControl);
    }
}
