// The main window: the edition's menus, the two shortcut bars, the status
// bar and the background picture. It is the only window without a modal
// owner; everything it opens is modal over it. Closing it ends the program
// (after a question, with the exit logged), and a backup file dropped on it
// starts a restore.
#pragma once
#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class Shortcut_Bar;
struct Command;

namespace MDI_Hooks {
// Offers the birthday greetings when the window loads (owner: the window).
// Installed by the SMS library's wiring; unset, nothing is offered.
inline std::function<void(QWidget *)> Birthday_SMS;
} // namespace MDI_Hooks

// The one message of an exit whose log rows could not be written.
extern const QString Msg_Exit_Not_Logged;

class MDIMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit MDIMainForm(QWidget *parent = nullptr);
    ~MDIMainForm() override;

    // The load steps: keyboard, status bar, caption, menus, shortcut bars,
    // skin, background picture, birthday greetings. Run once, before the
    // window is first shown.
    void MDIForm_Load();

    // The top-level menus by number (0 boxes, 1-2 aid recipients, 3 donors,
    // 7 management, 9 exit); nullptr for another number.
    QMenu *MNU_Titr(int index) const { return titr_.value(index); }
    // An entry of a menu array ("MNU_S_T", 0), or nullptr.
    QAction *MNU(const QString &array, int index) const;

    Shortcut_Bar *MDI_SCT(int index) const;
    QPushButton *Cmd_SC(int index) const;
    // A status bar panel, 1 to 6.
    QLabel *Panel(int number) const { return panels_.value(number); }
    QWidget *Picture1 = nullptr;
    QLabel *Image1 = nullptr;
    // The background picture as loaded (null when none).
    const QPixmap &Background() const { return picture_; }

public Q_SLOTS:
    // Lays out the eighteen shortcut buttons and fills them from User_SC.
    void Load_SC();
    // The actions of the exit menu: asks for the skin number of the forms
    // and applies it here; picks the background picture in a file dialog;
    // removes it.
    void Choose_Form_Skin();
    void Choose_Background();
    void Remove_Background();
    // Shows or hides the background picture box as the picture requires.
    void MDIForm_Resize();
    // Data dropped on the window: its first file, when a backup file, is
    // offered for restoring the edition database.
    void MDIForm_OLEDragDrop(const QMimeData *data);

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void buildMenus();
    void fillMenu(QMenu *menu, const char *arrays);
    void buildStatusBar();
    void addEntry(QAction *a, const Command &c);
    bool loadPicture(const QString &path);
    void askSkin(int &skin, const QString &name);
    QString pictureSetting() const;

    QHash<int, QMenu *> titr_;
    QHash<QString, QHash<int, QAction *>> entries_;
    QHash<int, QLabel *> panels_;
    QList<Shortcut_Bar *> bars_;
    QPixmap picture_;
};

// The start-up's last step: shows the main window, loading it on the first
// call; later calls (the start-over after a restore) show it again.
void Show_MDIMainForm();
// The main window while it lives, or nullptr.
MDIMainForm *MDI_Main_Form();

// Installs the main window, the shortcut menu and editor and the focus of
// the shortcut bar into the start-up and framework hooks.
void Wire_Main_Window();
