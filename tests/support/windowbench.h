#pragma once
// A main window and one simulated unit on a clean bus. Only the test drives the links: their
// own timers are stopped, so no tick happens behind the test's back (nor inside a modal box).

#include "support/windowprobe.h"

#include "sim/simbus.h"
#include "sim/simunit.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QtTest>
#include <memory>
#include <vector>

namespace windowbench {

inline QString iniPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/K7_configurator.ini");
}

template <typename T>
T* widget(QWidget* window, const QString& name)
{
    T* w = window->findChild<T*>(name);
    if (!w)
        qFatal("the form has no %s of that class", qPrintable(name));
    return w;
}

// The user sets a value and leaves the control: that is its commit.
inline void commitValue(QWidget* control, int value)
{
    control->setFocus(Qt::TabFocusReason);
    control->setProperty("value", value);
    QFocusEvent leave(QEvent::FocusOut);
    QCoreApplication::sendEvent(control, &leave);
}

// Commands of the requests the unit has received so far.
inline std::vector<int> commands(const sim::AppUnit& unit)
{
    std::vector<int> out;
    for (const auto& r : unit.requests())
        out.push_back(r.command);
    return out;
}

inline int countOf(const sim::AppUnit& unit, int command)
{
    int n = 0;
    for (const auto& r : unit.requests())
        n += r.command == command;
    return n;
}

class Bench {
public:
    Bench()
    {
        sim::Bus::instance().reset();
        QFile::remove(iniPath());
        window = std::make_unique<MainWindow>();
        app()->setPollUsbEnabled(false);
        boot()->setPollUsbEnabled(false);
    }
    ~Bench()
    {
        window.reset();
        sim::Bus::instance().reset();
    }

    cApplication* app() { return MainWindowProbe::application(*window); }
    cBootloader* boot() { return MainWindowProbe::bootloader(*window); }
    sim::AppUnit& unit() { return device.app(); }

    template <typename T>
    T* w(const QString& name) { return widget<T>(window.get(), name); }

    void tick(int n = 1) { k7test::tick(app(), n); }

    // Ticks until the unit has had no input for the program for a few ticks in a row.
    void drain(int quietTicks = 3)
    {
        int quiet = 0;
        for (int i = 0; i < 5000 && quiet < quietTicks; ++i) {
            tick();
            quiet = unit().pendingInput() == 0 ? quiet + 1 : 0;
        }
    }

    // Plug the unit in and let the connect sequence and its replies run.
    void connectUnit()
    {
        device.plugApplication();
        k7test::tickUntil(app(), [this] { return app()->Connected(); }, 10);
        drain(10);
    }

    // This unit pulled out and other plugged in, until the link has each change.
    void replaceUnit(sim::Unit& other)
    {
        device.unplug();
        QVERIFY(k7test::tickUntil(app(), [this] { return !app()->Connected(); }, 10));
        other.plugApplication();
        QVERIFY(k7test::tickUntil(app(), [this] { return app()->Connected(); }, 10));
    }

    // Ticks n times and acknowledges every request the unit receives at once, as a unit may before
    // it answers: a request sent without reply expected then lets the next one out early.
    // events, if given, gets "request <cmd>" as the unit receives each request.
    void tickAcknowledging(int n, QStringList* events = nullptr)
    {
        for (int i = 0; i < n; ++i) {
            tick();
            if (acknowledged_ > unit().requests().size()) // the test cleared them
                acknowledged_ = 0;
            for (; acknowledged_ < unit().requests().size(); ++acknowledged_) {
                const uint8_t cmd = unit().requests()[acknowledged_].command;
                if (events)
                    *events << QStringLiteral("request %1").arg(cmd);
                std::vector<uint8_t> ack(64, 0);
                ack[0] = 0x02;
                ack[1] = cmd;
                unit().injectPacket(ack);
            }
        }
    }

    // One write-back step and the traffic it sets off.
    void writeBackPeriod() { tick(5 * 10 + 5); drain(10); }

    sim::Unit device;
    std::unique_ptr<MainWindow> window;

private:
    size_t acknowledged_ = 0;
};

// A live record built field by field.
struct LiveRecord {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(LiveDataSize, 0);
    LiveRecord& display(int d, uint8_t state, uint8_t weighting, uint8_t level, uint8_t leqState, uint8_t leq)
    {
        LiveData::setLevelState(bytes.data(), d, state);
        LiveData::setWeighting(bytes.data(), d, weighting);
        LiveData::setLevel(bytes.data(), d, level);
        LiveData::setLeqState(bytes.data(), d, leqState);
        LiveData::setLeq(bytes.data(), d, leq);
        return *this;
    }
    LiveRecord& bar(uint8_t state, uint8_t level)
    {
        LiveData::setLedBarState(bytes.data(), state);
        LiveData::setLedBarLevel(bytes.data(), level);
        return *this;
    }
    LiveRecord& error(uint8_t code, uint8_t flag)
    {
        LiveData::setErrorCode(bytes.data(), code);
        LiveData::setErrorFlag(bytes.data(), flag);
        return *this;
    }
};

} // namespace windowbench
