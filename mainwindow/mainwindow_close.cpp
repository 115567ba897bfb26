// Closing the window: a change that the write-back has not yet taken to the unit would be lost
// with the link, so it is written before the window goes. The link is driven by hand for a
// bounded time, not through the event loop, so nothing else happens on a window that is going.
#include "mainwindow/mainwindow.h"

#include "link/capplication.h"
#include "protocol/commands.h"
#include "widgets/commitfilter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QMetaObject>
#include <QThread>
#include <QWindow>

void MainWindow::closeEvent(QCloseEvent* event)
{
    CommitFocusedBox();
    ClosingWriteBack = true;
    WriteBackBeforeClose();
    ClosingWriteBack = false;
    QMainWindow::closeEvent(event);
}

// A value typed into a box and not yet committed: the focus loss that commits it would come only
// once the window has gone, so the box loses the focus now, with the commit rule it always has.
// In a window that is not active the box only holds the window's focus, which no focus loss
// leaves: it is told of one all the same.
void MainWindow::CommitFocusedBox()
{
    QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused)) {
        focused->clearFocus();
    } else if (QWidget* own = focusWidget()) {
        QFocusEvent leave(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(own, &leave);
    }
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::focusObjectChanged, this, &MainWindow::WindowFocusMoved, Qt::UniqueConnection);
}

void MainWindow::WindowFocusMoved(QObject* now)
{
    QWidget* left = WindowFocus;
    WindowFocus = qobject_cast<QWidget*>(now);
    const auto* control = dynamic_cast<const CommitFilter::Control*>(left);
    if (!control || left == now || !control->EditPending())
        return;
    QFocusEvent leave(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(left, &leave);
}

void MainWindow::WriteBackBeforeClose()
{
    if (!Application || !Application->Connected())
        return;
    // A write the write-back step has already queued counts as a change until the unit has it.
    const bool inStep = ParamIntake == Intake::InStep;
    const bool paramsChanged = ParamsDiffer() || (!inStep && Application->IsOutstanding(CmdSetParameters));
    const bool infoChanged = (InfoReceived && InfoDiffers()) || Application->IsOutstanding(CmdSetInforMation);
    if (!paramsChanged && !infoChanged)
        return;

    // The parameter record has gone once its read-back is in (both copies then equal again); the
    // information record, which is not read back, once the unit has answered its write.
    bool infoAnswered = false;
    const QMetaObject::Connection answers =
        connect(Application.get(), &cApplication::MsgReceived, this, [&infoAnswered](uint Cmd, uint8_t*, uint) {
            if (Cmd == CmdSetInforMation)
                infoAnswered = true;
        });
    auto sent = [&] {
        return (!paramsChanged || (ParamIntake == Intake::InStep && !ParamsDiffer()))
               && (!infoChanged || (infoAnswered && !InfoDiffers()));
    };
    // No clock requests meanwhile: they would only queue up. Replies that would open a box open
    // none while ClosingWriteBack is set.
    disconnect(Application.get(), &cApplication::TimeOutInterval_100ms, this, &MainWindow::TimerTimeOut);

    const int ticks = CloseWriteBackMs / cApplication::PollIntervalMs;
    for (int tick = 0; tick < ticks && Application->Connected() && !sent(); ++tick) {
        // The write-back step, whenever it has a record to send; a write it could not queue is
        // tried again on the next tick.
        if ((ParamIntake == Intake::InStep && ParamsDiffer()) || (InfoReceived && InfoDiffers()))
            SyncTick();
        QMetaObject::invokeMethod(Application.get(), "TimeOut", Qt::DirectConnection);
        if (sent())
            break;
        if (CloseWaitPause)
            CloseWaitPause(cApplication::PollIntervalMs);
        else
            QThread::msleep(unsigned(cApplication::PollIntervalMs));
    }
    if (!sent())
        qDebug("WriteBackBeforeClose-> changed settings could not be sent to the unit!");

    disconnect(answers);
    connect(Application.get(), &cApplication::TimeOutInterval_100ms, this, &MainWindow::TimerTimeOut);
}
