// The periodic work that the application link paces: the clock poll, and the write-back of a
// record whose working copy no longer equals what the unit holds. Controls never talk to the
// unit themselves; they only change the working copies.
#include "mainwindow/mainwindow.h"

#include "link/capplication.h"
#include "protocol/commands.h"

#include <cstring>

namespace {

// The link's give-up time, in periodic calls.
constexpr int ParamsWaitLimitCalls =
    cApplication::ReplyTimeoutMs / (cApplication::PeriodicTicks * cApplication::PollIntervalMs);

} // namespace

void MainWindow::TimerTimeOut()
{
    // Not while the last request still waits: a unit that answers late or not at all would
    // otherwise fill the send queue with clock requests until a commit no longer fits.
    if (++ClockPollCounter > 2) {
        ClockPollCounter = 0;
        if (!Application->IsOutstanding(CmdGetTimeDate))
            Application->SendMsg(CmdGetTimeDate, nullptr, 0, true);
    }
    AskParamsAgainIfLost();
    if (++WriteBackCounter <= 9)
        return;
    WriteBackCounter = 0;
    SyncTick();
}

void MainWindow::AskParamsAgainIfLost()
{
    // Counted from when the request left the queue, as the link counts its give-up time.
    if (ParamsReceived || Application->IsQueued(CmdGetParameters)) {
        ParamsWaitCalls = 0;
        return;
    }
    if (++ParamsWaitCalls < ParamsWaitLimitCalls)
        return;
    if (Application->SendMsg(CmdGetParameters, nullptr, 0, true)) {
        qDebug("TimerTimeOut-> no parameter record received within %d s, asked again!",
               cApplication::ReplyTimeoutMs / 1000);
        ParamsWaitCalls = 0;
    }
}

// The working copy holds a change the unit has not been sent.
bool MainWindow::ParamsDiffer() const
{
    return std::memcmp(K7paramWork, K7paramShadow, K7paramSize) != 0;
}

bool MainWindow::InfoDiffers() const
{
    return std::memcmp(K7infoWork, K7infoShadow, K7infoSize) != 0;
}

void MainWindow::SyncTick()
{
    // Until the read-back arrives ParamsReceived stays false: no further write, no live record.
    // Both go into the queue or neither, else the next step tries again with the copies as they are.
    const int writeAndReadBack = cApplication::PacketsFor(int(K7paramSize)) + cApplication::PacketsFor(0);
    if (ParamsReceived && Application->Connected() && ParamsDiffer()
        && Application->FreePackets() >= writeAndReadBack
        && Application->SendMsg(CmdSetParameters, K7paramWork, int(K7paramSize), true)
        && Application->SendMsg(CmdGetParameters, nullptr, 0, false)) {
        std::memcpy(K7paramShadow, K7paramWork, K7paramSize);
        ParamsReceived = false;
    }
    // Nothing of it shows in a control, so it is not read back.
    if (InfoReceived && Application->Connected() && InfoDiffers()
        && Application->SendMsg(CmdSetInforMation, K7infoWork, int(K7infoSize), true)) {
        std::memcpy(K7infoShadow, K7infoWork, K7infoSize);
    }
}
