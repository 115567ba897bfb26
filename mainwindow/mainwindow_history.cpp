// The history page: the day that the date picker shows, asked of the unit; printing and export.
#include "mainwindow/mainwindow.h"

#include "link/capplication.h"
#include "mainwindow/savefilename.h"
#include "protocol/commands.h"

#include "ui_mainwindow.h"

#include <QDir>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>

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

void MainWindow::on_pushButtonHistory_clicked()
{
    on_dateEditSampleDate_userDateChanged(ui->dateEditSampleDate->date());
}

void MainWindow::on_pushButtonPrintGraph_clicked()
{
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &MainWindow::renderPlot);
    preview.exec();
}

void MainWindow::renderPlot(QPrinter* printer)
{
    // Set on every page request: the preview's page settings must not change the printout.
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Landscape);

    QSoundPressureGraph* plot = ui->customPlot;
    QCPPainter painter(printer);
    const int pageWidth = printer->pageRect(QPrinter::DevicePixel).toRect().width();
    int plotWidth = plot->viewport().width();
    const int plotHeight = plot->viewport().height();

    // On screen the check boxes serve as the legend; on paper the graph names must be there.
    plot->legend->setVisible(true);
    // A legend wider than the plot on screen would run off the paper at the left, taking graph
    // names with it: the plot is then drawn as wide as the legend needs, still page wide.
    const QMargins inset = plot->axisRect()->insetLayout()->margins();
    const int legendWidth = plot->legend->minimumOuterSizeHint().width() + inset.left() + inset.right();
    plotWidth += qMax(0, legendWidth - plot->axisRect()->width());
    const double scale = double(pageWidth) / plotWidth;

    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    painter.setMode(QCPPainter::pmNonCosmetic);
    // The plot fills the printable width, in its proportions on screen unless widened above.
    painter.scale(scale, scale);

    plot->toPainter(&painter, plotWidth, plotHeight);
    plot->legend->setVisible(false);
}

void MainWindow::on_pushButtonExportGraph_clicked()
{
    // The day the graph holds, not the one the picker shows.
    const QString date = ui->customPlot->Date().toString(QStringLiteral("ddMMyy"));
    const QString suggested = "NLMK7-[" + ui->lineEditSerialNumber->text() + "-" + date + "]";
    const QString fileName = AskSaveFileName(this, tr("Save file"), suggested,
                                             tr("Comma separated values") + " *.csv", QStringLiteral("csv"));
    if (fileName.isEmpty())
        return;
    // Otherwise the user would take a file that was never written for the export.
    if (!ui->customPlot->ExportGraphDataToCSV(fileName))
        QMessageBox::warning(this, tr("Export"),
                             tr("The file %1 could not be written.").arg(QDir::toNativeSeparators(fileName)),
                             QMessageBox::Ok, QMessageBox::NoButton);
}
