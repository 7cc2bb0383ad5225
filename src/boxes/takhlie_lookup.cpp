/*
 * Builds the emptying window's box and collector lookups over S_Dorvik and S_Tahsildar. Each gets
 * a picker that calls Takhlie_Hooks::Picker when it is set, and otherwise opens the list window of
 * its kind in pick mode.
 */
#include "boxes/takhlie_lookup.h"
#include "core/edition.h"
#include "lists/frm_z_sh.h"

namespace {

Coin_Pick::Picker List_Picker(long noeForm)
{
    return [noeForm](QWidget *owner, long) -> long {
        if (Takhlie_Hooks::Picker)
            return Takhlie_Hooks::Picker(owner, noeForm);
        return long(Mdl_Show_List_Window(owner, noeForm, true, false, QString()).toLongLong());
    };
}

} // namespace

Takhlie_Lookup *New_Box_Lookup(QWidget *parent)
{
    // Box codes take 11 digits when IS_Code_S_BigInt is set, and 8 otherwise; the picker's second
    // argument is ignored.
    return new Takhlie_Lookup({QStringLiteral("S_Dorvik"), QStringLiteral("Code_S"),
                               QStringLiteral("COALESCE(Name_S, '') || ' ' || COALESCE(Fame_S, '')"), 1},
                              List_Picker(1), IS_Code_S_BigInt ? 11 : 8, parent);
}

Takhlie_Lookup *New_Collector_Lookup(QWidget *parent)
{
    return new Takhlie_Lookup({QStringLiteral("S_Tahsildar"), QStringLiteral("Code_ST"), QStringLiteral("Name_ST"), 1},
                              List_Picker(3), 6, parent);
}
