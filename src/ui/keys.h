// The keyboard conventions of every form: Ctrl+letter hot keys and F12 that
// press a form's conventional buttons, Esc for the form's Cancel button, the
// keyboard-layout switch, the tint of the focused box, and the filters that
// keep non-digits out of numeric boxes.
//
// A hot key is handled in two turns: at key-down the button is only
// focused; it is pressed on the next turn of the event loop, after the
// events the focus change caused have run. Only one hot key can be pending:
// a second one arriving before that turn presses its own button at once and
// the first is dropped.
#pragma once
#include "core/textfold.h" // Ascii_Digits, for the numeric boxes
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QKeyEvent;
class QPlainTextEdit;
class QTimer;

// The pending hot key (empty / 0 when none).
inline QPointer<QWidget> HotKey_Form;
inline int HotKey_Code = 0;

// Key codes (the Windows virtual-key numbers the forms speak of).
enum Vk : int {
    VK_BACK = 8, VK_RETURN = 13, VK_CONTROL = 17, VK_ESCAPE = 27, VK_F4 = 115, VK_F12 = 123,
};
// The key code of a key event: letters A-Z 65-90, digits 48-57, Enter 13,
// Backspace 8, Ctrl 17, Esc 27, F1-F12 112-123; 0 for anything else.
int Vk_Code(const QKeyEvent *e);

// At key-down: F12 closes the form when cmdExit is enabled; Ctrl+Backspace
// runs cmdPer at once; the Ctrl letters of the table focus their button and
// leave it pending.
void Mdl_Hot_Key(QWidget *form, int keyCode);
// The next turn's work: presses the pending key's button and clears it.
void Mdl_Hot_Key_Run();
// True while a hot key waits for its turn.
bool Hot_Key_Pending();
// The timer that runs Mdl_Hot_Key_Run on the next turn: the holder form's
// timHotkey once it is loaded, else a single-shot timer of the framework.
QTimer *Hot_Key_Timer();

// Wires a form to the keyboard conventions: key-down of F12 and of every
// Ctrl combination goes to Mdl_Hot_Key before the focused control sees it;
// Esc presses the form's Cancel button; activation runs Mdl_Form_Activate.
// Any QWidget window can be wired; wiring twice does nothing more.
void Form_Keys_Install(QWidget *form);
bool Form_Keys_Installed(const QWidget *form);

// --- keyboard layout ------------------------------------------------------------
// 1 = Persian ("00000429"), 2 = US English ("00000409"); other numbers do
// nothing. Switches the input layout where the platform allows it (Windows);
// elsewhere it only records the request.
void Mdl_Keyboard(long layout);
// The name of the layout asked for last ("" before any request).
inline QString Keyboard_Layout;

// --- focus tint ----------------------------------------------------------------------
constexpr long Focus_BackColor = 13893365;   // pale yellow-green
constexpr long Normal_BackColor = 16777215;  // white
// A colour number as the forms store it (blue, green, red from high to low byte).
QColor Vb_Color(long value);
long Vb_Color_Value(const QColor &c);
// The control's background colour number, and writing it.
long Ctl_BackColor(const QWidget *ctl);
bool Ctl_Set_BackColor(QWidget *ctl, long value);

// Selects the first 255 characters, tints the box and, when bold, makes its
// font bold.
void TxT_Select(QWidget *box, bool bold);
// White again, font not bold.
void TxT_UnSelect(QWidget *box);

// --- key filters -------------------------------------------------------------------------
// A key character code, in and out: 0 drops the key. Codes 1..26 (Backspace,
// Tab, Enter and the Ctrl letters of copy, cut and paste) pass. Persian and
// Arabic-Indic digits pass as their ASCII digit.
void TxT_Digit(int &key);
void TxT_Number(int &key);   // the same, with "." also passing
// True when the text holds ASCII digits only (the empty text included).
bool Is_Digits(const QString &text);

enum class Key_Filter { None, Digits, Number };
// Wires a TxT box: tint on focus (bold as asked), white when focus leaves,
// and the key filter.
void TxT_Wire(QWidget *box, bool bold, Key_Filter filter = Key_Filter::None);
// Drops from what the user types, pastes or drops into a text box the
// characters that are no text (Entry_Text; a box of several lines keeps
// its line breaks). TxT_Wire does this for every box it wires.
void Entry_Text_Filter(QWidget *box);
// Limits a box of several lines to `max` characters (typed and pasted).
void Text_Max_Length(QPlainTextEdit *box, int max);
// Enter (without modifiers) in `from` gives the focus to `to`.
void Enter_Focus(QWidget *from, QWidget *to);

// Focuses an enabled combo box, chooses its first item when nothing is
// chosen, and opens its list.
void Mdl_Combo_Drop(QComboBox *cbo);
