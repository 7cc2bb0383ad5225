/*
 * Keeps the list-kind catalogue as one table built on first use and answers two lookups by kind
 * number: the title and the rights name. Both lookups share one linear search and turn the stored
 * UTF-8 literal into a QString on each call. A kind missing from the table and a kind whose entry
 * holds an empty text both come back as an empty QString, so callers cannot tell the two apart.
 */
#include "lists/list_kinds.h"
#include <algorithm>

const std::vector<List_Kind> &List_Kinds()
{
    // A function-local static, so the vector is built once, on the first call, and the language
    // makes that initialisation thread-safe. Entries ascend by kind, as the header promises,
    // though the lookups scan and do not rely on the order. Kinds such as 33, 50 and 80 to 83
    // carry neither a title nor a rights name.
    static const std::vector<List_Kind> kinds = {
        // boxes edition
        {1, "تعريف صندوقها", "zn_S_Dorvik"},
        {2, "تخليه صندوقها", "zn_S_Takhlie"},
        {3, "تعريف تحصيلداران", "zn_S_Tahsildar"},
        {4, "", "zn_S_Pol_Vorod"},
        {5, "", "zn_S_Pol_Exit"},
        // aid-recipients edition
        {10, "پرونده مددجويان", "zn_M_Halvo"},
        {11, "مددجويان", ""},
        {12, "تعريف محققين", "zn_M_Mohaghegh"},
        {13, "تعريف نهادها و موسسات", "zn_M_Moasese"},
        {14, "معرفي به نهادها و موسسات", "zn_M_Moarefi"},
        {15, "ثبت وام", "zn_V_Vam"},
        {17, "تعريف حاميان ايتام", "zn_M_Hami"},
        {18, "معرفي مددجو به حامي", "zn_M_Hami_Ertebat"},
        {19, "ثبت كمك حاميان ايتام", "zn_M_Hami_Daryaft"},
        {20, "ثبت تحقيقات پرونده", ""},
        {21, "حواله كالا", "zn_A_Havale"},
        {22, "سبد كالا", "zn_A_Sabad"},
        {23, "كمكهاي نقدي", "zn_B_Naghd"},
        // donors edition
        {24, "تعريف صندوقداران", "zn_B_Dorvik"},
        // aid-recipients edition (25 has a rights name and no list)
        {25, "", "zn_A_Havale_ALL"},
        {26, "ثبت اعتبار تخصيصي", "zn_M_Etebar"},
        {27, "ثبت خدمات به مددجويان", "zn_M_Khadamat"},
        {28, "پرداخت چك به مددجويان", ""},
        {29, "ثبت درخواستها", "zn_M_Darkhast"},
        {30, "تعريف پزشكان", "zn_D_Doctor"},
        {31, "معرفي نامه به پزشكان", "zn_D_Moarefi"},
        {32, "", "zn_M_A_Tozie"},
        {33, "", ""},
        // donors edition
        {40, "تعريف خيرين", "zn_K_Nemar"},
        {41, "كمك غير نقدي خيرين", "zn_A_KHavale"},
        {42, "تعريف خيرين مشاركتي", "zn_KM_Nemar"},
        {43, "كمك نقدي خيرين", "zn_B_KNaghd"},
        {44, "تعريف تحصيلداران", "zn_K_Tahsildar"},
        {45, "", "frm_K_Ghabz"},
        {49, "ثبت چكهاي دريافتي", "zn_K_Check"},
        {50, "", ""},
        {51, "سفارش خدمات", "zn_KH_Khadamat"},
        {52, "تسويه خدمات", "zn_KH_Pardakht"},
        {56, "", "zn_K_Ghabz_Tahvil"},
        {57, "", "zn_K_Ghabz_Tasvie"},
        {58, "ثبت تعهدات خيرين", "zn_K_Bedehi"},
        {60, "سفارش تاج گل", "zn_KT_Taj"},
        {61, "تسويه تاج گل", "zn_KT_Pardakht"},
        {62, "", ""},
        // aid-recipients edition
        {70, "", "zn_MP_Paziresh"},
        {71, "", "zn_MP_Tahghigh"},
        {75, "كسر و اضافات مستمري", "zn_M_HG_Kasr"},
        {76, "", ""},
        // donors edition
        {80, "", ""},
        {81, "", ""},
        {82, "", ""},
        {83, "", ""},
        // boxes edition
        {98, "", "frmTUser"},
    };
    return kinds;
}

// Returns the first entry whose kind matches, or nullptr. The pointer stays valid for the whole
// run because it points into the static vector, which is never changed once built.
static const List_Kind *findKind(long noeForm)
{
    const auto &kinds = List_Kinds();
    const auto it = std::find_if(kinds.begin(), kinds.end(), [noeForm](const List_Kind &k) { return k.kind == noeForm; });
    return it == kinds.end() ? nullptr : &*it;
}

QString Mdl_Form_Title(long noeForm)
{
    const List_Kind *k = findKind(noeForm);
    // An empty title literal converts to an empty text, which is the same result an unknown kind
    // gives.
    return k ? QString::fromUtf8(k->title) : QString();
}

QString List_Kind_Right_Name(long noeForm)
{
    const List_Kind *k = findKind(noeForm);
    return k ? QString::fromUtf8(k->rightName) : QString();
}
