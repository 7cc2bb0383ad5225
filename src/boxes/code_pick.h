// The box register's code-table lookups (route, box type, place, skill,
// trade, recruiter, the custom list): a caption, a code box, the name
// found for the code and a "..." button opening the code-table picker.
// Until the program's own Z_Select control is there, the register uses
// this small one with the same members; Box_Select names the class the
// register builds, so the swap is one line.
#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class Z_DigitBox;

class Code_Pick : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE Set_Enabled)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(int z_ID READ z_ID WRITE set_z_ID)
    Q_PROPERTY(QString z_Caption READ z_Caption WRITE set_z_Caption)
    Q_PROPERTY(QString z_Filde_Name READ z_Filde_Name WRITE set_z_Filde_Name)
    Q_PROPERTY(QString z_ID_Name READ z_ID_Name WRITE set_z_ID_Name)
    Q_PROPERTY(QString z_Name_Name READ z_Name_Name WRITE set_z_Name_Name)
public:
    explicit Code_Pick(QWidget *parent = nullptr);

    Z_DigitBox *Code_Box() const { return code_; }
    QLineEdit *Name_Box() const { return name_; }
    QPushButton *Find_Button() const { return find_; }

    bool Enabled() const;
    void Set_Enabled(bool on);
    // The name found for the code; writing it looks nothing up.
    QString Text() const;
    void setText(const QString &text);
    // The code box's value (0 when empty); writing shows the code and its
    // name (both boxes empty for 0).
    int z_ID() const;
    void set_z_ID(int id);
    QString z_Caption() const;
    void set_z_Caption(const QString &caption);
    QString z_Filde_Name() const { return table_; }
    void set_z_Filde_Name(const QString &v) { table_ = v; }
    QString z_ID_Name() const { return idColumn_; }
    void set_z_ID_Name(const QString &v) { idColumn_ = v; }
    QString z_Name_Name() const { return nameColumn_; }
    void set_z_Name_Name(const QString &v) { nameColumn_ = v; }

    // Empties both boxes; no lookup, no event.
    Q_INVOKABLE void Clear();
    // The name of the code box's code.
    void Lookup();
    // The code-table picker over the table; a pick shows the code and
    // raises KeyLost.
    void Open_Picker();

Q_SIGNALS:
    // An accepted entry: Enter in a filled code box, or a code picked.
    void KeyLost();

private:
    Z_DigitBox *code_;
    QLineEdit *name_;
    QPushButton *find_;
    QLabel *label_;
    QString table_, idColumn_, nameColumn_;
};

using Box_Select = Code_Pick;

// A lookup of the register over table / id column / name column.
Box_Select *New_Box_Select(QWidget *parent, const QString &table, const QString &idColumn, const QString &nameColumn,
                           const QString &caption);
