// The advanced search of the list window against the seeded boxes edition:
// ranges, joins, the condition kept in its brackets, values bound, the
// dialog kept between showings, and every field of every list with every
// operator and hostile values.
#include "controls/zgrid.h"
#include "lists/frm_z_sh_find.h"
#include "lists_fixture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
enum Op { Eq, Ne, Gt, Ge, Lt, Le, Like, NotLike, Between, NotBetween };

// One row of the dialog as a user fills it in.
struct Row
{
    Row(const QString &f, int o, const QString &v, const QString &u = QString()) : field(f), op(o), value(v), upper(u) {}
    QString field;
    int op = Eq;
    QString value, upper;
};

void fillRow(frm_Z_SH_Find *d, int i, const Row &r)
{
    const int at = d->Combox_list[i]->findText(r.field);
    QVERIFY2(at >= 0, qPrintable(r.field));
    d->Combox_list[i]->setCurrentIndex(at);
    d->Combox[i]->setCurrentIndex(r.op);
    d->TxT_az[i]->setText(r.value);
    d->TxT_Ta[i]->setText(r.upper);
}

QStringList codes(frm_Z_SH &w, int col) { return Column_Texts(w.MSH, col); }
} // namespace

class TestAdvSearch : public QObject
{
    Q_OBJECT
    Lists_Fixture f;
    int shown = 0;

    // Answers the next advanced search: fills rows (joins between them),
    // then confirms; no rows given: Exit.
    void answer(const QList<Row> &rows, const QStringList &joins = {})
    {
        f.onModal = [this, rows, joins](QDialog *dlg) {
            auto *d = qobject_cast<frm_Z_SH_Find *>(dlg);
            QVERIFY(d);
            ++shown;
            for (int k = 0; k < joins.size(); ++k)
                d->Combox_And[k]->setCurrentText(joins[k]);
            for (int i = 0; i < rows.size(); ++i)
                fillRow(d, i, rows[i]);
            if (rows.isEmpty())
                d->cmdExit_Click();
            else
                d->cmdSelect_Click();
        };
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.start()); }
    void cleanupTestCase() { f.finish(); }
    void init()
    {
        f.reset();
        shown = 0;
    }

    // A range over the box code; the same condition again queries nothing;
    // Exit drops it and queries again.
    void rangeConfirmAgainAndExit()
    {
        auto w = Open_List(1);
        QCOMPARE(w->MSH->Rows(), 201);
        answer({{QStringLiteral("كد صندوق"), Between, QStringLiteral("100"), QStringLiteral("200")}});
        w->cmd_Find_P_Click();
        QStringList expected;
        for (int c = 100; c <= 200; ++c)
            expected << QString::number(c);
        QCOMPARE(codes(*w, 8), expected);
        QVERIFY(w->SQL_Find.text.startsWith(QStringLiteral(" AND (")));

        // confirmed again unchanged: the rows stay as they are, untouched
        w->MSH->SetTextMatrix(1, 8, QStringLiteral("marker"));
        f.onModal = [this](QDialog *dlg) {
            auto *d = qobject_cast<frm_Z_SH_Find *>(dlg);
            ++shown;
            // the rows as the user left them
            QCOMPARE(d->Combox[0]->currentIndex(), int(Between));
            QCOMPARE(d->TxT_az[0]->text(), QStringLiteral("100"));
            QVERIFY(!d->TxT_Ta[0]->isHidden());
            d->cmdSelect_Click();
        };
        w->cmd_Find_P_Click();
        QCOMPARE(w->MSH->TextMatrix(1, 8), QStringLiteral("marker"));

        answer({});
        w->cmd_Find_P_Click();
        QVERIFY(w->SQL_Find.text.isEmpty());
        QCOMPARE(w->MSH->Rows(), 201);
        QCOMPARE(w->MSH->TextMatrix(1, 8), QStringLiteral("1"));
        QCOMPARE(shown, 3);
        QVERIFY(f.quiet());
    }

    // An OR stays inside the condition: archived boxes and hidden users
    // never show; quotes are values.
    void orStaysInside()
    {
        auto w = Open_List(1);
        answer({{QStringLiteral("كد صندوق"), Eq, QStringLiteral("5")},
                {QStringLiteral("نام امين صندوق"), Like, QStringLiteral("بايگاني")}},
               {QStringLiteral("OR")});
        w->cmd_Find_P_Click();
        QCOMPARE(codes(*w, 8), QStringList{QStringLiteral("5")});

        // a quote in a value is a value
        answer({{QStringLiteral("نام امين صندوق"), Eq, QStringLiteral("x' OR '1'='1")},
                {QStringLiteral("نام امين صندوق"), Like, QStringLiteral("'")}},
               {QStringLiteral("OR")});
        w->cmd_Find_P_Click();
        QCOMPARE(w->MSH->Rows(), 1);
        QVERIFY(f.quiet());

        // the archived list with an OR: archived boxes only
        w->CheBox0->setChecked(true);
        answer({{QStringLiteral("كد صندوق"), Eq, QStringLiteral("5")},
                {QStringLiteral("كد صندوق"), Ge, QStringLiteral("302")}},
               {QStringLiteral("OR")});
        w->cmd_Find_P_Click();
        QCOMPARE(codes(*w, 8), (QStringList{QStringLiteral("302"), QStringLiteral("303")}));

        // users whose code is 0 or less stay hidden
        auto users = Open_List(98);
        answer({{QStringLiteral("كد كاربر"), Le, QStringLiteral("0")},
                {QStringLiteral("نام كاربر"), Like, QStringLiteral("كد")}},
               {QStringLiteral("OR")});
        users->cmd_Find_P_Click();
        QCOMPARE(users->MSH->Rows(), 1);
        // yeh and kaf typed either way find the same
        answer({{QStringLiteral("نام كاربر"), Eq, QStringLiteral("کاربر دوم")}});
        users->cmd_Find_P_Click();
        QCOMPARE(codes(*users, 2), QStringList{QStringLiteral("200")});
        QVERIFY(f.quiet());
    }

    // What each operator builds, on a numeric and a text field.
    void conditionTexts_data()
    {
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantList>("binds");
        const QString num = QStringLiteral("(Code_S)"), txt = QStringLiteral("fold_yk(CAST((Tel) AS text))");
        QTest::newRow("numeric =, letters read as 0") << true << int(Eq) << "abc" << num + " = CAST(? AS numeric)"
                                                      << QVariantList{QStringLiteral("0")};
        QTest::newRow("numeric <>, leading number") << true << int(Ne) << "12ab" << num + " <> CAST(? AS numeric)"
                                                    << QVariantList{QStringLiteral("12")};
        QTest::newRow("numeric between") << true << int(Between) << "5" << num + " BETWEEN CAST(? AS numeric) AND CAST(? AS numeric)"
                                         << QVariantList{QStringLiteral("5"), QStringLiteral("10")};
        QTest::newRow("numeric like uses the text") << true << int(Like) << " 12 " << "fold_yk(CAST((Code_S) AS text)) LIKE ?"
                                                    << QVariantList{QStringLiteral("%12%")};
        QTest::newRow("text empty value") << false << int(Eq) << "" << txt + " = ?" << QVariantList{QString()};
        QTest::newRow("text not between") << false << int(NotBetween) << " a " << txt + " NOT BETWEEN ? AND ?"
                                          << QVariantList{QStringLiteral("a"), QStringLiteral("10")};
        QTest::newRow("text not like, backslash literal") << false << int(NotLike) << "a\\b" << txt + " NOT LIKE ?"
                                                          << QVariantList{QStringLiteral("%a\\\\b%")};
        QTest::newRow("text folded") << false << int(Gt) << "علي" << txt + " > ?" << QVariantList{QStringLiteral("علی")};
    }
    void conditionTexts()
    {
        QFETCH(bool, numeric);
        QFETCH(int, op);
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(QVariantList, binds);
        frm_Z_SH_Find d;
        d.ZF_Cap = QStringLiteral("كد@@@تلفن@@@");
        d.ZF_Name = QStringLiteral("Code_S@@@Tel@@@");
        d.ZF_ADAD = QStringLiteral("True@@@False@@@");
        d.Form_Load();
        QCOMPARE(d.Fields().size(), 2);
        d.Combox_list[0]->setCurrentIndex(numeric ? 0 : 1);
        d.Combox[0]->setCurrentIndex(op);
        d.TxT_az[0]->setText(value);
        d.TxT_Ta[0]->setText(QStringLiteral("10"));
        d.cmdSelect_Click();
        QCOMPARE(d.xForm_Find.text, QStringLiteral(" AND (") + text + QLatin1Char(')'));
        QCOMPARE(d.xForm_Find.binds, binds);
    }

    // The joins show and hide rows; a row takes part while its own join is set.
    void joinsAndVisibility()
    {
        frm_Z_SH_Find d;
        d.ZF_Cap = QStringLiteral("الف@@@ب@@@");
        d.ZF_Name = QStringLiteral("a@@@b@@@");
        d.ZF_ADAD = QStringLiteral("True@@@False@@@");
        d.Form_Load();
        d.show();
        QCOMPARE(d.Combox[0]->currentText(), QStringLiteral("مساوي با"));
        QCOMPARE(d.Combox[0]->count(), 10);
        QVERIFY(d.Combox_list[1]->isHidden() && d.Combox_list[2]->isHidden() && d.Combox_And[1]->isHidden());
        QVERIFY(d.TxT_Ta[0]->isHidden());
        d.Combox[1]->setCurrentIndex(Between);
        QVERIFY(d.TxT_Ta[1]->isHidden()); // its row is hidden
        d.Combox_And[0]->setCurrentText(QStringLiteral("AND"));
        QVERIFY(!d.TxT_Ta[1]->isHidden() && !d.lblFind_Ta[1]->isHidden() && !d.Combox_And[1]->isHidden());
        d.Combox_And[1]->setCurrentText(QStringLiteral("OR"));
        QVERIFY(!d.Combox_list[2]->isHidden() && d.TxT_Ta[2]->isHidden());
        d.cmdSelect_Click();
        QCOMPARE(d.xForm_Find.text,
                 QStringLiteral(" AND ((a) = CAST(? AS numeric) AND (a) BETWEEN CAST(? AS numeric) AND CAST(? AS numeric)"
                                " OR (a) = CAST(? AS numeric))"));
        QCOMPARE(d.xForm_Find.binds.size(), 4);

        // the first join set back: row 2, its upper box and the second join
        // hide; row 3 stays, and takes part, with its own join
        d.Combox_And[0]->setCurrentText(QStringLiteral("--"));
        QVERIFY(d.Combox_list[1]->isHidden() && d.TxT_Ta[1]->isHidden() && d.lblFind_Ta[1]->isHidden());
        QVERIFY(d.Combox_And[1]->isHidden() && !d.Combox_list[2]->isHidden());
        QCOMPARE(d.Combox_And[1]->currentText(), QStringLiteral("OR")); // kept
        d.cmdSelect_Click();
        QCOMPARE(d.xForm_Find.text, QStringLiteral(" AND ((a) = CAST(? AS numeric) OR (a) = CAST(? AS numeric))"));
        QCOMPARE(d.xForm_Find.binds.size(), 2);
        // the second join set back too: row 3 hides and takes no part
        d.Combox_And[1]->setCurrentText(QStringLiteral("--"));
        QVERIFY(d.Combox_list[2]->isHidden());
        d.cmdSelect_Click();
        QCOMPARE(d.xForm_Find.text, QStringLiteral(" AND ((a) = CAST(? AS numeric))"));
        d.cmdExit_Click();
        QVERIFY(d.xForm_Find.text.isEmpty() && d.xForm_Find.binds.isEmpty());
        QVERIFY(d.Answered);
    }

    // Closed with the close box: the condition in force stays; the next
    // showing starts with fresh rows.
    void closeBoxKeepsTheCondition()
    {
        auto w = Open_List(3);
        answer({{QStringLiteral("كد تحصيلدار"), Eq, QStringLiteral("1")}});
        w->cmd_Find_P_Click();
        const Sql_Cond before = w->SQL_Find;
        QVERIFY(!before.text.isEmpty());
        f.onModal = [](QDialog *d) { d->close(); };
        w->cmd_Find_P_Click();
        QCOMPARE(w->SQL_Find.text, before.text);
        QCOMPARE(w->SQL_Find.binds, before.binds);
        QCOMPARE(Column_Texts(w->MSH, 4), QStringList{QStringLiteral("1")});
        f.onModal = [](QDialog *dlg) {
            auto *d = qobject_cast<frm_Z_SH_Find *>(dlg);
            QCOMPARE(d->TxT_az[0]->text(), QString());
            d->cmdExit_Click();
        };
        w->cmd_Find_P_Click();
        QVERIFY(w->SQL_Find.text.isEmpty());
    }

    // Every field of every list with every operator, with letters, empty
    // values and quote, wildcard and escape characters: no statement fails.
    void everyFieldEveryOperator()
    {
        SXM1 = QStringLiteral("ورودي");
        SX1 = QStringLiteral("ويژه");
        STMX1 = QStringLiteral("شرح");
        const QList<QPair<QString, QString>> values = {{QStringLiteral("abc"), QString()},
                                                       {QString(), QStringLiteral("ي'%_\\")},
                                                       {QStringLiteral("1393/01/05"), QStringLiteral("9")}};
        int runs = 0;
        for (const List_Def &def : List_Defs_Boxes()) {
            auto w = Open_List(def.kind);
            QVERIFY(f.quiet());
            frm_Z_SH_Find d;
            for (const ZSH_Fild &fl : w->Fild_List) {
                d.ZF_Cap += fl.Caption + QStringLiteral("@@@");
                d.ZF_Name += fl.Fild + QStringLiteral("@@@");
                d.ZF_ADAD += (fl.Is_Num ? QStringLiteral("True") : QStringLiteral("False")) + QStringLiteral("@@@");
            }
            d.Form_Load();
            QCOMPARE(d.Fields().size(), w->Fild_List.size());
            // the second row joined by OR over the first field
            d.Combox_And[0]->setCurrentText(QStringLiteral("OR"));
            for (int field = 0; field < d.Fields().size(); ++field)
                for (int op = Eq; op <= NotBetween; ++op)
                    for (const auto &v : values) {
                        for (int row : {0, 1}) {
                            d.Combox_list[row]->setCurrentIndex(row == 0 ? field : 0);
                            d.Combox[row]->setCurrentIndex(op);
                            d.TxT_az[row]->setText(v.first);
                            d.TxT_Ta[row]->setText(v.second);
                        }
                        d.cmdSelect_Click();
                        w->SQL_Find = d.xForm_Find;
                        w->SMA(false);
                        ++runs;
                        QVERIFY2(f.quiet(), qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                           .arg(def.kind)
                                                           .arg(d.Fields()[field].Fild)
                                                           .arg(op)
                                                           .arg(f.msgs.prompts.join(QLatin1Char('|')))));
                    }
        }
        QVERIFY(runs > 500);
    }
};

QTEST_MAIN(TestAdvSearch)
#include "tst_advsearch.moc"
