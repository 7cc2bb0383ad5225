// What the tests of the sister editions' lists share: the fixture started
// over the sister editions' tables (seeded or not), and the walks over
// every kind of a set of definitions, empty and searched.
#pragma once
#include "catalogue/sister_lists.h"
#include "controls/zgrid.h"
#include "lists/lists_fixture.h"
#include "support/sisterfixture.h"
#include <QCheckBox>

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

// The fixture opened, the sister editions' tables loaded and, when asked,
// seeded.
inline bool Sister_Start(Lists_Fixture &f, bool seed)
{
    return Sister_Open_Fixture(f) && Load_Sister_Editions(*f.db) && (!seed || Seed_Sister_Editions(*f.db));
}

// Before each case: the answers and rights reset, a user logged in at
// level 1, and the rows seeded for every case but the first
// (everyKindOnAnEmptyFixture).
inline void Sister_Init(Lists_Fixture &f, bool &seeded)
{
    f.reset();
    Right_Add = Right_Edit = Right_Delete = Right_Archive = true;
    ID_U_Active = 1;
    Code_U_Active = 100;
    User_Level = 1;
    IS_Save_Data = false;
    if (!seeded && QLatin1String(QTest::currentTestFunction()) != QLatin1String("everyKindOnAnEmptyFixture")) {
        QVERIFY(Seed_Sister_Editions(*f.db));
        seeded = true;
    }
}

// Every kind opens on the empty tables, lists nothing, and its buttons do
// nothing without a row.
inline void Sister_Walk_Empty(Lists_Fixture &f, const QVector<List_Def> &defs)
{
    for (const List_Def &d : defs) {
        auto w = Open_List(d.kind);
        QVERIFY2(f.quiet(), qPrintable(QString::number(d.kind) + f.msgs.prompts.join(QLatin1Char('|'))));
        QCOMPARE(w->MSH->Rows(), 1);
        w->cmdDelete_Click();
        w->cmdDiabet_Click();
        w->cmdSMS_Click();
        QVERIFY2(f.quiet(), qPrintable(QString::number(d.kind)));
    }
}

// Every kind, current and (where offered) archived, searched by every
// field with a number, a number with letters, quotes and LIKE signs.
inline void Sister_Walk_Searches(Lists_Fixture &f, const QVector<List_Def> &defs)
{
    for (const List_Def &d : defs) {
        const QString kind = QString::number(d.kind);
        auto w = Open_List(d.kind);
        QVERIFY2(f.quiet(), qPrintable(kind + f.msgs.prompts.join(QLatin1Char('|'))));
        QVERIFY2(w->MSH->Rows() > 1, qPrintable(kind));
        QCOMPARE(w->Combox0->count(), w->Fild_List.size());
        for (bool archived : {false, true}) {
            if (archived && !d.archiveToggle)
                continue;
            w->CheBox0->setChecked(archived);
            for (int i = 0; i < w->Fild_List.size(); ++i)
                for (const QString &text : {QStringLiteral("1"), QStringLiteral("12a"), QStringLiteral("ي'%_\\"),
                                            QStringLiteral("'")}) {
                    List_Search(*w, i, text);
                    QVERIFY2(f.quiet(), qPrintable(kind + QLatin1Char(' ') + w->Fild_List[i].Fild + QLatin1Char(' ')
                                                   + f.msgs.prompts.join(QLatin1Char('|'))));
                }
            w->TxT0->clear();
        }
    }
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
