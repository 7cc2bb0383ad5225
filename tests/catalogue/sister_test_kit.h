// What the tests of the sister editions' lists share: the fixture started
// over the sister editions' tables (seeded or not), the walks over every
// kind of a set of definitions, empty and searched with hostile texts, the
// opened-list and SMS stand-ins, and a printout checked through the report
// runner.
#pragma once
#include "catalogue/sister_lists.h"
#include "controls/zgrid.h"
#include "lists/lists_fixture.h"
#include "support/sisterfixture.h"
#include "ui/mdlreport.h"
#include "ui/report_engine.h"
#include "ui/show_seams.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>

// The database, the modal windows answered (onModal, else rejected), the
// list rights by kind and every sister list known; no tables yet.
inline bool Sister_Open_Fixture(Lists_Fixture &f)
{
    if (!f.startDb({.answer = 6, .userLog = true, .upgrade = true, .menus = true}))
        return false;
    f.otherWindow = [&f](QDialog *d) {
        f.modals << d->objectName();
        if (f.onModal)
            f.onModal(d);
        else
            d->reject();
    };
    Form_Right_Name_Source = List_Kind_Right_Name;
    Register_Sister_Lists();
    return true;
}

// A list another list opened: its kind, filter, save button and rows.
struct Sister_Opened
{
    long kind = 0;
    bool showSave = false;
    QString filter;
    QStringList keys;
};
// A message the SMS button handed to the composer.
struct Sister_Sms
{
    QString mobile;
    double code = 0;
    qint32 kind = 0;
};

// The fixture opened, the sister editions' tables loaded and, when asked,
// seeded; lists opened from a list are shown as rows in `opened`, messages
// in `sms`, when given.
inline bool Sister_Start(Lists_Fixture &f, bool seed, QList<Sister_Opened> *opened = nullptr,
                         QList<Sister_Sms> *sms = nullptr)
{
    if (!Sister_Open_Fixture(f))
        return false;
    if (opened)
        Show_List_Opener = [opened](QWidget *, long kind, bool isSelect, bool showSave, const QString &filter) {
            auto w = Open_List(kind, filter, isSelect);
            *opened << Sister_Opened{kind, showSave, filter, Column_Texts(w->MSH, 0)};
            return QVariant();
        };
    if (sms)
        Show_Seams::SMS_Fori = [sms](QWidget *, const QString &mobile, double code, qint32 kind, bool) {
            *sms << Sister_Sms{mobile, code, kind};
        };
    return Load_Sister_Editions(*f.db) && (!seed || Seed_Sister_Editions(*f.db));
}

inline void Sister_Finish(Lists_Fixture &f)
{
    Show_List_Opener = nullptr;
    Show_Seams::SMS_Fori = nullptr;
    f.finish();
}

// Before each case: the answers, stand-ins and rights reset, a user logged
// in at level 1, and the rows seeded once, before every case but the first
// (everyKindOnAnEmptyFixture, which walks the kinds without rows).
inline void Sister_Init(Lists_Fixture &f, bool &seeded, QList<Sister_Opened> *opened = nullptr,
                        QList<Sister_Sms> *sms = nullptr)
{
    f.reset();
    if (opened)
        opened->clear();
    if (sms)
        sms->clear();
    CRP = Report_Control();
    Right_Add = Right_Edit = Right_Delete = Right_Archive = Right_Report = true;
    ID_U_Active = 1;
    Code_U_Active = 100;
    User_Level = 1;
    IS_Save_Data = false;
    if (!seeded && QLatin1String(QTest::currentTestFunction()) != QLatin1String("everyKindOnAnEmptyFixture")) {
        QVERIFY(Seed_Sister_Editions(*f.db));
        seeded = true;
    }
}

// Before the rows: every kind opens (also picking), lists nothing, and
// searches, deletes, reactivates, sends and runs its extra buttons quietly.
inline void Sister_Every_Kind_Empty(Lists_Fixture &f, const QVector<List_Def> &defs)
{
    for (const List_Def &d : defs)
        for (bool pick : {false, true}) {
            const QString kind = QString::number(d.kind);
            auto w = Open_List(d.kind, QString(), pick);
            QVERIFY2(f.quiet(), qPrintable(kind + f.msgs.prompts.join(QLatin1Char('|'))));
            QCOMPARE(w->MSH->Rows(), 1);
            List_Search(*w, 0, QStringLiteral("1"));
            w->cmdDelete_Click();
            w->cmdActive_Click();
            w->cmdTahghigh_Click();
            w->cmdDiabet_Click();
            w->cmdSMS_Click();
            w->cmdPrint_Click();
            QVERIFY2(f.quiet(), qPrintable(kind + f.msgs.prompts.join(QLatin1Char('|'))));
        }
}

// Every kind, current and (where offered) archived, and picking where the
// kind reads otherwise then: a search by every field with a number, a
// number with letters, quotes and LIKE signs, each answered quietly.
inline void Sister_Every_Search_Field(Lists_Fixture &f, const QVector<List_Def> &defs)
{
    for (const List_Def &d : defs)
        for (bool pick : {false, true}) {
            if (pick && d.pickSql.isEmpty())
                continue;
            const QString kind = QString::number(d.kind) + (pick ? QStringLiteral(" picking") : QString());
            auto w = Open_List(d.kind, QString(), pick);
            QVERIFY2(f.quiet(), qPrintable(kind + f.msgs.prompts.join(QLatin1Char('|'))));
            QVERIFY2(w->MSH->Rows() > 1, qPrintable(kind));
            QCOMPARE(w->Combox0->count(), w->Fild_List.size());
            for (bool archived : {false, true}) {
                if (archived && !d.archiveToggle)
                    continue;
                w->CheBox0->setChecked(archived);
                for (int i = 0; i < w->Fild_List.size(); ++i) {
                    // (A field named by a setting may have no caption yet.)
                    QVERIFY2(!w->Fild_List[i].Fild.isEmpty(), qPrintable(kind));
                    for (const QString &text : {QStringLiteral("1"), QStringLiteral("12a"), QStringLiteral("ي'%_\\"),
                                                QStringLiteral("'")}) {
                        List_Search(*w, i, text);
                        QVERIFY2(f.quiet(), qPrintable(kind + QLatin1Char(' ') + w->Fild_List[i].Fild + QLatin1Char(' ')
                                                       + f.msgs.prompts.join(QLatin1Char('|'))));
                    }
                }
                w->TxT0->clear();
            }
        }
}

// A page size chosen as the user chooses it.
inline void Sister_Choose_Page(frm_Z_SH &w, const QString &size)
{
    const int i = w.Combox1->findText(size);
    w.Combox1->setCurrentIndex(i);
    emit w.Combox1->activated(i);
}

// The columns of a table of searches: the kind, the field's caption (none:
// no search), the text typed and the keys found.
inline void Sister_Search_Columns()
{
    QTest::addColumn<long>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
}

// A quick search by the chooser's caption (none: the list as it opens)
// and the keys it finds.
inline QStringList Sister_Search(frm_Z_SH &w, const QString &caption, const QString &text)
{
    if (!caption.isEmpty()) {
        const int i = w.Combox0->findText(caption);
        if (i < 0)
            return {QStringLiteral("no field ") + caption};
        List_Search(w, i, text);
    }
    return Column_Texts(w.MSH, 0);
}

// One row of a table of searches: the list opened, searched, its keys.
inline void Sister_Search_Row(Lists_Fixture &f)
{
    QFETCH(long, kind);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    auto w = Open_List(kind);
    QCOMPARE(Sister_Search(*w, caption, text), found);
    QVERIFY2(f.quiet(), qPrintable(f.msgs.prompts.join(QLatin1Char('|'))));
}

// The print button on the current row with the print dialog confirmed:
// the template `name` ran on `selection` and read `rows` rows. The page is
// painted again into a PDF, kept in the folder CB_RECEIPT_PDF names to be
// looked at.
inline void Sister_Print(Lists_Fixture &f, frm_Z_SH &w, const QString &name, const QString &selection, int rows)
{
    f.onModal = [](QDialog *d) {
        if (d->objectName() == QLatin1String("frmPrint"))
            QMetaObject::invokeMethod(d, "cmdPrint_Click");
        else
            d->reject();
    };
    w.cmdPrint_Click();
    f.onModal = nullptr;
    QVERIFY2(f.quiet(), qPrintable(f.errorTexts.join(QLatin1Char('|')) + f.msgs.prompts.join(QLatin1Char('|'))));
    QCOMPARE(f.modals, (QStringList{QStringLiteral("frmPrint"), QStringLiteral("frmRPT")}));
    QVERIFY2(CRP.ReportFileName.endsWith(QStringLiteral("/Report/") + name + QStringLiteral(".rep")),
             qPrintable(CRP.ReportFileName));
    QCOMPARE(CRP.SelectionFormula, selection);
    QCOMPARE(CRP.Rows, rows);

    Report_Run run;
    long number = 0;
    QString error;
    Report_Request r{.templateName = name, .title = CRP.WindowTitle, .selection = selection, .parameters = CRP.Fields};
    QVERIFY2(Report_Prepare(run, r, &number, &error), qPrintable(error));
    const QString pdf = qEnvironmentVariable("CB_RECEIPT_PDF", QDir::tempPath()) + QLatin1Char('/') + name + QStringLiteral(".pdf");
    {
        QPdfWriter writer(pdf);
        QCOMPARE(Report_Paint(run, &writer), 1);
    }
    if (!qEnvironmentVariableIsSet("CB_RECEIPT_PDF"))
        QFile::remove(pdf);
}

// Deletes the current row of `w` by its key: asked, gone from `table`,
// gone from the list, logged once with the window's caption.
inline void Sister_Delete(Lists_Fixture &f, frm_Z_SH &w, long long key, const QString &table, const QString &column)
{
    QVERIFY(List_Select_Key(w, key));
    w.cmdDelete_Click();
    QCOMPARE(f.msgs.prompts.value(0), List_Delete_Warning);
    QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.%1 WHERE %2 = %3").arg(table, column).arg(key)).toInt(), 0);
    QVERIFY(!Column_Texts(w.MSH, 0).contains(QString::number(key)));
    QCOMPARE(f.scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.User_Opr WHERE Noe_SU = 3 AND Code_SU = '%1' "
                                     "AND Matn_SU = '%2'").arg(key).arg(w.windowTitle()))
                 .toInt(),
             1);
}

// A delete the list refuses: the message names why, the record stays.
inline void Sister_Delete_Kept(Lists_Fixture &f, long kind, long long key, const QString &why, const QString &countSql)
{
    auto w = Open_List(kind);
    QVERIFY(List_Select_Key(*w, key));
    f.msgs.clear();
    w->cmdDelete_Click();
    QVERIFY2(!f.msgs.prompts.isEmpty() && f.msgs.prompts.last().contains(why), qPrintable(f.msgs.prompts.join(QLatin1Char('|'))));
    QCOMPARE(f.scalar(countSql).toInt(), 1);
}
