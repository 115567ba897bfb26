// The service settings file without a window: the access code kept only as a salted PBKDF2 hash,
// the maker's address limited to http and https, and the record fields the device actions fill;
// and the set-up tool that stores the code, as a technician runs it.

#include "mainwindow/filecheck.h"
#include "mainwindow/servicesettings.h"
#include "protocol/bcdtime.h"
#include "protocol/records.h"
#include "support/specialfile.h"
#include "support/testsupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using Bytes = std::vector<uint8_t>;
Q_DECLARE_METATYPE(Bytes)

namespace {
const QString Code = QStringLiteral("K7-Service#1");
}

class tst_ServiceSettings : public QObject {
    Q_OBJECT

private slots:
    void storedCodeIsASaltedHash();
    void verification_data();
    void verification();
    void damagedOrMissingCodeUnlocksNothing_data();
    void damagedOrMissingCodeUnlocksNothing();
    void iterationBound_data();
    void iterationBound();
    void fileThatIsNoSettingsFile_data();
    void fileThatIsNoSettingsFile();
    void fileAtTheSizeBound_data();
    void fileAtTheSizeBound();
    void codeOfAnotherLengthIsNotStored();
    void websiteAddress_data();
    void websiteAddress();
    void storedWebsite();
    void clockRecord_data();
    void clockRecord();
    void dateStampBytes();
    void toolStoresBesideItselfByDefault();
    void toolTypedAtATerminalDoesNotShowTheCode();
    void toolInterruptedAtThePromptGivesTheTerminalBack();
    void toolThatCannotStoreSaysSoBeforeAsking_data();
    void toolThatCannotStoreSaysSoBeforeAsking();
};

void tst_ServiceSettings::storedCodeIsASaltedHash()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(ServiceSettings::fileName());
    QVERIFY(ServiceSettings(path).storeCode(Code, 5000));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    QVERIFY(!raw.contains(Code.toUtf8()));
    QVERIFY(!raw.contains(Code.toUtf8().toHex()));
    QVERIFY(!raw.contains(Code.toUtf8().toBase64()));

    // Standard PBKDF2-HMAC-SHA256 over the stored salt and count, so any tool can check it.
    QByteArray salt, hash;
    {
        const QSettings stored(path, QSettings::IniFormat);
        salt = QByteArray::fromHex(stored.value("ServiceCode/Salt").toByteArray());
        hash = stored.value("ServiceCode/Hash").toByteArray();
        QCOMPARE(stored.value("ServiceCode/Iterations").toInt(), 5000);
    }
    QCOMPARE(salt.size(), 16);
    QCOMPARE(hash, QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, Code.toUtf8(), salt, 5000, 32).toHex());

    // A fresh salt each time: the same code never gives the same line twice.
    QVERIFY(ServiceSettings(path).storeCode(Code, 5000));
    {
        const QSettings again(path, QSettings::IniFormat);
        QVERIFY(QByteArray::fromHex(again.value("ServiceCode/Salt").toByteArray()) != salt);
        QVERIFY(again.value("ServiceCode/Hash").toByteArray() != hash);
    }
    QVERIFY(ServiceSettings(path).verifyCode(Code));

    // The default count is the one the file then states.
    QVERIFY(ServiceSettings(path).storeCode(Code));
    QCOMPARE(QSettings(path, QSettings::IniFormat).value("ServiceCode/Iterations").toInt(), 100000);
}

void tst_ServiceSettings::verification_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the code") << Code << true;
    QTest::newRow("one letter in the other case") << QStringLiteral("k7-Service#1") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("one character short") << Code.left(11) << false;
    QTest::newRow("one character more") << Code + "1" << false;
    QTest::newRow("last character differs") << QStringLiteral("K7-Service#2") << false;
}

void tst_ServiceSettings::verification()
{
    QFETCH(QString, entry);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    const ServiceSettings settings(dir.filePath(ServiceSettings::fileName()));
    QVERIFY(settings.storeCode(Code, 2000));
    QVERIFY(settings.hasCode());
    QCOMPARE(settings.verifyCode(entry), accepted);
}

void tst_ServiceSettings::damagedOrMissingCodeUnlocksNothing_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("warned");
    QTest::newRow("no file") << QString() << false;
    QTest::newRow("no code in the file") << QStringLiteral("[Maker]\nWebSite=https://example.org\n") << false;
    QTest::newRow("code in clear") << QStringLiteral("[ServiceCode]\nHash=K7-Service#1\n") << true;
    QTest::newRow("short salt") << QStringLiteral("[ServiceCode]\nSalt=00ff\nHash=%1\nIterations=2000\n") << true;
    QTest::newRow("count too high to wait for")
        << QStringLiteral("[ServiceCode]\nSalt=%2\nHash=%1\nIterations=2000000000\n") << true;
}

void tst_ServiceSettings::damagedOrMissingCodeUnlocksNothing()
{
    QFETCH(QString, content);
    QFETCH(bool, warned);
    QTemporaryDir dir;
    const QString path = dir.filePath(ServiceSettings::fileName());
    if (!content.isNull()) {
        const QByteArray salt(16, '\x11');
        const QByteArray hash = ServiceSettings::hashCode(Code, salt, 2000);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content.arg(QString::fromLatin1(hash.toHex()), QString::fromLatin1(salt.toHex())).toUtf8());
    }
    k7test::LogCapture log;
    const ServiceSettings settings(path);
    QVERIFY(!settings.hasCode());
    QVERIFY(!settings.verifyCode(Code));
    QVERIFY(!settings.verifyCode(QStringLiteral("K7-Service#1")));
    QCOMPARE(log.contains(QStringLiteral("Warning: Service settings: the service access code in %1 is damaged").arg(path)),
             warned);
}

void tst_ServiceSettings::iterationBound_data()
{
    QTest::addColumn<int>("iterations");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the default") << ServiceSettings::DefaultIterations << true;
    // What the earlier build's set-up wrote: a technician's code must keep working.
    QTest::newRow("as the earlier build set it up") << 310000 << true;
    QTest::newRow("the highest count accepted") << ServiceSettings::MaxIterations << true;
    QTest::newRow("one more") << ServiceSettings::MaxIterations + 1 << false;
    QTest::newRow("a million") << 1000000 << false;
    QTest::newRow("as an edited file may have it") << 10000000 << false;
}

// A stored count above the bound would hold the window for as long as the hash takes: damaged.
void tst_ServiceSettings::iterationBound()
{
    QFETCH(int, iterations);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    const QString path = dir.filePath(ServiceSettings::fileName());
    {
        const QByteArray salt(16, '\x11');
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("ServiceCode/Salt", QString::fromLatin1(salt.toHex()));
        // Never computed when refused; any hash of the right size shows the count is the reason.
        settings.setValue("ServiceCode/Hash",
                          QString::fromLatin1((accepted ? ServiceSettings::hashCode(Code, salt, iterations)
                                                        : QByteArray(32, '\x22')).toHex()));
        settings.setValue("ServiceCode/Iterations", iterations);
    }
    k7test::LogCapture log;
    QCOMPARE(ServiceSettings(path).verifyCode(Code), accepted);
    QCOMPARE(log.contains(QStringLiteral("Warning: Service settings: the service access code in %1 is damaged").arg(path)),
             !accepted);
}

void tst_ServiceSettings::fileThatIsNoSettingsFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("warning");
    QTest::newRow("fifo") << "fifo" << "Warning: Service settings: %1 cannot be read";
    QTest::newRow("directory") << "directory" << "Warning: Service settings: %1 cannot be read";
    QTest::newRow("oversize") << "oversize" << "Warning: Service settings: the service access code in %1 is damaged";
}

// Never opened, so the Unlock button cannot hang on it: no code, the default address, and the
// set-up tool leaves it alone.
void tst_ServiceSettings::fileThatIsNoSettingsFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    const QString path = dir.filePath(ServiceSettings::fileName());
    const QByteArray salt(16, '\x11');
    const QByteArray head = QStringLiteral("[ServiceCode]\nSalt=%1\nHash=%2\nIterations=2000\n")
                                .arg(QString::fromLatin1(salt.toHex()),
                                     QString::fromLatin1(ServiceSettings::hashCode(Code, salt, 2000).toHex()))
                                .toLatin1();
    QVERIFY(k7test::makeSpecialFile(kind, path, FileCheck::MaxSettingsFileBytes + 1, head));
    const ServiceSettings settings(path);

    k7test::LogCapture log;
    QVERIFY(!settings.verifyCode(Code));
    QVERIFY(log.contains(warning.arg(path)));
    QVERIFY(!settings.hasCode());
    QCOMPARE(settings.website().toString(), ServiceSettings::defaultWebsite());
    QVERIFY(!settings.storeCode(Code, 2000));
    QCOMPARE(k7test::specialFileKind(path), kind == "oversize" ? QStringLiteral("regular") : kind);
    QVERIFY(k7test::removeSpecialFile(path));
}

void tst_ServiceSettings::fileAtTheSizeBound_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("exactly the bound") << FileCheck::MaxSettingsFileBytes << true;
    QTest::newRow("one byte more") << FileCheck::MaxSettingsFileBytes + 1 << false;
}

// A file of the bound's size is still a settings file; only a larger one is not read.
void tst_ServiceSettings::fileAtTheSizeBound()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.filePath(ServiceSettings::fileName());
    const QByteArray salt(16, '\x11');
    const QByteArray head = QStringLiteral("[ServiceCode]\nSalt=%1\nHash=%2\nIterations=2000\n"
                                           "[Maker]\nWebSite=https://example.org/k7\n")
                                .arg(QString::fromLatin1(salt.toHex()),
                                     QString::fromLatin1(ServiceSettings::hashCode(Code, salt, 2000).toHex()))
                                .toLatin1();
    QVERIFY(k7test::makeSettingsFileOfSize(path, size, head));
    QCOMPARE(QFileInfo(path).size(), size);
    const ServiceSettings settings(path);

    k7test::LogCapture log;
    QCOMPARE(settings.verifyCode(Code), read);
    QCOMPARE(settings.hasCode(), read);
    QCOMPARE(settings.website().toString(), read ? QStringLiteral("https://example.org/k7") : ServiceSettings::defaultWebsite());
    QCOMPARE(log.lines().isEmpty(), read);
}

void tst_ServiceSettings::codeOfAnotherLengthIsNotStored()
{
    QTemporaryDir dir;
    const ServiceSettings settings(dir.filePath(ServiceSettings::fileName()));
    QVERIFY(!settings.storeCode(QStringLiteral("K7-Service#"), 2000));
    QVERIFY(!settings.storeCode(QStringLiteral("K7-Service#12"), 2000));
    QVERIFY(!QFile::exists(settings.path()));
    // A directory that cannot be made: its place is taken by a file.
    QFile blocker(dir.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!ServiceSettings(dir.filePath("blocker/K7_service.ini")).storeCode(Code, 2000));
}

void tst_ServiceSettings::websiteAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opened");
    QTest::newRow("https") << "https://www.zarvo.nl" << "https://www.zarvo.nl";
    QTest::newRow("http with a path") << "http://example.org/k7?x=1" << "http://example.org/k7?x=1";
    QTest::newRow("no scheme") << " www.zarvo.nl " << "http://www.zarvo.nl";
    QTest::newRow("upper-case scheme") << "HTTPS://www.zarvo.nl" << "https://www.zarvo.nl";
    QTest::newRow("file") << "file:///etc/passwd" << "";
    QTest::newRow("local path") << "/usr/bin/xterm" << "";
    QTest::newRow("javascript") << "javascript:alert(1)" << "";
    QTest::newRow("ftp") << "ftp://example.org" << "";
    QTest::newRow("no host") << "http://" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_ServiceSettings::websiteAddress()
{
    QFETCH(QString, text);
    QFETCH(QString, opened);
    QCOMPARE(ServiceSettings::websiteFrom(text).toString(), opened);
}

void tst_ServiceSettings::storedWebsite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(ServiceSettings::fileName());
    QCOMPARE(ServiceSettings(path).website().toString(), QStringLiteral("https://www.zarvo.nl"));
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("Maker/WebSite", "https://example.org/k7");
    }
    // Storing a code keeps the address.
    QVERIFY(ServiceSettings(path).storeCode(Code, 2000));
    QCOMPARE(ServiceSettings(path).website().toString(), QStringLiteral("https://example.org/k7"));
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("Maker/WebSite", "file:///etc/passwd");
    }
    QVERIFY(ServiceSettings(path).website().isEmpty());
}

void tst_ServiceSettings::clockRecord_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<Bytes>("bytes");
    QTest::newRow("Sunday 8 March 2026")
        << QDateTime(QDate(2026, 3, 8), QTime(13, 14, 15)) << Bytes{15, 14, 13, 8, 7, 3, 0xEA, 0x07};
    QTest::newRow("Monday 1 January 2024")
        << QDateTime(QDate(2024, 1, 1), QTime(0, 0, 59)) << Bytes{59, 0, 0, 1, 1, 1, 0xE8, 0x07};
}

void tst_ServiceSettings::clockRecord()
{
    QFETCH(QDateTime, time);
    QFETCH(Bytes, bytes);
    Bytes record(TimeDateRecordSize, 0xFF);
    TimeDateRecord::fromDateTime(record.data(), time);
    QCOMPARE(record, bytes);
}

void tst_ServiceSettings::dateStampBytes()
{
    uint8_t info[K7infoSize] = {};
    K7info::setDateStamp(info, BcdDate::encode(QDate(2026, 3, 9)));
    QCOMPARE(Bytes(info + 4, info + 8), Bytes({0x09, 0x03, 0x26, 0x00}));
    K7info::setDateStamp(info, BcdDate::encode(QDate(2031, 12, 31)));
    QCOMPARE(Bytes(info + 4, info + 8), Bytes({0x31, 0x12, 0x31, 0x00}));
}

// Installed, the tool lies in the program's folder, and without an argument it stores the code
// where the program reads it: beside the program's INI file in that folder.
void tst_ServiceSettings::toolStoresBesideItselfByDefault()
{
    QTemporaryDir bin;
    const QString tool = bin.filePath("nlm-k7-service-code");
    QVERIFY(QFile::copy(QStringLiteral(SERVICE_CODE_TOOL), tool));
    QProcess process;
    process.setWorkingDirectory(QDir::tempPath());
    process.start(tool, QStringList());
    QVERIFY(process.waitForStarted());
    process.write((Code + "\n").toUtf8());
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(120000));
    const QByteArray output = process.readAllStandardOutput() + process.readAllStandardError();
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(!output.contains(Code.toUtf8()));

    const ServiceSettings program(ServiceSettings::pathBeside(bin.filePath("K7_configurator.ini")));
    QVERIFY(output.contains(program.path().toUtf8()));
    QVERIFY(program.verifyCode(Code));
    QVERIFY(!program.verifyCode(QStringLiteral("k7-Service#1")));
}

namespace {

struct TerminalRun {
    QByteArray shown;      // everything the terminal showed
    bool prompted = false; // the tool asked for the code
    bool echoes = false;   // the terminal echoes once the tool has ended
    int status = -1;       // as waitpid tells it; -1 if the tool did not start
};

// Runs command on a terminal of its own and, once it asks for the code, types typed there.
TerminalRun runAtTerminal(const QList<QByteArray>& command, const QByteArray& typed)
{
    TerminalRun run;
    std::vector<char*> argv;
    for (const QByteArray& argument : command)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0)
        return run;
    if (child == 0) {
        execv(argv.front(), argv.data());
        _exit(127);
    }

    // Everything the terminal shows until the tool has ended (EIO once the other side is closed).
    const QDeadlineTimer deadline(120000);
    const QDeadlineTimer promptDeadline(30000);
    for (;;) {
        pollfd fd{terminal, POLLIN, 0};
        const int ready = poll(&fd, 1, 1000);
        if (deadline.hasExpired() || (!run.prompted && promptDeadline.hasExpired()))
            break;
        if (ready == 0)
            continue;
        char buffer[256];
        const ssize_t n = ready > 0 ? read(terminal, buffer, sizeof buffer) : -1;
        if (n <= 0 && errno != EINTR)
            break;
        if (n > 0)
            run.shown.append(buffer, int(n));
        if (!run.prompted && run.shown.contains("Service access code")) {
            // Typed once the tool waits for it; a terminal that still echoes would show it now.
            QTest::qWait(200);
            if (write(terminal, typed.constData(), size_t(typed.size())) != ssize_t(typed.size()))
                break;
            run.prompted = true;
        }
    }
    termios after{};
    run.echoes = tcgetattr(terminal, &after) == 0 && (after.c_lflag & ECHO);
    close(terminal);
    // A tool still waiting has failed already.
    if (waitpid(child, &run.status, WNOHANG) != child) {
        kill(child, SIGKILL);
        waitpid(child, &run.status, 0);
    }
    return run;
}

// As an ordinary user: root writes any folder.
QList<QByteArray> asUser(const QByteArray& tool)
{
    if (geteuid() != 0)
        return {tool};
    return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", tool};
}

} // namespace

// What a technician sees at a terminal: a prompt, the code not echoed, and the terminal echoing
// again once the tool has ended.
void tst_ServiceSettings::toolTypedAtATerminalDoesNotShowTheCode()
{
    QTemporaryDir dir;
    const TerminalRun run = runAtTerminal({SERVICE_CODE_TOOL, QFile::encodeName(dir.path())}, (Code + "\n").toUtf8());

    QVERIFY2(run.prompted, run.shown.constData());
    QVERIFY2(!run.shown.contains(Code.toUtf8()), run.shown.constData());
    QVERIFY2(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0, run.shown.constData());
    QVERIFY(run.shown.contains("Service access code stored in"));
    QVERIFY(run.echoes);
    QVERIFY(ServiceSettings(dir.filePath(ServiceSettings::fileName())).verifyCode(Code));
}

// Ctrl-C while the code is typed ends the tool and leaves the terminal as it found it.
void tst_ServiceSettings::toolInterruptedAtThePromptGivesTheTerminalBack()
{
    QTemporaryDir dir;
    const TerminalRun run = runAtTerminal({SERVICE_CODE_TOOL, QFile::encodeName(dir.path())}, "K7-Se\x03");

    QVERIFY2(run.prompted, run.shown.constData());
    QVERIFY2(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGINT, run.shown.constData());
    QVERIFY2(!run.shown.contains("K7-Se"), run.shown.constData());
    QVERIFY(run.echoes);
    QVERIFY(!QFile::exists(dir.filePath(ServiceSettings::fileName())));
}

void tst_ServiceSettings::toolThatCannotStoreSaysSoBeforeAsking_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("terminal") << "terminal";
    QTest::newRow("pipe, nothing sent") << "pipe";
    QTest::newRow("/dev/null") << "null";
}

// Installed in a system folder and run without root, the tool says at once that it cannot store
// the code there, and how it can, rather than ask for a code it then throws away.
void tst_ServiceSettings::toolThatCannotStoreSaysSoBeforeAsking()
{
    QFETCH(QString, input);
    QTemporaryDir bin;
    const QString tool = bin.filePath("nlm-k7-service-code");
    QVERIFY(QFile::copy(QStringLiteral(SERVICE_CODE_TOOL), tool));
    const QFileDevice::Permissions system = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(bin.path(), system));
    const QList<QByteArray> command = asUser(QFile::encodeName(tool));

    QByteArray told;
    bool endedWithOne = false;
    if (input == "terminal") {
        const TerminalRun run = runAtTerminal(command, (Code + "\n").toUtf8());
        QVERIFY2(!run.prompted, run.shown.constData());
        QVERIFY(run.echoes);
        told = run.shown;
        endedWithOne = WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1;
    } else {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        if (input == "null")
            process.setStandardInputFile(QProcess::nullDevice());
        QStringList arguments;
        for (const QByteArray& argument : command.mid(1))
            arguments << QFile::decodeName(argument);
        process.start(QFile::decodeName(command.front()), arguments);
        QVERIFY(process.waitForStarted());
        // The pipe stays open: a tool that reads it waits for ever.
        if (!process.waitForFinished(30000)) {
            process.kill();
            QVERIFY(process.waitForFinished());
        }
        told = process.readAll();
        endedWithOne = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 1;
    }
    QVERIFY(QFile::setPermissions(bin.path(), system | QFileDevice::WriteOwner));

    const QString path = bin.filePath(ServiceSettings::fileName());
    QVERIFY2(endedWithOne, told.constData());
    QVERIFY2(told.contains("Cannot write " + QFile::encodeName(path) + "; nothing was stored."), told.constData());
    QVERIFY2(told.contains("needs root") && told.contains("sudo"), told.constData());
    QVERIFY2(!told.contains("Service access code"), told.constData());
    QVERIFY2(!told.contains("12 characters"), told.constData());
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(tst_ServiceSettings)
#include "tst_servicesettings.moc"
