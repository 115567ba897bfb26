#pragma once
// The program's only window and its controller: owns the form, both USB links and UIControls,
// holds the unit's records with their working and shadow copies, decodes every reply of the unit
// and writes changed records back. Its implementation is split by concern into the
// mainwindow_*.cpp files beside this one.

#include "link/cloglimiter.h"
#include "mainwindow/paramchanges.h"
#include "protocol/records.h"

#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QHash>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTranslator>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class Ui_MainWindow;
class cApplication;
class cBootloader;
class UIControls;
class TimeSlotSpinBox;
class TimeSlotTimeEdit;
class clsEqSlider;
class clsEqLabel;
class QPrinter;
class QCloseEvent;
class QShowEvent;
class QLCDNumber;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Pages of stackedWidgetMenu.
    enum MenuPage { MenuConfiguration = 0, MenuLive = 1, MenuInformation = 2, MenuHome = 3, MenuHistory = 4 };
    // Pages of stackedWidgetControls.
    enum ControlPage {
        ControlLiveDisplay = 0,
        ControlDisplays = 1,
        ControlTimeSlots = 2,
        ControlCircuitBreaker = 3,
        ControlHistory = 4,
        ControlCalibration = 5,
        ControlSystem = 6,
        ControlInformation = 7,
        ControlHome = 8,
    };

    // How long closing the window may wait for a changed record to reach the unit.
    static constexpr int CloseWriteBackMs = 2000;
    // How long a record asked for may stay away before it is asked again: well beyond the link's
    // give-up time for a record read, so that a unit which loses the record and does not
    // acknowledge the request holds the link a fifth of the time at most.
    static constexpr int AskAgainMs = 10000;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Writes a change not yet sent before the window goes.
    void closeEvent(QCloseEvent* event) override;

private slots:
    // ---- Pages.
    void ShowPageMenu(int index);
    void ShowPageMenuControl(int index);

    // ---- Connection, replies, periodic work.
    void USbConnectionChange(bool IsConnected);
    void UsbProcessMsg(uint Cmd, uint8_t* pData, uint size);
    void TimerTimeOut();
    void ControlsSetDisabled(bool IsDisabled);

    // ---- Firmware.
    void UpdateStarted();
    void UpdateFinished();
    void on_pusbhButtonReboot_clicked();
    void on_pushButtonLoadHexFile_clicked();
    void on_pushButtonUpdateFirmware_clicked();

    // ---- Time slots.
    void TimeSlotCorrectionChanged(int8_t correction, uint8_t day, uint8_t displaynr);
    void TimeSlotTimeStampChanged(uint32_t timestamp, uint8_t day);
    uint32_t CorrectTimeStamp(uint32_t aTime, int32_t Correction);
    void on_comboBoxSelectTimeSlot_currentIndexChanged(int index);
    void on_pushButtonDefaultTimeSlots_clicked();

    // ---- History, print and export.
    void renderPlot(QPrinter* printer);
    void on_pushButtonHistory_clicked();
    void on_pushButtonPrintGraph_clicked();
    void on_pushButtonExportGraph_clicked();
    void on_dateEditSampleDate_userDateChanged(const QDate& date);

    // ---- Language.
    void LanguageChanged(int index);

    // ---- Displays and thresholds.
    void on_comboFilter_1_currentIndexChanged(int index);
    void on_comboFilter_2_currentIndexChanged(int index);
    void on_comboFilter_3_currentIndexChanged(int index);
    void on_spinBoxLeq_1_MouseUpEvent(int value);
    void on_spinBoxLeq_2_MouseUpEvent(int value);
    void on_spinBoxLeq_3_MouseUpEvent(int value);
    void on_horizontalSliderLeq_1_MouseUpEvent(int value);
    void on_horizontalSliderLeq_2_MouseUpEvent(int value);
    void on_horizontalSliderLeq_3_MouseUpEvent(int value);
    void on_comboBoxResponse_1_currentIndexChanged(int index);
    void on_comboBoxResponse_2_currentIndexChanged(int index);
    void on_comboBoxResponse_3_currentIndexChanged(int index);
    void on_horizontalSliderGrYe_1_MouseEventUp(int NewValue);
    void on_spinBoxGrYe_1_MouseUpEvent(int NewValue);
    void on_horizontalSliderYeRd_1_MouseEventUp(int NewValue);
    void on_spinBoxYeRd_1_MouseUpEvent(int NewValue);
    void on_horizontalSliderGrYe_2_MouseEventUp(int NewValue);
    void on_spinBoxGrYe_2_MouseUpEvent(int NewValue);
    void on_horizontalSliderYeRd_2_MouseEventUp(int NewValue);
    void on_spinBoxYeRd_2_MouseUpEvent(int NewValue);
    void on_horizontalSliderGrYe_3_MouseEventUp(int NewValue);
    void on_spinBoxGrYe_3_MouseUpEvent(int NewValue);
    void on_horizontalSliderYeRd_3_MouseEventUp(int NewValue);
    void on_spinBoxYeRd_3_MouseUpEvent(int NewValue);
    void on_horizontalSliderGrYe_4_MouseEventUp(int NewValue);
    void on_spinBoxGrYe_4_MouseUpEvent(int NewValue);
    void on_horizontalSliderYeRd_4_MouseEventUp(int NewValue);
    void on_spinBoxYeRd_4_MouseUpEvent(int NewValue);

    // ---- Circuit breaker, illumination, theater, summer time, microphone.
    void on_checkBoxAutoAmbientLight_stateChanged(int state);
    void on_horizontalSliderDisplayIllumination_MouseUpEvent(int value);
    void on_spinBoxDisplayIllumination_MouseUpEvent(int value);
    void on_horizontalSliderMicrophoneCorrection_MouseUpEvent(int value);
    void on_spinBoxMicrophoneCorrection_MouseUpEvent(int value);
    void on_horizontalSliderSanctionDelay_MouseUpEvent(int value);
    void on_horizontalSliderSanctionTime_MouseUpEvent(int value);
    void on_comboBoxSanction_currentIndexChanged(int index);
    void on_spinBoxSanctionDelay_MouseUpEvent(int value);
    void on_spinBoxSanctionTime_MouseUpEvent(int value);
    void on_comboBoxDST_currentIndexChanged(int index);
    void on_comboBoxTheaterMode_currentIndexChanged(int index);
    void on_pushButtonDefaultParameters_clicked();

    // ---- Clock, calibration, service mode, identity.
    void on_pushButtonZarvoWebsite_clicked();
    void on_pushButtonManual_clicked();
    void on_pushButtonLedTest_clicked();
    void on_pushButtonPreAmp_clicked();
    void on_pushButtonMicSensitivity_clicked();
    void on_pushButtonSaveSerialNumber_clicked();
    void on_lineEditSetSerialNumber_editingFinished();
    void on_pushButtonDeleteSamples_clicked();
    void on_pushButtonRtc_clicked();
    void on_pushButtonCmdDebug_clicked();
    void on_lineEditService_editingFinished();
    void on_pushButtonServicePassword_clicked();
    void on_pushButtonSaveSerialNumberMic_clicked();
    void on_lineEditSetSerialNumberMic_editingFinished();

    // ---- Settings backup file.
    void on_pushButtonLoadSettings_clicked();
    void on_pushButtonSaveSettings_clicked();

private:
    // Tests reach the links through it, to drive their poll ticks.
    friend class MainWindowProbe;

    // Not a slot: no form object bears the name, so connect-by-name must not look for one.
    void on_EqSlider_NewLevel(int NewValue, int index);

    void InitControls();
    void ScrollFormOnSmallScreens();
    void NameGraphCheckBoxes();
    void SetConnectionText(bool connected);
    void FillLanguageList();
    void ReadIniSettings();
    void WriteIniSettings();

    void ConnectSequence();
    // The control the user is entering a value into and has not left, with its partner: a record
    // that comes meanwhile leaves both as they are.
    struct EditInProgress {
        QWidget* control = nullptr;
        const QWidget* partner = nullptr;
        bool keeps(const QWidget* w) const { return control && (w == control || w == partner); }
        // Kept, w (the control or its partner) would have shown value: the user's edit is now
        // measured against it, so a step back to what showed before the record is a change.
        bool keptOver(const QWidget* w, int64_t value) const;
    };
    void RefreshControls();
    void ShowLiveValues();
    void ShowUnitError(uint8_t code);
    void BlankLiveDisplay();
    void DarkenLiveDisplays(bool lamps);
    struct ShownDigits;
    void ShowLcd(QLCDNumber* lcd, const ShownDigits& digits);
    QString LeqTimeUnit(int display) const;
    void SyncTick();
    bool ParamsDiffer() const;
    bool InfoDiffers() const;
    // True when it asked again.
    bool AskAgainIfLost(bool received, uint8_t command, int& waitCalls, const char* record);

    // ---- The parameter record's intake: every record the unit sends, every change of the user's.
    // Where the record stands with the unit.
    enum class Intake {
        AwaitingRecord, // connected, the unit's first record not yet in
        InStep,         // the shadow holds the unit's record
        ReadBackDue,    // a write is out, its read-back due; the shadow holds what was sent
        ResetRecordDue, // a factory reset asked for, its record due: nothing is written meanwhile
    };
    // The user changes the working copy: set writes the fields, which become changes of the user's.
    void Change(const std::function<void(uint8_t*)>& set);
    // Whether the control whose commit slot runs was changed by the user: a release or focus loss
    // on a control left as it was is none.
    bool CommitIsTheUsers() const;
    // A change the unit holds already has reached it: a record that comes later stands over it.
    void ForgetWhatTheUnitHolds();
    // Every record of the unit: the record, with the user's changes not yet sent laid over it.
    void TakeParameterRecord(const uint8_t* record);
    // The working copy made anew from the shadow and the user's changes, held to the rules and shown.
    void ShowRecordWithChanges();
    // Lays the user's changes over the working copy and holds them to the unit's rules (logging
    // what was held); true if the working copy changed.
    bool KeepUnitRules();
    void FactoryResetAnswered(bool done);
    // Resets whose answer the link no longer waits for are taken as carried out.
    void GiveUpLostResetAnswers();
    void AskResetRecord();
    // A restore of what the unit holds sends nothing, so no read-back would show it over an edit
    // it undid: the unit's record, asked for now, does.
    void ShowRestoreThatSendsNothing();
    // Parameter records asked for and still on their way: awaited, or given up and maybe late.
    int RecordsOnTheirWay() const;
    // The shadow holds a record of the unit's (or what was sent of it) since the connection.
    bool UnitRecordKnown() const;
    // The controls show what the unit holds: live records fit them.
    bool ParamsReceived() const;
    void CommitFocusedBox();
    // The window's focus moved to now. In a window that is not active Qt moves it without a focus
    // loss, so the control left with a value not yet committed is told of one.
    void WindowFocusMoved(QObject* now);
    void WriteBackBeforeClose();

    // Entry points of the clock, calibration and identity actions, called by the decoder.
    void ShowDeviceClock(const uint8_t* record);
    void PreAmpCalibrated(float gain);
    void MicSensitivityCalibrated(float volts);

    // Threshold commits of pair 0..2 (the displays) or 3 (the LED bar).
    void CommitGreenYellow(int pair, int value);
    void CommitYellowRed(int pair, int value);
    void SetSanctionControlsEnabled(bool enabled);
    // The grid's slot, limited to the three slots the record offers.
    int SelectedTimeSlot() const;

    // The form, the links and UIControls have no parent: the destructor deletes them, in that order.
    std::unique_ptr<Ui_MainWindow> ui;
    bool DebugMode = false;
    bool CalMode = false;
    bool InfoReceived = false;
    QString VersionMajor;
    QString VersionMinor;
    QString VersionDate;

    std::unique_ptr<cBootloader> Bootloader;
    std::unique_ptr<cApplication> Application;
    std::unique_ptr<UIControls> Controls;

    TimeSlotSpinBox* TimeSlotCorrection[7][K7param::Displays] = {};
    TimeSlotTimeEdit* TimeSlotStart[7] = {};
    clsEqSlider* EqSliders[K7param::EqBands] = {};
    clsEqLabel* EqLabels[K7param::EqBands] = {};

    uint8_t K7paramWork[K7paramSize] = {};
    uint8_t K7paramShadow[K7paramSize] = {};
    uint8_t K7infoWork[K7infoSize] = {};
    uint8_t K7infoShadow[K7infoSize] = {};
    uint8_t DeviceSerial[8] = {};
    uint8_t MicSerial[8] = {};
    uint8_t NetworkData[NetworkRecordSize] = {};
    uint8_t LiveValues[LiveDataSize] = {};

    bool ServiceMode = false;
    QString ServiceCodeEntry;
    QTranslator Translator;
    QLocale Locale;
    bool ClockDeviationHandled = false;
    // The clock record last shown and what was worked out from it: the unit is asked several
    // times a second and its record changes once a second.
    struct ShownClock {
        uint8_t record[TimeDateRecordSize] = {};
        bool known = false;
        QString timeText;
        QString dateText;
        QDateTime unitUtc; // not valid if the record's date or time is not
    };
    ShownClock LastClock;
    // What each live LCD was last given: display() repaints also the digits it already shows.
    struct ShownDigits {
        ShownDigits(int n) : number(n) {}
        ShownDigits(const QString& t) : isText(true), text(t) {}
        bool operator==(const ShownDigits& o) const
        {
            return isText == o.isText && number == o.number && text == o.text;
        }
        bool isText = false;
        int number = 0;
        QString text;
    };
    QHash<const QLCDNumber*, ShownDigits> LcdShown;
    // A unit streaming messages of a command it should not send must not flood the log.
    cLogLimiter UnknownMessageLog;
    QString IniPath;

    // Periodic work: never reset, so a reconnection carries on where the counts stopped.
    int ClockPollCounter = 0;
    int WriteBackCounter = 0;
    // Periodic calls since the record that ParamsReceived (InfoReceived) waits for was sent;
    // after AskAgainMs it is asked again.
    int ParamsWaitCalls = 0;
    int InfoWaitCalls = 0;
    Intake ParamIntake = Intake::AwaitingRecord;
    // Where the intake goes back to if the unit refuses every factory reset asked.
    Intake ResumeAfterReset = Intake::AwaitingRecord;
    // The user's changes the unit has not been sent.
    ParamChanges UserChanges;
    // One for each factory reset whose answer is due, the oldest first: the changes set aside when
    // it was confirmed. A reset the unit carries out drops its own; a refused one hands them on to
    // the next reset due, or, with none due, back under what the user changed since.
    std::deque<ParamChanges> ChangesBeforeReset;
    // A reset the unit carried out, whose record is not in yet.
    bool ResetCarriedOut = false;
    // The record that shows what the resets did has been asked for: the first one in is it.
    bool ResetRecordAsked = false;
    // Records asked for before the newest reset and not in yet: once a reset is carried out, such
    // a record holds the settings of before it, so the reset's record is asked only after them.
    int RecordsDueFromBeforeReset = 0;
    // The controls are being set from the record: what their commit slots store is no change of
    // the user's.
    bool Refreshing = false;
    // What the refresh running now leaves alone.
    EditInProgress KeptEdit;
    // The window's focus widget as WindowFocusMoved last saw it.
    QPointer<QWidget> WindowFocus;
    // The close write-back runs: nothing may open a box (its event loop would tick the link).
    bool ClosingWriteBack = false;

    // Closing: the pause between the link ticks that carry a changed record out (tests count it).
    std::function<void(int ms)> CloseWaitPause;
};
