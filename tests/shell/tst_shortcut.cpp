// The shortcut bar: filling the eighteen buttons from User_SC, the digit
// keys, the right-click menu under the shortcut right, the editor that
// saves a button, deleting a button, and the dispatcher behind them.
#include "support/mainwindowfixture.h"
#include "shell/frmusersc.h"
#include "shell/shortcut.h"
#include "ui/frmload.h"
#include "ui/numformat.h"
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQuery>

// Qt Test runs each private slot as a test, with init before and cleanup after each one; fx is set
// up once for the whole class in initTestCase and shared by every test.
class TestShortcut : public QObject
{
    Q_OBJECT
    Main_Window_Fixture fx;
    // The ID of the user that init logs in; stored and storedRows filter on it, and fill refreshes
    // it after switching users.
    long user = 0;

    // Adds a User_SC row (Noe_Pr, ID_U, Index_Sc, key, caption, tooltip).
    bool addRow(long idU, int edition, int index, const QString &key, const QString &caption,
                const QString &tip = QString())
    {
        // Returns false when the insert fails, so every caller wraps it in QVERIFY and a failed
        // setup stops the test.
        QSqlQuery q(fx.db->admin());
        q.prepare(QStringLiteral("INSERT INTO e_sumtara.User_SC (ID_U, Index_Sc, Caption, ToolTip, Name_Form, Noe_Pr) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"));
        // Binding is positional, so this list follows the column order, not the parameter order:
        // key lands in Name_Form and edition in Noe_Pr.
        for (const QVariant &v : QVariantList{qlonglong(idU), index, caption, tip, key, edition})
            q.addBindValue(v);
        return q.exec();
    }
    QString stored(int index, const QString &column)
    {
        // Reads one column of this user's edition-1 row at the given slot; the column name is
        // spliced into the SQL text, so callers pass literal column names only.
        return fx.db
            ->scalar(QStringLiteral("SELECT %1 FROM e_sumtara.User_SC WHERE ID_U = %2 AND Noe_Pr = 1 AND Index_Sc = %3")
                         .arg(column)
                         .arg(user)
                         .arg(index))
            .toString();
    }
    // Counts every row of the user, whatever the edition or slot, so a second save that inserted
    // instead of updating would show up as 2.
    int storedRows() { return Row_Count(*fx.db, QStringLiteral("User_SC"), QStringLiteral("ID_U = ") + QString::number(user)); }
    static QStringList texts(const MDIMainForm &w)
    {
        QStringList out;
        // Collects the captions of all SC_Count buttons in index order, with blank buttons giving
        // empty strings.
        for (int i = 0; i < SC_Count; ++i)
            out << w.Cmd_SC(i)->text();
        return out;
    }
    static void rightClick(MDIMainForm &w, int index)
    {
        // Press and release are sent separately with the right button; whether a menu appears
        // depends on Right_SC and IS_Super, as rightClickNeedsTheRight checks.
        QTest::mousePress(w.Cmd_SC(index), Qt::RightButton);
        QTest::mouseRelease(w.Cmd_SC(index), Qt::RightButton);
    }
    // The shortcut context menu lives on the form returned by Load_frmLoad, not on the main
    // window.
    static QMenu *menu() { return Load_frmLoad()->CMD_SC_MNU; }

private Q_SLOTS:
    void initTestCase() { QVERIFY(fx.setUp()); }
    void cleanupTestCase() { fx.tearDown(); }
    void init()
    {
        // Clears the fixture's records, empties User_SC for all users and logs in again with right
        // 2; a zero user ID fails the test here.
        fx.resetCase();
        QVERIFY(fx.db->exec(QStringLiteral("DELETE FROM e_sumtara.User_SC")));
        user = fx.loginAs({2}, QStringLiteral("000010    "));
        QVERIFY(user);
    }
    // Hides the menu so a menu left visible by one test cannot satisfy an isVisible check in the
    // next.
    void cleanup() { menu()->hide(); }

    // Rows as "edition,index,key" of this user (edition 1 unless given), or
    // "other,index,key" of another user; the captions are "c<index>".
    void fill_data()
    {
        // Each row string is split on commas; "1,7," splits into three parts with an empty key.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("filled");
        QTest::newRow("no rows") << QStringList{} << QList<int>{};
        QTest::newRow("first, middle, last")
            << QStringList{QStringLiteral("1,0,Frm_S_Takhlie"), QStringLiteral("1,3,zn_S_Dorvik"),
                           QStringLiteral("1,17,frmSQL")}
            << QList<int>{0, 3, 17};
        QTest::newRow("other users and editions")
            << QStringList{QStringLiteral("other,1,Frm_S_Takhlie"), QStringLiteral("2,2,Frm_S_Takhlie"),
                           QStringLiteral("1,8,Frm_S_Takhlie")}
            << QList<int>{8};
        // A row at slot -1 is ignored and does not stop slot 4 from being filled.
        QTest::newRow("negative slot blocks nothing")
            << QStringList{QStringLiteral("1,-1,Frm_S_Takhlie"), QStringLiteral("1,4,Frm_S_Takhlie")}
            << QList<int>{4};
        QTest::newRow("slot above 17") << QStringList{QStringLiteral("1,20,Frm_S_Takhlie"), QStringLiteral("1,2,frmSQL")}
                                       << QList<int>{2};
        // NoSuchForm and the empty key leave their buttons blank, while Frm_S_Dorvik still fills
        // slot 6 even though the dispatcher opens nothing for it.
        QTest::newRow("unknown key, catalogue key without action")
            << QStringList{QStringLiteral("1,5,NoSuchForm"), QStringLiteral("1,6,Frm_S_Dorvik"), QStringLiteral("1,7,")}
            << QList<int>{6};
    }
    void fill()
    {
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, filled);
        // A second login creates the owner of the "other" rows; logging back in and reading
        // ID_U_Active keeps user equal to the account that is active when the window is built.
        const long other = fx.loginAs({});
        QVERIFY(fx.loginAs({2}, QStringLiteral("000010    ")) == (user = ID_U_Active));
        for (const QString &r : rows) {
            const QStringList p = r.split(QLatin1Char(','));
            const bool otherUser = p[0] == QLatin1String("other");
            // Rows of the other user get edition 1 so that only the owner differs; captions are
            // "c<index>" and tooltips "t<index>".
            QVERIFY(addRow(otherUser ? other : user, otherUser ? 1 : p[0].toInt(), p[1].toInt(), p[2],
                           QStringLiteral("c") + p[1], QStringLiteral("t") + p[1]));
        }
        auto w = fx.newWindow();
        QStringList expected;
        // A filled button shows "caption-index", so the row "1,3,zn_S_Dorvik" gives "c3-3"; blank
        // buttons must have empty text.
        for (int i = 0; i < SC_Count; ++i)
            expected << (filled.contains(i) ? QStringLiteral("c%1-%1").arg(i) : QString());
        QCOMPARE(texts(*w), expected);
        for (int i : filled) {
            QCOMPARE(w->Cmd_SC(i)->toolTip(), QStringLiteral("t%1").arg(i));
            // Filled buttons must carry a non-empty Tag property.
            QVERIFY(!w->Cmd_SC(i)->property("Tag").toString().isEmpty());
        }
        // A blank button does nothing when clicked.
        for (int i = 0; i < SC_Count; ++i)
            if (!filled.contains(i)) {
                w->Cmd_SC(i)->click();
                break;
            }
        QVERIFY(fx.opened.forms.isEmpty());
        QVERIFY(fx.opened.lists.isEmpty());
        QVERIFY(fx.msgs.prompts.isEmpty());
    }

    void layout()
    {
        auto w = fx.newWindow();
        // The window is resized and shown so the bars are laid out and widths and positions are
        // real.
        w->resize(1200, 700);
        w->show();
        QCOMPARE(w->MDI_SCT(0)->Buttons().size(), SC_Per_Bar);
        // Button 9 is on the second bar, so the first bar holds buttons 0 to 8.
        QCOMPARE(w->Cmd_SC(9)->parentWidget(), w->MDI_SCT(1));
        const int width = w->Cmd_SC(0)->width();
        QVERIFY(width > 0);
        for (int i = 1; i < SC_Count; ++i)
            QCOMPARE(w->Cmd_SC(i)->width(), width);
        // Right to left: button 0 stands at the right end of the top bar.
        QVERIFY(w->Cmd_SC(0)->x() > w->Cmd_SC(1)->x());
        // Button 9 has the same x as button 0, so both bars start filling from the right edge.
        QCOMPARE(w->Cmd_SC(9)->x(), w->Cmd_SC(0)->x());
    }

    void rightClickNeedsTheRight_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("super");
        QTest::addColumn<bool>("menuShown");
        QTest::newRow("no right") << false << false << false;
        QTest::newRow("shortcut right") << true << false << true;
        QTest::newRow("service mode") << false << true << true;
    }
    void rightClickNeedsTheRight()
    {
        QFETCH(bool, right);
        QFETCH(bool, super);
        QFETCH(bool, menuShown);
        auto w = fx.newWindow();
        w->show();
        // Right_SC and IS_Super are globals; either one being set is enough for the menu to
        // appear.
        Right_SC = right;
        IS_Super = super;
        // SC_Index is preset to -1 so the check below can tell whether the right-click recorded
        // slot 3.
        SC_Index = -1;
        rightClick(*w, 3);
        QCOMPARE(menu()->isVisible(), menuShown);
        QCOMPARE(SC_Index, menuShown ? 3L : -1L);
        if (menuShown)
            QCOMPARE(SC_Button.data(), static_cast<QAbstractButton *>(w->Cmd_SC(3)));
        // The left button runs the button, never the menu.
        menu()->hide();
        QTest::mouseClick(w->Cmd_SC(4), Qt::LeftButton);
        QVERIFY(!menu()->isVisible());
    }

    // Slot 3 gets a command in the editor: saved, shown, run by the digit 3.
    void editSaveAndRun()
    {
        auto w = fx.newWindow();
        w->show();
        rightClick(*w, 3);
        // The right from init is enough to show the menu here.
        QVERIFY(menu()->isVisible());
        const QString caption = MNU_Array[2].Caption; // Frm_S_Takhlie
        fx.onModal = [&](QDialog *d) {
            auto *ed = qobject_cast<frmUserSC *>(d);
            QVERIFY(ed);
            // The editor opens with no command selected and 20 commands in its list.
            QCOMPARE(ed->Combox0->currentIndex(), -1);
            QCOMPARE(ed->Combox0->count(), 20);
            ed->TxT0->setText(QStringLiteral("typed"));
            // Choosing a command overwrites both the caption and the tooltip fields with the
            // command's caption, even over text already typed.
            ed->Combox0->setCurrentIndex(ed->Combox0->findText(caption));
            QCOMPARE(ed->TxT0->text(), caption);
            QCOMPARE(ed->TxT1->text(), caption);
            ed->TxT0->setText(QStringLiteral("تخليه"));
            ed->TxT1->setText(QStringLiteral("ثبت تخليه"));
            ed->cmdSave_Click();
        };
        // The Edit action opens frmUserSC modally; the fixture passes the dialog to onModal, which
        // fills it in and saves.
        Load_frmLoad()->MNU_CMD_Edit->trigger();
        QCOMPARE(fx.opened.forms, QStringList{QStringLiteral("frmUserSC")});
        QCOMPARE(stored(3, QStringLiteral("Name_Form")), QStringLiteral("Frm_S_Takhlie"));
        QCOMPARE(stored(3, QStringLiteral("Caption")), QStringLiteral("تخليه"));
        QCOMPARE(stored(3, QStringLiteral("ToolTip")), QStringLiteral("ثبت تخليه"));
        // The button caption is rebuilt at once as "caption-index".
        QCOMPARE(w->Cmd_SC(3)->text(), QStringLiteral("تخليه-3"));
        QCOMPARE(w->Cmd_SC(3)->toolTip(), QStringLiteral("ثبت تخليه"));

        // The digit 3 on either bar runs button 3; 0 runs the blank button 0.
        fx.onModal = nullptr;
        fx.opened.clear();
        // Digit keys work on either bar; the two presses of 3 open Frm_S_Takhlie twice, and 0 adds
        // nothing because slot 0 is blank.
        QTest::keyClick(w->MDI_SCT(0), Qt::Key_3);
        QTest::keyClick(w->MDI_SCT(1), Qt::Key_3);
        QTest::keyClick(w->MDI_SCT(0), Qt::Key_0);
        QCOMPARE(fx.opened.forms, (QStringList{QStringLiteral("Frm_S_Takhlie"), QStringLiteral("Frm_S_Takhlie")}));

        // Saving again updates the same row.
        rightClick(*w, 3);
        // The editor reopens showing the stored caption and command; switching to MNU_Array[1]
        // must update the same row rather than add one.
        fx.onModal = [](QDialog *d) {
            auto *ed = qobject_cast<frmUserSC *>(d);
            QCOMPARE(ed->TxT0->text(), QStringLiteral("تخليه"));
            QCOMPARE(ed->Combox0->currentText(), MNU_Array[2].Caption);
            ed->Combox0->setCurrentIndex(ed->Combox0->findText(MNU_Array[1].Caption));
            ed->cmdSave_Click();
        };
        Load_frmLoad()->MNU_CMD_Edit->trigger();
        QCOMPARE(storedRows(), 1);
        QCOMPARE(stored(3, QStringLiteral("Name_Form")), QStringLiteral("zn_S_Dorvik"));
        fx.opened.clear();
        w->Cmd_SC(3)->click();
        // The new key zn_S_Dorvik opens list kind 1, the same mapping dispatcher checks.
        QCOMPARE(fx.opened.lists, QList<long>{1});
    }

    // The editor refuses an incomplete entry and stays open.
    void editorRefusesIncomplete_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no command") << false << QStringLiteral("x");
        QTest::newRow("empty caption") << true << QString();
    }
    void editorRefusesIncomplete()
    {
        QFETCH(bool, choose);
        QFETCH(QString, caption);
        auto w = fx.newWindow();
        // The slot is set through SC_Button and SC_Index directly, which is the state a
        // right-click would leave, so no menu is needed.
        SC_Button = w->Cmd_SC(5);
        SC_Index = 5;
        bool stillOpen = false;
        fx.onModal = [&](QDialog *d) {
            auto *ed = qobject_cast<frmUserSC *>(d);
            if (choose)
                ed->Combox0->setCurrentIndex(0);
            ed->TxT0->setText(caption);
            ed->cmdSave_Click();
            // Visibility is read before reject, which would hide the dialog anyway.
            stillOpen = ed->isVisible();
            ed->reject();
        };
        Shortcut_Edit_Show();
        QVERIFY(stillOpen);
        // Both cases give the single Msg_Input_Empty prompt, and neither a row nor a button
        // caption is written.
        QCOMPARE(Msg_Sentences(fx.msgs.prompts), QStringList{Msg_Input_Empty});
        QCOMPARE(storedRows(), 0);
        QCOMPARE(w->Cmd_SC(5)->text(), QString());
    }

    // A stored row shows in the editor; a key the editor does not offer
    // leaves its list unselected.
    void editorShowsTheStoredRow_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("selected");
        QTest::newRow("offered command") << QStringLiteral("Frm_S_G_Pol") << true;
        // frm_Z_GUsers is stored but not offered by the editor's list, so the list stays
        // unselected while the caption and tooltip still load.
        QTest::newRow("row 104") << QStringLiteral("frm_Z_GUsers") << false;
    }
    void editorShowsTheStoredRow()
    {
        QFETCH(QString, key);
        QFETCH(bool, selected);
        QVERIFY(addRow(user, 1, 6, key, QStringLiteral("A"), QStringLiteral("B")));
        auto w = fx.newWindow();
        SC_Button = w->Cmd_SC(6);
        SC_Index = 6;
        fx.onModal = [&](QDialog *d) {
            auto *ed = qobject_cast<frmUserSC *>(d);
            QCOMPARE(ed->Combox0->currentText(), selected ? Mdl_User_MNU_Caption(key) : QString());
            QCOMPARE(ed->TxT0->text(), QStringLiteral("A"));
            QCOMPARE(ed->TxT1->text(), QStringLiteral("B"));
            // Exit closes without saving; the only opened form is the editor, and the stored
            // caption stays "A".
            ed->cmdExit_Click();
        };
        Shortcut_Edit_Show();
        QCOMPARE(fx.opened.forms.size(), 1);
        QCOMPARE(stored(6, QStringLiteral("Caption")), QStringLiteral("A"));
    }

    void deleteAsksForAFilledSlotOnly()
    {
        QVERIFY(addRow(user, 1, 3, QStringLiteral("Frm_S_Takhlie"), QStringLiteral("A")));
        auto w = fx.newWindow();
        w->show();
        QAction *del = Load_frmLoad()->MNU_CMD_Delte;

        rightClick(*w, 4); // blank
        // Deleting from a blank slot asks nothing.
        del->trigger();
        QVERIFY(fx.msgs.prompts.isEmpty());

        rightClick(*w, 3);
        // With answer 7 the row and the caption stay.
        fx.msgs.answer = 7;
        del->trigger();
        QCOMPARE(fx.msgs.prompts, QStringList{QStringLiteral("آيا مايل به حذف ميانبر هستيد؟")});
        QCOMPARE(storedRows(), 1);
        QCOMPARE(w->Cmd_SC(3)->text(), QStringLiteral("A-3"));

        fx.msgs.answer = 6;
        // No new right-click is needed: SC_Index still holds slot 3. With answer 6 the row goes,
        // the caption and Tag are cleared, and a click opens nothing.
        del->trigger();
        QCOMPARE(storedRows(), 0);
        QCOMPARE(w->Cmd_SC(3)->text(), QString());
        QCOMPARE(w->Cmd_SC(3)->property("Tag").toString(), QString());
        w->Cmd_SC(3)->click();
        QVERIFY(fx.opened.forms.isEmpty());
    }

    void dispatcher_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("form");
        QTest::addColumn<long>("kind");
        QTest::addColumn<QString>("dialogStart"); // a part of the file dialog's starting name
        const QStringList forms = {QStringLiteral("frmTUser"),      QStringLiteral("Frm_S_Setting"),
                                   QStringLiteral("frm_S_RSetting"), QStringLiteral("frm_S_Pr"),
                                   QStringLiteral("frm_S_Barcode"),  QStringLiteral("Frm_S_Takhlie"),
                                   QStringLiteral("Frm_S_G_Dorvik"), QStringLiteral("Frm_S_Sanad"),
                                   QStringLiteral("Frm_S_G_Pol"),    QStringLiteral("frmSQL")};
        // Form keys open the form of the same name.
        for (const QString &f : forms)
            QTest::newRow(qPrintable(f)) << f << f << 0L << QString();
        // These keys open a list of the given kind instead of a form.
        const QList<QPair<QString, long>> lists = {{QStringLiteral("zn_S_Dorvik"), 1},    {QStringLiteral("zn_S_Takhlie"), 2},
                                                   {QStringLiteral("zn_S_Tahsildar"), 3}, {QStringLiteral("zn_S_Pol_Vorod"), 4},
                                                   {QStringLiteral("zn_S_Pol_Exit"), 5}};
        for (const auto &l : lists)
            QTest::newRow(qPrintable(l.first)) << l.first << QString() << l.second << QString();
        // Backup and restore open a file dialog whose starting name contains DB_Name.
        QTest::newRow("backup of the main database") << QStringLiteral("MD_Back_Data") << QString() << 0L << DB_Name;
        QTest::newRow("restore of the main database") << QStringLiteral("MD_Restore_Data") << QString() << 0L << DB_Name;
        // frmsql and FRM_S_TAKHLIE differ from working keys only in case, so key matching is
        // case-sensitive; the row tag "empty" stands for the empty key.
        for (const char *none : {"Frm_S_Dorvik", "frm_SMS_Setting_S", "frm_Z_GUsers", "frmsql", "FRM_S_TAKHLIE", ""})
            QTest::newRow(*none ? none : "empty") << QString::fromLatin1(none) << QString() << 0L << QString();
    }
    void dispatcher()
    {
        QFETCH(QString, key);
        QFETCH(QString, form);
        QFETCH(long, kind);
        QFETCH(QString, dialogStart);
        auto w = fx.newWindow();
        // Service mode is set so rights do not decide the outcome of any row.
        IS_Super = true;
        Mdl_Open_Command(key);
        // At most one form, one list or one file dialog may open, matching the row, and no prompt
        // is allowed.
        QCOMPARE(fx.opened.forms, form.isEmpty() ? QStringList() : QStringList{form});
        QCOMPARE(fx.opened.lists, kind ? QList<long>{kind} : QList<long>());
        QCOMPARE(fx.opened.fileDialogs.size(), dialogStart.isEmpty() ? 0 : 1);
        if (!dialogStart.isEmpty()) {
            QVERIFY2(fx.opened.fileDialogs.first().contains(dialogStart), qPrintable(fx.opened.fileDialogs.first()));
            // The starting name must not contain DB_Name_H.
            QVERIFY(!fx.opened.fileDialogs.first().contains(DB_Name_H));
        }
        QVERIFY(fx.msgs.prompts.isEmpty());
    }

    // After a form, the top bar has the focus so that the digits work.
    void focusReturnsToTheBar()
    {
        auto w = fx.newWindow();
        w->show();
        // Focus is first moved to the menu bar so the check proves that running the command moves
        // it back to the top bar.
        w->menuBar()->setFocus();
        w->MNU(QStringLiteral("MNU_S_TT"), 0)->trigger();
        QCOMPARE(fx.opened.forms, QStringList{QStringLiteral("Frm_S_Takhlie")});
        QCOMPARE(w->focusWidget(), static_cast<QWidget *>(w->MDI_SCT(0)));
    }
};

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestShortcut)
#include "tst_shortcut.moc"
