// Coin vouchers against a real server: the voucher window and its line
// dialog driven as a user drives them (the dialog shown modally from the
// window's buttons), the numbers proposed, the save that pairs stored lines
// with the grid's in one transaction, renumbering, the duplicate-number
// question, and input that must leave the database as it was.
#include "boxes/frm_s_pol.h"
#include "boxes/frm_s_pol_dtl.h"
#include "controls/z_date.h"
#include "controls/z_lookup.h"
#include "controls/z_price.h"
#include "controls/z_select.h"
#include "controls/z_sh.h"
#include "core/catalogue.h"
#include "core/database.h"
#include "core/globals.h"
#include "support/dbfixture.h"
#include "support/sessionend.h"
#include "ui/form.h"
#include "ui/formregistry.h"
#include "ui/numformat.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

namespace {
// One line as the dialog receives it. The fields run kind, unit, count, so {2, "5000", "4"} is
// kind 2 at a unit of 5000, four times, for a sum of 20000. Unit and count are strings so that
// empty or oversized input can be typed too.
struct Typed_Line
{
    // Id set straight on the kind picker; 0 leaves the kind unchosen, which
    // lineWithoutKindIsRefused relies on.
    int kind;
    QString unit;    // typed into the unit value
    QString count;   // typed into the count
};
// The exact prompt expected when a save meets a voucher number that is already stored, whether the
// number was typed or taken meanwhile.
const QString Ask_Duplicate = QStringLiteral("كد فاكتور تكراري است آيا كد جديد وارد مي نمائيد؟");
} // namespace

// Each slot starts from the state init() restores, against the one database opened in initTestCase
// and closed in cleanupTestCase.
class TestCoins : public QObject, DbFixture
{
    Q_OBJECT

    int count(const QString &sql) { return scalar(sql).toInt(); }
    // Counts every stored header whatever its number, so a refused save can be shown to have added
    // nothing.
    int headers() { return count(QStringLiteral("SELECT count(*) FROM e_dorvik.sp_pol")); }
    // Counts every stored line across all vouchers, not just one.
    int lines() { return count(QStringLiteral("SELECT count(*) FROM e_dorvik.sp_pol_dtl")); }
    QStringList storedLines(long code)
    {
        // Each line as kind:price x count, in key order. The cast to bigint drops any fraction, so
        // 1000 shows as "1:1000x10" rather than with decimals.
        return column(QStringLiteral("SELECT code_sth || ':' || price::bigint || 'x' || num FROM e_dorvik.sp_pol_dtl "
                                     "WHERE code_sp = %1 ORDER BY id_kk").arg(code));
    }
    QStringList lineKeys(long code)
    {
        // The keys in order; comparing them before and after a save tells rows updated in place
        // from rows deleted and inserted anew.
        return column(QStringLiteral("SELECT id_kk FROM e_dorvik.sp_pol_dtl WHERE code_sp = %1 ORDER BY id_kk").arg(code));
    }

    static std::unique_ptr<frm_S_Pol> open(long code, bool entry = true)
    {
        // The window reads these two globals when it is built, so they are set before
        // construction. A code of 0 asks for a new voucher; entry true gives a stored noe_sp of 1,
        // false gives 0.
        Sel_Code_SP = code;
        Sel_Noe_SP = entry;
        return std::make_unique<frm_S_Pol>();
    }
    // Box 0 holds the voucher number and box 1 the description stored as babat.
    static QLineEdit *txt(QWidget *f, int i) { return Array_As<QLineEdit>(f, QStringLiteral("TxT"), i); }
    // Whether cmdSave can be pressed is how the tests tell edit mode from view mode.
    static bool enabled(QWidget *f, const char *button) { return Ctl_Can_Press(Form_Control(f, QLatin1String(button))); }
    static QStringList gridTexts(frm_S_Pol &f)
    {
        QStringList out;
        // Six cells per row: row number, kind code, kind name, grouped unit, count and grouped
        // sum, as in "1|1|…|1,000|25|25,000". A row without an item gives empty cells, so blank
        // rows still compare.
        for (int r = 0; r < f.Grid()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 6; ++c)
                cells << (f.Grid()->item(r, c) ? f.Grid()->item(r, c)->text() : QString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // One line typed into the dialog and saved there.
    static void typeLine(frm_S_Pol_Dtl *d, const Typed_Line &l)
    {
        // The kind is set by id, while count and unit are typed key by key with focus moved first,
        // so the dialog reacts as it would to a user and recomputes the sum.
        d->Kind()->set_z_ID(l.kind);
        d->Count()->setFocus();
        QTest::keyClicks(d->Count(), l.count);
        d->Unit()->TxT()->setFocus();
        QTest::keyClicks(d->Unit()->TxT(), l.unit);
        // A good line joins the grid and empties the dialog for the next; a bad one only prompts,
        // as lineDialogRefusesBadLines checks.
        d->cmdSave_Click();
    }
    // The dialog opened with the new-line button, `drive` run in it, then closed.
    void withLineDialog(frm_S_Pol &f, const std::function<void(frm_S_Pol_Dtl *)> &drive, bool edit = false)
    {
        // The line dialog is modal, so cmdSNew_Click or cmdSEdit_Click returns only once it
        // closes. The otherWindow hook is called with the shown dialog, runs drive inside it, then
        // exits it. A failed QVERIFY inside the lambda leaves only the lambda, so ran stays false
        // and the check after the call fails.
        bool ran = false;
        otherWindow = [&](QDialog *d) {
            auto *dlg = qobject_cast<frm_S_Pol_Dtl *>(d);
            QVERIFY(dlg);
            QVERIFY(f.Line_Dialog_Open());
            drive(dlg);
            ran = true;
            dlg->cmdExit_Click();
        };
        if (edit)
            f.cmdSEdit_Click();
        else
            f.cmdSNew_Click();
        // Cleared so that a later dialog is not handed to a lambda whose captured locals are gone.
        otherWindow = nullptr;
        QVERIFY(ran);
        QVERIFY(!f.Line_Dialog_Open());
    }
    void addLines(frm_S_Pol &f, const QList<Typed_Line> &typed)
    {
        // All the lines are typed in a single opening of the dialog.
        withLineDialog(f, [&](frm_S_Pol_Dtl *d) {
            for (const Typed_Line &l : typed)
                typeLine(d, l);
        });
    }
    // A stored voucher of three lines written on the test's own connection.
    void storeThreeLines(long code)
    {
        // The header columns run code, date, collector (NULL), description, id_u 7, id_sh 100, bgn
        // 2, noe_sp 1; bgn 2 is the archived state that saveKeepsStoredLinesInOrder expects a save
        // to turn to 1. The lines total 10000 + 10000 + 10000 = 30000.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.sp_pol VALUES (%1, '1402/01/10', NULL, 'سه رديف', 7, 100, 2, 1);"
                                        "INSERT INTO e_dorvik.sp_pol_dtl (code_sp, code_sth, price, num) VALUES "
                                        "(%1, 1, 1000, 10), (%1, 2, 5000, 2), (%1, 3, 10000, 1)")
                             .arg(code)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Message boxes answer 6 unless a test sets otherwise; init restores that value before
        // each slot.
        QVERIFY(startDb({.answer = 6, .userLog = true, .upgrade = true}));
        // Kinds 1 to 4 and collectors 4 (bgn 1) and 5 (bgn 2) stay for the whole run, because init
        // deletes only kinds above 4. Collector 5's archived state is what
        // saveRefusesIncompleteVouchers refuses.
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.sp_sharh VALUES (1, 'اسكناس هزار ريالي'), (2, 'اسكناس پنج هزار ريالي'), "
            "(3, 'اسكناس ده هزار ريالي'), (4, 'سكه پانصد ريالي');"
            "INSERT INTO e_dorvik.s_tahsildar (code_st, name_st, bgn) VALUES (4, 'حسين كريمي', 1), (5, 'علي رضايي', 2)")));
    }
    // The globals reset here feed the stored header: Code_U_Active becomes id_u 7, ID_SH becomes
    // id_sh 100, and Date_Today becomes the voucher date.
    void init()
    {
        clearRecords();
        msgs.answers.clear();
        msgs.answer = 6;
        otherWindow = nullptr;
        Show_List_Opener = nullptr;
        ID_SH = 100;
        Code_U_Active = 7;
        Date_Today = QStringLiteral("1402/05/07");
        IS_Save_Data = false;
        // Removes every voucher, and any kind a test added, such as 9 in
        // refusedLineLeavesNoHeader.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.sp_pol; DELETE FROM e_dorvik.sp_sharh WHERE code_sth > 4")));
    }
    void cleanupTestCase() { finishDb(); }

    void registeredUnderTheirNames()
    {
        Register_Coin_Forms();
        for (const char *name : {"frm_S_Pol", "frm_S_Pol_Dtl"})
            QVERIFY2(Form_Registered(QLatin1String(name)), name);
        Sel_Noe_SP = false;
        Sel_Code_SP = 0;
        std::unique_ptr<QWidget> w(Create_Registered_Form(QStringLiteral("frm_S_Pol"), nullptr));
        QCOMPARE(w->windowTitle(), QStringLiteral("ثبت خروج مسكوكات"));
    }

    // The first voucher end to end: proposal, lines, total, save, reopening,
    // the next proposal for both kinds.
    void firstVoucherIsStoredAndReopened()
    {
        // Opened for a new voucher, it is ready for one: its number
        // proposed, the inputs open, no second New needed.
        auto f = open(0, true);
        // A new voucher holds no code until it is saved; with the table empty the proposed number
        // is 1.
        QCOMPARE(f->windowTitle(), QStringLiteral("ثبت ورود مسكوكات"));
        QCOMPARE(f->Held_Code(), 0L);
        QCOMPARE(txt(f.get(), 0)->text(), QStringLiteral("1"));
        QVERIFY(txt(f.get(), 0)->isEnabled() && !txt(f.get(), 0)->isReadOnly());
        QVERIFY(enabled(f.get(), "cmdSave"));
        QVERIFY(enabled(f.get(), "cmdSNew"));
        QVERIFY(f->Grid()->isEnabled());

        // Pressing New again proposes 1 again, since nothing was stored in between.
        f->cmdNew_Click();
        QCOMPARE(txt(f.get(), 0)->text(), QStringLiteral("1"));
        QVERIFY(enabled(f.get(), "cmdSave"));
        QVERIFY(f->Grid()->isEnabled());

        withLineDialog(*f, [&](frm_S_Pol_Dtl *d) {
            d->Kind()->set_z_ID(1);
            QCOMPARE(d->Kind()->Text(), QStringLiteral("اسكناس هزار ريالي"));
            d->Count()->setFocus();
            QTest::keyClicks(d->Count(), QStringLiteral("25"));
            d->Unit()->TxT()->setFocus();
            QTest::keyClicks(d->Unit()->TxT(), QStringLiteral("1000"));
            // The sum and the words follow the keys.
            QCOMPARE(d->Sum()->Price(), 25000.0);
            QVERIFY(!d->Words()->text().isEmpty());
            // The words box matches the unit box's Horof() text, not the sum's.
            QCOMPARE(d->Words()->text(), d->Unit()->Horof());
            d->cmdSave_Click();
            // Empty again, in add mode, for the next line.
            QCOMPARE(d->Count()->text(), QString());
            QCOMPARE(d->Kind()->z_ID(), 0);
            QCOMPARE(d->Words()->text(), QString());
            // After a save the dialog is back in add mode, even if it had been editing a line.
            QVERIFY(!d->Is_Edit);
            typeLine(d, {2, QStringLiteral("5000"), QStringLiteral("4")});
        });
        // Two lines, 25 × 1000 = 25000 and 4 × 5000 = 20000.
        QCOMPARE(gridTexts(*f), (QStringList{QStringLiteral("1|1|اسكناس هزار ريالي|1,000|25|25,000"),
                                             QStringLiteral("2|2|اسكناس پنج هزار ريالي|5,000|4|20,000")}));
        // The grouped "1,000" counts as one thousand.
        QCOMPARE(f->Total()->Price(), 45000.0);
        // The total is read back from the grouped text; 25000 + 20000 = 45000.
        QCOMPARE(f->Total()->Text(), QStringLiteral("45,000"));

        txt(f.get(), 1)->setText(QStringLiteral("واريز صندوق مسجد"));
        // A complete voucher saves with no prompt and no error window; the window then holds code
        // 1, switches to view mode and reloads the voucher.
        f->cmdSave_Click();
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(errorWindows, 0);
        QVERIFY(IS_Save_Data);
        QCOMPARE(f->Held_Code(), 1L);
        QVERIFY(!enabled(f.get(), "cmdSave"));   // back in view mode, the voucher shown
        QVERIFY(enabled(f.get(), "cmdNew"));
        // Rows are numbered from 1, so Rows() is one more than the line count: two lines give 3.
        QCOMPARE(f->Rows(), 3);
        // Collector unticked stores NULL; id_u 7, id_sh 100 and the date come from init's globals;
        // bgn 1; noe_sp 1 for the entry kind.
        QCOMPARE(scalar(QStringLiteral("SELECT code_sp || ' ' || date_sp || ' ' || (code_st IS NULL) || ' ' || babat || ' ' "
                                       "|| id_u || ' ' || id_sh || ' ' || bgn || ' ' || noe_sp FROM e_dorvik.sp_pol"))
                     .toString(),
                 QStringLiteral("1 1402/05/07 true واريز صندوق مسجد 7 100 1 1"));
        QCOMPARE(storedLines(1), (QStringList{QStringLiteral("1:1000x25"), QStringLiteral("2:5000x4")}));

        auto again = open(1, true);
        // Opened by code, a stored voucher starts in edit mode, unlike the window just saved.
        QVERIFY(enabled(again.get(), "cmdSave"));   // a stored voucher opens for editing
        QCOMPARE(txt(again.get(), 0)->text(), QStringLiteral("1"));
        QCOMPARE(txt(again.get(), 1)->text(), QStringLiteral("واريز صندوق مسجد"));
        QCOMPARE(again->Date_Box()->Text(), QStringLiteral("1402/05/07"));
        QCOMPARE(gridTexts(*again), gridTexts(*f));
        QCOMPARE(again->Total()->Price(), 45000.0);
        QVERIFY(!again->Collector_Box()->isChecked());

        // One entry voucher stored makes the next proposal 2 for both kinds, so numbering does not
        // depend on the kind.
        for (bool entry : {true, false}) {
            auto next = open(0, entry);
            next->cmdNew_Click();
            QCOMPARE(txt(next.get(), 0)->text(), QStringLiteral("2"));
        }
    }

    void saveRefusesIncompleteVouchers()
    {
        auto f = open(0);
        f->cmdNew_Click();
        // No lines: nothing at all.
        f->cmdSave_Click();
        // A voucher with no lines is refused without any prompt.
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(headers(), 0);

        addLines(*f, {{1, QStringLiteral("1000"), QStringLiteral("3")}});
        // The collector ticked without a collector, then an archived one.
        f->Collector_Box()->setChecked(true);
        // Ticking the box shows the collector input.
        QVERIFY(!f->Collector()->isHidden());
        // Code 0 is no collector at all; 5 is the archived collector seeded in initTestCase. Both
        // give the same refusal, found among the prompt's sentences.
        for (double code : {0.0, 5.0}) {
            msgs.clear();
            f->Collector()->set_z_ID(code);
            f->cmdSave_Click();
            QCOMPARE(Msg_Sentences(msgs.prompts), QStringList{Msg_Input_Empty});
            QCOMPARE(headers(), 0);
            QVERIFY(enabled(f.get(), "cmdSave"));
        }
        // A number of 0.
        msgs.clear();
        f->Collector_Box()->setChecked(false);
        // A number of 0 is refused with the prompt below.
        txt(f.get(), 0)->setText(QStringLiteral("0"));
        f->cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList{Msg_Input_Below});
        QCOMPARE(headers(), 0);
    }

    void collectorIsStoredAndShown()
    {
        // The exit kind, so noe_sp is stored as 0.
        auto f = open(0, false);
        f->cmdNew_Click();
        addLines(*f, {{4, QStringLiteral("500"), QStringLiteral("40")}});
        f->Collector_Box()->setChecked(true);
        // The list opener's answer is the collector picked.
        Show_List_Opener = [](QWidget *, long, bool, bool, const QString &) { return QVariant(4LL); };
        // Open_Picker takes the code the stubbed list opener returns and looks up its name.
        f->Collector()->Open_Picker();
        QCOMPARE(f->Collector()->Text(), QStringLiteral("حسين كريمي"));
        f->cmdSave_Click();
        QCOMPARE(scalar(QStringLiteral("SELECT code_st || ' ' || noe_sp FROM e_dorvik.sp_pol")).toString(), QStringLiteral("4 0"));

        // Reopening restores the tick, shows the input and fills both id and name.
        auto again = open(1, false);
        QVERIFY(again->Collector_Box()->isChecked());
        QVERIFY(!again->Collector()->isHidden());
        QCOMPARE(again->Collector()->z_ID(), 4.0);
        QCOMPARE(again->Collector()->Text(), QStringLiteral("حسين كريمي"));
    }

    // The pickers: the collectors' list in pick mode, without its save
    // button or a filter; the kind comes from the code-table picker over
    // SP_Sharh.
    void pickersHandTheirCodeBack()
    {
        auto f = open(0);
        f->cmdNew_Click();
        f->Collector_Box()->setChecked(true);
        QString asked;
        // The stub records how the list is asked for; the booleans print as 1 and 0, giving "3 1 0
        // []" for list 3, pick mode, no save, no filter.
        Show_List_Opener = [&](QWidget *, long kind, bool pick, bool save, const QString &filter) {
            asked = QStringLiteral("%1 %2 %3 [%4]").arg(kind).arg(pick).arg(save).arg(filter);
            return QVariant(4LL);
        };
        f->Collector()->Open_Picker();
        QCOMPARE(asked, QStringLiteral("3 1 0 []"));
        QCOMPARE(f->Collector()->z_ID(), 4.0);
        QCOMPARE(f->Collector()->Text(), QStringLiteral("حسين كريمي"));

        Code_Table_Request request;
        // The stub records the request and writes kind 3 back as the picked code.
        Set_Code_Table_Picker([&](QWidget *, const Code_Table_Request &r, long *code) {
            request = r;
            *code = 3;
            return true;
        });
        // The dialog is built directly here, not shown modally, so no otherWindow hook is needed.
        frm_S_Pol_Dtl d(f.get());
        d.Kind()->Open_Picker();
        // Reset so that later kind pickers do not call this stub with its captured locals gone.
        Set_Code_Table_Picker({});
        // All three request fields are checked in one comparison.
        QCOMPARE(request.Name_Fild + request.Name_ID + request.Name_Name, QStringLiteral("SP_SharhCode_STHName_STH"));
        QCOMPARE(d.Kind()->z_ID(), 3);
        QCOMPARE(d.Kind()->Text(), QStringLiteral("اسكناس ده هزار ريالي"));
    }

    // Enter moves through the header as the user types it; Enter on the
    // grid changes the current line, only while editing.
    void keysMoveThroughTheVoucher()
    {
        storeThreeLines(5);
        auto f = open(0);
        // Focus checks need the window shown and active.
        QVERIFY(QTest::qWaitForWindowActive((f->show(), f.get())));
        int dialogs = 0;
        // Every dialog opened is counted and rejected at once, so none can block the test.
        otherWindow = [&](QDialog *d) { ++dialogs; d->reject(); };
        // With no lines, Cancel asks nothing.
        f->cmdCancel_Click();   // from the new voucher it opened with to view mode
        f->Grid()->setFocus();
        QTest::keyClick(f->Grid(), Qt::Key_Return);   // view mode: nothing
        QCOMPARE(dialogs, 0);

        f->cmdNew_Click();
        // New puts focus on the number box, and Return moves it into the date box.
        QCOMPARE(QApplication::focusWidget(), txt(f.get(), 0));
        QTest::keyClick(txt(f.get(), 0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->window(), f.get());
        QVERIFY(f->Date_Box()->isAncestorOf(QApplication::focusWidget()));
        f->Collector_Box()->setFocus();
        QTest::keyClick(f->Collector_Box(), Qt::Key_Return);
        // With the collector unticked, Return skips the collector and goes to the new-line button.
        QCOMPARE(QApplication::focusWidget(), Form_Control(f.get(), QStringLiteral("cmdSNew")));
        f->Collector_Box()->setChecked(true);
        f->Collector_Box()->setFocus();
        QTest::keyClick(f->Collector_Box(), Qt::Key_Return);
        QVERIFY(f->Collector()->isAncestorOf(QApplication::focusWidget()));
        // Typing 4 and Return looks the collector up by code, then moves on to the new-line
        // button.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f->Collector()->Text(), QStringLiteral("حسين كريمي"));
        QCOMPARE(QApplication::focusWidget(), Form_Control(f.get(), QStringLiteral("cmdSNew")));

        auto g = open(5);
        QVERIFY(QTest::qWaitForWindowActive((g->show(), g.get())));
        bool edit = false;
        otherWindow = [&](QDialog *d) {
            ++dialogs;
            edit = qobject_cast<frm_S_Pol_Dtl *>(d)->Is_Edit;
            d->reject();
        };
        g->Set_Current_Row(2);
        g->Grid()->setFocus();
        QTest::keyClick(g->Grid(), Qt::Key_Return);
        otherWindow = nullptr;
        QCOMPARE(dialogs, 1);
        QVERIFY(edit);
    }

    // The dialog's checks leave the grid as it was.
    void lineDialogRefusesBadLines_data()
    {
        // Each row types kind 2 with the given unit and count and expects one prompt. Both an
        // empty unit and a unit of 0 count as below range.
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("message");
        QTest::newRow("no count") << QString() << QStringLiteral("1000") << Msg_Input_Empty;
        QTest::newRow("unit of 0") << QStringLiteral("5") << QStringLiteral("0") << Msg_Input_Below;
        QTest::newRow("no unit") << QStringLiteral("5") << QString() << Msg_Input_Below;
        QTest::newRow("count beyond its column") << QStringLiteral("40000") << QStringLiteral("1000")
                                                 << QStringLiteral("مقدار ورودي شما بيشتر از حد مجاز است");
    }
    void lineDialogRefusesBadLines()
    {
        QFETCH(QString, count);
        QFETCH(QString, unit);
        QFETCH(QString, message);
        auto f = open(0);
        f->cmdNew_Click();
        // One good line of 1000 × 2 gives a total of 2000 that a refused line must not change.
        addLines(*f, {{1, QStringLiteral("1000"), QStringLiteral("2")}});
        const QStringList before = gridTexts(*f);
        msgs.clear();
        withLineDialog(*f, [&](frm_S_Pol_Dtl *d) { typeLine(d, {2, unit, count}); });
        QCOMPARE(Msg_Sentences(msgs.prompts), QStringList{message});
        QCOMPARE(gridTexts(*f), before);
        QCOMPARE(f->Total()->Price(), 2000.0);
    }

    void countOfZeroIsALineOfNothing()
    {
        auto f = open(0);
        f->cmdNew_Click();
        // A count of 0 is accepted as a line; its sum, and so the total, is 0.
        addLines(*f, {{1, QStringLiteral("1000"), QStringLiteral("0")}});
        QCOMPARE(f->Rows(), 2);
        QCOMPARE(f->Line(1).count, 0);
        QCOMPARE(f->Total()->Price(), 0.0);
    }

    // Three stored lines, the first changed, the last removed: two rows
    // keep their keys, the third goes.
    void saveKeepsStoredLinesInOrder()
    {
        storeThreeLines(5);
        const QStringList keys = lineKeys(5);
        auto f = open(5);
        // Three stored lines make four rows, with a total of 30000.
        QCOMPARE(f->Rows(), 4);
        QCOMPARE(f->Total()->Price(), 30000.0);
        f->Set_Current_Row(1);
        withLineDialog(*f, [&](frm_S_Pol_Dtl *d) {
            // Filled from the current row, in change mode.
            QVERIFY(d->Is_Edit);
            QCOMPARE(d->Kind()->z_ID(), 1);
            QCOMPARE(d->Count()->text(), QStringLiteral("10"));
            QCOMPARE(d->Unit()->Price(), 1000.0);
            QCOMPARE(d->Sum()->Price(), 10000.0);
            // Selecting all first makes the typed 12 replace the 10.
            d->Count()->selectAll();
            d->Count()->setFocus();
            QTest::keyClicks(d->Count(), QStringLiteral("12"));
            d->cmdSave_Click();
            QVERIFY(!d->Is_Edit);
        }, true);
        QCOMPARE(f->Rows(), 4);
        QCOMPARE(f->Line(1).count, 12);
        f->Set_Current_Row(3);
        f->cmdSDelete_Click();
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("آيا مايل به حذف اسكناس ده هزار ريالي هستيد")});
        QCOMPARE(f->Total()->Price(), 22000.0);
        // Nothing stored changes before the save.
        QCOMPARE(storedLines(5).size(), 3);

        f->cmdSave_Click();
        QCOMPARE(errorWindows, 0);
        QCOMPARE(storedLines(5), (QStringList{QStringLiteral("1:1000x12"), QStringLiteral("2:5000x2")}));
        // The first two rows keep their original keys, so changed lines are updated in place, and
        // the removed line's row is deleted.
        QCOMPARE(lineKeys(5), keys.mid(0, 2));
        // An archived voucher saved is current again.
        QCOMPARE(scalar(QStringLiteral("SELECT bgn FROM e_dorvik.sp_pol WHERE code_sp = 5")).toInt(), 1);
    }

    void removedMiddleLineLeavesAGapUntilSaved()
    {
        storeThreeLines(6);
        auto f = open(6);
        f->Set_Current_Row(2);
        f->cmdSDelete_Click();
        QCOMPARE(f->Row_Number(1), QStringLiteral("1"));
        QCOMPARE(f->Row_Number(2), QStringLiteral("3"));
        addLines(*f, {{4, QStringLiteral("500"), QStringLiteral("2")}});
        QCOMPARE(f->Row_Number(3), QStringLiteral("3"));
        f->cmdSave_Click();
        QCOMPARE(storedLines(6), (QStringList{QStringLiteral("1:1000x10"), QStringLiteral("3:10000x1"),
                                              QStringLiteral("4:500x2")}));
        for (int row = 1; row <= 3; ++row)
            QCOMPARE(f->Row_Number(row), QString::number(row));
    }

    void renumberingMovesTheLines()
    {
        storeThreeLines(5);
        const QStringList keys = lineKeys(5);
        auto f = open(5);
        // A stored voucher renumbered from 5 to 9: the header moves, and its lines move under 9
        // with their keys unchanged.
        txt(f.get(), 0)->setText(QStringLiteral("9"));
        f->cmdSave_Click();
        QCOMPARE(errorWindows, 0);
        QCOMPARE(column(QStringLiteral("SELECT code_sp FROM e_dorvik.sp_pol")), QStringList{QStringLiteral("9")});
        QCOMPARE(lineKeys(9), keys);
        QCOMPARE(f->Held_Code(), 9L);
    }

    // A number in use: the question, Yes proposes the next free number and
    // nothing is stored until Save is pressed again.
    void duplicateNumberAsksForANewOne()
    {
        // With voucher 1 stored, the proposal is 2; typing 1 then forces the duplicate question.
        storeThreeLines(1);
        auto f = open(0);
        f->cmdNew_Click();
        QCOMPARE(txt(f.get(), 0)->text(), QStringLiteral("2"));
        txt(f.get(), 0)->setText(QStringLiteral("1"));
        addLines(*f, {{2, QStringLiteral("5000"), QStringLiteral("7")}});
        f->cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList{Ask_Duplicate});
        QCOMPARE(msgs.types, QList<long>{2});
        QCOMPARE(msgs.titles, QStringList{QStringLiteral("كد تكراري")});
        QCOMPARE(errorWindows, 0);
        // Answered 6, the question puts the next free number, 2, into the box and stores nothing.
        // The counts are still voucher 1's single header and three lines.
        QCOMPARE(txt(f.get(), 0)->text(), QStringLiteral("2"));
        QCOMPARE(headers(), 1);
        QCOMPARE(lines(), 3);
        QCOMPARE(f->Held_Code(), 0L);
        QVERIFY(enabled(f.get(), "cmdSave"));   // still editing

        f->cmdSave_Click();
        QCOMPARE(storedLines(2), QStringList{QStringLiteral("2:5000x7")});
        QCOMPARE(storedLines(1).size(), 3);

        // Renumbering onto a number in use asks too; No leaves everything.
        msgs.clear();
        // Answer 7 refuses a new number: the typed 1 stays, and voucher 2 keeps its line.
        msgs.answer = 7;
        auto g = open(2);
        txt(g.get(), 0)->setText(QStringLiteral("1"));
        g->cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList{Ask_Duplicate});
        QCOMPARE(txt(g.get(), 0)->text(), QStringLiteral("1"));
        QCOMPARE(storedLines(2), QStringList{QStringLiteral("2:5000x7")});
    }

    // Another workstation holds the kind of coin a new line names while the
    // save, holding the voucher, waits for it, then reaches for the voucher:
    // the server undoes the save to break the deadlock. The save runs once
    // more and goes through; undone again, the user is told that nothing was
    // saved, and nothing is.
    void deadlock_data() { Deadlock_Rounds_Data(); }
    void deadlock()
    {
        // Rounds is how many deadlocks the helper makes while the save waits, and stored says
        // whether the save should end up written. In both cases no error window appears.
        QFETCH(int, rounds);
        QFETCH(bool, stored);
        storeThreeLines(5);
        auto f = open(5);
        addLines(*f, {{4, QStringLiteral("500"), QStringLiteral("3")}});
        // The row lock on kind 4 is taken before the save, so the save holds the voucher while
        // waiting on the kind; the table lock then closes the circle.
        const int made = Deadlocks_When_Waiting(
            *db, Con_H, QStringLiteral("SELECT 1 FROM e_dorvik.sp_sharh WHERE code_sth = 4 FOR UPDATE"),
            QStringLiteral("LOCK TABLE e_dorvik.sp_pol IN EXCLUSIVE MODE"), rounds, [&] { f->cmdSave_Click(); });
        QCOMPARE(made, rounds);
        QCOMPARE(errorWindows, 0);
        QCOMPARE(msgs.prompts, stored ? QStringList() : QStringList{Msg_Save_Undone});
        QCOMPARE(storedLines(5).size(), stored ? 4 : 3);
        // When stored, the added 500 × 3 line is the fourth in key order.
        QCOMPARE(storedLines(5).value(3), stored ? QStringLiteral("4:500x3") : QString());
        QCOMPARE(IS_Save_Data, stored);
    }

    // Another workstation takes the proposed number first.
    void twoWorkstationsOneNumber()
    {
        // Number 1 is proposed when New is pressed, then voucher 1 is stored behind the window's
        // back.
        auto f = open(0);
        f->cmdNew_Click();
        addLines(*f, {{1, QStringLiteral("1000"), QStringLiteral("1")}});
        storeThreeLines(1);
        // Answered 7, the save stops: the other voucher's three lines stay, and the window remains
        // in edit mode.
        msgs.answer = 7;
        f->cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList{Ask_Duplicate});
        QCOMPARE(storedLines(1).size(), 3);
        QCOMPARE(headers(), 1);
        QVERIFY(enabled(f.get(), "cmdSave"));
    }

    // Header and lines go together: a line the database refuses takes the
    // header back with it.
    void refusedLineLeavesNoHeader()
    {
        // Kind 9 exists while the line is typed, then is deleted before the save. The second line
        // is refused, and the header written in the same transaction is rolled back with it.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.sp_sharh VALUES (9, 'سكه يادبود')")));
        auto f = open(0);
        f->cmdNew_Click();
        addLines(*f, {{1, QStringLiteral("1000"), QStringLiteral("1")}, {9, QStringLiteral("2000"), QStringLiteral("1")}});
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.sp_sharh WHERE code_sth = 9")));
        f->cmdSave_Click();
        QCOMPARE(errorWindows, 1);
        QCOMPARE(headers(), 0);
        QCOMPARE(lines(), 0);
        // After the failure the window still holds no code and keeps both lines for another
        // attempt.
        QCOMPARE(f->Held_Code(), 0L);
        QVERIFY(enabled(f.get(), "cmdSave"));
        QCOMPARE(f->Rows(), 3);
    }

    void lineWithoutKindIsRefused()
    {
        auto f = open(0);
        f->cmdNew_Click();
        // The dialog accepts a line with no kind; the save is the step that refuses it.
        addLines(*f, {{1, QStringLiteral("1000"), QStringLiteral("1")}, {0, QStringLiteral("2000"), QStringLiteral("3")}});
        QCOMPARE(f->Rows(), 3);
        f->cmdSave_Click();
        QCOMPARE(msgs.prompts, QStringList{Msg_Input_Choose});
        QCOMPARE(f->Current_Row(), 2);
        QCOMPARE(headers(), 0);
        QVERIFY(enabled(f.get(), "cmdSave"));
    }

    void cancelAsksOnlyForNewVouchersWithLines()
    {
        auto f = open(0);
        f->cmdNew_Click();
        addLines(*f, {{1, QStringLiteral("1000"), QStringLiteral("1")}});
        // Answer 2 to the discard question keeps the lines and stays in edit mode. Answer 6 then
        // clears the grid, the total and edit mode.
        msgs.answer = 2;
        f->cmdCancel_Click();
        QCOMPARE(msgs.prompts, QStringList{QStringLiteral("بدون ذخيره خارج مي شويد")});
        QCOMPARE(f->Rows(), 2);
        QVERIFY(enabled(f.get(), "cmdSave"));
        msgs.answer = 6;
        f->cmdCancel_Click();
        QCOMPARE(f->Rows(), 1);
        QVERIFY(!enabled(f.get(), "cmdSave"));
        QCOMPARE(f->Total()->Price(), 0.0);

        storeThreeLines(3);
        msgs.clear();
        auto g = open(3);
        // A stored voucher cancels without a question. The window drops its code and grid, and the
        // stored lines stay.
        g->cmdCancel_Click();
        QVERIFY(msgs.prompts.isEmpty());
        QCOMPARE(g->Held_Code(), 0L);
        QCOMPARE(g->Rows(), 1);
        QCOMPARE(storedLines(3).size(), 3);
    }
};

// QTEST_MAIN creates the application and runs the slots in order. The moc include is required
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCoins)
#include "tst_coins.moc"
