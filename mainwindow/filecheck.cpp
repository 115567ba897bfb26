#include "mainwindow/filecheck.h"

#include <QFileInfo>

namespace FileCheck {

Result inspect(const QString& path, qint64 maxBytes)
{
    const QFileInfo info(path);
    // A link is judged by what it points to; a dangling one counts as missing.
    if (!info.exists())
        return Result::Missing;
    if (!info.isFile())
        return Result::NotRegular;
    if (maxBytes >= 0 && info.size() > maxBytes)
        return Result::TooLarge;
    return Result::Regular;
}

} // namespace FileCheck
