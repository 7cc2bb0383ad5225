// Frm_S_SSanad: the accounting voucher's review window. Shows the lines of
// the voucher its filter window built, with the debit and credit totals
// and their difference; sends the voucher into the accounting database of
// a fiscal year (E_QV_<year>, the procedure Send_Sanad) and archives the
// emptyings behind its lines (state 3) in the same transaction and
// snapshot, so an emptying is posted once and only what was posted is
// archived. A send that would lose a line on the way (an emptying without
// a settings row, an account the accounting database lacks) is refused
// before anything is written, naming what is at fault. The archive button
// archives, without sending, the emptyings of the lines as last shown.
//
// The lines are read only in transactions that cannot write, and the
// query only as one statement. When it holds a site's own pieces it is read
// only under the stored SQL reading role, and what the hand-over reads is
// the lines it gave there.
#pragma once
#include "core/storedsql.h"
#include "reports/filter_rows.h"
#include "ui/form.h"
#include <QColor>

class QLineEdit;
class QTableView;
class Z_Date;

class Frm_S_SSanad : public Form_Base
{
    Q_OBJECT
public:
    // sqlSanad: the voucher query, values written in; sqlBGN: the filter
    // (" Where S_Takhlie.BGN = 1 ...") that selects its emptyings in a
    // statement on S_Takhlie alone, with its values; sitePieces: the
    // voucher query holds a site's own pieces, whose lines the station's
    // view holds when the window opens (it shows them first), and which
    // are read again within `limits`.
    Frm_S_SSanad(const QString &sqlSanad, const Sql_Clause &sqlBGN, bool sitePieces = false,
                 const Stored_Sql::Limits &limits = {}, QWidget *parent = nullptr);
    ~Frm_S_SSanad() override;

    const QString SqlSanad;
    const Sql_Clause SqlBGN;
    const bool Site_Pieces;
    // What a read of the site's pieces may give, worked out once for the voucher.
    const Stored_Sql::Limits Site_Limits;

    QTableView *Grid() const { return msh_; }
    // The totals as whole amounts, and debit minus credit.
    qint64 Debit() const { return bed_; }
    qint64 Credit() const { return bes_; }
    qint64 Difference() const { return bed_ - bes_; }
    // The colours of the debit and credit totals.
    static QColor Debit_Colour();
    static QColor Credit_Colour();

public Q_SLOTS:
    // Reads the lines again, numbers them and sums the totals; the
    // emptyings behind them are kept for the archive button.
    void SMA();
    // Asks, then hands the voucher over and archives its emptyings; true
    // when both were done.
    bool S_Data();
    void cmdSave_Click();
    void cmdBGN_Click();
    void cmdRefresh_Click();
    void cmd_MSHPrint_Click();
    // Shows the difference of the totals in the colour of the larger side.
    void Show_Jame();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // What the archive button saw of the emptyings behind the lines.
    struct Seen_Emptyings
    {
        qint64 count = 0;
        QString sum;
        qint64 last = 0;   // the latest emptying id of the table when read
        bool Same(const Seen_Emptyings &o) const { return count == o.count && sum == o.sum; }
    };
    void Look();
    int Lines() const;
    // Without a site's pieces, or with the role they are read under and
    // the session's tables of their lines ready; otherwise says what is wrong.
    bool Site_Pieces_Ready();
    // SMA, and the emptyings behind the lines read at the same moment;
    // `fromView`: the lines of the station's view, not the voucher query.
    void Read_Lines(Seen_Emptyings *seen, bool fromView = false);
    // The emptyings behind the lines (those up to the id `upTo`, when given).
    bool Read_Seen(Seen_Emptyings &seen, qint64 upTo = -1);
    // What of the voucher would not reach the accounting database of
    // `year`, one line each, appended to `out` (nothing when all would);
    // `staged`: the lines the hand-over staged but could not pass on. False
    // when the reading failed (reported).
    bool Dropped_Lines(const QString &year, bool staged, QString *out);

    QTableView *msh_ = nullptr;
    QLineEdit *txtBed_ = nullptr, *txtBes_ = nullptr, *txtJame_ = nullptr;
    QLineEdit *year_ = nullptr, *number_ = nullptr, *text_ = nullptr;
    Z_Date *date_ = nullptr;
    qint64 bed_ = 0, bes_ = 0;
};
