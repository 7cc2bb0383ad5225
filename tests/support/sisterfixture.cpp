/*
 * Loads the sister editions' table scripts, or with Seed_Sister_Editions their row scripts, from
 * the source tree's tests/support folder into the test database, one script after another through
 * TestDb::exec.
 */
#include "support/sisterfixture.h"
#include "support/testdb.h"
#include <QtGlobal>

static bool runScript(TestDb &db, const char *name)
{
    const QString dir = qEnvironmentVariable("CB_SOURCE_DIR", QStringLiteral(CB_SOURCE_DIR_DEFAULT));
    const QString script = Read_Text(dir + QStringLiteral("/tests/support/") + QLatin1String(name));
    // A missing file reads as empty and counts as failure, so the caller's && chain stops at the
    // first missing or refused script.
    return !script.isEmpty() && db.exec(script);
}

bool Load_Sister_Editions(TestDb &db)
{
    return runScript(db, "sister_editions.sql") && runScript(db, "sister_donations.sql")
           && runScript(db, "sister_orders.sql")
           && runScript(db, "sister_aid.sql")
           && runScript(db, "sister_care.sql");
}

bool Seed_Sister_Editions(TestDb &db)
{
    return runScript(db, "sister_editions_seed.sql") && runScript(db, "sister_donations_seed.sql")
           && runScript(db, "sister_orders_seed.sql")
           && runScript(db, "sister_aid_seed.sql")
           && runScript(db, "sister_care_seed.sql");
}
