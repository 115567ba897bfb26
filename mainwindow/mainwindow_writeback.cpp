// The periodic work that the application link paces: the clock poll, and the write-back of a
// record whose working copy no longer equals what the unit holds. Controls never talk to the
// unit themselves; they only change the working copies.
#include "mainwindow/mainwindow.h"

#include "link/capplication.h"
#include "protocol/commands.h"

#include <QMessageBox>
#include <cstring>

namespace {

// The time before a lost record is asked again, in periodic calls.
constexpr int WaitLimitCalls = MainWindow::AskAgainMs / (cApplication::PeriodicTicks * cApplication::PollIntervalMs);

} // namespace

void MainWindow::TimerTimeOut()
{
    UnknownMessageLog.Tick();
    // Not while the last request still waits: a unit that answers late or not at all would
    // otherwise fill the send queue with clock requests until a commit no longer fits.
    if (++ClockPollCounter > 2) {
        ClockPollCounter = 0;
        if (!Application->IsOutstanding(CmdGetTimeDate))
            Application->SendMsg(CmdGetTimeDate, nullptr, 0, true);
    }
    // A factory reset whose answer or record is lost is asked again as well, so it holds the
    // parameter writes back only for a while.
    AskAgainIfLost(ParamsReceived && !FactoryResetAsked, CmdGetParameters, ParamsWaitCalls, "parameter");
    AskAgainIfLost(InfoReceived, CmdGetInformation, InfoWaitCalls, "information");
    if (++WriteBackCounter <= 9)
        return;
    WriteBackCounter = 0;
    SyncTick();
}

void MainWindow::AskAgainIfLost(bool received, uint8_t command, int& waitCalls, const char* record)
{
    // Counted from when the request left the queue, as the link counts its give-up time.
    if (received || Application->IsQueued(command)) {
        waitCalls = 0;
        return;
    }
    if (++waitCalls < WaitLimitCalls)
        return;
    // No reply expected, as the read-back: a unit that acknowledges the request and keeps losing
    // the record then does not hold the queue at all, one that does not only for the link's
    // short give-up time of a record read.
    if (Application->SendMsg(command, nullptr, 0, false)) {
        qDebug("TimerTimeOut-> no %s record received within %d s, asked again!", record, AskAgainMs / 1000);
        waitCalls = 0;
    }
}

void MainWindow::TakeParameterRecord(const uint8_t* record)
{
    uint8_t taken[K7paramSize];
    std::memcpy(taken, record, K7paramSize);
    bool restoreRefused = false;
    if (ReadBackPending || FactoryResetAsked) {
        // The read-back of a write, or a record after a factory reset was asked for: a field
        // changed since that write or that request (the shadow still holds what was sent, or what
        // the reset replaces) keeps the user's value, so the next step writes it; every other
        // field takes the unit's value. A value of several bytes is kept or taken whole, never
        // mixed from two records.
        for (size_t i = 0; i < K7paramSize; ++i) {
            if (K7paramWork[i] == K7paramShadow[i])
                continue;
            const K7param::FieldSpan f = K7param::fieldAt(i);
            std::memcpy(taken + f.begin, K7paramWork + f.begin, f.size);
            i = f.begin + f.size - 1;
        }
        // The record after the reset's answer, or after it was given up, shows what the reset did.
        if (!Application->IsOutstanding(CmdFactoryParameters))
            FactoryResetAsked = false;
    } else if (RestoredBeforeRecord) {
        // A restore made before the unit's first record was checked against this program's
        // layout; it stands only if the unit speaks the same one.
        if (K7param::structureVersion(record) == K7param::structureVersion(K7paramWork)) {
            std::memcpy(taken, K7paramWork, K7paramSize);
        } else {
            qWarning("TakeParameterRecord-> Parameter structure version %u restored, the unit's is %u; not restored",
                     unsigned(K7param::structureVersion(K7paramWork)), unsigned(K7param::structureVersion(record)));
            restoreRefused = true;
        }
    }
    RestoredBeforeRecord = false;
    ReadBackPending = false;
    std::memcpy(K7paramShadow, record, K7paramSize);
    std::memcpy(K7paramWork, taken, K7paramSize);
    RefreshControls();
    if (restoreRefused && !ClosingWriteBack)
        QMessageBox::critical(this, tr("Restore error"), tr("Settings not restored due to invalid structure version") + ".");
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
    if (ParamsReceived && !FactoryResetAsked && Application->Connected() && ParamsDiffer()
        && Application->FreePackets() >= writeAndReadBack
        && Application->SendMsg(CmdSetParameters, K7paramWork, int(K7paramSize), true)
        && Application->SendMsg(CmdGetParameters, nullptr, 0, false)) {
        std::memcpy(K7paramShadow, K7paramWork, K7paramSize);
        ParamsReceived = false;
        ReadBackPending = true;
    }
    // Nothing of it shows in a control, so it is not read back.
    if (InfoReceived && Application->Connected() && InfoDiffers()
        && Application->SendMsg(CmdSetInforMation, K7infoWork, int(K7infoSize), true)) {
        std::memcpy(K7infoShadow, K7infoWork, K7infoSize);
    }
}
