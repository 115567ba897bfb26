// The window as a user meets it on a 1280x800, a 1366x768 and a 1920x1080 screen, in English and
// in Dutch, with and without the groups that "-debug", "-cal" and the service mode add: every
// visible control can be reached (on the screen, or in an area that scrolls to it) and no
// button or field is lower than its text needs. Each page is drawn to
// screen-<size>-<language>-<groups>-<page>.png beside the test program. The history date's
// calendar shows its six weeks whole, also at twice the scale.

#include "language/languagebench.h"
#include "screens/formpages.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLayoutItem>
#include <QLineEdit>
#include <QScrollArea>
#include <QPainter>
#include <QProcess>
#include <QStackedWidget>
#include <QStyleOptionSpinBox>
#include <QTableView>
#include <algorithm>
#include <qcustomplot.h>

using namespace windowbench;
using namespace languagebench;

namespace {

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
    void dropDownListAtTheCombo_data();
    void dropDownListAtTheCombo();
    void spinBoxArrows();
    void calendarShowsSixWeeks_data();
    void calendarShowsSixWeeks();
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
    for (const formpages::Page& page : formpages::pages) {
        formpages::show(bench, page);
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

void tst_Screens::dropDownListAtTheCombo_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("current");
    QTest::newRow("response") << "comboBoxResponse_1" << int(MainWindow::ControlDisplays) << 1;
    QTest::newRow("theater mode") << "comboBoxTheaterMode" << int(MainWindow::ControlDisplays) << 2;
    QTest::newRow("time slot") << "comboBoxSelectTimeSlot" << int(MainWindow::ControlTimeSlots) << 0;
    QTest::newRow("sanction") << "comboBoxSanction" << int(MainWindow::ControlCircuitBreaker) << 3;
}

// The open list of a combo box is a plain list of its items at the combo box, drawn with the
// window around it to dropdown-<combo>.png.
void tst_Screens::dropDownListAtTheCombo()
{
    QFETCH(QString, combo);
    QFETCH(int, page);
    QFETCH(int, current);
    Bench bench;
    bench.connectUnit();
    MainWindow* window = bench.window.get();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    bench.w<QStackedWidget>("stackedWidgetMenu")->setCurrentIndex(MainWindow::MenuConfiguration);
    bench.w<QStackedWidget>("stackedWidgetControls")->setCurrentIndex(page);
    auto* box = bench.w<QComboBox>(combo);
    // Within the test's screen, which is 800 x 600: the list is kept on the screen.
    window->resize(800, 600);
    bench.w<QScrollArea>("scrollAreaForm")->ensureWidgetVisible(box, 200, 200);
    QCoreApplication::processEvents();
    box->setCurrentIndex(current);
    box->showPopup();
    QWidget* popup = box->view()->window();
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QCoreApplication::processEvents();

    const QRect at(box->mapToGlobal(QPoint(0, 0)), box->size());
    const QRect list = popup->geometry();
    // The picture: the window around the combo box, the list where it opened.
    const QRect around = at.united(list).adjusted(-60, -40, 60, 40);
    QImage shot(around.size(), QImage::Format_ARGB32);
    {
        QPainter painter(&shot);
        painter.drawPixmap(0, 0, window->grab(QRect(window->mapFromGlobal(around.topLeft()), around.size())));
        painter.drawPixmap(list.topLeft() - around.topLeft(), popup->grab());
    }
    QVERIFY(shot.save(QCoreApplication::applicationDirPath() + "/dropdown-" + combo + ".png"));

    const QString where = QStringLiteral("combo %1,%2 %3x%4, list %5,%6 %7x%8").arg(at.x()).arg(at.y())
                              .arg(at.width()).arg(at.height()).arg(list.x()).arg(list.y()).arg(list.width())
                              .arg(list.height());
    // Below the combo box (or over it), as wide as it, no higher than its rows.
    QVERIFY2(list.left() >= at.left() - 2 && list.right() <= at.right() + 40 && list.top() >= at.top()
                 && list.top() <= at.bottom() + 3,
             qPrintable(where));
    QVERIFY2(list.width() >= at.width() * 3 / 4, qPrintable(where));
    const int rows = box->view()->sizeHintForRow(0) * box->count();
    QVERIFY2(list.height() >= rows && list.height() <= rows + 12, qPrintable(where));
    // Each item in order, whole, in the list.
    for (int i = 0; i < box->count(); ++i) {
        const QRect item = box->view()->visualRect(box->model()->index(i, 0));
        QVERIFY2(box->view()->viewport()->rect().contains(item), qPrintable(box->itemText(i) + ": " + where));
        if (i > 0)
            QVERIFY(item.top() > box->view()->visualRect(box->model()->index(i - 1, 0)).top());
    }
    box->hidePopup();
}

// The step buttons of a spin box show an arrow pointing up and one pointing down: a shape that
// narrows towards its tip, drawn to spinbox-arrows.png (the spin boxes of a display group, the
// microphone and a time slot, and a time slot's start time, four times their size).
void tst_Screens::spinBoxArrows()
{
    Bench bench;
    bench.connectUnit();
    MainWindow* window = bench.window.get();
    window->resize(1920, 1080);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    bench.w<QStackedWidget>("stackedWidgetMenu")->setCurrentIndex(MainWindow::MenuConfiguration);
    bench.w<QStackedWidget>("stackedWidgetControls")->setCurrentIndex(MainWindow::ControlDisplays);
    QCoreApplication::processEvents();

    QList<QImage> pictures;
    QStringList faults;
    const struct {
        const char* name;
        int page;
    } spins[] = {
        {"spinBoxGrYe_1", MainWindow::ControlDisplays},
        {"spinBoxMicrophoneCorrection", MainWindow::ControlDisplays},
        {"spinBoxReduction_1", MainWindow::ControlTimeSlots},
        {"timeEditor_1", MainWindow::ControlTimeSlots},
    };
    for (const auto& s : spins) {
        const char* name = s.name;
        auto* spin = bench.w<QAbstractSpinBox>(name);
        bench.w<QStackedWidget>("stackedWidgetControls")->setCurrentIndex(s.page);
        QCoreApplication::processEvents();
        const QImage image = spin->grab().toImage().scaled(spin->size() * 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        pictures << image;

        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        option.buttonSymbols = spin->buttonSymbols();
        option.frame = spin->hasFrame();
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        for (auto control : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
            const QRect button = spin->style()->subControlRect(QStyle::CC_SpinBox, &option, control, spin);
            if (button.width() < 8 || button.height() < 6)
                faults << QStringLiteral("%1: step button %2x%3").arg(name).arg(button.width()).arg(button.height());
            // The span of the drawn shape in each row of the button, top to bottom, clear of the
            // spin box's frame.
            const QImage part = spin->grab(button.adjusted(1, 1, -2, -1)).toImage();
            QVector<int> widths;
            for (int y = 0; y < part.height(); ++y) {
                int left = -1, right = -1;
                for (int x = 0; x < part.width(); ++x) {
                    if (qGray(part.pixel(x, y)) < 170) {
                        right = x;
                        if (left < 0)
                            left = x;
                    }
                }
                if (left >= 0 && right - left < part.width() - 2)
                    widths << right - left + 1;
            }
            if (control == QStyle::SC_SpinBoxDown)
                std::reverse(widths.begin(), widths.end());
            // From the tip down (up arrow) or up (down arrow) the shape widens over three rows.
            const QString shape = QStringLiteral("%1 %2: %3").arg(name, control == QStyle::SC_SpinBoxUp ? "up" : "down")
                                      .arg([&] { QStringList l; for (int w : widths) l << QString::number(w); return l.join(','); }());
            int widening = 0;
            for (int i = 1; i < widths.size(); ++i)
                widening += widths[i] > widths[i - 1];
            if (widths.size() < 3 || widening < 2 || widths.last() <= widths.first())
                faults << shape;
        }
    }
    int width = 0, height = 0;
    for (const QImage& p : pictures) {
        width += p.width() + 20;
        height = qMax(height, p.height());
    }
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int x = 0;
    for (const QImage& p : pictures) {
        painter.drawImage(x, 0, p);
        x += p.width() + 20;
    }
    painter.end();
    QVERIFY(sheet.save(QCoreApplication::applicationDirPath() + "/spinbox-arrows.png"));
    // The time-slot page around them, as on a full HD screen.
    QVERIFY(window->grab().save(QCoreApplication::applicationDirPath() + "/spinbox-arrows-timeslots.png"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

void tst_Screens::calendarShowsSixWeeks_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("scale");
    for (int scale : {1, 2})
        for (const QSize& size : {QSize(1280, 800), QSize(1366, 768), QSize(1920, 1080)})
            for (int language : {0, 1})
                QTest::addRow("%dx%d %s x%d", size.width(), size.height(), language ? "Dutch" : "English", scale)
                    << size << language << scale;
}

// The calendar that a click on the history date's arrow opens holds all six weeks of a month,
// the last one too; drawn to calendar-<size>-<language>-x<scale>.png.
void tst_Screens::calendarShowsSixWeeks()
{
    QFETCH(QSize, screen);
    QFETCH(int, language);
    QFETCH(int, scale);
    const QString file = QStringLiteral("%1/calendar-%2x%3-%4-x%5.png").arg(QCoreApplication::applicationDirPath())
                             .arg(screen.width()).arg(screen.height()).arg(language ? "dutch" : "english").arg(scale);
    // Qt takes its scale factor once, at start: another scale is a run of this case in a child,
    // which draws the picture on its way.
    if (qRound(qApp->devicePixelRatio()) != scale) {
        QFile::remove(file);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("-silent"),
                     QStringLiteral("%1:%2").arg(QTest::currentTestFunction(), QTest::currentDataTag())});
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        QVERIFY2(QFile::exists(file), output.constData());
        return;
    }

    Bench bench;
    restartWith(bench, QByteArray("[General]\nlanguage=") + QByteArray::number(language) + "\n");
    deliverLanguageChange();
    bench.connectUnit();
    MainWindow* window = bench.window.get();
    window->resize(screen);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    formpages::show(bench, formpages::named("history"));

    // The arrow is the field's right end.
    auto* picker = bench.w<QDateEdit>("dateEditSampleDate");
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 8, picker->height() / 2));
    QCalendarWidget* calendar = picker->calendarWidget();
    QWidget* popup = calendar->window();
    QVERIFY(popup != window);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    auto* view = calendar->findChild<QTableView*>();
    QVERIFY(view);
    QAbstractItemModel* days = view->model();
    const int lastWeek = days->rowCount() - 1;

    // The latest month in the picker's range whose own days reach the sixth week.
    for (QDate month = picker->maximumDate(); month >= picker->minimumDate(); month = month.addMonths(-1)) {
        calendar->setCurrentPage(month.year(), month.month());
        if (days->index(lastWeek, 0).data().toInt() > 20)
            break;
    }
    QCoreApplication::processEvents();
    QVERIFY(popup->grab().save(file));

    const QWidget* viewport = view->viewport();
    const QRect port(viewport->mapTo(popup, QPoint(0, 0)), viewport->size());
    QVERIFY2(popup->rect().contains(port), qPrintable(QStringLiteral("days at %1,%2 %3x%4 in a calendar of %5x%6")
                                                          .arg(port.x()).arg(port.y()).arg(port.width())
                                                          .arg(port.height()).arg(popup->width()).arg(popup->height())));
    for (int column = 0; column < days->columnCount(); ++column) {
        const QModelIndex day = days->index(lastWeek, column);
        const QRect cell = view->visualRect(day);
        QVERIFY2(viewport->rect().contains(cell),
                 qPrintable(QStringLiteral("day %1 at %2,%3 %4x%5, the calendar shows %6x%7 of its days")
                                .arg(day.data().toString()).arg(cell.x()).arg(cell.y()).arg(cell.width())
                                .arg(cell.height()).arg(viewport->width()).arg(viewport->height())));
    }
    popup->hide();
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
