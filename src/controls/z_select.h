// Code lookup by table: the user types the numeric code of a code table's
// item (or picks it in the code-table list) and sees its name. From right
// to left: a caption, the code box, the box showing the name and a "..."
// button. Bound to a table through z_Filde_Name (table or view), z_ID_Name
// (code column) and z_Name_Name (SQL expression of the name), with an
// extra design-time condition z_SQL_Plus (" AND ...") and the connection
// z_Con ("Con_H", "ConH" or "Con").
//
// Keys: digits only in the code box; F4, the "..." button and Enter on an
// empty code box open the picker; Enter in a filled code box raises
// KeyLost; Esc goes to the host form's exit or cancel button. Leaving the
// code box, writing z_ID and a pick look the name up. The design settings
// are a set of stored properties (names in any case, defaults left out).
#pragma once
#include <QVariantMap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class Z_DigitBox;
struct DbConn;

class Z_Select : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE Set_Enabled)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE Set_BorderStyle)
    Q_PROPERTY(QString z_Caption READ z_Caption WRITE set_z_Caption)
    Q_PROPERTY(QString z_Filde_Name READ z_Filde_Name WRITE set_z_Filde_Name)
    Q_PROPERTY(QString z_ID_Name READ z_ID_Name WRITE set_z_ID_Name)
    Q_PROPERTY(QString z_Name_Name READ z_Name_Name WRITE set_z_Name_Name)
    Q_PROPERTY(int z_ID READ z_ID WRITE set_z_ID)
    Q_PROPERTY(QString z_SQL_Plus READ z_SQL_Plus WRITE set_z_SQL_Plus)
    Q_PROPERTY(QString z_Con READ z_Con WRITE set_z_Con)

public:
    explicit Z_Select(QWidget *parent = nullptr);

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
    // The code box's number rounded to a whole number (0 when empty);
    // writing puts the number's digits in the code box and looks it up.
    int z_ID() const;
    void set_z_ID(int id);
    QString z_SQL_Plus() const { return sqlPlus_; }
    void set_z_SQL_Plus(const QString &v) { sqlPlus_ = v; }
    QString z_Con() const { return con_; }
    void set_z_Con(const QString &v) { con_ = v; }

    // The code box's text as typed; digits into it followed by the lookup.
    QString Code_Text() const;
    void Set_Code(const QString &digits);
    // Empties the code box and the name box; no lookup, no event.
    Q_INVOKABLE void Clear();
    // The name of the code: nothing for 0 (both boxes emptied), else the
    // name found, empty when there is no such row.
    void Lookup();
    // The code-table list over this table; a pick fills the code and the
    // name and raises KeyLost.
    void Open_Picker();

    // The stored design settings: the values that differ from their
    // defaults, and reading a stored set back (names in any case); a stored
    // code and name show as stored, without a lookup.
    QVariantMap Write_Properties() const;
    void Read_Properties(const QVariantMap &stored);

    QSize sizeHint() const override { return {314, 45}; } // 4710 x 675 twips

Q_SIGNALS:
    // An accepted entry: Enter in a filled code box, or a code picked.
    void KeyLost();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void Place();
    void Code_Key_Down(int &keyCode, int &shift);
    void Code_Key_Ascii(int &code);

    Z_DigitBox *code_ = nullptr;
    QLineEdit *name_ = nullptr;
    QPushButton *find_ = nullptr;
    QLabel *label_ = nullptr;
    int border_ = 0;
    QString table_, idColumn_, nameExpr_, sqlPlus_;
    QString con_ = QStringLiteral("Con_H");
};
