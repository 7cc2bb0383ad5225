// The shortcut bars of the main window: eighteen buttons per user and
// edition, nine in a bar along the top (Cmd_SC 0-8 in MDI_SCT 0) and nine
// along the bottom (Cmd_SC 9-17 in MDI_SCT 1). Each button carries a
// catalogue key in its "Tag" property and runs it through the shortcut
// dispatcher; the digit keys 0-9 on a bar run buttons 0-9. The buttons are
// stored in User_SC of the main database, one row per user, edition and
// button index.
#pragma once
#include <QFrame>
#include <QList>
#include <QString>

class QAbstractButton;
class QPushButton;

constexpr int SC_Count = 18;
constexpr int SC_Per_Bar = 9;

// One bar (the array MDI_SCT) with its nine buttons (the array Cmd_SC).
// Positions are kept in twips from the bar's start edge and mirrored in a
// right-to-left bar, so button 0 stands at the reading start.
class Shortcut_Bar : public QFrame
{
    Q_OBJECT
public:
    Shortcut_Bar(int barIndex, QWidget *parent = nullptr);
    QList<QPushButton *> Buttons() const { return buttons_; }
    // Width and start edge of a button, in twips.
    void Place(int slot, double left, double width);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void arrange();
    QList<QPushButton *> buttons_;
    QList<QPair<double, double>> places_; // (left, width) in twips
};

// Twips per pixel of the screen a widget stands on (15 at 96 dots an inch).
double Twips_Per_Pixel(const QWidget *w);

// The caption a button shows: the stored caption, "-" and the index.
QString Shortcut_Caption(const QString &caption, int index);
// Gives a button its caption (with the index), tooltip and key; clearing
// gives it none of them.
void Shortcut_Set(QAbstractButton *b, int index, const QString &caption, const QString &toolTip,
                  const QString &key);

// Spreads the eighteen buttons over the bars: width = screen width / 9 - 100
// twips, start edge 50 + i × (50 + width) within each bar.
void Shortcut_Layout(const QList<Shortcut_Bar *> &bars, double screenTwips);
// Fills the buttons (index = position in the list) from the current user's
// rows of the running edition. A row whose index is outside 0-17 or whose
// key is no catalogue key is skipped and leaves its button blank. False
// when the rows cannot be read (the access layer reports it).
bool Shortcut_Fill(const QList<QPushButton *> &buttons);

// The right-click menu of a button: keeps the button and its index in
// SC_Button and SC_Index and pops the holder form's menu up under the mouse.
void Shortcut_Menu_Popup(int index, QWidget *button);
// The menu's edit item: the shortcut editor, modal over the main window.
void Shortcut_Edit_Show();
