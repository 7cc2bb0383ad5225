// The session: passwords, login, the rights checks and the two logs.
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/activity.h"
#include "core/persiandate.h"
#include "core/upgrade.h"
#include "core/winsock.h"
#include "support/testusers.h"
#include "lists/list_kinds.h"
#include "support/fakesms.h"
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QtTest>
#include <limits>

// Drives the session routines through program globals (EN_List, the Right_ flags, ID_U_Active,
// IS_Super, Noe_Pr, User_Level, Date_Today) and through inherited DbFixture members: db, msgs,
// errorTexts, ended, errorWindows and the log. Tests set those globals directly, so init resets
// them before every slot, and cleanup fails any slot that leaves an error text behind.
class TestSession : public QObject, DbFixture
{
    Q_OBJECT

    void grant(const QString &rights, const QString &flags = QStringLiteral("000000    "))
    {
        // Sets the rights as a login would load them, without the database. The text is cut into
        // three-character groups, and a trailing part shorter than three is dropped. No group at
        // all leaves a single empty group, so grant("05") gives {""}. Each flag counts only when
        // it is the character '1'.
        Reset_Session();
        EN_List.clear();
        for (int i = 0; i + 3 <= rights.size(); i += 3)
            EN_List << rights.mid(i, 3);
        // A login that finds no groups yields this same one-item list, as the edition 5 row
        // checks.
        if (EN_List.isEmpty())
            EN_List << QString();
        // Flag positions 0 to 5 are delete, archive, edit, add, SC and report. A short flags text
        // leaves the missing flags false.
        Right_Delete = flags.size() > 0 && flags[0] == QLatin1Char('1');
        Right_Archive = flags.size() > 1 && flags[1] == QLatin1Char('1');
        Right_Edit = flags.size() > 2 && flags[2] == QLatin1Char('1');
        Right_Add = flags.size() > 3 && flags[3] == QLatin1Char('1');
        Right_SC = flags.size() > 4 && flags[4] == QLatin1Char('1');
        Right_Report = flags.size() > 5 && flags[5] == QLatin1Char('1');
    }
    // Inserts the user and makes it the active one, as a successful look-up would, but loads
    // nothing. Rights, flags and log rows come only when a test calls Mdl_User_Login.
    long loginAs(const Test_User &u)
    {
        const long id = Add_User(*db, u);
        ID_U_Active = id;
        Code_U_Active = u.code;
        return id;
    }
    QString logText() { return log(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before start-up, so the list kind checks below have a source for their form names.
        Form_Right_Name_Source = List_Kind_Right_Name; // as the program's wiring installs it
        QVERIFY(startDb({.edition = false, .markEnd = true, .sessionTables = true, .menus = true,
                         .computer = QStringLiteral("WS-TEST")}));
    }
    void init()
    {
        // Noe_Pr 1 selects edition 1, whose columns hold the rights Add_User writes. Date_Today is
        // cleared so the logs fall back to the current date unless a slot sets it.
        Reset_Session();
        Noe_Pr = 1;
        clearRecords();
        Date_Today.clear();
    }
    void cleanup()
    {
        // Slots that provoke an error on purpose clear errorTexts themselves, as
        // noPasswordReachesTheLogs does.
        QVERIFY2(errorTexts.isEmpty(), qPrintable(errorTexts.join(QLatin1Char('\n'))));
    }
    void cleanupTestCase() { finishDb(); }

    // --- passwords ------------------------------------------------------------------
    void passwordsAreSaltedHashesCheckedInTheProgram()
    {
        // Hashes are in the argon2 encoded form and salted, so two hashes of one password differ
        // yet both verify. The checks below fix the rest: case matters, an empty password or hash
        // never matches, 50 characters is the longest password accepted, Arabic and Persian
        // letters compare equal, and any mode other than 0 gives an empty string.
        const QString a = Mdl_User_Crypt(QStringLiteral("secret"), 0);
        const QString b = Mdl_User_Crypt(QStringLiteral("secret"), 0);
        QVERIFY(a.startsWith(QLatin1String("$argon2")));
        QVERIFY(!a.contains(QLatin1String("secret")));
        QVERIFY(a != b); // salted
        QVERIFY(Mdl_User_Password_Check(QStringLiteral("secret"), a));
        QVERIFY(Mdl_User_Password_Check(QStringLiteral("secret"), b));
        QVERIFY(!Mdl_User_Password_Check(QStringLiteral("Secret"), a));
        // An empty password fails even against a real hash.
        QVERIFY(!Mdl_User_Password_Check(QString(), a));
        QVERIFY(!Mdl_User_Password_Check(QStringLiteral("secret"), QString()));
        // A password of the old reversible form never matches.
        QVERIFY(!Mdl_User_Password_Check(QStringLiteral("secret"), QStringLiteral("U2VjcmV0IHRleHQ")));
        // Longer than the user editor accepts: refused without hashing.
        QVERIFY(!Mdl_User_Password_Check(QString(51, QLatin1Char('x')), Mdl_User_Crypt(QString(51, QLatin1Char('x')), 0)));
        QVERIFY(Mdl_User_Password_Check(QString(50, QLatin1Char('x')), Mdl_User_Crypt(QString(50, QLatin1Char('x')), 0)));
        // The Arabic and the Persian yeh and kaf are the same letters.
        QVERIFY(Mdl_User_Password_Check(QStringLiteral("كلید"), Mdl_User_Crypt(QStringLiteral("کليد"), 0)));
        // Only mode 0 gives anything.
        QCOMPARE(Mdl_User_Crypt(QStringLiteral("secret"), 1), QString());
        // Mode -1 gives nothing, even when fed an existing hash.
        QCOMPARE(Mdl_User_Crypt(a, -1), QString());
    }

    // Code_Value reads the leading number of a typed code. Blanks anywhere are dropped (" 1 0 "
    // gives 10), and Persian and Arabic-Indic digits count like 0 to 9. Reading stops at the first
    // character that cannot continue a number, so "12abc" gives 12 and the quote row gives 5. A
    // lone "e" after digits, or a sign with no digits, adds nothing.
    void typedCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("leading zeros") << "007" << 7.0;
        QTest::newRow("trailing letters") << "12abc" << 12.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blanks inside") << " 1 0 " << 10.0;
        QTest::newRow("persian digits") << "۱۰۰" << 100.0;
        QTest::newRow("arabic-indic digits") << "٧" << 7.0;
        QTest::newRow("quote") << "5' or '1'='1" << 5.0;
        QTest::newRow("three blanks") << "   " << 0.0;
        QTest::newRow("decimal") << "7.5" << 7.5;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("exponent without digits") << "1e" << 1.0;
        QTest::newRow("sign") << "-5" << -5.0;
        QTest::newRow("sign alone") << "+" << 0.0;
        QTest::newRow("leading point") << ".5x" << 0.5;
    }
    void typedCodes()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE on doubles allows for rounding, so 7.5 and 0.5 compare as values.
        QCOMPARE(Code_Value(text), value);
    }

    // --- rights ----------------------------------------------------------------------
    void formRights_data()
    {
        // Only catalogue numbers 5 and 10 are granted. A name must match a catalogue entry
        // exactly, including case; an empty name, or one outside the catalogue, is refused.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("number 5") << "zn_S_Pol_Exit" << true;
        QTest::newRow("number 10") << "frm_S_Pr" << true;
        QTest::newRow("number 50") << "Frm_S_G_Dorvik" << false;
        QTest::newRow("number 1") << "zn_S_Dorvik" << false;
        QTest::newRow("not in the catalogue") << "frmNothing" << false;
        QTest::newRow("case differs") << "FRM_S_PR" << false;
        QTest::newRow("empty name") << "" << false;
    }
    void formRights()
    {
        QFETCH(QString, name);
        QFETCH(bool, allowed);
        grant(Rights_Text({5, 10}));
        // With false the check stays silent. With true, a refusal shows the standard prompt with
        // type 4, and an allowed form shows nothing.
        QCOMPARE(Mdl_User_Form_Access(name, false), allowed);
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(Mdl_User_Form_Access(name, true), allowed);
        if (!allowed) {
            QCOMPARE(msgs.prompts, QStringList{QStringLiteral("شما اجازه دسترسي به اين فرم را نداريد")});
            QCOMPARE(msgs.types.value(0), 4L);
        }
        // A super user passes every name, including names outside the catalogue and the empty one.
        IS_Super = true;
        QVERIFY(Mdl_User_Form_Access(name, true));
    }

    void sharedKeyIsTheFirstRow()
    {
        // Frm_S_Setting is reached through number 20, so group 99 does not open it and group 20
        // does.
        QCOMPARE(Mdl_User_MNU_Number(QStringLiteral("Frm_S_Setting")), 20);
        grant(Rights_Text({99}));
        QVERIFY(!Mdl_User_Form_Access(QStringLiteral("Frm_S_Setting"), false));
        grant(Rights_Text({20}));
        QVERIFY(Mdl_User_Form_Access(QStringLiteral("Frm_S_Setting"), false));
        // An empty name has number 0. Captions are looked up by form name and form names by
        // caption, and an entry that is not found gives an empty string.
        QCOMPARE(Mdl_User_MNU_Number(QString()), 0);
        QCOMPARE(Mdl_User_MNU_Caption(QStringLiteral("frmTUser")), QStringLiteral("تعريف كاربران"));
        QCOMPARE(Mdl_User_MNU_Caption(QStringLiteral("frmSubsystem")), QString()); // beyond row 103
        QCOMPARE(Mdl_User_MNU_Name(QStringLiteral("تخليه صندوقها")), QStringLiteral("Frm_S_Takhlie"));
        QCOMPARE(Mdl_User_MNU_Name(QStringLiteral("مشخصات موسسه")), QString());
    }

    void unknownRightsTextAllowsNothingNamed()
    {
        // Groups that are not numbers read as 0: no catalogue form opens.
        grant(QStringLiteral("abcxyz!!!").leftJustified(250, QLatin1Char(' ')));
        // The rights text fills all 250 characters but holds no numeric group, so neither a named
        // form nor list kind 1 opens.
        QVERIFY(!Mdl_User_Form_Access(QStringLiteral("zn_S_Dorvik"), false));
        QVERIFY(!Mdl_User_Kind_Access(1));
        // A rights text shorter than one group.
        grant(QStringLiteral("05"));
        // Two characters make no full group, so the list holds one empty group and even number 5
        // stays closed.
        QCOMPARE(EN_List, QStringList{QString()});
        QVERIFY(!Mdl_User_Form_Access(QStringLiteral("zn_S_Pol_Exit"), false));
    }

    // Each kind is checked through the catalogue row of its form: kind 98 through row 103, kind 4
    // through row 4. Kinds 20 and 33 stay closed even with rows 101 to 183 all granted. Kind 11
    // opens with no rights at all, and kind 10's name is not in the catalogue. The full list is 83
    // groups, the 249 characters that fit in 250.
    void listKindRights_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<long>("kind");
        QTest::addColumn<bool>("allowed");
        const QString boxes = Rights_Text({1});
        QList<int> full;
        for (int i = 1; i <= 83; ++i)
            full << i + 100;
        QTest::newRow("boxes granted") << boxes << 1L << true;
        QTest::newRow("emptyings not granted") << boxes << 2L << false;
        QTest::newRow("users need frmTUser") << Rights_Text({103}) << 98L << true;
        QTest::newRow("coin entry needs its row") << boxes << 4L << false;
        QTest::newRow("coin entry granted") << Rights_Text({4}) << 4L << true;
        QTest::newRow("kind without a name, blanks left") << boxes << 33L << false;
        QTest::newRow("kind without a name, no rights") << QString() << 20L << false;
        QTest::newRow("kind without a name, text full") << Rights_Text(full) << 33L << false;
        QTest::newRow("kind 11, no rights") << QString() << 11L << true;
        QTest::newRow("kind 11, text full") << Rights_Text(full) << 11L << true;
        QTest::newRow("sister-edition name not in catalogue") << boxes << 10L << false;
    }
    void listKindRights()
    {
        QFETCH(QString, rights);
        QFETCH(long, kind);
        QFETCH(bool, allowed);
        grant(rights);
        QCOMPARE(Mdl_User_Kind_Access(kind), allowed);
        // Each refusal shows exactly one prompt, and an allowed kind shows none.
        QCOMPARE(msgs.prompts.size(), allowed ? 0 : 1);
        if (!allowed)
            QCOMPARE(msgs.prompts[0], QStringLiteral("شما اجازه دسترسي به اين فرم را نداريد"));
        // A super user opens every kind, including those without a form name.
        IS_Super = true;
        QVERIFY(Mdl_User_Kind_Access(kind));
    }

    // Unlike grant(), the login reads the digits 2 and 9 as set, like 1, while a blank or a letter
    // reads as clear. So "290000" allows delete and archive, and " x1  1" allows edit and report.
    // The expected string skips the SC flag at position 4, and a text shorter than six leaves the
    // rest clear.
    void operationRights_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("allowed"); // delete, archive, edit, add, report
        QTest::newRow("101000") << "101000    " << "10100";
        QTest::newRow("new user row") << "00000" << "00000";
        QTest::newRow("all") << "111111    " << "11111";
        QTest::newRow("blanks and letters") << " x1  1" << "00101";
        QTest::newRow("other digits") << "290000" << "11000";
        QTest::newRow("empty") << "" << "00000";
    }
    void operationRights()
    {
        QFETCH(QString, flags);
        QFETCH(QString, allowed);
        // The messages follow the order of the five checks below. The user code adds the first
        // character of the data tag to 9000, so each row gets a code of its own, as unique user
        // codes require.
        const QStringList messages = {QStringLiteral("شما اجازه حذف اطلاعات را نداريد"),
                                      QStringLiteral("شما اجازه بايگاني اطلاعات را نداريد"),
                                      QStringLiteral("شما اجازه اصلاح اطلاعات را نداريد"),
                                      QStringLiteral("شما اجازه اضافه كردن اطلاعات را نداريد"),
                                      QStringLiteral("شما اجازه گزارشگيري از اطلاعات را نداريد")};
        // The flags as the login reads them.
        const long id = loginAs({9000 + int(msgs.prompts.size()) + QTest::currentDataTag()[0], QStringLiteral("f"),
                                 QStringLiteral("pw"), QString(), flags});
        QVERIFY(id > 0);
        QVERIFY(Mdl_User_Login(id));
        // Prompts from the login itself are dropped, so only the refusals of the five checks are
        // compared, in call order.
        msgs.clear();
        const bool got[] = {Mdl_User_Delete(), Mdl_User_Archive(), Mdl_User_Edit(), Mdl_User_Add(), Mdl_User_Report()};
        QStringList expectedMessages;
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(got[i], allowed[i] == QLatin1Char('1'));
            if (!got[i])
                expectedMessages << messages[i];
        }
        QCOMPARE(msgs.prompts, expectedMessages);
        // Every refusal is a type 4 message.
        for (long t : msgs.types)
            QCOMPARE(t, 4L);
    }

    // Mdl_Access_Level passes when the asked level is not above User_Level. Every flag is granted
    // and level 2 is still refused, so flags do not affect it. A refusal shows its prompt under
    // its own title with type 4.
    void accessLevelComparesLevelsOnly()
    {
        grant(QString(), QStringLiteral("111111"));
        User_Level = 1;
        QVERIFY(Mdl_Access_Level(0));
        QVERIFY(Mdl_Access_Level(1));
        QVERIFY(msgs.prompts.isEmpty());
        QVERIFY(!Mdl_Access_Level(2));
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("اين فرم توسط مديريت بسته شده است")});
        QCOMPARE(msgs.titles.value(0), QStringLiteral("سطح دسترسي"));
        QCOMPARE(msgs.types.value(0), 4L);
        // The service mode leaves the level at 0.
        User_Level = 0;
        IS_Super = true;
        // IS_Super does not lift the level: at level 0 even a super user is refused level 1.
        QVERIFY(!Mdl_Access_Level(1));
    }

    // The check returns false at once and prompts, but the refused form closes only after it has
    // been shown. So the test shows it and waits up to ten seconds for it to disappear. The second
    // part shows an allowed form and a refused form together, and checks that the closing reaches
    // only the refused one.
    void refusedFormClosesRightAfterItAppears()
    {
        grant(Rights_Text({5}));
        QDialog form;
        form.setObjectName(QStringLiteral("frmSQL"));
        QVERIFY(!Mdl_User_Form_Check(&form));
        QCOMPARE(msgs.prompts.size(), 1);
        QElapsedTimer t;
        t.start();
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 10000);
        // A granted form stays: shown with a refused one, it is still open
        // once the refused one has gone.
        QDialog allowed;
        allowed.setObjectName(QStringLiteral("zn_S_Pol_Exit"));
        QVERIFY(Mdl_User_Form_Check(&allowed));
        allowed.show();
        QDialog refused;
        refused.setObjectName(QStringLiteral("frmSQL"));
        QVERIFY(!Mdl_User_Form_Check(&refused));
        refused.show();
        QTRY_VERIFY_WITH_TIMEOUT(!refused.isVisible(), 10000);
        QVERIFY(allowed.isVisible());
    }

    // --- login -----------------------------------------------------------------------
    void loginLoadsTheUserAndWritesTheLogs()
    {
        // User 701 has rights 2 and 10, flags 101000 and level 1. A fake listener on the local
        // host receives the activity datagram. Date_Today is set for the operation log, while the
        // system log row must carry the current Persian date regardless, as its query below shows.
        Test_User u{701, QStringLiteral("كاربر آزمون"), QStringLiteral("pw"), Rights_Text({2, 10}), QStringLiteral("101000    ")};
        u.level = 1;
        const long id = loginAs(u);
        FakeSmsServer listener;
        QVERIFY(listener.isListening());
        Activity_Socket().setRemoteHost(QStringLiteral("127.0.0.1"));
        Activity_Socket().setRemotePort(listener.port());
        Date_Today = QStringLiteral("1403/05/06");
        // Counting first lets the checks below demand exactly one new row in each log.
        const int opr = Row_Count(*db, QStringLiteral("user_opr")), use = Row_Count(*db, QStringLiteral("sysuse"));
        QVERIFY(Mdl_User_Login(id));
        QVERIFY(IS_Login);
        QCOMPARE(Name_U_Active, u.name);
        QCOMPARE(User_Level, 1);
        // The 250-character text gives 83 groups. With two rights granted, the third group is
        // blanks.
        QCOMPARE(EN_List.size(), 83);
        QCOMPARE(EN_List.value(0), QStringLiteral("002"));
        QCOMPARE(EN_List.value(2), QStringLiteral("   "));
        // "101000" sets delete and edit only.
        QVERIFY(Right_Delete && !Right_Archive && Right_Edit && !Right_Add && !Right_SC && !Right_Report);
        QVERIFY(Mdl_User_Form_Access(QStringLiteral("Frm_S_Takhlie"), false));
        const QString today = QStringLiteral("1403/05/06");
        QCOMPARE(Row_Count(*db, QStringLiteral("user_opr")), opr + 1);
        // The login row has kind 0, an empty code and text, the workstation name and the date set
        // above.
        QCOMPARE(Row_Count(*db, QStringLiteral("user_opr"),
                           QStringLiteral("id_u = %1 AND noe_su = 0 AND code_su = '' AND matn_su = '' AND "
                                          "name_com = 'WS-TEST' AND dtf = '%2'").arg(id).arg(today)),
                 1);
        QCOMPARE(Row_Count(*db, QStringLiteral("sysuse")), use + 1);
        QCOMPARE(Row_Count(*db, QStringLiteral("sysuse"),
                           QStringLiteral("id_u = %1 AND noe = 1 AND name_pr = 'E_Dorvik' AND name_com = 'WS-TEST' "
                                          "AND dtf = '%2'").arg(id).arg(Persian_Date(QDate::currentDate()))),
                 1);
        QVERIFY(msgs.prompts.isEmpty());
        // The login datagram carries the user's name, never the password.
        QVERIFY(listener.waitFor(1));
        // The received bytes are converted with Ansi_Text before comparing; the text starts with
        // kind 3 and the workstation name.
        QCOMPARE(Ansi_Text(listener.received.first().data), Activity_Message(3, u.name));
        QVERIFY(Ansi_Text(listener.received.first().data).startsWith(QLatin1String("3(WS-TEST\\")));
        QVERIFY(!listener.received.first().data.contains("pw"));
        // A second login (the user editor saved the user's own row) logs again.
        QVERIFY(Mdl_User_Login(id));
        QCOMPARE(Row_Count(*db, QStringLiteral("sysuse")), use + 2);
    }

    // Edition 1 reads the rights and flags Add_User wrote, edition 2 reads the en_m text and the
    // mlw flags set here, and edition 5 reads neither.
    void loginReadsTheRunningEdition_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<bool>("rights");
        QTest::newRow("edition 1") << 1 << true;
        QTest::newRow("edition 2") << 2 << false;
        QTest::newRow("edition 5") << 5 << false;
    }
    void loginReadsTheRunningEdition()
    {
        QFETCH(int, edition);
        QFETCH(bool, rights);
        const long id = loginAs({720 + edition, QStringLiteral("e"), QStringLiteral("pw"), Rights_Text({1}),
                                 QStringLiteral("100000    ")});
        // en_m grants group 3 and mlw sets only the add flag, so edition 2 opens zn_S_Takhlie and
        // allows adding but not deleting.
        QVERIFY(db->exec(QStringLiteral("UPDATE e_sumtara.puser SET en_m = '%1', mlw = '000100    ' WHERE id_u = %2")
                             .arg(Rights_Text({3}))
                             .arg(id)));
        Noe_Pr = edition;
        QVERIFY(Mdl_User_Login(id));
        QCOMPARE(Mdl_User_Form_Access(QStringLiteral("zn_S_Dorvik"), false), rights);
        QCOMPARE(Mdl_User_Form_Access(QStringLiteral("zn_S_Takhlie"), false), edition == 2);
        QCOMPARE(Right_Delete, rights);
        QCOMPARE(Right_Add, edition == 2);
        // Edition 5 finds no rights text and ends up with the single empty group.
        if (edition == 5)
            QCOMPARE(EN_List, QStringList{QString()});
    }

    // A user with state 2 is refused. The program end is requested once, a type 0 prompt is shown,
    // IS_Login stays false and neither log gets a row.
    void switchedOffUserEndsTheProgram()
    {
        Test_User u{730, QStringLiteral("off"), QStringLiteral("pw"), Rights_Text({1})};
        u.bgn = 2;
        const long id = loginAs(u);
        const int opr = Row_Count(*db, QStringLiteral("user_opr")), use = Row_Count(*db, QStringLiteral("sysuse"));
        QVERIFY(!Mdl_User_Login(id));
        QCOMPARE(ended, 1);
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("دسترسي شما قطع شده است -با مدير سيستم تماس بگيريد")});
        QCOMPARE(msgs.types.value(0), 0L);
        QVERIFY(!IS_Login);
        QCOMPARE(Row_Count(*db, QStringLiteral("user_opr")), opr);
        QCOMPARE(Row_Count(*db, QStringLiteral("sysuse")), use);
    }

    // A NULL state is let in.
    void nullStateLogsIn()
    {
        Test_User u{731, QStringLiteral("null"), QStringLiteral("pw"), Rights_Text({1})};
        u.bgn = QVariant();
        const long id = loginAs(u);
        QVERIFY(Mdl_User_Login(id));
        QCOMPARE(ended, 0);
        // Before start-up has set today's date the login row still carries it.
        QCOMPARE(Row_Count(*db, QStringLiteral("user_opr"), QStringLiteral("id_u = %1 AND dtf = '%2'")
                                                                  .arg(id)
                                                                  .arg(Persian_Date(QDate::currentDate()))),
                 1);
    }

    // An id with no row fails quietly: no prompt and no login.
    void missingUserGivesFalseWithoutMessage()
    {
        ID_U_Active = 32000;
        QVERIFY(!Mdl_User_Login(32000));
        QVERIFY(msgs.prompts.isEmpty());
        QVERIFY(!IS_Login);
    }

    // The upgrade, not the login, gives a main database made before the user
    // level existed its column; the login then reads it. A user stored
    // without a state becomes current, and the state column has that default.
    void upgradeAddsTheLevelColumnToOldDatabases()
    {
        // The level column is dropped, the state's default removed and this user's state set to
        // NULL before the upgrade runs.
        const long id = loginAs({740, QStringLiteral("old"), QStringLiteral("pw"), Rights_Text({1})});
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_sumtara.puser DROP COLUMN user_noe_bg;"
                                        "ALTER TABLE e_sumtara.puser ALTER COLUMN bgn DROP DEFAULT;"
                                        "UPDATE e_sumtara.puser SET bgn = NULL WHERE id_u = %1").arg(id)));
        // The session fixture starts without the edition, so the edition connection is opened here
        // for the upgrade and closed right after it.
        QVERIFY(MDL_Connect_DataBase(Con_H, DB_Name_H, true));
        // The edition's print settings, which the upgrade tidies at every run.
        QVERIFY(db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS e_dorvik.s_rsetting (ID_SH smallint, Aye varchar(250))")));
        QCOMPARE(Mdl_Update_DataBase(QStringLiteral("1393/11/11")), QStringLiteral("1393/11/12"));
        QSqlDatabase::database(Con_H.name, false).close();
        msgs.clear();
        QVERIFY(Mdl_User_Login(id));
        // The column comes back as not nullable and the login reads level 0 from it; the NULL
        // state becomes 1.
        QCOMPARE(User_Level, 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT is_nullable FROM information_schema.columns WHERE table_schema = "
                                           "'e_sumtara' AND table_name = 'puser' AND column_name = 'user_noe_bg'"))
                     .toString(),
                 QStringLiteral("NO"));
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(db->scalar(QStringLiteral("SELECT bgn FROM e_sumtara.puser WHERE id_u = %1").arg(id)).toInt(), 1);
        // A user stored without the column now gets the state.
        QVERIFY(Add_User(*db, {741, QStringLiteral("new"), QStringLiteral("pw")}) > 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT bgn FROM e_sumtara.puser WHERE code_u = 741")).toInt(), 1);
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_sumtara.puser WHERE code_u = 741")));
    }

    void findUserByCodeAndPassword()
    {
        // Codes match exactly. A password holding a quote works, while a quoted OR text does not.
        // A fractional or out-of-range code finds nobody, and an empty or 5000-character password
        // is refused. None of these shows a prompt.
        const long a = Add_User(*db, {7, QStringLiteral("seven"), QStringLiteral("p'7")});
        // (user codes are unique: another user's password opens only its own code)
        const long b = Add_User(*db, {17, QStringLiteral("seventeen"), QStringLiteral("other")});
        QVERIFY(a > 0 && b > 0);
        // Code_Value turns "007" into 7, the code as typed at the login.
        QCOMPARE(Mdl_User_Find(Code_Value(QStringLiteral("007")), QStringLiteral("p'7")), a);
        QCOMPARE(Mdl_User_Find(17, QStringLiteral("other")), b);
        // User 17's password does not open code 7.
        QCOMPARE(Mdl_User_Find(7, QStringLiteral("other")), 0L);
        QCOMPARE(Mdl_User_Find(7, QStringLiteral("wrong")), 0L);
        QCOMPARE(Mdl_User_Find(7, QStringLiteral("' OR '1'='1")), 0L);
        QCOMPARE(Mdl_User_Find(17.5, QStringLiteral("other")), 0L);
        QCOMPARE(Mdl_User_Find(1e12, QStringLiteral("other")), 0L);
        QCOMPARE(Mdl_User_Find(7, QString()), 0L);
        QCOMPARE(Mdl_User_Find(7, QString(5000, QLatin1Char('x'))), 0L);
        QVERIFY(msgs.prompts.isEmpty());
    }

    // An unknown code costs the same slow check as a wrong password, and
    // failures in a row wait longer and longer, up to a cap that holds however
    // many came before.
    void failedLoginsCostTheSameAndSlowDown()
    {
        // Each failed look-up costs exactly one hash check, whether the code has a wrong password,
        // no password (user 9) or no user (99999). Pauses go through the Login_Pause hook, which
        // the test captures. The waits double from 250 ms: the sixth failure of a run waits 4000,
        // and the seventh would reach 8000 but is held at 5000.
        const long id = Add_User(*db, {8, QStringLiteral("eight"), QStringLiteral("right")});
        QVERIFY(Add_User(*db, {9, QStringLiteral("no password"), QString()}) > 0);
        QList<int> pauses;
        Session_Hooks::Login_Pause = [&](int ms) { pauses << ms; };
        for (const double code : {8.0, 9.0, 99999.0}) {
            const long before = Login_Hash_Checks();
            QCOMPARE(Mdl_User_Find(code, QStringLiteral("wrong")), 0L);
            QCOMPARE(Login_Hash_Checks(), before + 1);
        }
        // A correct password clears the code's count, so the next run of failures starts over.
        QCOMPARE(Mdl_User_Find(8, QStringLiteral("right")), id); // a right password ends the row
        pauses.clear();
        // Nine failures give eight pauses, because the first failure of a run waits nothing.
        for (int i = 0; i < 9; ++i)
            QCOMPARE(Mdl_User_Find(8, QStringLiteral("wrong ") + QString::number(i)), 0L);
        // the first failure waits nothing; the seventh reaches the cap
        QCOMPARE(pauses, (QList<int>{250, 500, 1000, 2000, 4000, 5000, 5000, 5000}));
        // Long after: a hundred failures recorded for the code, and counts
        // where a doubled wait would overflow.
        QVERIFY(db->exec(QStringLiteral("UPDATE e_sumtara.login_fail SET failures = 100 WHERE code_u = 8")));
        pauses.clear();
        QCOMPARE(Mdl_User_Find(8, QStringLiteral("wrong again")), 0L);
        QCOMPARE(pauses, QList<int>{5000});
        QCOMPARE(scalar(QStringLiteral("SELECT failures FROM e_sumtara.login_fail WHERE code_u = 8")).toInt(), 101);
        for (const int failures : {33, 34, 64, 100, 1000000, std::numeric_limits<int>::max()})
            QCOMPARE(Login_Pause_Ms(failures), 5000);
        // A right password after a hundred failures still resets the count, so the next failure
        // waits nothing.
        QCOMPARE(Mdl_User_Find(8, QStringLiteral("right")), id);
        pauses.clear();
        QCOMPARE(Mdl_User_Find(8, QStringLiteral("wrong")), 0L);
        QVERIFY(pauses.isEmpty());
        // The hook captured the local list by reference, so it is replaced before the list goes
        // out of scope.
        Session_Hooks::Login_Pause = [](int) {};
        // The users' operation log rows are deleted first, then the users.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_sumtara.user_opr WHERE id_u IN (SELECT id_u FROM e_sumtara.puser "
                                        "WHERE code_u IN (8, 9)); DELETE FROM e_sumtara.puser WHERE code_u IN (8, 9)")));
    }

    // Failures are counted per code in the main database: a program with no
    // failure of its own (one new process for each try) waits by what the
    // others left, and each failure is in the operation log.
    void failedLoginsCountAcrossPrograms()
    {
        // Code 11's successful login between tries leaves code 10's count untouched, so the waits
        // still climb. Each failure also writes an operation log row of kind 7 with the code as
        // text.
        const long ten = Add_User(*db, {10, QStringLiteral("ten"), QStringLiteral("right")});
        const long eleven = Add_User(*db, {11, QStringLiteral("eleven"), QStringLiteral("other")});
        QList<int> pauses;
        Session_Hooks::Login_Pause = [&](int ms) { pauses << ms; };
        const QString failRows = QStringLiteral("SELECT count(*) FROM e_sumtara.user_opr WHERE noe_su = 7 AND code_su = '10'");
        const int logged = scalar(failRows).toInt();
        QList<int> waits;
        for (int i = 0; i < 8; ++i) { // the seventh and the eighth wait the cap
            QCOMPARE(Mdl_User_Find(11, QStringLiteral("other")), eleven); // nothing failed in this program since
            pauses.clear();
            QCOMPARE(Mdl_User_Find(10, QStringLiteral("wrong ") + QString::number(i)), 0L);
            // A try that was not paused records 0.
            waits << (pauses.isEmpty() ? 0 : pauses.last());
        }
        QCOMPARE(waits, (QList<int>{0, 250, 500, 1000, 2000, 4000, 5000, 5000}));
        QCOMPARE(scalar(QStringLiteral("SELECT failures FROM e_sumtara.login_fail WHERE code_u = 10")).toInt(), 8);
        QCOMPARE(scalar(failRows).toInt(), logged + 8);
        // The newest failure row carries the user's id, and its text ends with the running count
        // (8).
        QCOMPARE(scalar(QStringLiteral("SELECT id_u || ' ' || matn_su FROM e_sumtara.user_opr WHERE noe_su = 7 "
                                       "ORDER BY id_su DESC LIMIT 1"))
                     .toString(),
                 QString::number(ten) + QStringLiteral(" ورود ناموفق (8)"));

        // The right password still waits its turn, then ends the row for the code.
        pauses.clear();
        // Eight failures are on record, so even the right password waits the cap before it
        // succeeds and clears the row.
        QCOMPARE(Mdl_User_Find(10, QStringLiteral("right")), ten);
        QCOMPARE(pauses, QList<int>{5000});
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.login_fail WHERE code_u = 10")).toInt(), 0);
        pauses.clear();
        QCOMPARE(Mdl_User_Find(10, QStringLiteral("wrong")), 0L);
        QVERIFY(pauses.isEmpty());

        // A code nobody has is counted too, and noted in Log.log.
        QCOMPARE(Mdl_User_Find(99998, QStringLiteral("x")), 0L);
        // An unknown code gets a login_fail row too, with no prompt and no error window.
        QCOMPARE(scalar(QStringLiteral("SELECT failures FROM e_sumtara.login_fail WHERE code_u = 99998")).toInt(), 1);
        QVERIFY(log().contains(QStringLiteral("unknown user code 99998")));
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(errorWindows, 0);
        // Reset before the captured list goes out of scope, as in the slot above.
        Session_Hooks::Login_Pause = [](int) {};
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_sumtara.user_opr WHERE id_u IN (SELECT id_u FROM e_sumtara.puser "
                                        "WHERE code_u IN (10, 11)); DELETE FROM e_sumtara.puser WHERE code_u IN (10, 11)")));
    }

    // --- logs ------------------------------------------------------------------------
    void operationLogKinds_data()
    {
        // Kind 4 with a code of 0 or no code stays 4; with any other code, number or text, it
        // becomes 5. Kinds 3 and 5 are stored as given. The code column holds the code's text,
        // empty when there is none.
        QTest::addColumn<long>("kind");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<int>("stored");
        QTest::newRow("new record") << 4L << QVariant(0) << 4;
        QTest::newRow("empty code") << 4L << QVariant() << 4;
        QTest::newRow("edited record") << 4L << QVariant(12) << 5;
        QTest::newRow("text code") << 4L << QVariant(QStringLiteral("12")) << 5;
        QTest::newRow("delete") << 3L << QVariant(12) << 3;
        QTest::newRow("settings") << 5L << QVariant(0) << 5;
    }
    void operationLogKinds()
    {
        QFETCH(long, kind);
        QFETCH(QVariant, code);
        QFETCH(int, stored);
        // A user of its own for each row: user codes are unique once upgraded.
        static int row = 0;
        const long id = loginAs({1750 + row++, QStringLiteral("log"), QStringLiteral("pw")});
        QVERIFY(id > 0);
        Date_Today = QStringLiteral("1403/01/02");
        // The caption carries a quote, which must reach the row unchanged.
        const QString caption = QStringLiteral("فرم 'آزمون' ") + QTest::currentDataTag();
        Mdl_User_Opr_Log(kind, code, caption);
        // The row is read back through the fixture's admin connection, newest first.
        QSqlQuery q(db->admin());
        QVERIFY(q.exec(QStringLiteral("SELECT noe_su, code_su, matn_su, dtf FROM e_sumtara.user_opr WHERE id_u = %1 "
                                      "ORDER BY id_su DESC LIMIT 1").arg(id)));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), stored);
        QCOMPARE(q.value(1).toString(), code.isValid() ? code.toString() : QString());
        QCOMPARE(q.value(2).toString(), caption);
        QCOMPARE(q.value(3).toString(), QStringLiteral("1403/01/02"));
    }

    void nobodyLoggedInWritesNoLog()
    {
        const int opr = Row_Count(*db, QStringLiteral("user_opr")), use = Row_Count(*db, QStringLiteral("sysuse"));
        // With no active user, neither log gets a row and nothing is shown.
        ID_U_Active = 0;
        Mdl_User_Opr_Log(4, 12, QStringLiteral("x"));
        Mdl_User_Sys_Log(2);
        QCOMPARE(Row_Count(*db, QStringLiteral("user_opr")), opr);
        QCOMPARE(Row_Count(*db, QStringLiteral("sysuse")), use);
        QVERIFY(msgs.prompts.isEmpty());
    }

    void overlongLogTextIsCutNotLost()
    {
        const long id = loginAs({751, QStringLiteral("long"), QStringLiteral("pw")});
        // A 40-digit code and a 400-letter text are cut to 25 and 150 characters; the row is still
        // written and no prompt appears.
        Mdl_User_Opr_Log(3, QString(40, QLatin1Char('9')), QString(400, QChar(0x0628)));
        QCOMPARE(Row_Count(*db, QStringLiteral("user_opr"),
                           QStringLiteral("id_u = %1 AND length(matn_su) = 150 AND length(code_su) = 25").arg(id)),
                 1);
        QVERIFY(msgs.prompts.isEmpty());
    }

    void noPasswordReachesTheLogs()
    {
        // A failing look-up is reported with its statement: the password is
        // bound, never part of it.
        const QString secret = QStringLiteral("Zx9-secret-pw");
        // Renaming the password column makes the look-up fail, so its statement is logged. The
        // column is renamed back right after the call, before any check can end the slot early.
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_sumtara.puser RENAME COLUMN id_s TO id_s_moved")));
        QCOMPARE(Mdl_User_Find(100, secret), 0L);
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_sumtara.puser RENAME COLUMN id_s_moved TO id_s")));
        QVERIFY(!logText().isEmpty());
        QVERIFY(!logText().contains(secret));
        // A real stored hash is read so the log can be checked for it as well.
        const QString hash = db->scalar(QStringLiteral("SELECT id_s FROM e_sumtara.puser WHERE id_s IS NOT NULL "
                                                       "LIMIT 1")).toString();
        QVERIFY(!hash.isEmpty());
        QVERIFY(!logText().contains(hash));
        for (const QString &p : msgs.prompts + errorTexts)
            QVERIFY(!p.contains(secret));
        // The failure was provoked on purpose, so its error texts are cleared before cleanup
        // checks them.
        errorTexts.clear();
    }

    // --- first administrator password ---------------------------------------------------
    void firstAdministratorPasswordIsSetOnce()
    {
        // The administrator and its log rows are removed, and every password is cleared. With no
        // user 100, nothing needs a password; once user 100 exists without one, it does. An empty
        // or 51-character password is refused and leaves that need in place. The first valid
        // password is stored, and later calls are refused.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_sumtara.user_opr WHERE id_u IN (SELECT id_u FROM "
                                        "e_sumtara.puser WHERE code_u = 100)")));
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_sumtara.puser WHERE code_u = 100")));
        // as at the first start, no user has a password yet
        QVERIFY(db->exec(QStringLiteral("UPDATE e_sumtara.puser SET id_s = NULL")));
        QVERIFY(!Admin_Needs_Password());
        Test_User admin{100, QStringLiteral("مدير"), QString(), Rights_Text({1, 2, 3})};
        const long id = Add_User(*db, admin);
        QVERIFY(Admin_Needs_Password());
        QVERIFY(!Admin_Set_Password(QString()));
        QVERIFY(!Admin_Set_Password(QString(51, QLatin1Char('a'))));
        QVERIFY(Admin_Needs_Password());
        QVERIFY(Admin_Set_Password(QStringLiteral("first")));
        QVERIFY(!Admin_Needs_Password());
        QVERIFY(!Admin_Set_Password(QStringLiteral("second")));
        QCOMPARE(Mdl_User_Find(100, QStringLiteral("first")), id);
        QCOMPARE(Mdl_User_Find(100, QStringLiteral("second")), 0L);
    }
};

// The moc include is required because TestSession is declared in this .cpp file with Q_OBJECT.
QTEST_MAIN(TestSession)
#include "tst_session.moc"
