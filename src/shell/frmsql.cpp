/*
 * A console that runs one statement, typed into txtSQL or loaded from a file, over its own
 * connection Con_SQL to the edition database. The connection is opened on the first show, after
 * the user's right is checked. Without it, Save stays disabled and SMA does nothing. SMA runs a
 * SELECT at once and any other statement only after a confirmation, then shows either the result
 * grid or a message list in the same place.
 */
#include "shell/frmsql.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "ui/mdlmsh.h"
#include "ui/keys.h"
#include "ui/look.h"
#include "ui/numformat.h"
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Only blanks are trimmed: a statement that begins with a line break is
// not taken for a query.
static QString trimBlanks(const QString &s)
{
    // For "  SELECT 1  " this returns "SELECT 1"; a tab or a line break stops the trimming.
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && s.at(b - 1) == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}

frmSQL::frmSQL(QWidget *parent) : Form_Base(parent)
{
    setObjectName(QStringLiteral("frmSQL"));
    setWindowTitle(QStringLiteral("SQL پردازشگر فرامين"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    txtSQL = new QPlainTextEdit(this);
    txtSQL->setObjectName(QStringLiteral("txtSQL"));
    txtSQL->setLayoutDirection(Qt::LeftToRight);
    txtSQL->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtSQL->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSQL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MSH = new QTableView(this);
    MSH->setObjectName(QStringLiteral("MSH"));
    MSH->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListError = new QListWidget(this);
    ListError->setObjectName(QStringLiteral("ListError"));
    ListError->setLayoutDirection(Qt::LeftToRight);
    ListError->hide();
    QHBoxLayout *buttons = Button_Row({"cmdSave", {"cmdOpen", QStringLiteral("اجرا از روي فايل")},
                                       {"cmdExport", QStringLiteral("خروجي اكسل")}, Row_Gap, "cmdExit"});
    cmdSave = Button(QStringLiteral("cmdSave"));
    cmdOpen = Button(QStringLiteral("cmdOpen"));
    cmdExport = Button(QStringLiteral("cmdExport"));
    cmdExport->setEnabled(false);
    cmdExit = Button(QStringLiteral("cmdExit"));
    cmd_MSHPrint = new QToolButton(this);
    cmd_MSHPrint->setObjectName(QStringLiteral("cmd_MSHPrint"));
    cmd_MSHPrint->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmd_MSHPrint->setAutoRaise(true);
    connect(cmd_MSHPrint, &QToolButton::clicked, this, &frmSQL::cmd_MSHPrint_Click);

    auto *results = new QGridLayout;
    results->addWidget(MSH, 0, 0);
    results->addWidget(ListError, 0, 0); // the same place and size as the grid
    buttons->insertWidget(3, cmd_MSHPrint);   // the grid's print button after the export
    auto *v = new QVBoxLayout(this);
    v->addWidget(txtSQL, 2);
    v->addLayout(results, 3);
    v->addLayout(buttons);
    setFixedSize(760, 560);
}

frmSQL::~frmSQL()
{
    // Looking the connection up with open set to false only fetches it, and the close is skipped
    // when no connection of that name was ever added.
    if (QSqlDatabase::contains(Con_SQL.name))
        QSqlDatabase::database(Con_SQL.name, false).close();
}

// Load, when the window first appears: the right, skin 0 and the window's
// own connection to the edition database.
void frmSQL::showEvent(QShowEvent *e)
{
    Form_Base::showEvent(e);
    // A window property marks the first show, so hiding and showing the window again does not
    // repeat the load or reopen the connection.
    static const char *loaded = "frmSQL_loaded";
    if (property(loaded).toBool())
        return;
    setProperty(loaded, true);
    // Without the right the load stops here: allowed_ stays false and Save stays disabled.
    if (!Mdl_User_Form_Check(this))
        return;
    Mdl_Form_Skin(this, 0);
    Form_Keys_Install(this);
    // Uses the database named on Con_H, or DB_Name_H when Con_H names none.
    const QString edition = Con_H.dbName.isEmpty() ? DB_Name_H : Con_H.dbName;
    allowed_ = MDL_Open_Connection(Con_SQL, edition, false);
    cmdSave->setEnabled(allowed_);
    txtSQL->setFocus();
}

// Activation (the framework's part runs first): the statement box takes the focus.
bool frmSQL::event(QEvent *e)
{
    const bool done = Form_Base::event(e);
    if (e->type() == QEvent::WindowActivate && txtSQL)
        txtSQL->setFocus();
    return done;
}

void frmSQL::cmdOpen_Click()
{
    QString title = windowTitle();
    const QString file = Mdl_File_Open(this, QString(), QStringLiteral("*.SQL"), title,
                                       Program_Folder() + QStringLiteral("/*.SQL"));
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        Mdl_Error(this, ERR_E_FAIL, QStringLiteral("File not found: ") + file, QStringLiteral("cmdOpen_Click"));
        return;
    }
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // A file that is not valid UTF-8 is decoded again with the local 8-bit encoding.
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLocal8Bit(bytes);
    txtSQL->setPlainText(text);
}

void frmSQL::cmdExit_Click()
{
    Mdl_Unload_Form(this);
}

void frmSQL::cmdSave_Click()
{
    if (!txtSQL->toPlainText().isEmpty())
        SMA();
}

void frmSQL::SMA()
{
    if (!allowed_)
        return;
    ListError->clear();
    const QString statement = trimBlanks(txtSQL->toPlainText());
    MSH_Model *m = MSH_Model_Of(MSH);
    QStringList headers;
    // The grid is emptied but keeps its current column headings, so a failed run does not leave
    // the previous rows in view.
    for (int c = 0; c < m->columnCount(); ++c)
        headers << m->headerData(c, Qt::Horizontal).toString();
    m->setData(headers, {});
    cmdExport->setEnabled(true);
    // Only the first six characters decide. "select * from T" counts as a query, "SELECTED" also
    // passes, and a statement starting with a line break does not. Any other statement goes on
    // only when the warning returns 6, and it leaves Export disabled.
    if (statement.left(6).toUpper() != QLatin1String("SELECT")) {
        if (Mdl_MsgBox(QStringLiteral("اين فرمان اجرايي است و ممكن است اطلاعات شما را حذف و يا تغيير دهد آيا مطمئن به ادامه هستيد؟"),
                       5, windowTitle())
            != 6)
            return;
        cmdExport->setEnabled(false);
    }
    if (MDL_MSH_Fill(MSH, Con_SQL, statement, true, -1, -1, 1, false)) {
        ListError->addItem(QStringLiteral("فرمان با موفقيت اجرا شد"));
        // The grid is shown only when its first cell has text, so a statement that returns no rows
        // shows the success line instead.
        showResult(!Grid_Text(MSH->model(), 0, 0).isEmpty());
    } else {
        // Err_Number and Err_Description are read right after the failed fill.
        ListError->addItem(QStringLiteral("Error ") + QString::number(Err_Number) + QStringLiteral(" : ") + Err_Description);
        showResult(false);
    }
}

void frmSQL::showResult(bool grid)
{
    // The grid and the list share one cell of the layout, so exactly one of them is visible.
    MSH->setVisible(grid);
    ListError->setVisible(!grid);
}

void frmSQL::cmd_MSHPrint_Click()
{
    MDL_MSH_Print(MSH, QString(), true, 1);
}

void frmSQL::cmdExport_Click()
{
    MDL_Excell_Fill_Data(MSH);
}

void Mdl_Show_SQL(QWidget *owner)
{
    Mdl_Keyboard(2);
    // The console is a local object, so its destructor closes Con_SQL when this function returns.
    frmSQL f(owner);
    Mdl_Show_Form(&f, owner, true, true);
    Mdl_Keyboard(1);
}
