// Amount entry: whole rials, grouped in threes while the box is not being
// typed in, "+" and "-" multiply by a thousand and a hundred, the amount in
// words through Horof.
#pragma once
#include "controls/z_digitbox.h"

class Z_Price : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(double Price READ Price WRITE Set_Price)
    Q_PROPERTY(QString SP_CHR READ SP_CHR WRITE Set_SP_CHR)
    Q_PROPERTY(QString Horof READ Horof)
    Q_PROPERTY(bool IS_Empty READ IS_Empty WRITE Set_IS_Empty)
    Q_PROPERTY(bool Enabled READ Enabled WRITE Set_Enabled)
    Q_PROPERTY(bool Locked READ Locked WRITE Set_Locked)
    Q_PROPERTY(int SelLength READ SelLength WRITE Set_SelLength)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE Set_ToolTipText)
    Q_PROPERTY(long BackColor READ BackColor WRITE Set_BackColor)
    Q_PROPERTY(long ForeColor READ ForeColor WRITE Set_ForeColor)
public:
    // Digits a typed amount may have; the box takes 15 characters (with
    // separators) while it is not being typed in.
    static constexpr int TYPING_LIMIT = 12;
    static constexpr int SHOWING_LIMIT = 15;

    // A new instance starts disabled, as the hosts' placed instances do
    // unless they enable it.
    explicit Z_Price(QWidget *parent = nullptr);

    Z_DigitBox *TxT(int = 0) const { return box_; }

    // The box's text: grouped while it does not have the focus, plain
    // digits while it has. Writing puts the text as it is; Price follows.
    QString Text() const;
    void setText(const QString &text);
    // The amount, kept in step with the text.
    double Price() const { return price_; }
    // Shows v as a whole number grouped with SP_CHR (0 as an empty box);
    // Price ends as that whole number.
    void Set_Price(double v);
    QString SP_CHR() const { return spChr_; }
    void Set_SP_CHR(const QString &s);
    // The amount (without its sign) in Persian words, made on every read.
    QString Horof() const;
    // The amount is mandatory: Enter is taken only while it is above 0.
    bool IS_Empty() const { return isEmpty_; }
    void Set_IS_Empty(bool on) { isEmpty_ = on; }
    bool Enabled() const { return box_->isEnabled(); }
    void Set_Enabled(bool on) { setEnabled(on); }
    bool Locked() const { return box_->isReadOnly(); }
    void Set_Locked(bool on) { box_->setReadOnly(on); }
    int SelLength() const { return int(box_->selectedText().size()); }
    void Set_SelLength(int n);
    QString ToolTipText() const { return box_->toolTip(); }
    void Set_ToolTipText(const QString &t) { box_->setToolTip(t); }
    // Colours as the forms number them (red in the low byte).
    long BackColor() const;
    void Set_BackColor(long color);
    long ForeColor() const;
    void Set_ForeColor(long color);

    QSize sizeHint() const override { return {237, 36}; } // 3555 x 540 twips
    // A layout short of room never makes it lower than its box needs.
    QSize minimumSizeHint() const override;

    // The number a text denotes with its group separators left out, rounded
    // to a whole number, as plain digits; "" when its leading digits make 0;
    // a text that is no number as it is.
    static QString Plain_Form(const QString &text, const QString &separators = QStringLiteral(","));

Q_SIGNALS:
    void KeyDown(int &KeyCode, int &Shift);
    void KeyPress(int &KeyAscii);
    void KeyUp(int &KeyCode, int &Shift);
    void Click();
    void Change();
    void DblClick();
    void KeyLost();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void Text_Changed();
    void Key_Down(int &keyCode, int &shift);
    void Key_Typed(int &code);
    // Appends zeros for "+" and "-"; refused when the amount would pass the limit.
    void Append_Zeros(const QString &zeros);
    void Entered();
    void Left(Qt::FocusReason reason);
    // The separators a text of this box may carry.
    QString Separators() const;

    Z_DigitBox *box_;
    double price_ = 0;
    QString spChr_ = QStringLiteral(",");
    bool isEmpty_ = true;
};
