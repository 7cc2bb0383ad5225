// Group entry: a box's group by its id, its name beside it, and the group
// tree as its picker. It also keeps the group's path code ("1-5-9").
#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class Z_DigitBox;

class Z_Groh : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE Set_BorderStyle)
    Q_PROPERTY(bool Enabled READ Enabled WRITE Set_Enabled)
    Q_PROPERTY(QString z_Caption READ z_Caption WRITE Set_z_Caption)
    Q_PROPERTY(int z_ID READ z_ID WRITE Set_z_ID)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(QString z_Code_GC READ z_Code_GC)
public:
    explicit Z_Groh(QWidget *parent = nullptr);

    Z_DigitBox *TxT(int = 0) const { return code_; }
    QLineEdit *TxThesab() const { return name_; }
    QPushButton *CmdFindB(int = 0) const { return find_; }
    QLabel *Label1() const { return label_; }

    int BorderStyle() const { return borderStyle_; }
    void Set_BorderStyle(int style);
    bool Enabled() const;
    void Set_Enabled(bool on);
    QString z_Caption() const;
    void Set_z_Caption(const QString &caption);
    // The code box's value as a whole number, 0 when empty. Writing shows
    // the group: its id in the code box, its name and path code found.
    int z_ID() const;
    void Set_z_ID(int id);
    // The name box; writing it finds nothing.
    QString Text() const;
    void setText(const QString &text);
    // The path code of the group the last lookup found.
    QString z_Code_GC() const { return codeGC_; }

    // Empties the code box, the name box and the path code; no event.
    Q_INVOKABLE bool Clear();
    // Looks the code box's group up.
    void Find_Group();
    // Opens the group tree with the current group preselected; the picked
    // group is shown at once. No event.
    void Open_Picker();

    QSize sizeHint() const override { return {314, 45}; } // 4710 × 675 twips
    // A layout short of room never makes it lower than its boxes (435 twips).
    QSize minimumSizeHint() const override { return {0, 30}; }

Q_SIGNALS:
    void KeyLost();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void Place();
    void Key_Down(int &keyCode, int &shift);
    void Key_Typed(int &code);
    Z_DigitBox *code_;
    QLineEdit *name_;
    QPushButton *find_;
    QLabel *label_;
    QString caption_ = QStringLiteral(":كد گروه");   // as set; the label shows it by the caption rule
    QString codeGC_;
    int borderStyle_ = 0;
};
