// The HEX reader and the firmware image preparation, on files made from known images.

#include "support/hexwriter.h"
#include "link/cintelhex.h"
#include "link/firmwareimage.h"
#include "support/testsupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <sys/stat.h>

using hexwriter::record;

namespace {

// Takes the data as hex digits, so the tables stay readable, and ends the record with a line feed.
// A type 04 record with two data bytes is 15 characters long, so with the line feed the next line
// starts at index 16; the tests below index and chop lines on that basis.
QByteArray rec(uint8_t type, uint16_t offset, const QByteArray& hexData)
{
    return record(type, offset, QByteArray::fromHex(hexData)) + '\n';
}
const QByteArray Eof = ":00000001FF\n";

// Gives n fill bytes as 2n hex digits, in the lower case that QByteArray::toHex() produces, since
// the expected strings are compared as text. ff(13) is 26 characters.
QByteArray ff(int n) { return QByteArray(2 * n, 'f'); }

// A segment as "start/pages:bytes", so a table row shows the whole image.
QString seg(uint32_t start, uint32_t pages, const QByteArray& hexBytes)
{
    // The start address is padded to eight digits. Three data bytes at address 3 with a page size
    // of 16 read as "00000003/1:aabbcc" followed by 26 f digits.
    return QStringLiteral("%1/%2:%3").arg(start, 8, 16, QLatin1Char('0')).arg(pages).arg(QString::fromLatin1(hexBytes));
}

// An image without data is not an empty list: the reader then holds one segment with address 0, no
// pages and no bytes, so the tests compare with seg(0, 0, "").
QStringList image(const cIntelHex& hex)
{
    QStringList out;
    for (const HexSegment& s : hex.Segments()) {
        const QByteArray bytes(reinterpret_cast<const char*>(s.bytes.data()), int(s.bytes.size()));
        out << seg(s.startAddress, s.pageCount, bytes.toHex());
    }
    return out;
}

// Every chunk the update would send, as "address:bytes".
QStringList chunks(cIntelHex& hex, bool nextSegment)
{
    // The read position lives in the reader, which is why hex is not const here: the call uses the
    // iterator up, and a second call on the same reader would return nothing. The guard ends the
    // loop if a length of 0 is never returned, so such a fault shows as a wrong list and not as a
    // test that hangs.
    QStringList out;
    uint32_t address = 0;
    const uint8_t* data = nullptr;
    for (int guard = 0; guard < 1000; ++guard) {
        const uint32_t length = hex.GetNextPage(address, data, nextSegment);
        if (length == 0)
            break;
        const QByteArray bytes(reinterpret_cast<const char*>(data), int(length));
        out << QStringLiteral("%1:%2").arg(address, 8, 16, QLatin1Char('0')).arg(QString::fromLatin1(bytes.toHex()));
    }
    return out;
}

// Builds the word low byte first, whatever the byte order of the host. There is no range check: o
// + 3 must lie inside the vector. The casts come before the shifts because a byte would otherwise
// be promoted to a signed int and shifted into its sign bit.
uint32_t le32(const std::vector<uint8_t>& b, uint32_t o)
{
    return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
}

// Writes the low byte first and takes only width bytes, so with a width of 2 the upper half of v
// is dropped. The bytes must already exist in b; the array is not extended.
void putLe(QByteArray& b, int o, uint32_t v, int width)
{
    for (int i = 0; i < width; ++i)
        b[o + i] = char(v >> (8 * i));
}

constexpr uint32_t Flash = 0x08000000;

// A refusal as one word and its detail, so a table row states it plainly.
QString reason(const cIntelHex& hex)
{
    // The switch has no default, so a compiler that warns about unhandled enumerators points here
    // when a new error is added. A value outside the enumeration falls through to "?", which
    // matches none of the expected texts.
    const uint32_t line = hex.LastErrorLine();
    switch (hex.LastError()) {
    case cIntelHex::Error::None: return "none";
    case cIntelHex::Error::CannotOpen: return "cannot open";
    case cIntelHex::Error::BadPageSize: return "bad page size";
    case cIntelHex::Error::DamagedRecord: return QStringLiteral("damaged record, line %1").arg(line);
    case cIntelHex::Error::NoEndRecord: return "no end record";
    case cIntelHex::Error::Overlap:
        return QStringLiteral("overlap, line %1, 0x%2").arg(line).arg(hex.LastErrorAddress(), 8, 16, QLatin1Char('0'));
    case cIntelHex::Error::FileTooLarge: return "file too large";
    case cIntelHex::Error::ImageTooLarge: return QStringLiteral("image too large, line %1").arg(line);
    }
    return "?";
}

// The texts agree with those for the reader's own errors up to the first comma. Behind it they
// differ: an overlap carries only the address here, and an image that is too large carries no
// line. A table that checks both has to cut at the comma.
QString reason(const FirmwareImage::Refusal& r)
{
    using R = FirmwareImage::Refusal;
    const QString at = QStringLiteral(", 0x%1").arg(r.address, 8, 16, QLatin1Char('0'));
    switch (r.kind) {
    case R::None: return "none";
    case R::CannotOpen: return "cannot open";
    case R::DamagedRecord: return QStringLiteral("damaged record, line %1").arg(r.line);
    case R::NoEndRecord: return "no end record";
    case R::NoData: return "no data";
    case R::TooShort: return "too short";
    case R::OutsideApplicationArea: return "outside the application area" + at;
    case R::Overlap: return "overlap" + at;
    case R::FileTooLarge: return "file too large";
    case R::ImageTooLarge: return "image too large";
    }
    return "?";
}

} // namespace

// Each test with a _data function runs once per row of that table. Most tests write a text to a
// file of its own, read it with a fresh cIntelHex, alone or through FirmwareImage::OpenFile, and
// compare segments, log lines and refusal as text. The class is declared in a .cpp file, so the
// moc output has to be included at the end.
class tst_IntelHex : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Numbers the files so that a test can write several without one replacing another:
    // acceptedForms has its reference file and the file under test side by side.
    int m_files = 0;

    // Stores the bytes unchanged, as the file is opened without the Text flag; the tests on CRLF
    // and Ctrl-Z depend on that. The QFile is closed and flushed when the function ends, before a
    // caller opens the name. A failure ends the program through qFatal, because QVERIFY contains a
    // plain return and cannot be used in a function that returns a value.
    QString write(const QByteArray& text)
    {
        const QString name = m_dir.filePath(QStringLiteral("f%1.hex").arg(++m_files));
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(name));
        return name;
    }

private slots:
    // When this check fails Qt Test runs none of the other tests, which could not write their
    // files without the directory.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // --- reader ---

    void readsSegments_data();
    void readsSegments();
    void readsFullImage_data();
    void readsFullImage();
    void refusesDamagedRecord_data();
    void refusesDamagedRecord();
    void acceptedForms_data();
    void acceptedForms();
    void refusesOversized_data();
    void refusesOversized();
    void cannotOpen();
    void notARegularFile_data();
    void notARegularFile();
    void secondReadDiscardsFirst();
    void chunkIterator_data();
    void chunkIterator();
    void accessors_data();
    void accessors();
    void checksum_data();
    void checksum();

    // --- preparation ---

    void preparesFullImage();
    void startStub_data();
    void startStub();
    void flashSector_data();
    void flashSector();
    void refusesUnflashable_data();
    void refusesUnflashable();
    void sameImageAsObjcopy_data();
    void sameImageAsObjcopy();
};

void tst_IntelHex::readsSegments_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("segments"); // page size 16

    // The largest data record is 255 bytes, as the count field is one byte. 0x80 ^ i runs from
    // 0x80 to 0xFF and then from 0x00 to 0x7E, so no value repeats and a shifted or lost byte
    // changes the result.
    QByteArray bytes32, bytes255;
    for (int i = 0; i < 32; ++i)
        bytes32 += char(i);
    for (int i = 0; i < 255; ++i)
        bytes255 += char(0x80 ^ i);

    // The first segment starts at the address of its data and not at a page boundary. The fill
    // counts from there: 3 data bytes and 13 fill bytes make one page of 16.
    QTest::newRow("first record at an odd address")
        << rec(0, 0x0003, "aabbcc") + Eof << QStringList{seg(0x3, 1, "aabbcc" + ff(13))};
    // The second record starts at offset 10, so 6 fill bytes follow the first 4 data bytes, and 4
    // more complete the page.
    QTest::newRow("gap inside a page")
        << rec(0, 0, "01020304") + rec(0, 0x0A, "0506") + Eof
        << QStringList{seg(0, 1, "01020304" + ff(6) + "0506" + ff(4))};
    // The first data ends in the page that closes at 0x10, and 0x18 is only 8 bytes further, less
    // than a page. The segment therefore goes on: 4 + 20 + 2 + 6 bytes are two pages.
    QTest::newRow("gap behind the page end shorter than a page")
        << rec(0, 0, "01020304") + rec(0, 0x18, "0506") + Eof
        << QStringList{seg(0, 2, "01020304" + ff(20) + "0506" + ff(6))};
    // This is the other side of the limit: 0x20 lies exactly 16 bytes behind the page end at 0x10,
    // and a gap of a whole page starts a new segment.
    QTest::newRow("gap of one page behind the page end")
        << rec(0, 0, "01020304") + rec(0, 0x20, "0506") + Eof
        << QStringList{seg(0, 1, "01020304" + ff(12)), seg(0x20, 1, "0506" + ff(14))};
    // A later segment starts on a page boundary, unlike the first one. Data at 0x45 opens it at
    // 0x40, with 5 fill bytes in front and 10 behind.
    QTest::newRow("new segment filled up to the target")
        << rec(0, 0, "01") + rec(0, 0x45, "02") + Eof
        << QStringList{seg(0, 1, "01" + ff(15)), seg(0x40, 1, ff(5) + "02" + ff(10))};
    // The last record goes back to 0x08, a place that so far held only fill. Fill does not count
    // as given data, so this is no overlap and the byte replaces the 0xFF there.
    QTest::newRow("one byte back, next to the earlier data")
        << rec(0, 0, "0102030405060708") + rec(0, 0x10, "bb") + rec(0, 0x08, "aa") + Eof
        << QStringList{seg(0, 2, "0102030405060708aa" + ff(7) + "bb" + ff(15))};
    // A type 02 record gives a segment value that is multiplied by 16: 0x1000 becomes the base
    // 0x10000.
    QTest::newRow("02 record")
        << rec(2, 0, "1000") + rec(0, 0, "01") + Eof << QStringList{seg(0x10000, 1, "01" + ff(15))};
    // A type 04 record gives the upper 16 address bits for the data that follows it, so two
    // records with offset 0 end up 64 KiB apart.
    QTest::newRow("each record uses the latest 04")
        << rec(4, 0, "0800") + rec(0, 0, "01") + rec(4, 0, "0801") + rec(0, 0, "02") + Eof
        << QStringList{seg(0x08000000, 1, "01" + ff(15)), seg(0x08010000, 1, "02" + ff(15))};
    // A type 02 record does not cancel an earlier 04: 0x08000000 + 0x0001 * 16 + 0x0004 =
    // 0x08000014.
    QTest::newRow("04 and 02 add up")
        << rec(4, 0, "0800") + rec(2, 0, "0001") + rec(0, 0x0004, "01") + Eof
        << QStringList{seg(0x08000014, 1, "01" + ff(15))};
    // The start address record between the two data records must neither move the base nor split
    // the run; the byte at 3 still joins the first three.
    QTest::newRow("05 changes nothing")
        << rec(0, 0, "010203") + rec(5, 0, "08000189") + rec(0, 3, "04") + Eof
        << QStringList{seg(0, 1, "01020304" + ff(12))};
    // An end record does not stop the reader, which is what lets joined files be read as one
    // image.
    QTest::newRow("lines after the end record are read")
        << rec(0, 0, "010203") + Eof + rec(0, 0x10, "04") + Eof
        << QStringList{seg(0, 2, "010203" + ff(13) + "04" + ff(15))};
    QTest::newRow("03 changes nothing")
        << rec(0, 0, "0102") + rec(3, 0, "00001234") + rec(0, 2, "0304") + Eof
        << QStringList{seg(0, 1, "01020304" + ff(12))};
    // For the reader alone a file without data is valid. Refusing it is left to
    // FirmwareImage::OpenFile, as the "no data" row of refusesUnflashable shows.
    QTest::newRow("no data record") << Eof << QStringList{seg(0, 0, "")};
    QTest::newRow("byte order mark, blank lines, CRLF, lower case")
        << QByteArray("\xEF\xBB\xBF\r\n\r\n") + rec(0, 0, "0102").replace('\n', "\r\n") + " \t\n"
               + rec(0, 2, "ABCD").toLower() + Eof
        << QStringList{seg(0, 1, "0102abcd" + ff(12))};
    QTest::newRow("byte-order mark before a data record")
        << QByteArray("\xEF\xBB\xBF") + rec(0, 0, "0102") + Eof << QStringList{seg(0, 1, "0102" + ff(14))};
    // The segments come out sorted by address although the file gives the highest data first. The
    // runs at 0x00 and 0x10 join into one segment of two pages, and the one at 0x40 keeps its
    // aligned start.
    QTest::newRow("records out of address order")
        << rec(0, 0x45, "02") + rec(0, 0x10, "0304") + rec(0, 0, "01") + Eof
        << QStringList{seg(0, 2, "01" + ff(15) + "0304" + ff(14)), seg(0x40, 1, ff(5) + "02" + ff(10))};
    // The two records touch at 0x20 and hold 32 + 255 = 287 bytes, so one fill byte completes 18
    // pages of 16.
    QTest::newRow("32- and 255-byte records")
        << record(0, 0, bytes32) + '\n' + record(0, 0x20, bytes255) + '\n' + Eof
        << QStringList{seg(0, 18, bytes32.toHex() + bytes255.toHex() + ff(1))};
}

void tst_IntelHex::readsSegments()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, segments);
    cIntelHex hex;
    QVERIFY(hex.OpenHexFile(write(text), 16));
    QCOMPARE(image(hex), segments);
}

void tst_IntelHex::readsFullImage_data()
{
    QTest::addColumn<int>("perLine");
    QTest::addColumn<QByteArray>("eol");
    // The same image in different line lengths must give the same bytes. 16 and 32 divide the page
    // size of 0x4000, while 255, the longest record possible, does not.
    QTest::newRow("16 bytes a line") << 16 << QByteArray("\n");
    QTest::newRow("32 bytes a line, CRLF") << 32 << QByteArray("\r\n");
    QTest::newRow("255 bytes a line") << 255 << QByteArray("\n");
}

void tst_IntelHex::readsFullImage()
{
    QFETCH(int, perLine);
    QFETCH(QByteArray, eol);
    const QByteArray fw = hexwriter::firmware();
    cIntelHex hex;
    // With 0x4000 bytes a page the image of 0xE0000 bytes is 56 pages in one segment. The
    // comparison with fw also shows that the reader itself alters nothing; the start stub and the
    // checksum are added only by FirmwareImage::OpenFile.
    QVERIFY(hex.OpenHexFile(write(hexwriter::imageToHex(Flash, fw, perLine, 0x08000189, eol)), 0x4000));
    QCOMPARE(hex.Segments().size(), size_t(1));
    const HexSegment& s = hex.Segments().front();
    QCOMPARE(s.startAddress, Flash);
    QCOMPARE(s.pageCount, 56u);
    QVERIFY(QByteArray(reinterpret_cast<const char*>(s.bytes.data()), int(s.bytes.size())) == fw);
}

void tst_IntelHex::refusesDamagedRecord_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("why");

    const QByteArray good = rec(4, 0, "0800") + rec(0, 0, "00112233445566778899aabbccddeeff");
    QByteArray badSum = good + Eof;
    badSum[badSum.indexOf('\n', 20) - 1] = 'E'; // last checksum digit of line 2
    QByteArray badChar = good + Eof;
    // Columns count from 1 and include the ':'. Two digits for the count, four for the offset and
    // two for the type fill columns 2 to 9, so column 10 is the first data digit.
    badChar[16 + 9] = 'g'; // line 2 starts at 16; column 10
    // Twenty characters are the ':' and 19 digits, so the cut falls inside a byte and is reported
    // as an odd digit count. A cut between two bytes gives a byte count error instead, as in
    // refusesUnflashable.
    const QByteArray cut = good + rec(0, 0x10, "0102030405060708").left(20);

    QTest::newRow("record checksum") << badSum << "IntelHex-> line 2: record checksum mismatch"
        << "damaged record, line 2";
    QTest::newRow("non-hex character") << badChar << "IntelHex-> line 2: invalid character at column 10"
        << "damaged record, line 2";
    QTest::newRow("odd digit count") << good + ":0000000" + "1FF0\n" + Eof
                                     << "IntelHex-> line 3: odd number of hex digits" << "damaged record, line 3";
    // Six digits are three bytes, while even an empty record has five: the count, two for the
    // offset, the type and the checksum.
    QTest::newRow("too short") << good + ":000001\n" + Eof << "IntelHex-> line 3: record too short"
        << "damaged record, line 3";
    // The checksum of this line is right: 03 + 01 + FC is 0x100. Only the count is wrong, as it
    // announces three data bytes where there is one, so the checksum alone would not catch it.
    QTest::newRow("count longer than the line") << ":0300000001FC\n" + Eof
                                                << "IntelHex-> line 1: byte count 3 does not match the record length"
                                                << "damaged record, line 1";
    // Again the sum is right, 01 + 01 + 02 + 03 + F9 = 0x100, but there are three data bytes where
    // the count says one.
    QTest::newRow("count shorter than the line") << good + ":01000000010203F9\n" + Eof
                                                 << "IntelHex-> line 3: byte count 1 does not match the record length"
                                                 << "damaged record, line 3";
    // Checksum and length both fit here. What is refused is the one-byte address, as a type 04
    // record needs two bytes.
    QTest::newRow("address record of one byte") << ":0100000408F3\n" + good + Eof
                                                << "IntelHex-> line 1: address record with byte count 1"
                                                << "damaged record, line 1";
    // Lines behind the end record are checked as strictly as those before it, since they may
    // belong to a joined file.
    QTest::newRow("fault behind the end record") << good + Eof + ":00000001FE\n"
                                                 << "IntelHex-> line 4: record checksum mismatch"
                                                 << "damaged record, line 4";
    QTest::newRow("file cut mid-line") << cut << "IntelHex-> line 3: odd number of hex digits"
        << "damaged record, line 3";
    QTest::newRow("no end-of-file record") << good << "IntelHex-> no end-of-file record" << "no end record";
    // Ctrl-Z ends a file only behind its end record, and only on its own.
    QTest::newRow("Ctrl-Z before the end record") << good + "\x1a\n" + Eof << "IntelHex-> line 3: not a record"
                                                  << "damaged record, line 3";
    // The escape \x1a ends at the g only because g is not a hex digit. A word starting with a to f
    // would become part of the escape.
    QTest::newRow("text behind Ctrl-Z") << good + Eof + "\x1agarbage" << "IntelHex-> line 4: not a record"
                                        << "damaged record, line 4";
    // The Ctrl-Z here replaces the line feed of a data record, so it counts as one more character
    // of that record and makes the digit count odd.
    QTest::newRow("Ctrl-Z behind a data record") << good + Eof + rec(0, 0x40, "01").chopped(1) + "\x1a\n"
                                                 << "IntelHex-> line 4: odd number of hex digits"
                                                 << "damaged record, line 4";
    // As short as the end record, but of another type.
    QTest::newRow("Ctrl-Z behind an empty data record") << good + rec(0, 0x40, "").chopped(1) + "\x1a\n" + Eof
                                                        << "IntelHex-> line 3: odd number of hex digits"
                                                        << "damaged record, line 3";
    QTest::newRow("empty file") << QByteArray() << "IntelHex-> no end-of-file record" << "no end record";

    // A line that is no record must not leave a hole of 0xFF where its bytes belong.
    const QByteArray data = rec(0, 0x10, "0102030405060708090a0b0c0d0e0f10");
    QTest::newRow("data record without its ':'") << good + data.mid(1) + Eof
                                                 << "IntelHex-> line 3: not a record" << "damaged record, line 3";
    QTest::newRow("data record behind a ';'") << good + ';' + data + Eof
                                              << "IntelHex-> line 3: not a record" << "damaged record, line 3";
    QTest::newRow("comment line") << "# built by hand\n" + good + Eof << "IntelHex-> line 1: not a record"
                                  << "damaged record, line 1";
    QTest::newRow("text between records") << good + "  garbage \n" + data + Eof
                                          << "IntelHex-> line 3: not a record" << "damaged record, line 3";
    // White space is dropped only around a record. Within one it is an invalid character, here in
    // place of the first data digit.
    QTest::newRow("blank inside a record") << good + QByteArray(data).replace(9, 1, " ") + Eof
                                           << "IntelHex-> line 3: invalid character at column 10"
                                           << "damaged record, line 3";
    // record() computes the checksum for the type it is given, so this line is sound in form and
    // only its type is unknown.
    QTest::newRow("data record turned type 06") << good + rec(6, 0x10, "0102") + Eof
                                                << "IntelHex-> line 3: unknown record type 0x06"
                                                << "damaged record, line 3";
    QTest::newRow("record type ff") << good + rec(0xff, 0, "") + Eof << "IntelHex-> line 3: unknown record type 0xff"
                                    << "damaged record, line 3";
    // The record starts on the last byte of the run, so its first byte is the one given twice. The
    // message names that address and the line of the later record.
    QTest::newRow("the same byte twice") << good + rec(0, 0x0f, "aabb") + Eof
                                         << "IntelHex-> line 3: data at 0x0800000f is given twice"
                                         << "overlap, line 3, 0x0800000f";
    // Here only the last byte of the joined run from 0x00 to 0x1f is hit, which checks that the
    // end of a run is compared exactly.
    QTest::newRow("one byte back") << good + data + rec(0, 0x1f, "aa") + Eof
                                   << "IntelHex-> line 4: data at 0x0800001f is given twice"
                                   << "overlap, line 4, 0x0800001f";
    // The longest possible record has 521 characters: the ':' and two digits for each of 255 + 5
    // bytes.
    QTest::newRow("line longer than any record") << good + QByteArray(70000, '0') + '\n' + Eof
                                                 << "IntelHex-> line 3: too long for a record" << "damaged record, line 3";
    // The address lies well inside the run and belongs to the record before the latest one, so a
    // comparison with the previous record alone would miss it.
    QTest::newRow("inside a run two records back")
        << good + data + rec(0, 0x05, "ff") + Eof << "IntelHex-> line 4: data at 0x08000005 is given twice"
        << "overlap, line 4, 0x08000005";
}

void tst_IntelHex::refusesDamagedRecord()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, log);
    QFETCH(QString, why);
    cIntelHex hex;
    // A sound file is read first, so that anything the failed read leaves behind, such as segments
    // or the earlier error state, would show in the checks below.
    QVERIFY(hex.OpenHexFile(write(rec(0, 0x40, "0102") + Eof), 16));
    QCOMPARE(reason(hex), QStringLiteral("none"));
    k7test::LogCapture capture;
    QVERIFY(!hex.OpenHexFile(write(text), 16));
    // Comparing the whole list also means that a refusal logs exactly one line. The capture starts
    // after the first read, so it holds only what the second one logs.
    QCOMPARE(capture.lines(), QStringList{"Debug: " + log});
    QCOMPARE(reason(hex), why);
    // Neither the old image nor a part of the damaged one is left to send.
    QCOMPARE(image(hex), QStringList{seg(0, 0, "")});
    QCOMPARE(chunks(hex, true), QStringList());
}

void tst_IntelHex::acceptedForms_data()
{
    QTest::addColumn<QByteArray>("text");

    // Three runs, a gap inside a page, a gap of pages, data behind a second 04: page size 16.
    const QList<QByteArray> lines{
        rec(4, 0, "0800"), rec(0, 0x0000, "00112233445566778899aabbccddeeff"), rec(0, 0x0010, "0102030405"),
        rec(0, 0x0018, "a1a2"), rec(0, 0x0100, "b1b2b3b4"), rec(4, 0, "0801"), rec(0, 0x0000, "c1c2c3"),
        rec(5, 0, "08000189"), Eof};
    auto join = [](const QList<QByteArray>& l) { return l.join(QByteArray()); };
    // Applies a change to each line, line feed included, so a function that sets its own line end
    // has to chop the last character first.
    auto each = [&](const std::function<QByteArray(const QByteArray&)>& f) {
        QList<QByteArray> l;
        for (const QByteArray& line : lines)
            l << f(line);
        return join(l);
    };
    auto order = [&](const QList<int>& at) {
        QList<QByteArray> l;
        for (int i : at)
            l << lines[i];
        return join(l);
    };
    QTest::newRow("ordered") << join(lines);
    QTest::newRow("CRLF") << each([](const QByteArray& l) { return l.chopped(1) + "\r\n"; });
    QTest::newRow("lower case") << each([](const QByteArray& l) { return l.toLower(); });
    QTest::newRow("white space around records")
        << each([](const QByteArray& l) { return " \t " + l.chopped(1) + "\t \r\n"; });
    // The record keeps its own line feed, so three lines with nothing but white space follow each
    // one.
    QTest::newRow("blank lines") << "\n\n" + each([](const QByteArray& l) { return l + "   \n\t\n\r\n"; });
    // The run at 0x10 now comes before the one at 0x00, so the earlier data has to be put in front
    // of data already read.
    QTest::newRow("two lines swapped") << order({0, 2, 1, 3, 4, 5, 6, 7, 8});
    // The data under 0x0801 comes first, and then the runs under 0x0800 from the highest to the
    // lowest. Each record goes in front of what was read before.
    QTest::newRow("runs in another order") << order({5, 6, 0, 4, 3, 2, 1, 7, 8});
    QTest::newRow("second 04 first") << order({5, 6, 0, 1, 2, 3, 4, 7, 8});
    // Two files joined: the first one's 05 kept, its 01 dropped or kept.
    QTest::newRow("joined files") << order({5, 6, 7, 0, 1, 2, 3, 4, 7, 8});
    QTest::newRow("joined files with both end records") << order({0, 4, 7, 8, 0, 3, 1, 2, 5, 6, 7, 8});
    QTest::newRow("without the final line end") << join(lines).chopped(1);
    // Old DOS tools end the file with Ctrl-Z.
    QTest::newRow("Ctrl-Z after the end record") << join(lines) + "\x1a";
    QTest::newRow("CRLF, then Ctrl-Z") << each([](const QByteArray& l) { return l.chopped(1) + "\r\n"; }) + "\x1a";
    QTest::newRow("Ctrl-Z right behind the end record") << join(lines).chopped(1) + "\x1a";
    // Some pad the file's last block with them.
    QTest::newRow("several Ctrl-Z after the end record") << join(lines) + QByteArray(5, '\x1a');
    QTest::newRow("several Ctrl-Z right behind the end record") << join(lines).chopped(1) + "\x1a\x1a\x1a\r\n";
    // Longer than the reader's buffer: only the white space is dropped.
    QTest::newRow("long white space") << QByteArray(70000, ' ') + "\n" + QByteArray(70000, '\t') + join(lines);
}

void tst_IntelHex::acceptedForms()
{
    // The list below repeats the lines of acceptedForms_data and must be changed together with it.
    // Each row is compared with the image of this ordered text.
    QFETCH(QByteArray, text);
    QByteArray ordered;
    for (const QByteArray& line : {rec(4, 0, "0800"), rec(0, 0x0000, "00112233445566778899aabbccddeeff"),
                                   rec(0, 0x0010, "0102030405"), rec(0, 0x0018, "a1a2"), rec(0, 0x0100, "b1b2b3b4"),
                                   rec(4, 0, "0801"), rec(0, 0x0000, "c1c2c3"), rec(5, 0, "08000189"), Eof})
        ordered += line;
    cIntelHex reference;
    QVERIFY(reference.OpenHexFile(write(ordered), 16));
    // The reference itself is checked against written-out segments, so a fault that affects both
    // reads alike cannot pass. In the first one 16 + 5 data bytes, 3 fill bytes, 2 data bytes and
    // 6 fill bytes make two pages of 16.
    QCOMPARE(image(reference), (QStringList{
                                   seg(0x08000000, 2, "00112233445566778899aabbccddeeff0102030405" + ff(3) + "a1a2" + ff(6)),
                                   seg(0x08000100, 1, "b1b2b3b4" + ff(12)),
                                   seg(0x08010000, 1, "c1c2c3" + ff(13)),
                               }));

    cIntelHex hex;
    QVERIFY2(hex.OpenHexFile(write(text), 16), qPrintable(reason(hex)));
    QCOMPARE(image(hex), image(reference));
}

// The rows carry only a keyword; the test builds the file from it, so the large texts need not be
// held in the table.
void tst_IntelHex::refusesOversized_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("why");
    // The limit is 64 MiB, and the file is one byte larger. It starts with a valid record and an
    // end record, so its size is the only reason to refuse it.
    QTest::newRow("file larger than any firmware file")
        << "sparse" << "IntelHex-> file of 67108865 bytes is larger than a firmware file can be (67108864)"
        << "file too large";
    // Each record a page below the last: every one opens a page of its own.
    QTest::newRow("records stepping back a page each")
        << "stepping back" << "IntelHex-> line 130: the data needs more than the 1048576 bytes of the flash"
        << "image too large, line 130"; // each data record behind its own 04: the 65th page
    QTest::newRow("more data than the flash holds")
        << "full flash and one" << "IntelHex-> line 65555: the data needs more than the 1048576 bytes of the flash"
        << "image too large, line 65555";
}

void tst_IntelHex::refusesOversized()
{
    QFETCH(QString, kind);
    QFETCH(QString, log);
    QFETCH(QString, why);
    QString name;
    if (kind == "sparse") {
        name = write(rec(0, 0, "01") + Eof);
        QFile f(name);
        QVERIFY(f.resize(cIntelHex::MaxFileSize + 1)); // a hole: nothing to write, nothing read
    } else if (kind == "stepping back") {
        QByteArray text;
        for (uint32_t i = 0; i < 20000; ++i) {
            // The first address is 0x1B880000, and each step goes down by one page of 0x4000. The
            // upper 16 bits go into the 04 record and the lower 16 into the data record.
            const uint32_t a = 0x08000000u + 0x4000u * (20000 - i);
            text += rec(4, 0, hexwriter::be16(uint16_t(a >> 16)).toHex()) + rec(0, uint16_t(a), "01");
        }
        name = write(text + Eof);
    } else {
        // 1 MiB in records of 16 bytes, then one byte on a page of its own.
        name = write(hexwriter::imageToHex(0x08000000, QByteArray(0x100000, 0x11)).replace(Eof, QByteArray())
                     + rec(4, 0, "0900") + rec(0, 0, "22") + Eof);
    }
    cIntelHex hex;
    k7test::LogCapture capture;
    QVERIFY(!hex.OpenHexFile(name, 0x4000));
    QCOMPARE(capture.lines(), QStringList{"Debug: " + log});
    QCOMPARE(reason(hex), why);
    QCOMPARE(image(hex), QStringList{seg(0, 0, "")});

    // OpenFile must pass the reader's refusal on. Its text has no line number, so only the part of
    // the expected text before the comma is compared.
    uint32_t checksum = 1;
    FirmwareImage::Refusal refusal;
    QVERIFY(!FirmwareImage::OpenFile(hex, name, checksum, &refusal));
    QCOMPARE(reason(refusal), why.section(',', 0, 0));
}

void tst_IntelHex::cannotOpen()
{
    cIntelHex hex;
    k7test::LogCapture capture;
    QVERIFY(!hex.OpenHexFile(m_dir.filePath("missing.hex"), 0x4000));
    QCOMPARE(capture.lines(), QStringList{"Debug: IntelHex-> Can't open hex file"});
    QCOMPARE(image(hex), QStringList{seg(0, 0, "")});
    QCOMPARE(reason(hex), QStringLiteral("cannot open"));

    // The checksum starts with a value that cannot be taken for a cleared one, so the check shows
    // that a refusal sets it to 0 and does not leave it as it was.
    for (const QString& name : {m_dir.filePath("missing.hex"), QString()}) {
        uint32_t checksum = 0xDEADBEEF;
        FirmwareImage::Refusal why;
        QVERIFY(!FirmwareImage::OpenFile(hex, name, checksum, &why));
        QCOMPARE(checksum, 0u);
        QCOMPARE(reason(why), QStringLiteral("cannot open"));
    }
    // This file does not exist either, yet the error is the page size, so that is checked before
    // the file is opened.
    QVERIFY(!hex.OpenHexFile(m_dir.filePath("x.hex"), 12));
    QCOMPARE(reason(hex), QStringLiteral("bad page size"));
}

void tst_IntelHex::notARegularFile_data()
{
    QTest::addColumn<QString>("path");
    const QString fifo = m_dir.filePath("firmware-fifo.hex");
    // The FIFO is created once, before the rows run, and goes away with the temporary directory.
    // Mode 0600 lets the test's user read it, so missing rights cannot be the reason for the
    // refusal.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opened for reading, a FIFO with no writer would hold the window for ever.
    QTest::newRow("FIFO") << fifo;
    QTest::newRow("directory") << m_dir.path();
    // A device that delivers zeros without end: a reader that went on until the end of the file
    // would not return.
    QTest::newRow("device") << "/dev/zero";
}

void tst_IntelHex::notARegularFile()
{
    QFETCH(QString, path);
    cIntelHex hex;
    k7test::LogCapture capture;
    // Such a path gives the same message and error as a missing file. The call also has to return
    // at all, as for some of these paths a plain open or read would not.
    QVERIFY(!hex.OpenHexFile(path, 0x4000));
    QCOMPARE(capture.lines(), QStringList{"Debug: IntelHex-> Can't open hex file"});
    QCOMPARE(reason(hex), QStringLiteral("cannot open"));
    uint32_t checksum = 1;
    FirmwareImage::Refusal refusal;
    QVERIFY(!FirmwareImage::OpenFile(hex, path, checksum, &refusal));
    QCOMPARE(reason(refusal), QStringLiteral("cannot open"));
}

void tst_IntelHex::secondReadDiscardsFirst()
{
    cIntelHex hex;
    // The two bytes are 64 apart with a page size of 16, so they form two segments, and two calls
    // move the read position into the second one.
    QVERIFY(hex.OpenHexFile(write(rec(0, 0, "01") + rec(0, 0x40, "02") + Eof), 16));
    uint32_t address = 0;
    const uint8_t* data = nullptr;
    QCOMPARE(hex.GetNextPage(address, data, true), 16u);
    QCOMPARE(hex.GetNextPage(address, data, true), 16u); // now on the second segment

    // The new image has only one segment, so a position kept from the first read would point past
    // it. The chunks must start at the new segment's beginning.
    QVERIFY(hex.OpenHexFile(write(rec(0, 0x20, "0304") + Eof), 16));
    QCOMPARE(image(hex), QStringList{seg(0x20, 1, "0304" + ff(14))});
    QCOMPARE(chunks(hex, true), QStringList{"00000020:0304" + QString(ff(14))});
}

void tst_IntelHex::chunkIterator_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("pageSize");
    QTest::addColumn<bool>("nextSegment");
    QTest::addColumn<QStringList>("expected");

    const QByteArray fw = hexwriter::firmware(0x08000189, 0x8000);
    const QByteArray a = fw.left(0x4000), b = fw.mid(0x4000);
    QByteArray twoSegments = hexwriter::imageToHex(Flash, a);
    // Removes the end record by its length, which works only while imageToHex ends its text with
    // exactly that line. The second half then goes 64 KiB higher, too far away to join the first.
    twoSegments.chop(Eof.size());
    twoSegments += hexwriter::imageToHex(Flash + 0x10000, b);
    const QStringList both{"08000000:" + a.toHex(), "08010000:" + b.toHex()};

    QTest::newRow("two page segments") << twoSegments << 0x4000u << true << both;
    // With the flag clear the iterator reports the end after the first segment, although a second
    // one is there.
    QTest::newRow("flag clear stops after the first") << twoSegments << 0x4000u << false << QStringList(both.mid(0, 1));
    // The 21 data bytes are sent as one full page and a second with 5 data bytes and 11 fill
    // bytes. A chunk does not exceed a page, even where the segment goes on.
    QTest::newRow("one page at most")
        << rec(0, 0, "000102030405060708090a0b0c0d0e0f1011121314") + Eof << 16u << true
        << QStringList{"00000000:000102030405060708090a0b0c0d0e0f", "00000010:1011121314" + QString(ff(11))};
    // The first chunk stops at the page boundary at 0x10 and not after 16 bytes: 3 data bytes and
    // 10 fill bytes from address 3. The next chunk starts on a boundary again.
    QTest::newRow("unaligned first segment")
        << rec(0, 3, "aabbcc") + rec(0, 0x20, "dd") + Eof << 16u << true
        << QStringList{"00000003:aabbcc" + QString(ff(10)), "00000020:dd" + QString(ff(15))};
    // A zero-length data record opens an empty segment; what lies behind it is still sent.
    QTest::newRow("empty segment between")
        << rec(0, 0, "000102030405060708090a0b0c0d0e0f") + rec(0, 0x40, "") + rec(0, 0x80, "01") + Eof << 16u
        << true << QStringList{"00000000:000102030405060708090a0b0c0d0e0f", "00000080:01" + QString(ff(15))};
}

void tst_IntelHex::chunkIterator()
{
    QFETCH(QByteArray, text);
    QFETCH(uint, pageSize);
    QFETCH(bool, nextSegment);
    QFETCH(QStringList, expected);
    cIntelHex hex;
    QVERIFY(hex.OpenHexFile(write(text), pageSize));
    QCOMPARE(chunks(hex, nextSegment), expected);
    uint32_t address = 0;
    const uint8_t* data = nullptr;
    QCOMPARE(hex.GetNextPage(address, data, nextSegment), 0u); // stays at the end
}

void tst_IntelHex::accessors_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<uint>("address");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<uint>("value");       // read: expected value; write: value written
    QTest::addColumn<QByteArray>("after"); // the segment afterwards

    // The segment covers 0x100 to 0x10F, and words are stored low byte first: 44 33 22 11 reads as
    // 0x11223344. The last address for a word is 0x10C, and for a half word 0x10E.
    const QByteArray same = "4433221188776655ccbbaa993c2d1e0f";
    QTest::newRow("read at start") << "read32" << 0x100u << true << 0x11223344u << same;
    QTest::newRow("read last word") << "read32" << 0x10Cu << true << 0x0F1E2D3Cu << same;
    // A word at 0x10D would need bytes up to 0x110, one past the end. The access is refused as a
    // whole, not cut short.
    QTest::newRow("read 3 from end") << "read32" << 0x10Du << false << 0u << same;
    QTest::newRow("read 1 from end") << "read32" << 0x10Fu << false << 0u << same;
    QTest::newRow("read below start") << "read32" << 0xFFu << false << 0u << same;
    QTest::newRow("read behind end") << "read32" << 0x110u << false << 0u << same;
    QTest::newRow("write16 last") << "write16" << 0x10Eu << true << 0xBEEFu
                                  << QByteArray("4433221188776655ccbbaa993c2defbe");
    // Only one of the two bytes would fit. The unchanged segment shows that this byte is not
    // written either.
    QTest::newRow("write16 over end") << "write16" << 0x10Fu << false << 0xBEEFu << same;
    QTest::newRow("write32 last") << "write32" << 0x10Cu << true << 0x12345678u
                                  << QByteArray("4433221188776655ccbbaa9978563412");
    QTest::newRow("write32 over end") << "write32" << 0x10Du << false << 0x12345678u << same;
    // The word would cover 0xFE to 0x101, so its upper half lies inside the segment. Starting
    // below it is enough for a refusal.
    QTest::newRow("write32 below start") << "write32" << 0xFEu << false << 0x12345678u << same;
}

void tst_IntelHex::accessors()
{
    QFETCH(QString, op);
    QFETCH(uint, address);
    QFETCH(bool, ok);
    QFETCH(uint, value);
    QFETCH(QByteArray, after);
    cIntelHex hex;
    QVERIFY(hex.OpenHexFile(write(rec(0, 0x100, "4433221188776655ccbbaa993c2d1e0f") + Eof), 16));
    if (op == "read32") {
        // The preset value shows whether a failed read touches its output: it must be left exactly
        // as it was.
        uint32_t out = 0xA5A5A5A5;
        QCOMPARE(hex.ReadUint32(address, out), ok);
        QCOMPARE(out, ok ? value : 0xA5A5A5A5u);
    } else if (op == "write16") {
        QCOMPARE(hex.WriteUint16(address, uint16_t(value)), ok);
    } else {
        QCOMPARE(hex.WriteUint32(address, value), ok);
    }
    // Checked after reads as well as writes, so an accessor that changed a byte outside its own
    // range would be noticed.
    QCOMPARE(image(hex), QStringList{seg(0x100, 1, after)});
}

void tst_IntelHex::checksum_data()
{
    QTest::addColumn<uint>("from");
    QTest::addColumn<uint>("to");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<uint>("value");
    // An empty range counts as a failure and not as a checksum of 0, which a caller could take for
    // a real result.
    QTest::newRow("empty range") << 0x100u << 0x100u << false << 0u;
    QTest::newRow("one word") << 0x100u << 0x104u << true << 0x11223344u;
    // The checksum is the exclusive or of the little-endian words: 0x55667788 ^ 0x99AABBCC =
    // 0xCCCCCC44. The end address is not included.
    QTest::newRow("two words inside") << 0x104u << 0x10Cu << true << 0xCCCCCC44u;
    QTest::newRow("whole segment") << 0x100u << 0x110u << true << 0xD2F0D23Cu;
    // A word that starts before the end address is taken in full. The one at 0x10C starts below
    // 0x10E, so the result equals that of the whole segment.
    QTest::newRow("to inside the last word") << 0x100u << 0x10Eu << true << 0xD2F0D23Cu;
    // Counting in fours from 0x102 gives a last word at 0x10E, which would reach 0x111. The
    // segment ends at 0x10F, so the call fails although both limits lie within it.
    QTest::newRow("last word runs over the end") << 0x102u << 0x110u << false << 0u;
    QTest::newRow("from below start") << 0xFCu << 0x104u << false << 0u;
    QTest::newRow("to behind end") << 0x100u << 0x114u << false << 0u;
    QTest::newRow("to below from") << 0x108u << 0x104u << false << 0u;
}

void tst_IntelHex::checksum()
{
    QFETCH(uint, from);
    QFETCH(uint, to);
    QFETCH(bool, ok);
    QFETCH(uint, value);
    cIntelHex hex;
    QVERIFY(hex.OpenHexFile(write(rec(0, 0x100, "4433221188776655ccbbaa993c2d1e0f") + Eof), 16));
    uint32_t out = 0xA5A5A5A5;
    QCOMPARE(hex.CalcChecksum(from, to, out), ok);
    QCOMPARE(out, ok ? value : 0xA5A5A5A5u);
}

void tst_IntelHex::preparesFullImage()
{
    const QByteArray fw = hexwriter::firmware(0x08000189);
    const QString file = write(hexwriter::imageToHex(Flash, fw));

    // What the unit must receive, written from the layout's own words.
    QByteArray expected = fw;
    // This is the value the stub below also loads into the stack pointer, so the two have to be
    // changed together.
    putLe(expected, 0x00000, 0x2002FFFC, 4);
    putLe(expected, 0x00004, 0x000E0001, 4);
    // Thumb instructions, stored as little-endian half words with the leading one first. This movw
    // and the movt in the next line load 0x2002FFFC into r0, and 0x4685 moves it to sp.
    putLe(expected, 0xDFFD8, 0x70FCF64F, 4);
    putLe(expected, 0xDFFDC, 0x0002F2C2, 4);
    putLe(expected, 0xDFFE0, 0x4685, 2);
    // This movw and the movt after it load the application address 0x08000189 into r0, and 0x4700
    // branches to it through bx r0. Bit 0 of the address is set because the target is Thumb code.
    putLe(expected, 0xDFFE2, 0x1089F240, 4);
    putLe(expected, 0xDFFE6, 0x0000F6C0, 4);
    putLe(expected, 0xDFFEA, 0x4700, 2);
    // The sum runs over the words up to its own place at 0xDFFFC, so it must come after the stub
    // and the first two words are in. The casts to uint8_t are needed because char may be signed,
    // and a byte such as 0xF6 would otherwise set the upper bits as well.
    uint32_t sum = 0;
    for (int o = 0; o < 0xDFFFC; o += 4)
        sum ^= uint32_t(uint8_t(expected[o])) | uint32_t(uint8_t(expected[o + 1])) << 8
            | uint32_t(uint8_t(expected[o + 2])) << 16 | uint32_t(uint8_t(expected[o + 3])) << 24;
    putLe(expected, 0xDFFFC, sum, 4);

    for (int round = 0; round < 2; ++round) { // a second read must give the same stub
        cIntelHex hex;
        uint32_t checksum = 0;
        k7test::LogCapture capture;
        // Starts out as a refusal, so the check for "none" shows that success clears the
        // structure.
        FirmwareImage::Refusal refusal{FirmwareImage::Refusal::NoData, 1, 2};
        QVERIFY(FirmwareImage::OpenFile(hex, file, checksum, &refusal));
        QCOMPARE(reason(refusal), QStringLiteral("none"));
        QCOMPARE(checksum, sum);
        QCOMPARE(hex.Segments().size(), size_t(1));
        const HexSegment& s = hex.Segments().front();
        QCOMPARE(s.startAddress, Flash);
        QVERIFY(QByteArray(reinterpret_cast<const char*>(s.bytes.data()), int(s.bytes.size())) == expected);
        // The whole log is compared, in order. 917504 bytes are the 56 pages of 0x4000.
        QCOMPARE(capture.lines(), (QStringList{
                                      "Debug: OpenFile->filename:  \"" + file + "\"",
                                      "Debug:  Total segments        : 1",
                                      "Debug:  Segment size          : 917504",
                                      "Debug:  Total pages in segment: 56",
                                      "Debug:  Application address   : 0x08000189",
                                      QStringLiteral("Debug:  Checksum value        : 0x%1").arg(sum, 8, 16, QLatin1Char('0')),
                                  }));
    }
}

void tst_IntelHex::startStub_data()
{
    // The instruction words depend on the address, whose halves are split over several bit fields.
    // For 0x07654321 the movw takes 0x4321 apart as 4, 0, 3 and 0x21, giving the half words F244
    // and 3021, stored as 0x3021F244.
    QTest::addColumn<uint>("application");
    QTest::addColumn<uint>("movw");
    QTest::addColumn<uint>("movt");
    QTest::newRow("0x08000189") << 0x08000189u << 0x1089F240u << 0x0000F6C0u;
    QTest::newRow("0x07654321") << 0x07654321u << 0x3021F244u << 0x7065F2C0u;
    // The lower half 0xFFFF sets all the immediate bits of the movw, including the single bit in
    // its first half word that turns F24F into F64F.
    QTest::newRow("0x0800FFFF") << 0x0800FFFFu << 0x70FFF64Fu << 0x0000F6C0u;
}

void tst_IntelHex::startStub()
{
    QFETCH(uint, application);
    QFETCH(uint, movw);
    QFETCH(uint, movt);
    const QByteArray fw = hexwriter::firmware(application);
    cIntelHex hex;
    uint32_t checksum = 0;
    k7test::LogCapture quiet;
    // The refusal argument is left out here, so this also covers a caller that wants only the
    // result and the checksum.
    QVERIFY(FirmwareImage::OpenFile(hex, write(hexwriter::imageToHex(Flash, fw)), checksum));
    QVERIFY(quiet.contains(QStringLiteral("Debug:  Application address   : 0x%1").arg(application, 8, 16, QLatin1Char('0'))));
    const std::vector<uint8_t>& b = hex.Segments().front().bytes;
    QCOMPARE(le32(b, 0xDFFE2), movw);
    QCOMPARE(le32(b, 0xDFFE6), movt);
    // The part of the stub that sets the stack pointer must be the same for each application
    // address.
    QCOMPARE(le32(b, 0xDFFD8), 0x70FCF64Fu);
    QCOMPARE(le32(b, 0xDFFDC), 0x0002F2C2u);
    QCOMPARE(b[0xDFFE0] | b[0xDFFE1] << 8, 0x4685);
    QCOMPARE(b[0xDFFEA] | b[0xDFFEB] << 8, 0x4700);
}

void tst_IntelHex::flashSector_data()
{
    QTest::addColumn<uint>("address");
    QTest::addColumn<int>("code");
    // The code is the sector number times 8, so sector 11 gives 88. Sectors 0 to 3 have 16 KiB
    // each, sector 4 has 64 KiB, and those from 5 on have 128 KiB.
    const struct { uint32_t first; int code; } sectors[] = {
        {0x00000, 0}, {0x04000, 8}, {0x08000, 16}, {0x0C000, 24}, {0x10000, 32}, {0x20000, 40},
        {0x40000, 48}, {0x60000, 56}, {0x80000, 64}, {0xA0000, 72}, {0xC0000, 80}, {0xE0000, 88},
    };
    for (const auto& s : sectors) {
        QTest::addRow("first of %d", s.code) << Flash + s.first << s.code;
        // The last address of the sector before must still give the previous code. Sector 0 is
        // left out, as the address below it is not in the flash.
        if (s.first)
            QTest::addRow("below %d", s.code) << Flash + s.first - 1 << s.code - 8;
    }
    QTest::newRow("last of the flash") << 0x080FFFFFu << 88;
    QTest::newRow("behind the flash") << 0x08100000u << -1;
    QTest::newRow("top of the address space") << 0xFFFFFFFFu << -1;
    // The flash can also be addressed from 0, so 0x00010000 is in the same sector as 0x08010000.
    QTest::newRow("low alias") << 0x00010000u << 32;
}

void tst_IntelHex::flashSector()
{
    QFETCH(uint, address);
    QFETCH(int, code);
    QCOMPARE(FirmwareImage::FlashSector(address), code);
}

void tst_IntelHex::refusesUnflashable_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("why");

    const QByteArray full = hexwriter::imageToHex(Flash, hexwriter::firmware());
    // The text ends with a line feed, so split() adds an empty entry at the end. Without that
    // entry, last is the index of the end record and last - 1 that of the 05 record.
    QList<QByteArray> lines = full.split('\n');
    lines.removeLast(); // behind the last line end
    const int last = lines.size() - 1; // 01; 05 before it
    auto join = [](const QList<QByteArray>& l) { return l.join('\n') + '\n'; };
    // Takes the line number as the log states it, counted from 1, and works on a copy, so the rows
    // do not affect each other.
    auto changed = [&](int line, const std::function<void(QByteArray&)>& change) {
        QList<QByteArray> l = lines;
        change(l[line - 1]);
        return join(l);
    };
    // Inserts in front of the 05 record. The extra text is two records in one entry; trimmed()
    // removes its last line feed, which join() would double. The 04 record becomes line last and
    // the data record line last + 1, counted from 1.
    auto beforeEnd = [&](const QByteArray& extra) {
        QList<QByteArray> l = lines;
        l.insert(last - 1, extra.trimmed());
        return join(l);
    };

    // Picks a digit that differs from the one there, whatever the checksum of this line is.
    QTest::newRow("wrong record checksum")
        << changed(100, [](QByteArray& l) { l[l.size() - 1] = l.endsWith('0') ? '1' : '0'; })
        << "IntelHex-> line 100: record checksum mismatch" << "damaged record, line 100";
    QTest::newRow("non-hex character") << changed(200, [](QByteArray& l) { l[20] = 'x'; })
                                       << "IntelHex-> line 200: invalid character at column 21"
                                       << "damaged record, line 200";
    // Two digits are one byte, so the digit count stays even and the count field is what no longer
    // fits.
    QTest::newRow("line cut short") << changed(300, [](QByteArray& l) { l.chop(2); })
                                    << "IntelHex-> line 300: byte count 16 does not match the record length"
                                    << "damaged record, line 300";
    // The count field becomes 0x11 = 17. The checksum is wrong then too, but the count is
    // reported, so it is checked first.
    QTest::newRow("byte count longer than the line") << changed(400, [](QByteArray& l) { l[2] = '1'; l[1] = '1'; })
                                                     << "IntelHex-> line 400: byte count 17 does not match the record length"
                                                     << "damaged record, line 400";
    QTest::newRow("byte count shorter than the line") << changed(500, [](QByteArray& l) { l[1] = '0'; l[2] = 'F'; })
                                                      << "IntelHex-> line 500: byte count 15 does not match the record length"
                                                      << "damaged record, line 500";
    // Goes to the start of a line near the middle and adds 21 characters: the ':' and 20 digits.
    // That cuts between two bytes, so the byte count is reported and not an odd digit count.
    const int cutAt = full.indexOf('\n', full.size() / 2) + 1 + 21;
    const int cutLine = full.left(cutAt).count('\n') + 1;
    QTest::newRow("file cut mid-line") << full.left(cutAt)
                                       << QStringLiteral("IntelHex-> line %1: byte count 16 does not match the record length")
                                              .arg(cutLine)
                                       << QStringLiteral("damaged record, line %1").arg(cutLine);
    QTest::newRow("no end-of-file record") << join(lines.mid(0, last)) << "IntelHex-> no end-of-file record"
                                           << "no end record";
    QTest::newRow("empty file") << QByteArray() << "IntelHex-> no end-of-file record" << "no end record";
    // The offset 0x0102 is in the first page of the image. The reader itself finds this overlap
    // and logs the line, while the refusal passes on only the address.
    QTest::newRow("overlapping records")
        << beforeEnd(rec(4, 0, "0800") + rec(0, 0x0102, "00112233"))
        << QStringLiteral("IntelHex-> line %1: data at 0x08000102 is given twice").arg(last + 1)
        << "overlap, 0x08000102";
    // To the reader 0x00001000 and 0x08000000 are far apart, so it accepts both. OpenFile has to
    // see that 0x00001000 means the same flash bytes as 0x08001000.
    QTest::newRow("same flash bytes at a low alias")
        << beforeEnd(rec(4, 0, "0000") + rec(0, 0x1000, "00112233"))
        << "OpenFile-> image refused: segments at 0x08000000 and 0x00001000 overlap" << "overlap, 0x00001000";
    // The overlap is named, not hidden behind the length of the first segment.
    QTest::newRow("low alias over a short image")
        << hexwriter::imageToHex(Flash, hexwriter::firmware(0x08000189, 0x70000)).replace(Eof, "")
               + rec(4, 0, "0000") + rec(0, 0x1000, "00112233") + Eof
        << "OpenFile-> image refused: segments at 0x08000000 and 0x00001000 overlap" << "overlap, 0x00001000";
    // This is the first byte behind the 0xE0000 bytes of the application area, the start of sector
    // 11. It directly follows the image, so the area must be checked within a segment and not just
    // at its start.
    QTest::newRow("data at 0x080E0000") << beforeEnd(rec(4, 0, "080E") + rec(0, 0, "00"))
                                        << "OpenFile-> image refused: data at 0x080e0000 lies outside sectors 0 to 10"
                                        << "outside the application area, 0x080e0000";
    QTest::newRow("data above 0x080FFFFF") << beforeEnd(rec(4, 0, "0810") + rec(0, 0, "00"))
                                           << "OpenFile-> image refused: data at 0x08100000 lies outside sectors 0 to 10"
                                           << "outside the application area, 0x08100000";
    // The image now covers 0x08004000 to 0x080E3FFF. The address reported is the first one outside
    // the area, not the start of the segment.
    QTest::newRow("image shifted by a page")
        << hexwriter::imageToHex(Flash + 0x4000, hexwriter::firmware())
        << "OpenFile-> image refused: data at 0x080e0000 lies outside sectors 0 to 10"
        << "outside the application area, 0x080e0000";
    // Both ends lie in sectors 0 to 10 of their window, the end in the next 1 MiB window.
    QTest::newRow("full image running into sector 11 and past the 1 MiB window")
        << hexwriter::imageToHex(0x00030000, hexwriter::firmware())
        << "OpenFile-> image refused: data at 0x000e0000 lies outside sectors 0 to 10"
        << "outside the application area, 0x000e0000";
    // One page is missing: 0xDC000 is 901120 bytes, or 55 pages. The stub and the checksum belong
    // in the last page of the area, so there would be no place for them.
    QTest::newRow("first segment short")
        << hexwriter::imageToHex(Flash, hexwriter::firmware(0x08000189, 0xDC000))
        << "OpenFile-> image refused: first segment too short (901120 of 917504 bytes)" << "too short";
    QTest::newRow("no data") << Eof << "OpenFile-> image refused: no data in file" << "no data";
}

void tst_IntelHex::refusesUnflashable()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, log);
    QFETCH(QString, why);
    const QString file = write(text);
    cIntelHex hex;
    uint32_t checksum = 0xDEADBEEF;
    FirmwareImage::Refusal refusal;
    k7test::LogCapture capture;
    QVERIFY(!FirmwareImage::OpenFile(hex, file, checksum, &refusal));
    // The checksum is cleared on each kind of refusal, whether it comes from the reader or from
    // the checks on the finished image.
    QCOMPARE(checksum, 0u);
    QCOMPARE(capture.lines(), QStringList{"Debug: " + log});
    QCOMPARE(reason(refusal), why);
    // The update would find nothing to erase or write.
    QCOMPARE(chunks(hex, true), QStringList());
}

void tst_IntelHex::sameImageAsObjcopy_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected"); // the image before it is prepared

    const QByteArray fw = hexwriter::firmware();
    const QByteArray ordered = hexwriter::imageToHex(Flash, fw);
    QTest::newRow("ordered") << ordered << fw;
    QTest::newRow("joined files, second half first, its 05 kept")
        << hexwriter::imageToHex(Flash + 0x70000, fw.mid(0x70000)).replace(Eof, "")
               + hexwriter::imageToHex(Flash, fw.left(0x70000))
        << fw;
    QList<QByteArray> lines = ordered.split('\n');
    // Indices 500 and 501 hold data records under the same 04 record, so swapping them changes the
    // order but not the addresses.
    lines.swapItemsAt(500, 501);
    QTest::newRow("two lines swapped") << lines.join('\n') << fw;
    QByteArray backwards;
    // The offset has to be signed, because the loop ends when it goes below 0. Of the address, the
    // 04 record takes the upper 16 bits and the data record the lower 16.
    for (int o = 0xE0000 - 32; o >= 0; o -= 32) // each record behind its own 04, last record first
        backwards += rec(4, 0, hexwriter::be16(uint16_t((Flash + o) >> 16)).toHex())
                     + record(0, uint16_t(Flash + o), fw.mid(o, 32)) + "\r\n";
    QTest::newRow("every record in reverse order, CRLF") << backwards + Eof << fw;
    // The gap runs from 0x10010 to 0x17FEF. The page at 0x10000 still has data at its start and
    // the one at 0x14000 at its end, so the distance behind the page end at 0x14000 is 0x3FF0,
    // just under a page, and the image stays one segment.
    QByteArray gap = fw;
    gap.replace(0x10010, 0x7FE0, QByteArray(0x7FE0, char(0xFF))); // no page left without data
    QTest::newRow("gap left to the fill, lower case")
        << hexwriter::imageToHex(Flash + 0x17FF0, fw.mid(0x17FF0)).replace(Eof, "")
               + hexwriter::imageToHex(Flash, fw.left(0x10010)).toLower()
        << gap;
    // Only 0xDFF00 bytes are given, but the fill to a whole page brings the segment to 0xE0000,
    // the length that OpenFile requires.
    QTest::newRow("data ends before the application area does")
        << hexwriter::imageToHex(Flash, fw.left(0xDFF00)) << fw.left(0xDFF00) + QByteArray(0x100, char(0xFF));
}

void tst_IntelHex::sameImageAsObjcopy()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    const QString file = write(text);
    {
        // This reader is used only to show that the file is accepted as firmware. OpenFile puts
        // the stub and the checksum into its image, so the comparison below needs a second reader
        // with the plain data.
        cIntelHex hex;
        uint32_t checksum = 0;
        FirmwareImage::Refusal refusal;
        k7test::LogCapture quiet;
        QVERIFY2(FirmwareImage::OpenFile(hex, file, checksum, &refusal), qPrintable(reason(refusal)));
    }
    cIntelHex hex;
    QVERIFY(hex.OpenHexFile(file, FirmwareImage::PageSize));
    QCOMPARE(hex.Segments().size(), size_t(1));
    const HexSegment& s = hex.Segments().front();
    QCOMPARE(s.startAddress, Flash);
    const QByteArray bytes(reinterpret_cast<const char*>(s.bytes.data()), int(s.bytes.size()));
    QVERIFY(bytes == expected);

    // The comparison with the expected image has been made by now, so a machine without objcopy
    // skips only the second opinion.
    const QString objcopy = QStandardPaths::findExecutable("objcopy");
    if (objcopy.isEmpty())
        QSKIP("objcopy is not installed");
    const QString bin = file + ".bin";
    QProcess run;
    // The gap fill must be 0xFF, the value the reader uses, as objcopy would otherwise fill gaps
    // with zeros.
    run.start(objcopy, {"-I", "ihex", "-O", "binary", "--gap-fill", "0xFF", file, bin});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitCode(), 0);
    QFile out(bin);
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QByteArray theirs = out.readAll();
    // objcopy stops at the last data byte; the reader fills on to a whole page.
    QVERIFY(theirs.size() <= bytes.size() && bytes.size() - theirs.size() < int(FirmwareImage::PageSize));
    // What objcopy wrote must match from the first byte, and the rest of the reader's image may be
    // nothing but fill.
    QVERIFY(bytes.left(theirs.size()) == theirs);
    QCOMPARE(bytes.mid(theirs.size()), QByteArray(bytes.size() - theirs.size(), char(0xFF)));
}

// Creates a QCoreApplication and no window system connection, so the test also runs on a machine
// without a display.
QTEST_GUILESS_MAIN(tst_IntelHex)
#include "tst_intelhex.moc"
