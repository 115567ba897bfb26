// Connection state and live display: which unit is there and in which mode, which groups may be
// used, and the unit's three displays, Leq values and LED bar from its live records.
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_widgets.h"

#include "link/capplication.h"
#include "link/cbootloader.h"
#include "widgets/uicontrols.h"

#include <QLCDNumber>

namespace {

const QString RedDigits = QStringLiteral("color:red;");
const QString OrangeDigits = QStringLiteral("color:darkorange;");
const QString OrangeDigitsDisplay3 = QStringLiteral("color:darkorange");
const QString GreenDigits = QStringLiteral("color:lime;");
const QString DarkDigits = QStringLiteral("color:black;");
const QString GoldLabel = QStringLiteral(
    "color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 gold , stop:1 #ffff7f);");
const QString GreyLabel = QStringLiteral(
    "color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgb(72, 72, 72), stop:1 black);");
const QString LeqOn = QStringLiteral("color: orangered");
const QString LeqOff = QStringLiteral("color: black");
const QString BarRed = QStringLiteral(
    "QProgressBar::chunk{background: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 red, stop:1 orangered);}");
const QString BarOrange = QStringLiteral(
    "QProgressBar::chunk {background: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 darkorange , stop:1 orange);}");
const QString BarGreen = QStringLiteral(
    "QProgressBar::chunk{background: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 limegreen, stop:1 rgb(150, 255, 144));}");
const QString BarDark = QStringLiteral(
    "QProgressBar::chunk{background: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 black, stop:1 rgb(72, 72, 72));}");

QString weightingText(uint8_t code)
{
    switch (code) {
    case Weighting::A:
        return QStringLiteral("dBA");
    case Weighting::C:
        return QStringLiteral("dBC");
    default:
        return QStringLiteral("dB");
    }
}

// Display 0..2, by its LevelState byte.
const QString& digitsStyle(uint8_t state, int display)
{
    if (state == LevelState::Red)
        return RedDigits;
    if (state == LevelState::Orange)
        return display == 2 ? OrangeDigitsDisplay3 : OrangeDigits;
    return GreenDigits;
}

const QString& barStyle(uint8_t state)
{
    if (state == LevelState::Red)
        return BarRed;
    if (state == LevelState::Orange)
        return BarOrange;
    return BarGreen;
}

// Setting a style sheet re-polishes the widget even when the text is the one it has; live records
// come twice a second and mostly repeat the colours of the last one.
void setStyleSheetIfNew(QWidget* widget, const QString& style)
{
    if (widget->styleSheet() != style)
        widget->setStyleSheet(style);
}

} // namespace

void MainWindow::USbConnectionChange(bool IsConnected)
{
    if (IsConnected) {
        SetConnectionText(true);
        ui->labelConnectState->setEnabled(true);
        if (Bootloader->Connected()) {
            ControlsSetDisabled(true);
            // So an update can be started with the unit in its bootloader.
            if (!Bootloader->UpdateRunning())
                ui->groupBoxFirmware->setEnabled(true);
        } else if (Application->Connected()) {
            ConnectSequence();
            ControlsSetDisabled(false);
        }
        return;
    }
    // What a burst of unknown messages left out is told now: no more can come from this unit.
    UnknownMessageLog.Flush();
    // One face of the unit goes while the other is already there, as in a restart into the
    // bootloader: nothing changes.
    if (Bootloader->Connected() || Application->Connected())
        return;
    SetConnectionText(false);
    ui->labelConnectState->setEnabled(false);
    ControlsSetDisabled(true);
    ClockDeviationHandled = false;
}

// Every display() of the live LCDs goes through here.
void MainWindow::ShowLcd(QLCDNumber* lcd, const ShownDigits& digits)
{
    const auto shown = LcdShown.constFind(lcd);
    if (shown != LcdShown.constEnd() && *shown == digits)
        return;
    if (digits.isText)
        lcd->display(digits.text);
    else
        lcd->display(digits.number);
    LcdShown.insert(lcd, digits);
}

// The unit of the Leq time follows the record's response, not the live record.
QString MainWindow::LeqTimeUnit(int display) const
{
    return K7param::response(K7paramWork, display) == ResponseMode::LeqSeconds ? tr("sec") : tr("min");
}

void MainWindow::SetConnectionText(bool connected)
{
    ui->labelConnectText->setText(connected ? QStringLiteral("NLM-K7: ") + tr("connected")
                                            : QStringLiteral("NLM-K7 ") + tr("disconnected"));
}

void MainWindow::ControlsSetDisabled(bool IsDisabled)
{
    ui->groupBoxDeleteSamples->setVisible(ServiceMode || CalMode);
    ui->groupBoxSerialNumber->setVisible(CalMode);
    ui->groupBoxPreAmp->setVisible(CalMode);
    ui->groupBoxMicEq->setVisible(CalMode);

    QWidget* const groups[] = {
        ui->groupBoxDisplay_1,     ui->groupBoxDisplay_2,       ui->groupBoxDisplay_3,
        ui->groupBoxVuMeter,       ui->groupBoxMicrophone,      ui->groupBoxIllumination,
        ui->groupBoxTimeSlots,     ui->groupBoxTime,            ui->groupBoxCircuitBreaker,
        ui->groupBoxFirmware,      ui->groupBoxPreAmp,          ui->groupBoxMicSensitivity,
        ui->groupBoxSerialNumber,  ui->groupBoxTest,            ui->groupBoxDeleteSamples,
        ui->groupBoxSettings,      ui->groupBoxMicEq,           ui->groupBoxService,
    };
    for (QWidget* group : groups)
        group->setDisabled(IsDisabled);

    // The history can be looked at whenever the unit runs its application.
    const bool historyDisabled = Application->Connected() ? false : IsDisabled;
    ui->groupBoxGraph->setDisabled(historyDisabled);
    ui->groupBoxSelectDate->setDisabled(historyDisabled);

    if (IsDisabled)
        BlankLiveDisplay();
}

void MainWindow::BlankLiveDisplay()
{
    if (Bootloader->Connected()) {
        ShowLcd(ui->lcdNumberTopDisplay, QStringLiteral("E3"));
        setStyleSheetIfNew(ui->lcdNumberTopDisplay, RedDigits);
    } else {
        ShowLcd(ui->lcdNumberTopDisplay, 0);
        setStyleSheetIfNew(ui->lcdNumberTopDisplay, DarkDigits);
    }
    DarkenLiveDisplays(false);
}

void MainWindow::ShowUnitError(uint8_t code)
{
    ui->groupBoxDeleteSamples->setVisible(code == 2 || ServiceMode || CalMode);
    ShowLcd(ui->lcdNumberTopDisplay, QStringLiteral("E%1").arg(code));
    setStyleSheetIfNew(ui->lcdNumberTopDisplay, RedDigits);
    DarkenLiveDisplays(true);
}

// Everything but the top level LCD, which the caller has already set.
void MainWindow::DarkenLiveDisplays(bool lamps)
{
    for (int d = 0; d < LiveData::Displays; ++d) {
        const LiveDisplayWidgets w = liveDisplay(ui, d);
        if (d > 0) {
            ShowLcd(w.level, 0);
            setStyleSheetIfNew(w.level, DarkDigits);
        }
        setStyleSheetIfNew(w.weighting, DarkDigits);
        w.weighting->setText(QStringLiteral("dB"));
        ShowLcd(w.leq, 0);
        setStyleSheetIfNew(w.leq, DarkDigits);
        setStyleSheetIfNew(w.leqCaption, DarkDigits);
        if (lamps) {
            setStyleSheetIfNew(w.secondsLamp, DarkDigits);
            setStyleSheetIfNew(w.minutesLamp, DarkDigits);
        }
    }
    ui->progressBarVu->setValue(ui->progressBarVu->maximum());
    setStyleSheetIfNew(ui->progressBarVu, BarDark);
}

void MainWindow::ShowLiveValues()
{
    const uint8_t* live = LiveValues;
    if (LiveData::errorFlag(live) == LiveData::ErrorFlagSet) {
        ShowUnitError(LiveData::errorCode(live));
        return;
    }

    ui->groupBoxDeleteSamples->setVisible(ServiceMode || CalMode);
    for (int d = 0; d < LiveData::Displays; ++d) {
        const LiveDisplayWidgets w = liveDisplay(ui, d);
        ShowLcd(w.level, int(LiveData::level(live, d)));
        setStyleSheetIfNew(w.level, digitsStyle(LiveData::levelState(live, d), d));
        w.weighting->setText(weightingText(LiveData::weighting(live, d)));
        setStyleSheetIfNew(w.weighting, GoldLabel);

        const uint8_t leqState = LiveData::leqState(live, d);
        const bool leqShown = leqState == ResponseMode::LeqSeconds || leqState == ResponseMode::LeqMinutes;
        setStyleSheetIfNew(w.leqCaption, leqShown ? GoldLabel : GreyLabel);
        setStyleSheetIfNew(w.secondsLamp, leqState == ResponseMode::LeqSeconds ? GoldLabel : GreyLabel);
        setStyleSheetIfNew(w.minutesLamp, leqState == ResponseMode::LeqMinutes ? GoldLabel : GreyLabel);
        setStyleSheetIfNew(w.leq, leqShown ? LeqOn : LeqOff);
        ShowLcd(w.leq, leqShown ? int(LiveData::leq(live, d)) : 0);
        const DisplaySettingsWidgets settings = displaySettings(ui, d);
        settings.leqSpinBox->setEnabled(leqShown);
        settings.leqSlider->setEnabled(leqShown);
    }

    // Never empty: a level at or below the bar's minimum shows one step above it.
    const int barLevel = LiveData::ledBarLevel(live);
    const int barMinimum = ui->progressBarVu->minimum();
    ui->progressBarVu->setValue(barLevel > barMinimum ? barLevel : barMinimum + 1);
    setStyleSheetIfNew(ui->progressBarVu, barStyle(LiveData::ledBarState(live)));

    for (int d = 0; d < K7param::Displays; ++d) {
        const DisplaySettingsWidgets settings = displaySettings(ui, d);
        const QString unit = LeqTimeUnit(d);
        // Setting a suffix rewrites the box's text, which would throw away what the user is typing.
        if (settings.leqSpinBox->suffix() != unit)
            settings.leqSpinBox->setSuffix(unit);
        UIControls::SetRangeLabels(settings.leqMax, settings.leqMin, 60, 1, QString(), unit);
    }
}
