// The chart window: the records a report window has just selected, grouped
// by one attribute the user picks, one bar per group. The groups are this
// station's rows of the main database's Chart table, which the "Chart" and
// "ChartP" templates print.
#pragma once
#include "reports/chart_kinds.h"
#include "ui/form.h"
#include <QVector>

class QChart;
class QChartView;
class QBarSet;
class QAbstractBarSeries;
class QComboBox;
class QCheckBox;
class QGraphicsSimpleTextItem;
class QMenu;
class QValueAxis;

// Handed over by the opener, read by the window.
inline int Chart_Kind = 0;
inline QString Chart_SQL;

// More groups than this are drawn as the largest ones (the rows and the
// printed report keep them all).
constexpr int Chart_Max_Bars = 40;

// Sets a value axis to run from `low` to `high` (and 0), its ticks on
// whole numbers a whole step apart, so that no label repeats.
void Chart_Value_Ticks(QValueAxis *axis, qint64 low, qint64 high);

// One group as the window drew it.
struct Chart_Row
{
    QString onvan;
    qint64 jame = 0;
    qint64 cjame = 0;
    QString cdate;
};

class GfrmChart : public Form_Base
{
    Q_OBJECT
public:
    explicit GfrmChart(QWidget *owner = nullptr);
    ~GfrmChart() override;

    // Fills the grouping list with the kind's captions, in order.
    void Combolisting();
    // Rebuilds this station's rows and the chart for grouping `index`;
    // false when the database refused (rows and picture stay as they were).
    bool Build_Chart(int index);
    // The save dialog: the chosen file, or empty when cancelled.
    QString Mdls_SaveChart(const QString &defaultName);
    // Prints the rows through "Chart" (which = 1) or "ChartP" (which = 0).
    void MDL_Report_Chart(const QString &title, int which);
    // The chart's picture.
    QImage Chart_Picture() const;
    // Copies the picture to the clipboard.
    void Copy_Chart();

    // What is drawn, for the window's readers.
    const QVector<Chart_Row> &Rows() const { return rows_; }
    QChart *Chart() const { return chart_; }
    QList<QBarSet *> Bars() const;
    int SeriesID() const { return seriesId_; }
    // The selection of bar i (1-based), as a click on it does.
    void Select_Bar(int i);
    QString Note() const;

public Q_SLOTS:
    void cmdPrint_Click();
    void cmdReport_Click();
    void cmdSave_Click();
    void cmdExit_Click() override;

private:
    void buildControls();
    void draw();
    void textChanged(int index);
    void placeTexts();

    Chart_Kind_Def kind_;
    QVector<Chart_Row> rows_;
    QChart *chart_ = nullptr;
    QChartView *view_ = nullptr;
    QAbstractBarSeries *series_ = nullptr;
    QGraphicsSimpleTextItem *footnote_ = nullptr;
    QGraphicsSimpleTextItem *note_ = nullptr;
    QMenu *popup_ = nullptr;
    int seriesId_ = 0;
    bool building_ = false;
};

// The opener: the report right, then the window for the kind and filter
// text, modal over the owner.
void Mdl_Show_Chart_Window(QWidget *owner, int kind, const QString &sql);
// Makes Mdl_Show_Chart open this window.
void Install_Chart_Window();
