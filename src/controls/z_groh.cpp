/*
 * Builds a group lookup on the shared lookup base. The code box's whole-number value is the group
 * id, and Lookup reads that group's name and path code from G_Groh on Con_H. Set_z_ID and
 * Open_Picker both write through Set_Code, which runs Lookup at once, so the name shows without
 * waiting for focus to leave the box. codeGC_ holds the path code from the last lookup whose query
 * returned a valid name.
 */
#include "controls/z_groh.h"
#include "controls/z_digitbox.h"
#include "controls/z_lookup.h"
#include "core/database.h"
#include <QLineEdit>

static const QString Group_Caption = QStringLiteral(":كد گروه");

Z_Groh::Z_Groh(QWidget *parent)
    : Z_Lookup_Base(QString(), 7, parent, Group_Caption,
                    {QStringLiteral("zTxT0"), QStringLiteral("zTxThesab"), QStringLiteral("zCmdFindB0"),
                     QStringLiteral("zLabel1"), false})
{
}

int Z_Groh::z_ID() const
{
    return int(Lookup_Value(Code_Text()));
}

void Z_Groh::Set_z_ID(int id)
{
    Set_Code(QString::number(id));
}

bool Z_Groh::Clear()
{
    Z_Lookup_Base::Clear();
    codeGC_.clear();
    return false;
}

void Z_Groh::Lookup()
{
    const long v = Lookup_Value(Code_Text());
    // Lookup_Value gives 0 for an empty or out-of-range code, so no query runs and both boxes are
    // emptied.
    if (v == 0) {
        Z_Lookup_Base::Clear();
        return;
    }
    QVariant codeGC, o2, o3, o4, o5;
    const QVariant name = MDL_Find_DualData(Con_H, QStringLiteral("Select Name_G,Code_GC From G_Groh Where ID_G_Groh = ?"),
                                            codeGC, o2, o3, o4, o5, {qlonglong(v)});
    setText(name.toString());
    if (name.isValid())
        codeGC_ = codeGC.toString();
}

void Z_Groh::Open_Picker()
{
    const long current = Lookup_Value(Code_Text());
    // A top-level control passes an empty form name to the tree.
    const QString hostForm = window() != this ? window()->objectName() : QString();
    const long picked = Pick_From_Group_Tree(window(), current, hostForm);
    if (picked <= 0)
        return; // an empty box stays empty
    Set_Code(QString::number(picked));
    Code_Box()->setFocus(Qt::OtherFocusReason);
}

const QList<Z_Lookup_Base::Setting> &Z_Groh::Settings() const
{
    static const QList<Setting> list = {{"BorderStyle", 0}, {"Enabled", true}, {"z_Caption", Group_Caption}};
    return list;
}
