// The form as a user looks at it: every control that Tab stops at shows that it has the keyboard
// focus plainly, a slider's handle stays under the press that gives it the focus, a disabled button
// looks disabled, and the open list of a combo box keeps its 1-px border.

#include "ui_mainwindow.h"

#include "screens/formpages.h"
#include "support/windowbench.h"

#include "commitwidgets/commitpage.h"
#include "commitwidgets/sliderhandle.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QImage>
#include <QMap>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QWindow>
#include <QtTest>

#include <cmath>

namespace {

struct Form {
    QMainWindow window;
    Ui_MainWindow ui;
    Form()
    {
        ui.setupUi(&window);
        window.resize(1920, 1061);
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

// Brings the pages that hold the widget to the front, as the user's clicks do.
void bringToFront(QWidget* w)
{
    for (QWidget* p = w; p && p->parentWidget(); p = p->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget()))
            stack->setCurrentWidget(p);
    // Laid out as shown, so both pictures are of the same size.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QImage picture(QWidget* w) { return w->grab().toImage(); }

// At least a line across the control differs: a frame's side, a text cursor, a greyed caption.
bool visiblyDiffer(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        qFatal("pictures of %dx%d and %dx%d", a.width(), a.height(), b.width(), b.height());
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing >= qMin(a.width(), a.height());
}

// WCAG's relative luminance of an sRGB colour.
double luminance(QRgb c)
{
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double contrastRatio(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The pixels that change between the two pictures with a contrast of 3:1 or more.
int pixelsInContrast(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        qFatal("pictures of %dx%d and %dx%d", a.width(), a.height(), b.width(), b.height());
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += contrastRatio(a.pixel(x, y), b.pixel(x, y)) >= 3.0;
    return count;
}

// The pixels round the control that the pictures of its focus take in.
constexpr int FocusMargin = 4;

// The area of a line two pixels wide around the control: its rectangle grown by 2 on every side,
// less the rectangle itself.
int twoPixelLine(const QSize& size)
{
    const int w = size.width(), h = size.height();
    return (w + 4) * (h + 4) - w * h;
}

QString nameOf(const QWidget* w)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// The offscreen platform says for every shown window that it cannot pass size hints on.
QtMessageHandler testHandler = nullptr;
void dropSizeHintNotes(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!text.contains("propagateSizeHints"))
        testHandler(type, context, text);
}

} // namespace

class tst_FormLook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testHandler = qInstallMessageHandler(dropSizeHintNotes); }
    void keyboardFocusIsInSight_data();
    void keyboardFocusIsInSight();
    void sliderHandleStaysUnderThePress();
    void disabledButtonLooksDisabled();
    void openListKeepsItsBorder();
};

void tst_FormLook::keyboardFocusIsInSight_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("allGroups");
    // What openbox gives a maximised window on a 1920x1080 screen: all but its title bar.
    QTest::newRow("full HD") << QSize(1920, 1061) << false;
    // With the groups of "-debug", "-cal" and the service mode, in a window tall enough for them.
    QTest::newRow("every group") << QSize(1920, 1400) << true;
}

// Every page reached as the user reaches it, by a click on its menu button (and its entry in the
// configuration menu), then Tab pressed on the keyboard until the focus comes round to that button
// again. Each control Tab stops at is drawn, with a few pixels round it, as the Tab gives it the
// focus and as the next Tab takes it away. The focus shows plainly: at least the area of a
// two-pixel line around the control changes, each pixel of it with a contrast of 3:1 or more.
void tst_FormLook::keyboardFocusIsInSight()
{
    QFETCH(QSize, size);
    QFETCH(bool, allGroups);
    windowbench::Bench bench;
    bench.connectUnit();
    MainWindow* window = bench.window.get();
    if (allGroups) {
        for (QGroupBox* group : window->findChildren<QGroupBox*>())
            group->setVisible(true);
        bench.w<QWidget>("pushButtonCmdDebug")->setVisible(true);
    }
    window->resize(size);
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* area = bench.w<QScrollArea>("scrollAreaForm");
    QWindow* keyboard = window->windowHandle();
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    // The control a focus belongs to: a box's own line edit stands for the box.
    const auto controlOf = [](QWidget* w) {
        while (w && w->objectName().isEmpty() && w->parentWidget()
               && (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget())))
            w = w->parentWidget();
        return w;
    };
    // The control and the few pixels round it, as the window shows them.
    const auto picture = [window](QWidget* w) {
        return window->grab(QRect(w->mapTo(window, QPoint(-FocusMargin, -FocusMargin)),
                                  w->size() + QSize(2 * FocusMargin, 2 * FocusMargin)))
            .toImage();
    };
    // In sight: shown whole in the window, of a size to be seen.
    const auto inSight = [window](QWidget* w) {
        const QRect placed(w->mapTo(window, QPoint()), w->size());
        return w->isVisible() && w->width() > 2 && w->height() > 2 && window->rect().contains(placed)
               && w->visibleRegion() == QRegion(w->rect());
    };
    const char* menuButton[] = {"pushButtonConfiguration", "pushButtonLive", "pushButtonInformation", "pushButtonHome",
                                "pushButtonHistory"};
    QStringList faint, unseen;
    QMap<QWidget*, QImage> with, without;
    QSet<QWidget*> met;
    QSet<QString> kinds;
    for (const formpages::Page& page : formpages::pages) {
        QWidget* start = bench.w<QWidget>(menuButton[page.menu]);
        QTest::mouseClick(start, Qt::LeftButton);
        if (page.entry) {
            start = bench.w<QWidget>(page.entry);
            QTest::mouseClick(start, Qt::LeftButton);
        }
        settle();
        QCOMPARE(bench.w<QStackedWidget>("stackedWidgetControls")->currentIndex(), page.controls);
        QVERIFY2(!area->verticalScrollBar()->isVisible() && !area->horizontalScrollBar()->isVisible(),
                 qPrintable(QStringLiteral("the %1 page does not fit the window").arg(page.name)));
        QVERIFY2(controlOf(QApplication::focusWidget()) == start,
                 qPrintable(QStringLiteral("the click on %1 gave it no focus").arg(nameOf(start))));
        QWidget* at = start;
        bool round = false;
        for (int press = 0; press < 1000; ++press) {
            QTest::keyClick(keyboard, Qt::Key_Tab);
            settle();
            QWidget* w = controlOf(QApplication::focusWidget());
            QVERIFY2(w, qPrintable(QStringLiteral("Tab on the %1 page left no control with the focus").arg(page.name)));
            if (w == at) // a time field goes on to its next part
                continue;
            if (with.contains(at) && !without.contains(at))
                without.insert(at, picture(at));
            if (round)
                break;
            at = w;
            round = w == start;
            if (met.contains(w))
                continue;
            met << w;
            kinds << QString::fromLatin1(w->metaObject()->className());
            if (!inSight(w)) {
                unseen << QStringLiteral("%1 on the %2 page").arg(nameOf(w), QString::fromLatin1(page.name));
                continue;
            }
            with.insert(w, picture(w));
        }
        QVERIFY2(round, qPrintable(QStringLiteral("Tab on the %1 page does not come round again").arg(page.name)));
    }
    for (auto it = with.cbegin(); it != with.cend(); ++it) {
        QWidget* w = it.key();
        const QImage& focused = it.value();
        const QImage unfocused = without.value(w);
        // A grid laid out anew as a time field's range changes may give a box a pixel more or less.
        const QRect common(QPoint(), focused.size().boundedTo(unfocused.size()));
        const int changed = pixelsInContrast(focused.copy(common), unfocused.copy(common));
        const int needed = twoPixelLine(w->size());
        if (changed < needed) {
            faint << QStringLiteral("%1 %2/%3").arg(nameOf(w)).arg(changed).arg(needed);
            focused.save(QCoreApplication::applicationDirPath() + "/focus-" + w->objectName() + ".png");
            unfocused.save(QCoreApplication::applicationDirPath() + "/nofocus-" + w->objectName() + ".png");
        }
    }
    qInfo("%d controls that Tab stops at, of the kinds %s", int(met.size()),
          qPrintable(QStringList(kinds.values()).join(", ")));
    QStringList faults;
    if (!unseen.isEmpty())
        faults << "Tab stops at controls out of sight: " + unseen.join(", ");
    if (!faint.isEmpty())
        faults << QStringLiteral("the focus is too faint on %1 controls (pixels at 3:1 against the two-pixel "
                                 "line): %2").arg(faint.size()).arg(faint.join(", "));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

// Every slider of the form, pressed on its handle while another control has the focus and dragged:
// the focus the press gives it moves neither the slider nor its handle, not even once the page is
// laid out anew while it has the focus, so the handle stays under the pointer and the value comes
// out as in the same drag of a slider that had the focus already.
void tst_FormLook::sliderHandleStaysUnderThePress()
{
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    const auto where = [&form](const QSlider* slider) {
        const QRect placed(slider->mapTo(&form.window, QPoint()), slider->size());
        const QRect handle = commitpage::sliderPart(slider, QStyle::SC_SliderHandle);
        return QStringLiteral("at %1,%2 %3x%4 with the handle at %5,%6 %7x%8")
            .arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height())
            .arg(handle.x()).arg(handle.y()).arg(handle.width()).arg(handle.height());
    };
    QStringList moved, astray;
    QSet<QString> kinds;
    for (QSlider* slider : form.window.findChildren<QSlider*>()) {
        bringToFront(slider);
        if (!slider->isVisible() || !slider->isEnabled())
            continue;
        const int start = (slider->minimum() + slider->maximum()) / 2;
        // A quarter of the way the handle can go.
        const QRect groove = commitpage::sliderPart(slider, QStyle::SC_SliderGroove);
        const QRect handle = commitpage::sliderPart(slider, QStyle::SC_SliderHandle);
        const QPoint by = slider->orientation() == Qt::Horizontal ? QPoint((groove.width() - handle.width()) / 4, 0)
                                                                  : QPoint(0, (groove.height() - handle.height()) / 4);
        // Pressed on the handle and dragged; the value while the button is still held.
        const auto drag = [&](QString* before, QString* after) {
            slider->setValue(start);
            settle();
            const QPoint press = commitpage::sliderPart(slider, QStyle::SC_SliderHandle).center();
            *before = where(slider);
            QTest::mousePress(slider, Qt::LeftButton, {}, press);
            slider->updateGeometry();
            settle();
            *after = where(slider);
            if (!slider->isSliderDown())
                astray << nameOf(slider) + " missed by the press";
            commitpage::mouseMoveHeld(slider, press + by);
            const int value = slider->value();
            if (!commitpage::sliderPart(slider, QStyle::SC_SliderHandle).contains(press + by))
                astray << nameOf(slider) + " left behind by the pointer";
            QTest::mouseRelease(slider, Qt::LeftButton, {}, press + by);
            return value;
        };
        form.ui.pushButtonConfiguration->setFocus(Qt::TabFocusReason);
        QVERIFY(form.ui.pushButtonConfiguration->hasFocus());
        QString before, after, ignored;
        const int fromElsewhere = drag(&before, &after);
        QVERIFY2(slider->hasFocus(), qPrintable("the press gave no focus to " + nameOf(slider)));
        const int withFocus = drag(&ignored, &ignored);
        QVERIFY2(withFocus != start, qPrintable("the drag did not move " + nameOf(slider)));
        if (after != before)
            moved << QStringLiteral("%1 %2 before the press, %3 after it").arg(nameOf(slider), before, after);
        else if (fromElsewhere != withFocus)
            moved << QStringLiteral("%1 dragged to %2 from without the focus, to %3 with it")
                         .arg(nameOf(slider)).arg(fromElsewhere).arg(withFocus);
        kinds << QString::fromLatin1(slider->metaObject()->className());
    }
    // Upright and across, plain and threshold sliders.
    QVERIFY2(kinds.contains("st_slider") && kinds.contains("ThresholdSlider") && kinds.contains("clsEqSlider"),
             qPrintable("sliders dragged: " + QStringList(kinds.values()).join(", ")));
    QVERIFY2(moved.isEmpty(), qPrintable("the focus moves the slider: " + moved.join("; ")));
    QVERIFY2(astray.isEmpty(), qPrintable("the handle is not under the pointer: " + astray.join(", ")));
}

// Every button of the form, enabled and disabled.
void tst_FormLook::disabledButtonLooksDisabled()
{
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    QStringList alike;
    for (QPushButton* b : form.window.findChildren<QPushButton*>()) {
        bringToFront(b);
        if (!b->isVisibleTo(&form.window) || b->objectName().isEmpty())
            continue;
        b->setEnabled(true);
        const QImage enabled = picture(b);
        b->setEnabled(false);
        const QImage disabled = picture(b);
        b->setEnabled(true);
        if (!visiblyDiffer(enabled, disabled))
            alike << nameOf(b);
    }
    QVERIFY2(alike.isEmpty(), qPrintable("drawn alike enabled and disabled: " + alike.join(", ")));
}

// The open list of every combo box, framed on all four sides by the list's 1-px border.
void tst_FormLook::openListKeepsItsBorder()
{
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    const QColor border(0x7a, 0x7a, 0x7a);
    QStringList unframed;
    for (QComboBox* combo : form.window.findChildren<QComboBox*>()) {
        bringToFront(combo);
        if (!combo->isVisibleTo(&form.window))
            continue;
        if (combo->count() == 0)
            combo->addItems({"one", "two", "three"});
        combo->showPopup();
        QCoreApplication::processEvents();
        QWidget* popup = combo->view()->window();
        QVERIFY2(popup->isVisible(), qPrintable(nameOf(combo)));
        const QImage list = picture(popup);
        combo->hidePopup();
        int wrong = 0;
        for (int x = 0; x < list.width(); ++x)
            wrong += (QColor(list.pixel(x, 0)) != border) + (QColor(list.pixel(x, list.height() - 1)) != border);
        for (int y = 0; y < list.height(); ++y)
            wrong += (QColor(list.pixel(0, y)) != border) + (QColor(list.pixel(list.width() - 1, y)) != border);
        if (wrong) {
            unframed << QStringLiteral("%1 (%2 pixels)").arg(nameOf(combo)).arg(wrong);
            list.save(QCoreApplication::applicationDirPath() + "/list-" + combo->objectName() + ".png");
        }
    }
    QVERIFY2(unframed.isEmpty(), qPrintable("open lists without their border: " + unframed.join(", ")));
}

QTEST_MAIN(tst_FormLook)
#include "tst_formlook.moc"
