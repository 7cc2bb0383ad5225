// Address entry: a region and a street of that region, each by its code
// with its name beside it and picked from its code table, and a free text
// for the rest. Stored as the street's id (ID_AKx) and the free text.
#pragma once
#include "controls/z_lookup_base.h"
#include <QVariant>

struct DbConn;

class Z_Add : public Z_Lookup_Pair
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text)
    Q_PROPERTY(QString Z_Add READ Free_Text WRITE Set_Free_Text)
    Q_PROPERTY(QVariant z_ID READ z_ID WRITE Set_z_ID)
    Q_PROPERTY(QString z_Con READ z_Con WRITE Set_z_Con)
    Q_PROPERTY(QString z_Caption READ z_Caption)
public:
    enum Part { Region = 0, Street = 1 };

    explicit Z_Add(QWidget *parent = nullptr);

    // TxT(0) region code, TxT(1) street code; the free text is Free_Box().
    QLineEdit *Free_Box() const { return free_; }

    // Written: the free text box too.
    void Set_Enabled(bool on) override;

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
    void Find_Part(int part) override;
    // Opens a part's picker: the street picker only while a region name
    // shows, listing that region's streets.
    void Open_Picker(int part) override;

    QSize sizeHint() const override { return {704, 45}; } // 10560 × 675 twips

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void Place() override;
    void Box_Key(int box, int &code) override;

private:
    void Key_Down(int &keyCode);
    void Go_Box(int box);
    QWidget *Box(int i) const;
    QLineEdit *free_;
    QString zCon_ = QStringLiteral("Con_H");
    DbConn *con_ = nullptr;
};
