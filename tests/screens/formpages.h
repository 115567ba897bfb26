// Every page of the window, in the order the screen tests walk them, and the way a user gets there.
#pragma once

#include "support/windowbench.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QStackedWidget>
#include <cstring>

namespace formpages {

struct Page {
    int menu;
    int controls;
    const char* entry; // the configuration entry that leads there
    const char* name;
};

inline const Page pages[] = {
    {MainWindow::MenuLive, MainWindow::ControlLiveDisplay, nullptr, "live"},
    {MainWindow::MenuConfiguration, MainWindow::ControlDisplays, "radioButtonDisplays", "displays"},
    {MainWindow::MenuConfiguration, MainWindow::ControlTimeSlots, "radioButtonTimeSlots", "timeslots"},
    {MainWindow::MenuConfiguration, MainWindow::ControlCircuitBreaker, "radioButtonCircuitBreaker", "circuitbreaker"},
    {MainWindow::MenuHistory, MainWindow::ControlHistory, nullptr, "history"},
    {MainWindow::MenuConfiguration, MainWindow::ControlCalibration, "radioButtonCalibration", "calibration"},
    {MainWindow::MenuConfiguration, MainWindow::ControlSystem, "radioButtonSystem", "system"},
    {MainWindow::MenuInformation, MainWindow::ControlInformation, nullptr, "information"},
    {MainWindow::MenuHome, MainWindow::ControlHome, nullptr, "home"},
};

inline const Page& named(const char* name)
{
    for (const Page& page : pages)
        if (std::strcmp(page.name, name) == 0)
            return page;
    qFatal("no page named %s", name);
}

// Shows the page with its layout settled, as after the user's click.
inline void show(windowbench::Bench& bench, const Page& page)
{
    bench.w<QStackedWidget>("stackedWidgetMenu")->setCurrentIndex(page.menu);
    if (page.entry)
        bench.w<QAbstractButton>(page.entry)->setChecked(true);
    bench.w<QStackedWidget>("stackedWidgetControls")->setCurrentIndex(page.controls);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace formpages
