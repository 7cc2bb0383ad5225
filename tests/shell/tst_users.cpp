// The user editor against a real server: the rights and flags texts it
// writes, the rights a saved user gets at the next login, passwords kept
// as hashes, the save checks, codes already taken, and the other editions'
// columns left alone.
#include "core/catalogue.h"
#include "shell/dispatch.h"
#include "shell/frmsubsystem.h"
#include "support/testusers.h"
#include "shell/frmtuser.h"
#include "ui/form.h"
#include "ui/formregistry.h"
#include "ui/modal.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// Tests the user editor frmTUser against the database. Each test fills the code, name and two
// password boxes and ticks right and flag boxes. It then saves and reads the puser row back,
// comparing the fixed-width rights and flags texts and the password hash. init deletes every user
// but the administrator with code 100 and logs him in again, so new-user codes start at 101.
// Several tests then log in as the saved user to check the rights and form access the session
// grants. Sel_ID_U set before constructing the editor picks the row it loads, and construction
// resets it to 0.
class TestUsers : public QObject, DbFixture
{
    Q_OBJECT
    long admin = 0;

    // Finds the rights box whose Tag property equals the menu number; returns null when no box has
    // it, so callers use only numbers the catalogue holds.
    QCheckBox *rightsBox(frmTUser &f, int number)
    {
        for (QCheckBox *b : f.Rights_Boxes())
            if (b->property("Tag").toInt() == number)
                return b;
        return nullptr;
    }
    // Flag box i sets character i of the flags text: ticking boxes 0 and 5 gives 100001 followed
    // by blanks.
    QCheckBox *flagBox(frmTUser &f, int i) { return Array_As<QCheckBox>(&f, QStringLiteral("ChBox"), i); }
    // Reads one column of the puser row with that code_u; the column is pasted into the SQL, so a
    // column expression works too, as the concatenation check uses.
    QVariant user(const QString &column, long code)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM e_sumtara.puser WHERE code_u = %2").arg(column).arg(code));
    }
    // An enabled cmdSave is the sign that the editor is in its edit state.
    bool saveEnabled(frmTUser &f) { return Form_Control(&f, QStringLiteral("cmdSave"))->isEnabled(); }
    // Sets code, name, password and its repeat in text boxes 0 to 3.
    void fill(frmTUser &f, const QString &code, const QString &name, const QString &pw, const QString &again)
    {
        f.Set_TxT_Text(0, code);
        f.Set_TxT_Text(1, name);
        f.Set_TxT_Text(2, pw);
        f.Set_TxT_Text(3, again);
    }
    // Logs the administrator in, with every right.
    void loginAdmin()
    {
        // Reset_Session first, so the rights after Mdl_User_Login come only from the
        // administrator's stored row.
        Reset_Session();
        ID_U_Active = admin;
        QVERIFY(Mdl_User_Login(admin));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.sessionTables = true, .menus = true}));
        // Found by code because id_u is whatever the database assigned.
        admin = long(db->scalar(QStringLiteral("SELECT id_u FROM e_sumtara.puser WHERE code_u = 100")).toLongLong());
        QVERIFY(admin > 0);
    }
    void init()
    {
        // Noe_Pr 1 selects the edition whose columns are en_s and slw;
        // anotherEditionWritesItsOwnColumns shows that 2 writes en_m and mlw instead.
        msgs.restart(6);
        Noe_Pr = 1;
        Sel_ID_U = 0;
        IS_Save_Data = false;
        Date_Today = QStringLiteral("1402/05/07");
        // Clears the operation log, other users' session rows and every user but code 100, so each
        // test starts with the administrator alone.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_sumtara.user_opr; DELETE FROM e_sumtara.sysuse WHERE id_u <> %1; "
                                        "DELETE FROM e_sumtara.puser WHERE code_u <> 100").arg(admin)));
        loginAdmin();
    }
    void cleanupTestCase() { finishDb(); }

    // The editor proposes the next free code and shows one rights box per menu item that has a
    // caption.
    void newUserGetsExactlyTheTickedRights()
    {
        frmTUser f;
        QCOMPARE(f.windowTitle(), QStringLiteral("تعريف كاربران"));
        QCOMPARE(f.TxT_Text(0), QStringLiteral("101"));   // next code after the administrator's
        QVERIFY(saveEnabled(f));
        int captions = 0;
        for (const MNU_Item &m : MNU_Array)
            captions += !m.Caption.isEmpty();
        QCOMPARE(f.Rights_Boxes().size(), captions);

        fill(f, QStringLiteral("101"), QStringLiteral("سارا"), QStringLiteral("رمز-۱"), QStringLiteral("رمز-۱"));
        rightsBox(f, 2)->setChecked(true);
        rightsBox(f, 10)->setChecked(true);
        flagBox(f, 0)->setChecked(true);
        flagBox(f, 5)->setChecked(true);
        f.cmdSave_Click();
        QVERIFY2(msgs.prompts.isEmpty(), qPrintable(msgs.prompts.join(QLatin1Char('\n'))));
        QVERIFY(!saveEnabled(f));   // back in the view state
        QVERIFY(IS_Save_Data);

        // Each ticked number is written as three digits in box order and padded with blanks to 250
        // characters: 2 and 10 give 002010 and 244 blanks.
        QCOMPARE(user(QStringLiteral("en_s"), 101).toString(), QStringLiteral("002010") + QString(244, QLatin1Char(' ')));
        QCOMPARE(user(QStringLiteral("slw"), 101).toString(), QStringLiteral("100001    "));
        // The other editions' rights columns are left empty and their flags at 00000.
        for (const char *c : {"en_m", "en_k", "en_r"})
            QCOMPARE(user(QLatin1String(c), 101).toString(), QString());
        for (const char *c : {"mlw", "klw", "rlw"})
            QCOMPARE(user(QLatin1String(c), 101).toString(), QStringLiteral("00000"));
        QCOMPARE(user(QStringLiteral("user_noe_bg"), 101).toInt(), 0);
        // The stored value must not contain the typed text yet must verify against it.
        const QString hash = user(QStringLiteral("id_s"), 101).toString();
        QVERIFY(!hash.contains(QStringLiteral("رمز")));
        QVERIFY(Mdl_User_Password_Check(QStringLiteral("رمز-۱"), hash));
        // Exactly one log row with kind other than 0 is written: kind 4, code 0 and the window
        // title.
        QCOMPARE(db->scalar(QStringLiteral("SELECT noe_su || '/' || code_su || '/' || matn_su FROM e_sumtara.user_opr "
                                           "WHERE noe_su <> 0")).toString(),
                 QStringLiteral("4/0/تعريف كاربران"));
        // He is a current user: the users list shows him.
        QCOMPARE(db->scalar(QStringLiteral("SELECT bgn FROM e_sumtara.puser WHERE code_u = 101")).toInt(), 1);

        // The new user logs in and may open the forms of numbers 2 and 10 only.
        const long id = Mdl_User_Find(101, QStringLiteral("رمز-۱"));
        QVERIFY(id > 0);
        // The session is reset so none of the administrator's rights carry over to the new user.
        Reset_Session();
        ID_U_Active = id;
        QVERIFY(Mdl_User_Login(id));
        // Ticking flags 0 and 5 grants exactly Right_Delete and Right_Report among the six rights
        // checked.
        QVERIFY(Right_Delete && Right_Report);
        QVERIFY(!Right_Archive && !Right_Edit && !Right_Add && !Right_SC);
        // Every menu key is checked: access must be granted only for the ticked numbers 2 and 10;
        // items without a key are skipped.
        for (const MNU_Item &m : MNU_Array) {
            if (m.Key.isEmpty())
                continue;
            const int number = Mdl_User_MNU_Number(m.Key);
            QVERIFY2(Mdl_User_Form_Access(m.Key, false) == (number == 2 || number == 10), qPrintable(m.Key));
        }
    }

    // The boxes follow the catalogue: tags rise strictly, each caption is MNU_Array at that tag,
    // and each box's array index is its position.
    void boxesStartFromTheCatalogueInOrder()
    {
        frmTUser f;
        const QList<QCheckBox *> boxes = f.Rights_Boxes();
        QVERIFY(!boxes.isEmpty());
        int last = 0;
        for (int i = 0; i < boxes.size(); ++i) {
            const int tag = boxes[i]->property("Tag").toInt();
            QVERIFY(tag > last);
            QCOMPARE(boxes[i]->text(), MNU_Array[tag].Caption);
            QCOMPARE(Array_Index(boxes[i]), i);
            last = tag;
        }
        f.Load_S_BIN(QStringLiteral("005   010  2x"));   // blanks read 0, "  2" reads 2; "x" is no group
        // Numbers read as 5, 10 and 2 are written back as 2, 5, 10: the order of the boxes, not of
        // the text.
        QCOMPARE(f.Save_S_BIN(), Rights_Text({2, 5, 10}));   // in the order of the boxes
        // The boxes are unticked by hand after the empty load, so the blank result depends only on
        // no box being ticked.
        f.Load_S_BIN(QString());
        for (QCheckBox *b : boxes)
            b->setChecked(false);
        QCOMPARE(f.Save_S_BIN(), QString(250, QLatin1Char(' ')));
        // With no flag ticked the flags text is six zeros and four blanks.
        QCOMPARE(f.Save_S_Od(), QStringLiteral("000000    "));
    }

    // Each row breaks one save rule; message is the one sentence Msg_Sentences must extract from
    // the prompts. Empty and 0 count as below the minimum, 90 and 090 are refused although
    // numeric, and 100 is the administrator's code.
    void refusedSaves_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        const QString below = QStringLiteral("مقدار ورودي شما كمتر از حد مجاز است");
        const QString missing = QStringLiteral("لطفاً اطلاعات را كامل كنيد");
        const QString refused = QStringLiteral("كد كاربري شما قابل پذيرش نمي باشد");
        QTest::newRow("empty code") << "" << "علي" << "pw" << "pw" << below;
        QTest::newRow("code 0") << "0" << "علي" << "pw" << "pw" << below;
        QTest::newRow("code 90") << "90" << "علي" << "pw" << "pw" << refused;
        QTest::newRow("code 090") << "090" << "علي" << "pw" << "pw" << refused;
        QTest::newRow("code not digits") << "12a" << "علي" << "pw" << "pw"
                                         << QStringLiteral("لطفاً در اين قسمت فقط عدد وارد كنيد");
        QTest::newRow("empty name") << "120" << "" << "pw" << "pw" << missing;
        QTest::newRow("name of blanks") << "120" << "   " << "pw" << "pw" << missing;
        QTest::newRow("new user without password") << "120" << "علي" << "" << "" << missing;
        QTest::newRow("entries differ") << "120" << "علي" << "pw1" << "pw2"
                                        << QStringLiteral("تكرار كلمه عبور با كلمه عبور يكسان نيست، دوباره سعي كنيد");
        QTest::newRow("code taken") << "100" << "علي" << "pw" << "pw"
                                    << QStringLiteral("اين كد كاربري قبلاً براي كاربر ديگري ثبت شده است، كد ديگري وارد كنيد");
    }
    // The counts before and after prove that a refused save writes neither a user row nor a log
    // row of kind other than 0.
    void refusedSaves()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, message);
        const int users = Row_Count(*db, QStringLiteral("puser"));
        frmTUser f;
        fill(f, code, name, password, again);
        f.cmdSave_Click();
        QCOMPARE(Msg_Sentences(msgs.prompts), QStringList{message});
        QCOMPARE(Row_Count(*db, QStringLiteral("puser")), users);
        QCOMPARE(Row_Count(*db, QStringLiteral("user_opr"), QStringLiteral("noe_su <> 0")), 0);
        QVERIFY(saveEnabled(f));   // still in edit mode with the typed values
        QCOMPARE(f.TxT_Text(1), name);
        // Put right, the same form saves.
        msgs.clear();
        // Correcting the same form must then save, so a refusal leaves the editor usable.
        fill(f, QStringLiteral("120"), QStringLiteral("علي"), QStringLiteral("pw"), QStringLiteral("pw"));
        f.cmdSave_Click();
        QVERIFY2(msgs.prompts.isEmpty(), qPrintable(msgs.prompts.join(QLatin1Char('\n'))));
        QCOMPARE(Row_Count(*db, QStringLiteral("puser")), users + 1);
    }

    void existingUserKeepsPasswordAndOtherEditions()
    {
        // Seeds user 130 with level 2, rights 1, 20 and 203, flags 011000, and values in the other
        // editions' columns.
        Test_User u(130, QStringLiteral("مريم"), QStringLiteral("قديمي"), Rights_Text({1, 20, 203}),
                    QStringLiteral("011000    "));
        u.level = 2;
        const long id = Add_User(*db, u);
        QVERIFY(db->exec(QStringLiteral("UPDATE e_sumtara.puser SET en_m = '007', mlw = '1', en_k = '008', "
                                        "klw = '11', en_r = '009', rlw = '111' WHERE id_u = %1").arg(id)));
        // id_s must survive a save made with blank password boxes, while pass must change.
        const QString oldHash = user(QStringLiteral("id_s"), 130).toString();
        const QString oldPass = user(QStringLiteral("pass"), 130).toString();

        Sel_ID_U = id;
        frmTUser f;
        // Constructing the editor resets Sel_ID_U to 0 after loading that row.
        QCOMPARE(Sel_ID_U, 0L);
        QCOMPARE(f.ID_U(), id);
        QVERIFY(saveEnabled(f));
        QCOMPARE(f.TxT_Text(0), QStringLiteral("130"));
        QCOMPARE(f.TxT_Text(1), QStringLiteral("مريم"));
        QCOMPARE(f.TxT_Text(2), QString());   // the stored password is never shown
        QCOMPARE(f.TxT_Text(3), QString());
        // Combo 0 shows the stored level 2.
        QCOMPARE(Array_As<QComboBox>(&f, QStringLiteral("Combox"), 0)->currentIndex(), 2);
        QVERIFY(rightsBox(f, 1)->isChecked() && rightsBox(f, 20)->isChecked() && rightsBox(f, 203)->isChecked());
        QVERIFY(!rightsBox(f, 2)->isChecked());
        QCOMPARE(f.Save_S_Od(), QStringLiteral("011000    "));

        f.Set_TxT_Text(1, QStringLiteral("مريم رضايي"));
        rightsBox(f, 20)->setChecked(false);
        f.cmdSave_Click();
        QVERIFY2(msgs.prompts.isEmpty(), qPrintable(msgs.prompts.join(QLatin1Char('\n'))));
        QCOMPARE(user(QStringLiteral("id_s"), 130).toString(), oldHash);
        QVERIFY(user(QStringLiteral("pass"), 130).toString() != oldPass);
        QCOMPARE(user(QStringLiteral("name_u"), 130).toString(), QStringLiteral("مريم رضايي"));
        QCOMPARE(user(QStringLiteral("en_s"), 130).toString(), Rights_Text({1, 203}));
        // The other editions' columns, read as one concatenation, must still be 007, 1, 008, 11,
        // 009 and 111 in order.
        QCOMPARE(user(QStringLiteral("en_m") + QStringLiteral("||mlw||en_k||klw||en_r||rlw"), 130).toString(),
                 QStringLiteral("007100811009111"));
        // The edit is logged once with kind 5 and the user id as its code.
        QCOMPARE(Row_Count(*db, QStringLiteral("user_opr"), QStringLiteral("noe_su = 5 AND code_su = '%1'").arg(id)), 1);

        // A new password, typed twice, replaces the old one.
        Mdl_Change_Mode(&f);
        f.Set_TxT_Text(2, QStringLiteral("تازه"));
        f.Set_TxT_Text(3, QStringLiteral("تازه"));
        QVERIFY(f.S_Data(id));
        QVERIFY(Mdl_User_Password_Check(QStringLiteral("تازه"), user(QStringLiteral("id_s"), 130).toString()));
        QVERIFY(!Mdl_User_Password_Check(QStringLiteral("قديمي"), user(QStringLiteral("id_s"), 130).toString()));
    }

    void anotherEditionWritesItsOwnColumns()
    {
        // With Noe_Pr 2 the rights go to en_m and the flags to mlw, leaving en_s empty and slw at
        // 00000.
        Noe_Pr = 2;
        frmTUser f;
        fill(f, QStringLiteral("140"), QStringLiteral("حسن"), QStringLiteral("pw"), QStringLiteral("pw"));
        rightsBox(f, 3)->setChecked(true);
        flagBox(f, 2)->setChecked(true);
        f.cmdSave_Click();
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(user(QStringLiteral("en_m"), 140).toString(), Rights_Text({3}));
        QCOMPARE(user(QStringLiteral("mlw"), 140).toString(), QStringLiteral("001000    "));
        QCOMPARE(user(QStringLiteral("en_s"), 140).toString(), QString());
        QCOMPARE(user(QStringLiteral("slw"), 140).toString(), QStringLiteral("00000"));
    }

    // Saving the logged-in administrator's own row rebuilds the session's rights: losing 205
    // removes frmCompany, losing flag 1 removes Right_Archive, and one more noe = 1 sysuse row
    // appears.
    void savingOwnRowLogsInAgain()
    {
        Sel_ID_U = admin;
        frmTUser f;
        const int logins = Row_Count(*db, QStringLiteral("sysuse"), QStringLiteral("noe = 1"));
        rightsBox(f, 205)->setChecked(false);
        flagBox(f, 1)->setChecked(false);
        QVERIFY(Mdl_User_Form_Access(QStringLiteral("frmCompany"), false));
        f.cmdSave_Click();
        QVERIFY(msgs.prompts.isEmpty());
        QVERIFY(!Mdl_User_Form_Access(QStringLiteral("frmCompany"), false));
        QVERIFY(!Right_Archive);
        QCOMPARE(Row_Count(*db, QStringLiteral("sysuse"), QStringLiteral("noe = 1")), logins + 1);
        // init never touches code 100, so the full rights and flags are restored here for later
        // tests.
        QVERIFY(db->exec(QStringLiteral("UPDATE e_sumtara.puser SET en_s = rpad('001002003004005006010011020021022030050051"
                                        "090099100101102103104200201202203204205', 250), slw = '1111111111' "
                                        "WHERE code_u = 100")));
    }

    // The row is deleted after the editor loaded it; the save must show one message, insert no new
    // row with code 170 and stay in edit mode.
    void userDeletedElsewhereIsNotMadeAgain()
    {
        Test_User u(170, QStringLiteral("رفته"), QStringLiteral("pw"));
        Sel_ID_U = Add_User(*db, u);
        frmTUser f;
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_sumtara.puser WHERE code_u = 170")));
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts.size(), 1);
        QCOMPARE(Row_Count(*db, QStringLiteral("puser"), QStringLiteral("code_u = 170")), 0);
        QVERIFY(saveEnabled(f));
    }

    // Another workstation's change since the editor loaded the row is not
    // undone by a save here: the conflict message, and nothing is written.
    void changedElsewhereIsNotOverwritten()
    {
        Test_User u(171, QStringLiteral("حميد"), QStringLiteral("pw"), Rights_Text({1, 2}));
        Sel_ID_U = Add_User(*db, u);
        frmTUser f;
        // Changes the row after the editor loaded it, so the save must see the conflict.
        QVERIFY(db->exec(QStringLiteral("UPDATE e_sumtara.puser SET en_s = '', slw = '0000000000' WHERE code_u = 171")));
        f.Set_TxT_Text(1, QStringLiteral("حميد رضا"));
        f.cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList{Msg_Row_Changed_Reload});
        QCOMPARE(user(QStringLiteral("en_s"), 171).toString(), QString());
        QCOMPARE(user(QStringLiteral("name_u"), 171).toString(), QStringLiteral("حميد"));
        QVERIFY(saveEnabled(f));
        // Saved twice in a row from this editor: its own first save is no conflict.
        msgs.clear();
        // Set again because constructing f reset Sel_ID_U to 0.
        Sel_ID_U = user(QStringLiteral("id_u"), 171).toLongLong();
        frmTUser g;
        g.Set_TxT_Text(1, QStringLiteral("حميد رضا"));
        QVERIFY(g.S_Data(g.ID_U()));
        g.Set_TxT_Text(1, QStringLiteral("حميدرضا"));
        QVERIFY(g.S_Data(g.ID_U()));
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(user(QStringLiteral("name_u"), 171).toString(), QStringLiteral("حميدرضا"));
    }

    // Without Right_Add the new-user editor shows one refusal and leaves the code empty, with save
    // disabled but New still enabled.
    void withoutAddRightNewIsRefused()
    {
        Right_Add = false;
        frmTUser f;
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("شما اجازه اضافه كردن اطلاعات را نداريد")});
        QVERIFY(!saveEnabled(f));
        QVERIFY(Form_Control(&f, QStringLiteral("cmdNew"))->isEnabled());
        QCOMPARE(f.TxT_Text(0), QString());
    }

    // Cancel drops the loaded id but keeps the shown values; New then proposes 151, one past the
    // highest code 150, and clears name and level.
    void cancelReturnsToViewWithoutId()
    {
        Test_User u(150, QStringLiteral("نادر"), QStringLiteral("pw"));
        Sel_ID_U = Add_User(*db, u);
        frmTUser f;
        QVERIFY(f.ID_U() > 0);
        f.cmdCancel_Click();
        QCOMPARE(f.ID_U(), 0L);
        QVERIFY(!saveEnabled(f));
        QCOMPARE(f.TxT_Text(1), QStringLiteral("نادر"));
        f.cmdNew_Click();
        QVERIFY(saveEnabled(f));
        QCOMPARE(f.TxT_Text(0), QStringLiteral("151"));
        QCOMPARE(f.TxT_Text(1), QString());
        QCOMPARE(Array_As<QComboBox>(&f, QStringLiteral("Combox"), 0)->currentIndex(), 0);
    }

    // A user holding only right 2 opens the editor modally; the modal hook waits up to ten seconds
    // for the refused window to hide itself.
    void userWithoutTheRightCannotOpenTheEditor()
    {
        Test_User u(160, QStringLiteral("كاربر"), QStringLiteral("pw"), Rights_Text({2}));
        const long id = Add_User(*db, u);
        Reset_Session();
        ID_U_Active = id;
        QVERIFY(Mdl_User_Login(id));
        bool closed = false;
        Hooks::Modal = [&](QDialog *d) { closed = QTest::qWaitFor([d] { return !d->isVisible(); }, 10000); };
        frmTUser f;
        Show_Modal(&f);
        QVERIFY(closed);
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("شما اجازه دسترسي به اين فرم را نداريد")});
    }

    // From a menu or a shortcut, a form that guards its own load too: the
    // refusal is shown once.
    void refusalFromAMenuOrAShortcutIsShownOnce_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("shortcut");
        QTest::newRow("users editor, menu") << "frmTUser" << false;
        QTest::newRow("users editor, shortcut") << "frmTUser" << true;
        QTest::newRow("workstations register, menu") << "frmSubsystem" << false;
    }
    // Re-registers both forms with factories, so menu and shortcut build real windows; the modal
    // hook counts windows shown, which must stay 0 because the refusal comes first.
    void refusalFromAMenuOrAShortcutIsShownOnce()
    {
        QFETCH(QString, form);
        QFETCH(bool, shortcut);
        const QStringList names{QStringLiteral("frmTUser"), QStringLiteral("frmSubsystem")};
        for (const QString &name : names)
            Unregister_Form(name);
        Register_Form(names[0], [](QWidget *owner) { return new frmTUser(owner); });
        Register_Form(names[1], [](QWidget *owner) { return new frmSubsystem(owner); });
        Test_User u(161, QStringLiteral("كاربر"), QStringLiteral("pw"), Rights_Text({2}));
        const long id = Add_User(*db, u);
        Reset_Session();
        ID_U_Active = id;
        QVERIFY(Mdl_User_Login(id));
        int shown = 0;
        Hooks::Modal = [&](QDialog *) { ++shown; };
        // The shortcut path gives nothing to check, while the menu path must report failure.
        if (shortcut)
            Mdl_Open_Command(form);
        else
            QVERIFY(!Mdl_Show_Form_Name(form, nullptr));
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("شما اجازه دسترسي به اين فرم را نداريد")});
        QCOMPARE(shown, 0);
        for (const QString &name : names)
            Unregister_Form(name);
    }
};

QTEST_MAIN(TestUsers)
#include "tst_users.moc"
