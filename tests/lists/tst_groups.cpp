// The group tree, the group dialog and the group entry against a real
// server: building the tree whatever the order of ids, path codes, the
// refusals for the root and for groups in use, two workstations taking one
// id, hostile names, and the entry's lookup and pick.
#include "controls/z_digitbox.h"
#include "controls/z_groh.h"
#include "controls/z_lookup.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "lists/frm_g_new.h"
#include "lists/frm_g_tree.h"
#include "support/dbfixture.h"
#include "ui/form.h"
#include "ui/formregistry.h"
#include "ui/modal.h"
#include <QLineEdit>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QtTest>

class TestGroups : public QObject, DbFixture
{
    Q_OBJECT

    QVariant groupCell(qlonglong id, const char *column)
    {
        // Returns an invalid QVariant when no row has this id, so `isValid()` on any column tells
        // whether the group still exists.
        return scalar(QStringLiteral("SELECT %1 FROM e_dorvik.g_groh WHERE id_g_groh = %2").arg(QLatin1String(column)).arg(id));
    }
    // Inserts positionally as id, parent id (code_gb), name, path (code_gc). The path is taken as
    // given and is not checked against the parent's path, so each caller writes the full chain
    // from the root, e.g. "1-9-3" for group 3 under 9 under the root.
    void addGroup(qlonglong id, qlonglong parent, const QString &name, const QString &path)
    {
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.g_groh VALUES (%1, %2, '%3', '%4')")
                             .arg(id).arg(parent).arg(name, path)));
    }
    // Runs `drive` on every group dialog the tree opens.
    void onDialog(const std::function<void(frm_G_New *)> &drive)
    {
        // Every dialog shown modally goes through this hook for the rest of the test, until
        // cleanup clears it.
        Hooks::Modal = [drive](QDialog *d) {
            // Rejects the dialog after `drive` if `drive` left it open, so the modal call returns
            // instead of waiting for a user.
            const auto close = qScopeGuard([d] { if (d->isVisible()) d->reject(); });
            // Dialogs other than the group dialog are only closed, not driven.
            if (auto *g = qobject_cast<frm_G_New *>(d))
                drive(g);
        };
    }
    static QStringList labels(const frm_G_Tree &t)
    {
        QStringList out;
        // QTreeWidgetItemIterator walks depth-first, parents before children, so one list
        // comparison checks both the order and the nesting.
        for (QTreeWidgetItemIterator it(t.TrV()); *it; ++it) {
            QString path = (*it)->text(0);
            // Prefixes each ancestor's text: item ج under ب under الف under the root becomes
            // "root/الف/ب/ج".
            for (auto *p = (*it)->parent(); p; p = p->parent())
                path = p->text(0) + QLatin1Char('/') + path;
            out << path;
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.userLog = true, .upgrade = true}));
        // The group tree must be registered so that the entry's Open_Picker can find and open it
        // in pickShowsTheGroupAtOnce.
        Register_Group_Forms();
    }
    void init()
    {
        msgs.restart(6);
        clearRecords();
        // Super-user rights let every menu action through; editingNeedsTheOpenersRight turns this
        // off for itself.
        IS_Super = true;
        ID_U_Active = 1;
        // The tree shows this text as the label of the root node, so labels() starts with it.
        Company_Name = QStringLiteral("موسسه خيريه");
        // Boxes are pointed at the root first, and groups under a non-root parent are removed
        // before the root's direct children. References from boxes and from child groups are
        // therefore gone before their targets, and ids 2 and up are free in each test.
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_dorvik SET id_g_groh = 1; "
                                        "DELETE FROM e_dorvik.g_groh WHERE id_g_groh > 1 AND code_gb > 1; "
                                        "DELETE FROM e_dorvik.g_groh WHERE id_g_groh > 1")));
    }
    // Without this, a test's dialog driver or picker would still run on dialogs opened by the next
    // test.
    void cleanup() { Hooks::Modal = nullptr; Set_Group_Tree_Picker({}); }
    void cleanupTestCase() { finishDb(); }

    void emptyTableShowsTheInstitutionAlone()
    {
        frm_G_Tree t;
        t.L_Data();
        QCOMPARE(labels(t), QStringList{Company_Name});
        // The root can be picked even though it is never preselected: the pick returns 1.
        t.TrV()->setCurrentItem(t.Node(1));
        t.Pick();
        QCOMPARE(t.G_Code_G, 1);
    }

    // A parent with a larger id than its child's is still found: the child
    // and everything under it show.
    void everyGroupUnderItsParentWhateverTheIds()
    {
        // The ids are chosen so that a child's id is smaller than its parent's (3 under 9, 2 under
        // 3). A loader that placed rows in ascending id order would meet 2 before its parent
        // exists.
        addGroup(9, 1, QStringLiteral("الف"), QStringLiteral("1-9"));
        addGroup(3, 9, QStringLiteral("ب"), QStringLiteral("1-9-3"));
        addGroup(2, 3, QStringLiteral("ج"), QStringLiteral("1-9-3-2"));
        addGroup(5, 1, QStringLiteral("د"), QStringLiteral("1-5"));
        frm_G_Tree t;
        // G_Code_G set before L_Data makes that group the current item once the tree is built.
        t.G_Code_G = 2;
        t.L_Data();
        const QString root = Company_Name + QLatin1Char('/');
        // Siblings under the root come out in ascending id order here (5 before 9), not in name
        // order.
        QCOMPARE(labels(t), (QStringList{Company_Name, root + QStringLiteral("د"), root + QStringLiteral("الف"),
                                         root + QStringLiteral("الف/ب"), root + QStringLiteral("الف/ب/ج")}));
        QCOMPARE(frm_G_Tree::Node_Id(t.TrV()->currentItem()), 2);
        // The root is never preselected.
        frm_G_Tree r;
        r.G_Code_G = 1;
        r.L_Data();
        QVERIFY(!r.TrV()->currentItem() || r.TrV()->currentItem() == r.Node(1));
        QVERIFY(!r.Node(1)->isSelected());
    }

    void newGroupsTakeTheirParentsPath()
    {
        frm_G_Tree t;
        t.L_Data();
        // New under the root: the proposal is the next id.
        onDialog([](frm_G_New *d) {
            // The proposal is the highest id plus one: with only the root (1), it is 2.
            QCOMPARE(d->TxT_Text(0), QStringLiteral("2"));
            d->Set_TxT_Text(0, QStringLiteral("5"));
            // Leading and trailing spaces, a quote and a semicolon; the check on name_g below
            // expects the spaces trimmed and the rest stored as typed.
            d->Set_TxT_Text(1, QStringLiteral("  گروه ی'; drop table g_groh; --  "));
            d->cmdSave_Click();
        });
        // New adds under the current node, so this makes the root the parent: path "1-5", code_gb
        // 1.
        t.TrV()->setCurrentItem(t.Node(1));
        t.Mnu_right_Tree_Click(frm_G_Tree::Mnu_New);
        QCOMPARE(groupCell(5, "code_gc").toString(), QStringLiteral("1-5"));
        QCOMPARE(groupCell(5, "code_gb").toInt(), 1);
        QCOMPARE(groupCell(5, "name_g").toString(), QStringLiteral("گروه ی'; drop table g_groh; --"));
        QVERIFY(t.Node(5));
        // The new node becomes current, which is why the next New goes under group 5 without
        // another setCurrentItem.
        QCOMPARE(frm_G_Tree::Node_Id(t.TrV()->currentItem()), 5);
        // A sub-group 9 of group 5.
        onDialog([](frm_G_New *d) {
            // After group 5 exists, the highest id is 5, so 6 is proposed.
            QCOMPARE(d->TxT_Text(0), QStringLiteral("6"));
            d->Set_TxT_Text(0, QStringLiteral("9"));
            d->Set_TxT_Text(1, QStringLiteral("زير گروه"));
            d->cmdSave_Click();
        });
        t.Mnu_right_Tree_Click(frm_G_Tree::Mnu_New);
        // The child's path is the parent's path plus "-" and its id: "1-5" + "-9".
        QCOMPARE(groupCell(9, "code_gc").toString(), QStringLiteral("1-5-9"));
        QCOMPARE(t.Node(9)->parent(), t.Node(5));
        // Renaming group 5 keeps both paths and its parent.
        t.TrV()->setCurrentItem(t.Node(5));
        onDialog([](frm_G_New *d) {
            QCOMPARE(d->TxT_Text(0), QStringLiteral("5"));
            // The name box holds at most 50 characters, so 60 are cut to 50 before the save.
            d->Set_TxT_Text(1, QString(60, QChar(0x0628)));   // longer than a name may be
            QCOMPARE(d->TxT_Text(1).size(), 50);
            d->cmdSave_Click();
        });
        t.Mnu_right_Tree_Click(frm_G_Tree::Mnu_Rename);
        // The node's label changes in place, without reloading the tree.
        QCOMPARE(t.Node(5)->text(0), QString(50, QChar(0x0628)));
        QCOMPARE(groupCell(5, "code_gc").toString(), QStringLiteral("1-5"));
        QCOMPARE(groupCell(9, "code_gc").toString(), QStringLiteral("1-5-9"));
        QCOMPARE(groupCell(9, "code_gb").toInt(), 5);
        // Only checks that at least one operation of kind 5 was logged; the exact number from the
        // two saves and the rename is left open.
        QVERIFY(scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.user_opr WHERE noe_su = 5")).toInt() >= 1);
        QCOMPARE(errorWindows, 0);
    }

    void rootCannotBeRenamedOrDeleted()
    {
        frm_G_Tree t;
        t.L_Data();
        t.TrV()->setCurrentItem(t.Node(1));
        bool opened = false;
        onDialog([&](frm_G_New *) { opened = true; });
        t.Mnu_right_Tree_Click(frm_G_Tree::Mnu_Rename);
        t.Mnu_right_Tree_Click(frm_G_Tree::Mnu_Delete);
        // The root is refused silently: no dialog opens and no prompt is asked.
        QVERIFY(!opened);
        QVERIFY(msgs.prompts.isEmpty());
        // The name must stay as seeded for the root.
        QCOMPARE(groupCell(1, "name_g").toString(), QStringLiteral("گروهها"));
    }

    void groupsInUseAreNotDeleted()
    {
        // Group 5 has a child, 7 is referenced by a box, and 8 is referenced by nothing, so only 8
        // may be deleted.
        addGroup(5, 1, QStringLiteral("پدر"), QStringLiteral("1-5"));
        addGroup(9, 5, QStringLiteral("فرزند"), QStringLiteral("1-5-9"));
        addGroup(7, 1, QStringLiteral("صندوقدار"), QStringLiteral("1-7"));
        addGroup(8, 1, QStringLiteral("خالي"), QStringLiteral("1-8"));
        // A box's reference to its group, as the boxes table makes it.
        QVERIFY(db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS e_dorvik.t_box_group (code_s integer PRIMARY KEY, "
                                        "id_g_groh integer REFERENCES e_dorvik.g_groh (id_g_groh))")));
        // The table outlives the test, so rows left by an earlier run are removed before the one
        // reference is added.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.t_box_group")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.t_box_group VALUES (990001, 7)")));
        frm_G_Tree t;
        t.L_Data();
        const QStringList before = labels(t);
        for (qlonglong id : {5, 7}) {
            // Resets the prompt and error-window counts so each id is counted on its own.
            clearRecords();
            t.TrV()->setCurrentItem(t.Node(id));
            t.Mnu_right_Tree_Click(frm_G_Tree::Mnu_Delete);
            QVERIFY(groupCell(id, "name_g").isValid());
            // The confirmation, then the server's refusal in the access layer's words.
            QCOMPARE(errorWindows + msgs.prompts.size(), 2);
            // A refused delete leaves the tree exactly as it was loaded.
            QCOMPARE(labels(t), before);
        }
        // The confirmation names the group; an unused group goes.
        clearRecords();
        t.TrV()->setCurrentItem(t.Node(8));
        t.Mnu_right_Tree_Click(frm_G_Tree::Mnu_Delete);
        QCOMPARE(msgs.prompts.value(0), QStringLiteral("آيا مايل به حذف خالي هستيد؟"));
        QVERIFY(!groupCell(8, "name_g").isValid());
        // The deleted node leaves the tree without a reload, and unrelated nodes such as 9 stay.
        QVERIFY(!t.Node(8));
        QVERIFY(t.Node(9));
        // Removes the reference so that init can delete group 7 before the next test.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.t_box_group")));
    }

    // Two workstations propose the same id: the second is told and offered
    // the next one; no id is stored twice.
    void twoWorkstationsAddUnderOneParent()
    {
        addGroup(5, 1, QStringLiteral("پدر"), QStringLiteral("1-5"));
        frm_G_New first, second;
        // Both dialogs use parent 5 and compute their proposals when shown, before either saves,
        // so both offer 6.
        first.Code_GB = second.Code_GB = 5;
        first.show();
        second.show();
        QCOMPARE(first.TxT_Text(0), QStringLiteral("6"));
        QCOMPARE(second.TxT_Text(0), QStringLiteral("6"));
        first.Set_TxT_Text(1, QStringLiteral("يك"));
        second.Set_TxT_Text(1, QStringLiteral("دو"));
        QVERIFY(first.S_Data(0));
        clearRecords();
        // The second save meets id 6 already stored. It fails with one prompt and moves its
        // proposal on to 7; the retry then stores 7 under the same parent.
        QVERIFY(!second.S_Data(0));
        QCOMPARE(msgs.prompts.size(), 1);
        QCOMPARE(second.TxT_Text(0), QStringLiteral("7"));
        QVERIFY(second.S_Data(0));
        QCOMPARE(groupCell(6, "name_g").toString(), QStringLiteral("يك"));
        QCOMPARE(groupCell(7, "code_gc").toString(), QStringLiteral("1-5-7"));
        QCOMPARE(errorWindows, 0);
    }

    void idsAboveTheLimitAreCut()
    {
        frm_G_New d;
        d.Code_GB = 1;
        d.show();
        // An id above the dialog's ceiling is stored as 32000, and the path is built from the
        // stored id: "1-32000".
        d.Set_TxT_Text(0, QStringLiteral("99999"));
        d.Set_TxT_Text(1, QStringLiteral("آخر"));
        d.cmdSave_Click();
        QCOMPARE(groupCell(32000, "code_gc").toString(), QStringLiteral("1-32000"));
        // An empty name is refused with the form's message.
        frm_G_New e;
        e.Code_GB = 1;
        e.show();
        e.Set_TxT_Text(1, QString());
        clearRecords();
        // The dialog must still be open so that cmdSave_Click runs its checks on an empty name.
        QVERIFY(e.isVisible());
        e.cmdSave_Click();
        QCOMPARE(Msg_Sentence(msgs.prompts.value(0)), QStringLiteral("لطفاً اطلاعات را كامل كنيد"));
    }

    // Editing needs the right of the form that opened the tree.
    void editingNeedsTheOpenersRight()
    {
        IS_Super = false;
        // The guard restores super-user rights even when a failing QVERIFY returns early from the
        // slot.
        const auto restore = qScopeGuard([] { IS_Super = true; });
        frm_G_Tree t;
        // The right checked is that of the form named here, not the tree's own.
        t.Right_Name = QStringLiteral("Frm_S_Dorvik");
        t.L_Data();
        t.TrV()->setCurrentItem(t.Node(1));
        bool opened = false;
        onDialog([&](frm_G_New *) { opened = true; });
        t.Mnu_right_Tree_Click(frm_G_Tree::Mnu_New);
        // The refusal comes before the dialog would open, so the driver never runs.
        QVERIFY(!opened);
        QCOMPARE(msgs.prompts.value(0), QStringLiteral("شما اجازه دسترسي به اين فرم را نداريد"));
    }

    // --- the group entry ---

    void entryShowsNameAndPath()
    {
        addGroup(5, 1, QStringLiteral("كمك"), QStringLiteral("1-5"));
        Z_Groh z;
        // Setting an id loads both the name and the path code from the table.
        z.Set_z_ID(5);
        QCOMPARE(z.Text(), QStringLiteral("كمك"));
        QCOMPARE(z.z_Code_GC(), QStringLiteral("1-5"));
        QCOMPARE(z.z_ID(), 5);
        // 0 empties both boxes and keeps the last path code.
        z.Set_z_ID(0);
        QCOMPARE(z.Text(), QString());
        QCOMPARE(z.TxT()->text(), QString());
        QCOMPARE(z.z_ID(), 0);
        QCOMPARE(z.z_Code_GC(), QStringLiteral("1-5"));
        // An unknown group: no name, the code stays.
        z.Set_z_ID(77);
        QCOMPARE(z.Text(), QString());
        QCOMPARE(z.TxT()->text(), QStringLiteral("77"));
        QSignalSpy lost(&z, &Z_Groh::KeyLost);
        // Clear returns false here, empties the path code and emits no KeyLost.
        QVERIFY(!z.Clear());
        QCOMPARE(z.z_Code_GC(), QString());
        QCOMPARE(lost.count(), 0);
    }

    void pickShowsTheGroupAtOnce()
    {
        addGroup(5, 1, QStringLiteral("كمك"), QStringLiteral("1-5"));
        addGroup(9, 5, QStringLiteral("زير"), QStringLiteral("1-5-9"));
        QWidget host;
        // The entry passes its host's object name to the tree as Right_Name, so the host is named
        // after a form whose right the tree checks.
        host.setObjectName(QStringLiteral("Frm_S_Dorvik"));
        auto *z = new Z_Groh(&host);
        QSignalSpy lost(z, &Z_Groh::KeyLost);
        // Through the registered tree: Enter on a node picks it.
        Hooks::Modal = [](QDialog *d) {
            const auto close = qScopeGuard([d] { if (d->isVisible()) d->reject(); });
            auto *t = qobject_cast<frm_G_Tree *>(d);
            QVERIFY(t);
            // The box is empty, so the tree opens with 0 as its current group.
            QCOMPARE(t->G_Code_G, 0);
            QCOMPARE(t->Right_Name, QStringLiteral("Frm_S_Dorvik"));
            t->TrV()->setCurrentItem(t->Node(9));
            // Return on a node picks it and closes the tree; the entry then shows the id, the name
            // and the path.
            QTest::keyClick(t->TrV(), Qt::Key_Return);
        };
        z->Open_Picker();
        QCOMPARE(z->TxT()->text(), QStringLiteral("9"));
        QCOMPARE(z->Text(), QStringLiteral("زير"));
        QCOMPARE(z->z_Code_GC(), QStringLiteral("1-5-9"));
        // A pick from the tree does not count as leaving the key box.
        QCOMPARE(lost.count(), 0);
        // Closed without a pick: the typed code comes back in plain digits.
        z->TxT()->Put_Text(QStringLiteral("005"));
        Hooks::Modal = [](QDialog *d) {
            const auto close = qScopeGuard([d] { d->reject(); });
            QCOMPARE(qobject_cast<frm_G_Tree *>(d)->G_Code_G, 5);
        };
        z->Open_Picker();
        QCOMPARE(z->TxT()->text(), QStringLiteral("5"));
        QCOMPARE(z->Text(), QStringLiteral("كمك"));
        // An empty box stays empty.
        Hooks::Modal = [](QDialog *d) { d->reject(); };
        z->Clear();
        z->Open_Picker();
        QCOMPARE(z->TxT()->text(), QString());
    }

    void entryKeys()
    {
        frm_G_Tree *shown = nullptr;
        // The picker is replaced with one that records the call and returns the current id
        // unchanged. The cast pointer is only a non-null marker and is never dereferenced.
        Set_Group_Tree_Picker([&](QWidget *, long current, const QString &) {
            shown = reinterpret_cast<frm_G_Tree *>(1);
            return current;
        });
        Z_Groh z;
        z.show();
        QVERIFY(QTest::qWaitForWindowExposed(&z));
        QSignalSpy lost(&z, &Z_Groh::KeyLost);
        z.TxT()->setFocus();
        // A Latin digit, a letter and an Extended Arabic-Indic digit two. The box keeps "12": the
        // letter is dropped and the digit is stored in ASCII.
        for (const QChar c : QStringLiteral("1a۲"))
            QTest::sendKeyEvent(QTest::Click, z.TxT(), Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
        QCOMPARE(z.TxT()->text(), QStringLiteral("12"));
        // Return with a code in the box emits KeyLost once and does not open the picker.
        QTest::keyClick(z.TxT(), Qt::Key_Return);
        QCOMPARE(lost.count(), 1);
        QVERIFY(!shown);
        z.Clear();
        // Return on an empty box opens the picker instead, and KeyLost does not fire again.
        QTest::keyClick(z.TxT(), Qt::Key_Return);   // empty: opens the tree
        QVERIFY(shown);
        QCOMPARE(lost.count(), 1);
    }
};

QTEST_MAIN(TestGroups)
#include "tst_groups.moc"
