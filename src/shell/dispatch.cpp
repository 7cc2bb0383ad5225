#include "shell/dispatch.h"
#include "core/catalogue.h"
#include "core/globals.h"
#include "shell/backup.h"
#include "shell/frmsql.h"
#include "shell/frm_z_gusers.h"
#include "ui/form.h"
#include "ui/frm_s_rsetting.h"
#include "ui/frm_s_setting.h"
#include "ui/keys.h"

bool Mdl_Show_Form_Name(const QString &name, QWidget *owner, bool checkRights)
{
    QWidget *form = Create_Registered_Form(name, owner);
    if (!form)
        return false;
    // A factory may leave the name unset; the rights check reads it.
    if (form->objectName().isEmpty())
        form->setObjectName(name);
    form->setAttribute(Qt::WA_DeleteOnClose);
    return Mdl_Show_Form(form, owner, true, checkRights);
}

void Mdl_Open_List(QWidget *owner, long kind)
{
    Mdl_Show_List(owner, kind, false, false, QVariant(), QString());
}

void Mdl_Open_Command(const QString &key)
{
    QWidget *owner = Command_Owner;
    // Keys that show a form under the same name.
    static const QStringList forms = {
        QStringLiteral("frmTUser"),       QStringLiteral("Frm_S_Setting"),  QStringLiteral("frm_S_RSetting"),
        QStringLiteral("frm_S_Pr"),       QStringLiteral("frm_S_Barcode"),  QStringLiteral("Frm_S_Takhlie"),
        QStringLiteral("Frm_S_G_Dorvik"), QStringLiteral("Frm_S_Sanad"),    QStringLiteral("Frm_S_G_Pol"),
    };
    // Keys that open a list kind.
    static const QList<QPair<QString, long>> lists = {
        {QStringLiteral("zn_S_Dorvik"), 1},    {QStringLiteral("zn_S_Takhlie"), 2},
        {QStringLiteral("zn_S_Tahsildar"), 3}, {QStringLiteral("zn_S_Pol_Vorod"), 4},
        {QStringLiteral("zn_S_Pol_Exit"), 5},
    };
    if (key == QLatin1String("MD_Back_Data")) {
        Mdl_BackUp(DB_Name, owner);
    } else if (key == QLatin1String("MD_Restore_Data")) {
        Mdl_Restore(DB_Name, owner);
    } else if (key == QLatin1String("frmSQL")) {
        Mdl_Keyboard(2);
        Mdl_Show_Form_Name(key, owner);
        Mdl_Keyboard(1);
    } else if (forms.contains(key)) {
        Mdl_Show_Form_Name(key, owner);
    } else {
        for (const auto &l : lists)
            if (l.first == key) {
                Mdl_Open_List(owner, l.second);
                return;
            }
    }
}

void Register_Shell_Forms()
{
    Register_Form(QStringLiteral("frmSQL"), [](QWidget *owner) { return new frmSQL(owner); });
    Register_Form(QStringLiteral("frm_Z_GUsers"), [](QWidget *owner) { return new frm_Z_GUsers(owner); });
    Register_Form(QStringLiteral("Frm_S_Setting"), [](QWidget *owner) { return new Frm_S_Setting(owner); });
    Register_Form(QStringLiteral("frm_S_RSetting"), [](QWidget *owner) { return new frm_S_RSetting(owner); });
}
