#pragma once
// The commit rule of the configuration controls: the main window hears of a new value only when
// the user has finished with the control, i.e. a mouse button is released over it or it loses the
// keyboard focus. The filters never consume the event, so the widget still handles it afterwards.

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace CommitFilter {

// A slider turned by the wheel takes the focus, as a spin box does, so that the focus loss
// commits what the wheel set; without it a notch over a slider the user never clicked would
// move it for good and the main window would never hear of it.
inline void takeWheelFocus(QWidget* slider)
{
    slider->setFocusPolicy(Qt::WheelFocus);
}

inline bool endsEdit(const QEvent* event)
{
    return event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::FocusOut;
}

// True if the event ends an edit on the control itself or on its line edit (spin boxes and time
// editors); events of any other object are none of the filter's business.
inline bool endsEditOn(const QObject* watched, const QEvent* event, const QWidget* widget,
                       const QWidget* lineEdit = nullptr)
{
    if (watched == widget)
        return endsEdit(event);
    if (!lineEdit || watched != lineEdit)
        return false;
    // A disabled line edit passes the release on to its spin box, which commits it; taking it
    // here as well would commit one release twice.
    if (event->type() == QEvent::MouseButtonRelease && !lineEdit->isEnabled())
        return false;
    return endsEdit(event);
}

// Return or Enter on a spin box or time editor (or its line edit): the user confirms what was
// typed, which commits as leaving the control does.
inline bool confirmsEditOn(const QObject* watched, const QEvent* event, const QWidget* widget,
                           const QWidget* lineEdit)
{
    if (event->type() != QEvent::KeyPress || (watched != widget && watched != lineEdit))
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The value that Return or Enter last committed, so that the focus loss after it (or a second
// Return) does not commit the same value again while it is still shown; a release always commits.
template <typename Value>
class Confirmed {
public:
    // On every change of the value, by the user or the program.
    void changed(const Value& value)
    {
        if (held_ && value_ != value)
            held_ = false;
    }
    // Whether the event commits: Return or Enter, once the typed text has become the value, or a
    // release or focus loss. current() reads the value after that.
    template <typename Current>
    bool commits(const QObject* watched, const QEvent* event, QAbstractSpinBox* box, const QWidget* lineEdit,
                 Current current)
    {
        if (confirmsEditOn(watched, event, box, lineEdit)) {
            box->interpretText();
            return confirm(current());
        }
        return endsEditOn(watched, event, box, lineEdit) && end(event, current());
    }

private:
    // On Return or Enter: true if value is to be committed.
    bool confirm(const Value& value)
    {
        if (held_ && value_ == value)
            return false;
        held_ = true;
        value_ = value;
        return true;
    }
    // On a release or focus loss: true if value is to be committed.
    bool end(const QEvent* event, const Value& value)
    {
        const bool again = held_ && value_ == value && event->type() == QEvent::FocusOut;
        held_ = false;
        return !again;
    }

    bool held_ = false;
    Value value_{};
};

// A control of the family as the main window sees it when one of the unit's records comes in: a
// value the user is still entering must not be undone by it.
class Control {
public:
    // The user has changed what the control shows and not yet committed it.
    virtual bool EditPending() const = 0;
    // What the control shows now is the program's, not an edit of the user's.
    virtual void SettleEdit() = 0;
    // A record came in and the control kept the user's edit over it: what the program would
    // have shown, in the control's own terms, is what the edit now differs from, or not. An edit
    // the record meets stays the user's, so that a later record does not undo it.
    virtual void SettleUnder(int64_t programs) = 0;

protected:
    ~Control() = default;
};

// What a control of that range shows of a value: a record's value beyond it shows as its end, and
// an edit is measured against that, not against a value the control cannot show.
template <typename Ranged>
int64_t asShownIn(const Ranged& control, int64_t value)
{
    return std::clamp<int64_t>(value, control.minimum(), control.maximum());
}

// Whether the user is at the control: it is its window's focus widget (also in a window that is
// not active), or a slider of it is held down.
inline bool userIsAt(const QWidget* control)
{
    if (control->window()->focusWidget() == control)
        return true;
    const auto* slider = qobject_cast<const QAbstractSlider*>(control);
    return slider && slider->isSliderDown();
}

// The value a control last showed that was not the user's edit: a change the program made while
// the user was elsewhere, a commit, or what the main window settled. Whatever differs from it, or
// text typed and not yet taken, is the user's edit in progress.
template <typename Value>
class Settled {
public:
    // On every change of the value.
    // users: the value is the user's though they have left (typed text taken, or a value held to
    // its bound, as the focus leaves).
    void changed(const QWidget* control, const Value& value, bool users = false)
    {
        if (users)
            return;
        // Stepped on from a value a record met, the edit is measured against the record again.
        met_ = false;
        if (!userIsAt(control))
            value_ = value;
    }
    // shown: the edit the control keeps over the record.
    void settleUnder(const Value& programs, const Value& shown)
    {
        value_ = programs;
        met_ = shown == programs;
    }
    void settle(const Value& value, QLineEdit* text = nullptr)
    {
        value_ = value;
        met_ = false;
        if (text)
            text->setModified(false);
    }
    bool pending(const Value& value, const QLineEdit* text = nullptr) const
    {
        return value != value_ || met_ || (text && text->isModified());
    }

private:
    Value value_{};
    bool met_ = false; // the user's edit, which a record came to hold as well
};

} // namespace CommitFilter
