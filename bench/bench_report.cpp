// Report engine figures: a template of 1,000, 10,000 and 50,000 rows
// rendered to PDF (reading the rows and painting them separately), each
// beside its floor: the report's own statement read bare on the same
// connection, and a minimal PDF of the same cells (one text per cell in
// fixed rows, no bands, no measuring), with the texts as stored (the floor
// of the painting) and, beside it, with every left-to-right run isolated.
// Runs without a display (offscreen). Then a grid of 100,000 rows exported
// to .xlsx. Run under a PostgreSQL server (PG* environment, e.g.
// pg_virtualenv). With an argument, the 10,000-row PDF is kept under that
// name for a look (an empty name keeps none); a second argument sets the
// number of runs (3).
#include "bench_common.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "support/testdb.h"
#include "ui/bidi.h"
#include "ui/mdlmsh.h"
#include "ui/mdlreport.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextOption>
#include <algorithm>
#include <cstdio>
#include <vector>

static const char *Bench_Template =
    "[report]\ntitle = صندوقها\nsize = 9\ntotals = yes\n"
    "[source]\nfrom = Bench_Box as S_DORVIK\n"
    "[page header]\nstyle = bold 14\nrow = | {Company} |\nstyle = 9\nrow = تاريخ: {Date_P} | {Title} | صفحه {Page} از {Pages}\n"
    "[group]\nvalue = {S_DORVIK.Name_AM}\nstyle = bold\nheader = منطقه: {Value}\n"
    "footer = جمع {Value}: {Sum:price} ريال در {Count} صندوق\n"
    "[column]\nheader = كد صندوق\nvalue = {S_DORVIK.Code_S}\nwidth = 9\nalign = center\nformat = integer\n"
    "[column]\nheader = نام امين صندوق\nvalue = {S_DORVIK.Name_S}\nwidth = 28\n"
    "[column]\nheader = تاريخ تحويل\nvalue = {S_DORVIK.Date_S}\nwidth = 12\nalign = center\n"
    "[column]\nheader = تلفن\nvalue = {S_DORVIK.Tel}\nwidth = 12\nalign = center\n"
    "[column]\nname = price\nheader = مبلغ\nvalue = {S_DORVIK.Price}\nwidth = 14\nalign = left\nformat = number\nsum = yes\n"
    "[page footer]\nrow = | صفحه {Page} از {Pages} |\n";

// The floor of reading: the report's statement, forward-only, every value
// taken as text.
static qint64 Bare_Read(const Report_Run &run)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(Con_H.db());
    q.setForwardOnly(true);
    q.prepare(run.sql);
    for (const QVariant &b : run.binds)
        q.addBindValue(b);
    q.exec();
    const int n = q.record().count();
    std::vector<QStringList> rows;
    while (q.next()) {
        QStringList r;
        r.reserve(n);
        for (int c = 0; c < n; ++c)
            r << q.value(c).toString();
        rows.push_back(std::move(r));
    }
    return t.elapsed();
}

// The floor of painting: the same cells on the same pages in the same
// font, one drawText each, in rows of the engine's detail height; with
// `isolated`, their left-to-right runs isolated as the engine prints them.
static qint64 Bare_Paint(const Report_Run &run, const QString &pdf, int *pages, bool isolated)
{
    QElapsedTimer t;
    t.start();
    {
        QPdfWriter w(pdf);
        w.setResolution(600);
        w.setPageLayout(run.pageLayout());
        QPainter p(&w);
        p.setLayoutDirection(Qt::RightToLeft);
        QFont font(run.tpl.fontFamily);
        font.setPointSizeF(run.tpl.fontSize);
        p.setFont(font);
        const QRectF page = w.pageLayout().paintRectPixels(w.logicalDpiY());
        const double rowH = QFontMetricsF(font, &w).height() * 1.3;
        QVector<double> colX, colW;
        double total = 0, x = page.width();
        for (const Report_Column &c : run.tpl.columns)
            total += c.width;
        for (const Report_Column &c : run.tpl.columns) {
            const double cw = page.width() * c.width / total;
            x -= cw;
            colX << x;
            colW << cw;
        }
        const int perPage = std::max(1, int(page.height() / rowH));
        *pages = 1;
        double y = 0;
        for (int r = 0; r < run.rows.size(); ++r) {
            if (r && r % perPage == 0) {
                w.newPage();
                ++*pages;
                y = 0;
            }
            const QStringList &cells = run.rows[r].cells;
            for (int c = 0; c < colX.size(); ++c) {
                QTextOption o(run.tpl.columns[c].align | Qt::AlignVCenter | Qt::AlignAbsolute);
                o.setTextDirection(Qt::RightToLeft);
                o.setWrapMode(QTextOption::NoWrap);
                p.drawText(QRectF(colX[c], y, colW[c], rowH), isolated ? Isolate_LTR_Runs(cells.value(c)) : cells.value(c), o);
            }
            y += rowH;
        }
        p.end();
    }
    return t.elapsed();
}

int main(int argc, char **argv)
{
    Bench_Platform();
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    MsgRecorder msgs; // answers the questions of the first attach
    msgs.answer = 6;
    msgs.install();
    TestDb db;
    if (!db.ok() || !db.openConnections()) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(db.error()));
        return 1;
    }
    Company_Name = QStringLiteral("موسسه خيريه نمونه");
    Date_Today = QStringLiteral("1402/05/01");
    db.exec(QStringLiteral(
        "CREATE TABLE e_dorvik.Bench_Box AS SELECT g AS Code_S, 'امين صندوق شماره ' || g AS Name_S, "
        "'منطقه ' || (g % 12) AS Name_AM, '1401/' || lpad(((g % 12) + 1)::text, 2, '0') || '/15' AS Date_S, "
        "'0913' || lpad(g::text, 7, '0') AS Tel, (g % 97) * 12500.0 AS Price FROM generate_series(1, 100000) g"));
    QFile f(db.folder() + QStringLiteral("/Report/Bench.rep"));
    f.open(QIODevice::WriteOnly);
    f.write(Bench_Template);
    f.close();

    const int repeats = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    std::printf("report to PDF against the floor (bare read of the same statement; a minimal PDF of the same cells)\n");
    std::printf("medians of %d runs, ms\n", repeats);
    std::printf("floor: texts as stored; floor (isolated): left-to-right runs isolated as the report prints them\n");
    std::printf("rows     read  floor  | paint+pdf  floor  ratio  floor (isolated)  ratio | total  floor  ratio | pages  floor pages\n");
    const auto median = [](std::vector<qint64> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // the first size is a warm-up (fonts found and loaded): not shown
    bool warm = false;
    for (int rows : {1000, 1000, 10000, 50000}) {
        std::vector<qint64> read, paint, bareRead, barePaint, isolatedPaint;
        int pages = 0, barePages = 0;
        for (int i = 0; i < (warm ? repeats : 1); ++i) {
            Report_Run run;
            long number = 0;
            QString error;
            QElapsedTimer t;
            t.start();
            const Report_Request request{.templateName = QStringLiteral("Bench"),
                                         .title = QStringLiteral("گزارش آزمايشي"),
                                         .selection = QStringLiteral("{S_DORVIK.Code_S} In 1 To ") + QString::number(rows),
                                         .sortFields = {QStringLiteral("{S_DORVIK.Code_S}")},
                                         .keepMargins = false};
            if (!Report_Prepare(run, request, &number, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
            read.push_back(t.restart());
            const QString pdf = rows == 10000 && argc > 1 && *argv[1] ? QString::fromLocal8Bit(argv[1])
                                                           : db.folder() + QStringLiteral("/bench.pdf");
            {
                QPdfWriter w(pdf);
                w.setResolution(600);
                pages = Report_Paint(run, &w);
            }
            paint.push_back(t.elapsed());
            bareRead.push_back(Bare_Read(run));
            barePaint.push_back(Bare_Paint(run, db.folder() + QStringLiteral("/floor.pdf"), &barePages, false));
            isolatedPaint.push_back(Bare_Paint(run, db.folder() + QStringLiteral("/floor.pdf"), &barePages, true));
        }
        if (!warm) {
            warm = true;
            continue;
        }
        const qint64 r = median(read), p = median(paint), br = median(bareRead), bp = median(barePaint),
                     ip = median(isolatedPaint);
        std::printf("%-8d %-5lld %-6lld | %-10lld %-6lld %-6.2f %-17lld %-5.2f | %-6lld %-6lld %-5.2f | %-6d %d\n", rows, r, br,
                    p, bp, double(p) / std::max<qint64>(1, bp), ip, double(p) / std::max<qint64>(1, ip), r + p, br + bp,
                    double(r + p) / std::max<qint64>(1, br + bp), pages, barePages);
    }
    std::printf("goal: painting within 1.20 of the plain floor (the texts as stored)\n");

    // 100,000 rows of a grid to .xlsx
    QTableView view;
    QElapsedTimer t;
    t.start();
    MDL_MSH_Fill(&view, Con_H, QStringLiteral("SELECT Code_S AS \"كد\", Name_S AS \"نام\", Tel AS \"تلفن\", Price AS \"مبلغ\" "
                                              "FROM Bench_Box ORDER BY Code_S"),
                 true, 3, -1, 1, false);
    const qint64 fill = t.restart();
    QString error;
    const bool ok = Grid_Export_Xlsx(&view, db.folder() + QStringLiteral("/bench.xlsx"), &error);
    const qint64 xlsx = t.elapsed();
    std::printf("grid 100000 rows: fill %lld ms, xlsx %lld ms (%s), %lld bytes\n", fill, xlsx, ok ? "ok" : qPrintable(error),
                QFile(db.folder() + QStringLiteral("/bench.xlsx")).size());
    return 0;
}
