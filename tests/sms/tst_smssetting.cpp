// The thank-you message settings on the edition's settings row: the switch,
// the template with its insert buttons and template pick, save and exit,
// opened by name as the settings menu opens it.
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "sms/frm_sms_setting_s.h"
#include "sms/smsforms.h"
#include "support/dbfixture.h"
#include "ui/formregistry.h"
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

class TestSmsSetting : public QObject, DbFixture
{
    Q_OBJECT

    static QCheckBox *switchBox(QWidget *f) { return Array_As<QCheckBox>(f, QStringLiteral("CheBox"), 0); }
    static QWidget *textBox(QWidget *f) { return Array_Item(f, QStringLiteral("TxT"), 0); }
    static QPushButton *magic(QWidget *f, int i) { return Array_As<QPushButton>(f, QStringLiteral("cmd_Magic"), i); }
    static QPushButton *templ(QWidget *f) { return Array_As<QPushButton>(f, QStringLiteral("cmd_Template"), 0); }
    QString row()
    {
        return scalar(QStringLiteral("SELECT COALESCE(SMS_S::text, 'null') || '|' || COALESCE(SMS_Matn_S, 'null') "
                                     "FROM e_dorvik.S_Setting WHERE ID_SH = 100"))
            .toString();
    }
    void setRow(const QString &values)
    {
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.S_Setting SET ") + values + QStringLiteral(" WHERE ID_SH = 100")));
    }
    // Every button that follows the switch.
    static bool followers(QWidget *f, bool on)
    {
        bool all = textBox(f)->isEnabled() == on && templ(f)->isEnabled() == on;
        for (int i = 0; i < 11; ++i)
            all = all && magic(f, i)->isEnabled() == on;
        return all;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.answer = 6, .userLog = true, .upgrade = true}));
        Register_Sms_Forms();
        IS_Super = true;
        Company_Name = QStringLiteral("موسسه خيريه نمونه");
    }
    void cleanupTestCase() { finishDb(); }
    void init()
    {
        clearRecords();
        otherWindow = nullptr;
        setRow(QStringLiteral("SMS_S = 0, SMS_Matn_S = ''"));
    }

    // A new database holds the switch off, an empty template and the
    // message kind queued single messages carry.
    void newDatabase()
    {
        QCOMPARE(row(), QStringLiteral("0|"));
        QCOMPARE(column(QStringLiteral("SELECT ID_S_SMS::text FROM e_dorvik.SMS_Noe")), QStringList{QStringLiteral("1")});
    }

    // Opened by name as the menu does: switch on, a template built with the
    // insert buttons, Save stores the switch and the trimmed text and closes.
    void buildAndSave()
    {
        bool closed = false;
        otherWindow = [&](QDialog *d) {
            auto *f = qobject_cast<frm_SMS_Setting_S *>(d);
            const auto closeAnyway = qScopeGuard([d] { if (d->isVisible()) d->reject(); });
            QVERIFY(f);
            QCOMPARE(f->windowTitle(), QStringLiteral("تنظيمات ارسال پيامك "));
            QVERIFY(!switchBox(f)->isChecked());
            QVERIFY(followers(f, false));
            // Disabled: the insert buttons add nothing.
            f->cmd_Magic_Click(2);
            QCOMPARE(Ctl_Text(textBox(f)), QString());

            switchBox(f)->click();
            QVERIFY(switchBox(f)->isChecked());
            QVERIFY(followers(f, true));
            Ctl_Set_Text(textBox(f), QStringLiteral("  "));
            for (int i : {1, 2, 5, 7, 9, 0})
                QTest::mouseClick(magic(f, i), Qt::LeftButton);
            Ctl_Set_Text(textBox(f), Ctl_Text(textBox(f)) + QStringLiteral(" - "));
            QTest::mouseClick(magic(f, 10), Qt::LeftButton);
            Ctl_Set_Text(textBox(f), Ctl_Text(textBox(f)) + QStringLiteral("  "));
            QCOMPARE(f->focusWidget(), textBox(f));
            QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("cmdSave")), Qt::LeftButton);
            closed = !f->isVisible();
        };
        QVERIFY(Mdl_Show_Form_Name(QStringLiteral("frm_SMS_Setting_S"), nullptr));
        QVERIFY(closed);
        QCOMPARE(row(), QStringLiteral("1|@ONVAN@NAME@PRICE@GHABZ@SUM@CODE - موسسه خيريه نمونه"));
        // No question, no message, no log row.
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.User_Opr")).toInt(), 0);
    }

    // Switch off: the box and its buttons are disabled, the text stays and is stored.
    void switchOffKeepsTheText()
    {
        setRow(QStringLiteral("SMS_S = 1, SMS_Matn_S = 'سپاس @NAME'"));
        frm_SMS_Setting_S f;
        QVERIFY(switchBox(&f)->isChecked());
        QVERIFY(followers(&f, true));
        QCOMPARE(Ctl_Text(textBox(&f)), QStringLiteral("سپاس @NAME"));
        switchBox(&f)->setChecked(false);
        QVERIFY(followers(&f, false));
        QCOMPARE(Ctl_Text(textBox(&f)), QStringLiteral("سپاس @NAME"));
        QVERIFY(f.S_Data());
        QCOMPARE(row(), QStringLiteral("0|سپاس @NAME"));
    }

    // Exit stores nothing.
    void exitStoresNothing()
    {
        frm_SMS_Setting_S f;
        f.show();
        switchBox(&f)->setChecked(true);
        Ctl_Set_Text(textBox(&f), QStringLiteral("x"));
        f.cmdExit_Click();
        QVERIFY(!f.isVisible());
        QCOMPARE(row(), QStringLiteral("0|"));
    }

    void storedTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("blanks only") << "    " << "";
        const QString persian = QStringLiteral("با سپاس از همياري شما ");   // 22 characters
        const QString full = persian.repeated(23);   // 506: the box keeps 500
        QTest::newRow("500 characters, no more") << full << full.left(500);
    }
    void storedTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        frm_SMS_Setting_S f;
        switchBox(&f)->setChecked(true);
        Ctl_Set_Text(textBox(&f), typed);
        QVERIFY(f.S_Data());
        QCOMPARE(scalar(QStringLiteral("SELECT SMS_Matn_S FROM e_dorvik.S_Setting WHERE ID_SH = 100")).toString(), stored.trimmed());
        // The box takes no more, the buttons add nothing beyond the limit.
        f.cmd_Magic_Click(0);
        QVERIFY(Ctl_Text(textBox(&f)).size() <= 500);
    }

    // A row older than the two columns (Null in both) opens off and empty;
    // no row at all likewise, and saving then makes one.
    void nullsAndNoRow()
    {
        setRow(QStringLiteral("SMS_S = NULL, SMS_Matn_S = NULL"));
        {
            frm_SMS_Setting_S f;
            QVERIFY(!switchBox(&f)->isChecked());
            QCOMPARE(Ctl_Text(textBox(&f)), QString());
            QVERIFY(followers(&f, false));
        }
        const long saved = ID_SH;
        ID_SH = 101;
        {
            frm_SMS_Setting_S f;
            QVERIFY(!switchBox(&f)->isChecked());
            QVERIFY(followers(&f, false));
            switchBox(&f)->setChecked(true);
            Ctl_Set_Text(textBox(&f), QStringLiteral("@NAME"));
            QVERIFY(f.S_Data());
        }
        ID_SH = saved;
        QCOMPARE(scalar(QStringLiteral("SELECT SMS_S || '|' || SMS_Matn_S FROM e_dorvik.S_Setting WHERE ID_SH = 101")).toString(),
                 QStringLiteral("1|@NAME"));
        QCOMPARE(errorWindows, 0);
    }

    // The templates button only while the box is enabled; a pick replaces the whole text.
    void templatePick()
    {
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_sumtara.SMS_Template (Name_Tmpl, Matn_Tmpl) VALUES ('الف', '@ONVAN @NAME')")));
        const int code = scalar(QStringLiteral("SELECT max(Code_Tmpl) FROM e_sumtara.SMS_Template")).toInt();
        int shown = 0;
        Unregister_Form(QStringLiteral("frm_Z_Sel_HPS"));
        Register_Form(QStringLiteral("frm_Z_Sel_HPS"), [](QWidget *owner) {
            auto *d = new QDialog(owner);
            d->setObjectName(QStringLiteral("frm_Z_Sel_HPS"));
            return d;
        });
        otherWindow = [&](QDialog *d) {
            ++shown;
            Code_Return = code;
            d->accept();
        };
        frm_SMS_Setting_S f;
        f.cmd_Template_Click();
        QCOMPARE(shown, 0);
        switchBox(&f)->setChecked(true);
        Ctl_Set_Text(textBox(&f), QStringLiteral("متن قبلي"));
        f.cmd_Template_Click();
        QCOMPARE(shown, 1);
        QCOMPARE(Ctl_Text(textBox(&f)), QStringLiteral("@ONVAN @NAME"));
        Unregister_Form(QStringLiteral("frm_Z_Sel_HPS"));
    }

    // Without the right the menu's opening is refused with the shared message.
    void rightsChecked()
    {
        IS_Super = false;
        int shown = 0;
        otherWindow = [&](QDialog *d) {
            ++shown;
            d->reject();
        };
        QVERIFY(!Mdl_Show_Form_Name(QStringLiteral("frm_SMS_Setting_S"), nullptr));
        IS_Super = true;
        QCOMPARE(shown, 0);
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("شما اجازه دسترسي به اين فرم را نداريد")});
    }
};

QTEST_MAIN(TestSmsSetting)
#include "tst_smssetting.moc"
