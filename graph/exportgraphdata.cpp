#include "graph/exportgraphdata.h"

#include <QSaveFile>
#include <QTextStream>
#include <QTime>

namespace GraphExport {

bool Write(const QString& fileName, const QVector<double>& minuteKeys, const SeriesSet& series)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    QTextStream out(&file);
    for (int i = 0; i < minuteKeys.size(); ++i) {
        out << QTime::fromMSecsSinceStartOfDay(int(minuteKeys.at(i) * 60000)).toString(QStringLiteral("hh:mm:ss"));
        for (const QVector<double>& values : series)
            out << ';' << values.value(i);
        out << '\n';
    }
    out.flush();

    // A full disk shows here or in commit; either way the cut temporary file is dropped (by the
    // destructor without commit) and never takes the old file's place.
    if (out.status() != QTextStream::Ok || !file.flush())
        return false;
    return file.commit();
}

} // namespace GraphExport
