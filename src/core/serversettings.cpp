#include "core/serversettings.h"
#include "core/cipher.h"
#include "core/errors.h"
#include "core/formnames.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/msgbox.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QVBoxLayout>

static QString settingFile() { return Program_Path(QStringLiteral("Setting.Inf")); }
static QString defaultDataFolder() { return Program_Path(QStringLiteral("Data")) + QLatin1Char('/'); }

QString Default_Db_Password()
{
    QSettings s(QSettings::SystemScope, QStringLiteral("CharityBox"), QStringLiteral("CharityBox"));
    return s.value(QStringLiteral("Defaults/DbPassword"), QStringLiteral("63057")).toString();
}

QStringList Read_Setting_Fields(const QByteArray &content)
{
    const QString text = QString::fromUtf8(content);
    QStringList out;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
            ++i;
        QString field;
        if (i < n && text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n && text[i] != QLatin1Char('"') && text[i] != QLatin1Char('\n'))
                field += text[i++];
            if (i < n && text[i] == QLatin1Char('"'))
                ++i;
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\n'))
                ++i;
        } else {
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
                field += text[i++];
            while (i < n && text[i] == QLatin1Char('\r'))
                ++i;
            field = field.trimmed();
        }
        if (i < n && text[i] == QLatin1Char('\r'))
            ++i;
        if (i < n && (text[i] == QLatin1Char(',') || text[i] == QLatin1Char('\n')))
            ++i;
        out << field;
    }
    return out;
}

bool Write_Setting_File(const QString &server, const QString &user, const QString &plainPassword,
                        const QString &dataFolder)
{
    QSaveFile f(settingFile());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QString body = server + QStringLiteral("\r\n") + user + QStringLiteral("\r\n")
                         + Mdl_Encipher(plainPassword, Key_Settings_File()) + QStringLiteral("\r\n")
                         + dataFolder + QStringLiteral("\r\n");
    f.write(body.toUtf8());
    return f.commit();
}

bool Mdl_Server_Setting()
{
    for (int round = 0; round < 1000; ++round) {
        if (Program_Ending)
            return false;
        QFile f(settingFile());
        if (!f.exists()) {
            frmZ_Server dlg;
            Show_Modal(&dlg);
            if (Program_Ending)
                return false;
            continue;
        }
        if (!f.open(QIODevice::ReadOnly)) {
            Mdl_Error(nullptr, 75, QStringLiteral("Path/File access error: ") + f.errorString(),
                      QStringLiteral("Mdl_Server_Setting"));
            return false;
        }
        const QStringList fields = Read_Setting_Fields(f.readAll());
        f.close();
        if (fields.size() < 4) {
            const QString server = fields.value(0);
            const QString path = fields.size() >= 4 ? fields[3] : defaultDataFolder();
            if (!Write_Setting_File(server, QStringLiteral("SA"), Default_Db_Password(), path)) {
                Mdl_Error(nullptr, 75, QStringLiteral("Path/File access error: ") + settingFile(),
                          QStringLiteral("Mdl_Server_Setting"));
                return false;
            }
            continue;
        }
        Con_Server = fields[0];
        Con_User = fields[1];
        Con_Path = fields[3];
        QString plain;
        if (!Mdl_Decipher(fields[2], Key_Settings_File(), &plain)) {
            Mdl_Error(nullptr, 5, QStringLiteral("The password line of Setting.Inf cannot be deciphered"),
                      QStringLiteral("Mdl_Server_Setting"));
            return false;
        }
        Con_Pass = plain;
        const QStringList parts = Con_Server.split(QLatin1Char('\\'));
        if (Con_Server.isEmpty() || parts.value(0).trimmed().isEmpty()) {
            Mdl_Error(nullptr, 9, QStringLiteral("Subscript out of range: the server line of Setting.Inf is empty"),
                      QStringLiteral("Mdl_Server_Setting"));
            return false;
        }
        Server_Host = parts[0];
        if (parts.size() > 1) {
            Con_Instance = parts[1];
            Name_Com = QHostInfo::localHostName().toUpper();
        }
        return true;
    }
    return false;
}

// --- client alias ---------------------------------------------------------
static const char *ALIAS_KEY = "SOFTWARE\\Microsoft\\MSSQLServer\\Client\\ConnectTo";

void Mdl_Reg_Save_Text(const QString &root, const QString &keyPath, const QString &valueName, const QString &text)
{
    QSettings s(QSettings::SystemScope, QStringLiteral("CharityBox"), root);
    s.beginGroup(QString(keyPath).replace(QLatin1Char('\\'), QLatin1Char('/')));
    s.setValue(QString(valueName).replace(QLatin1Char('\\'), QLatin1Char('|')), text);
    s.endGroup();
}

void Mdl_Reg_Delete_Key(const QString &root, const QString &keyPath)
{
    QSettings s(QSettings::SystemScope, QStringLiteral("CharityBox"), root);
    s.remove(QString(keyPath).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

void Mdl_Server_Alias(const QString &machine, const QString &instance)
{
    Mdl_Reg_Save_Text(QStringLiteral("HKEY_LOCAL_MACHINE"), QLatin1String(ALIAS_KEY), machine + QLatin1Char('\\') + instance,
                      QStringLiteral("DBNMPNTW,\\\\") + machine + QStringLiteral("\\pipe\\MSSQL$") + instance
                          + QStringLiteral("\\sql\\query"));
}

void Mdl_Server_Alias_Delete(const QString &, const QString &)
{
    Mdl_Reg_Delete_Key(QStringLiteral("HKEY_LOCAL_MACHINE"), QLatin1String(ALIAS_KEY));
}

// --- the server dialog ------------------------------------------------------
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

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString own = QHostInfo::localHostName().toUpper() + QStringLiteral("\\Pardel");
    cboVersion->setCurrentIndex(0);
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
    if (server.isEmpty())
        return;
    if (!Write_Setting_File(server, txtUser->text(), txtPass->text(), txtPath->text())) {
        // The program folder cannot be written: say so and let the user choose.
        Save_Error = settingFile();
        Mdl_MsgBox(QStringLiteral("فايل تنظيمات سرور قابل ذخيره نيست: ") + settingFile(), 1);
        return;
    }
    Server_Host = server.section(QLatin1Char('\\'), 0, 0);
    if (cboVersion->currentIndex() == 0)
        Mdl_Server_Alias(Server_Host, Con_Instance);
    else
        Mdl_Server_Alias_Delete();
    accept();
}

void frmZ_Server::cmdExit_Click()
{
    exiting_ = true;
    QDialog::reject();
    Mdl_End_Program(0);
}

void frmZ_Server::reject()
{
    // Esc is the exit button; the close box just closes (the reader shows
    // the dialog again while the file is missing).
    cmdExit_Click();
}

void frmZ_Server::closeEvent(QCloseEvent *e)
{
    if (!exiting_ && isVisible())
        QDialog::done(QDialog::Rejected);
    e->accept();
}
