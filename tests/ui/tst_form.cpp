// The form framework on real widgets: mode switch, clearing, closing,
// activation, showing under a rights check, and an example data form driven
// end to end with its hot keys.
#include "core/activity.h"
#include "core/catalogue.h"
#include "core/globals.h"
#include "core/session.h"
#include "core/winsock.h"
#include "support/fakesms.h"
#include "core/hooks.h"
#include "support/testdb.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/form_example.h"
#include <QLabel>
#include <QScopeGuard>
#include <QtTest>

static const QString Msg_No_Access = QStringLiteral("شما اجازه دسترسي به اين فرم را نداريد");

class TestForm : public QObject
{
    Q_OBJECT
    MsgRecorder msgs;

    static QWidget *w(QWidget *form, const char *name) { return Form_Control(form, QLatin1String(name)); }
    static QWidget *txt(QWidget *form, int i) { return Array_Item(form, QStringLiteral("TxT"), i); }
    static void showActive(QWidget *form) { QVERIFY(Show_Active(form)); }
    static void key(QWidget *form, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { Press_Key(form, k, mods); }

private Q_SLOTS:
    void init()
    {
        msgs.restart();
        IS_Super = true;   // every form may be opened unless a test says otherwise
        Form_Hooks::Focus_Shortcut_Bar = nullptr;
        Date_Today = QStringLiteral("1402/05/07");
    }

    void changeModeTogglesEveryConventionalControl()
    {
        Frm_Example f;
        showActive(&f);
        Mdl_Change_Mode(&f);
        QVERIFY(Ctl_Enabled(txt(&f, 0)));
        QVERIFY(Ctl_Enabled(w(&f, "cmdSave")));
        QVERIFY(Ctl_Enabled(w(&f, "cmdCancel")));
        QVERIFY(!Ctl_Enabled(w(&f, "cmdNew")));
        QVERIFY(!Ctl_Enabled(w(&f, "cmdExit")));
        QVERIFY(!Ctl_Enabled(w(&f, "MSH")));
        // Own controls are driven through their Enabled property: all inner boxes.
        auto *date = static_cast<Example_Date *>(Array_Item(&f, QStringLiteral("Z_Date"), 1));
        QVERIFY(date->boxes[0]->isEnabled() && date->boxes[2]->isEnabled());
        QCOMPARE(Cancel_Button(&f), w(&f, "cmdCancel"));
        QCOMPARE(QApplication::focusWidget(), txt(&f, 0));

        // The second call restores every state and gives Esc back to cmdExit.
        Mdl_Change_Mode(&f);
        QVERIFY(!Ctl_Enabled(txt(&f, 0)));
        QVERIFY(!Ctl_Enabled(w(&f, "cmdSave")));
        QVERIFY(Ctl_Enabled(w(&f, "cmdNew")));
        QVERIFY(Ctl_Enabled(w(&f, "cmdExit")));
        QVERIFY(!date->boxes[1]->isEnabled());
        QCOMPARE(Cancel_Button(&f), w(&f, "cmdExit"));
    }

    void changeModeOnFormsWithoutTheNames()
    {
        QDialog bare;
        auto *lbl = new QLabel(QStringLiteral("x"), &bare);
        lbl->setObjectName(QStringLiteral("lblTitle"));
        Mdl_Change_Mode(&bare);
        QVERIFY(lbl->isEnabled());
        QCOMPARE(Cancel_Button(&bare), nullptr);

        // Only cmdExit: it is toggled like the others and becomes the Esc button.
        QDialog exitOnly;
        auto *exit = new QPushButton(&exitOnly);
        exit->setObjectName(QStringLiteral("cmdExit"));
        Mdl_Change_Mode(&exitOnly);
        QCOMPARE(Cancel_Button(&exitOnly), exit);
        QVERIFY(!exit->isEnabled());
    }

    void buttonRowBuildsTheConventionalButtons()
    {
        Frm_Example f;
        showActive(&f);
        const char *const order[] = {"cmdNew", "cmdEdit", "cmdSave", "cmdDelete", "cmdCancel", "cmdPrint", "cmdExit"};
        const char *const captions[] = {"جديد", "اصلاح", "ذخيره", "حذف", "انصراف", "چاپ", "خروج"};
        for (int i = 0; i < 7; ++i) {
            auto *b = qobject_cast<QPushButton *>(w(&f, order[i]));
            QVERIFY2(b, order[i]);
            QCOMPARE(b->text(), QString::fromUtf8(captions[i]));
            QVERIFY(!b->autoDefault());   // Enter belongs to the boxes, not to a button
            // Right to left: each button stands left of the one before it.
            if (i > 0)
                QVERIFY2(b->x() < w(&f, order[i - 1])->x(), order[i]);
        }
        QCOMPARE(Cancel_Button(&f), w(&f, "cmdExit"));
        QCOMPARE(Button_Caption(QStringLiteral("cmdOpen")), QString());
        // A click runs the form's <name>_Click once.
        QTest::mouseClick(w(&f, "cmdPrint"), Qt::LeftButton);
        QCOMPARE(f.pressed, QStringList{QStringLiteral("cmdPrint")});
    }

    void arrayWithGapStopsAtCount()
    {
        QDialog f;
        QLineEdit *boxes[3];
        const int indexes[3] = {0, 1, 3};
        for (int i = 0; i < 3; ++i)
            boxes[i] = Set_Array(new QLineEdit(&f), QStringLiteral("TxT"), indexes[i]);
        Mdl_Change_Mode(&f);
        QVERIFY(!boxes[0]->isEnabled());
        QVERIFY(!boxes[1]->isEnabled());
        QVERIFY(boxes[2]->isEnabled());   // index 3 lies beyond the count of 3
    }

    void clearFormEmptiesInputsAndDatesGetToday()
    {
        Frm_Example f;
        Mdl_Change_Mode(&f);
        Ctl_Set_Text(txt(&f, 0), QStringLiteral("متن"));
        auto *list = Array_As<QComboBox>(&f, QStringLiteral("Combox"), 0);
        auto *editable = Array_As<QComboBox>(&f, QStringLiteral("Combox"), 1);
        list->setCurrentIndex(1);
        editable->setEditText(QStringLiteral("دستي"));
        Array_As<QCheckBox>(&f, QStringLiteral("CheBox"), 0)->setChecked(true);
        auto *select = static_cast<Example_Date *>(Array_Item(&f, QStringLiteral("Z_Select"), 0));

        Mdl_Clear_Form(&f);
        QCOMPARE(Ctl_Text(txt(&f, 0)), QString());
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(editable->currentText(), QString());
        QVERIFY(!Array_As<QCheckBox>(&f, QStringLiteral("CheBox"), 0)->isChecked());
        for (int i = 0; i < 2; ++i)
            QCOMPARE(Ctl_Text(Array_Item(&f, QStringLiteral("Z_Date"), i)), Date_Today);
        QCOMPARE(select->cleared, 1);
        // Members a control does not declare are skipped, never created.
        QVERIFY(!select->dynamicPropertyNames().contains("Code_H"));
    }

    void unloadRespectsARefusingForm()
    {
        Frm_Example f;
        showActive(&f);
        f.refuseClose = true;
        Mdl_Unload_Form(&f);
        QVERIFY(f.isVisible());
        f.refuseClose = false;
        Mdl_Unload_Form(&f);
        QVERIFY(!f.isVisible());
    }

    void activationSetsFormActiveAndFocusesGridWithRows()
    {
        Frm_Example f;
        showActive(&f);
        QTRY_COMPARE(Form_Active, static_cast<QWidget *>(&f));
        // No rows: the focus stays where it was.
        w(&f, "cmdNew")->setFocus();
        Mdl_Form_Activate(&f);
        QCOMPARE(QApplication::focusWidget(), w(&f, "cmdNew"));

        f.grid->setRowCount(2);
        Form_Active = nullptr;
        Mdl_Form_Activate(&f);
        QCOMPARE(Form_Active, static_cast<QWidget *>(&f));
        QVERIFY(f.grid->hasFocus());
    }

    // The activity datagrams of the shown forms go to a listener on loopback.
    void aimActivitySocket(FakeSmsServer &listener)
    {
        QVERIFY(listener.isListening());
        Activity_Socket().setRemoteHost(QStringLiteral("127.0.0.1"));
        Activity_Socket().setLocalPort(0);
        Activity_Socket().setRemotePort(listener.port());
    }

    void showFormRefusedOpensNothing()
    {
        FakeSmsServer listener;
        aimActivitySocket(listener);
        Load_MNU_Array();
        IS_Super = false;
        EN_List = QStringList{QStringLiteral("021")};
        bool modalSeen = false;
        Hooks::Modal = [&modalSeen](QDialog *d) { modalSeen = true; d->reject(); };
        Frm_Example f;
        f.setObjectName(QStringLiteral("Frm_S_Setting"));   // a catalogue form the user lacks
        QVERIFY(!Mdl_Show_Form(&f, nullptr, true, true, 0));
        QCOMPARE(msgs.prompts, QStringList{Msg_No_Access});
        QCOMPARE(msgs.types, QList<long>{4});
        QVERIFY(!modalSeen);
        QVERIFY(!f.isVisible());
        QCOMPARE(listener.settle(), 0);   // no datagram

        // A name outside the catalogue is refused too; without the check it opens.
        f.setObjectName(QStringLiteral("Frm_Example"));
        QVERIFY(!Mdl_Show_Form(&f));
        QVERIFY(!modalSeen);
        msgs.clear();
        QVERIFY(Mdl_Show_Form(&f, nullptr, true, false, 0));
        QVERIFY(msgs.prompts.isEmpty());
        QVERIFY(modalSeen);

        // With the right the catalogue form opens.
        modalSeen = false;
        EN_List = QStringList{QStringLiteral("007"), QStringLiteral("020")};
        f.setObjectName(QStringLiteral("Frm_S_Setting"));
        QVERIFY(Mdl_Show_Form(&f));
        QVERIFY(modalSeen);
        QVERIFY(msgs.prompts.isEmpty());
    }

    void showFormModalSendsItsCaptionThenShortcutBar()
    {
        FakeSmsServer listener;
        aimActivitySocket(listener);
        int barFocused = 0;
        Form_Hooks::Focus_Shortcut_Bar = [&barFocused] { ++barFocused; };
        bool wasModal = false;
        int barWhileOpen = -1;
        Hooks::Modal = [&](QDialog *d) {
            wasModal = d->isModal() && d->isVisible();
            barWhileOpen = barFocused;
            Mdl_Unload_Form(d);
        };
        Frm_Example f;
        QVERIFY(Mdl_Show_Form(&f));
        QVERIFY(wasModal);
        QCOMPARE(barWhileOpen, 0);
        QCOMPARE(barFocused, 1);
        QVERIFY(listener.waitFor(1));
        QCOMPARE(Ansi_Text(listener.received.first().data), Activity_Message(1, QStringLiteral("فرم نمونه")));

        // Before start-up has set today's date the focus is not moved.
        Date_Today.clear();
        QVERIFY(Mdl_Show_Form(&f));
        QCOMPARE(barFocused, 1);
    }

    void exampleFormEndToEnd()
    {
        Frm_Example f;
        QStringList steps;
        Hooks::Modal = [&](QDialog *d) {
            const auto closeOnFailure = qScopeGuard([d] { d->reject(); });
            QVERIFY(QTest::qWaitForWindowActive(d));
            // Ctrl+S in the view state presses nothing.
            key(d, Qt::Key_S, Qt::ControlModifier);
            QTRY_VERIFY_WITH_TIMEOUT(!Hot_Key_Pending(), 10000);
            QVERIFY(f.pressed.isEmpty());
            // Ctrl+N: edit state, empty, Esc on cmdCancel.
            key(d, Qt::Key_N, Qt::ControlModifier);
            QTRY_COMPARE(f.pressed, QStringList{QStringLiteral("cmdNew")});
            QCOMPARE(Cancel_Button(d), w(d, "cmdCancel"));
            // The required field is checked: message, focus back in the box.
            key(d, Qt::Key_S, Qt::ControlModifier);
            QTRY_COMPARE(msgs.prompts.size(), 1);
            QCOMPARE(Msg_Sentence(msgs.prompts.first()), Msg_Input_Empty);
            QCOMPARE(msgs.titles.first(), d->windowTitle());
            QCOMPARE(QApplication::focusWidget(), txt(d, 0));
            QTest::keyClicks(txt(d, 0), QStringLiteral("abc"));
            txt(d, 1)->setFocus();
            QTest::keyClicks(txt(d, 1), QStringLiteral("1x2"));
            QTest::sendKeyEvent(QTest::Click, txt(d, 1), Qt::Key(0x06F3), QStringLiteral("۳"), Qt::NoModifier);
            QCOMPARE(Ctl_Text(txt(d, 1)), QStringLiteral("123"));
            key(d, Qt::Key_S, Qt::ControlModifier);
            QTRY_COMPARE_WITH_TIMEOUT(f.saved, QStringList{QStringLiteral("abc")}, 10000);
            QTRY_VERIFY_WITH_TIMEOUT(!Hot_Key_Pending(), 10000);
            QCOMPARE(f.saved.size(), 1);
            QVERIFY(!Ctl_Enabled(w(d, "cmdSave")));   // back in the view state
            // F12 closes through cmdExit's routine.
            key(d, Qt::Key_F12);
            steps << QStringLiteral("after F12");
        };
        QVERIFY(Mdl_Show_Form(&f));
        QCOMPARE(steps, QStringList{QStringLiteral("after F12")});
        QVERIFY(!f.isVisible());
    }
};

QTEST_MAIN(TestForm)
#include "tst_form.moc"
#include "moc_form_example.cpp"
