/*
 * Holds the program's one command table, with menu rows and catalogue rows, and answers lookups
 * over it by linear scan. Command_Entry finds a menu entry by array and index, Command_Of_Key
 * finds a catalogue command by key, and Command_Title picks the caption the catalogue shows.
 * Load_MNU_Array copies every numbered row into the slot of MNU_Array named by its number, so it
 * must run before anything reads those slots. Listing and right names are not worked out here:
 * Show_List_Opener and Form_Right_Name_Source must be installed from outside, and the wrappers
 * give empty values until they are.
 */
#include "core/catalogue.h"

// The command table. Rows with an array are menu entries, listed in the
// order they stand on their menus; rows with a number are catalogue
// commands. A row that is both opens the same thing from the menu and from
// a shortcut button. A catalogue command whose shortcut does something else
// than the menu entry of the same caption has a row of its own off the menus.
static constexpr Command Table[] = {
    // The menu bar.
    {.Array = "MNU_Titr", .Index = 0, .Caption = "صندوقها", .Open = Opens::Menu, .Target = "MNU_S"},
    {.Array = "MNU_Titr", .Index = 1, .Caption = "مددكاري", .Open = Opens::Menu,
     .Target = "MNU_M_Tarif MNU_M_PZ MNU_M_Darman MNU_M_Moasese MNU_M_Hami"},
    {.Array = "MNU_Titr", .Index = 2, .Caption = "عمليات مددكاري", .Open = Opens::Menu,
     .Target = "MNU_M_Naghd MNU_M_Kala MNU_M_Vam MNU_M_Tahod MNU_HG"},
    {.Array = "MNU_Titr", .Index = 3, .Caption = "واحد خيرين", .Open = Opens::Menu,
     .Target = "MNU_K_Tarif MNU_K_Komak MNU_K_Hesab MNU_K_GH MNU_K_KT MNU_BB"},
    {.Array = "MNU_Titr", .Index = 7, .Caption = "مديريت برنامه", .Open = Opens::Menu, .Target = "MNU_Modir"},
    {.Array = "MNU_Titr", .Index = 9, .Caption = "خروج", .Open = Opens::Menu, .Target = "MNU_Exit"},

    // The boxes edition.
    {.Array = "MNU_S", .Index = 0, .Caption = "تعاريف", .Open = Opens::Menu, .Target = "MNU_S_T"},
    {.Array = "MNU_S", .Index = 1, .Caption = "تخليه", .Open = Opens::Menu, .Target = "MNU_S_TT"},
    {.Array = "MNU_S", .Index = 2, .Open = Opens::Separator},
    {.Array = "MNU_S", .Index = 3, .Caption = "گزارشات", .Open = Opens::Menu, .Target = "MNU_S_G"},
    {.Array = "MNU_S", .Index = 4, .Caption = "تنظيمات", .Open = Opens::Menu, .Target = "MNU_S_S"},

    {.Array = "MNU_S_T", .Index = 0, .Caption = "تعريف صندوقها", .Keys = "F5", .Open = Opens::List, .List = 1,
     .Number = 1, .Key = "zn_S_Dorvik"},
    {.Array = "MNU_S_T", .Index = 1, .Open = Opens::Separator},
    {.Array = "MNU_S_T", .Index = 2, .Caption = "تعريف تحصيلداران", .Open = Opens::List, .List = 3,
     .Number = 30, .Key = "zn_S_Tahsildar"},

    {.Array = "MNU_S_TT", .Index = 0, .Caption = "تخليه صندوقها", .Keys = "Ctrl+F5", .Open = Opens::Form,
     .Target = "Frm_S_Takhlie", .Number = 2, .Key = "Frm_S_Takhlie"},
    {.Array = "MNU_S_TT", .Index = 1, .Open = Opens::Separator},
    {.Array = "MNU_S_TT", .Index = 2, .Caption = "حذف و اصلاح تخليه صندوقها", .Keys = "Ctrl+Shift+F5",
     .Open = Opens::List, .List = 2, .Number = 3, .Key = "zn_S_Takhlie", .Title = "حذف و اصلاح تخليه ها"},
    {.Array = "MNU_S_TT", .Index = 3, .Open = Opens::Separator},
    {.Array = "MNU_S_TT", .Index = 4, .Caption = "حذف و اصلاح ورود مسكوكات", .Open = Opens::List, .List = 4,
     .Number = 4, .Key = "zn_S_Pol_Vorod"},
    {.Array = "MNU_S_TT", .Index = 5, .Caption = "حذف و اصلاح خروج مسكوكات", .Open = Opens::List, .List = 5,
     .Number = 5, .Key = "zn_S_Pol_Exit"},
    {.Array = "MNU_S_TT", .Index = 10, .Open = Opens::Separator},
    {.Array = "MNU_S_TT", .Index = 11, .Caption = "وصول قبوض تخليه صادره", .Open = Opens::Form, .Target = "frm_S_Pr",
     .Number = 10, .Key = "frm_S_Pr"},
    {.Array = "MNU_S_TT", .Index = 13, .Caption = "تغيير وضعيت تخليه", .Open = Opens::Form,
     .Target = "frm_S_Barcode", .Number = 11, .Key = "frm_S_Barcode", .Title = "تغيير وضعيت تخليه صندوق"},

    {.Array = "MNU_S_G", .Index = 0, .Caption = "گزارش كل صندوقها", .Open = Opens::Form, .Target = "Frm_S_G_Dorvik",
     .Number = 50, .Key = "Frm_S_G_Dorvik", .Title = "گزارش صندوقها"},
    {.Array = "MNU_S_G", .Index = 1, .Open = Opens::Separator},
    {.Array = "MNU_S_G", .Index = 2, .Caption = "گزارش ورود و خروج مسكوكات", .Open = Opens::Form,
     .Target = "Frm_S_G_Pol", .Number = 51, .Key = "Frm_S_G_Pol"},

    {.Array = "MNU_S_S", .Index = 0, .Caption = "تنظيمات صندوقها", .Open = Opens::Form, .Target = "Frm_S_Setting",
     .Number = 20, .Key = "Frm_S_Setting"},
    {.Array = "MNU_S_S", .Index = 1, .Caption = "تنظيمات چاپ كاركرد", .Open = Opens::Form, .Target = "frm_S_RSetting",
     .Number = 21, .Key = "frm_S_RSetting", .Title = "تنظيمات چاپ كاركرد صندوق"},
    {.Array = "MNU_S_S", .Index = 2, .Caption = "تنظيمات چاپ گزارشات", .Open = Opens::Form,
     .Target = "frm_S_C_Setting", .No_Rights_Check = true},
    {.Array = "MNU_S_S", .Index = 3, .Open = Opens::Separator},
    {.Array = "MNU_S_S", .Index = 10, .Caption = "تنظيمات ارسال پيامك", .Open = Opens::Form,
     .Target = "frm_SMS_Setting_S"},
    {.Array = "MNU_S_S", .Index = 15, .Open = Opens::Separator},
    {.Array = "MNU_S_S", .Index = 20, .Caption = "صدور سند حسابداري", .Open = Opens::Form, .Target = "Frm_S_Sanad",
     .Number = 90, .Key = "Frm_S_Sanad"},

    // The aid-recipients edition: its entries open the lists of their kinds.
    {.Array = "MNU_M_Tarif", .Index = 0, .Caption = "تعريف مددجويان", .Open = Opens::List, .List = 10},
    {.Array = "MNU_M_Tarif", .Index = 1, .Caption = "تعريف محققين", .Open = Opens::List, .List = 12},
    {.Array = "MNU_M_Tarif", .Index = 5, .Caption = " پيوست پرونده ها", .Open = Opens::List, .List = 20},
    {.Array = "MNU_M_PZ", .Index = 1, .Caption = "حذف و اصلاح پذيرشها", .Open = Opens::List, .List = 70},
    {.Array = "MNU_M_Darman", .Index = 0, .Caption = "تعريف پزشكان", .Open = Opens::List, .List = 30},
    {.Array = "MNU_M_Darman", .Index = 4, .Caption = "حذف و اصلاح معرفي نامه ها", .Open = Opens::List, .List = 31},
    {.Array = "MNU_M_Moasese", .Index = 0, .Caption = "تعريف موسسات", .Open = Opens::List, .List = 13},
    {.Array = "MNU_M_Moasese", .Index = 4, .Caption = "حذف و اصلاح معرفي نامه", .Open = Opens::List, .List = 14},
    {.Array = "MNU_M_Hami", .Index = 0, .Caption = "تعريف حاميان ايتام", .Open = Opens::List, .List = 17},
    {.Array = "MNU_M_Hami", .Index = 1, .Caption = "معرفي مددجو به حامي", .Open = Opens::List, .List = 18},
    {.Array = "MNU_M_Hami", .Index = 2, .Caption = "ثبت كمكهاي حاميان ايتام", .Open = Opens::List, .List = 19},

    {.Array = "MNU_M_Naghd", .Index = 1, .Caption = "حذف و اصلاح كمكهاي نقدي", .Open = Opens::List, .List = 23},
    {.Array = "MNU_M_Naghd", .Index = 11, .Caption = "پرداخت چك به مددجويان", .Open = Opens::List, .List = 28},
    {.Array = "MNU_M_Kala", .Index = 3, .Caption = "حذف و اصلاح كمكهاي غير نقدي", .Open = Opens::List, .List = 21},
    {.Array = "MNU_M_Kala", .Index = 32, .Caption = "حذف و اصلاح زمانبندي ها", .Open = Opens::List, .List = 32},
    {.Array = "MNU_M_Vam", .Index = 1, .Caption = "حذف و اصلاح وامها", .Open = Opens::List, .List = 15},
    {.Array = "MNU_M_Tahod", .Index = 0, .Caption = "ثبت اعتبارات به مددجو", .Open = Opens::List, .List = 26},
    {.Array = "MNU_M_Tahod", .Index = 5, .Caption = "ثبت درخواستها و مصوبات مددجويان", .Open = Opens::List,
     .List = 29},
    {.Array = "MNU_M_Tahod", .Index = 10, .Caption = "ثبت خدمات به مددجو", .Open = Opens::List, .List = 27},
    {.Array = "MNU_HG", .Index = 1, .Caption = "حذف و اصلاح كسور", .Open = Opens::List, .List = 75},
    {.Array = "MNU_HG", .Index = 9, .Caption = "تعريف عوامل پرداخت", .Open = Opens::List, .List = 76},

    // The donors edition: its entries open the lists of their kinds.
    {.Array = "MNU_K_Tarif", .Index = 0, .Caption = "تعريف خيرين", .Open = Opens::List, .List = 40},
    {.Array = "MNU_K_Tarif", .Index = 1, .Caption = "تعريف خيرين مشاركتي", .Open = Opens::List, .List = 42},
    {.Array = "MNU_K_Komak", .Index = 1, .Caption = "حذف و اصلاح كمك نقدي", .Open = Opens::List, .List = 43},
    {.Array = "MNU_K_Komak", .Index = 4, .Caption = "حذف و اصلاح كمك غير نقدي", .Open = Opens::List, .List = 41},
    {.Array = "MNU_K_Komak", .Index = 10, .Caption = "ثبت چكهاي دريافتي از خيرين", .Open = Opens::List, .List = 49},
    {.Array = "MNU_K_Komak", .Index = 20, .Caption = "ثبت تعهدات خيرين", .Open = Opens::List, .List = 58},
    {.Array = "MNU_K_Komak", .Index = 30, .Caption = "دريافت خدمات از خيرين", .Open = Opens::List, .List = 50},
    {.Array = "MNU_K_Hesab", .Index = 11, .Caption = "دريافت وجه از تحصيلدار", .Open = Opens::List, .List = 62},
    {.Array = "MNU_K_GH", .Index = 10, .Caption = "تسويه قبوض چاپي", .Open = Opens::List, .List = 56},
    {.Array = "MNU_K_GH", .Index = 15, .Caption = "عمليات قبوض تسويه شده", .Open = Opens::List, .List = 57},
    {.Array = "MNU_K_KT", .Index = 0, .Caption = "سفارش تاج گل", .Open = Opens::List, .List = 60},
    {.Array = "MNU_K_KT", .Index = 1, .Caption = "تسويه تاج گل", .Open = Opens::List, .List = 61},
    {.Array = "MNU_K_KT", .Index = 10, .Caption = "سفارش خدمات", .Open = Opens::List, .List = 51},
    {.Array = "MNU_K_KT", .Index = 11, .Caption = "تسويه خدمات", .Open = Opens::List, .List = 52},
    {.Array = "MNU_BB", .Index = 1, .Caption = "حذف و اصلاح سفارشات ذبح", .Open = Opens::List, .List = 80},
    {.Array = "MNU_BB", .Index = 3, .Caption = "تسويه وجه قرباني", .Open = Opens::List, .List = 81},
    {.Array = "MNU_BB", .Index = 5, .Caption = "فرم ذبح قرباني", .Open = Opens::List, .List = 82},
    {.Array = "MNU_BB", .Index = 6, .Caption = "فرم تحويل گوشت به خير", .Open = Opens::List, .List = 83},

    // Management: backup and restore act on the edition database here.
    {.Array = "MNU_Modir", .Index = 0, .Caption = "پشتيبانگيري از اطلاعات", .Open = Opens::Action,
     .Target = "MD_Back_Data_H"},
    {.Array = "MNU_Modir", .Index = 1, .Caption = "بازيابي اطلاعات", .Open = Opens::Action,
     .Target = "MD_Restore_Data_H"},
    {.Array = "MNU_Modir", .Index = 2, .Open = Opens::Separator},
    {.Array = "MNU_Modir", .Index = 3, .Caption = "SQL پردازشگر فرامين", .Open = Opens::Form, .Target = "frmSQL",
     .Number = 102, .Key = "frmSQL", .Latin_Keyboard = true},
    {.Array = "MNU_Modir", .Index = 4, .Open = Opens::Separator},
    {.Array = "MNU_Modir", .Index = 5, .Caption = "تعريف كاربران", .Open = Opens::List, .List = 98},
    {.Array = "MNU_Modir", .Index = 7, .Caption = "زير سيستمها", .Open = Opens::Form, .Target = "frmSubsystem"},
    {.Array = "MNU_Modir", .Index = 8, .Open = Opens::Separator},
    {.Array = "MNU_Modir", .Index = 9, .Caption = "مشخصات موسسه", .Open = Opens::Form, .Target = "frmCompany"},
    {.Array = "MNU_Modir", .Index = 20, .Open = Opens::Separator},
    {.Array = "MNU_Modir", .Index = 21, .Caption = "گزارش كاربران", .Open = Opens::Form, .Target = "frm_Z_GUsers"},

    // Exit; "بستن" does nothing.
    {.Array = "MNU_Exit", .Index = 0, .Caption = "بستن", .Keys = "F12"},
    {.Array = "MNU_Exit", .Index = 1, .Caption = "خروج از برنامه", .Keys = "Ctrl+F12", .Open = Opens::Action,
     .Target = "Exit_Program"},
    {.Array = "MNU_Exit", .Index = 2, .Open = Opens::Separator},
    {.Array = "MNU_Exit", .Index = 3, .Caption = "پوسته", .Open = Opens::Action, .Target = "Form_Skin"},
    {.Array = "MNU_Exit", .Index = 4, .Caption = "تصوير زمينه", .Open = Opens::Action, .Target = "Background_Picture"},
    {.Array = "MNU_Exit", .Index = 5, .Caption = "حذف تصوير زمينه", .Open = Opens::Action,
     .Target = "Remove_Background_Picture"},

    // Catalogue commands off the menus. From a shortcut button the backup
    // and restore act on the main database, "frmTUser" opens the user form
    // itself (the menu opens the users list), and the rows that open nothing
    // do nothing.
    {.Caption = "فرم اصلاح صندوق", .Number = 6, .Key = "Frm_S_Dorvik"},
    {.Caption = "تنظيمات ارسال پيامك", .Number = 22, .Key = "frm_SMS_Setting_S"},
    {.Caption = "تنظيمات برنامه", .Open = Opens::Form, .Target = "Frm_S_Setting", .Number = 99,
     .Key = "Frm_S_Setting"},
    {.Caption = "پشتيبانگيري از اطلاعات", .Open = Opens::Action, .Target = "MD_Back_Data", .Number = 100,
     .Key = "MD_Back_Data"},
    {.Caption = "بازيابي اطلاعات", .Open = Opens::Action, .Target = "MD_Restore_Data", .Number = 101,
     .Key = "MD_Restore_Data"},
    {.Caption = "تعريف كاربران", .Open = Opens::Form, .Target = "frmTUser", .Number = 103, .Key = "frmTUser"},
    {.Caption = "گزارش كاربران", .Number = 104, .Key = "frm_Z_GUsers"},
    {.Caption = "گزارش تخليه صندوقها", .Number = 200, .Key = "Frm_S_G_Takhlie"},
    {.Caption = "گزارش صندوقهاي تخليه نشده", .Number = 201, .Key = "Frm_S_G_TNot"},
    {.Caption = "گزارش مالي صندوقها", .Number = 202, .Key = "Frm_S_G_Maly"},
    {.Caption = "ارسال پيام كوتاه", .Number = 203, .Key = "frm_SMS"},
    {.Caption = "زير سيستمها", .Number = 204, .Key = "frmSubsystem"},
    {.Caption = "مشخصات موسسه", .Number = 205, .Key = "frmCompany"},
};

// Hands out the whole table as a read-only span over static storage, so the span stays valid for
// the whole run; rows come in the order written, which for menu rows is their menu order.
std::span<const Command> Commands()
{
    return Table;
}

// Finds the row standing at one place on a menu. Indexes are not dense: MNU_S_TT uses 0 to 5, 10,
// 11 and 13, so asking for index 12 there gives nullptr. For example, ("MNU_Modir", 5) finds the
// row that opens list kind 98, while ("MNU_Modir", 6) finds nothing.
const Command *Command_Entry(const QString &array, int index)
{
    // Rows off the menus have no Array and are passed over, so only menu rows can match. The index
    // is compared before the name, so most rows are turned away without a string comparison; the
    // name match is exact and case-sensitive.
    for (const Command &c : Table)
        if (c.Array && c.Index == index && array == QLatin1String(c.Array))
            return &c;
    // No row holds that place: a gap in the indexes, or an unknown array name.
    return nullptr;
}

// Finds the first row with a nonzero Number whose Key equals the text. Several rows share a key:
// "Frm_S_Setting" is number 20 on the settings menu and number 99 off the menus, and this returns
// the number 20 row because it comes first. "frmTUser" matches only the off-menu row 103, which
// opens the user form, while the menu entry with the same caption opens list 98.
const Command *Command_Of_Key(const QString &key)
{
    // Testing Number first skips the rows outside the catalogue, which carry no Key. A menu-only
    // target such as "MD_Back_Data_H" is no row's Key and so never matches, while "MD_Back_Data"
    // finds row 100.
    for (const Command &c : Table)
        if (c.Number && key == QLatin1String(c.Key))
            return &c;
    // The key is not in the catalogue, or differs only in case ("Frm_S_Pr" against "frm_S_Pr").
    return nullptr;
}

// Uses Title when the row has one, otherwise Caption, and decodes it as UTF-8 because the captions
// are Persian text. For number 3, the catalogue shows the row's Title while the menu shows its
// longer Caption.
QString Command_Title(const Command &c)
{
    return QString::fromUtf8(c.Title ? c.Title : c.Caption);
}

// Writes each catalogue row into MNU_Array at the index of its number, setting the slot's number,
// key and title. Numbers in the table run up to 205, inside the 251 slots. Slots with no row for
// their number are left as they were, so they keep Number 0 unless something else filled them.
// Calling this twice writes the same values again.
void Load_MNU_Array()
{
    for (const Command &c : Table) {
        // Menu-only rows have Number 0 and stay out of the catalogue, so slot 0 is not written
        // here.
        if (!c.Number)
            continue;
        // The number is used directly as the slot index, so every row's number must stay below
        // MNU_Slots (251).
        MNU_Item &slot = MNU_Array[c.Number];
        // Storing the number marks the slot as filled; Number 0 means an empty slot.
        slot.Number = c.Number;
        // The keys in the table are ASCII names, so Latin-1 decoding keeps them as written.
        slot.Key = QString::fromLatin1(c.Key);
        slot.Caption = Command_Title(c);
    }
}

// Asks the installed source for the catalogue key that guards list kind noeForm. While no source
// is installed, every kind answers an empty string, which looks here the same as a kind with no
// guard.
QString Mdl_Form_Right_Name(long noeForm)
{
    return Form_Right_Name_Source ? Form_Right_Name_Source(noeForm) : QString();
}

// Forwards to the installed list opener. The rights check, the modal display and the value
// returned in select mode all happen inside the opener. Without an opener, nothing opens and the
// result is an invalid QVariant.
QVariant Mdl_Show_List(QWidget *owner, long noeForm, bool isSelect, bool showSave, const QVariant &,
                       const QString &filter)
{
    // An empty std::function would throw bad_function_call if called, so the missing opener is
    // caught here first.
    if (!Show_List_Opener)
        return QVariant();
    // The spare argument is dropped, so the filter moves up to the opener's fifth parameter.
    return Show_List_Opener(owner, noeForm, isSelect, showSave, filter);
}
