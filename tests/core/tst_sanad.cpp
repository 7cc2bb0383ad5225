// The voucher hand-over into a small accounting database of the year 93:
// which lines arrive with which ids, how the accounting procedure is called,
// texts with quotes, names that cannot be trusted, and two stations at once.
#include "core/upgrade.h"
#include "support/schemafixture.h"

class TestSanad : public QObject
{
    Q_OBJECT
    SchemaFixture f;

    // This station's voucher view, as the voucher form builds it.
    void stationView(DbConn &c, int station, const QString &rows)
    {
        QVERIFY(MDL_Command_Recordset(c, QStringLiteral(
            "CREATE OR REPLACE TEMP VIEW v_tmp_sanad%1 AS SELECT * FROM (VALUES %2) AS v(Code_H, Sharh, Bed, Bes, Code_SF, "
            "Code_Pr, Code_Hz, Source, Mach, ID_SA, Radif)").arg(station).arg(rows), true));
    }
    // A station given as text: what the procedure does with a text that is
    // not a station number.
    static QString handOver(const QString &station, const QString &year, int number, const QString &date, const QString &text)
    {
        return QStringLiteral("CALL Send_Sanad(%1, %2, %3, %4, %5, %6, 50)")
            .arg(Sql_Text(station), Sql_Text(year), Sql_Num(number), Sql_Text(date), Sql_Text(text), Sql_Num(100));
    }
    int calls() { return f.scalar(QStringLiteral("SELECT count(*) FROM e_qv_93.sanad_calls")).toInt(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(f.startDb({.answer = 6, .userLog = true, .upgrade = true, .accounting = true}));
        QVERIFY(f.db->exec(QStringLiteral(
            "INSERT INTO e_qv_93.hesab VALUES (1, '1001'), (2, '2002');"
            "INSERT INTO e_qv_93.h_sarfasl_h VALUES (10), (30);"
            // a heading held twice for one account: the first id is taken
            "INSERT INTO e_qv_93.h_sarfasl_hesab VALUES (30, '5', '1001'), (10, '5', '1001');"
            "INSERT INTO e_qv_93.h_project VALUES (3, 7);"
            "INSERT INTO e_qv_93.h_hazine VALUES (4, 8);")));
    }
    void cleanupTestCase() { f.finishDb(); }
    void init() { f.clearLogs(); }

    void linesAreHandedOver()
    {
        stationView(Con_H, 12, QStringLiteral(
            "('1001', 'تخليه ''الف''', 150000::numeric, 0::numeric, '5', 7, 8, 50, 0, NULL::int, 0),"
            "('2002', 'بستانكار', 0, 150000, '9', 99, NULL, 50, 0, NULL, 0),"
            "('9999', 'حساب ناشناخته', 10, 0, '5', 7, 8, 50, 0, NULL, 0)"));
        const QString text = QStringLiteral("سند تخليه's \"صندوق\" -- ; DROP TABLE x");
        QVERIFY(MDL_Command_Recordset(Con_H, Upgrade::Send_Sanad_Statement(12, QStringLiteral("93"), 501, QStringLiteral("1393/10/12"), text, 100), true));
        QCOMPARE(f.log(), QString());
        QCOMPARE(f.column(QStringLiteral("SELECT concat_ws('|', Code_S, Date_S, ID_U, Source, Flag, Lines) FROM e_qv_93.sanad_calls")),
                 QStringList{QStringLiteral("501|1393/10/12|100|50|1|2")});
        QCOMPARE(f.scalar(QStringLiteral("SELECT Sharh_S FROM e_qv_93.sanad_calls")).toString(), text);
        // The unknown account stays behind; missing heading, project and cost centre are null.
        QCOMPARE(f.column(QStringLiteral("SELECT concat_ws('|', ID_H, Sharh, Bed::int, Bes::int, coalesce(ID_SFH::text, '-'), "
                                         "coalesce(ID_Pr::text, '-'), coalesce(ID_Hz::text, '-'), Source) FROM e_qv_93.sanad_lines ORDER BY ID_H")),
                 (QStringList{QStringLiteral("1|تخليه 'الف'|150000|0|10|3|4|50"), QStringLiteral("2|بستانكار|0|150000|-|-|-|50")}));
        // The station's own table keeps every line with its codes.
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM e_qv_93.tmp_ssanad12")).toInt(), 3);
        QCOMPARE(f.column(QStringLiteral("SELECT conname FROM pg_constraint WHERE conrelid = 'e_qv_93.tmp_sd'::regclass ORDER BY 1")),
                 (QStringList{"fk_ssanad_h_hazine12", "fk_ssanad_h_project12", "fk_ssanad_h_sarfasl_h12", "fk_ssanad_hesab12"}));
    }

    // A view without lines hands nothing over: the accounting procedure is
    // not called and the year's shared table is left as it was.
    void emptyViewHandsNothingOver()
    {
        const int before = calls();
        stationView(Con_H, 15, QStringLiteral("('1001', 'x', 1::numeric, 0::numeric, '5', 7, 8, 50, 0, NULL::int, 0)"));
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral("CREATE OR REPLACE TEMP VIEW v_tmp_sanad14 AS "
                                                            "SELECT * FROM v_tmp_sanad15 WHERE false"), true));
        const QString shared = f.column(QStringLiteral("SELECT Sharh FROM e_qv_93.tmp_sd ORDER BY 1")).join('|');
        QVERIFY(MDL_Command_Recordset(Con_H, handOver(QStringLiteral("14"), QStringLiteral("93"), 504, QStringLiteral("1393/10/12"), QStringLiteral("x")), true));
        QCOMPARE(calls(), before);
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM e_qv_93.tmp_ssanad14")).toInt(), 0);
        QCOMPARE(f.column(QStringLiteral("SELECT Sharh FROM e_qv_93.tmp_sd ORDER BY 1")).join('|'), shared);
    }

    void untrustedNamesAreRefused_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("message"); // a Persian message, or empty for the error window
        QTest::newRow("station too long") << "123456" << "93" << QString();
        QTest::newRow("station with more") << "12; DROP TABLE e_qv_93.hesab" << "93" << QString();
        QTest::newRow("station with zeros") << "012" << "93" << QString();
        QTest::newRow("year with more") << "12" << "93 x" << QString();
        QTest::newRow("no accounting database") << "12" << "94"
                                                << QStringLiteral("بانك اطلاعاتي پيدا نشد، لطفا بانك اطلاعاتي را چك نمائيد");
    }
    void untrustedNamesAreRefused()
    {
        QFETCH(QString, station);
        QFETCH(QString, year);
        QFETCH(QString, message);
        const int before = calls();
        QVERIFY(!MDL_Command_Recordset(Con_H, handOver(station, year, 502, QStringLiteral("1393/10/12"), QStringLiteral("x")), true));
        QCOMPARE(calls(), before);
        QVERIFY(f.exists(QStringLiteral("e_qv_93.hesab")));
        QVERIFY(!f.log().isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(f.errorWindows, 1);
        } else {
            QCOMPARE(f.msgs.prompts, QStringList{message});
            QCOMPARE(f.errorWindows, 0);
        }
    }

    void missingStationViewIsReported()
    {
        const int before = calls();
        QVERIFY(!MDL_Command_Recordset(Con_H, handOver(QStringLiteral("77"), QStringLiteral("93"), 503, QStringLiteral("1393/10/12"), QStringLiteral("x")), true));
        QCOMPARE(calls(), before);
        QCOMPARE(f.errorWindows, 1);
        QVERIFY(f.log().contains(QStringLiteral("v_tmp_sanad77")));
    }

    // Station numbers run to five digits: station 4567 reads its view
    // V_tmp_sanad4567 and stages into Tmp_SSanad4567; the call leaves the
    // number of lines staged and passed on for its transaction.
    void fiveDigitStation()
    {
        stationView(Con_H, 4567, QStringLiteral("('1001', 'ايستگاه 4567', 9::numeric, 0::numeric, '5', 7, 8, 50, 0, NULL::int, 0),"
                                                "('9999', 'ناشناخته', 1, 0, '5', 7, 8, 50, 0, NULL, 0)"));
        Transaction_Guard t(Con_H);
        QVERIFY(MDL_Command_Recordset(Con_H, handOver(QStringLiteral("4567"), QStringLiteral("93"), 505, QStringLiteral("1393/10/12"), QStringLiteral("x")), true));
        QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT current_setting('charitybox.sanad_lines', true)")).toString(),
                 QStringLiteral("2/1"));
        QVERIFY(t.Commit());
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM e_qv_93.tmp_ssanad4567")).toInt(), 2);
        QCOMPARE(f.scalar(QStringLiteral("SELECT Sharh FROM e_qv_93.sanad_lines L JOIN e_qv_93.sanad_calls C ON C.Call_No = L.Call_No "
                                         "WHERE C.Code_S = 505")).toString(), QStringLiteral("ايستگاه 4567"));
    }

    // The view is read where nothing can be written: a view whose lines
    // would write makes the hand-over fail as a whole.
    void viewCannotWrite()
    {
        const int before = calls();
        QVERIFY(f.db->exec(QStringLiteral(
            "CREATE FUNCTION e_dorvik.tst_writes() RETURNS text LANGUAGE plpgsql VOLATILE AS "
            "$$ BEGIN UPDATE e_qv_93.hesab SET Code_H = 'x' WHERE ID_H = 2; RETURN 'x'; END $$")));
        QVERIFY(MDL_Command_Recordset(Con_H, QStringLiteral(
            "CREATE OR REPLACE TEMP VIEW v_tmp_sanad16 AS SELECT '1001'::text AS Code_H, e_dorvik.tst_writes() AS Sharh, "
            "1::numeric AS Bed, 0::numeric AS Bes, '5'::text AS Code_SF, 7 AS Code_Pr, 8 AS Code_Hz, 50 AS Source, "
            "0 AS Mach, NULL::int AS ID_SA, 0 AS Radif"), true));
        QVERIFY(!MDL_Command_Recordset(Con_H, handOver(QStringLiteral("16"), QStringLiteral("93"), 506, QStringLiteral("1393/10/12"), QStringLiteral("x")), true));
        QCOMPARE(f.errorWindows, 1);
        QVERIFY(f.log().contains(QStringLiteral("read-only")));
        QCOMPARE(calls(), before);
        QCOMPARE(f.scalar(QStringLiteral("SELECT Code_H FROM e_qv_93.hesab WHERE ID_H = 2")).toString(), QStringLiteral("2002"));
    }

    void stationsDoNotMix()
    {
        // A second workstation with its own connection and view.
        QSqlDatabase other = QSqlDatabase::cloneDatabase(Con_H.db(), QStringLiteral("station13"));
        QVERIFY(other.open());
        {
            QSqlQuery q(other);
            QVERIFY(q.exec(QStringLiteral("SET search_path TO e_dorvik, public")));
            QVERIFY(q.exec(QStringLiteral("CREATE TEMP VIEW v_tmp_sanad13 AS SELECT * FROM (VALUES ('2002', 'ايستگاه 13', "
                                          "5::numeric, 0::numeric, '5', 7, 8, 50, 0, NULL::int, 0)) AS v(Code_H, Sharh, Bed, Bes, "
                                          "Code_SF, Code_Pr, Code_Hz, Source, Mach, ID_SA, Radif)")));
            // While one hand-over is under way, the year's shared table is taken.
            QVERIFY(q.exec(QStringLiteral("BEGIN")));
            QVERIFY2(q.exec(handOver(QStringLiteral("13"), QStringLiteral("93"), 601, QStringLiteral("1393/11/01"), QStringLiteral("a"))),
                     qPrintable(q.lastError().text()));
            QSqlQuery probe(f.db->admin());
            QVERIFY(probe.exec(QStringLiteral("SELECT pg_try_advisory_xact_lock(hashtext('send_sanad e_qv_93'))")) && probe.next());
            QCOMPARE(probe.value(0).toBool(), false);
            QVERIFY(q.exec(QStringLiteral("COMMIT")));
        }
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("station13"));
        stationView(Con_H, 12, QStringLiteral("('1001', 'ايستگاه 12', 7::numeric, 0::numeric, '5', 7, 8, 50, 0, NULL::int, 0)"));
        QVERIFY(MDL_Command_Recordset(Con_H, handOver(QStringLiteral("12"), QStringLiteral("93"), 602, QStringLiteral("1393/11/01"), QStringLiteral("b")), true));
        QCOMPARE(f.column(QStringLiteral("SELECT C.Code_S || ':' || L.Sharh FROM e_qv_93.sanad_calls C JOIN e_qv_93.sanad_lines L "
                                         "ON L.Call_No = C.Call_No WHERE C.Code_S IN (601, 602) ORDER BY 1")),
                 (QStringList{QStringLiteral("601:ايستگاه 13"), QStringLiteral("602:ايستگاه 12")}));
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM e_qv_93.tmp_ssanad13")).toInt(), 1);
    }
};

QTEST_MAIN(TestSanad)
#include "tst_sanad.moc"
