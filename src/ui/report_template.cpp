/*
 * Reads report templates and the shared sources file, both written as "[section]" headers followed
 * by "key = value" lines, into Report_Template and Report_Sources. walkLines splits the text and
 * hands each header and key to a reader: Reader for templates, Sources_Reader for the sources
 * file. Each reader checks and stores values section by section and reports the first error with
 * the file name and line. A template may name shared sources, sets of joins and named values;
 * these are looked up through a callback that loads the sources file only when first needed, and
 * are copied into the template with their aliases put in. After reading, each reader checks what
 * the whole text must contain.
 */
#include "ui/report_template.h"
#include "core/globals.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace {

// The lines of a template or of the sources file: each "[name]" goes to
// onSection, each "key = value" to onKey (the key simplified, in lower
// case); blank lines and lines starting with "#" or ";" are skipped.
// `line` counts the lines as they are read, and one past the last at the end.
bool walkLines(const QString &text, int &line, const std::function<bool(const QString &)> &onSection,
               const std::function<bool(const QString &, const QString &)> &onKey,
               const std::function<bool(const QString &)> &fail)
{
    // Set by the first header, so that keys before any header can be refused.
    bool inSection = false;
    for (QString raw : text.split(QLatin1Char('\n'))) {
        ++line;
        // raw is a copy, so removing "\r" copes with CRLF line ends without touching the caller's
        // text.
        const QString s = raw.remove(QLatin1Char('\r')).trimmed();
        if (s.isEmpty() || s.startsWith(QLatin1Char('#')) || s.startsWith(QLatin1Char(';')))
            continue;
        if (s.startsWith(QLatin1Char('['))) {
            if (!s.endsWith(QLatin1Char(']')))
                return fail(QStringLiteral("a section name must end with \"]\""));
            // Only the brackets are cut off; the section handler does its own simplifying and case
            // folding of the inside.
            if (!onSection(s.mid(1, s.size() - 2)))
                return false;
            inSection = true;
            continue;
        }
        const int eq = s.indexOf(QLatin1Char('='));
        // eq <= 0 refuses both lines without "=" and lines that start with it, since "= x" has no
        // key.
        if (eq <= 0)
            return fail(QStringLiteral("expected \"key = value\""));
        if (!inSection)
            return fail(QStringLiteral("\"key = value\" before the first [section]"));
        if (!onKey(s.left(eq).simplified().toLower(), s.mid(eq + 1).trimmed()))
            return false;
    }
    // line is the caller's counter, which the readers' fail uses. A text of three pieces after
    // splitting on "\n" leaves it at 4, the line that checks run after reading will name.
    ++line;
    return true;
}

bool tableAndAlias(const QString &text, QString &table, QString &alias, QString *error)
{
    // Static, so the pattern compiles once. The alias, when present, must be a plain name like the
    // table.
    static const QRegularExpression re(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)(?:\\s+as\\s+([A-Za-z_][A-Za-z0-9_]*))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) {
        *error = QStringLiteral("\"%1\": expected a table or view name, optionally followed by \"as\" and an alias").arg(text);
        return false;
    }
    table = m.captured(1);
    // "orders as o" gives table "orders" and alias "o", and "orders" alone gives alias "orders".
    // "orders o" does not match and is refused.
    alias = m.captured(2).isEmpty() ? table : m.captured(2);
    return true;
}

// "join = inner|left <table> [as <alias>] on <condition>"
const QRegularExpression Table_Join(QStringLiteral("^(inner|left)\\s+(.+?)\\s+on\\s+(.+)$"),
                                    QRegularExpression::CaseInsensitiveOption);
// "join = inner|left <set> of <alias>": a set of joins of the shared sources
const QRegularExpression Set_Join(
    QStringLiteral("^(inner|left)\\s+([A-Za-z][A-Za-z0-9_ ]*?)\\s+of\\s+([A-Za-z_][A-Za-z0-9_]*)$"),
    QRegularExpression::CaseInsensitiveOption);
// A join of a set: "<table> [as <alias>] on <condition>", its kind given where the set is used
const QRegularExpression Set_Member(QStringLiteral("^(.+?)\\s+on\\s+(.+)$"), QRegularExpression::CaseInsensitiveOption);
// The name of a source or a set
const QRegularExpression Source_Name(QStringLiteral("^[A-Za-z][A-Za-z0-9_ ]*$"));
// A named value of the shared sources in a formula: "{<value> of <alias>}"
const QRegularExpression Value_Use(QStringLiteral("\\{\\s*([A-Za-z][A-Za-z0-9_ ]*?)\\s+of\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*\\}"),
                                   QRegularExpression::CaseInsensitiveOption);

QString fileName(const QString &path) { return QFileInfo(path).fileName(); }

const Report_Source *findSource(const Report_Sources &sources, const QString &name)
{
    // Looks names up the way Sources_Reader stored them, blanks collapsed and in lower case, so
    // "Order  Lines" finds "order lines".
    const auto it = sources.byName.constFind(name.simplified().toLower());
    return it == sources.byName.cend() ? nullptr : &it.value();
}

// A set's or a value's text with its stand-in's fields ("{Box.") put onto
// the alias it is used on.
QString hungOn(const QString &text, const QString &standIn, const QString &alias)
{
    static const QString field = QStringLiteral("\\{\\s*%1\\s*\\.");
    // Built on each call because standIn varies; escaping keeps the name literal, and \s* also
    // lets "{ Box .x}" match. With standIn "Box" and alias "o", "{Box.id} = {box.ref}" becomes
    // "{o.id} = {o.ref}", the case-insensitive option catching both.
    const QRegularExpression own(field.arg(QRegularExpression::escape(standIn)), QRegularExpression::CaseInsensitiveOption);
    return QString(text).replace(own, QLatin1Char('{') + alias + QLatin1Char('.'));
}

// What a shared entry that is not of the kind its use asks for is.
QString misused(const Report_Source &s)
{
    // namedValue is tested first, then joinSet; an entry with neither is a plain source.
    if (s.namedValue)
        return QStringLiteral("\"%1\" is a value: write it in a formula as \"{%1 of <alias>}\"").arg(s.name);
    if (s.joinSet)
        return QStringLiteral("\"%1\" is a set of joins: join it with \"join = inner|left %1 of <alias>\"").arg(s.name);
    return QStringLiteral("\"%1\" is a source with a first table of its own: name it with \"source = %1\"").arg(s.name);
}

// The joins a "join =" text adds: one table, or every join of a set of
// the shared sources hung on the alias the text names.
bool expandJoin(const QString &text, const Report_Sources *sources, QList<Report_Join> &out, QString *error)
{
    // The set form is tried first. A text that matches neither form is refused with both shapes in
    // the message.
    if (const auto m = Set_Join.match(text); m.hasMatch()) {
        const QString name = m.captured(2).simplified();
        // sources is null when the caller has none, and that is reported as an unknown set, naming
        // Report_Sources_Name as the place to look.
        const Report_Source *set = sources ? findSource(*sources, name) : nullptr;
        if (!set) {
            *error = QStringLiteral("unknown set of joins \"%1\" (the shared sources are in %2)")
                         .arg(name, sources ? sources->path : Report_Sources_Name);
            return false;
        }
        if (!set->joinSet) {
            *error = misused(*set);
            return false;
        }
        // Every member takes the kind of the using line: "left addresses of o" makes each member a
        // LEFT join, and each member's condition has the set's "of" name replaced by "o".
        for (const auto &[line, member] : set->joins) {
            const auto j = Set_Member.match(member);
            Report_Join r;
            r.kind = m.captured(1).toUpper();
            if (!tableAndAlias(j.captured(1), r.table, r.alias, error))
                return false;
            r.on = hungOn(j.captured(2), set->of, m.captured(3));
            out << r;
        }
        return true;
    }
    const auto m = Table_Join.match(text);
    if (!m.hasMatch()) {
        *error = QStringLiteral("join \"%1\": expected \"inner|left <table> [as <alias>] on <condition>\" "
                                "or \"inner|left <set of joins> of <alias>\"").arg(text);
        return false;
    }
    Report_Join j;
    j.kind = m.captured(1).toUpper();
    // A plain join's condition is kept as written, with no alias put in.
    j.on = m.captured(3);
    if (!tableAndAlias(m.captured(2), j.table, j.alias, error))
        return false;
    out << j;
    return true;
}

// A source's first table and its joins, every set it names expanded.
bool expandSource(const Report_Source &source, const Report_Sources &sources, QString &table, QString &alias,
                  QList<Report_Join> &joins, QString *error)
{
    QString err;
    // err collects the inner message so it can be prefixed with the sources file name, and for
    // joins with the join's line.
    if (!tableAndAlias(source.from, table, alias, &err)) {
        *error = QStringLiteral("%1: %2").arg(fileName(sources.path), err);
        return false;
    }
    // Joins are appended in the order the source lists them, a set expanding in place into its
    // members.
    for (const auto &[line, text] : source.joins)
        if (!expandJoin(text, &sources, joins, &err)) {
            *error = QStringLiteral("%1, line %2: %3").arg(fileName(sources.path)).arg(line).arg(err);
            return false;
        }
    return true;
}

// Holds the state of one template read: the section being read, pointers to the band, group or
// column its keys fill, and the current style. Inside a band, group or column section exactly one
// of band, group and column is set, and none in [report] or [source]; parse's key callback routes
// keys by that.
struct Reader
{
    Reader(const QString &p, Report_Template &tpl) : path(p), t(tpl) {}
    // A reference to the caller's string, which parseTemplate keeps alive for the whole read.
    const QString &path;
    Report_Template &t;
    // The shared sources, read when the template first names one.
    std::function<const Report_Sources *(QString *)> loadShared;
    // Filled by sharedSources on first need and reused afterwards, so a successful load of the
    // sources file happens at most once per template.
    const Report_Sources *shared = nullptr;
    QString error;
    // Advanced by walkLines and read by fail for the position in each message.
    int line = 0;
    QString section;
    Report_Band *band = nullptr;     // the band of the current section
    Report_Group *group = nullptr;
    Report_Column *column = nullptr;
    // bold and size are the style given to rows added after a "style" key; startSection resets
    // both.
    bool bold = false;
    double size = 0;

    bool fail(const QString &what)
    {
        // The message is stored in error and false returned, so handlers can write "return
        // fail(...)".
        error = QStringLiteral("%1, line %2: %3").arg(QFileInfo(path).fileName()).arg(line).arg(what);
        return false;
    }

    static bool yesNo(const QString &v, bool *ok)
    {
        // Compared in lower case; any other word sets *ok false and returns false, and the key's
        // handler then reports "expected yes or no".
        const QString s = v.toLower();
        *ok = true;
        if (s == QLatin1String("yes") || s == QLatin1String("true") || s == QLatin1String("1"))
            return true;
        if (s == QLatin1String("no") || s == QLatin1String("false") || s == QLatin1String("0"))
            return false;
        *ok = false;
        return false;
    }

    Band_Row row(const QString &v) const
    {
        Band_Row r;
        // "A | B | C | D" gives right "A", center "B" and left "C | D", the third part onward
        // joined back with "|"; "Total" alone fills only right.
        const QStringList parts = v.split(QLatin1Char('|'));
        if (parts.size() == 1) {
            r.right = v.trimmed();
        } else {
            r.right = parts.value(0).trimmed();
            r.center = parts.value(1).trimmed();
            r.left = parts.mid(2).join(QLatin1Char('|')).trimmed();
        }
        // Rows take the style in force when they are read, so a later "style" does not change
        // them.
        r.bold = bold;
        r.size = size;
        return r;
    }

    bool style(const QString &v)
    {
        // Every "style" starts again from normal, unsized text, so "style = 10" after "style =
        // bold" drops the bold.
        bold = false;
        size = 0;
        for (const QString &w : v.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            const double d = w.toDouble(&ok);
            // A word that reads as a number strictly between 0 and 100 is the size; "bold 12"
            // gives bold 12-point rows, and "huge" is refused.
            if (ok && d > 0 && d < 100)
                size = d;
            else if (w.compare(QLatin1String("bold"), Qt::CaseInsensitive) == 0)
                bold = true;
            else if (w.compare(QLatin1String("normal"), Qt::CaseInsensitive) != 0)
                return fail(QStringLiteral("style \"%1\": expected \"bold\", \"normal\" and/or a size in points").arg(v));
        }
        return true;
    }

    bool startSection(const QString &name)
    {
        // Clearing every target and the style keeps keys of one section from reaching the object
        // or style of the one before.
        section = name.simplified().toLower();
        band = nullptr;
        group = nullptr;
        column = nullptr;
        bold = false;
        size = 0;
        if (section == QLatin1String("report") || section == QLatin1String("source"))
            return true;
        if (section == QLatin1String("column")) {
            t.columns.append(Report_Column());
            // The pointer into t.columns is used only until the next header, and columns are
            // appended only here, where the pointer is set again.
            column = &t.columns.last();
            return true;
        }
        if (section == QLatin1String("group")) {
            t.groups.append(Report_Group());
            group = &t.groups.last();
            return true;
        }
        // Band sections may repeat; the keys of every occurrence add rows to the same band.
        if (section == QLatin1String("report header"))
            band = &t.reportHeader;
        else if (section == QLatin1String("page header"))
            band = &t.pageHeader;
        else if (section == QLatin1String("page footer"))
            band = &t.pageFooter;
        else if (section == QLatin1String("report footer"))
            band = &t.reportFooter;
        else
            return fail(QStringLiteral("unknown section [%1]").arg(name));
        return true;
    }

    bool tableAndAlias(const QString &text, QString &table, QString &alias)
    {
        QString err;
        // Wraps the free function so its message goes through fail and gains the file name and
        // line.
        return ::tableAndAlias(text, table, alias, &err) || fail(err);
    }

    bool sharedSources()
    {
        QString err;
        // Loads only while shared is still null; a failed load leaves it null and ends the read
        // through fail.
        if (!shared && !(shared = loadShared(&err)))
            return fail(err);
        return true;
    }

    // A formula with each named value of the shared sources it uses
    // ("{address of S_Dorvik}") written out, in brackets, on its alias.
    bool formula(const QString &v, QString &out)
    {
        out.clear();
        // from marks the end of the text already copied, so the plain text between and after the
        // uses is kept as written.
        qsizetype from = 0;
        for (auto it = Value_Use.globalMatch(v); it.hasNext();) {
            const auto m = it.next();
            if (!sharedSources())
                return false;
            const Report_Source *value = findSource(*shared, m.captured(1));
            if (!value)
                return fail(QStringLiteral("unknown value \"%1\" (the shared sources are in %2)").arg(m.captured(1).simplified(), shared->path));
            if (!value->namedValue)
                return fail(misused(*value));
            out += v.mid(from, m.capturedStart() - from);
            // For a value "total" whose "of" is Box and whose text is "{Box.a} + {Box.b}", "{total
            // of o} > 5" becomes "({o.a} + {o.b}) > 5"; the brackets keep the value a single
            // operand.
            out += QLatin1Char('(') + hungOn(value->value, value->of, m.captured(2)) + QLatin1Char(')');
            from = m.capturedEnd();
        }
        out += v.mid(from);
        return true;
    }

    bool reportKey(const QString &key, const QString &v)
    {
        bool ok = true;
        if (key == QLatin1String("title")) {
            t.title = v;
        } else if (key == QLatin1String("paper")) {
            // Keys are lower case and v is lowered before lookup, so "Letter" and "a4" both match.
            static const QHash<QString, QPageSize::PageSizeId> papers{
                {QStringLiteral("a3"), QPageSize::A3}, {QStringLiteral("a4"), QPageSize::A4},
                {QStringLiteral("a5"), QPageSize::A5}, {QStringLiteral("letter"), QPageSize::Letter},
                {QStringLiteral("legal"), QPageSize::Legal}};
            if (!papers.contains(v.toLower()))
                return fail(QStringLiteral("paper \"%1\": expected A3, A4, A5, Letter or Legal").arg(v));
            t.paper = papers.value(v.toLower());
        } else if (key == QLatin1String("orientation")) {
            if (v.compare(QLatin1String("portrait"), Qt::CaseInsensitive) == 0)
                t.orientation = QPageLayout::Portrait;
            else if (v.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
                t.orientation = QPageLayout::Landscape;
            else
                return fail(QStringLiteral("orientation \"%1\": expected portrait or landscape").arg(v));
        } else if (key == QLatin1String("margins")) {
            // Values are split on blanks, and parsing stops at the first one that is not a number
            // from 0 to 100.
            const QStringList p = v.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QList<double> m;
            for (const QString &s : p) {
                const double d = s.toDouble(&ok);
                if (!ok || d < 0 || d > 100)
                    break;
                m << d;
            }
            if (!ok || m.size() != 4)
                return fail(QStringLiteral("margins \"%1\": expected four millimetre values: top right bottom left").arg(v));
            // "10 15 20 25" reads as top 10, right 15, bottom 20, left 25; QMarginsF takes left,
            // top, right, bottom, giving (25, 10, 15, 20).
            t.margins = QMarginsF(m[3], m[0], m[1], m[2]);
        } else if (key == QLatin1String("font")) {
            t.fontFamily = v;
        } else if (key == QLatin1String("size")) {
            t.fontSize = v.toDouble(&ok);
            if (!ok || t.fontSize < 4 || t.fontSize > 72)
                return fail(QStringLiteral("size \"%1\": expected a font size in points").arg(v));
        } else if (key == QLatin1String("database")) {
            // compare returns 0 on a match, so the test is true only when v is neither word, in
            // any case.
            if (v.compare(QLatin1String("main"), Qt::CaseInsensitive) && v.compare(QLatin1String("edition"), Qt::CaseInsensitive))
                return fail(QStringLiteral("database \"%1\": expected main or edition").arg(v));
            t.database = v.toLower();
        } else if (key == QLatin1String("column headers")) {
            // The yes/no keys set ok through yesNo, and one check after the chain reports all of
            // them.
            t.columnHeaders = yesNo(v, &ok);
        } else if (key == QLatin1String("totals")) {
            t.totals = yesNo(v, &ok);
        } else if (key == QLatin1String("row lines")) {
            t.rowLines = yesNo(v, &ok);
        } else {
            return fail(QStringLiteral("unknown key \"%1\" in [report]").arg(key));
        }
        if (!ok)
            return fail(QStringLiteral("%1 \"%2\": expected yes or no").arg(key, v));
        return true;
    }

    bool sourceKey(const QString &key, const QString &v)
    {
        if (key == QLatin1String("from")) {
            // A non-empty fromTable means "from" or "source" already ran, so a template has a
            // single first table.
            if (!t.fromTable.isEmpty())
                return fail(QStringLiteral("a second \"from\"; further tables come with \"join\""));
            return tableAndAlias(v, t.fromTable, t.fromAlias);
        }
        if (key == QLatin1String("source")) {
            if (!t.fromTable.isEmpty())
                return fail(QStringLiteral("a shared source brings its own first table: \"source\" cannot follow \"from\" or another \"source\""));
            if (!sharedSources())
                return false;
            const Report_Source *source = findSource(*shared, v);
            if (!source)
                return fail(QStringLiteral("unknown source \"%1\" (the shared sources are in %2)").arg(v, shared->path));
            if (source->joinSet || source->namedValue)
                return fail(misused(*source));
            QList<Report_Join> joins;
            QString err;
            if (!expandSource(*source, *shared, t.fromTable, t.fromAlias, joins, &err))
                return fail(QStringLiteral("source \"%1\": %2").arg(v, err));
            // The source's joins go in front of any join lines read before "source", so they come
            // right after its own first table.
            t.joins = joins + t.joins;
            return true;
        }
        if (key == QLatin1String("join")) {
            QString err;
            // Only the set form needs the shared sources; a plain join passes shared as it stands,
            // possibly null, and expandJoin reads it only for sets.
            if (Set_Join.match(v).hasMatch() && !sharedSources())
                return false;
            return expandJoin(v, shared, t.joins, &err) || fail(err);
        }
        if (key == QLatin1String("where"))
            return formula(v, t.where);
        return fail(QStringLiteral("unknown key \"%1\" in [source]").arg(key));
    }

    bool columnKey(const QString &key, const QString &v)
    {
        bool ok = true;
        // column is non-null here, since parse routes keys to columnKey only when it is set.
        Report_Column &c = *column;
        if (key == QLatin1String("name")) {
            c.name = v;
        } else if (key == QLatin1String("header")) {
            c.header = v;
        } else if (key == QLatin1String("value")) {
            return formula(v, c.value);
        } else if (key == QLatin1String("width")) {
            c.width = v.toDouble(&ok);
            // width must parse and be above zero; no upper limit is checked.
            if (!ok || c.width <= 0)
                return fail(QStringLiteral("width \"%1\": expected a positive number").arg(v));
        } else if (key == QLatin1String("align")) {
            const QString a = v.toLower();
            if (a == QLatin1String("right"))
                c.align = Qt::AlignRight;
            else if (a == QLatin1String("left"))
                c.align = Qt::AlignLeft;
            else if (a == QLatin1String("center"))
                c.align = Qt::AlignHCenter;
            else
                return fail(QStringLiteral("align \"%1\": expected right, center or left").arg(v));
        } else if (key == QLatin1String("format")) {
            static const QHash<QString, Cell_Format> formats{
                {QStringLiteral("text"), Cell_Format::Text}, {QStringLiteral("number"), Cell_Format::Number},
                {QStringLiteral("integer"), Cell_Format::Integer}, {QStringLiteral("decimal"), Cell_Format::Decimal},
                {QStringLiteral("date"), Cell_Format::Date}, {QStringLiteral("time"), Cell_Format::Time},
                {QStringLiteral("datetime"), Cell_Format::DateTime}, {QStringLiteral("words"), Cell_Format::Words}};
            if (!formats.contains(v.toLower()))
                return fail(QStringLiteral("format \"%1\": expected text, number, integer, decimal, date, time, datetime or words").arg(v));
            c.format = formats.value(v.toLower());
        } else if (key == QLatin1String("sum")) {
            c.sum = yesNo(v, &ok);
        } else if (key == QLatin1String("wrap")) {
            c.wrap = yesNo(v, &ok);
        } else if (key == QLatin1String("show")) {
            c.show = yesNo(v, &ok);
        } else {
            return fail(QStringLiteral("unknown key \"%1\" in [column]").arg(key));
        }
        if (!ok)
            return fail(QStringLiteral("%1 \"%2\": expected yes or no").arg(key, v));
        return true;
    }

    bool groupKey(const QString &key, const QString &v)
    {
        if (key == QLatin1String("value"))
            return formula(v, group->value);
        if (key == QLatin1String("order")) {
            // "none" clears sorted and leaves descending unchanged; "ascending" and "descending"
            // set only the direction.
            if (v.compare(QLatin1String("ascending"), Qt::CaseInsensitive) == 0)
                group->descending = false;
            else if (v.compare(QLatin1String("descending"), Qt::CaseInsensitive) == 0)
                group->descending = true;
            else if (v.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
                group->sorted = false;
            else
                return fail(QStringLiteral("order \"%1\": expected ascending, descending or none").arg(v));
        } else if (key == QLatin1String("header"))
            group->header.rows << row(v);
        else if (key == QLatin1String("footer"))
            group->footer.rows << row(v);
        else if (key == QLatin1String("style"))
            return style(v);
        else
            return fail(QStringLiteral("unknown key \"%1\" in [group]").arg(key));
        return true;
    }

    bool bandKey(const QString &key, const QString &v)
    {
        if (key == QLatin1String("row"))
            band->rows << row(v);
        else if (key == QLatin1String("style"))
            return style(v);
        else
            return fail(QStringLiteral("unknown key \"%1\" in [%2]").arg(key, section));
        return true;
    }

    bool parse(const QString &text)
    {
        // The key callback routes [report] and [source] by name, then by whichever target
        // startSection set. Band comes last because startSection refused every other header.
        const bool read = walkLines(
            text, line, [this](const QString &name) { return startSection(name); },
            [this](const QString &key, const QString &value) {
                if (section == QLatin1String("report"))
                    return reportKey(key, value);
                if (section == QLatin1String("source"))
                    return sourceKey(key, value);
                if (column)
                    return columnKey(key, value);
                if (group)
                    return groupKey(key, value);
                return bandKey(key, value);
            },
            [this](const QString &what) { return fail(what); });
        if (!read)
            return false;
        // These checks need the whole text and run after reading, so fail names the line one past
        // the last.
        if (t.fromTable.isEmpty())
            return fail(QStringLiteral("the [source] section with \"from = <table or view>\" or \"source = <shared source>\" is missing"));
        // Aliases are compared in lower case, so "O" and "o" clash, and the first table's alias
        // counts too.
        QSet<QString> aliases{t.fromAlias.toLower()};
        for (const Report_Join &j : t.joins) {
            if (aliases.contains(j.alias.toLower()))
                return fail(QStringLiteral("the source names \"%1\" twice (a shared source may bring it already)").arg(j.alias));
            aliases << j.alias.toLower();
        }
        if (t.columns.isEmpty())
            return fail(QStringLiteral("the template has no [column]"));
        for (int i = 0; i < t.columns.size(); ++i) {
            Report_Column &c = t.columns[i];
            if (c.value.isEmpty())
                return fail(QStringLiteral("column %1 (\"%2\") has no value").arg(i + 1).arg(c.header));
            // An unnamed column is named by its 1-based position, so a third column without "name"
            // gets "3".
            if (c.name.isEmpty())
                c.name = QString::number(i + 1);
        }
        for (const Report_Group &g : t.groups)
            if (g.value.isEmpty())
                return fail(QStringLiteral("a [group] has no value"));
        return true;
    }
};

// The shared sources file: [source name] sections (a "from" and joins,
// which may name sets) and [joins name] sections (an "of" stand-in and
// joins without a kind).
struct Sources_Reader
{
    // s is the caller's Report_Sources, filled in place.
    explicit Sources_Reader(Report_Sources &sources) : s(sources) {}
    Report_Sources &s;
    QString error;
    int line = 0;
    // Points at the entry in s.byName of the current section and is set again at each header.
    Report_Source *current = nullptr;

    bool fail(const QString &what)
    {
        error = QStringLiteral("%1, line %2: %3").arg(fileName(s.path)).arg(line).arg(what);
        return false;
    }

    bool startSection(const QString &text)
    {
        // "[source Order  lines]" gives kind "source" and name "Order lines"; SectionSkipEmpty and
        // simplified ignore doubled blanks.
        const QString kind = text.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toLower();
        const QString name = text.section(QLatin1Char(' '), 1, -1, QString::SectionSkipEmpty).simplified();
        if (kind != QLatin1String("source") && kind != QLatin1String("joins") && kind != QLatin1String("value"))
            return fail(QStringLiteral("unknown section [%1]: expected [source <name>], [joins <name>] or [value <name>]").arg(text));
        if (!Source_Name.match(name).hasMatch())
            return fail(QStringLiteral("[%1]: a name of letters, digits, \"_\" and blanks, starting with a letter").arg(text));
        // Sources, sets and values share one map keyed in lower case, so a name clashes across
        // kinds and regardless of case.
        if (s.byName.contains(name.toLower()))
            return fail(QStringLiteral("\"%1\" is defined twice").arg(name));
        current = &s.byName[name.toLower()];
        current->name = name;
        current->line = line;
        current->joinSet = kind == QLatin1String("joins");
        current->namedValue = kind == QLatin1String("value");
        return true;
    }

    bool key(const QString &key, const QString &v)
    {
        Report_Source &c = *current;
        // Used only in the message for unknown keys.
        const QString section = c.joinSet ? QStringLiteral("joins") : c.namedValue ? QStringLiteral("value") : QStringLiteral("source");
        QString table, alias, err;
        // A value section takes "value" here and lets only "of" fall through to the checks below.
        if (c.namedValue) {
            if (key == QLatin1String("value")) {
                if (!c.value.isEmpty())
                    return fail(QStringLiteral("a second \"value\""));
                c.value = v;
                return true;
            }
            if (key != QLatin1String("of"))
                return fail(QStringLiteral("unknown key \"%1\" in [value %2]").arg(key, c.name));
        }
        // Only plain sources take "from". The name is checked at once so its error names its own
        // line, though only the text is stored and split again when expanded.
        if (key == QLatin1String("from") && !c.joinSet && !c.namedValue) {
            if (!c.from.isEmpty())
                return fail(QStringLiteral("a second \"from\"; further tables come with \"join\""));
            c.from = v;
            return tableAndAlias(v, table, alias, &err) || fail(err);
        }
        if (key == QLatin1String("of") && (c.joinSet || c.namedValue)) {
            // table != alias holds only for "x as y", so "of" must be a single name such as "Box";
            // a second "of" is refused too.
            if (!c.of.isEmpty() || !tableAndAlias(v, table, alias, &err) || table != alias)
                return fail(QStringLiteral("\"of\" names once the alias the %1 use for the table they hang on")
                                .arg(c.joinSet ? QStringLiteral("joins' conditions") : QStringLiteral("value's fields")));
            c.of = v;
            return true;
        }
        if (key == QLatin1String("join")) {
            if (c.joinSet) {
                // the kind is the using line's
                const auto m = Set_Member.match(v);
                // A member with a leading "inner" or "left" also matches Set_Member, so it is
                // matching Table_Join that refuses it.
                if (!m.hasMatch() || Table_Join.match(v).hasMatch())
                    return fail(QStringLiteral("join \"%1\": expected \"<table> [as <alias>] on <condition>\", "
                                               "the kind given where the set is used").arg(v));
                if (!tableAndAlias(m.captured(1), table, alias, &err))
                    return fail(err);
            }
            // Each join keeps its line so that expandSource can name it in errors.
            c.joins << std::pair{line, v};
            return true;
        }
        return fail(QStringLiteral("unknown key \"%1\" in [%2 %3]").arg(key, section, c.name));
    }

    bool parse(const QString &text)
    {
        const bool read = walkLines(
            text, line, [this](const QString &name) { return startSection(name); },
            [this](const QString &k, const QString &v) { return key(k, v); }, [this](const QString &what) { return fail(what); });
        if (!read)
            return false;
        // every source expands, whether a template names it yet or not
        for (const Report_Source &c : std::as_const(s.byName)) {
            QString table, alias;
            QList<Report_Join> joins;
            // Errors from the checks below name the section's header line.
            line = c.line;
            if (c.joinSet && (c.of.isEmpty() || c.joins.isEmpty()))
                return fail(QStringLiteral("[joins %1] needs \"of\" and at least one \"join\"").arg(c.name));
            if (c.namedValue) {
                if (c.of.isEmpty() || c.value.isEmpty())
                    return fail(QStringLiteral("[value %1] needs \"of\" and \"value\"").arg(c.name));
                // Since values may not contain values, Reader::formula needs only one pass.
                if (Value_Use.match(c.value).hasMatch())
                    return fail(QStringLiteral("[value %1]: a value is written out of fields, not of other values").arg(c.name));
                continue;
            }
            if (!c.joinSet && c.from.isEmpty())
                return fail(QStringLiteral("[source %1] has no \"from\"").arg(c.name));
            // Every plain source is expanded here so that its sets and names are checked even if
            // no template uses it, and the result is dropped. expandSource writes its own message,
            // with file and line, straight into error.
            if (!c.joinSet && !expandSource(c, s, table, alias, joins, &error))
                return false;
        }
        return true;
    }
};

} // namespace

bool Report_Sources_Parse(const QString &text, const QString &path, Report_Sources &s, QString *error)
{
    // Resetting first means no entries from an earlier read remain in s.
    s = Report_Sources();
    s.path = path;
    Sources_Reader r(s);
    if (r.parse(text))
        return true;
    // error may be null at this level; the reader always keeps its message in its own member.
    if (error)
        *error = r.error;
    return false;
}

static bool readText(const QString &path, QString &text, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    // The whole file is read at once and decoded as UTF-8.
    text = QString::fromUtf8(f.readAll());
    return true;
}

bool Report_Sources_Read(const QString &path, Report_Sources &s, QString *error)
{
    QString text;
    // Parsing runs only when the file was read; each step fills error when it fails.
    return readText(path, text, error) && Report_Sources_Parse(text, path, s, error);
}

static bool parseTemplate(const QString &text, const QString &path, Report_Template &t, QString *error,
                          const std::function<const Report_Sources *(QString *)> &loadShared)
{
    // t is reset so nothing from an earlier template remains; its name is the file's complete base
    // name, "Sales.v2.tpl" giving "Sales.v2".
    t = Report_Template();
    t.path = path;
    t.name = QFileInfo(path).completeBaseName();
    Reader r(path, t);
    r.loadShared = loadShared;
    if (r.parse(text))
        return true;
    if (error)
        *error = r.error;
    return false;
}

bool Report_Template_Parse(const QString &text, const QString &path, Report_Template &t, QString *error,
                           const Report_Sources *sources)
{
    // The callback hands over the given sources, or, when they are null, records why and returns
    // null; a template that names no shared entry never calls it and parses without them.
    return parseTemplate(text, path, t, error, [sources](QString *err) {
        if (!sources)
            *err = QStringLiteral("the template names a shared source, and none are given");
        return sources;
    });
}

bool Report_Template_Read(const QString &path, Report_Template &t, QString *error)
{
    QString text;
    if (!readText(path, text, error))
        return false;
    // the sources beside the template; a template of My Report uses the shipped ones
    Report_Sources sources;
    // sources belongs to this function and is filled on the callback's first call; the pointer is
    // used only while parseTemplate runs.
    return parseTemplate(text, path, t, error, [&](QString *err) -> const Report_Sources * {
        // Looks first in the template's own folder, then in the program's Report folder.
        QString file = QFileInfo(path).dir().filePath(Report_Sources_Name);
        if (!QFileInfo::exists(file))
            file = Program_Path(QStringLiteral("Report/") + Report_Sources_Name);
        if (!Report_Sources_Read(file, sources, err)) {
            *err = QStringLiteral("the shared sources cannot be read: ") + *err;
            return nullptr;
        }
        return &sources;
    });
}
