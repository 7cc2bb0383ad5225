// The group composer: one message text with placeholders, queued for every
// ticked recipient of this station's recipients view (group mode) or sent
// at once or queued for one person (immediate mode), each copy with the
// recipient's own values in place of the placeholders.
#pragma once
#include "ui/form.h"
#include <QList>
#include <QSet>

class zGrid;
class zGridGroup;

class frm_SMS : public Form_Base
{
    Q_OBJECT
    Q_PROPERTY(bool Is_Fori MEMBER Is_Fori)
    Q_PROPERTY(qint32 Noe_Software MEMBER Noe_Software)
    Q_PROPERTY(bool cIS_Price MEMBER cIS_Price)
    Q_PROPERTY(QString cNumber MEMBER cNumber)
    Q_PROPERTY(double cCode_s MEMBER cCode_s)
public:
    explicit frm_SMS(QWidget *parent = nullptr);

    // Set by the opener before the window is shown.
    bool Is_Fori = false;     // immediate mode: one person
    qint32 Noe_Software = 0;  // the recipients' record kind (12: box holders)
    bool cIS_Price = false;   // the recipients carry an amount and a date
    QString cNumber;          // immediate mode: the person's mobile
    double cCode_s = 0;       // immediate mode: the person's record code
    zGrid *MSH = nullptr;     // the recipient grid (group mode)

    // The placeholder buttons: caption and the text each appends (index 5
    // appends the institution's name itself).
    struct Magic
    {
        const char *caption;
        const char *inserts;
    };
    static const Magic Magics[8];

    // The selection as a list of codes ("1,5,7"), "0" when nothing is
    // ticked; shows the count. Immediate mode: the person's code.
    QString Selected_Codes();
    // The ticked rows' codes (group mode), in grid order.
    QVariantList Selected_List();

public Q_SLOTS:
    // The counters.
    void L_Data();
    // The recipient grid, all rows ticked.
    void SMA();
    // The texts per recipient: sent at once (xSocket, first recipient),
    // shown in the preview box (IS_Test, first recipient) or queued (both
    // false). True when the server said sent / when queued.
    bool S_Data(bool xSocket, bool IS_Test);
    void cmdPer_Click();
    void cmdSave_Click();
    void cmdSend_Click();
    void cmd_Template_Click();
    void cmd_Magic_Click(int index);
    // Sets every tick to the state of the "انتخاب" box.
    void Check1_Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void formLoad();
    void partCounter();
    QWidget *label(int i) const { return Item(QStringLiteral("lbl"), i); }
    QWidget *frame(const char *name) const;

    zGridGroup *zGridGroup1 = nullptr;
    bool loaded_ = false;
    bool saving_ = false;
    // The requests sent to the one person: the server's "sent" of one of
    // them means the message went.
    QList<quint64> requests_;
    // Recipients queued by an earlier save of this window, by code.
    QSet<QString> queued_;
};

// Opens the composer in group mode over this station's recipients view:
// `form` when the caller prepared one (to preset its title), else a new one.
// Returns when it closes.
void SMS_Show_Group(frm_SMS *form, QWidget *owner, qint32 kind, bool price);
// Opens a new composer for one person. Returns 0 when it closes.
long SMS_Show_Fori(QWidget *owner, const QString &mobile, double code, qint32 kind, bool price);
// Offers greetings to the box holders born on today's month and day; 0.
long Mdl_Birthday_SMS(QWidget *owner);
