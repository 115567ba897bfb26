/*
 * A zero-interval timer keeps calling poll(), which records a newly shown message box, lets
 * onShown look at it and then closes it through a button, so the blocked exec() returns.
 */
#include "support/boxanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

namespace k7test {

BoxAnswerer::BoxAnswerer()
{
    // Fires only while an event loop runs, that is inside the box's own exec().
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &BoxAnswerer::poll);
    timer_.start();
}

void BoxAnswerer::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == answered_ || !box->isVisible())
        return;
    // Set before onShown and click(), as either may run a nested event loop in which the timer
    // polls this same box again.
    answered_ = box;
    const Box seen{box->windowTitle(), box->text(), box->icon()};
    boxes_ << seen;
    if (onShown)
        onShown(seen);

    QAbstractButton* button = nullptr;
    // A queued answer is used up even if the box lacks that button.
    if (!answers_.isEmpty())
        button = box->button(answers_.takeFirst());
    if (!button)
        button = box->defaultButton();
    if (!button)
        button = box->escapeButton();
    if (button)
        button->click();
    else
        box->done(0);
}

} // namespace k7test
