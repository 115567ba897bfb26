// Pictures of the window, one per page of both stacks, at the design size and on a 1280 x 800
// screen, written as form-<size>-<stack>-<index>-<page>.png beside this test's executable for a
// person to look at; form-<size>-allgroups-... show the pages that "-debug" and "-cal" fill with
// further groups. At the design size nothing of a page may be squeezed or cut off.

#include "ui_mainwindow.h"

#include <QDir>
#include <QFontInfo>
#include <QLayoutItem>
#include <QMainWindow>
#include <QtTest>

namespace {

// The menu page that the main window shows with each controls page, and the configuration
// entry that leads there.
struct ControlsPage {
    int menu;
    const char* entry;
};
const ControlsPage controlsPages[] = {
    {1, nullptr}, {0, "radioButtonDisplays"}, {0, "radioButtonTimeSlots"},
    {0, "radioButtonCircuitBreaker"}, {4, nullptr}, {0, "radioButtonCalibration"},
    {0, "radioButtonSystem"}, {2, nullptr}, {3, nullptr},
};
// And the controls page shown with each menu page.
const int controlsOfMenu[] = {1, 0, 7, 8, 4};

// Widgets of what is shown that are cut by their parent or squeezed below what they need.
QStringList damaged(QWidget* window, const QList<QWidget*>& roots)
{
    QStringList found;
    for (QWidget* root : roots) {
        const auto widgets = root->findChildren<QWidget*>();
        for (QWidget* w : widgets) {
            if (!w->isVisibleTo(window) || w->objectName().startsWith("qt_"))
                continue;
            QWidget* parent = w->parentWidget();
            if (qobject_cast<QAbstractScrollArea*>(parent) || !w->parentWidget()->layout())
                continue; // inner parts of a composite widget, placed by the widget itself
            // The least its layout means to give it, as the layout itself reckons it.
            const QSize need = QWidgetItem(w).minimumSize();
            if (!parent->rect().contains(w->geometry()))
                found << w->objectName() + " cut by " + parent->objectName();
            else if (w->width() < need.width() || w->height() < need.height())
                found << QString("%1 %2x%3 < %4x%5").arg(w->objectName()).arg(w->width()).arg(w->height())
                             .arg(need.width()).arg(need.height());
        }
    }
    return found;
}

} // namespace

class TestFormShots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pages_data();
    void pages();
};

void TestFormShots::initTestCase()
{
    // The form asks for Arial; its metric twin must stand in, or the pictures mean nothing.
    QFont arial("Arial", 10);
    QCOMPARE(QFontInfo(arial).family(), QString("Liberation Sans"));
    arial.setBold(true);
    QVERIFY(QFontInfo(arial).bold());
}

void TestFormShots::pages_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("allGroups");
    QTest::newRow("1420x1207") << QSize(1420, 1207) << false;
    QTest::newRow("1420x1207 -debug -cal") << QSize(1420, 1207) << true;
    QTest::newRow("1280x800") << QSize(1280, 800) << false;
    QTest::newRow("1280x800 -debug -cal") << QSize(1280, 800) << true;
}

void TestFormShots::pages()
{
    QFETCH(QSize, size);
    QFETCH(bool, allGroups);
    const bool designSize = size == QSize(1420, 1207);
    QMainWindow window;
    Ui_MainWindow ui;
    ui.setupUi(&window);
    // The groups that only "-debug" and "-cal" show, hidden as the main window hides them
    // without the switches.
    if (!allGroups) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 ui.groupBoxNetwork, ui.groupBoxLanguage, ui.pushButtonCmdDebug, ui.groupBox_2,
                 ui.groupBoxDeleteSamples, ui.groupBoxSerialNumber, ui.groupBoxPreAmp, ui.groupBoxMicEq})
            w->hide();
    }
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A window larger than the screen is cut at the screen's edge.
    const QRect screen(QPoint(0, 0), size);
    if (window.size() != size)
        qInfo("window at %dx%d needs %dx%d", size.width(), size.height(), window.width(), window.height());

    const QDir dir(QCoreApplication::applicationDirPath());
    const QString prefix = QString("form-%1x%2%3").arg(size.width()).arg(size.height())
                               .arg(allGroups ? "-allgroups" : "");
    auto shoot = [&](const QString& stack, int index, QWidget* page) {
        QCoreApplication::processEvents();
        const QString file = dir.filePath(
            QString("%1-%2-%3-%4.png").arg(prefix, stack).arg(index).arg(page->objectName()));
        QVERIFY(window.grab(screen).save(file));
        qInfo("%s", qPrintable(file));
        const QStringList bad = damaged(&window, {ui.stackedWidgetMenu->currentWidget(),
                                                 ui.stackedWidgetControls->currentWidget(),
                                                 ui.frameLogo, ui.frameBorderBottom});
        // A page that asks for more than the stack may ever give is squeezed by its own content.
        QWidget* controls = ui.stackedWidgetControls->currentWidget();
        const QSize need = controls->minimumSizeHint();
        const QSize room(ui.stackedWidgetControls->width(), ui.stackedWidgetControls->maximumHeight());
        const bool overfull = need.width() > room.width() || need.height() > room.height();
        if (overfull && allGroups)
            qWarning("%s needs %dx%d, the stack gives %dx%d: %s", qPrintable(controls->objectName()),
                     need.width(), need.height(), room.width(), room.height(), qPrintable(bad.join("; ")));
        else if (designSize)
            QVERIFY2(!overfull && bad.isEmpty(), qPrintable(bad.join("; ")));
        else if (!bad.isEmpty())
            qInfo("  squeezed: %s", qPrintable(bad.join("; ")));
    };

    for (int i = 0; i < ui.stackedWidgetControls->count(); ++i) {
        // The switches only add groups to the calibration and system pages.
        if (allGroups && i != 5 && i != 6)
            continue;
        const ControlsPage& p = controlsPages[i];
        ui.stackedWidgetMenu->setCurrentIndex(p.menu);
        if (p.entry)
            window.findChild<QAbstractButton*>(p.entry)->setChecked(true);
        ui.stackedWidgetControls->setCurrentIndex(i);
        shoot("controls", i, ui.stackedWidgetControls->currentWidget());
    }
    ui.radioButtonDisplays->setChecked(true);
    for (int i = 0; i < ui.stackedWidgetMenu->count() && !allGroups; ++i) {
        ui.stackedWidgetMenu->setCurrentIndex(i);
        ui.stackedWidgetControls->setCurrentIndex(controlsOfMenu[i]);
        shoot("menu", i, ui.stackedWidgetMenu->currentWidget());
    }
    // At the design size everything but a strip of the grey borders is on the screen; a smaller
    // screen shows the top left part of the window.
    if (designSize) {
        const QRect centre(ui.frameCenter->mapTo(&window, QPoint(0, 0)), ui.frameCenter->size());
        QVERIFY(screen.contains(centre));
        QVERIFY(window.height() <= size.height());
    }
}

int main(int argc, char** argv)
{
    // Dates in the pictures read the same on every machine.
    qputenv("LC_ALL", "C");
    // A desktop at 100 % scaling, as the form was laid out for; the offscreen screen would say
    // 100 dots per inch and draw every text a size larger.
    qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    TestFormShots test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_formshots.moc"
