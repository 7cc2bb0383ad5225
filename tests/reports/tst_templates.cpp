// Every shipped template of the boxes edition printed as the windows and
// lists that run it hand it to the runner, over one data set: street numbers
// that repeat from region to region, amounts up to 1,234,567,890, 11-digit
// landlines, long names and addresses that need two lines. Each selected
// record prints once, with its own address.
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "reports/frm_s_g_dorvik.h"
#include "reports/frm_s_g_maly.h"
#include "reports/frm_s_g_pol.h"
#include "reports/frm_s_g_takhlie.h"
#include "reports/frm_s_g_tnot.h"
#include "reports/report_hooks.h"
#include "reports/reports_forms.h"
#include "support/dbfixture.h"
#include "support/filterinput.h"
#include "support/reportoutput.h"
#include "ui/mdlreport.h"
#include "ui/report_engine.h"
#include "ui/show_seams.h"
#include <QDir>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QtTest>

namespace {

// A box of the data set: the surname that names it in a printed row, its
// street and region (the street's number inside its region repeats).
struct Box
{
    int code;
    QString surname, street, region;
};
const QList<Box> Boxes = {
    {1, QStringLiteral("احمدي"), QStringLiteral("كوچه ياس"), QStringLiteral("منطقه شمال")},
    {2, QStringLiteral("كريمي"), QStringLiteral("كوچه نرگس"), QStringLiteral("منطقه جنوب")},
    {3, QStringLiteral("نوري"), QStringLiteral("كوچه لاله"), QStringLiteral("منطقه شمال")},
};

// The templates of the sister editions, printed by their own lists.
bool sisterTemplate(const QString &name)
{
    return name.startsWith(QLatin1Char('K')) || name.startsWith(QLatin1Char('M'));
}

// The names of the columns a template's bands print through {Col:name}.
QSet<QString> bandColumns(const Report_Template &t)
{
    QList<Report_Band> bands{t.reportHeader, t.pageHeader, t.pageFooter, t.reportFooter};
    for (const Report_Group &g : t.groups)
        bands << g.header << g.footer;
    static const QRegularExpression col(QStringLiteral("\\{\\s*[Cc]ol:\\s*([^}\\s]+)\\s*\\}"));
    QSet<QString> out;
    for (const Report_Band &b : bands)
        for (const Band_Row &r : b.rows)
            for (const QString &text : {r.right, r.center, r.left})
                for (auto m = col.globalMatch(text); m.hasNext();)
                    out << m.next().captured(1).toLower();
    return out;
}

// A figure of a row as the report prints it: digits with the marks of
// amounts, dates and telephone numbers.
bool isFigure(const QString &s)
{
    static const QRegularExpression figure(QStringLiteral("^[0-9][0-9,./:]*$"));
    return figure.match(s).hasMatch();
}

// The first line at which the rows `now` differ from `before`, with the
// request it belongs to; empty when they are alike.
QString firstDifference(const QStringList &now, const QStringList &before)
{
    QString request;
    for (int i = 0; i < std::max(now.size(), before.size()); ++i) {
        const QString a = now.value(i), b = before.value(i);
        if (a.startsWith(QLatin1String("== ")))
            request = a;
        if (a != b)
            return QStringLiteral("%1 (line %2 of the rows):\n  now:    %3\n  before: %4").arg(request).arg(i + 1).arg(a, b);
    }
    return QString();
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

} // namespace

class TestTemplates : public QObject, DbFixture
{
    Q_OBJECT

    QList<Report_Request> reports; // what the windows handed to the runner

    // Every request of the boxes edition's templates, as their windows and
    // lists make it, over the whole data set.
    QList<Report_Request> everyRequest()
    {
        reports.clear();
        {
            Frm_S_G_Dorvik boxes;
            Filter_Choose(&boxes, 3, 0);
            for (int layout = 1; layout <= 13; ++layout)
                boxes.S_Data(layout);
        }
        {
            Frm_S_G_Dorvik boxes; // the selection the other windows read
            boxes.S_Data(0);
        }
        {
            Frm_S_G_Pol coins;
            for (int layout = 0; layout <= 1; ++layout)
                coins.S_Data(layout);
        }
        {
            Frm_S_G_Takhlie emptyings;
            for (int layout = 0; layout < 5; ++layout)
                emptyings.S_Data(layout);
        }
        {
            Frm_S_G_Maly figures;
            for (int layout = 1; layout <= 4; ++layout)
                figures.S_Data(layout);
        }
        {
            Frm_S_G_TNot overdue;
            for (int layout = 0; layout < 5; ++layout)
                overdue.S_Data(layout);
        }
        QList<Report_Request> out = reports;
        // the emptying receipts of the emptyings list, and the turns' receipts
        const QString emptyings = QStringLiteral("{S_Takhlie.ID_S_T} In [11, 21, 31]");
        for (const char *name : {"S_Fish", "S_Fish2", "S_Fish3", "S_Takhlie_NG", "S_Takhlie_NGR", "S_Takhlie_NGR2"})
            out << Report_Request{.templateName = QString::fromLatin1(name), .title = QStringLiteral("رسيد تخليه صندوق"),
                                  .selection = emptyings};
        // the chart's figures and the users' activity report
        for (const char *name : {"Chart", "ChartP"})
            out << Report_Request{.templateName = QString::fromLatin1(name), .title = QStringLiteral("تعداد صندوقها بر حسب نوع"),
                                  .selection = QStringLiteral("{Chart.ID_Sys} = ") + QString::number(ID_Sys),
                                  .sortFields = {QStringLiteral("{Chart.CDate}"), QStringLiteral("{Chart.Jame}")},
                                  .keepMargins = false,
                                  .connection = Report_Connection::Main};
        out << Report_Request{.templateName = QStringLiteral("User_Op"), .title = QStringLiteral("گزارش كاربران"),
                              .sortFields = {QStringLiteral("{PUser.Code_U}")},
                              .keepMargins = false};
        return out;
    }

    QString pdfOf(const Report_Request &r)
    {
        const QString dir = qEnvironmentVariable("CB_REPORT_PDF", db->folder() + QStringLiteral("/out"));
        QDir().mkpath(dir);
        return Report_Pdf_Text(r, dir + QLatin1Char('/') + r.templateName + QStringLiteral(".pdf"));
    }

    // The rows of every request, as printed, each request's under a line
    // "== template: selection"; a request that fails fails the test.
    QStringList printedRows()
    {
        QStringList lines;
        for (const Report_Request &r : everyRequest()) {
            Report_Run run;
            long number = 0;
            QString error;
            if (!Report_Prepare(run, r, &number, &error)) {
                Fail_Test(error, std::source_location::current());
                return lines;
            }
            lines << QStringLiteral("== %1: %2").arg(r.templateName, r.selection);
            for (const Report_Row &row : run.rows) {
                QString line = row.cells.join(QStringLiteral(" | "));
                if (!row.groups.isEmpty())
                    line += QStringLiteral(" || ") + row.groups.join(QStringLiteral(" | "));
                lines << line;
            }
        }
        return lines;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.answer = 6, .userLog = true, .upgrade = true}));
        QVERIFY(Copy_Shipped_Templates(db->folder()));
        // Street 1 of the north and street 1 of the south are two streets;
        // the north's street 2 has the key (ID_AKx) 3.
        const QString seed = QStringLiteral(
            "SET search_path TO e_dorvik;"
            "INSERT INTO AD_Mantaghe VALUES (1, 'منطقه شمال'), (2, 'منطقه جنوب');"
            "INSERT INTO AD_Koche (ID_AK, Name_AK, ID_AKx, ID_AM) VALUES"
            " (1, 'كوچه ياس', 1, 1), (1, 'كوچه نرگس', 2, 2), (2, 'كوچه لاله', 3, 1);"
            "INSERT INTO S_Mantaghe VALUES (25, 'مسير شمال غربي شماره بيست و پنج');"
            "INSERT INTO S_Noe VALUES (1, 'فلزي') ON CONFLICT (ID_S_N) DO UPDATE SET Name_S_N = EXCLUDED.Name_S_N;"
            "INSERT INTO S_Noe_M VALUES (1, 'منزل') ON CONFLICT (ID_S_NM) DO UPDATE SET Name_S_NM = EXCLUDED.Name_S_NM;"
            "INSERT INTO S_Tahsildar (Code_ST, Name_ST, BGN) VALUES (4, 'حسن موسوي', 1);"
            "INSERT INTO S_Dorvik (Code_S, ID_S_M, Name_S, Fame_S, ID_AKx, P_ADD, Pelak, BGN, Jens, Mobile, Tel, Radif, "
            "Modat, Date_S, ID_S_N, ID_S_NM, ID_S_Senf, ID_S_Maharat, Email, Father, Shift, ID_G_Groh, ID_K_Jazb, Code_SS) "
            "SELECT v.*, 1, 1, 1, 1, '', '', 0, 1, 1, 0 FROM (VALUES"
            " (1, 25, 'عبدالرحيم', 'احمدي طباطبايي اصفهاني', 1,"
            "  'خيابان امام خميني، روبروي مسجد جامع امام حسين عليه السلام، جنب داروخانه سپيدار', '1212', 1, 2,"
            "  '09121234567', '02188888888', 1, 1, '1400/01/01'),"
            " (2, 25, 'فاطمه زهرا', 'كريمي شيرازي نژاد', 2, 'بلوار كشاورز، نبش خيابان دوازده فروردين، ساختمان ارغوان', '857',"
            "  1, 1, '09351234567', '02166666666', 2, 1, '1400/01/01'),"
            " (3, 25, 'رضا', 'نوري', 3, '', '', 1, 2, NULL, NULL, 3, 1, '1400/01/01')) v;"
            "INSERT INTO S_Takhlie (ID_S_T, Code_S, Price, Date_T, Code_ST, BGN, ID_Noe_T, Ghabz, Date_Sabt) VALUES"
            " (11, 1, 150000, '1401/01/05', 4, 1, 1, 987654321, '1401/01/06'),"
            " (21, 2, 1234567890, '1401/02/10', 4, 1, 1, 2147483647, '1401/02/10'),"
            " (31, 3, 123456789, '1401/03/10', 4, 1, 1, 987654323, '1401/03/10');"
            "INSERT INTO SP_Sharh VALUES (1, 'اسكناس هزار ريالي');"
            "INSERT INTO SP_Pol (Code_SP, Date_SP, Code_ST, Babat, ID_U, ID_SH, Noe_SP, BGN) VALUES"
            " (1, '1401/01/10', 4, 'تحويل سكه هاي صندوقهاي منطقه شمال', 7, 100, 1, 1);"
            "INSERT INTO SP_Pol_Dtl (Code_SP, Code_STH, Price, Num) VALUES (1, 1, 1234567, 1000)");
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_sumtara.User_Opr (ID_U, DTF, Name_Com, Noe_SU, Time_SU, Code_SU, Matn_SU) "
            "SELECT ID_U, '1402/05/07', 'STATION-01', 5, '2023-07-29 10:00', '1234567890', 'اصلاح صندوق شماره 1234567890' "
            "FROM e_sumtara.PUser")));
        QSqlQuery q(db->admin());
        for (const QString &statement : seed.split(QLatin1Char(';')))
            QVERIFY2(q.exec(statement), qPrintable(statement + QLatin1Char(' ') + q.lastError().text()));
        Register_Report_Filter_Forms();
    }
    void cleanupTestCase() { finishDb(); }

    void init()
    {
        clearRecords();
        msgs.answer = 6;
        otherWindow = nullptr;
        ID_Sys = 47;
        Date_Today = QStringLiteral("1402/05/07");
        IS_Super = true;
        Company_Name = QStringLiteral("موسسه خيريه نمونه");
        Emza1 = QStringLiteral("مدير عامل");
        Emza2 = QStringLiteral("مسئول مالي");
        Name_U_Active = QStringLiteral("كاربر آزمايشي");
        Report_Hooks::Show_Report = [this](QWidget *, Report_Request &r) { reports << r; };
        Show_Seams::Chart = nullptr;
        Show_Seams::SMS_Group = nullptr;
        QVERIFY(db->exec(QStringLiteral(
            "DELETE FROM e_sumtara.Chart WHERE ID_Sys = 47;"
            "INSERT INTO e_sumtara.Chart (Jame, Onvan, Vahed, ID_Sys, CDate, CJame) VALUES"
            " (1234567990, 'منطقه شمال', 'ريال', 47, '1401/01', 2), (150000, 'منطقه جنوب', 'ريال', 47, '1401/02', 1)")));
    }

    // Each box's row names its own street and region, and each selected
    // box or emptying has one row: a street's number repeats from region to
    // region, its key does not.
    void ownAddressOnce()
    {
        const QList<Report_Request> requests = everyRequest();
        QSet<QString> covered;
        for (const Report_Request &r : requests) {
            covered << r.templateName;
            Report_Run run;
            long number = 0;
            QString error;
            QVERIFY2(Report_Prepare(run, r, &number, &error), qPrintable(error));
            QHash<int, int> rowsOf; // by box
            for (const Report_Row &row : run.rows) {
                const QString text = row.cells.join(QLatin1Char(' ')) + QLatin1Char(' ') + row.groups.join(QLatin1Char(' '));
                QList<Box> owners;
                for (const Box &b : Boxes)
                    if (text.contains(b.surname))
                        owners << b;
                if (owners.isEmpty())
                    continue;
                QCOMPARE(owners.size(), 1);
                const Box &own = owners[0];
                ++rowsOf[own.code];
                for (const Box &other : Boxes) {
                    if (other.street != own.street)
                        QVERIFY2(!text.contains(other.street), qPrintable(r.templateName + QLatin1String(": ") + text));
                    if (other.region != own.region)
                        QVERIFY2(!text.contains(other.region), qPrintable(r.templateName + QLatin1String(": ") + text));
                }
                // an address that prints its region prints its street too
                if (text.contains(own.region))
                    QVERIFY2(text.contains(own.street), qPrintable(r.templateName + QLatin1String(": ") + text));
            }
            for (auto it = rowsOf.cbegin(); it != rowsOf.cend(); ++it)
                QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("%1: box %2 in %3 rows").arg(r.templateName).arg(it.key()).arg(it.value())));
            QVERIFY2(!pdfOf(r).isEmpty(), qPrintable(r.templateName + QLatin1Char(' ') + errorTexts.join(QLatin1Char('\n'))));
        }
        // every template of the boxes edition is among them
        for (const QString &f : QDir(qEnvironmentVariable("CB_SOURCE_DIR") + QStringLiteral("/Report")).entryList({QStringLiteral("*.rep")})) {
            const QString name = f.chopped(4);
            QVERIFY2(sisterTemplate(name) || covered.contains(name), qPrintable(name));
        }
        QCOMPARE(errorWindows, 0);
    }

    // A box's address prints as the lists show it (Get_Add), plate and all,
    // in every template that prints one: a row that names a box's street
    // holds the box's whole address, and the page shows its plate.
    void wholeAddress()
    {
        QHash<QString, QString> address; // by the box's street
        QSqlQuery q(db->admin());
        QVERIFY(q.exec(QStringLiteral("SELECT K.Name_AK, e_dorvik.Get_Add(S.ID_AKx, S.P_ADD, S.Pelak) "
                                      "FROM e_dorvik.S_Dorvik S JOIN e_dorvik.AD_Koche K ON K.ID_AKx = S.ID_AKx")));
        while (q.next())
            address.insert(q.value(0).toString(), q.value(1).toString());
        QCOMPARE(address.size(), Boxes.size());
        // box 2's plate ends its address whole, and is no other figure of the data set
        const QString plate = QStringLiteral("857");
        QVERIFY(address.value(Boxes[1].street).endsWith(QStringLiteral(" پلاك ") + plate));
        QSet<QString> printing;
        for (const Report_Request &r : everyRequest()) {
            Report_Run run;
            long number = 0;
            QString error;
            QVERIFY2(Report_Prepare(run, r, &number, &error), qPrintable(error));
            bool plated = false;
            for (const Report_Row &row : run.rows) {
                const QString text = row.cells.join(QLatin1Char('|')) + QLatin1Char('|') + row.groups.join(QLatin1Char('|'));
                for (auto it = address.cbegin(); it != address.cend(); ++it) {
                    if (!text.contains(it.key()))
                        continue;
                    printing << r.templateName;
                    QVERIFY2(text.contains(it.value()), qPrintable(r.templateName + QLatin1String(": ") + text));
                    plated = plated || it.value().endsWith(plate);
                }
            }
            if (!plated)
                continue;
            // a receipt prints the one emptying it is asked for: box 2's
            Report_Request one = r;
            if (r.templateName.startsWith(QLatin1String("S_Fish")))
                one.selection = QStringLiteral("{S_Takhlie.ID_S_T} = 21");
            QVERIFY2(pdfOf(one).contains(plate), qPrintable(r.templateName));
        }
        // the collector's list, the notices and the receipts are among them
        for (const char *name : {"S_Takhlie_NG", "S_Takhlie_NGR", "S_Takhlie_NGR2", "S_Fish", "S_Fish2", "S_Fish3"})
            QVERIFY2(printing.contains(QLatin1String(name)), name);
    }

    // What every template reads over the data set, row by row as printed,
    // is kept in template_rows.txt beside this test: a change to a shared
    // source, a join or a column shows here as the rows it changes. After a
    // deliberate change, CB_WRITE_ROWS=1 writes the file anew, to be read
    // over before it is committed.
    void sameRows()
    {
        const QStringList lines = printedRows();
        const QString file = qEnvironmentVariable("CB_SOURCE_DIR") + QStringLiteral("/tests/reports/template_rows.txt");
        const QString head = QStringLiteral(
            "# The rows each report template reads over the data set of tst_templates, one\n"
            "# request after another. Written by CB_WRITE_ROWS=1 ./tst_templates sameRows.\n");
        if (qEnvironmentVariableIsSet("CB_WRITE_ROWS")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write((head + lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        }
        QStringList kept = Read_Text(file).split(QLatin1Char('\n'));
        kept.removeIf([](const QString &l) { return l.isEmpty() || l.startsWith(QLatin1Char('#')); });
        const QString difference = firstDifference(lines, kept);
        QVERIFY2(difference.isEmpty(), qPrintable(difference + QStringLiteral("\n(CB_WRITE_ROWS=1 writes template_rows.txt anew)")));
    }

    // A template printed over several records lists them in one order
    // whatever plan the server takes to read them (the server's analyze
    // changes the plans at a time of its own): the rows of every request
    // are those read with the server's plan of choice.
    void sameRowsWhateverThePlan_data()
    {
        QTest::addColumn<QStringList>("off");
        QTest::addColumn<bool>("analyze");
        QTest::newRow("tables analyzed") << QStringList() << true;
        QTest::newRow("no sequential scan") << QStringList{QStringLiteral("enable_seqscan")} << false;
        QTest::newRow("no index scan") << QStringList{QStringLiteral("enable_indexscan"), QStringLiteral("enable_bitmapscan")} << false;
        QTest::newRow("no nested loop") << QStringList{QStringLiteral("enable_nestloop")} << false;
        QTest::newRow("no hash or merge join") << QStringList{QStringLiteral("enable_hashjoin"), QStringLiteral("enable_mergejoin")}
                                                << false;
    }
    void sameRowsWhateverThePlan()
    {
        QFETCH(QStringList, off);
        QFETCH(bool, analyze);
        const QStringList planned = printedRows();
        // the sessions the reports read on: the edition's and the main database's
        const QList<DbConn *> sessions{&Con_H, &Con};
        const auto reset = qScopeGuard([&] {
            for (DbConn *c : sessions)
                for (const QString &setting : off)
                    QSqlQuery(c->db()).exec(QStringLiteral("RESET ") + setting);
        });
        for (DbConn *c : sessions)
            for (const QString &setting : off)
                QVERIFY(QSqlQuery(c->db()).exec(QStringLiteral("SET ") + setting + QStringLiteral(" = off")));
        if (analyze)
            QVERIFY(db->exec(QStringLiteral("ANALYZE")));
        const QString difference = firstDifference(printedRows(), planned);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Over the largest amounts, 11-digit landlines, long names and
    // two-line addresses: every figure a template prints is on its page
    // whole, at a size its cell holds, and every text that wraps ends where
    // its value ends.
    void wholeFigures()
    {
        const QString dir = qEnvironmentVariable("CB_REPORT_PDF", db->folder() + QStringLiteral("/out")) + QStringLiteral("/whole");
        QDir().mkpath(dir);
        for (const Report_Request &request : everyRequest()) {
            const QString &name = request.templateName;
            Report_Run run;
            long number = 0;
            QString error;
            QVERIFY2(Report_Prepare(run, request, &number, &error), qPrintable(error));
            const QString pdf = dir + QLatin1Char('/') + name + QStringLiteral(".pdf");
            {
                QPdfWriter w(pdf);
                w.setResolution(600);
                QVERIFY(Report_Paint(run, &w) > 0);
            }
            QVERIFY2(run.overflows == 0, qPrintable(name + QLatin1String(": a figure wider than its column")));
            const QString text = pdfText(pdf);
            QVERIFY2(!text.isEmpty(), qPrintable(name));
            const QSet<QString> inBands = bandColumns(run.tpl);
            for (int r = 0; r < run.rows.size(); ++r)
                for (int c = 0; c < run.tpl.columns.size(); ++c) {
                    const Report_Column &col = run.tpl.columns[c];
                    const QString cell = run.rows[r].cells.value(c).trimmed();
                    // the bands print the first row, and each group's first
                    const bool banded = inBands.contains(col.name.toLower())
                                        && (r == 0 || run.rows[r].groups != run.rows[r - 1].groups);
                    if (cell.isEmpty() || !(col.show || banded))
                        continue;
                    if (col.format != Cell_Format::Words && isFigure(cell))
                        QVERIFY2(text.contains(cell), qPrintable(name + QLatin1String(": ") + cell));
                    // a text that wraps (a table's cell, or a band's line) shows its last word
                    if ((col.wrap && col.show) || (banded && cell.contains(QLatin1Char(' ')))) {
                        // (the text of a PDF loses the joined lam-alef: the longest piece without it)
                        QString last;
                        for (const QString &piece : cell.section(QLatin1Char(' '), -1).remove(QRegularExpression(QStringLiteral("^\\W+|\\W+$"))).split(QStringLiteral("لا")))
                            last = piece.size() > last.size() ? piece : last;
                        QVERIFY2(text.contains(last), qPrintable(name + QLatin1String(": ") + cell));
                    }
                }
        }
    }
};

QTEST_MAIN(TestTemplates)
#include "tst_templates.moc"
