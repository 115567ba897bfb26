#pragma once
// A page for the commit-on-release controls: a shown, active window that holds the control under
// test and a line edit to take the focus away from it, and the few event helpers QtTest lacks.

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest>
#include <cstdint>

namespace commitpage {

inline QtMessageHandler& testHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// The offscreen platform says for every shown window that it cannot pass size hints on.
inline void dropSizeHintNotes(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!text.contains("propagateSizeHints"))
        testHandler()(type, context, text);
}

inline void initTestCase()
{
    if (!testHandler())
        testHandler() = qInstallMessageHandler(dropSizeHintNotes);
}

class Page : public QWidget {
public:
    Page()
    {
        auto* layout = new QVBoxLayout(this);
        other = new QLineEdit(this);
        other->setObjectName("other");
        layout->addWidget(other);
    }

    template <class W> W* add(W* widget)
    {
        layout()->addWidget(widget);
        return widget;
    }

    // Shows the page and makes it the active window, so focus changes are real ones.
    bool showActive()
    {
        show();
        QApplication::setActiveWindow(this);
        return QTest::qWaitForWindowActive(this);
    }

    QLineEdit* other = nullptr;
};

// One notch of the mouse wheel over the widget, up for positive steps.
inline void wheel(QWidget* widget, int notches = 1)
{
    const QPoint pos = widget->rect().center();
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// A drag with the left button held, as the window system delivers it.
inline void mouseMoveHeld(QWidget* widget, QPoint pos)
{
    QMouseEvent event(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace commitpage
