// Grids filled from SQL: colours and formats, the print preview and the
// spreadsheet export.
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "support/dbfixture.h"
#include "ui/mdlmsh.h"
#include "ui/report_engine.h"
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

// The fixture provides the test database, its connection and the message recorder. modals logs
// each dialog handed to Hooks::Modal as "objectName|title"; initTestCase sets that hook to reject
// the dialog at once, so no test waits on a window.
class TestGrid : public QObject, DbFixture
{
    Q_OBJECT
    QStringList modals;

    static QColor fore(QTableView &v, int c) { return v.model()->index(0, c).data(Qt::ForegroundRole).value<QColor>(); }
    static bool hasFont(QTableView &v, int c) { return v.model()->index(0, c).data(Qt::FontRole).isValid(); }
    // An .xlsx file is a zip archive. This reads the first worksheet's XML through the external
    // unzip tool and waits up to 20 seconds. If the tool is missing or fails, it returns empty
    // text, and the content checks then fail.
    QString sheetXml(const QString &file)
    {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The hook answers the save dialog with the given path, where an empty path means cancelled.
    // The hook is cleared right after the export so that no later code gets a stale answer. The
    // path is returned for the caller's file checks.
    QString exportTo(QTableView &view, const QString &answer)
    {
        Hooks::FileDialog = [answer](const QString &, const QString &, const QString &, bool) { return answer; };
        MDL_Excell_Fill_Data(&view);
        Hooks::FileDialog = nullptr;
        return answer;
    }

private Q_SLOTS:
    // The table holds two rows: one with a price of 1250000, used by the format and colour checks,
    // and one with a price of 0. Company_Name is the text later expected in the print header.
    void initTestCase()
    {
        QVERIFY(startDb({.answer = 6}));
        QVERIFY(db->exec(QStringLiteral("CREATE TABLE e_dorvik.G_Box (Code_S int, Name_S varchar(30), Price numeric(19,4), Radif int)")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.G_Box VALUES (1, 'علي', 1250000, 1), (2, 'رضا', 0, 2)")));
        Company_Name = QStringLiteral("موسسه نمونه");
        Hooks::Modal = [this](QDialog *d) {
            modals << d->objectName() + QLatin1Char('|') + d->windowTitle();
            d->reject();
        };
    }
    // The report right is granted again before each test; printPreview takes it away in its second
    // half.
    void init()
    {
        msgs.clear();
        modals.clear();
        Right_Report = true;
    }
    void cleanupTestCase() { finishDb(); }

    // Each call passes a different mix of arguments, and each mix is checked by its effect on the
    // grid. The first call formats the amount (1,250,000), gives it dark red text and a font,
    // tints column 0 and greys column 3.
    void fillLooks()
    {
        QTableView v;
        const QString sql = QStringLiteral("SELECT Code_S AS \"كد\", Name_S AS \"نام\", Price AS \"مبلغ\", Radif AS \"رديف\" FROM G_Box ORDER BY Code_S");
        QVERIFY(MDL_MSH_Fill(&v, Con_H, sql, true, 2, 2, 0, true));
        QCOMPARE(v.model()->rowCount(), 2);
        QCOMPARE(v.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("نام"));
        QCOMPARE(v.model()->index(0, 2).data().toString(), QStringLiteral("1,250,000"));
        QCOMPARE(fore(v, 2), Grid_Dark_Red);
        QVERIFY(hasFont(v, 2));
        QCOMPARE(v.model()->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), Grid_Grey);
        QCOMPARE(v.model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), Grid_Tint);

        // blue alone, then only the trailing columns
        QVERIFY(MDL_MSH_Fill(&v, Con_H, sql, false, 2, -1, 0, false));
        // With this mix the amount turns blue and column 0 loses its background.
        QCOMPARE(fore(v, 2), Grid_Blue);
        QVERIFY(!v.model()->index(0, 0).data(Qt::BackgroundRole).isValid());
        // This mix gives a font to columns 1 to 3 only. The amount has no colour and is shown raw,
        // as 1250000.
        QVERIFY(MDL_MSH_Fill(&v, Con_H, sql, false, -1, -1, 3, false));
        QVERIFY(!hasFont(v, 0));
        QVERIFY(hasFont(v, 1) && hasFont(v, 2) && hasFont(v, 3));
        QVERIFY(!fore(v, 2).isValid());
        QCOMPARE(v.model()->index(0, 2).data().toString(), QStringLiteral("1250000"));

        // no rows: the header only, still true
        QVERIFY(MDL_MSH_Fill(&v, Con_H, sql + QStringLiteral(" LIMIT 0"), true, 2, -1, 1, true));
        QCOMPARE(v.model()->rowCount(), 0);
        QCOMPARE(v.model()->columnCount(), 4);
    }

    // The failing query returns false and leaves the model from the earlier query in place, with
    // its 2 rows.
    void fillFailureKeepsGrid()
    {
        QTableView v;
        QVERIFY(MDL_MSH_Fill(&v, Con_H, QStringLiteral("SELECT Code_S FROM G_Box"), false, -1, -1, 0, false));
        QVERIFY(!MDL_MSH_Fill(&v, Con_H, QStringLiteral("SELECT nothing FROM no_table"), false, -1, -1, 0, false));
        QCOMPARE(v.model()->rowCount(), 2);
    }

    // The first export checks three things: one success prompt of type 0, a sheet flagged right to
    // left, and row 1 for headers with rows 2 and 3 for the two records. It also checks that the
    // columns run from A to C, in the order the screen shows them.
    void exportSheet()
    {
        QTableView v;
        v.setLayoutDirection(Qt::RightToLeft); // as the program lays it out: column 0 at the right
        QVERIFY(MDL_MSH_Fill(&v, Con_H, QStringLiteral("SELECT Code_S AS \"كد\", Name_S AS \"نام\", Price AS \"مبلغ\" FROM G_Box ORDER BY Code_S"),
                             false, 2, -1, 0, false));
        const QString file = exportTo(v, db->folder() + QStringLiteral("/Export.xlsx"));
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("عمليات با موفقيت انجام شد")});
        QCOMPARE(msgs.types, QList<long>{0});
        const QString xml = sheetXml(file);
        QVERIFY2(xml.contains(QLatin1String("rightToLeft=\"1\"")), qPrintable(xml.left(400)));
        // row 1 the headers, rows 2 and 3 the records, columns A to C
        QVERIFY(xml.contains(QLatin1String("<row r=\"1\"")) && xml.contains(QLatin1String("<row r=\"3\"")));
        QVERIFY(!xml.contains(QLatin1String("<row r=\"4\"")));
        const int a1 = xml.indexOf(QLatin1String("r=\"A1\"")), c1 = xml.indexOf(QLatin1String("r=\"C1\""));
        QVERIFY(a1 >= 0 && c1 > a1 && !xml.contains(QLatin1String("r=\"D1\"")));
        QVERIFY(xml.indexOf(QStringLiteral("كد")) > a1 && xml.indexOf(QStringLiteral("مبلغ")) > c1);
        QVERIFY(xml.contains(QStringLiteral("علي")));
        // The amount is stored as the plain number 1250000, not as the grouped text the grid
        // shows.
        QVERIFY(xml.contains(QLatin1String("<v>1250000</v>")));
        // No file with the ".part" suffix is left next to the finished export.
        QVERIFY(!QFile::exists(file + QStringLiteral(".part")));

        // the columns the screen shows, column A the one at its right edge:
        // a hidden column is left out, a grid laid out left to right reads
        // from its last column
        const auto headers = [this](const QString &file) {
            QStringList out;
            // Each match pairs a row-1 cell's column letters with its text, so the list reads like
            // "A=نام". Only cells whose text sits inside the cell, in a <t> element, are matched.
            static const QRegularExpression cell(QStringLiteral("<c r=\"([A-Z]+)1\"[^>]*>.*?<t[^>]*>([^<]*)</t>"));
            for (auto it = cell.globalMatch(sheetXml(file)); it.hasNext();) {
                const auto m = it.next();
                out << m.captured(1) + QLatin1Char('=') + m.captured(2);
            }
            return out;
        };
        // With column 0 hidden, the two visible columns move up to A and B.
        v.setColumnHidden(0, true);
        exportTo(v, db->folder() + QStringLiteral("/Hidden.xlsx"));
        QCOMPARE(headers(db->folder() + QStringLiteral("/Hidden.xlsx")),
                 (QStringList{QStringLiteral("A=نام"), QStringLiteral("B=مبلغ")}));
        v.setColumnHidden(0, false);
        // Left to right, column A takes the grid's last column: amount, then name, then code.
        v.setLayoutDirection(Qt::LeftToRight);
        exportTo(v, db->folder() + QStringLiteral("/Ltr.xlsx"));
        QCOMPARE(headers(db->folder() + QStringLiteral("/Ltr.xlsx")),
                 (QStringList{QStringLiteral("A=مبلغ"), QStringLiteral("B=نام"), QStringLiteral("C=كد")}));
    }

    // An empty answer stands for a cancelled dialog: nothing is written, no message is shown and
    // no partial file is left.
    void exportCancelled()
    {
        QTableView v;
        QVERIFY(MDL_MSH_Fill(&v, Con_H, QStringLiteral("SELECT Code_S FROM G_Box"), false, -1, -1, 0, false));
        exportTo(v, QString());
        QVERIFY(msgs.prompts.isEmpty());
        QVERIFY(!QFile::exists(db->folder() + QStringLiteral("/Export.xlsx.part")));
    }

    // "blocker" is a plain file, so the path blocker/Export.xlsx can't be created under it. The
    // export reports one message that names the file, and it writes nothing.
    void exportUnwritable()
    {
        QFile blocker(db->folder() + QStringLiteral("/blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTableView v;
        QVERIFY(MDL_MSH_Fill(&v, Con_H, QStringLiteral("SELECT Code_S FROM G_Box"), false, -1, -1, 0, false));
        const QString file = exportTo(v, db->folder() + QStringLiteral("/blocker/Export.xlsx"));
        QCOMPARE(msgs.prompts.size(), 1);
        QVERIFY2(msgs.prompts[0].contains(QLatin1String("Export.xlsx")), qPrintable(msgs.prompts[0]));
        QVERIFY(!QFile::exists(file));
        // the next export works
        msgs.clear();
        // A later export to a writable path succeeds, so the failure leaves nothing behind that
        // blocks it.
        exportTo(v, db->folder() + QStringLiteral("/Again.xlsx"));
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("عمليات با موفقيت انجام شد")});
    }

    // The view sits in a titled form. That title ends up in the preview dialog's title and in the
    // report's second header row.
    void printPreview()
    {
        QDialog form;
        form.setWindowTitle(QStringLiteral("ليست صندوقها"));
        auto *v = new QTableView(&form);
        (new QVBoxLayout(&form))->addWidget(v);
        QVERIFY(MDL_MSH_Fill(v, Con_H, QStringLiteral("SELECT Code_S AS \"كد\", Name_S AS \"نام\" FROM G_Box"), false, -1, -1, 0, false));
        MDL_MSH_Print(v, QString(), true, 1);
        // The preview is a dialog named P_frm_MSH. Its title is a fixed prefix followed by the
        // form's title.
        QCOMPARE(modals, QStringList{QStringLiteral("P_frm_MSH|پيش نمايش چاپ ليست صندوقها")});
        Report_Run run;
        // Grid_Report builds the report without a dialog. The checks are: company name in header
        // row 0, the list title in row 1, landscape pages, and one report row for each grid row
        // (2).
        Grid_Report(v, v->model(), QStringLiteral("ليست صندوقها"), true, run);
        QCOMPARE(run.tpl.pageHeader.rows.value(0).center, Company_Name);
        QCOMPARE(run.tpl.pageHeader.rows.value(1).center, QStringLiteral("ليست صندوقها"));
        QCOMPARE(run.tpl.orientation, QPageLayout::Landscape);
        QCOMPARE(run.rows.size(), 2);

        // without the report right: the refusal only
        modals.clear();
        // Without the right, printing opens no dialog and shows exactly one message.
        Right_Report = false;
        MDL_MSH_Print(v, QString(), true, 1);
        QVERIFY(modals.isEmpty());
        QCOMPARE(msgs.prompts.size(), 1);
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
