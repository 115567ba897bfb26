// The settings backup file: both records to a file, the parameter record back from one.
#include "mainwindow/mainwindow.h"

// ---- Still to come: backup and restore.

void MainWindow::on_pushButtonLoadSettings_clicked() {}
void MainWindow::on_pushButtonSaveSettings_clicked() {}
