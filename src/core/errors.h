// Central error handler and the log files; the error window is frmError (ui).
#pragma once
#include <QString>

class QWidget;

// The two database numbers the handler recognises.
constexpr long ERR_DB_ERRORSOCCURRED = -2147217887;   // 0x80040E21
constexpr long ERR_DB_INTEGRITY = -2147217873;        // 0x80040E2F
constexpr long ERR_E_FAIL = -2147467259;              // 0x80004005
constexpr long ERR_DB_COMMAND = -2147217900;          // 0x80040E14: any other statement failure
constexpr long ERR_ITEM_NOT_FOUND = 3265;              // a column or item that the row does not have

void Mdl_Error(QWidget *owner, long number, const QString &description, const QString &routine);
void Mdl_Log(QWidget *owner, long number, const QString &description, const QString &routine);
void Mdl_Error_Log(QWidget *owner, long number, const QString &description, const QString &routine);
void Mdl_Error_Show(long number, const QString &description, const QString &routine);

// What a user can do about an unexpected error, in Persian: the error
// window shows it under its heading, above the (English) details.
QString Mdl_Error_Advice(long number, const QString &description);

// One log line as written to Log.log / Error.log (without CR LF).
QString Mdl_Log_Line(long number, const QString &description, const QString &routine, const QString &caption);
