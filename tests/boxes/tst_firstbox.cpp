// A new installation's first box: the code tables a save falls back on have
// their row 1 on a new database, and on an existing one whose table was left
// empty after its next start; the first box saves through the real window.
// The required-field message names the field it misses and puts the focus
// there, in the windows that share the check.
#include "boxes/boxes_forms.h"
#include "boxes/frm_s_dorvik.h"
#include "boxes/frm_s_tahsildar.h"
#include "controls/z_add.h"
#include "controls/z_digitbox.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/upgrade.h"
#include "lists/frm_z_sh.h"
#include "sms/frm_sms_send.h"
#include "support/dbfixture.h"
#include "ui/form.h"
#include "ui/frmmsgbox.h"
#include "ui/numformat.h"
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// The code tables whose row 1 a box saved without a choice takes.
static const char *const Defaulted_Tables[][2] = {
    {"s_noe", "id_s_n"},     {"s_noe_m", "id_s_nm"},  {"s_maharat", "id_s_maharat"},
    {"s_senf", "id_s_senf"}, {"k_jazb", "id_k_jazb"}, {"g_groh", "id_g_groh"},
};

class TestFirstBox : public QObject, DbFixture
{
    Q_OBJECT

    static QWidget *item(QWidget *f, const char *array, int i)
    {
        return static_cast<Form_Base *>(f)->Item(QLatin1String(array), i);
    }
    // What a box register save requires of the user: the route, the
    // period, the surname and the street; the salutation chosen.
    static void fillRequired(QWidget *f)
    {
        Ctl_Set(item(f, "Z_Select", 0), "z_ID", 1);
        qobject_cast<QComboBox *>(item(f, "Combox", 0))->setCurrentIndex(0);
        Ctl_Set_Text(item(f, "TxT", 2), QStringLiteral("احمدي"));
        qobject_cast<Z_Add *>(item(f, "Z_Add", 0))->z_Fill(1, 1);
        qobject_cast<QComboBox *>(item(f, "Combox", 1))->setCurrentIndex(0);
    }
    int places() { return scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_noe_m")).toInt(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.userLog = true, .upgrade = true}));
        Register_Boxes_Forms();
        // The user's own route and street: a box needs them, and no
        // installation has them before its user enters them.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_mantaghe VALUES (1, 'مسير يك'); "
                                        "INSERT INTO e_dorvik.ad_mantaghe VALUES (1, 'مركز'); "
                                        "INSERT INTO e_dorvik.ad_koche (id_ak, name_ak, id_am) VALUES (1, 'بهار', 1)")));
    }
    void init()
    {
        msgs.restart(6);
        clearRecords();
        ID_U_Active = 1;
        Code_U_Active = 100;
        Sel_Code_S = 0;
        Sel_Code_ST = 0;
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_dorvik; DELETE FROM e_dorvik.s_tahsildar; "
                                        "DELETE FROM e_dorvik.s_noe_m; "
                                        "INSERT INTO e_dorvik.s_noe_m VALUES (1, 'نا مشخص')")));
    }
    void cleanupTestCase() { finishDb(); }

    // A new database has row 1 in every code table a box falls back on.
    void newDatabaseRows()
    {
        for (const auto &t : Defaulted_Tables)
            QVERIFY2(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.%1 WHERE %2 = 1")
                                .arg(QLatin1String(t[0]), QLatin1String(t[1])))
                             .toInt()
                         == 1,
                     t[0]);
        QCOMPARE(scalar(QStringLiteral("SELECT name_s_nm FROM e_dorvik.s_noe_m")).toString(), QStringLiteral("نا مشخص"));
        QCOMPARE(scalar(QStringLiteral("SELECT name_s_n FROM e_dorvik.s_noe WHERE id_s_n = 1")).toString(),
                 QStringLiteral("نا مشخص"));
    }

    // The first box, with no type, place, skill, trade, recruiter or group
    // chosen: saved with row 1 of each, the window in view mode after it.
    void firstBoxSaves()
    {
        Frm_S_Dorvik f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        fillRequired(&f);
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList());
        QCOMPARE(errorWindows, 0);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_dorvik")).toInt(), 1);
        for (const auto &t : Defaulted_Tables)
            QVERIFY2(scalar(QStringLiteral("SELECT %1 FROM e_dorvik.s_dorvik").arg(QLatin1String(t[1]))).toInt() == 1, t[1]);
        QCOMPARE(Ctl_Text(item(&f, "Z_Select", 2)), QStringLiteral("نا مشخص"));
        QVERIFY(!f.Button(QStringLiteral("cmdSave"))->isEnabled());
    }

    // An installation made before: an empty place table gets its row 1 at
    // the next start; one that holds places of its own keeps them as they are.
    void existingDatabaseAtStart()
    {
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_noe_m")));
        Mdl_Update_DataBase(Upgrade::Newest_Date());
        QCOMPARE(errorWindows, 0);
        QCOMPARE(places(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT name_s_nm FROM e_dorvik.s_noe_m WHERE id_s_nm = 1")).toString(),
                 QStringLiteral("نا مشخص"));
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_noe_m; INSERT INTO e_dorvik.s_noe_m VALUES (2, 'مغازه')")));
        Mdl_Update_DataBase(Upgrade::Newest_Date());
        QCOMPARE(errorWindows, 0);
        QCOMPARE(places(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT id_s_nm FROM e_dorvik.s_noe_m")).toInt(), 2);
    }

    // A required field left empty: the sentence, the field's caption on the
    // next line, the focus on the field, nothing saved.
    void requiredNamed_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("array");   // the field, by its array and index
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::newRow("box route") << "box" << "Z_Select" << 0 << "مسير";
        QTest::newRow("box period") << "box" << "Combox" << 0 << "مدت تخليه";
        QTest::newRow("box surname") << "box" << "TxT" << 2 << "نام خانوادگي";
        QTest::newRow("box street") << "box" << "Z_Add" << 0 << "خيابان";
        // The place defaults to row 1, which this database has lost.
        QTest::newRow("box place without row 1") << "box" << "Z_Select" << 2 << "محل";
        QTest::newRow("collector name") << "collector" << "TxT" << 1 << "نام و نام  خانوادگي";
        QTest::newRow("message mobile") << "message" << "TxT" << 0 << "شماره همراه";
        QTest::newRow("message text") << "message" << "TxT" << 1 << "متن پيامك";
    }
    void requiredNamed()
    {
        QFETCH(QString, window);
        QFETCH(QString, array);
        QFETCH(int, index);
        QFETCH(QString, caption);
        std::unique_ptr<Form_Base> f;
        if (window == QLatin1String("box")) {
            f = std::make_unique<Frm_S_Dorvik>();
            fillRequired(f.get());
        } else if (window == QLatin1String("collector")) {
            f = std::make_unique<Frm_S_Tahsildar>();
        } else {
            auto *m = new frm_SMS_Send;
            m->SMS_Number = QStringLiteral("09121234567");
            m->SMS_Matn = QStringLiteral("متن");
            f.reset(m);
        }
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QWidget *field = f->Item(array, index);
        if (caption == QStringLiteral("محل"))
            QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_noe_m")));
        else if (array == QLatin1String("Z_Select"))
            Ctl_Set(field, "z_ID", 0);
        else if (array == QLatin1String("Z_Add"))
            Ctl_Call(field, "Clear");
        else if (auto *c = qobject_cast<QComboBox *>(field))
            c->setCurrentIndex(-1);
        else
            Ctl_Set_Text(field, QString());
        Form_Press(f.get(), QStringLiteral("cmdSave"));
        QCOMPARE(msgs.prompts, QStringList{Msg_Input_Empty + QLatin1Char('\n') + caption});
        QCOMPARE(msgs.titles.value(0), f->windowTitle());
        QTRY_VERIFY(field->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == field);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_dorvik")).toInt()
                     + scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_tahsildar")).toInt()
                     + scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.sms_send")).toInt(),
                 0);
    }

    // The refusal as the user meets it: the program's own message box over
    // the box register, the sentence and then the place on the next line;
    // closed, the focus is on the place. With CB_TEST_OUT set, the window
    // and its message are saved as one picture.
    void refusalShown()
    {
        Hooks::MsgBox = nullptr;
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_noe_m")));
        Frm_S_Dorvik f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        fillRequired(&f);
        QString shown, title;
        Hooks::Modal = [&](QDialog *d) {
            auto *b = qobject_cast<frmMsgBox *>(d);
            if (!b)
                return;
            shown = b->lblPrompt->text();
            title = b->windowTitle();
            if (qEnvironmentVariableIsSet("CB_TEST_OUT")) {
                QPixmap picture = f.grab();
                const QPixmap message = b->grab();
                QPainter p(&picture);
                p.drawPixmap((picture.width() - message.width()) / 2, (picture.height() - message.height()) / 2, message);
                p.end();
                picture.save(qEnvironmentVariable("CB_TEST_OUT") + QStringLiteral("/first_box_refusal.png"));
            }
            b->cmdSelect_Click();
        };
        f.cmdSave_Click();
        Hooks::Modal = nullptr;
        const QStringList lines = shown.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].contains(Msg_Input_Empty), qPrintable(shown));
        QVERIFY2(lines[1].contains(QStringLiteral("محل")), qPrintable(shown));
        QCOMPARE(title, f.windowTitle());
        // (the offscreen platform leaves the window inactive when the box closes)
        f.activateWindow();
        QTRY_VERIFY(item(&f, "Z_Select", 2)->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_dorvik")).toInt(), 0);
    }
};

QTEST_MAIN(TestFirstBox)
#include "tst_firstbox.moc"
