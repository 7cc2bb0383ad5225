// One prepared text message to one mobile number: sent at once through the
// SMS server program, stored in the message queue for the outside SMS
// program, replaced by a stored template, or dropped.
#pragma once
#include "ui/form.h"
#include <QList>

class frm_SMS_Send : public Form_Base
{
    Q_OBJECT
    Q_PROPERTY(QString SMS_Number MEMBER SMS_Number)
    Q_PROPERTY(QString SMS_Matn MEMBER SMS_Matn)
    Q_PROPERTY(double SMS_Code_S MEMBER SMS_Code_S)
    Q_PROPERTY(qint32 Noe_Software MEMBER Noe_Software)
public:
    explicit frm_SMS_Send(QWidget *parent = nullptr);

    // Set by the opener before the window is shown.
    QString SMS_Number;      // the recipient's mobile
    QString SMS_Matn;        // the finished text
    double SMS_Code_S = 0;   // the record the message is about
    qint32 Noe_Software = 0; // that record's kind

public Q_SLOTS:
    // The opener's number and text into the boxes.
    void L_Data();
    // The boxes as one waiting row of the queue, logged; true when stored.
    bool S_Data();
    // Sends the boxes' number and text now (a mobile of 11 digits beginning
    // "09") and waits for the server's reply; the window closes once sent.
    void cmdSend_Click();
    void cmdSave_Click();
    void cmd_Template_Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Both boxes filled in (the shared message otherwise).
    bool inputComplete();
    bool loaded_ = false;
    // The requests this window has sent: the server's "sent" of one of
    // them means the message went.
    QList<quint64> requests_;
};
