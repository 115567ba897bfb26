// The settings backup file as bytes: the CRC-8 against its definition, the layout of a saved file,
// and the checks of a restore, byte by byte.

#include "mainwindow/settingsbackupfile.h"
#include "protocol/crc8.h"

#include <QtTest>
#include <vector>

namespace {

// The CRC as its definition states it, one bit at a time.
uint8_t crcByBits(const QByteArray& bytes)
{
    // The start value is also the result for no bytes, which is why the "no bytes" row expects
    // 0xFF.
    unsigned crc = 0xFF;
    for (char c : bytes) {
        crc ^= uint8_t(c);
        // Highest bit first: a 1 shifted out folds 0x31 into the rest. From 0x80 the shift gives
        // 0x100, the xor 0x131, and the mask leaves 0x31; without the mask, bits would pile up
        // above the eight.
        for (int bit = 0; bit < 8; ++bit)
            crc = ((crc & 0x80) ? (crc << 1) ^ 0x31 : crc << 1) & 0xFF;
    }
    return uint8_t(crc);
}

// Nothing checks the range: from + length must stay within bytes.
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
        // The cast keeps the low eight bits, so the pattern wraps: index 36 gives 255, index 37
        // gives 262, stored as 6.
        for (size_t i = 0; i < param.size(); ++i)
            param[i] = uint8_t(i * 7 + 3);
        for (size_t i = 0; i < info.size(); ++i)
            info[i] = uint8_t(i * 13 + 5);
        // Must follow the fill, which would overwrite the version with a pattern byte.
        K7param::setStructureVersion(param.data(), K7param::StructureVersion);
    }
    // Changes the records too: the CRCs are stamped into them before they are encoded, so a caller
    // that wants the earlier bytes copies them first.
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

// Lets the enum be a column type of the test table and be fetched by QFETCH.
Q_DECLARE_METATYPE(SettingsBackupFile::Check)

class tst_BackupFile : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a slot once for each row that the slot of the same name with _data adds.
    void crc_data();
    void crc();
    void savedLayout();
    void restoreChecks_data();
    void restoreChecks();
    void everySingleByteChange();
};

void tst_BackupFile::crc_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("expected");
    // A fixed number, not one from crcByBits, so an error shared by both calculations would still
    // show here.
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
    // Copied before saved() stamps the CRCs, to show below that only the last byte of each record
    // changes.
    const std::vector<uint8_t> param = r.param;
    const std::vector<uint8_t> info = r.info;
    const QByteArray file = r.saved();

    // 3 header bytes, 360 of parameters, 1 version byte and 152 of information: 3 + 360 + 1 + 152
    // = 516.
    QCOMPARE(file.size(), 516);
    QCOMPARE(uint8_t(file[0]), uint8_t(0x55));
    QCOMPARE(uint8_t(file[1]), uint8_t(0x12));
    QCOMPARE(uint8_t(file[2]), uint8_t(0x07));
    QCOMPARE(uint8_t(file[363]), uint8_t(0x02));
    // A CRC covers its record without the record's last byte, where it is stored itself: offsets 3
    // to 361, result at 362.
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

    // Edits to f add up from row to row until it is set back to good; rows with two faults show
    // which check comes first.
    QByteArray f = good;
    setByte(f, 1, 0);
    QTest::newRow("stream format 0") << f << SettingsBackupFile::Valid;
    // One above the 0x12 (18) that a save writes, so the lowest format to be refused.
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
    // Offset 100 lies in the parameter record, so the CRC is wrong as well as the version.
    setByte(f, 100, uint8_t(f[100]) ^ 0xFF);
    QTest::newRow("version before crc") << f << SettingsBackupFile::WrongVersion;

    QTest::newRow("empty") << QByteArray() << SettingsBackupFile::TooShort;
    QTest::newRow("magic only") << good.left(1) << SettingsBackupFile::TooShort;
    // The 362 bytes end at offset 361, one short of the CRC.
    QTest::newRow("cut before the record's crc") << good.left(362) << SettingsBackupFile::TooShort;
    // The record a restore takes is whole.
    QTest::newRow("cut after the record's crc") << good.left(363) << SettingsBackupFile::Valid;
    QTest::newRow("cut in the information record") << good.left(400) << SettingsBackupFile::Valid;
    QTest::newRow("cut before its last byte") << good.left(515) << SettingsBackupFile::Valid;
    QTest::newRow("longer than saved") << good + QByteArray(1000, 'x') << SettingsBackupFile::Valid;
    // Long enough to pass the length check, so the first byte decides.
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
        // Starts at 1, as xor with 0 changes nothing; 1 to 255 reach every other value of the
        // byte.
        for (int flip = 1; flip < 256; ++flip) {
            QByteArray f = good;
            setByte(f, offset, uint8_t(f[offset]) ^ uint8_t(flip));
            const SettingsBackupFile backup = SettingsBackupFile::Decode(f);
            // Offset 362 is the stored CRC itself: changing it is a fault too, though the computed
            // CRC stays that of the good file.
            const auto expected = offset <= 362 ? SettingsBackupFile::CrcFault : SettingsBackupFile::Valid;
            if (backup.check != expected)
                QFAIL(qPrintable(QStringLiteral("offset %1, xor 0x%2: check %3").arg(offset).arg(flip, 2, 16, QChar('0')).arg(backup.check)));
            if (expected == SettingsBackupFile::CrcFault && backup.computedCrc != crcOf(f, 3, 359))
                QFAIL(qPrintable(QStringLiteral("offset %1: crc reported wrongly").arg(offset)));
        }
    }
}

QTEST_APPLESS_MAIN(tst_BackupFile)
#include "tst_backupfile.moc"
