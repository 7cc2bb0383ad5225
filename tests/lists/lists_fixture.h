// A seeded boxes edition for the list window's tests: the schema after the
// whole upgrade, a few rows that each show one rule, and the message
// boxes, error windows and modal windows answered and counted.
#pragma once
#include "core/catalogue.h"
#include "core/database.h"
#include "core/edition.h"
#include "core/errors.h"
#include "ui/frmerror.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/session.h"
#include "core/upgrade.h"
#include "lists/frm_z_sh.h"
#include "lists/list_kinds.h"
#include "support/dbfixture.h"
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

// 250 active boxes on two routes (codes 1..250), box 7 with the period 13,
// box 8 with 6 months, box 9 held by "علي" with the Arabic yeh, box 10 at a
// shop; archived boxes 301 (theft), 302 (withdrawal), 303 (lost).
// Emptyings in the states 0, 1 and 3; collectors 1 (current) and 2
// (archived); an entry voucher totalling 5000, an exit voucher of 700, an
// entry voucher without lines; users with codes 0 and -1 besides the
// administrator, and an archived user.
inline const char *Lists_Seed = R"SQL(
SET search_path TO e_dorvik;
INSERT INTO S_Mantaghe VALUES (1, 'مسير شمال'), (2, 'مسير جنوب');
INSERT INTO S_Noe VALUES (1, 'فلزي'), (2, 'چوبي') ON CONFLICT (ID_S_N) DO UPDATE SET Name_S_N = EXCLUDED.Name_S_N;
INSERT INTO S_Noe_M VALUES (1, 'منزل'), (2, 'مغازه') ON CONFLICT (ID_S_NM) DO UPDATE SET Name_S_NM = EXCLUDED.Name_S_NM;
INSERT INTO S_X1 VALUES (1, 'ويژه');
INSERT INTO AD_Mantaghe VALUES (1, 'منطقه يك');
INSERT INTO AD_Koche (ID_AK, Name_AK, ID_AM) VALUES (1, 'كوچه گل', 1);
INSERT INTO S_Dorvik (Code_S, ID_S_M, ID_S_N, Modat, Name_S, Fame_S, ID_S_NM, Tel, Mobile, Matn, ID_AKx, P_ADD, Pelak, BGN, ID_G_Groh, ID_S_X1, S_SM1, Code_SS, ID_K_Jazb, Father, Shift, Email)
SELECT g, 1 + g % 2, 1 + g % 2, 3, 'نام' || g, 'فاميل' || g, 1, '021' || g, '0912' || g, 'توضيح', 1, 'پلاك ' || g, '', 1, 1, NULL, '', g + 1000, 1, '', 0, ''
  FROM generate_series(1, 250) g;
UPDATE S_Dorvik SET Modat = 13 WHERE Code_S = 7;
UPDATE S_Dorvik SET Modat = 6 WHERE Code_S = 8;
UPDATE S_Dorvik SET Name_S = 'علي', Fame_S = 'كريمي' WHERE Code_S = 9;
UPDATE S_Dorvik SET ID_S_NM = 2, ID_S_X1 = 1, S_SM1 = 'ورودي' WHERE Code_S = 10;
INSERT INTO S_Dorvik (Code_S, ID_S_M, ID_S_N, Modat, Name_S, Fame_S, ID_S_NM, Tel, Mobile, Matn, ID_AKx, P_ADD, Pelak, BGN, ID_G_Groh, Code_SS, ID_K_Jazb, Father, Shift, Email)
VALUES (301, 1, 1, 3, 'بايگاني', 'سرقت', 1, '', '', '', 1, '', '', 2, 1, 0, 1, '', 0, ''),
       (302, 1, 1, 3, 'بايگاني', 'انصراف', 1, '', '', '', 1, '', '', 3, 1, 0, 1, '', 0, ''),
       (303, 1, 1, 3, 'بايگاني', 'مفقود', 1, '', '', '', 1, '', '', 4, 1, 0, 1, '', 0, '');
INSERT INTO S_Tahsildar (Code_ST, Name_ST, Tel, Mobile, BGN) VALUES (1, 'تحصيلدار يك', '0211', '09121', 1),
       (2, 'تحصيلدار بايگاني', '0212', '09122', 2);
INSERT INTO S_Takhlie (Code_S, Price, Date_T, Date_Sabt, Code_ST, Ghabz, BGN, ID_Noe_T, Code_SS, STMX1)
VALUES (1, 150000, '1393/01/05', '1393/01/05', 1, 11, 1, 1, 0, ''), (2, 0, '1393/01/06', '1393/01/06', 1, 12, 0, 1, 0, ''),
       (3, 90000, '1393/01/07', '1393/01/07', 1, 13, 3, 1, 0, ''), (9, 1250000, '1393/02/01', '1393/02/01', 1, 14, 1, 1, 0, 'ويژه');
INSERT INTO SP_Sharh VALUES (1, 'سكه 500'), (2, 'سكه 100');
INSERT INTO SP_Pol (Code_SP, Date_SP, Code_ST, Babat, ID_U, ID_SH, BGN, Noe_SP)
VALUES (1, '1393/01/10', 1, 'ورود سكه', 1, 100, 1, 1), (2, '1393/01/11', NULL, 'خروج سكه', 1, 100, 1, 0),
       (3, '1393/01/12', 1, 'بدون سطر', 1, 100, 1, 1), (4, '1393/01/13', 1, 'ورود بايگاني', 1, 100, 2, 1);
INSERT INTO SP_Pol_Dtl (Code_SP, Code_STH, Price, num) VALUES (1, 1, 500, 8), (1, 2, 100, 10), (2, 2, 100, 7), (4, 1, 500, 1);
SET search_path TO e_sumtara;
INSERT INTO PUser (Code_U, Name_U, BGN) VALUES (0, 'كد صفر', 1), (-1, 'كد منفي', 1), (200, 'كاربر دوم', 1), (300, 'كاربر بايگاني', 2);
)SQL";

struct Lists_Fixture : DbFixture
{
    // Runs on every modal window but the error window; unset, it is rejected.
    std::function<void(QDialog *)> onModal;
    QStringList modals;

    bool start()
    {
        if (!startDb({.answer = 6, .userLog = true, .upgrade = true, .menus = true}))
            return false;
        otherWindow = [this](QDialog *d) {
            modals << d->objectName();
            if (onModal)
                onModal(d);
            else
                d->reject();
        };
        // one statement at a time: a failure in a batch could pass unseen
        for (const QString &statement : QString::fromUtf8(Lists_Seed).split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
            if (!statement.trimmed().isEmpty() && !db->exec(statement))
                return false;
        Form_Right_Name_Source = List_Kind_Right_Name;
        Company_Name = QStringLiteral("موسسه خيريه نمونه");
        return true;
    }
    void reset()
    {
        clearRecords();
        msgs.answer = 6;
        msgs.answers.clear();
        onModal = nullptr;
        modals.clear();
        IS_Super = true;
        SXM1.clear();
        SX1.clear();
        STMX1.clear();
    }
    void finish()
    {
        Form_Right_Name_Source = nullptr;
        finishDb();
    }
    // No message and no error window since the case began.
    bool quiet() const { return msgs.prompts.isEmpty() && errorWindows == 0; }
};

// A loaded list window of a kind, not shown.
inline std::unique_ptr<frm_Z_SH> Open_List(long kind, const QString &filter = QString(), bool pick = false)
{
    auto w = std::make_unique<frm_Z_SH>();
    w->SQL_Filter = filter;
    w->NoeForm = kind;
    w->IS_Select = pick;
    w->Form_Load();
    w->cmdSelect->setVisible(pick);
    return w;
}

// The texts of a grid column, data rows only.
inline QStringList Column_Texts(zGrid *g, int col)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        out << g->TextMatrix(r, col);
    return out;
}

// The delete question's text.
inline const QString List_Delete_Warning =
    QStringLiteral("در صورت حذف اطلاعات، اطلاعات به هيچ وجه بازگردانده نمي شود\r\nآيا مايل به ادامه هستيد؟");

// The codes as the grid shows them.
inline QStringList Key_Texts(std::initializer_list<int> codes)
{
    QStringList out;
    for (int c : codes)
        out << QString::number(c);
    return out;
}

// A quick search: the field chosen, the text typed, Find pressed.
inline void List_Search(frm_Z_SH &w, int field, const QString &text)
{
    w.Combox0->setCurrentIndex(field);
    w.TxT0->setText(text);
    w.cmdFind_Click();
}

// Makes the row whose column 0 holds `key` current; false when none does.
inline bool List_Select_Key(frm_Z_SH &w, long long key)
{
    const int i = Column_Texts(w.MSH, 0).indexOf(QString::number(key));
    if (i < 0)
        return false;
    w.MSH->SetRow(i + 1);
    return true;
}
