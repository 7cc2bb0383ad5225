// Stored dates against a real server, in every record window that shows
// one: a record opened and saved untouched, or with another field changed,
// writes back its dates exactly as read (also days its month does not have
// and parts of 00); a date typed with a day its month lacks is refused at
// the save, naming the field and taking the focus to it, and nothing is
// written.
#include "boxes/boxes_forms.h"
#include "boxes/frm_s_dorvik.h"
#include "boxes/frm_s_pol.h"
#include "boxes/frm_s_takhlie.h"
#include "controls/z_add.h"
#include "controls/z_date.h"
#include "controls/z_price.h"
#include "core/globals.h"
#include "lists/frm_z_sh.h"
#include "support/dbfixture.h"
#include "ui/form.h"
#include "ui/numformat.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace {
enum Action { Unchanged, Other_Field, Typed };
}
Q_DECLARE_METATYPE(Action)

// Types a whole date, year, month and day, as a user does: into the year
// box with its text selected; full boxes pass the caret on. The control is
// left for the window's next field afterwards.
static void Type_Date(Z_Date *d, const QString &digits)
{
    d->TxT(0)->setFocus(Qt::TabFocusReason);
    d->TxT(0)->selectAll();
    for (QChar c : digits)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    d->window()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

class TestStoredDates : public QObject, DbFixture
{
    Q_OBJECT

    QString text(const QString &sql) { return scalar(sql).toString(); }

    // A row of the table.
    struct Row
    {
        QString stored;
        Action action = Unchanged;
        QString typed, expected, message;
    };

    // Shows the window over its stored record, changes another field or
    // types the date as the row says and presses Save; then the date as
    // `readBack` reads it, what was said, and where the focus is.
    void drive(QWidget &f, Z_Date *date, const Row &r, const std::function<void()> &changeOther,
               const std::function<void()> &save, const QString &readBack)
    {
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(date->Text(), r.stored); // shown as stored
        if (r.action == Other_Field)
            changeOther();
        if (r.action == Typed)
            Type_Date(date, r.typed);
        msgs.clear();
        save();
        QCOMPARE(text(readBack), r.expected);
        if (r.message.isEmpty()) {
            QCOMPARE(msgs.prompts, QStringList());
            return;
        }
        const QString caption = Ctl_Caption(date);
        QVERIFY(!caption.isEmpty());
        QCOMPARE(msgs.prompts, QStringList{r.message + QLatin1Char('\n') + caption});
        QVERIFY(date->isAncestorOf(QApplication::focusWidget()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.answer = 6, .userLog = true, .upgrade = true}));
        Register_Boxes_Forms();
        QVERIFY(db->exec(QStringLiteral(
            "SET search_path TO e_dorvik, public;"
            "INSERT INTO AD_Mantaghe VALUES (1, 'مركز');"
            "INSERT INTO AD_Koche (ID_AK, Name_AK, ID_AM) VALUES (1, 'آزادي', 1);"
            "INSERT INTO S_Mantaghe VALUES (1, 'مسير يك');"
            "INSERT INTO S_Tahsildar (Code_ST, Name_ST, BGN) VALUES (3, 'حسن كريمي', 1);"
            "INSERT INTO sp_sharh VALUES (1, 'اسكناس هزار ريالي');")));
        street_ = scalar(QStringLiteral("SELECT ID_AKx FROM e_dorvik.ad_koche")).toInt();
    }
    void init()
    {
        clearRecords();
        msgs.answers.clear();
        msgs.answer = 6;
        IS_Super = true;
        ID_U_Active = 1;
        Code_U_Active = 100;
        ID_SH = 100;
        Sel_Code_S = 0;
        Sel_ID_S_T = 0;
        IS_Vosol = false;
        Date_Today = QStringLiteral("1403/02/10");
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.sms_send; DELETE FROM e_dorvik.s_takhlie; "
                                        "DELETE FROM e_dorvik.s_dorvik; DELETE FROM e_dorvik.sp_pol")));
    }
    void cleanupTestCase() { finishDb(); }

    // One table: stored date x window x what the user does -> what is
    // stored and what is said.
    void saved_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("typed");    // the date typed, as digits
        QTest::addColumn<QString>("expected"); // the date stored afterwards
        QTest::addColumn<QString>("message");  // the sentence said, or none
        const QString refused = Msg_Day_Not_In_Month;
        struct Stored
        {
            const char *window, *date, *wrong, *right;
        };
        // Per window and stored date: a wrong date to type (a day its month
        // lacks) and a right one.
        const Stored table[] = {
            {"box", "1390/07/31", "13900731", "13900730"},
            {"box", "1404/12/30", "14041230", "14031230"},
            {"box", "1360/07/31", "13601131", "13600630"},
            {"box", "1403/00/00", "14030831", "14030101"},
            {"emptying", "1402/12/30", "14021230", "14021229"},
            {"emptying", "1390/07/31", "13900931", "13900930"},
            {"emptying", "1403/00/00", "14031031", "14030106"},
            {"coins", "1390/07/31", "13900731", "13900701"},
            {"coins", "1404/12/30", "14041230", "14031230"},
            {"coins", "1403/00/00", "14031131", "14030631"},
        };
        for (const Stored &s : table) {
            const QString w = QLatin1String(s.window), d = QLatin1String(s.date);
            const auto row = [&](const char *what) -> QTestData & { return QTest::addRow("%s %s: %s", s.window, s.date, what); };
            row("saved unchanged") << w << d << Unchanged << QString() << d << QString();
            row("another field changed") << w << d << Other_Field << QString() << d << QString();
            const QString right = QLatin1String(s.right);
            const QString rightDate = right.left(4) + QLatin1Char('/') + right.mid(4, 2) + QLatin1Char('/') + right.mid(6);
            row("a day of the month typed") << w << d << Typed << right << rightDate << QString();
            row("a day the month lacks typed") << w << d << Typed << QString::fromLatin1(s.wrong) << d << refused;
        }
    }

    void saved()
    {
        QFETCH(QString, window);
        QFETCH(QString, stored);
        QFETCH(Action, action);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(QString, message);
        const Row r{stored, action, typed, expected, message};
        if (window == QLatin1String("box"))
            boxRegister(r);
        else if (window == QLatin1String("emptying"))
            emptying(r);
        else
            coins(r);
    }

private:
    void boxRegister(const Row &r)
    {
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_dorvik (code_s, id_s_m, id_s_n, modat, fame_s, id_s_nm, id_akx, "
                                        "p_add, bgn, radif, id_s_senf, id_s_maharat, id_g_groh, id_k_jazb, jens, father, "
                                        "shift, email, date_s, date_t, date_tv) VALUES (8, 1, 1, 1, 'ثابت', 1, %1, '', 1, 0, "
                                        "1, 1, 1, 1, 2, '', 0, '', '%2', '%2', '%2')")
                             .arg(street_)
                             .arg(r.stored)));
        const QString due = QStringLiteral("SELECT date_next FROM e_dorvik.v_s_takhlie_not WHERE code_s = 8");
        const QString dueBefore = text(due);
        Sel_Code_S = 8;
        Frm_S_Dorvik f;
        auto *changed = qobject_cast<Z_Date *>(f.Item(QStringLiteral("Z_Date"), 1));
        drive(f, changed, r, [&f] { f.Set_TxT_Text(2, QStringLiteral("تازه")); }, [&f] { f.cmdSave_Click(); },
              QStringLiteral("SELECT date_t FROM e_dorvik.s_dorvik WHERE code_s = 8"));
        if (QTest::currentTestFailed())
            return;
        // The dates not typed in stay as stored, and so does the due date
        // worked out from them while the date is kept.
        QCOMPARE(text(QStringLiteral("SELECT date_s || ' ' || date_tv FROM e_dorvik.s_dorvik WHERE code_s = 8")),
                 r.stored + QLatin1Char(' ') + r.stored);
        if (r.expected == r.stored)
            QCOMPARE(text(due), dueBefore);
        // Refused, nothing of the window was written.
        QCOMPARE(text(QStringLiteral("SELECT fame_s FROM e_dorvik.s_dorvik WHERE code_s = 8")),
                 r.action == Other_Field ? QStringLiteral("تازه") : QStringLiteral("ثابت"));
    }

    void emptying(const Row &r)
    {
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_dorvik (code_s, id_s_m, id_s_n, id_s_nm, name_s, fame_s, id_akx, "
                                        "p_add, pelak, id_k_jazb, id_s_senf, id_s_maharat, id_g_groh, email, father, shift, "
                                        "mobile, tel, jens, bgn) VALUES (5, 1, 1, 1, 'علي', 'احمدي', %1, '', '7', 1, 1, 1, 1, "
                                        "'', '', 0, '', '', 2, 1)")
                             .arg(street_)));
        Sel_ID_S_T = long(scalar(QStringLiteral("INSERT INTO e_dorvik.s_takhlie (code_s, price, date_t, code_st, ghabz, bgn, "
                                                "id_noe_t, date_sabt, code_ss, matn) VALUES (5, 100, '%1', 3, 0, 1, 1, '%1', 0, '') "
                                                "RETURNING id_s_t")
                                     .arg(r.stored))
                              .toLongLong());
        Frm_S_Takhlie f;
        drive(f, f.Date(0), r, [&f] { f.Amount()->Set_Price(300); }, [&f] { f.cmdSave_Click(); },
              QStringLiteral("SELECT date_t FROM e_dorvik.s_takhlie"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(text(QStringLiteral("SELECT date_sabt FROM e_dorvik.s_takhlie")), r.stored);
        QCOMPARE(scalar(QStringLiteral("SELECT price FROM e_dorvik.s_takhlie")).toDouble(),
                 r.action == Other_Field ? 300.0 : 100.0);
        // The box's last emptying follows what is stored.
        QCOMPARE(text(QStringLiteral("SELECT date_max FROM e_dorvik.s_takhlie_box WHERE code_s = 5")), r.expected);
    }

    void coins(const Row &r)
    {
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.sp_pol VALUES (4, '%1', NULL, 'يك رديف', 7, 100, 1, 1);"
                                        "INSERT INTO e_dorvik.sp_pol_dtl (code_sp, code_sth, price, num) VALUES (4, 1, 1000, 10)")
                             .arg(r.stored)));
        Sel_Code_SP = 4;
        Sel_Noe_SP = true;
        frm_S_Pol f;
        QLineEdit *babat = Array_As<QLineEdit>(&f, QStringLiteral("TxT"), 1);
        drive(f, f.Date_Box(), r, [babat] { babat->setText(QStringLiteral("بابت تازه")); }, [&f] { f.cmdSave_Click(); },
              QStringLiteral("SELECT date_sp FROM e_dorvik.sp_pol WHERE code_sp = 4"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(text(QStringLiteral("SELECT babat FROM e_dorvik.sp_pol WHERE code_sp = 4")),
                 r.action == Other_Field ? QStringLiteral("بابت تازه") : QStringLiteral("يك رديف"));
    }

    int street_ = 0;
};

QTEST_MAIN(TestStoredDates)
#include "tst_storeddates.moc"
