#include "core/catalogue.h"
#include <QHash>

void Load_MNU_Array()
{
    struct Row
    {
        int number;
        const char *key;
        const char *caption;
    };
    static const Row rows[] = {
        {1, "zn_S_Dorvik", "تعريف صندوقها"},
        {2, "Frm_S_Takhlie", "تخليه صندوقها"},
        {3, "zn_S_Takhlie", "حذف و اصلاح تخليه ها"},
        {4, "zn_S_Pol_Vorod", "حذف و اصلاح ورود مسكوكات"},
        {5, "zn_S_Pol_Exit", "حذف و اصلاح خروج مسكوكات"},
        {6, "Frm_S_Dorvik", "فرم اصلاح صندوق"},
        {10, "frm_S_Pr", "وصول قبوض تخليه صادره"},
        {11, "frm_S_Barcode", "تغيير وضعيت تخليه صندوق"},
        {20, "Frm_S_Setting", "تنظيمات صندوقها"},
        {21, "frm_S_RSetting", "تنظيمات چاپ كاركرد صندوق"},
        {22, "frm_SMS_Setting_S", "تنظيمات ارسال پيامك"},
        {30, "zn_S_Tahsildar", "تعريف تحصيلداران"},
        {50, "Frm_S_G_Dorvik", "گزارش صندوقها"},
        {51, "Frm_S_G_Pol", "گزارش ورود و خروج مسكوكات"},
        {90, "Frm_S_Sanad", "صدور سند حسابداري"},
        {99, "Frm_S_Setting", "تنظيمات برنامه"},
        {100, "MD_Back_Data", "پشتيبانگيري از اطلاعات"},
        {101, "MD_Restore_Data", "بازيابي اطلاعات"},
        {102, "frmSQL", "SQL پردازشگر فرامين"},
        {103, "frmTUser", "تعريف كاربران"},
        {104, "frm_Z_GUsers", "گزارش كاربران"},
        {200, "Frm_S_G_Takhlie", "گزارش تخليه صندوقها"},
        {201, "Frm_S_G_TNot", "گزارش صندوقهاي تخليه نشده"},
        {202, "Frm_S_G_Maly", "گزارش مالي صندوقها"},
        {203, "frm_SMS", "ارسال پيام كوتاه"},
        {204, "frmSubsystem", "زير سيستمها"},
        {205, "frmCompany", "مشخصات موسسه"},
    };
    for (const Row &r : rows) {
        MNU_Item &slot = MNU_Array[r.number];
        slot.Number = r.number;
        slot.Key = QString::fromUtf8(r.key);
        slot.Caption = QString::fromUtf8(r.caption);
    }
}

QString Mdl_Form_Right_Name(long noeForm)
{
    switch (noeForm) {
    // boxes edition
    case 1: return QStringLiteral("zn_S_Dorvik");
    case 2: return QStringLiteral("zn_S_Takhlie");
    case 3: return QStringLiteral("zn_S_Tahsildar");
    case 4: return QStringLiteral("zn_S_Pol_Vorod");
    case 5: return QStringLiteral("zn_S_Pol_Exit");
    case 98: return QStringLiteral("frmTUser");
    // aid-recipients edition
    case 10: return QStringLiteral("zn_M_Halvo");
    case 12: return QStringLiteral("zn_M_Mohaghegh");
    case 13: return QStringLiteral("zn_M_Moasese");
    case 14: return QStringLiteral("zn_M_Moarefi");
    case 15: return QStringLiteral("zn_V_Vam");
    case 17: return QStringLiteral("zn_M_Hami");
    case 18: return QStringLiteral("zn_M_Hami_Ertebat");
    case 19: return QStringLiteral("zn_M_Hami_Daryaft");
    case 21: return QStringLiteral("zn_A_Havale");
    case 22: return QStringLiteral("zn_A_Sabad");
    case 23: return QStringLiteral("zn_B_Naghd");
    case 25: return QStringLiteral("zn_A_Havale_ALL");
    case 26: return QStringLiteral("zn_M_Etebar");
    case 27: return QStringLiteral("zn_M_Khadamat");
    case 29: return QStringLiteral("zn_M_Darkhast");
    case 30: return QStringLiteral("zn_D_Doctor");
    case 31: return QStringLiteral("zn_D_Moarefi");
    case 32: return QStringLiteral("zn_M_A_Tozie");
    case 70: return QStringLiteral("zn_MP_Paziresh");
    case 71: return QStringLiteral("zn_MP_Tahghigh");
    case 75: return QStringLiteral("zn_M_HG_Kasr");
    // donors edition
    case 24: return QStringLiteral("zn_B_Dorvik");
    case 40: return QStringLiteral("zn_K_Nemar");
    case 41: return QStringLiteral("zn_A_KHavale");
    case 42: return QStringLiteral("zn_KM_Nemar");
    case 43: return QStringLiteral("zn_B_KNaghd");
    case 44: return QStringLiteral("zn_K_Tahsildar");
    case 45: return QStringLiteral("frm_K_Ghabz");
    case 49: return QStringLiteral("zn_K_Check");
    case 51: return QStringLiteral("zn_KH_Khadamat");
    case 52: return QStringLiteral("zn_KH_Pardakht");
    case 56: return QStringLiteral("zn_K_Ghabz_Tahvil");
    case 57: return QStringLiteral("zn_K_Ghabz_Tasvie");
    case 58: return QStringLiteral("zn_K_Bedehi");
    case 60: return QStringLiteral("zn_KT_Taj");
    case 61: return QStringLiteral("zn_KT_Pardakht");
    default: return QString();
    }
}

// --- forms and lists by name ---------------------------------------------------------

static QHash<QString, Form_Factory> &formFactories()
{
    static QHash<QString, Form_Factory> factories;
    return factories;
}

void Register_Form(const QString &name, Form_Factory factory)
{
    if (name.isEmpty())
        return;
    if (factory)
        formFactories().insert(name, std::move(factory));
    else
        formFactories().remove(name);
}

bool Form_Registered(const QString &name)
{
    return formFactories().contains(name);
}

QWidget *Create_Registered_Form(const QString &name, QWidget *owner)
{
    const auto it = formFactories().constFind(name);
    return it == formFactories().constEnd() ? nullptr : (*it)(owner);
}

QVariant Mdl_Show_List(QWidget *owner, long noeForm, bool isSelect, bool showSave, const QVariant &,
                       const QString &filter)
{
    if (!Show_List_Opener)
        return QVariant();
    return Show_List_Opener(owner, noeForm, isSelect, showSave, filter);
}
