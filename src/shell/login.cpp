/*
 * Runs the login step. When the administrator has no password yet, a modal dialog asks for one
 * twice and stores it; the splash screen with its login then runs modally. Mdl_Login_Run reads the
 * outcome from the globals IS_Login and Program_Ending.
 */
#include "shell/login.h"
#include "ui/formnames.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "ui/modal.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "shell/frmsplash.h"
#include "ui/numformat.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmAdminPassword::frmAdminPassword(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAdminPassword"));
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(QStringLiteral("كلمه عبور مدير سيستم"));
    auto *prompt = new QLabel(QStringLiteral("براي مدير سيستم (كد كاربر ") + QString::number(Admin_Code)
                                  + QStringLiteral(") هنوز كلمه عبوري تعيين نشده است. لطفاً كلمه عبور را دو بار وارد نماييد."),
                              this);
    prompt->setWordWrap(true);
    txtPass = Set_Array(new QLineEdit(this), QStringLiteral("TxT"), 0);
    txtRepeat = Set_Array(new QLineEdit(this), QStringLiteral("TxT"), 1);
    // Both fields use the same length limit as the user editor's password fields.
    for (QLineEdit *e : {txtPass, txtRepeat}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(User_Password_Max);
    }
    cmdSave = new QPushButton(QStringLiteral("ذخيره"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdExit = new QPushButton(QStringLiteral("انصراف"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Save is the default button, so Enter in either field saves.
    cmdSave->setDefault(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral(":كلمه عبور"), txtPass);
    form->addRow(QStringLiteral(":تكرار"), txtRepeat);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    auto *v = new QVBoxLayout(this);
    v->addWidget(prompt);
    v->addLayout(form);
    v->addLayout(buttons);
    connect(cmdSave, &QPushButton::clicked, this, &frmAdminPassword::cmdSave_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmAdminPassword::cmdExit_Click);
}

void frmAdminPassword::cmdSave_Click()
{
    // Only the first field is checked for being empty; an empty repeat then fails the comparison
    // below.
    if (txtPass->text().isEmpty()) {
        Mdl_MsgBox(Msg_Input_Empty, 0);
        txtPass->setFocus();
        return;
    }
    if (txtPass->text() != txtRepeat->text()) {
        Mdl_MsgBox(QStringLiteral("تكرار كلمه عبور با كلمه عبور يكسان نيست، دوباره سعي كنيد"), 0);
        txtRepeat->setFocus();
        return;
    }
    // Another workstation may have set it meanwhile; the login then asks for that one.
    Admin_Set_Password(txtPass->text());
    // The fields are cleared before closing, so the typed password does not stay in the widgets.
    txtPass->clear();
    txtRepeat->clear();
    accept();
}

void frmAdminPassword::cmdExit_Click()
{
    // Rejecting leaves the password unset. Mdl_Login_Run still moves on to the splash unless
    // Program_Ending was set.
    reject();
}

bool Mdl_Login_Run()
{
    if (Admin_Needs_Password()) {
        frmAdminPassword first;
        Show_Modal(&first);
        if (Program_Ending)
            return false;
    }
    frmSplash splash;
    Show_Modal(&splash);
    // Both globals are set by the splash and the code it runs.
    return IS_Login && !Program_Ending;
}
