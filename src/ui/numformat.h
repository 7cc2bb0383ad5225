// The required-field check of the save buttons, the amount formats, and the
// open-file dialog.
//
// Amounts are shown with a "," every three digits, no decimals, and empty
// instead of 0; they are read back as whole numbers. Texts use "." as the
// decimal point and "," as the group separator; Persian and Arabic-Indic
// digits count as digits.
#pragma once
#include <QString>
#include <QVariant>

class QWidget;

// The messages of the required-field check and of a digit box holding
// something else; every form uses these.
inline const QString Msg_Input_Empty = QStringLiteral("لطفاً اطلاعات را كامل كنيد");
inline const QString Msg_Input_Below = QStringLiteral("مقدار ورودي شما كمتر از حد مجاز است");
inline const QString Msg_Input_Choose = QStringLiteral("لطفاً يكي از گزينه ها را انتخاب نمائيد");
inline const QString Msg_Input_Digits = QStringLiteral("لطفاً در اين قسمت فقط عدد وارد كنيد");

// Mode 0: the text must not be empty; 1: its leading number must be at
// least 0.001; 2: something must be chosen. On failure the message is shown
// (titled with the form's caption; in mode 0 the field's caption, when it
// has one, on a line after the sentence), an enabled control takes the
// focus (a combo box also opens its list) and false is returned.
bool Mdl_Check_Input(QWidget *ctl, long mode);

// The number read from the start of a text ("12abc" 12, "1,500" 1, "abc" 0).
double Leading_Number(const QString &text);
// A text as a number with group separators accepted; false when it is none.
bool Text_To_Number(const QString &text, double *out);

// "1,234,568" for 1234567.5; empty for Null, 0, "", and values that round to 0.
QString Mdl_Format_Number(const QVariant &value, const QString &separator = QStringLiteral(","));
// The whole amount (halves away from zero); 0 for Null, letters and zero,
// and for amounts beyond the range of a 64-bit whole number.
qint64 Mdl_Round_Number(const QVariant &value);
// The same for the text of a control.
qint64 Mdl_Round_Number(const QWidget *ctl);

// Shows the open-file dialog; the chosen path, or "" when cancelled. An
// empty title becomes the program title, in the caller's variable too. The
// filter may be in the "Description|*.ext|..." form or a plain pattern.
QString Mdl_File_Open(QWidget *owner, const QString &fileName, const QString &filter, QString &title,
                      const QString &folder);
