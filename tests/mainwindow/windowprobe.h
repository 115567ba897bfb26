#pragma once
// What the window tests reach inside MainWindow: the links it owns (to drive their poll ticks),
// its command-line flags and the working copy of the information record, whose own editors are
// not part of these tests.

#include "link/capplication.h"
#include "link/cbootloader.h"
#include "mainwindow/mainwindow.h"

class MainWindowProbe {
public:
    static cApplication* application(MainWindow& w) { return w.Application; }
    static cBootloader* bootloader(MainWindow& w) { return w.Bootloader; }
    static bool debugMode(const MainWindow& w) { return w.DebugMode; }
    static bool calMode(const MainWindow& w) { return w.CalMode; }
    static uint8_t* infoWork(MainWindow& w) { return w.K7infoWork; }
};
