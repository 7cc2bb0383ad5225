#include "ui/report_template.h"
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

struct Reader
{
    Reader(const QString &p, Report_Template &tpl) : path(p), t(tpl) {}
    const QString &path;
    Report_Template &t;
    QString error;
    int line = 0;
    QString section;
    Report_Band *band = nullptr;     // the band of the current section
    Report_Group *group = nullptr;
    Report_Column *column = nullptr;
    bool bold = false;
    double size = 0;

    bool fail(const QString &what)
    {
        error = QStringLiteral("%1, line %2: %3").arg(QFileInfo(path).fileName()).arg(line).arg(what);
        return false;
    }

    static bool yesNo(const QString &v, bool *ok)
    {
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
        const QStringList parts = v.split(QLatin1Char('|'));
        if (parts.size() == 1) {
            r.right = v.trimmed();
        } else {
            r.right = parts.value(0).trimmed();
            r.center = parts.value(1).trimmed();
            r.left = parts.mid(2).join(QLatin1Char('|')).trimmed();
        }
        r.bold = bold;
        r.size = size;
        return r;
    }

    bool style(const QString &v)
    {
        bold = false;
        size = 0;
        for (const QString &w : v.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            bool ok = false;
            const double d = w.toDouble(&ok);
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
            column = &t.columns.last();
            return true;
        }
        if (section == QLatin1String("group")) {
            t.groups.append(Report_Group());
            group = &t.groups.last();
            return true;
        }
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
        static const QRegularExpression re(
            QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)(?:\\s+as\\s+([A-Za-z_][A-Za-z0-9_]*))?$"),
            QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(text.trimmed());
        if (!m.hasMatch())
            return fail(QStringLiteral("\"%1\": expected a table or view name, optionally followed by \"as\" and an alias").arg(text));
        table = m.captured(1);
        alias = m.captured(2).isEmpty() ? table : m.captured(2);
        return true;
    }

    bool reportKey(const QString &key, const QString &v)
    {
        bool ok = true;
        if (key == QLatin1String("title")) {
            t.title = v;
        } else if (key == QLatin1String("paper")) {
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
            t.margins = QMarginsF(m[3], m[0], m[1], m[2]);
        } else if (key == QLatin1String("font")) {
            t.fontFamily = v;
        } else if (key == QLatin1String("size")) {
            t.fontSize = v.toDouble(&ok);
            if (!ok || t.fontSize < 4 || t.fontSize > 72)
                return fail(QStringLiteral("size \"%1\": expected a font size in points").arg(v));
        } else if (key == QLatin1String("database")) {
            if (v.compare(QLatin1String("main"), Qt::CaseInsensitive) && v.compare(QLatin1String("edition"), Qt::CaseInsensitive))
                return fail(QStringLiteral("database \"%1\": expected main or edition").arg(v));
            t.database = v.toLower();
        } else if (key == QLatin1String("column headers")) {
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
            if (!t.fromTable.isEmpty())
                return fail(QStringLiteral("a second \"from\"; further tables come with \"join\""));
            return tableAndAlias(v, t.fromTable, t.fromAlias);
        }
        if (key == QLatin1String("join")) {
            static const QRegularExpression re(QStringLiteral("^(inner|left)\\s+(.+?)\\s+on\\s+(.+)$"),
                                               QRegularExpression::CaseInsensitiveOption);
            const auto m = re.match(v);
            if (!m.hasMatch())
                return fail(QStringLiteral("join \"%1\": expected \"inner|left <table> [as <alias>] on <condition>\"").arg(v));
            Report_Join j;
            j.kind = m.captured(1).toUpper();
            j.on = m.captured(3);
            if (!tableAndAlias(m.captured(2), j.table, j.alias))
                return false;
            t.joins << j;
            return true;
        }
        if (key == QLatin1String("where")) {
            t.where = v;
            return true;
        }
        return fail(QStringLiteral("unknown key \"%1\" in [source]").arg(key));
    }

    bool columnKey(const QString &key, const QString &v)
    {
        bool ok = true;
        Report_Column &c = *column;
        if (key == QLatin1String("name")) {
            c.name = v;
        } else if (key == QLatin1String("header")) {
            c.header = v;
        } else if (key == QLatin1String("value")) {
            c.value = v;
        } else if (key == QLatin1String("width")) {
            c.width = v.toDouble(&ok);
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
            group->value = v;
        else if (key == QLatin1String("order")) {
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
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (QString raw : lines) {
            ++line;
            const QString s = raw.remove(QLatin1Char('\r')).trimmed();
            if (s.isEmpty() || s.startsWith(QLatin1Char('#')) || s.startsWith(QLatin1Char(';')))
                continue;
            if (s.startsWith(QLatin1Char('['))) {
                if (!s.endsWith(QLatin1Char(']')))
                    return fail(QStringLiteral("a section name must end with \"]\""));
                if (!startSection(s.mid(1, s.size() - 2)))
                    return false;
                continue;
            }
            const int eq = s.indexOf(QLatin1Char('='));
            if (eq <= 0)
                return fail(QStringLiteral("expected \"key = value\""));
            if (section.isEmpty())
                return fail(QStringLiteral("\"key = value\" before the first [section]"));
            const QString key = s.left(eq).simplified().toLower();
            const QString value = s.mid(eq + 1).trimmed();
            bool ok;
            if (section == QLatin1String("report"))
                ok = reportKey(key, value);
            else if (section == QLatin1String("source"))
                ok = sourceKey(key, value);
            else if (column)
                ok = columnKey(key, value);
            else if (group)
                ok = groupKey(key, value);
            else
                ok = bandKey(key, value);
            if (!ok)
                return false;
        }
        ++line;
        if (t.fromTable.isEmpty())
            return fail(QStringLiteral("the [source] section with \"from = <table or view>\" is missing"));
        if (t.columns.isEmpty())
            return fail(QStringLiteral("the template has no [column]"));
        for (int i = 0; i < t.columns.size(); ++i) {
            Report_Column &c = t.columns[i];
            if (c.value.isEmpty())
                return fail(QStringLiteral("column %1 (\"%2\") has no value").arg(i + 1).arg(c.header));
            if (c.name.isEmpty())
                c.name = QString::number(i + 1);
        }
        for (const Report_Group &g : t.groups)
            if (g.value.isEmpty())
                return fail(QStringLiteral("a [group] has no value"));
        return true;
    }
};

} // namespace

bool Report_Template_Parse(const QString &text, const QString &path, Report_Template &t, QString *error)
{
    t = Report_Template();
    t.path = path;
    t.name = QFileInfo(path).completeBaseName();
    Reader r(path, t);
    if (r.parse(text))
        return true;
    if (error)
        *error = r.error;
    return false;
}

bool Report_Template_Read(const QString &path, Report_Template &t, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    return Report_Template_Parse(QString::fromUtf8(f.readAll()), path, t, error);
}
