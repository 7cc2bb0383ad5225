#include "ui/report_engine.h"
#include "core/numwords.h"
#include "ui/bidi.h"
#include "core/database.h"
#include "core/persiandate.h"
#include "ui/report_formula.h"
#include <QDateTime>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextLayout>
#include <QTextOption>
#include <array>
#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

// Margins that replace the template's when the caller does not keep them
// (millimetres: left, top, right, bottom).
static const QMarginsF Standard_Margins(10.6, 8.8, 10.6, 10);

QPageLayout Report_Run::pageLayout() const
{
    const QMarginsF m = keepMargins ? tpl.margins : Standard_Margins;
    return QPageLayout(QPageSize(tpl.paper), tpl.orientation, m, QPageLayout::Millimeter);
}

QString Report_Group_Digits(double v, int decimals)
{
    static const QLocale c(QLocale::English, QLocale::UnitedStates);
    if (decimals == 0)
        return c.toString(qlonglong(std::llround(v)));
    return c.toString(v, 'f', decimals);
}

QString Report_Format(const QVariant &v, Cell_Format f)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (f) {
    case Cell_Format::Number:
    case Cell_Format::Decimal: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            return v.toString();
        return Report_Group_Digits(d, f == Cell_Format::Decimal ? 2 : 0);
    }
    case Cell_Format::Words: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? NumberWords(QString::number(qlonglong(std::llround(d)))) : v.toString();
    }
    case Cell_Format::Integer: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? QString::number(qlonglong(std::llround(d))) : v.toString();
    }
    case Cell_Format::Date:
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return Persian_Date(v.toDate());
        return v.toString();
    case Cell_Format::Time:
        if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QTime)
            return v.toTime().toString(QStringLiteral("HH:mm"));
        return v.toString();
    case Cell_Format::DateTime:
        if (v.typeId() == QMetaType::QDateTime)
            return Persian_Date(v.toDate()) + QLatin1Char(' ') + v.toTime().toString(QStringLiteral("HH:mm"));
        return v.toString();
    case Cell_Format::Text:
        break;
    }
    if (v.typeId() == QMetaType::Double) // no exponent for large amounts
        return QString::number(v.toDouble(), 'f', 0);
    return v.toString();
}

// --- reading the rows -------------------------------------------------------

static bool relationColumns(DbConn &conn, const QString &table, QStringList &cols, QString *error)
{
    QSqlQuery q(conn.db());
    if (!q.exec(QStringLiteral("SELECT * FROM ") + Sql_Name(table) + QStringLiteral(" LIMIT 0"))) {
        *error = QStringLiteral("the table or view \"%1\" cannot be read: %2").arg(table, q.lastError().text());
        return false;
    }
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        cols << r.fieldName(i);
    return true;
}

// The order that ends every report's: the records' key, so that two reads
// of the same selection give their rows alike whatever plan the server
// takes. That is the primary key of each table of the source, in the order
// the source names them; from the first that has none (a view), the values
// read instead (`read`), which tell apart every two rows printed
// differently. One look at the catalog for all the tables.
static bool recordOrder(DbConn &conn, const Report_Template &t, const QStringList &read, QStringList &order, QString *error)
{
    QStringList tables{Sql_Name(t.fromTable)}, aliases{t.fromAlias};
    for (const Report_Join &j : t.joins) {
        tables << Sql_Name(j.table);
        aliases << j.alias;
    }
    QSqlQuery q(conn.db());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT r.n, a.attname FROM unnest(string_to_array(?, ',')) WITH ORDINALITY AS r(name, n) "
                             "JOIN pg_index i ON i.indrelid = to_regclass(r.name) AND i.indisprimary "
                             "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey) "
                             "ORDER BY r.n, array_position(i.indkey::int2[], a.attnum)"));
    q.addBindValue(tables.join(QLatin1Char(',')));
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    QList<QStringList> keys(tables.size());
    while (q.next()) {
        const QString column = q.value(1).toString();
        QStringList &key = keys[q.value(0).toInt() - 1];
        // (a column the formulas could not name either: the table counts as keyless)
        key << (Is_Sql_Name(column) && column == column.toLower() ? column : QString());
    }
    for (int i = 0; i < tables.size(); ++i) {
        if (keys[i].isEmpty() || keys[i].contains(QString())) {
            order << read;
            return true;
        }
        for (const QString &column : keys[i])
            order << Sql_Name(aliases[i]) + QLatin1Char('.') + Sql_Name(column);
    }
    return true;
}

bool Report_Fetch(Report_Run &run, DbConn &conn, const QStringList &sortFields, const QString &selection,
                  const QString &groupSelection, QString *error)
{
    const Report_Template &t = run.tpl;
    QString err;
    auto fail = [&](const QString &what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(t.path, what);
        return false;
    };
    run.rows.clear();
    if (!conn.isOpen())
        return fail(QStringLiteral("the database connection is not open"));

    // The names the formulas may use: every table of the source by its alias.
    Formula_Scope scope;
    QStringList cols;
    if (!relationColumns(conn, t.fromTable, cols, &err))
        return fail(err);
    scope.add(t.fromAlias, cols);
    for (const Report_Join &j : t.joins) {
        cols.clear();
        if (!relationColumns(conn, j.table, cols, &err))
            return fail(err);
        scope.add(j.alias, cols);
    }

    QString sql = QStringLiteral("SELECT ");
    QVariantList binds;
    auto value = [&](const QString &formula, const QString &alias) {
        Sql_Piece p;
        if (!Formula_Value(formula, scope, p, &err))
            return false;
        sql += p.sql + QStringLiteral(" AS ") + alias;
        binds += p.binds;
        return true;
    };
    for (int i = 0; i < t.columns.size(); ++i) {
        if (i)
            sql += QStringLiteral(", ");
        if (!value(t.columns[i].value, QStringLiteral("c%1").arg(i)))
            return fail(QStringLiteral("column \"%1\": %2").arg(t.columns[i].header, err));
    }
    for (int g = 0; g < t.groups.size(); ++g) {
        sql += QStringLiteral(", ");
        if (!value(t.groups[g].value, QStringLiteral("g%1").arg(g)))
            return fail(QStringLiteral("group %1: %2").arg(g + 1).arg(err));
    }
    sql += QStringLiteral(" FROM ") + Sql_Name(t.fromTable) + QStringLiteral(" AS ") + Sql_Name(t.fromAlias);
    for (const Report_Join &j : t.joins) {
        Sql_Piece on;
        if (!Formula_Condition(j.on, scope, on, &err) || on.isEmpty())
            return fail(QStringLiteral("join of \"%1\": %2").arg(j.alias, on.isEmpty() && err.isEmpty() ? QStringLiteral("no condition") : err));
        sql += QLatin1Char(' ') + j.kind + QStringLiteral(" JOIN ") + Sql_Name(j.table) + QStringLiteral(" AS ")
               + Sql_Name(j.alias) + QStringLiteral(" ON ") + on.sql;
        binds += on.binds;
    }
    QStringList where;
    for (const auto &[formula, what] : {std::pair{t.where, QStringLiteral("the template's condition")},
                                        std::pair{selection, QStringLiteral("selection formula")},
                                        std::pair{groupSelection, QStringLiteral("group selection formula")}}) {
        Sql_Piece p;
        if (!Formula_Condition(formula, scope, p, &err))
            return fail(QStringLiteral("%1 refused: %2").arg(what, err));
        if (!p.isEmpty()) {
            where << p.sql;
            binds += p.binds;
        }
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    QStringList order, read;
    for (int g = 0; g < t.groups.size(); ++g)
        if (t.groups[g].sorted)
            order << QStringLiteral("g%1").arg(g) + (t.groups[g].descending ? QStringLiteral(" DESC") : QString());
    for (const QString &f : sortFields) {
        QString s;
        if (!Formula_Sort(f, scope, s, &err))
            return fail(QStringLiteral("sort field refused: %1").arg(err));
        if (!s.isEmpty())
            order << s;
    }
    for (int i = 0; i < t.columns.size(); ++i)
        read << QStringLiteral("c%1").arg(i);
    for (int g = 0; g < t.groups.size(); ++g)
        read << QStringLiteral("g%1").arg(g);
    if (!recordOrder(conn, t, read, order, &err))
        return fail(err);
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    run.sql = sql;
    run.binds = binds;

    QSqlQuery q(conn.db());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return fail(q.lastError().text());
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec())
        return fail(q.lastError().text());
    const int nc = t.columns.size(), ng = t.groups.size();
    while (q.next()) {
        Report_Row r;
        r.cells.reserve(nc);
        r.nums.resize(nc);
        for (int i = 0; i < nc; ++i) {
            const QVariant v = q.value(i);
            r.cells << Report_Format(v, t.columns[i].format);
            if (t.columns[i].sum)
                r.nums[i] = v.toDouble();
        }
        for (int g = 0; g < ng; ++g)
            r.groups << Report_Format(q.value(nc + g), Cell_Format::Text);
        run.rows.push_back(std::move(r));
    }
    return true;
}

// --- painting ------------------------------------------------------------------

namespace {

enum class Kind { GroupHeader, Detail, GroupFooter, Totals, ReportFooter };

struct Item
{
    Kind kind;
    int row = 0;     // detail: the row; group bands: the first row of the group
    int level = 0;   // group level
    int sums = -1;   // index into the sums table (footers, totals)
    double h = 0;
};

struct Sums
{
    QVector<double> values;
    int count = 0;
};

// The smallest size, in points, a figure shrinks to in a cell too narrow
// for it at the template's size.
constexpr double Min_Figure_Points = 6;

bool isFigureFormat(Cell_Format f)
{
    return f != Cell_Format::Text && f != Cell_Format::Words;
}

// A text that is a figure of its own: digits with the marks of amounts,
// dates, times and telephone numbers (a landline in a text column).
bool isFigureText(QStringView s)
{
    bool digit = false;
    for (const QChar c : s) {
        if (c.isDigit())
            digit = true;
        else if (!QStringView(u" ,./:-+()\u066B\u066C").contains(c))
            return false;
    }
    return digit;
}

// A text laid out for the page as the glyphs it prints (one run per font,
// placed from the top left corner of its lines). Every device gets these
// glyphs, so that a preview, which records what it is given and plays it
// back, shows what the printed page shows.
struct Laid_Text
{
    QList<QGlyphRun> runs;
    double advance = 0;   // the widest line
    double height = 0;    // the lines together
    bool aligned = false; // the lines stand aligned in the width they were wrapped at
};

// The marks Isolate_LTR_Runs puts around a run (and their kin).
bool isIsolateMark(QChar c)
{
    return c.unicode() >= 0x2066 && c.unicode() <= 0x2069;
}

// Adds the glyphs of `g` to the run of the same font and decoration; where
// each glyph stands is in the run, so their order between runs is free.
void addGlyphs(QList<QGlyphRun> &runs, const QGlyphRun &g)
{
    const auto lines = [](const QGlyphRun &r) { return std::tuple{r.overline(), r.underline(), r.strikeOut()}; };
    for (QGlyphRun &r : runs)
        if (r.rawFont() == g.rawFont() && lines(r) == lines(g)) {
            r.setGlyphIndexes(r.glyphIndexes() + g.glyphIndexes());
            r.setPositions(r.positions() + g.positions());
            return;
        }
    runs << g;
}

// The texts of one column met so far, and those met again, laid out.
struct Column_Texts
{
    QSet<QString> seen;
    std::unordered_map<QString, Laid_Text> laid;
};
// Limits per column: texts remembered, and texts kept laid out.
constexpr qsizetype Seen_Per_Column = 4096;
constexpr size_t Laid_Per_Column = 512;

// How a column's cells print.
struct Column_Look
{
    Qt::Alignment align;
    bool wrap = false;
    bool figures = false; // every cell is a figure (by the column's format)
};

// One line of a band row as laid out: a place's text and where it stands.
struct Band_Line
{
    Laid_Text text;
    Qt::Alignment align;
    double y = 0, h = 0; // from the row's top
};

// A band row laid out: its lines and its height.
struct Band_Row_Lines
{
    std::vector<Band_Line> lines;
    double h = 0;
};

class Painter
{
public:
    Painter(Report_Run &run, QPagedPaintDevice *dev) : run_(run), t_(run.tpl), dev_(dev) {}

    int paint(bool applyLayout)
    {
        if (applyLayout)
            dev_->setPageLayout(run_.pageLayout());
        if (!p_.begin(dev_))
            return 0;
        p_.setLayoutDirection(Qt::RightToLeft);
        const QRectF paintRect = dev_->pageLayout().paintRectPixels(dev_->logicalDpiY());
        width_ = paintRect.width();
        height_ = paintRect.height();
        mm_ = dev_->logicalDpiY() / 25.4;
        base_ = QFont(t_.fontFamily);
        base_.setPointSizeF(t_.fontSize);
        bold_ = base_;
        bold_.setBold(true);
        run_.overflows = 0;
        layoutColumns();
        buildItems();
        paginate();
        run_.pages = int(pages_.size());
        for (int pg = 0; pg < int(pages_.size()); ++pg) {
            if (pg)
                dev_->newPage();
            paintPage(pg);
        }
        p_.end();
        return run_.pages;
    }

private:
    QFont fontOf(const Band_Row &r) const
    {
        QFont f = r.bold ? bold_ : base_;
        if (r.size > 0)
            f.setPointSizeF(r.size);
        return f;
    }
    const QFontMetricsF &metricsOf(const QFont &f)
    {
        for (const auto &m : metrics_)
            if (m.first == f)
                return *m.second;
        metrics_.emplace_back(f, std::make_unique<QFontMetricsF>(f, dev_));
        return *metrics_.back().second;
    }
    double lineHeight(const QFont &f) { return metricsOf(f).height() * 1.3; }
    // The height a text block needs in a row of lines of font f: the
    // block and the row's room above and below a line.
    double rowHeight(const QFont &f, const Laid_Text &t) { return std::max(lineHeight(f), t.height + lineHeight(f) - metricsOf(f).height()); }

    void layoutColumns()
    {
        double total = 0;
        for (const Report_Column &c : t_.columns)
            total += c.show ? c.width : 0;
        double x = width_; // the first column stands at the right edge
        for (const Report_Column &c : t_.columns) {
            const double w = c.show ? width_ * c.width / total : 0;
            x -= w;
            colX_ << x;
            colW_ << w;
        }
        pad_ = 1.2 * mm_;
        detailH_ = lineHeight(base_);
        headerH_ = t_.columnHeaders ? lineHeight(bold_) * 1.15 : 0;
        for (const Report_Column &c : t_.columns) {
            anyShown_ = anyShown_ || c.show;
            anyWrap_ = anyWrap_ || (c.wrap && c.show);
            looks_.push_back({c.align, c.wrap, isFigureFormat(c.format)});
        }
        columnTexts_.resize(t_.columns.size());
    }

    double detailHeight(int row)
    {
        if (!anyShown_) // the bands print the rows' columns: no table
            return 0;
        if (!anyWrap_)
            return detailH_;
        double h = detailH_;
        for (int i = 0; i < t_.columns.size(); ++i)
            if (t_.columns[i].wrap && t_.columns[i].show) {
                Laid_Text t;
                cellLayout(t, i, run_.rows[row].cells.value(i).trimmed());
                h = std::max(h, rowHeight(base_, t));
            }
        return h;
    }

    void closeGroups(int fromLevel, QVector<Sums> &open)
    {
        for (int g = int(t_.groups.size()) - 1; g >= fromLevel; --g) {
            if (!t_.groups[g].footer.isEmpty()) {
                sums_.push_back(open[g]);
                Item it{Kind::GroupFooter, groupStart_[g], g, int(sums_.size()) - 1, 0};
                it.h = bandHeight(t_.groups[g].footer, 0, &it);
                items_.push_back(it);
            }
            open[g] = Sums{QVector<double>(t_.columns.size()), 0};
        }
    }

    void buildItems()
    {
        const int ng = int(t_.groups.size()), nc = int(t_.columns.size());
        QVector<Sums> open(ng, Sums{QVector<double>(nc), 0});
        Sums grand{QVector<double>(nc), 0};
        groupStart_.resize(ng);
        const QVector<Report_Row> &rows = run_.rows;
        items_.reserve(rows.size() + 16);
        for (int r = 0; r < rows.size(); ++r) {
            int changed = ng; // the outermost group level whose value changes here
            if (r == 0)
                changed = 0;
            else
                for (int g = 0; g < ng; ++g)
                    if (rows[r].groups[g] != rows[r - 1].groups[g]) {
                        changed = g;
                        break;
                    }
            if (r > 0 && changed < ng)
                closeGroups(changed, open);
            for (int g = changed; g < ng; ++g) {
                groupStart_[g] = r;
                if (!t_.groups[g].header.isEmpty()) {
                    Item it{Kind::GroupHeader, r, g, -1, 0};
                    it.h = bandHeight(t_.groups[g].header, 0, &it);
                    items_.push_back(it);
                }
            }
            items_.push_back({Kind::Detail, r, 0, -1, detailHeight(r)});
            for (int i = 0; i < nc; ++i) {
                if (!t_.columns[i].sum)
                    continue;
                grand.values[i] += rows[r].nums[i];
                for (int g = 0; g < ng; ++g)
                    open[g].values[i] += rows[r].nums[i];
            }
            ++grand.count;
            for (int g = 0; g < ng; ++g)
                ++open[g].count;
        }
        if (!rows.isEmpty())
            closeGroups(0, open);
        sums_.push_back(grand);
        const int grandIndex = int(sums_.size()) - 1;
        if (t_.totals)
            items_.push_back({Kind::Totals, 0, 0, grandIndex, lineHeight(bold_) * 1.15});
        if (!t_.reportFooter.isEmpty()) {
            Item it{Kind::ReportFooter, 0, 0, grandIndex, 0};
            it.h = bandHeight(t_.reportFooter, 0, &it);
            items_.push_back(it);
        }
    }

    void paginate()
    {
        pageHeaderH_ = bandHeight(t_.pageHeader, 0, nullptr);
        pageFooterH_ = bandHeight(t_.pageFooter, 0, nullptr);
        const double reportHeader = bandHeight(t_.reportHeader, 0, nullptr);
        const double bottom = height_ - pageFooterH_;
        pages_.push_back({});
        double y = pageHeaderH_ + reportHeader + headerH_;
        const double top = pageHeaderH_ + headerH_;
        for (int i = 0; i < int(items_.size()); ++i) {
            const Item &it = items_[i];
            double need = it.h;
            int next = i + 1;
            // a group header stays with the first row under it
            if (it.kind == Kind::GroupHeader && next < int(items_.size()))
                need += items_[next++].h;
            // and a row with the group footers that close right after it
            if (it.kind == Kind::GroupHeader || it.kind == Kind::Detail)
                for (; next < int(items_.size()) && items_[next].kind == Kind::GroupFooter; ++next)
                    need += items_[next].h;
            if (y + need > bottom && y > top + 0.5) {
                pages_.push_back({});
                y = top;
            }
            pages_.back().push_back({i, y});
            y += it.h;
        }
    }

    QString expand(const QString &text, int page, const Item *it) const
    {
        if (!text.contains(QLatin1Char('{')))
            return text;
        static const QRegularExpression re(QStringLiteral("\\{([^{}]*)\\}"));
        QString out;
        int last = 0;
        auto m = re.globalMatch(text);
        while (m.hasNext()) {
            const auto hit = m.next();
            out += text.mid(last, hit.capturedStart() - last);
            last = hit.capturedEnd();
            const QString key = hit.captured(1).trimmed();
            const QString lower = key.toLower();
            if (lower == QLatin1String("page"))
                out += QString::number(page + 1);
            else if (lower == QLatin1String("pages"))
                out += QString::number(std::max<size_t>(1, pages_.size()));
            else if (lower.startsWith(QLatin1String("col:")))
                out += columnText(key.mid(4).trimmed(), it ? it->row : 0);
            else if (lower == QLatin1String("value") && it)
                out += run_.rows.value(it->row).groups.value(it->level);
            else if (lower == QLatin1String("count"))
                out += QString::number(it && it->sums >= 0 ? sums_[it->sums].count : int(run_.rows.size()));
            else if (lower.startsWith(QLatin1String("sum:")))
                out += sumText(key.mid(4).trimmed(), it ? it->sums : int(sums_.size()) - 1);
            else
                out += run_.fields.value(lower);
        }
        out += text.mid(last);
        return out;
    }

    // The text of the named column in a row (nothing when there are no rows).
    QString columnText(const QString &name, int row) const
    {
        for (int i = 0; i < t_.columns.size(); ++i)
            if (t_.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return run_.rows.value(row).cells.value(i);
        return QString();
    }

    QString sumText(const QString &name, int sums) const
    {
        for (int i = 0; i < t_.columns.size(); ++i)
            if (t_.columns[i].name.compare(name, Qt::CaseInsensitive) == 0 && sums >= 0) {
                const Cell_Format f = t_.columns[i].format == Cell_Format::Decimal ? Cell_Format::Decimal
                                                                                     : Cell_Format::Number;
                return Report_Format(sums_[sums].values[i], f);
            }
        return QString();
    }

    // Lays a text out in font f: on one line (wrapWidth 0), or wrapped at
    // wrapWidth with its lines aligned there. Left-to-right runs are
    // isolated only where the paragraph would show them otherwise than
    // typed; the isolate marks print nothing and are left out of the glyphs.
    void layOut(Laid_Text &t, const QString &s, const QFont &f, double wrapWidth, Qt::Alignment a)
    {
        const QString shown = LTR_Runs_Need_Isolation(s) ? Isolate_LTR_Runs(s) : s;
        QTextLayout layout(shown, f, dev_);
        QTextOption o;
        o.setTextDirection(Qt::RightToLeft);
        if (wrapWidth > 0) {
            o.setWrapMode(QTextOption::WordWrap);
            o.setAlignment((a & Qt::AlignHorizontal_Mask) | Qt::AlignAbsolute);
        } else {
            o.setWrapMode(QTextOption::NoWrap);
            o.setAlignment(Qt::AlignLeft); // aligned in its place by hand
        }
        layout.setTextOption(o);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        double y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(wrapWidth > 0 ? wrapWidth : 0x01000000);
            line.setPosition(QPointF(0, y));
            y += line.height();
            t.advance = std::max(t.advance, wrapWidth > 0 ? line.naturalTextWidth() : line.horizontalAdvance());
        }
        layout.endLayout();
        t.height = y;
        t.aligned = wrapWidth > 0;
        const qsizetype n = shown.size();
        for (qsizetype from = 0; from < n;) {
            while (from < n && isIsolateMark(shown.at(from)))
                ++from;
            qsizetype to = from;
            while (to < n && !isIsolateMark(shown.at(to)))
                ++to;
            if (to > from)
                for (const QGlyphRun &g : layout.glyphRuns(int(from), int(to - from)))
                    addGlyphs(t.runs, g);
            from = to;
        }
    }

    // Lays out a text that keeps to one line in `width`: a figure shrinks
    // until it fits (down to the smallest readable size, and then prints
    // whole all the same, counted as an overflow); any other text is cut
    // short with an ellipsis.
    void layOutLine(Laid_Text &t, const QString &s, const QFont &f, double width, bool figure)
    {
        layOut(t, s, f, 0, Qt::AlignLeft);
        if (t.advance <= width)
            return;
        if (!figure) {
            t = Laid_Text();
            layOut(t, metricsOf(f).elidedText(s, Qt::ElideRight, width), f, 0, Qt::AlignLeft);
            return;
        }
        QFont small = f;
        double size = f.pointSizeF();
        for (int tries = 0; tries < 3 && t.advance > width && size > Min_Figure_Points; ++tries) {
            size = std::max(Min_Figure_Points, size * width / t.advance * 0.99);
            small.setPointSizeF(size);
            t = Laid_Text();
            layOut(t, s, small, 0, Qt::AlignLeft);
        }
        if (t.advance > width)
            ++run_.overflows;
    }

    // Draws a laid out text in its rectangle: vertically centred, aligned
    // as asked (a wrapped text's lines are aligned already).
    void place(const Laid_Text &t, const QRectF &r, Qt::Alignment a)
    {
        const double x = t.aligned ? 0
                         : a & Qt::AlignRight  ? r.width() - t.advance
                         : a & Qt::AlignHCenter ? (r.width() - t.advance) / 2
                                                : 0;
        const QPointF at(r.x() + x, r.y() + (r.height() - t.height) / 2);
        for (const QGlyphRun &g : t.runs)
            p_.drawGlyphRun(at, g);
    }

    // A text on one line in the painter's font.
    void text(const QRectF &r, const QString &s, Qt::Alignment a, bool figure)
    {
        const QString trimmed = s.trimmed();
        if (trimmed.isEmpty())
            return;
        // the column headers come again on every page
        const QString key = QString::number(r.width()) + QChar(0x1F) + QString::number(p_.font().pointSizeF())
                            + (p_.font().bold() ? QLatin1Char('b') : QLatin1Char('n')) + trimmed;
        auto found = texts_.find(key);
        if (found == texts_.end()) {
            if (texts_.size() >= Laid_Per_Column)
                texts_.clear();
            found = texts_.emplace(key, Laid_Text()).first;
            layOutLine(found->second, trimmed, p_.font(), r.width(), figure);
        }
        place(found->second, r, a);
    }

    // A detail cell's text laid out as it prints in the base font.
    void cellLayout(Laid_Text &t, int col, const QString &s)
    {
        const Column_Look &c = looks_[col];
        const double width = colW_[col] - 2 * pad_;
        if (c.wrap)
            layOut(t, s, base_, width, c.align);
        else
            layOutLine(t, s, base_, width, c.figures || isFigureText(s));
    }

    // A detail cell. A text met again in its column (dates, amounts, names
    // repeat down a column) is laid out once and kept.
    void cellText(int col, const QRectF &r, const QString &cell)
    {
        const QString s = cell.trimmed();
        if (s.isEmpty())
            return;
        const Column_Look &c = looks_[col];
        Column_Texts &texts = columnTexts_[col];
        auto found = texts.laid.find(s);
        if (found == texts.laid.end()) {
            if (c.wrap || texts.laid.size() >= Laid_Per_Column || !texts.seen.contains(s)) {
                if (!c.wrap && texts.seen.size() < Seen_Per_Column)
                    texts.seen.insert(s);
                Laid_Text t;
                cellLayout(t, col, s);
                place(t, r, c.align);
                return;
            }
            found = texts.laid.emplace(s, Laid_Text()).first;
            cellLayout(found->second, col, s);
        }
        place(found->second, r, c.align);
    }

    // Lays out one row of a band: its places side by side on one line
    // where they fit there, else each on lines of its own, wrapped at the
    // page's width, so that no text of a band is cut. Returns the height.
    double layBandRow(const Band_Row &row, int page, const Item *it, std::vector<Band_Line> *out)
    {
        const std::array<QString, 3> texts{expand(row.right, page, it).trimmed(), expand(row.center, page, it).trimmed(),
                                           expand(row.left, page, it).trimmed()};
        // the rows of the page bands and many group bands come again alike
        const QString key = QString::number(quintptr(&row)) + QChar(0x1F) + texts[0] + QChar(0x1F) + texts[1]
                            + QChar(0x1F) + texts[2];
        auto found = bandRows_.find(key);
        if (found == bandRows_.end()) {
            if (bandRows_.size() >= Laid_Per_Column)
                bandRows_.clear();
            Band_Row_Lines laid;
            laid.h = layBandRow(row, texts, &laid.lines);
            found = bandRows_.emplace(key, std::move(laid)).first;
        }
        if (out)
            out->insert(out->end(), found->second.lines.begin(), found->second.lines.end());
        return found->second.h;
    }
    double layBandRow(const Band_Row &row, const std::array<QString, 3> &texts, std::vector<Band_Line> *out)
    {
        const QFont f = fontOf(row);
        const double h = lineHeight(f);
        static constexpr std::array<Qt::Alignment, 3> aligns{Qt::AlignRight, Qt::AlignHCenter, Qt::AlignLeft};
        std::array<Laid_Text, 3> laid;
        std::array<double, 3> w{0, 0, 0};
        for (int i = 0; i < 3; ++i)
            if (!texts[i].isEmpty()) {
                layOut(laid[i], texts[i], f, 0, aligns[i]);
                w[i] = laid[i].advance;
            }
        const double gap = 2 * mm_;
        const bool fits = w[1] > 0 ? w[1] <= width_ && (w[0] == 0 || width_ - w[0] >= (width_ + w[1]) / 2 + gap)
                                         && (w[2] == 0 || w[2] + gap <= (width_ - w[1]) / 2)
                                   : w[0] + w[2] + (w[0] > 0 && w[2] > 0 ? gap : 0) <= width_;
        if (fits) {
            if (out)
                for (int i = 0; i < 3; ++i)
                    if (!texts[i].isEmpty())
                        out->push_back({std::move(laid[i]), aligns[i], 0, h});
            return h;
        }
        double y = 0;
        for (int i = 0; i < 3; ++i) {
            if (texts[i].isEmpty())
                continue;
            Laid_Text t;
            layOut(t, texts[i], f, width_, aligns[i]);
            const double lh = rowHeight(f, t);
            if (out)
                out->push_back({std::move(t), aligns[i], y, lh});
            y += lh;
        }
        return y;
    }

    double bandHeight(const Report_Band &b, int page, const Item *it)
    {
        double h = 0;
        for (const Band_Row &r : b.rows)
            h += layBandRow(r, page, it, nullptr);
        return h;
    }

    double paintBand(const Report_Band &b, double y, int page, const Item *it)
    {
        std::vector<Band_Line> lines;
        for (const Band_Row &row : b.rows) {
            lines.clear();
            const double h = layBandRow(row, page, it, &lines);
            for (const Band_Line &l : lines)
                place(l.text, QRectF(0, y + l.y, width_, l.h), l.align);
            y += h;
        }
        return y;
    }

    QRectF cell(int i, double y, double h) const
    {
        return QRectF(colX_[i] + pad_, y, colW_[i] - 2 * pad_, h);
    }

    void paintColumnHeaders(double y)
    {
        p_.setFont(bold_);
        p_.setPen(QPen(Qt::black, 0.25 * mm_));
        p_.fillRect(QRectF(0, y, width_, headerH_), QColor(230, 230, 230));
        p_.drawRect(QRectF(0, y, width_, headerH_));
        bool first = true;
        for (int i = 0; i < t_.columns.size(); ++i) {
            if (!t_.columns[i].show)
                continue;
            if (!first)
                p_.drawLine(QPointF(colX_[i] + colW_[i], y), QPointF(colX_[i] + colW_[i], y + headerH_));
            first = false;
            text(cell(i, y, headerH_), expand(t_.columns[i].header, 0, nullptr), Qt::AlignHCenter, false);
        }
    }

    void paintSumsRow(const Item &it, double y)
    {
        p_.setFont(bold_);
        p_.setPen(QPen(Qt::black, 0.2 * mm_));
        p_.drawLine(QPointF(0, y), QPointF(width_, y));
        bool labelled = false;
        for (int i = 0; i < t_.columns.size(); ++i) {
            if (!t_.columns[i].show)
                continue;
            if (t_.columns[i].sum) {
                text(cell(i, y, it.h), sumText(t_.columns[i].name, it.sums), t_.columns[i].align, true);
            } else if (!labelled) {
                text(cell(i, y, it.h), QStringLiteral("جمع كل"), Qt::AlignRight, false);
                labelled = true;
            }
        }
    }

    void paintPage(int page)
    {
        const QPen rowPen(QColor(190, 190, 190), 0.1 * mm_);
        p_.setPen(Qt::black);
        double y = paintBand(t_.pageHeader, 0, page, nullptr);
        if (page == 0)
            y = paintBand(t_.reportHeader, y, page, nullptr);
        if (t_.columnHeaders)
            paintColumnHeaders(y);
        // the lines under the detail rows, drawn together at the end
        QVector<QLineF> rowLines;
        bool detailLook = false; // the pen of detail rows is set
        const int nc = int(t_.columns.size());
        for (const auto &[index, iy] : pages_[page]) {
            const Item &it = items_[index];
            if (it.kind != Kind::Detail)
                detailLook = false;
            switch (it.kind) {
            case Kind::Detail: {
                const QStringList &cells = run_.rows[it.row].cells;
                if (!detailLook) {
                    p_.setPen(Qt::black);
                    detailLook = true;
                }
                for (int i = 0; i < nc && i < cells.size(); ++i)
                    if (t_.columns[i].show)
                        cellText(i, cell(i, iy, it.h), cells.at(i));
                if (t_.rowLines && anyShown_)
                    rowLines << QLineF(0, iy + it.h, width_, iy + it.h);
                break;
            }
            case Kind::GroupHeader:
                p_.setPen(Qt::black);
                paintBand(t_.groups[it.level].header, iy, page, &it);
                break;
            case Kind::GroupFooter:
                p_.setPen(Qt::black);
                paintBand(t_.groups[it.level].footer, iy, page, &it);
                break;
            case Kind::Totals:
                paintSumsRow(it, iy);
                break;
            case Kind::ReportFooter:
                p_.setPen(Qt::black);
                paintBand(t_.reportFooter, iy, page, &it);
                break;
            }
        }
        if (!rowLines.isEmpty()) {
            p_.setPen(rowPen);
            p_.drawLines(rowLines);
        }
        p_.setPen(Qt::black);
        paintBand(t_.pageFooter, height_ - pageFooterH_, page, nullptr);
    }

    Report_Run &run_;
    const Report_Template &t_;
    QPagedPaintDevice *dev_;
    QPainter p_;
    double width_ = 0, height_ = 0, mm_ = 1, pad_ = 0, detailH_ = 0, headerH_ = 0;
    double pageHeaderH_ = 0, pageFooterH_ = 0;
    bool anyWrap_ = false;
    bool anyShown_ = false; // some column is printed in the table
    QFont base_, bold_;
    std::vector<std::pair<QFont, std::unique_ptr<QFontMetricsF>>> metrics_;
    QVector<double> colX_, colW_;
    std::vector<Column_Look> looks_;
    std::vector<Column_Texts> columnTexts_;
    std::unordered_map<QString, Band_Row_Lines> bandRows_; // band rows laid out, by row and texts
    std::unordered_map<QString, Laid_Text> texts_;          // header and sum texts laid out
    QVector<int> groupStart_;
    std::vector<Item> items_;
    std::vector<Sums> sums_;
    std::vector<std::vector<std::pair<int, double>>> pages_;
};

} // namespace

int Report_Paint(Report_Run &run, QPagedPaintDevice *device, bool applyLayout)
{
    if (!device)
        return 0;
    Painter p(run, device);
    return p.paint(applyLayout);
}
