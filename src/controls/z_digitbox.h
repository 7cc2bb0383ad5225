// The digit box the entry controls are made of, and the three-box control
// that the date and national-code entries share.
#pragma once
#include <QLineEdit>
#include <QValidator>
#include <QWidget>

class QLabel;
class QKeyEvent;

// Key code of a key event as the controls report it in KeyDown and KeyUp:
// the form framework's codes (letters, digits, Enter, Esc, F keys), the
// arrows 37-40 and the other movement keys, Persian and Arabic-Indic digit
// keys as their digits.
int Key_Code(const QKeyEvent *e);
// Shift state of a key event: 1 Shift, 2 Ctrl, 4 Alt, added.
int Key_Shift(const QKeyEvent *e);
// The character a key event types, as a code: Persian and Arabic-Indic
// digits come as ASCII digits, Enter as 13 (10 with Ctrl), Esc as 27,
// Backspace as 8. -1 when the key types nothing (arrows, F keys, Delete).
int Typed_Code(const QKeyEvent *e);

// Sets one colour of a widget's palette (a box's background or text).
void Set_Palette_Color(QWidget *w, QPalette::ColorRole role, const QColor &c);

// What a box accepts from typing, pasting and dropping. Persian and
// Arabic-Indic digits become ASCII digits; any other character, or a text
// longer than the limit, is refused as a whole (a paste never half-lands).
class Z_DigitValidator : public QValidator
{
    Q_OBJECT
public:
    explicit Z_DigitValidator(int limit, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;
    int limit = 0;
    // Besides digits: these characters anywhere, and "-" in front.
    QString extra;
    bool allowSign = false;
};

// A line edit that hands its keys to its control before it acts on them.
// Texts set by the control (Put_Text) are kept as given: never cut, never
// filtered.
class Z_DigitBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit Z_DigitBox(int limit, QWidget *parent = nullptr);
    Z_DigitValidator *Filter() const { return filter_; }
    int Limit() const { return filter_->limit; }
    void Set_Limit(int limit) { filter_->limit = limit; }
    // Sets the text without the typing filter.
    void Put_Text(const QString &text);
    // True while Put_Text runs: the change comes from the program, not the user.
    bool Is_Putting() const { return putting_; }
    // Where the caret stood when the last key went down, before the key
    // moved it.
    int Caret_At_Key_Down() const { return caretAtKeyDown_; }

Q_SIGNALS:
    // Every key that goes down; the control may change the code.
    void keyDown(int &keyCode, int &shift);
    // Every character typed; the control filters it and may set it to 0
    // (dropped) or take it over (Enter). What is left is typed into the box.
    void keyAscii(int &code);
    void keyUp(int &keyCode, int &shift);
    void focusEntered();
    // The click that gave the box the focus has ended without selecting:
    // the control selects again what typing should replace.
    void focusClicked();
    void focusLeft(Qt::FocusReason reason);
    void clicked();
    void doubleClicked();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    Z_DigitValidator *filter_;
    bool putting_ = false;
    bool clickFocus_ = false; // the focus came with a mouse press not yet released
    int caretAtKeyDown_ = 0;
};

// Three digit boxes with a separator label between each two. The boxes
// pass the caret on when full, Enter moves to the next box and in the last
// one raises KeyLost. The arrows move between boxes at the box edges: Left
// with the caret behind a full box's last digit goes to the previous box,
// Right with the caret at its start to the next one.
class Z_ThreeBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(bool Enabled READ Enabled WRITE Set_Enabled)
    Q_PROPERTY(long BackColor READ BackColor WRITE Set_BackColor)
    Q_PROPERTY(long ForeColor READ ForeColor WRITE Set_ForeColor)
public:
    Z_DigitBox *TxT(int i) const { return boxes_[i]; }
    QLabel *Label1(int i) const { return labels_[i]; }
    // A layout short of room never makes it lower than its boxes need.
    QSize minimumSizeHint() const override;

    virtual QString Text() const = 0;
    virtual void setText(const QString &text) = 0;
    // The state of the box the framework looks at; written to the control,
    // whose boxes and separators follow it.
    virtual bool Enabled() const;
    void Set_Enabled(bool on) { setEnabled(on); }
    // Colours as the forms number them (red in the low byte).
    long BackColor() const;
    void Set_BackColor(long color);
    long ForeColor() const;
    void Set_ForeColor(long color);
    // True from the moment a box gets the focus until a box loses it.
    bool Has_Focus_Flag() const { return focusFlag_; }

Q_SIGNALS:
    void KeyDown(int &KeyCode, int &Shift);
    void KeyPress(int &KeyAscii);
    void Change();
    void KeyLost();

protected:
    // separator: the labels' caption; widths: the boxes' limits.
    Z_ThreeBox(const QString &separator, const int limits[3], QWidget *parent);
    // A box's text changed: repair what cannot stand (through Put_Text).
    virtual void Repair_On_Change(int box) {}
    // A box got the focus: select what typing should replace.
    virtual void Select_On_Enter(int box) = 0;
    // A box lost the focus: complete or repair its text.
    virtual void Repair_On_Leave(int box) {}
    // A digit is about to be typed into a full box that has nothing
    // selected (a click put the caret there): make room for it, or not.
    virtual void Full_Box_Typed(int box) {}
    // Places the boxes and separators in the control's size.
    virtual void Place_Boxes() = 0;
    // Moves the caret to box i when it exists, is shown and can take the focus.
    bool Go_To_Box(int i);

    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void Box_Changed(int box);
    void Box_Key(int box, int &code);
    void Box_Key_Up(int box, int keyCode);
    Z_DigitBox *boxes_[3] = {};
    QLabel *labels_[2] = {};
    bool focusFlag_ = false;
    bool repairing_ = false;
};
