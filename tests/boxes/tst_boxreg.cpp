// The box register against a real server: the next code and row number,
// loading every field, the checks and defaults of a save, the keeper met
// again, renumbering with the emptyings and messages following, the locked
// code of an archived box, the custom fields, two workstations, the Enter
// order and hostile input.
#include "boxes/boxes_forms.h"
#include "boxes/frm_s_dorvik.h"
#include "controls/z_add.h"
#include "controls/z_digitbox.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "lists/frm_z_sh.h"
#include "support/dbfixture.h"
#include "support/sessionend.h"
#include "ui/form.h"
#include "ui/formregistry.h"
#include "ui/numformat.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

static bool Show_Active(QWidget *w)
{
    w->show();
    return QTest::qWaitForWindowActive(w);
}

class TestBoxRegister : public QObject, DbFixture
{
    Q_OBJECT

    QVariant cell(qlonglong code, const char *column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM e_dorvik.s_dorvik WHERE code_s = %2").arg(QLatin1String(column)).arg(code));
    }
    int count(const QString &where = QStringLiteral("true"))
    {
        return scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_dorvik WHERE ") + where).toInt();
    }
    int logged(int kind)
    {
        return scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.user_opr WHERE noe_su = %1").arg(kind)).toInt();
    }
    // A stored box with what a save requires (route, period, surname, street).
    void addBox(qlonglong code, const QString &extra = {}, const QString &values = {}, int bgn = 1)
    {
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_dorvik (code_s, id_s_m, id_s_n, modat, fame_s, id_s_nm, "
                                        "id_akx, p_add, bgn, radif, id_s_senf, id_s_maharat, id_g_groh, id_k_jazb, jens, "
                                        "father, shift, email%1) VALUES (%2, 3, 1, 1, 'ثابت', 1, %3, '', %4, 0, 1, 1, 1, 1, 2, "
                                        "'', 0, ''%5)")
                             .arg(extra).arg(code).arg(street).arg(bgn).arg(values)));
    }
    static QLineEdit *box(Frm_S_Dorvik &f, int i) { return qobject_cast<QLineEdit *>(f.Item(QStringLiteral("TxT"), i)); }
    static QComboBox *combo(Frm_S_Dorvik &f, int i) { return qobject_cast<QComboBox *>(f.Item(QStringLiteral("Combox"), i)); }
    static QWidget *select(Frm_S_Dorvik &f, int i) { return f.Item(QStringLiteral("Z_Select"), i); }
    static Z_Add *address(Frm_S_Dorvik &f) { return qobject_cast<Z_Add *>(f.Item(QStringLiteral("Z_Add"), 0)); }
    static bool editMode(Frm_S_Dorvik &f) { return f.Button(QStringLiteral("cmdSave"))->isEnabled(); }
    // What a save requires: route 3, the period, the surname, the street.
    static void fillRequired(Frm_S_Dorvik &f, const QString &surname = QStringLiteral("احمدي"))
    {
        Ctl_Set(select(f, 0), "z_ID", 3);
        combo(f, 0)->setCurrentIndex(2);
        f.Set_TxT_Text(2, surname);
        address(f)->z_Fill(5, 3);
        combo(f, 1)->setCurrentIndex(0);
    }
    qlonglong street = 0;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.userLog = true, .upgrade = true}));
        Register_Boxes_Forms();
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.s_mantaghe VALUES (3, 'مسير سه'), (4, 'مسير چهار'); "
            "INSERT INTO e_dorvik.s_noe VALUES (1, 'فلزي'), (2, 'چوبي') ON CONFLICT (id_s_n) DO UPDATE SET name_s_n = EXCLUDED.name_s_n; "
            "INSERT INTO e_dorvik.s_noe_m VALUES (1, 'منزل'), (2, 'مغازه') ON CONFLICT (id_s_nm) DO UPDATE SET name_s_nm = EXCLUDED.name_s_nm; "
            "INSERT INTO e_dorvik.s_x1 VALUES (1, 'يك'), (2, 'دو'); "
            "INSERT INTO e_dorvik.ad_mantaghe VALUES (5, 'مركز'); "
            "INSERT INTO e_dorvik.ad_koche (id_ak, name_ak, id_am) VALUES (3, 'بهار', 5); "
            "INSERT INTO e_dorvik.s_tahsildar (code_st, name_st) VALUES (1, 'تحصيلدار'); "
            "INSERT INTO e_dorvik.sms_noe VALUES (1, 'تشكر') ON CONFLICT DO NOTHING")));
        street = scalar(QStringLiteral("SELECT id_akx FROM e_dorvik.ad_koche")).toLongLong();
    }
    void init()
    {
        msgs.restart(6);
        clearRecords();
        ID_U_Active = 1;
        Code_U_Active = 100;
        Sel_Code_S = 0;
        Date_Today = QStringLiteral("1393/05/10");
        SXM1.clear();
        SX1.clear();
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.sms_send; DELETE FROM e_dorvik.s_takhlie; "
                                        "DELETE FROM e_dorvik.s_dorvik; DELETE FROM e_sumtara.user_opr")));
    }
    void cleanupTestCase() { finishDb(); }

    void registeredByName()
    {
        QVERIFY(Form_Registered(QStringLiteral("Frm_S_Dorvik")));
        std::unique_ptr<QWidget> w(Create_Registered_Form(QStringLiteral("Frm_S_Dorvik"), nullptr));
        QCOMPARE(w->windowTitle(), QStringLiteral("تعريف صندوقها"));
    }

    // New on an empty table shows 1; a saved box 1 makes it 2; the defaults
    // of a save; archived codes never push the next code up.
    void newBoxAndDefaults()
    {
        Frm_S_Dorvik f;
        QVERIFY(editMode(f));
        QCOMPARE(f.TxT_Text(0), QStringLiteral("1"));
        QCOMPARE(box(f, 0)->maxLength(), 8);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(Ctl_Text(f.Item(QStringLiteral("Z_Date"), i)), Date_Today);
        fillRequired(f);
        combo(f, 1)->setCurrentIndex(-1);
        f.cmdSave_Click();
        // The salutation left unchosen: the message, then "2 - جناب آقاي".
        QCOMPARE(Msg_Sentences(msgs.prompts), QStringList{Msg_Input_Empty});
        QCOMPARE(count(), 1);
        QCOMPARE(cell(1, "jens").toInt(), 2);
        QCOMPARE(cell(1, "id_s_m").toInt(), 3);
        QCOMPARE(cell(1, "modat").toInt(), 3);
        QCOMPARE(cell(1, "fame_s").toString(), QStringLiteral("احمدي"));
        QCOMPARE(cell(1, "id_akx").toLongLong(), street);
        for (const char *c : {"id_s_n", "id_s_nm", "id_s_maharat", "id_s_senf", "id_k_jazb", "id_g_groh", "bgn"})
            QCOMPARE(cell(1, c).toInt(), 1);
        QCOMPARE(cell(1, "shift").toInt(), 0);
        QCOMPARE(cell(1, "radif").toInt(), 0);
        QCOMPARE(cell(1, "date_s").toString(), Date_Today);
        QCOMPARE(cell(1, "date_tv").toString(), Date_Today);
        QVERIFY(cell(1, "s_sm1").isNull());
        QVERIFY(cell(1, "id_s_x1").isNull());
        QCOMPARE(cell(1, "id_u").toInt(), 100);
        QCOMPARE(cell(1, "id_sh").toInt(), 100);
        QCOMPARE(logged(4), 1);
        QVERIFY(IS_Save_Data);
        QVERIFY(!editMode(f));
        QCOMPARE(f.Current_Code(), 0.0);

        f.cmdNew_Click();
        QCOMPARE(f.TxT_Text(0), QStringLiteral("2"));
        QCOMPARE(f.TxT_Text(2), QString());
        // An archived box's moved code does not count.
        addBox(10000002, {}, {}, 2);
        f.cmdCancel_Click();
        f.cmdNew_Click();
        QCOMPARE(f.TxT_Text(0), QStringLiteral("2"));
    }

    // Route 3 with an empty row number fills 1, then 2; a typed row number stays.
    void rowNumberOnRoute()
    {
        Frm_S_Dorvik f;
        QVERIFY(Show_Active(&f));
        auto *routeCode = select(f, 0)->findChild<Z_DigitBox *>();
        routeCode->setFocus();
        routeCode->Put_Text(QStringLiteral("3"));
        QTest::keyClick(routeCode, Qt::Key_Return);
        QCOMPARE(f.TxT_Text(9), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), box(f, 9));
        fillRequired(f);
        f.cmdSave_Click();
        QCOMPARE(cell(1, "radif").toInt(), 1);

        f.cmdNew_Click();
        Ctl_Set(select(f, 0), "z_ID", 3);
        f.Route_Entered();
        QCOMPARE(f.TxT_Text(9), QStringLiteral("2"));
        f.Set_TxT_Text(9, QStringLiteral("9"));
        f.Route_Entered();
        QCOMPARE(f.TxT_Text(9), QStringLiteral("9"));
        fillRequired(f, QStringLiteral("ديگر"));
        f.cmdSave_Click();
        QCOMPARE(cell(2, "radif").toInt(), 9);
        // Cleared to 0 and the route accepted again: renumbered; another route starts at 1.
        f.cmdNew_Click();
        Ctl_Set(select(f, 0), "z_ID", 3);
        f.Set_TxT_Text(9, QStringLiteral("0"));
        f.Route_Entered();
        QCOMPARE(f.TxT_Text(9), QStringLiteral("10"));
        Ctl_Set(select(f, 0), "z_ID", 4);
        f.Set_TxT_Text(9, QString());
        f.Route_Entered();
        QCOMPARE(f.TxT_Text(9), QStringLiteral("1"));
    }

    // A missing required value: the message, the focus there, no row, still editing.
    void required_data()
    {
        QTest::addColumn<int>("missing");   // 0 route, 1 period, 2 surname, 3 street, 4 blank surname
        QTest::newRow("route") << 0;
        QTest::newRow("period") << 1;
        QTest::newRow("surname") << 2;
        QTest::newRow("street") << 3;
        QTest::newRow("surname of blanks") << 4;
    }
    void required()
    {
        QFETCH(int, missing);
        Frm_S_Dorvik f;
        QVERIFY(Show_Active(&f));
        fillRequired(f, missing == 4 ? QStringLiteral("   ") : QStringLiteral("احمدي"));
        QWidget *expected = nullptr;
        switch (missing) {
        case 0: Ctl_Set(select(f, 0), "z_ID", 0); expected = select(f, 0)->findChild<Z_DigitBox *>(); break;
        case 1: combo(f, 0)->setCurrentIndex(-1); expected = combo(f, 0); break;
        case 2: f.Set_TxT_Text(2, QString()); expected = box(f, 2); break;
        case 3: address(f)->Clear(); expected = address(f)->TxT(0); break;
        case 4: expected = box(f, 2); break;
        }
        f.cmdSave_Click();
        QCOMPARE(Msg_Sentences(msgs.prompts), QStringList{Msg_Input_Empty});
        QTRY_VERIFY(expected->hasFocus());
        QCOMPARE(count(), 0);
        QVERIFY(editMode(f));
    }

    // The keeper met again: by mobile, by name (quotes and both yeh forms),
    // by telephone; archived boxes too; No stores nothing, Yes stores.
    void sameKeeper()
    {
        addBox(5, QStringLiteral(", name_s, mobile, tel"), QStringLiteral(", 'علي', '09121112233', '0217778899'"));
        addBox(10000006, QStringLiteral(", name_s"), QStringLiteral(", 'O''Neil'"), 2);
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_dorvik SET fame_s = 'كريمي' WHERE code_s = 10000006")));

        Frm_S_Dorvik f;
        fillRequired(f);
        f.Set_TxT_Text(0, QStringLiteral("7"));
        f.Set_TxT_Text(5, QStringLiteral("09121112233"));
        msgs.answers = {7};
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts.size(), 1);
        QVERIFY(msgs.prompts[0].startsWith(QStringLiteral("مشخصات ورودي شما قبلا وارد شده است، آيا مايل به ادامه ذخيره هستيد؟\n")));
        QVERIFY(msgs.prompts[0].contains(QStringLiteral("كد صندوق: 5 نام: علي ثابت\n تلفن: 0217778899-09121112233")));
        QCOMPARE(msgs.types.value(0), 2L);
        QCOMPARE(msgs.titles.value(0), QStringLiteral("تعريف صندوقها"));
        QCOMPARE(count(QStringLiteral("code_s = 7")), 0);
        QVERIFY(editMode(f));
        msgs.clear();
        f.cmdSave_Click();   // answered Yes
        QCOMPARE(msgs.prompts.size(), 1);
        QCOMPARE(count(QStringLiteral("code_s = 7")), 1);

        const auto lines = [](const QStringList &found) {
            QStringList codes;
            for (const QString &l : found)
                codes << l.section(QLatin1Char(' '), 2, 2);
            return codes;
        };
        // By name, the yeh and kaf forms taken as equal; the box itself never counts.
        QCOMPARE(lines(Frm_S_Dorvik::Same_Keeper(0, QStringLiteral(" علی "), QStringLiteral("ثابت"), {}, {})),
                 QStringList{QStringLiteral("5")});
        QCOMPARE(lines(Frm_S_Dorvik::Same_Keeper(5, QStringLiteral("علي"), QStringLiteral("ثابت"), {}, {})), QStringList());
        QCOMPARE(lines(Frm_S_Dorvik::Same_Keeper(0, QStringLiteral("علي"), QStringLiteral("ثابت"), {}, QStringLiteral("09121112233"))),
                 QStringList({QStringLiteral("5"), QStringLiteral("7")}));
        QCOMPARE(lines(Frm_S_Dorvik::Same_Keeper(0, QStringLiteral("O'Neil"), QStringLiteral("کریمی"), {}, {})),
                 QStringList{QStringLiteral("10000006")});
        // A first name left empty: stored rows with an empty first name do not match by name.
        QCOMPARE(lines(Frm_S_Dorvik::Same_Keeper(0, {}, QStringLiteral("ثابت"), {}, {})), QStringList());
        // A telephone alone; 0 or empty numbers add nothing.
        QCOMPARE(lines(Frm_S_Dorvik::Same_Keeper(0, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("0217778899"), {})),
                 QStringList{QStringLiteral("5")});
        QCOMPARE(lines(Frm_S_Dorvik::Same_Keeper(0, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("0"),
                                                 QStringLiteral("00"))),
                 QStringList());
        // A long list is cut with "...".
        const QStringList many = Frm_S_Dorvik::Same_Keeper(0, QStringLiteral("x"), QStringLiteral("y"), {},
                                                           QStringLiteral("09121112233"), 1);
        QCOMPARE(many, QStringList({many.value(0), QStringLiteral("...")}));
    }

    // Box 57 with two emptyings and a queued message renumbered 75; then
    // renumbering to an existing 12 is refused.
    void renumber()
    {
        addBox(57, QStringLiteral(", name_s"), QStringLiteral(", 'رضا'"));
        addBox(12);
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.s_takhlie (code_s, price, date_t, code_st, ghabz, id_noe_t, date_sabt) VALUES "
            "(57, 1000, '1393/01/01', 1, 1, 1, ''), (57, 2000, '1393/02/01', 1, 2, 1, ''); "
            "INSERT INTO e_dorvik.sms_send (date_send, onvan, matn_sms, code_s, mobile, id_s_sms) "
            "VALUES ('1393/02/01', 'تشكر', 'متن', 57, '0912', 1)")));
        Sel_Code_S = 57;
        Frm_S_Dorvik f;
        QCOMPARE(Sel_Code_S, 0LL);   // consumed
        QCOMPARE(f.Current_Code(), 57.0);
        QVERIFY(editMode(f));
        QCOMPARE(box(f, 0)->maxLength(), 6);
        f.Set_TxT_Text(0, QStringLiteral("12"));
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts,
                 QStringList({QStringLiteral("با تعيير كد صندوق تمامي اطلاعات مربوط به آن تغيير مي كنند آيا مايل به ادامه هستيد؟"),
                              QStringLiteral("اين كد تكراري است")}));
        QCOMPARE(count(QStringLiteral("code_s = 57")), 1);
        QCOMPARE(logged(4) + logged(5), 0);
        QVERIFY(editMode(f));

        // No to the question: nothing changes.
        msgs.clear();
        msgs.answers = {7};
        f.Set_TxT_Text(0, QStringLiteral("75"));
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts.size(), 1);
        QCOMPARE(count(QStringLiteral("code_s = 57")), 1);

        msgs.clear();
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts.size(), 1);
        QCOMPARE(count(QStringLiteral("code_s = 57")), 0);
        QCOMPARE(cell(75, "name_s").toString(), QStringLiteral("رضا"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie WHERE code_s = 75")).toInt(), 2);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.sms_send WHERE code_s = 75")).toInt(), 1);
        QCOMPARE(logged(5), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT code_su FROM e_sumtara.user_opr WHERE noe_su = 5")).toString(), QStringLiteral("57"));
        QVERIFY(!editMode(f));
    }

    // The server session ended in the middle of the save (while it waits
    // for the code lock of a new box, or writes an edited one): nothing is
    // stored or logged, the user is told, and the next save goes through.
    void sessionEndedMidSave_data()
    {
        QTest::addColumn<qlonglong>("code");   // 0: a new box
        QTest::addColumn<QString>("lock");
        QTest::newRow("new box") << 0LL << QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('S_Dorvik.Code_S'))");
        QTest::newRow("edited box") << 58LL << QStringLiteral("SELECT 1 FROM e_dorvik.s_dorvik WHERE code_s = 58 FOR UPDATE");
    }
    void sessionEndedMidSave()
    {
        QFETCH(qlonglong, code);
        QFETCH(QString, lock);
        Hooks::Modal = [this](QDialog *d) {
            if (d->objectName() == QLatin1String("frmError")) {
                ++errorWindows;
                errorTexts << Err_Description;
                d->accept();
            }
        };
        if (code > 0) {
            addBox(code);
            Sel_Code_S = code;
        }
        Frm_S_Dorvik f;
        if (code == 0)
            fillRequired(f);
        f.Set_TxT_Text(1, QStringLiteral("نو"));
        const int before = count();
        QVERIFY(End_Session_When_Waiting(*db, Session_Of(Con_H), lock, [&] { f.cmdSave_Click(); }));
        QCOMPARE(errorWindows, 1);
        QVERIFY(errorTexts.value(0).startsWith(QStringLiteral("Connection failure")));
        QCOMPARE(count(), before);
        QCOMPARE(count(QStringLiteral("name_s = 'نو'")), 0);
        QCOMPARE(logged(4) + logged(5), 0);
        f.cmdSave_Click();
        QCOMPARE(count(QStringLiteral("name_s = 'نو'")), 1);
        QCOMPARE(errorWindows, 1);
    }

    // An archived box opens with its code locked; the save keeps the code,
    // makes the box current and asks nothing about the code.
    void lockedArchivedBox()
    {
        addBox(10000057, {}, {}, 2);
        Sel_Code_S = 10000057;
        Frm_S_Dorvik f;
        QVERIFY(f.Code_Locked());
        QCOMPARE(f.TxT_Text(0), QStringLiteral("10000057"));
        QCOMPARE(box(f, 0)->maxLength(), 8);
        f.Set_TxT_Text(1, QStringLiteral("نو"));
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList());
        QCOMPARE(cell(10000057, "bgn").toInt(), 1);
        QCOMPARE(cell(10000057, "name_s").toString(), QStringLiteral("نو"));
        QVERIFY(!f.Code_Locked());
        f.cmdNew_Click();
        QVERIFY(!f.Code_Locked());
        // Current again under its moved code, it does not drag the next code up.
        QCOMPARE(f.TxT_Text(0), QStringLiteral("1"));
    }

    // Every field loaded and saved back unchanged; the custom fields by their captions.
    void roundTrip()
    {
        SXM1 = QStringLiteral("شماره پرونده");
        SX1 = QStringLiteral("نوع همكاري");
        addBox(8,
               QStringLiteral(", name_s, tel, fax, mobile, matn, code_posti, s_sm1, id_s_x1, pelak, vpelak, date_s, date_t, "
                              "date_tv, code_ss"),
               QStringLiteral(", 'O''Hara \"ق\"', '021', '022', '0912', 'توضيح', '123456789012', 'پ-۱۲', 2, '12.3', 12.3, "
                              "'1390/01/02', '1391/03/04', '1360/05/06', 4321"));
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_dorvik SET id_s_n = 2, id_s_nm = 2, shift = 5, jens = 3, modat = 13, "
                                        "radif = 7, p_add = 'كوچه ۲', father = 'حسن', email = 'a@b.c', id_u = 100, id_sh = 100 "
                                        "WHERE code_s = 8")));
        const QString before = scalar(QStringLiteral("SELECT row(s.*)::text FROM e_dorvik.s_dorvik s WHERE code_s = 8")).toString();
        Sel_Code_S = 8;
        Frm_S_Dorvik f;
        QCOMPARE(f.TxT_Text(1), QStringLiteral("O'Hara \"ق\""));
        QCOMPARE(Ctl_Text(select(f, 1)), QStringLiteral("چوبي"));
        QCOMPARE(Ctl_Text(select(f, 3)), QStringLiteral("دو"));
        QCOMPARE(Ctl_Get(select(f, 3), "z_Caption").toString(), SX1);
        QCOMPARE(combo(f, 0)->currentIndex(), 12);
        QCOMPARE(combo(f, 1)->currentIndex(), 2);
        QCOMPARE(combo(f, 2)->currentIndex(), 5);
        QCOMPARE(Ctl_Text(f.Item(QStringLiteral("Z_Date"), 2)), QStringLiteral("1360/05/06"));
        QCOMPARE(address(f)->Text(), QStringLiteral("مركز - بهار - كوچه ۲"));
        QCOMPARE(f.TxT_Text(7), QStringLiteral("پ-۱۲"));
        QCOMPARE(f.TxT_Text(10), QStringLiteral("12.3"));
        QCOMPARE(f.TxT_Text(12), QStringLiteral("4321"));
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList());
        QCOMPARE(errorWindows, 0);
        QCOMPARE(scalar(QStringLiteral("SELECT row(s.*)::text FROM e_dorvik.s_dorvik s WHERE code_s = 8")).toString(), before);

        // The custom list required while it has a caption; 0 is never stored.
        f.cmdNew_Click();
        fillRequired(f);
        f.cmdSave_Click();
        QCOMPARE(Msg_Sentences(msgs.prompts), QStringList{Msg_Input_Empty});
        QCOMPARE(count(), 1);
        // Without captions neither column is written.
        SXM1.clear();
        SX1.clear();
        msgs.clear();
        f.Set_TxT_Text(7, QStringLiteral("x"));
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList());
        QVERIFY(cell(9, "s_sm1").isNull());
        QVERIFY(cell(9, "id_s_x1").isNull());
    }

    // Another workstation meanwhile: a code taken after the proposal is
    // reported; a box changed after the load is not overwritten.
    void twoWorkstations()
    {
        {
            Frm_S_Dorvik f;
            fillRequired(f);
            addBox(1);
            f.cmdSave_Click();
            QCOMPARE(msgs.prompts, QStringList{QStringLiteral("اين كد تكراري است")});
            QCOMPARE(cell(1, "fame_s").toString(), QStringLiteral("ثابت"));
            QVERIFY(editMode(f));
        }
        msgs.clear();
        Sel_Code_S = 1;
        Frm_S_Dorvik f;
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_dorvik SET fame_s = 'ديگري' WHERE code_s = 1")));
        f.Set_TxT_Text(2, QStringLiteral("من"));
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts.size(), 1);
        QVERIFY(msgs.prompts[0].contains(QStringLiteral("ايستگاه ديگري")));
        QCOMPARE(cell(1, "fame_s").toString(), QStringLiteral("ديگري"));
        QCOMPARE(logged(5), 0);
        QVERIFY(editMode(f));
    }

    // Another workstation records an emptying of the open box, which sets
    // the box's serial: the save goes through and keeps that serial, unless
    // this window changed the serial too. A change of what the window shows
    // is refused as before.
    void emptyingElsewhere_data()
    {
        QTest::addColumn<QString>("elsewhere");   // run at another workstation after the load
        QTest::addColumn<QString>("typedSerial"); // typed here; empty: left as shown
        QTest::addColumn<bool>("saved");
        QTest::addColumn<qlonglong>("serial");    // stored afterwards
        const QString emptying = QStringLiteral(
            "INSERT INTO e_dorvik.s_takhlie (code_s, price, date_t, code_st, ghabz, bgn, code_ss, id_noe_t, date_sabt) "
            "VALUES (1, 500, '1393/05/09', 1, 7, 1, 200, 1, ''); UPDATE e_dorvik.s_dorvik SET code_ss = 200 WHERE code_s = 1");
        QTest::newRow("emptying") << emptying << QString() << true << 200LL;
        QTest::newRow("emptying, serial typed here") << emptying << QStringLiteral("300") << false << 200LL;
        QTest::newRow("serial typed here") << QString() << QStringLiteral("300") << true << 300LL;
        QTest::newRow("shown column") << QStringLiteral("UPDATE e_dorvik.s_dorvik SET tel = '0219' WHERE code_s = 1")
                                      << QString() << false << 100LL;
    }
    void emptyingElsewhere()
    {
        QFETCH(QString, elsewhere);
        QFETCH(QString, typedSerial);
        QFETCH(bool, saved);
        QFETCH(qlonglong, serial);
        addBox(1, QStringLiteral(", code_ss"), QStringLiteral(", 100"));
        Sel_Code_S = 1;
        Frm_S_Dorvik f;
        QCOMPARE(f.TxT_Text(12), QStringLiteral("100"));
        if (!elsewhere.isEmpty())
            QVERIFY(db->exec(elsewhere));
        f.Set_TxT_Text(1, QStringLiteral("نو"));
        if (!typedSerial.isEmpty())
            f.Set_TxT_Text(12, typedSerial);
        f.cmdSave_Click();
        QCOMPARE(errorWindows, 0);
        QCOMPARE(cell(1, "name_s").toString(), saved ? QStringLiteral("نو") : QString());
        QCOMPARE(cell(1, "code_ss").toLongLong(), serial);
        QCOMPARE(logged(5), saved ? 1 : 0);
        if (saved) {
            QCOMPARE(msgs.prompts, QStringList());
            QCOMPARE(f.TxT_Text(12), QString::number(serial));   // the window shows what is stored
            // Saved again without a change elsewhere: nothing is refused.
            Mdl_Change_Mode(&f);
            f.cmdSave_Click();
            QCOMPARE(msgs.prompts, QStringList());
            QCOMPARE(logged(5), 2);
        } else {
            QCOMPARE(msgs.prompts.size(), 1);
            QVERIFY(msgs.prompts[0].contains(QStringLiteral("ايستگاه ديگري")));
        }
    }

    // The server's sessions ended while the window was open: the save makes
    // its link again before it begins, stores the box and its log row in one
    // transaction and says nothing; the main connection is not needed.
    void sessionsEndedBeforeSave()
    {
        Hooks::Modal = [this](QDialog *d) {
            if (d->objectName() == QLatin1String("frmError")) {
                ++errorWindows;
                errorTexts << Err_Description;
                d->accept();
            }
        };
        addBox(57);
        Sel_Code_S = 57;
        Frm_S_Dorvik f;
        f.Set_TxT_Text(1, QStringLiteral("نو"));
        QVERIFY(End_Session(*db, Session_Of(Con)));
        QVERIFY(End_Session(*db, Session_Of(Con_H)));
        f.cmdSave_Click();
        QCOMPARE(errorTexts.join(QLatin1Char('|')), QString());
        QCOMPARE(cell(57, "name_s").toString(), QStringLiteral("نو"));
        QCOMPARE(scalar(QStringLiteral("SELECT code_su FROM e_sumtara.user_opr WHERE noe_su = 5")).toString(), QStringLiteral("57"));
        QVERIFY(!editMode(f));
    }

    // Enter: an empty code or surname does not move on; the custom boxes are
    // skipped without captions; the description reaches Save.
    void enterOrder()
    {
        Frm_S_Dorvik f;
        QVERIFY(Show_Active(&f));
        box(f, 0)->clear();
        box(f, 0)->setFocus();
        QTest::keyClick(box(f, 0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box(f, 0));
        f.Set_TxT_Text(0, QStringLiteral("3"));
        QTest::keyClick(box(f, 0), Qt::Key_Return);
        QVERIFY(select(f, 0)->isAncestorOf(QApplication::focusWidget()));
        box(f, 1)->setFocus();
        QTest::keyClick(box(f, 1), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box(f, 2));
        QTest::keyClick(box(f, 2), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box(f, 2));
        f.Set_TxT_Text(2, QStringLiteral("x"));
        QTest::keyClick(box(f, 2), Qt::Key_Return);
        QVERIFY(select(f, 2)->isAncestorOf(QApplication::focusWidget()));
        box(f, 6)->setFocus();
        QTest::keyClick(box(f, 6), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box(f, 13));
        box(f, 12)->setFocus();
        QTest::keyClick(box(f, 12), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box(f, 8));
        QTest::keyClick(box(f, 8), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.Button(QStringLiteral("cmdSave")));
    }

    // Pasted and overlong input: digit boxes hold digits (Persian digits
    // stored as ASCII), every text fits its column.
    void hostileInput()
    {
        Frm_S_Dorvik f;
        fillRequired(f);
        f.Set_TxT_Text(5, QStringLiteral("۰۹۱۲۳۴۵۶۷۸۹"));
        f.Set_TxT_Text(1, QString(300, QChar(0x0628)));   // set past the limit by the program
        box(f, 6)->setText(QString(40, QLatin1Char('9')));
        QCOMPARE(box(f, 6)->text().size(), 12);
        f.cmdSave_Click();
        QCOMPARE(errorWindows, 0);
        QCOMPARE(cell(1, "mobile").toString(), QStringLiteral("09123456789"));
        QCOMPARE(cell(1, "name_s").toString().size(), 50);
        msgs.clear();
        f.cmdNew_Click();
        fillRequired(f);
        f.Set_TxT_Text(3, QStringLiteral("12ab"));
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList{Msg_Input_Digits});
        QCOMPARE(count(), 1);
    }
};

QTEST_MAIN(TestBoxRegister)
#include "tst_boxreg.moc"
