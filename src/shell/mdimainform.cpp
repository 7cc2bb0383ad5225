/*
 * Builds the main window and runs its life: menus from the command table, two shortcut bars around
 * an optional background picture, and a status bar with six panels and a clock. Show_MDIMainForm
 * creates the single window, kept in mainForm, loads it and shows it maximised. MDIForm_Load fills
 * the panels, shows the running edition's menus, loads the catalogue before the shortcut buttons,
 * and applies the skin and picture. Menu actions are stored by array name and index in entries_,
 * where MNU looks them up. The exit menu's actions change the skin and background, saved in user
 * settings per edition; closeEvent asks, logs the exit and ends the program.
 */
#include "shell/mdimainform.h"
#include "core/activity.h"
#include "core/catalogue.h"
#include "core/edition.h"
#include "ui/formnames.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "ui/modal.h"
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

// The QPointer turns null once the window is deleted on close, so Show_MDIMainForm then builds a
// new one.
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
    // Bar 0 goes above the picture area and bar 1 below it.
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
    // The Ignored size policy keeps the picture from driving the window's size; the picture is
    // scaled to fill its box.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    pictureLayout->addWidget(Image1);
    areaLayout->addWidget(Picture1);
    // Stays hidden until a picture loads; MDIForm_Resize decides its visibility.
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

// Each action gets its array name and index, as array items do. A second entry with the same name
// and index replaces the first in entries_.
void MDIMainForm::addEntry(QAction *a, const Command &c)
{
    const QString array = QString::fromLatin1(c.Array);
    a->setObjectName(array);
    a->setProperty(ARRAY_INDEX_PROPERTY, c.Index);
    entries_[array].insert(c.Index, a);
}

// Returns null for an unknown name or index, so callers that use the result directly need an entry
// that exists.
QAction *MDIMainForm::MNU(const QString &array, int index) const
{
    return entries_.value(array).value(index);
}

Shortcut_Bar *MDIMainForm::MDI_SCT(int index) const
{
    return index >= 0 && index < bars_.size() ? bars_[index] : nullptr;
}

QPushButton *MDIMainForm::Cmd_SC(int index) const
{
    return qobject_cast<QPushButton *>(Array_Item(this, QStringLiteral("Cmd_SC"), index));
}

// The menus of the command table: the menu bar holds the rows of MNU_Titr,
// each menu the rows of the arrays its row names, in the table's order.
void MDIMainForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setLayoutDirection(Qt::RightToLeft);
    for (const Command &c : Commands()) {
        if (!c.Array || qstrcmp(c.Array, "MNU_Titr") != 0)
            continue;
        QMenu *m = bar->addMenu(QString::fromUtf8(c.Caption));
        m->setObjectName(QStringLiteral("MNU_Titr"));
        m->setProperty(ARRAY_INDEX_PROPERTY, c.Index);
        m->setLayoutDirection(Qt::RightToLeft);
        titr_.insert(c.Index, m);
        fillMenu(m, c.Target);
    }
}

// arrays is a space-separated list of array names. For example, "A B" gives A's rows, then a
// separator, then B's rows, each group in table order.
void MDIMainForm::fillMenu(QMenu *menu, const char *arrays)
{
    const QStringList names = QString::fromLatin1(arrays).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < names.size(); ++i) {
        const QString &array = names[i];
        if (i > 0)
            menu->addSeparator();
        for (const Command &c : Commands()) {
            if (!c.Array || array != QLatin1String(c.Array))
                continue;
            // A submenu row fills its own submenu from its own Target, recursively.
            if (c.Open == Opens::Menu) {
                QMenu *sub = menu->addMenu(QString::fromUtf8(c.Caption));
                sub->setLayoutDirection(Qt::RightToLeft);
                addEntry(sub->menuAction(), c);
                fillMenu(sub, c.Target);
            } else if (c.Open == Opens::Separator) {
                addEntry(menu->addSeparator(), c);
            } else {
                QAction *a = menu->addAction(QString::fromUtf8(c.Caption));
                if (c.Keys) {
                    // Keys are read as portable text. The application-wide context makes them work
                    // while other windows have the focus.
                    a->setShortcut(QKeySequence(QString::fromLatin1(c.Keys), QKeySequence::PortableText));
                    a->setShortcutContext(Qt::ApplicationShortcut);
                }
                addEntry(a, c);
                connect(a, &QAction::triggered, this, [this, &c] { Run_Command(c, this); });
            }
        }
    }
}

void MDIMainForm::buildStatusBar()
{
    QStatusBar *status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    // Each panel is registered both as array "Panel" and in panels_ under its number.
    auto panel = [this, status](int number, int stretch) {
        auto *l = Set_Array(new QLabel(status), QStringLiteral("Panel"), number);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAlignment(Qt::AlignCenter);
        l->setContentsMargins(6, 0, 6, 0);
        panels_.insert(number, l);
        return l;
    };
    // Only panel 3, the user panel, stretches to fill the bar.
    QLabel *p1 = panel(1, 0), *p2 = panel(2, 0), *p3 = panel(3, 1), *p4 = panel(4, 0);
    // Panel 5: an icon and its text.
    auto *p5box = new QWidget(status);
    auto *p5layout = new QHBoxLayout(p5box);
    p5layout->setContentsMargins(0, 0, 0, 0);
    p5layout->setSpacing(2);
    auto *icon = new QLabel(p5box);
    icon->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(16, 16));
    QLabel *p5 = panel(5, 0);
    // Panel 5 moves into the box next to its icon but stays registered as panel 5.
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
    // Shows HH:mm and ticks every second, so a new minute appears within a second.
    auto tick = [p2] { p2->setText(QTime::currentTime().toString(QStringLiteral("HH:mm"))); };
    connect(clock, &QTimer::timeout, p2, tick);
    // An immediate tick keeps the panel from being empty during the first second.
    tick();
    clock->start(1000);
}

// --- load --------------------------------------------------------------------------------------

QString MDIMainForm::pictureSetting() const
{
    // One setting per edition: Noe_Pr 2 gives "PicBack2".
    return QStringLiteral("PicBack") + QString::number(Noe_Pr);
}

void MDIMainForm::MDIForm_Load()
{
    Mdl_Keyboard(1);
    Panel(1)->setText(Date_Today);
    Panel(3)->setText(QStringLiteral("\t كاربر: ") + Name_U_Active);   // the tab centres the text
    Panel(4)->setText(Date_Today_Text);
    Panel(6)->setText(QStringLiteral("نسخه نرم افزار ") + QString::number(Program_Major) + QLatin1Char('.')
                      + QString::number(Program_Minor) + QLatin1Char('.') + QString::number(Program_Revision));
    setWindowTitle(Program_Title + QStringLiteral(" - ") + Company_Name);
    // Entry 7 of MNU_Modir is shown only for server or super users.
    MNU(QStringLiteral("MNU_Modir"), 7)->setVisible(IS_Server || IS_Super);
    // The catalogue first: the shortcut bar checks its rows' keys against it.
    Load_MNU_Array();
    Load_SC();
    Mdl_Form_Skin(this, sknForm);
    loadPicture(User_Setting_Read(pictureSetting(), QString()));
    MDIForm_Resize();
    // All four title menus are hidden first. Then edition 1 shows menu 0, edition 2 shows menus 1
    // and 2, edition 3 shows menu 3 and edition 4 shows menu 1; any other edition shows none.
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
    // The hook is optional; it runs only when it is set.
    if (MDI_Hooks::Birthday_SMS)
        MDI_Hooks::Birthday_SMS(this);
}

void MDIMainForm::Load_SC()
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    // The screen width is converted to twips, with 1024 pixels used when no screen is known.
    const double screenTwips = (s ? s->geometry().width() : 1024) * Twips_Per_Pixel(this);
    Shortcut_Layout(bars_, screenTwips);
    QList<QPushButton *> buttons;
    // SC_Count buttons are looked up by index; one that cannot be found enters the list as null.
    for (int i = 0; i < SC_Count; ++i)
        buttons << Cmd_SC(i);
    Shortcut_Fill(buttons);
}

bool MDIMainForm::loadPicture(const QString &path)
{
    // An empty path or an unreadable image returns false and keeps the current picture.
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
    // The picture box is shown only while a picture is held; nothing changes while the window is
    // minimised.
    Picture1->setVisible(!picture_.isNull());
}

void MDIMainForm::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    MDIForm_Resize();
}

// --- the exit menu's actions ---------------------------------------------------------------

// The numeric value of a typed skin answer, taken to a whole number 0-255;
// false when it is not above 0 or does not fit.
static bool skinAnswer(const std::optional<QString> &answer, int *skin)
{
    // The typed number is shifted to zero-based. "3" gives skin 2, "0" or a cancelled box fails,
    // and "300" gives 299 and fails.
    const double v = answer ? Code_Value(*answer) : 0;
    if (!(v > 0))
        return false;
    // Rounds to the nearest whole number: "2.6" becomes 1.6 and then 2.
    const double s = std::nearbyint(v - 1);
    if (s < 0 || s > 255)
        return false;
    *skin = int(s);
    return true;
}

void MDIMainForm::askSkin(int &skin, const QString &name)
{
    // Offers the current skin, counted from 1, as the default answer.
    const auto answer = Mdl_InputBox(QStringLiteral("شماره پوسته را بين 1 و 12 انتخاب نمائيد"), App_Title(),
                                     QString::number(skin + 1));
    // When the answer is refused, skin keeps its value, yet it is still written and applied.
    skinAnswer(answer, &skin);
    User_Setting_Write(name, QString::number(skin));
    Mdl_Form_Skin(this, skin);
}

void MDIMainForm::Choose_Form_Skin()
{
    askSkin(sknForm, QStringLiteral("sknForm"));
}

void MDIMainForm::Choose_Background()
{
    // The dialog starts from the path saved for this edition.
    const QString path = Mdl_File_Dialog(this, QStringLiteral("تصوير زمينه"), User_Setting_Read(pictureSetting(), QString()),
                                         QStringLiteral("تصاوير (*.jpg *.jpeg *.bmp *.png *.gif);;همه پرونده ها (*)"), false);
    // A cancelled dialog, or a file that is no picture, changes nothing.
    if (!path.isEmpty() && loadPicture(path)) {
        User_Setting_Write(pictureSetting(), path);
        MDIForm_Resize();
    }
}

void MDIMainForm::Remove_Background()
{
    // The stored setting is emptied, so the next load shows no picture.
    picture_ = QPixmap();
    Image1->clear();
    User_Setting_Write(pictureSetting(), QString());
    MDIForm_Resize();
}

// --- exit and drop ---------------------------------------------------------------------------------

const QString Msg_Exit_Not_Logged =
    QStringLiteral("خروج از برنامه ثبت نشد؛ شرح خطا در پرونده Error.log آمده است. برنامه بسته مي شود");

void MDIMainForm::closeEvent(QCloseEvent *e)
{
    // During shutdown the window closes without any question.
    if (Program_Ending) {
        e->accept();
        return;
    }
    // Super users exit without the question and without the exit log.
    if (IS_Super) {
        Mdl_Keyboard(2);
        Mdl_End_Program(0);
        e->accept();
        return;
    }
    // Any answer other than 6 keeps the window open.
    if (Mdl_MsgBox(QStringLiteral("آيا مايل به خروج از برنامه هستيد؟"), 2, windowTitle()) != 6) {
        e->ignore();
        return;
    }
    Mdl_Keyboard(2);
    Mdl_Send_Server(Activity_Exit, Name_U_Active);
    // Rather than an error window for each of the two log rows (and, with
    // the server gone, the question for another server before each), one
    // message says the exit was not recorded; the reasons are in Error.log.
    if (!Mdl_User_Exit_Log())
        Mdl_MsgBox(Msg_Exit_Not_Logged, 1, windowTitle());
    Mdl_End_Program(0);
    e->accept();
}

void MDIMainForm::dragEnterEvent(QDragEnterEvent *e)
{
    // Only drags that carry URLs are accepted.
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void MDIMainForm::dropEvent(QDropEvent *e)
{
    e->acceptProposedAction();
    // The dropped data goes on to Mdl_Restore_Drop.
    MDIForm_OLEDragDrop(e->mimeData());
}

void MDIMainForm::MDIForm_OLEDragDrop(const QMimeData *data)
{
    Mdl_Restore_Drop(this, data);
}

// --- start-up and wiring ------------------------------------------------------------------------------

void Show_MDIMainForm()
{
    // An existing window is brought to the front instead of building a second one.
    if (MDIMainForm *w = mainForm) {
        w->show();
        w->raise();
        return;
    }
    auto *w = new MDIMainForm;
    w->MDIForm_Load();
    // When loading set Program_Ending, the new window is never shown.
    if (Program_Ending)
        return;
    // The whole screen, also where no window manager maximises windows.
    if (const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
        w->setGeometry(s->availableGeometry());
    w->showMaximized();
    // The top shortcut bar takes the first focus.
    if (QWidget *bar = w->MDI_SCT(0))
        bar->setFocus(Qt::OtherFocusReason);
}

void Wire_Main_Window()
{
    // Must run before these hooks are called elsewhere.
    Session_Hooks::Shortcut_Menu = Shortcut_Menu_Popup;
    frmLoad::Shortcut_Edit = Shortcut_Edit_Show;
    // Looks the window up at each call, so it does nothing while no main window exists.
    Form_Hooks::Focus_Shortcut_Bar = [] {
        if (MDIMainForm *w = MDI_Main_Form())
            if (QWidget *bar = w->MDI_SCT(0))
                bar->setFocus(Qt::OtherFocusReason);
    };
}
