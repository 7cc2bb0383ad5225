// Every button the form framework makes calls the form's "<button>_Click"
// member by its name: a handler renamed or never written would leave the
// button silently dead. Every window the program registers, and the list
// window of each boxes list kind, is opened and each of its buttons checked.
#include "core/globals.h"
#include "core/session.h"
#include "core/workstation.h"
#include "boxes/boxes_forms.h"
#include "boxes/frm_s_pol.h"
#include "lists/code_tables.h"
#include "lists/frm_g_tree.h"
#include "lists/frm_z_sh.h"
#include "reports/reports_forms.h"
#include "sms/smsforms.h"
#include "shell/dispatch.h"
#include "support/dbfixture.h"
#include "ui/form.h"
#include "ui/formregistry.h"
#include <QAbstractButton>
#include <QtTest>

class TestFormButtons : public QObject, DbFixture
{
    Q_OBJECT

    // The buttons of `w` whose click calls a missing member of their form.
    static QStringList deadButtons(const QWidget *w, int *checked)
    {
        QStringList dead;
        for (const QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            const QObject *form = b->property(Click_Form_Property).value<QObject *>();
            if (!form)
                continue;
            ++*checked;
            const QByteArray handler = b->objectName().toLatin1() + "_Click()";
            if (form->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(handler.constData())) < 0)
                dead << QStringLiteral("%1 has no %2").arg(form->objectName(), QString::fromLatin1(handler));
        }
        return dead;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.answer = 6, .sessionTables = true, .upgrade = true, .menus = true}));
        QVERIFY(Mdl_Create_Sysclient());
        otherWindow = [](QDialog *d) { d->reject(); };
        Register_Ui_Forms();
        Register_Shell_Forms();
        Register_Group_Forms();
        Register_Code_Table_Forms();
        Register_Sms_Forms();
        Register_Coin_Forms();
        Register_Boxes_Forms();
        Register_Report_Filter_Forms();
    }
    void init()
    {
        Reset_Session();
        IS_Super = true; // every form and operation allowed
        Date_Today = QStringLiteral("1402/05/01");
    }
    void cleanupTestCase() { finishDb(); }

    void everyButtonHasItsHandler_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("kind");
        for (const QString &name : Registered_Forms())
            QTest::addRow("%s", qPrintable(name)) << name << 0;
        for (int kind : {1, 2, 3, 4, 5, 98})
            QTest::addRow("list kind %d", kind) << QStringLiteral("frm_Z_SH") << kind;
    }
    void everyButtonHasItsHandler()
    {
        QFETCH(QString, form);
        QFETCH(int, kind);
        QScopedPointer<QWidget> w;
        if (kind) {
            auto *list = new frm_Z_SH;
            list->NoeForm = kind;
            list->Form_Load();
            w.reset(list);
        } else {
            w.reset(Create_Registered_Form(form, nullptr));
        }
        if (!w)
            QSKIP("the form refused to open");
        // Some windows make their buttons when they are shown.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        QCoreApplication::processEvents();
        int checked = 0;
        const QStringList dead = deadButtons(w.data(), &checked);
        QVERIFY2(dead.isEmpty(), qPrintable(dead.join(QStringLiteral("; "))));
        total += checked;
    }

    // The walk above saw the framework's buttons at all.
    void buttonsWereChecked() { QVERIFY2(total > 100, qPrintable(QString::number(total))); }

private:
    int total = 0;
};

QTEST_MAIN(TestFormButtons)
#include "tst_formbuttons.moc"
