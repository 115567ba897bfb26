#include "mainwindow/mainwindow.h"

#include "link/capplication.h"
#include "link/cbootloader.h"
#include "widgets/formwheelguard.h"
#include "widgets/uicontrols.h"

#include "ui_mainwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QStackedWidget>
#include <QStringList>
#include <QWindow>
#include <functional>

namespace {

// Runs a function whenever the watched widget's layout is asked to work again, as when a page
// shows or hides a group.
class LayoutWatcher : public QObject {
public:
    LayoutWatcher(QWidget* watched, std::function<void()> onRequest)
        : QObject(watched), onRequest_(std::move(onRequest))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            onRequest_();
        return false;
    }

private:
    std::function<void()> onRequest_;
};

// Keeps the window on its screen's available area, frame included, once it has been restored
// from maximised: the window manager gives it back the form's design size, larger than most
// screens, which would put its bottom and the connection lamp off the screen. The frame is known
// and the restored geometry arrives only after the state change, so the fit follows every move and
// resize from then on; the contents scroll in what is left.
class ScreenFitter : public QObject {
public:
    explicit ScreenFitter(QWidget* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
        // The window manager gives the frame its borders back a moment after the restore, and that
        // changes the frame alone: the window gets no move or resize for it. So the fit is looked
        // at again until the frame has kept still for a while.
        recheck_.setInterval(100);
        connect(&recheck_, &QTimer::timeout, this, [this] {
            const QRect framed = window_->frameGeometry();
            if (framed != lastFrame_) {
                lastFrame_ = framed;
                stillTicks_ = 0;
                fit();
            } else if (++stillTicks_ >= 20) {
                recheck_.stop();
            }
        });
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::WindowStateChange: {
            // Kept here: the event's old state is not what the window had on every platform.
            const bool maximized = window_->windowState() & Qt::WindowMaximized;
            restored_ = restored_ || (maximized_ && !maximized);
            maximized_ = maximized;
            schedule();
            break;
        }
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            schedule();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void schedule()
    {
        if (!restored_)
            return;
        stillTicks_ = 0;
        recheck_.start();
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            fit();
        });
    }

    void fit()
    {
        if (window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
            return;
        const QScreen* screen = window_->screen();
        if (!screen || !window_->isVisible())
            return;
        const QRect area = screen->availableGeometry();
        const QMargins frame = window_->windowHandle() ? window_->windowHandle()->frameMargins() : QMargins();
        const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
        const QSize size = window_->size().boundedTo(room);
        if (size != window_->size())
            window_->resize(size);
        const QRect framed = window_->frameGeometry();
        if (area.contains(framed))
            return;
        QPoint at = framed.topLeft();
        at.setX(qBound(area.left(), at.x(), area.right() + 1 - framed.width()));
        at.setY(qBound(area.top(), at.y(), area.bottom() + 1 - framed.height()));
        window_->move(at);
    }

    QWidget* window_;
    bool maximized_ = false;
    bool restored_ = false;
    bool pending_ = false;
    QTimer recheck_;
    QRect lastFrame_;
    int stillTicks_ = 0;
};

// The controls stack's height when its page needs no more.
constexpr int ControlsStackMaximumHeight = 592;

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui_MainWindow>()), VersionMajor(QStringLiteral("1")),
      VersionMinor(QStringLiteral("9")), VersionDate(QStringLiteral("08-03-2022"))
{
    ui->setupUi(this);
    ScrollFormOnSmallScreens();
    new ScreenFitter(this);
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

// The form needs about 1450 x 1040 pixels. On a smaller screen the window still fits, since it
// no longer insists on that size, and the form scrolls in it; on a larger one it fills the
// window as before. A page that needs more height than the controls stack gives, as the
// calibration and system pages do with every group shown, makes the stack taller rather than
// squeezing its buttons and fields. While the form scrolls, a wheel notch over a control the user
// has not clicked or tabbed into scrolls the form instead of changing that setting.
void MainWindow::ScrollFormOnSmallScreens()
{
    QWidget* form = takeCentralWidget();
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("scrollAreaForm"));
    area->setFrameShape(QFrame::NoFrame);
    // It shows no focus of its own, and Tab brings each control into view by itself: no stop for Tab.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(form);
    setCentralWidget(area);

    QStackedWidget* stack = ui->stackedWidgetControls;
    const auto fitStack = [stack] {
        QWidget* page = stack->currentWidget();
        const int need = page ? page->minimumSizeHint().height() : 0;
        stack->setMaximumHeight(qMax(ControlsStackMaximumHeight, need));
    };
    new LayoutWatcher(stack, fitStack);
    connect(stack, &QStackedWidget::currentChanged, this, fitStack);
    new FormWheelGuard(area);
}

MainWindow::~MainWindow()
{
    // The form's widgets go with the base class, after our members: hiding the window takes the
    // focus from a control, whose commit must not reach a window whose form is gone.
    if (QWindow* window = windowHandle())
        disconnect(window, nullptr, this, nullptr);
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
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
