/*
 * Keeps one process-wide table that maps form names to factories, and opens a registered form by
 * its name. Mdl_Show_Form_Name runs the steps in order: rights check, build through the factory,
 * name fallback, delete-on-close, then the show-form routine. Callers own what
 * Create_Registered_Form returns.
 */
#include "ui/formregistry.h"
#include "core/session.h"
#include "ui/form.h"
#include "ui/frm_s_c_setting.h"
#include "ui/frm_s_rsetting.h"
#include "ui/frm_s_setting.h"
#include <QHash>
#include <QWidget>
#include <algorithm>

// A function-local static is built on first use, so registering from any static initialiser finds
// the table ready.
static QHash<QString, Form_Factory> &formFactories()
{
    static QHash<QString, Form_Factory> factories;
    return factories;
}

bool Register_Form(const QString &name, Form_Factory factory)
{
    if (name.isEmpty() || !factory) {
        qCritical("Register_Form: a form needs a name and a factory (\"%s\")", qPrintable(name));
        return false;
    }
    if (formFactories().contains(name)) {
        qCritical("Register_Form: the form \"%s\" is registered twice", qPrintable(name));
        return false;
    }
    formFactories().insert(name, std::move(factory));
    return true;
}

void Unregister_Form(const QString &name)
{
    formFactories().remove(name);
}

bool Form_Registered(const QString &name)
{
    return formFactories().contains(name);
}

QStringList Registered_Forms()
{
    // keys() comes back in hash order, which can change from run to run; sorting gives a stable
    // list.
    QStringList names = formFactories().keys();
    std::sort(names.begin(), names.end());
    return names;
}

QWidget *Create_Registered_Form(const QString &name, QWidget *owner)
{
    const auto it = formFactories().constFind(name);
    return it == formFactories().constEnd() ? nullptr : (*it)(owner);
}

bool Mdl_Show_Form_Name(const QString &name, QWidget *owner, bool checkRights)
{
    // Asked before the form is built: a form that guards its own load would
    // otherwise show the refusal a second time.
    if (checkRights && Form_Registered(name) && !Mdl_User_Form_Access(name, true))
        return false;
    // An unknown name gives nullptr here, so false is returned with nothing shown or reported.
    QWidget *form = Create_Registered_Form(name, owner);
    if (!form)
        return false;
    // A factory may leave the name unset; the rights check reads it.
    if (form->objectName().isEmpty())
        form->setObjectName(name);
    // Deletion on close frees the form, because no pointer to it is kept after it is shown.
    form->setAttribute(Qt::WA_DeleteOnClose);
    return Mdl_Show_Form(form, owner, true, checkRights);
}

void Register_Ui_Forms()
{
    // Each name equals the objectName its constructor sets, case included ("Frm_" against "frm_").
    // The result is ignored because Register_Form reports a duplicate itself.
    Register_Form(QStringLiteral("Frm_S_Setting"), [](QWidget *owner) { return new Frm_S_Setting(owner); });
    Register_Form(QStringLiteral("frm_S_RSetting"), [](QWidget *owner) { return new frm_S_RSetting(owner); });
    Register_Form(QStringLiteral("frm_S_C_Setting"), [](QWidget *owner) { return new frm_S_C_Setting(owner); });
}
