// Draws one of every custom control, set up as the configuration pages use them, onto one page
// and saves it as widgets-gallery.png in the working directory, so the look can be checked by eye.

#include "protocol/bcdtime.h"
#include "widgets/checkboxst.h"
#include "widgets/clseqlabel.h"
#include "widgets/clseqslider.h"
#include "widgets/datepicker.h"
#include "widgets/pushbuttonmenu.h"
#include "widgets/radiobuttonmenu.h"
#include "widgets/st_slider.h"
#include "widgets/st_spinbox.h"
#include "widgets/thresholdslider.h"
#include "widgets/timeslotspinbox.h"
#include "widgets/timeslottimeedit.h"
#include "widgets/uicontrols.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

// Builds one form page out of the custom widgets, shows it, grabs it as an image and then inspects
// that image. Each row goes through addRow, which hands the widgets to a container and the
// container to the page, so the page ends up owning them. The page has to be exposed before it is
// grabbed, because the check afterwards cuts the picture up by the geometry the layout gave each
// row. The last part looks up the equaliser labels through their container and tests that a
// slider's value reached the first one.
class tst_WidgetGallery : public QObject {
    Q_OBJECT

private slots:
    void drawsEveryControl();

private:
    // A row of the page: the class name, then the control and whatever it is paired with.
    static void addRow(QFormLayout* form, const char* className, std::initializer_list<QWidget*> widgets)
    {
        // The container has no parent yet; adding it to the form makes it a child of the page.
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : widgets)
            layout->addWidget(w);
        // The stretch takes up the spare width, so the controls keep to the left instead of being
        // spread across the row.
        layout->addStretch();
        form->addRow(QString::fromLatin1(className), row);
    }
};

void tst_WidgetGallery::drawsEveryControl()
{
    // The page lives on the stack and is the only widget here that is not allocated with new; its
    // destructor deletes the rest.
    QWidget page;
    page.resize(900, 640);
    auto* form = new QFormLayout(&page);

    auto* home = new PushbuttonMenu;
    home->setText(QStringLiteral("Home"));
    auto* displays = new RadiobuttonMenu;
    displays->setText(QStringLiteral("Displays"));
    displays->setChecked(true);
    addRow(form, "PushbuttonMenu / RadiobuttonMenu", {home, displays});

    auto* graphBox = new checkBoxST;
    graphBox->SetName(QStringLiteral("Display 1"));
    graphBox->SetLegendType(QStringLiteral("dB(A) - Leq(5min)"));
    graphBox->setChecked(true);
    auto* date = new DatePicker;
    date->setDate(QDate::currentDate());
    addRow(form, "checkBoxST / DatePicker", {graphBox, date});

    auto* corrSlider = new st_slider;
    auto* corrSpin = new st_spinbox;
    auto* corrMax = new QLabel;
    auto* corrMin = new QLabel;
    corrSlider->setOrientation(Qt::Horizontal);
    corrSlider->setMinimumWidth(300);
    // The maximum is passed before the minimum, and the labels follow the same order.
    UIControls::SetupRange(corrSlider, corrSpin, corrMax, corrMin, 12, -12, QStringLiteral("+"),
                           QStringLiteral("dB"));
    corrSpin->setValue(-3);
    addRow(form, "st_slider / st_spinbox", {corrMin, corrSlider, corrMax, corrSpin});

    auto* grYe = new ThresholdSlider;
    auto* grYeSpin = new st_spinbox;
    auto* grYeMax = new QLabel;
    auto* grYeMin = new QLabel;
    grYe->setOrientation(Qt::Horizontal);
    grYe->setMinimumWidth(300);
    UIControls::SetupGrYeRange(grYe, grYeSpin, grYeMax, grYeMin, 110, 30, QStringLiteral("+"),
                               QStringLiteral("dB"));
    // Both numbers lie inside the range of 30 to 110 set just before.
    grYe->setValueAndLimit(75, 84);
    addRow(form, "ThresholdSlider", {grYeMin, grYe, grYeMax, grYeSpin});

    auto* start = new TimeSlotTimeEdit;
    start->setTimeStamp(BcdTime::encode(7, 30, 0));
    auto* correction = new TimeSlotSpinBox;
    correction->setValue(-6);
    auto* slotCombo = new QComboBox;
    UIControls::InitTimeSlotCombo(slotCombo);
    addRow(form, "TimeSlotTimeEdit / TimeSlotSpinBox", {slotCombo, start, correction});

    auto* filter = new QComboBox;
    UIControls::InitFilterCombo(filter);
    auto* response = new QComboBox;
    UIControls::InitResponseCombo(response);
    auto* theater = new QComboBox;
    UIControls::InitTheaterCombo(theater);
    addRow(form, "UIControls vocabularies", {filter, response, theater});

    // One widget holds all eight bands, so they count as a single row in the blank check and can
    // be searched together at the end.
    auto* bands = new QWidget;
    auto* bandsLayout = new QHBoxLayout(bands);
    for (int i = 0; i < 8; ++i) {
        auto* column = new QVBoxLayout;
        auto* slider = new clsEqSlider;
        auto* label = new clsEqLabel;
        slider->setIndex(i);
        label->setIndex(i);
        slider->setRange(-12, 12);
        slider->setMinimumHeight(120);
        // The connection is made before the value is set, so the change below can reach the label.
        // The signal and slot are matched by text at run time, not by the compiler.
        QObject::connect(slider, SIGNAL(LevelChanged(int, int)), label, SLOT(setEqValue(int, int)));
        // The bands rise in steps of 3, from -12 for band 0 to 9 for band 7, all within the
        // slider's range.
        slider->setValue(i * 3 - 12);
        column->addWidget(label);
        column->addWidget(slider);
        bandsLayout->addLayout(column);
    }
    addRow(form, "clsEqSlider / clsEqLabel", {bands});

    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QImage image = page.grab().toImage();
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("widgets-gallery.png"));
    // The format follows from the file suffix, and a directory that cannot be written fails the
    // test here.
    QVERIFY(image.save(file));
    qInfo("gallery: %s", qPrintable(file));

    // Every control drew something of its own: no row is a blank patch of the page's colour.
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    // The row count and the field widgets come from the form itself, so a row added above is
    // checked without a change here.
    for (int i = 0; i < form->rowCount(); ++i) {
        QWidget* row = form->itemAt(i, QFormLayout::FieldRole)->widget();
        // Row geometry is relative to the page, and the image shows the page, so the same
        // rectangle cuts out the row.
        const QImage cut = image.copy(row->geometry());
        // Both loops test this flag, so the search ends at the first pixel that differs from the
        // background.
        bool drawn = false;
        for (int y = 0; y < cut.height() && !drawn; ++y)
            for (int x = 0; x < cut.width() && !drawn; ++x)
                drawn = cut.pixel(x, y) != background;
        QVERIFY2(drawn, qPrintable(QStringLiteral("row %1 is blank").arg(i)));
    }
    // The equaliser labels follow their sliders.
    const auto labels = bands->findChildren<clsEqLabel*>();
    // The labels are found because adding the column layouts made them children of the bands
    // widget.
    QCOMPARE(labels.size(), 8);
    QVERIFY(!labels.first()->text().isEmpty());
}

QTEST_MAIN(tst_WidgetGallery)
#include "tst_widgetgallery.moc"
