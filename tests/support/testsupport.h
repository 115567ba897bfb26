#pragma once
// Helpers shared by the test suites: driving the links' poll ticks without wall-clock waits,
// a full disk, and capturing what the program logs.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace k7test {

// Run the private poll slot "TimeOut" of a link n times, as its timer would.
void tick(QObject* link, int n = 1);

// Tick until cond() holds, at most maxTicks times; true if it came to hold.
bool tickUntil(QObject* link, const std::function<bool()>& cond, int maxTicks = 2000);

// Runs run() while no file of this process may grow beyond maxBytes, as on a full disk (and past
// any permission root has); false if the limit could not be set.
bool withFileSizeLimit(long maxBytes, const std::function<void()>& run);

// Collects every message logged while it lives, as "Level: text" lines ("Debug: ...").
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    bool contains(const QString& line) const { return lines().contains(line); }
    int count(const QString& line) const { return lines().count(line); }
    void clear();
};

} // namespace k7test
