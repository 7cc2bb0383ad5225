// The report engine and runner against a real server: formulas, templates,
// the My Report folder, parameters, previews, PDF output and bad input.
#include "ui/frmerror.h"
#include "core/activity.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/winsock.h"
#include "support/dbfixture.h"
#include "support/fakesms.h"
#include "ui/frmprint.h"
#include "ui/mdlreport.h"
#include "ui/bidi.h"
#include "ui/report_engine.h"
#include "ui/report_formula.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QProcess>
#include <QSqlQuery>
#include <QUdpSocket>
#include <QtTest>
#include <memory>

// A tiny template over the operation log with a title formula field.
static const char *Log_Template =
    "[report]\n"
    "title = log\n"
    "database = main\n"
    "[source]\n"
    "from = User_Opr\n"
    "join = inner PUser on {PUser.ID_U} = {User_Opr.ID_U}\n"
    "[page header]\n"
    "row = {Company} | {Title} | {Emza1}\n"
    "[column]\n"
    "header = code\n"
    "value = {User_Opr.ID_SU}\n";

// Shared sources over the operation log: the user of a log row as a set of
// joins, and the log with its user as a source.
static const char *Log_Sources =
    "[joins user]\n"
    "of = Row\n"
    "join = PUser on {PUser.ID_U} = {Row.ID_U}\n"
    "[source log]\n"
    "from = User_Opr\n"
    "join = inner user of User_Opr\n";

// Drives the report engine and runner against the server DbFixture starts. The slots share the
// template folders and globals such as CRP and the current printer, so a slot can use files an
// earlier slot wrote; QtTest runs them in declaration order.
class TestReport : public QObject, DbFixture
{
    Q_OBJECT
    QStringList modals;          // object names of the modal windows shown
    // Texts drained from the listener but not yet handed out; takeDatagrams empties it.
    QStringList datagrams;
    // Bound to a free localhost port in initTestCase. The activity socket is pointed at that port,
    // so the runner's activity messages arrive here.
    QUdpSocket listener;

    // For example, folder("Report") is the fixture's folder followed by "/Report".
    QString folder(const QString &sub) const { return db->folder() + QLatin1Char('/') + sub; }
    // Truncates any earlier file, so a slot that rewrites a template replaces the old text
    // completely. The text is written as UTF-8.
    static void writeFile(const QString &path, const QString &text)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    // Creates the subfolder first. The file name is the name plus Report_Extension, so ("My
    // Report", "Both") writes Both with that extension under My Report, the folder that
    // myReportWins shows taking precedence.
    void writeTemplate(const QString &sub, const QString &name, const QString &text)
    {
        QDir().mkpath(folder(sub));
        writeFile(folder(sub) + QLatin1Char('/') + name + Report_Extension, text);
    }
    // Closes every modal window as it appears, recording its name; the
    // error window leaves its text in Err_Title_Text / Err_Detail_Text.
    void closeModals()
    {
        // Records each modal by object name and rejects it at once. A preview also leaves its page
        // count in previewPages before it closes, which previewShowsPages checks.
        Hooks::Modal = [this](QDialog *d) {
            modals << d->objectName();
            if (auto *p = qobject_cast<Print_Preview *>(d))
                previewPages = p->pageCount();
            d->reject();
        };
    }
    QStringList takeDatagrams()
    {
        bool ok = false;
        // Drain_Datagrams reports through ok whether the messages settled. Each message is
        // converted by Ansi_Text and appended to those already held.
        for (const QByteArray &b : Drain_Datagrams(listener, &ok))
            datagrams << Ansi_Text(b);
        // The failure is recorded, but the messages read so far are still returned and the list is
        // emptied.
        if (!ok)
            QTest::qFail("the activity datagrams did not settle", __FILE__, __LINE__);
        QStringList out = datagrams;
        datagrams.clear();
        return out;
    }
    // Counts the messages that begin with the kind's number followed by an opening bracket. With
    // kind 5, "5(...)" counts and "15(...)" does not.
    static int countKind(const QStringList &list, int kind)
    {
        int n = 0;
        for (const QString &s : list)
            n += s.startsWith(QString::number(kind) + QLatin1Char('('));
        return n;
    }
    // Reset in init; only a preview closed through the closeModals hook sets it.
    int previewPages = 0;

    // Text extracted from a PDF, with the Arabic presentation forms folded
    // back to letters and the direction marks removed.
    static QString pdfText(const QByteArray &bytes)
    {
        // Compatibility normalization maps the Arabic presentation forms a PDF holds back to their
        // base letters, so the extracted text compares with ordinary strings.
        QString s = QString::fromUtf8(bytes).normalized(QString::NormalizationForm_KC);
        // Removes the left-to-right and right-to-left marks and the embedding and override
        // controls U+202A to U+202E.
        s.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
        return s;
    }

    // A request for a template, to the report window, with the template's margins.
    static Report_Request request(const QString &templ)
    {
        // Only the template and title are set; every other field keeps its default. Slots that
        // need askPrint, direct or keepMargins set them on their copy.
        return Report_Request{.templateName = templ, .title = QStringLiteral("t")};
    }

    // Runs a report straight to a PDF file; returns the file (empty when none).
    QString runToPdf(const QString &templ, const QString &selection, const QStringList &sort = {},
                     const Report_Parameters &params = {})
    {
        const QString pdf = folder(QStringLiteral("out/") + templ + QStringLiteral(".pdf"));
        QDir().mkpath(folder(QStringLiteral("out")));
        // Removed first, so that the file existing afterwards proves this run wrote it.
        QFile::remove(pdf);
        Current_Printer().name = Pdf_Printer_Name();
        // The PDF printer asks for a file through the FileDialog hook, answered here with the
        // path. The hook is cleared after the run so later slots do not write there.
        Hooks::FileDialog = [pdf](const QString &, const QString &, const QString &, bool) { return pdf; };
        // direct is set, so the report goes straight to the printer without the preview window.
        Report_Request r{.templateName = templ, .title = QStringLiteral("عنوان"), .selection = selection,
                         .sortFields = sort, .parameters = params, .direct = true};
        Mdl_Report_Load(nullptr, r);
        Hooks::FileDialog = nullptr;
        return QFile::exists(pdf) ? pdf : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The sample log supplies the seven operation-log rows that the formula and report counts
        // below expect.
        QVERIFY(startDb({.answer = 6, .sampleLog = true}));
        // A plain table that the Boxes template reads under the alias S_DORVIK.
        QVERIFY(db->exec(QStringLiteral(
            "CREATE TABLE e_dorvik.Rep_Box (Code_S int, Name_S varchar(50), Name_AM varchar(30), Price numeric(19,4))")));
        // 150 boxes. g % 3 picks one of three region names, and the price is g × 12500, so box 1
        // costs 12,500 and box 150 costs 1,875,000.
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.Rep_Box SELECT g, 'امين صندوق شماره ' || g, "
            "CASE WHEN g % 3 = 0 THEN 'منطقه شمال' WHEN g % 3 = 1 THEN 'منطقه جنوب' ELSE 'منطقه مركز' END, "
            "g * 12500 FROM generate_series(1, 150) g")));
        // These two become the Company and Date_P fields every report gets, as the parameters slot
        // checks.
        Company_Name = QStringLiteral("موسسه خيريه نمونه");
        Date_Today = QStringLiteral("1402/05/01");
        // The Log template and the shared sources go into the Report folder, where the runs by
        // name and the My Report templates look for them.
        writeTemplate(QStringLiteral("Report"), QStringLiteral("Log"), QString::fromUtf8(Log_Template));
        writeFile(folder(QStringLiteral("Report/") + Report_Sources_Name), QString::fromUtf8(Log_Sources));
        // Port 0 lets the system choose a free port.
        QVERIFY(listener.bind(QHostAddress::LocalHost, 0));
        Activity_Socket().setRemoteHost(QStringLiteral("127.0.0.1"));
        Activity_Socket().setRemotePort(listener.localPort());
    }
    void init()
    {
        // Resets everything a slot reads back: prompts, modal names, the page count, leftover
        // datagrams and the error text.
        msgs.clear();
        modals.clear();
        previewPages = 0;
        takeDatagrams();
        Err_Description.clear();
        CRP = Report_Control();
        // CRP records the last report the runner loaded. "untouched" as its file name lets a slot
        // tell that no report was loaded, as printSetupLeft and noReportRight check.
        CRP.ReportFileName = QStringLiteral("untouched");
        closeModals();
        // The report right is granted by default; noReportRight takes it away.
        Right_Report = true;
    }
    void cleanupTestCase() { finishDb(); }

    // Selection formulas as the callers write them, checked by the rows
    // they select from the log fixture; -1: the formula must be refused.
    void formulas_data()
    {
        // Each formula is checked against the seven log rows. The second column is the number of
        // rows it must select.
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("rows");
        // An empty formula adds no condition, so all seven rows are counted.
        QTest::newRow("empty") << "" << 7;
        QTest::newRow("all") << " {User_Opr.ID_SU} > 0" << 7;
        QTest::newRow("users 100-105, logins")
            << " {User_Opr.ID_SU} > 0 And {PUser.Code_U} In 100 To 105 And {User_Opr.Noe_SU} = 0" << 2;
        // As text, the range '1' to '2' also takes longer codes that start with 1, so it selects
        // three rows where the numeric range 1 to 2 selects one.
        QTest::newRow("codes as text") << " {User_Opr.ID_SU} > 0 And {User_Opr.Code_SU} In '1' To '2'" << 3;
        QTest::newRow("codes as numbers") << " {User_Opr.ID_SU} > 0 And Val({User_Opr.Code_SU}) In 1 To 2" << 1;
        QTest::newRow("codes 10 to 150") << "Val({User_Opr.Code_SU}) In 10 To 150" << 2;
        // Val of an empty code reads as 0, so the four rows selected are the ones with no code.
        QTest::newRow("empty code is 0") << "Val({User_Opr.Code_SU}) = 0" << 4;
        // Val takes one argument, so two are refused.
        QTest::newRow("val of two values") << "Val({User_Opr.Code_SU}, 1) = 0" << -1;
        QTest::newRow("dates") << " {User_Opr.ID_SU} > 0 And {User_Opr.DTF} in '1402/02/01' To '1402/03/01'" << 4;
        QTest::newRow("hours") << " {User_Opr.ID_SU} > 0 And Hour({User_Opr.Time_SU}) In 9 To 12" << 3;
        QTest::newRow("kind 2") << " {User_Opr.ID_SU} > 0 And {User_Opr.Noe_SU} = 2" << 0;
        // BGN_none is not among the columns the formulas slot puts in the scope, so it is refused
        // as an unknown field.
        QTest::newRow("list") << "{User_Opr.BGN_none} = 1" << -1;
        // Square brackets make a list: the kind-0 rows whose ID is 1, 3 or 7.
        QTest::newRow("in list") << "{User_Opr.Noe_SU}= 0 AND {User_Opr.ID_SU} in [1,3,7] " << 2;
        // An empty list is accepted and selects nothing.
        QTest::newRow("empty list") << "{User_Opr.ID_SU} IN [] " << 0;
        QTest::newRow("not, or, text") << "Not ({User_Opr.Noe_SU} = 0) Or {PUser.Name_U} = 'علي'" << 5;
        QTest::newRow("not in") << "{User_Opr.ID_SU} in 2 To 4 And Not {User_Opr.Noe_SU} In [0, 1]" << 1;
        QTest::newRow("<> <= >=") << "{User_Opr.Noe_SU} <> 0 And {User_Opr.ID_SU} >= 2 And {User_Opr.ID_SU} <= 4" << 2;
        // A doubled quote stays inside the text, so the formula is valid and simply matches no
        // name.
        QTest::newRow("quote inside text") << "{PUser.Name_U} = 'O''Brien'" << 0;
        // From here to "unclosed", each formula reaches for SQL the formula language lacks. The
        // cases are a second statement, a comment, a quote that ends early, a server function,
        // LIKE, an unknown table, a bare column and a reference holding other text. Each must be
        // refused with an error and no SQL.
        QTest::newRow("statement after") << "{User_Opr.ID_SU} > 0; DROP TABLE PUser" << -1;
        QTest::newRow("comment trick") << "{User_Opr.ID_SU} > 0 OR 1=1 --" << -1;
        QTest::newRow("quote break-out") << "{PUser.Name_U} = 'a' ' OR ''1''=''1'" << -1;
        QTest::newRow("sql function") << "pg_sleep(1) = 0" << -1;
        QTest::newRow("sql keyword") << "{PUser.Name_U} LIKE '%a%'" << -1;
        QTest::newRow("unknown table") << "{PUsers.Code_U} = 1" << -1;
        QTest::newRow("raw sql name") << "Code_U = 1" << -1;
        QTest::newRow("bad reference") << "{PUser.Code_U; DROP} = 1" << -1;
        QTest::newRow("unclosed") << "{PUser.Name_U} = 'abc" << -1;
        // Size and depth: a long flat formula runs, a deep one is refused
        // (a message, not a crash).
        QTest::newRow("90 brackets deep") << QString(90, QLatin1Char('(')) + QStringLiteral("{User_Opr.ID_SU} > 0")
                                                 + QString(90, QLatin1Char(')'))
                                          << 7;
        // The 90-level row above is accepted while the 10,000-level row below is refused, so the
        // depth limit lies between the two. Here the repeated part is 25 characters, so 800
        // repeats make about 20,000.
        QTest::newRow("20 KB flat") << QStringLiteral("{User_Opr.ID_SU} > 0")
                                              + QStringLiteral(" And {User_Opr.ID_SU} > 0").repeated(800)
                                    << 7;
        // The reader keeps pace with the text: 200 KB runs of And and Or and
        // a list of 20,000 values read whole and select the same rows.
        QTest::newRow("200 KB flat") << QStringLiteral("{User_Opr.ID_SU} > 0")
                                               + QStringLiteral(" And {User_Opr.ID_SU} > 0").repeated(8000)
                                     << 7;
        // Like the flat row above it, 8000 repeats of about 25 characters make roughly 200 KB.
        // Only ID 3 matches, since no ID is 99.
        QTest::newRow("200 KB of Or") << QStringLiteral("{User_Opr.ID_SU} = 3")
                                                + QStringLiteral(" Or {User_Opr.ID_SU} = 99").repeated(8000)
                                      << 1;
        // Among the 20,002 values only 2 and 3 are IDs in the log, so two rows are selected.
        QTest::newRow("20000 in a list") << QStringLiteral("{User_Opr.ID_SU} In [")
                                                   + QStringLiteral("99, ").repeated(20000) + QStringLiteral("2, 3]")
                                         << 2;
        // Every refused row from here on is longer than 10,000 characters, so the formulas slot
        // also demands the "nested too deeply" message, kept under 400 characters.
        QTest::newRow("20 KB of brackets") << QString(10000, QLatin1Char('(')) + QStringLiteral("{User_Opr.ID_SU} > 0")
                                                  + QString(10000, QLatin1Char(')'))
                                           << -1;
        QTest::newRow("unclosed brackets") << QString(20000, QLatin1Char('(')) << -1;
        QTest::newRow("Not 5000 times") << QStringLiteral("Not ").repeated(5000) + QStringLiteral("{User_Opr.ID_SU} > 0") << -1;
        // 20,000 leading signs must be refused like 20,000 brackets.
        QTest::newRow("signs 20000") << QString(20000, QLatin1Char('-')) + QStringLiteral("1 = {User_Opr.ID_SU}") << -1;
        QTest::newRow("function in function") << QStringLiteral("Hour(").repeated(5000) + QStringLiteral("{User_Opr.Time_SU}")
                                                      + QString(5000, QLatin1Char(')')) + QStringLiteral(" = 1")
                                              << -1;
    }
    void formulas()
    {
        QFETCH(QString, formula);
        QFETCH(int, rows);
        // The scope lists each table and the columns a formula may name; any other name is
        // refused.
        Formula_Scope scope;
        scope.add(QStringLiteral("User_Opr"), {QStringLiteral("ID_SU"), QStringLiteral("ID_U"), QStringLiteral("DTF"),
                                               QStringLiteral("Noe_SU"), QStringLiteral("Time_SU"), QStringLiteral("Code_SU")});
        scope.add(QStringLiteral("PUser"), {QStringLiteral("ID_U"), QStringLiteral("Code_U"), QStringLiteral("Name_U")});
        Sql_Piece p;
        QString error;
        // On success, p.sql holds the condition and p.binds its values, which are bound separately
        // rather than written into the text.
        const bool ok = Formula_Condition(formula, scope, p, &error);
        if (rows < 0) {
            // A refused formula must leave no SQL behind and must say why.
            QVERIFY2(!ok, qPrintable(p.sql));
            QVERIFY(!error.isEmpty());
            if (formula.size() > 10000)
                QVERIFY2(error.contains(QLatin1String("nested too deeply")) && error.size() < 400, qPrintable(error));
            QVERIFY(p.sql.isEmpty());
            return;
        }
        QVERIFY2(ok, qPrintable(error));
        // Runs through the admin connection with the lower-case aliases user_opr and puser, which
        // the generated condition names. The binds are added in the order p.binds holds them.
        QSqlQuery q(db->admin());
        QVERIFY(q.prepare(QStringLiteral("SELECT count(*) FROM e_sumtara.User_Opr AS user_opr "
                                         "JOIN e_sumtara.PUser AS puser ON puser.ID_U = user_opr.ID_U")
                          + (p.isEmpty() ? QString() : QStringLiteral(" WHERE ") + p.sql)));
        for (const QVariant &b : p.binds)
            q.addBindValue(b);
        QVERIFY2(q.exec() && q.next(), qPrintable(q.lastError().text() + QLatin1Char(' ') + p.sql));
        QCOMPARE(q.value(0).toInt(), rows);
        // The user table still holds its rows after the statement has run.
        QVERIFY(db->scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.PUser")).toInt() >= 3);
    }

    void sortFields()
    {
        Formula_Scope scope;
        scope.add(QStringLiteral("Chart"), {QStringLiteral("CDate"), QStringLiteral("Jame")});
        QString out, error;
        // The '+' gives ascending order, and names come out quoted and in lower case:
        // "+{Chart.Jame}" becomes "chart"."jame" ASC.
        QVERIFY(Formula_Sort(QStringLiteral("+{Chart.Jame}"), scope, out, &error));
        QCOMPARE(out, QStringLiteral("\"chart\".\"jame\" ASC"));
        QVERIFY(Formula_Sort(QString(), scope, out, &error));
        QVERIFY(out.isEmpty());
        // Text after the field is refused, and so is an unknown column, whose name the error
        // repeats.
        QVERIFY(!Formula_Sort(QStringLiteral("{Chart.Jame}; DROP TABLE x"), scope, out, &error));
        QVERIFY(!Formula_Sort(QStringLiteral("{Chart.Nope}"), scope, out, &error));
        QVERIFY(error.contains(QLatin1String("Nope")));
    }

    // Malformed templates are refused with the file and the line.
    void templateSyntax_data()
    {
        // The expected message is a part of the error. Line numbers count from 1 within the
        // template text.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("no section") << "title = x\n" << "line 1";
        QTest::newRow("unknown section") << "[report]\n[colum]\n" << "line 2: unknown section [colum]";
        QTest::newRow("no equals") << "[report]\ntitle x\n" << "line 2";
        QTest::newRow("bad paper") << "[report]\npaper = B9\n" << "line 2: paper";
        QTest::newRow("bad width") << "[source]\nfrom = T\n[column]\nvalue = {T.a}\nwidth = -3\n" << "line 5: width";
        // A column without any source must name the missing [source] section.
        QTest::newRow("no source") << "[column]\nvalue = {T.a}\n" << "[source]";
        QTest::newRow("no column") << "[source]\nfrom = T\n" << "no [column]";
        QTest::newRow("bad join") << "[source]\nfrom = T\njoin = T2 where x\n" << "line 3: join";
        QTest::newRow("column without value") << "[source]\nfrom = T\n[column]\nheader = a\n" << "has no value";
    }
    void templateSyntax()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        Report_Template t;
        QString error;
        // Parse takes the text and uses the path only in messages, so the path need not exist. The
        // error begins with the file name alone.
        QVERIFY(!Report_Template_Parse(text, QStringLiteral("/x/Report/Bad.rep"), t, &error));
        QVERIFY2(error.startsWith(QLatin1String("Bad.rep")), qPrintable(error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // A template that names a shared source and a set of joins reads what
    // the same joins written by hand read, in the same statement; a
    // template of My Report uses the sources of the shipped folder.
    void sharedSources()
    {
        // Replaces the hand-written first table and join with the shared source "log".
        const QString shared = QString::fromUtf8(Log_Template).replace(
            QStringLiteral("from = User_Opr\njoin = inner PUser on {PUser.ID_U} = {User_Opr.ID_U}\n"), QStringLiteral("source = log\n"));
        QVERIFY(shared.contains(QLatin1String("source = log")));
        writeTemplate(QStringLiteral("Report"), QStringLiteral("Shared"), shared);
        // The My Report copy finds the same shared source, although the sources file was written
        // only in the Report folder.
        writeTemplate(QStringLiteral("My Report"), QStringLiteral("MyShared"), shared);
        // Uses the set "user" with the kind left instead of the inner join written by hand.
        const QString leftJoin = QString::fromUtf8(Log_Template).replace(
            QStringLiteral("join = inner PUser on {PUser.ID_U} = {User_Opr.ID_U}"), QStringLiteral("join = left user of User_Opr"));
        writeTemplate(QStringLiteral("Report"), QStringLiteral("SharedLeft"), leftJoin);
        auto prepared = [](const QString &name) {
            Report_Run run;
            long number = 0;
            QString error;
            // On failure the error is put into run.sql, so the comparisons below print it.
            if (!Report_Prepare(run, request(name), &number, &error))
                run.sql = error;
            return run;
        };
        const Report_Run byHand = prepared(QStringLiteral("Log"));
        QCOMPARE(byHand.rows.size(), 7);
        for (const QString &name : {QStringLiteral("Shared"), QStringLiteral("MyShared")}) {
            const Report_Run run = prepared(name);
            // The same statement text and row count as the hand-written template.
            QCOMPARE(run.sql, byHand.sql);
            QCOMPARE(run.rows.size(), byHand.rows.size());
        }
        const Report_Run left = prepared(QStringLiteral("SharedLeft"));
        // Only the join kind differs from the hand-written statement.
        QCOMPARE(left.sql, QString(byHand.sql).replace(QStringLiteral(" INNER JOIN "), QStringLiteral(" LEFT JOIN ")));
        QVERIFY(left.sql.contains(QLatin1String(" LEFT JOIN ")));
    }

    // A shared source or set that is unknown, misused or badly defined
    // stops the template with the file, the line and the name.
    void sharedSourceFaults_data()
    {
        QTest::addColumn<QString>("source");   // the template's [source] section
        QTest::addColumn<QString>("sources");  // the shared sources; empty: Log_Sources
        QTest::addColumn<QString>("message");
        // An empty value: rows that use it parse Log_Sources as the shared sources.
        const QString none;
        QTest::newRow("unknown source") << "source = users log" << none << "Bad.rep, line 2: unknown source \"users log\"";
        QTest::newRow("a set as source") << "source = user" << none << "line 2: \"user\" is a set of joins";
        // A set is named in a join; "users" is unknown here, while "user" is defined.
        QTest::newRow("unknown set") << "from = User_Opr\njoin = left users of User_Opr" << none
                                     << "line 3: unknown set of joins \"users\"";
        QTest::newRow("a source as set") << "from = User_Opr\njoin = left log of User_Opr" << none
                                         << "line 3: \"log\" is a source with a first table of its own";
        QTest::newRow("source after from") << "from = User_Opr\nsource = log" << none << "line 3: a shared source brings its own first table";
        QTest::newRow("a table twice") << "source = log\njoin = left PUser on {PUser.ID_U} = {User_Opr.ID_U}" << none
                                       << "names \"PUser\" twice";
        // The kind belongs to the join that uses a set, so a kind inside the set's own join is
        // refused at that line of the sources file.
        QTest::newRow("a kind inside a set") << "source = log" << "[joins user]\nof = Row\njoin = left PUser on {PUser.ID_U} = {Row.ID_U}\n"
                                             << "Sources.inc, line 3: join";
        QTest::newRow("a set without of") << "source = log" << "[joins user]\njoin = PUser on {PUser.ID_U} = {Row.ID_U}\n"
                                          << "Sources.inc, line 1: [joins user] needs \"of\"";
        QTest::newRow("a source without from") << "source = log" << "[source log]\njoin = inner PUser on {PUser.ID_U} = {User_Opr.ID_U}\n"
                                               << "Sources.inc, line 1: [source log] has no \"from\"";
        QTest::newRow("a source naming an unknown set") << "source = log" << "[source log]\nfrom = User_Opr\njoin = inner user of User_Opr\n"
                                                        << "Sources.inc, line 3: unknown set of joins \"user\"";
        QTest::newRow("defined twice") << "source = log" << QString::fromUtf8(Log_Sources) + "[source Log]\nfrom = User_Opr\n"
                                       << "Sources.inc, line 7: \"Log\" is defined twice";
        QTest::newRow("unknown section") << "source = log" << "[view log]\n" << "Sources.inc, line 1: unknown section [view log]";
        // Adds a named value "code" over Row, for the rows below that use or misuse it.
        const QString valued = QString::fromUtf8(Log_Sources) + QStringLiteral("[value code]\nof = Row\nvalue = {Row.ID_SU}\n");
        QTest::newRow("unknown value") << "source = log\nwhere = {kode of User_Opr} > 0" << valued
                                       << "line 3: unknown value \"kode\"";
        QTest::newRow("a set as a value") << "source = log\nwhere = {user of User_Opr} > 0" << valued
                                          << "line 3: \"user\" is a set of joins";
        QTest::newRow("a value as a set") << "from = User_Opr\njoin = left code of User_Opr" << valued
                                          << "line 3: \"code\" is a value";
        QTest::newRow("a value as a source") << "source = code" << valued << "line 2: \"code\" is a value";
        QTest::newRow("a value without of") << "source = log" << "[value code]\nvalue = {Row.ID_SU}\n"
                                            << "Sources.inc, line 1: [value code] needs \"of\"";
        // A value must be written out of fields, not out of other values.
        QTest::newRow("a value of values") << "source = log" << "[value code]\nof = Row\nvalue = {code of Row}\n"
                                           << "Sources.inc, line 1: [value code]: a value is written out of fields";
    }

    // A named value of the shared sources stands in a template's formulas
    // as its formula, in brackets, on the alias it is used on.
    void sharedValues()
    {
        Report_Sources shared;
        QString error;
        // The value "code" is parsed with the shared sources, then used in a where, a group and a
        // column of a template parsed against them.
        QVERIFY2(Report_Sources_Parse(QString::fromUtf8(Log_Sources)
                                          + QStringLiteral("[value code]\nof = Row\nvalue = {Row.ID_SU} + {Row . ID_U}\n"),
                                      folder(QStringLiteral("Report/") + Report_Sources_Name), shared, &error),
                 qPrintable(error));
        Report_Template t;
        // "Code Of" is written with different capitals from the definition and still resolves.
        QVERIFY2(Report_Template_Parse(QStringLiteral("[source]\nsource = log\nwhere = {Code Of User_Opr} > 0\n"
                                                      "[group]\nvalue = {code of PUser}\n"
                                                      "[column]\nvalue = 'n' & {code of User_Opr} & {User_Opr.ID_SU}\n"),
                                       QStringLiteral("/x/Report/Valued.rep"), t, &error, &shared),
                 qPrintable(error));
        // The value's formula comes back in brackets, with Row replaced by the alias it is used
        // on. In {Row . ID_U} the space before the dot goes with Row, and the space after it
        // stays.
        QCOMPARE(t.where, QStringLiteral("({User_Opr.ID_SU} + {User_Opr. ID_U}) > 0"));
        // On PUser the value expands with PUser's name in both fields, and the parse accepts it.
        QCOMPARE(t.groups.value(0).value, QStringLiteral("({PUser.ID_SU} + {PUser. ID_U})"));
        QCOMPARE(t.columns.value(0).value, QStringLiteral("'n' & ({User_Opr.ID_SU} + {User_Opr. ID_U}) & {User_Opr.ID_SU}"));
    }
    void sharedSourceFaults()
    {
        QFETCH(QString, source);
        QFETCH(QString, sources);
        QFETCH(QString, message);
        const QString file = folder(QStringLiteral("Report/") + Report_Sources_Name);
        Report_Sources shared;
        QString error;
        // A row whose fault is in the sources file fails here, and its message must begin the
        // error. Every other row must fail the template with Bad.rep at the start of the error.
        if (!Report_Sources_Parse(sources.isEmpty() ? QString::fromUtf8(Log_Sources) : sources, file, shared, &error)) {
            QVERIFY2(error.startsWith(message), qPrintable(error));
            return;
        }
        Report_Template t;
        // One fixed column follows the section, so the template can be refused only for its
        // source.
        const QString text = QStringLiteral("[source]\n") + source + QStringLiteral("\n[column]\nvalue = {User_Opr.ID_SU}\n");
        QVERIFY(!Report_Template_Parse(text, QStringLiteral("/x/Report/Bad.rep"), t, &error, &shared));
        QVERIFY2(error.startsWith(QLatin1String("Bad.rep")), qPrintable(error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // The shipped sources expand, every shipped template reads with them,
    // and the street, its region and the route are joined only through the
    // shared sets, where their keys are written once.
    void shippedTemplates()
    {
        // The shipped folder comes from CB_SOURCE_DIR. Its sources must parse before any template
        // is read.
        const QString dir = qEnvironmentVariable("CB_SOURCE_DIR") + QStringLiteral("/Report/");
        Report_Sources shared;
        QString error;
        QVERIFY2(Report_Sources_Read(dir + Report_Sources_Name, shared, &error), qPrintable(error));
        // Matches a join line that names one of the three address tables with an explicit "on"
        // condition, that is, a join written by hand. A join through a set reads "... of ..." and
        // has no "on".
        static const QRegularExpression byHand(QStringLiteral("^\\s*join\\s*=.*\\b(AD_Koche|AD_Mantaghe|S_Mantaghe)\\b.*\\bon\\b"),
                                               QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
        // a box's address is the shared value, never composed of its parts
        static const QRegularExpression addressByHand(QStringLiteral("\\{\\s*\\w+\\s*\\.\\s*(P_ADD|Pelak)\\s*\\}"),
                                                      QRegularExpression::CaseInsensitiveOption);
        const QStringList templates = QDir(dir).entryList({QStringLiteral("*") + Report_Extension});
        // Ensures the folder holds the shipped templates, since an empty folder would pass the
        // loop without reading anything.
        QVERIFY(templates.size() > 60);
        for (const QString &f : templates) {
            Report_Template t;
            QVERIFY2(Report_Template_Read(dir + f, t, &error), qPrintable(error));
            QVERIFY2(!byHand.match(Read_Text(dir + f)).hasMatch(), qPrintable(f));
            QVERIFY2(!addressByHand.match(Read_Text(dir + f)).hasMatch(), qPrintable(f));
        }
    }

    // The parameters become the template's formula fields, after Company
    // and Date_P, which they may replace.
    void parameters_data()
    {
        QTest::addColumn<Report_Parameters>("parameters");
        QTest::addColumn<Report_Parameters>("fields"); // besides Company and Date_P
        QTest::addColumn<QString>("emza1");
        QTest::newRow("three")
            << Report_Parameters{{"Emza1", "A"}, {"Emza2", "B"}, {"Name_User", "C"}}
            << Report_Parameters{{"Emza1", "A"}, {"Emza2", "B"}, {"Name_User", "C"}} << "A";
        QTest::newRow("none") << Report_Parameters{} << Report_Parameters{} << "";
        // A CR LF pair inside a value becomes one space, so "A\r\nB" turns into "A B". A lone CR
        // or LF, as in Emza2, is kept.
        QTest::newRow("CR LF inside") << Report_Parameters{{"Emza1", "A\r\nB"}, {"Emza2", "x\ry\nz"}}
                                      << Report_Parameters{{"Emza1", "A B"}, {"Emza2", "x\ry\nz"}} << "A B";
        QTest::newRow("empty value") << Report_Parameters{{"Emza1", ""}} << Report_Parameters{{"Emza1", ""}} << "";
        QTest::newRow("quotes") << Report_Parameters{{"Emza1", "O'Brien"}, {"Emza2", "''"}}
                                << Report_Parameters{{"Emza1", "O'Brien"}, {"Emza2", "''"}} << "O'Brien";
        // A parameter named Company replaces the fixed company name. Without Emza1 that field
        // reads empty.
        QTest::newRow("replaces Company") << Report_Parameters{{"Company", "other"}}
                                          << Report_Parameters{{"Company", "other"}} << "";
    }
    void parameters()
    {
        QFETCH(Report_Parameters, parameters);
        QFETCH(Report_Parameters, fields);
        QFETCH(QString, emza1);
        Report_Request r = request(QStringLiteral("Log"));
        r.parameters = parameters;
        // Loading through the report window shows frmRPT once, and the closeModals hook rejects
        // it.
        Mdl_Report_Load(nullptr, r);
        QCOMPARE(modals, QStringList{QStringLiteral("frmRPT")});
        Report_Parameters expected{{QStringLiteral("Company"), QStringLiteral("موسسه خيريه نمونه")},
                                   {QStringLiteral("Date_P"), QStringLiteral("1402/05/01")}};
        // The fixed fields come first, and a parameter with the same name replaces one of them.
        expected.insert(fields);
        QCOMPARE(CRP.Fields, expected);
        // the parameter reaches the template's field as its value
        Report_Run run;
        long number = 0;
        QString error;
        // Preparing the same request gives the template's field values, looked up here in lower
        // case. In the last row the company field holds the replaced name.
        QVERIFY(Report_Prepare(run, r, &number, &error));
        QCOMPARE(run.fields.value(QStringLiteral("emza1")), emza1);
        QCOMPARE(run.fields.value(QStringLiteral("company")), expected.value(QStringLiteral("Company")));
    }

    void sortEntries()
    {
        // empty entries are skipped but keep their places
        Report_Request r = request(QStringLiteral("Log"));
        // The empty entry keeps its place in the list; the other entry gains the '+' of an
        // ascending sort.
        r.sortFields = {QString(), QStringLiteral("{User_Opr.DTF}")};
        Mdl_Report_Load(nullptr, r);
        QCOMPARE(CRP.SortFields, (QStringList{QString(), QStringLiteral("+{User_Opr.DTF}")}));
        // All seven log rows, read from the main database, with one report message for the run.
        QCOMPARE(CRP.Rows, 7);
        QCOMPARE(CRP.DataBase, DB_Name);
        QCOMPARE(countKind(takeDatagrams(), Activity_Report), 1);
    }

    // The records' key orders what the groups and the sort fields leave
    // equal, whatever order the server reads them in: the rows of records
    // 1 and 2 were written again (an update), so the table holds them after
    // 3 and 4 and a plain scan reads 3, 4, 1, 2. A table's key is its
    // primary key; a view has none, and the values read order its rows.
    void recordsKeyOrders_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("sort");
        QTest::addColumn<QString>("rows");
        const QString table = QStringLiteral("Rep_Order"), view = QStringLiteral("Rep_Order_View as Rep_Order");
        const QString byRegion = QStringLiteral("{Rep_Order.Region}");
        // A plain scan reads 3 4 1 2, yet both the table and the view give key order 1 2 3 4.
        QTest::newRow("table") << table << QString() << QStringList() << "1 2 3 4";
        QTest::newRow("view") << view << QString() << QStringList() << "1 2 3 4";
        // Records 1 and 3 are region b, and 2 and 4 are region a. Sorting by region puts 2 and 4
        // first, then 1 and 3, with each tie in key order.
        QTest::newRow("table, sort field with ties") << table << QString() << QStringList{byRegion} << "2 4 1 3";
        // Descending puts region b first: 1 3, then 2 4.
        QTest::newRow("view, descending sort field with ties") << view << QString() << QStringList{QLatin1Char('-') + byRegion}
                                                               << "1 3 2 4";
        QTest::newRow("table, group") << table << byRegion << QStringList() << "2 4 1 3";
        QTest::newRow("view, group") << view << byRegion << QStringList() << "2 4 1 3";
        // the lines of a record follow their own table's key
        QTest::newRow("table with its lines")
            << table + QStringLiteral("\njoin = left Rep_Order_Line on {Rep_Order_Line.ID} = {Rep_Order.ID}") << QString()
            << QStringList() << "1:10 1:11 2:12 3: 4:";
    }
    void recordsKeyOrders()
    {
        QFETCH(QString, from);
        QFETCH(QString, group);
        QFETCH(QStringList, sort);
        QFETCH(QString, rows);
        QVERIFY(db->exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS e_dorvik.Rep_Order (ID int PRIMARY KEY, Region varchar(10));"
            "CREATE OR REPLACE VIEW e_dorvik.Rep_Order_View AS SELECT * FROM e_dorvik.Rep_Order;"
            "CREATE TABLE IF NOT EXISTS e_dorvik.Rep_Order_Line (Line int PRIMARY KEY, ID int);"
            "TRUNCATE e_dorvik.Rep_Order, e_dorvik.Rep_Order_Line;"
            "INSERT INTO e_dorvik.Rep_Order VALUES (1, 'b'), (2, 'a'), (3, 'b'), (4, 'a');"
            "UPDATE e_dorvik.Rep_Order SET Region = Region WHERE ID IN (1, 2);"
            "INSERT INTO e_dorvik.Rep_Order_Line VALUES (10, 1), (11, 1), (12, 2);"
            "UPDATE e_dorvik.Rep_Order_Line SET ID = ID WHERE Line = 10")));
        // Only the row with lines adds a second column, for the line number.
        const bool lines = from.contains(QLatin1String("Rep_Order_Line"));
        const QString text = QStringLiteral("[source]\nfrom = ") + from
                             + (group.isEmpty() ? QString() : QStringLiteral("\n[group]\nvalue = ") + group)
                             + QStringLiteral("\n[column]\nvalue = {Rep_Order.ID}\n")
                             + (lines ? QStringLiteral("[column]\nvalue = {Rep_Order_Line.Line}\n") : QString());
        Report_Run run;
        QString error;
        QVERIFY2(Report_Template_Parse(text, QStringLiteral("/x/Report/Order.rep"), run.tpl, &error), qPrintable(error));
        // Fetched directly on Con_H with the sort list and no selection.
        QVERIFY2(Report_Fetch(run, Con_H, sort, QString(), QString(), &error), qPrintable(error));
        QStringList got;
        for (const Report_Row &r : run.rows)
            got << r.cells.join(QLatin1Char(':'));
        QCOMPARE(got.join(QLatin1Char(' ')), rows);
    }

    void myReportWins()
    {
        writeTemplate(QStringLiteral("Report"), QStringLiteral("Both"), QString::fromUtf8(Log_Template));
        writeTemplate(QStringLiteral("My Report"), QStringLiteral("Both"), QString::fromUtf8(Log_Template));
        writeTemplate(QStringLiteral("My Report"), QStringLiteral("Mine"), QString::fromUtf8(Log_Template));
        Report_Request both = request(QStringLiteral("Both")), mine = request(QStringLiteral("Mine"));
        // Both exists in both folders, and the My Report copy is the one loaded.
        Mdl_Report_Load(nullptr, both);
        QVERIFY2(CRP.ReportFileName.endsWith(QLatin1String("/My Report/Both.rep")), qPrintable(CRP.ReportFileName));
        QCOMPARE(modals, QStringList{QStringLiteral("frmRPT")});
        // Mine exists only in My Report and is still found, reading the log's seven rows.
        Mdl_Report_Load(nullptr, mine);
        QVERIFY(CRP.ReportFileName.endsWith(QLatin1String("/My Report/Mine.rep")));
        QCOMPARE(CRP.Rows, 7);
    }

    void missingTemplate()
    {
        Report_Request nowhere = request(QStringLiteral("Nowhere")), log = request(QStringLiteral("Log"));
        Mdl_Report_Load(nullptr, nowhere);
        // A template found in neither folder shows the error window instead of the report window.
        // The description names the template, and both the detail and the error log name the
        // loading function.
        QCOMPARE(modals, QStringList{QStringLiteral("frmError")});
        QVERIFY(Err_Description.contains(QLatin1String("Nowhere")));
        QVERIFY(Err_Detail_Text.contains(QLatin1String("Mdl_Report_Load")));
        QVERIFY(Read_Text(folder(QStringLiteral("Error/Log.log"))).contains(QLatin1String("Mdl_Report_Load")));
        // No report message is sent for a report that did not run.
        QCOMPARE(countKind(takeDatagrams(), Activity_Report), 0);
        // the program goes on: the next report runs
        modals.clear();
        Mdl_Report_Load(nullptr, log);
        QCOMPARE(modals, QStringList{QStringLiteral("frmRPT")});
    }

    void printSetupLeft()
    {
        // ask-print: the dialog left with its exit button renders nothing, sends no report datagram
        Hooks::Modal = [this](QDialog *d) {
            // The print setup window is left through its exit handler instead of being rejected.
            modals << d->objectName();
            QMetaObject::invokeMethod(d, "cmdExit_Click");
        };
        Report_Request r = request(QStringLiteral("Log"));
        r.askPrint = true;
        Mdl_Report_Load(nullptr, r);
        QCOMPARE(modals, QStringList{QStringLiteral("frmPrint")});
        // The file name is still the one init set, so the report was never loaded.
        QCOMPARE(CRP.ReportFileName, QStringLiteral("untouched"));
        QCOMPARE(countKind(takeDatagrams(), Activity_Report), 0);
        // the same through the opener of the report forms
        modals.clear();
        Report_Request shown = request(QStringLiteral("Log"));
        shown.keepMargins = false;
        // Mdl_Report_Show with keepMargins false also shows the print setup window first.
        Mdl_Report_Show(nullptr, shown);
        QCOMPARE(modals, QStringList{QStringLiteral("frmPrint")});
        QCOMPARE(CRP.ReportFileName, QStringLiteral("untouched"));
    }

    void noReportRight()
    {
        Right_Report = false;
        Report_Request shown = request(QStringLiteral("Log")), withSignatures = request(QStringLiteral("Log"));
        shown.keepMargins = false;
        withSignatures.direct = true;
        Mdl_Report_Show(nullptr, shown);
        Mdl_Report_Emza(nullptr, withSignatures);
        // Each of the two calls ends with one prompt. Neither shows a window, loads a report or
        // sends a report message.
        QCOMPARE(msgs.prompts.size(), 2);
        QVERIFY(modals.isEmpty());
        QCOMPARE(CRP.ReportFileName, QStringLiteral("untouched"));
        QCOMPARE(countKind(takeDatagrams(), Activity_Report), 0);
    }

    void emzaParameters()
    {
        Report_Request r = request(QStringLiteral("Log"));
        r.selection = QStringLiteral("{User_Opr.ID_SU} = 3");
        r.parameters = {{QStringLiteral("Matn"), QStringLiteral("x")}};
        Emza1.clear();
        // With Emza1 empty, the caller's parameters are kept and reach the fields. Only the row
        // with ID 3 is selected.
        Mdl_Report_Emza(nullptr, r);
        QCOMPARE(r.parameters, (Report_Parameters{{QStringLiteral("Matn"), QStringLiteral("x")}}));
        QCOMPARE(CRP.Rows, 1);
        QCOMPARE(CRP.Fields.value(QStringLiteral("Matn")), QStringLiteral("x"));
        Emza1 = QStringLiteral("امضا 1");
        Emza2 = QStringLiteral("امضا 2");
        // Once Emza1 is set, the request's parameters are replaced by the two signatures, so Matn
        // is gone from the fields. The margins are kept.
        Mdl_Report_Emza(nullptr, r);
        QCOMPARE(r.parameters, (Report_Parameters{{QStringLiteral("Emza1"), QStringLiteral("امضا 1")},
                                                  {QStringLiteral("Emza2"), QStringLiteral("امضا 2")}}));
        QCOMPARE(CRP.Fields.value(QStringLiteral("Emza1")), QStringLiteral("امضا 1"));
        QVERIFY(!CRP.Fields.contains(QStringLiteral("Matn")));
        QVERIFY(CRP.KeepMargins);
        // The globals are cleared so that later reports get no signatures.
        Emza1.clear();
        Emza2.clear();
    }

    // Templates and formulas that must not run: a clear message naming the
    // template, nothing rendered, the program goes on.
    void badInput_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QString>("selection");
        // Text the error must mention besides the template's name.
        QTest::addColumn<QString>("mentions");
        QTest::newRow("syntax") << "[report]\ntitle x\n" << "" << "line 2";
        QTest::newRow("unknown field")
            << QString::fromUtf8(Log_Template).replace(QStringLiteral("{User_Opr.ID_SU}"), QStringLiteral("{User_Opr.Nothing}"))
            << "" << "Nothing";
        QTest::newRow("unknown table") << QString::fromUtf8(Log_Template).replace(QStringLiteral("from = User_Opr"),
                                                                                 QStringLiteral("from = No_Such_View"))
                                       << "" << "No_Such_View";
        QTest::newRow("unknown shared source")
            << QString::fromUtf8(Log_Template).replace(QStringLiteral("from = User_Opr"), QStringLiteral("source = lgo"))
            << "" << "unknown source \"lgo\"";
        // A valid condition followed by a semicolon and a DELETE. The user count in badInput shows
        // the DELETE never ran.
        QTest::newRow("injected selection") << QString::fromUtf8(Log_Template)
                                            << "{User_Opr.ID_SU} > 0; DELETE FROM PUser" << ";";
        QTest::newRow("injected sort-like text") << QString::fromUtf8(Log_Template)
                                                 << "{User_Opr.ID_SU} > 0 Or {User_Opr.Matn_SU} = '' Union Select 1" << "Union";
    }
    void badInput()
    {
        QFETCH(QString, templateText);
        QFETCH(QString, selection);
        QFETCH(QString, mentions);
        writeTemplate(QStringLiteral("Report"), QStringLiteral("Bad"), templateText);
        const int users = db->scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.PUser")).toInt();
        const QString pdf = runToPdf(QStringLiteral("Bad"), selection);
        QVERIFY(pdf.isEmpty());
        // No partial output is left behind either, under the name with ".part" appended.
        QVERIFY(!QFile::exists(folder(QStringLiteral("out/Bad.pdf.part"))));
        // Exactly one window appears, the error window.
        QCOMPARE(modals, QStringList{QStringLiteral("frmError")});
        QVERIFY2(Err_Description.contains(QLatin1String("Bad")), qPrintable(Err_Description));
        QVERIFY2(Err_Description.contains(mentions), qPrintable(Err_Description));
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.PUser")).toInt(), users);
        QCOMPARE(countKind(takeDatagrams(), Activity_Report), 0);
    }

    void missingPrinter()
    {
        Current_Printer().name = QStringLiteral("No Such Printer");
        Report_Request r = request(QStringLiteral("Log"));
        r.direct = true;
        Mdl_Report_Load(nullptr, r);
        QCOMPARE(modals, QStringList{QStringLiteral("frmError")});
        QVERIFY(Err_Description.contains(QLatin1String("No Such Printer")));
        QVERIFY(Err_Description.contains(QLatin1String("Log")));
        // Puts the PDF printer back so that later slots print to PDF again.
        Current_Printer().name = Pdf_Printer_Name();
    }

    void unwritableTarget()
    {
        // a folder that cannot exist (its parent is a file)
        QFile blocker(folder(QStringLiteral("blocker")));
        // blocker is created as an empty file, so a folder of that name cannot be made.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString target = folder(QStringLiteral("blocker/out.pdf"));
        Current_Printer().name = Pdf_Printer_Name();
        Hooks::FileDialog = [target](const QString &, const QString &, const QString &, bool) { return target; };
        Report_Request r = request(QStringLiteral("Log"));
        r.direct = true;
        Mdl_Report_Load(nullptr, r);
        Hooks::FileDialog = nullptr;
        QCOMPARE(modals, QStringList{QStringLiteral("frmError")});
        // The error names the file, and nothing is written at the target.
        QVERIFY2(Err_Description.contains(QLatin1String("out.pdf")), qPrintable(Err_Description));
        QVERIFY(!QFile::exists(target));
    }

    void pdfCancelled()
    {
        Current_Printer().name = Pdf_Printer_Name();
        Hooks::FileDialog = [](const QString &, const QString &, const QString &, bool) { return QString(); };
        Report_Request r = request(QStringLiteral("Log"));
        r.direct = true;
        Mdl_Report_Load(nullptr, r);
        Hooks::FileDialog = nullptr;
        // An empty path from the file dialog counts as cancelling: no error window and no prompt
        // follow.
        QVERIFY(modals.isEmpty());
        QVERIFY(msgs.prompts.isEmpty());
    }

    // A Persian report over several pages: groups with sums, column headers
    // and page numbers on every page.
    void persianPdf()
    {
        // Boxes reads Rep_Box under the alias S_DORVIK. It groups the rows by region with a sum
        // and a count in each group footer, totals the price column and numbers its pages.
        // previewShowsPages uses this file again.
        writeTemplate(QStringLiteral("Report"), QStringLiteral("Boxes"), QStringLiteral(
            "[report]\ntitle = صندوقها\nsize = 10\ntotals = yes\n"
            "[source]\nfrom = Rep_Box as S_DORVIK\n"
            "[page header]\nstyle = bold 14\nrow = | {Company} |\nstyle = 10\nrow = تاريخ: {Date_P} | {Title} | {Name_User}\n"
            "[group]\nvalue = {S_DORVIK.Name_AM}\nstyle = bold\nheader = منطقه: {Value}\nfooter = جمع {Value}: {Sum:price} ريال در {Count} صندوق\n"
            "[column]\nheader = كد صندوق\nvalue = {S_DORVIK.Code_S}\nwidth = 10\nalign = center\nformat = integer\n"
            "[column]\nheader = نام امين صندوق\nvalue = {S_DORVIK.Name_S}\nwidth = 30\n"
            "[column]\nname = price\nheader = مبلغ\nvalue = {S_DORVIK.Price}\nwidth = 15\nalign = left\nformat = number\nsum = yes\n"
            "[page footer]\nrow = | صفحه {Page} از {Pages} |\n"));
        // Every box is selected and sorted by code, with Name_User supplied as a parameter.
        const QString pdf = runToPdf(QStringLiteral("Boxes"), QStringLiteral("{S_DORVIK.Code_S} > 0"),
                                     {QStringLiteral("{S_DORVIK.Code_S}")},
                                     {{QStringLiteral("Name_User"), QStringLiteral("كاربر آزمايشي")}});
        QVERIFY2(!pdf.isEmpty(), qPrintable(Err_Description));
        QCOMPARE(CRP.Rows, 150);
        // 150 rows, plus their group headers and footers, fill at least three pages.
        QVERIFY(CRP.Pages >= 3);
        // each page carries the column headers and its own number
        for (int page = 1; page <= CRP.Pages; ++page) {
            QProcess p;
            // pdftotext reads one page at a time through -f and -l and writes to standard output.
            // The slot is skipped when the tool is missing or fails.
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                  QString::number(page), pdf, QStringLiteral("-")});
            if (!p.waitForFinished(20000) || p.exitCode() != 0)
                QSKIP("pdftotext is not usable here");
            const QString text = pdfText(p.readAllStandardOutput());
            QVERIFY2(text.contains(QStringLiteral("مبلغ")), qPrintable(text.left(300)));
            QVERIFY2(text.contains(QString::number(page)) && text.contains(QString::number(CRP.Pages)), qPrintable(text.left(300)));
            if (page == 1) {
                // The company name may come out whole or only as its last word, depending on how
                // the extraction splits it.
                QVERIFY(text.contains(QStringLiteral("موسسه خيريه نمونه")) || text.contains(QStringLiteral("نمونه")));
                // 12,500 is box 1's price, printed with thousands separators.
                QVERIFY(text.contains(QLatin1String("12,500")));
            }
        }
        // the grand total of all amounts: 12500 * (1 + ... + 150)
        QProcess all;
        all.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(all.waitForFinished(20000));
        // 1 + ... + 150 is 11,325, and 11,325 × 12,500 is 141,562,500.
        QVERIFY(pdfText(all.readAllStandardOutput()).contains(QLatin1String("141,562,500")));
    }

    // A cell's text is cut short with an ellipsis exactly where it is wider
    // than its column: each text once in a column a little wider than it
    // (drawn whole) and once in one a little narrower (cut). A figure is
    // never cut: it prints whole in a smaller size.
    void cellsCutOnlyWhereTheyOverflow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("figure");
        QTest::newRow("name") << QStringLiteral("امين صندوق شماره 12345") << false;
        QTest::newRow("joined letters") << QStringLiteral("سلسبيل ممتحن ببببب عيغ") << false;
        QTest::newRow("latin") << QStringLiteral("AVATAR Wolf WWW") << false;
        QTest::newRow("mixed") << QStringLiteral("كد ABC 123 منطقه") << false;
        QTest::newRow("amount") << QStringLiteral("1,234,567,890") << true;
        QTest::newRow("landline") << QStringLiteral("02188888888") << true;
        QTest::newRow("date") << QStringLiteral("1402/05/01") << true;
        QTest::newRow("signed amount") << QStringLiteral("-1,250,000") << true;
    }
    // Paints a single row straight to a PDF with no header row, then compares the letters
    // pdftotext extracts with the whole text and with Qt's elided form of it.
    void cellsCutOnlyWhereTheyOverflow()
    {
        QFETCH(QString, text);
        QFETCH(bool, figure);
        const QString pdf = folder(QStringLiteral("cut.pdf"));
        Report_Run run;
        run.tpl.columnHeaders = false;
        QPdfWriter w(pdf);
        w.setResolution(600);
        w.setPageLayout(run.pageLayout());
        // The page's printable width in pixels at 600 dpi.
        const double page = w.pageLayout().paintRectPixels(w.logicalDpiY()).width();
        QFont font(run.tpl.fontFamily);
        font.setPointSizeF(run.tpl.fontSize);
        // 1.2 mm on each side: 2 × 1.2 × 600 / 25.4, about 56.7 pixels.
        const double pads = 2 * 1.2 * w.logicalDpiY() / 25.4;
        // The width the text needs in this font on this device, with the pads included.
        const double need = QFontMetricsF(font, &w).horizontalAdvance(text) + pads;
        // widths in pixels: the columns' shares add up to the page's width
        for (const double width : {need * 1.01 + 1, need * 0.98, page - need * 1.99 - 1}) {
            Report_Column c;
            // The first column is a little wider than the text needs, the second 2% narrower, and
            // the third takes the rest. With n the need: (1.01n + 1) + 0.98n + (page − 1.99n − 1)
            // adds up to the page width.
            c.width = width;
            run.tpl.columns << c;
        }
        // The text goes in the first two columns, and the third stays empty.
        run.rows << Report_Row{.cells = {text, text, QString()}, .nums = {0, 0, 0}, .groups = {}};
        QCOMPARE(Report_Paint(run, &w, false), 1);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            QSKIP("pdftotext is not usable here");
        // The extracted order of the cells and the ellipsis vary with the
        // script: count the letters and digits, one cell whole, one cut.
        const auto letters = [](const QString &s) {
            return std::count_if(s.begin(), s.end(), [](QChar c) { return c.isLetterOrNumber(); });
        };
        // The text as Qt elides it in the narrow column's room inside the pads. It must lose
        // letters, or the narrow column would not really be too narrow.
        const QString cut = QFontMetricsF(font, &w).elidedText(text, Qt::ElideRight, need * 0.98 - pads);
        QVERIFY(letters(cut) < letters(text));
        const QString out = pdfText(p.readAllStandardOutput());
        // The output must hold the whole text once plus the cut text. For a figure it must hold
        // the whole text twice, since a figure shrinks instead of being cut.
        QVERIFY2(letters(out) == letters(text) + (figure ? letters(text) : letters(cut)), qPrintable(out));
        if (figure)
            QCOMPARE(out.count(text), 2);
        // The run's overflows count stays 0.
        QCOMPARE(run.overflows, 0);
    }

    // Cells print as a plain drawText of their isolated texts prints them,
    // in each alignment, for texts met once and texts met again (laid out
    // once and kept), in scripts, fonts and runs of all kinds: every inked
    // pixel of one page lies within a pixel of an inked pixel of the other
    // (the two place glyphs to within a fraction of a pixel of each other).
    void cellsPrintAsDrawnText()
    {
        const QStringList texts = {
            QStringLiteral("امين صندوق شماره 12345"), QStringLiteral("1,234,567"), QStringLiteral("1401/05/01"),
            QStringLiteral("كد ABC 123 منطقه"),       QStringLiteral("(صندوق 12)"), QStringLiteral("مبلغ: -1,250 ريال."),
            QStringLiteral("C:\\backup\\a.BAK"),      QStringLiteral("AVATAR Wolf"), QStringLiteral("مُحَمَّد"),
            QStringLiteral("☎ 0913 ☎"),              QStringLiteral("7"),          QStringLiteral("تلفن 0913-123 و 0914-456")};
        Report_Run run;
        run.tpl.columnHeaders = false;
        run.tpl.rowLines = false;
        // Three columns, one per alignment. No widths are set, and the plain page below draws them
        // as equal thirds of the page.
        for (const Qt::Alignment a : {Qt::AlignRight, Qt::AlignHCenter, Qt::AlignLeft}) {
            Report_Column c;
            c.align = a;
            run.tpl.columns << c;
        }
        // Each text goes in twice, so the second row of every pair is drawn from the layout kept
        // from the first.
        for (const QString &t : texts)
            for (int twice = 0; twice < 2; ++twice)
                run.rows << Report_Row{.cells = {t, t, t}, .nums = {0, 0, 0}, .groups = {}};
        const QString engine = folder(QStringLiteral("cells.pdf")), plain = folder(QStringLiteral("plain.pdf"));
        const auto writer = [&run](const QString &pdf) {
            auto w = std::make_unique<QPdfWriter>(pdf);
            w->setResolution(600);
            w->setPageLayout(run.pageLayout());
            return w;
        };
        // The engine's page; painting must produce exactly one page.
        QCOMPARE(Report_Paint(run, writer(engine).get(), false), 1);
        {
            const auto w = writer(plain);
            QPainter p(w.get());
            // The plain page: a right-to-left painter in the template's font and size.
            p.setLayoutDirection(Qt::RightToLeft);
            QFont font(run.tpl.fontFamily);
            font.setPointSizeF(run.tpl.fontSize);
            p.setFont(font);
            // the columns' options as the engine builds them, right to left
            QList<QTextOption> options;
            for (const Report_Column &c : run.tpl.columns) {
                // AlignAbsolute keeps left and right as written under the right-to-left direction,
                // and NoWrap keeps each text on one line.
                options << QTextOption(c.align | Qt::AlignVCenter | Qt::AlignAbsolute);
                options.back().setTextDirection(Qt::RightToLeft);
                options.back().setWrapMode(QTextOption::NoWrap);
            }
            // Column c is drawn at third × (2 − c), so column 0 is the rightmost, as in a
            // right-to-left table.
            const double third = w->pageLayout().paintRectPixels(w->logicalDpiY()).width() / 3;
            // The same 1.2 mm pad on each side, and a row height of 1.3 font heights. The engine's
            // rows must have this height for the two pages to line up.
            const double pad = 1.2 * w->logicalDpiY() / 25.4, h = QFontMetricsF(font, w.get()).height() * 1.3;
            // Each cell is drawn as its text with its left-to-right runs isolated by
            // Isolate_LTR_Runs, in its column's rectangle inside the pads.
            for (int r = 0; r < run.rows.size(); ++r)
                for (int c = 0; c < 3; ++c)
                    p.drawText(QRectF(third * (2 - c) + pad, r * h, third - 2 * pad, h),
                               Isolate_LTR_Runs(run.rows[r].cells[c]), options[c]);
        }
        const auto page = [](const QString &pdf) {
            QProcess p;
            // pdftoppm renders at 150 dpi in gray and writes a PGM image to standard output. A
            // failed or missing tool leaves a null image, and the slot is skipped.
            p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"), pdf});
            QImage image;
            if (p.waitForFinished(20000) && p.exitCode() == 0)
                image.loadFromData(p.readAllStandardOutput(), "PGM");
            return image.convertToFormat(QImage::Format_Grayscale8);
        };
        const QImage a = page(engine), b = page(plain);
        if (a.isNull() || b.isNull())
            QSKIP("pdftoppm is not usable here");
        // Both pages must render to the same size before any pixel is compared.
        QCOMPARE(a.size(), b.size());
        // the dark pixels of `x` with no inked pixel of `y` within a pixel
        // (edges shade differently as glyphs move by a fraction of a pixel)
        const auto strays = [](const QImage &x, const QImage &y) {
            const auto inked = [](const QImage &i, int px, int py, int below) {
                // A pixel darker than 128 counts as ink on the page being checked. A neighbour on
                // the other page needs only to be darker than 224, so light edge shading still
                // matches.
                return px >= 0 && py >= 0 && px < i.width() && py < i.height() && i.constScanLine(py)[px] < below;
            };
            int n = 0;
            for (int py = 0; py < x.height(); ++py)
                for (int px = 0; px < x.width(); ++px)
                    if (inked(x, px, py, 128)) {
                        bool near = false;
                        // Looks over the 3 × 3 square around the pixel.
                        for (int dy = -1; dy <= 1 && !near; ++dy)
                            for (int dx = -1; dx <= 1 && !near; ++dx)
                                near = inked(y, px + dx, py + dy, 224);
                        n += !near;
                    }
            return n;
        };
        // Checked both ways, so neither page may have ink the other lacks.
        QCOMPARE(strays(a, b), 0);
        QCOMPARE(strays(b, a), 0);
    }

    // The printer is asked for once, before the preview; the preview's
    // print tool prints on it without a dialog of its own.
    void printAsksOnce()
    {
        const QString pdf = folder(QStringLiteral("out/once.pdf"));
        QDir().mkpath(folder(QStringLiteral("out")));
        QFile::remove(pdf);
        Current_Printer().name = Pdf_Printer_Name();
        int fileDialogs = 0, printDialogs = 0;
        // Counts file dialogs and always answers with the PDF path.
        Hooks::FileDialog = [&](const QString &, const QString &, const QString &, bool) {
            ++fileDialogs;
            return pdf;
        };
        // Any print dialog of Qt that shows is counted and closed.
        struct Watch : QObject
        {
            int *count;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                // Counts each Qt print dialog as it is shown and rejects it once control returns
                // to the event loop. Returning false lets every event go on as usual.
                if (e->type() == QEvent::Show)
                    if (auto *d = qobject_cast<QPrintDialog *>(o)) {
                        ++*count;
                        QMetaObject::invokeMethod(d, &QDialog::reject, Qt::QueuedConnection);
                    }
                return false;
            }
        } watch;
        watch.count = &printDialogs;
        // Installed on the application, so it sees the events of every widget.
        qApp->installEventFilter(&watch);
        Hooks::Modal = [this](QDialog *d) {
            modals << d->objectName();
            // The print setup window prints through its own handler. Any other modal here is the
            // preview, whose cmdPrint action is triggered and which is closed if it is still open.
            if (qobject_cast<frmPrint *>(d)) {
                QMetaObject::invokeMethod(d, "cmdPrint_Click");
                return;
            }
            auto *print = d->findChild<QAction *>(QStringLiteral("cmdPrint"));
            // A failure here ends only the hook, with the failure recorded.
            QVERIFY(print);
            print->trigger();
            if (d->isVisible())
                d->reject();
        };
        Report_Request r = request(QStringLiteral("Log"));
        r.askPrint = true;
        Mdl_Report_Load(nullptr, r);
        qApp->removeEventFilter(&watch);
        Hooks::FileDialog = nullptr;
        // The setup window appears, then the preview, with no Qt print dialog and a single file
        // dialog for the PDF. The PDF ends up non-empty with no ".part" file left.
        QCOMPARE(modals, (QStringList{QStringLiteral("frmPrint"), QStringLiteral("frmRPT")}));
        QCOMPARE(printDialogs, 0);
        QCOMPARE(fileDialogs, 1); // where the PDF goes
        QVERIFY(QFileInfo(pdf).size() > 0);
        QVERIFY(!QFile::exists(pdf + QStringLiteral(".part")));
    }

    void previewShowsPages()
    {
        // Reads the Boxes template that persianPdf writes, so it depends on that slot having run
        // earlier.
        Report_Request r = request(QStringLiteral("Boxes"));
        r.keepMargins = false;
        // Goes through the report window, whose page count the closeModals hook records before
        // closing it.
        Mdl_Report_Load(nullptr, r);
        QCOMPARE(modals, QStringList{QStringLiteral("frmRPT")});
        QVERIFY(previewPages >= 3);
        // Destination 0 for a preview, and the margins not kept, as the request asked.
        QCOMPARE(CRP.Destination, 0);
        QVERIFY(!CRP.KeepMargins);
    }
};

// Generates main, which creates the application object and runs the private slots in declaration
// order.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
