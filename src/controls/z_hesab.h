// Account entry: an account code and a heading code on one line, each with
// its name box and its "..." button. The two codes are what a form stores.
// Which accounts and headings are offered, and how their names are found,
// is given by the host through Picker and Name_Finder; without them a
// "..." takes only a pick already reported through Select_OK and
// Code_Return, and the names stay empty.
#pragma once
#include <QVariant>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class Z_DigitBox;

class Z_Hesab : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE Set_BorderStyle)
    Q_PROPERTY(bool Enabled READ Enabled WRITE Set_Enabled)
    Q_PROPERTY(QFont Font READ Font WRITE Set_Font)
    Q_PROPERTY(QString Text READ Text)
    Q_PROPERTY(QVariant z_ID READ z_ID WRITE Set_z_ID)
    Q_PROPERTY(QString z_ID_H READ z_ID_H WRITE Set_z_ID_H)
    Q_PROPERTY(QString z_ID_SFH READ z_ID_SFH WRITE Set_z_ID_SFH)
public:
    enum Part { Account = 0, Heading = 1 };

    explicit Z_Hesab(QWidget *parent = nullptr);

    Z_DigitBox *TxT(int part) const { return code_[part]; }
    QLineEdit *TxThesab(int part) const { return name_[part]; }
    QPushButton *CmdFindB(int part) const { return find_[part]; }
    QLabel *Label1(int part) const { return label_[part]; }

    // A part's picker: true with the picked code.
    std::function<bool(int part, QString *code)> Picker;
    // A part's name for a code; empty when unknown.
    std::function<QString(int part, const QString &code)> Name_Finder;

    int BorderStyle() const { return borderStyle_; }
    void Set_BorderStyle(int style);
    bool Enabled() const;
    void Set_Enabled(bool on);
    QFont Font() const;
    void Set_Font(const QFont &f);
    // "account - heading" by their names; empty while no heading name shows.
    QString Text() const;
    // Reads empty; a Null or invalid value clears, any other empties the
    // heading code and looks both names up again.
    QVariant z_ID() const { return QVariant(); }
    void Set_z_ID(const QVariant &id);
    QString z_ID_H() const;
    void Set_z_ID_H(const QString &code);
    QString z_ID_SFH() const;
    void Set_z_ID_SFH(const QString &code);

    Q_INVOKABLE void Clear();
    void Find_Part(int part);
    // A part's "...": the heading's only while an account name shows.
    void Open_Picker(int part);

    QSize sizeHint() const override { return {477, 45}; } // 7155 × 675 twips
    // A layout short of room never makes it lower than its boxes (435 twips).
    QSize minimumSizeHint() const override { return {0, 30}; }

Q_SIGNALS:
    void KeyLost();

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void Place();
    void Box_Key(int part, int &code);
    Z_DigitBox *code_[2];
    QLineEdit *name_[2];
    QPushButton *find_[2];
    QLabel *label_[2];
    int borderStyle_ = 0;
};
