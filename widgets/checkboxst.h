#pragma once
// A check box of the history graph: switches one series on or off and reads
// "<name> - <legend>", the name saying which series it is and the legend part what the graph
// reports about it. Its text changes only through the two setters, never by a re-translation.

#include <QCheckBox>
#include <QString>

class checkBoxST : public QCheckBox {
    Q_OBJECT

public:
    explicit checkBoxST(QWidget* parent = nullptr);

    void SetName(const QString& name);
    void SetLegendType(const QString& type);

public slots:
    void NewLegendType(const QString& NewType);

private:
    void writeText();

    QString m_name = QStringLiteral("ST");
    QString m_legendType = QStringLiteral("dB");
};
