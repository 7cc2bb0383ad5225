// What the code-and-name lookups share (Z_Select, Z_SH): from right to
// left a caption, the code box, the box showing the name and a "..."
// button; bound to a table through z_Filde_Name (table or view), z_ID_Name
// (code column) and z_Name_Name (SQL expression of the name).
//
// Keys: digits only in the code box; F4, the "..." button and Enter on an
// empty code box open the picker; Enter in a filled code box raises
// KeyLost; Esc goes to the host form's exit or cancel button. Leaving the
// code box runs the lookup. The design settings are a set of stored
// properties (names in any case, defaults left out). Each member says how
// it looks a code up and which picker it opens.
#pragma once
#include <QFont>
#include <QVariantMap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class Z_DigitBox;

class Z_Lookup_Base : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE Set_Enabled)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE Set_BorderStyle)
    Q_PROPERTY(QString z_Caption READ z_Caption WRITE set_z_Caption)
    Q_PROPERTY(QString z_Filde_Name READ z_Filde_Name WRITE set_z_Filde_Name)
    Q_PROPERTY(QString z_ID_Name READ z_ID_Name WRITE set_z_ID_Name)
    Q_PROPERTY(QString z_Name_Name READ z_Name_Name WRITE set_z_Name_Name)

public:
    ~Z_Lookup_Base() override;

    // The inner controls, under their design names.
    Z_DigitBox *Code_Box() const { return code_; }     // TxT(0)
    QLineEdit *Name_Box() const { return name_; }      // TxThesab
    QPushButton *Find_Button() const { return find_; } // CmdFindB(0)
    QLabel *Caption_Label() const { return label_; }   // Label1

    // The code box's state; written: code box, button and the control.
    bool Enabled() const;
    void Set_Enabled(bool on);
    // The name box's text; writing it runs no lookup.
    QString Text() const;
    void setText(const QString &text);
    int BorderStyle() const { return border_; }
    void Set_BorderStyle(int style);
    QString z_Caption() const;
    // Writing the caption lays the control out again.
    void set_z_Caption(const QString &caption);
    QString z_Filde_Name() const { return table_; }
    void set_z_Filde_Name(const QString &v) { table_ = v; }
    QString z_ID_Name() const { return idColumn_; }
    void set_z_ID_Name(const QString &v) { idColumn_ = v; }
    QString z_Name_Name() const { return nameExpr_; }
    void set_z_Name_Name(const QString &v) { nameExpr_ = v; }

    // The code box's text as typed; digits into it followed by the lookup.
    QString Code_Text() const;
    void Set_Code(const QString &digits);
    // Empties the code box and the name box; no lookup, no event.
    Q_INVOKABLE void Clear();
    // The name of the code: nothing for 0 (both boxes emptied), else the
    // name found, empty when there is none.
    virtual void Lookup() = 0;
    // The picker; a pick fills the code and the name and raises KeyLost.
    virtual void Open_Picker() = 0;

    // The stored design settings: the values that differ from their
    // defaults, and reading a stored set back (names in any case); a stored
    // code and name show as stored, without a lookup.
    QVariantMap Write_Properties() const;
    void Read_Properties(const QVariantMap &stored);

    QSize sizeHint() const override { return {314, 45}; } // 4710 x 675 twips
    // A layout short of room never makes it lower than its boxes (435 twips).
    QSize minimumSizeHint() const override { return {0, 30}; }

Q_SIGNALS:
    // An accepted entry: Enter in a filled code box, or a code picked.
    void KeyLost();

protected:
    // The names of the inner controls. Indexed names carry the array index
    // 0, as the form framework's arrays do; a member placed among a form's
    // own arrays uses names of its own instead.
    struct Inner_Names
    {
        QString code = QStringLiteral("TxT"), name = QStringLiteral("TxThesab"), find = QStringLiteral("CmdFindB"),
                caption = QStringLiteral("Label1");
        bool indexed = true;
    };
    Z_Lookup_Base(const QString &name, int codeLimit, QWidget *parent);
    Z_Lookup_Base(const QString &name, int codeLimit, QWidget *parent, const QString &caption, const Inner_Names &names);
    struct Setting
    {
        const char *name;
        QVariant def;
    };
    // The stored settings besides the code and the name, in reading order;
    // the boxes are read right after z_Name_Name, then the layout.
    virtual const QList<Setting> &Settings() const = 0;
    void resizeEvent(QResizeEvent *e) override;

    QString table_, idColumn_, nameExpr_;

private:
    void Place();
    void Code_Key_Down(int &keyCode, int &shift);
    void Code_Key_Ascii(int &code);

    Z_DigitBox *code_ = nullptr;
    QLineEdit *name_ = nullptr;
    QPushButton *find_ = nullptr;
    QLabel *label_ = nullptr;
    QString caption_;   // as set; the label shows it by the caption rule
    int border_ = 0;
};

// The caption a lookup starts with.
extern const QString Lookup_Default_Caption;

// What the two-part lookups share (Z_Add, Z_Hesab): two parts side by side,
// each a caption, a code box, a name box and a "..." button, named
// zTxT<part>, zTxThesab<part>, zCmdFindB<part> and zLabel1<part> (names of
// their own, so that they never count among the host form's arrays).
// Leaving a code box looks its part up, a typed key goes to Box_Key, the
// button opens the part's picker.
class Z_Lookup_Pair : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE Set_BorderStyle)
    Q_PROPERTY(bool Enabled READ Enabled WRITE Set_Enabled)
    Q_PROPERTY(QFont Font READ Font WRITE Set_Font)

public:
    Z_DigitBox *TxT(int part) const { return code_[part]; }
    QLineEdit *TxThesab(int part) const { return name_[part]; }
    QPushButton *CmdFindB(int part) const { return find_[part]; }
    QLabel *Label1(int part) const { return label_[part]; }

    int BorderStyle() const { return border_; }
    void Set_BorderStyle(int style);
    // The first code box's state; written: every box, button and the control.
    bool Enabled() const;
    virtual void Set_Enabled(bool on);
    // The name boxes' font.
    QFont Font() const;
    void Set_Font(const QFont &f);

    // Looks a part's name up from its code box.
    virtual void Find_Part(int part) = 0;
    // Opens a part's picker.
    virtual void Open_Picker(int part) = 0;

    // A layout short of room never makes it lower than its boxes (435 twips).
    QSize minimumSizeHint() const override { return {0, 30}; }

Q_SIGNALS:
    void KeyLost();

protected:
    Z_Lookup_Pair(QWidget *parent, const QString (&captions)[2], const int (&limits)[2]);
    void resizeEvent(QResizeEvent *e) override;
    virtual void Place() = 0;
    // A key typed into a part's code box (the code may be zeroed).
    virtual void Box_Key(int part, int &code) = 0;
    // "first - second" by the parts' names; empty while the second's is.
    QString Names_Text() const;

    Z_DigitBox *code_[2];
    QLineEdit *name_[2];
    QPushButton *find_[2];
    QLabel *label_[2];

private:
    int border_ = 0;
};
