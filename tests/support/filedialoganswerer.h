#pragma once
// Answers the program's modal file dialogs while a test runs: polls for the active modal
// QFileDialog, records its caption and name filters, and accepts it with the next queued file
// name (an empty one, or none queued, cancels it).

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace k7test {

class FileDialogAnswerer : public QObject {
public:
    struct Dialog {
        QString caption;
        QStringList nameFilters;
        QString directory;     // the directory the dialog opened in
        QStringList selected;  // what the dialog had selected when it opened (the suggested name)
        QFileDialog::AcceptMode acceptMode;
    };

    FileDialogAnswerer();

    void answerNextWith(const QString& fileName) { answers_ << fileName; }
    const QList<Dialog>& dialogs() const { return dialogs_; }
    int count() const { return dialogs_.size(); }

private:
    void poll();

    QTimer timer_;
    QList<Dialog> dialogs_;
    QStringList answers_;
    QPointer<QFileDialog> answered_;
};

} // namespace k7test
