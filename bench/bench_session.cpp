// Prints how long storing and checking a user password takes: the salted
// slow hash is made when a password is set and checked at every login.
#include "core/session.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr int rounds = 5;
    QElapsedTimer t;
    t.start();
    QString hash;
    for (int i = 0; i < rounds; ++i)
        hash = Mdl_User_Crypt(QStringLiteral("a password of a user"), 0);
    const double hashMs = double(t.nsecsElapsed()) / 1e6 / rounds;
    t.restart();
    int matched = 0;
    for (int i = 0; i < rounds; ++i)
        matched += Mdl_User_Password_Check(QStringLiteral("a password of a user"), hash) ? 1 : 0;
    const double checkMs = double(t.nsecsElapsed()) / 1e6 / rounds;
    std::printf("password hash: %.1f ms, check (one login): %.1f ms, %d/%d matched\n", hashMs, checkMs, matched, rounds);
    return matched == rounds ? 0 : 1;
}
