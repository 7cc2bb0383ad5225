/*
 * Shows a statistics chart of totals per group for one report kind, picked through globals that
 * Mdl_Show_Chart_Window sets just before it builds the window. For the grouping chosen in the
 * combo box, Build_Chart reads the groups from the edition database and replaces this station's
 * rows in the Chart table in one transaction. Only after that does it keep them in rows_ and call
 * draw. draw rebuilds the series and axes from rows_ and the three check boxes. The four text
 * boxes edit the title, the footnote, the category caption and the selected bar's legend text
 * live. Print and report load report templates that select the Chart rows of this station's
 * ID_Sys.
 */
#include "reports/gfrmchart.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/session.h"
#include "ui/look.h"
#include "ui/mdlreport.h"
#include "ui/modal.h"
#include "ui/numformat.h"
#include "ui/show_seams.h"
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCheckBox>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

namespace {

// Rows per insert statement: six bound values each.
constexpr int Insert_Batch = 500;

// Gives the legend text of a group: its title, " : ", its formatted total, then the unit.
QString legendText(const Chart_Row &r, const QString &unit)
{
    return r.onvan + QStringLiteral(" : ") + Mdl_Format_Number(r.jame) + unit;
}

// Ten colours built once; draw picks them by a bar's position modulo ten, so the eleventh bar
// shown takes the first colour again.
const QList<QColor> &barColours()
{
    static const QList<QColor> colours{QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c),
                                       QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                       QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22),
                                       QColor(0x17, 0xbe, 0xcf)};
    return colours;
}

} // namespace

// Chart_Kind and Chart_SQL are globals read here, so they must be set before construction. With
// kind 0 only the controls are built: nothing is loaded, listed or drawn.
GfrmChart::GfrmChart(QWidget *owner) : Form_Base(owner)
{
    setObjectName(QStringLiteral("GfrmChart"));
    kind_ = Chart_Kind_Find(Chart_Kind);
    buildControls();
    if (Chart_Kind == 0)
        return;
    Form_Load_Common();
    setWindowTitle(QStringLiteral("گزارش آماري ") + Company_Name);
    Combolisting();
    if (auto *combo = Array_As<QComboBox>(this, QStringLiteral("Combox"), 0); combo && combo->count() > 0) {
        combo->setCurrentIndex(0);
        Build_Chart(0);
    }
}

GfrmChart::~GfrmChart()
{
    // errors reported later must not name a window that is gone
    if (Form_Active == this)
        Form_Active = nullptr;
}

// Text boxes 0 to 2 hold the title, footnote and category caption, box 3 the selected bar's legend
// text, and each change goes to textChanged with its index. Check boxes 0, 1 and 2 are stacked,
// legend and deep, and any toggle redraws.
void GfrmChart::buildControls()
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("GfrmChart { background: white; }"));
    auto *outer = new QVBoxLayout(this);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    const auto label = [&](int index, const char *text) {
        auto *l = Set_Array(new QLabel(QString::fromUtf8(text), frame), QStringLiteral("lbl"), index);
        return l;
    };
    // right to left: each label at the right of its box
    const char *captions[] = {":عنوان بالا", ":پا صفحه", ":عنوان زير"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(label(i, captions[i]), i, 0);
        QLineEdit *box = New_TxT(i, frame, 0);
        grid->addWidget(box, i, 1, 1, 3);
        connect(box, &QLineEdit::textChanged, this, [this, i] { textChanged(i); });
    }
    grid->addWidget(label(3, ":گزارش آماري از"), 3, 0);
    auto *combo = Set_Array(new QComboBox(frame), QStringLiteral("Combox"), 0);
    combo->setMinimumWidth(180);
    grid->addWidget(combo, 3, 1);
    grid->addWidget(label(4, ":فهرست"), 3, 2);
    QLineEdit *legend = New_TxT(3, frame, 0);
    grid->addWidget(legend, 3, 3);
    connect(legend, &QLineEdit::textChanged, this, [this] { textChanged(3); });
    // activated fires only on a user's choice, not on setCurrentIndex, so the constructor calls
    // Build_Chart(0) itself for the first grouping.
    connect(combo, &QComboBox::activated, this, [this](int i) { Build_Chart(i); });

    auto *checks = new QHBoxLayout;
    const char *checkCaptions[] = {"پشته اي", "فهرست", "سه بعدي"};
    for (int i = 0; i < 3; ++i) {
        auto *c = Set_Array(new QCheckBox(QString::fromUtf8(checkCaptions[i]), frame), QStringLiteral("CheBox"), i);
        // Only the legend box starts checked.
        c->setChecked(i == 1);
        checks->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { draw(); });
    }
    checks->addStretch();
    grid->addLayout(checks, 4, 0, 1, 2);
    auto *buttons = Button_Row({{"cmdPrint"}, {"cmdReport", QStringLiteral("گزارش")}, {"cmdSave", QStringLiteral("ذخيره")},
                                {"cmdExit"}});
    grid->addLayout(buttons, 4, 2, 1, 2);
    QFont traffic(QStringLiteral("Traffic"), 10, QFont::Bold);
    for (const QString &name : {QStringLiteral("cmdPrint"), QStringLiteral("cmdReport"), QStringLiteral("cmdSave"),
                                QStringLiteral("cmdExit")})
        if (QPushButton *b = Button(name))
            b->setFont(traffic);
    outer->addWidget(frame);

    chart_ = new QChart;
    chart_->legend()->setAlignment(Qt::AlignRight);
    view_ = new QChartView(chart_, this);
    view_->setObjectName(QStringLiteral("CharT"));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(760, 440);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    outer->addWidget(view_, 1);
    // Both texts are children of the chart, so they are drawn and grabbed with it; placeTexts
    // positions them again whenever the plot area moves.
    footnote_ = new QGraphicsSimpleTextItem(chart_);
    note_ = new QGraphicsSimpleTextItem(chart_);
    note_->setBrush(QColor(0x90, 0x20, 0x20));
    connect(chart_, &QChart::plotAreaChanged, this, [this] { placeTexts(); });

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PupMnuChart"));
    popup_->addAction(QStringLiteral("چاپ"), this, &GfrmChart::cmdPrint_Click);
    popup_->addAction(QStringLiteral("ذخيره"), this, &GfrmChart::cmdSave_Click);
    popup_->addAction(QStringLiteral("كپي در حافظه"), this, &GfrmChart::Copy_Chart);
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { popup_->popup(view_->mapToGlobal(p)); });
    auto *exit = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(exit, &QShortcut::activated, this, &GfrmChart::cmdExit_Click);
}

void GfrmChart::Combolisting()
{
    auto *combo = Array_As<QComboBox>(this, QStringLiteral("Combox"), 0);
    combo->clear();
    for (const Chart_Grouping &g : kind_.groupings)
        combo->addItem(g.caption);
}

// Returns false for an index outside the groupings or on any failed read or write. In that case
// rows_ and the drawn chart stay as they were.
bool GfrmChart::Build_Chart(int index)
{
    if (index < 0 || index >= kind_.groupings.size())
        return false;
    const Chart_Grouping &grouping = kind_.groupings[index];
    // The groups first, on the edition database where the sources live;
    // this station's rows are replaced only once they are known.
    Recordset rs;
    if (!MDL_Open_Recordset(rs, Con_H, Chart_Select_Sql(kind_, grouping, Chart_SQL)))
        return false;
    QVector<Chart_Row> rows;
    rows.reserve(rs.RecordCount());
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
        rows.append({rs.Fields(0).toString(), rs.Fields(1).toLongLong(), rs.Fields(2).toLongLong(), rs.Fields(3).toString()});
    rs.Close();

    {
        // The delete and every insert share one transaction that is committed only after the last
        // insert succeeded.
        Transaction_Guard tx(Con);
        if (!tx.ok() || !MDL_Command_Recordset(Con, QStringLiteral("DELETE FROM Chart WHERE ID_Sys = ?"), true, {qlonglong(ID_Sys)}))
            return false;
        // Each statement carries at most 500 rows of six binds. For example, 1,200 groups give
        // statements of 500, 500 and 200 rows, with 3,000, 3,000 and 1,200 bound values.
        for (int from = 0; from < rows.size(); from += Insert_Batch) {
            const int to = std::min<int>(int(rows.size()), from + Insert_Batch);
            QStringList values;
            QVariantList binds;
            for (int i = from; i < to; ++i) {
                values << QStringLiteral("(?, ?, ?, ?, ?, ?)");
                binds << rows[i].onvan << rows[i].jame << rows[i].cjame << rows[i].cdate << kind_.unit << qlonglong(ID_Sys);
            }
            if (!MDL_Command_Recordset(Con, QStringLiteral("INSERT INTO Chart (Onvan, Jame, CJame, CDate, Vahed, ID_Sys) VALUES ")
                                                + values.join(QStringLiteral(", ")), true, binds))
                return false;
        }
        // A failed commit is reported here with the database's error number and text.
        QSqlError err;
        if (!tx.Commit(&err)) {
            QString description;
            const long number = Db_Error_Number(err, QString(), &description);
            Mdl_Error(this, number, description, QStringLiteral("MDL_Command_Recordset"));
            return false;
        }
    }

    rows_ = rows;
    seriesId_ = 0;
    // While building_ is set, draw does not carry the old grouping's legend texts over to the new
    // groups.
    building_ = true;
    draw();
    building_ = false;
    // Without an institution's name the title ends with the grouping, not
    // with a dangling "در".
    Set_TxT_Text(0, QStringLiteral(" گزارش آماري ") + grouping.caption
                        + (Company_Name.trimmed().isEmpty() ? QString() : QStringLiteral(" در ") + Company_Name));
    Set_TxT_Text(2, grouping.caption);
    Set_TxT_Text(3, QString());
    return true;
}

// Empty before the first draw, when series_ is still null.
QList<QBarSet *> GfrmChart::Bars() const
{
    return series_ ? series_->barSets() : QList<QBarSet *>{};
}

QString GfrmChart::Note() const { return note_->text(); }

// Widens the range to take in zero, then tries steps 1, 2, 5, 10, 20, 50 and so on until the
// rounded range spans at most ten steps. For example, low 0 and high 137 fail at 1, 2, 5 and 10
// (14 intervals) and stop at 20, giving the range 0 to 140 with 8 ticks.
void Chart_Value_Ticks(QValueAxis *axis, qint64 low, qint64 high)
{
    low = std::min<qint64>(low, 0);
    high = std::max<qint64>(high, 0);
    // a step of 1, 2 or 5 times a power of ten, whole, with at most ten
    // intervals between ends on whole steps
    qint64 step = 1, from = 0, to = 0;
    for (int k = 0;; ++k) {
        // Division truncates toward zero, so the remainder test pushes a negative low down and a
        // positive high up to a multiple of the step. For example, -37 with step 10 becomes -40.
        from = low / step * step - (low % step ? step : 0);
        to = high / step * step + (high % step ? step : 0);
        if ((to - from) / step <= 10)
            break;
        step = step / (k % 3 == 1 ? 2 : 1) * (k % 3 == 1 ? 5 : 2);
    }
    // When both ends are zero the range becomes 0 to one step, so the axis never has zero width.
    if (to == from)
        to = from + step;
    axis->setRange(double(from), double(to));
    axis->setTickCount(int((to - from) / step) + 1);
}

// Starts from an empty chart each time; removeAllSeries deletes the old series, so series_ is
// cleared before a new one is made.
void GfrmChart::draw()
{
    const auto checked = [this](int i) {
        auto *c = Array_As<QCheckBox>(this, QStringLiteral("CheBox"), i);
        return c && c->isChecked();
    };
    // Legend texts the user edited survive a change of look, not a rebuild.
    QStringList labels;
    // Labels are kept by position. rows_ and its shown order do not change between redraws, so set
    // n gets back the label of the same group.
    if (!building_)
        for (QBarSet *s : Bars())
            labels << s->label();
    chart_->removeAllSeries();
    for (QAbstractAxis *a : chart_->axes())
        chart_->removeAxis(a);
    series_ = nullptr;

    // Too many groups to read: the largest ones, in their own order.
    QVector<int> shown(rows_.size());
    std::iota(shown.begin(), shown.end(), 0);
    // For example, with a limit of 3 and totals 5, -9, 2 and 7, the largest by absolute value are
    // indices 1, 3 and 0. They are then sorted back to 0, 1, 3, so bars keep the query's order.
    if (shown.size() > Chart_Max_Bars) {
        std::stable_sort(shown.begin(), shown.end(), [this](int a, int b) {
            return std::llabs(rows_[a].jame) > std::llabs(rows_[b].jame);
        });
        shown.resize(Chart_Max_Bars);
        std::sort(shown.begin(), shown.end());
        note_->setText(QStringLiteral("%1 گروه بزرگتر از %2 گروه نمايش داده شده است").arg(Chart_Max_Bars).arg(rows_.size()));
    } else {
        note_->setText(QString());
    }

    if (checked(0))
        series_ = new QStackedBarSeries;
    else
        series_ = new QBarSeries;
    const bool deep = checked(2);
    qint64 low = 0, high = 0;
    // Each group becomes its own bar set with a single value, so the legend lists the groups and
    // the category axis has only one category.
    for (int n = 0; n < shown.size(); ++n) {
        const Chart_Row &r = rows_[shown[n]];
        auto *set = new QBarSet(labels.value(n, legendText(r, kind_.unit)));
        set->append(double(r.jame));
        const QColor c = barColours()[n % barColours().size()];
        // The gradient runs left to right across each bar, from lighter to darker, in object mode;
        // the drop shadow below is turned on only in this mode.
        if (deep) {
            QLinearGradient g(0, 0, 1, 0);
            g.setCoordinateMode(QGradient::ObjectMode);
            g.setColorAt(0, c.lighter(150));
            g.setColorAt(0.45, c);
            g.setColorAt(1, c.darker(180));
            set->setBrush(g);
            set->setPen(QPen(c.darker(220), 1));
        } else {
            set->setColor(c);
            set->setBorderColor(c.darker(140));
        }
        series_->append(set);
        low = std::min(low, r.jame);
        high = std::max(high, r.jame);
    }
    chart_->addSeries(series_);
    chart_->setDropShadowEnabled(deep);
    auto *category = new QBarCategoryAxis;
    category->append(TxT_Text(2).isEmpty() ? QStringLiteral(" ") : TxT_Text(2));
    chart_->addAxis(category, Qt::AlignBottom);
    series_->attachAxis(category);
    auto *values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart_->addAxis(values, Qt::AlignLeft);
    series_->attachAxis(values);
    if (checked(0)) { // stacked: the bar reaches the sums of each side
        low = high = 0;
        // For example, totals 5, -9 and 7 stack to low -9 and high 12, where side-by-side bars
        // would need only -9 to 7.
        for (const int n : shown)
            (rows_[n].jame < 0 ? low : high) += rows_[n].jame;
    }
    Chart_Value_Ticks(values, low, high);
    chart_->legend()->setVisible(checked(1));
    // The clicked set's index plus one, because Select_Bar counts bars from 1 and seriesId_ 0
    // means none is selected.
    connect(series_, &QAbstractBarSeries::clicked, this, [this](int, QBarSet *set) {
        Select_Bar(int(Bars().indexOf(set)) + 1);
    });
    chart_->setTitle(TxT_Text(0));
    // A change of look keeps the selection; Build_Chart sets seriesId_ to 0 first, so a new
    // grouping starts with no bar selected.
    if (seriesId_ > 0)
        Select_Bar(seriesId_);
    placeTexts();
}

// Ignores numbers outside 1 to the bar count. The chosen bar gets a black pen of width 3 and every
// other bar a thin pen a shade darker than its fill. Its label is copied to box 3, so editing that
// box renames this bar.
void GfrmChart::Select_Bar(int i)
{
    const QList<QBarSet *> bars = Bars();
    if (i < 1 || i > bars.size())
        return;
    for (int n = 0; n < bars.size(); ++n) {
        QPen pen = bars[n]->pen();
        pen.setWidth(n == i - 1 ? 3 : 1);
        pen.setColor(n == i - 1 ? Qt::black : bars[n]->color().darker(140));
        bars[n]->setPen(pen);
    }
    seriesId_ = i;
    Set_TxT_Text(3, bars[i - 1]->label());
}

// Box 2 replaces the single category, using a space when empty, just as draw does. Box 3 changes
// only a selected bar that still exists.
void GfrmChart::textChanged(int index)
{
    const QString text = TxT_Text(index);
    switch (index) {
    case 0:
        chart_->setTitle(text);
        break;
    case 1:
        footnote_->setText(text);
        placeTexts();
        break;
    case 2:
        for (QAbstractAxis *a : chart_->axes(Qt::Horizontal))
            if (auto *c = qobject_cast<QBarCategoryAxis *>(a))
                c->setCategories({text.isEmpty() ? QStringLiteral(" ") : text});
        break;
    case 3:
        if (seriesId_ > 0 && seriesId_ <= Bars().size())
            Bars()[seriesId_ - 1]->setLabel(text);
        break;
    default:
        break;
    }
}

// The footnote sits at the chart's bottom right, 12 pixels in from the right and 4 up from the
// bottom. The note sits just above the plot area, kept from going above the chart's top.
void GfrmChart::placeTexts()
{
    const QRectF area = chart_->plotArea();
    const QRectF whole = chart_->rect();
    footnote_->setPos(whole.right() - footnote_->boundingRect().width() - 12, whole.bottom() - footnote_->boundingRect().height() - 4);
    note_->setPos(area.left(), std::max(0.0, area.top() - note_->boundingRect().height() - 2));
}

// Grabs the view as it is rendered, so the picture has the view's current size and includes the
// footnote and note.
QImage GfrmChart::Chart_Picture() const
{
    return view_->grab().toImage();
}

void GfrmChart::Copy_Chart()
{
    QApplication::clipboard()->setImage(Chart_Picture());
}

// Empty when the dialog gives no name. ".BMP" is added only when the chosen name has no suffix.
QString GfrmChart::Mdls_SaveChart(const QString &defaultName)
{
    QString file = Mdl_File_Dialog(this, QStringLiteral("ذخيره گزارش آماري"), defaultName.trimmed(),
                                   QStringLiteral("Bitmaps File (*.Bmp *.bmp)"), true);
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".BMP");
    return file;
}

// Also puts the picture on the clipboard; a failed write is reported with the file name.
void GfrmChart::cmdSave_Click()
{
    const QString file = Mdls_SaveChart(TxT_Text(0));
    if (file.isEmpty())
        return;
    const QImage picture = Chart_Picture();
    QApplication::clipboard()->setImage(picture);
    if (!picture.save(file, "BMP"))
        Mdl_Error(this, ERR_E_FAIL, QStringLiteral("The picture could not be written to ") + file,
                  QStringLiteral("Mdls_SaveChart"));
}

// A which of 1 loads the Chart template and any other value loads ChartP. The selection limits the
// report to the rows this station last wrote in Build_Chart, so it shows the grouping built last.
void GfrmChart::MDL_Report_Chart(const QString &title, int which)
{
    Report_Request report{.templateName = which == 1 ? QStringLiteral("Chart") : QStringLiteral("ChartP"),
                          .title = title,
                          .selection = QStringLiteral("{Chart.ID_Sys} = ") + QString::number(ID_Sys),
                          .sortFields = {QStringLiteral("{Chart.CDate}"), QStringLiteral("{Chart.Jame}")},
                          .keepMargins = false,
                          .connection = Report_Connection::Main,
                          .askPrint = true};
    Mdl_Report_Load(this, report);
}

void GfrmChart::cmdPrint_Click() { MDL_Report_Chart(TxT_Text(0), 1); }

void GfrmChart::cmdReport_Click() { MDL_Report_Chart(TxT_Text(0), 0); }

void GfrmChart::cmdExit_Click() { Form_Base::cmdExit_Click(); }

// Opens nothing when Mdl_User_Report refuses. Otherwise the kind and query are stored in the
// globals the constructor reads, and the window deletes itself when closed.
void Mdl_Show_Chart_Window(QWidget *owner, int kind, const QString &sql)
{
    if (!Mdl_User_Report())
        return;
    Chart_Kind = kind;
    Chart_SQL = sql;
    auto *form = new GfrmChart(owner);
    form->setAttribute(Qt::WA_DeleteOnClose);
    Mdl_Show_Form(form, owner, true, false);
}

// Registers the opener in Show_Seams::Chart so other code can show the chart through it.
void Install_Chart_Window() { Show_Seams::Chart = Mdl_Show_Chart_Window; }
