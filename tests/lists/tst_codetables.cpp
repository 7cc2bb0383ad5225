// The code tables against a real server: the list and picker (filling,
// the title filter, the typed-code jump, picking, deleting under the
// rights), the item editors (the proposed code, the checks, writing by
// position, a child table, a code already taken) and the accounting-linked
// type editor; every described table walked.
#include "core/database.h"
#include "core/globals.h"
#include "core/session.h"
#include "lists/code_tables.h"
#include "lists/frm_z_noe.h"
#include "lists/frm_z_sel.h"
#include "lists/frm_z_sel_new.h"
#include "support/dbfixture.h"
#include "ui/numformat.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

static const QString Msg_Above = QStringLiteral("مقدار ورودي شما بيشتر از حد مجاز است");
static const QString Msg_No_Add = QStringLiteral("شما اجازه اضافه كردن اطلاعات را نداريد");
static const QString Msg_In_Use = QStringLiteral("اين حساب مورد استفاده قرار گرفته و قابل حذف نمي باشد");

class TestCodeTables : public QObject, DbFixture
{
    Q_OBJECT
    long admin = 0;

    static void describe(QObject *form, const QString &table)
    {
        const Code_Table *t = Code_Table_Of(table);
        QVERIFY(t);
        form->setProperty("Name_Fild", QLatin1String(t->table));
        form->setProperty("Name_ID", QLatin1String(t->id));
        form->setProperty("Name_Name", QLatin1String(t->name));
        form->setProperty("me_Caption", QString::fromUtf8(t->caption));
        // The sister editions' tables stand in the edition database here.
        form->setProperty("zCon", QStringLiteral("Con_H"));
    }
    void routes(const QString &values)
    {
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_dorvik; DELETE FROM e_dorvik.s_mantaghe;")));
        if (!values.isEmpty())
            QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_mantaghe VALUES ") + values));
    }
    QStringList codes(frm_Z_Sel_HPS &f)
    {
        QStringList out;
        for (int r = 0; r < f.Data_Rows(); ++r)
            out << f.Row_Code(r);
        return out;
    }
    QString logRows()
    {
        return column(QStringLiteral("SELECT noe_su || '/' || code_su || '/' || matn_su FROM e_sumtara.user_opr "
                                     "ORDER BY id_su")).join(QLatin1Char(';'));
    }
    // A box on a route, every other required column given its first value.
    bool insertBox(int code, int route)
    {
        QStringList columns{QStringLiteral("code_s"), QStringLiteral("id_s_m")};
        QStringList values{QString::number(code), QString::number(route)};
        const QStringList required = column(QStringLiteral(
            "SELECT column_name || ':' || data_type FROM information_schema.columns WHERE table_schema = 'e_dorvik' "
            "AND table_name = 's_dorvik' AND is_nullable = 'NO' AND column_default IS NULL "
            "AND column_name NOT IN ('code_s', 'id_s_m')"));
        for (const QString &r : required) {
            columns << r.section(QLatin1Char(':'), 0, 0);
            values << (r.contains(QLatin1String("char")) ? QStringLiteral("''") : QStringLiteral("1"));
        }
        return db->exec(QStringLiteral("INSERT INTO e_dorvik.s_dorvik (%1) VALUES (%2)")
                            .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
    }
    // A new item through its editor: the proposal, then the typed values saved.
    void saveNew(Code_Item_Form &e, const QString &code, const QString &title)
    {
        e.Load();
        if (!code.isNull())
            e.Set_TxT_Text(0, code);
        e.Set_TxT_Text(1, title);
        e.cmdSave_Click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.sessionTables = true, .upgrade = true}));
        admin = long(scalar(QStringLiteral("SELECT id_u FROM e_sumtara.puser WHERE code_u = 100")).toLongLong());
        QVERIFY(admin > 0);
        // The account tables of the sister editions, laid out as they are.
        QVERIFY(db->exec(QStringLiteral(
            "CREATE TABLE e_dorvik.k_setn (id_k_setn smallint PRIMARY KEY, name_k_setn varchar(50) NOT NULL, "
            "code_h varchar(25), code_sf integer, code_pr integer, code_hz integer);"
            "CREATE TABLE e_dorvik.m_setn (id_m_setn smallint PRIMARY KEY, name_m_setn varchar(50) NOT NULL, "
            "code_h varchar(25), code_sf integer, code_pr integer, code_hz integer);"
            "CREATE TABLE e_dorvik.k_setk (id_k_setk smallint PRIMARY KEY, name_k_setk varchar(50) NOT NULL, "
            "code_h varchar(6), code_pr integer, code_hz integer);"
            "CREATE TABLE e_dorvik.m_setk (id_m_setk smallint PRIMARY KEY, name_m_setk varchar(50) NOT NULL, "
            "code_h varchar(6), code_pr integer, code_hz integer);")));
    }
    void init()
    {
        msgs.clear();
        msgs.answers.clear();
        msgs.answer = 6;
        errorWindows = 0;
        errorTexts.clear();
        otherWindow = nullptr;
        Reset_Session();
        ID_U_Active = admin;
        Right_Add = Right_Edit = Right_Delete = true;
        Select_OK = false;
        Code_Return = 0;
        IS_Save_Code = false;
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_sumtara.user_opr")));
    }
    void cleanupTestCase() { finishDb(); }

    // Every described table: its list fills, its title filter runs, and
    // its proposal comes back, on its own connection's schema.
    void everyTableListsAndProposes()
    {
        for (const Code_Table &t : Code_Tables()) {
            if (t.editor == Code_Editor::Sms_Template) {
                frm_Z_Sel_HPS f;
                describe(&f, QLatin1String(t.table));
                f.zCon = QStringLiteral("Con");
                f.Load();
                f.Search_Box()->setText(QStringLiteral("ك"));
                QVERIFY2(errorWindows == 0 && msgs.prompts.isEmpty(), t.table);
                continue;
            }
            frm_Z_Sel_HPS f;
            describe(&f, QLatin1String(t.table));
            f.Load();
            f.Search_Box()->setText(QStringLiteral("ی"));
            f.Search_Box()->clear();
            QVERIFY2(errorWindows == 0 && msgs.prompts.isEmpty(), qPrintable(QLatin1String(t.table) + errorTexts.join(' ')));
            std::unique_ptr<Code_Item_Form> e;
            if (t.editor == Code_Editor::Accounting)
                e = std::make_unique<frm_Z_Noe>();
            else
                e = std::make_unique<frm_Z_Sel_New>();
            describe(e.get(), QLatin1String(t.table));
            e->Load();
            bool number = false;
            QVERIFY2(e->TxT_Text(0).toLongLong(&number) >= 1 && number, t.table);
            QVERIFY2(errorWindows == 0, t.table);
        }
        // Tables that the upgrade fills: K_BGN is listed from 1 to 4.
        frm_Z_Sel_HPS f;
        describe(&f, QStringLiteral("K_BGN"));
        f.Load();
        QCOMPARE(codes(f), (QStringList{"1", "2", "3", "4"}));
    }

    void emptyTableShowsHeaderOnlyAndEnterGoesToNew()
    {
        routes({});
        frm_Z_Sel_HPS f;
        describe(&f, QStringLiteral("S_Mantaghe"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.windowTitle(), QStringLiteral("مسير"));
        QCOMPARE(f.Data_Rows(), 0);
        QCOMPARE(f.Grid()->columnCount(), 3);
        QCOMPARE(f.Grid()->horizontalHeaderItem(2)->text(), QStringLiteral("عنوان "));
        f.activateWindow();
        f.Grid()->setFocus();
        QTest::keyClick(f.Grid(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.Button(QStringLiteral("cmdNew")));
        QVERIFY(f.isVisible());
        // Select over an empty list: closes, nothing picked.
        Select_OK = true;
        f.cmdSelect_Click();
        QVERIFY(!Select_OK);
        QVERIFY(!f.isVisible());
    }

    // A new item: the proposal, trimming, the refusals, the log.
    void newItemsAndTheirChecks()
    {
        routes({});
        frm_Z_Sel_New e;
        describe(&e, QStringLiteral("S_Mantaghe"));
        saveNew(e, QString(), QStringLiteral("  الف "));
        QCOMPARE(e.windowTitle(), QStringLiteral("تعريف مسير"));
        QVERIFY2(msgs.prompts.isEmpty(), qPrintable(msgs.prompts.join('\n')));
        QVERIFY(IS_Save_Code);
        QCOMPARE(column(QStringLiteral("SELECT id_s_m || ':' || name_s_m FROM e_dorvik.s_mantaghe")),
                 QStringList{QStringLiteral("1:الف")});
        QCOMPARE(logRows(), QStringLiteral("4/1/تعريف مسير"));

        struct Case
        {
            const char *code;
            const char *title;
            QString message;
        };
        const Case refused[] = {
            {"0", "ب", Msg_Input_Below},
            {"", "ب", Msg_Input_Below},
            {"40000", "ب", Msg_Above},          // beyond what the smallint code holds
            {"2", "", Msg_Input_Empty},
            {"2", "   ", Msg_Input_Empty},       // blanks only
        };
        for (const Case &c : refused) {
            msgs.clear();
            IS_Save_Code = false;
            frm_Z_Sel_New f;
            describe(&f, QStringLiteral("S_Mantaghe"));
            f.Load();
            QCOMPARE(f.TxT_Text(0), QStringLiteral("2"));   // the next proposal
            f.Set_TxT_Text(0, QLatin1String(c.code));
            f.Set_TxT_Text(1, QString::fromUtf8(c.title));
            f.cmdSave_Click();
            QCOMPARE(Msg_Sentences(msgs.prompts), QStringList{c.message});
            QCOMPARE(msgs.titles.value(0), QStringLiteral("تعريف مسير"));
            QVERIFY(!IS_Save_Code);
        }
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_mantaghe")).toInt(), 1);
        QCOMPARE(logRows(), QStringLiteral("4/1/تعريف مسير"));
    }

    // Editing moves the row to a new code; a code already held is refused
    // by the server and the window stays open with the input.
    void editingAndCodesTaken()
    {
        routes(QStringLiteral("(1, 'الف'), (2, 'ب')"));
        frm_Z_Sel_New e;
        describe(&e, QStringLiteral("S_Mantaghe"));
        e.Code_Data = 2;
        e.show();
        QCOMPARE(e.TxT_Text(0), QStringLiteral("2"));
        QCOMPARE(e.TxT_Text(1), QStringLiteral("ب"));
        e.Set_TxT_Text(0, QStringLiteral("1"));
        e.cmdSave_Click();
        QVERIFY(!msgs.prompts.isEmpty() || errorWindows > 0);
        QVERIFY(e.isVisible());
        QVERIFY(!IS_Save_Code);
        QCOMPARE(logRows(), QString());
        msgs.clear();
        e.Set_TxT_Text(0, QStringLiteral("7"));
        e.cmdSave_Click();
        QVERIFY(IS_Save_Code);
        QCOMPARE(column(QStringLiteral("SELECT id_s_m || ':' || name_s_m FROM e_dorvik.s_mantaghe ORDER BY 1")),
                 (QStringList{QStringLiteral("1:الف"), QStringLiteral("7:ب")}));
        QCOMPARE(logRows(), QStringLiteral("5/2/تعريف مسير"));
    }

    // A street belongs to its region: the proposal, the row and the list
    // stay inside the region.
    void streetsStayInTheirRegion()
    {
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.ad_koche; DELETE FROM e_dorvik.ad_mantaghe;"
                                        "INSERT INTO e_dorvik.ad_mantaghe VALUES (5, 'شمال'), (6, 'جنوب');"
                                        "INSERT INTO e_dorvik.ad_koche (id_ak, name_ak, id_am) VALUES "
                                        "(11, 'الف', 5), (40, 'ب', 6);")));
        frm_Z_Sel_New e;
        describe(&e, QStringLiteral("AD_Koche"));
        e.SQL_Plus = QStringLiteral(" And ID_AM = 5");
        e.ID_AM = 5;
        saveNew(e, QString(), QStringLiteral("كوچه"));
        QVERIFY2(msgs.prompts.isEmpty(), qPrintable(msgs.prompts.join('\n')));
        QCOMPARE(scalar(QStringLiteral("SELECT id_am || '|' || code_amk || '|' || name_amk FROM e_dorvik.ad_koche "
                                       "WHERE id_ak = 12")).toString(),
                 QStringLiteral("5|5_12|5_كوچه"));

        frm_Z_Sel_HPS f;
        describe(&f, QStringLiteral("AD_Koche"));
        f.SQL_Plus = QStringLiteral(" And ID_AM = 5");
        f.Load();
        QCOMPARE(codes(f), (QStringList{"11", "12"}));
        // Deleting street 11 of region 5 leaves the other regions alone.
        f.Grid()->setCurrentCell(0, 1);
        f.cmdDelete_Click();
        QCOMPARE(column(QStringLiteral("SELECT id_am || '/' || id_ak FROM e_dorvik.ad_koche ORDER BY 1")),
                 (QStringList{"5/12", "6/40"}));
    }

    void titleFilterAndTypedCodes()
    {
        routes(QStringLiteral("(1, 'يك'), (2, 'دو'), (12, 'دوازده'), (3, 'o''brien'), (4, '50%')"));
        frm_Z_Sel_HPS f;
        describe(&f, QStringLiteral("S_Mantaghe"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(codes(f), (QStringList{"1", "2", "3", "4", "12"}));

        struct Case
        {
            QString text;
            QStringList found;
        };
        const Case cases[] = {
            {QStringLiteral("یک"), {"1"}},             // Persian yeh and kaf find the Arabic ones
            {QStringLiteral("دو"), {"2", "12"}},
            {QStringLiteral("'"), {"3"}},              // a quote is a character, not SQL
            {QStringLiteral("o'b"), {"3"}},
            {QStringLiteral("%"), {"4"}},              // so is a wildcard
            {QStringLiteral("ZZ"), {}},
            {QString(), {"1", "2", "3", "4", "12"}},
        };
        for (const Case &c : cases) {
            f.Search_Box()->setText(c.text);
            QCOMPARE(codes(f), c.found);
        }
        QCOMPARE(errorWindows, 0);

        // After a fill started by a button the whole table shows again.
        f.Search_Box()->setText(QStringLiteral("دو"));
        f.SMA();
        QCOMPARE(f.Data_Rows(), 5);

        // 1 then 2 within 700 ms: code 12; after the buffer empties, 2 is code 2.
        f.Grid()->setCurrentCell(0, 1);
        QTest::keyClicks(f.Grid(), QStringLiteral("12"));
        QCOMPARE(f.Row_Code(f.Grid()->currentRow()), QStringLiteral("12"));
        QVERIFY(f.Timer1()->isActive());
        QTRY_COMPARE(f.Typed_Code(), QString());
        QKeyEvent persianTwo(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("۲"));   // a Persian digit counts
        QApplication::sendEvent(f.Grid(), &persianTwo);
        QCOMPARE(f.Row_Code(f.Grid()->currentRow()), QStringLiteral("2"));
        // 0, 1, 2 matches no code as text: the row stays.
        QTRY_COMPARE(f.Typed_Code(), QString());
        QTest::keyClicks(f.Grid(), QStringLiteral("012"));
        QCOMPARE(f.Row_Code(f.Grid()->currentRow()), QStringLiteral("2"));

        // A letter typed on the grid lands in the search box and filters.
        f.Search_Box()->clear();
        QTest::keyClicks(f.Grid(), QStringLiteral("o"));
        QCOMPARE(f.Search_Box()->text(), QStringLiteral("o"));
        QCOMPARE(codes(f), QStringList{"3"});
        // Enter on a row picks it.
        f.Grid()->setCurrentCell(0, 1);
        QTest::keyClick(f.Grid(), Qt::Key_Return);
        QVERIFY(Select_OK);
        QCOMPARE(Code_Return.toLongLong(), 3);
    }

    void deletingUnderTheRights()
    {
        routes(QStringLiteral("(1, 'الف'), (2, 'ب')"));
        QVERIFY(insertBox(1, 1));
        frm_Z_Sel_HPS f;
        describe(&f, QStringLiteral("S_Mantaghe"));
        f.Load();

        // Route 1 is used by a box: the server's refusal, the row stays, no log.
        f.Grid()->setCurrentCell(0, 1);
        f.cmdDelete_Click();
        QCOMPARE(msgs.prompts.value(0), QStringLiteral("آيا مايل به حذف الف هستيد؟"));
        QCOMPARE(msgs.prompts.value(1), Msg_In_Use);
        QCOMPARE(codes(f), (QStringList{"1", "2"}));
        QCOMPARE(logRows(), QString());

        // Answering no deletes nothing.
        msgs.clear();
        msgs.answer = 7;
        f.Grid()->setCurrentCell(1, 1);
        f.cmdDelete_Click();
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_mantaghe")).toInt(), 2);

        // Route 2 is free: deleted and logged with its code and the caption.
        msgs.answer = 6;
        f.Grid()->setCurrentCell(1, 1);
        f.cmdDelete_Click();
        QCOMPARE(codes(f), QStringList{"1"});
        QCOMPARE(logRows(), QStringLiteral("3/2/مسير"));

        // Without the delete right: its message and nothing else.
        msgs.clear();
        Right_Delete = false;
        f.cmdDelete_Click();
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("شما اجازه حذف اطلاعات را نداريد")});
        QCOMPARE(codes(f), QStringList{"1"});
    }

    // New and Edit open the editor; a save refills and empties the search
    // box, closing without a save leaves the list as it was.
    void editorsFromTheList()
    {
        routes(QStringLiteral("(1, 'الف')"));
        frm_Z_Sel_HPS f;
        describe(&f, QStringLiteral("S_Mantaghe"));
        f.Load();
        f.Search_Box()->setText(QStringLiteral("الف"));

        Right_Add = false;
        f.cmdNew_Click();
        QCOMPARE(msgs.prompts, QStringList{Msg_No_Add});
        Right_Add = true;

        otherWindow = [](QDialog *d) { d->reject(); };
        f.cmdNew_Click();
        QCOMPARE(f.Search_Box()->text(), QStringLiteral("الف"));

        otherWindow = [](QDialog *d) {
            auto *e = qobject_cast<frm_Z_Sel_New *>(d);
            QVERIFY(e);
            QCOMPARE(e->TxT_Text(0), QStringLiteral("2"));
            e->Set_TxT_Text(1, QStringLiteral("ب"));
            e->cmdSave_Click();
        };
        f.cmdNew_Click();
        QCOMPARE(f.Search_Box()->text(), QString());
        QCOMPARE(codes(f), (QStringList{"1", "2"}));
        QCOMPARE(logRows(), QStringLiteral("4/2/تعريف مسير"));

        // Ctrl+N on the grid opens the editor and types nothing into the search box.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        f.Grid()->setFocus();
        bool editor = false;
        otherWindow = [&editor](QDialog *d) {
            editor = qobject_cast<frm_Z_Sel_New *>(d) != nullptr;
            d->reject();
        };
        QTest::keyClick(f.Grid(), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(editor);
        QCOMPARE(f.Search_Box()->text(), QString());

        // The row deleted at another workstation while the list is open.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_mantaghe WHERE id_s_m = 2")));
        msgs.clear();
        bool opened = false;
        otherWindow = [&opened](QDialog *) { opened = true; };
        f.Grid()->setCurrentCell(1, 1);
        f.cmdEdit_Click();
        QVERIFY(!opened);
        QCOMPARE(msgs.prompts.size(), 1);
        QCOMPARE(codes(f), QStringList{"1"});
    }

    void accountingLinkedTypes()
    {
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.k_setk; DELETE FROM e_dorvik.k_setn")));
        // K_SetK: no heading code, an account code of six characters at most.
        frm_Z_Noe k;
        describe(&k, QStringLiteral("K_SetK"));
        k.show();
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        QVERIFY(k.Without_Heading());
        QVERIFY(!k.Item(QStringLiteral("TxT"), 3)->isVisible());
        auto *account = qobject_cast<QLineEdit *>(k.Item(QStringLiteral("TxT"), 2));
        account->setFocus();
        QTest::keyClicks(account, QStringLiteral("1234567"));
        QCOMPARE(account->text(), QStringLiteral("123456"));
        QTest::keyClicks(qobject_cast<QLineEdit *>(k.Item(QStringLiteral("TxT"), 4)), QStringLiteral("7a"));
        k.Set_TxT_Text(1, QStringLiteral("نقدي"));
        k.Set_TxT_Text(5, QStringLiteral("9"));
        k.cmdSave_Click();
        QVERIFY2(msgs.prompts.isEmpty(), qPrintable(msgs.prompts.join('\n')));
        QCOMPARE(scalar(QStringLiteral("SELECT id_k_setk || '|' || code_h || '|' || code_pr || '|' || code_hz "
                                       "FROM e_dorvik.k_setk")).toString(),
                 QStringLiteral("1|123456|7|9"));

        // K_SetN with the codes left empty: four Nulls, shown back empty.
        frm_Z_Noe n;
        describe(&n, QStringLiteral("K_SetN"));
        saveNew(n, QString(), QStringLiteral("کمک"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.k_setn WHERE code_h IS NULL AND code_sf IS NULL "
                                       "AND code_pr IS NULL AND code_hz IS NULL")).toInt(), 1);
        frm_Z_Noe again;
        describe(&again, QStringLiteral("K_SetN"));
        again.Code_Data = 1;
        again.Load();
        QCOMPARE(again.TxT_Text(1), QStringLiteral("کمک"));
        for (int i = 2; i <= 5; ++i)
            QCOMPARE(again.TxT_Text(i), QString());
        again.Set_TxT_Text(3, QStringLiteral("44"));
        again.cmdSave_Click();
        QCOMPARE(scalar(QStringLiteral("SELECT code_sf FROM e_dorvik.k_setn")).toInt(), 44);
        QCOMPARE(logRows(), QStringLiteral("4/1/تعريف انواع كمكهاي غير نقدي;4/1/تعريف انواع كمكهاي نقدي;"
                                           "5/1/تعريف انواع كمكهاي نقدي"));
    }
};

QTEST_MAIN(TestCodeTables)
#include "tst_codetables.moc"
