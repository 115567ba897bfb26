#pragma once
// Answers the program's modal message boxes while a test runs: polls for the active modal
// QMessageBox, records what it shows and presses its default button (or the one asked for).

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

namespace k7test {

class BoxAnswerer : public QObject {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    BoxAnswerer();

    const QList<Box>& boxes() const { return boxes_; }
    int count() const { return boxes_.size(); }
    void clear() { boxes_.clear(); }

    // Press this button of the next box in place of its default one.
    void answerNextWith(QMessageBox::StandardButton button) { answers_ << button; }
    // Runs while the box is still open, before it is answered: what the program does meanwhile.
    std::function<void(const Box&)> onShown;

private:
    void poll();

    QTimer timer_;
    QList<Box> boxes_;
    QList<QMessageBox::StandardButton> answers_;
    QPointer<QMessageBox> answered_;
};

} // namespace k7test
