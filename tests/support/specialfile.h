#pragma once
// Files in the place of a settings file that the program must not open as one: a FIFO (opening it
// for reading waits for a writer that never comes), a directory, or a regular file far larger than
// any settings file.

#include <QByteArray>
#include <QString>

namespace k7test {

// kind: "fifo", "directory" or "oversize" (a regular file of size bytes that begins with head).
// False if it could not be made.
bool makeSpecialFile(const QString& kind, const QString& path, qint64 size = 0, const QByteArray& head = {});
// A settings file of exactly size bytes: head, then comment lines that fill it up.
bool makeSettingsFileOfSize(const QString& path, qint64 size, const QByteArray& head);
// Whatever kind it is; false if something is left at path.
bool removeSpecialFile(const QString& path);
// The kind now at path, as makeSpecialFile names them; "regular" for another regular file,
// "none" for nothing.
QString specialFileKind(const QString& path);

} // namespace k7test
