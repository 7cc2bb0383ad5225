// The list window's record buttons against a seeded boxes edition: New and
// Edit through stand-in edit forms registered under the kinds' names, Delete
// with its questions, its log row and the database's refusals, the archive
// dialog with the box-code move, and reactivation.
#include "controls/z_date.h"
#include "controls/z_select.h"
#include "controls/zgrid.h"
#include "lists/frm_z_bgn.h"
#include "lists_fixture.h"
#include "support/sessionend.h"
#include "ui/form.h"
#include "ui/formregistry.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {
// The first of the two questions before a delete; the second names the record.
const QString kWarning = QStringLiteral("در صورت حذف اطلاعات، اطلاعات به هيچ وجه بازگردانده نمي شود\r\nآيا مايل به ادامه هستيد؟");
// The form names that the list windows open for New and Edit. initTestCase registers a plain
// QDialog under each of them.
const QStringList kEditForms = {QStringLiteral("Frm_S_Dorvik"), QStringLiteral("Frm_S_Takhlie"),
                                QStringLiteral("Frm_S_Tahsildar"), QStringLiteral("frm_S_Pol"),
                                QStringLiteral("frmTUser")};
// A current or archived box with every column the table requires.
QString newBox(long long code, const char *name, int state)
{
    // Name_S and Fame_S both receive `name`, and `state` goes into BGN: 1 for a current box, other
    // values for archived ones. The other columns are filled with fixed values the table accepts.
    return QStringLiteral("INSERT INTO e_dorvik.S_Dorvik (Code_S, ID_S_M, ID_S_N, Modat, Name_S, Fame_S, ID_S_NM, Tel, "
                          "Mobile, Matn, ID_AKx, P_ADD, Pelak, BGN, ID_G_Groh, Code_SS, ID_K_Jazb, Father, Shift, Email) "
                          "VALUES (%1, 1, 1, 3, '%2', '%2', 1, '', '', '', 1, '', '', %3, 1, 0, 1, '', 0, '')")
        .arg(code)
        .arg(QString::fromUtf8(name))
        .arg(state);
}
} // namespace

class TestListActions : public QObject
{
    Q_OBJECT
    Lists_Fixture f;

    // What a stand-in edit form saw when it opened.
    struct Seen
    {
        // The object name of the dialog that opened, which is the registered form name.
        QString form;
        // The value of the hand-over global when the form opened; -1 only until filled.
        long long handOver = -1;
        // The value of Sel_Noe_SP when the form opened; it matters only for vouchers.
        bool entry = false;
    };
    QList<Seen> seen;

    static long long handOver(const QString &name)
    {
        // Maps a global's name from the data table to its current value.
        if (name == QLatin1String("Sel_Code_S")) return Sel_Code_S;
        if (name == QLatin1String("Sel_ID_S_T")) return Sel_ID_S_T;
        if (name == QLatin1String("Sel_Code_ST")) return Sel_Code_ST;
        if (name == QLatin1String("Sel_Code_SP")) return Sel_Code_SP;
        // Any other name falls to Sel_ID_U, which only the users row uses.
        return Sel_ID_U;
    }

    // Makes the row whose key is `key` current; false when the list lacks it.
    static bool selectKey(frm_Z_SH &w, long long key)
    {
        // Column 0 holds each row's key.
        const QStringList keys = Column_Texts(w.MSH, 0);
        const int i = keys.indexOf(QString::number(key));
        if (i < 0)
            return false;
        // The grid counts its header as row 0 (an empty list has Rows() == 1), so a key at index 0
        // of the texts is grid row 1.
        w.MSH->SetRow(i + 1);
        return true;
    }

    QVariant scalar(const QString &sql) { return f.scalar(sql); }
    long long logRows(int kind) { return scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.User_Opr WHERE Noe_SU = %1").arg(kind)).toLongLong(); }

    // Archives the current row of `w` through the dialog with a reason, a date and a text.
    void archiveWith(frm_Z_SH &w, int reason, const QString &date, const QString &text, bool *stayed = nullptr)
    {
        // The handler is set only for the one cmdBGN_Click call and cleared right after, so a
        // later modal is not driven by it.
        f.onModal = [&](QDialog *d) {
            auto close = qScopeGuard([d] { d->reject(); });
            auto *dialog = qobject_cast<Frm_Z_BGN *>(d);
            QVERIFY(dialog);
            // A negative reason leaves the selection as the dialog set it, for kinds whose dialog
            // has no reason to choose.
            if (reason >= 0)
                dialog->Z_Select0->set_z_ID(reason);
            dialog->Z_Date0->setText(date);
            dialog->TxT0->setText(text);
            dialog->cmdSave_Click();
            if (stayed)
                *stayed = dialog->isVisible() && dialog->result() == 0;
        };
        w.cmdBGN_Click();
        f.onModal = nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(f.start());
        for (const QString &name : kEditForms) {
            // Any earlier registration under the name is removed first, and the new one must
            // succeed.
            Unregister_Form(name);
            // Each form becomes a bare QDialog carrying the form's name, so the list's open call
            // can be observed through f.onModal.
            QVERIFY(Register_Form(name, [name](QWidget *owner) {
                auto *d = new QDialog(owner);
                d->setObjectName(name);
                return d;
            }));
        }
    }
    void cleanupTestCase()
    {
        for (const QString &name : kEditForms)
            Unregister_Form(name);
        f.finish();
    }
    void init()
    {
        f.reset();
        seen.clear();
        // The list reads these rights and globals for every button; resetting them keeps one
        // test's changes from reaching the next.
        Right_Add = Right_Edit = Right_Delete = Right_Archive = true;
        ID_U_Active = 1;
        Code_U_Active = 100;
        // The list queries again after a form only when this is true, so each test starts with no
        // save.
        IS_Save_Data = false;
        Sel_Code_S = 0;
        Sel_ID_S_T = Sel_Code_ST = Sel_Code_SP = Sel_ID_U = 0;
    }

    // New hands 0, Edit the row's key and sets it back; the list is queried
    // again only when the form saved.
    void newAndEdit_data()
    {
        // The list kind Open_List opens; 98 is the users list.
        QTest::addColumn<long>("kind");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("global");
        QTest::addColumn<long long>("key");
        // The SQL that stands for a save by the form; it must add one row that the list shows.
        QTest::addColumn<QString>("insert");
        // Whether the voucher list opens the form for an entry voucher; checked only for
        // frm_S_Pol.
        QTest::addColumn<bool>("entry");
        // Narrows the list, e.g. to boxes 9 and 260, so the new box 260 appears as exactly one
        // more row.
        QTest::addColumn<QString>("filter");
        QTest::newRow("boxes") << 1L << "Frm_S_Dorvik" << "Sel_Code_S" << 9LL
                               << newBox(260, "تازه", 1)
                               << true << " AND Code_S IN (9, 260)";
        QTest::newRow("collectors") << 3L << "Frm_S_Tahsildar" << "Sel_Code_ST" << 1LL
                                    << "INSERT INTO e_dorvik.S_Tahsildar (Code_ST, Name_ST, BGN) VALUES (5, 'تازه', 1)" << true << "";
        QTest::newRow("entry vouchers") << 4L << "frm_S_Pol" << "Sel_Code_SP" << 1LL
                                        << "INSERT INTO e_dorvik.SP_Pol_Dtl (Code_SP, Code_STH, Price, num) VALUES (3, 1, 500, 1)"
                                        << true << "";
        QTest::newRow("exit vouchers") << 5L << "frm_S_Pol" << "Sel_Code_SP" << 2LL
                                       << "WITH v AS (INSERT INTO e_dorvik.SP_Pol (Code_SP, Date_SP, Babat, ID_U, ID_SH, BGN, Noe_SP) "
                                          "VALUES (30, '1393/01/20', 'تازه', 1, 100, 1, 0) RETURNING Code_SP) "
                                          "INSERT INTO e_dorvik.SP_Pol_Dtl (Code_SP, Code_STH, Price, num) SELECT Code_SP, 1, 100, 1 FROM v"
                                       << false << "";
        QTest::newRow("users") << 98L << "frmTUser" << "Sel_ID_U" << 1LL
                               << "INSERT INTO e_sumtara.PUser (Code_U, Name_U, BGN) VALUES (400, 'تازه', 1)" << true << "";
    }
    void newAndEdit()
    {
        QFETCH(long, kind);
        QFETCH(QString, form);
        QFETCH(QString, global);
        QFETCH(long long, key);
        QFETCH(QString, insert);
        QFETCH(bool, entry);
        QFETCH(QString, filter);
        auto w = Open_List(kind, filter);
        const int rows = w->MSH->Rows();
        bool save = false;
        // Records what the form saw, then, once `save` is set, writes the row and flags a save, as
        // the form would.
        f.onModal = [&](QDialog *d) {
            auto close = qScopeGuard([d] { d->reject(); });
            seen << Seen{d->objectName(), handOver(global), Sel_Noe_SP};
            if (save) {
                QVERIFY(f.db->exec(insert));
                IS_Save_Data = true;
            }
        };
        // New without a save: the form opened with 0, nothing queried again
        Sel_Noe_SP = !entry;
        w->cmdNew_Click();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].form, form);
        QCOMPARE(seen[0].handOver, 0LL);
        if (form == QLatin1String("frm_S_Pol"))
            QCOMPARE(seen[0].entry, entry);
        // Edit: the row's key, and 0 again once the form returned
        QVERIFY(selectKey(*w, key));
        w->cmdEdit_Click();
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[1].handOver, key);
        // After Edit returns, the list has put the hand-over global back to 0.
        QCOMPARE(handOver(global), 0LL);
        // Nothing was saved, so the list was not queried again and keeps its row count.
        QCOMPARE(w->MSH->Rows(), rows);
        // a save: the list shows the new row
        save = true;
        w->cmdNew_Click();
        // With IS_Save_Data set, the list queries again and shows the inserted row.
        QCOMPARE(w->MSH->Rows(), rows + 1);
        QVERIFY(f.quiet());
    }

    // The form right is tested where the kind says so; the archive box and
    // an empty grid stop the buttons.
    void newAndEditRefused()
    {
        f.onModal = [&](QDialog *d) {
            seen << Seen{d->objectName(), 0, false};
            d->reject();
        };
        {
            IS_Super = false;
            // As a non-super user with an empty-string right list, the form right for kind 2 is
            // missing, so New asks one prompt and opens nothing.
            EN_List = {QString()};
            auto w = Open_List(2);
            QVERIFY(w->MSH->Rows() > 1);
            w->cmdNew_Click();
            QVERIFY(seen.isEmpty());
            QCOMPARE(f.msgs.prompts, QStringList{QStringLiteral("شما اجازه دسترسي به اين فرم را نداريد")});
            IS_Super = true;
        }
        f.msgs.clear();
        {
            auto w = Open_List(4);
            // Checking the box and calling SMA(false) reloads the list with archived records.
            w->CheBox0->setChecked(true);
            w->SMA(false);
            QVERIFY(w->MSH->Rows() > 1);
            w->cmdNew_Click();
            w->cmdEdit_Click();
            w->cmdDelete_Click();
            QVERIFY(seen.isEmpty());
            QVERIFY(f.quiet());
            // In the archived voucher list, New, Edit and Delete do nothing, ask nothing, and
            // voucher 4 stays.
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.SP_Pol WHERE Code_SP = 4")).toInt(), 1);
        }
        {
            // only the boxes list opens archived records
            auto w = Open_List(1);
            w->CheBox0->setChecked(true);
            w->SMA(false);
            QVERIFY(selectKey(*w, 302));
            w->cmdEdit_Click();
            QCOMPARE(seen.size(), 1);
            // Box 302 is archived, yet its edit form opens; the hand-over global is reset to 0
            // afterwards.
            QCOMPARE(Sel_Code_S, 0LL);
        }
        {
            // The filter matches no box, so only the header row is left and Edit and Delete have
            // nothing to act on.
            auto w = Open_List(1, QStringLiteral(" AND Code_S = -5"));
            QCOMPARE(w->MSH->Rows(), 1);
            w->cmdEdit_Click();
            w->cmdDelete_Click();
            QCOMPARE(seen.size(), 1);
            QVERIFY(f.quiet());
        }
        Right_Add = false;
        auto w = Open_List(1);
        w->cmdNew_Click();
        QCOMPARE(seen.size(), 1);
        // Without the add right, New only prompts; no form opens.
        QCOMPARE(f.msgs.prompts.last(), QStringLiteral("شما اجازه اضافه كردن اطلاعات را نداريد"));
    }

    void deleteCoinVoucher()
    {
        // Voucher 20 with one line of its own, so the delete removes both and is logged once.
        QVERIFY(f.db->exec(QStringLiteral("INSERT INTO e_dorvik.SP_Pol (Code_SP, Date_SP, Code_ST, Babat, ID_U, ID_SH, BGN, Noe_SP) "
                                          "VALUES (20, '1393/02/10', 1, 'حذفي', 1, 100, 1, 1)")));
        QVERIFY(f.db->exec(QStringLiteral("INSERT INTO e_dorvik.SP_Pol_Dtl (Code_SP, Code_STH, Price, num) VALUES (20, 1, 500, 2)")));
        auto w = Open_List(4);
        // Kind 3 rows in User_Opr are the delete log entries.
        const long long logged = logRows(3);
        // "No" at the warning, then at the confirmation: nothing
        for (const QList<int> &answers : {QList<int>{7}, QList<int>{6, 7}}) {
            f.msgs.answers = answers;
            QVERIFY(selectKey(*w, 20));
            w->cmdDelete_Click();
            QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.SP_Pol WHERE Code_SP = 20")).toInt(), 1);
            QCOMPARE(logRows(3), logged);
        }
        f.msgs.clear();
        f.msgs.answers.clear();
        QVERIFY(selectKey(*w, 20));
        w->cmdDelete_Click();
        QCOMPARE(f.msgs.prompts, (QStringList{kWarning, QStringLiteral("آيا مايل به حذف  رسيد شماره 20 هستيد؟")}));
        QCOMPARE(f.msgs.titles.first(), w->windowTitle());
        // The delete removes the voucher's lines as well.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.SP_Pol_Dtl WHERE Code_SP = 20")).toInt(), 0);
        QCOMPARE(logRows(3), logged + 1);
        // The log row keeps the deleted key as text in Code_SU.
        QCOMPARE(scalar(QStringLiteral("SELECT Code_SU FROM e_sumtara.User_Opr WHERE Noe_SU = 3 ORDER BY 1 DESC LIMIT 1")).toString(),
                 QStringLiteral("20"));
        QVERIFY(!Column_Texts(w->MSH, 0).contains(QStringLiteral("20")));
    }

    // The database refuses; a row gone elsewhere is told, not logged; no right.
    void deleteRefused()
    {
        const long long logged = logRows(3);
        auto w = Open_List(1, QStringLiteral(" AND Code_S IN (1, 249, 250)"));
        // Box 1 is referenced by emptyings, so the server refuses to delete it; nothing is logged.
        QVERIFY(selectKey(*w, 1)); // it has emptyings
        w->cmdDelete_Click();
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.S_Dorvik WHERE Code_S = 1")).toInt(), 1);
        QCOMPARE(logRows(3), logged);
        // The refusal may arrive as a prompt or as an error window.
        QVERIFY(!f.msgs.prompts.isEmpty() || f.errorWindows > 0);

        f.msgs.clear();
        QVERIFY(selectKey(*w, 250));
        // The row is removed behind the list's back, so the delete finds nothing. The user is
        // told, nothing is logged, and the stale row leaves the grid.
        QVERIFY(f.db->exec(QStringLiteral("DELETE FROM e_dorvik.S_Dorvik WHERE Code_S = 250")));
        w->cmdDelete_Click();
        QCOMPARE(f.msgs.prompts.last(), QStringLiteral("اين اطلاعات در ايستگاه ديگري حذف شده است"));
        QCOMPARE(logRows(3), logged);
        QVERIFY(!Column_Texts(w->MSH, 0).contains(QStringLiteral("250")));

        f.msgs.clear();
        Right_Delete = false;
        QVERIFY(selectKey(*w, 249));
        w->cmdDelete_Click();
        // Without the delete right, the only prompt is the refusal, and no warning is asked.
        QCOMPARE(f.msgs.prompts, QStringList{QStringLiteral("شما اجازه حذف اطلاعات را نداريد")});
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.S_Dorvik WHERE Code_S = 249")).toInt(), 1);
    }

    void deleteUsers()
    {
        // Gives every user except Code_U 100 this EN_S, so that, as the refusal below expects, the
        // user with key 1 is the only one who may define users.
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_sumtara.PUser SET EN_S = '001002' WHERE Code_U <> 100")));
        const long long second = scalar(QStringLiteral("SELECT ID_U FROM e_sumtara.PUser WHERE Code_U = 200")).toLongLong();
        auto w = Open_List(98);
        // himself
        QVERIFY(selectKey(*w, 1));
        w->cmdDelete_Click();
        QCOMPARE(f.msgs.prompts.last(), QStringLiteral("كاربر جاري قابل حذف نمي باشد"));
        // the last one who may define users
        ID_U_Active = int(second);
        f.msgs.clear();
        QVERIFY(selectKey(*w, 1));
        w->cmdDelete_Click();
        QCOMPARE(f.msgs.prompts.last(), QStringLiteral("اين كاربر تنها كاربري است كه اجازه تعريف كاربران را دارد و قابل حذف نمي باشد"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.PUser WHERE ID_U = 1")).toInt(), 1);
        // another user, named by column 1; the log row on the main database
        ID_U_Active = 1;
        f.msgs.clear();
        QVERIFY(selectKey(*w, second));
        w->cmdDelete_Click();
        // The question names the user by the text in column 1.
        QCOMPARE(f.msgs.prompts.last(), QStringLiteral("آيا مايل به حذف كاربر دوم هستيد؟"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.PUser WHERE Code_U = 200")).toInt(), 0);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.User_Opr WHERE Noe_SU = 3 AND Code_SU = '%1'").arg(second)).toInt(), 1);
    }

    void archiveBox()
    {
        QVERIFY(f.db->exec(QStringLiteral("INSERT INTO e_dorvik.S_Takhlie (Code_S, Price, Date_T, Date_Sabt, Code_ST, Ghabz, BGN, ID_Noe_T, Code_SS, STMX1) "
                                          "VALUES (123, 1000, '1393/03/01', '1393/03/01', 1, 99, 1, 1, 0, '')")));
        // Code_S % 1000 also keeps moved codes in view: 11000123 % 1000 is 123, and 12000200 %
        // 1000 is 200.
        auto w = Open_List(1, QStringLiteral(" AND Code_S % 1000 IN (123, 200)"));
        QVERIFY(w->cmdBGN->isVisibleTo(w.get()));
        // no reason: refused, the dialog stays, the box unchanged
        bool stayed = false;
        QVERIFY(selectKey(*w, 123));
        // Reason 0 counts as none chosen: the save prompts once, the dialog stays open and BGN
        // stays 1.
        archiveWith(*w, 0, QStringLiteral("1403/05/06"), QStringLiteral("متن"), &stayed);
        QVERIFY(stayed);
        QCOMPARE(f.msgs.prompts, QStringList{QStringLiteral("لطفاً علت بايگاني را انتخاب كنيد")});
        QCOMPARE(scalar(QStringLiteral("SELECT BGN FROM e_dorvik.S_Dorvik WHERE Code_S = 123")).toInt(), 1);
        // "No" to the question writes nothing
        f.msgs.clear();
        f.msgs.answers = {7};
        archiveWith(*w, 2, QStringLiteral("1403/05/06"), QStringLiteral("متن"));
        QCOMPARE(scalar(QStringLiteral("SELECT BGN FROM e_dorvik.S_Dorvik WHERE Code_S = 123")).toInt(), 1);
        // a day its month lacks typed into the date: refused with the field
        // named, before the question; nothing written
        f.msgs.clear();
        QVERIFY(selectKey(*w, 123));
        f.onModal = [&](QDialog *d) {
            auto close = qScopeGuard([d] { d->reject(); });
            auto *dialog = qobject_cast<Frm_Z_BGN *>(d);
            QVERIFY(dialog);
            dialog->Z_Select0->set_z_ID(2);
            dialog->Z_Date0->setText(QStringLiteral("1403/07/06"));
            dialog->Z_Date0->TxT(2)->selectAll();
            // Typing into the day field replaces it, so the date reads 1403/07/31 before the save.
            QTest::keyClicks(dialog->Z_Date0->TxT(2), QStringLiteral("31"));
            QCOMPARE(dialog->Z_Date0->Text(), QStringLiteral("1403/07/31"));
            dialog->cmdSave_Click();
        };
        w->cmdBGN_Click();
        f.onModal = nullptr;
        QCOMPARE(f.msgs.prompts.size(), 1);
        // Only the first line of the prompt is compared, and it is the only prompt, so no question
        // was asked.
        QCOMPARE(f.msgs.prompts[0].section(QLatin1Char('\n'), 0, 0), Msg_Day_Not_In_Month);
        QCOMPARE(scalar(QStringLiteral("SELECT BGN FROM e_dorvik.S_Dorvik WHERE Code_S = 123")).toInt(), 1);
        // archived: moved, stated, followed by its emptyings, logged
        const long long edits = logRows(5);
        f.msgs.clear();
        QVERIFY(selectKey(*w, 123));
        // The surrounding spaces are trimmed before BGN_Matn is stored.
        archiveWith(*w, 2, QStringLiteral("1403/05/06"), QStringLiteral("  دزديده شد "));
        QVERIFY(f.msgs.prompts.first().startsWith(QStringLiteral("آيا مايل به بايگاني نام123 فاميل123 هستيد؟")));
        QVERIFY(!Column_Texts(w->MSH, 0).contains(QStringLiteral("123")));
        // The box moves from 123 to 11000123 with BGN equal to the reason (2). ID_U holds 100, the
        // Code_U_Active set in init, not ID_U_Active.
        QCOMPARE(scalar(QStringLiteral("SELECT BGN || '|' || Date_T || '|' || ID_U || '|' || BGN_Matn FROM e_dorvik.S_Dorvik WHERE Code_S = 11000123")).toString(),
                 QStringLiteral("2|1403/05/06|100|دزديده شد"));
        // The box's emptying follows it to the new code.
        QCOMPARE(scalar(QStringLiteral("SELECT Code_S FROM e_dorvik.S_Takhlie WHERE Ghabz = 99")).toLongLong(), 11000123LL);
        // Kind 5 rows are the edit log entries; the archive adds one.
        QCOMPARE(logRows(5), edits + 1);
        w->CheBox0->setChecked(true);
        w->SMA(false);
        QVERIFY(Column_Texts(w->MSH, 0).contains(QStringLiteral("11000123")));
        // In the archived view, the reactivate button shows and the archive button is hidden.
        QVERIFY(w->cmdActive->isVisibleTo(w.get()) && w->cmdBGN->isHidden());
        // a second box 123
        QVERIFY(f.db->exec(newBox(123, "دوم", 1)));
        w->CheBox0->setChecked(false);
        w->SMA(false);
        QVERIFY(selectKey(*w, 123));
        // 11000123 is taken by the first box, so the second box 123 moves to 12000123, with BGN 3
        // from reason 3.
        archiveWith(*w, 3, QStringLiteral("1403/05/07"), QString());
        QCOMPARE(scalar(QStringLiteral("SELECT BGN FROM e_dorvik.S_Dorvik WHERE Code_S = 12000123")).toInt(), 3);
        // a wider code whose first candidate another move took
        QVERIFY(f.db->exec(newBox(1000200, "پهن", 1)));
        // This archived box already holds 11000200, the first candidate for 1000200, so the move
        // has to take 12000200.
        QVERIFY(f.db->exec(newBox(11000200, "قبلي", 4)));
        w->SMA(false);
        QVERIFY(selectKey(*w, 1000200));
        archiveWith(*w, 4, QStringLiteral("1403/05/07"), QString());
        QCOMPARE(scalar(QStringLiteral("SELECT BGN FROM e_dorvik.S_Dorvik WHERE Code_S = 12000200")).toInt(), 4);
        // The row that held the first candidate is left untouched.
        QCOMPARE(scalar(QStringLiteral("SELECT Name_S FROM e_dorvik.S_Dorvik WHERE Code_S = 11000200")).toString(), QStringLiteral("قبلي"));
        // With these arguments the prefix sits further left: 123 becomes 1100000000123.
        QCOMPARE(Frm_Z_BGN::Moved_Code(123, 1, true), 1100000000123LL);

        // reactivation keeps the moved code
        w->CheBox0->setChecked(true);
        w->SMA(false);
        QVERIFY(selectKey(*w, 11000123));
        f.msgs.clear();
        w->cmdActive_Click();
        QCOMPARE(f.msgs.prompts, QStringList{QStringLiteral("آيا مايل به فعال سازي مجدد نام123 فاميل123 هستيد؟")});
        // Reactivation only sets BGN back to 1; the box keeps its moved code 11000123 and leaves
        // the archived view.
        QCOMPARE(scalar(QStringLiteral("SELECT BGN FROM e_dorvik.S_Dorvik WHERE Code_S = 11000123")).toInt(), 1);
        QVERIFY(!Column_Texts(w->MSH, 0).contains(QStringLiteral("11000123")));
    }

    // Another workstation holds a row the action reaches for last (a line of
    // the voucher deleted, an emptying of the box archived) while the action
    // holds the record, then reaches for the record: the server undoes the
    // action to break the deadlock. It runs once more, asking nothing again,
    // and goes through; undone again, the user is told that nothing was
    // saved, and nothing is.
    void actionsRunAgainAfterADeadlock_data()
    {
        QTest::addColumn<bool>("archive");
        QTest::addColumn<int>("rounds");
        for (const bool archive : {false, true})
            for (const int rounds : {1, 2})
                QTest::addRow("%s undone %s", archive ? "archive" : "delete", rounds == 1 ? "once" : "twice") << archive << rounds;
    }
    void actionsRunAgainAfterADeadlock()
    {
        QFETCH(bool, archive);
        QFETCH(int, rounds);
        const bool stored = rounds == 1;
        // 245 + rounds gives boxes 246 and 247, so the two archive rows use different seed boxes.
        const long long key = archive ? 245 + rounds : 21;   // a box of the seed, or a voucher of its own
        // Voucher 21 is removed first, so each data row starts with one voucher holding one line.
        QVERIFY(f.db->exec(archive ? QStringLiteral("INSERT INTO e_dorvik.S_Takhlie (Code_S, Price, Date_T, Date_Sabt, Code_ST, Ghabz, "
                                                    "BGN, ID_Noe_T, Code_SS, STMX1) VALUES (%1, 1000, '1393/03/01', '1393/03/01', "
                                                    "1, 98, 1, 1, 0, '')").arg(key)
                                   : QStringLiteral("DELETE FROM e_dorvik.SP_Pol WHERE Code_SP = 21;"
                                                    "INSERT INTO e_dorvik.SP_Pol (Code_SP, Date_SP, Code_ST, Babat, ID_U, ID_SH, BGN, "
                                                    "Noe_SP) VALUES (21, '1393/02/10', 1, 'حذفي', 1, 100, 1, 1);"
                                                    "INSERT INTO e_dorvik.SP_Pol_Dtl (Code_SP, Code_STH, Price, num) VALUES (21, 1, 500, 2)")));
        // The row that the completed action removes (the voucher's line) or moves (the emptying
        // leaves code `key`).
        const QString left = archive ? QStringLiteral("SELECT count(*) FROM e_dorvik.S_Takhlie WHERE Code_S = %1").arg(key)
                                     : QStringLiteral("SELECT count(*) FROM e_dorvik.SP_Pol_Dtl WHERE Code_SP = 21");
        // All log kinds are counted, since archive and delete log under different kinds.
        const long long logged = scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.User_Opr")).toLongLong();
        auto w = archive ? Open_List(1, QStringLiteral(" AND Code_S = %1").arg(key)) : Open_List(4);
        QVERIFY(selectKey(*w, key));
        // Locks are taken on the second connection Con_H: the row the action reaches for last and
        // the table it first holds. The helper returns how many deadlocks occurred, which must
        // equal `rounds`.
        const int made = Deadlocks_When_Waiting(
            *f.db, Con_H,
            QString::fromLatin1(archive ? "SELECT 1 FROM e_dorvik.S_Takhlie WHERE Code_S = %1 FOR UPDATE"
                                        : "SELECT 1 FROM e_dorvik.SP_Pol_Dtl WHERE Code_SP = %1 FOR UPDATE").arg(key),
            archive ? QStringLiteral("LOCK TABLE e_dorvik.S_Dorvik IN EXCLUSIVE MODE")
                    : QStringLiteral("LOCK TABLE e_dorvik.SP_Pol IN EXCLUSIVE MODE"),
            rounds, [&] {
                if (archive)
                    archiveWith(*w, 2, QStringLiteral("1403/05/06"), QString());
                else
                    w->cmdDelete_Click();
            });
        QCOMPARE(made, rounds);
        QCOMPARE(f.errorWindows, 0);
        // The questions are asked once even though the action ran again; only after a second undo
        // is the user also told that nothing was saved.
        QStringList asked = archive ? QStringList{QStringLiteral("آيا مايل به بايگاني نام%1 فاميل%1 هستيد؟\r\nبا اين كار اطلاعات بايگاني مي شود").arg(key)}
                                    : QStringList{kWarning, QStringLiteral("آيا مايل به حذف  رسيد شماره 21 هستيد؟")};
        if (!stored)
            asked << Msg_Save_Undone;
        QCOMPARE(f.msgs.prompts, asked);
        // After one undo the retry completes, so the line or emptying is gone; after two, it
        // stays.
        QCOMPARE(scalar(left).toInt(), stored ? 0 : 1);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.User_Opr")).toLongLong(), logged + (stored ? 1 : 0));
    }

    // Coin vouchers and collectors change state only; users offer reactivation only.
    void archiveOthers()
    {
        auto w = Open_List(4);
        QVERIFY(selectKey(*w, 1));
        // Voucher dialogs have no reason to choose, so -1 leaves the selection alone.
        archiveWith(*w, -1, QString(), QString());
        QCOMPARE(f.msgs.prompts.first(), QStringLiteral("آيا مايل به بايگاني قبض شماره 1 هستيد؟\r\nبا اين كار اطلاعات بايگاني مي شود"));
        // The voucher's BGN becomes 2 and it drops out of the current list.
        QCOMPARE(scalar(QStringLiteral("SELECT BGN FROM e_dorvik.SP_Pol WHERE Code_SP = 1")).toInt(), 2);
        QVERIFY(!Column_Texts(w->MSH, 0).contains(QStringLiteral("1")));

        Frm_Z_BGN collector;
        // The dialog is driven directly for collector 1 (NoeForm 3); Form_Load fills the name box.
        collector.ID_F = 1;
        collector.NoeForm = 3;
        collector.Form_Load();
        QCOMPARE(collector.TxThesab->text(), QStringLiteral("تحصيلدار يك"));
        QVERIFY(collector.Frame1->isHidden());
        // With Frame1 hidden, the save needs no reason and only sets BGN to 2.
        QVERIFY(collector.S_Data(1));
        QCOMPARE(scalar(QStringLiteral("SELECT BGN FROM e_dorvik.S_Tahsildar WHERE Code_ST = 1")).toInt(), 2);
        // Puts collector 1 back to current for the users part and later tests.
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.S_Tahsildar SET BGN = 1 WHERE Code_ST = 1")));

        auto users = Open_List(98);
        // The users list has no archive button; only the archived view offers reactivation.
        QVERIFY(users->cmdBGN->isHidden());
        users->CheBox0->setChecked(true);
        users->SMA(false);
        QVERIFY(!users->cmdActive->isHidden());
        const long long archived = scalar(QStringLiteral("SELECT ID_U FROM e_sumtara.PUser WHERE Code_U = 300")).toLongLong();
        QVERIFY(selectKey(*users, archived));
        users->cmdActive_Click();
        // Reactivating user 300 sets BGN back to 1.
        QCOMPARE(scalar(QStringLiteral("SELECT BGN FROM e_sumtara.PUser WHERE Code_U = 300")).toInt(), 1);
    }
};

QTEST_MAIN(TestListActions)
#include "tst_listactions.moc"
