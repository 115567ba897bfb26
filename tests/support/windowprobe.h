#pragma once
// What the window tests reach inside MainWindow: the links it owns (to drive their poll ticks),
// its command-line flags, the records' working and shadow copies and the serial buffers, which
// have no editors of their own in these tests.

#include "link/capplication.h"
#include "link/cbootloader.h"
#include "mainwindow/mainwindow.h"

#include <functional>
#include <utility>

class MainWindowProbe {
public:
    static cApplication* application(MainWindow& w) { return w.Application.get(); }
    static cBootloader* bootloader(MainWindow& w) { return w.Bootloader.get(); }
    static bool debugMode(const MainWindow& w) { return w.DebugMode; }
    static bool calMode(const MainWindow& w) { return w.CalMode; }
    static bool serviceMode(const MainWindow& w) { return w.ServiceMode; }
    static bool paramsReceived(const MainWindow& w) { return w.ParamsReceived(); }
    static bool infoReceived(const MainWindow& w) { return w.InfoReceived; }
    static bool clockDeviationHandled(const MainWindow& w) { return w.ClockDeviationHandled; }
    static uint8_t* paramWork(MainWindow& w) { return w.K7paramWork; }
    static uint8_t* paramShadow(MainWindow& w) { return w.K7paramShadow; }
    static uint8_t* infoWork(MainWindow& w) { return w.K7infoWork; }
    static uint8_t* infoShadow(MainWindow& w) { return w.K7infoShadow; }
    static uint8_t* deviceSerial(MainWindow& w) { return w.DeviceSerial; }
    static uint8_t* micSerial(MainWindow& w) { return w.MicSerial; }
    static const QLocale& locale(const MainWindow& w) { return w.Locale; }
    static const QString& iniPath(const MainWindow& w) { return w.IniPath; }
    // The pause between the link ticks of the wait at closing, so a test counts it instead of sleeping.
    static void setCloseWaitPause(MainWindow& w, std::function<void(int)> pause) { w.CloseWaitPause = std::move(pause); }
};
