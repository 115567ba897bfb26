// The history page: the day that the date picker shows, asked of the unit; printing and export.
#include "mainwindow/mainwindow.h"

#include "link/capplication.h"
#include "protocol/commands.h"

#include "ui_mainwindow.h"

void MainWindow::on_dateEditSampleDate_userDateChanged(const QDate& date)
{
    ui->customPlot->ClearGraph();
    ui->pushButtonExportGraph->setEnabled(false);
    // The form announces its date while the window is still being built, before the link exists.
    if (!Application || !Application->Connected())
        return;
    if (date == QDate::currentDate()) {
        Application->SendMsg(CmdGetSampleToDay, nullptr, 0, false);
        return;
    }
    const QByteArray name = SampleFileName::forDay(date);
    Application->SendMsg(CmdGetSampleFile, reinterpret_cast<const uint8_t*>(name.constData()), name.size(), false);
}

// ---- Still to come: the History button, printing and export.

void MainWindow::on_pushButtonHistory_clicked() {}
void MainWindow::on_pushButtonPrintGraph_clicked() {}
void MainWindow::renderPlot(QPrinter*) {}
void MainWindow::on_pushButtonExportGraph_clicked() {}
