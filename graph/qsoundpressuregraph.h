#pragma once
// The history graph: one stored day of the unit, minute by minute, as eight series (level and
// hourly limit of each display, the A- and C-weighted averages) over a time axis of 1440 minutes.
// The main window feeds it the unit's legend and samples records; the check boxes of the history
// page show and hide the series and receive the displays' legend texts through the signals.

#include "graph/exportgraphdata.h"

#include <QDate>
#include <QTimer>
#include <QVector>
#include <array>
#include <cstdint>
#include <qcustomplot.h>

class QSoundPressureGraph : public QCustomPlot {
    Q_OBJECT
    Q_PROPERTY(QDate Date READ Date)

public:
    static constexpr int Minutes = 1440;
    static constexpr int GraphCount = GraphExport::Series;
    static constexpr double LevelAxisLower = 30;
    static constexpr double LevelAxisUpper = 130;

    explicit QSoundPressureGraph(QWidget* parent = nullptr);
    ~QSoundPressureGraph() override;

    // A GraphLegendData record (32 bytes): the day and the displays' legend texts; replots.
    void SetLegend(const uint8_t* record);
    // A GraphSamplesData record (388 bytes): one hour of all series; an hour above 23 is ignored.
    // Does not replot: the day is drawn once, at the end of the transfer.
    void SetSamples(const uint8_t* record);
    // Empties the graph before a new day is requested; replots.
    void ClearGraph();
    // After a change of language: the axis labels and the averages' names, which only the
    // constructor sets otherwise (the title and the displays' names follow at the next clear).
    // Does not replot.
    void RetranslateTexts();
    // Writes the day as the series hold it, one line per minute; false if the file could not be
    // written completely, in which case a previous file of that name is left as it was.
    bool ExportGraphDataToCSV(const QString& fileName);

    // The day of the last legend record, or the day the graph was built on; null if the unit
    // sent an impossible date.
    QDate Date() const { return mDate; }

protected:
    void paintEvent(QPaintEvent* event) override;

signals:
    void Graph_1_NewLegendTitle(QString Title);
    void Graph_2_NewLegendTitle(QString Title);
    void Graph_3_NewLegendTitle(QString Title);

public slots:
    // The check boxes' stateChanged, connected by the window.
    void GraphDisplay1_Visible_Changed(int NewState);
    void GraphDisplay2_Visible_Changed(int NewState);
    void GraphDisplay3_Visible_Changed(int NewState);
    void GraphAvgAweighted_Visible_Changed(int NewState);
    void GraphAvgCweighted_Visible_Changed(int NewState);

private slots:
    void xAxisScaleChanged(QCPRange newRange);
    void graphClicked(QCPAbstractPlottable* plottable, int dataIndex);
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void SetGraphsVisible(int first, int last, int state);
    // Replots once control returns to the event loop, unless a replot comes first: the replots of
    // clearing, the legend and the end of one transfer then draw the day once.
    void ScheduleReplot();

    QCPTextElement* GraphTitle = nullptr;
    QVector<double> MinuteKeys;
    GraphExport::SeriesSet SeriesValues;
    QCPItemText* ValueLabel = nullptr;
    int ZoomLevel = 0;
    static constexpr int ZoomLevelMax = 15;
    static constexpr int ZoomLevelMin = 0;
    QDate mDate;
    QTimer* PendingReplot = nullptr;
};
