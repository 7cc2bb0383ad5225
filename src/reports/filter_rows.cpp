/*
 * Turns the filter rows declared by a report window into widgets, and turns the ticked rows into
 * SQL clauses with their values. At construction, Filter_Panel builds each row's check box, inputs
 * and range labels into one grid per column, registered under the window's array names. It keeps
 * the order of check-box rows as the chain the Enter key follows. When the window asks, Clauses
 * reads each ticked row through Values, and Filter_Row_Clause turns those values into a clause.
 * Filter_Make_Views then writes the values into the view text with Filter_Inline and recreates the
 * session's temporary views.
 */
#include "reports/filter_rows.h"
#include "boxes/coin_pick.h"
#include "controls/z_date.h"
#include "controls/z_lookup.h"
#include "controls/z_select.h"
#include "controls/z_sh.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/textfold.h"
#include "lists/frm_z_sh.h"
#include "reports/report_hooks.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/mdlreport.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <limits>

namespace {

// The message shown when a list row's text does not parse as numbers separated by commas.
const QString Msg_Bad_List = QStringLiteral("ليست وارد شده معتبر نيست؛ عددها را با كاما از هم جدا كنيد (مثال:  25,26,68,1,50)");

// Null row texts (hint, from) become an empty string, so callers can pass any row field unchecked.
QString U(const char *s) { return QString::fromUtf8(s ? s : ""); }

// Ranges have a "from" input at first and a "to" input at first+1; every other kind has at most
// one input.
bool Two_Inputs(Row_Kind k)
{
    switch (k) {
    case Row_Kind::Number_Range:
    case Row_Kind::Text_Range:
    case Row_Kind::Date_Range:
    case Row_Kind::Day_Range:
    case Row_Kind::Code_Range:
    case Row_Kind::Record_Range:
        return true;
    default:
        return false;
    }
}

// The control array an input kind lives in.
QString Array_Of(Row_Kind k)
{
    // The same array name and row.first are used by Build_Row to register the inputs and by Inputs
    // to find them again, so the two must agree. A Flag gets no array, so it has no inputs at all.
    switch (k) {
    case Row_Kind::Date_Range:
    case Row_Kind::Day_Range:
        return QStringLiteral("Z_Date");
    case Row_Kind::Code_Range:
    case Row_Kind::Code:
        return QStringLiteral("Z_Select");
    case Row_Kind::Record_Range:
        return QStringLiteral("Z_SH");
    case Row_Kind::Choice:
        return QStringLiteral("Combox");
    case Row_Kind::Flag:
        return {};
    default:
        return QStringLiteral("TxT");
    }
}

// The picker's z_ID property read as a number and truncated; an unset or non-numeric property
// gives 0.
qint64 Code_Of(const QWidget *w)
{
    return qint64(Ctl_Get(w, "z_ID").toDouble());
}

} // namespace

// --- clauses -------------------------------------------------------------------------

qint64 Filter_Leading_Number(const QString &text)
{
    // Persian digits are turned into ASCII first, so "۱۲ab" reads as 12; reading stops at the
    // first non-digit.
    const QString t = Ascii_Digits(text);
    qint64 n = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Stops before n*10+9 could pass the qint64 maximum; the digits read so far are kept, so
        // an overlong number is cut short rather than wrapping.
        if (n > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

bool Filter_Number_List(const QString &text, QList<qint64> *numbers)
{
    // At most 18 digits, so every item fits in a qint64; blanks around an item are allowed, an
    // empty item is not.
    static const QRegularExpression item(QStringLiteral("^\\s*(\\d{1,18})\\s*$"));
    const QString t = Ascii_Digits(text);
    if (t.trimmed().isEmpty())
        return false;
    QList<qint64> out;
    // Example: "25, 26,68" gives 25, 26, 68. "25,,26" or a trailing comma gives an empty part,
    // which fails the match, so the whole text is refused.
    for (const QString &part : t.split(QLatin1Char(','))) {
        const auto m = item.match(part);
        if (!m.hasMatch())
            return false;
        out << m.captured(1).toLongLong();
    }
    // The list is written out only when the whole text parses, so a refused text leaves *numbers
    // as it was.
    if (numbers)
        *numbers = out;
    return true;
}

bool Filter_Row_Clause(const Filter_Row &row, const QVariantList &values, Sql_Clause &out, QString *error)
{
    // Reset first, so a refused row hands back an empty clause.
    out = Sql_Clause();
    QString sql = U(row.clause);
    if (row.kind == Row_Kind::Choice) {
        // An index outside choiceClauses, such as -1 from an empty combo, gives an empty clause,
        // and Clauses skips it.
        const int i = values.value(0).toInt();
        sql = i >= 0 && i < row.choiceClauses.size() ? row.choiceClauses[i] : QString();
        // The item's index is bound only when its clause asks for it, so a literal clause carries
        // no stray value.
        if (sql.contains(QLatin1Char('?')))
            out.binds << qlonglong(i);
        out.sql = sql;
        return true;
    }
    if (row.kind == Row_Kind::Number_List) {
        QList<qint64> numbers;
        if (!Filter_Number_List(values.value(0).toString(), &numbers)) {
            if (error)
                *error = Msg_Bad_List;
            return false;
        }
        QStringList marks;
        // Each "?" in the template becomes one mark per number. For example, " And x In (?)" with
        // "1,2,3" becomes " And x In (?,?,?)" with 1, 2 and 3 bound in order.
        for (qint64 n : numbers) {
            marks << QStringLiteral("?");
            out.binds << qlonglong(n);
        }
        out.sql = sql.replace(QStringLiteral("?"), marks.join(QLatin1Char(',')));
        return true;
    }
    // Every other kind binds its values as Values produced them, one per "?" in the template's
    // order.
    out.sql = sql;
    out.binds = values;
    return true;
}

QString Filter_Inline(const QString &sql, const QVariantList &binds)
{
    QString out;
    out.reserve(sql.size() + binds.size() * 8);
    int next = 0;
    bool quoted = false;
    // A single quote switches the quoted state, so a "?" inside a string literal in the template
    // is copied as it stands. For example, "a = ? And b = '?'" replaces only the first mark.
    for (const QChar c : sql) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        // Binds are used in order. Once they run out, any further "?" is copied as it stands.
        if (c == QLatin1Char('?') && !quoted && next < binds.size()) {
            const QVariant &v = binds[next++];
            // Numeric types go through Sql_Num. Anything else, including dates and patterns, is
            // written as quoted text through Sql_Text, so no typed value becomes bare SQL.
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Long:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
            case QMetaType::Double:
                out += Sql_Num(v);
                break;
            default:
                out += Sql_Text(v.toString());
            }
            continue;
        }
        out += c;
    }
    return out;
}

// --- views ----------------------------------------------------------------------------

QString Filter_Drop_View_Sql(const QString &name)
{
    // A plain identifier of at most 63 characters (PostgreSQL's name limit). Anything else yields
    // an empty text, which Filter_Make_Views treats as failure.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!plain.match(name).hasMatch())
        return {};
    // The pg_temp schema names this session's own temporary schema, so only this connection's view
    // is dropped. CASCADE also removes anything the session built over it.
    return QStringLiteral("DROP VIEW IF EXISTS pg_temp.") + name + QStringLiteral(" CASCADE");
}

bool Filter_Make_Views(DbConn &c, const QList<View_Step> &views)
{
    // The later views are read over the earlier ones: dropped first.
    for (int i = int(views.size()) - 1; i >= 0; --i) {
        // One bad name stops the whole step before any view is created, leaving earlier drops
        // done.
        const QString drop = Filter_Drop_View_Sql(views[i].name);
        if (drop.isEmpty())
            return false;
        // The drop result is not checked; IF EXISTS covers a view that does not exist yet.
        MDL_Command_Recordset(c, drop, false);
    }
    for (const View_Step &v : views) {
        // Views cannot hold parameters, so the binds are written into the text here. Each view is
        // created in list order, so a later one can read an earlier one.
        const QString sql = QStringLiteral("CREATE TEMP VIEW ") + v.name + QStringLiteral(" AS ") + Filter_Inline(v.select, v.binds);
        if (!MDL_Command_Recordset(c, sql, true))
            return false;
    }
    return true;
}

// --- the panel --------------------------------------------------------------------------

Filter_Panel::Filter_Panel(QWidget *form, std::span<const Filter_Row> rows, const QList<QList<int>> &columns)
    : QObject(form), form_(form), rows_(rows)
{
    // Each inner list becomes one grid; an index with no row in the table is skipped without
    // taking a grid line.
    for (const QList<int> &column : columns) {
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(2);
        int line = 0;
        for (int index : column) {
            if (const Filter_Row *r = Row(index)) {
                Build_Row(*r, grid, line++);
                // Only rows with a check box join the Enter chain, in column order and then line
                // order; always-applying combos are left to the window.
                if (!r->always)
                    chain_ << index;
            }
        }
        // The stretch below the last line keeps the rows packed at the top of the column.
        grid->setRowStretch(line, 1);
        grids_ << grid;
    }
}

// A linear search by the row's index field rather than its position; the first match wins, and a
// missing index gives null.
const Filter_Row *Filter_Panel::Row(int index) const
{
    for (const Filter_Row &r : rows_)
        if (r.index == index)
            return &r;
    return nullptr;
}

QCheckBox *Filter_Panel::Check(int index) const
{
    // Relies on Build_Row having registered the check box as CheBox(index). A row with always set
    // has none, so the result is null.
    return Array_As<QCheckBox>(form_, QStringLiteral("CheBox"), index);
}

void Filter_Panel::Set_Caption(int index, const QString &caption)
{
    if (QCheckBox *b = Check(index))
        b->setText(caption);
}

void Filter_Panel::Set_Chain_End(QWidget *fromCheck, QWidget *fromInput)
{
    endCheck_ = fromCheck;
    endInput_ = fromInput;
}

QList<QWidget *> Filter_Panel::Inputs(const Filter_Row &row) const
{
    QList<QWidget *> out;
    const QString array = Array_Of(row.kind);
    if (array.isEmpty())
        return out;
    // A missing second input of a range is dropped rather than returned as null.
    out << Array_Item(form_, array, row.first);
    if (Two_Inputs(row.kind))
        out << Array_Item(form_, array, row.first + 1);
    out.removeAll(nullptr);
    return out;
}

void Filter_Panel::Build_Row(const Filter_Row &row, QGridLayout *grid, int line)
{
    QWidget *parent = form_;
    QCheckBox *check = nullptr;
    if (!row.always) {
        // Registering the check box under CheBox(index) lets Check, and the window's own code,
        // find it by index later.
        check = Set_Array(new QCheckBox(U(row.caption), parent), QStringLiteral("CheBox"), row.index);
        check->installEventFilter(this);
        grid->addWidget(check, line, 0);
        connect(check, &QCheckBox::toggled, this, [this, i = row.index](bool on) { Row_Toggled(i, on); });
    } else {
        auto *caption = new QLabel(U(row.caption), parent);
        grid->addWidget(caption, line, 0);
    }

    QList<QWidget *> inputs;
    // Two inputs for a range, none for a Flag, one otherwise.
    for (int k = 0; k < (Two_Inputs(row.kind) ? 2 : (row.kind == Row_Kind::Flag ? 0 : 1)); ++k) {
        const int i = row.first + k;
        QWidget *w = nullptr;
        switch (row.kind) {
        case Row_Kind::Number_Range:
        case Row_Kind::Text_Range:
        case Row_Kind::Pattern:
        case Row_Kind::Number_List: {
            auto *box = Set_Array(new QLineEdit(parent), QStringLiteral("TxT"), i);
            if (row.length > 0)
                box->setMaxLength(row.length);
            // Only range text boxes are limited to digits; Pattern and Number_List take any text,
            // and Number_List checks its own text when read.
            const bool digits = row.kind == Row_Kind::Number_Range || row.kind == Row_Kind::Text_Range;
            TxT_Wire(box, true, digits ? Key_Filter::Digits : Key_Filter::None);
            box->installEventFilter(this);
            w = box;
            break;
        }
        case Row_Kind::Date_Range:
        case Row_Kind::Day_Range: {
            auto *d = Set_Array(new Z_Date(parent), QStringLiteral("Z_Date"), i);
            if (row.kind == Row_Kind::Day_Range)
                d->Set_IS_Sal(false);
            // Only the "from" date takes row.from; the "to" date, and a "from" date with no
            // row.from, start at today.
            d->setText(k == 0 && row.from ? U(row.from) : Date_Today);
            // The pickers and the date entry signal KeyLost instead of passing through
            // eventFilter, so they move the chain through Input_Accepted.
            connect(d, &Z_Date::KeyLost, this, [this, index = row.index, k] { Input_Accepted(index, k); });
            w = d;
            break;
        }
        case Row_Kind::Code_Range:
        case Row_Kind::Code: {
            auto *s = Set_Array(new Z_Select(parent), QStringLiteral("Z_Select"), i);
            s->set_z_Caption(QString());
            s->set_z_Filde_Name(U(row.source.table));
            s->set_z_ID_Name(U(row.source.id));
            s->set_z_Name_Name(U(row.source.name));
            connect(s, &Z_Select::KeyLost, this, [this, index = row.index, k] { Input_Accepted(index, k); });
            w = s;
            break;
        }
        case Row_Kind::Record_Range: {
            // With lookup set, the row gets a list-kind Z_SH; otherwise it gets a Coin_Pick. Both
            // are registered in the Z_SH array, so Inputs and Code_Of treat them alike.
            if (row.lookup) {
                auto *z = Set_Array(new Z_SH(parent), QStringLiteral("Z_SH"), i);
                z->set_z_Caption(QString());
                z->set_z_Filde_Name(U(row.source.table));
                z->set_z_ID_Name(U(row.source.id));
                z->set_z_Name_Name(U(row.source.name));
                z->set_z_Noe(row.source.listKind);
                z->set_z_BGN(-1);
                connect(z, &Z_SH::KeyLost, this, [this, index = row.index, k] { Input_Accepted(index, k); });
                w = z;
                break;
            }
            const int kind = row.source.listKind;
            auto *p = Set_Array(new Coin_Pick({U(row.source.table), U(row.source.id), U(row.source.name), 1},
                                              [kind](QWidget *owner, long current) {
                                                  // The Report_Hooks picker, when set, replaces the
                                                  // list window; either way the picked record's code
                                                  // is returned as a long.
                                                  if (Report_Hooks::Record_Picker)
                                                      return Report_Hooks::Record_Picker(owner, kind, current);
                                                  const QVariant v = Mdl_Show_List_Window(owner, kind, true, false, QString());
                                                  return long(v.toLongLong());
                                              },
                                              row.length > 0 ? row.length : 10, parent),
                                QStringLiteral("Z_SH"), i);
            connect(p, &Coin_Pick::KeyLost, this, [this, index = row.index, k] { Input_Accepted(index, k); });
            w = p;
            break;
        }
        case Row_Kind::Choice: {
            auto *c = Set_Array(new QComboBox(parent), QStringLiteral("Combox"), i);
            c->addItems(row.choices);
            c->setCurrentIndex(row.startChoice);
            c->installEventFilter(this);
            w = c;
            break;
        }
        case Row_Kind::Flag:
            break;
        }
        // Only a Flag reaches here with no widget; it adds nothing to the grid.
        if (!w)
            continue;
        if (row.kind == Row_Kind::Code_Range || row.kind == Row_Kind::Record_Range)
            w->setMinimumWidth(190);
        else if (row.kind == Row_Kind::Code)
            w->setMinimumWidth(300);
        inputs << w;
        if (Two_Inputs(row.kind)) {
            // Range labels sit in columns 1 and 3 with the inputs in 2 and 4; a single input spans
            // columns 1 to 4 instead.
            auto *label = new QLabel(k == 0 ? QStringLiteral("از") : QStringLiteral("تا"), parent);
            if (row.label >= 0)
                Set_Array(label, k == 0 ? QStringLiteral("SKnAz") : QStringLiteral("SKnTa"), row.label);
            // Labels start enabled only for rows without a check box; Row_Toggled enables the
            // others when the box is ticked.
            label->setEnabled(row.always);
            grid->addWidget(label, line, 1 + 2 * k);
            grid->addWidget(w, line, 2 + 2 * k);
        } else {
            grid->addWidget(w, line, 1, 1, 4);
        }
        // Inputs of a row with a check box start disabled, matching the unticked box.
        if (!row.always)
            Ctl_Set_Enabled(w, false);
    }
    if (row.hint) {
        auto *hint = new QLabel(U(row.hint), parent);
        // The hint goes in column 5, after the widest input span.
        grid->addWidget(hint, line + 0, 5);
    }
}

void Filter_Panel::Row_Toggled(int index, bool on)
{
    const Filter_Row *row = Row(index);
    if (!row)
        return;
    for (QWidget *w : Inputs(*row))
        Ctl_Set_Enabled(w, on);
    // The labels are found by array name, so this works only for rows that declared a label index.
    if (row->label >= 0) {
        for (const char *a : {"SKnAz", "SKnTa"})
            if (QWidget *l = Array_Item(form_, QLatin1String(a), row->label))
                l->setEnabled(on);
    }
}

void Filter_Panel::Input_Accepted(int index, int k)
{
    // A row index that is no longer found gives no inputs, so focus goes on along the chain.
    const QList<QWidget *> inputs = Row(index) ? Inputs(*Row(index)) : QList<QWidget *>();
    if (k + 1 < inputs.size())
        Ctl_Focus(inputs[k + 1]);
    else
        Next_From(index, true);
}

void Filter_Panel::Set_Row_Exit(int index, QWidget *to)
{
    rowExits_.insert(index, to);
}

void Filter_Panel::Next_From(int index, bool fromInput)
{
    // A row exit applies only when leaving from an input; Enter on a check box always goes on to
    // the next check box. Example: with chain 0, 2, 5, leaving row 2 goes to CheBox(5), and
    // leaving row 5 goes to the chain ends.
    if (QWidget *to = fromInput ? rowExits_.value(index) : nullptr) {
        Ctl_Focus(to);
        return;
    }
    const int at = int(chain_.indexOf(index));
    if (at >= 0 && at + 1 < chain_.size()) {
        Ctl_Focus(Check(chain_[at + 1]));
        return;
    }
    // A row outside the chain, or the last row, goes to the end set by Set_Chain_End; this is null
    // until the window sets it.
    Ctl_Focus(fromInput ? endInput_ : endCheck_);
}

bool Filter_Panel::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto *k = static_cast<QKeyEvent *>(e);
    // Only a plain Enter or Return counts; Shift or Ctrl with Enter, for example, passes through.
    // The keypad flag is ignored so both Enter keys behave alike.
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || (k->modifiers() & ~Qt::KeypadModifier))
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return false;
    if (auto *check = qobject_cast<QCheckBox *>(w)) {
        const int index = Array_Index(check);
        const Filter_Row *row = Row(index);
        const QList<QWidget *> inputs = row ? Inputs(*row) : QList<QWidget *>();
        // An unticked row's inputs are disabled, so Enter on its box skips to the next row's box
        // instead.
        if (!inputs.isEmpty() && Ctl_Enabled(inputs.first()))
            Ctl_Focus(inputs.first());
        else
            Next_From(index, false);
        return true;
    }
    // a text box or a choice combo: the second input of its range, else the next row
    for (const Filter_Row &row : rows_) {
        // Rows with a check box are handled below; always-applying combos return false so the
        // window can chain them itself.
        const QList<QWidget *> inputs = Inputs(row);
        const int at = int(inputs.indexOf(w));
        if (at < 0)
            continue;
        if (at + 1 < inputs.size())
            Ctl_Focus(inputs[at + 1]);
        else if (row.always)
            return false;   // the window chains its own combos
        else
            Next_From(row.index, true);
        return true;
    }
    return false;
}

// --- reading the rows -------------------------------------------------------------------

QVariantList Filter_Panel::Values(const Filter_Row &row) const
{
    const QList<QWidget *> in = Inputs(row);
    QVariantList v;
    auto text = [&](int i) { return Ctl_Text(in.value(i)); };
    switch (row.kind) {
    case Row_Kind::Number_Range:
        // Range numbers are read from their leading digits, so an empty box gives 0 and stray
        // letters after the digits are dropped.
        v << qlonglong(Filter_Leading_Number(text(0))) << qlonglong(Filter_Leading_Number(text(1)));
        break;
    case Row_Kind::Text_Range:
        v << Ascii_Digits(text(0)) << Ascii_Digits(text(1));
        break;
    case Row_Kind::Date_Range:
        v << text(0) << text(1);
        break;
    case Row_Kind::Day_Range:
        // The last five characters of the date, i.e. month and day: "1402/05/17" gives "05/17".
        v << text(0).right(5) << text(1).right(5);
        break;
    case Row_Kind::Code_Range:
    case Row_Kind::Record_Range:
        v << qlonglong(Code_Of(in.value(0))) << qlonglong(Code_Of(in.value(1)));
        break;
    case Row_Kind::Code:
        v << qlonglong(Code_Of(in.value(0)));
        break;
    case Row_Kind::Pattern:
        // Wrapped in % for a LIKE match anywhere in the column; yeh and kaf are folded by Fold_YK,
        // so both spellings match.
        v << QStringLiteral("%") + Fold_YK(text(0)) + QStringLiteral("%");
        break;
    case Row_Kind::Number_List:
        // The raw text is passed through; Filter_Row_Clause parses it and may refuse it.
        v << text(0);
        break;
    case Row_Kind::Choice:
        if (auto *c = qobject_cast<QComboBox *>(in.value(0)))
            v << c->currentIndex();
        break;
    case Row_Kind::Flag:
        break;
    }
    return v;
}

bool Filter_Panel::Clauses(Filter_Clauses &out) const
{
    return Clauses(out, rows_);
}

bool Filter_Panel::Clauses(Filter_Clauses &out, std::span<const Filter_Row> worded) const
{
    // Cleared first, so a refusal partway through leaves no half-built clauses behind.
    out = Filter_Clauses();
    QStringList having;
    // The two tables are paired by position, so they must list the same rows in the same order.
    // Values always come from the panel's own row; only the clause text comes from `worded`. Rows
    // beyond the shorter table are ignored.
    for (size_t i = 0; i < rows_.size() && i < worded.size(); ++i) {
        const Filter_Row &row = rows_[i];
        if (!row.always) {
            const QCheckBox *check = Check(row.index);
            if (!check || !check->isChecked())
                continue;
        }
        Sql_Clause c;
        QString error;
        // Only a list row refuses. Its message uses the window's title, and focus goes to the
        // row's first input so the user can correct it.
        if (!Filter_Row_Clause(worded[i], Values(row), c, &error)) {
            Mdl_MsgBox(error, 0, form_->windowTitle());
            Ctl_Focus(Inputs(row).value(0));
            return false;
        }
        if (c.sql.isEmpty())
            continue;
        // HAVING values are appended in the same order as their pieces are joined, so each "?"
        // keeps its value.
        if (row.place == Clause_Place::Having) {
            having << c.sql;
            out.having.binds += c.binds;
        } else {
            out.where.append(c);
        }
    }
    if (!having.isEmpty())
        out.having.sql = QStringLiteral(" HAVING ") + having.join(QStringLiteral(" AND "));
    return true;
}

QStringList Sort_Choice_Fields(std::span<const Sort_Choice> sorts, int index, int count, const QStringList &beyond)
{
    // An out-of-range index, including -1, uses `beyond`. Padding fills the list up to `count` but
    // never trims it: fields {"a"} with count 3 gives "a", "", "".
    QStringList out = index >= 0 && index < int(sorts.size()) ? sorts[index].fields : beyond;
    while (out.size() < count)
        out << QString();
    return out;
}

void Filter_Report_Show(QWidget *form, Report_Request &request)
{
    // A set Report_Hooks::Show_Report replaces the report runner entirely.
    if (Report_Hooks::Show_Report)
        Report_Hooks::Show_Report(form, request);
    else
        Mdl_Report_Show(form, request);
}
