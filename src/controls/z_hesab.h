// Account entry: an account code and a heading code on one line, each with
// its name box and its "..." button. The two codes are what a form stores.
// Which accounts and headings are offered, and how their names are found,
// is given by the host through Picker and Name_Finder; without them a
// "..." takes only a pick already reported through Select_OK and
// Code_Return, and the names stay empty.
#pragma once
#include "controls/z_lookup_base.h"
#include <QVariant>
#include <functional>

class Z_Hesab : public Z_Lookup_Pair
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text)
    Q_PROPERTY(QVariant z_ID READ z_ID WRITE Set_z_ID)
    Q_PROPERTY(QString z_ID_H READ z_ID_H WRITE Set_z_ID_H)
    Q_PROPERTY(QString z_ID_SFH READ z_ID_SFH WRITE Set_z_ID_SFH)
public:
    enum Part { Account = 0, Heading = 1 };

    explicit Z_Hesab(QWidget *parent = nullptr);

    // A part's picker: true with the picked code.
    std::function<bool(int part, QString *code)> Picker;
    // A part's name for a code; empty when unknown.
    std::function<QString(int part, const QString &code)> Name_Finder;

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
    void Find_Part(int part) override;
    // A part's "...": the heading's only while an account name shows.
    void Open_Picker(int part) override;

    QSize sizeHint() const override { return {477, 45}; } // 7155 × 675 twips

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void Place() override;
    void Box_Key(int part, int &code) override;
};
