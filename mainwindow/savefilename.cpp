/*
 * Gets a file name for saving from the system dialog, repeating the overwrite question for a name
 * it completes itself, and finds a folder for such dialogs to start in.
 */
#include "mainwindow/savefilename.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
                        const QString& suffix)
{
    QString name = QFileDialog::getSaveFileName(parent, caption, start, filter);
    // Whatever follows the last dot counts as a suffix: "report.v2" stays as typed, while "report"
    // with the suffix "csv" becomes "report.csv".
    if (name.isEmpty() || !QFileInfo(name).suffix().isEmpty())
        return name;
    name += QLatin1Char('.') + suffix;
    if (!QFileInfo::exists(name))
        return name;
    const QString question = QCoreApplication::translate("MainWindow", "%1 already exists.\nDo you want to replace it?")
                                 .arg(QDir::toNativeSeparators(name));
    const auto answer = QMessageBox::question(parent, caption, question, QMessageBox::Yes | QMessageBox::No,
                                              QMessageBox::No);
    return answer == QMessageBox::Yes ? name : QString();
}

QString UserFilesFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation() may name a folder that does not exist, so the directory itself is checked
    // too.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}
