// Address entry: a region and a street of that region, each by its code
// with its name beside it and picked from its code table, and a free text
// for the rest. Stored as the street's id (ID_AKx) and the free text.
#pragma once
#include <QVariant>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class Z_DigitBox;
struct DbConn;

class Z_Add : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE Set_BorderStyle)
    Q_PROPERTY(bool Enabled READ Enabled WRITE Set_Enabled)
    Q_PROPERTY(QFont Font READ Font WRITE Set_Font)
    Q_PROPERTY(QString Text READ Text)
    Q_PROPERTY(QString Z_Add READ Free_Text WRITE Set_Free_Text)
    Q_PROPERTY(QVariant z_ID READ z_ID WRITE Set_z_ID)
    Q_PROPERTY(QString z_Con READ z_Con WRITE Set_z_Con)
    Q_PROPERTY(QString z_Caption READ z_Caption)
public:
    enum Part { Region = 0, Street = 1 };

    explicit Z_Add(QWidget *parent = nullptr);

    // TxT(0) region code, TxT(1) street code; the free text is Free_Box().
    Z_DigitBox *TxT(int part) const { return code_[part]; }
    QLineEdit *Free_Box() const { return free_; }
    QLineEdit *TxThesab(int part) const { return name_[part]; }
    QPushButton *CmdFindB(int part) const { return find_[part]; }
    QLabel *Label1(int part) const { return label_[part]; }

    int BorderStyle() const { return borderStyle_; }
    void Set_BorderStyle(int style);
    bool Enabled() const;
    void Set_Enabled(bool on);
    // The name boxes' font.
    QFont Font() const;
    void Set_Font(const QFont &f);

    // "region - street - free text"; without free text no second " - ";
    // empty while no street is shown.
    QString Text() const;
    // The caption of the part whose choice makes the address: the street's.
    QString z_Caption() const;
    // The free text without blanks at its ends; writing sets the box.
    QString Free_Text() const;
    void Set_Free_Text(const QString &text);
    // The shown street's id, or an invalid QVariant when no street is
    // shown. Writing a Null or invalid value empties everything; writing a
    // street id shows its region and street (both emptied when there is no
    // such street); the free text stays.
    QVariant z_ID() const;
    void Set_z_ID(const QVariant &id);
    // The connection by name: "Con_H" (default), "ConH" or "Con". The name
    // is read when the control is made and when Use_Connection runs.
    QString z_Con() const { return zCon_; }
    void Set_z_Con(const QString &name) { zCon_ = name; }
    // Chooses the connection z_Con names, as the host's load does.
    void Use_Connection();

    // Empties the three boxes and both names.
    Q_INVOKABLE void Clear();
    // Shows region idM and street idK by their codes.
    Q_INVOKABLE void z_Fill(const QVariant &idM, const QVariant &idK);
    // Looks a part's name up from its code box; the region's lookup looks
    // the street up again, so a shown street always belongs to the shown
    // region.
    void Find_Part(int part);
    // Opens a part's picker: the street picker only while a region name
    // shows, listing that region's streets.
    void Open_Picker(int part);

    QSize sizeHint() const override { return {704, 45}; } // 10560 × 675 twips
    // A layout short of room never makes it lower than its boxes (435 twips).
    QSize minimumSizeHint() const override { return {0, 30}; }

Q_SIGNALS:
    void KeyLost();

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void Place();
    void Box_Key(int box, int &code);
    void Key_Down(int &keyCode);
    void Go_Box(int box);
    QWidget *Box(int i) const;
    Z_DigitBox *code_[2];
    QLineEdit *name_[2];
    QPushButton *find_[2];
    QLabel *label_[2];
    QLineEdit *free_;
    QString zCon_ = QStringLiteral("Con_H");
    DbConn *con_ = nullptr;
    int borderStyle_ = 0;
};
