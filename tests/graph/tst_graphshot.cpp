// A full example day drawn as it is printed (legend shown) to graph-fullday.png beside this test's
// executable, for a person to look at.

#include "graph/qsoundpressuregraph.h"
#include "graph/graphrecords.h"
#include "sim/simhistory.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

using namespace graphtest;

class TestGraphShot : public QObject {
    Q_OBJECT

private slots:
    void fullDay();
};

void TestGraphShot::fullDay()
{
    QSoundPressureGraph plot;
    plot.resize(1300, 550);
    plot.show();

    // Limits of the three displays: their yellow/red thresholds.
    std::array<uint8_t, K7paramSize> params{};
    const uint8_t limits[3] = {85, 80, 90};
    for (int d = 0; d < 3; ++d)
        K7param::setYellowRed(params.data(), d, limits[d]);

    const QDate day(2022, 3, 8);
    plot.ClearGraph();
    const LegendGroup leqMinutes = {0, 5, 255}, leqSeconds = {1, 30, 254}, slow = {0, 0, 16};
    plot.SetLegend(legendRecord({leqMinutes, leqSeconds, slow}, day.year(), day.month(), day.day()).data());
    for (int hour = 0; hour < 24; ++hour)
        plot.SetSamples(sim::plausibleHour(day, hour, params.data()).data());
    plot.replot();

    // As the print does it: legend on, drawn onto a painter, legend off again.
    QImage image(plot.viewport().size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QCPPainter painter(&image);
        painter.setMode(QCPPainter::pmVectorized);
        painter.setMode(QCPPainter::pmNoCaching);
        painter.setMode(QCPPainter::pmNonCosmetic);
        plot.legend->setVisible(true);
        plot.toPainter(&painter, plot.viewport().width(), plot.viewport().height());
        plot.legend->setVisible(false);
    }
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath("graph-fullday.png");
    QVERIFY(image.save(file));
    qInfo("%s", qPrintable(file));

    // Every series' colour is on the picture, in the plot or in the legend.
    const QRgb colours[] = {0xBD0202, 0x089E00, 0x00089E, 0xFFAAAA, 0xBB00BB};
    for (QRgb colour : colours) {
        int near = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                near += qAbs(qRed(p) - qRed(colour)) < 24 && qAbs(qGreen(p) - qGreen(colour)) < 24
                        && qAbs(qBlue(p) - qBlue(colour)) < 24;
            }
        QVERIFY2(near > 200, qPrintable(QString::number(colour, 16) + ": " + QString::number(near)));
    }
    QVERIFY(!plot.legend->visible());
}

int main(int argc, char** argv)
{
    qputenv("LC_ALL", "C");
    QApplication app(argc, argv);
    TestGraphShot test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_graphshot.moc"
