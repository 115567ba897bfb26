// The periodic work that the application link paces: the clock poll, and the write-back of a
// record whose working copy no longer equals what the unit holds. Controls never talk to the
// unit themselves; they only change the working copies.
#include "mainwindow/mainwindow.h"

#include "link/capplication.h"
#include "protocol/commands.h"

#include <cstring>

void MainWindow::TimerTimeOut()
{
    // Asked whether or not the last request was answered.
    if (++ClockPollCounter > 2) {
        ClockPollCounter = 0;
        Application->SendMsg(CmdGetTimeDate, nullptr, 0, true);
    }
    if (++WriteBackCounter <= 9)
        return;
    WriteBackCounter = 0;
    SyncTick();
}

void MainWindow::SyncTick()
{
    // Until the read-back arrives ParamsReceived stays false: no further write, no live record.
    if (ParamsReceived && Application->Connected() && std::memcmp(K7paramWork, K7paramShadow, K7paramSize) != 0) {
        std::memcpy(K7paramShadow, K7paramWork, K7paramSize);
        ParamsReceived = false;
        Application->SendMsg(CmdSetParameters, K7paramWork, int(K7paramSize), true);
        Application->SendMsg(CmdGetParameters, nullptr, 0, false);
    }
    // Nothing of it shows in a control, so it is not read back.
    if (InfoReceived && Application->Connected() && std::memcmp(K7infoWork, K7infoShadow, K7infoSize) != 0) {
        std::memcpy(K7infoShadow, K7infoWork, K7infoSize);
        Application->SendMsg(CmdSetInforMation, K7infoWork, int(K7infoSize), true);
    }
}
