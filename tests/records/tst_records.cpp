// The unit's records byte by byte: every field lands where the unit keeps it, in little-endian
// order, and leaves every other byte of its record alone; the clock words keep the unit's bits.

#include "protocol/bcdtime.h"
#include "protocol/commands.h"
#include "protocol/records.h"

#include <QtTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

using Writer = std::function<void(uint8_t*)>;
using Reader = std::function<double(const uint8_t*)>;
using Writers = std::vector<Writer>;
using Offsets = std::set<int>;
// QtTest keeps the cells of a data table by metatype, so these four types have to be declared to
// the metatype system before they can serve as a column in `addColumn` or be fetched by `QFETCH`.
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(Writers)
Q_DECLARE_METATYPE(Offsets)

namespace {

// Distinct non-zero bytes, so a stray write shows anywhere in the record.
QByteArray pattern(int size)
{
    QByteArray bytes(size, 0);
    // The remainder is at most 0xED, so the sum stays within 0x11..0xFE: it fits one byte and no
    // byte of the pattern is zero.
    for (int i = 0; i < size; ++i)
        bytes[i] = char(0x11 + (i * 7) % 0xEE);
    return bytes;
}

// Builds the bytes expected on the wire from the value alone, without the record code under test:
// uint16_t 0xA1B2 gives B2 A1, and int8_t -30 gives the single byte E2.
template <typename T>
QByteArray littleEndian(T value)
{
    uint64_t bits = 0;
    // `make_unsigned_t` has no form for float, so the choice must be made at compile time; with a
    // plain `if` the integer branch would fail to compile for T = float.
    if constexpr (std::is_same_v<T, float>) {
        uint32_t raw;
        // Copies the float's bit pattern. A cast to an integer would convert the number instead,
        // turning 1234.5678 into 1234.
        std::memcpy(&raw, &value, sizeof raw);
        bits = raw;
    } else {
        // Going through the unsigned type of the same width keeps a negative number's own bits and
        // fills the rest of the 64 with zeros: int8_t -30 becomes 0xE2, not a sign-extended value.
        bits = uint64_t(std::make_unsigned_t<T>(value));
    }
    QByteArray bytes;
    // Shifting takes the low byte first whatever the byte order of the machine running the test.
    // Exactly `sizeof(T)` bytes come out, and that length also tells fieldRoundTrip() how many
    // bytes of the record may change.
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes.append(char((bits >> (8 * i)) & 0xFF));
    return bytes;
}

// Adds one row to the fieldRoundTrip() table. Callers name T explicitly, because a function name
// or a `std::bind` result can only convert to the `std::function` parameters once T is known.
template <typename T>
void field(const char* name, int size, int offset, T value, std::function<void(uint8_t*, T)> set,
           std::function<T(const uint8_t*)> get)
{
    // The cells must be streamed in the order in which fieldRoundTrip_data() adds its columns.
    // Both lambdas copy what they capture, since they run in the test function after this call has
    // returned. Double holds each 8-, 16- and 32-bit integer and each float exactly, so one Reader
    // type serves all fields.
    QTest::newRow(name) << size << offset << littleEndian(value) << double(value)
                        << Writer([=](uint8_t* r) { set(r, value); })
                        << Reader([=](const uint8_t* r) { return double(get(r)); });
}

// "offset: actual != expected" for every byte that differs.
QByteArray differences(const QByteArray& actual, const QByteArray& expected)
{
    QByteArray out;
    // Runs to the longer of the two lengths. Past the end of the shorter one `mid` gives an empty
    // array, so a difference in size is reported as missing bytes and not skipped.
    for (int i = 0; i < qMax(actual.size(), expected.size()); ++i)
        if (actual.mid(i, 1) != expected.mid(i, 1))
            out += QByteArray::number(i) + ": " + actual.mid(i, 1).toHex() + " != " + expected.mid(i, 1).toHex() + "; ";
    return out;
}

// `data()` detaches an implicitly shared array first. Tests that keep a copy before writing, such
// as `expected = record`, depend on this: the write reaches only the array passed in. The pointer
// holds only until that array is resized or reassigned.
uint8_t* bytes(QByteArray& a) { return reinterpret_cast<uint8_t*>(a.data()); }

// Both ends are included, so range(21, 23) is 21, 22 and 23; the reserved lists below count on
// that.
Offsets range(int first, int last)
{
    Offsets s;
    for (int i = first; i <= last; ++i)
        s.insert(i);
    return s;
}

// A set iterates in ascending order, so equal sets give equal texts, and a failed comparison
// prints the offsets themselves.
QString text(const Offsets& offsets)
{
    QStringList parts;
    for (int i : offsets)
        parts << QString::number(i);
    return parts.join(QLatin1Char(' '));
}

// Offsets named in more than one part are kept once, so parts may overlap without changing the
// result.
Offsets unite(std::initializer_list<Offsets> parts)
{
    Offsets s;
    for (const Offsets& p : parts)
        s.insert(p.begin(), p.end());
    return s;
}

} // namespace

// QtTest calls the private slots in the order of declaration. A slot whose name ends in `_data` is
// no test of its own: it fills the table first, then the slot without the suffix runs once for
// each row. The class has no data members, so each test builds its own records and none depends on
// another having run.
class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void sizes();
    void catalogue_data();
    void catalogue();
    void fieldRoundTrip_data();
    void fieldRoundTrip();
    void layout_data();
    void layout();
    void wideFieldsAreKeptWhole_data();
    void wideFieldsAreKeptWhole();
    void bcdTimeFields_data();
    void bcdTimeFields();
    void bcdTimeRewriteKeepsUnitBits_data();
    void bcdTimeRewriteKeepsUnitBits();
    void bcdDate_data();
    void bcdDate();
    void timeDateRecord();
    void timeDateRecordRefusesBadFields_data();
    void timeDateRecordRefusesBadFields();
    void networkAddresses();
    void firmwareInfo_data();
    void firmwareInfo();
    void sampleFileName();
};

void TestRecords::sizes()
{
    // The lengths are restated as literals so that a changed constant fails here. Tests below
    // build buffers from the same numbers, such as 360 and 48, and would otherwise go on checking
    // a record of the old length.
    QCOMPARE(K7paramSize, size_t(360));
    QCOMPARE(K7infoSize, size_t(152));
    QCOMPARE(LiveDataSize, size_t(48));
    QCOMPARE(TimeDateRecordSize, size_t(8));
    QCOMPARE(NetworkRecordSize, size_t(24));
    QCOMPARE(FirmwareInfoSize, size_t(40));
    QCOMPARE(GraphLegendSize, size_t(32));
    QCOMPARE(GraphSamplesSize, size_t(388));
}

// The numbers both the program and the simulated unit take from the catalogue: a wrong one would
// go unnoticed between the two.
void TestRecords::catalogue_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("number");
    // Each entry holds the row name, the enumerator and its number as a literal. The literal is
    // what gives the test its force: comparing the enumerator with anything derived from the enum
    // would pass for any value. A command is checked only if it has an entry here, so a new one
    // needs its own.
    const std::pair<const char*, std::pair<UsbCommand, int>> table[] = {
        {"CmdDebug", {CmdDebug, 3}}, {"CmdReboot", {CmdReboot, 5}}, {"CmdFat32Error", {CmdFat32Error, 6}},
        {"CmdStartBootloader", {CmdStartBootloader, 7}}, {"CmdEraseSector", {CmdEraseSector, 10}},
        {"CmdGetdBAsample", {CmdGetdBAsample, 14}}, {"CmdGetdBCsample", {CmdGetdBCsample, 15}},
        {"CmdGetdBsample", {CmdGetdBsample, 16}}, {"CmdGetmVSample", {CmdGetmVSample, 17}},
        {"CmdCalibratePreAmp", {CmdCalibratePreAmp, 18}}, {"CmdCalibrateMicSens", {CmdCalibrateMicSens, 19}},
        {"CmdGetParameters", {CmdGetParameters, 20}}, {"CmdSetParameters", {CmdSetParameters, 21}},
        {"CmdFactoryParameters", {CmdFactoryParameters, 22}}, {"CmdGetInformation", {CmdGetInformation, 23}},
        {"CmdSetInforMation", {CmdSetInforMation, 24}}, {"CmdGetTimeDate", {CmdGetTimeDate, 30}},
        {"CmdSetTimeDate", {CmdSetTimeDate, 31}}, {"CmdLedTest", {CmdLedTest, 41}},
        {"CmdSwitchPressed", {CmdSwitchPressed, 42}}, {"CmdGetSerialNumber", {CmdGetSerialNumber, 50}},
        {"CmdGetMacAddress", {CmdGetMacAddress, 51}}, {"CmdSetSerialNumber", {CmdSetSerialNumber, 52}},
        {"CmdGetMicSerialNumber", {CmdGetMicSerialNumber, 53}},
        {"CmdSetMicSerialNumber", {CmdSetMicSerialNumber, 54}},
        {"CmdGetEthParameters", {CmdGetEthParameters, 70}}, {"CmdGetLiveValues", {CmdGetLiveValues, 80}},
        {"CmdEnableLiveMode", {CmdEnableLiveMode, 81}}, {"CmdDisableLiveMode", {CmdDisableLiveMode, 82}},
        {"CmdFat32Dir", {CmdFat32Dir, 100}}, {"CmdFat32Deleted", {CmdFat32Deleted, 101}},
        {"CmdGraphLegend", {CmdGraphLegend, 120}}, {"CmdGraphSamples", {CmdGraphSamples, 121}},
        {"CmdGraphEnd", {CmdGraphEnd, 122}}, {"CmdGetPreAmpGain", {CmdGetPreAmpGain, 130}},
        {"CmdGetMicSens", {CmdGetMicSens, 131}}, {"CmdCreateSampleFile", {CmdCreateSampleFile, 200}},
        {"CmdResetSampleCntr", {CmdResetSampleCntr, 201}},
        {"CmdGetSamplesSectorCount", {CmdGetSamplesSectorCount, 202}},
        {"CmdGetCurSampleNo", {CmdGetCurSampleNo, 203}}, {"CmdGetSampleFile", {CmdGetSampleFile, 205}},
        {"CmdGetSampleToDay", {CmdGetSampleToDay, 206}}, {"cmdINFO_BOOT", {cmdINFO_BOOT, 241}},
        {"cmdINFO_APP", {cmdINFO_APP, 242}},
    };
    // The enumerator is passed as int, so the column needs no metatype for UsbCommand.
    for (const auto& row : table)
        QTest::newRow(row.first) << int(row.second.first) << row.second.second;
}

// Runs once per entry, so a wrong number fails under the name of its command and the remaining
// commands are still compared.
void TestRecords::catalogue()
{
    QFETCH(int, command);
    QFETCH(int, number);
    QCOMPARE(command, number);
}

void TestRecords::fieldRoundTrip_data()
{
    // The order of these six columns is fixed by field(), which streams its cells in the same
    // sequence.
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<double>("value");
    QTest::addColumn<Writer>("write");
    QTest::addColumn<Reader>("read");

    using namespace std::placeholders;
    // Offsets are given as literals or as sums that show the layout, not through constants of the
    // record code, so a shifted field cannot shift the expectation along with it. Arrays are
    // sampled at a few indices here; layout() goes through the indices in full.
    const int P = 360;
    field<uint8_t>("param structure version", P, 1, 7, K7param::setStructureVersion, K7param::structureVersion);
    field<uint16_t>("param illumination", P, 2, 0xA1B2, K7param::setIllumination, K7param::illumination);
    field<float>("param pre-amp gain", P, 4, 1234.5678f, K7param::setPreAmpGain, K7param::preAmpGain);
    field<float>("param mic sensitivity", P, 8, 0.0123f, K7param::setMicSensitivity, K7param::micSensitivity);
    field<float>("param mic correction", P, 12, -2.7f, K7param::setMicCorrection, K7param::micCorrection);
    // `std::bind` fixes the display index and leaves the (record, value) and (record) forms that
    // field() takes. Display d's block starts at 16 + 8 * d: index 2 gives 32 for the weighting,
    // and the leq time, one byte further in, is at 25 for index 1.
    field<uint8_t>("param weighting display 1", P, 16, 2, std::bind(K7param::setWeighting, _1, 0, _2),
                   std::bind(K7param::weighting, _1, 0));
    field<uint8_t>("param weighting display 3", P, 32, 1, std::bind(K7param::setWeighting, _1, 2, _2),
                   std::bind(K7param::weighting, _1, 2));
    field<uint8_t>("param leq time display 2", P, 25, 60, std::bind(K7param::setLeqTime, _1, 1, _2),
                   std::bind(K7param::leqTime, _1, 1));
    field<uint8_t>("param response display 3", P, 34, 255, std::bind(K7param::setResponse, _1, 2, _2),
                   std::bind(K7param::response, _1, 2));
    field<uint8_t>("param green/yellow display 1", P, 19, 85, std::bind(K7param::setGreenYellow, _1, 0, _2),
                   std::bind(K7param::greenYellow, _1, 0));
    field<uint8_t>("param yellow/red display 2", P, 28, 95, std::bind(K7param::setYellowRed, _1, 1, _2),
                   std::bind(K7param::yellowRed, _1, 1));
    field<uint8_t>("param yellow/red display 3", P, 36, 130, std::bind(K7param::setYellowRed, _1, 2, _2),
                   std::bind(K7param::yellowRed, _1, 2));
    field<uint8_t>("param LED bar green/yellow", P, 40, 30, K7param::setLedBarGreenYellow, K7param::ledBarGreenYellow);
    field<uint8_t>("param LED bar yellow/red", P, 41, 70, K7param::setLedBarYellowRed, K7param::ledBarYellowRed);
    // Slot starts are four bytes each, four to a row, from offset 48: 48 + 16 * row + 4 * slot.
    // Row 3, slot 1 gives 100; row 7, slot 3 gives 172, the last start in the table.
    field<uint32_t>("param time slot Monday 1", P, 48, 0x12345678,
                    std::bind(K7param::setTimeSlotStart, _1, 0, 0, _2), std::bind(K7param::timeSlotStart, _1, 0, 0));
    field<uint32_t>("param time slot Thursday 2", P, 48 + 48 + 4, 0x00235959,
                    std::bind(K7param::setTimeSlotStart, _1, 3, 1, _2), std::bind(K7param::timeSlotStart, _1, 3, 1));
    field<uint32_t>("param time slot template 4", P, 48 + 112 + 12, 0xFFC08080,
                    std::bind(K7param::setTimeSlotStart, _1, 7, 3, _2), std::bind(K7param::timeSlotStart, _1, 7, 3));
    // Corrections are signed single bytes at 176 + 32 * display + 4 * row + slot, so display 1,
    // row 3, slot 1 is 221. The values are negative to catch a lost sign: -30 is stored as E2,
    // which would read back as 226 if taken as unsigned.
    field<int8_t>("param correction d1 Monday 1", P, 176, -30,
                  std::bind(K7param::setLevelCorrection, _1, 0, 0, 0, _2),
                  std::bind(K7param::levelCorrection, _1, 0, 0, 0));
    field<int8_t>("param correction d2 Thursday 2", P, 208 + 12 + 1, -7,
                  std::bind(K7param::setLevelCorrection, _1, 1, 3, 1, _2),
                  std::bind(K7param::levelCorrection, _1, 1, 3, 1));
    field<int8_t>("param correction d3 template 3", P, 240 + 28 + 2, -1,
                  std::bind(K7param::setLevelCorrection, _1, 2, 7, 2, _2),
                  std::bind(K7param::levelCorrection, _1, 2, 7, 2));
    // 5760 is 0x1680 and must appear as 80 16. Its two bytes differ, so a swapped order cannot
    // pass.
    field<uint16_t>("param breaker delay", P, 304, 5760, K7param::setBreakerDelay, K7param::breakerDelay);
    field<uint16_t>("param breaker time", P, 306, 0x01E0, K7param::setBreakerTime, K7param::breakerTime);
    field<uint8_t>("param breaker source", P, 308, 3, K7param::setBreakerSource, K7param::breakerSource);
    field<uint8_t>("param summer time", P, 320, 1, K7param::setSummerTime, K7param::summerTime);
    field<uint8_t>("param theater mode", P, 321, 2, K7param::setTheaterMode, K7param::theaterMode);
    // Band b is at 327 + b. The two rows take the first and the last index, 327 and 357, where a
    // wrong base or stride would show.
    field<uint8_t>("param eq band 1", P, 327, 0, std::bind(K7param::setEqBand, _1, 0, _2),
                   std::bind(K7param::eqBand, _1, 0));
    field<uint8_t>("param eq band 31", P, 357, 24, std::bind(K7param::setEqBand, _1, 30, _2),
                   std::bind(K7param::eqBand, _1, 30));
    // The check byte is the last of the record, 359 of 360, as it is for the information record at
    // 151 of 152. Here it is only stored and read back as a plain value; no checksum is computed.
    field<uint8_t>("param crc", P, 359, 0xC3, K7param::setCrc, K7param::crc);

    field<uint32_t>("info date stamp", 152, 4, 0x00260309, K7info::setDateStamp, K7info::dateStamp);
    field<uint8_t>("info crc", 152, 151, 0x5E, K7info::setCrc, K7info::crc);

    const int L = 48;
    // Each display has a block of eight bytes: state at 0, weighting at 1, level at 2, leq at 3
    // and leq state at 6. Index 1 therefore puts the weighting at 8 + 1 = 9 and the leq state at 8
    // + 6 = 14.
    field<uint8_t>("live state display 1", L, 0, 2, std::bind(LiveData::setLevelState, _1, 0, _2),
                   std::bind(LiveData::levelState, _1, 0));
    field<uint8_t>("live weighting display 2", L, 9, 1, std::bind(LiveData::setWeighting, _1, 1, _2),
                   std::bind(LiveData::weighting, _1, 1));
    field<uint8_t>("live level display 3", L, 18, 255, std::bind(LiveData::setLevel, _1, 2, _2),
                   std::bind(LiveData::level, _1, 2));
    field<uint8_t>("live leq display 1", L, 3, 99, std::bind(LiveData::setLeq, _1, 0, _2),
                   std::bind(LiveData::leq, _1, 0));
    field<uint8_t>("live leq state display 2", L, 14, 254, std::bind(LiveData::setLeqState, _1, 1, _2),
                   std::bind(LiveData::leqState, _1, 1));
    field<uint8_t>("live LED bar state", L, 24, 0, LiveData::setLedBarState, LiveData::ledBarState);
    field<uint8_t>("live LED bar level", L, 27, 101, LiveData::setLedBarLevel, LiveData::ledBarLevel);
    field<uint8_t>("live error code", L, 40, 0x17, LiveData::setErrorCode, LiveData::errorCode);
    field<uint8_t>("live error flag", L, 41, 1, LiveData::setErrorFlag, LiveData::errorFlag);

    const int T = 8;
    // These fields are plain binary, unlike the packed decimal of the slot starts and the date
    // stamp: second 59 is the byte 3B, and 2026 is 0x07EA, stored as EA 07.
    field<uint8_t>("clock second", T, 0, 59, TimeDateRecord::setSecond, TimeDateRecord::second);
    field<uint8_t>("clock minute", T, 1, 58, TimeDateRecord::setMinute, TimeDateRecord::minute);
    field<uint8_t>("clock hour", T, 2, 23, TimeDateRecord::setHour, TimeDateRecord::hour);
    field<uint8_t>("clock day", T, 3, 31, TimeDateRecord::setDay, TimeDateRecord::day);
    field<uint8_t>("clock day of week", T, 4, 7, TimeDateRecord::setDayOfWeek, TimeDateRecord::dayOfWeek);
    field<uint8_t>("clock month", T, 5, 12, TimeDateRecord::setMonth, TimeDateRecord::month);
    field<uint16_t>("clock year", T, 6, 2026, TimeDateRecord::setYear, TimeDateRecord::year);

    field<uint16_t>("firmware build date", 40, 22, 0x2C67, FirmwareInfo::setBuildDate, FirmwareInfo::buildDate);
    field<uint16_t>("firmware version", 40, 24, 0x0205, FirmwareInfo::setVersion, FirmwareInfo::version);

    const int G = 32;
    // The legend uses the first three bytes of each eight-byte display block; the date follows the
    // three blocks at 24, with the year in two bytes at 26.
    field<uint8_t>("legend weighting display 1", G, 0, 1, std::bind(GraphLegendData::setWeighting, _1, 0, _2),
                   std::bind(GraphLegendData::weighting, _1, 0));
    field<uint8_t>("legend leq time display 2", G, 9, 15, std::bind(GraphLegendData::setLeqTime, _1, 1, _2),
                   std::bind(GraphLegendData::leqTime, _1, 1));
    field<uint8_t>("legend response display 3", G, 18, 254, std::bind(GraphLegendData::setResponse, _1, 2, _2),
                   std::bind(GraphLegendData::response, _1, 2));
    field<uint8_t>("legend day", G, 24, 7, GraphLegendData::setDay, GraphLegendData::day);
    field<uint8_t>("legend month", G, 25, 3, GraphLegendData::setMonth, GraphLegendData::month);
    field<uint16_t>("legend year", G, 26, 2022, GraphLegendData::setYear, GraphLegendData::year);

    const int S = 388;
    // After a head of four bytes come blocks of 64, one byte per minute: 4 + 64 * block + minute.
    // Blocks 0 to 2 are the displays, followed by `AverageA` from 196 and `AverageC` from 260, so
    // minute 1 of `AverageA` is at 197.
    field<uint8_t>("samples hour", S, 0, 23, GraphSamplesData::setHour, GraphSamplesData::hour);
    field<uint8_t>("samples display 1 minute 0", S, 4, 77, std::bind(GraphSamplesData::setLevel, _1, 0, 0, _2),
                   std::bind(GraphSamplesData::level, _1, 0, 0));
    field<uint8_t>("samples display 2 minute 59", S, 68 + 59, 88,
                   std::bind(GraphSamplesData::setLevel, _1, 1, 59, _2),
                   std::bind(GraphSamplesData::level, _1, 1, 59));
    field<uint8_t>("samples display 3 minute 30", S, 132 + 30, 66,
                   std::bind(GraphSamplesData::setLevel, _1, 2, 30, _2),
                   std::bind(GraphSamplesData::level, _1, 2, 30));
    field<uint8_t>("samples dB(A) minute 1", S, 197, 55,
                   std::bind(GraphSamplesData::setLevel, _1, GraphSamplesData::AverageA, 1, _2),
                   std::bind(GraphSamplesData::level, _1, GraphSamplesData::AverageA, 1));
    field<uint8_t>("samples dB(C) minute 59", S, 260 + 59, 60,
                   std::bind(GraphSamplesData::setLevel, _1, GraphSamplesData::AverageC, 59, _2),
                   std::bind(GraphSamplesData::level, _1, GraphSamplesData::AverageC, 59));
    // A display's limit lies inside its own block, at 61 from the block's start and so behind
    // minute 59: 4 + 61 = 65, 68 + 61 = 129, 132 + 61 = 193.
    field<uint8_t>("samples limit display 1", S, 65, 95, std::bind(GraphSamplesData::setLimit, _1, 0, _2),
                   std::bind(GraphSamplesData::limit, _1, 0));
    field<uint8_t>("samples limit display 2", S, 129, 90, std::bind(GraphSamplesData::setLimit, _1, 1, _2),
                   std::bind(GraphSamplesData::limit, _1, 1));
    field<uint8_t>("samples limit display 3", S, 193, 100, std::bind(GraphSamplesData::setLimit, _1, 2, _2),
                   std::bind(GraphSamplesData::limit, _1, 2));
}

void TestRecords::fieldRoundTrip()
{
    QFETCH(int, size);
    QFETCH(int, offset);
    QFETCH(QByteArray, wire);
    QFETCH(double, value);
    QFETCH(Writer, write);
    QFETCH(Reader, read);

    QByteArray record = pattern(size);
    QByteArray expected = record;
    // Only the field's own bytes are exchanged in the copy, and by as many as are removed, so the
    // size stays the same. One comparison of the whole record then covers the position, the byte
    // order and the untouched neighbours.
    expected.replace(offset, wire.size(), wire);
    write(bytes(record));
    const QByteArray diff = differences(record, expected);
    QVERIFY2(diff.isEmpty(), diff.constData());
    // Reached only when the bytes are right, because a failed QVERIFY2 returns from the test.
    // `QCOMPARE` allows doubles a small relative tolerance; the exact check is the one on the
    // bytes above.
    QCOMPARE(read(bytes(record)), value);
}

// Every field of a record at every index: no two share a byte, and the bytes none of them touches
// are exactly the unit's reserved ones.
void TestRecords::layout_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<Writers>("writers");
    QTest::addColumn<Offsets>("reserved");

    using namespace K7param;
    // layout() recognises a write by its non-zero bytes, so a value used here must not contain a
    // zero byte. 0xA5, 0xA1B2 and 0x12345678 have none, the float 1234.5678 is 0x449A522B, and the
    // correction -30 is E2. A 16-bit value such as 0x0001 would make half of its field look
    // reserved.
    Writers param = {
        [](uint8_t* r) { setStructureVersion(r, 0xA5); },  [](uint8_t* r) { setIllumination(r, 0xA1B2); },
        [](uint8_t* r) { setPreAmpGain(r, 1234.5678f); },   [](uint8_t* r) { setMicSensitivity(r, 1234.5678f); },
        [](uint8_t* r) { setMicCorrection(r, 1234.5678f); }, [](uint8_t* r) { setLedBarGreenYellow(r, 0xA5); },
        [](uint8_t* r) { setLedBarYellowRed(r, 0xA5); },    [](uint8_t* r) { setBreakerDelay(r, 0xA1B2); },
        [](uint8_t* r) { setBreakerTime(r, 0xA1B2); },      [](uint8_t* r) { setBreakerSource(r, 0xA5); },
        [](uint8_t* r) { setSummerTime(r, 0xA5); },         [](uint8_t* r) { setTheaterMode(r, 0xA5); },
        [](uint8_t* r) { setCrc(r, 0xA5); },
    };
    // The indices are captured by value since the writers run in layout(), long after these loops
    // have ended.
    for (int d = 0; d < Displays; ++d) {
        param.push_back([d](uint8_t* r) { setWeighting(r, d, 0xA5); });
        param.push_back([d](uint8_t* r) { setLeqTime(r, d, 0xA5); });
        param.push_back([d](uint8_t* r) { setResponse(r, d, 0xA5); });
        param.push_back([d](uint8_t* r) { setGreenYellow(r, d, 0xA5); });
        param.push_back([d](uint8_t* r) { setYellowRed(r, d, 0xA5); });
        for (int row = 0; row < TimeSlotRows; ++row)
            for (int slot = 0; slot < TimeSlotsUsed; ++slot)
                param.push_back([=](uint8_t* r) { setLevelCorrection(r, d, row, slot, -30); });
    }
    // Only the slots in use get a writer. The last start of each row has a setter as well, but
    // stays out of this list and is counted among the reserved bytes below.
    for (int row = 0; row < TimeSlotRows; ++row)
        for (int slot = 0; slot < TimeSlotsUsed; ++slot)
            param.push_back([=](uint8_t* r) { setTimeSlotStart(r, row, slot, 0x12345678); });
    for (int band = 0; band < EqBands; ++band)
        param.push_back([band](uint8_t* r) { setEqBand(r, band, 0xA5); });
    // The gaps between the single fields and at the end of each display block. Giving a reserved
    // byte a meaning takes two changes together: a writer above and its offset removed here.
    Offsets paramReserved = unite({{0}, range(21, 23), range(29, 31), range(37, 39), range(42, 47),
                                   range(272, 303), range(309, 319), range(322, 326), {358}});
    // Each row leaves its fourth slot unused, in the starts and in the corrections. Row 0 adds
    // 60..63 for the start, and 179, 211 and 243 for the corrections of the three displays.
    for (int row = 0; row < 8; ++row) {
        paramReserved.merge(range(48 + 16 * row + 12, 48 + 16 * row + 15));
        for (int d = 0; d < 3; ++d)
            paramReserved.insert(176 + 32 * d + 4 * row + 3);
    }
    QTest::newRow("K7param") << 360 << param << paramReserved;

    Writers live = {[](uint8_t* r) { LiveData::setLedBarState(r, 0xA5); },
                    [](uint8_t* r) { LiveData::setLedBarLevel(r, 0xA5); },
                    [](uint8_t* r) { LiveData::setErrorCode(r, 0xA5); },
                    [](uint8_t* r) { LiveData::setErrorFlag(r, 0xA5); }};
    // Five of the eight bytes in each display block get a writer, which leaves 4, 5 and 7 of the
    // first block, and the same positions eight and sixteen bytes further on, for the reserved
    // set.
    for (int d = 0; d < LiveData::Displays; ++d) {
        live.push_back([d](uint8_t* r) { LiveData::setLevelState(r, d, 0xA5); });
        live.push_back([d](uint8_t* r) { LiveData::setWeighting(r, d, 0xA5); });
        live.push_back([d](uint8_t* r) { LiveData::setLevel(r, d, 0xA5); });
        live.push_back([d](uint8_t* r) { LiveData::setLeq(r, d, 0xA5); });
        live.push_back([d](uint8_t* r) { LiveData::setLeqState(r, d, 0xA5); });
    }
    QTest::newRow("LiveData") << 48 << live
                              << unite({{4, 5, 7, 12, 13, 15, 20, 21, 23, 25, 26}, range(28, 39), range(42, 47)});

    Writers legend = {[](uint8_t* r) { GraphLegendData::setDay(r, 0xA5); },
                      [](uint8_t* r) { GraphLegendData::setMonth(r, 0xA5); },
                      [](uint8_t* r) { GraphLegendData::setYear(r, 0xA1B2); }};
    // Three bytes of each block are written, so the five after them are expected to stay zero:
    // 3..7, 11..15 and 19..23.
    for (int d = 0; d < GraphLegendData::Displays; ++d) {
        legend.push_back([d](uint8_t* r) { GraphLegendData::setWeighting(r, d, 0xA5); });
        legend.push_back([d](uint8_t* r) { GraphLegendData::setLeqTime(r, d, 0xA5); });
        legend.push_back([d](uint8_t* r) { GraphLegendData::setResponse(r, d, 0xA5); });
    }
    QTest::newRow("GraphLegendData") << 32 << legend
                                     << unite({range(3, 7), range(11, 15), range(19, 23), range(28, 31)});

    // Blocks 0..4 are read; block 5, the head's padding and the bytes after minute 59 are not.
    Writers samples = {[](uint8_t* r) { GraphSamplesData::setHour(r, 0xA5); }};
    // `Spare` is the first block without a writer, so the loop covers the three displays and the
    // two averages.
    for (int block = 0; block < GraphSamplesData::Spare; ++block)
        for (int minute = 0; minute < GraphSamplesData::Minutes; ++minute)
            samples.push_back([=](uint8_t* r) { GraphSamplesData::setLevel(r, block, minute, 0xA5); });
    for (int d = 0; d < GraphSamplesData::Displays; ++d)
        samples.push_back([d](uint8_t* r) { GraphSamplesData::setLimit(r, d, 0xA5); });
    // The three bytes after the hour, and the whole of block 5: it begins at 4 + 64 * 5 = 324 and
    // runs to the end of the record.
    Offsets samplesReserved = unite({range(1, 3), range(324, 387)});
    for (int block = 0; block < 5; ++block) {
        const int base = 4 + 64 * block;
        samplesReserved.merge(Offsets{base + 60, base + 62, base + 63});
        // Only the displays have a limit at base + 61. In blocks 3 and 4 that byte has no writer
        // and belongs to the reserved ones: 196 + 61 = 257 and 260 + 61 = 321.
        if (block >= 3)
            samplesReserved.insert(base + 61);
    }
    QTest::newRow("GraphSamplesData") << 388 << samples << samplesReserved;

    // Two setters take part in this row: the stamp in bytes 4..7 and the check byte at 151. They
    // must leave the rest of the record at zero.
    QTest::newRow("K7info") << 152
                            << Writers{[](uint8_t* r) { K7info::setDateStamp(r, 0x12345678); },
                                       [](uint8_t* r) { K7info::setCrc(r, 0xA5); }}
                            << unite({range(0, 3), range(8, 150)});
}

void TestRecords::layout()
{
    QFETCH(int, size);
    QFETCH(Writers, writers);
    QFETCH(Offsets, reserved);

    // For each byte, the index in `writers` of the field that wrote it, or -1 while none has.
    std::vector<int> owner(size_t(size), -1);
    for (size_t w = 0; w < writers.size(); ++w) {
        // Each writer gets a fresh zeroed record, so the non-zero bytes afterwards are its own.
        // With one shared record a second write to the same byte could not be told from the first.
        QByteArray record(size, 0);
        writers[w](bytes(record));
        for (int i = 0; i < size; ++i) {
            if (record.at(i) == 0)
                continue;
            // The numbers in the message are positions in the `writers` list of layout_data(), in
            // the order in which the fields were added there.
            QVERIFY2(owner[size_t(i)] < 0, qPrintable(QStringLiteral("byte %1 written by fields %2 and %3")
                                                          .arg(i).arg(owner[size_t(i)]).arg(w)));
            owner[size_t(i)] = int(w);
        }
    }
    Offsets untouched;
    for (int i = 0; i < size; ++i)
        if (owner[size_t(i)] < 0)
            untouched.insert(i);
    // Equality is required in both directions: a reserved byte that some field writes is missing
    // on the left, and a byte that has lost its field is extra there.
    QCOMPARE(text(untouched), text(reserved));
}

// A value of several bytes is one field to the read-back: every byte of it names all its bytes,
// and none of its neighbours' bytes.
void TestRecords::wideFieldsAreKeptWhole_data()
{
    QTest::addColumn<Writers>("writers");

    using namespace K7param;
    // These writers must leave a non-zero byte at both ends of their field, because the test finds
    // the extent of a field from the first and the last non-zero byte.
    QTest::newRow("illumination") << Writers{[](uint8_t* r) { setIllumination(r, 0xA1B2); }};
    QTest::newRow("pre-amp gain") << Writers{[](uint8_t* r) { setPreAmpGain(r, 1234.5678f); }};
    QTest::newRow("microphone sensitivity") << Writers{[](uint8_t* r) { setMicSensitivity(r, 1234.5678f); }};
    QTest::newRow("microphone correction") << Writers{[](uint8_t* r) { setMicCorrection(r, 1234.5678f); }};
    QTest::newRow("breaker delay") << Writers{[](uint8_t* r) { setBreakerDelay(r, 0xA1B2); }};
    QTest::newRow("breaker time") << Writers{[](uint8_t* r) { setBreakerTime(r, 0xA1B2); }};
    // Goes through `TimeSlotsPerRow`, not `TimeSlotsUsed` as layout_data() does, so the fourth
    // start of each row must be reported as one four-byte field as well.
    Writers starts;
    for (int row = 0; row < TimeSlotRows; ++row)
        for (int slot = 0; slot < TimeSlotsPerRow; ++slot)
            starts.push_back([=](uint8_t* r) { setTimeSlotStart(r, row, slot, 0x12345678); });
    QTest::newRow("time-slot starts, the reserved one too") << starts;
}

void TestRecords::wideFieldsAreKeptWhole()
{
    QFETCH(Writers, writers);
    for (const Writer& write : writers) {
        uint8_t record[K7paramSize] = {};
        write(record);
        const auto touched = [](uint8_t b) { return b != 0; };
        const size_t first = size_t(std::find_if(record, record + K7paramSize, touched) - record);
        // Searches from the back. `base()` of a reverse iterator points one past the element
        // found, hence the - 1: for the illumination in bytes 2 and 3, `first` is 2, `base()` is
        // at 4 and `last` is 3.
        const size_t last = size_t(std::find_if(std::make_reverse_iterator(record + K7paramSize),
                                                std::make_reverse_iterator(record), touched).base() - record) - 1;
        // A field of a single byte would have `first` equal to `last` and does not belong in this
        // table.
        QVERIFY(first < last);
        const QString field = QStringLiteral("field %1..%2").arg(first).arg(last);
        // Asking at any byte of the field must give the whole field. For the illumination, both
        // fieldAt(2) and fieldAt(3) have to return begin 2 and size 2.
        for (size_t i = first; i <= last; ++i) {
            const K7param::FieldSpan span = K7param::fieldAt(i);
            QVERIFY2(span.begin == first && span.size == last - first + 1,
                     qPrintable(field + QStringLiteral(": byte %1 gives %2 + %3").arg(i).arg(span.begin).arg(span.size)));
        }
        // The neighbours must meet the field without a gap or an overlap: for the illumination the
        // field found at byte 1 has to end at 2, and the one at byte 4 has to begin there. Both
        // lookups stay inside the record because the fields in this table lie between bytes 2 and
        // 307.
        const K7param::FieldSpan before = K7param::fieldAt(first - 1);
        QVERIFY2(before.begin + before.size == first, qPrintable(field));
        QCOMPARE(K7param::fieldAt(last + 1).begin, last + 1);
    }
}

void TestRecords::bcdTimeFields_data()
{
    QTest::addColumn<uint>("word");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("s");
    QTest::addColumn<bool>("valid");
    // Each pair of hex digits reads as a decimal number, hours in the third byte, minutes in the
    // second and seconds in the lowest, so 0x00235958 is 23:59:58.
    QTest::newRow("midnight") << 0x00000000u << 0 << 0 << 0 << true;
    QTest::newRow("23:59:58") << 0x00235958u << 23 << 59 << 58 << true;
    QTest::newRow("07:15:30") << 0x00071530u << 7 << 15 << 30 << true;
    // The mask 0xFFC08080 covers bits 7, 15 and 22 to 31, which are not part of the time. The word
    // is 0xFFD2B4D6 and must still read as 12:34:56 and count as valid.
    QTest::newRow("unit bits set") << (0xFFC08080u | 0x00123456u) << 12 << 34 << 56 << true;
    // The three readers report what the digits say, even out of range; refusing is left to
    // `isValid` and `toTime`.
    QTest::newRow("hour 24") << 0x00240000u << 24 << 0 << 0 << false;
    // The low digit is A, so the sum 0 * 10 + 10 is a possible minute. Validity must therefore
    // look at each digit, not only at the resulting number.
    QTest::newRow("minute digit 10") << 0x00000A00u << 0 << 10 << 0 << false;
    QTest::newRow("second 60") << 0x00000060u << 0 << 0 << 60 << false;
}

void TestRecords::bcdTimeFields()
{
    QFETCH(uint, word);
    QFETCH(int, h);
    QFETCH(int, m);
    QFETCH(int, s);
    QFETCH(bool, valid);
    QCOMPARE(BcdTime::hours(word), h);
    QCOMPARE(BcdTime::minutes(word), m);
    QCOMPARE(BcdTime::seconds(word), s);
    QCOMPARE(BcdTime::isValid(word), valid);
    // An invalid word must give a null QTime, not a time clamped or wrapped into range.
    QCOMPARE(BcdTime::toTime(word), valid ? QTime(h, m, s) : QTime());
}

void TestRecords::bcdTimeRewriteKeepsUnitBits_data()
{
    QTest::addColumn<uint>("word");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("s");
    QTest::addColumn<uint>("expected");
    QTest::newRow("plain") << 0x00000000u << 23 << 59 << 59 << 0x00235959u;
    // The new digits are laid between the kept bits: 08:05:09 is 0x00080509, and together with
    // 0xFFC08080 that is 0xFFC88589.
    QTest::newRow("all unit bits") << 0xFFC08080u << 8 << 5 << 9 << 0xFFC88589u;
    QTest::newRow("bit 22") << 0x00400000u << 12 << 0 << 0 << 0x00520000u;
    QTest::newRow("bits from 24 up") << 0x81235959u << 0 << 0 << 0 << 0x81000000u;
    // The old digits must be cleared before the new ones go in. Merely combining 22:44:33 with
    // 06:30:00 would leave a mixture of both; the right result is 06, 30 and 00 with bits 15 and
    // 23 still set.
    QTest::newRow("old time replaced") << (0x00808000u | 0x00224433u) << 6 << 30 << 0 << 0x0086B000u;
    // Each part is limited on its own: 25 becomes 23, 61 becomes 59 and -1 becomes 0. That gives
    // 0x00235900, and 0xFFE3D980 with the kept bits.
    QTest::newRow("out of range clamped") << 0xFFC08080u << 25 << 61 << -1 << 0xFFE3D980u;
}

void TestRecords::bcdTimeRewriteKeepsUnitBits()
{
    QFETCH(uint, word);
    QFETCH(int, h);
    QFETCH(int, m);
    QFETCH(int, s);
    QFETCH(uint, expected);
    const uint32_t rewritten = BcdTime::withTime(word, h, m, s);
    // Compared as hexadecimal text so that a failure shows the digits of the time directly.
    QCOMPARE(QString::number(rewritten, 16), QString::number(expected, 16));
    // Follows from the input word alone, so it holds the rule for the kept bits even if an
    // expected value in the table is mistyped.
    QCOMPARE(rewritten & ~BcdTime::TimeBits, word & ~BcdTime::TimeBits);

    // Through the record: the unit's bits come back on the wire.
    QByteArray record(360, 0);
    // The record first receives the old word, then the new time is built from the word read back.
    // Writing a word made from the time alone would clear the kept bits. Row 2, slot 1 lies at 48
    // + 32 + 4 = 84.
    K7param::setTimeSlotStart(bytes(record), 2, 1, word);
    K7param::setTimeSlotStart(bytes(record), 2, 1,
                              BcdTime::withTime(K7param::timeSlotStart(bytes(record), 2, 1), h, m, s));
    QCOMPARE(record.mid(48 + 32 + 4, 4), littleEndian(uint32_t(expected)));
}

void TestRecords::bcdDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<uint>("word");
    // The date is packed as year, month and day from the higher bytes down, with the year counted
    // from 2000: 9 March 2026 is 0x00260309. Two digits cover 2000 to 2099; a date outside these
    // years, or no date, encodes as 0.
    QTest::newRow("9 March 2026") << QDate(2026, 3, 9) << 0x00260309u;
    QTest::newRow("first day") << QDate(2000, 1, 1) << 0x00000101u;
    QTest::newRow("last day") << QDate(2099, 12, 31) << 0x00991231u;
    QTest::newRow("before 2000") << QDate(1999, 12, 31) << 0u;
    QTest::newRow("after 2099") << QDate(2100, 1, 1) << 0u;
    QTest::newRow("no date") << QDate() << 0u;
}

void TestRecords::bcdDate()
{
    QFETCH(QDate, date);
    QFETCH(uint, word);
    QCOMPARE(QString::number(BcdDate::encode(date), 16), QString::number(word, 16));
    // Zero stands for "no date" here, so the rows that encode to it have no date to get back.
    if (word)
        QCOMPARE(BcdDate::decode(word), date);

    // The stamp of 9 March 2026 as the unit receives it.
    QByteArray info(152, 0);
    // The low byte goes first, so the day leads: 09 03 26 00. The length is passed explicitly
    // because the last byte is zero and would otherwise end the string.
    K7info::setDateStamp(bytes(info), BcdDate::encode(QDate(2026, 3, 9)));
    QCOMPARE(info.mid(4, 4), QByteArray("\x09\x03\x26\x00", 4));

    // These words fail for different reasons. The digit A would add up to day 10, so digits need a
    // check of their own, and 30 February has proper digits with a day and a month in range, so
    // only the calendar can refuse it.
    QVERIFY(!BcdDate::decode(0x00261309).isValid());   // month 13
    QVERIFY(!BcdDate::decode(0x00260332).isValid());   // day 32
    QVERIFY(!BcdDate::decode(0x0026030A).isValid());   // no BCD digit
    QVERIFY(!BcdDate::decode(0x00220230).isValid());   // 30 February
}

void TestRecords::timeDateRecord()
{
    // A Sunday in 2026: day of week 7, year bytes EA 07.
    QByteArray record(8, 0);
    const QDateTime sunday(QDate(2026, 3, 8), QTime(14, 5, 9));
    TimeDateRecord::fromDateTime(bytes(record), sunday);
    // The bytes run from second to year: 0E is hour 14, 08 the day, 07 the day of week, 03 the
    // month. Sunday is 7 as in `QDate::dayOfWeek`; counting from 0 for Sunday would fail here.
    QCOMPARE(record, QByteArray("\x09\x05\x0E\x08\x07\x03\xEA\x07", 8));
    QCOMPARE(TimeDateRecord::toDateTime(bytes(record)), sunday);
}

void TestRecords::timeDateRecordRefusesBadFields_data()
{
    QTest::addColumn<QByteArray>("record");
    // Each row puts one field just outside its range: 0D is month 13, 18 is hour 24, 3C is second
    // 60. The length has to be given, since a QByteArray made from the literal alone would stop at
    // the first zero byte.
    QTest::newRow("month 13") << QByteArray("\x00\x00\x0C\x01\x01\x0D\xEA\x07", 8);
    QTest::newRow("hour 24") << QByteArray("\x00\x00\x18\x01\x01\x01\xEA\x07", 8);
    QTest::newRow("second 60") << QByteArray("\x3C\x00\x00\x01\x01\x01\xEA\x07", 8);
    QTest::newRow("day 0") << QByteArray("\x00\x00\x00\x00\x01\x01\xEA\x07", 8);
}

void TestRecords::timeDateRecordRefusesBadFields()
{
    QFETCH(QByteArray, record);
    QVERIFY(!TimeDateRecord::toDateTime(bytes(record)).isValid());
}

void TestRecords::networkAddresses()
{
    // Starts from the pattern and not from zeros, so that a setter clearing the first eight bytes
    // would be noticed.
    QByteArray record = pattern(24);
    const QByteArray reserved = record.left(8);
    NetworkRecord::setIpAddress(bytes(record), {{192, 168, 1, 20}});
    NetworkRecord::setGateway(bytes(record), {{192, 168, 1, 1}});
    NetworkRecord::setSubnetMask(bytes(record), {{255, 255, 255, 0}});
    NetworkRecord::setDnsServer(bytes(record), {{8, 8, 4, 4}});
    QCOMPARE(record.left(8), reserved);
    // The four addresses follow from byte 8 in the order address, gateway, mask, name server.
    // Their parts keep the order in which they are read, 192 first; unlike the numbers in the
    // other records they are not reversed.
    QCOMPARE(record.mid(8).toHex(' '), QByteArray("c0 a8 01 14 c0 a8 01 01 ff ff ff 00 08 08 04 04"));
    QCOMPARE(NetworkRecord::toText(NetworkRecord::ipAddress(bytes(record))), QStringLiteral("192.168.1.20"));
    QCOMPARE(NetworkRecord::toText(NetworkRecord::gateway(bytes(record))), QStringLiteral("192.168.1.1"));
    QCOMPARE(NetworkRecord::toText(NetworkRecord::subnetMask(bytes(record))), QStringLiteral("255.255.255.0"));
    QCOMPARE(NetworkRecord::toText(NetworkRecord::dnsServer(bytes(record))), QStringLiteral("8.8.4.4"));
    // An address of zeros is still written out in full, not as an empty text.
    QCOMPARE(NetworkRecord::toText({{0, 0, 0, 0}}), QStringLiteral("0.0.0.0"));
}

void TestRecords::firmwareInfo_data()
{
    QTest::addColumn<uint>("date");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    // The day takes bits 0 to 4, the month bits 5 to 8 and the years since 2000 bits 9 to 15.
    // 0x2C67 is 22 * 512 + 3 * 32 + 7, which is 7 March 2022.
    QTest::newRow("7 March 2022") << 0x2C67u << 7 << 3 << 2022;
    // The upper end: seven bits hold a year of at most 127, so 2127 is the last that can be
    // packed.
    QTest::newRow("31 December 2127") << uint((31) | (12 << 5) | (127 << 9)) << 31 << 12 << 2127;
    // Unpacking does not validate: zero comes back as day 0 and month 0 of the year 2000, and
    // packing those numbers gives zero again.
    QTest::newRow("zero") << 0u << 0 << 0 << 2000;
}

void TestRecords::firmwareInfo()
{
    QFETCH(uint, date);
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QCOMPARE(FirmwareInfo::buildDay(uint16_t(date)), day);
    QCOMPARE(FirmwareInfo::buildMonth(uint16_t(date)), month);
    QCOMPARE(FirmwareInfo::buildYear(uint16_t(date)), year);
    QCOMPARE(uint(FirmwareInfo::packBuildDate(day, month, year)), date);

    // Identification and version as a unit would send them.
    QByteArray record = pattern(40);
    const QByteArray before = record;
    // The identification takes bytes 20 and 21 and has no terminator, so it must be read by its
    // length; byte 22 already belongs to the build date.
    FirmwareInfo::setIdentification(bytes(record), "K7");
    // packVersion(2, 5) is 0x0205, the major number in the high byte, so the minor number comes
    // first on the wire: 05 02.
    FirmwareInfo::setVersion(bytes(record), FirmwareInfo::packVersion(2, 5));
    QCOMPARE(record.mid(20, 2), QByteArray("K7"));
    QCOMPARE(record.mid(24, 2), QByteArray("\x05\x02", 2));
    QCOMPARE(record.left(20), before.left(20));
    QCOMPARE(record.mid(26), before.mid(26));
    QCOMPARE(FirmwareInfo::identification(bytes(record)), QByteArray("K7"));
    QCOMPARE(FirmwareInfo::versionMajor(FirmwareInfo::version(bytes(record))), 2);
    QCOMPARE(FirmwareInfo::versionMinor(FirmwareInfo::version(bytes(record))), 5);
}

void TestRecords::sampleFileName()
{
    const QByteArray name = SampleFileName::forDay(QDate(2022, 3, 7));
    // Day, month and a two-digit year, in that order. With the prefix and the extension the name
    // has 8 + 6 + 4 = 18 characters.
    QCOMPARE(name, QByteArray("Samples_070322.spl"));
    QCOMPARE(name.size(), SampleFileName::Length);
    // Hands over the length separately, so `dayOf` can be tried on names that are too short or
    // carry a zero byte at the end.
    const auto dayOf = [](const QByteArray& n) {
        return SampleFileName::dayOf(reinterpret_cast<const uint8_t*>(n.constData()), size_t(n.size()));
    };
    QCOMPARE(dayOf(name), QDate(2022, 3, 7));
    // The two-digit year is read as 2000 to 2099, so 99 is 2099 and not 1999.
    QCOMPARE(dayOf("Samples_311299.spl"), QDate(2099, 12, 31));
    // The name has to match exactly. Refused are a day that does not exist, a missing digit, a
    // trailing zero byte that makes 19 characters, a letter among the digits, and a prefix that
    // differs only in case.
    QVERIFY(!dayOf("Samples_320322.spl").isValid());
    QVERIFY(!dayOf("Samples_07032.spl").isValid());
    QVERIFY(!dayOf(QByteArray("Samples_070322.spl") + '\0').isValid());
    QVERIFY(!dayOf("Samples_07a322.spl").isValid());
    QVERIFY(!dayOf("samples_070322.spl").isValid());
}

// Supplies a `main` that needs no display. The moc output is included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
