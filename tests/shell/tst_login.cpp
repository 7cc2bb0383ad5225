// The splash screen and its login panel, the first administrator password,
// and the login steps of start-up, driven as a user would.
#include "core/commandline.h"
#include "core/startup.h"
#include "support/testusers.h"
#include "core/workstation.h"
#include "shell/frmsplash.h"
#include "shell/login.h"
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Each dialog that reaches the fixture's otherWindow hook is recorded by object name in windows
// and then handed to onWindow, if one is set. Start-up can then be driven from inside its modal
// windows. init() clears both before each test.
class TestLogin : public QObject, DbFixture
{
    Q_OBJECT
    std::function<void(QDialog *)> onWindow;
    // The dialogs in the order they reached the hook, so a test can assert a sequence such as
    // frmAdminPassword then frmSplash, or check that frmSplash never appeared.
    QStringList windows;
    // The id_u that Add_User returned for user code 7 in initTestCase. Tests compare ID_U_Active
    // and the result of Mdl_User_Find against it.
    long seven = 0;
    // Static so that the capture-less lambda installed as frmSplash::Form_Alpha can write it. It
    // stays -1 until the splash first asks for an opacity.
    static inline int lastAlpha = -1; // the opacity the splash asked for last

    // Rows of user_opr with noe_su = 0. Tests read it before and after an attempt, so an admitted
    // login must add exactly one row and a refused one none.
    int logins() { return Row_Count(*db, QStringLiteral("user_opr"), QStringLiteral("noe_su = 0")); }
    // Only fills the fields; callers then click cmdSelect or call cmdSelect_Click themselves.
    static void type(frmSplash &f, const QString &code, const QString &password)
    {
        f.txtCode->setText(code);
        f.txtPass->setText(password);
    }
    // The panel as the user sees it once the progress has run.
    static void runProgress(frmSplash &f)
    {
        // With the timer stopped, only these explicit ticks move the progress. The cap of 60 ends
        // the loop even if Frame1 never becomes visible, and the fading run takes 50 ticks.
        f.Timer1->stop();
        for (int i = 0; i < 60 && !f.Frame1->isVisible(); ++i)
            f.Timer1_Timer();
    }
    // The start-up windows: the first administrator password is declined;
    // the splash runs its progress and is handed to `fn`.
    void onSplash(const std::function<void(frmSplash *)> &fn)
    {
        // Replaces any earlier handler. The first-password dialog is declined through its exit
        // button, and the splash is brought to its panel before fn runs.
        onWindow = [fn](QDialog *d) {
            if (auto *a = qobject_cast<frmAdminPassword *>(d)) {
                a->cmdExit_Click();
            } else if (auto *s = qobject_cast<frmSplash *>(d)) {
                runProgress(*s);
                fn(s);
            }
        };
    }
    // The program's first start: no user has a password yet. The passwords
    // set aside come back in cleanup().
    bool firstStart()
    {
        // Saves each non-empty password by id_u, then clears them all, so Admin_Needs_Password
        // sees a database where nobody has one. The && skips the clearing if the copy table cannot
        // be created.
        return db->exec(QStringLiteral("CREATE TABLE e_sumtara.kept_passwords AS SELECT id_u, id_s FROM e_sumtara.puser "
                                       "WHERE coalesce(id_s, '') <> ''"))
               && db->exec(QStringLiteral("UPDATE e_sumtara.puser SET id_s = NULL"));
    }
    // The value is built with Mdl_User_Crypt and quoted with Sql_Text, so it is stored in the
    // encrypted form that the login compares against.
    void setPassword(long id, const QString &password)
    {
        QVERIFY(db->exec(QStringLiteral("UPDATE e_sumtara.puser SET id_s = %1 WHERE id_u = %2")
                             .arg(Sql_Text(Mdl_User_Crypt(password, 0)))
                             .arg(id)));
    }
    // Closes the connections and resets the session, the restore flag, the shown flag and the
    // server name, so each call to Main starts like a fresh program with only args as its command
    // line.
    void runMain(const QStringList &args)
    {
        closeConnections();
        Reset_Session();
        IS_Restore = false;
        Startup::Main_Window_Shown = false;
        Startup::Arguments = args;
        Con_Server.clear();
        Main();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Uses the computer name WS-LOGIN and creates the session tables that the login rows and
        // Reset_Session rely on.
        QVERIFY(startDb({.edition = false, .markEnd = true, .sessionTables = true, .computer = QStringLiteral("WS-LOGIN")}));
        otherWindow = [this](QDialog *d) {
            windows << d->objectName();
            if (onWindow)
                onWindow(d);
        };
        // User code 7, with a quote in the password, so every login path must carry the quote
        // through intact. Rights_Text({1}) gives the user a single right.
        seven = Add_User(*db, {7, QStringLiteral("هفت"), QStringLiteral("sev'en"), Rights_Text({1})});
        QVERIFY(seven > 0);
        // The start-up step this subsystem supplies.
        Startup_Current_Steps().Login = Mdl_Login_Run;
        // Records the requested opacity and returns true, so the splash proceeds as if the window
        // had accepted it.
        frmSplash::Form_Alpha = [](QWidget *, int alpha) {
            lastAlpha = alpha;
            return true;
        };
    }
    void init()
    {
        Reset_Session();
        clearRecords();
        windows.clear();
        onWindow = nullptr;
    }
    // Restores the saved passwords only when kept_passwords exists, so tests that never called
    // firstStart pass through untouched. Users that had no password before keep NULL.
    void cleanup()
    {
        QVERIFY(db->exec(QStringLiteral(
            "DO $$ BEGIN IF to_regclass('e_sumtara.kept_passwords') IS NOT NULL THEN "
            "UPDATE e_sumtara.puser p SET id_s = k.id_s FROM e_sumtara.kept_passwords k WHERE k.id_u = p.id_u; "
            "DROP TABLE e_sumtara.kept_passwords; END IF; END $$")));
        // Any error reported during the test fails it. A test that expects an error clears
        // errorTexts itself before this check runs.
        QVERIFY2(errorTexts.isEmpty(), qPrintable(errorTexts.join(QLatin1Char('\n'))));
    }
    void cleanupTestCase()
    {
        // Puts back the global start-up steps and the opacity hook, so nothing installed here
        // outlives the test case.
        Startup_Current_Steps() = {};
        frmSplash::Form_Alpha = nullptr;
        finishDb();
    }

    // Fading uses the default step: 49 ticks leave the panel hidden and the 50th reaches 100.
    // Without translucency a step of 25 gives 25, 50 and 75 over three ticks, and the fourth
    // reaches 100.
    void progressFadesInThenShowsThePanel_data()
    {
        QTest::addColumn<bool>("translucent");
        QTest::addColumn<int>("ticks");
        QTest::newRow("fading") << true << 50;
        QTest::newRow("no translucency") << false << 4;
    }
    void progressFadesInThenShowsThePanel()
    {
        QFETCH(bool, translucent);
        QFETCH(int, ticks);
        frmSplash f;
        // Stopped so the loop below is the only thing advancing the bar.
        f.Timer1->stop();
        if (!translucent) {
            f.Is_Alpha = false;
            f.Step = 25;
        }
        QVERIFY(f.Timer1->interval() > 0);
        QVERIFY(!f.Frame1->isVisible() && !f.Frame1->isEnabled());
        for (int i = 1; i < ticks; ++i) {
            f.Timer1_Timer();
            QCOMPARE(f.ProgressBar1->value(), i * f.Step);
            QVERIFY(f.Frame1->isHidden());
        }
        // The last opacity requested before the final tick: 245 while fading, and 1 when
        // translucency is off.
        QCOMPARE(lastAlpha, translucent ? 245 : 1);
        // The timer is restarted just before the completing tick, which lets the test assert that
        // reaching 100 stops it.
        f.Timer1->start();
        f.Timer1_Timer();
        QCOMPARE(f.ProgressBar1->value(), 100);
        QVERIFY(!f.Frame1->isHidden() && f.Frame1->isEnabled());
        QVERIFY(!f.Timer1->isActive());
        QCOMPARE(lastAlpha, 255);
        QVERIFY(f.lblVersion->text().startsWith(QLatin1String("Version ")));
        QCOMPARE(f.Label3->text(), Web_Address);
    }

    void panelLogsIn_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("admitted");
        // "007" and the Persian digit seven are both read as code 7. The quote row checks that
        // quotes in either field never widen the match to another user.
        QTest::newRow("leading zeros") << "007" << "sev'en" << true;
        QTest::newRow("persian digits") << "۷" << "sev'en" << true;
        QTest::newRow("wrong password") << "7" << "seven" << false;
        QTest::newRow("code with letters") << "abc" << "sev'en" << false;
        QTest::newRow("quote in the code") << "7' or '1'='1" << "x' or '1'='1" << false;
        QTest::newRow("empty code") << "" << "sev'en" << false;
        QTest::newRow("empty password") << "7" << "" << false;
    }
    void panelLogsIn()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(bool, admitted);
        const int before = logins();
        frmSplash f;
        f.show();
        runProgress(f);
        type(f, code, password);
        f.cmdSelect->click();
        // A refused login leaves the dialog open and rejected, with no prompt shown and the
        // program not ended.
        QCOMPARE(f.result(), admitted ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(f.isVisible(), !admitted);
        QCOMPARE(IS_Login, admitted);
        QCOMPARE(ID_U_Active, admitted ? seven : 0L);
        QCOMPARE(logins(), before + (admitted ? 1 : 0));
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(ended, 0);
        if (!admitted) {
            // Both fields keep what was typed; the user may try again.
            QCOMPARE(f.txtCode->text(), code);
            QCOMPARE(f.txtPass->text(), password);
            // A second attempt on the same dialog succeeds, so a failure leaves nothing behind
            // that blocks a retry.
            type(f, QStringLiteral("7"), QStringLiteral("sev'en"));
            f.cmdSelect->click();
            QVERIFY(IS_Login);
        } else {
            QCOMPARE(Code_U_Active, 7L);
        }
    }

    void passwordFieldTakesWhatTheEditorAccepts()
    {
        frmSplash f;
        QCOMPARE(f.txtCode->maxLength(), 15);
        QCOMPARE(f.txtPass->maxLength(), User_Password_Max);
        QCOMPARE(f.txtPass->echoMode(), QLineEdit::Password);
        // 500 characters are cut to User_Password_Max, the same limit the password editor accepts.
        f.txtPass->setText(QString(500, QLatin1Char('x')));
        QCOMPARE(f.txtPass->text().size(), User_Password_Max);
    }

    void switchedOffUserEndsTheProgram()
    {
        Test_User u{8, QStringLiteral("off"), QStringLiteral("pw")};
        // bgn = 2 marks the user as switched off. Correct credentials then end the program with a
        // message and record no login row.
        u.bgn = 2;
        Add_User(*db, u);
        const int before = logins();
        frmSplash f;
        f.show();
        runProgress(f);
        type(f, QStringLiteral("8"), QStringLiteral("pw"));
        f.cmdSelect->click();
        QCOMPARE(ended, 1);
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("دسترسي شما قطع شده است -با مدير سيستم تماس بگيريد")});
        QCOMPARE(logins(), before);
        QVERIFY(!IS_Login);
    }

    void closingWithoutLoginEndsTheProgram_data()
    {
        // Three ways of leaving the panel without logging in, and each must end the program
        // exactly once.
        QTest::addColumn<int>("how"); // 0 Esc, 1 exit button, 2 close
        QTest::newRow("Esc") << 0;
        QTest::newRow("exit button") << 1;
        QTest::newRow("closed") << 2;
    }
    void closingWithoutLoginEndsTheProgram()
    {
        QFETCH(int, how);
        frmSplash f;
        f.show();
        if (how == 0)
            QTest::keyClick(&f, Qt::Key_Escape);
        else if (how == 1)
            f.cmdExit_Click();
        else
            f.close();
        QCOMPARE(ended, 1);
        QVERIFY(!f.isVisible());
    }

    void enterMovesThroughTheFields()
    {
        frmSplash f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        runProgress(f);
        // Focus lands on the code field only after the panel has appeared, hence QTRY.
        QTRY_VERIFY(f.txtCode->hasFocus());
        QTest::keyClick(f.txtCode, Qt::Key_Return); // empty: stays
        QVERIFY(f.txtCode->hasFocus());
        QTest::keyClicks(f.txtCode, QStringLiteral("7"));
        QTest::keyClick(f.txtCode, Qt::Key_Return);
        QVERIFY(f.txtPass->hasFocus());
        QTest::keyClicks(f.txtPass, QStringLiteral("sev'en"));
        QTest::keyClick(f.txtPass, Qt::Key_Return);
        QVERIFY(f.cmdSelect->hasFocus());
        // Enter on the password field only moves the focus to cmdSelect. The Space key press on
        // the button is what logs in.
        QVERIFY(!IS_Login); // Enter moves the focus; it does not log in by itself
        QTest::keyClick(f.cmdSelect, Qt::Key_Space);
        QVERIFY(IS_Login);
    }

    void firstAdministratorPasswordThenLogin()
    {
        QVERIFY(firstStart());
        QVERIFY(Admin_Needs_Password());
        int firstShown = 0;
        onWindow = [&](QDialog *d) {
            if (auto *a = qobject_cast<frmAdminPassword *>(d)) {
                ++firstShown;
                a->txtPass->setText(QStringLiteral("admin-1"));
                a->txtRepeat->setText(QStringLiteral("admin-2"));
                // The two fields differ, so one prompt is shown and the dialog stays open. The
                // second save matches and closes it.
                a->cmdSave_Click(); // mismatch: asked again
                QVERIFY(a->isVisible());
                a->txtRepeat->setText(QStringLiteral("admin-1"));
                a->cmdSave_Click();
            } else if (auto *s = qobject_cast<frmSplash *>(d)) {
                runProgress(*s);
                type(*s, QStringLiteral("100"), QStringLiteral("admin-1"));
                s->cmdSelect_Click();
            }
        };
        QVERIFY(Mdl_Login_Run());
        QCOMPARE(firstShown, 1);
        QCOMPARE(windows, (QStringList{QStringLiteral("frmAdminPassword"), QStringLiteral("frmSplash")}));
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("تكرار كلمه عبور با كلمه عبور يكسان نيست، دوباره سعي كنيد")});
        QVERIFY(IS_Login);
        // Code 100 is the seeded administrator named "مدير". After logging in, it holds the delete
        // and report rights and has access to frmSubsystem.
        QCOMPARE(Code_U_Active, 100L);
        QCOMPARE(Name_U_Active, QStringLiteral("مدير"));
        QVERIFY(Right_Delete && Right_Report);
        QVERIFY(Mdl_User_Form_Access(QStringLiteral("frmSubsystem"), false));
        // Set once: the next start asks only for the login.
        QVERIFY(!Admin_Needs_Password());
        // The stored id_s must not contain the plain text that was typed.
        QVERIFY(!db->scalar(QStringLiteral("SELECT id_s FROM e_sumtara.puser WHERE code_u = 100")).toString().contains(
            QLatin1String("admin-1")));
    }

    void declinedFirstPasswordStillOffersTheLogin()
    {
        QVERIFY(firstStart());
        // An empty string rather than NULL. The first-password dialog is still offered and
        // declined, and then no typed password can match the empty one.
        QVERIFY(db->exec(QStringLiteral("UPDATE e_sumtara.puser SET id_s = '' WHERE code_u = 100")));
        onSplash([](frmSplash *s) {
            type(*s, QStringLiteral("100"), QStringLiteral("x")); // no password matches an empty one
            s->cmdSelect_Click();
            QVERIFY(s->isVisible());
            s->cmdExit_Click();
        });
        QVERIFY(!Mdl_Login_Run());
        QCOMPARE(windows, (QStringList{QStringLiteral("frmAdminPassword"), QStringLiteral("frmSplash")}));
        QCOMPARE(ended, 1);
        QVERIFY(!IS_Login);
    }

    // An older database may hold a second user of the administrator's code,
    // without a password. The first password is asked for only while no
    // user has one, and goes to the administrator the database was made with
    // alone; otherwise the login runs, and a user without a password cannot
    // come in with whatever is typed.
    void firstPasswordOnlyForTheSeededAdministrator_data()
    {
        QTest::addColumn<QString>("adminPassword"); // the seeded administrator's, before
        QTest::addColumn<bool>("otherPassword");    // another user has one
        QTest::addColumn<bool>("offered");
        QTest::newRow("first start") << QString() << false << true;
        QTest::newRow("the administrator has one") << QStringLiteral("admin-old") << false << false;
        QTest::newRow("another user has one") << QString() << true << false;
    }
    void firstPasswordOnlyForTheSeededAdministrator()
    {
        QFETCH(QString, adminPassword);
        QFETCH(bool, otherPassword);
        QFETCH(bool, offered);
        QVERIFY(firstStart());
        // min(id_u) picks the administrator the database was made with. The user added below gets
        // a larger id, as the check after it requires.
        const long admin = long(db->scalar(QStringLiteral("SELECT min(id_u) FROM e_sumtara.puser WHERE code_u = 100")).toLongLong());
        QVERIFY(admin > 0);
        if (!adminPassword.isEmpty())
            setPassword(admin, adminPassword);
        if (otherPassword)
            setPassword(seven, QStringLiteral("sev'en"));
        // A second user with code 100 and no password, like those an older database may hold.
        const long second = Add_User(*db, {100, QStringLiteral("دوم"), QString(), Rights_Text({1, 2, 3})});
        QVERIFY(second > admin);
        // Removes the second user's rows even when a failed check returns early. Passwords are
        // restored separately in cleanup().
        const auto drop = qScopeGuard([this, second] {
            db->exec(QStringLiteral("DELETE FROM e_sumtara.user_opr WHERE id_u = %1; "
                                    "DELETE FROM e_sumtara.puser WHERE id_u = %1").arg(second));
        });
        const auto passwordOf = [this](long id) {
            return db->scalar(QStringLiteral("SELECT coalesce(id_s, '') FROM e_sumtara.puser WHERE id_u = %1").arg(id)).toString();
        };
        const QString adminBefore = passwordOf(admin);
        QCOMPARE(Admin_Needs_Password(), offered);
        // Someone at the start types a password for user code 100.
        const QString typed = QStringLiteral("typed-1");
        // The same text goes to the first-password dialog and the login. When the first password
        // is not offered, the login is refused and the splash is closed through cmdExit_Click.
        onWindow = [&](QDialog *d) {
            if (auto *a = qobject_cast<frmAdminPassword *>(d)) {
                a->txtPass->setText(typed);
                a->txtRepeat->setText(typed);
                a->cmdSave_Click();
            } else if (auto *s = qobject_cast<frmSplash *>(d)) {
                runProgress(*s);
                type(*s, QStringLiteral("100"), typed);
                s->cmdSelect_Click();
                if (s->isVisible())
                    s->cmdExit_Click();
            }
        };
        QCOMPARE(Mdl_Login_Run(), offered);
        const QStringList expected = offered ? QStringList{QStringLiteral("frmAdminPassword"), QStringLiteral("frmSplash")}
                                             : QStringList{QStringLiteral("frmSplash")};
        QCOMPARE(windows, expected);
        QCOMPARE(IS_Login, offered);
        QCOMPARE(ID_U_Active, offered ? admin : 0L);
        // The second user has still no password; the administrator's changed only when asked for.
        QCOMPARE(passwordOf(second), QString());
        if (offered)
            QVERIFY(passwordOf(admin) != adminBefore);
        else
            QCOMPARE(passwordOf(admin), adminBefore);
        // The typed password finds the administrator only when it was actually stored. Otherwise
        // it matches nobody, including the passwordless second user.
        QCOMPARE(Mdl_User_Find(100, typed), offered ? admin : 0L);
        // Once a user has a password, the command line cannot set one either.
        QVERIFY(!Admin_Set_Password(QStringLiteral("later")));
        QVERIFY(!Admin_Needs_Password());
        QCOMPARE(passwordOf(second), QString());
    }

    // --- start-up ------------------------------------------------------------------------
    void startupWithFastLoginShowsNoLoginWindow()
    {
        // Settings are written before each run so that Main finds a configured database.
        QVERIFY(db->writeSettings());
        const int before = logins();
        // "/U,code,password" logs in directly. The splash never appears, and one login row is
        // added.
        runMain({QStringLiteral("/U,7,sev'en")});
        QCOMPARE(ended, 0);
        QVERIFY(Startup::Main_Window_Shown);
        QVERIFY(!windows.contains(QStringLiteral("frmSplash")));
        QCOMPARE(ID_U_Active, seven);
        QCOMPARE(logins(), before + 1);
        // The check expects an ID_Sys between 0 and 999 for this computer.
        QVERIFY(ID_Sys >= 0 && ID_Sys < 1000); // this computer is the database server here
    }

    void startupWithAWrongFastLoginEndsSilently()
    {
        QVERIFY(db->writeSettings());
        // A wrong fast login ends the program without a splash or a prompt.
        runMain({QStringLiteral("/U,7,wrong")});
        QCOMPARE(ended, 1);
        QVERIFY(!Startup::Main_Window_Shown);
        QVERIFY(!windows.contains(QStringLiteral("frmSplash")));
        QVERIFY(msgs.prompts.isEmpty());
    }

    void startupWithAWrongServiceCodeAsksForTheLogin()
    {
        QVERIFY(db->writeSettings());
        onSplash([](frmSplash *s) {
            type(*s, QStringLiteral("7"), QStringLiteral("sev'en"));
            s->cmdSelect_Click();
        });
        // With a wrong "/X" code, start-up falls back to the normal login and IS_Super stays
        // false.
        runMain({QStringLiteral("/X,1")});
        QVERIFY(windows.contains(QStringLiteral("frmSplash")));
        QVERIFY(!IS_Super);
        QVERIFY(IS_Login);
        QVERIFY(Startup::Main_Window_Shown);
    }

    void startupWithAMissingOptionArgumentIsReportedAndEnds()
    {
        QVERIFY(db->writeSettings());
        // A non-numeric code is written to the error log under Main, without the password.
        // errorTexts is cleared because cleanup() would otherwise fail on it.
        runMain({QStringLiteral("/U,abc,sev'en")});
        QCOMPARE(ended, 1);
        QVERIFY(!Startup::Main_Window_Shown);
        const QString log = Read_Text(db->folder() + QStringLiteral("/Error/Log.log"));
        QVERIFY(log.contains(QLatin1String("Main")));
        QVERIFY(!log.contains(QLatin1String("sev'en")));
        errorTexts.clear();
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
