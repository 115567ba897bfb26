// The history page against the simulated unit: the day asked of the unit, the History button,
// the graph a transfer fills, the export with its suggested name, its file and its failure, and
// the printed page (a PDF and a picture of it, kept beside the test for a person to look at).

#include "support/windowbench.h"

#include "graph/qsoundpressuregraph.h"
#include "protocol/commands.h"
#include "support/boxanswerer.h"
#include "support/filedialoganswerer.h"
#include "widgets/checkboxst.h"

#include <QDateEdit>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace windowbench;

namespace {

const QDate March8(2022, 3, 8);

QString titleOf(QSoundPressureGraph* plot)
{
    auto* title = qobject_cast<QCPTextElement*>(plot->plotLayout()->element(0, 0));
    return title ? title->text() : QString();
}

// Hour 10 of a day: levels that change with the minute, a limit per display.
sim::AppUnit::SamplesRecord hourTen()
{
    sim::AppUnit::SamplesRecord r{};
    GraphSamplesData::setHour(r.data(), 10);
    for (int m = 0; m < GraphSamplesData::Minutes; ++m) {
        GraphSamplesData::setLevel(r.data(), GraphSamplesData::Display1, m, uint8_t(60 + m));
        GraphSamplesData::setLevel(r.data(), GraphSamplesData::Display2, m, uint8_t(50 + m / 2));
        GraphSamplesData::setLevel(r.data(), GraphSamplesData::Display3, m, 75);
        GraphSamplesData::setLevel(r.data(), GraphSamplesData::AverageA, m, uint8_t(70 + m % 5));
        GraphSamplesData::setLevel(r.data(), GraphSamplesData::AverageC, m, uint8_t(80 + m % 3));
    }
    GraphSamplesData::setLimit(r.data(), 0, 90);
    GraphSamplesData::setLimit(r.data(), 1, 95);
    GraphSamplesData::setLimit(r.data(), 2, 100);
    return r;
}

// The export line of minute m of hour 10, as the file must hold it.
QByteArray hourTenLine(int m)
{
    return QStringLiteral("10:%1:00;%2;90;%3;95;75;100;%4;%5\n")
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(60 + m)
        .arg(50 + m / 2)
        .arg(70 + m % 5)
        .arg(80 + m % 3)
        .toLatin1();
}

// The history requests the unit has received, as "command:payload".
QStringList historyRequests(const sim::AppUnit& unit)
{
    QStringList out;
    for (const auto& r : unit.requests())
        if (r.command == CmdGetSampleFile || r.command == CmdGetSampleToDay)
            out << QStringLiteral("%1:%2").arg(r.command).arg(
                QString::fromLatin1(reinterpret_cast<const char*>(r.payload.data()), int(r.payload.size())));
    return out;
}

// Closes the print preview once it has built its page, after noting what it showed.
class PreviewWatch : public QObject {
public:
    PreviewWatch(QSoundPressureGraph* plot)
        : plot_(plot)
    {
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, &PreviewWatch::poll);
        timer_.start();
    }
    int opened = 0;
    int pages = -1;
    QPageSize::PageSizeId size = QPageSize::Custom;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool legendOnScreen = true;

private:
    void poll()
    {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        ++opened;
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        pages = preview ? preview->pageCount() : -1;
        size = dialog->printer()->pageLayout().pageSize().id();
        orientation = dialog->printer()->pageLayout().orientation();
        legendOnScreen = plot_->legend->visible();
        dialog->reject();
    }
    QSoundPressureGraph* plot_;
    QTimer timer_;
};

// Runs a tool to its end; false if it failed. out gets what it printed.
bool run(const QString& program, const QStringList& args, QString* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    return true;
}

} // namespace

class tst_HistoryActions : public QObject {
    Q_OBJECT

private:
    // The unit holds the day; the window asks for it and the transfer runs to its end.
    void loadDay(Bench& bench, const QDate& day)
    {
        QVERIFY(QMetaObject::invokeMethod(bench.window.get(), "on_dateEditSampleDate_userDateChanged",
                                          Q_ARG(QDate, day)));
        bench.drain(10);
    }
    // A connected unit whose 8 March 2022, hour 10 only, the graph shows.
    void showMarch8(Bench& bench)
    {
        bench.unit().addDay(March8, {hourTen()});
        bench.connectUnit();
        loadDay(bench, March8);
    }
    QSoundPressureGraph* plot(Bench& bench) { return bench.w<QSoundPressureGraph>("customPlot"); }
    QPushButton* exportButton(Bench& bench) { return bench.w<QPushButton>("pushButtonExportGraph"); }
    void verifyCleared(Bench& bench)
    {
        QCOMPARE(titleOf(plot(bench)), QStringLiteral("No data found"));
        QCOMPARE(plot(bench)->graph(0)->name(), QStringLiteral("Display 1"));
        QCOMPARE(plot(bench)->graph(0)->dataCount(), QSoundPressureGraph::Minutes);
        QCOMPARE(plot(bench)->graph(0)->data()->at(600)->value, 0.0);
        QCOMPARE(bench.w<checkBoxST>("checkBoxGraphDisplay1")->text(), QStringLiteral("Display 1 - ???"));
        QVERIFY(!exportButton(bench)->isEnabled());
    }

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void request_data();
    void request();
    void noUnit();
    void historyButtonAsksAgain();
    void exportName_data();
    void exportName();
    void exportFile();
    void exportFails();
    void exportSuffix_data();
    void exportSuffix();
    void printToPdf();
    void printPreview();
};

void tst_HistoryActions::request_data()
{
    QTest::addColumn<int>("daysBack");     // picked in the date picker; -1: 8 March 2022
    QTest::addColumn<QString>("expected");
    const QDate yesterday = QDate::currentDate().addDays(-1);
    QTest::newRow("today") << 0 << QStringLiteral("206:");
    QTest::newRow("yesterday") << 1 << "205:Samples_" + yesterday.toString("ddMMyy") + ".spl";
    // Out of the picker's year; the language switch asks for a shown day the same way.
    QTest::newRow("8 March 2022") << -1 << QStringLiteral("205:Samples_080322.spl");
}

void tst_HistoryActions::request()
{
    QFETCH(int, daysBack);
    QFETCH(QString, expected);
    Bench bench;
    bench.connectUnit();
    auto* picker = bench.w<QDateEdit>("dateEditSampleDate");
    // From another day, so picking today is a change.
    picker->setDate(QDate::currentDate().addDays(daysBack == 1 ? -2 : -1));
    bench.drain(10);
    bench.unit().clearRequests();

    if (daysBack >= 0)
        picker->setDate(QDate::currentDate().addDays(-daysBack));
    else
        QVERIFY(QMetaObject::invokeMethod(bench.window.get(), "on_dateEditSampleDate_userDateChanged",
                                          Q_ARG(QDate, March8)));
    verifyCleared(bench);
    bench.drain(10);

    // The payload exactly: the name without a terminating zero.
    QCOMPARE(historyRequests(bench.unit()), QStringList{expected});
    // The unit holds no such day and answers with an error code only: nothing changes.
    verifyCleared(bench);
}

void tst_HistoryActions::noUnit()
{
    Bench bench;
    bench.unit().addDay(QDate::currentDate(), {hourTen()});
    bench.connectUnit();
    bench.w<QPushButton>("pushButtonHistory")->click();
    bench.drain(10);
    QVERIFY(exportButton(bench)->isEnabled());
    bench.device.unplug();
    QVERIFY(k7test::tickUntil(bench.app(), [&] { return !bench.app()->Connected(); }, 5));
    bench.unit().clearRequests();

    bench.w<QPushButton>("pushButtonHistory")->click();
    bench.tick(10);
    verifyCleared(bench);
    // Nothing was queued for later either: the unit, back again, is asked for nothing of it.
    bench.connectUnit();
    QVERIFY(historyRequests(bench.unit()).isEmpty());
    verifyCleared(bench);
}

void tst_HistoryActions::historyButtonAsksAgain()
{
    Bench bench;
    const QDate today = QDate::currentDate();
    bench.unit().addDay(today, {hourTen()});
    bench.connectUnit();
    bench.unit().clearRequests();
    auto* history = bench.w<QPushButton>("pushButtonHistory");

    QStringList asked;
    for (int round = 1; round <= 2; ++round) {
        history->click();
        verifyCleared(bench);
        bench.drain(10);
        asked << QStringLiteral("206:");
        QCOMPARE(historyRequests(bench.unit()), asked);

        // The transfer: the day in the title, hour 10 in the graphs, the export open again.
        QCOMPARE(titleOf(plot(bench)), today.toString(QStringLiteral("dddd, d MMMM yyyy")));
        QCOMPARE(plot(bench)->Date(), today);
        QCOMPARE(plot(bench)->graph(0)->data()->at(605)->value, 65.0);
        QCOMPARE(plot(bench)->graph(1)->data()->at(605)->value, 90.0);
        QCOMPARE(plot(bench)->graph(7)->data()->at(659)->value, 82.0);
        QCOMPARE(plot(bench)->graph(0)->data()->at(540)->value, 0.0);
        QVERIFY(exportButton(bench)->isEnabled());
        QVERIFY(!bench.w<checkBoxST>("checkBoxGraphDisplay1")->text().contains("???"));
    }
}

void tst_HistoryActions::exportName_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("name");
    QTest::newRow("serial 1234") << "1234" << "NLMK7-[1234-080322]";
    QTest::newRow("no serial") << "" << "NLMK7-[-080322]";
}

void tst_HistoryActions::exportName()
{
    QFETCH(QString, serial);
    QFETCH(QString, name);
    Bench bench;
    showMarch8(bench);
    bench.w<QLineEdit>("lineEditSerialNumber")->setText(serial);
    // The picker shows another day; the name follows the graph.
    QCOMPARE(bench.w<QDateEdit>("dateEditSampleDate")->date(), QDate::currentDate());
    QCOMPARE(plot(bench)->Date(), March8);

    k7test::FileDialogAnswerer dialogs;
    k7test::BoxAnswerer boxes;
    k7test::LogCapture log;
    exportButton(bench)->click(); // cancelled
    QCOMPARE(dialogs.count(), 1);
    const auto& d = dialogs.dialogs()[0];
    QCOMPARE(d.caption, QStringLiteral("Save file"));
    QCOMPARE(d.nameFilters, QStringList{"Comma separated values *.csv"});
    QCOMPARE(d.acceptMode, QFileDialog::AcceptSave);
    QCOMPARE(d.selected.size(), 1);
    QCOMPARE(QFileInfo(d.selected[0]).fileName(), name);

    // Cancelled: nothing written, nothing said.
    QCOMPARE(boxes.count(), 0);
    QVERIFY(log.lines().filter("ExportGraphDataToCSV").isEmpty());
    QVERIFY(!QFile::exists(QDir(d.directory).filePath(name)));
}

void tst_HistoryActions::exportFile()
{
    Bench bench;
    showMarch8(bench);
    const QString path = m_dir.filePath("day.csv");

    k7test::FileDialogAnswerer dialogs;
    k7test::BoxAnswerer boxes;
    k7test::LogCapture log;
    dialogs.answerNextWith(path);
    exportButton(bench)->click();
    QCOMPARE(boxes.count(), 0);
    QVERIFY(log.contains("Debug: customPlot->ExportGraphDataToCSV-> filename: " + path));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(!text.contains('\r'));
    QVERIFY(text.endsWith('\n'));
    const QList<QByteArray> lines = text.split('\n').mid(0, text.count('\n'));
    QCOMPARE(lines.size(), QSoundPressureGraph::Minutes);
    QCOMPARE(lines.first(), QByteArray("00:00:00;0;0;0;0;0;0;0;0"));
    QCOMPARE(lines[599], QByteArray("09:59:00;0;0;0;0;0;0;0;0"));
    for (int m = 0; m < 60; ++m)
        QCOMPARE(lines[600 + m] + '\n', hourTenLine(m));
    QCOMPARE(lines[660], QByteArray("11:00:00;0;0;0;0;0;0;0;0"));
    QCOMPARE(lines.last(), QByteArray("23:59:00;0;0;0;0;0;0;0;0"));
}

void tst_HistoryActions::exportFails()
{
    Bench bench;
    showMarch8(bench);
    const QString path = m_dir.filePath("no such folder/day.csv");

    k7test::FileDialogAnswerer dialogs;
    k7test::BoxAnswerer boxes;
    k7test::LogCapture log;
    dialogs.answerNextWith(path);
    exportButton(bench)->click();
    QCOMPARE(dialogs.count(), 1);
    QVERIFY(log.contains("Debug: customPlot->ExportGraphDataToCSV-> write failed!"));
    // The name as the dialog gave it, in a folder that does not exist either.
    const QStringList tried = log.lines().filter("ExportGraphDataToCSV-> filename: ");
    QCOMPARE(tried.size(), 1);
    const QString name = tried[0].section("filename: ", 1);
    QVERIFY(name.endsWith("no such folder/day.csv"));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.boxes()[0].title, QStringLiteral("Export"));
    QCOMPARE(boxes.boxes()[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes.boxes()[0].text, "The file " + QDir::toNativeSeparators(name) + " could not be written.");
    QVERIFY(!QFile::exists(name));
    QVERIFY(!QFile::exists(path));
    QVERIFY(exportButton(bench)->isEnabled());
}

void tst_HistoryActions::printToPdf()
{
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    QVERIFY2(!pdftoppm.isEmpty() && !pdfinfo.isEmpty() && !pdftotext.isEmpty(),
             "poppler-utils is missing (tools/setup.sh installs it)");

    Bench bench;
    bench.unit().addPlausibleDay(March8, 24);
    bench.connectUnit();
    // The window at the form's size, as the program opens it.
    bench.window->show();
    bench.w<QPushButton>("pushButtonHistory")->click();
    loadDay(bench, March8);
    QVERIFY(!plot(bench)->legend->visible());

    const QString dir = QCoreApplication::applicationDirPath();
    const QString pdf = dir + "/history-print.pdf";
    const QString png = dir + "/history-print";
    QFile::remove(pdf);
    QFile::remove(png + ".png");
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Whatever the page settings were, the page is A4 landscape.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    QVERIFY(QMetaObject::invokeMethod(bench.window.get(), "renderPlot", Q_ARG(QPrinter*, &printer)));
    QVERIFY(!plot(bench)->legend->visible());

    QString info;
    QVERIFY(run(pdfinfo, {pdf}, &info));
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
    const QRegularExpressionMatch size =
        QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts \\(A4\\)").match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    QCOMPARE(qRound(size.captured(1).toDouble()), 842);
    QCOMPARE(qRound(size.captured(2).toDouble()), 595);

    // The title and the legend with all eight graph names, each an entry of its own, are on the
    // page: a legend running off the paper would cut or lose some.
    QString text;
    QVERIFY(run(pdftotext, {"-layout", pdf, "-"}, &text));
    const QStringList entries = text.split(QRegularExpression("\\s{2,}|\\n"), Qt::SkipEmptyParts);
    QVERIFY2(entries.contains(titleOf(plot(bench))), qPrintable(text));
    QStringList names;
    for (int g = 0; g < 8; ++g)
        names << plot(bench)->graph(g)->name();
    QCOMPARE(names.filter("Limit - ").size(), 3); // the unit's legend texts, not the cleared ones
    for (const QString& name : names)
        QVERIFY2(entries.count(name.trimmed()) >= names.count(name), qPrintable(name + "\n" + text));

    QVERIFY(run(pdftoppm, {"-png", "-r", "60", "-singlefile", pdf, png}));
    QImage page(png + ".png");
    QVERIFY(!page.isNull());
    QVERIFY(page.width() > page.height());
    QVERIFY(qAbs(double(page.width()) / page.height() - 297.0 / 210.0) < 0.01);
    // Not blank: a good part of the page is drawn, and display 1's red is among it.
    int drawn = 0;
    int red = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            drawn += c != Qt::white;
            red += qAbs(c.red() - 0xBD) < 30 && c.green() < 60 && c.blue() < 60;
        }
    QVERIFY2(drawn > page.width() * page.height() / 4, qPrintable(QString::number(drawn)));
    QVERIFY2(red > 100, qPrintable(QString::number(red)));
}

void tst_HistoryActions::printPreview()
{
    Bench bench;
    bench.connectUnit();
    bench.window->resize(1280, 800);
    bench.window->show();
    bench.w<QPushButton>("pushButtonHistory")->click();
    bench.drain(10);

    PreviewWatch preview(plot(bench));
    bench.w<QPushButton>("pushButtonPrintGraph")->click();
    QCOMPARE(preview.opened, 1);
    QCOMPARE(preview.pages, 1);
    QCOMPARE(preview.size, QPageSize::A4);
    QCOMPARE(preview.orientation, QPageLayout::Landscape);
    QVERIFY(!preview.legendOnScreen);
    QVERIFY(!plot(bench)->legend->visible());
}

QTEST_MAIN(tst_HistoryActions)

void tst_HistoryActions::exportSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("no suffix") << "day" << "day.csv";
    QTest::newRow("its suffix") << "day.csv" << "day.csv";
    QTest::newRow("another suffix") << "day.txt" << "day.txt";
}

// A name typed without a suffix is written as a .csv file.
void tst_HistoryActions::exportSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    Bench bench;
    showMarch8(bench);
    QTemporaryDir dir;
    k7test::FileDialogAnswerer dialogs;
    k7test::BoxAnswerer boxes;
    dialogs.answerNextWith(dir.filePath(typed));
    exportButton(bench)->click();
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList(written));
    QFile file(dir.filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count('\n'), QSoundPressureGraph::Minutes);
}

#include "tst_historyactions.moc"
