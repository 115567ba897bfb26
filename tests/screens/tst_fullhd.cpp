// The window maximised on a 1920x1080 screen under a window manager: with the groups every user
// sees, no page needs a scroll bar, so none hides the connection lamp or shifts the form
// sideways when it is chosen. Each page is drawn to fullhd-<language>-<page>.png beside the test
// program.

#include "language/languagebench.h"
#include "screens/formpages.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace windowbench;
using namespace languagebench;

class tst_FullHd : public QObject {
    Q_OBJECT

private slots:
    void everyPageWhole_data();
    void everyPageWhole();
};

void tst_FullHd::everyPageWhole_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("English") << 0;
    QTest::newRow("Dutch") << 1;
}

void tst_FullHd::everyPageWhole()
{
    QFETCH(int, language);
    Bench bench;
    restartWith(bench, QByteArray("[General]\nlanguage=") + QByteArray::number(language) + "\n");
    deliverLanguageChange();
    bench.unit().addPlausibleHistory();
    bench.connectUnit();
    // What openbox gives a maximised window on a 1920x1080 screen: all but its title bar.
    MainWindow* window = bench.window.get();
    window->resize(1920, 1061);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), QSize(1920, 1061));
    auto* area = bench.w<QScrollArea>("scrollAreaForm");

    QStringList faults;
    for (const formpages::Page& page : formpages::pages) {
        formpages::show(bench, page);
        QVERIFY(window->grab().save(QCoreApplication::applicationDirPath()
                                    + QStringLiteral("/fullhd-%1-%2.png").arg(language ? "dutch" : "english", page.name)));
        const QSize need = area->widget()->minimumSizeHint();
        if (area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible())
            faults << QStringLiteral("%1: the form needs %2x%3, the window shows %4x%5").arg(page.name)
                          .arg(need.width()).arg(need.height()).arg(area->viewport()->width())
                          .arg(area->viewport()->height());
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

int main(int argc, char** argv)
{
    // The dots per inch an X server reports by default, as Xvfb does: texts a little larger
    // than at 96.
    qputenv("QT_FONT_DPI", "100");
    QApplication app(argc, argv);
    tst_FullHd test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_fullhd.moc"
