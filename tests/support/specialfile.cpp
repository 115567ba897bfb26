/*
 * Puts a FIFO, a directory or a file of a chosen size at a path, tells which kind stands there and
 * removes it again.
 */
#include "support/specialfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>

namespace k7test {

bool makeSpecialFile(const QString& kind, const QString& path, qint64 size, const QByteArray& head)
{
    // A FIFO or directory fails if path is already taken, while "oversize" overwrites an existing
    // file.
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == QLatin1String("directory"))
        return QDir().mkdir(path);
    if (kind == QLatin1String("oversize")) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(head) != head.size())
            return false;
        // Sets the length without writing the bytes in between; a size below that of head would
        // cut head short.
        return file.resize(size);
    }
    return false;
}

bool makeSettingsFileOfSize(const QString& path, qint64 size, const QByteArray& head)
{
    if (size < head.size())
        return false;
    QByteArray content = head;
    while (content.size() < size) {
        // Each filler line takes at most 64 bytes with its line end: 130 missing bytes become 64,
        // 64 and 2, the last being ";" and a line end.
        const int line = int(std::min<qint64>(64, size - content.size()));
        // ";xx..x" and its line end, or a lone line end where one byte is left.
        content += line == 1 ? QByteArray("\n") : QByteArray(";") + QByteArray(line - 2, 'x') + '\n';
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == size;
}

bool removeSpecialFile(const QString& path)
{
    const QFileInfo info(path);
    // isDir() follows links, so a link to a directory is excluded here and removed as a file,
    // leaving its target. rmdir() takes only an empty directory.
    if (info.isDir() && !info.isSymLink())
        QDir().rmdir(path);
    else
        QFile::remove(path);
    // exists() is false for a dangling link, hence the second test.
    return !QFileInfo(path).exists() && !QFileInfo(path).isSymLink();
}

QString specialFileKind(const QString& path)
{
    struct stat st;
    // lstat() neither opens the file nor follows a link, so a FIFO cannot block here.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("none");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("directory");
    return QStringLiteral("regular");
}

} // namespace k7test
