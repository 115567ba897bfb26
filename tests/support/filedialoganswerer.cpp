#include "support/filedialoganswerer.h"

#include <QApplication>
#include <QFileInfo>

namespace k7test {

FileDialogAnswerer::FileDialogAnswerer()
{
    // Fires only while an event loop runs, that is inside the dialog's own exec().
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &FileDialogAnswerer::poll);
    timer_.start();
}

void FileDialogAnswerer::poll()
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog == answered_ || !dialog->isVisible())
        return;
    answered_ = dialog;
    dialogs_ << Dialog{dialog->windowTitle(), dialog->nameFilters(), dialog->directory().absolutePath(),
                       dialog->selectedFiles(), dialog->acceptMode()};

    const QString answer = answers_.isEmpty() ? QString() : answers_.takeFirst();
    if (answer.isEmpty()) {
        dialog->reject();
        return;
    }
    // An absolute name: the dialog returns it as it stands.
    dialog->selectFile(QFileInfo(answer).absoluteFilePath());
    // accept() is protected in QFileDialog; through the base it runs the dialog's own override.
    static_cast<QDialog*>(dialog)->accept();
}

} // namespace k7test
