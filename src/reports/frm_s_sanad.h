// Frm_S_Sanad: the accounting voucher's filter window. Five filter rows
// choose the collected emptyings (state 1) that go into one voucher; they
// become debit lines per collector account and date and credit lines per
// date on the institution's accounts, kept as this station's view
// V_tmp_sanad<n>, and the review window Frm_S_SSanad shows, sends and
// archives them.
//
// The voucher query is made of four pieces: the debit select, its
// grouping, the credit select and its grouping. A site may replace any of
// them whole with a row of S_Costume_MSH (ID_SCM 1 to 4, a non-empty
// SQL_Column); the filter goes after each select as it is. A site's piece
// must be one expression or clause that reads the edition's tables: the
// pieces are read only under the stored SQL reading role (core/storedsql),
// together as the voucher runs them, within that reading's limits on time
// and size, and the view then holds the lines they gave, not the pieces;
// the review window shows it first. Without site pieces the same lines are
// read in one pass over the emptyings, and the view is that query.
#pragma once
#include "core/storedsql.h"
#include "reports/filter_rows.h"
#include "ui/form.h"
#include <QSqlError>

class Frm_S_Sanad : public Form_Base
{
    Q_OBJECT
public:
    explicit Frm_S_Sanad(QWidget *parent = nullptr);
    ~Frm_S_Sanad() override;

    Filter_Panel *Panel() const { return panel_; }
    // This station's voucher view.
    static QString View_Name();
    // The built-in piece 1 to 4.
    static QString Builtin_Piece(int number);
    // Piece 1 to 4 as this database has it: the site's replacement, else
    // the built-in one.
    static QString Piece(int number);
    // The voucher query from the four pieces and the filter (" Where ..."),
    // the filter's values once for each half.
    static Sql_Clause Voucher_Query(const QStringList &pieces, const Sql_Clause &filter);
    // The lines of the built-in pieces, read in one pass over the emptyings.
    static Sql_Clause Lines_Query(const Sql_Clause &filter);
    // What reading a site's pieces over the filter's emptyings may give:
    // at least what the built-in lines of the same emptyings can take (as
    // many lines as they may have, each as long as it may be), and as much
    // again.
    static Stored_Sql::Limits Read_Limits(const Sql_Clause &filter);
    // The lines of a voucher query holding a site's pieces, read under the
    // stored SQL reading role in the current transaction's snapshot (when
    // there is one) into the session's table of lines, and the select of
    // that table.
    // `shown`: the lines are only shown, and the station's view keeps what
    // it holds.
    static bool Site_Lines(const QString &voucher, const Stored_Sql::Limits &limits, QString *select, QSqlError *err,
                           bool shown = false);
    // The session's own tables of the lines a site's pieces last gave (the
    // station's view reads the first; the second holds lines only shown;
    // Site_Lines fills them, also in a transaction that cannot write), and
    // their making when missing, outside such a transaction; false when
    // they could not be made (reported).
    static QString Lines_Table(bool shown = false);
    static bool Lines_Table_Ready();

public Q_SLOTS:
    // Makes the view from the ticked rows and shows the review window over
    // it; true once the review window has closed, false when the view was
    // not made (the access layer has reported why).
    bool S_Data();
    void cmdSelect_Click();

private:
    // The site's pieces (their numbers in `site`) were refused together:
    // the number of the first refused alone among the built-in ones, with
    // its refusal in `err`; all of them when each reads alone.
    static QString Piece_At_Fault(const QStringList &pieces, const QStringList &site, const Sql_Clause &filter,
                                  const Stored_Sql::Limits &limits, QSqlError *err);
    Filter_Panel *panel_ = nullptr;
};
