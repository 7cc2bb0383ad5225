/*
 * Fills, prints and exports the program's grids. MDL_MSH_Fill runs a statement and hands the
 * headers and rows to the grid's MSH_Model, which MSH_Model_Of creates when the view holds some
 * other model. It then sets per-column colours, fonts and the amount format, and calls refreshLook
 * so the views repaint. Grid_Report and Grid_Export_Xlsx both walk the columns that
 * Grid_Shown_Columns returns, so the printout and the sheet follow the visible screen order from
 * the right edge. Grid_Export_Xlsx writes to a ".part" file and renames it into place only after
 * the workbook closes cleanly, and MDL_Excell_Fill_Data wraps it with the save dialog and the
 * messages.
 */
#include "ui/mdlmsh.h"
#include "core/busy.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "ui/modal.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "ui/p_frm_msh.h"
#include "ui/report_engine.h"
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPrinter>
#include <QTableView>
#include <QTreeView>
#include <QUrl>
#include <xlsxwriter.h>

// --- the model -----------------------------------------------------------------

static QFont Traffic_Font()
{
    // the bold face the amount and trailing columns are shown in
    QFont f(QStringLiteral("Noto Sans Arabic"));
    f.setBold(true);
    return f;
}

void MSH_Model::setData(const QStringList &headers, QVector<QVector<QVariant>> rows)
{
    // Inside the reset the views drop the old rows. Every column starts plain and the tint is
    // cleared, so looks from the previous fill never carry over; the caller sets the new ones
    // afterwards.
    beginResetModel();
    cols_.clear();
    for (const QString &h : headers) {
        Column c;
        c.header = h;
        cols_ << c;
    }
    rows_ = std::move(rows);
    tint_ = QColor();
    endResetModel();
}

void MSH_Model::refreshLook()
{
    // Only emitted when at least one cell exists, because index(-1, ...) would be an invalid
    // corner.
    if (!rows_.isEmpty() && !cols_.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(rows_.size()) - 1, int(cols_.size()) - 1));
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(0, int(cols_.size()) - 1));
}

QVariant MSH_Model::data(const QModelIndex &index, int role) const
{
    // Each row must hold a value for every column, because rows_[row][col] is read without a
    // further check.
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= cols_.size())
        return {};
    const Column &c = cols_[index.column()];
    const QVariant &v = rows_[index.row()][index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // DisplayRole formats amount columns as numbers and all others as text. EditRole returns
        // the raw value, which the report alignment and the export read.
        if (c.amount)
            return Report_Format(v, Cell_Format::Number);
        return Report_Format(v, Cell_Format::Text);
    case Qt::EditRole:
        return v;
    case Qt::ForegroundRole:
        return c.fore.isValid() ? QVariant(c.fore) : QVariant();
    case Qt::BackgroundRole:
        // A column's own background wins over the grid-wide tint. For example, the grey last
        // column stays grey on a tinted grid.
        if (c.back.isValid())
            return c.back;
        return tint_.isValid() ? QVariant(tint_) : QVariant();
    case Qt::FontRole:
        return c.hasFont ? QVariant(c.font) : QVariant();
    default:
        return {};
    }
}

QVariant MSH_Model::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < cols_.size())
        return cols_[section].header;
    if (o == Qt::Horizontal && role == Qt::BackgroundRole)
        return Grid_Grey;
    // Row headers count from 1.
    if (o == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

// Any model that is not an MSH_Model is replaced. The new model is parented to the view, so it is
// deleted together with the view.
MSH_Model *MSH_Model_Of(QAbstractItemView *grid)
{
    if (!grid)
        return nullptr;
    if (auto *m = qobject_cast<MSH_Model *>(grid->model()))
        return m;
    auto *m = new MSH_Model(grid);
    grid->setModel(m);
    return m;
}

// Row 0 reads the header, so data rows shift by one: Grid_Text(m, 3, c) reads model row 2.
QString Grid_Text(const QAbstractItemModel *m, int row, int col)
{
    if (row == 0)
        return m->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    return m->data(m->index(row - 1, col), Qt::DisplayRole).toString();
}

// --- filling ---------------------------------------------------------------------

bool MDL_MSH_Fill(QAbstractItemView *grid, DbConn &conn, const QString &sql, bool tint, int blueColumn,
                  int redColumn, int trailingColumns, bool lastColumnGrey, const QVariantList &binds)
{
    Recordset rs;
    // When the statement fails to open, the function returns before touching the model, so the
    // grid keeps its previous contents.
    if (!MDL_Open_Recordset(rs, conn, sql, 0, binds))
        return false;
    Busy_Pointer busy;
    QStringList headers;
    for (int c = 0; c < rs.FieldCount(); ++c)
        headers << rs.FieldName(c);
    MSH_Model *m = MSH_Model_Of(grid);
    m->setData(headers, rs.TakeRows());
    const int n = m->columnCount();
    // Only the background is set here, so the amount colours set below can still apply to this
    // column.
    if (lastColumnGrey && n > 0)
        m->column(n - 1).back = Grid_Grey;
    if (tint)
        m->setTint(Grid_Tint);
    // Indexes outside 0..n-1 are ignored, so passing -1 means no column gets this colour.
    auto amount = [&](int c, const QColor &colour) {
        if (c < 0 || c >= n)
            return;
        MSH_Model::Column &col = m->column(c);
        col.amount = true;
        col.fore = colour;
        col.font = Traffic_Font();
        col.hasFont = true;
    };
    amount(blueColumn, Grid_Blue);
    amount(redColumn, Grid_Red);
    // When the blue and red columns are the same index, that column ends up dark red. Example:
    // blue = red = 3 gives column 3 a bold face, the amount format and dark red text.
    if (blueColumn >= 0 && blueColumn == redColumn && blueColumn < n)
        m->column(blueColumn).fore = Grid_Dark_Red;
    // Counts back from the last column. Example: n = 5 and trailingColumns = 2 make columns 4 and
    // 3 bold. A count larger than n stops at column 0.
    for (int i = 1; i <= trailingColumns && n - i >= 0; ++i) {
        m->column(n - i).font = Traffic_Font();
        m->column(n - i).hasFont = true;
    }
    // The column looks were changed after the reset had already ended, so the views must be told
    // again.
    m->refreshLook();
    if (auto *table = qobject_cast<QTableView *>(grid))
        table->horizontalHeader()->setHighlightSections(false);
    return true;
}

// --- printing ----------------------------------------------------------------------

QVector<int> Grid_Shown_Columns(const QAbstractItemView *grid, const QAbstractItemModel *model)
{
    const QHeaderView *header = nullptr;
    if (const auto *table = qobject_cast<const QTableView *>(grid))
        header = table->horizontalHeader();
    else if (const auto *tree = qobject_cast<const QTreeView *>(grid))
        header = tree->header();
    QVector<int> shown;
    if (!model)
        return shown;
    // The function falls back to model order when the view has no header or when the header's
    // section count differs from the model's column count.
    if (!header || header->count() != model->columnCount()) {
        for (int c = 0; c < model->columnCount(); ++c)
            shown << c;
        return shown;
    }
    // the header's visual order runs from its left edge unless it is laid
    // out right to left; the reading starts at the right edge either way
    const bool fromRight = grid->isRightToLeft();
    // For a left-to-right view the loop starts at the last visual section, which is the right
    // edge; in a right-to-left view, visual section 0 is already at the right. Example: a
    // left-to-right header in visual order 0, 1, 2 yields 2, 1, 0.
    for (int i = 0; i < header->count(); ++i) {
        const int c = header->logicalIndex(fromRight ? i : header->count() - 1 - i);
        // Columns of zero width are left out just like hidden ones.
        if (!header->isSectionHidden(c) && header->sectionSize(c) > 0)
            shown << c;
    }
    return shown;
}

void Grid_Report(const QAbstractItemView *grid, const QAbstractItemModel *model, const QString &caption,
                 bool landscape, Report_Run &run)
{
    Report_Template &t = run.tpl;
    // The template is reset first, so columns and bands from an earlier run on the same Report_Run
    // do not remain.
    t = Report_Template();
    t.name = QStringLiteral("Grid");
    t.title = caption;
    t.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    t.margins = QMarginsF(10, 10, 10, 10);
    const auto *table = qobject_cast<const QTableView *>(grid);
    const auto *tree = qobject_cast<const QTreeView *>(grid);
    // the columns as the screen shows them, the first at the page's right
    const QVector<int> shown = Grid_Shown_Columns(grid, model);
    for (int c : shown) {
        Report_Column col;
        col.header = model->headerData(c, Qt::Horizontal).toString();
        // Widths follow the view's current column widths, with 20 as the minimum. A view that is
        // neither a table nor a tree gets 100 for every column.
        col.width = table ? std::max(20, table->columnWidth(c)) : tree ? std::max(20, tree->columnWidth(c)) : 100;
        col.name = QString::number(c);
        // Alignment is decided from the first row's raw value only. An empty model gives an
        // invalid variant, so every column is right-aligned.
        const QVariant a = model->data(model->index(0, c), Qt::EditRole);
        const bool numeric = a.typeId() == QMetaType::Int || a.typeId() == QMetaType::LongLong
                             || a.typeId() == QMetaType::Double;
        col.align = numeric ? Qt::AlignHCenter : Qt::AlignRight;
        t.columns << col;
    }
    Band_Row company, title, foot;
    company.center = Company_Name;
    company.bold = true;
    company.size = 13;
    title.center = caption;
    title.bold = true;
    title.size = 11;
    t.pageHeader.rows << company << title;
    foot.center = QStringLiteral("صفحه {Page} از {Pages}");
    t.pageFooter.rows << foot;
    run.keepMargins = true;
    run.rows.clear();
    run.rows.reserve(model->rowCount());
    for (int r = 0; r < model->rowCount(); ++r) {
        Report_Row row;
        for (int c : shown)
            row.cells << model->data(model->index(r, c), Qt::DisplayRole).toString();
        // nums is sized to match the cells, but its values are left at their defaults.
        row.nums.resize(shown.size());
        run.rows.push_back(std::move(row));
    }
}

void MDL_MSH_Print(QAbstractItemView *grid, QString caption, bool transBack, int landscape)
{
    // Returns without printing when Mdl_User_Report is false.
    if (!Mdl_User_Report())
        return;
    if (caption.isEmpty() && grid && grid->window())
        caption = grid->window()->windowTitle();
    QPrinter printer(QPrinter::HighResolution);
    // The PDF entry in the printer choice becomes PDF output; any other name selects that printer.
    if (Current_Printer().name == Pdf_Printer_Name())
        printer.setOutputFormat(QPrinter::PdfFormat);
    else
        printer.setPrinterName(Current_Printer().name);
    // The preview form lives on this stack frame with the grid's window as its parent. Init
    // receives the grid, the caption and the options.
    P_frm_MSH w(&printer, grid ? grid->window() : nullptr);
    w.Init(grid, caption, transBack, landscape);
}

// --- the spreadsheet export ---------------------------------------------------------

bool Grid_Export_Xlsx(const QAbstractItemView *grid, const QString &path, QString *error)
{
    const QAbstractItemModel *model = grid->model();
    const QString part = path + QStringLiteral(".part");
    // Any stale part file is removed first. fail removes it again, so a half-written file never
    // stays on disk.
    QFile::remove(part);
    auto fail = [&](const QString &why) {
        QFile::remove(part);
        if (error)
            *error = QStringLiteral("فايل \"%1\" نوشته نشد: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    lxw_workbook_options options{};
    // In libxlsxwriter's constant-memory mode each row is flushed once it is done, so cells must
    // be written row by row in increasing order, as the loops below do.
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(part);
    lxw_workbook *wb = workbook_new_opt(name.constData(), &options);
    if (!wb)
        return fail(QStringLiteral("the workbook cannot be created"));
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    lxw_format *head = workbook_add_format(wb);
    format_set_bold(head);
    lxw_format *amount = workbook_add_format(wb);
    format_set_num_format(amount, "#,##0");
    // Closing frees the workbook even when the sheet or a format could not be created.
    if (!ws || !head || !amount) {
        workbook_close(wb);
        return fail(QStringLiteral("the sheet cannot be created"));
    }
    worksheet_right_to_left(ws);
    const auto *msh = qobject_cast<const MSH_Model *>(model);
    // the columns the screen shows, column A (the sheet's right edge) the
    // one at the grid's right edge
    const QVector<int> shown = Grid_Shown_Columns(grid, model);
    const int rows = model->rowCount(), cols = int(shown.size());
    lxw_error err = LXW_NO_ERROR;
    // Headers go into sheet row 0 (row 1 in the spreadsheet) in bold. Every loop stops at the
    // first write error.
    for (int s = 0; s < cols && !err; ++s)
        err = worksheet_write_string(ws, 0, lxw_col_t(s),
                                     model->headerData(shown[s], Qt::Horizontal).toString().toUtf8().constData(), head);
    for (int r = 0; r < rows && !err; ++r) {
        for (int s = 0; s < cols && !err; ++s) {
            const int c = shown[s];
            const QModelIndex ix = model->index(r, c);
            const QVariant raw = model->data(ix, Qt::EditRole);
            const int type = raw.typeId();
            // Only integer and double values are written as numbers. A null value goes to the text
            // branch, where empty display text leaves the cell blank.
            const bool number = !raw.isNull() && (type == QMetaType::Int || type == QMetaType::LongLong
                                                  || type == QMetaType::Double || type == QMetaType::UInt
                                                  || type == QMetaType::ULongLong);
            if (number) {
                // The "#,##0" format applies only to amount columns of an MSH_Model; columns of
                // other models never get it.
                const bool amt = msh && msh->column(c).amount;
                err = worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(s), raw.toDouble(), amt ? amount : nullptr);
            } else {
                const QString text = model->data(ix, Qt::DisplayRole).toString();
                if (!text.isEmpty())
                    err = worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(s), text.toUtf8().constData(), nullptr);
            }
        }
    }
    // The workbook is closed even after a write error so its memory and file are released. An
    // earlier write error is reported in preference to the close result.
    const lxw_error closed = workbook_close(wb);
    if (err)
        return fail(QString::fromUtf8(lxw_strerror(err)));
    if (closed)
        return fail(QString::fromUtf8(lxw_strerror(closed)));
    // The old file is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(path);
    if (!QFile::rename(part, path))
        return fail(QStringLiteral("the finished file cannot be moved into place"));
    return true;
}

void MDL_Excell_Fill_Data(QAbstractItemView *grid)
{
    if (!grid || !grid->model())
        return;
    QWidget *owner = grid->window();
    QString path = Mdl_File_Dialog(owner, QStringLiteral("خروجي اكسل"), QStringLiteral("Export.xlsx"),
                                   QStringLiteral("Excel File (*.xlsx)"), true);
    if (path.isEmpty())
        return;
    // The suffix check ignores case. Example: "Sales" becomes "Sales.xlsx", while "a.XLSX" is kept
    // as it is.
    if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".xlsx");
    QString error;
    if (!Grid_Export_Xlsx(grid, path, &error)) {
        // a file that cannot be written is the user's to fix: say which
        Mdl_Log(owner, ERR_E_FAIL, error, QStringLiteral("MDL_Excell_Fill_Data"));
        Mdl_MsgBox(error, 1);
        return;
    }
    Mdl_MsgBox(QStringLiteral("عمليات با موفقيت انجام شد"), 0);
    // The finished file is opened in the system's default application for .xlsx.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
