// The form as a user looks at it: every control that Tab stops at shows that it has the keyboard
// focus, a disabled button looks disabled, and the open list of a combo box keeps its 1-px border.

#include "ui_mainwindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QImage>
#include <QMap>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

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

bool tabStop(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isEnabled();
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
    void keyboardFocusIsInSight();
    void disabledButtonLooksDisabled();
    void openListKeepsItsBorder();
};

// Each control that Tab stops at, drawn while another control has the focus and then with the
// focus itself, as Tab gives it.
void tst_FormLook::keyboardFocusIsInSight()
{
    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    QMap<QString, QStringList> unseen; // by kind of control
    QSet<QString> kinds;
    for (QWidget* w : form.window.findChildren<QWidget*>()) {
        if (!tabStop(w) || w->objectName().isEmpty())
            continue;
        bringToFront(w);
        if (!w->isVisibleTo(&form.window))
            continue;
        // Reached with Tab from the control before it, which has the focus in the first picture.
        QWidget* before = w->previousInFocusChain();
        while (before != w && !(tabStop(before) && before->isVisible()))
            before = before->previousInFocusChain();
        before->setFocus(Qt::TabFocusReason);
        if (auto* fields = qobject_cast<QDateTimeEdit*>(before)) // Tab leaves it from its last part
            fields->setCurrentSectionIndex(fields->sectionCount() - 1);
        QCoreApplication::processEvents();
        const QImage without = picture(w);
        QTest::keyClick(before, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QVERIFY2(w->hasFocus(), qPrintable(nameOf(w)));
        const QImage with = picture(w);
        const QString kind = QString::fromLatin1(w->metaObject()->className());
        kinds << kind;
        if (!visiblyDiffer(with, without))
            unseen[kind] << w->objectName();
    }
    qInfo("kinds of control that Tab stops at: %s", qPrintable(QStringList(kinds.values()).join(", ")));
    QStringList shortly;
    for (auto k = unseen.cbegin(); k != unseen.cend(); ++k)
        shortly << QStringLiteral("%1 (%2, %3 in all)").arg(k.key(), k.value().first()).arg(k.value().size());
    QVERIFY2(unseen.isEmpty(), qPrintable("the focus does not show on: " + shortly.join(", ")));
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
