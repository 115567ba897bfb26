// Typing into the program as a person does: a real X server with a window manager, the program's
// window against a simulated unit, and real key and mouse events from xdotool, the colon typed
// with the layout's Shift and a field entered by a click on one of its parts as well as by Tab.
// What the unit then holds, and what the field shows after the unit's read-back, is the test.

#include "support/xsession.h"

#include "protocol/records.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <memory>

namespace {

constexpr int Thursday = 3;
constexpr int Slot2 = 1;

} // namespace

class tst_RealKeyboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startTimeTyped_data();
    void startTimeTyped();
    void thresholdTypedOverItsPartner_data();
    void thresholdTypedOverItsPartner();

private:
    // The child's answer, within the given time from the question; empty if none came.
    QString ask(const QString& question, int wait = 20000);
    bool waitForAnswer(const QString& question, const QString& expected);
    void xdotool(const QStringList& arguments);
    void clickAt(const QString& where);
    // Into control: "tab" from the control before it, "click" on it, or "click N" on part N of a time.
    void enter(const QString& control, const QString& how);
    // Types keys, a Tab for each \t; the colon goes through the keyboard layout, with Shift.
    void type(const QString& keys);
    // Out of control: "tab" to the next control, or "click" on elsewhere.
    void leave(const QString& control, const QString& how, const QString& elsewhere);

    xsession::Session session;
    std::unique_ptr<QProcess> child;
    QString xdotoolPath;
    int asked = 0;
};

QString tst_RealKeyboard::ask(const QString& question, int wait)
{
    const QString number = QString::number(++asked) + QLatin1Char(' ');
    const QDeadlineTimer deadline(wait);
    child->write((number + question + QLatin1Char('\n')).toUtf8());
    for (;;) {
        while (!child->canReadLine())
            if (!child->waitForReadyRead(int(deadline.remainingTime())))
                return {};
        // Answers to questions given up on come first.
        const QString line = QString::fromUtf8(child->readLine()).trimmed();
        if (line.startsWith(number))
            return line.mid(number.size());
    }
}

bool tst_RealKeyboard::waitForAnswer(const QString& question, const QString& expected)
{
    return QTest::qWaitFor([&] { return ask(question) == expected; }, 20000);
}

void tst_RealKeyboard::xdotool(const QStringList& arguments)
{
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), session.display());
    run.setProcessEnvironment(env);
    run.start(xdotoolPath, arguments);
    QVERIFY2(run.waitForFinished(20000), qPrintable(arguments.join(QLatin1Char(' '))));
    QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
}

void tst_RealKeyboard::clickAt(const QString& where)
{
    const QStringList at = ask(QStringLiteral("at ") + where).split(QLatin1Char(' '));
    QVERIFY2(at.size() == 2, qPrintable(where));
    // The server takes the move before the click, so the click lands where the pointer went.
    // (xdotool's --sync waits for a move that never comes when the pointer is there already.)
    xdotool({"mousemove", at[0], at[1], "click", "1"});
}

void tst_RealKeyboard::enter(const QString& control, const QString& how)
{
    if (how == QLatin1String("tab")) {
        const QString before = ask(QStringLiteral("before ") + control);
        clickAt(before);
        QVERIFY2(waitForAnswer(QStringLiteral("focus"), before), qPrintable(before + " / " + ask("focus")));
        xdotool({"key", "Tab"});
    } else {
        clickAt(control + how.mid(int(qstrlen("click"))));
    }
    QVERIFY2(waitForAnswer(QStringLiteral("focus"), control), qPrintable(ask("focus")));
}

void tst_RealKeyboard::type(const QString& keys)
{
    const QStringList parts = keys.split(QLatin1Char('\t'));
    for (int i = 0; i < parts.size(); ++i) {
        if (!parts[i].isEmpty())
            xdotool({"type", "--delay", "60", parts[i]});
        if (i + 1 < parts.size())
            xdotool({"key", "Tab"});
    }
}

void tst_RealKeyboard::leave(const QString& control, const QString& how, const QString& elsewhere)
{
    if (how == QLatin1String("click")) {
        clickAt(elsewhere);
        QVERIFY2(waitForAnswer(QStringLiteral("focus"), elsewhere), qPrintable(ask("focus")));
    } else {
        xdotool({"key", "Tab"});
        QVERIFY2(QTest::qWaitFor([&] { return ask(QStringLiteral("focus")) != control; }, 20000), qPrintable(control));
    }
}

void tst_RealKeyboard::initTestCase()
{
    const QString missing = xsession::Session::missing({"xdotool"});
    if (!missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("needs %1").arg(missing)));
    xdotoolPath = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QVERIFY2(session.open(QSize(1366, 768)), "no X session with a window manager");
    child = xsession::start(QStringLiteral(REAL_KEYBOARD_CHILD), {}, session.display(), xsession::qtProgram(),
                            QProcess::SeparateChannels);
    child->setProcessChannelMode(QProcess::SeparateChannels);
    // A sanitizer build on a busy machine takes a while to start; once it answers, every step has its own time.
    QVERIFY2(!ask(QStringLiteral("focus"), 120000).isEmpty(), "the window's program does not answer");
    // The window is up where the window manager put it, and shows the unit's record.
    QVERIFY2(waitForAnswer(QStringLiteral("shown"), QStringLiteral("yes")), "the window manager did not show the window");
    QCOMPARE(ask(QStringLiteral("page timeslots")), QStringLiteral("ok"));
    QVERIFY(waitForAnswer(QStringLiteral("text timeEditor_4"), QStringLiteral("12:00:00")));
}

void tst_RealKeyboard::cleanupTestCase()
{
    if (child) {
        child->closeWriteChannel();
        if (!child->waitForFinished(10000))
            xsession::stop(child.get());
    }
}

void tst_RealKeyboard::startTimeTyped_data()
{
    QTest::addColumn<QString>("enter");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<QString>("time");
    // Thursday's Time Slot 2, between 08:00 and 18:00: it may start from 08:01 to 17:59.
    QTest::newRow("Tab in, hours Tab minutes Tab seconds") << "tab" << "08\t30\t15" << "tab" << "08:30:15";
    QTest::newRow("Tab in, colons") << "tab" << "10:20:30" << "tab" << "10:20:30";
    QTest::newRow("Tab in, the digits alone") << "tab" << "093000" << "tab" << "09:30:00";
    QTest::newRow("click on the hours, colons") << "click 0" << "14:25:36" << "tab" << "14:25:36";
    QTest::newRow("click on the hours, Tab between, left by a click") << "click 0" << "16\t45\t05" << "click"
                                                                      << "16:45:05";
    QTest::newRow("beyond the slot after, left by a click") << "tab" << "20:15:00" << "click" << "17:59:00";
}

void tst_RealKeyboard::startTimeTyped()
{
    QFETCH(QString, enter);
    QFETCH(QString, keys);
    QFETCH(QString, leave);
    QFETCH(QString, time);
    QCOMPARE(ask(QStringLiteral("page timeslots")), QStringLiteral("ok"));
    const QString before = ask(QStringLiteral("record"));

    const QString field = QStringLiteral("timeEditor_4");
    this->enter(field, enter);
    const QStringList colons = ask(QStringLiteral("colons")).split(QLatin1Char(' '));
    QCOMPARE(colons.size(), 2);
    type(keys);
    // Each colon came as the layout types it, with Shift.
    const QString typed = QStringLiteral("%1 %2")
                              .arg(colons[0].toInt() + int(keys.count(QLatin1Char(':'))))
                              .arg(colons[1]);
    QVERIFY2(waitForAnswer(QStringLiteral("colons"), typed), qPrintable(ask("colons")));
    this->leave(field, leave, QStringLiteral("spinBoxReduction_1"));

    const QString start = QStringLiteral("start %1 %2").arg(Thursday).arg(Slot2);
    QVERIFY2(waitForAnswer(start, time), qPrintable(ask(start)));
    QVERIFY2(waitForAnswer(QStringLiteral("text timeEditor_4"), time), qPrintable(ask("text timeEditor_4")));
    // Nothing typed went anywhere else.
    const QString after = ask(QStringLiteral("record"));
    const int word = int(K7param::timeSlotStartOffset(Thursday, Slot2)) * 2;
    QCOMPARE(after.left(word) + after.mid(word + 8), before.left(word) + before.mid(word + 8));
}

void tst_RealKeyboard::thresholdTypedOverItsPartner_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("thresholds");
    // Both start at 75 and 85; each typed value passes its partner and is held one from it.
    QTest::newRow("display 2 green/yellow 95, left by a click") << "spinBoxGrYe_2" << "click" << 2 << "84 85";
    QTest::newRow("LED bar yellow/red 72, left by Tab") << "spinBoxYeRd_4" << "tab" << 4 << "75 76";
}

void tst_RealKeyboard::thresholdTypedOverItsPartner()
{
    QFETCH(QString, control);
    QFETCH(QString, leave);
    QFETCH(int, display);
    QFETCH(QString, thresholds);
    QCOMPARE(ask(QStringLiteral("page displays")), QStringLiteral("ok"));

    // Tab selects the box's text, so what is typed replaces it.
    enter(control, QStringLiteral("tab"));
    type(control.contains(QLatin1String("GrYe")) ? QStringLiteral("95") : QStringLiteral("72"));
    this->leave(control, leave, QStringLiteral("spinBoxLeq_1"));

    const QString unit = QStringLiteral("thresholds %1").arg(display);
    QVERIFY2(waitForAnswer(unit, thresholds), qPrintable(ask(unit)));
    const QString shown = thresholds.section(QLatin1Char(' '), control.contains(QLatin1String("GrYe")) ? 0 : 1)
                              .section(QLatin1Char(' '), 0, 0) + QStringLiteral("dB");
    QVERIFY2(waitForAnswer(QStringLiteral("text ") + control, shown), qPrintable(ask(QStringLiteral("text ") + control)));
}

QTEST_MAIN(tst_RealKeyboard)
#include "tst_realkeyboard.moc"
