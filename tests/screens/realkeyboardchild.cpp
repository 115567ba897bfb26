// The program's window against a simulated unit, shown on the display it is given, for a test
// that types into it with real X key and mouse events. It answers questions on its standard
// input, one line each, so the test can find a control on the screen and read what the unit holds.
// Each question comes with a number and its answer with the same number, so an answer the test
// stopped waiting for is never taken for the answer to the next question.
//   shown                     yes once the window is maximised, framed by the window manager
//                             and active, so what is typed reaches it where it is drawn
//   page timeslots|displays   shows that page (the grid on Time Slot 2)
//   at <control> [part]       the screen position of the control's centre, or of a part of a time
//   before <control>          the control that Tab reaches just before it
//   focus                     the control that has the keyboard focus
//   text <control>            what the control shows
//   start <day> <slot>        the unit's start time of that slot, hh:mm:ss
//   thresholds <display>      the unit's green/yellow and yellow/red thresholds of a display, 1..4
//   record                    the unit's parameter record, in hex
//   colons                    the colons typed so far: with Shift, and without
#include "mainwindow/mainwindow.h"

#include "protocol/bcdtime.h"
#include "protocol/records.h"
#include "screens/thursdayslots.h"
#include "sim/simunit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimeEdit>
#include <QWindow>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Thursday's slots; display 2's and the LED bar's thresholds at 75 and 85.
void prepare(sim::AppUnit& unit)
{
    uint8_t* p = unit.params().data();
    K7param::setLedBarGreenYellow(p, 75);
    K7param::setLedBarYellowRed(p, 85);
    thursday::setSlots(p);
    K7param::setGreenYellow(p, 1, 75);
    K7param::setYellowRed(p, 1, 85);
}

QPoint centreOf(QWidget* w) { return w->mapToGlobal(w->rect().center()); }

// The middle of the text of a time's part, as the line edit draws it.
QPoint partOf(QTimeEdit* edit, int part)
{
    QLineEdit* line = edit->findChild<QLineEdit*>();
    const QString text = line->text();
    int begin = 0;
    for (int i = 0; i < part; ++i)
        begin = text.indexOf(QLatin1Char(':'), begin) + 1;
    int end = text.indexOf(QLatin1Char(':'), begin);
    if (end < 0)
        end = text.size();
    const int keep = line->cursorPosition();
    line->setCursorPosition(begin);
    const int left = line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    line->setCursorPosition(end);
    const int right = line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    line->setCursorPosition(keep);
    return line->mapToGlobal(QPoint((left + right) / 2, line->rect().center().y()));
}

// Counts the colons the window is sent, with and without Shift: a keyboard's layout types it
// with Shift, and that is the path the test means to take.
class ColonCounter : public QObject {
public:
    int shifted = 0;
    int plain = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every key press goes to a window first, and to the widget after; count it once.
        if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->text() == QLatin1String(":"))
                ++(key->modifiers() & Qt::ShiftModifier ? shifted : plain);
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // Its time fields take their format from the desktop's locale: hh:mm:ss here.
    QLocale::setDefault(QLocale::c());
    QApplication application(argc, argv);
    ColonCounter colons;
    application.installEventFilter(&colons);
    sim::Unit unit;
    prepare(unit.app());
    unit.plugApplication();
    MainWindow window;
    window.showMaximized();
    auto* area = window.findChild<QScrollArea*>(QStringLiteral("scrollAreaForm"));

    QTextStream out(stdout);
    QString number;
    const auto answer = [&](const QString& line) {
        out << number << ' ' << line << '\n';
        out.flush();
    };
    const auto control = [&](const QString& name) { return window.findChild<QWidget*>(name); };

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, size_t(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            QStringList ask = QString::fromStdString(pending.substr(0, end)).split(QLatin1Char(' '));
            number = ask.takeFirst();
            const QString& what = ask.value(0);
            const uint8_t* p = unit.app().params().data();
            if (what == QLatin1String("shown")) {
                const bool framed = window.windowHandle() && !window.windowHandle()->frameMargins().isNull();
                answer(window.isMaximized() && framed && window.isActiveWindow() ? QStringLiteral("yes")
                                                                                : QStringLiteral("no"));
            } else if (what == QLatin1String("colons")) {
                answer(QStringLiteral("%1 %2").arg(colons.shifted).arg(colons.plain));
            } else if (what == QLatin1String("page")) {
                const bool timeSlots = ask.value(1) == QLatin1String("timeslots");
                QMetaObject::invokeMethod(&window, "ShowPageMenuControl",
                                          Q_ARG(int, timeSlots ? MainWindow::ControlTimeSlots : MainWindow::ControlDisplays));
                if (timeSlots)
                    window.findChild<QComboBox*>(QStringLiteral("comboBoxSelectTimeSlot"))->setCurrentIndex(1);
                answer(QStringLiteral("ok"));
            } else if (what == QLatin1String("at") && control(ask.value(1))) {
                QWidget* w = control(ask.value(1));
                area->ensureWidgetVisible(w, 80, 80);
                QCoreApplication::processEvents();
                const QPoint at = ask.size() > 2 ? partOf(qobject_cast<QTimeEdit*>(w), ask.value(2).toInt()) : centreOf(w);
                answer(QStringLiteral("%1 %2").arg(at.x()).arg(at.y()));
            } else if (what == QLatin1String("before") && control(ask.value(1))) {
                // The line edit of a box stands in the chain beside the box that it serves.
                const auto named = [](QWidget* w) {
                    return qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ? w->parentWidget() : w;
                };
                QWidget* target = control(ask.value(1));
                QWidget* w = target->previousInFocusChain();
                while (named(w) == target || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisible()
                       || !w->isEnabled())
                    w = w->previousInFocusChain();
                answer(named(w)->objectName());
            } else if (what == QLatin1String("focus")) {
                QWidget* f = QApplication::focusWidget();
                while (f && f->objectName().isEmpty())
                    f = f->parentWidget();
                answer(f ? f->objectName() : QStringLiteral("none"));
            } else if (what == QLatin1String("text") && control(ask.value(1))) {
                answer(control(ask.value(1))->findChild<QLineEdit*>()->text());
            } else if (what == QLatin1String("start")) {
                answer(BcdTime::toTime(K7param::timeSlotStart(p, ask.value(1).toInt(), ask.value(2).toInt()))
                           .toString(QStringLiteral("HH:mm:ss")));
            } else if (what == QLatin1String("thresholds")) {
                const int d = ask.value(1).toInt() - 1;
                const bool bar = d == K7param::Displays;
                answer(QStringLiteral("%1 %2")
                           .arg(bar ? K7param::ledBarGreenYellow(p) : K7param::greenYellow(p, d))
                           .arg(bar ? K7param::ledBarYellowRed(p) : K7param::yellowRed(p, d)));
            } else if (what == QLatin1String("record")) {
                answer(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(p), K7paramSize).toHex()));
            } else {
                answer(QStringLiteral("?"));
            }
        }
    });
    return application.exec();
}
