// The accounting voucher against a real server and a small accounting
// database of the year 03: the lines and totals the filter rows give, the
// site's replacement pieces, the difference and its colours, the send with
// its archive in one transaction, refused input, failures inside the
// hand-over, the archive button, and two stations sending at once.
#include "controls/z_date.h"
#include "controls/z_sh.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/storedsql.h"
#include "reports/frm_s_sanad.h"
#include "reports/frm_s_ssanad.h"
#include "shell/backup.h"
#include "support/boxfigures.h"
#include "support/dbfixture.h"
#include "support/filterinput.h"
#include "support/sessionend.h"
#include "ui/form.h"
#include "ui/numformat.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTableView>
#include <QUuid>
#include <QtTest>
#include <atomic>
#include <thread>

namespace {
const QString Ask_Difference = QStringLiteral("سند داراي مغايرت مي باشد آيا مايل به ادامه كار هستيد؟");
const QString Ask_Send = QStringLiteral("آيا مايل به ارسال سند به حسابداري هستيد؟");
const QString Msg_Sent =
    QStringLiteral("سند حسابداري با موفقيت صادر شد، لطفا براي تائيد به نرم افزار حسابداري مراجع كنيد");
QString Msg_No_Database(const QString &year)
{
    return QStringLiteral("بانك اطلاعاتي حسابداري سال مالي %1 (E_QV_%1) پيدا نشد، لطفا سال مالي را چك نمائيد").arg(year);
}
const QString Msg_Not_Sent = QStringLiteral("سند حسابداري ارسال نشد، زيرا اين سطرها به حسابداري نمي رسند:");
const QString Msg_Changed = QStringLiteral("تخليه هاي اين سند پس از نمايش تغيير كرده اند؛ لطفاً دوباره بررسي كنيد");
QString Msg_Piece(int n)
{
    return QStringLiteral("قطعه شماره %1 سند حسابداري (S_Costume_MSH) پذيرفته نشد: هر قطعه بايد يك عبارت باشد و فقط "
                          "اطلاعات را بخواند").arg(n);
}
QString Msg_Reader(const QString &numbers)
{
    return QStringLiteral("قطعه شماره %1 سند حسابداري (S_Costume_MSH) اجرا نشد:\n").arg(numbers);
}
const QString Sharh = QStringLiteral("درآمد صندوق");
const QString Secret = QStringLiteral("hash-of-the-admin-password");
// The built-in debit select with its description replaced by `sharh`.
QString Debit_Piece(const QString &sharh)
{
    QString p = Frm_S_Sanad::Builtin_Piece(1);
    p.replace(QStringLiteral("S_Setting.Sharh_Sabt || ' ' || S_Takhlie.Date_T AS sharh"), sharh + QStringLiteral(" AS sharh"));
    return p;
}
} // namespace

class TestVoucher : public QObject, DbFixture
{
    Q_OBJECT

    // The emptyings every test starts from: two collectors on 1403/01/10
    // and 1403/01/11 (4 and 5 on the 11th twice), one more date, a pending
    // turn and an archived emptying. The custom field holds numbers, an
    // empty text and a word.
    static QString emptyings()
    {
        return QStringLiteral(
            "DELETE FROM e_dorvik.s_takhlie;"
            "INSERT INTO e_dorvik.s_takhlie (ID_S_T, Code_S, Price, Date_T, Code_ST, BGN, Ghabz, STMX1, ID_SH, ID_Noe_T, Date_Sabt) VALUES"
            " (1, 1, 50000, '1403/01/10', 4, 1, 101, '7', 100, 1, ''),"
            " (2, 1, 20000, '1403/01/10', 5, 1, 102, '', 100, 1, ''),"
            " (3, 2, 30000, '1403/01/11', 4, 1, 103, 'abc', 100, 1, ''),"
            " (4, 2, 40000, '1403/01/11', 5, 1, 104, '9', 100, 1, ''),"
            " (5, 1, 15000, '1403/01/11', 4, 1, 105, '', 100, 1, ''),"
            " (6, 2, 0, '1403/01/12', 4, 0, 0, '', 100, 1, ''),"
            " (7, 1, 99000, '1403/01/09', 5, 3, 100, '', 100, 1, ''),"
            " (8, 2, 11000, '1403/02/01', 4, 1, 106, '', 100, 1, '')");
    }
    static QString emptying(int id, int collector, int price, const QString &date)
    {
        return QStringLiteral("INSERT INTO e_dorvik.s_takhlie (ID_S_T, Code_S, Price, Date_T, Code_ST, BGN, Ghabz, STMX1, ID_SH, "
                              "ID_Noe_T, Date_Sabt) VALUES (%1, 1, %2, '%3', %4, 1, 0, '', 100, 1, '')")
            .arg(id)
            .arg(price)
            .arg(date)
            .arg(collector);
    }
    // "id:state" of every emptying.
    QStringList states() const
    {
        return column(QStringLiteral("SELECT ID_S_T || ':' || BGN FROM e_dorvik.s_takhlie ORDER BY ID_S_T"));
    }
    int calls() const { return scalar(QStringLiteral("SELECT count(*) FROM e_qv_03.sanad_calls")).toInt(); }
    // Every sequence's value and every table's rows of the program's
    // databases, as one text.
    QString everything() const
    {
        return scalar(QStringLiteral(
                          "SELECT string_agg(x, E'\\n' ORDER BY x) FROM ("
                          " SELECT schemaname || '.' || sequencename || '=' || coalesce(last_value::text, '-') AS x"
                          "  FROM pg_sequences WHERE schemaname IN ('e_dorvik', 'e_sumtara', 'e_qv_03')"
                          " UNION ALL SELECT n.nspname || '.' || c.relname || ':' || md5(query_to_xml(format("
                          "  'SELECT * FROM %I.%I t ORDER BY t::text', n.nspname, c.relname), true, false, '')::text)"
                          "  FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                          "  WHERE c.relkind = 'r' AND n.nspname IN ('e_dorvik', 'e_sumtara', 'e_qv_03')) s"))
            .toString();
    }
    // Every text of the grid's cells.
    static QString gridText(Frm_S_SSanad &r)
    {
        const QAbstractItemModel *m = r.Grid()->model();
        QStringList out;
        for (int row = 0; row < m->rowCount(); ++row)
            for (int c = 0; c < m->columnCount(); ++c)
                out << m->data(m->index(row, c)).toString();
        return out.join(QLatin1Char('|'));
    }
    // Every question answered Yes; `sql` runs while the send is asked.
    void recordWhileAsked(const QString &sql)
    {
        Hooks::MsgBox = [this, sql](const QString &p, long, const QString &) {
            msgs.prompts << p;
            if (p == Ask_Send)
                db->exec(sql);
            return 6;
        };
    }
    void storePiece(int piece, const QString &text)
    {
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_costume_msh VALUES (%1, 'S_Takhlie', %2)").arg(piece).arg(Sql_Text(text))));
    }

    static void dates(QWidget *f, const QString &from, const QString &to)
    {
        Filter_Tick(f, 3);
        Filter_Date(f, 0, from);
        Filter_Date(f, 1, to);
    }
    // The two dates of the voucher of two collectors.
    static void twoDates(QWidget *f) { dates(f, QStringLiteral("1403/01/10"), QStringLiteral("1403/01/11")); }

    // Builds the view and opens the review window, running `act` in it;
    // false when the review window did not open.
    bool review(Frm_S_Sanad &f, const std::function<void(Frm_S_SSanad &)> &act)
    {
        bool shown = false;
        otherWindow = [&](QDialog *d) {
            if (auto *r = qobject_cast<Frm_S_SSanad *>(d)) {
                shown = true;
                act(*r);
            }
            d->reject();
        };
        const bool made = f.S_Data();
        otherWindow = nullptr;
        return made && shown;
    }

    // The grid's lines as "Code_H|Code_SF|sharh|Bed|bes|Code_Pr|Code_Hz", sorted.
    static QStringList lines(Frm_S_SSanad &r)
    {
        const QAbstractItemModel *m = r.Grid()->model();
        QStringList out;
        for (int row = 0; row < m->rowCount(); ++row) {
            auto v = [&](int c) {
                const QVariant x = m->data(m->index(row, c), Qt::EditRole);
                return x.isNull() ? QVariant(QString()) : x;
            };
            out << QStringList{v(6).toString(), v(5).toString(), v(2).toString(), QString::number(v(4).toLongLong()),
                               QString::number(v(3).toLongLong()), v(1).toString(), v(0).toString()}
                       .join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }
    static QString total(Frm_S_SSanad &r, const char *name)
    {
        return r.findChild<QLineEdit *>(QLatin1String(name))->text();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.answer = 6, .upgrade = true}));
        // The accounting database of the year 03, as the year 93's fixture.
        QString script = Read_Text(qEnvironmentVariable("CB_SOURCE_DIR") + QStringLiteral("/tests/support/e_qv_93.sql"));
        QVERIFY(!script.isEmpty());
        QVERIFY(db->exec(script.replace(QStringLiteral("e_qv_93"), QStringLiteral("e_qv_03"))));
        // a password hash to keep
        QVERIFY(db->exec(QStringLiteral("UPDATE e_sumtara.puser SET ID_S = '%1'").arg(Secret)));
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_qv_03.hesab VALUES (1, '1001'), (2, '1002'), (3, '4001');"
            "INSERT INTO e_qv_03.h_sarfasl_h VALUES (10), (20);"
            "INSERT INTO e_qv_03.h_sarfasl_hesab VALUES (10, '5', '1001'), (20, '7', '4001');"
            "INSERT INTO e_qv_03.h_project VALUES (3, 7);"
            "INSERT INTO e_qv_03.h_hazine VALUES (4, 8);"
            "UPDATE e_dorvik.s_setting SET Code_H = '4001', Code_SF = 7, Code_Pr = 7, Code_Hz = 8, SHarh_Sabt = 'درآمد صندوق' "
            "WHERE ID_SH = 100;"
            "INSERT INTO e_dorvik.s_tahsildar (Code_ST, Name_ST, BGN, Code_H, Code_SF) VALUES"
            " (4, 'حسين كريمي', 1, '1001', '5'), (5, 'علي رضايي', 2, '1002', '6'), (6, 'بي حساب', 1, NULL, NULL);"
            "INSERT INTO e_dorvik.s_mantaghe VALUES (25, 'مسير 25');"
            "SET session_replication_role = replica;"
            "INSERT INTO e_dorvik.s_dorvik (Code_S, ID_S_M, Name_S, BGN, P_ADD, Email, Father, Shift, ID_G_Groh, ID_K_Jazb, Code_SS) "
            "VALUES (1, 25, 'صندوق يك', 1, '', '', '', 0, 1, 1, 0), (2, 25, 'صندوق دو', 1, '', '', '', 0, 1, 1, 0);"
            "SET session_replication_role = DEFAULT;")));
    }
    void cleanupTestCase() { finishDb(); }

    void init()
    {
        // a function of the edition that writes (a restore leaves it out)
        QVERIFY(db->exec(emptyings() + QStringLiteral(";DELETE FROM e_dorvik.s_costume_msh;DELETE FROM e_qv_03.sanad_lines;"
                                                       "DELETE FROM e_qv_03.sanad_calls;"
                                                       "CREATE OR REPLACE FUNCTION e_dorvik.Mark_Setting() RETURNS boolean "
                                                       "LANGUAGE sql AS $$ UPDATE e_dorvik.s_setting SET SHarh_Sabt = 'x' "
                                                       "WHERE ID_SH = 100 RETURNING true $$")));
        clearRecords();
        msgs.answer = 6;
        msgs.answers.clear();
        msgs.install();
        ID_Sys = 12;
        Code_U_Active = 100;
        Date_Today = QStringLiteral("1403/07/25");
        STMX1 = QStringLiteral("شماره پرونده");
    }

    // Two collectors on two dates: a debit line per collector and date on
    // its accounts, a credit line per date on the institution's; the
    // totals agree and no difference shows. The opening values, the row
    // numbers and the station's view.
    void voucherOfTwoCollectors()
    {
        Frm_S_Sanad f;
        QCOMPARE(f.Panel()->Check(4)->text(), STMX1);
        twoDates(&f);
        QVERIFY(review(f, [&](Frm_S_SSanad &r) {
            const QString d10 = Sharh + QStringLiteral(" 1403/01/10|"), d11 = Sharh + QStringLiteral(" 1403/01/11|");
            QCOMPARE(lines(r), (QStringList{"1001|5|" + d10 + "50000|0||", "1001|5|" + d11 + "45000|0||",
                                            "1002|6|" + d10 + "20000|0||", "1002|6|" + d11 + "40000|0||",
                                            "4001|7|" + d10 + "0|70000|7|8", "4001|7|" + d11 + "0|85000|7|8"}));
            QCOMPARE(r.Debit(), 155000LL);
            QCOMPARE(r.Credit(), 155000LL);
            QCOMPARE(total(r, "TxtBed"), QStringLiteral("155,000"));
            QCOMPARE(total(r, "TxtBes"), QStringLiteral("155,000"));
            QCOMPARE(total(r, "TxTJame"), QString());
            const QAbstractItemModel *m = r.Grid()->model();
            QStringList rows;
            for (int i = 0; i < m->rowCount(); ++i)
                rows << m->data(m->index(i, 10)).toString();
            QCOMPARE(rows, (QStringList{"1", "2", "3", "4", "5", "6"}));
            QCOMPARE(m->headerData(6, Qt::Horizontal).toString(), QStringLiteral("كد حساب"));
            for (int c : {7, 8, 9})
                QVERIFY(r.Grid()->isColumnHidden(c));
            QCOMPARE(r.TxT_Text(0), QStringLiteral("03"));
            QCOMPARE(r.TxT_Text(1), QStringLiteral("0"));
            QCOMPARE(r.TxT_Text(2), QStringLiteral("تخليه صندوقها تا مورخ 1403/07/25"));
            QCOMPARE(Ctl_Text(r.Item(QStringLiteral("Z_Date"), 0)), QStringLiteral("1403/07/25"));
        }));
        // the view is this session's own
        QVERIFY(scalar(QStringLiteral("SELECT to_regclass('v_tmp_sanad12') IS NULL")).toBool());
        QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT sum(Bed)::bigint || '/' || sum(bes)::bigint FROM V_tmp_sanad12")).toString(),
                 QStringLiteral("155000/155000"));
    }

    // What each row selects, by the debit total; pending turns and archived
    // emptyings never.
    void rows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("debit");
        QTest::newRow("nothing ticked") << -1 << "" << "" << 166000;
        QTest::newRow("collector 4") << 0 << "4" << "4" << 106000;
        QTest::newRow("collector from above to") << 0 << "5" << "4" << 0;
        QTest::newRow("collector to nobody") << 0 << "4" << "" << 0;
        QTest::newRow("emptying ids") << 1 << "2" << "4" << 90000;
        QTest::newRow("receipts") << 2 << "104" << "106" << 66000;
        QTest::newRow("custom field 7 to 9") << 4 << "7" << "9" << 90000;
        QTest::newRow("custom field empty as 0") << 4 << "0" << "0" << 46000;
    }
    void rows()
    {
        QFETCH(int, row);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, debit);
        Frm_S_Sanad f;
        if (row >= 0)
            Filter_Tick(&f, row);
        if (row == 0) {
            Array_As<Z_SH>(&f, QStringLiteral("Z_SH"), 0)->set_z_ID(from.toDouble());
            Array_As<Z_SH>(&f, QStringLiteral("Z_SH"), 1)->set_z_ID(to.toDouble());
        } else if (row > 0) {
            const int first = row == 1 ? 0 : row == 2 ? 2 : 4;
            Array_As<QLineEdit>(&f, QStringLiteral("TxT"), first)->setText(from);
            Array_As<QLineEdit>(&f, QStringLiteral("TxT"), first + 1)->setText(to);
        }
        QVERIFY(review(f, [&](Frm_S_SSanad &r) {
            QCOMPARE(r.Debit(), qint64(debit));
            QCOMPARE(r.Credit(), qint64(debit));
            if (debit == 0) {
                QCOMPARE(r.Grid()->model()->rowCount(), 0);
                QCOMPARE(total(r, "TxtBed"), QString());
                // nothing to send or archive, and nothing said
                r.cmdSave_Click();
                r.cmdBGN_Click();
                QCOMPARE(msgs.prompts, QStringList());
            }
        }));
        QCOMPARE(states().join(' '), QStringLiteral("1:1 2:1 3:1 4:1 5:1 6:0 7:3 8:1"));
    }

    // A site's pieces replace the built-in ones whole: an empty one keeps
    // the built-in piece; a surplus shows in its side's colour and Send
    // asks first (No sends nothing); a broken piece is reported and the
    // review window does not open.
    void sitePieces_data()
    {
        QTest::addColumn<int>("piece");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("difference");   // debit minus credit
        QTest::newRow("empty piece 2") << 2 << "" << qint64(0);
        QTest::newRow("small debit lines left out") << 2 << " HAVING SUM(S_Takhlie.Price) > 30000" << qint64(-20000);
        QTest::newRow("small credit lines left out") << 4 << " HAVING SUM(S_Takhlie.Price) > 80000" << qint64(70000);
    }
    void sitePieces()
    {
        QFETCH(int, piece);
        QFETCH(QString, text);
        QFETCH(qint64, difference);
        const QString stored = text.isEmpty() ? text : Frm_S_Sanad::Builtin_Piece(piece) + text;
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("INSERT INTO S_Costume_MSH VALUES (?, 'S_Takhlie', ?)"), true,
                                      {piece, stored}));
        Frm_S_Sanad f;
        twoDates(&f);
        QVERIFY(review(f, [&](Frm_S_SSanad &r) {
            QCOMPARE(r.Difference(), difference);
            const auto *jame = r.findChild<QLineEdit *>(QStringLiteral("TxTJame"));
            QCOMPARE(jame->text(), Mdl_Format_Number(qAbs(difference)));
            if (difference == 0)
                return;
            QCOMPARE(jame->palette().color(QPalette::Text),
                     difference > 0 ? Frm_S_SSanad::Debit_Colour() : Frm_S_SSanad::Credit_Colour());
            msgs.answer = 7;
            r.cmdSave_Click();
            QCOMPARE(msgs.prompts, QStringList{Ask_Difference});
        }));
        QCOMPARE(calls(), 0);
        QCOMPARE(errorWindows, 0);
    }
    // A piece that fails, or would run a second statement or write, is
    // refused by its number and nothing of it runs; the review window does
    // not open.
    void refusedPiece_data()
    {
        QTest::addColumn<int>("piece");
        QTest::addColumn<QString>("text");
        QTest::newRow("broken") << 3 << "SELECT Code_H FROM nowhere";
        QTest::newRow("second statement")
            << 2 << QString::fromUtf8(" GROUP BY S_Tahsildar.Code_H, S_Tahsildar.Code_SF, S_Takhlie.Date_T, S_Setting.Sharh_Sabt; "
                                      "UPDATE e_dorvik.s_setting SET SHarh_Sabt = 'x'");
        QTest::newRow("second statement, last piece")
            << 4 << QString::fromUtf8(" GROUP BY S_Takhlie.Date_T, S_Setting.Code_H, S_Setting.Code_SF, S_Setting.Code_Pr, "
                                      "S_Setting.Code_Hz, S_Setting.Sharh_Sabt; UPDATE e_dorvik.s_setting SET SHarh_Sabt = 'x'; "
                                      "SELECT (1");
        QTest::newRow("writes when read")
            << 2 << QString::fromUtf8(" GROUP BY S_Tahsildar.Code_H, S_Tahsildar.Code_SF, S_Takhlie.Date_T, S_Setting.Sharh_Sabt "
                                      "HAVING query_to_xml($$UPDATE e_dorvik.s_setting SET SHarh_Sabt = 'x'$$, true, true, $$$$) "
                                      "IS NOT NULL");
    }
    void refusedPiece()
    {
        QFETCH(int, piece);
        QFETCH(QString, text);
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("INSERT INTO S_Costume_MSH VALUES (?, 'S_Takhlie', ?)"), true,
                                      {piece, text}));
        Frm_S_Sanad f;
        twoDates(&f);
        QVERIFY(!review(f, [](Frm_S_SSanad &) { QFAIL("the review window opened"); }));
        QCOMPARE(msgs.prompts.size(), 1);
        QVERIFY(msgs.prompts[0].startsWith(Msg_Piece(piece)));
        QCOMPARE(errorWindows, 0);
        QCOMPARE(scalar(QStringLiteral("SELECT SHarh_Sabt FROM e_dorvik.s_setting WHERE ID_SH = 100")).toString(), Sharh);
    }

    // A site's pieces run with none of the program's rights: one that reads
    // another database (the users' password hashes), sets a sequence or
    // calls a function that writes is refused by its number; one that does
    // so only outside a read-only transaction gives plain lines, and the
    // station's view that the hand-over reads holds those lines, not the
    // piece; settings it takes are let go, and one that takes locks is
    // refused. No row or sequence changes anywhere, and no line shows the
    // hash.
    void foreignPieces_data()
    {
        QTest::addColumn<int>("piece");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<qint64>("debit");
        const QString whenWriting = QStringLiteral("CASE WHEN current_setting('transaction_read_only') = 'on' THEN %1 ELSE %2 END");
        const QString hashes = QStringLiteral("(SELECT string_agg(ID_S, ',') FROM e_sumtara.PUser)");
        const QString setval = QStringLiteral("setval(pg_get_serial_sequence('e_sumtara.puser', 'id_u'), 32000) > 0");
        const QString debitGroups = Frm_S_Sanad::Builtin_Piece(2) + QStringLiteral(" HAVING ");
        const QString creditGroups = Frm_S_Sanad::Builtin_Piece(4) + QStringLiteral(" HAVING ");
        const QString sharh = QStringLiteral("S_Setting.Sharh_Sabt || ' ' || S_Takhlie.Date_T");
        QTest::newRow("reads the users") << 1 << Debit_Piece(hashes) << true << qint64(0);
        QTest::newRow("reads the users when it may write") << 1 << Debit_Piece(whenWriting.arg(sharh, hashes)) << true << qint64(0);
        QTest::newRow("sets a sequence") << 2 << debitGroups + setval << true << qint64(0);
        QTest::newRow("sets a sequence when it may write")
            << 2 << debitGroups + whenWriting.arg(QStringLiteral("true"), setval) << false << qint64(155000);
        QTest::newRow("calls a writing function") << 4 << creditGroups + QStringLiteral("Mark_Setting()") << true << qint64(0);
        QTest::newRow("calls a writing function when it may write")
            << 4 << creditGroups + whenWriting.arg(QStringLiteral("true"), QStringLiteral("Mark_Setting()")) << false
            << qint64(155000);
        QTest::newRow("takes a session lock")
            << 2 << debitGroups + QStringLiteral("pg_try_advisory_lock(hashtext('charitybox upgrade'))") << true
            << qint64(0);
        QTest::newRow("changes a session setting")
            << 2 << debitGroups + QStringLiteral("set_config('search_path', 'e_sumtara, public', false) IS NOT NULL") << false
            << qint64(155000);
        // many locks, kept past the read; a session that ends while it waits
        // between two statements
        QTest::newRow("takes many session locks")
            << 2 << debitGroups + QStringLiteral("(SELECT count(pg_advisory_lock(g)) FROM generate_series(1, 5000) g) > 0")
            << true << qint64(0);
        QTest::newRow("ends an idle session")
            << 2 << debitGroups + QStringLiteral("set_config('idle_in_transaction_session_timeout', '1', false) IS NOT NULL")
            << false << qint64(155000);
        QTest::newRow("harmless") << 2 << debitGroups + QStringLiteral("SUM(S_Takhlie.Price) > 30000") << false
                                  << qint64(135000);
    }
    void foreignPieces()
    {
        QFETCH(int, piece);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        QFETCH(qint64, debit);
        storePiece(piece, text);
        const QString before = everything();
        const QString path = MDL_Find_Data(Con_H, QStringLiteral("SELECT current_setting('search_path')")).toString();
        Frm_S_Sanad f;
        twoDates(&f);
        QString shown;
        const bool opened = review(f, [&](Frm_S_SSanad &r) {
            QCOMPARE(r.Debit(), debit);
            QCOMPARE(r.Credit(), 155000LL);
            shown = gridText(r);
            r.cmdRefresh_Click();
            QCOMPARE(r.Debit(), debit);
        });
        QCOMPARE(opened, !refused);
        if (refused) {
            QCOMPARE(msgs.prompts.size(), 1);
            QVERIFY2(msgs.prompts[0].startsWith(Msg_Piece(piece)), qPrintable(msgs.prompts[0]));
        } else {
            QCOMPARE(msgs.prompts, QStringList());
            QVERIFY(shown.contains(Sharh));
            // what the hand-over reads: the lines, not the piece
            QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT sum(Bed)::bigint || '/' || sum(bes)::bigint || '/' || "
                                                         "string_agg(sharh, ',') FROM V_tmp_sanad12"))
                         .toString()
                         .section(QLatin1Char('/'), 0, 1),
                     QStringLiteral("%1/155000").arg(debit));
            QVERIFY(!MDL_Find_Data(Con_H, QStringLiteral("SELECT string_agg(sharh, ',') FROM V_tmp_sanad12")).toString().contains(Secret));
        }
        QVERIFY(!shown.contains(Secret));
        QCOMPARE(errorWindows, 0);
        QCOMPARE(everything(), before);
        QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT current_setting('search_path')")).toString(), path);
        // the program's link is the one it had, idle in a transaction as long as it likes
        {
            Transaction_Guard g(Con_H);
            QVERIFY(g.ok());
            QTest::qWait(50);
            QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT current_setting('idle_in_transaction_session_timeout')")).toString(),
                     QStringLiteral("0"));
            QVERIFY(g.Commit());
        }
        QCOMPARE(errorWindows, 0);
        // no session of the database holds a lock the piece took
        QTRY_COMPARE(scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' "
                                           "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())"))
                         .toInt(),
                     0);
    }

    // A piece that sleeps past the read's time limit, gives more rows or
    // bytes than a read may, or calls a function whose doing outlives the
    // read (lets go of the program's session lock, also named in quotes, or
    // writes a message into the server's log of changes) is refused by its
    // number; the program's lock is still held, as another station sees it,
    // and nothing else is left behind.
    void limitedPieces_data()
    {
        QTest::addColumn<int>("piece");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limitMs");   // the read's time limit, 0: as it is
        QTest::addColumn<QString>("message");
        const QString debitGroups = Frm_S_Sanad::Builtin_Piece(2) + QStringLiteral(" HAVING ");
        const QString refused = QStringLiteral("قطعه شماره %1 سند حسابداري (S_Costume_MSH) پذيرفته نشد: ");
        const QString tooLarge = refused.arg(1) + QStringLiteral("نتيجه بيش از %1 سطر يا %2 مگابايت است")
                                                      .arg(Stored_Sql::Max_Rows)
                                                      .arg(Stored_Sql::Max_Bytes / (1024 * 1024))
                                 + QStringLiteral("؛ سند را براي بازه كوچكتري از تاريخ تخليه صادر كنيد");
        const QString function = QStringLiteral("\nتابع %1 در قطعه هاي SQL ذخيره شده پذيرفته نيست");
        QTest::newRow("sleeps") << 2 << debitGroups + QStringLiteral("(SELECT true FROM pg_sleep(0.5))") << 300
                                << refused.arg(2) + QStringLiteral("خواندن بيش از 0.3 ثانيه طول كشيد");
        // four debit lines, each repeated
        QTest::newRow("too many rows")
            << 1
            << Frm_S_Sanad::Builtin_Piece(1).replace(QStringLiteral("0 as Radif"),
                                                     QStringLiteral("generate_series(1, %1) as Radif")
                                                         .arg(Stored_Sql::Max_Rows / 4 + 1))
            << 0 << tooLarge;
        QTest::newRow("too many bytes")
            << 1 << Debit_Piece(QStringLiteral("repeat('x', %1)").arg(Stored_Sql::Max_Bytes / 3)) << 0 << tooLarge;
        QTest::newRow("lets go of all session locks")
            << 2 << debitGroups + QStringLiteral("(SELECT true FROM pg_advisory_unlock_all())") << 0
            << Msg_Piece(2) + function.arg(QStringLiteral("pg_advisory_unlock_all"));
        QTest::newRow("lets go of the program's lock, named in quotes")
            << 2 << debitGroups + QStringLiteral("pg_catalog.\"pg_advisory_unlock\"(hashtext('send_sanad e_qv_03'))") << 0
            << Msg_Piece(2) + function.arg(QStringLiteral("pg_advisory_unlock"));
        QTest::newRow("writes a message into the log of changes")
            << 2 << debitGroups + QStringLiteral("pg_logical_emit_message(false, 'charitybox', 'piece') IS NOT NULL") << 0
            << Msg_Piece(2) + function.arg(QStringLiteral("pg_logical_emit_message"));
        QTest::newRow("names a function in Unicode escapes")
            << 2 << debitGroups + QStringLiteral("(SELECT true FROM U&\"pg_advisory_unlock_al\\006C\"())") << 0
            << Msg_Piece(2) + function.arg(QStringLiteral("U&\"...\""));
        // The reading function runs text of its own: the text it is given
        // may not call it, however the names inside are written.
        QTest::newRow("runs text of its own through the reading function")
            << 2
            << debitGroups
                   + QStringLiteral("pg_temp.cb_stored_sql_read('SELECT pg_advisory_' || 'unlock_all()::text', 5, 1000) IS NOT NULL")
            << 0 << Msg_Piece(2) + QStringLiteral("\npermission denied for function cb_stored_sql_read");
        QTest::newRow("writes into the log of changes through the reading function")
            << 2
            << debitGroups
                   + QStringLiteral("pg_temp.cb_stored_sql_read('SELECT pg_logical_' || 'emit_message(false, ''a'', ''b'')::text', "
                                    "5, 1000) IS NOT NULL")
            << 0 << Msg_Piece(2) + QStringLiteral("\npermission denied for function cb_stored_sql_read");
    }
    void limitedPieces()
    {
        QFETCH(int, piece);
        QFETCH(QString, text);
        QFETCH(int, limitMs);
        QFETCH(QString, message);
        storePiece(piece, text);
        const int limit = Stored_Sql::Time_Limit_Ms;
        if (limitMs > 0)
            Stored_Sql::Time_Limit_Ms = limitMs;
        // the program's session lock, as a send holds it while it reads
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("SELECT pg_advisory_lock(hashtext('send_sanad e_qv_03'))"), true));
        const auto restore = qScopeGuard([&] {
            Stored_Sql::Time_Limit_Ms = limit;
            MDL_Command_Recordset(Con_H, QStringLiteral("SELECT pg_advisory_unlock_all()"), false);
        });
        // The reading function's name known to the program's session too:
        // a text that calls it passes the check of its form, and meets the
        // server's refusal.
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.cb_stored_sql_read(q text, r bigint, "
                                                            "b bigint) RETURNS text LANGUAGE sql AS $$ SELECT NULL::text $$"),
                                      true));
        const auto dropStandIn = qScopeGuard([] {
            MDL_Command_Recordset(Con_H, QStringLiteral("DROP FUNCTION pg_temp.cb_stored_sql_read(text, bigint, bigint)"), false);
        });
        const QString before = everything();
        const QString timeout = MDL_Find_Data(Con_H, QStringLiteral("SELECT current_setting('statement_timeout')")).toString();
        Frm_S_Sanad f;
        twoDates(&f);
        QVERIFY(!review(f, [](Frm_S_SSanad &) { QFAIL("the review window opened"); }));
        QVERIFY2(msgs.prompts == QStringList{message}, qPrintable(msgs.prompts.join(QLatin1Char('\n'))));
        QCOMPARE(errorWindows, 0);
        QCOMPARE(everything(), before);
        QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT current_setting('statement_timeout')")).toString(), timeout);
        QCOMPARE(column(QStringLiteral("SELECT (((classid::bigint << 32) | objid::bigint) = hashtext('send_sanad e_qv_03') "
                                       "AND mode = 'ExclusiveLock')::text FROM pg_locks WHERE locktype = 'advisory' "
                                       "AND granted AND pid = %1")
                            .arg(Session_Of(Con_H))),
                 QStringList{QStringLiteral("true")});
    }

    // A piece that takes the program's code lock and its hand-over lock and
    // then runs a long call the server cannot interrupt: the reading role
    // may not call the lock functions (its rights, not only the names, which
    // are not looked at here), so the piece is refused at once and another
    // station takes both locks within seconds.
    void piecesTakeNoLocks_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::newRow("of the session") << QStringLiteral("pg_advisory_lock");
        QTest::newRow("of the transaction") << QStringLiteral("pg_advisory_xact_lock");
        QTest::newRow("tried") << QStringLiteral("pg_try_advisory_lock");
        QTest::newRow("shared, of the transaction") << QStringLiteral("pg_try_advisory_xact_lock_shared");
    }
    void piecesTakeNoLocks()
    {
        QFETCH(QString, lock);
        const QString take = QStringLiteral("length(%1(hashtext('S_Takhlie.BGN'))::text || %1(hashtext('send_sanad e_qv_03'))::text)")
                                 .arg(lock);
        // some minutes of work the server looks at no cancel in
        storePiece(2, Frm_S_Sanad::Builtin_Piece(2)
                          + QStringLiteral(" HAVING length(translate(repeat('a', 600000 + 0 * %1), repeat('b', 20000) || 'a', "
                                           "'c')) > 0")
                                .arg(take));
        Stored_Sql::Refuse_By_Name = false;
        const int limit = Stored_Sql::Time_Limit_Ms;
        Stored_Sql::Time_Limit_Ms = 1000;
        const auto restore = qScopeGuard([&] {
            Stored_Sql::Refuse_By_Name = true;
            Stored_Sql::Time_Limit_Ms = limit;
        });
        Frm_S_Sanad f;
        twoDates(&f);
        QVERIFY(!review(f, [](Frm_S_SSanad &) { QFAIL("the review window opened"); }));
        QTRY_VERIFY_WITH_TIMEOUT(scalar(QStringLiteral("SELECT pg_try_advisory_lock(hashtext('S_Takhlie.BGN')) "
                                                       "AND pg_try_advisory_lock(hashtext('send_sanad e_qv_03'))"))
                                     .toBool(),
                                 3000);
        QVERIFY(db->exec(QStringLiteral("SELECT pg_advisory_unlock_all()")));
        QCOMPARE(msgs.prompts, QStringList{Msg_Piece(2) + QStringLiteral("\npermission denied for function ") + lock});
        QCOMPARE(errorWindows, 0);
    }

    // A site's piece that gives the built-in lines is read however many
    // lines the voucher has: what a read may give follows the voucher's own
    // size. One that gives several times as many is refused, and told what
    // makes the voucher smaller.
    void voucherOverTheLimits_data()
    {
        QTest::addColumn<int>("piece");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the built-in lines") << 2 << Frm_S_Sanad::Builtin_Piece(2) + QStringLiteral(" HAVING SUM(S_Takhlie.Price) > 0")
                                            << false;
        QTest::newRow("each debit line three times")
            << 1 << Frm_S_Sanad::Builtin_Piece(1).replace(QStringLiteral("0 as Radif"), QStringLiteral("generate_series(1, 3) as Radif"))
            << true;
    }
    void voucherOverTheLimits()
    {
        QFETCH(int, piece);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        // two collectors on 30 dates: 60 debit and 30 credit lines, more
        // than a read gives at least
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.s_takhlie (ID_S_T, Code_S, Price, Date_T, Code_ST, BGN, Ghabz, STMX1, ID_SH, ID_Noe_T, Date_Sabt) "
            "SELECT 100 + d * 2 + c, 1, 1000, '1403/03/' || lpad(d::text, 2, '0'), 4 + c, 1, 0, '', 100, 1, '' "
            "FROM generate_series(1, 30) d, generate_series(0, 1) c")));
        const qint64 rows = Stored_Sql::Max_Rows, bytes = Stored_Sql::Max_Bytes;
        Stored_Sql::Max_Rows = 40;
        Stored_Sql::Max_Bytes = 4000;
        const auto restore = qScopeGuard([&] {
            Stored_Sql::Max_Rows = rows;
            Stored_Sql::Max_Bytes = bytes;
        });
        storePiece(piece, text);
        Frm_S_Sanad f;
        dates(&f, QStringLiteral("1403/03/01"), QStringLiteral("1403/03/30"));
        const bool opened = review(f, [&](Frm_S_SSanad &r) {
            QCOMPARE(lines(r).size(), 90);
            QCOMPARE(r.Debit(), 60000LL);
            QCOMPARE(r.Difference(), 0LL);
            // the hand-over reads within the voucher's limits too
            r.cmdSave_Click();
            QCOMPARE(msgs.prompts, (QStringList{Ask_Send, Msg_Sent}));
            msgs.clear();
        });
        QCOMPARE(opened, !refused);
        if (opened) {
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) || '/' || sum(Bed)::bigint || '/' || sum(Bes)::bigint "
                                           "FROM e_qv_03.sanad_lines"))
                         .toString(),
                     QStringLiteral("90/60000/60000"));
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie WHERE ID_S_T > 100 AND BGN = 3")).toInt(), 60);
        }
        if (refused) {
            QCOMPARE(msgs.prompts.size(), 1);
            QVERIFY2(msgs.prompts[0].startsWith(QStringLiteral("قطعه شماره 1 سند حسابداري (S_Costume_MSH) پذيرفته نشد: "
                                                               "نتيجه بيش از 180 سطر يا ")),
                     qPrintable(msgs.prompts[0]));
            QVERIFY(msgs.prompts[0].endsWith(QStringLiteral("؛ سند را براي بازه كوچكتري از تاريخ تخليه صادر كنيد")));
        } else {
            QCOMPARE(msgs.prompts, QStringList());
        }
        QCOMPARE(errorWindows, 0);
    }

    // The role the pieces are read under, not ready: missing, and the
    // program's login may not make roles (the administrator is told what to
    // run); reading more than the edition's tables (named). Nothing of the
    // pieces runs. A direct grant on one of the edition's sequences is taken
    // back, and the pieces are read.
    void readerNotReady_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("tearDown");
        QTest::addColumn<QString>("problem");   // empty: read
        QTest::newRow("missing, no right to make it")
            << QStringLiteral("CREATE ROLE %L; GRANT USAGE ON SCHEMA e_dorvik TO %L; "
                              "GRANT SELECT ON ALL TABLES IN SCHEMA e_dorvik TO %L")
            << QStringLiteral("DROP OWNED BY %L; DROP ROLE %L")
            << QStringLiteral("نقش %L_reader كه قطعه هاي SQL ذخيره شده فقط با آن خوانده مي شوند آماده نيست. مدير سرور "
                              "بانك اطلاعاتي بايد اين دستورها را اجرا كند:\nCREATE ROLE %L_reader NOLOGIN NOINHERIT;\n"
                              "GRANT %L_reader TO %L;");
        QTest::newRow("reads the main database")
            << QStringLiteral("GRANT USAGE ON SCHEMA e_sumtara TO %R; GRANT SELECT (ID_S) ON e_sumtara.puser TO %R")
            << QStringLiteral("REVOKE ALL ON e_sumtara.puser FROM %R; REVOKE USAGE ON SCHEMA e_sumtara FROM %R")
            << QStringLiteral("نقش %R كه قطعه هاي SQL ذخيره شده با آن خوانده مي شوند بيش از جدولهاي همين بانك اطلاعاتي را مي "
                              "خواند: e_sumtara.puser\nمدير سرور بانك اطلاعاتي بايد اين دسترسيها را از آن بگيرد.");
        QTest::newRow("may call a definer's function")
            << QStringLiteral("CREATE FUNCTION e_dorvik.peek() RETURNS text LANGUAGE sql SECURITY DEFINER AS "
                              "$$ SELECT string_agg(ID_S, ',') FROM e_sumtara.puser $$")
            << QStringLiteral("DROP FUNCTION e_dorvik.peek()")
            << QStringLiteral("نقش %R كه قطعه هاي SQL ذخيره شده با آن خوانده مي شوند بيش از جدولهاي همين بانك اطلاعاتي را مي "
                              "خواند: e_dorvik.peek()\nمدير سرور بانك اطلاعاتي بايد اين دسترسيها را از آن بگيرد.");
        // The server's own functions given to everyone: the statements to
        // run, and who may run them; taking the right from the role alone
        // would not do.
        const QString everyone = QStringLiteral(
            "نقش %R كه قطعه هاي SQL ذخيره شده با آن خوانده مي شوند اين تابعهاي سرور را اجرا مي كند، زيرا سرور اجراي آنها را به "
            "همه (PUBLIC) داده است: %1\nگرفتن اين حق از نقش %R به تنهايي كافي نيست. يك ابركاربر (superuser) سرور بانك "
            "اطلاعاتي بايد در بانك اطلاعاتي %D اين دستورها را اجرا كند:\nREVOKE EXECUTE ON FUNCTION %1 FROM PUBLIC;");
        QTest::newRow("may write into the log of changes")
            << QStringLiteral("GRANT EXECUTE ON FUNCTION pg_logical_emit_message(boolean, text, text) TO PUBLIC")
            << QStringLiteral("REVOKE EXECUTE ON FUNCTION pg_logical_emit_message(boolean, text, text) FROM PUBLIC")
            << everyone.arg(QStringLiteral("pg_catalog.pg_logical_emit_message(boolean, text, text)"));
        QTest::newRow("may take the program's locks")
            << QStringLiteral("GRANT EXECUTE ON FUNCTION pg_advisory_lock(bigint), pg_try_advisory_xact_lock(integer, integer), "
                              "pg_logical_emit_message(boolean, text, bytea) TO PUBLIC")
            << QStringLiteral("REVOKE EXECUTE ON FUNCTION pg_advisory_lock(bigint), pg_try_advisory_xact_lock(integer, integer), "
                              "pg_logical_emit_message(boolean, text, bytea) FROM PUBLIC")
            << everyone.arg(QStringLiteral("pg_catalog.pg_advisory_lock(bigint), pg_catalog.pg_logical_emit_message(boolean, text, "
                                           "bytea), pg_catalog.pg_try_advisory_xact_lock(integer, integer)"))
                   + QStringLiteral("\nGRANT EXECUTE ON FUNCTION pg_catalog.pg_advisory_lock(bigint), "
                                    "pg_catalog.pg_try_advisory_xact_lock(integer, integer) TO %U;");
        QTest::newRow("may take a lock, given by name")
            << QStringLiteral("GRANT EXECUTE ON FUNCTION pg_advisory_xact_lock_shared(bigint) TO %R")
            << QStringLiteral("REVOKE EXECUTE ON FUNCTION pg_advisory_xact_lock_shared(bigint) FROM %R")
            << QStringLiteral("نقش %R كه قطعه هاي SQL ذخيره شده با آن خوانده مي شوند بيش از جدولهاي همين بانك اطلاعاتي را مي "
                              "خواند: pg_catalog.pg_advisory_xact_lock_shared(bigint)\nمدير سرور بانك اطلاعاتي بايد "
                              "اين دسترسيها را از آن بگيرد.");
        QTest::newRow("an edition sequence granted")
            << QStringLiteral("GRANT SELECT ON SEQUENCE e_dorvik.s_takhlie_id_s_t_seq TO %R") << QString() << QString();
    }
    void readerNotReady()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, tearDown);
        QFETCH(QString, problem);
        const QString name = db->databaseName(), reader = Stored_Sql::Reader_Role(Con_H);
        storePiece(1, Debit_Piece(QStringLiteral("(SELECT string_agg(ID_S, ',') FROM e_sumtara.PUser)")));
        storePiece(2, Frm_S_Sanad::Builtin_Piece(2) + QStringLiteral(" HAVING SUM(S_Takhlie.Price) > 30000"));
        if (problem.isEmpty())
            QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_costume_msh WHERE ID_SCM = 1")));
        const QString login = scalar(QStringLiteral("SELECT quote_ident(session_user)")).toString();
        const auto fill = [&](QString t) {
            return t.replace(QStringLiteral("%L"), name + QStringLiteral("_login"))
                .replace(QStringLiteral("%R"), reader)
                .replace(QStringLiteral("%U"), login)
                .replace(QStringLiteral("%D"), name);
        };
        QVERIFY(db->exec(fill(setUp)));
        const bool asLogin = setUp.contains(QStringLiteral("%L"));
        if (asLogin)
            QVERIFY(MDL_Command_Recordset(Con_H, fill(QStringLiteral("SET SESSION AUTHORIZATION %L")), true));
        const QString before = everything();
        Frm_S_Sanad f;
        twoDates(&f);
        const bool opened = review(f, [&](Frm_S_SSanad &r) { QCOMPARE(r.Debit(), 135000LL); });
        if (asLogin)
            QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("RESET SESSION AUTHORIZATION"), true));
        if (!tearDown.isEmpty())
            QVERIFY(db->exec(fill(tearDown)));
        QCOMPARE(errorWindows, 0);
        QCOMPARE(everything(), before);
        if (problem.isEmpty()) {
            QVERIFY(opened);
            QCOMPARE(msgs.prompts, QStringList());
            QVERIFY(!scalar(QStringLiteral("SELECT has_sequence_privilege('%1', 'e_dorvik.s_takhlie_id_s_t_seq', 'SELECT')")
                                .arg(reader))
                         .toBool());
        } else {
            QVERIFY(!opened);
            QCOMPARE(msgs.prompts, QStringList{Msg_Reader(QStringLiteral("1، 2")) + fill(problem)});
        }
    }

    // Pieces read by a login that is not a superuser, whose password only
    // its link knows (not the environment's): the reading session logs in
    // as it, and the login may call the reading function its reading role
    // made; the login keeps the lock functions the program uses.
    void readByALogin()
    {
        const QString clerk = db->databaseName() + QStringLiteral("_clerk"), reader = clerk + QStringLiteral("_reader");
        const QString password = QUuid::createUuid().toString(QUuid::Id128);
        QVERIFY(password != qEnvironmentVariable("PGPASSWORD"));
        // its reading role made by the administrator, the edition's tables
        // given to both to read
        QVERIFY(db->exec(QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER PASSWORD '%3'; CREATE ROLE %2 NOLOGIN NOINHERIT; "
                                        "GRANT %2 TO %1; GRANT USAGE ON SCHEMA e_dorvik TO %1, %2; "
                                        "GRANT SELECT ON ALL TABLES IN SCHEMA e_dorvik TO %1; GRANT TEMP ON DATABASE %4 TO %2; "
                                        "DO $$ DECLARE t regclass; BEGIN FOR t IN SELECT c.oid FROM pg_class c "
                                        "WHERE c.relnamespace = 'e_dorvik'::regnamespace AND c.relkind = 'r' LOOP "
                                        "EXECUTE format('GRANT SELECT ON %s TO %2', t); END LOOP; END $$")
                             .arg(clerk, reader, password, db->databaseName())));
        QString error;
        QVERIFY2(Run_Rights_Script(db->databaseName(), clerk, &error), qPrintable(error));
        const DbConn link{QStringLiteral("clerk"), QStringLiteral("E_Dorvik")};
        const auto drop = qScopeGuard([&] {
            QSqlDatabase::removeDatabase(link.name);
            // (the reading session's end on the server drops what it made)
            QTRY_COMPARE(scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = '%1'").arg(clerk)).toInt(), 0);
            QVERIFY(db->exec(QStringLiteral("DROP OWNED BY %1, %2; DROP ROLE %1; DROP ROLE %2").arg(clerk, reader)));
        });
        {
            QSqlDatabase c = QSqlDatabase::cloneDatabase(QStringLiteral("Con_H"), link.name);
            c.setUserName(clerk);
            c.setPassword(password);
            QVERIFY2(c.open(), qPrintable(c.lastError().text()));
            QVERIFY(QSqlQuery(c).exec(QStringLiteral("SET search_path TO e_dorvik, public")));
        }
        DbConn conn = link;
        QString problem, json;
        QSqlError err;
        QVERIFY2(Stored_Sql::Prepare(conn, &problem), qPrintable(problem));
        QVERIFY2(Stored_Sql::Read(conn, QStringLiteral("SELECT Code_ST, session_user::text FROM S_Tahsildar ORDER BY 1"),
                                  {QStringLiteral("c"), QStringLiteral("u")}, &json, &err),
                 qPrintable(err.text()));
        QCOMPARE(json, QStringLiteral("[{\"c\":4,\"u\":\"%1\"},{\"c\":5,\"u\":\"%1\"},{\"c\":6,\"u\":\"%1\"}]").arg(clerk));
        conn.db().close();
    }

    // The hand-over reads the site's pieces in its own snapshot, the one it
    // archives in: an emptying another station commits while the hand-over
    // waits between its first look and the read of the pieces is neither
    // posted nor archived, and the next voucher posts and archives it once.
    void handOverInItsSnapshot()
    {
        // the piece reads the boxes, which nothing else of the hand-over does
        storePiece(1, Frm_S_Sanad::Builtin_Piece(1) + QStringLiteral(" INNER JOIN (SELECT Code_S AS Box FROM S_Dorvik) B ON B.Box = S_Takhlie.Code_S"));
        Other_Station other;
        for (int send = 0; send < 2; ++send) {
            Frm_S_Sanad f;
            twoDates(&f);
            QVERIFY2(review(f, [&](Frm_S_SSanad &r) {
                QCOMPARE(r.Debit(), send == 0 ? 155000LL : 25000LL);
                if (send > 0) {
                    r.S_Data();
                    return;
                }
                other = Commit_When_Waiting(*db, {Session_Of(Con_H)},
                                            {QStringLiteral("LOCK TABLE e_dorvik.s_dorvik IN ACCESS EXCLUSIVE MODE"),
                                             emptying(9, 5, 25000, QStringLiteral("1403/01/10"))},
                                            [&] { r.S_Data(); });
            }), qPrintable(msgs.prompts.join(QLatin1Char('\n'))));
            QVERIFY2(other.ok(), qPrintable(other.failure));
            QCOMPARE(msgs.prompts, (QStringList{Ask_Send, Msg_Sent}));
            msgs.clear();
            QCOMPARE(scalar(QStringLiteral("SELECT sum(Bed)::bigint || '/' || sum(Bes)::bigint FROM e_qv_03.sanad_lines")).toString(),
                     send == 0 ? QStringLiteral("155000/155000") : QStringLiteral("180000/180000"));
            QCOMPARE(states().join(' '), send == 0 ? QStringLiteral("1:3 2:3 3:3 4:3 5:3 6:0 7:3 8:1 9:1")
                                                   : QStringLiteral("1:3 2:3 3:3 4:3 5:3 6:0 7:3 8:1 9:3"));
        }
        QCOMPARE(calls(), 2);
        QCOMPARE(errorWindows, 0);
    }

    // A site's pieces are checked together, as the voucher runs them: two
    // that make sense only together (the box named in one, grouped by in
    // the other) give their voucher. Refused together, each is tried alone
    // to name the one at fault, in the server's words of what is wrong;
    // when each reads alone, all are named.
    void piecesTogether_data()
    {
        QTest::addColumn<QStringList>("pieces");   // "number:text"
        QTest::addColumn<int>("lines");            // 0: refused
        QTest::addColumn<QString>("message");
        const QString box = Frm_S_Sanad::Builtin_Piece(1).replace(QStringLiteral("NULL AS Mach"),
                                                                  QStringLiteral("S_Takhlie.Code_S AS Mach"));
        const QString byBox = Frm_S_Sanad::Builtin_Piece(2) + QStringLiteral(", S_Takhlie.Code_S");
        const QString refused = QStringLiteral("قطعه شماره %1 سند حسابداري (S_Costume_MSH) پذيرفته نشد: ");
        QTest::newRow("the box named and grouped by") << QStringList{"1:" + box, "2:" + byBox} << 7 << QString();
        QTest::newRow("the box named, not grouped by")
            << QStringList{"1:" + box} << 0
            << refused.arg(1)
                   + QStringLiteral("column \"s_takhlie.code_s\" must appear in the GROUP BY clause or be used in an aggregate "
                                    "function");
        QTest::newRow("each reads alone, not together")
            << QStringList{"1:" + Frm_S_Sanad::Builtin_Piece(1).replace(QStringLiteral("NULL AS Mach"),
                                                                        QStringLiteral("max(S_Takhlie.Code_S) AS Mach")),
                           "3:" + Frm_S_Sanad::Builtin_Piece(3).replace(QStringLiteral("NULL AS Mach"),
                                                                        QStringLiteral("'box'::text AS Mach"))}
            << 0 << refused.arg(QStringLiteral("1، 3")) + QStringLiteral("UNION types integer and text cannot be matched");
    }
    void piecesTogether()
    {
        QFETCH(QStringList, pieces);
        QFETCH(int, lines);
        QFETCH(QString, message);
        for (const QString &p : pieces)
            storePiece(p.section(QLatin1Char(':'), 0, 0).toInt(), p.section(QLatin1Char(':'), 1));
        Frm_S_Sanad f;
        twoDates(&f);
        const bool opened = review(f, [&](Frm_S_SSanad &r) {
            QCOMPARE(r.Grid()->model()->rowCount(), lines);
            QCOMPARE(r.Debit(), 155000LL);
            QCOMPARE(r.Difference(), 0LL);
        });
        QCOMPARE(opened, lines > 0);
        QCOMPARE(msgs.prompts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(errorWindows, 0);
    }

    // Pieces brought by a restored backup: the restored edition's tables are
    // given to the reading role again, a harmless piece gives its lines and
    // one that reads another database is refused.
    void restoredPieces()
    {
        storePiece(1, Debit_Piece(QStringLiteral("(SELECT string_agg(ID_S, ',') FROM e_sumtara.PUser)")));
        storePiece(2, Frm_S_Sanad::Builtin_Piece(2) + QStringLiteral(" HAVING SUM(S_Takhlie.Price) > 30000"));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("E_Dorvik.BAK"));
        const Backup_Outcome backup = Backup_Database(QStringLiteral("E_Dorvik"), file);
        QVERIFY2(backup.ok(), qPrintable(backup.detail));
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_costume_msh")));
        {
            Frm_S_Sanad f;
            twoDates(&f);
            QVERIFY(review(f, [&](Frm_S_SSanad &r) { QCOMPARE(r.Debit(), 155000LL); }));
        }
        Schema_Restore restore(QStringLiteral("E_Dorvik"), file);
        QVERIFY(restore.Prepare().ok());
        const Backup_Outcome o = restore.Apply();
        QVERIFY2(o.ok(), qPrintable(o.detail));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_costume_msh")).toInt(), 2);
        QString before = everything();
        {
            Frm_S_Sanad f;
            twoDates(&f);
            QVERIFY(!review(f, [](Frm_S_SSanad &) { QFAIL("the review window opened"); }));
            QCOMPARE(msgs.prompts.size(), 1);
            QVERIFY(msgs.prompts[0].startsWith(Msg_Piece(1)));
        }
        QCOMPARE(everything(), before);
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_costume_msh WHERE ID_SCM = 1")));
        before = everything();
        msgs.clear();
        {
            Frm_S_Sanad f;
            twoDates(&f);
            QVERIFY(review(f, [&](Frm_S_SSanad &r) {
                QCOMPARE(r.Debit(), 135000LL);
                QVERIFY(!gridText(r).contains(Secret));
            }));
        }
        QCOMPARE(msgs.prompts, QStringList());
        QCOMPARE(errorWindows, 0);
        QCOMPARE(everything(), before);
    }

    // Sent with a site's piece: the hand-over takes the lines the piece gives
    // in the send's own snapshot (also an emptying recorded while the
    // question was open), and the emptyings of the filter are archived. The
    // station's view left behind holds those lines, not the piece (which
    // would write when read outside a read-only transaction).
    void sitePieceSent()
    {
        storePiece(2, Frm_S_Sanad::Builtin_Piece(2)
                          + QStringLiteral(" HAVING SUM(S_Takhlie.Price) > 30000 AND CASE WHEN "
                                           "current_setting('transaction_read_only') = 'on' THEN true ELSE Mark_Setting() END"));
        Frm_S_Sanad f;
        twoDates(&f);
        recordWhileAsked(emptying(9, 5, 25000, QStringLiteral("1403/01/10")));
        QVERIFY(review(f, [&](Frm_S_SSanad &r) {
            QCOMPARE(r.Debit(), 135000LL);
            r.cmdSave_Click();
            QCOMPARE(msgs.prompts, (QStringList{Ask_Difference, Ask_Send, Msg_Sent}));
        }));
        QCOMPARE(errorWindows, 0);
        // collector 5 on the 10th now has 45000: its line passes the piece
        QCOMPARE(scalar(QStringLiteral("SELECT sum(Bed)::bigint || '/' || sum(Bes)::bigint FROM e_qv_03.sanad_lines")).toString(),
                 QStringLiteral("180000/180000"));
        QCOMPARE(states().join(' '), QStringLiteral("1:3 2:3 3:3 4:3 5:3 6:0 7:3 8:1 9:3"));
        QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT sum(Bed)::bigint FROM V_tmp_sanad12")).toLongLong(), 180000LL);
        QCOMPARE(scalar(QStringLiteral("SELECT SHarh_Sabt FROM e_dorvik.s_setting WHERE ID_SH = 100")).toString(), Sharh);
    }

    // Send: the year's two digits as they are, voucher number 0 and a text
    // with a quote reach the accounting database as values; its lines carry
    // known account ids; the emptyings sent, and only they, are archived in
    // the same transaction, also one recorded while the question was open.
    // A second send finds nothing.
    void send()
    {
        Frm_S_Sanad f;
        twoDates(&f);
        const QString text = QStringLiteral("تخليه 'ويژه'); DROP TABLE e_qv_03.hesab; --");
        recordWhileAsked(emptying(9, 4, 5000, QStringLiteral("1403/01/11")));
        QVERIFY(review(f, [&](Frm_S_SSanad &r) {
            r.Set_TxT_Text(2, text);
            r.cmdSave_Click();
            QCOMPARE(msgs.prompts, (QStringList{Ask_Send, Msg_Sent}));
            QCOMPARE(r.Grid()->model()->rowCount(), 0);
            QCOMPARE(total(r, "TxtBed"), QString());
            msgs.prompts.clear();
            r.cmdSave_Click();
            QCOMPARE(msgs.prompts, QStringList());
        }));
        QCOMPARE(errorWindows, 0);
        QCOMPARE(column(QStringLiteral("SELECT concat_ws('|', Code_S, Date_S, Sharh_S, ID_U, Source, Flag, Lines) FROM e_qv_03.sanad_calls")),
                 QStringList{QStringLiteral("0|1403/07/25|%1|100|50|1|6").arg(text)});
        QCOMPARE(column(QStringLiteral("SELECT concat_ws('|', ID_H, Bed::bigint, Bes::bigint, coalesce(ID_SFH::text, '-'), "
                                       "coalesce(ID_Pr::text, '-'), coalesce(ID_Hz::text, '-')) FROM e_qv_03.sanad_lines "
                                       "ORDER BY ID_H, Bed, Bes")),
                 (QStringList{"1|50000|0|10|-|-", "1|50000|0|10|-|-", "2|20000|0|-|-|-", "2|40000|0|-|-|-",
                              "3|0|70000|20|3|4", "3|0|90000|20|3|4"}));
        QCOMPARE(scalar(QStringLiteral("SELECT sum(Bed)::bigint || '/' || sum(Bes)::bigint FROM e_qv_03.sanad_lines")).toString(),
                 QStringLiteral("160000/160000"));
        QCOMPARE(states().join(' '), QStringLiteral("1:3 2:3 3:3 4:3 5:3 6:0 7:3 8:1 9:3"));
        QVERIFY(scalar(QStringLiteral("SELECT count(*) FROM e_qv_03.hesab")).toInt() == 3);
        // each box's figures kept right
        QCOMPARE(column(Box_Figures_Drift_Sql()), QStringList());
    }

    // Refused before anything is sent: a year whose accounting database is
    // missing ("00" is a year like any other), an empty year, number or text.
    void refused_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("no database of the year") << 0 << "94" << Msg_No_Database("94");
        QTest::newRow("year 00") << 0 << "00" << Msg_No_Database("00");
        QTest::newRow("empty year") << 0 << "" << Msg_Input_Empty;
        QTest::newRow("empty number") << 1 << "" << Msg_Input_Empty;
        QTest::newRow("empty text") << 2 << "" << Msg_Input_Empty;
    }
    void refused()
    {
        QFETCH(int, box);
        QFETCH(QString, value);
        QFETCH(QString, message);
        Frm_S_Sanad f;
        twoDates(&f);
        QVERIFY(review(f, [&](Frm_S_SSanad &r) {
            r.Set_TxT_Text(box, value);
            r.cmdSave_Click();
            QCOMPARE(Msg_Sentences(msgs.prompts), QStringList{message});
        }));
        QCOMPARE(calls(), 0);
        QCOMPARE(states().join(' '), QStringLiteral("1:1 2:1 3:1 4:1 5:1 6:0 7:3 8:1"));
    }

    // A hand-over that fails inside: a collector without accounting codes,
    // an accounting procedure that refuses. The error is reported; nothing
    // reaches the accounting database and nothing is archived.
    void failingHandOver_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("tearDown");
        QTest::newRow("refusing accounting procedure")
            << QStringLiteral("ALTER PROCEDURE e_qv_03.new_sanad(integer, varchar, varchar, integer, integer, integer) "
                              "RENAME TO new_sanad_kept;"
                              "CREATE PROCEDURE e_qv_03.new_sanad(a integer, b varchar, c varchar, d integer, e integer, g integer) "
                              "LANGUAGE plpgsql AS $$ BEGIN INSERT INTO e_qv_03.sanad_calls (Code_S) VALUES (a); "
                              "RAISE EXCEPTION 'the voucher number is taken'; END $$")
            << QStringLiteral("DROP PROCEDURE e_qv_03.new_sanad(integer, varchar, varchar, integer, integer, integer);"
                              "ALTER PROCEDURE e_qv_03.new_sanad_kept(integer, varchar, varchar, integer, integer, integer) "
                              "RENAME TO new_sanad");
    }
    void failingHandOver()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, tearDown);
        QVERIFY(db->exec(setUp));
        const QStringList before = states();
        Frm_S_Sanad f;
        twoDates(&f);
        QVERIFY(review(f, [&](Frm_S_SSanad &r) {
            r.cmdSave_Click();
            QVERIFY(!msgs.prompts.contains(Msg_Sent));
            QVERIFY(r.Grid()->model()->rowCount() > 0);
        }));
        if (!tearDown.isEmpty())
            QVERIFY(db->exec(tearDown));
        QCOMPARE(errorWindows, 1);
        QCOMPARE(calls(), 0);
        QCOMPARE(states(), before);
        // the session's connection is usable again, outside any transaction
        QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT count(*) FROM S_Takhlie")).toInt(), int(before.size()));
    }

    // A send that would lose a line on the way is refused before anything
    // is written, naming what is at fault: a collector whose account the
    // year's accounting database lacks, or who has none; an emptying whose
    // settings row is missing. Mended, the send posts and archives exactly
    // what its lines hold.
    void droppedLineRefused_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("mend");
        QTest::addColumn<QString>("posted");
        QTest::newRow("account missing in the accounting database")
            << QStringLiteral("INSERT INTO e_dorvik.s_tahsildar (Code_ST, Name_ST, BGN, Code_H, Code_SF) VALUES (7, 'تازه', 1, '1009', '5');")
                   + emptying(10, 7, 8000, QStringLiteral("1403/01/10"))
            << QStringLiteral("تحصيلدار 7 - تازه: كد حساب 1009")
            << QStringLiteral("INSERT INTO e_qv_03.hesab VALUES (9, '1009')") << "163000/163000";
        QTest::newRow("collector without an account")
            << emptying(10, 6, 1000, QStringLiteral("1403/01/10"))
            << QStringLiteral("تحصيلدار 6 - بي حساب: بدون كد حساب")
            << QStringLiteral("UPDATE e_dorvik.s_tahsildar SET Code_H = '1002' WHERE Code_ST = 6") << "156000/156000";
        QTest::newRow("emptying without a settings row")
            << emptying(10, 4, 9000, QStringLiteral("1403/01/11")) + QStringLiteral(";UPDATE e_dorvik.s_takhlie SET ID_SH = 101 WHERE ID_S_T = 10")
            << QStringLiteral("1 تخليه بدون رديف تنظيمات (كد تنظيمات 101)")
            << QStringLiteral("UPDATE e_dorvik.s_takhlie SET ID_SH = 100 WHERE ID_S_T = 10") << "164000/164000";
    }
    void droppedLineRefused()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, named);
        QFETCH(QString, mend);
        QFETCH(QString, posted);
        QVERIFY(db->exec(setUp));
        const QStringList before = states();
        Frm_S_Sanad f;
        twoDates(&f);
        QVERIFY(review(f, [&](Frm_S_SSanad &r) {
            r.cmdSave_Click();
            QCOMPARE(msgs.prompts, (QStringList{Ask_Send, Msg_Not_Sent + QLatin1Char('\n') + named}));
            QCOMPARE(calls(), 0);
            QCOMPARE(states(), before);
            QVERIFY(db->exec(mend));
            msgs.clear();
            r.cmdSave_Click();
            QCOMPARE(msgs.prompts.last(), Msg_Sent);
        }));
        QCOMPARE(errorWindows, 0);
        QCOMPARE(scalar(QStringLiteral("SELECT sum(Bed)::bigint || '/' || sum(Bes)::bigint FROM e_qv_03.sanad_lines")).toString(),
                 posted);
        QCOMPARE(states().join(' '), QStringLiteral("1:3 2:3 3:3 4:3 5:3 6:0 7:3 8:1 10:3"));
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE ID_S_T = 10;"
                                        "DELETE FROM e_dorvik.s_tahsildar WHERE Code_ST = 7;"
                                        // (the last send's lines still name the account)
                                        "DELETE FROM e_qv_03.tmp_sd WHERE ID_H = 9;"
                                        "DELETE FROM e_qv_03.hesab WHERE ID_H = 9;"
                                        "UPDATE e_dorvik.s_tahsildar SET Code_H = NULL WHERE Code_ST = 6")));
    }

    // The server session ended in the middle of the send: while the
    // accounting database records the voucher, or while the emptyings are
    // archived. Nothing is posted or archived, the user is told once; the
    // window reads its lines again on a new link, and sends from there.
    void sessionEndedMidSend_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::newRow("recording the voucher") << QStringLiteral("LOCK TABLE e_qv_03.sanad_calls IN ACCESS EXCLUSIVE MODE");
        QTest::newRow("archiving") << QStringLiteral("SELECT 1 FROM e_dorvik.s_takhlie WHERE ID_S_T = 3 FOR UPDATE");
    }
    void sessionEndedMidSend()
    {
        QFETCH(QString, lock);
        const QStringList before = states();
        Frm_S_Sanad f;
        twoDates(&f);
        QVERIFY(review(f, [&](Frm_S_SSanad &r) {
            QVERIFY(End_Session_When_Waiting(*db, Session_Of(Con_H), lock, [&] { r.cmdSave_Click(); }));
            QVERIFY(!msgs.prompts.contains(Msg_Sent));
            QCOMPARE(r.Debit(), 155000LL);
            QCOMPARE(errorWindows, 1);
            QVERIFY(errorTexts.value(0).startsWith(QStringLiteral("Connection failure")));
            QCOMPARE(calls(), 0);
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_qv_03.sanad_lines")).toInt(), 0);
            QCOMPARE(states(), before);
            msgs.clear();
            r.cmdSave_Click();
            QCOMPARE(msgs.prompts, (QStringList{Ask_Send, Msg_Sent}));
        }));
        QCOMPARE(errorWindows, 1);
        QCOMPARE(calls(), 1);
        QCOMPARE(states().join(' '), QStringLiteral("1:3 2:3 3:3 4:3 5:3 6:0 7:3 8:1"));
    }

    // The archive button waits when an emptying behind the lines changed
    // after they were shown (a pending turn collected meanwhile).
    void archiveWaitsForChanges()
    {
        Frm_S_Sanad f;
        twoDates(&f);
        QVERIFY(review(f, [&](Frm_S_SSanad &r) {
            Hooks::MsgBox = [&](const QString &p, long, const QString &) {
                msgs.prompts << p;
                db->exec(QStringLiteral("UPDATE e_dorvik.s_takhlie SET BGN = 1, Price = 7000, Date_T = '1403/01/10' WHERE ID_S_T = 6"));
                return 6;
            };
            r.cmdBGN_Click();
            QCOMPARE(msgs.prompts.last(), Msg_Changed);
            QCOMPARE(r.Debit(), 162000LL);
        }));
        QCOMPARE(states().join(' '), QStringLiteral("1:1 2:1 3:1 4:1 5:1 6:1 7:3 8:1"));
    }

    // The archive button without a send: the emptyings of the lines shown,
    // not one recorded while the question was open; No archives nothing.
    void archiveButton()
    {
        Frm_S_Sanad f;
        twoDates(&f);
        QVERIFY(review(f, [&](Frm_S_SSanad &r) {
            msgs.answer = 7;
            r.cmdBGN_Click();
            QCOMPARE(msgs.prompts.size(), 1);
            QCOMPARE(states().join(' '), QStringLiteral("1:1 2:1 3:1 4:1 5:1 6:0 7:3 8:1"));
            Hooks::MsgBox = [&](const QString &, long, const QString &) {
                db->exec(emptying(11, 5, 3000, QStringLiteral("1403/01/10")));
                return 6;
            };
            r.cmdBGN_Click();
            // the one recorded meanwhile is now on show
            QCOMPARE(r.Debit(), 3000LL);
        }));
        QCOMPARE(states().join(' '), QStringLiteral("1:3 2:3 3:3 4:3 5:3 6:0 7:3 8:1 11:1"));
        QCOMPARE(calls(), 0);
    }

    // Two stations sending the same year at once: the second waits until
    // the first has posted and archived, then reads the emptyings anew and
    // posts only what is left; with nothing left it posts nothing and says
    // nothing of success.
    void twoStations_data()
    {
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QStringList>("prompts");
        QTest::addColumn<QString>("posted");
        QTest::newRow("part taken") << "1, 2" << QStringList{Ask_Send, Msg_Sent} << "85000/85000";
        QTest::newRow("all taken") << "1, 2, 3, 4, 5" << QStringList{Ask_Send} << QString();
    }
    void twoStations()
    {
        QFETCH(QString, taken);
        QFETCH(QStringList, prompts);
        QFETCH(QString, posted);
        const int mySession = Session_Of(Con_H);
        std::atomic<int> stage{0};
        bool waited = false;
        QString failure;
        std::thread other([&] {
            {
                QSqlDatabase c = QSqlDatabase::cloneDatabase(QStringLiteral("Con_H"), QStringLiteral("station7"));
                QSqlQuery q(c.open() ? c : QSqlDatabase());
                const QStringList steps{QStringLiteral("SET search_path TO e_dorvik, public"),
                                        QStringLiteral("SELECT pg_advisory_lock(hashtext('send_sanad e_qv_03'))"),
                                        QStringLiteral("BEGIN"),
                                        QStringLiteral("UPDATE S_Takhlie SET BGN = 3 WHERE ID_S_T IN (%1)").arg(taken)};
                for (const QString &s : steps)
                    if (!q.exec(s))
                        failure += s + QLatin1Char(' ') + q.lastError().text();
                stage = 1;
                // this station has posted; the other is about to send
                while (stage != 2)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                waited = Wait_Until_Waiting(q, mySession);
                if (!q.exec(QStringLiteral("COMMIT")) || !q.exec(QStringLiteral("SELECT pg_advisory_unlock_all()")))
                    failure += q.lastError().text();
                c.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("station7"));
        });
        while (stage == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Hooks::MsgBox = [&](const QString &p, long, const QString &) {
            msgs.prompts << p;
            if (p == Ask_Send)
                stage = 2;
            return 6;
        };
        Frm_S_Sanad f;
        twoDates(&f);
        qint64 shown = 0;
        const bool opened = review(f, [&](Frm_S_SSanad &r) {
            shown = r.Debit();
            r.cmdSave_Click();
        });
        stage = 2;
        other.join();
        QVERIFY(waited); // the send waited for this station's hand-over
        QVERIFY(opened);
        QCOMPARE(shown, 155000LL);   // read before the other station's commit
        QCOMPARE(failure, QString());
        QCOMPARE(errorWindows, 0);
        QCOMPARE(msgs.prompts, prompts);
        QCOMPARE(scalar(QStringLiteral("SELECT sum(Bed)::bigint || '/' || sum(Bes)::bigint FROM e_qv_03.sanad_lines")).toString(),
                 posted);
        QCOMPARE(calls(), posted.isEmpty() ? 0 : 1);
        QCOMPARE(states().join(' '), QStringLiteral("1:3 2:3 3:3 4:3 5:3 6:0 7:3 8:1"));
    }
};

QTEST_MAIN(TestVoucher)
#include "tst_voucher.moc"
