#include "shell/mdimainform.h"
#include "core/activity.h"
#include "core/catalogue.h"
#include "core/edition.h"
#include "core/formnames.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/msgbox.h"
#include "core/session.h"
#include "core/startup.h"
#include "core/version.h"
#include "shell/backup.h"
#include "shell/dispatch.h"
#include "shell/shortcut.h"
#include "ui/form.h"
#include "ui/frmload.h"
#include "ui/keys.h"
#include "ui/look.h"
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

static QPointer<MDIMainForm> mainForm;

MDIMainForm *MDI_Main_Form()
{
    return mainForm;
}

// --- building the window ---------------------------------------------------------------------

MDIMainForm::MDIMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIMainForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setLayoutDirection(Qt::RightToLeft);
    setAcceptDrops(true);
    mainForm = this;
    Command_Owner = this;

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("centralWidget"));
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bars_ << new Shortcut_Bar(0, client) << new Shortcut_Bar(1, client);
    // The free client area between the bars; the picture box fills it.
    auto *area = new QWidget(client);
    auto *areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    Picture1 = new QWidget(area);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto *pictureLayout = new QVBoxLayout(Picture1);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(Picture1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    pictureLayout->addWidget(Image1);
    areaLayout->addWidget(Picture1);
    Picture1->hide();
    column->addWidget(bars_[0]);
    column->addWidget(area, 1);
    column->addWidget(bars_[1]);
    setCentralWidget(client);

    buildMenus();
    buildStatusBar();
    resize(1000, 700);
}

MDIMainForm::~MDIMainForm() = default;

QAction *MDIMainForm::addEntry(QMenu *menu, const QString &array, int index, const QString &caption,
                               const QKeySequence &key)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(array);
    a->setProperty(ARRAY_INDEX_PROPERTY, index);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::ApplicationShortcut);
    }
    entries_[array].insert(index, a);
    return a;
}

void MDIMainForm::addSeparator(QMenu *menu, const QString &array, int index)
{
    QAction *a = menu->addSeparator();
    a->setObjectName(array);
    a->setProperty(ARRAY_INDEX_PROPERTY, index);
    entries_[array].insert(index, a);
}

void MDIMainForm::connectArray(const QString &array, void (MDIMainForm::*handler)(int))
{
    const auto items = entries_.value(array);
    for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
        const int index = it.key();
        connect(it.value(), &QAction::triggered, this, [this, handler, index] { (this->*handler)(index); });
    }
}

QAction *MDIMainForm::MNU(const QString &array, int index) const
{
    return entries_.value(array).value(index);
}

QList<QAction *> MDIMainForm::MNU_Items(const QString &array) const
{
    const auto items = entries_.value(array);
    QList<int> keys = items.keys();
    std::sort(keys.begin(), keys.end());
    QList<QAction *> out;
    for (int k : keys)
        out << items.value(k);
    return out;
}

Shortcut_Bar *MDIMainForm::MDI_SCT(int index) const
{
    return index >= 0 && index < bars_.size() ? bars_[index] : nullptr;
}

QPushButton *MDIMainForm::Cmd_SC(int index) const
{
    return qobject_cast<QPushButton *>(Array_Item(this, QStringLiteral("Cmd_SC"), index));
}

// A menu entry of the sister editions: its array, index, caption and the
// list kind it opens.
struct Sister_Entry
{
    const char *array;
    int index;
    const char *caption;
    long kind;
};

static const Sister_Entry Aid_Entries[] = {
    {"MNU_M_Tarif", 0, "تعريف مددجويان", 10},
    {"MNU_M_Tarif", 1, "تعريف محققين", 12},
    {"MNU_M_Tarif", 5, " پيوست پرونده ها", 20},
    {"MNU_M_PZ", 1, "حذف و اصلاح پذيرشها", 70},
    {"MNU_M_Darman", 0, "تعريف پزشكان", 30},
    {"MNU_M_Darman", 4, "حذف و اصلاح معرفي نامه ها", 31},
    {"MNU_M_Moasese", 0, "تعريف موسسات", 13},
    {"MNU_M_Moasese", 4, "حذف و اصلاح معرفي نامه", 14},
    {"MNU_M_Hami", 0, "تعريف حاميان ايتام", 17},
    {"MNU_M_Hami", 1, "معرفي مددجو به حامي", 18},
    {"MNU_M_Hami", 2, "ثبت كمكهاي حاميان ايتام", 19},
};
static const Sister_Entry Aid_Work_Entries[] = {
    {"MNU_M_Naghd", 1, "حذف و اصلاح كمكهاي نقدي", 23},
    {"MNU_M_Naghd", 11, "پرداخت چك به مددجويان", 28},
    {"MNU_M_Kala", 3, "حذف و اصلاح كمكهاي غير نقدي", 21},
    {"MNU_M_Kala", 32, "حذف و اصلاح زمانبندي ها", 32},
    {"MNU_M_Vam", 1, "حذف و اصلاح وامها", 15},
    {"MNU_M_Tahod", 0, "ثبت اعتبارات به مددجو", 26},
    {"MNU_M_Tahod", 5, "ثبت درخواستها و مصوبات مددجويان", 29},
    {"MNU_M_Tahod", 10, "ثبت خدمات به مددجو", 27},
    {"MNU_HG", 1, "حذف و اصلاح كسور", 75},
    {"MNU_HG", 9, "تعريف عوامل پرداخت", 76},
};
static const Sister_Entry Donor_Entries[] = {
    {"MNU_K_Tarif", 0, "تعريف خيرين", 40},
    {"MNU_K_Tarif", 1, "تعريف خيرين مشاركتي", 42},
    {"MNU_K_Komak", 1, "حذف و اصلاح كمك نقدي", 43},
    {"MNU_K_Komak", 4, "حذف و اصلاح كمك غير نقدي", 41},
    {"MNU_K_Komak", 10, "ثبت چكهاي دريافتي از خيرين", 49},
    {"MNU_K_Komak", 20, "ثبت تعهدات خيرين", 58},
    {"MNU_K_Komak", 30, "دريافت خدمات از خيرين", 50},
    {"MNU_K_Hesab", 11, "دريافت وجه از تحصيلدار", 62},
    {"MNU_K_GH", 10, "تسويه قبوض چاپي", 56},
    {"MNU_K_GH", 15, "عمليات قبوض تسويه شده", 57},
    {"MNU_K_KT", 0, "سفارش تاج گل", 60},
    {"MNU_K_KT", 1, "تسويه تاج گل", 61},
    {"MNU_K_KT", 10, "سفارش خدمات", 51},
    {"MNU_K_KT", 11, "تسويه خدمات", 52},
    {"MNU_BB", 1, "حذف و اصلاح سفارشات ذبح", 80},
    {"MNU_BB", 3, "تسويه وجه قرباني", 81},
    {"MNU_BB", 5, "فرم ذبح قرباني", 82},
    {"MNU_BB", 6, "فرم تحويل گوشت به خير", 83},
};

void MDIMainForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setLayoutDirection(Qt::RightToLeft);
    auto top = [this, bar](int index, const QString &caption) {
        QMenu *m = bar->addMenu(caption);
        m->setObjectName(QStringLiteral("MNU_Titr"));
        m->setProperty(ARRAY_INDEX_PROPERTY, index);
        m->setLayoutDirection(Qt::RightToLeft);
        titr_.insert(index, m);
        return m;
    };
    auto sub = [this](QMenu *parent, int index, const QString &caption) {
        QMenu *m = parent->addMenu(caption);
        m->setLayoutDirection(Qt::RightToLeft);
        m->menuAction()->setObjectName(QStringLiteral("MNU_S"));
        m->menuAction()->setProperty(ARRAY_INDEX_PROPERTY, index);
        entries_[QStringLiteral("MNU_S")].insert(index, m->menuAction());
        return m;
    };
    const QString T = QStringLiteral("MNU_S_T"), TT = QStringLiteral("MNU_S_TT"), G = QStringLiteral("MNU_S_G"),
                  S = QStringLiteral("MNU_S_S"), Modir = QStringLiteral("MNU_Modir"), Exit = QStringLiteral("MNU_Exit");

    // The boxes edition.
    QMenu *boxes = top(0, QStringLiteral("صندوقها"));
    QMenu *defs = sub(boxes, 0, QStringLiteral("تعاريف"));
    addEntry(defs, T, 0, QStringLiteral("تعريف صندوقها"), QKeySequence(Qt::Key_F5));
    addSeparator(defs, T, 1);
    addEntry(defs, T, 2, QStringLiteral("تعريف تحصيلداران"));
    QMenu *empty = sub(boxes, 1, QStringLiteral("تخليه"));
    addEntry(empty, TT, 0, QStringLiteral("تخليه صندوقها"), QKeySequence(Qt::CTRL | Qt::Key_F5));
    addSeparator(empty, TT, 1);
    addEntry(empty, TT, 2, QStringLiteral("حذف و اصلاح تخليه صندوقها"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5));
    addSeparator(empty, TT, 3);
    addEntry(empty, TT, 4, QStringLiteral("حذف و اصلاح ورود مسكوكات"));
    addEntry(empty, TT, 5, QStringLiteral("حذف و اصلاح خروج مسكوكات"));
    addSeparator(empty, TT, 10);
    addEntry(empty, TT, 11, QStringLiteral("وصول قبوض تخليه صادره"));
    addEntry(empty, TT, 13, QStringLiteral("تغيير وضعيت تخليه"));
    QAction *sep = boxes->addSeparator();
    sep->setObjectName(QStringLiteral("MNU_S"));
    sep->setProperty(ARRAY_INDEX_PROPERTY, 2);
    entries_[QStringLiteral("MNU_S")].insert(2, sep);
    QMenu *reports = sub(boxes, 3, QStringLiteral("گزارشات"));
    addEntry(reports, G, 0, QStringLiteral("گزارش كل صندوقها"));
    addSeparator(reports, G, 1);
    addEntry(reports, G, 2, QStringLiteral("گزارش ورود و خروج مسكوكات"));
    QMenu *settings = sub(boxes, 4, QStringLiteral("تنظيمات"));
    addEntry(settings, S, 0, QStringLiteral("تنظيمات صندوقها"));
    addEntry(settings, S, 1, QStringLiteral("تنظيمات چاپ كاركرد"));
    addEntry(settings, S, 2, QStringLiteral("تنظيمات چاپ گزارشات"));
    addSeparator(settings, S, 3);
    addEntry(settings, S, 10, QStringLiteral("تنظيمات ارسال پيامك"));
    addSeparator(settings, S, 15);
    addEntry(settings, S, 20, QStringLiteral("صدور سند حسابداري"));

    // The sister editions: their entries open the lists of their kinds.
    auto sister = [this](QMenu *menu, const Sister_Entry *rows, int count) {
        QString last;
        for (int i = 0; i < count; ++i) {
            const QString array = QString::fromUtf8(rows[i].array);
            if (!last.isEmpty() && array != last)
                menu->addSeparator();
            last = array;
            QAction *a = addEntry(menu, array, rows[i].index, QString::fromUtf8(rows[i].caption));
            const long kind = rows[i].kind;
            connect(a, &QAction::triggered, this, [this, kind] { Mdl_Open_List(this, kind); });
        }
    };
    sister(top(1, QStringLiteral("مددكاري")), Aid_Entries, int(std::size(Aid_Entries)));
    sister(top(2, QStringLiteral("عمليات مددكاري")), Aid_Work_Entries, int(std::size(Aid_Work_Entries)));
    sister(top(3, QStringLiteral("واحد خيرين")), Donor_Entries, int(std::size(Donor_Entries)));

    // Management.
    QMenu *modir = top(7, QStringLiteral("مديريت برنامه"));
    addEntry(modir, Modir, 0, QStringLiteral("پشتيبانگيري از اطلاعات"));
    addEntry(modir, Modir, 1, QStringLiteral("بازيابي اطلاعات"));
    addSeparator(modir, Modir, 2);
    addEntry(modir, Modir, 3, QStringLiteral("SQL پردازشگر فرامين"));
    addSeparator(modir, Modir, 4);
    addEntry(modir, Modir, 5, QStringLiteral("تعريف كاربران"));
    addEntry(modir, Modir, 7, QStringLiteral("زير سيستمها"))->setVisible(false);
    addSeparator(modir, Modir, 8);
    addEntry(modir, Modir, 9, QStringLiteral("مشخصات موسسه"));
    addSeparator(modir, Modir, 20);
    addEntry(modir, Modir, 21, QStringLiteral("گزارش كاربران"));

    // Exit.
    QMenu *exit = top(9, QStringLiteral("خروج"));
    addEntry(exit, Exit, 0, QStringLiteral("بستن"), QKeySequence(Qt::Key_F12));
    addEntry(exit, Exit, 1, QStringLiteral("خروج از برنامه"), QKeySequence(Qt::CTRL | Qt::Key_F12));
    addSeparator(exit, Exit, 2);
    addEntry(exit, Exit, 3, QStringLiteral("پوسته"));
    addEntry(exit, Exit, 4, QStringLiteral("تصوير زمينه"));
    addEntry(exit, Exit, 5, QStringLiteral("حذف تصوير زمينه"));

    connectArray(T, &MDIMainForm::MNU_S_T_Click);
    connectArray(TT, &MDIMainForm::MNU_S_TT_Click);
    connectArray(G, &MDIMainForm::MNU_S_G_Click);
    connectArray(S, &MDIMainForm::MNU_S_S_Click);
    connectArray(Modir, &MDIMainForm::MNU_Modir_Click);
    connectArray(Exit, &MDIMainForm::MNU_Exit_Click);
}

void MDIMainForm::buildStatusBar()
{
    QStatusBar *status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    auto panel = [this, status](int number, int stretch) {
        auto *l = Set_Array(new QLabel(status), QStringLiteral("Panel"), number);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignCenter);
        l->setContentsMargins(6, 0, 6, 0);
        panels_.insert(number, l);
        return l;
    };
    QLabel *p1 = panel(1, 0), *p2 = panel(2, 0), *p3 = panel(3, 1), *p4 = panel(4, 0);
    // Panel 5: an icon and its text.
    auto *p5box = new QWidget(status);
    auto *p5layout = new QHBoxLayout(p5box);
    p5layout->setContentsMargins(0, 0, 0, 0);
    p5layout->setSpacing(2);
    auto *icon = new QLabel(p5box);
    icon->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(16, 16));
    QLabel *p5 = panel(5, 0);
    p5->setParent(p5box);
    p5layout->addWidget(icon);
    p5layout->addWidget(p5);
    QLabel *p6 = panel(6, 0);
    status->addWidget(p1);
    status->addWidget(p2);
    status->addWidget(p3, 1);
    status->addWidget(p4);
    status->addWidget(p5box);
    status->addWidget(p6);
    p5->setText(QStringLiteral("انتخاب پوسته"));
    // Panel 2 keeps the time.
    auto *clock = new QTimer(this);
    clock->setObjectName(QStringLiteral("Clock"));
    auto tick = [p2] { p2->setText(QTime::currentTime().toString(QStringLiteral("HH:mm"))); };
    connect(clock, &QTimer::timeout, p2, tick);
    tick();
    clock->start(1000);
}

// --- load --------------------------------------------------------------------------------------

QString MDIMainForm::pictureSetting() const
{
    return QStringLiteral("PicBack") + QString::number(Noe_Pr);
}

void MDIMainForm::MDIForm_Load()
{
    Mdl_Keyboard(1);
    Panel(1)->setText(Date_Today);
    Panel(3)->setText(QStringLiteral(" كاربر: ") + Name_U_Active);
    Panel(4)->setText(Date_Today_Text);
    Panel(6)->setText(QStringLiteral("نسخه نرم افزار ") + QString::number(Program_Major) + QLatin1Char('.')
                      + QString::number(Program_Minor) + QLatin1Char('.') + QString::number(Program_Revision));
    setWindowTitle(Program_Title + QStringLiteral(" - ") + Company_Name);
    MNU(QStringLiteral("MNU_Modir"), 7)->setVisible(IS_Server || IS_Super);
    // The catalogue first: the shortcut bar checks its rows' keys against it.
    Load_MNU_Array();
    Load_SC();
    Mdl_Form_Skin(this, sknForm);
    loadPicture(User_Setting_Read(pictureSetting(), QString()));
    MDIForm_Resize();
    for (int i = 0; i <= 3; ++i)
        MNU_Titr(i)->menuAction()->setVisible(false);
    switch (Noe_Pr) {
    case 1: MNU_Titr(0)->menuAction()->setVisible(true); break;
    case 2:
        MNU_Titr(1)->menuAction()->setVisible(true);
        MNU_Titr(2)->menuAction()->setVisible(true);
        break;
    case 3: MNU_Titr(3)->menuAction()->setVisible(true); break;
    case 4: MNU_Titr(1)->menuAction()->setVisible(true); break;
    default: break;
    }
    if (MDI_Hooks::Birthday_SMS)
        MDI_Hooks::Birthday_SMS(this);
}

void MDIMainForm::Load_SC()
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const double screenTwips = (s ? s->geometry().width() : 1024) * Twips_Per_Pixel(this);
    Shortcut_Layout(bars_, screenTwips);
    QList<QPushButton *> buttons;
    for (int i = 0; i < SC_Count; ++i)
        buttons << Cmd_SC(i);
    Shortcut_Fill(buttons);
}

bool MDIMainForm::loadPicture(const QString &path)
{
    if (path.isEmpty())
        return false;
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    picture_ = QPixmap::fromImage(image);
    Image1->setPixmap(picture_);
    return true;
}

void MDIMainForm::MDIForm_Resize()
{
    if (isMinimized())
        return;
    Picture1->setVisible(!picture_.isNull());
}

void MDIMainForm::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    MDIForm_Resize();
}

// --- menus --------------------------------------------------------------------------------------

void MDIMainForm::MNU_S_T_Click(int index)
{
    switch (index) {
    case 0: Mdl_Open_List(this, 1); break;
    case 2: Mdl_Open_List(this, 3); break;
    default: break;
    }
}

void MDIMainForm::MNU_S_TT_Click(int index)
{
    switch (index) {
    case 0: Mdl_Show_Form_Name(QStringLiteral("Frm_S_Takhlie"), this); break;
    case 2: Mdl_Open_List(this, 2); break;
    case 4: Mdl_Open_List(this, 4); break;
    case 5: Mdl_Open_List(this, 5); break;
    case 11: Mdl_Show_Form_Name(QStringLiteral("frm_S_Pr"), this); break;
    case 13: Mdl_Show_Form_Name(QStringLiteral("frm_S_Barcode"), this); break;
    default: break;
    }
}

void MDIMainForm::MNU_S_G_Click(int index)
{
    switch (index) {
    case 0: Mdl_Show_Form_Name(QStringLiteral("Frm_S_G_Dorvik"), this); break;
    case 2: Mdl_Show_Form_Name(QStringLiteral("Frm_S_G_Pol"), this); break;
    default: break;
    }
}

void MDIMainForm::MNU_S_S_Click(int index)
{
    switch (index) {
    case 0: Mdl_Show_Form_Name(QStringLiteral("Frm_S_Setting"), this); break;
    case 1: Mdl_Show_Form_Name(QStringLiteral("frm_S_RSetting"), this); break;
    case 2: Mdl_Show_Form_Name(QStringLiteral("frm_S_C_Setting"), this, false); break;
    case 10: Mdl_Show_Form_Name(QStringLiteral("frm_SMS_Setting_S"), this); break;
    case 20: Mdl_Show_Form_Name(QStringLiteral("Frm_S_Sanad"), this); break;
    default: break;
    }
}

void MDIMainForm::MNU_Modir_Click(int index)
{
    switch (index) {
    case 0: Mdl_BackUp(DB_Name_H, this); break;
    case 1: Mdl_Restore(DB_Name_H, this); break;
    case 3:
        Mdl_Keyboard(2);
        Mdl_Show_Form_Name(QStringLiteral("frmSQL"), this);
        Mdl_Keyboard(1);
        break;
    case 5: Mdl_Open_List(this, 98); break;
    case 7: Mdl_Show_Form_Name(QStringLiteral("frmSubsystem"), this); break;
    case 9: Mdl_Show_Form_Name(QStringLiteral("frmCompany"), this); break;
    case 21: Mdl_Show_Form_Name(QStringLiteral("frm_Z_GUsers"), this); break;
    default: break;
    }
}

// The numeric value of a typed skin answer, taken to a whole number 0-255;
// false when it is not above 0 or does not fit.
static bool skinAnswer(const std::optional<QString> &answer, int *skin)
{
    const double v = answer ? Code_Value(*answer) : 0;
    if (!(v > 0))
        return false;
    const double s = std::nearbyint(v - 1);
    if (s < 0 || s > 255)
        return false;
    *skin = int(s);
    return true;
}

void MDIMainForm::askSkin(int &skin, const QString &name)
{
    const auto answer = Mdl_InputBox(QStringLiteral("شماره پوسته را بين 1 و 12 انتخاب نمائيد"), App_Title(),
                                     QString::number(skin + 1));
    skinAnswer(answer, &skin);
    User_Setting_Write(name, QString::number(skin));
    Mdl_Form_Skin(this, skin);
}

void MDIMainForm::Changh_Skin()
{
    askSkin(MDI_Skin, QStringLiteral("MDI_Skin"));
}

void MDIMainForm::MNU_Exit_Click(int index)
{
    switch (index) {
    case 1: Mdl_Unload_Form(this); break;
    case 3: askSkin(sknForm, QStringLiteral("sknForm")); break;
    case 4: {
        const QString path = Mdl_File_Dialog(this, QStringLiteral("تصوير زمينه"), User_Setting_Read(pictureSetting(), QString()),
                                             QStringLiteral("Pictures (*.jpg *.jpeg *.bmp *.png *.gif);;* (*)"), false);
        // A cancelled dialog, or a file that is no picture, changes nothing.
        if (!path.isEmpty() && loadPicture(path)) {
            User_Setting_Write(pictureSetting(), path);
            MDIForm_Resize();
        }
        break;
    }
    case 5:
        picture_ = QPixmap();
        Image1->clear();
        User_Setting_Write(pictureSetting(), QString());
        MDIForm_Resize();
        break;
    default: break; // "بستن" does nothing
    }
}

// --- exit and drop ---------------------------------------------------------------------------------

void MDIMainForm::closeEvent(QCloseEvent *e)
{
    if (Program_Ending) {
        e->accept();
        return;
    }
    if (IS_Super) {
        Mdl_Keyboard(2);
        Mdl_End_Program(0);
        e->accept();
        return;
    }
    if (Mdl_MsgBox(QStringLiteral("آيا مايل به خروج از برنامه هستيد؟"), 2, windowTitle()) != 6) {
        e->ignore();
        return;
    }
    Mdl_Keyboard(2);
    Mdl_Send_Server(Activity_Exit, Name_U_Active);
    Mdl_User_Sys_Log(2);
    Mdl_User_Opr_Log(1, QVariant(), QString());
    Mdl_End_Program(0);
    e->accept();
}

void MDIMainForm::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void MDIMainForm::dropEvent(QDropEvent *e)
{
    e->acceptProposedAction();
    MDIForm_OLEDragDrop(e->mimeData());
}

void MDIMainForm::MDIForm_OLEDragDrop(const QMimeData *data)
{
    Mdl_Restore_Drop(this, data);
}

// --- start-up and wiring ------------------------------------------------------------------------------

void Show_MDIMainForm()
{
    if (MDIMainForm *w = mainForm) {
        w->show();
        w->raise();
        return;
    }
    auto *w = new MDIMainForm;
    w->MDIForm_Load();
    if (Program_Ending)
        return;
    // The whole screen, also where no window manager maximises windows.
    if (const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
        w->setGeometry(s->availableGeometry());
    w->showMaximized();
    if (QWidget *bar = w->MDI_SCT(0))
        bar->setFocus(Qt::OtherFocusReason);
}

void Wire_Main_Window()
{
    Startup::Show_Main_Window = Show_MDIMainForm;
    Register_Shell_Forms();
    Session_Hooks::Shortcut_Menu = Shortcut_Menu_Popup;
    frmLoad::Shortcut_Edit = Shortcut_Edit_Show;
    Form_Hooks::Focus_Shortcut_Bar = [] {
        if (MDIMainForm *w = MDI_Main_Form())
            if (QWidget *bar = w->MDI_SCT(0))
                bar->setFocus(Qt::OtherFocusReason);
    };
}
