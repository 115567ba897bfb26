// The window shown maximised, as the program starts, on the display it is given, then restored
// as a double click on the title bar does; says where the window manager has put it.
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTextStream>
#include <QThread>
#include <QWindow>
#include <functional>

namespace {

QString text(const QRect& r) { return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    MainWindow window;
    window.showMaximized();
    QTextStream out(stdout);

    // Each wait is counted from its own step: a busy machine slows every step, not just one.
    const auto waitFor = [&](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
        return done();
    };
    const auto framed = [&] {
        return window.windowHandle() && !window.windowHandle()->frameMargins().isNull();
    };
    if (!waitFor([&] { return window.isMaximized() && framed() && window.isVisible(); })) {
        out << "not maximised by a window manager\n";
        return 2;
    }
    window.windowHandle()->setWindowState(Qt::WindowNoState);
    if (!waitFor([&] { return !window.isMaximized(); })) {
        out << "not restored\n";
        return 3;
    }
    // Settled: the same geometry for a second, within the screen. A busy machine can keep the
    // window manager's last move waiting longer than that, so a geometry off the screen is given
    // the whole wait to change; one that stays off the screen is what the test reports.
    const QRect area = window.screen()->availableGeometry();
    QRect last;
    QElapsedTimer still;
    still.start();
    waitFor([&] {
        if (window.frameGeometry() != last) {
            last = window.frameGeometry();
            still.restart();
        }
        return still.elapsed() > 1000 && area.contains(last);
    });
    out << "available " << text(window.screen()->availableGeometry()) << "\n";
    out << "frame " << text(window.frameGeometry()) << "\n";
    out << "inside " << text(window.geometry()) << "\n";
    return 0;
}
