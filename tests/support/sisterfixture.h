// The sister editions' tables for the tests of their lists
// (sister_editions.sql, sister_donations.sql, sister_aid.sql,
// sister_care.sql) and their rows (the _seed scripts beside them), loaded
// into the edition schema of a database the dated upgrade has brought up
// to date.
#pragma once

class TestDb;

bool Load_Sister_Editions(TestDb &db);
bool Seed_Sister_Editions(TestDb &db);
