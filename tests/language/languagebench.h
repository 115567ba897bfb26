#pragma once
// A bench window started over an INI file of the test's choosing, and the delivery of the
// language change that the window receives through the event queue.

#include "support/windowbench.h"

namespace languagebench {

// The window built again over an INI file with these lines. The bench's first window is gone
// before the file is written, so its exit cannot overwrite it.
inline void restartWith(windowbench::Bench& bench, const QByteArray& ini)
{
    bench.window.reset();
    QFile file(windowbench::iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(ini);
    file.close();
    bench.window = std::make_unique<MainWindow>();
    bench.app()->setPollUsbEnabled(false);
    bench.boot()->setPollUsbEnabled(false);
}

// The change reaches the application first, which passes it on to its windows.
inline void deliverLanguageChange()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

} // namespace languagebench
