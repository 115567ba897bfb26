#pragma once
// The history export: one line per minute of the day, the time and the eight series of the graph
// separated by semicolons, each line ended by a single line feed.

#include <QString>
#include <QVector>
#include <array>

namespace GraphExport {

constexpr int Series = 8;
using SeriesSet = std::array<QVector<double>, Series>;

// Writes one line per entry of minuteKeys ("hh:mm:ss" of that minute, then ";" and each series'
// value). The file is replaced only once all of it has been written: on any failure the previous
// file of that name stays as it was and the result is false.
bool Write(const QString& fileName, const QVector<double>& minuteKeys, const SeriesSet& series);

} // namespace GraphExport
