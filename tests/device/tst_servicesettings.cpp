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
    void toolTypedAtATerminal_data();
    void toolTypedAtATerminal();
    void toolInterruptedAtThePromptGivesTheTerminalBack();
    void scriptFromAPipe_data();
    void scriptFromAPipe();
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
    QVERIFY(!settings.canStore());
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

const QByteArray FirstPrompt = "Service access code (12 characters): ";
const QByteArray SecondPrompt = "Service access code again: ";

struct TerminalRun {
    QByteArray shown;  // everything the terminal showed
    int prompts = 0;   // how often the tool asked for the code
    bool echoes = false; // the terminal echoes once the tool has ended
    int status = -1;   // as waitpid tells it; -1 if the tool did not start
};

// Runs command on a terminal of its own and answers each time it asks for the code with the next
// of typed.
TerminalRun runAtTerminal(const QList<QByteArray>& command, const QList<QByteArray>& typed)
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
    int answered = 0;
    for (;;) {
        pollfd fd{terminal, POLLIN, 0};
        const int ready = poll(&fd, 1, 1000);
        if (deadline.hasExpired() || (run.prompts == 0 && promptDeadline.hasExpired()))
            break;
        if (ready == 0)
            continue;
        char buffer[256];
        const ssize_t n = ready > 0 ? read(terminal, buffer, sizeof buffer) : -1;
        if (n <= 0 && errno != EINTR)
            break;
        if (n > 0)
            run.shown.append(buffer, int(n));
        run.prompts = run.shown.count(FirstPrompt) + run.shown.count(SecondPrompt);
        if (run.prompts > answered && answered < typed.size()) {
            // Typed once the tool waits for it; a terminal that still echoes would show it now.
            QTest::qWait(200);
            const QByteArray& answer = typed.at(answered++);
            if (write(terminal, answer.constData(), size_t(answer.size())) != ssize_t(answer.size()))
                break;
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

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool exitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

const QList<QByteArray> AsNobody{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};

// Root writes any folder and any file, so root meets a permission only as an ordinary user.
bool ordinaryUserAtHand()
{
    if (geteuid() != 0)
        return true;
    QStringList arguments;
    for (const QByteArray& argument : AsNobody.mid(1))
        arguments << QFile::decodeName(argument);
    QProcess probe;
    probe.start(QFile::decodeName(AsNobody.front()), arguments << "/bin/true");
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

QList<QByteArray> asUser(const QList<QByteArray>& command)
{
    return geteuid() == 0 ? AsNobody + command : command;
}

const QFileDevice::Permissions SystemFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

// A checkout of its own around the set-up script, whose build makes the tool: what the script
// runs before its build finds no tool yet, and the build says "built" where the script's output goes.
class Checkout {
public:
    Checkout()
    {
        QDir(root_.path()).mkpath("tools");
        QDir(root_.path()).mkpath("made");
        ok_ = QFile::copy(QStringLiteral(SET_SERVICE_CODE), script());
        // The build copies the tool from within the checkout: an ordinary user may not reach the
        // build folder of the test.
        const QString made = root_.filePath("made/nlm-k7-service-code");
        ok_ = ok_ && QFile::copy(QStringLiteral(SERVICE_CODE_TOOL), made);
        QFile setup(root_.filePath("tools/setup.sh"));
        ok_ = ok_ && setup.open(QIODevice::WriteOnly);
        setup.write("k7_install_packages() { :; }\n"
                    "k7_build() { mkdir -p \"$1\" && cp '" + QFile::encodeName(made) + "' \"$1/\" && echo built; }\n");
        setup.close();
        // An ordinary user's too: the build goes in it.
        ok_ = ok_ && QFile::setPermissions(root_.path(), QFileDevice::Permissions(0x7777))
              && QFile::setPermissions(root_.filePath("tools"), SystemFolder | QFileDevice::WriteOwner)
              && QFile::setPermissions(root_.filePath("made"), SystemFolder | QFileDevice::WriteOwner);
    }
    bool ok() const { return ok_; }
    QString script() const { return root_.filePath("tools/set-service-code"); }

private:
    QTemporaryDir root_;
    bool ok_ = false;
};

// The set-up tool as installed, in a folder an ordinary user may read, or the checkout's script.
class Program {
public:
    explicit Program(const QString& which)
    {
        if (which == "script") {
            command_ = checkout_.script();
            ok_ = checkout_.ok();
        } else {
            command_ = bin_.filePath("nlm-k7-service-code");
            ok_ = QFile::copy(QStringLiteral(SERVICE_CODE_TOOL), command_)
                  && QFile::setPermissions(bin_.path(), SystemFolder | QFileDevice::WriteOwner);
        }
    }
    bool ok() const { return ok_; }
    QString path() const { return command_; }
    QString folder() const { return bin_.path(); }

private:
    Checkout checkout_;
    QTemporaryDir bin_;
    QString command_;
    bool ok_ = false;
};

} // namespace

void tst_ServiceSettings::toolTypedAtATerminal_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("told");
    const QString differ = QStringLiteral("K7-Service#2");
    for (const QString program : {"tool", "script"}) {
        const QByteArray name = program.toLatin1();
        QTest::newRow(name + ", the same twice") << program << QStringList{Code, Code} << 2 << 0
                                                 << "Service access code stored in";
        QTest::newRow(name + ", two that differ") << program << QStringList{Code, differ} << 2 << 1
                                                  << "The two codes differ; nothing was stored.";
        QTest::newRow(name + ", one character short") << program << QStringList{Code.left(11)} << 1 << 1
                                                      << "must be exactly 12 characters long";
    }
}

// What a technician sees at a terminal: a prompt, the code not echoed, asked again as a password
// is, and the terminal echoing again once the tool has ended. The script builds first.
void tst_ServiceSettings::toolTypedAtATerminal()
{
    QFETCH(QString, program);
    QFETCH(QStringList, typed);
    QFETCH(int, prompts);
    QFETCH(int, exitCode);
    QFETCH(QString, told);
    const Program tool(program);
    QVERIFY(tool.ok());
    QTemporaryDir dir;
    QList<QByteArray> answers;
    for (const QString& t : typed)
        answers << (t + "\n").toUtf8();
    const TerminalRun run = runAtTerminal({QFile::encodeName(tool.path()), QFile::encodeName(dir.path())}, answers);

    QVERIFY2(run.prompts == prompts, run.shown.constData());
    for (const QString& t : typed)
        QVERIFY2(!run.shown.contains(t.toUtf8()), run.shown.constData());
    QVERIFY2(exitedWith(run.status, exitCode), run.shown.constData());
    QVERIFY2(run.shown.contains(told.toUtf8()), run.shown.constData());
    if (program == "script")
        QVERIFY2(run.shown.indexOf("built") >= 0 && run.shown.indexOf("built") < run.shown.indexOf(FirstPrompt),
                 run.shown.constData());
    QVERIFY(run.echoes);
    const ServiceSettings stored(dir.filePath(ServiceSettings::fileName()));
    QCOMPARE(stored.verifyCode(Code), exitCode == 0);
    QCOMPARE(QFile::exists(stored.path()), exitCode == 0);
}

// Ctrl-C while the code is typed ends the tool and leaves the terminal as it found it.
void tst_ServiceSettings::toolInterruptedAtThePromptGivesTheTerminalBack()
{
    QTemporaryDir dir;
    const TerminalRun run = runAtTerminal({SERVICE_CODE_TOOL, QFile::encodeName(dir.path())}, {"K7-Se\x03"});

    QVERIFY2(run.prompts == 1, run.shown.constData());
    QVERIFY2(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGINT, run.shown.constData());
    QVERIFY2(!run.shown.contains("K7-Se"), run.shown.constData());
    QVERIFY(run.echoes);
    QVERIFY(!QFile::exists(dir.filePath(ServiceSettings::fileName())));
}

// From a pipe the script, as the tool, reads one line, once it has built.
void tst_ServiceSettings::scriptFromAPipe_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("told");
    QTest::newRow("the code") << Code << 0 << "Service access code stored in";
    QTest::newRow("one character short") << Code.left(11) << 1 << "must be exactly 12 characters long";
}

void tst_ServiceSettings::scriptFromAPipe()
{
    QFETCH(QString, line);
    QFETCH(int, exitCode);
    QFETCH(QString, told);
    const Checkout checkout;
    QVERIFY(checkout.ok());
    QTemporaryDir dir;
    const QString target = dir.filePath(ServiceSettings::fileName());
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(checkout.script(), {target});
    QVERIFY(process.waitForStarted());
    process.write((line + "\n").toUtf8());
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60000));
    const QByteArray output = process.readAll();
    QVERIFY2(process.exitCode() == exitCode, output.constData());
    QVERIFY2(output.startsWith("built\n") && output.contains(told.toUtf8()), output.constData());
    QVERIFY(!output.contains(line.toUtf8()));
    QCOMPARE(ServiceSettings(target).verifyCode(Code), exitCode == 0);
}

void tst_ServiceSettings::toolThatCannotStoreSaysSoBeforeAsking_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("target"); // what stands where the file goes
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("reason");
    const QString system = "; nothing was stored.\nA folder of the system needs root: run the tool with sudo.";
    const QString notAFile = ": it is a directory, FIFO or device, not a settings file; nothing was stored.";
    const QString tooLarge = ": it is larger than any settings file (over 1 MiB); nothing was stored.";
    const QString noFolder = ": it is a link into a folder that does not exist; nothing was stored.";
    const QString readOnly = ": the file is read-only; nothing was stored.";
    QTest::newRow("system folder, terminal") << "tool" << "system folder" << "terminal" << system;
    QTest::newRow("system folder, pipe, nothing sent") << "tool" << "system folder" << "pipe" << system;
    QTest::newRow("system folder, /dev/null") << "tool" << "system folder" << "null" << system;
    QTest::newRow("directory, terminal") << "tool" << "directory" << "terminal" << notAFile;
    QTest::newRow("fifo, terminal") << "tool" << "fifo" << "terminal" << notAFile;
    QTest::newRow("fifo, pipe, nothing sent") << "tool" << "fifo" << "pipe" << notAFile;
    QTest::newRow("over 1 MiB, terminal") << "tool" << "oversize" << "terminal" << tooLarge;
    QTest::newRow("link into a missing folder, terminal") << "tool" << "dangling link" << "terminal" << noFolder;
    QTest::newRow("read-only file in the user's folder, terminal") << "tool" << "read-only" << "terminal" << readOnly;
    QTest::newRow("read-only file in the user's folder, pipe") << "tool" << "read-only" << "pipe" << readOnly;
    QTest::newRow("script, system folder, terminal") << "script" << "system folder" << "terminal" << system;
    QTest::newRow("script, fifo, pipe, nothing sent") << "script" << "fifo" << "pipe" << notAFile;
    QTest::newRow("script, read-only file, terminal") << "script" << "read-only" << "terminal" << readOnly;
}

// A file that cannot take the code is found before the code is asked for: the tool says why, and
// how it can be stored where a folder of the system needs root, rather than ask for a code it then
// throws away.
void tst_ServiceSettings::toolThatCannotStoreSaysSoBeforeAsking()
{
    QFETCH(QString, program);
    QFETCH(QString, target);
    QFETCH(QString, input);
    QFETCH(QString, reason);
    // Root writes past any permission: those two are met as an ordinary user meets them.
    const bool asOrdinaryUser = target == "system folder" || target == "read-only";
    if (asOrdinaryUser && !ordinaryUserAtHand())
        QSKIP("run as root, who may write any file and folder, and setpriv cannot run the tool as an "
              "ordinary user here");
    const Program tool(program);
    QVERIFY(tool.ok());
    QTemporaryDir dir;
    // Installed in a system folder, the tool stores beside itself; the script names that folder.
    const QString folder = target == "system folder" ? tool.folder() : dir.path();
    const QString path = folder + "/" + ServiceSettings::fileName();
    QList<QByteArray> command{QFile::encodeName(tool.path())};
    if (program == "script" || target != "system folder")
        command << QFile::encodeName(folder);
    const QByteArray kept = "[Maker]\nWebSite=https://example.org\n";
    if (target == "system folder") {
        QVERIFY(QFile::setPermissions(folder, SystemFolder));
    } else if (target == "dangling link") {
        QVERIFY(QFile::link(dir.filePath("missing/") + ServiceSettings::fileName(), path));
    } else if (target == "read-only") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kept);
        file.close();
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // The folder is the user's to write in.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
    } else {
        QVERIFY(k7test::makeSpecialFile(target, path, FileCheck::MaxSettingsFileBytes + 1, kept));
    }
    if (asOrdinaryUser)
        command = asUser(command);

    QByteArray told;
    bool endedWithOne = false;
    if (input == "terminal") {
        const TerminalRun run = runAtTerminal(command, {(Code + "\n").toUtf8(), (Code + "\n").toUtf8()});
        QVERIFY2(run.prompts == 0, run.shown.constData());
        QVERIFY(run.echoes);
        told = run.shown;
        endedWithOne = exitedWith(run.status, 1);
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
    QVERIFY(QFile::setPermissions(folder, SystemFolder | QFileDevice::WriteOwner));

    QVERIFY2(endedWithOne, told.constData());
    told.replace("\r\n", "\n"); // a terminal ends its lines so
    QVERIFY2(told.contains("Cannot write " + QFile::encodeName(path) + reason.toUtf8()), told.constData());
    QVERIFY2(!told.contains("Service access code"), told.constData());
    QVERIFY2(!told.contains("12 characters"), told.constData());
    if (program == "script")
        QVERIFY2(told.startsWith("built\n"), told.constData());
    // Left as it was.
    if (target == "system folder" || target == "dangling link")
        QVERIFY(!QFile::exists(path));
    else if (target == "read-only")
        QCOMPARE(contentOf(path), kept);
    else
        QCOMPARE(k7test::specialFileKind(path), target == "oversize" ? QStringLiteral("regular") : target);
    if (target != "system folder" && target != "read-only" && target != "dangling link")
        QVERIFY(k7test::removeSpecialFile(path));
}

QTEST_GUILESS_MAIN(tst_ServiceSettings)
#include "tst_servicesettings.moc"
