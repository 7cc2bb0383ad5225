// Every editor that writes a record holds the record as it read it: a
// record another workstation changed since is refused at every save until
// it is read again, one deleted since is never made again, and an untouched
// one is saved; a change another workstation makes while the save waits for
// the record is refused too. A save's log row is stored exactly when the
// save is. Real forms against a real server; "another workstation" is the
// test's own connection (or a session of its own in a thread).
#include "boxes/frm_s_dorvik.h"
#include "boxes/frm_s_pol.h"
#include "boxes/frm_s_tahsildar.h"
#include "boxes/frm_s_takhlie.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/rowversion.h"
#include "core/workstation.h"
#include "lists/frm_g_new.h"
#include "lists/frm_z_noe.h"
#include "lists/frm_z_sel_new.h"
#include "lists/frm_z_sh.h"
#include "shell/frmcompany.h"
#include "shell/frmsubsystem.h"
#include "shell/frmtuser.h"
#include "sms/frm_sms_setting_s.h"
#include "sms/frm_sms_template.h"
#include "support/dbfixture.h"
#include "support/sessionend.h"
#include "ui/form.h"
#include "ui/frm_s_c_setting.h"
#include "ui/frm_s_rsetting.h"
#include "ui/frm_s_setting.h"
#include <QCheckBox>
#include <QtTest>
#include <memory>

namespace {

// The text every editor's edit types into its box (the emptyings type a receipt number instead),
// and so the probe's expected value after most untouched saves.
const QString Here = QStringLiteral("اينجا");
// The value most `elsewhere` statements write. It differs from Here, so a probe that still reads
// There after a refused save shows the other workstation's version stayed and the editor's edit
// was not written over it.
const QString There = QStringLiteral("آنجا");
// The edition's settings row as the upgrade left it, stored again.
const QString Settings_Row = QStringLiteral("DELETE FROM e_dorvik.s_setting WHERE id_sh = 100;"
                                            "INSERT INTO e_dorvik.s_setting SELECT * FROM e_dorvik.s_setting_kept;");

// The server refuses the log row as it is written.
const QString Log_Refused = QStringLiteral("CREATE TRIGGER tst_refuse BEFORE INSERT ON e_sumtara.user_opr "
                                           "FOR EACH ROW EXECUTE FUNCTION public.tst_refuse()");
// The server refuses the commit of whatever a transaction wrote to the
// tables of the two schemas but the log.
const QString Commit_Refused = QStringLiteral(
    "DO $$ DECLARE t regclass; BEGIN FOR t IN SELECT oid FROM pg_class WHERE relkind = 'r' AND relnamespace IN "
    "('e_dorvik'::regnamespace, 'e_sumtara'::regnamespace) AND relname <> 'user_opr' LOOP "
    "EXECUTE format('CREATE CONSTRAINT TRIGGER tst_refuse AFTER INSERT OR UPDATE OR DELETE ON %s DEFERRABLE "
    "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION public.tst_refuse()', t); END LOOP; END $$");
// Both refusals gone.
const QString Refusals_Dropped = QStringLiteral(
    "DO $$ DECLARE t regclass; BEGIN FOR t IN SELECT tgrelid FROM pg_trigger WHERE tgname = 'tst_refuse' LOOP "
    "EXECUTE format('DROP TRIGGER tst_refuse ON %s', t); END LOOP; END $$");

// One editor: how its record is stored, opened, edited and looked at.
struct Editor_Case
{
    // The key Editor_Named looks a case up by, and the first part of every data row's name, such
    // as "users/changed".
    const char *name;
    QString store;                                     // the record, stored afresh
    std::function<Form_Base *()> open;                 // the editor on that record, ready to save
    std::function<void(Form_Base *)> edit;             // types `Here` (or its number) into one box
    QString probe;                                     // the edited column of the record
    // Where the probe joins two columns, this holds both. The boxes case expects Here before the
    // slash and the family name, left unchanged, after it.
    QString saved;                                     // the probe after this editor's save
    QString elsewhere;                                 // another workstation changes the record
    // Compared only in the changed rows of everyEditor, against the probe read right after
    // `elsewhere` ran, so a change statement that wrote some other value fails there.
    QString changed;                                   // the probe after that
    QString remove;                                    // another workstation deletes the record
    // A count query: 1 while the record exists, 0 once it is deleted. It is read after every
    // refused save to show that a deleted record was not stored again.
    QString rows;                                      // the record's rows
    // The institution, coin voucher and sms settings cases set it false.
    // saveStandsOnTheRecordAndItsLog_data then gives them no "log refused" or "commit refused"
    // rows.
    bool logs = true;                                  // a save writes an operation-log row
};

// Index i picks the editor's box; the cases here use 0, 1 or 4.
void setTxT(Form_Base *f, int i) { f->Set_TxT_Text(i, Here); }

// Shows the window and returns the same pointer, so an open lambda can build, show and return it
// in one expression. Only the editors whose open lambda wraps them in this are shown before the
// edit.
template <class F> F *shown(F *f)
{
    f->show();
    return f;
}

// Builds the whole table afresh on each call, in the order the data rows appear. Editor_Named and
// both data functions call it. Each lambda captures only `collecting` or codeItem, so a copied
// case stays usable once the list is gone.
QList<Editor_Case> Editors()
{
    // Example: same("e_sumtara.puser", "name_u", "id_u = 50") yields "SELECT name_u FROM
    // e_sumtara.puser WHERE id_u = 50".
    const auto same = [](const char *table, const char *column, const char *where) {
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(QLatin1String(column), QLatin1String(table), QLatin1String(where));
    };
    QList<Editor_Case> cases;
    // The user is stored with id 50 and code 150. Sel_ID_U is set before the window is built, so
    // the window opens that user. `rows` counts by code 150 rather than by id, so a user stored
    // again under any id would still be counted.
    cases.append({"users",
                  "DELETE FROM e_sumtara.puser WHERE code_u = 150;"
                  "INSERT INTO e_sumtara.puser (id_u, code_u, name_u, id_s, user_noe_bg, en_s, slw, en_m, mlw, en_k, klw, en_r, rlw, bgn) "
                  "VALUES (50, 150, 'كاربر', 'x', 0, '', '00000', '', '00000', '', '00000', '', '00000', 1)",
                  [] { Sel_ID_U = 50; return new frmTUser; },
                  [](Form_Base *f) { setTxT(f, 1); },
                  same("e_sumtara.puser", "name_u", "id_u = 50"), Here,
                  "UPDATE e_sumtara.puser SET name_u = 'آنجا' WHERE id_u = 50", There,
                  "DELETE FROM e_sumtara.puser WHERE id_u = 50", "SELECT count(*) FROM e_sumtara.puser WHERE code_u = 150"});
    // The workstation table is emptied and given one row, named through Workstation_Name_Cipher,
    // so its probe, change and delete need no WHERE. cmdEdit_Click puts the window into editing
    // before the edit types into box 1.
    cases.append({"workstations",
                  QStringLiteral("DELETE FROM e_sumtara.sysclient; INSERT INTO e_sumtara.sysclient (syscom, vahed, timemin, timemax) "
                                 "VALUES ('%1', 'واحد', 1, 24)")
                      .arg(Workstation_Name_Cipher(QStringLiteral("pc-a"))),
                  [] {
                      auto *f = new frmSubsystem;
                      f->cmdEdit_Click();
                      return f;
                  },
                  [](Form_Base *f) { setTxT(f, 1); },
                  "SELECT vahed FROM e_sumtara.sysclient", Here, "UPDATE e_sumtara.sysclient SET vahed = 'آنجا'", There,
                  "DELETE FROM e_sumtara.sysclient", "SELECT count(*) FROM e_sumtara.sysclient"});
    // A one-row table read without a WHERE, like the workstations. Its `logs` is false, so only
    // the waiting row of saveStandsOnTheRecordAndItsLog covers it.
    cases.append({"institution",
                  "DELETE FROM e_sumtara.setting; INSERT INTO e_sumtara.setting (name_company) VALUES ('موسسه')",
                  [] { return shown(new frmCompany); }, [](Form_Base *f) { setTxT(f, 0); },
                  "SELECT name_company FROM e_sumtara.setting", Here, "UPDATE e_sumtara.setting SET name_company = 'آنجا'",
                  There, "DELETE FROM e_sumtara.setting", "SELECT count(*) FROM e_sumtara.setting", false});
    // Settings_Row first restores the id_sh 100 row kept in initTestCase. Every row of the test
    // therefore starts from the same settings, whatever an earlier row changed or deleted. id_sh
    // 100 is the ID_SH that init sets.
    cases.append({"edition settings",
                  Settings_Row + "UPDATE e_dorvik.s_setting SET sharh_sabt = 'شرح' WHERE id_sh = 100",
                  [] { return shown(new Frm_S_Setting); }, [](Form_Base *f) { setTxT(f, 4); },
                  same("e_dorvik.s_setting", "sharh_sabt", "id_sh = 100"), Here,
                  "UPDATE e_dorvik.s_setting SET sharh_sabt = 'آنجا' WHERE id_sh = 100", There,
                  "DELETE FROM e_dorvik.s_setting WHERE id_sh = 100", "SELECT count(*) FROM e_dorvik.s_setting WHERE id_sh = 100"});
    // The table is emptied and given a single row for id_sh 100, so the probe, change and delete
    // act on that one row.
    cases.append({"work report settings",
                  "DELETE FROM e_dorvik.s_rsetting; INSERT INTO e_dorvik.s_rsetting (id_sh, besm, aye) VALUES (100, 'بسم', 'آيه')",
                  [] { return shown(new frm_S_RSetting); }, [](Form_Base *f) { setTxT(f, 0); },
                  "SELECT besm FROM e_dorvik.s_rsetting", Here, "UPDATE e_dorvik.s_rsetting SET besm = 'آنجا'", There,
                  "DELETE FROM e_dorvik.s_rsetting", "SELECT count(*) FROM e_dorvik.s_rsetting"});
    // Emptied and given one row, so the probe, change and delete act on the table as a whole.
    cases.append({"report header",
                  "DELETE FROM e_dorvik.s_c_setting; INSERT INTO e_dorvik.s_c_setting (id_st, add_company) VALUES (-10, 'نشاني')",
                  [] { return shown(new frm_S_C_Setting); }, [](Form_Base *f) { setTxT(f, 0); },
                  "SELECT add_company FROM e_dorvik.s_c_setting", Here, "UPDATE e_dorvik.s_c_setting SET add_company = 'آنجا'",
                  There, "DELETE FROM e_dorvik.s_c_setting", "SELECT count(*) FROM e_dorvik.s_c_setting"});
    // The emptyings are deleted before box 5 is stored again. The insert takes id_akx from
    // ad_koche, which initTestCase fills with one street, so exactly one box is stored. The edit
    // changes the name and `elsewhere` changes the family name, so the joined probe shows whose
    // columns the row holds.
    cases.append({"boxes",
                  "DELETE FROM e_dorvik.s_takhlie; DELETE FROM e_dorvik.s_dorvik WHERE code_s = 5;"
                  "INSERT INTO e_dorvik.s_dorvik (code_s, id_s_m, id_s_n, modat, name_s, fame_s, id_s_nm, id_akx, p_add, bgn, radif, "
                  "id_s_senf, id_s_maharat, id_g_groh, id_k_jazb, jens, father, shift, email, code_ss) "
                  "SELECT 5, 1, 1, 1, 'علي', 'احمدي', 1, id_akx, '', 1, 1, 1, 1, 1, 1, 2, '', 0, '', 100 FROM e_dorvik.ad_koche",
                  [] { Sel_Code_S = 5; return new Frm_S_Dorvik; }, [](Form_Base *f) { setTxT(f, 1); },
                  // (the serial, which emptyings set too, is held only when the window changes it)
                  "SELECT name_s || '/' || fame_s FROM e_dorvik.s_dorvik WHERE code_s = 5", Here + QStringLiteral("/احمدي"),
                  "UPDATE e_dorvik.s_dorvik SET fame_s = 'ديگري' WHERE code_s = 5", QStringLiteral("علي/ديگري"),
                  "DELETE FROM e_dorvik.s_dorvik WHERE code_s = 5", "SELECT count(*) FROM e_dorvik.s_dorvik WHERE code_s = 5"});
    // Collector 8 is kept apart from collector 1, which initTestCase stores and the emptyings
    // refer to.
    cases.append({"collectors",
                  "DELETE FROM e_dorvik.s_tahsildar WHERE code_st = 8; INSERT INTO e_dorvik.s_tahsildar (code_st, name_st, bgn) VALUES (8, 'تحصيلدار', 1)",
                  [] { Sel_Code_ST = 8; return new Frm_S_Tahsildar; }, [](Form_Base *f) { setTxT(f, 1); },
                  same("e_dorvik.s_tahsildar", "name_st", "code_st = 8"), Here,
                  "UPDATE e_dorvik.s_tahsildar SET name_st = 'آنجا' WHERE code_st = 8", There,
                  "DELETE FROM e_dorvik.s_tahsildar WHERE code_st = 8", "SELECT count(*) FROM e_dorvik.s_tahsildar WHERE code_st = 8"});
    // Two cases, one per value of IS_Vosol. The emptying is stored with bgn 1 when not collecting
    // and bgn 0 when collecting. cleanup sets IS_Vosol back, because it is a global that outlives
    // the row.
    for (const bool collecting : {false, true}) {
        // The edit types "111" into the receipt box rather than Here. The probe casts ghabz to
        // text so it compares with that string, and `elsewhere` writes 999.
        cases.append({collecting ? "emptying collected" : "emptying",
                      QStringLiteral("DELETE FROM e_dorvik.s_takhlie;"
                                     "INSERT INTO e_dorvik.s_takhlie (id_s_t, code_s, price, date_t, code_st, ghabz, bgn, id_noe_t, "
                                     "date_sabt, code_ss, matn) VALUES (70, 6, 1000, '1403/01/01', 1, 10, %1, 1, '1403/01/01', 0, '')")
                          .arg(collecting ? 0 : 1),
                      [collecting] {
                          // The window reads both globals as it is built, so they are set before
                          // the construction on the next lines.
                          Sel_ID_S_T = 70;
                          IS_Vosol = collecting;
                          return new Frm_S_Takhlie;
                      },
                      [](Form_Base *f) { f->Set_TxT_Text(Frm_S_Takhlie::T_Receipt, QStringLiteral("111")); },
                      "SELECT ghabz::text FROM e_dorvik.s_takhlie", QStringLiteral("111"),
                      "UPDATE e_dorvik.s_takhlie SET ghabz = 999", QStringLiteral("999"), "DELETE FROM e_dorvik.s_takhlie",
                      "SELECT count(*) FROM e_dorvik.s_takhlie"});
    }
    // A header with two lines: num 10 for code_sth 1 and num 2 for code_sth 2, the two SP_Sharh
    // codes initTestCase stores. The probe joins the header's babat with the line counts in id_kk
    // order, so a saved edit reads Here followed by "/10,2".
    cases.append({"coin voucher",
                  "DELETE FROM e_dorvik.sp_pol_dtl; DELETE FROM e_dorvik.sp_pol;"
                  "INSERT INTO e_dorvik.sp_pol VALUES (9, '1402/01/10', NULL, 'بابت', 7, 100, 1, 1);"
                  "INSERT INTO e_dorvik.sp_pol_dtl (code_sp, code_sth, price, num) VALUES (9, 1, 1000, 10), (9, 2, 5000, 2)",
                  [] {
                      // Sel_Code_SP and Sel_Noe_SP pick the voucher before the window is built.
                      // Pressing cmdEdit then puts the window into editing.
                      Sel_Code_SP = 9;
                      Sel_Noe_SP = true;
                      auto *f = new frm_S_Pol;
                      Form_Press(f, QStringLiteral("cmdEdit"));
                      return f;
                  },
                  [](Form_Base *f) { setTxT(f, 1); },
                  "SELECT babat || '/' || (SELECT string_agg(num::text, ',' ORDER BY id_kk) FROM e_dorvik.sp_pol_dtl) "
                  "FROM e_dorvik.sp_pol",
                  Here + QStringLiteral("/10,2"),
                  // the lines are the voucher's as much as its header
                  "UPDATE e_dorvik.sp_pol_dtl SET num = 3 WHERE code_sth = 2", QStringLiteral("بابت/10,3"),
                  "DELETE FROM e_dorvik.sp_pol_dtl; DELETE FROM e_dorvik.sp_pol", "SELECT count(*) FROM e_dorvik.sp_pol", false});
    // Configures a code-table window and then calls Load: the table, its id and name columns, a
    // caption, the connection name "Con_H" and Code_Data 4, the same id 4 that both code-table
    // cases store.
    const auto codeItem = [](Code_Item_Form *e, const char *table, const char *id, const char *name) {
        e->Name_Fild = QLatin1String(table);
        e->Name_ID = QLatin1String(id);
        e->Name_Name = QLatin1String(name);
        e->me_Caption = QStringLiteral("جدول");
        e->zCon = QStringLiteral("Con_H");
        e->Code_Data = 4;
        e->Load();
        return e;
    };
    // The S_Noe_M row with id 1 that initTestCase stores stays in place, because only id 4 is
    // deleted and stored again.
    cases.append({"code-table item",
                  "DELETE FROM e_dorvik.s_noe_m WHERE id_s_nm = 4; INSERT INTO e_dorvik.s_noe_m VALUES (4, 'مكان')",
                  [codeItem] { return codeItem(new frm_Z_Sel_New, "S_Noe_M", "ID_S_NM", "Name_S_NM"); },
                  [](Form_Base *f) { setTxT(f, 1); }, same("e_dorvik.s_noe_m", "name_s_nm", "id_s_nm = 4"), Here,
                  "UPDATE e_dorvik.s_noe_m SET name_s_nm = 'آنجا' WHERE id_s_nm = 4", There,
                  "DELETE FROM e_dorvik.s_noe_m WHERE id_s_nm = 4", "SELECT count(*) FROM e_dorvik.s_noe_m WHERE id_s_nm = 4"});
    // Here `elsewhere` changes code_h, not the probed name, so `changed` is the stored name
    // itself. The save is still refused although no column it writes was touched, and the probe
    // shows the editor's name was not written.
    cases.append({"accounting-linked type",
                  "DELETE FROM e_dorvik.k_setn; INSERT INTO e_dorvik.k_setn VALUES (4, 'نوع', '11', '1', '2', '3')",
                  [codeItem] { return codeItem(new frm_Z_Noe, "K_SetN", "ID_K_SetN", "Name_K_SetN"); },
                  [](Form_Base *f) { setTxT(f, 1); }, "SELECT name_k_setn FROM e_dorvik.k_setn", Here,
                  "UPDATE e_dorvik.k_setn SET code_h = '99'", QStringLiteral("نوع"), "DELETE FROM e_dorvik.k_setn",
                  "SELECT count(*) FROM e_dorvik.k_setn"});
    // Code_G is set on the window itself, not through a global, before the window is shown.
    cases.append({"group",
                  "DELETE FROM e_dorvik.g_groh WHERE id_g_groh = 5; INSERT INTO e_dorvik.g_groh VALUES (5, 1, 'گروه', '1-5')",
                  [] {
                      auto *f = new frm_G_New;
                      f->Code_G = 5;
                      return shown(f);
                  },
                  [](Form_Base *f) { setTxT(f, 1); }, same("e_dorvik.g_groh", "name_g", "id_g_groh = 5"), Here,
                  "UPDATE e_dorvik.g_groh SET name_g = 'آنجا' WHERE id_g_groh = 5", There,
                  "DELETE FROM e_dorvik.g_groh WHERE id_g_groh = 5", "SELECT count(*) FROM e_dorvik.g_groh WHERE id_g_groh = 5"});
    // Sel_Code_Tmpl picks template 3 before the window is built, and cmdEdit puts the window into
    // editing.
    cases.append({"sms template",
                  "DELETE FROM e_sumtara.sms_template; INSERT INTO e_sumtara.sms_template (code_tmpl, name_tmpl, matn_tmpl) "
                  "VALUES (3, 'قالب', 'متن')",
                  [] {
                      Sel_Code_Tmpl = 3;
                      auto *f = new frm_SMS_Template;
                      Form_Press(f, QStringLiteral("cmdEdit"));
                      return f;
                  },
                  [](Form_Base *f) { setTxT(f, 0); }, "SELECT name_tmpl FROM e_sumtara.sms_template", Here,
                  "UPDATE e_sumtara.sms_template SET name_tmpl = 'آنجا'", There, "DELETE FROM e_sumtara.sms_template",
                  "SELECT count(*) FROM e_sumtara.sms_template"});
    // Restores the same kept settings row as the edition settings case, then sets sms_s and the
    // text this window edits. Its `logs` is false.
    cases.append({"sms settings",
                  Settings_Row + "UPDATE e_dorvik.s_setting SET sms_s = 0, sms_matn_s = 'متن' WHERE id_sh = 100",
                  [] { return shown(new frm_SMS_Setting_S); }, [](Form_Base *f) { setTxT(f, 0); },
                  same("e_dorvik.s_setting", "sms_matn_s", "id_sh = 100"), Here,
                  "UPDATE e_dorvik.s_setting SET sms_matn_s = 'آنجا' WHERE id_sh = 100", There,
                  "DELETE FROM e_dorvik.s_setting WHERE id_sh = 100", "SELECT count(*) FROM e_dorvik.s_setting WHERE id_sh = 100",
                  false});
    return cases;
}

// Searches a freshly built table. Every name in the data rows comes from that same table, so a
// match is found; an unknown name would return an empty case whose functions are empty.
Editor_Case Editor_Named(const QString &name)
{
    for (const Editor_Case &c : Editors())
        if (name == QLatin1String(c.name))
            return c;
    return {};
}

} // namespace

// Each slot runs against the server that startDb brings up in initTestCase and finishDb ends in
// cleanupTestCase.
class TestRecordVersion : public QObject, DbFixture
{
    Q_OBJECT

    QString probe(const Editor_Case &c) { return scalar(c.probe).toString(); }
    int rows(const Editor_Case &c) { return scalar(c.rows).toInt(); }
    // Keeps only the two record-version messages among the prompts shown since msgs was last
    // restarted or cleared, in the order they were shown. Each refused save therefore adds exactly
    // one entry, and every other prompt is ignored.
    QStringList versionMessages() const
    {
        QStringList out;
        for (const QString &p : msgs.prompts)
            if (p == Msg_Row_Changed_Reload || p == Msg_Row_Deleted)
                out << p;
        return out;
    }
    // Counts the whole operation log, not only this record's rows, so callers compare the count
    // before and after a save.
    int logRows() { return scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.user_opr")).toInt(); }
    // Stores the record first so the editor reads its fresh version, then calls clearRecords, and
    // only then opens the window and edits it. It returns null when storing fails, which each
    // caller's QVERIFY(f) turns into a failure.
    std::unique_ptr<Form_Base> open(const Editor_Case &c)
    {
        if (!db->exec(c.store))
            return nullptr;
        clearRecords();
        std::unique_ptr<Form_Base> f(c.open());
        c.edit(f.get());
        return f;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Starts the server with session tables, the user log and the upgrade. The upgrade is what
        // leaves the id_sh 100 settings row that is kept below.
        QVERIFY(startDb({.sessionTables = true, .userLog = true, .upgrade = true}));
        // Seeds the rows the editors refer to: a region and one street for box addresses, box 6
        // that the emptyings name, collector 1 for their code_st, SP_Sharh codes 1 and 2 for the
        // voucher lines, and K_SetN when it is missing. It also keeps a copy of the settings row
        // and creates tst_refuse, which raises the text the refusal rows look for.
        QVERIFY(db->exec(QStringLiteral(
            "SET search_path TO e_dorvik, public;"
            "INSERT INTO AD_Mantaghe VALUES (1, 'مركز');"
            "INSERT INTO AD_Koche (ID_AK, Name_AK, ID_AM) VALUES (1, 'آزادي', 1);"
            "INSERT INTO S_Mantaghe VALUES (1, 'مسير يك');"
            "INSERT INTO S_Noe VALUES (1, 'فلزي') ON CONFLICT (ID_S_N) DO UPDATE SET Name_S_N = EXCLUDED.Name_S_N;"
            "INSERT INTO S_Noe_M VALUES (1, 'منزل') ON CONFLICT (ID_S_NM) DO UPDATE SET Name_S_NM = EXCLUDED.Name_S_NM;"
            "INSERT INTO S_Tahsildar (Code_ST, Name_ST, BGN) VALUES (1, 'حسن', 1);"
            "INSERT INTO SP_Sharh VALUES (1, 'اسكناس هزار ريالي'), (2, 'اسكناس پنج هزار ريالي');"
            "CREATE TABLE IF NOT EXISTS K_SetN (ID_K_SetN integer PRIMARY KEY, Name_K_SetN varchar(50) NOT NULL, "
            "Code_H varchar(25), Code_SF varchar(5), Code_Pr varchar(5), Code_Hz varchar(5));"
            "INSERT INTO S_Dorvik (Code_S, ID_S_M, ID_S_N, ID_S_NM, Name_S, Fame_S, ID_AKx, P_ADD, Pelak, ID_K_Jazb, "
            "  ID_S_Senf, ID_S_Maharat, ID_G_Groh, Email, Father, Shift, Mobile, Tel, Jens, Code_SS, BGN) "
            "SELECT 6, 1, 1, 1, 'مريم', 'نوري', ID_AKx, '', '8', 1, 1, 1, 1, '', '', 0, '', '', 1, NULL, 1 FROM AD_Koche;"
            "CREATE TABLE s_setting_kept AS SELECT * FROM S_Setting WHERE ID_SH = 100;"
            "CREATE FUNCTION public.tst_refuse() RETURNS trigger LANGUAGE plpgsql AS "
            "$$BEGIN RAISE EXCEPTION 'refused by the test'; END$$")));
        // Settings_Row copies s_setting_kept whole, so it must hold exactly one row for each
        // restore to leave exactly one settings row.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_setting_kept")).toInt(), 1);
        QVERIFY(Mdl_Create_Sysclient());
    }
    void init()
    {
        msgs.restart(2);   // a refused save's offer to read again is declined
        watchWindows();
        // Every other dialog is rejected as it appears, so a stray window cannot hold up a save.
        otherWindow = [](QDialog *d) { d->reject(); };
        // The active user, edition and date that every save runs as. ID_SH 100 matches the
        // settings rows the cases store.
        ID_U_Active = 1;
        Code_U_Active = 100;
        ID_SH = 100;
        Noe_Pr = 1;
        IS_Super = true;
        IS_Vosol = false;
        Date_Today = QStringLiteral("1403/02/10");
    }
    void cleanup()
    {
        IS_Vosol = false;
        // Drops the refusal triggers here as well. A row that fails between creating and dropping
        // them would otherwise leave every later save refused.
        db->exec(Refusals_Dropped);
    }
    void cleanupTestCase() { finishDb(); }

    // Three rows per editor, named like "users/changed": the record changed elsewhere, deleted
    // elsewhere, or left alone.
    void everyEditor_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("elsewhere");
        for (const Editor_Case &c : Editors())
            for (const char *e : {"changed", "deleted", "untouched"})
                QTest::newRow((QLatin1String(c.name) + QLatin1Char('/') + QLatin1String(e)).toUtf8()) << QString::fromUtf8(c.name)
                                                                                                   << QString::fromUtf8(e);
    }
    void everyEditor()
    {
        QFETCH(QString, editor);
        QFETCH(QString, elsewhere);
        const Editor_Case c = Editor_Named(editor);
        std::unique_ptr<Form_Base> f = open(c);
        QVERIFY(f);
        // The editor must open and take the edit without any error window before its save is
        // judged.
        QCOMPARE(errorWindows, 0);
        // Untouched: one save must go through with no version message and leave the `saved` probe.
        if (elsewhere == QLatin1String("untouched")) {
            Form_Press(f.get(), QStringLiteral("cmdSave"));
            QCOMPARE(versionMessages(), QStringList());
            QCOMPARE(probe(c), c.saved);
            QCOMPARE(errorWindows, 0);
            return;
        }
        // The other workstation acts through the test's own connection after the editor has read
        // the record. `stored` is what it left, the value every refused save must keep.
        const bool changed = elsewhere == QLatin1String("changed");
        QVERIFY(db->exec(changed ? c.elsewhere : c.remove));
        const QString stored = probe(c);
        // Saved twice: refused each time, nothing written, nothing made again.
        for (int save = 1; save <= 2; ++save) {
            Form_Press(f.get(), QStringLiteral("cmdSave"));
            // QStringList(save, msg) holds `save` copies: one message after the first press and
            // two after the second, so each save is refused on its own.
            QCOMPARE(versionMessages(), QStringList(save, changed ? Msg_Row_Changed_Reload : Msg_Row_Deleted));
            QCOMPARE(probe(c), stored);
            // After a delete the count stays 0: a refused save does not store the record again.
            QCOMPARE(rows(c), changed ? 1 : 0);
        }
        // Also checks that the change statement wrote the value the case expects.
        if (changed)
            QCOMPARE(stored, c.changed);
        QCOMPARE(errorWindows, 0);
    }

    // What a save stands on, for every editor: another workstation changes
    // the record while the save waits for it (it holds the rows and commits
    // once the save waits), and the save then finds the other version and is
    // refused, never writing over it. The log row is part of the save: a log
    // row the server refuses leaves nothing saved, and a save whose commit is
    // refused leaves no log row; saved again once the fault is gone, record
    // and log row are stored.
    void saveStandsOnTheRecordAndItsLog_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("refusal");   // empty: changed while the save waits
        for (const Editor_Case &c : Editors()) {
            // Every editor gets the waiting row; only editors whose `logs` is true get the two
            // refusal rows.
            QTest::addRow("%s/changed while the save waits", c.name) << QString::fromUtf8(c.name) << QString();
            if (c.logs) {
                QTest::addRow("%s/log refused", c.name) << QString::fromUtf8(c.name) << Log_Refused;
                QTest::addRow("%s/commit refused", c.name) << QString::fromUtf8(c.name) << Commit_Refused;
            }
        }
    }
    void saveStandsOnTheRecordAndItsLog()
    {
        QFETCH(QString, editor);
        QFETCH(QString, refusal);
        const Editor_Case c = Editor_Named(editor);
        std::unique_ptr<Form_Base> f = open(c);
        QVERIFY(f);
        if (refusal.isEmpty()) {
            // Commit_When_Waiting is given the sessions of Con and Con_H and the change to make,
            // and the save is pressed inside its callback. `failure` carries any error of the
            // other session, and `waited` tells whether the save was seen waiting.
            const Other_Station other = Commit_When_Waiting(*db, {Session_Of(Con), Session_Of(Con_H)}, {c.elsewhere},
                                                            [&] { Form_Press(f.get(), QStringLiteral("cmdSave")); });
            QVERIFY2(other.failure.isEmpty(), qPrintable(other.failure));
            QVERIFY(other.waited);
            // Exactly one changed-record message must appear, and the probe must hold the other
            // workstation's value, so the waiting save did not write over it.
            QCOMPARE(versionMessages(), QStringList{Msg_Row_Changed_Reload});
            QCOMPARE(probe(c), c.changed);
            QCOMPARE(errorWindows, 0);
            return;
        }
        // The record and the log count before the fault; the failed save must leave both as they
        // are.
        const QString stored = probe(c);
        const int logged = logRows();
        // Log_Refused fails the log insert itself. Commit_Refused lets every write happen and
        // fails them together at commit, through deferred triggers on every table except the log.
        // One row thus checks that the record is rolled back with a refused log row, and the other
        // that the log row is rolled back with a refused record.
        QVERIFY(db->exec(refusal));
        Form_Press(f.get(), QStringLiteral("cmdSave"));
        // Dropped right after the save and before any check, so the second save below can succeed.
        // cleanup drops them too if a check fails first.
        QVERIFY(db->exec(Refusals_Dropped));
        QCOMPARE(probe(c), stored);
        QCOMPARE(logRows(), logged);
        // the user is told
        QVERIFY2(errorTexts.join(QLatin1Char(' ')).contains(QLatin1String("refused by the test")),
                 qPrintable(errorTexts.join(QLatin1Char(' ')) + msgs.prompts.join(QLatin1Char(' '))));
        // A refused write is not a version conflict, so no version message may appear.
        QCOMPARE(versionMessages(), QStringList());
        // The same window saves again. The failed save left the record's version as the window
        // read it, so this save stores the edit and exactly one new log row.
        Form_Press(f.get(), QStringLiteral("cmdSave"));
        QCOMPARE(probe(c), c.saved);
        QCOMPARE(logRows(), logged + 1);
    }

    // Reading the record again, as the refusal offers, takes the other
    // workstation's version: the next save goes through.
    void readingAgainTakesTheNewVersion()
    {
        const Editor_Case c = Editor_Named(QStringLiteral("collectors"));
        std::unique_ptr<Form_Base> f = open(c);
        QVERIFY(db->exec(c.elsewhere));
        // This answer accepts the offer to read the record again, in place of the declining one
        // that init sets.
        msgs.answers = {6};
        Form_Press(f.get(), QStringLiteral("cmdSave"));
        QCOMPARE(versionMessages(), QStringList{Msg_Row_Changed_Reload});
        // After reading again, box 1 shows the other workstation's name, There.
        QCOMPARE(f->TxT_Text(1), There);
        f->Set_TxT_Text(1, QStringLiteral("سوم"));
        // Clears the prompts so versionMessages counts only the next save.
        msgs.clear();
        Form_Press(f.get(), QStringLiteral("cmdSave"));
        QCOMPARE(versionMessages(), QStringList());
        // The third value is stored, because the window now holds the current version.
        QCOMPARE(probe(c), QStringLiteral("سوم"));
    }
};

// Generates main, which creates the application object and runs the private slots in declaration
// order.
QTEST_MAIN(TestRecordVersion)
#include "tst_recordversion.moc"
