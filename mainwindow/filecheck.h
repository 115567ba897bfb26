#pragma once
// Looked at before a file the program reads is opened: opening a FIFO for reading waits for a
// writer that may never come, and a directory or device is no file of ours either. Settings files
// are also read whole, so one far larger than any real one is not read at all.

#include <QString>
#include <QtGlobal>

namespace FileCheck {

// The INI and service files hold a few short lines, a few hundred bytes at most. A mebibyte is
// still read in milliseconds; anything larger is not one of them.
constexpr qint64 MaxSettingsFileBytes = 1024 * 1024;

enum class Result {
    Missing,
    Regular,    // a regular file (or a link to one) within the size bound
    NotRegular, // FIFO, directory, device, socket: never opened
    TooLarge,
};

// maxBytes < 0: no size bound.
Result inspect(const QString& path, qint64 maxBytes = -1);

} // namespace FileCheck
