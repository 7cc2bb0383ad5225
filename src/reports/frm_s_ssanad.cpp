#include "reports/frm_s_ssanad.h"
#include "controls/z_date.h"
#include "controls/z_lookup.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/storedsql.h"
#include "core/upgrade.h"
#include "reports/frm_s_sanad.h"
#include "ui/mdlmsh.h"
#include "ui/numformat.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("صدور سند حسابداري");
const QString Ask_Difference = QStringLiteral("سند داراي مغايرت مي باشد آيا مايل به ادامه كار هستيد؟");
const QString Ask_Send = QStringLiteral("آيا مايل به ارسال سند به حسابداري هستيد؟");
const QString Msg_Sent =
    QStringLiteral("سند حسابداري با موفقيت صادر شد، لطفا براي تائيد به نرم افزار حسابداري مراجع كنيد");
const QString Ask_Archive = QStringLiteral("آيا مايل به بايگاني تخليه صندوقها هستيد؟  با اين كار تخليه ها قابليت حذف و اصلاح "
                                           "و صدور سند حسابداري نخواهند داشت");
const QString Msg_Changed = QStringLiteral("تخليه هاي اين سند پس از نمايش تغيير كرده اند؛ لطفاً دوباره بررسي كنيد");
const QString Msg_Not_Sent = QStringLiteral("سند حسابداري ارسال نشد، زيرا اين سطرها به حسابداري نمي رسند:");
const QString Text_Start = QStringLiteral("تخليه صندوقها تا مورخ ");

// The grid's columns in the voucher query's order: header and share of the
// grid's width (0: hidden).
const struct
{
    const char *header;
    double share;
} Columns[] = {{"هزينه", 0.05}, {"پروژه", 0.05}, {"شرح", 0.4},   {"بستانكار", 0.1}, {"بدهكار", 0.1}, {"سرفصل", 0.05},
               {"كد حساب", 0.15}, {"", 0},        {"", 0},        {"رديف", 0},       {"رديف", 0.07}};
enum { Col_Bes = 3, Col_Bed = 4, Col_Radif = 10 };

// The emptyings behind the lines: those of the filter with a settings row
// (an emptying without one is in no line).
QString Behind_Lines(const Sql_Clause &filter)
{
    return filter.sql + QStringLiteral(" AND EXISTS (SELECT 1 FROM S_Setting WHERE S_Setting.ID_SH = S_Takhlie.ID_SH)");
}

// The message for a missing accounting database of a year.
QString Msg_No_Database(const QString &year)
{
    return QStringLiteral("بانك اطلاعاتي حسابداري سال مالي %1 (E_QV_%1) پيدا نشد، لطفا سال مالي را چك نمائيد").arg(year);
}

// The lines of the voucher query, numbered 1, 2, 3 ... in the row column.
QString Grid_Sql(const QString &voucher)
{
    return QStringLiteral("SELECT V.Code_Hz, V.Code_Pr, V.sharh, V.bes, V.Bed, V.Code_SF, V.Code_H, V.Source, V.Mach, "
                          "V.ID_SA, row_number() OVER () AS Radif FROM (")
           + voucher + QStringLiteral(") AS V");
}

QLineEdit *Total_Box(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignCenter);
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
    return box;
}

void Set_Text_Colour(QLineEdit *box, const QColor &c)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Text, c);
    box->setPalette(p);
}

bool Run(const QString &sql, const QVariantList &binds = {})
{
    return MDL_Command_Recordset(Con_H, sql, true, binds);
}

} // namespace

QColor Frm_S_SSanad::Debit_Colour()
{
    return Vb_Color(0xC00000);
}

QColor Frm_S_SSanad::Credit_Colour()
{
    return Vb_Color(0xC0);
}

Frm_S_SSanad::Frm_S_SSanad(const QString &sqlSanad, const Sql_Clause &sqlBGN, bool sitePieces,
                           const Stored_Sql::Limits &limits, QWidget *parent)
    : Form_Base(parent), SqlSanad(sqlSanad), SqlBGN(sqlBGN), Site_Pieces(sitePieces), Site_Limits(limits)
{
    setObjectName(QStringLiteral("Frm_S_SSanad"));
    setWindowTitle(Caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // the totals above the grid, the print button at the corner
    txtBed_ = Total_Box(QStringLiteral("TxtBed"), this);
    Set_Text_Colour(txtBed_, Debit_Colour());
    txtBes_ = Total_Box(QStringLiteral("TxtBes"), this);
    Set_Text_Colour(txtBes_, Credit_Colour());
    txtJame_ = Total_Box(QStringLiteral("TxTJame"), this);
    auto *print = new QToolButton(this);
    print->setObjectName(QStringLiteral("cmd_MSHPrint"));
    print->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    print->setAutoRaise(true);
    connect(print, &QToolButton::clicked, this, &Frm_S_SSanad::cmd_MSHPrint_Click);

    auto *top = new QVBoxLayout(this);
    auto *totals = new QHBoxLayout;
    totals->addWidget(print);
    totals->addStretch();
    const struct
    {
        const char *label;
        QLineEdit *box;
    } sums[] = {{":بدهكار", txtBed_}, {":بستانكار", txtBes_}, {":مغايرت", txtJame_}};
    for (const auto &s : sums) {
        totals->addWidget(Caption_Label(QString::fromUtf8(s.label), this));
        s.box->setFixedWidth(Twips(2000));
        totals->addWidget(s.box);
        totals->addSpacing(12);
    }
    top->addLayout(totals);

    msh_ = new QTableView(this);
    msh_->setObjectName(QStringLiteral("MSH"));
    msh_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msh_->setSelectionBehavior(QAbstractItemView::SelectRows);
    msh_->verticalHeader()->hide();
    msh_->horizontalHeader()->setSectionsMovable(false);
    msh_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    msh_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    msh_->setFixedSize(Twips(12000), Twips(4800));
    MSH_Model_Of(msh_);
    top->addWidget(msh_);

    // the voucher's year, number, date and text
    auto *frame = new QGroupBox(this);
    auto *inputs = new QGridLayout(frame);
    year_ = New_TxT(0, frame, 2, Key_Filter::Digits);
    year_->setFixedWidth(Twips(600));
    number_ = New_TxT(1, frame, 6, Key_Filter::Digits);
    number_->setFixedWidth(Twips(1200));
    date_ = Set_Array(new Z_Date(frame), QStringLiteral("Z_Date"), 0);
    text_ = New_TxT(2, frame, 100);
    inputs->addWidget(Caption_Label(QStringLiteral(":سال مالي"), frame), 0, 0);
    inputs->addWidget(year_, 0, 1);
    inputs->addWidget(Caption_Label(QStringLiteral(":شماره سند"), frame), 0, 2);
    inputs->addWidget(number_, 0, 3);
    inputs->addWidget(Caption_Label(QStringLiteral(":تاريخ سند"), frame), 0, 4);
    inputs->addWidget(date_, 0, 5);
    inputs->setColumnStretch(6, 1);
    inputs->addWidget(Caption_Label(QStringLiteral(":شرح سند"), frame), 1, 0);
    inputs->addWidget(text_, 1, 1, 1, 6);
    top->addWidget(frame);

    Button_Row({{"cmdSave", QStringLiteral("ارسال سند حسابداري")},
                {"cmdBGN", QStringLiteral("بايگاني تخليه ها")},
                {"cmdRefresh", QStringLiteral("بازخواني")},
                Row_Gap,
                "cmdExit"},
               top);

    // Enter goes on from a filled year or number; from the text to the send button.
    connect(year_, &QLineEdit::returnPressed, this, [this] {
        if (!year_->text().isEmpty())
            Ctl_Focus(number_);
    });
    connect(number_, &QLineEdit::returnPressed, this, [this] {
        if (!number_->text().isEmpty())
            Ctl_Focus(text_);
    });
    Enter_Focus(text_, Button(QStringLiteral("cmdSave")));

    // the opening: today's date, the year's two last digits as they are
    // ("03" for 1403), voucher 0 and the text up to today
    Form_Load_Common();
    date_->setText(Date_Today);
    year_->setText(Date_Today.mid(2, 2));
    number_->setText(QStringLiteral("0"));
    text_->setText(Text_Start + Date_Today);
    // A site's pieces were read by the filter window a moment ago: their
    // lines are in the station's view, and are not read again to open.
    Read_Lines(nullptr, Site_Pieces);
}

Frm_S_SSanad::~Frm_S_SSanad()
{
    // errors reported later must not name a window that is gone
    if (Form_Active == this)
        Form_Active = nullptr;
}

int Frm_S_SSanad::Lines() const
{
    return msh_->model() ? msh_->model()->rowCount() : 0;
}

void Frm_S_SSanad::Look()
{
    MSH_Model *m = MSH_Model_Of(msh_);
    const int n = std::min(m->columnCount(), int(std::size(Columns)));
    const int width = msh_->viewport()->width();
    for (int c = 0; c < n; ++c) {
        m->column(c).header = QString::fromUtf8(Columns[c].header);
        msh_->setColumnHidden(c, Columns[c].share == 0);
        if (Columns[c].share > 0)
            msh_->setColumnWidth(c, int(Columns[c].share * width));
    }
    if (m->columnCount() > Col_Radif) {
        const MSH_Model::Column radif = m->column(Col_Radif);
        for (int c : {0, 1, 5, 6}) {
            m->column(c).font = radif.font;
            m->column(c).hasFont = radif.hasFont;
        }
    }
    m->refreshLook();
}

void Frm_S_SSanad::SMA()
{
    Read_Lines(nullptr);
}

void Frm_S_SSanad::Read_Lines(Seen_Emptyings *seen, bool fromView)
{
    MSH_Model *m = MSH_Model_Of(msh_);
    m->setData({}, {});
    // The lines (and, for the archive, the emptyings behind them) are read
    // at one moment, in a transaction that cannot write: the query holds a
    // site's own pieces. It runs only as one statement.
    bool ok = Site_Pieces_Ready();
    if (ok) {
        Transaction_Guard g(Con_H);
        QSqlError err;
        QString lines = fromView ? QStringLiteral("SELECT * FROM ") + Frm_S_Sanad::View_Name() : SqlSanad;
        ok = g.ok() && Run(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"))
             && (!Site_Pieces || fromView || Frm_S_Sanad::Site_Lines(SqlSanad, Site_Limits, &lines, &err, true))
             && Db_One_Statement(Con_H, Grid_Sql(lines), &err)
             && MDL_MSH_Fill(msh_, Con_H, Grid_Sql(lines), true, Col_Bed, Col_Bes, 2, true)
             && (!seen || Read_Seen(*seen)) && g.Commit();
        if (err.type() != QSqlError::NoError)
            Mdl_Error(this, ERR_DB_COMMAND, err.databaseText(), QStringLiteral("SMA"));
    }
    if (!ok)
        m->setData({}, {});
    Look();

    double bed = 0, bes = 0;
    for (int r = 0; r < m->rowCount(); ++r) {
        bed += m->value(r, Col_Bed).toDouble();
        bes += m->value(r, Col_Bes).toDouble();
    }
    bed_ = Mdl_Round_Number(bed);
    bes_ = Mdl_Round_Number(bes);
    txtBed_->setText(Mdl_Format_Number(bed));
    txtBes_->setText(Mdl_Format_Number(bes));
    Show_Jame();
    if (year_->isVisible())
        Ctl_Focus(year_);
}

bool Frm_S_SSanad::Site_Pieces_Ready()
{
    QString problem;
    if (!Site_Pieces)
        return true;
    if (!Stored_Sql::Prepare(Con_H, &problem)) {
        Mdl_MsgBox(problem, 0, windowTitle());
        return false;
    }
    // (a new link has lost the session's tables of lines)
    return Frm_S_Sanad::Lines_Table_Ready();
}

void Frm_S_SSanad::Show_Jame()
{
    const qint64 d = Difference();
    Set_Text_Colour(txtJame_, d > 0 ? Debit_Colour() : d < 0 ? Credit_Colour() : QColor(Qt::white));
    txtJame_->setText(Mdl_Format_Number(d < 0 ? -d : d));
}

void Frm_S_SSanad::showEvent(QShowEvent *e)
{
    Form_Base::showEvent(e);
    Look();
    Ctl_Focus(year_);
}

void Frm_S_SSanad::cmdSave_Click()
{
    SMA();
    if (Lines() == 0)
        return;
    if (Difference() != 0 && Mdl_MsgBox(Ask_Difference, 5, windowTitle()) != 6)
        return;
    if (!Mdl_Check_Input(year_, 0) || !Mdl_Check_Input(number_, 0) || !Mdl_Check_Input(text_, 0)
        || !Mdl_Check_Dates(this))
        return;
    // The accounting database is named, with its year, rather than the
    // start-up's "database not found".
    if (!Schema_Exists(Con_H.db(), QStringLiteral("e_qv_") + year_->text())) {
        Mdl_MsgBox(Msg_No_Database(year_->text()), 0, windowTitle());
        Ctl_Focus(year_);
        return;
    }
    // Sent, the lines are archived and leave the grid; refused, or found
    // posted meanwhile by another station, the grid shows what is left.
    S_Data();
    SMA();
}

bool Frm_S_SSanad::S_Data()
{
    if (Mdl_MsgBox(Ask_Send, 2, Button(QStringLiteral("cmdSave"))->text()) != 6)
        return false;
    const QString year = year_->text();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,2}$"));
    if (!digits.match(year).hasMatch())
        return false;
    const QString send = Upgrade::Send_Sanad_Statement(ID_Sys, year, Ascii_Digits(number_->text()).toLongLong(),
                                                       date_->Text(), text_->text(), Code_U_Active);
    // One hand-over into a year at a time, from before this one's reading
    // begins: a second station then reads the emptyings the first has
    // archived, and never posts them again.
    const QString lock = QStringLiteral("send_sanad e_qv_") + year;
    if (!Site_Pieces_Ready() || !Run(QStringLiteral("SELECT pg_advisory_lock(hashtext(?))"), {lock}))
        return false;
    // One snapshot for all: what would not reach the accounting side is
    // looked for, the voucher handed over, and exactly the emptyings behind
    // its lines archived. Anything amiss undoes the whole.
    QString refusal;
    bool ok = false;
    {
        Transaction_Guard g(Con_H);
        // The station's view is made again (a new link has lost it), as one
        // statement: a site's pieces are read in this snapshot and the view
        // holds the lines they gave.
        QSqlError err;
        QString lines = SqlSanad;
        ok = g.ok() && Run(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"))
             && Dropped_Lines(year, false, &refusal) && refusal.isEmpty()
             && (!Site_Pieces || Frm_S_Sanad::Site_Lines(SqlSanad, Site_Limits, &lines, &err));
        const QString view = QStringLiteral("CREATE OR REPLACE TEMP VIEW ") + Frm_S_Sanad::View_Name()
                             + QStringLiteral(" AS ") + lines;
        ok = ok && Db_One_Statement(Con_H, view, &err) && Run(view) && Run(send);
        if (err.type() != QSqlError::NoError)
            Mdl_Error(this, ERR_DB_COMMAND, err.databaseText(), QStringLiteral("S_Data"));
        // Lines another station has posted meanwhile are gone: with none
        // left the hand-over passes nothing on, and nothing is archived.
        QString staged;
        if (ok) {
            staged = MDL_Find_Data(Con_H, QStringLiteral("SELECT current_setting('charitybox.sanad_lines', true)")).toString();
            const QStringList n = staged.split(QLatin1Char('/'));
            ok = n.size() == 2 && n[0].toLongLong() > 0;
            if (ok && n[0] != n[1]) {
                Dropped_Lines(year, true, &refusal);
                ok = false;
            }
        }
        ok = ok && Run(QStringLiteral("UPDATE S_Takhlie SET BGN = 3") + Behind_Lines(SqlBGN), SqlBGN.binds) && g.Commit();
    }
    // Let go however often it is held.
    MDL_Command_Recordset(Con_H,
                          QStringLiteral("DO $$ DECLARE k bigint := hashtext(%1); BEGIN "
                                         "WHILE EXISTS (SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND objsubid = 1 "
                                         "  AND pid = pg_backend_pid() AND mode = 'ExclusiveLock' "
                                         "  AND ((classid::bigint << 32) | objid::bigint) = k) "
                                         "  AND pg_advisory_unlock(k) LOOP END LOOP; END $$")
                              .arg(Sql_Text(lock)),
                          false);
    if (!refusal.isEmpty())
        Mdl_MsgBox(Msg_Not_Sent + QLatin1Char('\n') + refusal, 0, windowTitle());
    if (!ok)
        return false;
    Mdl_MsgBox(Msg_Sent, 0, windowTitle());
    return true;
}

bool Frm_S_SSanad::Dropped_Lines(const QString &year, bool staged, QString *out)
{
    // The year is two digits (checked by the caller): it names the schema as it is.
    const QString acc = QStringLiteral("e_qv_") + year;
    const QString unknown = QStringLiteral(" NOT EXISTS (SELECT 1 FROM ") + acc
                            + QStringLiteral(".hesab H WHERE H.Code_H = (%1)::text)");
    QStringList found;
    Recordset rs;
    if (staged) {
        // A site's pieces gave lines whose accounts the accounting database lacks.
        if (!MDL_Open_Recordset(rs, Con_H, QStringLiteral("SELECT DISTINCT T.Code_H FROM ") + acc + QStringLiteral(".tmp_ssanad")
                                               + QString::number(ID_Sys) + QStringLiteral(" T WHERE")
                                               + unknown.arg(QStringLiteral("T.Code_H")) + QStringLiteral(" ORDER BY 1")))
            return false;
        for (; !rs.EOF_(); rs.MoveNext())
            found << QStringLiteral("كد حساب ") + rs.Fields(0).toString();
        out->append(found.join(QLatin1Char('\n')));
        return true;
    }
    // Emptyings without a settings row are in no line; collectors and
    // settings rows whose account the accounting database lacks (or that
    // have none) would lose their lines there.
    const QString sql =
        QStringLiteral("SELECT 1, S_Takhlie.ID_SH::integer, NULL::text, NULL::text, count(*) FROM S_Takhlie") + SqlBGN.sql
        + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM S_Setting WHERE S_Setting.ID_SH = S_Takhlie.ID_SH) "
                         "GROUP BY S_Takhlie.ID_SH "
                         "UNION ALL SELECT DISTINCT 2, C.Code_ST, C.Name_ST::text, C.Code_H::text, NULL::bigint FROM S_Takhlie "
                         "INNER JOIN S_Tahsildar C ON C.Code_ST = S_Takhlie.Code_ST")
        + Behind_Lines(SqlBGN) + QStringLiteral(" AND (C.Code_H IS NULL OR") + unknown.arg(QStringLiteral("C.Code_H"))
        + QStringLiteral(") UNION ALL SELECT 3, S.ID_SH::integer, NULL::text, S.Code_H::text, NULL::bigint FROM S_Setting S "
                         "WHERE S.ID_SH IN (SELECT S_Takhlie.ID_SH FROM S_Takhlie")
        + SqlBGN.sql + QStringLiteral(") AND (S.Code_H IS NULL OR") + unknown.arg(QStringLiteral("S.Code_H"))
        + QStringLiteral(") ORDER BY 1, 2");
    if (!MDL_Open_Recordset(rs, Con_H, sql, 0, SqlBGN.binds + SqlBGN.binds + SqlBGN.binds))
        return false;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString code = MDL_Null_Empty(rs.Fields(1)).toString();
        const QString account = MDL_Null_Empty(rs.Fields(3)).toString();
        const QString accountText = account.isEmpty() ? QStringLiteral("بدون كد حساب") : QStringLiteral("كد حساب ") + account;
        switch (rs.Fields(0).toInt()) {
        case 1:
            found << QStringLiteral("%1 تخليه بدون رديف تنظيمات (كد تنظيمات %2)")
                         .arg(rs.Fields(4).toString(), code.isEmpty() ? QStringLiteral("خالي") : code);
            break;
        case 2:
            found << QStringLiteral("تحصيلدار %1 - %2: %3").arg(code, rs.Fields(2).toString(), accountText);
            break;
        default:
            found << QStringLiteral("تنظيمات %1: %2").arg(code, accountText);
        }
    }
    out->append(found.join(QLatin1Char('\n')));
    return true;
}

bool Frm_S_SSanad::Read_Seen(Seen_Emptyings &seen, qint64 upTo)
{
    Recordset rs;
    QString sql = QStringLiteral("SELECT count(*), coalesce(sum(Price), 0)::text, "
                                 "(SELECT coalesce(max(ID_S_T), 0) FROM S_Takhlie) FROM S_Takhlie")
                  + Behind_Lines(SqlBGN);
    QVariantList binds = SqlBGN.binds;
    if (upTo >= 0) {
        sql += QStringLiteral(" AND ID_S_T <= ?");
        binds << upTo;
    }
    if (!MDL_Open_Recordset(rs, Con_H, sql, 0, binds) || rs.EOF_())
        return false;
    seen = {rs.Fields(0).toLongLong(), rs.Fields(1).toString(), rs.Fields(2).toLongLong()};
    return true;
}

void Frm_S_SSanad::cmdBGN_Click()
{
    Seen_Emptyings seen;
    Read_Lines(&seen);
    if (Lines() == 0)
        return;
    if (Mdl_MsgBox(Ask_Archive, 5, Button(QStringLiteral("cmdBGN"))->text()) != 6)
        return;
    // The emptyings behind the lines shown, as they were shown: one recorded
    // since (a later id) waits for the next voucher, and one changed since
    // (or a pending turn collected since) makes the archive wait until the
    // lines are seen again.
    bool read = false, ok = false;
    Seen_Emptyings now;
    {
        Transaction_Guard g(Con_H);
        read = g.ok() && Run(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ")) && Read_Seen(now, seen.last);
        ok = read && now.Same(seen)
             && Run(QStringLiteral("UPDATE S_Takhlie SET BGN = 3") + Behind_Lines(SqlBGN) + QStringLiteral(" AND ID_S_T <= ?"),
                    SqlBGN.binds + QVariantList{seen.last})
             && g.Commit();
    }
    if (read && !now.Same(seen))
        Mdl_MsgBox(Msg_Changed, 0, windowTitle());
    SMA();
}

void Frm_S_SSanad::cmdRefresh_Click()
{
    SMA();
}

void Frm_S_SSanad::cmd_MSHPrint_Click()
{
    MDL_MSH_Print(msh_, QString(), true, 1);
}
