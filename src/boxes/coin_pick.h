// Coin_Pick: a code-and-name entry that the emptying window's box and
// collector entries are made of (takhlie_lookup.h): a code box, the name
// looked up in its table and a "..." button that opens its picker. The windows reach it only through
// its members as the framework names them (z_ID, Text, Enabled, Clear,
// KeyLost), so a record picker or a code-table picker of the same members
// takes its place without a change to them.
#pragma once
#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class Z_DigitBox;

class Coin_Pick : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double z_ID READ z_ID WRITE Set_z_ID)
    Q_PROPERTY(QString Text READ Text)
    Q_PROPERTY(bool Enabled READ Enabled WRITE Set_Enabled)
public:
    // Where names are looked up: the name of the row whose id column holds
    // the code, among the rows in `state` (BGN) when it is 0 or more.
    struct Source
    {
        QString table;
        QString idColumn;
        QString nameColumn;
        int state = -1;
    };
    // Opens a picker over the owner; the code picked, or 0 when nothing was.
    using Picker = std::function<long(QWidget *owner, long current)>;

    Coin_Pick(const Source &source, Picker picker, int codeLimit, QWidget *parent = nullptr);

    // The code; 0 when nothing is chosen. Setting it shows the code and
    // looks its name up; 0 clears.
    double z_ID() const;
    void Set_z_ID(double code);
    // The name found; empty when the code names no row.
    QString Text() const;
    bool Enabled() const;
    void Set_Enabled(bool on);
    Q_INVOKABLE void Clear();
    Q_INVOKABLE void SetFocus();
    // Opens the picker as the "..." button does.
    Q_INVOKABLE void Pick();

    Z_DigitBox *Code_Box() const { return code_; }

Q_SIGNALS:
    // A code was entered with Enter, or picked.
    void KeyLost();

private:
    void Look_Up();

    Source source_;
    Picker picker_;
    Z_DigitBox *code_;
    QLineEdit *name_;
    QPushButton *find_;
};
