// The periodic work that the application link paces: the clock poll, and the write-back of a
// record whose working copy no longer equals what the unit holds. Controls never talk to the
// unit themselves; they only change the working copies.
#include "mainwindow/mainwindow.h"

#include "mainwindow/paramrules.h"

#include "link/capplication.h"
#include "protocol/commands.h"
#include "widgets/commitfilter.h"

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
    if (AskAgainIfLost(ParamIntake == Intake::InStep, CmdGetParameters, ParamsWaitCalls, "parameter")
        && ParamIntake == Intake::ResetRecordDue) {
        GiveUpLostResetAnswers();
        // Asked the longest reply time after the last record request: every record asked before
        // is taken as lost, as the link takes a late reply, and this one goes after every
        // reset's request, so it shows what the resets did.
        RecordsDueFromBeforeReset = 0;
        ResetRecordAsked = true;
    }
    AskAgainIfLost(InfoReceived, CmdGetInformation, InfoWaitCalls, "information");
    if (++WriteBackCounter <= 9)
        return;
    WriteBackCounter = 0;
    SyncTick();
}

bool MainWindow::AskAgainIfLost(bool received, uint8_t command, int& waitCalls, const char* record)
{
    // Counted from when the request left the queue, as the link counts its give-up time.
    if (received || Application->IsQueued(command)) {
        waitCalls = 0;
        return false;
    }
    if (++waitCalls < WaitLimitCalls)
        return false;
    // No reply expected, as the read-back: a unit that acknowledges the request and keeps losing
    // the record then does not hold the queue at all, one that does not only for the link's
    // short give-up time of a record read.
    if (!Application->SendMsg(command, nullptr, 0, false))
        return false;
    qDebug("TimerTimeOut-> no %s record received within %d s, asked again!", record, AskAgainMs / 1000);
    waitCalls = 0;
    return true;
}

void MainWindow::Change(const std::function<void(uint8_t*)>& set)
{
    // A list or box set from the record runs its commit slot: what it stores (the record's own
    // value, or automatic for a brightness above 100) is the program's, no change of the user's.
    if (Refreshing) {
        set(K7paramWork);
        return;
    }
    if (!CommitIsTheUsers())
        return;
    UserChanges.take(K7paramWork, set);
    ForgetWhatTheUnitHolds();
}

bool MainWindow::CommitIsTheUsers() const
{
    // A control commits on every release and focus loss: only one the user changed makes a change
    // of theirs, else passing through it would put what it shows (a brightness under automatic
    // light, a value of before a factory reset) over what the working copy holds.
    const auto* control = dynamic_cast<const CommitFilter::Control*>(sender());
    return !control || control->EditPending();
}

void MainWindow::ForgetWhatTheUnitHolds()
{
    // Only a shadow in step is what the unit holds: one of a write or a reset may still change.
    if (ParamIntake == Intake::InStep)
        UserChanges.forgetHeld(K7paramShadow);
}

bool MainWindow::UnitRecordKnown() const
{
    const Intake known = ParamIntake == Intake::ResetRecordDue ? ResumeAfterReset : ParamIntake;
    return known != Intake::AwaitingRecord;
}

bool MainWindow::ParamsReceived() const
{
    return ParamIntake == Intake::InStep || (ParamIntake == Intake::ResetRecordDue && ResumeAfterReset == Intake::InStep);
}

bool MainWindow::KeepUnitRules()
{
    // Held each time from the user's own values, never from an earlier hold: a record that moved
    // a bound does not change what the user set, and a value held to a bound that has moved on
    // since comes back.
    uint8_t before[K7paramSize];
    std::memcpy(before, K7paramWork, K7paramSize);
    UserChanges.layOver(K7paramWork);
    const std::vector<ParamRules::Held> held = ParamRules::keep(K7paramWork, UserChanges);
    const bool changed = std::memcmp(before, K7paramWork, K7paramSize) != 0;
    // Said once, when it is held: not again at each write of the same.
    if (changed)
        for (const ParamRules::Held& h : held)
            ParamRules::logHeld(h);
    return changed;
}

void MainWindow::ShowRecordWithChanges()
{
    ForgetWhatTheUnitHolds();
    std::memcpy(K7paramWork, K7paramShadow, K7paramSize);
    UserChanges.layOver(K7paramWork);
    // Before the unit's first record there is none to show: the controls stay as they are, and
    // the record shows when it comes.
    if (!UnitRecordKnown())
        return;
    // Held now, as the write will hold it, so the controls show what goes to the unit.
    if (ParamsDiffer())
        KeepUnitRules();
    RefreshControls();
}

void MainWindow::TakeParameterRecord(const uint8_t* record)
{
    if (ParamIntake == Intake::ResetRecordDue) {
        GiveUpLostResetAnswers();
        // Once a reset is carried out, only the record asked for after every answer shows what
        // the unit holds: any other may be of before the reset, however late it comes.
        if (ResetCarriedOut && !ResetRecordAsked) {
            qDebug("TakeParameterRecord-> record that may be of before the factory reset left aside");
            if (RecordsDueFromBeforeReset > 0)
                --RecordsDueFromBeforeReset;
            if (ChangesBeforeReset.empty() && RecordsDueFromBeforeReset == 0)
                AskResetRecord();
            return;
        }
        if (RecordsDueFromBeforeReset > 0)
            --RecordsDueFromBeforeReset;
    }
    // A restore made before the unit's first record was checked against this program's layout; it
    // stands only if the unit speaks the same one.
    const bool restoreRefused = UserChanges.holds(K7param::StructureVersionOffset)
                                && UserChanges.valueAt(K7param::StructureVersionOffset) != K7param::structureVersion(record);
    if (restoreRefused) {
        qWarning("TakeParameterRecord-> Parameter structure version %u restored, the unit's is %u; not restored",
                 unsigned(UserChanges.valueAt(K7param::StructureVersionOffset)), unsigned(K7param::structureVersion(record)));
        UserChanges.clear();
    }
    std::memcpy(K7paramShadow, record, K7paramSize);
    if (ParamIntake != Intake::ResetRecordDue) {
        ParamIntake = Intake::InStep;
    } else if (!ChangesBeforeReset.empty()) {
        // Of before the reset's answer: the unit's record should the reset be refused. One asked
        // after every reset's request has come, so a reset asked now comes after it.
        ResumeAfterReset = Intake::InStep;
        ResetRecordAsked = false;
    } else {
        // The record asked for after the resets were answered shows what they did.
        ResetCarriedOut = false;
        ResetRecordAsked = false;
        ParamIntake = Intake::InStep;
    }
    ShowRecordWithChanges();
    if (restoreRefused && !ClosingWriteBack)
        QMessageBox::critical(this, tr("Restore error"), tr("Settings not restored due to invalid structure version") + ".");
}

void MainWindow::GiveUpLostResetAnswers()
{
    if (ChangesBeforeReset.empty() || Application->IsOutstanding(CmdFactoryParameters))
        return;
    // What the unit did is not known; the record shows it, and what was set aside gives way to it.
    ChangesBeforeReset.clear();
    ResetCarriedOut = true;
}

void MainWindow::AskResetRecord()
{
    if (Application->SendMsg(CmdGetParameters, nullptr, 0, true))
        ResetRecordAsked = true;
}

void MainWindow::ShowRestoreThatSendsNothing()
{
    if (ParamIntake != Intake::InStep || ParamsDiffer())
        return;
    // Read back as a write is, so a record lost on its way is asked again.
    if (Application->SendMsg(CmdGetParameters, nullptr, 0, true))
        ParamIntake = Intake::ReadBackDue;
    else
        RefreshControls();
}

void MainWindow::FactoryResetAnswered(bool done)
{
    // An answer nothing waits for any more (given up, or of before the connection): its record is
    // no more than a record.
    if (ParamIntake != Intake::ResetRecordDue || ChangesBeforeReset.empty()) {
        if (done)
            Application->SendMsg(CmdGetParameters, nullptr, 0, true);
        return;
    }
    // Answers come in the order the resets were asked, so those still due belong to the last ones
    // asked. A reset older than this answer's had its answer given up: what the unit did is not
    // known, and what was set aside for it gives way to the record, as when all are given up.
    while (int(ChangesBeforeReset.size()) > Application->RepliesDue(CmdFactoryParameters) + 1) {
        ChangesBeforeReset.pop_front();
        ResetCarriedOut = true;
    }
    ParamChanges setAside = ChangesBeforeReset.front();
    ChangesBeforeReset.pop_front();
    if (done) {
        // What was changed before this reset is gone from the unit.
        ResetCarriedOut = true;
    } else if (!ChangesBeforeReset.empty()) {
        // The next reset due decides on them.
        setAside.merge(ChangesBeforeReset.front());
        ChangesBeforeReset.front() = setAside;
    } else {
        // The unit keeps its settings: what was set aside goes out as before, under what came since.
        setAside.merge(UserChanges);
        UserChanges = setAside;
    }
    if (!ChangesBeforeReset.empty())
        return;
    if (!ResetCarriedOut) {
        ParamIntake = ResumeAfterReset;
        ShowRecordWithChanges();
        return;
    }
    if (!done)
        ShowRecordWithChanges();
    // One asked again after every reset's request is on its way already: a second would come
    // after it, and could stand over a write made once the first is in.
    if (RecordsDueFromBeforeReset == 0 && !ResetRecordAsked)
        AskResetRecord();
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

int MainWindow::RecordsOnTheirWay() const
{
    return Application->RepliesDue(CmdGetParameters) + Application->LateRepliesDue(CmdGetParameters);
}

void MainWindow::SyncTick()
{
    // A record asked before the write may come after its read-back, however late, and would
    // stand over what was written: the write waits until none is on its way.
    if (ParamIntake == Intake::InStep && Application->Connected() && ParamsDiffer() && RecordsOnTheirWay() == 0) {
        // What the user's controls set keeps the unit's rules in every record sent, whatever
        // came from the unit meanwhile; the rest goes as the unit or a restored file holds it.
        if (KeepUnitRules())
            RefreshControls();
        // Until the read-back arrives nothing further is written and no live record is taken.
        // Both go into the queue or neither, else the next step tries again with the copies as
        // they are.
        const int writeAndReadBack = cApplication::PacketsFor(int(K7paramSize)) + cApplication::PacketsFor(0);
        if (Application->FreePackets() >= writeAndReadBack
            && Application->SendMsg(CmdSetParameters, K7paramWork, int(K7paramSize), true)
            && Application->SendMsg(CmdGetParameters, nullptr, 0, false)) {
            std::memcpy(K7paramShadow, K7paramWork, K7paramSize);
            UserChanges.clear();
            ParamIntake = Intake::ReadBackDue;
        }
    }
    // Nothing of it shows in a control, so it is not read back.
    if (InfoReceived && Application->Connected() && InfoDiffers()
        && Application->SendMsg(CmdSetInforMation, K7infoWork, int(K7infoSize), true)) {
        std::memcpy(K7infoShadow, K7infoWork, K7infoSize);
    }
}
