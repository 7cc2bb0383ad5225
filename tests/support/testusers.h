// Users for the tests of the login and the rights: a user row made with a
// real password hash, and the rights text the user editor writes.
#pragma once
#include "ui/frmerror.h"
#include "core/catalogue.h"
#include "core/database.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/session.h"
#include "core/version.h"
#include "support/dbfixture.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// The rights text as the user editor writes it: three digits a number, 250 wide.
inline QString Rights_Text(const QList<int> &numbers)
{
    QString s;
    for (int n : numbers)
        s += QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    return s.leftJustified(250, QLatin1Char(' '), true);
}

struct Test_User
{
    Test_User(long c, const QString &n, const QString &p, const QString &r = QString(),
              const QString &f = QStringLiteral("111111    "))
        : code(c), name(n), password(p), rights(r), flags(f)
    {
    }
    long code = 0;
    QString name;
    QString password;         // empty: no password stored
    QString rights;           // edition 1
    QString flags;
    QVariant bgn = 1;         // an invalid QVariant stores null
    int level = 0;
};

// Inserts the user (password hashed as the program stores it); its ID_U.
// A refused insert fails the running test at the caller's line and gives 0.
inline long Add_User(TestDb &db, const Test_User &u, std::source_location where = std::source_location::current())
{
    QSqlQuery q(db.admin());
    const bool prepared = q.prepare(QStringLiteral("INSERT INTO e_sumtara.puser (code_u, name_u, id_s, user_noe_bg, en_s, slw, en_m, mlw, "
                             "en_k, klw, en_r, rlw, bgn) VALUES (?, ?, ?, ?, ?, ?, '', '00000', '', '00000', '', "
                             "'00000', ?) RETURNING id_u"));
    if (!prepared) {
        Fail_Test(QStringLiteral("Add_User prepare: ") + q.lastError().text(), where);
        return 0;
    }
    q.addBindValue(qlonglong(u.code));
    q.addBindValue(u.name);
    q.addBindValue(u.password.isEmpty() ? QString() : Mdl_User_Crypt(u.password, 0));
    q.addBindValue(u.level);
    q.addBindValue(u.rights);
    q.addBindValue(u.flags);
    q.addBindValue(u.bgn.isValid() ? u.bgn : QVariant(QMetaType::fromType<int>()));
    if (!q.exec() || !q.next()) {
        Fail_Test(QStringLiteral("Add_User failed: ") + q.lastError().text(), where);
        return 0;
    }
    return long(q.value(0).toLongLong());
}

inline int Row_Count(TestDb &db, const QString &table, const QString &where = QString(),
                     std::source_location at = std::source_location::current())
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM e_sumtara.") + table
                         + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                     at)
        .toInt();
}
