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
    QStringList order;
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

// The measures of one font on the device, made once: its metrics, and for
// each character a bound on its advance (the widest of its joining forms),
// so that a text whose bounds add up to no more than a width is known to
// fit in it without being shaped.
class Font_Measure
{
public:
    Font_Measure(const QFont &f, QPaintDevice *dev) : font_(f), fm_(f, dev) {}
    const QFont &font() const { return font_; }
    const QFontMetricsF &metrics() const { return fm_; }
    // False when the text surely fits in `width`; true when it may not.
    bool mayOverflow(const QString &s, double width)
    {
        // what shaping may add beyond the bounds (kerning, rounding)
        const double limit = width / 1.02;
        double sum = 0;
        for (const QChar c : s) {
            if (c.isSurrogate())
                return true;
            sum += bound(c.unicode());
            if (sum > limit)
                return true;
        }
        return false;
    }

private:
    double bound(char16_t c)
    {
        if (bounds_.empty())
            bounds_.assign(0x10000, -1.0f);
        float &b = bounds_[c];
        if (b < 0) {
            const QString one(QChar{c}), joiner(QChar(0x200D));
            b = float(std::max({fm_.horizontalAdvance(one), fm_.horizontalAdvance(joiner + one),
                                fm_.horizontalAdvance(one + joiner), fm_.horizontalAdvance(joiner + one + joiner)}));
        }
        return b;
    }

    QFont font_;
    QFontMetricsF fm_;
    std::vector<float> bounds_; // by character; -1 until measured
};

// A text laid out on one line, ready to be drawn again and again: for a
// PDF as the glyphs it prints (one run per font, placed from the line's top
// left corner), elsewhere as its layout (a print preview records the texts
// of the layout's lines, not bare glyphs).
struct Laid_Text
{
    QList<QGlyphRun> runs;
    std::unique_ptr<QTextLayout> layout;
    double advance = 0, height = 0;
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
        glyphs_ = p_.paintEngine()->type() == QPaintEngine::Pdf;
        const QRectF paintRect = dev_->pageLayout().paintRectPixels(dev_->logicalDpiY());
        width_ = paintRect.width();
        height_ = paintRect.height();
        mm_ = dev_->logicalDpiY() / 25.4;
        base_ = QFont(t_.fontFamily);
        base_.setPointSizeF(t_.fontSize);
        bold_ = base_;
        bold_.setBold(true);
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
    Font_Measure &measureOf(const QFont &f)
    {
        for (const auto &m : measures_)
            if (m->font() == f)
                return *m;
        measures_.push_back(std::make_unique<Font_Measure>(f, dev_));
        return *measures_.back();
    }
    // Paints in the font from here on.
    void useFont(const QFont &f)
    {
        if (font_ && font_->font() == f)
            return;
        font_ = &measureOf(f);
        p_.setFont(f);
    }
    double lineHeight(const QFont &f) { return measureOf(f).metrics().height() * 1.3; }
    double bandHeight(const Report_Band &b)
    {
        double h = 0;
        for (const Band_Row &r : b.rows)
            h += lineHeight(fontOf(r));
        return h;
    }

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
            anyWrap_ = anyWrap_ || c.wrap;
            colOption_ << textOption(c.align, c.wrap);
        }
        columnTexts_.resize(t_.columns.size());
    }

    static QTextOption textOption(Qt::Alignment a, bool wrap)
    {
        QTextOption o(a | Qt::AlignVCenter | Qt::AlignAbsolute);
        o.setTextDirection(Qt::RightToLeft);
        o.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
        return o;
    }

    double detailHeight(int row)
    {
        if (!anyShown_) // the bands print the rows' columns: no table
            return 0;
        if (!anyWrap_)
            return detailH_;
        const QFontMetricsF &fm = measureOf(base_).metrics();
        double h = detailH_;
        for (int i = 0; i < t_.columns.size(); ++i)
            if (t_.columns[i].wrap && t_.columns[i].show) {
                const QRectF r = fm.boundingRect(QRectF(0, 0, colW_[i] - 2 * pad_, 1e9), Qt::TextWordWrap,
                                                 run_.rows[row].cells.value(i));
                h = std::max(h, r.height() + detailH_ - fm.height());
            }
        return h;
    }

    void closeGroups(int fromLevel, int lastRow, QVector<Sums> &open)
    {
        for (int g = int(t_.groups.size()) - 1; g >= fromLevel; --g) {
            if (!t_.groups[g].footer.isEmpty()) {
                sums_.push_back(open[g]);
                items_.push_back({Kind::GroupFooter, groupStart_[g], g, int(sums_.size()) - 1,
                                  bandHeight(t_.groups[g].footer)});
            }
            open[g] = Sums{QVector<double>(t_.columns.size()), 0};
        }
        Q_UNUSED(lastRow);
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
                closeGroups(changed, r - 1, open);
            for (int g = changed; g < ng; ++g) {
                groupStart_[g] = r;
                if (!t_.groups[g].header.isEmpty())
                    items_.push_back({Kind::GroupHeader, r, g, -1, bandHeight(t_.groups[g].header)});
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
            closeGroups(0, int(rows.size()) - 1, open);
        sums_.push_back(grand);
        const int grandIndex = int(sums_.size()) - 1;
        if (t_.totals)
            items_.push_back({Kind::Totals, 0, 0, grandIndex, lineHeight(bold_) * 1.15});
        if (!t_.reportFooter.isEmpty())
            items_.push_back({Kind::ReportFooter, 0, 0, grandIndex, bandHeight(t_.reportFooter)});
    }

    void paginate()
    {
        const double pageHeader = bandHeight(t_.pageHeader), pageFooter = bandHeight(t_.pageFooter);
        const double reportHeader = bandHeight(t_.reportHeader);
        const double bottom = height_ - pageFooter;
        pages_.push_back({});
        double y = pageHeader + reportHeader + headerH_;
        const double top = pageHeader + headerH_;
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
                out += QString::number(pages_.size());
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

    // A text in the current font, its left-to-right runs kept as typed; one
    // that does not wrap is cut short with an ellipsis where it is wider than
    // its rectangle (measured only when its characters' bounds say it may be).
    void text(const QRectF &r, const QString &s, const QTextOption &o)
    {
        if (s.isEmpty())
            return;
        const QString shown = Isolate_LTR_Runs(s);
        if (o.wrapMode() == QTextOption::NoWrap) {
            if (font_->mayOverflow(s, r.width())) {
                const QFontMetricsF &fm = font_->metrics();
                if (fm.horizontalAdvance(s) > r.width()) {
                    p_.drawText(r, fm.elidedText(shown, Qt::ElideRight, r.width()), o);
                    return;
                }
            }
            if (glyphs_ && !s.front().isSpace() && !s.back().isSpace()) {
                Laid_Text t;
                layOut(t, shown, font_->font());
                if (t.advance <= r.width() && t.height <= r.height()) { // larger: drawText clips it
                    place(t, r, o.alignment());
                    return;
                }
            }
        }
        p_.drawText(r, shown, o);
    }
    void text(const QRectF &r, const QString &s, Qt::Alignment a) { text(r, s, textOption(a, false)); }

    // A detail cell's text in the base font, as text() paints it. A text met
    // again in its column (dates, amounts, names repeat down a column) is
    // laid out once and kept.
    void cellText(int col, const QRectF &r, const QString &s)
    {
        const QTextOption &o = colOption_[col];
        if (s.isEmpty() || o.wrapMode() != QTextOption::NoWrap || s.front().isSpace() || s.back().isSpace()) {
            text(r, s, o);
            return;
        }
        Column_Texts &texts = columnTexts_[col];
        auto found = texts.laid.find(s);
        if (found == texts.laid.end()) {
            if (texts.laid.size() >= Laid_Per_Column || !texts.seen.contains(s)) {
                if (texts.seen.size() < Seen_Per_Column)
                    texts.seen.insert(s);
                text(r, s, o);
                return;
            }
            found = texts.laid.emplace(s, Laid_Text()).first;
            layOut(found->second, Isolate_LTR_Runs(s), base_);
        }
        if (found->second.advance > r.width()) { // cut short
            text(r, s, o);
            return;
        }
        place(found->second, r, o.alignment());
    }

    // Lays out a text whose left-to-right runs are isolated on one line; for
    // a PDF keeps its glyphs, leaving out the isolate marks: they print
    // nothing, yet each would cost the PDF a text object of its own.
    void layOut(Laid_Text &t, const QString &shown, const QFont &f)
    {
        t.layout = std::make_unique<QTextLayout>(shown, f, dev_);
        QTextOption o;
        o.setTextDirection(Qt::RightToLeft);
        o.setWrapMode(QTextOption::NoWrap);
        o.setAlignment(Qt::AlignLeft); // aligned in the cell by hand
        t.layout->setTextOption(o);
        t.layout->setCacheEnabled(true);
        t.layout->beginLayout();
        QTextLine line = t.layout->createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        t.layout->endLayout();
        t.advance = line.horizontalAdvance();
        t.height = line.ascent() + line.descent();
        if (!glyphs_)
            return;
        const qsizetype n = shown.size();
        for (qsizetype from = 0; from < n;) {
            while (from < n && isIsolateMark(shown.at(from)))
                ++from;
            qsizetype to = from;
            while (to < n && !isIsolateMark(shown.at(to)))
                ++to;
            if (to > from)
                for (const QGlyphRun &g : line.glyphRuns(int(from), int(to - from)))
                    addGlyphs(t.runs, g);
            from = to;
        }
        t.layout.reset();
    }

    // Draws a laid out text in its rectangle as drawText places a single
    // line: vertically centred, aligned as asked.
    void place(const Laid_Text &t, const QRectF &r, Qt::Alignment a)
    {
        const double x = a & Qt::AlignRight ? r.width() - t.advance : a & Qt::AlignHCenter ? (r.width() - t.advance) / 2 : 0;
        const QPointF at(r.x() + x, r.y() + (r.height() - t.height) / 2);
        if (t.layout)
            t.layout->lineAt(0).draw(&p_, at);
        for (const QGlyphRun &g : t.runs)
            p_.drawGlyphRun(at, g);
    }

    double paintBand(const Report_Band &b, double y, int page, const Item *it)
    {
        for (const Band_Row &row : b.rows) {
            const QFont f = fontOf(row);
            const double h = lineHeight(f);
            useFont(f);
            const QRectF r(0, y, width_, h);
            if (!row.right.isEmpty())
                text(r, expand(row.right, page, it), Qt::AlignRight);
            if (!row.center.isEmpty())
                text(r, expand(row.center, page, it), Qt::AlignHCenter);
            if (!row.left.isEmpty())
                text(r, expand(row.left, page, it), Qt::AlignLeft);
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
        useFont(bold_);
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
            text(cell(i, y, headerH_), expand(t_.columns[i].header, 0, nullptr), Qt::AlignHCenter);
        }
    }

    void paintSumsRow(const Item &it, double y)
    {
        useFont(bold_);
        p_.setPen(QPen(Qt::black, 0.2 * mm_));
        p_.drawLine(QPointF(0, y), QPointF(width_, y));
        bool labelled = false;
        for (int i = 0; i < t_.columns.size(); ++i) {
            if (!t_.columns[i].show)
                continue;
            if (t_.columns[i].sum) {
                text(cell(i, y, it.h), sumText(t_.columns[i].name, it.sums), t_.columns[i].align);
            } else if (!labelled) {
                text(cell(i, y, it.h), QStringLiteral("جمع كل"), Qt::AlignRight);
                labelled = true;
            }
        }
    }

    void paintPage(int page)
    {
        const QPen rowPen(QColor(190, 190, 190), 0.1 * mm_);
        double y = paintBand(t_.pageHeader, 0, page, nullptr);
        if (page == 0)
            y = paintBand(t_.reportHeader, y, page, nullptr);
        if (t_.columnHeaders)
            paintColumnHeaders(y);
        // the lines under the detail rows, drawn together at the end
        QVector<QLineF> rowLines;
        bool detailLook = false; // the font and pen of detail rows are set
        const int nc = int(t_.columns.size());
        for (const auto &[index, iy] : pages_[page]) {
            const Item &it = items_[index];
            if (it.kind != Kind::Detail)
                detailLook = false;
            switch (it.kind) {
            case Kind::Detail: {
                const QStringList &cells = run_.rows[it.row].cells;
                if (!detailLook) {
                    useFont(base_);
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
        paintBand(t_.pageFooter, height_ - bandHeight(t_.pageFooter), page, nullptr);
    }

    Report_Run &run_;
    const Report_Template &t_;
    QPagedPaintDevice *dev_;
    QPainter p_;
    double width_ = 0, height_ = 0, mm_ = 1, pad_ = 0, detailH_ = 0, headerH_ = 0;
    bool anyWrap_ = false;
    bool glyphs_ = false; // texts go to the device as glyph runs (a PDF)
    bool anyShown_ = false; // some column is printed in the table
    QFont base_, bold_;
    std::vector<std::unique_ptr<Font_Measure>> measures_;
    Font_Measure *font_ = nullptr; // the painter's font
    QVector<double> colX_, colW_;
    QVector<QTextOption> colOption_;
    std::vector<Column_Texts> columnTexts_;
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
