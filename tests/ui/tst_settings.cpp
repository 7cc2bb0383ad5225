// The edition settings form and the work-report print settings form against
// a real server: loading, key filters, saving, the globals, the operation
// log, and bad input that must leave the row as it was; the field table
// they are declared by, on a form of its own.
#include "ui/frmerror.h"
#include "core/database.h"
#include "core/rowversion.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/version.h"
#include "core/hooks.h"
#include "ui/modal.h"
#include "support/dbfixture.h"
#include "ui/form.h"
#include "ui/form_example.h"
#include "ui/frm_s_rsetting.h"
#include "ui/frm_s_setting.h"
#include "ui/numformat.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QtTest>

class TestSettings : public QObject, DbFixture
{
    Q_OBJECT

    QWidget *txt(QWidget *f, int i) { return Array_Item(f, QStringLiteral("TxT"), i); }
    // Reads one column of the settings row whose id_sh is 100, the value init gives ID_SH; the
    // table and column are pasted into the SQL text, so only plain names fit here.
    QVariant cell(const QString &table, const QString &column)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM e_dorvik.%2 WHERE id_sh = 100").arg(column, table));
    }
    // Reads one column of row id_f 1 of the field table, the id every field-table test loads and
    // saves.
    QVariant fieldCell(const QString &column)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM e_dorvik.t_fields WHERE id_f = 1").arg(column));
    }
    // Counts every row of a table named with its schema, e.g. "e_dorvik.s_setting"; a save that
    // updates instead of inserting keeps this at 1.
    int rows(const QString &table) { return db->scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt(); }
    // Counts operation-log rows of one kind; the tests check kind 5, which each successful
    // settings save adds once and each refused save leaves at 0.
    int logRows(int kind)
    {
        return db->scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.user_opr WHERE noe_su = %1").arg(kind)).toInt();
    }
    // Sends each character as a click whose key code is the upper-cased code point and whose text
    // is the character itself, so "1a۲ b" becomes five key events and the form's key filter judges
    // each one by its text.
    static void typeText(QWidget *w, const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
    // Shows the form modally as the menus do and runs `drive` inside it.
    template <class F> void runModal(QDialog &form, F drive)
    {
        // Stays false if drive returns early from a failed QVERIFY, so the check after Show_Modal
        // reports that failure in this test.
        bool ran = false;
        // The lambda captures locals by reference; it stays valid because the hook is cleared
        // before runModal returns.
        Hooks::Modal = [&](QDialog *d) {
            // On any exit from the lambda, a failed check included, a still-open dialog is
            // rejected so Show_Modal can return instead of waiting for a user.
            const auto closeOnFailure = qScopeGuard([d] { if (d->isVisible()) d->reject(); });
            // Key clicks and focus checks only reach the dialog once it is the active window.
            QVERIFY(QTest::qWaitForWindowActive(d));
            drive(d);
            ran = true;
        };
        Show_Modal(&form);
        // Cleared so a later Show_Modal outside runModal does not call a lambda whose captured
        // locals are gone.
        Hooks::Modal = nullptr;
        QVERIFY(ran);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb());
        // The two settings tables with every column the forms edit, made here
        // when the schema does not hold them yet, and the operation log.
        QVERIFY(db->exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS e_dorvik.s_setting (id_sh smallint PRIMARY KEY, code_h varchar(25), "
            "code_sf integer, code_pr integer, code_hz integer, sharh_sabt varchar(80), top_select integer, "
            "backdir varchar(100), emza1 varchar(50), emza2 varchar(50), kartex varchar(95), id_u integer);"
            "ALTER TABLE e_dorvik.s_setting ADD COLUMN IF NOT EXISTS sx1 varchar(50), "
            "ADD COLUMN IF NOT EXISTS sxm1 varchar(50), ADD COLUMN IF NOT EXISTS stmx1 varchar(50);"
            "CREATE TABLE IF NOT EXISTS e_dorvik.s_rsetting (id_sh smallint PRIMARY KEY, besm varchar(50), "
            "aye varchar(250), hozor varchar(100), matn varchar(250), emza1 varchar(100), emza2 varchar(100), "
            "emza3 varchar(100), add_kh varchar(250), zirnevis varchar(250))")));
        // Runs the example form's table definition; the field-table tests below read it as
        // e_dorvik.t_fields.
        QVERIFY(db->exec(Fields_Example_Table));
        QVERIFY(Mdl_Create_User_Opr());
    }
    void init()
    {
        // Each test starts with no recorded prompts or titles, so the msgs.prompts counts below
        // cover only that test.
        msgs.restart(6);
        // Matches the id_sh 100 that cell() reads.
        ID_SH = 100;
        ID_U_Active = 1;   // the administrator of the delivered schema
        // A save writes this code, not ID_U_Active, into id_u: the check after the first save
        // expects 7.
        Code_U_Active = 7;
        Date_Today = QStringLiteral("1402/05/07");
        // Every test starts with no settings rows, no log rows and no field row; a test that needs
        // a row inserts it itself.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_setting; DELETE FROM e_dorvik.s_rsetting; "
                                        "DELETE FROM e_sumtara.user_opr; DELETE FROM e_dorvik.t_fields")));
    }
    void cleanupTestCase() { finishDb(); }

    // With no row for ID_SH the form still opens, all 13 boxes empty, and raises no prompt.
    void editionSettingsWithoutRowOpenEmpty()
    {
        Frm_S_Setting f;
        QCOMPARE(f.objectName(), QStringLiteral("Frm_S_Setting"));
        QCOMPARE(f.windowTitle(), QStringLiteral("تنظيمات صندوقها"));
        for (int i = 0; i < 13; ++i)
            QCOMPARE(Ctl_Text(txt(&f, i)), QString());
        QVERIFY(msgs.prompts.isEmpty());
    }

    // Typed keys: boxes 0, 1, 2, 3 and 5 keep digits only, and a Persian digit becomes ASCII, so
    // "1a۲ b" leaves "12"; box 4 keeps any text.
    void numericBoxesDropLetters()
    {
        Frm_S_Setting f;
        runModal(f, [&](QDialog *d) {
            for (int i : {0, 1, 2, 3, 5}) {
                txt(d, i)->setFocus();
                typeText(txt(d, i), QStringLiteral("1a۲ b"));
                QCOMPARE(Ctl_Text(txt(d, i)), QStringLiteral("12"));
            }
            txt(d, 4)->setFocus();
            typeText(txt(d, 4), QStringLiteral("a 1"));
            QCOMPARE(Ctl_Text(txt(d, 4)), QStringLiteral("a 1"));
            // Box lengths hold whatever way the text comes in.
            Ctl_Set_Text(txt(d, 1), QStringLiteral("1234567"));
            // Box 1 holds at most 5 characters even when set in code, so "1234567" becomes
            // "12345".
            QCOMPARE(Ctl_Text(txt(d, 1)), QStringLiteral("12345"));
            static_cast<QPlainTextEdit *>(txt(d, 9))->insertPlainText(QString(120, QLatin1Char('k')));
            // Box 9 keeps 95 of the 120 inserted characters, the width of the kartex column.
            QCOMPARE(Ctl_Text(txt(d, 9)).size(), 95);
            d->reject();
        });
    }

    // Return moves focus forward: box 4 to 5, box 5 to cmdSave, and box 8, though it has several
    // lines, to box 9.
    void enterMovesThroughTheBoxes()
    {
        Frm_S_Setting f;
        runModal(f, [&](QDialog *d) {
            txt(d, 4)->setFocus();
            QTest::keyClick(txt(d, 4), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), txt(d, 5));
            QTest::keyClick(txt(d, 5), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), Form_Control(d, QStringLiteral("cmdSave")));
            txt(d, 8)->setFocus();
            QTest::keyClick(txt(d, 8), Qt::Key_Return);   // a box of several lines also moves on
            QCOMPARE(QApplication::focusWidget(), txt(d, 9));
            d->reject();
        });
    }

    void saveWritesTheRowTheGlobalsAndTheLog()
    {
        // Preset to a value the save will change, so 250 afterwards shows the global was
        // rewritten.
        TOP_Select = 100;
        Frm_S_Setting f;
        runModal(f, [&](QDialog *d) {
            // Worked values: box 0 is empty and must come back as Null, box 2 empty as 0, and the
            // padded boxes 4 and 6 are stored trimmed.
            const QStringList values = {"", "12", "", "7", "  شرح  ", "250", " D:/Backup ", "امضا يك", "مدير",
                                        "زير كارت", "متن", "انتخاب", "تخليه"};
            for (int i = 0; i < 13; ++i)
                Ctl_Set_Text(txt(d, i), values[i]);
            txt(d, 0)->setFocus();
            // Ctrl+S saves as cmdSave does; a successful save closes the form, which QTRY waits
            // for.
            QTest::keyClick(txt(d, 0), Qt::Key_S, Qt::ControlModifier);
            QTRY_VERIFY(!d->isVisible());   // saved and closed
        });
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(rows(QStringLiteral("e_dorvik.s_setting")), 1);
        QVERIFY(cell("s_setting", "code_h").isNull());   // an empty account code is Null
        QCOMPARE(cell("s_setting", "code_sf").toInt(), 12);
        QCOMPARE(cell("s_setting", "code_pr").toInt(), 0);   // empty numbers are 0
        QCOMPARE(cell("s_setting", "code_hz").toInt(), 7);
        QCOMPARE(cell("s_setting", "sharh_sabt").toString(), QStringLiteral("شرح"));
        QCOMPARE(cell("s_setting", "top_select").toInt(), 250);
        QCOMPARE(cell("s_setting", "backdir").toString(), QStringLiteral("D:/Backup"));
        QCOMPARE(cell("s_setting", "emza1").toString(), QStringLiteral("امضا يك"));
        QCOMPARE(cell("s_setting", "stmx1").toString(), QStringLiteral("تخليه"));
        QCOMPARE(cell("s_setting", "id_u").toInt(), 7);
        // The globals are up to date at once.
        QCOMPARE(TOP_Select, 250L);
        QCOMPARE(Back_Dir, QStringLiteral("D:/Backup"));
        QCOMPARE(Emza1, QStringLiteral("امضا يك"));
        QCOMPARE(Emza2, QStringLiteral("مدير"));
        QCOMPARE(Kartex, QStringLiteral("زير كارت"));
        QCOMPARE(SXM1, QStringLiteral("متن"));
        QCOMPARE(SX1, QStringLiteral("انتخاب"));
        QCOMPARE(STMX1, QStringLiteral("تخليه"));
        // Exactly one log row of kind 5, holding code 100 and the form's title as its text.
        QCOMPARE(logRows(5), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT code_su || '|' || matn_su FROM e_sumtara.user_opr")).toString(),
                 QStringLiteral("100|تنظيمات صندوقها"));

        // Opened again it shows the row; a second save updates the same row.
        Frm_S_Setting again;
        // A new form loads the saved row: box 1 shows 12 and the Null account code shows empty.
        QCOMPARE(Ctl_Text(txt(&again, 1)), QStringLiteral("12"));
        QCOMPARE(Ctl_Text(txt(&again, 0)), QString());
        Ctl_Set_Text(txt(&again, 5), QStringLiteral("30"));
        // S_Data saves without the dialog and returns true on success; the row count stays 1 and
        // code_sf keeps 12 while top_select and TOP_Select move to 30.
        QVERIFY(again.S_Data(qlonglong(ID_SH)));
        QCOMPARE(rows(QStringLiteral("e_dorvik.s_setting")), 1);
        QCOMPARE(cell("s_setting", "top_select").toInt(), 30);
        QCOMPARE(cell("s_setting", "code_sf").toInt(), 12);
        QCOMPARE(TOP_Select, 30L);
    }

    // A row holding only code_sf: its Null columns open as empty boxes, and saving writes empty
    // text, not Null, to emza1 and 0 to top_select.
    void rowWithNullsOpensEmpty()
    {
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_setting (id_sh, code_sf, emza1) VALUES (100, 4, NULL)")));
        Frm_S_Setting f;
        QCOMPARE(Ctl_Text(txt(&f, 1)), QStringLiteral("4"));
        for (int i : {0, 2, 4, 5, 7, 12})
            QCOMPARE(Ctl_Text(txt(&f, i)), QString());
        QVERIFY(f.S_Data(qlonglong(ID_SH)));
        QCOMPARE(cell("s_setting", "emza1").toString(), QString());
        QVERIFY(!cell("s_setting", "emza1").isNull());
        QCOMPARE(cell("s_setting", "top_select").toInt(), 0);
    }

    void pastedNonDigitsAreRefusedAndNothingIsWritten_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        // Pasted text in a numeric box, each refused: a letter, a minus sign, a leading blank.
        QTest::newRow("row limit") << 5 << "12a";
        QTest::newRow("account code") << 0 << "12-3";
        QTest::newRow("heading code") << 1 << " 4";
    }
    void pastedNonDigitsAreRefusedAndNothingIsWritten()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        // A row and matching globals with known values, so any partial write would show in the
        // checks after the dialog closes.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_setting (id_sh, top_select, emza1) VALUES (100, 50, 'old')")));
        TOP_Select = 50;
        Emza1 = QStringLiteral("old");
        Frm_S_Setting f;
        runModal(f, [&](QDialog *d) {
            Ctl_Set_Text(txt(d, 7), QStringLiteral("new"));
            Ctl_Set_Text(txt(d, box), text);   // as a paste leaves it: the key filter never saw it
            // The save slot is called directly; bad input leaves the form open with one prompt
            // carrying its title and moves focus to the offending box.
            static_cast<Frm_S_Setting *>(d)->cmdSave_Click();
            QVERIFY(d->isVisible());
            QCOMPARE(msgs.prompts.size(), 1);
            QCOMPARE(msgs.titles.first(), d->windowTitle());
            QCOMPARE(QApplication::focusWidget(), txt(d, box));
            d->reject();
        });
        // Even the valid "new" in box 7 is not written: the check runs before any write, and the
        // globals and the log stay as they were.
        QCOMPARE(cell("s_setting", "emza1").toString(), QStringLiteral("old"));
        QCOMPARE(cell("s_setting", "top_select").toInt(), 50);
        QCOMPARE(TOP_Select, 50L);
        QCOMPARE(Emza1, QStringLiteral("old"));
        QCOMPARE(logRows(5), 0);
    }

    // Non-ASCII digits set in code reach the database as ASCII: "۱۲۳" is stored as 123 and "٤٠" as
    // 40, which also reaches TOP_Select.
    void pastedPersianDigitsAreStoredAsAscii()
    {
        Frm_S_Setting f;
        Ctl_Set_Text(txt(&f, 0), QStringLiteral("۱۲۳"));
        Ctl_Set_Text(txt(&f, 5), QStringLiteral("٤٠"));
        QVERIFY(f.S_Data(qlonglong(ID_SH)));
        QCOMPARE(cell("s_setting", "code_h").toString(), QStringLiteral("123"));
        QCOMPARE(cell("s_setting", "top_select").toInt(), 40);
        QCOMPARE(TOP_Select, 40L);
    }

    void failedSaveKeepsTheFormAndTheGlobals()
    {
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_setting (id_sh, emza1, kartex) VALUES (100, 'old', 'k')")));
        // Narrowing emza2 makes the 8-character "too long" fail at the server, so S_Data fails
        // only after it reaches the database.
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_dorvik.s_setting ALTER COLUMN emza2 TYPE varchar(3)")));
        // Restores the width whatever the checks do, so later saves of emza2 values still fit.
        const auto restore = qScopeGuard([this] {
            db->exec(QStringLiteral("ALTER TABLE e_dorvik.s_setting ALTER COLUMN emza2 TYPE varchar(50)"));
        });
        Emza1 = QStringLiteral("old");
        QStringList shown;
        // Records the name of each dialog shown modally and rejects it at once, so the error form
        // cannot block the test.
        Hooks::Modal = [&shown](QDialog *d) {
            shown << d->objectName();
            d->reject();
        };
        Frm_S_Setting f;
        Ctl_Set_Text(txt(&f, 7), QStringLiteral("new"));
        Ctl_Set_Text(txt(&f, 8), QStringLiteral("too long"));
        QVERIFY(!f.S_Data(qlonglong(ID_SH)));
        QCOMPARE(shown, QStringList{QStringLiteral("frmError")});   // reported by the access layer
        // The accepted "new" for emza1 was not kept either: the failed statement leaves the row,
        // the global and the log untouched.
        QCOMPARE(cell("s_setting", "emza1").toString(), QStringLiteral("old"));   // nothing half-saved
        QCOMPARE(Emza1, QStringLiteral("old"));
        QCOMPARE(logRows(5), 0);
    }

    // The print settings form opens on the stored row, with a Null column shown empty; its first
    // box is required, and saving it empty prompts Msg_Input_Empty, focuses that box and writes
    // nothing, so matn stays Null.
    void workReportSettingsNeedTheFirstBox()
    {
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_rsetting (id_sh, besm, aye) VALUES (100, 'بسم', NULL)")));
        frm_S_RSetting f;
        QCOMPARE(f.objectName(), QStringLiteral("frm_S_RSetting"));
        QCOMPARE(f.windowTitle(), QStringLiteral("تنظيمات چاپ كاركرد صندوق"));
        QCOMPARE(Ctl_Text(txt(&f, 0)), QStringLiteral("بسم"));
        QCOMPARE(Ctl_Text(txt(&f, 1)), QString());   // Null opens empty
        runModal(f, [&](QDialog *d) {
            Ctl_Set_Text(txt(d, 0), QString());
            Ctl_Set_Text(txt(d, 3), QStringLiteral("متن"));
            txt(d, 3)->setFocus();
            QTest::keyClick(txt(d, 3), Qt::Key_S, Qt::ControlModifier);
            QTRY_COMPARE(msgs.prompts.size(), 1);
            QCOMPARE(Msg_Sentence(msgs.prompts.first()), Msg_Input_Empty);
            QCOMPARE(msgs.titles.first(), d->windowTitle());
            QCOMPARE(QApplication::focusWidget(), txt(d, 0));
            QVERIFY(d->isVisible());
            d->reject();
        });
        QCOMPARE(cell("s_rsetting", "besm").toString(), QStringLiteral("بسم"));
        QVERIFY(cell("s_rsetting", "matn").isNull());
        QCOMPARE(logRows(5), 0);
    }

    // With no row, all 9 boxes open empty; saving creates the row with empty boxes stored as empty
    // text and logs once, and a later form loads it and updates that same row, keeping a line
    // break.
    void workReportSettingsCreateAndUpdateTheRow()
    {
        frm_S_RSetting f;
        for (int i = 0; i < 9; ++i)
            QCOMPARE(Ctl_Text(txt(&f, i)), QString());
        runModal(f, [&](QDialog *d) {
            Ctl_Set_Text(txt(d, 0), QStringLiteral("بسمه تعالي"));
            Ctl_Set_Text(txt(d, 8), QStringLiteral("زيرنويس"));
            static_cast<frm_S_RSetting *>(d)->cmdSave_Click();
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(rows(QStringLiteral("e_dorvik.s_rsetting")), 1);
        QCOMPARE(cell("s_rsetting", "besm").toString(), QStringLiteral("بسمه تعالي"));
        QCOMPARE(cell("s_rsetting", "zirnevis").toString(), QStringLiteral("زيرنويس"));
        QVERIFY(!cell("s_rsetting", "aye").isNull());   // an empty box stores the empty text
        QCOMPARE(cell("s_rsetting", "aye").toString(), QString());
        QCOMPARE(logRows(5), 1);

        frm_S_RSetting again;
        QCOMPARE(Ctl_Text(txt(&again, 8)), QStringLiteral("زيرنويس"));
        Ctl_Set_Text(txt(&again, 4), QStringLiteral("امضا\nدوم"));
        QVERIFY(again.S_Data(qlonglong(ID_SH)));
        QCOMPARE(rows(QStringLiteral("e_dorvik.s_rsetting")), 1);
        QCOMPARE(cell("s_rsetting", "emza1").toString(), QStringLiteral("امضا\nدوم"));
    }

    // Return in box 0 moves to box 1; in box 1, which has several lines, it adds a line break and
    // keeps focus; in box 8 it moves to cmdSave.
    void workReportEnterKeys()
    {
        frm_S_RSetting f;
        runModal(f, [&](QDialog *d) {
            txt(d, 0)->setFocus();
            QTest::keyClick(txt(d, 0), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), txt(d, 1));
            QTest::keyClick(txt(d, 1), Qt::Key_Return);   // a new line in a box of several lines
            QCOMPARE(QApplication::focusWidget(), txt(d, 1));
            QCOMPARE(Ctl_Text(txt(d, 1)), QStringLiteral("\n"));
            txt(d, 8)->setFocus();
            QTest::keyClick(txt(d, 8), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), Form_Control(d, QStringLiteral("cmdSave")));
            // Esc presses cmdExit: the form closes without saving.
            QTest::keyClick(Form_Control(d, QStringLiteral("cmdSave")), Qt::Key_Escape);
            // Closed through Esc, nothing was saved: the table still has no row.
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(rows(QStringLiteral("e_dorvik.s_rsetting")), 0);
    }

    // --- the field table, on a form declared by nothing else ---

    void fieldTableRoundTrip()
    {
        Frm_Fields_Example f;
        // The field table's order is the TxT array order: note_f is the fifth entry, index 4.
        QCOMPARE(Array_Item(&f, QStringLiteral("TxT"), 4), f.Field_Widget(QStringLiteral("note_f")));
        // L_Data returns false when the row id is not in the table.
        QVERIFY(!f.L_Data(1));   // no row yet
        // Worked values by index: name, a code in Persian digits that is stored as "042", an empty
        // count stored as 0, a padded place stored trimmed, a two-line note, and an empty tel
        // stored as empty text.
        const QStringList typed = {"نام", "۰۴۲", "", "  انبار  ", "سطر يك\nسطر دو", ""};
        for (int i = 0; i < typed.size(); ++i)
            Ctl_Set_Text(f.Field_Widget(i), typed[i]);
        QVERIFY(f.S_Data(1));
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(rows(QStringLiteral("e_dorvik.t_fields")), 1);
        QCOMPARE(fieldCell("name_f").toString(), QStringLiteral("نام"));
        QCOMPARE(fieldCell("code_f").toString(), QStringLiteral("042"));   // digits stored as ASCII
        // Saving also rewrites the box with the ASCII digits.
        QCOMPARE(Ctl_Text(f.Field_Widget(1)), QStringLiteral("042"));     // and shown so
        QCOMPARE(fieldCell("count_f").toInt(), 0);                        // an empty number is 0
        QVERIFY(!fieldCell("count_f").isNull());
        QCOMPARE(fieldCell("place_f").toString(), QStringLiteral("انبار"));
        QCOMPARE(fieldCell("note_f").toString(), QStringLiteral("سطر يك\nسطر دو"));
        QVERIFY(!fieldCell("tel_f").isNull());   // an empty text box is the empty text

        // Another form reads the row back; an emptied code is stored as Null
        // and the second save updates the same row.
        Frm_Fields_Example again;
        QVERIFY(again.L_Data(1));
        QCOMPARE(Ctl_Text(again.Field_Widget(0)), QStringLiteral("نام"));
        // The stored 0 loads back as "0", not as an empty box.
        QCOMPARE(Ctl_Text(again.Field_Widget(2)), QStringLiteral("0"));
        QCOMPARE(Ctl_Text(again.Field_Widget(3)), QStringLiteral("انبار"));
        QCOMPARE(Ctl_Text(again.Field_Widget(4)), QStringLiteral("سطر يك\nسطر دو"));
        // An emptied code is saved as Null while count becomes 75; name keeps its value.
        Ctl_Set_Text(again.Field_Widget(1), QString());
        Ctl_Set_Text(again.Field_Widget(2), QStringLiteral("75"));
        QVERIFY(again.S_Data(1));
        QCOMPARE(rows(QStringLiteral("e_dorvik.t_fields")), 1);
        QVERIFY(fieldCell("code_f").isNull());
        QCOMPARE(fieldCell("count_f").toInt(), 75);
        QCOMPARE(fieldCell("name_f").toString(), QStringLiteral("نام"));

        // A Null shows empty; loading a missing row leaves no old text behind.
        QVERIFY(again.L_Data(1));
        // The Null code loads as an empty box.
        QCOMPARE(Ctl_Text(again.Field_Widget(1)), QString());
        again.Fields_Clear();
        QCOMPARE(Ctl_Text(again.Field_Widget(0)), QString());
        QCOMPARE(Ctl_Text(again.Field_Widget(4)), QString());
        QVERIFY(again.L_Data(1));
        // L_Data(1) has just filled the boxes, yet a failed load of missing row 2 empties every
        // one of them.
        QVERIFY(!again.L_Data(2));
        for (int i = 0; i < Frm_Fields_Example::Table.size(); ++i)
            QCOMPARE(Ctl_Text(again.Field_Widget(i)), QString());
    }

    // A row changed or deleted at another workstation after the form loaded
    // it is not written over (nor made again).
    void fieldTableRowChangedElsewhere_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        // After the load the row is changed elsewhere: the save is refused with the reload message
        // and the row stays "old/10". In the second case it is deleted: the save is refused and
        // nothing is inserted again.
        QTest::newRow("changed") << "UPDATE e_dorvik.t_fields SET count_f = 10" << "old/10" << Msg_Row_Changed_Reload;
        QTest::newRow("deleted") << "DELETE FROM e_dorvik.t_fields" << "" << Msg_Row_Deleted;
    }
    void fieldTableRowChangedElsewhere()
    {
        QFETCH(QString, elsewhere);
        QFETCH(QString, after);
        QFETCH(QString, message);
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.t_fields")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.t_fields (id_f, name_f, count_f) VALUES (1, 'old', 9)")));
        Frm_Fields_Example f;
        QVERIFY(f.L_Data(1));
        QVERIFY(db->exec(elsewhere));
        Ctl_Set_Text(f.Field_Widget(0), QStringLiteral("new"));
        QVERIFY(!f.S_Data(1));
        // Exactly one prompt, equal to the message itself.
        QCOMPARE(msgs.prompts, QStringList{message});
        // Checks every row of the table: "new" never reached name_f.
        QCOMPARE(column(QStringLiteral("SELECT name_f || '/' || count_f FROM e_dorvik.t_fields")),
                 after.isEmpty() ? QStringList() : QStringList{after});
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.t_fields")));
    }

    void fieldTableChecksBeforeWriting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("message");
        // Checks run in box order: an empty required name is reported even when the code box also
        // holds "1x".
        QTest::newRow("required left empty") << "" << "12" << "3" << 0 << Msg_Input_Empty;
        QTest::newRow("required before digits") << "" << "1x" << "3" << 0 << Msg_Input_Empty;
        // Each row names the box that must get focus: 0 name, 1 code, 2 count.
        QTest::newRow("letters in a code") << "نام" << "12-3" << "3" << 1 << Msg_Input_Digits;
        QTest::newRow("blank in a number") << "نام" << "12" << " 4" << 2 << Msg_Input_Digits;
    }
    void fieldTableChecksBeforeWriting()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, count);
        QFETCH(int, box);
        QFETCH(QString, message);
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.t_fields (id_f, name_f, count_f) VALUES (1, 'old', 9)")));
        Frm_Fields_Example f;
        runModal(f, [&](QDialog *d) {
            auto *form = static_cast<Frm_Fields_Example *>(d);
            QVERIFY(form->L_Data(1));
            // As a paste leaves them: the key filters never saw the text.
            Ctl_Set_Text(form->Field_Widget(0), name);
            Ctl_Set_Text(form->Field_Widget(1), code);
            Ctl_Set_Text(form->Field_Widget(2), count);
            Ctl_Set_Text(form->Field_Widget(3), QStringLiteral("new"));
            // Ctrl+S from box 3 saves through the form's shortcut, as a user would.
            QTest::keyClick(form->Field_Widget(3), Qt::Key_S, Qt::ControlModifier);
            QTRY_COMPARE(msgs.prompts.size(), 1);
            QCOMPARE(Msg_Sentence(msgs.prompts.first()), message);
            QCOMPARE(msgs.titles.first(), d->windowTitle());
            QCOMPARE(QApplication::focusWidget(), form->Field_Widget(box));
            QVERIFY(d->isVisible());
            d->reject();
        });
        // The loaded row is unchanged and place_f is still Null, although box 3 held "new".
        QCOMPARE(fieldCell("name_f").toString(), QStringLiteral("old"));
        QCOMPARE(fieldCell("count_f").toInt(), 9);
        QVERIFY(fieldCell("place_f").isNull());
    }
};

// Creates the application object and runs each private slot as a test, with init before each one.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
#include "moc_form_example.cpp"
