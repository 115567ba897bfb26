#include "mainwindow/mainwindow.h"

#include "link/capplication.h"
#include "link/cbootloader.h"
#include "widgets/uicontrols.h"

#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QIcon>
#include <QStringList>

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui_MainWindow>()), VersionMajor(QStringLiteral("1")),
      VersionMinor(QStringLiteral("9")), VersionDate(QStringLiteral("08-03-2022"))
{
    ui->setupUi(this);
    IniPath = QCoreApplication::applicationDirPath() + QStringLiteral("/K7_configurator.ini");

    // The first item becomes current before the list is connected, so that change reaches no one.
    FillLanguageList();
    connect(ui->comboBoxLanguage, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::LanguageChanged);
    // Before the links and UIControls exist: the language switch must not need them.
    ReadIniSettings();

    const QStringList arguments = QCoreApplication::arguments();
    DebugMode = arguments.contains(QStringLiteral("-debug"));
    CalMode = arguments.contains(QStringLiteral("-cal"));
    ui->groupBoxNetwork->setVisible(DebugMode);
    ui->groupBoxLanguage->setVisible(DebugMode);
    ui->pushButtonCmdDebug->setVisible(DebugMode);
    ui->groupBox_2->setVisible(DebugMode);

    Bootloader = std::make_unique<cBootloader>();
    const cBootloader* boot = Bootloader.get();
    connect(boot, &cBootloader::setProgressBar, ui->progressBarFirmwareUpdate, &QProgressBar::setValue);
    connect(boot, &cBootloader::IsConnected, this, &MainWindow::USbConnectionChange);
    connect(boot, &cBootloader::BootloaderInfo, ui->lineEditBlValue, &QLineEdit::setText);
    connect(boot, &cBootloader::ApplicationInfo, ui->lineEditAppValue, &QLineEdit::setText);
    connect(boot, &cBootloader::UpdateStarted, this, &MainWindow::UpdateStarted);
    connect(boot, &cBootloader::UpdateFinished, this, &MainWindow::UpdateFinished);
    Bootloader->setPollUsbEnabled(true);

    // Direct connections: the reply's payload is only valid while the link's tick runs.
    Application = std::make_unique<cApplication>();
    const cApplication* app = Application.get();
    connect(app, &cApplication::IsConnected, this, &MainWindow::USbConnectionChange);
    connect(app, &cApplication::TimeOutInterval_100ms, this, &MainWindow::TimerTimeOut);
    connect(app, &cApplication::MsgReceived, this, &MainWindow::UsbProcessMsg);
    Application->setPollUsbEnabled(true);

    Controls = std::make_unique<UIControls>();
    InitControls();

    // Set once, in the language read from the INI file.
    const QString version = VersionMajor + QStringLiteral(".") + VersionMinor + QStringLiteral(" ")
                            + tr("@") + QStringLiteral(" ") + VersionDate;
    setWindowTitle(QStringLiteral("NLM-K7 ") + tr("configurator") + QStringLiteral(" - ") + version);
    setWindowIcon(QIcon(QStringLiteral(":/images/nlm-k7.png")));
}

MainWindow::~MainWindow()
{
    // While the form still holds the language list.
    WriteIniSettings();
    ui.reset();
    // Each link closes its device; the HID library goes with the last one.
    Bootloader.reset();
    Application.reset();
    Controls.reset();
}

void MainWindow::ShowPageMenu(int index)
{
    ui->stackedWidgetMenu->setCurrentIndex(index);
    if (index != MenuConfiguration)
        return;
    int page = ControlSystem;
    if (ui->radioButtonDisplays->isChecked())
        page = ControlDisplays;
    else if (ui->radioButtonTimeSlots->isChecked())
        page = ControlTimeSlots;
    else if (ui->radioButtonCircuitBreaker->isChecked())
        page = ControlCircuitBreaker;
    else if (ui->radioButtonCalibration->isChecked())
        page = ControlCalibration;
    ui->stackedWidgetControls->setCurrentIndex(page);
}

void MainWindow::ShowPageMenuControl(int index)
{
    ui->stackedWidgetControls->setCurrentIndex(index);
}
