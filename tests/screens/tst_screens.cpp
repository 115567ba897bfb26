// The window as a user meets it on a 1280x800, a 1366x768 and a 1920x1080 screen, in English and
// in Dutch, with and without the groups that "-debug", "-cal" and the service mode add: every
// visible control can be reached (on the screen, or in an area that scrolls to it) and no
// button or field is lower than its text needs. Each page is drawn to
// screen-<size>-<language>-<groups>-<page>.png beside the test program.

#include "../language/languagebench.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLayoutItem>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <qcustomplot.h>

using namespace windowbench;
using namespace languagebench;

namespace {

struct Page {
    int menu;
    int controls;
    const char* entry; // the configuration entry that leads there
    const char* name;
};
const Page pages[] = {
    {MainWindow::MenuLive, MainWindow::ControlLiveDisplay, nullptr, "live"},
    {MainWindow::MenuConfiguration, MainWindow::ControlDisplays, "radioButtonDisplays", "displays"},
    {MainWindow::MenuConfiguration, MainWindow::ControlTimeSlots, "radioButtonTimeSlots", "timeslots"},
    {MainWindow::MenuConfiguration, MainWindow::ControlCircuitBreaker, "radioButtonCircuitBreaker", "circuitbreaker"},
    {MainWindow::MenuHistory, MainWindow::ControlHistory, nullptr, "history"},
    {MainWindow::MenuConfiguration, MainWindow::ControlCalibration, "radioButtonCalibration", "calibration"},
    {MainWindow::MenuConfiguration, MainWindow::ControlSystem, "radioButtonSystem", "system"},
    {MainWindow::MenuInformation, MainWindow::ControlInformation, nullptr, "information"},
    {MainWindow::MenuHome, MainWindow::ControlHome, nullptr, "home"},
};

// The inner parts of a composite widget are placed by the widget itself.
bool insideComposite(QWidget* w, QWidget* window)
{
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QCustomPlot*>(p))
            return true;
    return false;
}

bool isButtonOrField(QWidget* w)
{
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)
           || qobject_cast<QComboBox*>(w);
}

// Where w cannot be reached on a screen of this size, or is squeezed; empty if all is well.
QString fault(QWidget* w, QWidget* window, const QRect& screen)
{
    // Every widget between w and the window holds it whole; only a scroll area's content may
    // be larger than what it shows, as it scrolls.
    QScrollArea* area = nullptr;
    QWidget* child = w;
    for (QWidget* p = w->parentWidget(); p && p != window; child = p, p = p->parentWidget()) {
        auto* a = qobject_cast<QScrollArea*>(p->parentWidget());
        if (a && a->viewport() == p && a->widget() == child) {
            area = a;
            break;
        }
        if (!p->rect().contains(child->geometry()))
            return QStringLiteral("cut by %1").arg(p->objectName());
    }
    const QRect onScreen = screen & QRect(QPoint(0, 0), window->size());
    const QPoint at = (area ? area->viewport() : w)->mapTo(window, QPoint(0, 0));
    const QSize size = (area ? area->viewport() : w)->size();
    if (!onScreen.contains(QRect(at, size)))
        return QStringLiteral("%1 at %2,%3 off the screen").arg(area ? "in a scroll area" : "").arg(at.x()).arg(at.y());
    if (isButtonOrField(w)) {
        // A line of its text with a pixel or two of frame, or less if its layout asks for less.
        const int need = qMin(QWidgetItem(w).minimumSize().height(), w->fontMetrics().height() + 4);
        if (w->height() < need)
            return QStringLiteral("%1 px high, its text needs %2").arg(w->height()).arg(need);
    }
    return QString();
}

} // namespace

class tst_Screens : public QObject {
    Q_OBJECT

private slots:
    void everyControlReachable_data();
    void everyControlReachable();
};

void tst_Screens::everyControlReachable_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("allGroups");
    for (const QSize& size : {QSize(1280, 800), QSize(1366, 768), QSize(1920, 1080)})
        for (int language : {0, 1})
            for (bool allGroups : {false, true})
                QTest::addRow("%dx%d %s%s", size.width(), size.height(), language ? "Dutch" : "English",
                              allGroups ? " every group" : "")
                    << size << language << allGroups;
}

void tst_Screens::everyControlReachable()
{
    QFETCH(QSize, screen);
    QFETCH(int, language);
    QFETCH(bool, allGroups);
    Bench bench;
    restartWith(bench, QByteArray("[General]\nlanguage=") + QByteArray::number(language) + "\n");
    deliverLanguageChange();
    bench.unit().addPlausibleHistory();
    bench.connectUnit();
    if (allGroups) {
        for (QGroupBox* group : bench.window->findChildren<QGroupBox*>())
            group->setVisible(true);
        bench.w<QWidget>("pushButtonCmdDebug")->setVisible(true);
    }

    // As a window manager maximises it: the window is given the screen, or as much as it allows.
    MainWindow* window = bench.window.get();
    window->resize(screen);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect screenRect(QPoint(0, 0), screen);

    QStringList faults;
    if (window->width() > screen.width() || window->height() > screen.height())
        faults << QStringLiteral("window %1x%2").arg(window->width()).arg(window->height());
    const QString prefix = QStringLiteral("screen-%1x%2-%3%4-").arg(screen.width()).arg(screen.height())
                               .arg(language ? "dutch" : "english", allGroups ? "-allgroups" : "");
    for (const Page& page : pages) {
        bench.w<QStackedWidget>("stackedWidgetMenu")->setCurrentIndex(page.menu);
        if (page.entry)
            bench.w<QAbstractButton>(page.entry)->setChecked(true);
        bench.w<QStackedWidget>("stackedWidgetControls")->setCurrentIndex(page.controls);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QString file = QCoreApplication::applicationDirPath() + '/' + prefix + page.name + ".png";
        QVERIFY(window->grab(screenRect).save(file));

        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith("qt_") || !w->isVisibleTo(window)
                || insideComposite(w, window))
                continue;
            const QString f = fault(w, window, screenRect);
            if (!f.isEmpty())
                faults << QStringLiteral("%1 (%2): %3").arg(w->objectName(), page.name, f);
        }
    }
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

int main(int argc, char** argv)
{
    // A desktop at 100 % scaling, as the form was laid out for; the offscreen screen would say
    // 100 dots per inch and draw every text a size larger.
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    tst_Screens test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_screens.moc"
