// Windows that lower layers open without seeing the libraries that hold
// them: the chart window (reports) and the SMS composer (sms). Each library
// installs its routine when it is wired; until then the call shows nothing.
#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace Show_Seams {
// (owner, chart kind, SQL text)
inline std::function<void(QWidget *, int, const QString &)> Chart;
// (owner, SMS kind, amounts and dates offered): the composer over this
// station's recipients view V_tmp_SMS_<n>, which the caller has just built.
inline std::function<void(QWidget *, qint32, bool)> SMS_Group;
// (owner, mobile, record code, SMS kind, amounts and dates offered): the
// composer for one person.
inline std::function<void(QWidget *, const QString &, double, qint32, bool)> SMS_Fori;
} // namespace Show_Seams

// The chart window for a chart kind and a filter text.
inline void Mdl_Show_Chart(QWidget *owner, int kind, const QString &sql)
{
    if (Show_Seams::Chart)
        Show_Seams::Chart(owner, kind, sql);
}

// The SMS composer in group mode over this station's recipients view.
inline void Mdl_SMS_Show_Group(QWidget *owner, qint32 kind, bool price)
{
    if (Show_Seams::SMS_Group)
        Show_Seams::SMS_Group(owner, kind, price);
}

// The SMS composer for one person; the caller has checked the mobile.
inline long Mdl_SMS_Show_Fori(QWidget *owner, const QString &mobile, double code, qint32 kind, bool price)
{
    if (Show_Seams::SMS_Fori)
        Show_Seams::SMS_Fori(owner, mobile, code, kind, price);
    return 0;
}
