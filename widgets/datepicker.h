#pragma once
// The history page's date field: a calendar pop-up over the last 365 days, no typing. Its users
// listen to the inherited userDateChanged(QDate), which QDateEdit also emits for dates set by the
// program and for a date moved by the range.

#include <QDateEdit>

class DatePicker : public QDateEdit {
    Q_OBJECT

public:
    static constexpr int DaysBack = 365;

    explicit DatePicker(QWidget* parent = nullptr);

    // Shows today with the range brought up to today; announced only if the date changes.
    void showToday();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateRange();
};
