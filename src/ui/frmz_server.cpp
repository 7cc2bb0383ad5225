/*
 * Collects the database server, login and data folder, writes them with Write_Setting_File, and
 * sets or removes a server alias depending on the chosen version entry. The constructor fills the
 * form from the current Con_ values when a server is already known, and from defaults otherwise.
 * Saving stores Server_Host and accepts. The exit button, and Esc through reject, close the dialog
 * and call Mdl_End_Program, while the close box only ends the modal loop.
 */
#include "ui/frmz_server.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/msgbox.h"
#include "core/serversettings.h"
#include "ui/formnames.h"
#include "ui/modal.h"
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Both paths come from Program_Path; the default data folder is given a trailing slash.
static QString settingFile() { return Program_Path(QStringLiteral("Setting.Inf")); }
static QString defaultDataFolder() { return Program_Path(QStringLiteral("Data")) + QLatin1Char('/'); }

void Show_frmZ_Server()
{
    frmZ_Server dlg;
    Show_Modal(&dlg);
}

frmZ_Server::frmZ_Server(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZ_Server"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(QStringLiteral("اتصال به سرور  بانك اطلاعاتي"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *form = new QFormLayout;
    cboServer = Set_Array(new QComboBox(this), QStringLiteral("Combox"), 0);
    cboServer->setEditable(true);
    cboVersion = Set_Array(new QComboBox(this), QStringLiteral("Combox"), 1);
    cboVersion->addItems({QStringLiteral("SQL SERVER 2000"), QStringLiteral("SQL SERVER 2005"),
                          QStringLiteral("SQL SERVER 2008")});
    txtUser = Set_Array(new QLineEdit(this), QStringLiteral("TxT"), 0);
    txtPass = Set_Array(new QLineEdit(this), QStringLiteral("TxT"), 1);
    txtPath = Set_Array(new QLineEdit(this), QStringLiteral("TxT"), 2);
    for (QLineEdit *e : {txtUser, txtPass, txtPath}) {
        e->setMaxLength(50);
        e->setLayoutDirection(Qt::LeftToRight);
    }
    txtPass->setEchoMode(QLineEdit::Password);
    txtUser->setText(QStringLiteral("SA"));
    txtPass->setText(Default_Db_Password());
    txtUser->installEventFilter(this);
    form->addRow(QStringLiteral("SQL Servers:"), cboServer);
    form->addRow(QString(), cboVersion);
    form->addRow(QStringLiteral("User Name:"), txtUser);
    form->addRow(QStringLiteral("Password:"), txtPass);
    form->addRow(QStringLiteral("Data Patch:"), txtPath);
    cmdSave = new QPushButton(QStringLiteral("ذخيره"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new QPushButton(QStringLiteral("خروج"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    auto *v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    connect(cmdSave, &QPushButton::clicked, this, &frmZ_Server::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmZ_Server::cmdExit_Click);
    if (Hooks::ApplyLook)
        Hooks::ApplyLook(this, 0);

    // The wait cursor covers the host-name lookup; nothing below returns early, so
    // restoreOverrideCursor is always reached.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString own = QHostInfo::localHostName().toUpper() + QStringLiteral("\\Pardel");
    cboVersion->setCurrentIndex(0);
    // With a saved server the list holds it first and the local entry second, and index 0 selects
    // the saved one; otherwise the local entry is the only item and the path defaults to the
    // program's Data folder.
    if (!Con_Server.isEmpty()) {
        cboServer->addItem(Con_Server);
        cboServer->addItem(own);
        txtUser->setText(Con_User);
        txtPass->setText(Con_Pass);
        txtPath->setText(Con_Path);
    } else {
        cboServer->addItem(own);
        txtPath->setText(defaultDataFolder());
    }
    cboServer->setCurrentIndex(0);
    QApplication::restoreOverrideCursor();
}

bool frmZ_Server::eventFilter(QObject *o, QEvent *e)
{
    // A plus sign typed into the empty user box is discarded.
    if (o == txtUser && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->text() == QLatin1String("+") && txtUser->text().isEmpty())
            return true;
    }
    return QDialog::eventFilter(o, e);
}

void frmZ_Server::cmdSave_Click()
{
    const QString server = cboServer->currentText();
    // An empty server name returns without writing anything or closing the dialog.
    if (server.isEmpty())
        return;
    // When writing fails the dialog stays open, with the path kept in Save_Error and shown in a
    // message, so the user can change the entries or exit.
    if (!Write_Setting_File(server, txtUser->text(), txtPass->text(), txtPath->text())) {
        // The program folder cannot be written: say so and let the user choose.
        Save_Error = settingFile();
        Mdl_MsgBox(QStringLiteral("فايل تنظيمات سرور قابل ذخيره نيست: ") + settingFile(), 1);
        return;
    }
    // Keeps the part before the first backslash: "PC1\INST" gives "PC1", and a name without a
    // backslash is kept whole.
    Server_Host = server.section(QLatin1Char('\\'), 0, 0);
    // Only the first version entry registers an alias from the host and Con_Instance; any other
    // entry deletes the alias.
    if (cboVersion->currentIndex() == 0)
        Mdl_Server_Alias(Server_Host, Con_Instance);
    else
        Mdl_Server_Alias_Delete();
    accept();
}

void frmZ_Server::cmdExit_Click()
{
    // Set first so that any later closeEvent skips its own done call.
    exiting_ = true;
    QDialog::reject();
    Mdl_End_Program(0);
}

// Routing reject here makes Esc, like the exit button, end the program.
void frmZ_Server::reject()
{
    // Esc is the exit button; the close box just closes (the reader shows
    // the dialog again while the file is missing).
    cmdExit_Click();
}

void frmZ_Server::closeEvent(QCloseEvent *e)
{
    // The close box arrives here rather than in reject, so it only ends the modal loop with
    // Rejected; the isVisible test skips a window that is already hidden.
    if (!exiting_ && isVisible())
        QDialog::done(QDialog::Rejected);
    e->accept();
}
