// Start-up and memory floor: a form of about 400 widgets (group boxes, labels, spin boxes,
// sliders, combo boxes on the pages of a stacked widget) under a style sheet of 30 rules, shown
// maximized. What any program of this size pays for its widgets and its style sheet.
#include "bench/bench_startup_probe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>

namespace {

// These three set the widget count: 6 pages of 4 groups make 24 group boxes, and 4 rows of 4
// widgets in each make 24 * 16 = 384 more, 408 in all besides the pages and the stack. Changing
// one shifts what the floor measures.
constexpr int Pages = 6;
constexpr int GroupsPerPage = 4;
constexpr int RowsPerGroup = 4;

// A raw string, so quotes and line breaks need no escapes; it has to stay plain ASCII, because
// main reads it as Latin-1.
const char* const StyleSheet = R"(
QMainWindow { background-color: #f0f0f0; }
QStackedWidget { background-color: #f7f7f7; }
QGroupBox { border: 1px solid #8a8a8a; border-radius: 4px; margin-top: 14px; padding: 6px; font-weight: bold; }
QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 8px; padding: 0 3px; color: #1d4f8c; }
QGroupBox:disabled { border-color: #c0c0c0; }
QGroupBox::title:disabled { color: #9a9a9a; }
QLabel { color: #202020; font-size: 11px; }
QLabel:disabled { color: #a0a0a0; }
QLabel#heading { font-size: 14px; font-weight: bold; }
QSpinBox { border: 1px solid #7a7a7a; border-radius: 2px; padding: 1px 4px; background: white; min-width: 50px; }
QSpinBox:focus { border-color: #2b6cb8; }
QSpinBox:disabled { background: #ececec; color: #a0a0a0; }
QSpinBox::up-button { subcontrol-origin: border; subcontrol-position: top right; width: 14px; border-left: 1px solid #7a7a7a; }
QSpinBox::down-button { subcontrol-origin: border; subcontrol-position: bottom right; width: 14px; border-left: 1px solid #7a7a7a; }
QSpinBox::up-button:pressed, QSpinBox::down-button:pressed { background: #c8d8ee; }
QSpinBox::up-arrow { width: 6px; height: 4px; }
QSpinBox::down-arrow { width: 6px; height: 4px; }
QSlider::groove:horizontal { height: 6px; background: #d0d0d0; border: 1px solid #9a9a9a; border-radius: 3px; }
QSlider::sub-page:horizontal { background: #5b8fd0; border-radius: 3px; }
QSlider::add-page:horizontal { background: #e4e4e4; border-radius: 3px; }
QSlider::handle:horizontal { width: 12px; margin: -5px 0; background: #fafafa; border: 1px solid #5a5a5a; border-radius: 6px; }
QSlider::handle:horizontal:hover { background: #e8f0fa; }
QSlider::handle:horizontal:disabled { background: #e0e0e0; border-color: #b0b0b0; }
QComboBox { border: 1px solid #7a7a7a; border-radius: 2px; padding: 1px 18px 1px 4px; background: white; min-width: 80px; }
QComboBox:focus { border-color: #2b6cb8; }
QComboBox:disabled { background: #ececec; color: #a0a0a0; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: top right; width: 16px; border-left: 1px solid #7a7a7a; }
QComboBox::down-arrow { width: 8px; height: 5px; }
QComboBox QAbstractItemView { border: 1px solid #7a7a7a; selection-background-color: #5b8fd0; }
)";

// Returns a box without a parent; the caller has to put it in a layout or delete it. The widgets
// inside are created without a parent too and become the box's children as its grid takes them in.
// Both indexes count from 0 and are shown from 1, so group(0, 3) is titled "Group 1.4".
QGroupBox* group(int page, int index)
{
    auto* box = new QGroupBox(QStringLiteral("Group %1.%2").arg(page + 1).arg(index + 1));
    auto* grid = new QGridLayout(box);
    for (int row = 0; row < RowsPerGroup; ++row) {
        grid->addWidget(new QLabel(QStringLiteral("Setting %1").arg(row + 1)), row, 0);
        auto* spin = new QSpinBox;
        // The range has to come before the value: Qt's default maximum of 99 would cut the last
        // row's 100. The rows get 40, 60, 80 and 100.
        spin->setRange(0, 140);
        spin->setValue(20 * row + 40);
        grid->addWidget(spin, row, 1);
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 140);
        slider->setValue(20 * row + 40);
        grid->addWidget(slider, row, 2);
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("Off"), QStringLiteral("A"), QStringLiteral("C"),
                         QStringLiteral("Z"), QStringLiteral("Fast"), QStringLiteral("Slow")});
        grid->addWidget(combo, row, 3);
    }
    return box;
}

} // namespace

int main(int argc, char** argv)
{
    const benchprobe::Options options = benchprobe::takeOptions(argc, argv);
    // Has to exist before the first widget, and as it is declared before the window it also
    // outlives it.
    benchprobe::ProbedApplication application(argc, argv, options);

    QMainWindow window;
    // Set on the window, the sheet also covers every widget that later becomes its descendant.
    window.setStyleSheet(QString::fromLatin1(StyleSheet));
    auto* stack = new QStackedWidget;
    for (int p = 0; p < Pages; ++p) {
        auto* page = new QWidget;
        auto* grid = new QGridLayout(page);
        // Fills two columns row by row: groups 0 and 1 on top, 2 and 3 below.
        for (int g = 0; g < GroupsPerPage; ++g)
            grid->addWidget(group(p, g), g / 2, g % 2);
        stack->addWidget(page);
    }
    // Hands the stack and all its pages to the window, which deletes them. Only the first page
    // added is showing; the other five exist but stay hidden.
    window.setCentralWidget(stack);

    // Comes before the window is shown, so that the first paint finds the probe already watching.
    application.watch(&window);
    benchprobe::show(&window, options);
    return application.exec();
}
