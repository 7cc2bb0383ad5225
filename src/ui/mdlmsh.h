// Grids filled from SQL: the model behind the program's table views, the
// fill routine with the amount columns' colours and formats, the grid's
// print preview and the spreadsheet export.
#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QVariantList>
#include <QVector>

struct DbConn;
class QAbstractItemView;
struct Report_Run;

// Colours of the grids.
inline const QColor Grid_Blue(0, 0, 255), Grid_Red(255, 0, 0), Grid_Dark_Red(193, 0, 0),
    Grid_Grey(200, 200, 200), Grid_Tint(255, 255, 241);

// The rows of one statement as a grid shows them: the column names of the
// result as headers, then one row per record. Columns may carry the amount
// format (group separators, no decimals), a text colour, a background and
// a font.
class MSH_Model : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    struct Column
    {
        QString header;
        bool amount = false;
        QColor fore, back;
        QFont font;
        bool hasFont = false;
    };
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(cols_.size()); }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    void setData(const QStringList &headers, QVector<QVector<QVariant>> rows);
    Column &column(int c) { return cols_[c]; }
    const Column &column(int c) const { return cols_[c]; }
    QVariant value(int row, int col) const { return rows_[row][col]; }
    void setTint(const QColor &c) { tint_ = c; }
    QColor tint() const { return tint_; }
    // Tells the views that the columns' looks changed.
    void refreshLook();

private:
    QVector<Column> cols_;
    QVector<QVector<QVariant>> rows_;
    QColor tint_;
};

// The model of a grid: the view's MSH_Model, or a new one set on it.
MSH_Model *MSH_Model_Of(QAbstractItemView *grid);
// The text of a cell as the grid shows it; row 0 is the header row.
QString Grid_Text(const QAbstractItemModel *m, int row, int col);

bool MDL_MSH_Fill(QAbstractItemView *grid, DbConn &conn, const QString &sql, bool tint, int blueColumn,
                  int redColumn, int trailingColumns, bool lastColumnGrey, const QVariantList &binds = {});
void MDL_MSH_Print(QAbstractItemView *grid, QString caption, bool transBack, int landscape);
void MDL_Excell_Fill_Data(QAbstractItemView *grid);

// The columns of a grid that the screen shows, in the order they read from
// the grid's right edge; hidden columns and columns of no width are left out.
QVector<int> Grid_Shown_Columns(const QAbstractItemView *grid, const QAbstractItemModel *model);
// The grid as a report: the institution's name and the caption as the
// page heading, "صفحه n از m" at the foot, the columns the screen shows in
// its order (Grid_Shown_Columns), the first at the page's right.
void Grid_Report(const QAbstractItemView *grid, const QAbstractItemModel *model, const QString &caption,
                 bool landscape, Report_Run &run);
// Writes the cells of the columns the grid shows (Grid_Shown_Columns; their
// headers in row 1) into a right-to-left sheet of a new .xlsx file, column A
// the one at the grid's right edge; the file appears only when it is
// complete. False with *error naming the file when it cannot be written.
bool Grid_Export_Xlsx(const QAbstractItemView *grid, const QString &path, QString *error);
