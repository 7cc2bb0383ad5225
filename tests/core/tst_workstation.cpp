// The workstation register and the check that admits a computer at start,
// against a real server and its clock.
#include "core/cipher.h"
#include "core/errors.h"
#include "support/testusers.h"
#include "core/workstation.h"
#include <QtTest>

// Tests the workstation register against a live database: the register table is created once,
// unknown computers are refused, a registered one is admitted only within its hour window by the
// server clock, quoted names are treated as data, a missing table counts as unregistered, and a
// free station number is chosen. Each case starts from a reset session and cleared records. Names
// go through enc before Mdl_Client_Access, and the checks then read ID_Sys and the recorded
// prompts. The hour tests read the server clock and retry when it turns during a check.
class TestWorkstation : public QObject, DbFixture
{
    Q_OBJECT

    const QString unknownMessage = QStringLiteral(
        "اين كامپيوتر براي سرور ناشناخته مي باشد لطفا در سرور قسمت 'زير سيستمها' پيگيري نماييد");
    const QString hoursMessage = QStringLiteral(
        "اين كامپيوتر در اين ساعت اجازه دسترسي به سرور را ندارد لطفا در سرور قسمت 'زير سيستمها' پيگيري نماييد");

    // Normalizes a name as the register stores it: trimmed, upper-cased, then enciphered with the
    // computer-name key, so " ws-a " and "WS-A" give the same stored text.
    static QString enc(const QString &name) { return Mdl_Encipher(name.trimmed().toUpper(), Key_Computer_Names()); }
    int serverHour() { return db->scalar(QStringLiteral("SELECT extract(hour FROM localtimestamp)::int")).toInt(); }
    // Inserts a register row with the enciphered name and the hour window, and returns the sysid
    // the server assigned.
    long registerName(const QString &name, int from, int to)
    {
        return long(db->scalar(QStringLiteral("INSERT INTO e_sumtara.sysclient (syscom, vahed, timemin, timemax) "
                                              "VALUES ('%1', 'واحد', %2, %3) RETURNING sysid")
                                   .arg(enc(name))
                                   .arg(from)
                                   .arg(to))
                        .toLongLong());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.edition = false, .markEnd = true}));
    }
    void init()
    {
        Reset_Session();
        clearRecords();
    }
    void cleanupTestCase() { finishDb(); }

    void registerIsCreatedOnce()
    {
        QVERIFY(Mdl_Create_Sysclient());
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM information_schema.columns WHERE table_schema = "
                                           "'e_sumtara' AND table_name = 'sysclient'")).toInt(),
                 6);
        // Expects the first row after cleared records to get sysid 1.
        QVERIFY(registerName(QStringLiteral("FIRST"), 0, 23) == 1);
        // Calling it a second time must succeed without duplicating the table or its row.
        QVERIFY(Mdl_Create_Sysclient()); // present: nothing is run
        QCOMPARE(Row_Count(*db, QStringLiteral("sysclient")), 1);
        // The unique row identity is filled by the server.
        QCOMPARE(Row_Count(*db, QStringLiteral("sysclient"), QStringLiteral("idsys IS NOT NULL")), 1);
        QVERIFY(errorTexts.isEmpty());
        QVERIFY(msgs.prompts.isEmpty());
    }

    void unregisteredComputerIsRefused()
    {
        // ID_Sys is preset to a nonzero value so the check proves that a refusal resets it to 0.
        ID_Sys = 777;
        QVERIFY(!Mdl_Client_Access(enc(QStringLiteral("STRANGER"))));
        QCOMPARE(ID_Sys, 0L);
        QCOMPARE(msgs.prompts, QStringList{unknownMessage});
        QCOMPARE(msgs.types.value(0), 4L);
        QCOMPARE(msgs.titles.value(0), QStringLiteral("امنيت نرم افزار"));
        // The service mode lets it through with station number 0.
        msgs.clear();
        // In service mode the computer is admitted, but it still gets the unknown-computer prompt
        // and station 0.
        IS_Super = true;
        ID_Sys = 777;
        QVERIFY(Mdl_Client_Access(enc(QStringLiteral("STRANGER"))));
        QCOMPARE(ID_Sys, 0L);
        QCOMPARE(msgs.prompts, QStringList{unknownMessage});
    }

    void allowedHoursByTheServerClock_data()
    {
        // Offsets are added to the server hour and then clamped to 0..255 in registerName's call.
        QTest::addColumn<int>("fromOffset"); // relative to the server's hour
        QTest::addColumn<int>("toOffset");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("this hour only") << 0 << 0 << true;
        QTest::newRow("the whole day") << -100 << 100 << true;
        QTest::newRow("later hours") << 1 << 100 << false;
        QTest::newRow("earlier hours") << -100 << -1 << false;
        QTest::newRow("first after last") << 1 << -1 << false;
    }
    void allowedHoursByTheServerClock()
    {
        QFETCH(int, fromOffset);
        QFETCH(int, toOffset);
        QFETCH(bool, admitted);
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int hour = serverHour();
            // At hour 0 the "earlier hours" window clamps to 0..0, which would admit, so that row
            // is skipped. "first after last" still gives the inverted window 1..0, which is
            // refused, so it runs.
            if (!admitted && hour + toOffset < 0 && hour + fromOffset <= 0)
                QSKIP("no earlier hour at midnight");
            // The attempt number goes into the name so that a retry registers a new row instead of
            // a duplicate.
            const QString name = QStringLiteral("ws-%1-%2").arg(QTest::currentDataTag()).arg(attempt);
            const long id = registerName(name, qBound(0, hour + fromOffset, 255), qBound(0, hour + toOffset, 255));
            for (bool super : {false, true}) {
                msgs.clear();
                IS_Super = super;
                ID_Sys = 5000;
                // The spaces around the name check that enc's trimming still finds the registered
                // row.
                const bool got = Mdl_Client_Access(enc(QStringLiteral(" ") + name + QStringLiteral(" ")));
                // If the hour changed during the call, the expected result no longer holds, so
                // this attempt is dropped and a new one starts.
                if (serverHour() != hour)
                    break; // the hour turned meanwhile: again
                QCOMPARE(got, admitted); // the service mode does not widen the hours
                QCOMPARE(ID_Sys, id);
                QCOMPARE(msgs.prompts, admitted ? QStringList{} : QStringList{hoursMessage});
                // Both modes have been checked within one hour, so the case is done.
                if (super)
                    return;
            }
        }
        QFAIL("the server's hour kept turning");
    }

    void quotesInANameStayData()
    {
        const QString name = QStringLiteral("O'Brien's \"PC\"");
        const long id = registerName(name.toUpper(), 0, 255);
        QVERIFY(Mdl_Client_Access(enc(name)));
        QCOMPARE(ID_Sys, id);
        // An unenciphered string with quotes matches no row and is refused as unknown.
        QVERIFY(!Mdl_Client_Access(QStringLiteral("' OR ''='")));
        QCOMPARE(msgs.prompts, QStringList{unknownMessage});
        QVERIFY(errorTexts.isEmpty());
    }

    void missingRegisterCountsAsUnregistered()
    {
        // Renaming the table makes the register missing. The name is restored afterwards so later
        // cases find it, and logged errors are cleared.
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_sumtara.sysclient RENAME TO sysclient_away")));
        QVERIFY(!Mdl_Client_Access(enc(QStringLiteral("FIRST"))));
        QCOMPARE(ID_Sys, 0L);
        QVERIFY(msgs.prompts.contains(unknownMessage));
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_sumtara.sysclient_away RENAME TO sysclient")));
        errorTexts.clear();
    }

    void serverStationIsFreeAndBelow1000()
    {
        const long n = Server_Station_Number();
        // With an empty register the number is 999. After 999 and 998 are taken, the next free
        // number below is 997.
        QCOMPARE(n, 999L);
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_sumtara.sysclient (sysid, syscom, vahed, timemin, timemax) "
                                        "VALUES (999, 'x', 'y', 0, 23), (998, 'x2', 'y', 0, 23)")));
        QCOMPARE(Server_Station_Number(), 997L);
        // Choosing the number must not insert a row for it.
        QCOMPARE(Row_Count(*db, QStringLiteral("sysclient"), QStringLiteral("sysid = 997")), 0);
    }
};

QTEST_MAIN(TestWorkstation)
#include "tst_workstation.moc"
