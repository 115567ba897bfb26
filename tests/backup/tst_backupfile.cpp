// The settings backup file as bytes: the CRC-8 against its definition, the layout of a saved file,
// and the checks of a restore, byte by byte.

#include "mainwindow/settingsbackupfile.h"
#include "protocol/crc8.h"

#include <QtTest>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// The CRC as its definition states it, one bit at a time.
uint8_t crcByBits(const QByteArray& bytes)
{
    unsigned crc = 0xFF;
    for (char c : bytes) {
        crc ^= uint8_t(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = ((crc & 0x80) ? (crc << 1) ^ 0x31 : crc << 1) & 0xFF;
    }
    return uint8_t(crc);
}

uint8_t crcOf(const QByteArray& bytes, int from, int length)
{
    return CalcCrc8(reinterpret_cast<const uint8_t*>(bytes.constData()) + from, unsigned(length));
}

// Records with every byte set, so no field of the file is left at zero by chance.
struct Records {
    std::vector<uint8_t> param = std::vector<uint8_t>(K7paramSize);
    std::vector<uint8_t> info = std::vector<uint8_t>(K7infoSize);
    Records()
    {
        for (size_t i = 0; i < param.size(); ++i)
            param[i] = uint8_t(i * 7 + 3);
        for (size_t i = 0; i < info.size(); ++i)
            info[i] = uint8_t(i * 13 + 5);
        K7param::setStructureVersion(param.data(), K7param::StructureVersion);
    }
    QByteArray saved()
    {
        SettingsBackupFile::StampCrcs(param.data(), info.data());
        return SettingsBackupFile::Encode(param.data(), info.data());
    }
};

QByteArray savedFile()
{
    Records r;
    return r.saved();
}

void setByte(QByteArray& file, int offset, uint8_t value) { file[offset] = char(value); }

} // namespace

Q_DECLARE_METATYPE(SettingsBackupFile::Check)
Q_DECLARE_METATYPE(SettingsBackupFile::Field::Kind)
using Edit = std::function<void(uint8_t*)>;
Q_DECLARE_METATYPE(Edit)

class tst_BackupFile : public QObject {
    Q_OBJECT

private slots:
    void crc_data();
    void crc();
    void savedLayout();
    void restoreChecks_data();
    void restoreChecks();
    void everySingleByteChange();
    void valueNoControlSets_data();
    void valueNoControlSets();
};

void tst_BackupFile::crc_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("expected");
    QTest::newRow("check string") << QByteArray("123456789") << 0xF7;
    QTest::newRow("no bytes") << QByteArray() << 0xFF;
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    QTest::newRow("every byte value") << all << int(crcByBits(all));
    QTest::newRow("zeros") << QByteArray(359, '\0') << int(crcByBits(QByteArray(359, '\0')));
}

void tst_BackupFile::crc()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, expected);
    QCOMPARE(int(crcOf(bytes, 0, bytes.size())), expected);
}

void tst_BackupFile::savedLayout()
{
    Records r;
    const std::vector<uint8_t> param = r.param;
    const std::vector<uint8_t> info = r.info;
    const QByteArray file = r.saved();

    QCOMPARE(file.size(), 516);
    QCOMPARE(uint8_t(file[0]), uint8_t(0x55));
    QCOMPARE(uint8_t(file[1]), uint8_t(0x12));
    QCOMPARE(uint8_t(file[2]), uint8_t(0x07));
    QCOMPARE(uint8_t(file[363]), uint8_t(0x02));
    QCOMPARE(uint8_t(file[362]), crcOf(file, 3, 359));
    QCOMPARE(uint8_t(file[515]), crcOf(file, 364, 151));
    // The records as they stood but for their last byte, which now holds the CRC in them too.
    QCOMPARE(file.mid(3, 359), QByteArray(reinterpret_cast<const char*>(param.data()), 359));
    QCOMPARE(file.mid(364, 151), QByteArray(reinterpret_cast<const char*>(info.data()), 151));
    QCOMPARE(r.param[359], uint8_t(file[362]));
    QCOMPARE(r.info[151], uint8_t(file[515]));
    QVERIFY(std::equal(param.begin(), param.begin() + 359, r.param.begin()));
    QVERIFY(std::equal(info.begin(), info.begin() + 151, r.info.begin()));
    // Saved again, the same file.
    QCOMPARE(r.saved(), file);
}

void tst_BackupFile::restoreChecks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<SettingsBackupFile::Check>("check");

    const QByteArray good = savedFile();
    QTest::newRow("as saved") << good << SettingsBackupFile::Valid;

    QByteArray f = good;
    setByte(f, 1, 0);
    QTest::newRow("stream format 0") << f << SettingsBackupFile::Valid;
    setByte(f, 1, 19);
    QTest::newRow("stream format 19") << f << SettingsBackupFile::NewerFormat;
    setByte(f, 1, 255);
    QTest::newRow("stream format 255") << f << SettingsBackupFile::NewerFormat;

    f = good;
    setByte(f, 0, 0x54);
    QTest::newRow("magic 0x54") << f << SettingsBackupFile::NoMagic;
    setByte(f, 1, 19);
    QTest::newRow("no magic before newer") << f << SettingsBackupFile::NoMagic;

    f = good;
    setByte(f, 2, 6);
    QTest::newRow("version 6, record intact") << f << SettingsBackupFile::WrongVersion;
    setByte(f, 1, 19);
    QTest::newRow("newer before version") << f << SettingsBackupFile::NewerFormat;
    f = good;
    setByte(f, 2, 8);
    setByte(f, 100, uint8_t(f[100]) ^ 0xFF);
    QTest::newRow("version before crc") << f << SettingsBackupFile::WrongVersion;

    QTest::newRow("empty") << QByteArray() << SettingsBackupFile::TooShort;
    QTest::newRow("magic only") << good.left(1) << SettingsBackupFile::TooShort;
    QTest::newRow("cut before the record's crc") << good.left(362) << SettingsBackupFile::TooShort;
    // No backup ends there, even though the record a restore takes is whole.
    QTest::newRow("cut after the record's crc") << good.left(363) << SettingsBackupFile::TooShort;
    QTest::newRow("cut in the information record") << good.left(400) << SettingsBackupFile::TooShort;
    QTest::newRow("cut before its last byte") << good.left(515) << SettingsBackupFile::TooShort;
    QTest::newRow("longer than saved") << good + QByteArray(1000, 'x') << SettingsBackupFile::Valid;
    QTest::newRow("not one of ours") << QByteArray(516, '\0') << SettingsBackupFile::NoMagic;
}

void tst_BackupFile::restoreChecks()
{
    QFETCH(QByteArray, file);
    QFETCH(SettingsBackupFile::Check, check);

    const SettingsBackupFile backup = SettingsBackupFile::Decode(file);
    QCOMPARE(backup.check, check);
    if (check == SettingsBackupFile::Valid) {
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(backup.param.data()), int(K7paramSize)), file.mid(3, 360));
        QCOMPARE(backup.computedCrc, uint8_t(file[362]));
    }
}

// Any one byte of the parameter record changed in any way is caught; the bytes after it are
// never looked at.
void tst_BackupFile::everySingleByteChange()
{
    const QByteArray good = savedFile();
    for (int offset = 3; offset < good.size(); ++offset) {
        for (int flip = 1; flip < 256; ++flip) {
            QByteArray f = good;
            setByte(f, offset, uint8_t(f[offset]) ^ uint8_t(flip));
            const SettingsBackupFile backup = SettingsBackupFile::Decode(f);
            const auto expected = offset <= 362 ? SettingsBackupFile::CrcFault : SettingsBackupFile::Valid;
            if (backup.check != expected)
                QFAIL(qPrintable(QStringLiteral("offset %1, xor 0x%2: check %3").arg(offset).arg(flip, 2, 16, QChar('0')).arg(backup.check)));
            if (expected == SettingsBackupFile::CrcFault && backup.computedCrc != crcOf(f, 3, 359))
                QFAIL(qPrintable(QStringLiteral("offset %1: crc reported wrongly").arg(offset)));
        }
    }
}

namespace {

// Limits as a window's controls would give them.
SettingsBackupFile::ControlLimits limits()
{
    SettingsBackupFile::ControlLimits l;
    for (int d = 0; d < K7param::Displays; ++d) {
        l.weightings[d] = {0, 1, 2};
        l.responses[d] = {16, 10, 254, 255};
        l.leqTime[d] = {1, 60};
    }
    for (int pair = 0; pair <= K7param::Displays; ++pair) {
        l.greenYellow[pair] = {30, 110};
        l.yellowRed[pair] = {70, 130};
    }
    l.illumination = {10, 100};
    l.micCorrection = {-12, 12};
    l.levelCorrection = {-30, 0};
    l.breakerDelaySeconds = {1, 360};
    l.breakerTimeSeconds = {1, 360};
    l.breakerSources = {0, 1, 2, 3};
    l.summerTimes = {1, 0};
    l.theaterModes = {0, 1, 2};
    l.eqGain = {-12, 12};
    return l;
}

// A record as a unit configured through the controls holds it.
std::vector<uint8_t> plausibleRecord()
{
    using namespace K7param;
    std::vector<uint8_t> r(K7paramSize, 0);
    setStructureVersion(r.data(), StructureVersion);
    setIllumination(r.data(), 80);
    setPreAmpGain(r.data(), 1.25f);
    setMicSensitivity(r.data(), 0.05f);
    setMicCorrection(r.data(), -2.7f);
    for (int d = 0; d < Displays; ++d) {
        setLeqTime(r.data(), d, 10);
        setResponse(r.data(), d, ResponseMode::Fast);
        setGreenYellow(r.data(), d, 85);
        setYellowRed(r.data(), d, 95);
    }
    setLedBarGreenYellow(r.data(), 85);
    setLedBarYellowRed(r.data(), 95);
    setBreakerDelay(r.data(), 485); // 30 s and a few ticks, as a unit may keep it
    setBreakerTime(r.data(), 16);
    setBreakerSource(r.data(), SanctionSource::Disabled);
    for (int band = 0; band < EqBands; ++band)
        setEqBand(r.data(), band, EqBandZero);
    // The template row is no control's: whatever it holds is let through.
    setTimeSlotStart(r.data(), DefaultTemplateRow, 0, 0xFFFFFFFF);
    setLevelCorrection(r.data(), 0, DefaultTemplateRow, 0, 50);
    return r;
}

} // namespace

void tst_BackupFile::valueNoControlSets_data()
{
    using namespace K7param;
    using Kind = SettingsBackupFile::Field::Kind;
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("index");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("as configured") << Edit([](uint8_t*) {}) << Kind::None << 0;
    QTest::newRow("every range at its ends") << Edit([](uint8_t* r) {
        setIllumination(r, 10);
        setMicCorrection(r, 12.0f);
        setLeqTime(r, 0, 1);
        setLeqTime(r, 1, 60);
        setGreenYellow(r, 0, 30);
        setYellowRed(r, 0, 130);
        setGreenYellow(r, 1, 110);
        setYellowRed(r, 1, 111);
        setLevelCorrection(r, 2, 6, 2, -30);
        setBreakerDelay(r, 360 * 16 + 15);
        setEqBand(r, 0, 0);
        setEqBand(r, 30, 24);
    }) << Kind::None << 0;
    QTest::newRow("illumination automatic") << Edit([](uint8_t* r) { setIllumination(r, 255); }) << Kind::None << 0;
    QTest::newRow("illumination 9") << Edit([](uint8_t* r) { setIllumination(r, 9); }) << Kind::Illumination << 0;
    QTest::newRow("pre-amplifier gain not finite") << Edit([=](uint8_t* r) { setPreAmpGain(r, inf); }) << Kind::PreAmpGain << 0;
    QTest::newRow("sensitivity NaN") << Edit([=](uint8_t* r) { setMicSensitivity(r, nan); }) << Kind::MicSensitivity << 0;
    QTest::newRow("microphone correction NaN") << Edit([=](uint8_t* r) { setMicCorrection(r, nan); }) << Kind::MicCorrection << 0;
    QTest::newRow("microphone correction 12.5") << Edit([](uint8_t* r) { setMicCorrection(r, 12.5f); }) << Kind::MicCorrection << 0;
    QTest::newRow("weighting 9") << Edit([](uint8_t* r) { setWeighting(r, 1, 9); }) << Kind::Weighting << 1;
    QTest::newRow("Leq time 0") << Edit([](uint8_t* r) { setLeqTime(r, 2, 0); }) << Kind::LeqTime << 2;
    QTest::newRow("response 77") << Edit([](uint8_t* r) { setResponse(r, 0, 77); }) << Kind::Response << 0;
    QTest::newRow("Green/Yellow above Yellow/Red") << Edit([](uint8_t* r) { setGreenYellow(r, 2, 100); }) << Kind::GreenYellow << 2;
    QTest::newRow("Green/Yellow at Yellow/Red") << Edit([](uint8_t* r) { setGreenYellow(r, 0, 95); }) << Kind::GreenYellow << 0;
    QTest::newRow("LED bar Yellow/Red 131") << Edit([](uint8_t* r) { setLedBarYellowRed(r, 131); }) << Kind::YellowRed << 3;
    QTest::newRow("LED bar Green/Yellow 29") << Edit([](uint8_t* r) { setLedBarGreenYellow(r, 29); }) << Kind::GreenYellow << 3;
    QTest::newRow("start 24:00 on Sunday") << Edit([](uint8_t* r) { setTimeSlotStart(r, 6, 2, 0x00240000); }) << Kind::TimeSlotStart << 6;
    QTest::newRow("correction +1") << Edit([](uint8_t* r) { setLevelCorrection(r, 1, 3, 0, 1); }) << Kind::LevelCorrection << 3;
    QTest::newRow("breaker delay 0 s") << Edit([](uint8_t* r) { setBreakerDelay(r, 15); }) << Kind::BreakerDelay << 0;
    QTest::newRow("breaker time 361 s") << Edit([](uint8_t* r) { setBreakerTime(r, 361 * 16); }) << Kind::BreakerTime << 0;
    QTest::newRow("breaker source 17") << Edit([](uint8_t* r) { setBreakerSource(r, 17); }) << Kind::BreakerSource << 0;
    QTest::newRow("summer time 2") << Edit([](uint8_t* r) { setSummerTime(r, 2); }) << Kind::SummerTime << 0;
    QTest::newRow("theater 3") << Edit([](uint8_t* r) { setTheaterMode(r, 3); }) << Kind::TheaterMode << 0;
    QTest::newRow("equaliser +13 dB") << Edit([](uint8_t* r) { setEqBand(r, 30, 25); }) << Kind::EqBand << 30;
    QTest::newRow("the first in the record is named") << Edit([](uint8_t* r) {
        setEqBand(r, 0, 99);
        setWeighting(r, 2, 9);
        setBreakerSource(r, 17);
    }) << Kind::Weighting << 2;
}

// Whatever no control can set is refused, the first such field in record order named.
void tst_BackupFile::valueNoControlSets()
{
    QFETCH(Edit, edit);
    QFETCH(SettingsBackupFile::Field::Kind, kind);
    QFETCH(int, index);
    std::vector<uint8_t> record = plausibleRecord();
    edit(record.data());
    const SettingsBackupFile::Field field = SettingsBackupFile::FirstFieldNoControlSets(record.data(), limits());
    QCOMPARE(field.kind, kind);
    QCOMPARE(field.index, index);
}

QTEST_APPLESS_MAIN(tst_BackupFile)
#include "tst_backupfile.moc"
