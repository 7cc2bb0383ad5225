// The program's own message box: its values and the routine that asks it;
// the window is frmMsgBox (ui).
#pragma once
#include <QString>
#include <QVariant>

inline QString MsgBox_Prompt;
inline long MsgBox_Type = 0;
inline QString MsgBox_Title;
inline long MsgBox_Result = 2;

// Shows the box modally; returns 6 (تائيد), 7 (خير) or 2 (انصراف / closed).
// A null title (QVariant()) stands for the application title.
long Mdl_MsgBox(const QVariant &prompt, long type = 0, const QVariant &title = QVariant());
// True while a box is shown: a box asked for meanwhile is not shown (its
// Mdl_MsgBox returns 2 at once).
bool MsgBox_Open();

