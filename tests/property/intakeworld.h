// The window and the simulated units as a user and the unit meet them, with a model of what must
// hold of the parameter record the unit is sent. The model is built from the user's acts as the
// user means them and from the records the simulated unit holds and sends; it reads no control
// and no state of the window or the link. Every user act and unit behaviour is a command of its
// own, so the property test draws their orders and the plain test replays the orders it found.
#pragma once

#include "commitwidgets/commitpage.h"
#include "commitwidgets/sliderhandle.h"
#include "screens/formpages.h"
#include "screens/onscreen.h"
#include "support/boxanswerer.h"
#include "support/filedialoganswerer.h"
#include "support/windowbench.h"

#include "mainwindow/settingsbackupfile.h"
#include "protocol/bcdtime.h"
#include "protocol/commands.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace intake {

using namespace windowbench;
using Record = std::array<uint8_t, K7paramSize>;

// ---- The fields the commands reach, each with its controls, its value in the record and the
// range its controls show.

struct Field {
    const char* key;
    const char* page;
    const char* spin;   // empty for none
    const char* slider; // empty for none
    int slot;           // time-slot fields: the slot the grid shows; -1 for the others
    int low, high;      // what the controls can show and the user can set
};

inline const Field fields[] = {
    {"GrYe_2", "displays", "spinBoxGrYe_2", "horizontalSliderGrYe_2", -1, 30, 110},
    {"YeRd_2", "displays", "spinBoxYeRd_2", "horizontalSliderYeRd_2", -1, 70, 130},
    {"GrYe_4", "displays", "spinBoxGrYe_4", "horizontalSliderGrYe_4", -1, 30, 110},
    {"YeRd_4", "displays", "spinBoxYeRd_4", "horizontalSliderYeRd_4", -1, 70, 130},
    {"Leq_1", "displays", "spinBoxLeq_1", "horizontalSliderLeq_1", -1, 1, 60},
    {"Filter_1", "displays", "comboFilter_1", "", -1, 0, 2},
    {"Illumination", "displays", "spinBoxDisplayIllumination", "horizontalSliderDisplayIllumination", -1, 10, 100},
    {"SanctionDelay", "circuitbreaker", "spinBoxSanctionDelay", "horizontalSliderSanctionDelay", -1, 1, 360},
    {"SanctionTime", "circuitbreaker", "spinBoxSanctionTime", "horizontalSliderSanctionTime", -1, 1, 360},
    {"Theater", "circuitbreaker", "comboBoxTheaterMode", "", -1, 0, 2},
    {"MicCorrection", "calibration", "spinBoxMicrophoneCorrection", "horizontalSliderMicrophoneCorrection", -1, -12, 12},
    {"Eq_5", "calibration", "", "EqSlider_5", -1, -12, 12},
    {"Reduction_1/0", "timeslots", "spinBoxReduction_1", "", 0, -30, 0},
    {"Reduction_1/1", "timeslots", "spinBoxReduction_1", "", 1, -30, 0},
    {"Reduction_1/2", "timeslots", "spinBoxReduction_1", "", 2, -30, 0},
    {"Start_1/0", "timeslots", "timeEditor_1", "", 0, 0, 86399},
    {"Start_1/1", "timeslots", "timeEditor_1", "", 1, 0, 86399},
    {"Start_1/2", "timeslots", "timeEditor_1", "", 2, 0, 86399},
};
constexpr int FieldCount = int(std::size(fields));
constexpr int Auto = 255; // the illumination's automatic light

inline int fieldIndex(const std::string& key)
{
    for (int i = 0; i < FieldCount; ++i)
        if (key == fields[i].key)
            return i;
    qFatal("no field %s", key.c_str());
}
inline bool isKey(int f, const char* prefix) { return std::string(fields[f].key).rfind(prefix, 0) == 0; }
inline bool isStart(int f) { return isKey(f, "Start"); }
inline bool isGreenYellow(int f) { return isKey(f, "GrYe"); }

inline int secondsOf(uint32_t word) { return BcdTime::hours(word) * 3600 + BcdTime::minutes(word) * 60 + BcdTime::seconds(word); }
inline int startOf(const uint8_t* p, int row, int slot) { return secondsOf(K7param::timeSlotStart(p, row, slot)); }

// A field's value as the record holds it: the circuit breaker in the unit's ticks, the microphone
// correction as the bits of its float, a start as seconds of the day (the word's other bits are
// no field's).
inline int valueIn(const uint8_t* p, int f)
{
    using namespace K7param;
    const std::string key = fields[f].key;
    const int slot = fields[f].slot;
    if (key == "GrYe_2") return greenYellow(p, 1);
    if (key == "YeRd_2") return yellowRed(p, 1);
    if (key == "GrYe_4") return ledBarGreenYellow(p);
    if (key == "YeRd_4") return ledBarYellowRed(p);
    if (key == "Leq_1") return leqTime(p, 0);
    if (key == "Filter_1") return weighting(p, 0);
    if (key == "Illumination") return illumination(p);
    if (key == "SanctionDelay") return breakerDelay(p);
    if (key == "SanctionTime") return breakerTime(p);
    if (key == "Theater") return theaterMode(p);
    if (key == "MicCorrection") {
        const float v = micCorrection(p);
        int32_t bits;
        std::memcpy(&bits, &v, 4);
        return bits;
    }
    if (key == "Eq_5") return int(eqBand(p, 4)) - EqBandZero;
    if (key.rfind("Reduction", 0) == 0) return levelCorrection(p, 0, 0, slot);
    return startOf(p, 0, slot);
}

inline void setValueIn(uint8_t* p, int f, int v)
{
    using namespace K7param;
    const std::string key = fields[f].key;
    const int slot = fields[f].slot;
    if (key == "GrYe_2") setGreenYellow(p, 1, uint8_t(v));
    else if (key == "YeRd_2") setYellowRed(p, 1, uint8_t(v));
    else if (key == "GrYe_4") setLedBarGreenYellow(p, uint8_t(v));
    else if (key == "YeRd_4") setLedBarYellowRed(p, uint8_t(v));
    else if (key == "Leq_1") setLeqTime(p, 0, uint8_t(v));
    else if (key == "Filter_1") setWeighting(p, 0, uint8_t(v));
    else if (key == "Illumination") setIllumination(p, uint16_t(v));
    else if (key == "SanctionDelay") setBreakerDelay(p, uint16_t(v));
    else if (key == "SanctionTime") setBreakerTime(p, uint16_t(v));
    else if (key == "Theater") setTheaterMode(p, uint8_t(v));
    else if (key == "MicCorrection") {
        float x;
        std::memcpy(&x, &v, 4);
        setMicCorrection(p, x);
    } else if (key == "Eq_5") setEqBand(p, 4, uint8_t(v + EqBandZero));
    else if (key.rfind("Reduction", 0) == 0) setLevelCorrection(p, 0, 0, slot, int8_t(v));
    else setTimeSlotStart(p, 0, slot, BcdTime::withTime(timeSlotStart(p, 0, slot), v / 3600, v / 60 % 60, v % 60));
}

// What a control of the field shows of a value: held to its range; a brightness above 100 is the
// automatic light.
inline int shownOf(int f, int v)
{
    const Field& fd = fields[f];
    if (std::string(fd.key) == "Illumination" && v > 100)
        return Auto;
    if (isKey(f, "Sanction"))
        v >>= 4;
    if (std::string(fd.key) == "MicCorrection") {
        float x;
        std::memcpy(&x, &v, 4);
        v = x >= 1e6f ? 1000000 : x <= -1e6f ? -1000000 : int(x);
    }
    return std::clamp(v, fd.low, fd.high);
}

// The value a user's act sets, from what the control shows: a number of seconds for the breaker,
// a float for the microphone correction.
inline int fromShown(int f, int shown)
{
    if (isKey(f, "Sanction"))
        return shown * K7param::BreakerTicksPerSecond;
    if (std::string(fields[f].key) == "MicCorrection") {
        const float x = float(shown);
        int32_t bits;
        std::memcpy(&bits, &x, 4);
        return bits;
    }
    return shown;
}

// A value within the field's rules, from a drawn number. A slot starts between its neighbours in
// record p, a minute apart at least, from 00:01 to 23:59.
inline int validValue(const uint8_t* p, int f, int pick)
{
    const std::string key = fields[f].key;
    const auto in = [&](int low, int high) { return low + std::abs(pick) % (high - low + 1); };
    if (key.rfind("GrYe", 0) == 0) return in(30, 69); // below any yellow/red
    if (key.rfind("YeRd", 0) == 0) return in(111, 130);
    if (isStart(f)) {
        const int slot = fields[f].slot;
        const int low = slot == 0 ? 1 : startOf(p, 0, slot - 1) / 60 + 1;
        const int high = slot == 2 ? 23 * 60 + 59 : startOf(p, 0, slot + 1) / 60 - 1;
        return (low <= high ? in(low, high) : startOf(p, 0, slot) / 60) * 60;
    }
    return fromShown(f, in(fields[f].low, fields[f].high));
}

// A value the unit may hold that no control can show: beyond the range, or a pair out of order.
// Starts and list codes have none here (a day's slots out of order, or a code no list has, is
// not what this test is about).
inline int outsideValue(const uint8_t* p, int f, int pick)
{
    const std::string key = fields[f].key;
    const int k = std::abs(pick);
    if (key.rfind("GrYe", 0) == 0) return k % 2 ? 20 + k % 10 : 111 + k % 10; // low, or high and over its partner
    if (key.rfind("YeRd", 0) == 0) return k % 2 ? 131 + k % 10 : 40 + k % 10;
    if (key == "Leq_1") return k % 2 ? 0 : 61 + k % 30;
    if (key == "Illumination") return k % 10;
    if (isKey(f, "Sanction")) return k % 2 ? k % 16 : 361 * 16 + k % 100 * 16 + k % 16;
    if (key == "MicCorrection") return fromShown(f, k % 2 ? 13 + k % 8 : -13 - k % 8);
    if (key == "Eq_5") return k % 2 ? 13 + k % 8 : -12 - 1 - k % 8;
    if (key.rfind("Reduction", 0) == 0) return 1 + k % 5;
    return validValue(p, f, pick);
}

// The threshold a field is held against: green/yellow below yellow/red; -1 for none.
inline int partnerOf(int f)
{
    const std::string key = fields[f].key;
    if (key.rfind("GrYe", 0) == 0) return fieldIndex("YeRd" + key.substr(4));
    if (key.rfind("YeRd", 0) == 0) return fieldIndex("GrYe" + key.substr(4));
    return -1;
}

// The bits of each record byte that belong to no field above: what a restore or the default plan
// sets, and otherwise what goes back to the unit as it holds it. The CRC byte is the backup's.
inline const std::array<uint8_t, K7paramSize>& otherBits()
{
    static const std::array<uint8_t, K7paramSize> mask = [] {
        std::array<uint8_t, K7paramSize> m;
        m.fill(0xFF);
        m[K7paramSize - 1] = 0;
        for (int f = 0; f < FieldCount; ++f) {
            Record a{}, b{};
            b.fill(0xFF);
            if (isStart(f)) {
                for (int i = 0; i < 4; ++i)
                    m[48 + 4 * fields[f].slot + i] &= uint8_t(~(BcdTime::TimeBits >> (8 * i)));
                continue;
            }
            for (int v : {0, 1, -1, 77, 5000, 12345, fromShown(f, 7), fromShown(f, -7)}) {
                setValueIn(a.data(), f, v);
                setValueIn(b.data(), f, v);
            }
            Record z{};
            for (size_t i = 0; i < K7paramSize; ++i)
                if (a[i] != z[i] || b[i] != 0xFF)
                    m[i] = 0;
        }
        return m;
    }();
    return mask;
}

// ---- The model's acts: what a user's act set, in the order made.

struct UserAct {
    int value;
    long seq;
    bool control; // made with a control, so held to the unit's rules; a restore or the plan is not
    bool shown = true; // the controls show it: a restore shows once a record comes
    bool maybeCarried = false; // a refused write of its value may have carried it, or gone ahead of it
};

class World : public QObject {
public:
    explicit World(bool fits) : size(fits ? QSize(1920, 1061) : QSize(1366, 705)), other(L"K7SIM0002")
    {
        // Display 2 near the factory yellow/red, so a reset lowers its partner under it.
        uint8_t* a = bench.unit().params().data();
        K7param::setGreenYellow(a, 1, 60);
        K7param::setYellowRed(a, 1, 110);
        K7param::setLedBarGreenYellow(a, 70);
        K7param::setLedBarYellowRed(a, 100);
        K7param::setBreakerDelay(a, 13 * K7param::BreakerTicksPerSecond);
        // Monday's night from 22:00, an hour before the factory's.
        K7param::setTimeSlotStart(a, 0, 2, BcdTime::withTime(K7param::timeSlotStart(a, 0, 2), 22, 0, 0));
        uint8_t* b = other.app().params().data();
        K7param::setLeqTime(b, 0, 44);
        K7param::setGreenYellow(b, 1, 50);
        K7param::setYellowRed(b, 1, 75);
        K7param::setTheaterMode(b, 1);
        K7param::setLevelCorrection(b, 0, 0, 1, -12);
        openWindow();
        plug(&bench.device);
        quiet();
    }
    ~World() override
    {
        if (bench.window)
            bench.window->hide();
    }

    // ---- The bench, the units, the window.
    Bench bench;
    QSize size;
    sim::Unit other;
    sim::Unit* plugged = nullptr;
    QWidget elsewhere; // another program's window, that takes the activation
    bool active = true;
    k7test::BoxAnswerer boxes;
    QTemporaryDir dir;
    std::string page;
    int slotShown = 0;

    sim::AppUnit* unit() { return plugged ? &plugged->app() : nullptr; }

    // ---- The edit under way, if any, and what the user means by it.
    QPointer<QWidget> editing;
    int editField = -1;
    std::optional<int> editValue;  // the value the act sets; none if it sets nothing
    bool editHeld = true;          // held to its bounds when left

    // ---- What the properties found broken, one line each.
    std::vector<std::string> broken;
    void fail(const std::string& what)
    {
        if (broken.size() < 12 && std::find(broken.begin(), broken.end(), what) == broken.end())
            broken.push_back(what);
    }

    // ---- The model.
    long acts = 0;
    std::deque<UserAct> unsent[FieldCount];        // acts no write the unit took or refused has carried yet
    std::deque<UserAct> unsentBits[K7paramSize];   // the same of the other bits, byte by byte
    std::vector<UserAct> lostToReset[FieldCount];  // acts a factory reset the unit carried out undid
    std::deque<long> resetsAsked;                  // confirmed resets on their way to the unit: the act count when asked
    long resetRecordDue = -1;                      // a reset carried out: the generation its record must be newer than
    bool resetReachedWhileAsked = false;           // a reset's request reached the unit with another still asked
    bool resetHeard = false;                       // the program knows a reset the unit carried out was: its answer came
    std::vector<long> lostAnswersAt;               // the ticks resets the unit carried out had their answers lost
    // Resets the unit has had, their answers not yet in: what was set aside comes back only with
    // a refusal the program gets, in time.
    struct Answer {
        long asked;
        bool refused;
        long at; // the tick the unit had the request
    };
    std::deque<Answer> answersDue;
    long ticks = 0;
    Record unitRec{};                              // what the unit holds, as its requests and records tell
    // The records the unit sent the program, in the order it made them, and the newest it has
    // delivered: a late one is older than what the program holds.
    struct Sent {
        long generation;
        Record record;
        bool delivered;
    };
    std::vector<Sent> sent;
    long generation = 0;
    std::optional<Record> programRec; // the newest record the program got or sent
    std::optional<Record> windowRec;  // what the window's controls showed when the last connection went
    // What a field's controls show since a write carried a restore not yet shown: a restore is
    // shown by the record that comes next, not by its write.
    std::optional<int> showsTillRecord[FieldCount];
    bool eitherTillRecord[FieldCount] = {}; // the controls show a write's value or the record's
    long programGeneration = -1;
    int lightSlider = 80;             // what the brightness slider shows under the automatic light
    // What each unit was told to refuse or drop next, by command: the bench's unit, then the other.
    struct Armed {
        bool refuse[256] = {};
        bool drop[256] = {};
    } armedOn[2];
    Armed& armed() { return armedOn[plugged == &other ? 1 : 0]; }

    static bool inOrder(int greenYellow, int yellowRed) { return greenYellow < yellowRed; }

    bool setAside(const UserAct& a) const
    {
        return std::any_of(resetsAsked.begin(), resetsAsked.end(), [&](long asked) { return a.seq < asked; })
               || std::any_of(answersDue.begin(), answersDue.end(), [&](const Answer& r) { return a.seq < r.asked; });
    }
    const UserAct* standing(int f) const
    {
        for (auto it = unsent[f].rbegin(); it != unsent[f].rend(); ++it)
            if (!setAside(*it))
                return &*it;
        return nullptr;
    }
    // What the working copy holds of a field as the user sees it: their act not yet sent, else
    // the newest record.
    std::optional<int> view(int f) const
    {
        if (const UserAct* a = standing(f))
            return a->value;
        if (programRec)
            return valueIn(programRec->data(), f);
        return std::nullopt;
    }
    // The working copy as the program holds it once it has the unit's record: a threshold the
    // user set with a control gives way to its partner as each record and write holds it, the
    // yellow/red where both are the user's.
    std::optional<int> heldView(int f) const
    {
        const auto v = view(f);
        const int partner = partnerOf(f);
        const UserAct* a = standing(f);
        if (!v || !programRec || partner < 0 || !a || !a->control)
            return v;
        const auto p = view(partner);
        if (!p)
            return v;
        const int gy = isGreenYellow(f) ? *v : *p, yr = isGreenYellow(f) ? *p : *v;
        if (gy < yr)
            return v;
        const UserAct* pa = standing(partner);
        const bool partnersByHand = pa && pa->control;
        if (isGreenYellow(f))
            return yr > 0 ? yr - 1 : gy;
        return partnersByHand || gy >= 255 ? yr : gy + 1;
    }
    // What the controls show of it: a restore not yet shown is not. A threshold shows at least a
    // step beyond its partner, as the record has it: a pair the unit holds out of order shows
    // each beyond the other.
    std::optional<int> viewShown(int f) const
    {
        if (showingUnknown(f) || (partnerOf(f) >= 0 && showingUnknown(partnerOf(f))))
            return std::nullopt;
        auto v = shownRaw(f, false);
        if (!v)
            return std::nullopt;
        const int partner = partnerOf(f);
        // A restore not yet shown, standing or written, leaves the controls as the last refresh
        // or commit left them.
        const UserAct* a = standing(f);
        if (partner >= 0 && sliderAt[f] && (v == view(f) || (a && !a->shown) || showsTillRecord[f]))
            return shownOf(f, std::clamp(*sliderAt[f], fields[f].low, fields[f].high));
        if (partner >= 0)
            if (const auto p = shownRaw(partner, false))
                v = isGreenYellow(f) ? std::min(*v, int(uint8_t(*p - 1))) : std::max(*v, int(uint8_t(*p + 1)));
        return shownOf(f, *v);
    }
    // What a field's controls last showed, as the record holds it: the user's act shown, else
    // what they showed as a write carried a restore not yet shown, else the newest record this
    // window showed, of this connection or (with before) the one before.
    std::optional<int> shownRaw(int f, bool before = true) const
    {
        if (const UserAct* a = lastShown(f))
            return a->value;
        if (showsTillRecord[f])
            return showsTillRecord[f];
        if (programRec)
            return valueIn(programRec->data(), f);
        if (before && windowRec)
            return valueIn(windowRec->data(), f);
        return std::nullopt;
    }
    // What a threshold box shows of a value typed or stepped into it: held at once to the bound
    // that its partner, as the controls show it, sets, and within the box's range. Before the
    // window's first record the bound is 0: a green/yellow box holds at its lowest.
    int boxHolds(int f, int v) const
    {
        const int partner = partnerOf(f);
        if (partner < 0)
            return v;
        const auto p = shownRaw(partner);
        const int limit = p ? uint8_t(isGreenYellow(f) ? *p - 1 : *p + 1) : 0;
        return std::clamp(isGreenYellow(f) ? std::min(v, limit) : std::max(v, limit), fields[f].low, fields[f].high);
    }
    std::optional<uint8_t> viewByte(size_t i) const
    {
        for (auto it = unsentBits[i].rbegin(); it != unsentBits[i].rend(); ++it)
            if (!setAside(*it))
                return uint8_t(it->value);
        if (programRec)
            return (*programRec)[i];
        return std::nullopt;
    }
    // A pair the record holds out of order: its controls show it as their bounds clamp it.
    bool pairOutOfOrder(int f) const
    {
        const int partner = partnerOf(f);
        if (partner < 0)
            return false;
        const auto v = view(f), p = view(partner);
        if (!v || !p)
            return true;
        const int gy = isGreenYellow(f) ? *v : *p, yr = isGreenYellow(f) ? *p : *v;
        return !inOrder(gy, yr) || gy < fields[f].low || yr > 130 || gy > 110 || yr < 70;
    }

    // An act made before a reset was asked, the reset's request not yet at the unit: a write
    // queued before the ask may carry it, and the controls then show what it sends, else the
    // record. Which, the unit tells only when the request reaches it.
    bool mayBeOnItsWay(int f) const
    {
        return !resetsAsked.empty()
               && std::any_of(unsent[f].begin(), unsent[f].end(), [&](const UserAct& a) { return a.seq < resetsAsked.front(); });
    }
    // What the controls show of a field the model cannot tell: an act that may be on its way
    // ahead of a reset, or one a refused write may have carried, and so undone, where the record
    // holds another value.
    bool showingUnknown(int f) const
    {
        // The act standing, and the one the controls last showed: a restore after a maybe carried
        // act shows only with its record, so until then they show what they showed before it.
        const auto unknown = [&](const UserAct* a) {
            return a && a->maybeCarried && !(programRec && valueIn(programRec->data(), f) == a->value);
        };
        return mayBeOnItsWay(f) || eitherTillRecord[f] || unknown(standing(f)) || unknown(lastShown(f));
    }
    const UserAct* lastShown(int f) const
    {
        for (auto it = unsent[f].rbegin(); it != unsent[f].rend(); ++it)
            if (!setAside(*it) && it->shown)
                return &*it;
        return nullptr;
    }

    // The threshold each slider holds, as the window's refreshes and the user's commits set it.
    // A refresh that gives a slider the value it holds leaves it where it stands, whatever bound
    // its partner's new value sets; any other value is held to that bound. So a pair the record
    // holds out of order shows as what the sliders held before left it.
    std::optional<int> sliderAt[FieldCount];
    void refreshSliders()
    {
        for (int f = 0; f < FieldCount; ++f) {
            const int partner = partnerOf(f);
            if (partner < 0)
                continue;
            const auto v = heldView(f), p = heldView(partner);
            if (!v || !p || (sliderAt[f] && *sliderAt[f] == *v))
                continue;
            const int limit = uint8_t(isGreenYellow(f) ? *p - 1 : *p + 1);
            sliderAt[f] = isGreenYellow(f) ? std::min(*v, limit) : std::max(*v, limit);
        }
    }

    // The bounds each time field holds a typed start to as it is left: its day's neighbours as
    // the working copy held them when the grid last showed a record or a slot. None before the
    // window's first record.
    std::optional<std::pair<int, int>> editorBounds[FieldCount];
    void refreshEditorBounds()
    {
        for (int f = 0; f < FieldCount; ++f)
            if (isStart(f))
                editorBounds[f] = startBounds(f, [this](int g) { return view(g); });
    }
    // The grid shows its slot as the working copy holds it, a restore not yet shown included,
    // and its time field takes the bounds of it.
    void showSlot()
    {
        refreshEditorBounds();
        for (int f = 0; f < FieldCount; ++f)
            if (fields[f].slot == slotShown) {
                for (UserAct& act : unsent[f])
                    act.shown = true;
                showsTillRecord[f].reset();
            }
    }
    // The controls show the working copy anew.
    void refreshControls()
    {
        refreshSliders();
        refreshEditorBounds();
    }

    // The bounds a start of the grid has now: a minute after the slot before, a minute before the
    // slot after, within the day.
    std::pair<int, int> startBounds(int f, const std::function<std::optional<int>(int)>& at) const
    {
        const int slot = fields[f].slot;
        int low = 60, high = 23 * 3600 + 59 * 60;
        if (slot > 0)
            if (const auto prev = at(f - 1))
                low = *prev + 60;
        if (slot < 2)
            if (const auto next = at(f + 1))
                high = *next - 60;
        return {low, high};
    }

    // A value the user commits with a control, held to the bound its partner or its day's
    // neighbours set in the working copy now.
    int heldAtCommit(int f, int v) const
    {
        // Before the window's first record of the unit there is nothing to hold to: the write
        // holds it to the record.
        if (!programRec)
            return v;
        const int partner = partnerOf(f);
        if (partner >= 0)
            if (const auto p = heldView(partner))
                v = isGreenYellow(f) ? std::min(v, *p - 1) : std::max(v, *p + 1);
        if (isStart(f)) {
            const auto [low, high] = startBounds(f, [this](int g) { return view(g); });
            if (low <= high)
                v = std::clamp(v, low, high);
        }
        return v;
    }

    void act(int f, int value, bool control = true)
    {
        if (control && editorBounds[f] && editorBounds[f]->first <= editorBounds[f]->second)
            value = std::clamp(value, editorBounds[f]->first, editorBounds[f]->second);
        if (control)
            value = heldAtCommit(f, value);
        unsent[f].push_back({value, ++acts, control});
        if (control && partnerOf(f) >= 0)
            sliderAt[f] = value;
        if (std::string(fields[f].key) == "Illumination" && value <= 100)
            lightSlider = std::max(value, 10);
    }
    // A restore: every byte of the file.
    void actRecord(const uint8_t* record)
    {
        ++acts;
        for (int f = 0; f < FieldCount; ++f)
            unsent[f].push_back({valueIn(record, f), acts, false, false});
        for (size_t i = 0; i < K7paramSize; ++i)
            if (otherBits()[i])
                unsentBits[i].push_back({record[i] & otherBits()[i], acts, false});
    }
    void actBits(size_t i, uint8_t byte) { unsentBits[i].push_back({byte & otherBits()[i], acts, false}); }

    void takeProgramRecord(const Record& r, long gen)
    {
        programRec = r;
        programGeneration = gen;
        // The slider shows the record's brightness, unless the user's own value stands in it: an
        // act not yet sent, which shows with the record if it did not before (a restore), or a
        // turn of it still under way.
        const int field = fieldIndex("Illumination");
        if (editing && editField == field && editValue)
            return;
        const UserAct* a = standing(field);
        const int light = a ? a->value : K7param::illumination(r.data());
        if (light <= 100 && (!a || a->shown))
            lightSlider = std::max(light, 10);
    }

    // The controls show the record again with what is now the user's laid over it (a reset
    // asked sets the rest aside, a refusal gives it back): the brightness slider with them.
    void showAgain()
    {
        for (auto& v : showsTillRecord)
            v.reset();
        refreshControls();
        const int field = fieldIndex("Illumination");
        if (const UserAct* a = standing(field)) {
            if (a->value <= 100)
                lightSlider = std::max(a->value, 10);
        } else if (programRec) {
            takeProgramRecord(*programRec, programGeneration);
        }
    }

    // ---- Per connection: whether the program has had the unit's record, and the reset asked.
    bool recordSeen = false;
    size_t seen = 0;

    void openWindow()
    {
        if (!bench.window) {
            bench.window = std::make_unique<MainWindow>();
            bench.app()->setPollUsbEnabled(false);
            bench.boot()->setPollUsbEnabled(false);
        }
        // The records the unit sends, as they arrive.
        connect(bench.app(), &cApplication::MsgReceived, this, [this](uint cmd, uint8_t* data, uint length) {
            if (!unit())
                return;
            scan();
            if (cmd == CmdGetParameters && length == K7paramSize)
                delivered(data);
            if (cmd == CmdFactoryParameters)
                resetAnswered();
        });
        bench.window->resize(size);
        bench.window->show();
        bench.w<QWidget>("groupBoxMicEq")->setVisible(true); // as "-cal" shows it
        activate(true);
        page.clear();
        // Its controls have shown no record yet.
        std::fill(std::begin(eitherTillRecord), std::end(eitherTillRecord), false);
        windowRec.reset();
        programRec.reset();
        for (auto& v : showsTillRecord)
            v.reset();
        for (auto& v : sliderAt)
            v.reset();
        for (auto& v : editorBounds)
            v.reset();
        programGeneration = -1;
        slotShown = 0; // a new window shows the first slot
        lightSlider = 10; // and its brightness slider at its least
        editing = nullptr;
    }

    void delivered(const uint8_t* data)
    {
        Record r;
        std::copy_n(data, K7paramSize, r.begin());
        recordSeen = true;
        // The controls show the record with what is not yet sent laid over it.
        for (auto& q : unsent)
            for (UserAct& a : q)
                a.shown = true;
        for (auto& v : showsTillRecord)
            v.reset();
        for (Sent& s : sent)
            if (!s.delivered && s.record == r) {
                s.delivered = true;
                // Once a reset is carried out, a record that may be of before it is left aside. Until
                // the program hears of it, it takes the record as the unit's, and shows it.
                if (resetRecordDue >= 0 && s.generation <= resetRecordDue) {
                    if (!resetHeard && !resetAnswerGivenUp() && s.generation > programGeneration) {
                        takeProgramRecord(r, s.generation);
                        std::fill(std::begin(eitherTillRecord), std::end(eitherTillRecord), false);
                        refreshControls();
                    }
                    return;
                }
                if (s.generation > programGeneration) {
                    takeProgramRecord(r, s.generation);
                    std::fill(std::begin(eitherTillRecord), std::end(eitherTillRecord), false);
                    refreshControls();
                }
                if (resetRecordDue >= 0 && s.generation > resetRecordDue) {
                    resetRecordDue = -1;
                    resetHeard = false;
                    lostAnswersAt.clear();
                }
                return;
            }
        fail("the program got a parameter record the unit never sent");
    }

    void activate(bool on)
    {
        // As the window system hands the activation over: a window shown before is not made
        // active again by being shown.
        if (on) {
            bench.window->activateWindow();
            QApplication::setActiveWindow(bench.window.get());
            if (!QTest::qWaitForWindowActive(bench.window.get()))
                fail("the window did not become active");
        } else {
            QPointer<QWidget> was = editing;
            const bool wasActive = active;
            elsewhere.resize(200, 100);
            elsewhere.show();
            elsewhere.activateWindow();
            QApplication::setActiveWindow(&elsewhere);
            if (!QTest::qWaitForWindowActive(&elsewhere))
                fail("the other window did not become active");
            QCoreApplication::processEvents();
            // The edit loses the focus with the activation, which commits it; the window's
            // focus stays on the control. A window already not active loses nothing.
            if (was && editing == was && wasActive)
                commitEdit();
        }
        QCoreApplication::processEvents();
        active = on;
    }

    void forgetConnection()
    {
        // The controls keep showing it until the new unit's record comes.
        if (programRec || windowRec) {
            Record r = programRec ? *programRec : *windowRec;
            for (int f = 0; f < FieldCount; ++f)
                if (const auto v = shownRaw(f))
                    setValueIn(r.data(), f, *v);
            windowRec = r;
        }
        for (auto& v : showsTillRecord)
            v.reset();
        for (auto& q : unsent)
            q.clear();
        for (auto& q : unsentBits)
            q.clear();
        for (auto& l : lostToReset)
            l.clear();
        resetsAsked.clear();
        std::fill(std::begin(eitherTillRecord), std::end(eitherTillRecord), false);
        resetRecordDue = -1;
        resetReachedWhileAsked = false;
        resetHeard = false;
        lostAnswersAt.clear();
        answersDue.clear();
        sent.clear();
        programRec.reset();
        programGeneration = -1;
        recordSeen = false;
    }

    void plug(sim::Unit* u)
    {
        plugged = u;
        seen = u->app().requests().size();
        // A new connection starts from the unit's record: nothing of another unit's is written.
        forgetConnection();
        std::copy(u->app().params().begin(), u->app().params().end(), unitRec.begin());
        u->plugApplication();
        k7test::tickUntil(bench.app(), [this] { return bench.app()->Connected(); }, 20);
        scan();
    }
    void unplug()
    {
        leave();
        plugged->unplug();
        k7test::tickUntil(bench.app(), [this] { return !bench.app()->Connected(); }, 20);
        plugged = nullptr;
    }

    // ---- Time: every request the unit receives is looked at as it comes.
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            k7test::tick(bench.app(), 1);
            ++ticks;
            scan();
        }
    }

    // The unit sends a record of its own.
    void unitSends()
    {
        std::copy(unit()->params().begin(), unit()->params().end(), unitRec.begin());
        sent.push_back({++generation, unitRec, false});
        unit()->sendMessage(CmdGetParameters, std::vector<uint8_t>(unitRec.begin(), unitRec.end()));
    }

    void scan()
    {
        sim::AppUnit* u = unit();
        if (!u)
            return;
        // The unit checks what a write changes against its rules; a restore or the default plan
        // is taken as it stands, so only a write that carries none of them must pass.
        const std::vector<std::string> breaks = u->ruleBreaks();
        u->clearRuleBreaks();
        wholeCarried = false;
        const auto& requests = u->requests();
        for (; seen < requests.size(); ++seen) {
            const auto& r = requests[seen];
            Armed& armed = this->armed();
            const bool dropped = armed.drop[r.command];
            armed.drop[r.command] = false;
            const bool refused = armed.refuse[r.command];
            if (r.command == CmdFactoryParameters || r.command == CmdSetParameters)
                armed.refuse[r.command] = false;
            if (r.command == CmdGetParameters && !dropped)
                sent.push_back({++generation, unitRec, false});
            if (r.command == CmdFactoryParameters)
                resetArrives(refused, dropped);
            if (r.command == CmdSetParameters && r.payload.size() == K7paramSize)
                writeArrives(r.payload.data(), refused);
        }
        if (!breaks.empty() && !wholeCarried)
            fail("the unit found a write against its rules: " + breaks.front());
    }
    bool wholeCarried = false; // a write of the last scan carried a restore or the default plan

    // A reset's answer reaches the program. A refusal gives back what was set aside, unless it
    // comes after the link gave it up: then, as with one lost, the unit's record stands.
    void resetAnswered()
    {
        if (answersDue.empty())
            return;
        const Answer r = answersDue.front();
        answersDue.pop_front();
        if (!r.refused)
            resetHeard = true;
        if (r.refused && ticks - r.at > cApplication::ReplyTimeoutTicksFor(CmdFactoryParameters))
            giveWay(r.asked);
        else if (r.refused && resetsAsked.empty() && answersDue.empty()) {
            // The program shows the working copy again: a restore not yet shown with it.
            for (auto& q : unsent)
                for (UserAct& a : q)
                    a.shown = true;
            showAgain();
        }
    }
    // The link gave up on the answer of a reset the unit carried out, late or lost: the program
    // takes that as carried out at the next record.
    bool resetAnswerGivenUp() const
    {
        const auto givenUp = [this](long at) { return ticks - at > cApplication::ReplyTimeoutTicksFor(CmdFactoryParameters); };
        return std::any_of(answersDue.begin(), answersDue.end(), [&](const Answer& a) { return !a.refused && givenUp(a.at); })
               || std::any_of(lostAnswersAt.begin(), lostAnswersAt.end(), givenUp);
    }
    // A refusal that is lost on its way tells the program nothing: what was set aside for the
    // reset gives way to the record the unit sends, as when the reset is carried out.
    void resetArrives(bool refused, bool answerLost)
    {
        if (resetsAsked.empty()) {
            fail("the unit was sent a factory reset no one asked for");
            return;
        }
        const long asked = resetsAsked.front();
        resetsAsked.pop_front();
        resetReachedWhileAsked = !resetsAsked.empty();
        if (!answerLost)
            answersDue.push_back({asked, refused, ticks});
        if (refused && !answerLost)
            return;
        if (!refused) {
            unitRec = sim::AppUnit::factoryParams();
            resetRecordDue = ++generation;
            if (answerLost)
                lostAnswersAt.push_back(ticks);
        }
        giveWay(asked);
    }
    // What the user changed before asking is gone; what came after stands over the reset.
    void giveWay(long asked)
    {
        for (int f = 0; f < FieldCount; ++f)
            while (!unsent[f].empty() && unsent[f].front().seq < asked) {
                lostToReset[f].push_back(unsent[f].front());
                unsent[f].pop_front();
            }
        for (auto& q : unsentBits)
            while (!q.empty() && q.front().seq < asked)
                q.pop_front();
    }

    // A value the write may carry for the user's act a: as set, or held to the bound the record's
    // partner or neighbours set, if the act was made with a control.
    int heldInWrite(int f, const UserAct& a, const uint8_t* p) const
    {
        int v = a.value;
        if (!a.control)
            return v;
        const int partner = partnerOf(f);
        if (partner >= 0) {
            const int pv = valueIn(p, partner);
            v = isGreenYellow(f) ? std::min(v, pv - 1) : std::max(v, pv + 1);
        }
        if (isStart(f)) {
            const auto [low, high] = startBounds(f, [p](int g) { return std::optional<int>(valueIn(p, g)); });
            if (low <= high)
                v = std::clamp(v, low, high);
        }
        return v;
    }

    // The act of a queue a write carried: the newest whose value it holds, and all before it
    // give way. A refused write undoes it, unless an earlier act held the same value: the write
    // may have been queued before the newest, which then may still go out. It stays, marked.
    template <class Holds>
    static std::optional<UserAct> carry(std::deque<UserAct>& q, bool refused, Holds holds)
    {
        const auto newest = std::find_if(q.rbegin(), q.rend(), holds);
        if (newest == q.rend())
            return std::nullopt;
        const UserAct carried = *newest;
        auto upTo = newest.base(); // one past the newest
        const bool twice = refused && std::any_of(q.begin(), std::prev(upTo), holds);
        if (twice)
            --upTo;
        q.erase(q.begin(), upTo);
        if (twice)
            q.front().maybeCarried = true;
        return carried;
    }

    void writeArrives(const uint8_t* p, bool refused)
    {
        if (!recordSeen)
            fail("a parameter write went out before the unit's first record of the connection");
        // A write queued before a reset was asked reaches the unit ahead of the reset's request:
        // it carries what was changed before it. After the request, none may come until the
        // record.
        if (resetReachedWhileAsked || resetRecordDue >= 0)
            fail("a parameter write went out between a factory reset's request and its record");
        const long queuedBefore = resetsAsked.empty() ? -1 : resetsAsked.front();
        const auto carriable = [&](const UserAct& a) { return queuedBefore >= 0 ? a.seq < queuedBefore : !setAside(a); };
        const uint8_t* u = unitRec.data();
        using namespace K7param;
        // Each day's starts in order, every pair in order where the user changed it or it was.
        for (int row = 0; row < 7; ++row) {
            const int a = startOf(p, row, 0), b = startOf(p, row, 1), c = startOf(p, row, 2);
            const bool was = startOf(u, row, 0) < startOf(u, row, 1) && startOf(u, row, 1) < startOf(u, row, 2);
            if ((was || a != startOf(u, row, 0) || b != startOf(u, row, 1) || c != startOf(u, row, 2)) && !(a < b && b < c))
                fail("row " + std::to_string(row) + " was sent starts out of order: " + std::to_string(a) + " "
                     + std::to_string(b) + " " + std::to_string(c));
        }
        for (int d = 0; d <= Displays; ++d) {
            const int gy = d == Displays ? ledBarGreenYellow(p) : greenYellow(p, d);
            const int yr = d == Displays ? ledBarYellowRed(p) : yellowRed(p, d);
            const int ugy = d == Displays ? ledBarGreenYellow(u) : greenYellow(u, d);
            const int uyr = d == Displays ? ledBarYellowRed(u) : yellowRed(u, d);
            if ((inOrder(ugy, uyr) || gy != ugy || yr != uyr) && !inOrder(gy, yr) && !restoredPair(d))
                fail("pair " + std::to_string(d + 1) + " sent out of order: " + std::to_string(gy) + "/" + std::to_string(yr));
        }
        // A value of the user's held in this write, not as the working copy had it, makes the
        // program show the working copy before it sends: then all of it shows.
        bool refreshed = false;
        std::optional<int> showed[FieldCount];
        for (int f = 0; f < FieldCount; ++f)
            showed[f] = shownRaw(f);
        for (int f = 0; f < FieldCount; ++f) {
            const int pv = valueIn(p, f), uv = valueIn(u, f);
            auto& q = unsent[f];
            const auto carried = carry(q, refused, [&](const UserAct& a) {
                return carriable(a) && heldInWrite(f, a, p) == pv;
            });
            if (carried) {
                wholeCarried |= !carried->control;
                refreshed |= carried->control && carried->value != pv;
                if (!carried->shown)
                    showsTillRecord[f] = showed[f];
                // Queued before a reset was asked, it went ahead of the reset's request: until the
                // reset's record the controls may show its value or the record's.
                if (queuedBefore >= 0 && carried->seq < queuedBefore)
                    eitherTillRecord[f] = true;
                continue;
            }
            if (pv == uv)
                continue; // the user's act, if any, is not in this write yet
            const std::string key = fields[f].key;
            const auto lost = std::find_if(lostToReset[f].begin(), lostToReset[f].end(),
                                           [&](const UserAct& a) { return a.value == pv; });
            if (lost != lostToReset[f].end())
                fail(key + ": " + std::to_string(pv) + ", set before a factory reset the unit carried out, was sent after it");
            else if (q.empty())
                fail(key + ": sent " + std::to_string(pv) + ", the unit holds " + std::to_string(uv)
                     + " and the user never changed it");
            else
                fail(key + ": sent " + std::to_string(pv) + ", the unit holds " + std::to_string(uv)
                     + ", the user's last act set " + std::to_string(q.back().value));
        }
        for (size_t i = 0; i < K7paramSize; ++i) {
            const uint8_t m = otherBits()[i];
            if (!m)
                continue;
            const int pv = p[i] & m, uv = u[i] & m;
            auto& q = unsentBits[i];
            if (carry(q, refused, [&](const UserAct& a) { return carriable(a) && a.value == pv; })) {
                wholeCarried = true;
                continue;
            }
            if (pv != uv)
                fail("byte " + std::to_string(i) + ": sent " + std::to_string(pv) + ", the unit holds " + std::to_string(uv)
                     + (q.empty() ? std::string(" and nothing the user did set it") : ", the user set " + std::to_string(q.back().value)));
        }
        if (refreshed)
            for (auto& v : showsTillRecord)
                v.reset();
        Record r;
        std::copy_n(p, K7paramSize, r.begin());
        if (!refused)
            unitRec = r;
        // The program's record is now the one it sent, until the unit's read-back. The controls
        // show it only where it held a value: else the brightness slider stays as it stood.
        const int slider = lightSlider;
        takeProgramRecord(r, ++generation);
        if (!refreshed)
            lightSlider = slider;
        if (refreshed)
            refreshControls();
    }

    // A pair the user last set by a restore is not held to order.
    bool restoredPair(int d) const
    {
        const int gy = d == 1 ? fieldIndex("GrYe_2") : d == 3 ? fieldIndex("GrYe_4") : -1;
        if (gy < 0)
            return true; // displays 1 and 3: only a restore reaches them
        for (int f : {gy, partnerOf(gy)})
            if (!unsent[f].empty() && !unsent[f].back().control)
                return true;
        return false;
    }

    // Every answer in, the write-back idle: no parameter request for a while.
    void quiet()
    {
        if (!unit())
            return;
        int still = 0;
        size_t last = unit()->requests().size();
        for (int i = 0; i < 8000 && still < 1200; ++i) {
            tick();
            size_t now = unit()->requests().size();
            bool paramRequest = false;
            for (size_t k = last; k < now; ++k) {
                const int c = unit()->requests()[k].command;
                paramRequest |= c == CmdSetParameters || c == CmdGetParameters || c == CmdFactoryParameters;
            }
            last = now;
            still = paramRequest || unit()->pendingInput() > 0 ? 0 : still + 1;
        }
    }

    // ---- Controls.
    QWidget* control(const char* name) { return *name ? bench.w<QWidget>(name) : nullptr; }

    void goTo(const char* to)
    {
        if (page == to)
            return;
        leave();
        formpages::show(bench, formpages::named(to));
        page = to;
    }
    void reveal(QWidget* w)
    {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                area->ensureWidgetVisible(w, 10, 10);
                QCoreApplication::processEvents();
                return;
            }
    }

    // What a control shows, in the terms of shownOf; read only to check it.
    int shows(int f, QWidget* w)
    {
        if (std::string(fields[f].key) == "Illumination" && bench.w<QCheckBox>("checkBoxAutoAmbientLight")->isChecked())
            return Auto;
        const QVariant v = onscreen::shown(w);
        if (v.type() == QVariant::Time)
            return QTime(0, 0).secsTo(v.toTime());
        if (std::string(fields[f].key) == "Theater")
            return qobject_cast<QComboBox*>(w)->currentData().toInt();
        return v.toInt();
    }

    // An edit begins on w; one under way elsewhere is left first.
    void begin(int f, QWidget* w, std::optional<int> value, bool held = true)
    {
        if (editing && editing != w)
            leave();
        editing = w;
        editField = f;
        editValue = value;
        editHeld = held;
    }

    // Whether the window's focus is on w (a spin box's is on its line edit), also in a window
    // that is not active: where the user sees the text cursor.
    bool focusOn(const QWidget* w)
    {
        const QWidget* at = bench.window->focusWidget();
        return at && (at == w || w->isAncestorOf(at));
    }

    void commitEdit()
    {
        const int f = editField;
        const auto value = editValue;
        editing = nullptr;
        editValue.reset();
        if (value)
            act(f, *value, editHeld);
    }

    // The control the user is at is left, an edit under way committed: focus goes elsewhere, as
    // a click on the menu does, which also makes the window active.
    void leave()
    {
        QWidget* home = bench.w<QWidget>("pushButtonHome");
        const QWidget* at = bench.window->focusWidget();
        if (!editing && (!at || at == home))
            return;
        if (!active)
            activate(true);
        QPointer<QWidget> was = editing;
        home->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (editing == was)
            commitEdit();
    }

    // An act that may take the window's focus from the edit under way: a wheel notch over another
    // control that takes the wheel focus, also in a window that is not active, or the focus put
    // on another control. If it does, the edit commits; a notch the form takes (it scrolls) leaves
    // the edit as it was.
    template <typename Act>
    void focusMayMove(Act&& user)
    {
        if (!editing) {
            user();
            return;
        }
        QPointer<QWidget> was = editing;
        user();
        if (editing == was && !focusOn(editing))
            commitEdit();
    }

    // ---- The checks once all is quiet.
    void checkQuiet()
    {
        quiet();
        sim::AppUnit* u = unit();
        if (!u || !recordSeen)
            return;
        if (!std::equal(unitRec.begin(), unitRec.end(), u->params().begin()))
            fail("the model lost track of the unit's record");
        // A reset confirmed that never reached the unit was never asked; an answer that never
        // came was given up.
        resetsAsked.clear();
        resetReachedWhileAsked = false;
        while (!answersDue.empty()) {
            giveWay(answersDue.front().asked);
            answersDue.pop_front();
        }
        const uint8_t* p = u->params().data();
        for (int f = 0; f < FieldCount; ++f) {
            // A field still being edited shows the user's value, not yet the unit's.
            if (f == editField && editing)
                continue;
            // The user's value gives way to the bound the unit's record sets: a threshold or a
            // start committed before the record came may be held to what the unit already holds,
            // and then nothing goes out for it.
            const int held = valueIn(p, f);
            if (!unsent[f].empty() && heldInWrite(f, unsent[f].back(), p) != held && !unsent[f].back().maybeCarried)
                fail(std::string(fields[f].key) + ": the user's last act set " + std::to_string(unsent[f].back().value)
                     + ", the unit holds " + std::to_string(held));
            unsent[f].clear();
            if ((fields[f].slot >= 0 && fields[f].slot != slotShown) || pairOutOfOrder(f))
                continue;
            for (const char* name : {fields[f].spin, fields[f].slider}) {
                QWidget* w = control(name);
                if (!w)
                    continue;
                const int s = shows(f, w), expected = shownOf(f, held);
                if (s != expected)
                    fail(std::string(name) + " shows " + std::to_string(s) + ", the unit holds " + std::to_string(held)
                         + " (shown " + std::to_string(expected) + ")");
            }
        }
        for (size_t i = 0; i < K7paramSize; ++i) {
            if (!unsentBits[i].empty() && unsentBits[i].back().value != (p[i] & otherBits()[i])
                && !unsentBits[i].back().maybeCarried)
                fail("byte " + std::to_string(i) + ": the user set " + std::to_string(unsentBits[i].back().value)
                     + ", the unit holds " + std::to_string(p[i] & otherBits()[i]));
            unsentBits[i].clear();
        }
    }

    std::string report() const
    {
        std::string out;
        for (const auto& b : broken)
            out += b + "\n";
        return out;
    }
};

} // namespace intake
