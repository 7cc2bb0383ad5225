// The central error handler: which errors become messages, which reach the
// error window and Error.log, and the log line's form.
#include "ui/frmerror.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "support/testdb.h"
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Every case sends one error through Mdl_Error. The modal hook counts and closes any error window,
// and the tests then read the two log files of a fresh error folder.
class TestErrors : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Records the prompt, type and title of each message box the handler shows instead of the
    // window.
    MsgRecorder msgs;
    // Number of frmError windows seen since init reset it.
    int windows = 0;
    // Only read in errorWindowSaysWhatToDo.
    QString advice;   // the sentence the last error window showed under its heading

    // Reads a log file from the error folder in use for the current case.
    QString log(const char *f) { return Read_Text(Path_Error + QLatin1String(f)); }

private Q_SLOTS:
    void initTestCase()
    {
        msgs.install();
        // Every modal dialog passes through here. Only frmError is counted, and it is closed at
        // once through cmdExit_Click so that Mdl_Error returns. The advice is kept only while its
        // label is shown.
        Hooks::Modal = [this](QDialog *d) {
            if (auto *e = qobject_cast<frmError *>(d)) {
                ++windows;
                advice = e->lblAdvice->isVisibleTo(e) ? e->lblAdvice->text() : QString();
                e->cmdExit_Click();
            }
        };
    }
    void init()
    {
        msgs.clear();
        windows = 0;
        // Each case gets a new, not yet existing folder, so line counts start at zero and the
        // checks also prove that the handler creates the folder.
        Path_Error = dir.path() + QStringLiteral("/Error") + QString::number(QRandomGenerator::global()->generate()) + QLatin1Char('/');
        // A fixed date makes the date inside each log line known, as logLineForm checks.
        Date_Today = QStringLiteral("1393/01/02");
    }
    void cleanupTestCase() { Reset_Test_Hooks(); }

    void branches_data()
    {
        QTest::addColumn<long>("number");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("errorLog");
        // For ERR_DB_INTEGRITY the description text picks the branch. A known text gives one
        // Persian message, or nothing at all for an UPDATE conflict, with no window and no
        // Error.log line.
        QTest::newRow("update conflict is silent") << ERR_DB_INTEGRITY << "UPDATE statement conflicted with x" << "" << false << false;
        QTest::newRow("primary key") << ERR_DB_INTEGRITY << "Violation of PRIMARY KEY constraint 'PK'" << "اين كد تكراري است" << false << false;
        QTest::newRow("unique") << ERR_DB_INTEGRITY << "Violation of UNIQUE KEY constraint" << "اين كد تكراري است" << false << false;
        QTest::newRow("delete in use") << ERR_DB_INTEGRITY << "DELETE statement conflicted" << "اين حساب مورد استفاده قرار گرفته و قابل حذف نمي باشد" << false << false;
        QTest::newRow("insert missing") << ERR_DB_INTEGRITY << "INSERT statement conflicted" << "كد ورودي شما در بانك اطلاعاتي موجود نمي باشد" << false << false;
        QTest::newRow("missing database") << ERR_DB_INTEGRITY << "Could not find file x" << "بانك اطلاعاتي پيدا نشد، لطفا بانك اطلاعاتي را چك نمائيد" << false << false;
        // An integrity text that matches none of the cases falls through to the error window and
        // Error.log.
        QTest::newRow("other integrity") << ERR_DB_INTEGRITY << "Cannot insert the value NULL" << "" << true << true;
        QTest::newRow("changes requested") << ERR_DB_ERRORSOCCURRED << "The changes you requested to the table were not successful" << "اين كد تكراري است" << false << false;
        // Under ERR_DB_ERRORSOCCURRED only the "changes you requested" text is turned into a
        // message, so a short text opens the window.
        QTest::newRow("short description") << ERR_DB_ERRORSOCCURRED << "short" << "" << true << true;
        QTest::newRow("plain error") << 5L << "Invalid procedure call" << "" << true << true;
    }
    void branches()
    {
        QFETCH(long, number);
        QFETCH(QString, description);
        QFETCH(QString, message);
        QFETCH(bool, window);
        QFETCH(bool, errorLog);
        Mdl_Error(nullptr, number, description, QStringLiteral("Routine"));
        QCOMPARE(msgs.prompts, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(windows, window ? 1 : 0);
        // Log.log gets exactly one line for every error, whatever the branch. Error.log gets a
        // line only when the window opens.
        QCOMPARE(log("Log.log").count(QStringLiteral("\r\n")), 1); // the folder is created
        QCOMPARE(log("Error.log").count(QStringLiteral("\r\n")), errorLog ? 1 : 0);
        // The globals keep the number and description of the last error handled.
        QCOMPARE(Err_Number, number);
        QCOMPARE(Err_Description, description);
    }

    void error429UnloadsTheOwner()
    {
        QDialog owner;
        owner.setWindowTitle(QStringLiteral("فرم"));
        owner.show();
        // Error 429 shows the installation message as type 4 with title "خطا", still opens the
        // window, and hides the owner.
        Mdl_Error(&owner, 429, QStringLiteral("ActiveX"), QStringLiteral("Form_Load"));
        QCOMPARE(msgs.prompts.value(0), QStringLiteral("نصب برنامه كامل انجام نشده است لطفا برنامه را مجدد نصب نمائيد"));
        QCOMPARE(msgs.types.value(0), 4L);
        QCOMPARE(msgs.titles.value(0), QStringLiteral("خطا"));
        QCOMPARE(windows, 1);
        QVERIFY(!owner.isVisible());
        // The Error.log line ends with description, routine and owner title joined with no
        // separator.
        QVERIFY(log("Error.log").endsWith(QStringLiteral("ActiveXForm_Loadفرم\r\n")));
    }

    // Both logs are readable by the program's user only: a new file, and
    // one left world-readable by an older run, which keeps its lines.
    void logsAreOwnerOnly()
    {
        // Log.log is made in advance with group and other read bits set.
        QVERIFY(QDir().mkpath(Path_Error));
        QFile old(Path_Error + QStringLiteral("Log.log"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier line\r\n");
        old.close();
        QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                   | QFileDevice::ReadOther));
        Mdl_Error(nullptr, 5, QStringLiteral("Invalid procedure call"), QStringLiteral("Routine"));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther;
        for (const char *name : {"Log.log", "Error.log"}) {
            const QString path = Path_Error + QLatin1String(name);
            QVERIFY2(QFile::exists(path), name);
            // After one error, neither log file has any group or other read or write bit.
            QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
        }
        QVERIFY(log("Log.log").startsWith(QStringLiteral("earlier line\r\n")));
        // The line already in the file is kept and the new one is appended after it, giving two
        // lines.
        QCOMPARE(log("Log.log").count(QStringLiteral("\r\n")), 2);
    }

    void logLineForm()
    {
        // A positive number is written after a space and a negative one with its minus sign, so
        // both take the same width before the date. The three trailing texts are joined with no
        // separator.
        const QString pos = Mdl_Log_Line(429, QStringLiteral("D"), QStringLiteral("R"), QStringLiteral("C"));
        QVERIFY(pos.startsWith(QStringLiteral(" 429 1393/01/02")));
        QVERIFY(pos.endsWith(QStringLiteral("DRC")));
        const QString neg = Mdl_Log_Line(-2147217873, QStringLiteral("D"), QStringLiteral("R"), QString());
        QVERIFY(neg.startsWith(QStringLiteral("-2147217873 1393/01/02")));
    }

    // A driver's English never stands alone: the window says in Persian what to do.
    void errorWindowSaysWhatToDo_data()
    {
        QTest::addColumn<long>("number");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("advice");
        // For ERR_E_FAIL the advice is chosen from the description: one sentence for a database
        // that would not open, another for a refused password. Any other error points to
        // Error.log.
        QTest::newRow("database not opened")
            << ERR_E_FAIL << "Cannot open database \"E_Sumtara\" requested by the login. The login failed."
            << "بانك اطلاعاتي برنامه باز نشد: پوشه Data برنامه و تنظيمات سرور را بررسي كنيد و برنامه را دوباره اجرا كنيد";
        QTest::newRow("password refused")
            << ERR_E_FAIL << "FATAL:  password authentication failed for user \"charitybox\""
            << "نام كاربر يا كلمه عبور بانك اطلاعاتي پذيرفته نشد: تنظيمات سرور را اصلاح كنيد";
        QTest::newRow("anything else")
            << 5L << "Invalid procedure call"
            << "شرح اين خطا در پرونده Error.log پوشه Error برنامه ثبت شد: كار را دوباره انجام دهيد و اگر خطا تكرار شد، آن را به پشتيبان برنامه اطلاع دهيد";
    }
    void errorWindowSaysWhatToDo()
    {
        QFETCH(long, number);
        QFETCH(QString, description);
        QFETCH(QString, advice);
        // Cleared so that a row where no window opens cannot pass on the advice of an earlier row.
        this->advice.clear();
        Mdl_Error(nullptr, number, description, QStringLiteral("MDL_Open_Connection"));
        QCOMPARE(windows, 1);
        QCOMPARE(this->advice, advice);
    }

    void errorWindowExpands()
    {
        // Set before the window is constructed, so it has a title and detail text.
        Err_Title_Text = QStringLiteral("خطاي شماره 5");
        Err_Detail_Text = QStringLiteral("ErrorNumber : 5");
        frmError w;
        w.show();
        const int collapsed = w.height();
        QVERIFY(!w.txtMore->isVisible());
        // The first click shows the detail box, turns the button to "<<" and makes the window
        // taller. The second click turns it back to ">>" and restores exactly the collapsed
        // height.
        w.cmdMore_Click();
        QCOMPARE(w.cmdMore->text(), QStringLiteral("<<"));
        QVERIFY(w.txtMore->isVisible());
        QVERIFY(w.height() > collapsed);
        w.cmdMore_Click();
        QCOMPARE(w.cmdMore->text(), QStringLiteral(">>"));
        QCOMPARE(w.height(), collapsed);
    }
};

QTEST_MAIN(TestErrors)
#include "tst_errors.moc"
