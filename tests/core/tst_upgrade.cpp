// The dated schema upgrade and the version check against a real server:
// a first start on a new server, a second start, partial upgrades, the
// group paths, the renumbered operation types and the version question.
#include "core/startup.h"
#include "core/upgrade.h"
#include "shell/frmtuser.h"
#include "support/schemafixture.h"

// Drives the dated upgrade and the version check on a real server through the fixture `f`. QtTest
// runs private slots in declaration order. Slots that never call freshSchemas or upgradedUntil
// work on the database the earlier slots left: finalColumns, viewsAndKeysAfterUpgrade,
// readingFunctionsParallelSafe, secondStartRunsNothing and the version slots all rely on
// firstStartOnNewServer. Reordering them changes what they check.
class TestUpgrade : public QObject
{
    Q_OBJECT
    SchemaFixture f;

    // Main is run as a fresh start would run it. The globals that an earlier Main call or another
    // slot may have set are put back first: ending flag, shown main window, restore mode, server
    // connection and active user.
    void runMain()
    {
        f.closeConnections();
        Program_Ending = false;
        Startup::Main_Window_Shown = false;
        IS_Restore = false;
        Con_Server.clear();
        ID_U_Active = 0;
        Main();
    }
    // The schemas after every step up to `until`, without a version row.
    void upgradedUntil(const QString &until)
    {
        // A QVERIFY or QCOMPARE that fails inside this helper returns only from the helper. QtTest
        // records the failure, but the calling slot carries on against whatever schemas are there.
        QVERIFY(f.freshSchemas());
        // The empty start date runs the steps from the first one, and `until` bounds them
        // inclusively. In stepsFromRecordedDate, the bound 1388/03/03 is itself the last step run.
        Mdl_Update_DataBase(QString(), nullptr, until);
        QCOMPARE(f.log(), QString());
    }
    QString versionRow()
    {
        // PostgreSQL's || gives NULL when either side is NULL. So a missing row, or a missing date
        // or version, comes back as an empty string rather than a half row like "1393/11/12 ".
        return f.scalar(QStringLiteral("SELECT Date_Up || ' ' || Version FROM e_dorvik.version")).toString();
    }
    void addBox(const QString &columns, const QString &values)
    {
        // A keeper row with code_st 1 is put in first, and ON CONFLICT DO NOTHING lets several
        // boxes be added in one schema. `columns` and `values` are spliced in unquoted, so callers
        // pass SQL literals such as "'', NULL".
        QVERIFY(f.db->exec(QStringLiteral("INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (1, 'ت') ON CONFLICT DO NOTHING")));
        QVERIFY(f.db->exec(QStringLiteral("INSERT INTO e_dorvik.s_dorvik (%1) VALUES (%2)").arg(columns, values)));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.startDb({.answer = 6})); }
    void cleanupTestCase() { f.finishDb(); }
    // Resets service mode and the fixture's scripted replies before every slot. newerDatabase and
    // userCodesBecomeUnique change them, and the default reply 6 is the one the newerDatabase rows
    // call "yes goes on".
    void init()
    {
        IS_Super = false;
        f.msgs.answer = 6;
        f.msgs.answers.clear();
    }

    // Both schemas are dropped, so Main must build everything from nothing and run every step. The
    // rest of the slot checks the seed rows and objects that first start leaves behind.
    void firstStartOnNewServer()
    {
        f.closeConnections();
        QVERIFY(f.db->exec(QStringLiteral("DROP SCHEMA e_sumtara CASCADE; DROP SCHEMA e_dorvik CASCADE")));
        f.clearLogs();
        QVERIFY(f.db->writeSettings());
        runMain();
        QVERIFY(Startup::Main_Window_Shown);
        QCOMPARE(f.ended, 0);
        QCOMPARE(f.errorWindows, 0);
        QCOMPARE(f.log(), QString());
        QCOMPARE(f.msgs.prompts, QStringList(2, QStringLiteral("بانك اطلاعاتي با موفقيت متصل شد")));

        QCOMPARE(versionRow(), QStringLiteral("1393/11/12 3.02.113"));
        QVERIFY(!f.scalar(QStringLiteral("SELECT DT_UP FROM e_dorvik.version")).isNull());
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.version")).toInt(), 1);
        // Because text || NULL is NULL in PostgreSQL, the expected "100:" proves that Aye holds an
        // empty string and not NULL. A NULL there would give a null entry instead.
        QCOMPARE(f.column(QStringLiteral("SELECT ID_SH || ':' || Aye FROM e_dorvik.s_rsetting")), QStringList{"100:"});
        QCOMPARE(f.column(QStringLiteral("SELECT ID_St || ':' || Add_Company FROM e_dorvik.s_c_setting")),
                 QStringList{QStringLiteral("-10:آدرس موسسه")});
        QCOMPARE(f.column(QStringLiteral("SELECT ID_K_BGN || ':' || Name_K_BGN FROM e_dorvik.k_bgn ORDER BY 1")),
                 (QStringList{QStringLiteral("1:فعال"), QStringLiteral("2:سرقت"), QStringLiteral("3:انصراف"), QStringLiteral("4:مفقودي")}));
        QCOMPARE(f.column(QStringLiteral("SELECT ID_Noe_T || ':' || Name_Noe_T FROM e_dorvik.noe_t ORDER BY ID_Noe_T")),
                 (QStringList{QStringLiteral("1:تخليه شد"), QStringLiteral("2:عدم حضور"), QStringLiteral("3:آدرس اشتباه"),
                              QStringLiteral("4:سرقت"), QStringLiteral("5:مفقودي")}));
        QCOMPARE(f.column(QStringLiteral("SELECT ID_G_Groh || ':' || Code_GB || ':' || Name_G || ':' || Code_GC FROM e_dorvik.g_groh")),
                 QStringList{QStringLiteral("1:1:گروهها:1")});
        QCOMPARE(f.column(QStringLiteral("SELECT Name_K_Jazb FROM e_dorvik.k_jazb WHERE ID_K_Jazb = 1")), QStringList{QStringLiteral("موسسه")});
        QCOMPARE(f.column(QStringLiteral("SELECT Name_S_Maharat FROM e_dorvik.s_maharat")), QStringList{QStringLiteral("نا مشخص")});
        QCOMPARE(f.column(QStringLiteral("SELECT Name_S_Senf FROM e_dorvik.s_senf")), QStringList{QStringLiteral("نا مشخص")});
        for (const char *t : {"e_dorvik.sp_pol", "e_dorvik.sp_pol_dtl", "e_dorvik.sp_sharh", "e_dorvik.s_costume_msh",
                              "e_dorvik.sms_send", "e_dorvik.sms_noe", "e_dorvik.s_x1", "e_sumtara.user_opr",
                              "e_sumtara.chart", "e_sumtara.sms_template", "e_sumtara.setting"})
            QVERIFY2(f.exists(QLatin1String(t)), t);
        // The institution row is added by the start itself.
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.setting")).toInt(), 1);
        // Each function is counted by its schema-qualified name and must appear exactly once, so
        // an extra overload would fail here.
        for (const char *fn : {"e_dorvik.get_mah", "e_dorvik.jens", "e_dorvik.fn_prelast_takhlie", "e_dorvik.get_add",
                               "e_dorvik.datenext", "e_dorvik.newcode", "e_dorvik.send_sanad", "e_dorvik.del_filde",
                               "e_sumtara.newcode", "e_sumtara.get_bgn", "e_sumtara.del_filde"})
            QVERIFY2(f.scalar(QStringLiteral("SELECT count(*) FROM pg_proc WHERE pronamespace::regnamespace::text "
                                             "|| '.' || proname = '%1'").arg(QLatin1String(fn))).toInt() == 1, fn);
        // paymentid_meli, by contrast, must have exactly four overloads in e_dorvik.
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM pg_proc WHERE pronamespace = 'e_dorvik'::regnamespace "
                                         "AND proname = 'paymentid_meli'")).toInt(), 4);
    }

    // No schema is rebuilt here, so each row checks the column as the full upgrade of
    // firstStartOnNewServer left it. The type text is in f.columnType's form, nullability
    // included.
    void finalColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("type");
        // The row tag is "schema.table.column", e.g. "e_dorvik.s_dorvik.Code_Posti", so a failing
        // row names its column.
        const auto row = [](const char *t, const char *c, const char *ty) {
            QTest::newRow((QByteArray(t) + '.' + c).constData()) << QString::fromLatin1(t) << QString::fromLatin1(c)
                                                                 << QString::fromLatin1(ty);
        };
        row("e_dorvik.s_dorvik", "Code_Posti", "character varying(12) NULL");
        row("e_dorvik.s_dorvik", "ID_S_X1", "smallint NULL");
        row("e_dorvik.s_dorvik", "S_SM1", "character varying(50) NULL");
        row("e_dorvik.s_dorvik", "Pelak", "character varying(5) NULL");
        row("e_dorvik.s_dorvik", "Radif", "integer NULL");
        row("e_dorvik.s_dorvik", "VPelak", "real NULL");
        row("e_dorvik.s_dorvik", "Email", "character varying(150) NOT NULL");
        row("e_dorvik.s_dorvik", "Date_TV", "character varying(10) NULL");
        row("e_dorvik.s_dorvik", "ID_S_Senf", "smallint NULL");
        row("e_dorvik.s_dorvik", "ID_S_Maharat", "smallint NULL");
        row("e_dorvik.s_dorvik", "ID_G_Groh", "integer NULL");
        row("e_dorvik.s_dorvik", "Jens", "smallint NULL");
        row("e_dorvik.s_dorvik", "ID_K_Jazb", "smallint NOT NULL");
        row("e_dorvik.s_dorvik", "Code_SS", "integer NULL");
        row("e_dorvik.s_dorvik", "P_ADD", "character varying(200) NOT NULL");
        row("e_dorvik.s_dorvik", "Father", "character varying(50) NOT NULL");
        row("e_dorvik.s_dorvik", "Shift", "smallint NOT NULL");
        row("e_dorvik.s_takhlie", "Ghabz", "integer NULL");
        row("e_dorvik.s_takhlie", "ID_Noe_T", "smallint NOT NULL");
        row("e_dorvik.s_takhlie", "Code_SS", "integer NULL");
        row("e_dorvik.s_takhlie", "Matn", "character varying(50) NULL");
        row("e_dorvik.s_takhlie", "Date_Sabt", "character varying(10) NOT NULL");
        row("e_dorvik.s_takhlie", "STMX1", "character varying(50) NULL");
        row("e_dorvik.s_setting", "SX1", "character varying(50) NULL");
        row("e_dorvik.s_setting", "SXM1", "character varying(50) NULL");
        row("e_dorvik.s_setting", "SMS_Matn_S", "character varying(500) NULL");
        row("e_dorvik.s_setting", "SMS_S", "smallint NULL");
        row("e_dorvik.s_setting", "STMX1", "character varying(50) NULL");
        row("e_sumtara.puser", "EN_M", "character varying(250) NULL");
        row("e_sumtara.puser", "EN_S", "character varying(250) NULL");
        row("e_sumtara.puser", "BGN", "smallint NULL");
        row("e_sumtara.chart", "CJame", "integer NULL");
        row("e_sumtara.chart", "CDate", "character varying(10) NULL");
        row("e_sumtara.chart", "ID_Sys", "smallint NOT NULL");
        row("e_sumtara.user_opr", "Time_SU", "timestamp(0) without time zone NOT NULL");
        row("e_dorvik.version", "Date_Up", "character varying(10) NOT NULL");
    }
    void finalColumns()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, type);
        // section splits "e_dorvik.s_dorvik" at the first dot into the schema "e_dorvik" and the
        // table "s_dorvik".
        QCOMPARE(f.columnType(table.section('.', 0, 0), table.section('.', 1), column), type);
    }

    void viewsAndKeysAfterUpgrade()
    {
        // Returns a view's column names in declared order. attnum > 0 leaves out system columns,
        // and to_regclass yields NULL for a missing view, so a missing view gives an empty list
        // instead of an error.
        const auto columns = [this](const char *view) {
            return f.column(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass('e_dorvik.%1') "
                                           "AND attnum > 0 ORDER BY attnum").arg(QLatin1String(view)));
        };
        // The lists are compared as one comma-joined string, so any added, dropped or moved view
        // column fails the comparison.
        QCOMPARE(columns("v_s_sma").join(','),
                 QStringLiteral("code_s,id_s_m,id_k_jazb,id_s_n,name_s_m,name_s_n,fname,modat,date_s,date_t,name_s,fame_s,"
                                "id_s_nm,tel,fax,mobile,matn,id_sh,bgn,bgn_matn,id_u,add_s,id_akx,name_s_nm,code_posti,"
                                "id_s_x1,s_sm1,radif,pelak,vpelak,email,date_tv,id_s_senf,id_s_maharat,name_s_maharat,"
                                "name_s_senf,id_g_groh"));
        QCOMPARE(columns("v_s_takhlie_not").join(','),
                 QStringLiteral("code_s,date_next,date_max,id_s_m,id_s_n,modat,date_s,date_t,name_s,fame_s,id_s_nm,tel,fax,"
                                "mobile,matn,id_akx,p_add,id_sh,bgn,bgn_matn,id_u,code_posti,id_s_x1,s_sm1"));
        // Cascading updates where the steps ask for them.
        QCOMPARE(f.column(QStringLiteral("SELECT conname || ':' || confupdtype::text || confdeltype::text FROM pg_constraint "
                                         "WHERE connamespace = 'e_dorvik'::regnamespace AND contype = 'f' "
                                         "AND conname IN ('fk_s_dorvik_s_x1','fk_s_takhlie_noe_t','fk_s_dorvik_k_jazb',"
                                         "'fk_sp_pol_dtl_sp_pol','fk_sms_send_s_dorvik') ORDER BY 1")),
                 (QStringList{"fk_s_dorvik_k_jazb:ca", "fk_s_dorvik_s_x1:ca", "fk_s_takhlie_noe_t:ca", "fk_sms_send_s_dorvik:ca",
                              "fk_sp_pol_dtl_sp_pol:cc"}));
        // user_opr must carry exactly two constraints, its primary key and its key to puser, and
        // nothing more.
        QCOMPARE(f.column(QStringLiteral("SELECT conname FROM pg_constraint WHERE conrelid = 'e_sumtara.user_opr'::regclass ORDER BY 1")),
                 (QStringList{"fk_user_opr_puser", "pk_user_opr"}));
    }

    // Every function of the editions that only reads may run in parallel
    // workers (one unsafe call keeps a whole report on one core), and the
    // program's sessions compile no statement with the JIT.
    void readingFunctionsParallelSafe()
    {
        // Lists every plain function in either schema that is not volatile yet is not marked
        // parallel safe. prokind = 'f' leaves out procedures and aggregates, and the expected
        // empty string means none is left.
        QCOMPARE(f.column(QStringLiteral("SELECT n.nspname || '.' || p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                         "WHERE n.nspname IN ('e_dorvik', 'e_sumtara') AND p.provolatile <> 'v' AND p.proparallel <> 's' "
                                         "AND p.prokind = 'f' ORDER BY 1"))
                     .join(','),
                 QString());
        // Guards the query above against passing because the functions are missing: at least these
        // three read-only functions must exist.
        QVERIFY(f.scalar(QStringLiteral("SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                        "WHERE n.nspname = 'e_dorvik' AND p.proname IN ('jens', 'get_add', 'datenext')"))
                    .toInt()
                >= 3);
        // SHOW reads the setting of the session it runs in. It is asked on the program's own
        // edition connection Con_H, not on the fixture's.
        QSqlQuery q(Con_H.db());
        QVERIFY(q.exec(QStringLiteral("SHOW jit")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("off"));
    }

    // DT_UP is set to a fixed past time. Any rewrite of the version row would refresh it, so
    // finding it unchanged afterwards proves this second start wrote nothing.
    void secondStartRunsNothing()
    {
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.version SET DT_UP = '2001-02-03 04:05:06'")));
        f.clearLogs();
        runMain();
        QVERIFY(Startup::Main_Window_Shown);
        QCOMPARE(f.log(), QString());
        QVERIFY(f.msgs.prompts.isEmpty());
        QCOMPARE(versionRow(), QStringLiteral("1393/11/12 3.02.113"));
        QCOMPARE(f.scalar(QStringLiteral("SELECT DT_UP::text FROM e_dorvik.version")).toString(), QStringLiteral("2001-02-03 04:05:06"));
        QStringList ran;
        // Starting from the newest date runs nothing and returns that date. Starting from a later
        // date such as 1394/01/01 still returns the newest step date, 1393/11/12, and not the date
        // it was given.
        QCOMPARE(Mdl_Update_DataBase(QStringLiteral("1393/11/12"), &ran), QStringLiteral("1393/11/12"));
        QCOMPARE(Mdl_Update_DataBase(QStringLiteral("1394/01/01"), &ran), QStringLiteral("1393/11/12"));
        QVERIFY(ran.isEmpty());
        QCOMPARE(f.log(), QString());
    }

    // `answer` is the scripted reply to the version question. Per the row names, 7 and 2 end the
    // program and 6 goes on, while service mode (`super`) asks nothing and goes on even with 7.
    void newerDatabase_data()
    {
        QTest::addColumn<bool>("super");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("no ends") << false << 7 << false;
        QTest::newRow("closed ends") << false << 2 << false;
        QTest::newRow("yes goes on") << false << 6 << true;
        QTest::newRow("service mode asks nothing") << true << 7 << true;
    }
    void newerDatabase()
    {
        QFETCH(bool, super);
        QFETCH(int, answer);
        QFETCH(bool, goesOn);
        // 3.10.000 is newer than the program's 3.02.113. The fixed DT_UP lets the end of the slot
        // prove that the row was not rewritten, whatever the answer.
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.version SET Version = '3.10.000', DT_UP = '2001-02-03 04:05:06'")));
        f.clearLogs();
        IS_Super = super;
        f.msgs.answer = answer;
        QCOMPARE(Mdl_Update_Version(), goesOn);
        // f.ended counts how often the program was told to end: once when the reply refuses, never
        // when the start goes on.
        QCOMPARE(f.ended, goesOn ? 0 : 1);
        if (super) {
            QVERIFY(f.msgs.prompts.isEmpty());
        } else {
            QCOMPARE(f.msgs.prompts, QStringList{QStringLiteral("نسخه نرم افزار شما قديمي تر از بانك اطلاعاتي شماست آيا ادامه مي دهيد؟")});
            QCOMPARE(f.msgs.types, QList<long>{2});
            QCOMPARE(f.msgs.titles, QStringList{QStringLiteral("اخطار نسخه نرم افزار")});
        }
        // The newer version stays in the row in every case, so the check never lowers the stored
        // version.
        QCOMPARE(versionRow(), QStringLiteral("1393/11/12 3.10.000"));
        QCOMPARE(f.scalar(QStringLiteral("SELECT DT_UP::text FROM e_dorvik.version")).toString(), QStringLiteral("2001-02-03 04:05:06"));
        QCOMPARE(f.log(), QString());
    }

    // The same refusal through Main: reply 7 to a stored 4.00.000 ends the start before the main
    // window is shown, and the row keeps 4.00.000.
    void newerDatabaseNoStopsBeforeMainWindow()
    {
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.version SET Version = '4.00.000'")));
        f.clearLogs();
        f.msgs.answer = 7;
        runMain();
        QCOMPARE(f.ended, 1);
        QVERIFY(!Startup::Main_Window_Shown);
        QCOMPARE(versionRow(), QStringLiteral("1393/11/12 4.00.000"));
    }

    // A row is rewritten when the stored version is older or unreadable. "3" reads as 3.00.001,
    // older than 3.02.113, so it is rewritten. "3.2.113" reads as 3.02.113, equal, so it is left
    // alone. "2.5" has two parts and cannot be read, so it is rewritten too.
    void storedVersion_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("rewritten");
        QTest::newRow("3 is 3.00.001") << "3" << true;
        QTest::newRow("older") << "2.9.999" << true;
        QTest::newRow("same, short parts") << "3.2.113" << false;
        QTest::newRow("same, long revision") << "3.02.0113" << false;
        QTest::newRow("same") << "3.02.113" << false;
        QTest::newRow("unreadable, sorts before") << "2.5" << true;
    }
    void storedVersion()
    {
        QFETCH(QString, stored);
        QFETCH(bool, rewritten);
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.version SET Date_Up = '1393/11/12', Version = '%1', "
                                          "DT_UP = '2001-02-03 04:05:06'").arg(stored)));
        f.clearLogs();
        QVERIFY(Mdl_Update_Version());
        QVERIFY(f.msgs.prompts.isEmpty());
        // An unchanged row keeps its stored text exactly, e.g. "3.2.113" and not its normal form.
        // A rewritten row gets the program's version along with a fresh DT_UP.
        QCOMPARE(versionRow(), QStringLiteral("1393/11/12 ") + (rewritten ? QStringLiteral("3.02.113") : stored));
        const bool timeKept = f.scalar(QStringLiteral("SELECT DT_UP::text FROM e_dorvik.version")).toString()
                              == QLatin1String("2001-02-03 04:05:06");
        QCOMPARE(timeKept, !rewritten);
    }

    // Version_Normalize pads the middle part to two digits and the last to three, e.g. "3.2.113"
    // becomes "3.02.113" and "3" becomes "3.00.001". "3.02.0113" comes back as "3.02.113", and
    // "3.1x.7" as "3.01.007". Texts like "4.1" or "abc" come back unchanged and marked unreadable.
    void versionText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<bool>("readable");
        QTest::newRow("3") << "3" << "3.00.001" << true;
        QTest::newRow("short parts") << "3.2.113" << "3.02.113" << true;
        QTest::newRow("long revision") << "3.02.0113" << "3.02.113" << true;
        QTest::newRow("letters read as their digits") << "3.1x.7" << "3.01.007" << true;
        QTest::newRow("two parts") << "4.1" << "4.1" << false;
        QTest::newRow("word") << "abc" << "abc" << false;
    }
    void versionText()
    {
        QFETCH(QString, stored);
        QFETCH(QString, normal);
        QFETCH(bool, readable);
        // The flag starts at the opposite of the expected value, so the comparison proves that
        // Version_Normalize really set it.
        bool r = !readable;
        QCOMPARE(Version_Normalize(stored, &r), normal);
        QCOMPARE(r, readable);
        QCOMPARE(Program_Version_Text(), QStringLiteral("3.02.113"));
    }

    // The steps are ordered by comparing their date strings. This matches date order only because
    // every date is zero-padded yyyy/mm/dd. There are 39 steps, and the first is dated 1387/05/29.
    void stepsFromRecordedDate()
    {
        const auto &steps = Upgrade::Steps();
        QCOMPARE(int(steps.size()), 39);
        for (size_t i = 1; i < steps.size(); ++i)
            QVERIFY(steps[i - 1].date < steps[i].date);
        QCOMPARE(steps.front().date, QStringLiteral("1387/05/29"));

        QVERIFY(f.freshSchemas());
        QStringList first, rest;
        // The start date is exclusive and the bound inclusive. From 1387/01/01 up to 1388/03/03,
        // nine steps run. Going on from 1388/03/03 starts at 1388/03/04, and 9 plus the rest makes
        // 39, so no step is run twice or skipped.
        Mdl_Update_DataBase(QStringLiteral("1387/01/01"), &first, QStringLiteral("1388/03/03"));
        QCOMPARE(first.size(), 9);
        QCOMPARE(first.last(), QStringLiteral("1388/03/03"));
        QCOMPARE(Mdl_Update_DataBase(QStringLiteral("1388/03/03"), &rest), QStringLiteral("1393/11/12"));
        QCOMPARE(rest.first(), QStringLiteral("1388/03/04"));
        QCOMPARE(first.size() + rest.size(), 39);
        QCOMPARE(f.log(), QString());
        QCOMPARE(f.errorWindows, 0);
    }

    // Builds what an older program would have left: steps up to 1388/03/03, user_opr, a version
    // row dated 1388/03/03 with version 3.01.050, and chart in its old shape. Mdl_Update_Version
    // must go on from the recorded date to the newest and store the program's version.
    void versionRecordedMidway()
    {
        // A database recorded at 1388/03/03 by an older program.
        upgradedUntil(QStringLiteral("1388/03/03"));
        Mdl_Create_User_Opr();
        QVERIFY(f.db->exec(QStringLiteral("CREATE TABLE e_dorvik.version (Date_Up varchar(10) NOT NULL, DT_UP timestamp(0) NOT NULL, "
                                          "Version varchar(10) NOT NULL); INSERT INTO e_dorvik.version VALUES "
                                          "('1388/03/03', '2009-01-01', '3.01.050');"
                                          "CREATE TABLE e_sumtara.chart (Jame bigint NOT NULL, Onvan varchar(50) NOT NULL, "
                                          "Vahed varchar(50) NOT NULL, ID_Sys smallint NOT NULL)")));
        QVERIFY(Mdl_Update_Version());
        QCOMPARE(f.log(), QString());
        QCOMPARE(versionRow(), QStringLiteral("1393/11/12 3.02.113"));
        QCOMPARE(f.columnType(QStringLiteral("e_dorvik"), QStringLiteral("s_dorvik"), QStringLiteral("Shift")),
                 QStringLiteral("smallint NOT NULL"));
    }

    // A cjame column on another e_sumtara table is enough for the upgrade to leave chart without
    // CJame, while CDate is still added. Unlike finalColumns, where CJame is present, this run
    // finds the name outside chart.
    void chartColumnsLookedUpDatabaseWide()
    {
        QVERIFY(f.freshSchemas());
        QVERIFY(f.db->exec(QStringLiteral("CREATE TABLE e_sumtara.other (cjame int)")));
        Mdl_Create_User_Opr();
        QVERIFY(Mdl_Update_Version());
        QCOMPARE(f.columnType(QStringLiteral("e_sumtara"), QStringLiteral("chart"), QStringLiteral("CJame")), QString());
        QCOMPARE(f.columnType(QStringLiteral("e_sumtara"), QStringLiteral("chart"), QStringLiteral("CDate")),
                 QStringLiteral("character varying(10) NULL"));
        // User_Opr already there: nothing is run.
        f.clearLogs();
        // With user_opr already in place, Mdl_Create_User_Opr still reports success but logs
        // nothing.
        QVERIFY(Mdl_Create_User_Opr());
        QCOMPARE(f.log(), QString());
    }

    // Code_GC is the dash-joined chain of ids from the root group 1. Group 2 under 1 gives "1-2",
    // group 3 under 2 gives "1-2-3", and group 6 gives "1-6". `ran` must hold only 1390/03/09, the
    // one step between the exclusive start and the inclusive bound.
    void groupPaths()
    {
        upgradedUntil(QStringLiteral("1390/02/12"));
        // 1 -> 2 -> 3; 5 under 6, whose path is still empty when 5 is handled.
        QVERIFY(f.db->exec(QStringLiteral("INSERT INTO e_dorvik.g_groh (ID_G_Groh, Code_GB, Name_G) VALUES "
                                          "(2, 1, 'b'), (3, 2, 'c'), (6, 1, 'f'), (5, 6, 'e')")));
        QStringList ran;
        Mdl_Update_DataBase(QStringLiteral("1390/02/12"), &ran, QStringLiteral("1390/03/09"));
        QCOMPARE(ran, QStringList{QStringLiteral("1390/03/09")});
        QCOMPARE(f.column(QStringLiteral("SELECT ID_G_Groh || '=' || Code_GC FROM e_dorvik.g_groh ORDER BY ID_G_Groh")),
                 (QStringList{"1=1", "2=1-2", "3=1-2-3", "5=-5", "6=1-6"}));
        QCOMPARE(f.log(), QString());
    }

    // The fourth level's path, "1" plus four ten-digit ids each led by a dash, is 45 characters.
    // The fifth level makes it 56.
    void groupPathFailureStopsUpgrade()
    {
        upgradedUntil(QStringLiteral("1390/02/12"));
        // The fifth level's path is longer than the column.
        QVERIFY(f.db->exec(QStringLiteral("INSERT INTO e_dorvik.g_groh (ID_G_Groh, Code_GB, Name_G) VALUES "
                                          "(1000000001, 1, 'a'), (1000000002, 1000000001, 'b'), (1000000003, 1000000002, 'c'), "
                                          "(1000000004, 1000000003, 'd'), (1000000005, 1000000004, 'e')")));
        QStringList ran;
        // The failed step is listed in `ran`, but the returned date stays at 1390/02/12. So `ran`
        // holds the steps attempted, the return value is the last step that completed, and no
        // later step runs.
        QCOMPARE(Mdl_Update_DataBase(QStringLiteral("1390/02/12"), &ran), QStringLiteral("1390/02/12"));
        QCOMPARE(ran, QStringList{QStringLiteral("1390/03/09")});
        QVERIFY(f.msgs.prompts.isEmpty());
        QCOMPARE(f.errorWindows, 0);
        QVERIFY(!f.exists(QStringLiteral("e_sumtara.sms_template")));
        // The next start takes it up from there.
        QVERIFY(f.db->exec(QStringLiteral("DELETE FROM e_dorvik.g_groh WHERE ID_G_Groh = 1000000005")));
        ran.clear();
        // Once the long chain is cut, a start from the same recorded date retries 1390/03/09 from
        // the top and goes on to the newest step.
        QCOMPARE(Mdl_Update_DataBase(QStringLiteral("1390/02/12"), &ran), QStringLiteral("1393/11/12"));
        QCOMPARE(ran.first(), QStringLiteral("1390/03/09"));
        QVERIFY(f.exists(QStringLiteral("e_sumtara.sms_template")));
        QCOMPARE(f.scalar(QStringLiteral("SELECT Code_GC FROM e_dorvik.g_groh WHERE ID_G_Groh = 1000000004")).toString(),
                 QStringLiteral("1-1000000001-1000000002-1000000003-1000000004"));
    }

    // Before step 1390/10/25 the emptyings use types 0, 3 and optionally 4. After the two steps
    // they read 1, 4 and 5, each moved up by one, and noe_t holds five types starting at 1.
    void operationTypesRenumbered_data()
    {
        QTest::addColumn<bool>("withType4");
        QTest::addColumn<QStringList>("emptyings");
        QTest::addColumn<QString>("firstType");
        QTest::newRow("moved to 1-5") << false << QStringList{"1", "4"} << "1:تخليه شد";
        QTest::newRow("with type 4, moved to 1-5") << true << QStringList{"1", "4", "5"} << "1:تخليه شد";
    }
    void operationTypesRenumbered()
    {
        QFETCH(bool, withType4);
        QFETCH(QStringList, emptyings);
        QFETCH(QString, firstType);
        upgradedUntil(QStringLiteral("1390/10/05"));
        // Box 7, kept by keeper 1, is the box every emptying below belongs to.
        addBox(QStringLiteral("code_s, id_k_jazb, email"), QStringLiteral("7, 1, ''"));
        QVERIFY(f.db->exec(QStringLiteral("INSERT INTO e_dorvik.s_takhlie (code_s, date_t, code_st, id_noe_t) VALUES "
                                          "(7, '1390/01/01', 1, 0), (7, '1390/02/01', 1, 3)")
                           + (withType4 ? QStringLiteral(", (7, '1390/03/01', 1, 4)") : QString())));
        QStringList ran;
        Mdl_Update_DataBase(QStringLiteral("1390/10/05"), &ran, QStringLiteral("1390/10/26"));
        QCOMPARE(ran, (QStringList{"1390/10/25", "1390/10/26"}));
        QCOMPARE(f.column(QStringLiteral("SELECT ID_Noe_T FROM e_dorvik.s_takhlie ORDER BY 1")), emptyings);
        QCOMPARE(f.column(QStringLiteral("SELECT ID_Noe_T || ':' || Name_Noe_T FROM e_dorvik.noe_t ORDER BY ID_Noe_T LIMIT 1")),
                 QStringList{firstType});
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.noe_t")).toInt(), 5);
        QCOMPARE(f.scalar(QStringLiteral("SELECT confupdtype FROM pg_constraint WHERE conname = 'fk_s_takhlie_noe_t' "
                                         "AND connamespace = 'e_dorvik'::regnamespace")).toString(), QStringLiteral("c"));
        QVERIFY(f.msgs.prompts.isEmpty());
        QCOMPARE(f.errorWindows, 0);
        QCOMPARE(f.log(), QString());
        // With the cascading key in place the types and the emptyings move together.
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.noe_t SET ID_Noe_T = 9 WHERE ID_Noe_T = 4")));
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie WHERE ID_Noe_T = 9")).toInt(), 1);
        // The key checks every emptying again.
        QCOMPARE(f.scalar(QStringLiteral("SELECT convalidated FROM pg_constraint WHERE conname = 'fk_s_takhlie_noe_t' "
                                         "AND connamespace = 'e_dorvik'::regnamespace")).toBool(), true);
    }

    // VPelak is filled from the text Pelak: an empty text gives 0, "12" gives 12, and NULL stays
    // NULL.
    void houseNumberValue()
    {
        upgradedUntil(QStringLiteral("1388/05/04"));
        addBox(QStringLiteral("code_s, pelak"), QStringLiteral("1, ''"));
        addBox(QStringLiteral("code_s, pelak"), QStringLiteral("2, '12'"));
        addBox(QStringLiteral("code_s, pelak"), QStringLiteral("3, NULL"));
        Mdl_Update_DataBase(QStringLiteral("1388/05/04"), nullptr, QStringLiteral("1388/05/18"));
        QCOMPARE(f.column(QStringLiteral("SELECT Code_S || '=' || coalesce(VPelak::text, 'null') FROM e_dorvik.s_dorvik ORDER BY 1")),
                 (QStringList{"1=0", "2=12", "3=null"}));
        QCOMPARE(f.log(), QString());
    }

    void refusedStatementDoesNotStopStep()
    {
        upgradedUntil(QStringLiteral("1393/03/24"));
        // Box 1 has a NULL email, which a later step's change to Email cannot accept.
        addBox(QStringLiteral("code_s, id_k_jazb, p_add, father, email"), QStringLiteral("1, 1, '', '', NULL"));
        QStringList ran;
        // The refused statement raises one error window, but the steps still run through to the
        // newest one. Email keeps varchar(50) NULL, neither widened nor made NOT NULL, while Shift
        // and s_costume_msh are done as usual.
        QCOMPARE(Mdl_Update_DataBase(QStringLiteral("1393/03/24"), &ran), QStringLiteral("1393/11/12"));
        QCOMPARE(ran, (QStringList{"1393/03/25", "1393/07/25", "1393/10/12", "1393/11/12"}));
        QCOMPARE(f.errorWindows, 1);
        QCOMPARE(f.columnType(QStringLiteral("e_dorvik"), QStringLiteral("s_dorvik"), QStringLiteral("Shift")),
                 QStringLiteral("smallint NOT NULL"));
        QCOMPARE(f.columnType(QStringLiteral("e_dorvik"), QStringLiteral("s_dorvik"), QStringLiteral("Email")),
                 QStringLiteral("character varying(50) NULL"));
        QVERIFY(f.exists(QStringLiteral("e_dorvik.s_costume_msh")));
    }

    // User codes become unique. Codes held twice are said once a start, in
    // one message naming their users, with no error window; the start goes
    // on. Once the administrator gives each user a code of his own in the
    // users window, the next start makes the codes unique.
    void userCodesBecomeUnique()
    {
        // Codes 300 and 302 are each held twice and 301 once. The message must list only the
        // doubled codes, one per line, as "code: names" joined by the Arabic comma.
        upgradedUntil(QStringLiteral("1393/10/12"));
        QVERIFY(f.db->exec(QStringLiteral("INSERT INTO e_sumtara.puser (code_u, name_u, en_s, slw, en_m, mlw, en_k, klw, en_r, rlw, "
                                          "user_noe_bg, bgn) SELECT c, n, '', '00000', '', '00000', '', '00000', '', '00000', 0, 1 "
                                          "FROM (VALUES (300, 'علي'), (300, 'رضا'), (301, 'سارا'), (302, 'مينا'), (302, 'حسن')) "
                                          "v(c, n)")));
        const auto unique = [this] {
            return f.scalar(QStringLiteral("SELECT count(*) FROM pg_constraint WHERE conname = 'uq_puser_code_u'")).toInt();
        };
        const QString said = QStringLiteral("300: علي، رضا\n302: مينا، حسن");
        // The first pass runs the remaining steps and the second runs none. Both still give the
        // message and add no constraint, so the duplicate check runs on every start, not only
        // inside a step.
        for (const char *start : {"1393/10/12", "1393/11/12"}) {
            f.clearLogs();
            QCOMPARE(Mdl_Update_DataBase(QLatin1String(start)), QStringLiteral("1393/11/12"));
            QCOMPARE(f.errorWindows, 0);
            QCOMPARE(f.msgs.prompts.size(), 1);
            QVERIFY2(f.msgs.prompts[0].contains(said), qPrintable(f.msgs.prompts[0]));
            QCOMPARE(f.msgs.titles, QStringList{QStringLiteral("كد كاربري تكراري")});
            QCOMPARE(unique(), 0);
        }

        // The administrator mends it in the users window: the second user of
        // each code gets a code of his own.
        IS_Super = true;
        Noe_Pr = 1;
        for (const char *name : {"رضا", "حسن"}) {
            f.clearLogs();
            Sel_ID_U = long(f.scalar(QStringLiteral("SELECT id_u FROM e_sumtara.puser WHERE name_u = '%1'")
                                         .arg(QString::fromUtf8(name))).toLongLong());
            frmTUser w;
            QCOMPARE(w.ID_U() > 0, true);
            // The text put in box 0 ends up as the user's code_u, as the final string_agg check
            // shows with 303 and 304.
            w.Set_TxT_Text(0, QString::fromUtf8(name) == QStringLiteral("رضا") ? QStringLiteral("303") : QStringLiteral("304"));
            w.cmdSave_Click();
            QVERIFY2(f.msgs.prompts.isEmpty(), qPrintable(f.msgs.prompts.join(QLatin1Char('\n'))));
            QCOMPARE(f.errorWindows, 0);
        }
        QCOMPARE(f.scalar(QStringLiteral("SELECT string_agg(code_u || name_u, ' ' ORDER BY code_u) FROM e_sumtara.puser "
                                         "WHERE code_u BETWEEN 300 AND 304")).toString(),
                 QStringLiteral("300علي 301سارا 302مينا 303رضا 304حسن"));
        f.clearLogs();
        // With no duplicate left, the upgrade adds uq_puser_code_u without any message.
        QCOMPARE(Mdl_Update_DataBase(QStringLiteral("1393/11/12")), QStringLiteral("1393/11/12"));
        QCOMPARE(f.log(), QString());
        QVERIFY(f.msgs.prompts.isEmpty());
        QCOMPARE(unique(), 1);
        // A second 301 is now refused by the database: the command reports failure and the count
        // of 301 stays at one.
        QVERIFY(!MDL_Command_Recordset(Con, QStringLiteral("INSERT INTO puser (code_u, name_u, en_s, slw, en_m, mlw, en_k, klw, en_r, "
                                                           "rlw, user_noe_bg, bgn) VALUES (301, 'again', '', '00000', '', '00000', "
                                                           "'', '00000', '', '00000', 0, 1)"), false));
        QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.puser WHERE code_u = 301")).toInt(), 1);
    }

    // Recording an older date and dropping s_costume_msh makes step 1393/07/25 run again. The
    // table is rebuilt, and the failing paymentid_meli statement is reported and logged but does
    // not stop the later steps or the version update.
    void halfUpgradedSchemaIsReported()
    {
        QVERIFY(f.freshSchemas());
        Mdl_Create_User_Opr();
        QVERIFY(Mdl_Update_Version());
        // A start that ended inside step 1393/07/25: the table is gone, the date older.
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.version SET Date_Up = '1393/07/24'; DROP TABLE e_dorvik.s_costume_msh")));
        f.clearLogs();
        QVERIFY(Mdl_Update_Version());
        QVERIFY(f.exists(QStringLiteral("e_dorvik.s_costume_msh")));
        QCOMPARE(f.errorWindows, 1); // the payment function is there already
        QVERIFY(f.log().contains(QStringLiteral("paymentid_meli")));
        QCOMPARE(versionRow(), QStringLiteral("1393/11/12 3.02.113"));
    }

    // Neither damage leaves a readable Date_Up: one removes the row, the other stores "1".
    // Rerunning every step must be refused in both cases.
    void versionRowWithoutDateIsReported_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("no row") << "DELETE FROM e_dorvik.version";
        QTest::newRow("not a date") << "UPDATE e_dorvik.version SET Date_Up = '1'";
    }
    void versionRowWithoutDateIsReported()
    {
        QFETCH(QString, damage);
        QVERIFY(f.freshSchemas());
        Mdl_Create_User_Opr();
        QVERIFY(Mdl_Update_Version());
        addBox(QStringLiteral("code_s, id_k_jazb, p_add, father, email, shift, jens, id_g_groh"),
               QStringLiteral("1, 1, '', '', '', 0, 1, 1"));
        QVERIFY(f.db->exec(damage));
        f.clearLogs();
        // Running the steps again would put every box back into the root group
        // and address every keeper as sir: nothing runs, the fault is reported.
        QVERIFY(Mdl_Update_Version());
        QCOMPARE(f.errorWindows, 1);
        QVERIFY(f.log("Error.log").contains(QStringLiteral("schema upgrade was not run")));
        // The box's Jens, set to 1 before the damage, is unchanged, so no step ran.
        QCOMPARE(f.scalar(QStringLiteral("SELECT Jens FROM e_dorvik.s_dorvik WHERE Code_S = 1")).toInt(), 1);
    }

    void missingStoredScriptStopsUpgrade()
    {
        QVERIFY(f.freshSchemas());
        // The step that loads Get_Add.sql from the program's Data folder fails when the file is
        // moved away.
        const QString script = f.db->folder() + QStringLiteral("/Data/Get_Add.sql");
        QVERIFY(QFile::rename(script, script + QStringLiteral(".away")));
        QStringList ran;
        const QString upTo = Mdl_Update_DataBase(QString(), &ran);
        // The file is renamed back before any check. A failing QCOMPARE returns from the slot, and
        // the file must not stay missing for later runs.
        QVERIFY(QFile::rename(script + QStringLiteral(".away"), script));
        // The upgrade stops at 1388/03/03. Step 1388/03/04 is the last one attempted and is not
        // recorded, and one error window names the file.
        QCOMPARE(upTo, QStringLiteral("1388/03/03"));
        QCOMPARE(ran.last(), QStringLiteral("1388/03/04"));
        QCOMPARE(f.errorWindows, 1);
        QVERIFY(f.log().contains(QStringLiteral("Get_Add.sql")));
    }
};

// QTEST_MAIN makes the main function that runs initTestCase, then each slot in declaration order
// with init before it, then cleanupTestCase.
QTEST_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
