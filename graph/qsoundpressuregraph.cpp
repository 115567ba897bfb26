#include "graph/qsoundpressuregraph.h"

#include "protocol/records.h"

#include <QTime>
#include <QWheelEvent>

namespace {

constexpr double DayStart = 0;
constexpr double DayEnd = QSoundPressureGraph::Minutes;
constexpr int WheelNotch = 120;

struct GraphStyle {
    const char* constructionName;
    QRgb colour;
    Qt::PenStyle style;
};

// Graph order: level and limit of displays 1 to 3, then the two averages.
const GraphStyle Styles[QSoundPressureGraph::GraphCount] = {
    {"Display 1", 0xBD0202, Qt::SolidLine},       {"Limit Display 1", 0xBD0202, Qt::DashLine},
    {"Display 2", 0x089E00, Qt::SolidLine},       {"Limit Display 2", 0x089E00, Qt::DashLine},
    {"Display 3", 0x00089E, Qt::SolidLine},       {"Limit Display 3", 0x00089E, Qt::DashLine},
    {QT_TRANSLATE_NOOP("QSoundPressureGraph", "dB(A)"), 0xFFAAAA, Qt::SolidLine},
    {QT_TRANSLATE_NOOP("QSoundPressureGraph", "dB(C)"), 0xBB00BB, Qt::SolidLine},
};
constexpr int AverageAGraph = 6;
constexpr int AverageCGraph = 7;

constexpr int levelGraph(int display) { return 2 * display; }
constexpr int limitGraph(int display) { return 2 * display + 1; }

} // namespace

QSoundPressureGraph::QSoundPressureGraph(QWidget* parent)
    : QCustomPlot(parent), MinuteKeys(Minutes), mDate(QDate::currentDate())
{
    for (QVector<double>& values : SeriesValues)
        values.fill(0, Minutes);

    installEventFilter(this);

    PendingReplot = new QTimer(this);
    PendingReplot->setSingleShot(true);
    PendingReplot->setInterval(0);
    connect(PendingReplot, &QTimer::timeout, this, [this] { replot(); });
    // Any replot draws what a scheduled one would have drawn.
    connect(this, &QCustomPlot::beforeReplot, PendingReplot, &QTimer::stop);

    connect(xAxis, QOverload<const QCPRange&>::of(&QCPAxis::rangeChanged), this,
            &QSoundPressureGraph::xAxisScaleChanged);
    connect(this, &QCustomPlot::plottableClick, this, &QSoundPressureGraph::graphClicked);

    ValueLabel = new QCPItemText(this);
    ValueLabel->setPositionAlignment(Qt::AlignTop | Qt::AlignRight);
    ValueLabel->position->setType(QCPItemPosition::ptAxisRectRatio);
    ValueLabel->position->setCoords(0.95, 0);
    ValueLabel->setText(QStringLiteral("INIT"));
    ValueLabel->setFont(QFont(font().family(), 12));

    // The keys are minutes; read as seconds by the ticker they print as hours and minutes.
    xAxis->setLabel(tr("Time"));
    QSharedPointer<QCPAxisTickerTime> ticker(new QCPAxisTickerTime);
    ticker->setTimeFormat(QStringLiteral("%m:%s"));
    ticker->setTickCount(12);
    xAxis->setTicker(ticker);
    // Changes the range, so the slot hides the read-out until the first click.
    xAxis->setRange(DayStart, DayEnd);

    yAxis->setLabel(tr("SoundPressure") + QStringLiteral(" (dBSPL)"));
    yAxis->setRange(LevelAxisLower, LevelAxisUpper);

    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    axisRect()->setRangeZoomAxes(xAxis, yAxis);
    axisRect()->setRangeZoom(Qt::Horizontal);
    axisRect()->setRangeDragAxes(xAxis, yAxis);
    axisRect()->setRangeDrag(Qt::Horizontal);

    setBackground(QBrush(QColor(0xF7F7F7)));

    // The displays keep these untranslated names until the first clear names them anew.
    for (int g = 0; g < GraphCount; ++g) {
        QCPGraph* series = addGraph();
        const bool average = g == AverageAGraph || g == AverageCGraph;
        series->setName(average ? tr(Styles[g].constructionName) : QString::fromLatin1(Styles[g].constructionName));
        series->setPen(QPen(QColor(Styles[g].colour), 1.0, Styles[g].style));
    }

    // Shown only while printing: on the screen the check boxes serve as the legend.
    legend->setWrap(6);
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);

    GraphTitle = new QCPTextElement(this, tr("No date selected"), QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    plotLayout()->insertRow(0);
    plotLayout()->addElement(0, 0, GraphTitle);

    replot();

    for (int m = 0; m < Minutes; ++m)
        MinuteKeys[m] = m;
}

QSoundPressureGraph::~QSoundPressureGraph()
{
    // Takes itself out of the layout before QCustomPlot tears the layout down.
    delete GraphTitle;
}

void QSoundPressureGraph::RetranslateTexts()
{
    xAxis->setLabel(tr("Time"));
    yAxis->setLabel(tr("SoundPressure") + QStringLiteral(" (dBSPL)"));
    graph(AverageAGraph)->setName(tr(Styles[AverageAGraph].constructionName));
    graph(AverageCGraph)->setName(tr(Styles[AverageCGraph].constructionName));
}

void QSoundPressureGraph::SetLegend(const uint8_t* record)
{
    using namespace GraphLegendData;
    mDate.setDate(year(record), month(record), day(record));
    // Day and month names in the widget's locale, which follows the chosen language.
    GraphTitle->setText(locale().toString(mDate, QStringLiteral("dddd, d MMMM yyyy")));

    for (int d = 0; d < Displays; ++d) {
        QString name;
        switch (weighting(record, d)) {
        case Weighting::A:
            name = QStringLiteral("dB(A)");
            break;
        case Weighting::C:
            name = QStringLiteral("dB(C)");
            break;
        default:
            name = QStringLiteral("dB");
            break;
        }
        const uint8_t response = GraphLegendData::response(record, d);
        if (response == ResponseMode::LeqMinutes || response == ResponseMode::LeqSeconds) {
            const QString unit = response == ResponseMode::LeqMinutes ? tr("min") : tr("sec");
            name += QStringLiteral(" - Leq(") + QString::number(leqTime(record, d)) + unit + QStringLiteral(")");
        }
        graph(levelGraph(d))->setName(name);
        graph(limitGraph(d))->setName(tr("Limit") + QStringLiteral(" - ") + name);
        if (d == 0)
            emit Graph_1_NewLegendTitle(name);
        else if (d == 1)
            emit Graph_2_NewLegendTitle(name);
        else
            emit Graph_3_NewLegendTitle(name);
    }
    ScheduleReplot();
}

void QSoundPressureGraph::SetSamples(const uint8_t* record)
{
    using namespace GraphSamplesData;
    const int h = hour(record);
    if (h > 23)
        return;
    for (int m = 0; m < GraphSamplesData::Minutes; ++m) {
        const int i = 60 * h + m;
        for (int d = 0; d < Displays; ++d) {
            SeriesValues[levelGraph(d)][i] = level(record, d, m);
            SeriesValues[limitGraph(d)][i] = limit(record, d);
        }
        SeriesValues[AverageAGraph][i] = level(record, AverageA, m);
        SeriesValues[AverageCGraph][i] = level(record, AverageC, m);
    }
    // Every graph shows the whole day as SeriesValues holds it. Once a graph has its 1440 minutes
    // only this hour's values can have changed, so they are written in place; a day of 24 records
    // would otherwise copy all eight series 24 times.
    for (int g = 0; g < GraphCount; ++g) {
        QCPGraphDataContainer& points = *graph(g)->data();
        if (points.size() == Minutes) {
            auto point = points.begin() + 60 * h;
            for (int m = 0; m < GraphSamplesData::Minutes; ++m, ++point)
                point->value = SeriesValues[g][60 * h + m];
        } else {
            // The keys are in order by construction, which spares QCustomPlot a sort.
            graph(g)->setData(MinuteKeys, SeriesValues[g], true);
        }
    }
}

void QSoundPressureGraph::ClearGraph()
{
    for (int g = 0; g < GraphCount; ++g)
        graph(g)->data()->clear();

    GraphTitle->setText(tr("No data found"));

    const QString unknown = QStringLiteral("???");
    graph(0)->setName(tr("Display 1"));
    emit Graph_1_NewLegendTitle(unknown);
    graph(1)->setName(tr("Limit display 1"));
    graph(2)->setName(tr("Display 2"));
    emit Graph_2_NewLegendTitle(unknown);
    graph(3)->setName(tr("Limit display 2"));
    graph(4)->setName(tr("Display 3"));
    emit Graph_3_NewLegendTitle(unknown);
    graph(5)->setName(tr("Limit display 3"));

    for (int g = 0; g < GraphCount; ++g) {
        SeriesValues[g].fill(0);
        graph(g)->setData(MinuteKeys, SeriesValues[g], true);
    }

    // Emits rangeChanged, and so hides the read-out, only if the range really changes.
    xAxis->setRange(DayStart, DayEnd);
    ZoomLevel = ZoomLevelMin;
    ScheduleReplot();
}

bool QSoundPressureGraph::ExportGraphDataToCSV(const QString& fileName)
{
    qDebug("customPlot->ExportGraphDataToCSV-> filename: %s", fileName.toUtf8().constData());
    if (!GraphExport::Write(fileName, MinuteKeys, SeriesValues)) {
        qDebug("customPlot->ExportGraphDataToCSV-> write failed!");
        return false;
    }
    return true;
}

void QSoundPressureGraph::ScheduleReplot()
{
    PendingReplot->start();
}

void QSoundPressureGraph::paintEvent(QPaintEvent* event)
{
    // A paint or a grab before the scheduled replot shows the graph as it is now, not as it was.
    if (PendingReplot->isActive())
        replot(rpQueuedRefresh);
    QCustomPlot::paintEvent(event);
}

void QSoundPressureGraph::SetGraphsVisible(int first, int last, int state)
{
    for (int g = first; g <= last; ++g)
        graph(g)->setVisible(state != 0);
    replot();
}

void QSoundPressureGraph::GraphDisplay1_Visible_Changed(int NewState)
{
    SetGraphsVisible(levelGraph(0), limitGraph(0), NewState);
}

void QSoundPressureGraph::GraphDisplay2_Visible_Changed(int NewState)
{
    SetGraphsVisible(levelGraph(1), limitGraph(1), NewState);
}

void QSoundPressureGraph::GraphDisplay3_Visible_Changed(int NewState)
{
    SetGraphsVisible(levelGraph(2), limitGraph(2), NewState);
}

void QSoundPressureGraph::GraphAvgAweighted_Visible_Changed(int NewState)
{
    SetGraphsVisible(AverageAGraph, AverageAGraph, NewState);
}

void QSoundPressureGraph::GraphAvgCweighted_Visible_Changed(int NewState)
{
    SetGraphsVisible(AverageCGraph, AverageCGraph, NewState);
}

void QSoundPressureGraph::xAxisScaleChanged(QCPRange newRange)
{
    // Drag and zoom stay within the day, the span kept; setting the bounded range comes back
    // here once more, then inside the bounds.
    if (newRange.lower < DayStart || newRange.upper > DayEnd)
        xAxis->setRange(newRange.bounded(DayStart, DayEnd));
    if (ValueLabel)
        ValueLabel->setVisible(false);
}

void QSoundPressureGraph::graphClicked(QCPAbstractPlottable* plottable, int dataIndex)
{
    QCPPlottableInterface1D* data = plottable ? plottable->interface1D() : nullptr;
    if (!data || dataIndex < 0 || dataIndex >= data->dataCount() || dataIndex >= MinuteKeys.size())
        return;
    const double value = data->dataMainValue(dataIndex);
    ValueLabel->setVisible(true);
    const QString time = QTime::fromMSecsSinceStartOfDay(int(MinuteKeys.at(dataIndex) * 60000)).toString(QStringLiteral("hh:mm"));
    // One pass of arg, so a % in a translation or a name is never taken for a placeholder.
    ValueLabel->setText((tr("Time of day") + QStringLiteral(" %1, ") + tr("level") + QStringLiteral(": %2%3 "))
                            .arg(time, QString::number(value, 'g', -1), plottable->name()));
    replot();
}

bool QSoundPressureGraph::eventFilter(QObject* object, QEvent* event)
{
    if (object != this || event->type() != QEvent::Wheel)
        return false;

    // Counts the notches inward and switches wheel zoom off at the deepest level before
    // QCustomPlot sees the event; zooming out always stays possible.
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    const double x = ZoomLevel + delta / double(WheelNotch);
    if (x < ZoomLevelMin) {
        ZoomLevel = ZoomLevelMin;
        setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    } else if (x >= ZoomLevelMax) {
        ZoomLevel = ZoomLevelMax;
        setInteractions(QCP::iRangeDrag);
    } else {
        ZoomLevel = int(x);
        setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    }
    return false;
}
