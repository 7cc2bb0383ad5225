// The list window's print, SMS and extra buttons against a seeded boxes
// edition: the emptying receipts through the report runner, the refusals,
// the per-session print view, the mobile check before the SMS composer and
// the extra buttons' lists, forms and globals.
#include "controls/zgrid.h"
#include "lists_fixture.h"
#include "ui/formregistry.h"
#include "ui/frmprint.h"
#include "ui/mdlreport.h"
#include "ui/show_seams.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPushButton>
#include <QScopeGuard>

namespace {
// Test kinds beside the edition's own.
constexpr long Kind_Missing = 9001, Kind_View = 9002, Kind_Extras = 9003, Kind_No_Mobile = 9004, Kind_Routine = 9005;

const QString kNoRight = QStringLiteral("شما اجازه گزارشگيري از اطلاعات را نداريد");
const QString kBadMobile = QStringLiteral("شماره همراه نا معتبر است");

// A template reading the per-session view under the name the selection uses.
const char *View_Template = R"(
[report]
title = رسيد
[source]
from = V_tmp_Fish as S_Takhlie
[column]
header = كد
value = {S_Takhlie.ID_S_T}
format = integer
)";

struct Sms_Call
{
    QString mobile;
    double code = 0;
    qint32 kind = 0;
    bool price = true;
};
struct List_Call
{
    long kind = 0;
    QString filter;
    long handOver = 0;
};
} // namespace

class TestListPrint : public QObject
{
    Q_OBJECT
    Lists_Fixture f;
    QList<Sms_Call> sms;
    QList<List_Call> lists;
    QStringList forms; // stand-in forms as they opened, with Sel_Code_AM
    QString routineMobile; // what the mobile routine of Kind_Routine finds

    static bool selectKey(frm_Z_SH &w, long long key)
    {
        const int i = Column_Texts(w.MSH, 0).indexOf(QString::number(key));
        if (i < 0)
            return false;
        w.MSH->SetRow(i + 1);
        return true;
    }
    // The print dialog confirmed (or left), the report window closed.
    void answerPrint(bool confirm)
    {
        f.onModal = [confirm](QDialog *d) {
            if (confirm && d->objectName() == QLatin1String("frmPrint"))
                QMetaObject::invokeMethod(d, "cmdPrint_Click");
            else
                d->reject();
        };
    }
    static QString myReport(const QString &name) { return Program_Path(QStringLiteral("My Report/") + name + QStringLiteral(".rep")); }
    static void writeMyReport(const QString &name, const QByteArray &text)
    {
        QDir().mkpath(Program_Path(QStringLiteral("My Report")));
        QFile out(myReport(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(f.start());
        Show_Seams::SMS_Fori = [this](QWidget *, const QString &mobile, double code, qint32 kind, bool price) {
            sms << Sms_Call{mobile, code, kind, price};
        };
        Show_List_Opener = [this](QWidget *, long kind, bool, bool, const QString &filter) {
            lists << List_Call{kind, filter, Sel_Code_KTH};
            return QVariant();
        };
        // the emptyings list with templates that are missing or read a view
        List_Def missing = *Find_List_Def(2);
        missing.kind = Kind_Missing;
        missing.print.templates = {QStringLiteral("S_None")};
        List_Def view = *Find_List_Def(2);
        view.kind = Kind_View;
        view.print.templates = {QStringLiteral("Fish_View")};
        view.print.view = QStringLiteral("V_tmp_Fish");
        view.print.viewSql = QStringLiteral("SELECT * FROM S_Takhlie WHERE ID_S_T = {key}");
        view.print.existsSql.clear();
        // the boxes list with extra buttons and no mobile source
        List_Def extras = *Find_List_Def(1);
        extras.kind = Kind_Extras;
        extras.buttons = {{QStringLiteral("cmdTahghigh"), true, QStringLiteral("تحقيقات")},
                          {QStringLiteral("cmdDiabet"), true, QStringLiteral("پرداخت")},
                          {QStringLiteral("cmdPeyvast"), true, QStringLiteral("پيوستها")},
                          {QStringLiteral("cmdBGN"), true, QStringLiteral("اعلام وصول")}};
        List_Extra_Def research{QStringLiteral("cmdTahghigh")};
        research.list = 20;
        research.listFilter = QStringLiteral(" AND M_Tahghigh.Code_M = ");
        List_Extra_Def payments{QStringLiteral("cmdDiabet"), true};
        payments.handOver = QStringLiteral("Sel_Code_KTH");
        payments.list = 52;
        payments.requery = List_Extra_Def::Requery::Always;
        List_Extra_Def attachments{QStringLiteral("cmdPeyvast"), true};
        attachments.handOver = QStringLiteral("Sel_Code_AM");
        attachments.clearHandOver = false;
        attachments.form = QStringLiteral("Frm_Test_Peyvast");
        attachments.formRight = false;
        extras.extraButtons = {research, payments, attachments};
        List_Def noMobile = *Find_List_Def(1);
        noMobile.kind = Kind_No_Mobile;
        noMobile.sms = {};
        // the boxes list finding its mobile by a routine, which may find any text
        List_Def routine = *Find_List_Def(1);
        routine.kind = Kind_Routine;
        routine.sms = {};
        routine.sms.mobileOf = [this](double) { return routineMobile; };
        Register_List_Defs({missing, view, extras, noMobile, routine});
        writeMyReport(QStringLiteral("Fish_View"), View_Template);
        Unregister_Form(QStringLiteral("Frm_Test_Peyvast"));
        QVERIFY(Register_Form(QStringLiteral("Frm_Test_Peyvast"), [this](QWidget *owner) {
            forms << QStringLiteral("Frm_Test_Peyvast %1").arg(Sel_Code_AM);
            auto *d = new QDialog(owner);
            d->setObjectName(QStringLiteral("Frm_Test_Peyvast"));
            return d;
        }));
    }
    void cleanupTestCase()
    {
        Show_Seams::SMS_Fori = nullptr;
        Show_List_Opener = nullptr;
        Unregister_Form(QStringLiteral("Frm_Test_Peyvast"));
        f.finish();
    }
    void init()
    {
        f.reset();
        sms.clear();
        lists.clear();
        forms.clear();
        CRP = Report_Control();
        Right_Report = true;
        IS_Super = true;
        Sel_Code_KTH = Sel_Code_AM = 0;
    }

    // The chooser picks the layout; the current emptying is the selection.
    void emptyingReceipts_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("file");
        QTest::newRow("رسيد نوع 1") << 0 << "/Report/S_Fish.rep";
        QTest::newRow("رسيد نوع 2") << 1 << "/Report/S_Fish2.rep";
    }
    void emptyingReceipts()
    {
        QFETCH(int, layout);
        QFETCH(QString, file);
        auto w = Open_List(2);
        QCOMPARE(w->Combox2->count(), 2); // the third layout is not offered here
        w->Combox2->setCurrentIndex(layout);
        QVERIFY(selectKey(*w, 4));
        answerPrint(true);
        w->cmdPrint_Click();
        QCOMPARE(f.modals, (QStringList{QStringLiteral("frmPrint"), QStringLiteral("frmRPT")}));
        QVERIFY2(CRP.ReportFileName.endsWith(file), qPrintable(CRP.ReportFileName));
        QCOMPARE(CRP.SelectionFormula, QStringLiteral("{S_Takhlie.ID_S_T} =4"));
        QCOMPARE(CRP.WindowTitle, QStringLiteral("رسيد تخليه صندوق"));
        QCOMPARE(CRP.Rows, 1);
        QVERIFY(f.quiet());
    }

    // Each receipt prints its emptying on one page; with CB_RECEIPT_PDF set
    // the pages are kept in that folder to be looked at.
    void receiptsOnOnePage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("S_Fish") << "S_Fish";
        QTest::newRow("S_Fish2") << "S_Fish2";
        QTest::newRow("S_Fish3") << "S_Fish3";
    }
    void receiptsOnOnePage()
    {
        QFETCH(QString, name);
        Report_Run run;
        long number = 0;
        QString error;
        Report_Request r{.templateName = name, .title = QStringLiteral("رسيد تخليه صندوق"),
                         .selection = QStringLiteral("{S_Takhlie.ID_S_T} =4")};
        QVERIFY2(Report_Prepare(run, r, &number, &error), qPrintable(error));
        QCOMPARE(run.rows.size(), 1);
        const QString dir = qEnvironmentVariable("CB_RECEIPT_PDF", QDir::tempPath());
        const QString pdf = dir + QLatin1Char('/') + name + QStringLiteral(".pdf");
        {
            QPdfWriter writer(pdf);
            QCOMPARE(Report_Paint(run, &writer), 1);
        }
        if (!qEnvironmentVariableIsSet("CB_RECEIPT_PDF"))
            QFile::remove(pdf);
    }

    void cancelledDialogPrintsNothing()
    {
        auto w = Open_List(2);
        QVERIFY(selectKey(*w, 1));
        answerPrint(false);
        w->cmdPrint_Click();
        QCOMPARE(f.modals, QStringList{QStringLiteral("frmPrint")});
        QVERIFY(CRP.ReportFileName.isEmpty());
        QVERIFY(f.quiet());
    }

    // Without the right only the refusal, even over an empty grid; with it an
    // empty grid only takes the focus.
    void refusalsAndEmptyGrid()
    {
        Right_Report = false;
        IS_Super = false;
        auto empty = Open_List(2, QStringLiteral(" AND ST.Code_S = 250"));
        QCOMPARE(empty->MSH->Rows(), 1);
        empty->cmdPrint_Click();
        QCOMPARE(f.msgs.prompts, QStringList{kNoRight});
        QVERIFY(f.modals.isEmpty());

        f.reset();
        Right_Report = true;
        empty->show();
        QVERIFY(QTest::qWaitForWindowActive(empty.get()));
        empty->cmdExit->setFocus();
        empty->cmdPrint_Click();
        QTRY_VERIFY(empty->MSH->hasFocus());
        QVERIFY(f.modals.isEmpty());
        QVERIFY(f.quiet());
        empty->hide();
    }

    // Buttons that print nothing: hidden on the boxes list (Ctrl+P), shown
    // without an action on the collectors list.
    void listsThatPrintNothing()
    {
        for (long kind : {1L, 3L}) {
            auto w = Open_List(kind);
            QCOMPARE(w->cmdPrint->isHidden(), kind == 1);
            answerPrint(true);
            w->cmdPrint_Click();
            QVERIFY(f.modals.isEmpty());
            QVERIFY(f.quiet());
        }
    }

    // A missing template and a refused formula: the runner's error, and the
    // window goes on.
    void templateErrors()
    {
        auto w = Open_List(Kind_Missing);
        QVERIFY(selectKey(*w, 1));
        answerPrint(true);
        w->cmdPrint_Click();
        QCOMPARE(f.errorWindows, 1);
        QVERIFY2(f.errorTexts.value(0).contains(QLatin1String("S_None")), qPrintable(f.errorTexts.value(0)));

        f.reset();
        answerPrint(true);
        writeMyReport(QStringLiteral("S_Fish"), "[report]\n[source]\nfrom = S_Takhlie\n[column]\nvalue = {S_Takhlie.Nothing}\n");
        auto removeMine = qScopeGuard([] { QFile::remove(myReport(QStringLiteral("S_Fish"))); });
        auto e = Open_List(2);
        QVERIFY(selectKey(*e, 1));
        e->cmdPrint_Click();
        QCOMPARE(f.errorWindows, 1);
        QVERIFY2(f.errorTexts.value(0).contains(QLatin1String("Nothing")), qPrintable(f.errorTexts.value(0)));
        QVERIFY(!f.modals.contains(QStringLiteral("frmRPT")));
        // the window goes on: with the shipped template back the receipt prints
        QFile::remove(myReport(QStringLiteral("S_Fish")));
        removeMine.dismiss();
        f.reset();
        answerPrint(true);
        e->cmdPrint_Click();
        QCOMPARE(f.modals, (QStringList{QStringLiteral("frmPrint"), QStringLiteral("frmRPT")}));
        QVERIFY(f.quiet());
    }

    // A row deleted at another workstation: said, and the list read again.
    void rowDeletedElsewhere()
    {
        QVERIFY(f.db->exec(QStringLiteral(
            "INSERT INTO e_dorvik.S_Takhlie (ID_S_T, Code_S, Price, Date_T, Date_Sabt, Code_ST, Ghabz, BGN, ID_Noe_T, Code_SS, STMX1) "
            "VALUES (50, 5, 1000, '1393/03/01', '1393/03/01', 1, 50, 1, 1, 0, '')")));
        auto w = Open_List(2);
        QVERIFY(selectKey(*w, 50));
        QVERIFY(f.db->exec(QStringLiteral("DELETE FROM e_dorvik.S_Takhlie WHERE ID_S_T = 50")));
        answerPrint(true);
        w->cmdPrint_Click();
        QCOMPARE(f.msgs.prompts, QStringList{QStringLiteral("اين اطلاعات در ايستگاه ديگري حذف شده است")});
        QVERIFY(f.modals.isEmpty());
        QVERIFY(!Column_Texts(w->MSH, 0).contains(QStringLiteral("50")));
    }

    // The print view belongs to this session: made on the first print of a
    // new database, made again for the next row, unseen by another station.
    void perSessionView()
    {
        auto w = Open_List(Kind_View);
        for (long long key : {1LL, 4LL}) {
            QVERIFY(selectKey(*w, key));
            answerPrint(true);
            w->cmdPrint_Click();
            QVERIFY(f.quiet());
            QCOMPARE(CRP.Rows, 1);
            QCOMPARE(MDL_Find_Data(Con_H, QStringLiteral("SELECT ID_S_T FROM V_tmp_Fish")).toLongLong(), key);
        }
        // another workstation's connection has no such view
        QVERIFY(f.scalar(QStringLiteral("SELECT to_regclass('v_tmp_fish') IS NULL")).toBool());
        QVERIFY(f.scalar(QStringLiteral("SELECT count(*) FROM pg_views WHERE lower(viewname) = 'v_tmp_fish' "
                                        "AND schemaname NOT LIKE 'pg_temp%'")).toLongLong() == 0);
    }

    // The boxes list's SMS: the box's mobile checked, then the composer.
    void boxesSms_data()
    {
        QTest::addColumn<long>("kind");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<bool>("opens");
        QTest::newRow("11 digits from 09") << 1L << "09121234567" << true;
        QTest::newRow("10 characters") << 1L << "0912123456" << false;
        QTest::newRow("not from 09") << 1L << "08121234567" << false;
        QTest::newRow("a blank first") << 1L << " 0912123456" << false;
        QTest::newRow("empty") << 1L << "" << false;
        QTest::newRow("no mobile") << 1L << "NULL" << false;
        // the box's column holds 11 characters at most; a routine may find more
        QTest::newRow("12 characters") << Kind_Routine << "091212345678" << false;
        QTest::newRow("routine, valid") << Kind_Routine << "09351234567" << true;
    }
    void boxesSms()
    {
        QFETCH(long, kind);
        QFETCH(QString, mobile);
        QFETCH(bool, opens);
        if (kind == Kind_Routine) {
            routineMobile = mobile;
        } else {
            const QString value = mobile == QLatin1String("NULL") ? mobile : QLatin1Char('\'') + mobile + QLatin1Char('\'');
            QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.S_Dorvik SET Mobile = %1 WHERE Code_S = 9").arg(value)));
        }
        auto w = Open_List(kind);
        QVERIFY(!w->cmdSMS->isHidden());
        QVERIFY(selectKey(*w, 9));
        w->cmdSMS_Click();
        if (opens) {
            QCOMPARE(sms.size(), 1);
            QCOMPARE(sms[0].mobile, mobile);
            QCOMPARE(sms[0].code, 9.0);
            QCOMPARE(sms[0].kind, 12);
            QCOMPARE(sms[0].price, false);
            QVERIFY(f.quiet());
        } else {
            QVERIFY(sms.isEmpty());
            QCOMPARE(f.msgs.prompts, QStringList{kBadMobile});
        }
    }

    // No mobile source: no SMS button; an empty grid: nothing at all.
    void smsButtonOffered()
    {
        auto none = Open_List(Kind_No_Mobile);
        QVERIFY(none->cmdSMS->isHidden());
        none->cmdSMS_Click();
        auto empty = Open_List(1, QStringLiteral(" AND Code_S = 99999"));
        empty->cmdSMS_Click();
        QVERIFY(sms.isEmpty());
        QVERIFY(f.quiet());
    }

    // The extra buttons as the kind's data give them.
    void extraButtons()
    {
        auto w = Open_List(Kind_Extras, QStringLiteral(" AND Code_S IN (9, 10)"));
        QCOMPARE(w->cmdDiabet->text(), QStringLiteral("پرداخت"));
        QVERIFY(selectKey(*w, 9));
        w->cmdTahghigh_Click();
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists[0].kind, 20L);
        QCOMPARE(lists[0].filter, QStringLiteral(" AND M_Tahghigh.Code_M = 9"));

        // the payments list sees the order while it is open, and the list is read again
        QVERIFY(f.db->exec(QStringLiteral("UPDATE e_dorvik.S_Dorvik SET Tel = 'تازه' WHERE Code_S = 9")));
        w->cmdDiabet_Click();
        QCOMPARE(lists.size(), 2);
        QCOMPARE(lists[1].kind, 52L);
        QCOMPARE(lists[1].handOver, 9L);
        QCOMPARE(lists[1].filter, QString());
        QCOMPARE(Sel_Code_KTH, 0L);
        QCOMPARE(w->MSH->TextMatrix(1, 3), QStringLiteral("تازه"));

        // the attachments form keeps its global
        QVERIFY(selectKey(*w, 10));
        w->cmdPeyvast_Click();
        QCOMPARE(forms, QStringList{QStringLiteral("Frm_Test_Peyvast 10")});
        QCOMPARE(Sel_Code_AM, 10L);

        // buttons that need a row do nothing on an empty grid
        auto empty = Open_List(Kind_Extras, QStringLiteral(" AND Code_S = 99999"));
        empty->cmdDiabet_Click();
        empty->cmdPeyvast_Click();
        QCOMPARE(lists.size(), 2);
        QCOMPARE(forms.size(), 1);
        QVERIFY(f.quiet());
    }

    // The pledge state: asked, then written with the date (an edit of the pledge).
    void pledgeState()
    {
        Right_Edit = true;
        QVERIFY(f.db->exec(QStringLiteral("CREATE TABLE e_dorvik.K_Bedehi (Code_B integer, BGN integer, Date_V varchar(10))")));
        QVERIFY(f.db->exec(QStringLiteral("INSERT INTO e_dorvik.K_Bedehi VALUES (7, 1, NULL)")));
        f.msgs.answer = 7;
        QVERIFY(!Set_K_Bedehi_BGN(7, 10, QStringLiteral("1402/01/02")));
        QCOMPARE(f.scalar(QStringLiteral("SELECT BGN FROM e_dorvik.K_Bedehi")).toInt(), 1);
        f.msgs.answer = 6;
        QVERIFY(Set_K_Bedehi_BGN(7, 10, QStringLiteral("1402/01/02")));
        QCOMPARE(f.scalar(QStringLiteral("SELECT BGN || ' ' || Date_V FROM e_dorvik.K_Bedehi")).toString(),
                 QStringLiteral("10 1402/01/02"));
        QCOMPARE(f.msgs.prompts.last(), QStringLiteral("عمليات انجام شود؟"));
    }
};

QTEST_MAIN(TestListPrint)
#include "tst_listprint.moc"
