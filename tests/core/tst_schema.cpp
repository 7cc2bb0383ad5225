// The delivered schemas and the server routines after a full upgrade:
// the administrator row, the payment identifier, month names, salutations,
// addresses, due dates, earlier emptyings, dropping objects and the keys
// that follow a box's new code.
#include "core/paymentid.h"
#include "core/upgrade.h"
#include "support/schemafixture.h"

// Each slot runs against one database that initTestCase starts, upgrades and seeds. Later slots
// depend on those rows: region 1, the street, box type and kind 1, and collector code 1. Con_H
// reaches the edition schema and Con the main one, as dropLeavesOtherKindsAndSchemas checks.
class TestSchema : public QObject
{
    Q_OBJECT
    SchemaFixture f;
    // The ID_AKx of the single street seeded in initTestCase. The address tests use street + 1000
    // as an identifier for which no street was seeded.
    int street = 0;

    // Goes through the fixture's own connection, whose search path initTestCase points at e_dorvik
    // first, so edition views and functions can be named unqualified.
    QVariant edition(const QString &sql) { return f.scalar(sql); }
    // Evaluates one SQL expression on the edition connection and returns its first column. A
    // failed statement or an empty result gives the text "<failed>" rather than a null QVariant,
    // so a broken call can never pass a check that expects SQL NULL.
    QVariant call(const QString &expr)
    {
        QSqlQuery q(Con_H.db());
        if (!q.exec(QStringLiteral("SELECT ") + expr) || !q.next()) {
            qWarning() << expr << q.lastError().text();
            return QStringLiteral("<failed>");
        }
        return q.value(0);
    }
    // Runs a statement through the program's own command routine on the given connection and
    // reports whether it succeeded, so the drop and update checks take the same path the program
    // does.
    bool exec(DbConn &c, const QString &sql) { return MDL_Command_Recordset(c, sql, true); }

private Q_SLOTS:
    // Seeds just enough reference rows for addresses and boxes: region 1, street 1 in that region,
    // route 1, box type and kind 1, and collector code 1.
    void initTestCase()
    {
        // The upgrade runs as part of start-up, so every slot sees the upgraded schemas and server
        // routines.
        QVERIFY(f.startDb({.answer = 6, .userLog = true, .upgrade = true}));
        // Start-up and the upgrade must leave the fixture's log empty; any line in it fails the
        // whole run.
        QCOMPARE(f.log(), QString());
        // The test's own connection reads the edition database's names unqualified.
        QVERIFY(f.db->exec(QStringLiteral("SET search_path TO e_dorvik, public")));
        // Type and kind row 1 are upserted because the upgrade may already have delivered them,
        // and a plain insert would then fail on the key. The other tables are expected to be empty
        // here.
        QVERIFY(f.db->exec(QStringLiteral(
            "INSERT INTO AD_Mantaghe VALUES (1, 'مركز');"
            "INSERT INTO AD_Koche (ID_AK, Name_AK, ID_AM) VALUES (1, 'آزادي', 1);"
            "INSERT INTO S_Mantaghe VALUES (1, 'مسير يك');"
            "INSERT INTO S_Noe VALUES (1, 'فلزي') ON CONFLICT (ID_S_N) DO UPDATE SET Name_S_N = EXCLUDED.Name_S_N;"
            "INSERT INTO S_Noe_M VALUES (1, 'منزل') ON CONFLICT (ID_S_NM) DO UPDATE SET Name_S_NM = EXCLUDED.Name_S_NM;"
            "INSERT INTO S_Tahsildar (Code_ST, Name_ST) VALUES (1, 'تحصيلدار');")));
        // The street insert gives ID_AK but not ID_AKx, which the routines key on, so ID_AKx is
        // read back. With a single street the scalar is unambiguous.
        street = f.scalar(QStringLiteral("SELECT ID_AKx FROM e_dorvik.ad_koche")).toInt();
    }
    void cleanupTestCase() { f.finishDb(); }
    void init() { f.clearLogs(); }

    // After the upgrade, the main schema must hold exactly one user, and that user has no password
    // stored (ID_S is null). The settings check joins its columns with ||, so "100::" also proves
    // that SX1 and STMX1 are empty strings and not NULL: a NULL would make the whole value NULL.
    void administratorIsDelivered()
    {
        QCOMPARE(f.column(QStringLiteral("SELECT ID_U || ':' || Code_U || ':' || Name_U || ':' || User_Noe_BG || ':' || SLW || ':' || BGN "
                                         "FROM e_sumtara.puser")),
                 QStringList{QStringLiteral("1:100:مدير:2:1111111111:1")});
        QVERIFY(f.scalar(QStringLiteral("SELECT ID_S IS NULL FROM e_sumtara.puser")).toBool());
        const QString rights = f.scalar(QStringLiteral("SELECT EN_S FROM e_sumtara.puser")).toString();
        // The rights column is 250 characters wide. The granted groups fill its start and blanks
        // pad the rest, hence the trimmed comparison.
        QCOMPARE(rights.size(), 250);
        // Each right is a three-digit group; the groups are concatenated with no separators.
        QCOMPARE(rights.trimmed(), QStringLiteral("001002003004005006010011020021022030050051090099100101102103104200201202203204205"));
        // The settings row 100 is there for the edition's globals.
        QCOMPARE(f.column(QStringLiteral("SELECT TOP_Select || ':' || SX1 || ':' || STMX1 FROM e_dorvik.s_setting WHERE ID_SH = 100")),
                 QStringList{QStringLiteral("100::")});
    }

    // Each args string is pasted verbatim into PaymentId_Meli(...), so it carries SQL literals
    // with their quotes. The rows fix three rules: a numeric box code reads like its text, leading
    // blanks are ignored, and zero or empty codes give 0. When the first code is empty, the second
    // code appears in the result (108877665526 holds 88776655). When the first code is filled, as
    // in the eleven-digit mobile row, the second is left out.
    void paymentId_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("id");
        QTest::newRow("box 123") << "17,'123','0'" << "1712383";
        QTest::newRow("box code as a number") << "17,123,0" << "1712383";
        QTest::newRow("leading blanks") << "17,'  123','0'" << "1712383";
        QTest::newRow("zero codes") << "17,'0','0'" << "0";
        QTest::newRow("empty codes") << "17,'',''" << "0";
        // A NULL first code gives 0 even though the second code is filled, unlike an empty first
        // code.
        QTest::newRow("null code") << "17,NULL,'5'" << "0";
        QTest::newRow("mobile of 11 digits") << "10,'09121234567','88776655'" << "100912123456784";
        QTest::newRow("empty mobile takes the phone") << "10,'','88776655'" << "108877665526";
        QTest::newRow("no kind") << "0,'5','0'" << "540";
        QTest::newRow("check below 10") << "0,'1','0'" << "108";
        QTest::newRow("zero sum") << "0,'000','0'" << "0";
        // A code longer than fifteen digits still gives an identifier rather than an error.
        QTest::newRow("cut to 15") << "10,'1234567890123456789',''" << "10123456789012396";
    }
    void paymentId()
    {
        QFETCH(QString, args);
        QFETCH(QString, id);
        // The ::text cast makes the comparison independent of the numeric type the function
        // returns; identifiers of fifteen or more digits do not fit an int.
        QCOMPARE(call(QStringLiteral("PaymentId_Meli(%1)::text").arg(args)).toString(), id);
    }

    // A code containing letters makes the call fail rather than return 0. 22P02 is PostgreSQL's
    // SQLSTATE for text that cannot be read as the target type.
    void paymentIdRefusesLetters()
    {
        QSqlQuery q(Con_H.db());
        QVERIFY(!q.exec(QStringLiteral("SELECT PaymentId_Meli(17, '12a', '0')")));
        QCOMPARE(q.lastError().nativeErrorCode(), QStringLiteral("22P02"));
    }

    // Get_Mah gives the month's name followed by the year. Months outside 1 to 12, an empty date
    // and a NULL date all come back as an empty string, not NULL.
    void monthNames_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("month 1") << "'1390/01/05'" << QStringLiteral("فروردين1390");
        QTest::newRow("month 12") << "'1392/12/29'" << QStringLiteral("اسفند1392");
        QTest::newRow("month 13") << "'1390/13/01'" << QString();
        QTest::newRow("month 0") << "'1390/00/01'" << QString();
        QTest::newRow("empty") << "''" << QString();
        QTest::newRow("null") << "NULL" << QString();
    }
    void monthNames()
    {
        QFETCH(QString, date);
        QFETCH(QString, text);
        const QVariant v = call(QStringLiteral("Get_Mah(%1)").arg(date));
        // Checked before the text, so that a NULL, which also converts to an empty string, cannot
        // pass the rows that expect an empty name.
        QVERIFY(!v.isNull());
        QCOMPARE(v.toString(), text);
    }

    // An invalid QVariant in the text column means Jens must return SQL NULL; only 1, 2 and 3 have
    // a salutation.
    void salutations_data()
    {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QVariant>("text");
        QTest::newRow("1") << "1" << QVariant(QStringLiteral("سركار خانم"));
        QTest::newRow("2") << "2" << QVariant(QStringLiteral("جناب آقاي"));
        QTest::newRow("3") << "3" << QVariant(QStringLiteral("مديريت محترم"));
        QTest::newRow("0") << "0" << QVariant();
        QTest::newRow("4") << "4" << QVariant();
        QTest::newRow("null") << "NULL" << QVariant();
    }
    void salutations()
    {
        QFETCH(QString, sex);
        QFETCH(QVariant, text);
        const QVariant v = call(QStringLiteral("Jens(%1)").arg(sex));
        // Nullness is compared first because a NULL and an empty string convert to the same
        // QString.
        QCOMPARE(v.isNull(), !text.isValid());
        if (text.isValid())
            QCOMPARE(v.toString(), text.toString());
    }

    // The expected text is built in steps: the region and street names joined by " - "; then " - "
    // and the rest, when the rest is not empty; then the plate word and the house number, when
    // that is not empty. A NULL rest or house number gives NULL, as an unknown street does, rather
    // than dropping that part.
    void addresses_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("plate");
        QTest::addColumn<QVariant>("text");
        QTest::newRow("street only") << true << "''" << "''" << QVariant(QStringLiteral("مركز - آزادي"));
        QTest::newRow("with rest") << true << "'كوچه 5'" << "''" << QVariant(QStringLiteral("مركز - آزادي - كوچه 5"));
        QTest::newRow("with house number") << true << "''" << "'12'" << QVariant(QStringLiteral("مركز - آزادي پلاك 12"));
        QTest::newRow("both") << true << "'كوچه 5'" << "'12'" << QVariant(QStringLiteral("مركز - آزادي - كوچه 5 پلاك 12"));
        QTest::newRow("unknown street") << false << "'x'" << "'1'" << QVariant();
        QTest::newRow("null rest") << true << "NULL" << "'1'" << QVariant();
        QTest::newRow("null house number") << true << "'x'" << "NULL" << QVariant();
    }
    void addresses()
    {
        QFETCH(bool, known);
        QFETCH(QString, rest);
        QFETCH(QString, plate);
        QFETCH(QVariant, text);
        // The first arg puts the street id into %1. The two-argument arg then fills %2 and %3 with
        // the SQL literals in one pass.
        const QVariant v = call(QStringLiteral("Get_Add(%1, %2, %3)").arg(known ? street : street + 1000).arg(rest, plate));
        QCOMPARE(v.isNull(), !text.isValid());
        if (text.isValid())
            QCOMPARE(v.toString(), text.toString());
        // the same text from the street's and region's names, as the lists join them
        const QVariant parts = call(QStringLiteral("Add_Text((SELECT M.Name_AM FROM AD_Koche K JOIN AD_Mantaghe M ON M.ID_AM = K.ID_AM "
                                                   "WHERE K.ID_AKx = %1), (SELECT Name_AK FROM AD_Koche WHERE ID_AKx = %1), %2, %3)")
                                        .arg(known ? street : street + 1000).arg(rest, plate));
        // For the unknown street both subselects yield NULL, so Add_Text must give NULL too. The
        // next check then compares two empty strings.
        QCOMPARE(parts.isNull(), !text.isValid());
        QCOMPARE(parts.toString(), v.toString());
    }

    // Region, street, 150 letters and an 18-digit plate exceed 110 characters, so the result keeps
    // only its first 110, and its start must be unchanged.
    void addressIsCutTo110()
    {
        const QString v = call(QStringLiteral("Get_Add(%1, repeat('x', 150), '123456789012345678')").arg(street)).toString();
        QCOMPARE(v.size(), 110);
        QVERIFY(v.startsWith(QStringLiteral("مركز - آزادي - xxx")));
    }

    // DateNext adds the box's period in months to its last counted emptying, or to its delivery
    // date when there is none, carrying whole years. Traced: 1392/11/30 plus 3 gives month 14, so
    // 1393/02/30. In the next row, the emptying 1393/10/31 plus 3 gives month 13, so 1394/01, and
    // day 31 comes back as 30. A period of 0, -1 or 13 gives NULL.
    void dueDates_data()
    {
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("delivered");
        QTest::addColumn<QStringList>("emptyings"); // date:state
        QTest::addColumn<QVariant>("due");
        QTest::newRow("never emptied") << 3 << "1392/11/30" << QStringList{} << QVariant("1393/02/30");
        QTest::newRow("last emptying, day cut, year carried") << 3 << "1390/01/01" << QStringList{"1392/05/01:1", "1393/10/31:3"}
                                                             << QVariant("1394/01/30");
        // State 0 rows are passed over: the 1393/05/05 emptying is ignored, and the delivery date
        // 1393/01/10 plus one month gives 1393/02/10.
        QTest::newRow("issued turn does not count") << 1 << "1393/01/10" << QStringList{"1393/05/05:0"} << QVariant("1393/02/10");
        QTest::newRow("a year") << 12 << "1390/05/20" << QStringList{} << QVariant("1391/05/20");
        QTest::newRow("not stated") << 13 << "1390/05/20" << QStringList{} << QVariant();
        QTest::newRow("no period") << 0 << "1390/05/20" << QStringList{} << QVariant();
        QTest::newRow("no date") << 2 << "" << QStringList{} << QVariant();
        // The leading blank is ignored and the one-digit month comes back padded. Month 9 plus 7
        // is 16, so the result is 1391/04, and day 31 again comes back as 30.
        QTest::newRow("blanks around the date, months into the next year")
            << 7 << " 1390/9/31" << QStringList{} << QVariant("1391/04/30");
        // A last emptying that does not parse as a date gives NULL; it does not fall back to the
        // delivery date.
        QTest::newRow("a last emptying that is no date") << 2 << "1390/05/20" << QStringList{"1392/5:1"} << QVariant();
        // With only a state 0 emptying, the delivery date counts: 1390/12/05 plus 6 is month 18,
        // so 1391/06/05.
        QTest::newRow("only an issued turn") << 6 << "1390/12/05" << QStringList{"1391/01/01:0"} << QVariant("1391/06/05");
        QTest::newRow("a negative period") << -1 << "1390/05/20" << QStringList{} << QVariant();
    }
    void dueDates()
    {
        QFETCH(int, months);
        QFETCH(QString, delivered);
        QFETCH(QStringList, emptyings);
        QFETCH(QVariant, due);
        // Every row reuses box 900, so its emptyings and the box are removed first, the emptyings
        // before the box they belong to. A period of 0 is written as NULL, so the "no period" row
        // tests a missing period.
        QVERIFY(f.db->exec(QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE Code_S = 900; DELETE FROM e_dorvik.s_dorvik WHERE Code_S = 900;"
                                          "INSERT INTO e_dorvik.s_dorvik (Code_S, Modat, Date_S, ID_K_Jazb, P_ADD, Email, Father, Shift) "
                                          "VALUES (900, %1, '%2', 1, '', '', '', 0)")
                               .arg(months ? QString::number(months) : QStringLiteral("NULL"), delivered)));
        // Each entry is split at its first colon into the emptying date and its BGN state. The
        // date is also used as Date_Sabt.
        for (const QString &e : emptyings)
            QVERIFY(f.db->exec(QStringLiteral("INSERT INTO e_dorvik.s_takhlie (Code_S, Date_T, Code_ST, BGN, ID_Noe_T, Date_Sabt) "
                                              "VALUES (900, '%1', 1, %2, 1, '%1')").arg(e.section(':', 0, 0), e.section(':', 1))));
        const QVariant v = call(QStringLiteral("DateNext(900)"));
        QCOMPARE(v.isNull(), !due.isValid());
        if (due.isValid())
            QCOMPARE(v.toString(), due.toString());
        // The view V_S_Takhlie_Not must list the box exactly once with the same due date. IS NOT
        // DISTINCT FROM lets two NULLs match.
        QCOMPARE(edition(QStringLiteral("SELECT count(*) FROM V_S_Takhlie_Not WHERE Code_S = 900 AND Date_Next IS NOT DISTINCT FROM DateNext(900)")).toInt(), 1);
        // A box code with no row gives NULL.
        QVERIFY(call(QStringLiteral("DateNext(-5)")).isNull());
    }

    // Three emptyings of box 901 are inserted out of date order, and the expectations follow
    // insertion order. The first one inserted has nothing before it and gives NULL. The second,
    // although dated earlier than the first, and the third both get the first one's date
    // 1391/03/01, not 1391/01/01.
    void earlierEmptying()
    {
        // Box 901 has no period and no delivery date; only its emptyings matter here.
        QVERIFY(f.db->exec(QStringLiteral("INSERT INTO e_dorvik.s_dorvik (Code_S, ID_K_Jazb, P_ADD, Email, Father, Shift) VALUES (901, 1, '', '', '', 0)")));
        QList<int> ids;
        for (const char *d : {"1391/03/01", "1391/01/01", "1392/01/01"})
            ids << f.scalar(QStringLiteral("INSERT INTO e_dorvik.s_takhlie (Code_S, Date_T, Code_ST, ID_Noe_T, Date_Sabt) "
                                           "VALUES (901, '%1', 1, 1, '%1') RETURNING ID_S_T").arg(QLatin1String(d))).toInt();
        QVERIFY(call(QStringLiteral("FN_PreLast_Takhlie(901, %1)").arg(ids[0])).isNull());
        QCOMPARE(call(QStringLiteral("FN_PreLast_Takhlie(901, %1)").arg(ids[2])).toString(), QStringLiteral("1391/03/01"));
        QCOMPARE(call(QStringLiteral("FN_PreLast_Takhlie(901, %1)").arg(ids[1])).toString(), QStringLiteral("1391/03/01"));
    }

    // Get_BGN names states 1, 4 and 7 and gives NULL for NULL. NewCode gives 1 for NULL and the
    // next number otherwise. These run through Con, so the routines must also answer on the main
    // database's connection.
    void stateNamesAndCodes()
    {
        QSqlQuery q(Con.db());
        QVERIFY(q.exec(QStringLiteral("SELECT Get_BGN(1), Get_BGN(4), Get_BGN(7), Get_BGN(NULL), NewCode(NULL), NewCode(41)")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("فعال"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("مفقودي"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("بايگاني"));
        QVERIFY(q.value(3).isNull());
        QCOMPARE(q.value(4).toInt(), 1);
        QCOMPARE(q.value(5).toInt(), 42);
        // Only collector code 1 was seeded, so the next code is 2. The main user table holds only
        // administrator code 100 at this point, so the next is 101.
        QCOMPARE(MDL_Max_Data(Con_H, QStringLiteral("Code_ST"), QStringLiteral("S_Tahsildar"), 1).toInt(), 2);
        QCOMPARE(MDL_Max_Data(Con, QStringLiteral("Code_U"), QStringLiteral("PUser"), 100).toInt(), 101);
    }

    // The gone query must count 0 after the drop. The view row passes its name in upper case, so
    // the name is matched regardless of case. The missing row drops a name with no object, which
    // must still succeed; its query is a constant 0.
    void dropObjects_data()
    {
        QTest::addColumn<QString>("create");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("gone"); // counts 0 once dropped
        QTest::newRow("table") << "CREATE TABLE x_t (a int)" << "x_t" << "SELECT count(*) FROM pg_class WHERE relname = 'x_t'";
        QTest::newRow("view") << "CREATE VIEW x_v AS SELECT 1 AS a" << "X_V" << "SELECT count(*) FROM pg_class WHERE relname = 'x_v'";
        QTest::newRow("function") << "CREATE FUNCTION x_f(a int) RETURNS int LANGUAGE sql AS 'SELECT a'" << "x_f"
                                  << "SELECT count(*) FROM pg_proc WHERE proname = 'x_f'";
        QTest::newRow("procedure") << "CREATE PROCEDURE x_p() LANGUAGE sql AS 'SELECT 1'" << "x_p"
                                   << "SELECT count(*) FROM pg_proc WHERE proname = 'x_p'";
        QTest::newRow("missing") << "SELECT 1" << "x_none" << "SELECT 0";
    }
    void dropObjects()
    {
        QFETCH(QString, create);
        QFETCH(QString, name);
        QFETCH(QString, gone);
        // Each connection creates the object and then drops it. pg_class and pg_proc are read with
        // no schema filter, so a count of 0 means no object of that name is left anywhere.
        for (DbConn *c : {&Con_H, &Con}) {
            QVERIFY(exec(*c, create));
            QVERIFY(exec(*c, Upgrade::Del_Filde_Statement(name)));
            QCOMPARE(f.scalar(gone).toInt(), 0);
        }
        // Neither the drops nor the drop of a missing name may write to the log.
        QCOMPARE(f.log(), QString());
    }

    // Del_Filde drops only one object per call. After the first call on v_tmp_shared the temporary
    // view is gone and the shared one answers, so a second call is needed to remove the shared
    // one.
    void dropLeavesOtherKindsAndSchemas()
    {
        // A set-returning function is not a scalar one; the main database's
        // objects are not the edition's.
        QVERIFY(exec(Con_H, QStringLiteral("CREATE FUNCTION x_srf() RETURNS SETOF int LANGUAGE sql AS 'SELECT 1'")));
        // Created through Con, so it sits in e_sumtara, where a Del_Filde call on the edition
        // connection must not reach it.
        QVERIFY(exec(Con, QStringLiteral("CREATE TABLE x_main (a int)")));
        QVERIFY(exec(Con_H, QStringLiteral("CALL Del_Filde('x_srf')")));
        QVERIFY(exec(Con_H, QStringLiteral("CALL Del_Filde('x_main')")));
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM pg_proc WHERE proname = 'x_srf'")).toInt(), 1);
        QVERIFY(f.exists(QStringLiteral("e_sumtara.x_main")));
        // This station's temporary view goes before the shared one of the same name.
        QVERIFY(exec(Con_H, QStringLiteral("CREATE VIEW v_tmp_shared AS SELECT 1 AS a; CREATE TEMP VIEW v_tmp_shared AS SELECT 2 AS a")));
        QVERIFY(exec(Con_H, QStringLiteral("CALL Del_Filde('v_tmp_shared')")));
        // Reads 1, the shared view's value, because the temporary view that returned 2 was dropped
        // first.
        QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT a FROM v_tmp_shared")).toInt(), 1);
        QVERIFY(exec(Con_H, QStringLiteral("CALL Del_Filde('v_tmp_shared')")));
        QVERIFY(!f.exists(QStringLiteral("e_dorvik.v_tmp_shared")));
    }

    // Box 123 gets every reference its views need, plus one emptying and one queued message.
    // Changing its code through Con_H carries the emptying and the message to the new code. The
    // closing update sets BGN to 0, which is not in the states table, and must fail.
    void boxCodeChangeTakesItsRows()
    {
        QVERIFY(f.db->exec(QStringLiteral(
            "INSERT INTO S_Dorvik (Code_S, ID_S_M, ID_S_N, ID_S_NM, Name_S, Fame_S, ID_AKx, P_ADD, Pelak, ID_K_Jazb, "
            "  ID_S_Senf, ID_S_Maharat, ID_G_Groh, Email, Father, Shift, Mobile) "
            "VALUES (123, 1, 1, 1, 'علي', 'رضايي', %1, 'كوچه 5', '7', 1, 1, 1, 1, '', '', 0, '09120000000');"
            "INSERT INTO S_Takhlie (Code_S, Date_T, Code_ST, ID_Noe_T, Date_Sabt) VALUES (123, '1393/01/01', 1, 1, '1393/01/01');"
            "INSERT INTO SMS_Noe VALUES (1, 'تشكر') ON CONFLICT DO NOTHING;"
            "INSERT INTO SMS_Send (Date_Send, Onvan, Matn_SMS, Code_S, Mobile, ID_S_SMS) VALUES ('1393/01/01', 'a', 'b', 123, '0912', 1);").arg(street)));
        // V_S_SMA joins the first and family names with a blank, and builds the address the same
        // way Get_Add does.
        QCOMPARE(edition(QStringLiteral("SELECT FName || ' / ' || ADD_S FROM V_S_SMA WHERE Code_S = 123")).toString(),
                 QStringLiteral("علي رضايي / مركز - آزادي - كوچه 5 پلاك 7"));
        // The identifier column of the boxes runs as the lists add it.
        QCOMPARE(edition(QStringLiteral("SELECT Code_S") + Mdl_PaymentId_17(false, QStringLiteral("K."))
                         + QStringLiteral("FROM S_Dorvik K WHERE Code_S = 123")).toString(), QStringLiteral("123"));
        // The fragment from Mdl_PaymentId_17 sits between Code_S and FROM, so it must bring its
        // own separators. Read as a column, it gives 1712383, the identifier the "box 123" payment
        // row expects.
        QCOMPARE(edition(QStringLiteral("SELECT Payment_ID_Meli FROM (SELECT Code_S") + Mdl_PaymentId_17(false, QStringLiteral("K."))
                         + QStringLiteral("FROM S_Dorvik K WHERE Code_S = 123) x")).toLongLong(), 1712383LL);
        // Archiving moves the box's code; its emptyings and queued messages follow.
        QVERIFY(exec(Con_H, QStringLiteral("UPDATE S_Dorvik SET Code_S = 11000123, BGN = 2 WHERE Code_S = 123")));
        // Exactly one emptying and one message must now carry the new code 11000123.
        QCOMPARE(edition(QStringLiteral("SELECT count(*) FROM S_Takhlie WHERE Code_S = 11000123")).toInt(), 1);
        QCOMPARE(edition(QStringLiteral("SELECT count(*) FROM SMS_Send WHERE Code_S = 11000123")).toInt(), 1);
        // A state outside the states table is refused.
        QVERIFY(!MDL_Command_Recordset(Con_H, QStringLiteral("UPDATE S_Dorvik SET BGN = 0 WHERE Code_S = 11000123"), false));
    }
};

// The moc include is required because TestSchema is declared in this .cpp file with Q_OBJECT.
QTEST_MAIN(TestSchema)
#include "tst_schema.moc"
