// The weekly time-slot grid: one slot of all seven days at a time, its start-time editors
// bounded so that the three slots of a day keep their order.
#include "mainwindow/mainwindow.h"

#include "mainwindow/paramrules.h"
#include "protocol/bcdtime.h"
#include "widgets/timeslotspinbox.h"
#include "widgets/timeslottimeedit.h"

#include "ui_mainwindow.h"

#include <QMessageBox>
#include <algorithm>
#include <cstring>

namespace {

// The ends of a day's starts, as the rules hold them.
uint32_t startWord(int secondsOfDay)
{
    return BcdTime::encode(secondsOfDay / 3600, secondsOfDay / 60 % 60, secondsOfDay % 60);
}
const uint32_t EarliestStart = startWord(ParamRules::SlotStartSeconds.min);
const uint32_t LatestStart = startWord(ParamRules::SlotStartSeconds.max);
constexpr int64_t SecondsPerDay = 24 * 3600;

} // namespace

void MainWindow::on_comboBoxSelectTimeSlot_currentIndexChanged(int index)
{
    // The list holds three slots; anything else would read beyond the record's slot fields.
    const int slot = std::min<int>(uint8_t(index), K7param::TimeSlotsUsed - 1);
    qDebug("current timeslot nr: %u", unsigned(slot));
    for (int day = 0; day < 7; ++day) {
        // What the program shows in a box is no edit of the user's, also in the focused one.
        for (int display = 0; display < K7param::Displays; ++display) {
            TimeSlotSpinBox* box = TimeSlotCorrection[day][display];
            const int8_t correction = K7param::levelCorrection(K7paramWork, display, day, slot);
            if (KeptEdit.keptOver(box, correction))
                continue;
            box->setValue(correction);
            box->SettleEdit();
        }

        TimeSlotTimeEdit* editor = TimeSlotStart[day];
        // A time being entered keeps what is typed, yet takes the new bounds: they hold it when
        // it is left. Each bound setter clears its own bound first, so the order matters.
        switch (slot) {
        case 0:
            editor->setMinTimeStamp(EarliestStart);
            editor->setMaxTimeStamp(CorrectTimeStamp(K7param::timeSlotStart(K7paramWork, day, 1), -1));
            break;
        case 1:
            editor->setMinTimeStamp(CorrectTimeStamp(K7param::timeSlotStart(K7paramWork, day, 0), +1));
            editor->setMaxTimeStamp(CorrectTimeStamp(K7param::timeSlotStart(K7paramWork, day, 2), -1));
            break;
        default:
            editor->setMaxTimeStamp(LatestStart);
            editor->setMinTimeStamp(CorrectTimeStamp(K7param::timeSlotStart(K7paramWork, day, 1), +1));
            break;
        }
        const uint32_t start = K7param::timeSlotStart(K7paramWork, day, slot);
        if (KeptEdit.keptOver(editor, start))
            continue;
        editor->setTimeStamp(start);
        editor->SettleEdit();
    }
}

uint32_t MainWindow::CorrectTimeStamp(uint32_t aTime, int32_t Correction)
{
    // No time of day: there is nothing sound to add to, so the word goes back as it came.
    if (!BcdTime::isValid(aTime))
        return aTime;
    const int64_t seconds = BcdTime::hours(aTime) * 3600 + BcdTime::minutes(aTime) * 60 + BcdTime::seconds(aTime);
    int64_t corrected = (seconds + int64_t(Correction) * 60) % SecondsPerDay;
    if (corrected < 0)
        corrected += SecondsPerDay;
    return BcdTime::withTime(aTime, int(corrected / 3600), int(corrected / 60 % 60), int(corrected % 60));
}

int MainWindow::SelectedTimeSlot() const
{
    return std::min<int>(uint8_t(ui->comboBoxSelectTimeSlot->currentIndex()), K7param::TimeSlotsUsed - 1);
}

void MainWindow::TimeSlotCorrectionChanged(int8_t correction, uint8_t day, uint8_t displaynr)
{
    if (displaynr >= K7param::Displays) {
        qDebug("TimeSlotCorrectionChanged:: unknown display nr: %u", unsigned(displaynr));
        return;
    }
    // A day beyond Sunday would land in the template row or past the table.
    if (day >= 7)
        return;
    const int slot = SelectedTimeSlot();
    Change([&](uint8_t* p) { K7param::setLevelCorrection(p, displaynr, day, slot, correction); });
}

void MainWindow::TimeSlotTimeStampChanged(uint32_t timestamp, uint8_t day)
{
    if (day >= 7)
        return;
    const int slot = SelectedTimeSlot();
    // A start the user commits is held between the day's neighbours as the working copy holds
    // them now, as a threshold is to its partner: the field's bounds may be of before a restore
    // not yet shown. Before the unit's first record the write holds it to the record's.
    uint32_t start = timestamp;
    std::optional<ParamRules::Held> held;
    if (!Refreshing && CommitIsTheUsers() && UnitRecordKnown())
        held = ParamRules::holdStart(K7paramWork, day, slot, start);
    Change([&](uint8_t* p) { K7param::setTimeSlotStart(p, day, slot, start); });
    if (!held)
        return;
    ParamRules::logHeld(*held);
    // The field shows what goes to the unit, and goes no further that way.
    TimeSlotTimeEdit* editor = TimeSlotStart[day];
    if (BcdTime::toTime(start) < BcdTime::toTime(timestamp))
        editor->setMaxTimeStamp(start);
    else
        editor->setMinTimeStamp(start);
    editor->setTimeStamp(start);
}

void MainWindow::on_pushButtonDefaultTimeSlots_clicked()
{
    // The plan is the template row of the unit's record: before the window has one, the working
    // copy holds none of the unit's, and every day would get an empty plan. Said before asking.
    if (!UnitRecordKnown()) {
        qDebug("on_pushButtonDefaultTimeSlots_clicked-> the unit's settings have not been read yet");
        QMessageBox::critical(this, tr("Default TimeSlot settings"),
                              tr("Default timeslot settings not loaded, the unit's settings have not been read yet")
                                  + QStringLiteral("."));
        return;
    }
    if (QMessageBox::question(this, tr("Default TimeSlot settings"),
                              tr("Do you want to load default timeslot settings") + QStringLiteral("?"),
                              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton)
        != QMessageBox::Ok)
        return;
    // The template row as the working copy holds it now, read before the change writes. Its
    // start words are copied whole.
    uint8_t plan[K7paramSize];
    std::memcpy(plan, K7paramWork, K7paramSize);
    UserChanges.take(K7paramWork, [&plan](uint8_t* p) {
        using namespace K7param;
        for (int day = 0; day < DefaultTemplateRow; ++day) {
            for (int slot = 0; slot < TimeSlotsUsed; ++slot) {
                for (int display = 0; display < Displays; ++display)
                    setLevelCorrection(p, display, day, slot, levelCorrection(plan, display, DefaultTemplateRow, slot));
                setTimeSlotStart(p, day, slot, timeSlotStart(plan, DefaultTemplateRow, slot));
            }
        }
    }, ParamChanges::Whole);
    ForgetWhatTheUnitHolds();
    on_comboBoxSelectTimeSlot_currentIndexChanged(SelectedTimeSlot());
}
