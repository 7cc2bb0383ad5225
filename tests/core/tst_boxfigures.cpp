// Each box's figures of its emptyings (S_Takhlie_Box) and the financial
// sums (S_Takhlie_Sum) against a real server: kept right by every kind of
// write to the emptyings, never touched by the archive of a voucher, right
// when two workstations write one box at once, and made and filled once by
// the upgrade.
#include "core/database.h"
#include "core/upgrade.h"
#include "core/version.h"
#include "support/boxfigures.h"
#include "support/dbfixture.h"
#include "support/sessionend.h"
#include <QSqlError>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Boxes 1-6; box 1 has three emptyings, two of one date (the one recorded
// last, 2000, is its last amount), box 2 a collected emptying and a
// pending turn, the others none.
const char *Seed_Boxes =
    "INSERT INTO e_dorvik.s_tahsildar (code_st, name_st, bgn) VALUES (1, 'تحصيلدار', 1), (2, 'تحصيلدار دوم', 1);"
    "INSERT INTO e_dorvik.s_dorvik (code_s, name_s, fame_s, p_add, email, father, shift, id_k_jazb, bgn) "
    "SELECT g, 'صندوق', '', '', '', '', 0, 1, 1 FROM generate_series(1, 6) g";
const char *Seed_Emptyings =
    "DELETE FROM e_dorvik.s_takhlie;"
    "UPDATE e_dorvik.s_dorvik SET code_s = code_s - 10 WHERE code_s > 10;"
    "INSERT INTO e_dorvik.s_takhlie (id_s_t, code_s, price, date_t, code_st, bgn, id_noe_t, date_sabt) VALUES "
    "(11, 1, 1000, '1402/01/01', 1, 1, 1, '1402/01/01'), (13, 1, 3000, '1402/03/01', 1, 1, 1, '1402/03/01'), "
    "(14, 1, 2000, '1402/03/01', 1, 1, 1, '1402/03/01'), (21, 2, 500, '1401/01/01', 1, 1, 1, '1401/01/01'), "
    "(22, 2, 0, '1402/05/01', 1, 0, 2, '1402/05/01')";

QString Emptying(int id, int box, int price, const char *date, int state)
{
    return QStringLiteral("INSERT INTO e_dorvik.s_takhlie (id_s_t, code_s, price, date_t, code_st, bgn, id_noe_t, date_sabt) "
                          "VALUES (%1, %2, %3, '%4', 1, %5, %6, '%4')")
        .arg(id)
        .arg(box)
        .arg(price)
        .arg(QLatin1String(date))
        .arg(state)
        .arg(state == 0 ? 2 : 1);
}

} // namespace

class TestBoxFigures : public QObject, DbFixture
{
    Q_OBJECT

    QStringList drift() const { return column(Box_Figures_Drift_Sql()); }
    QStringList kept() const
    {
        return column(QStringLiteral("SELECT code_s || ':' || date_max || ':' || COALESCE(date_last, '-') || ':' || "
                                     "price_max::bigint || ':' || last_price::bigint || ':' || pending "
                                     "FROM e_dorvik.s_takhlie_box ORDER BY code_s"));
    }
    // The row versions of a table: unchanged when nothing wrote or locked it.
    QString versions(const char *table = "s_takhlie_box") const
    {
        return scalar(QStringLiteral("SELECT string_agg(code_s || '@' || xmin || '/' || xmax, ',' "
                                     "ORDER BY code_s, xmin::text::bigint, xmax::text::bigint) "
                                     "FROM e_dorvik.%1")
                          .arg(QLatin1String(table)))
            .toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startDb({.upgrade = true}));
        QVERIFY(db->exec(QString::fromUtf8(Seed_Boxes)));
    }
    void init() { QVERIFY(db->exec(QString::fromUtf8(Seed_Emptyings))); }
    void cleanupTestCase() { finishDb(); }

    void seeded()
    {
        QCOMPARE(kept(), (QStringList{QStringLiteral("1:1402/03/01:1402/03/01:3000:2000:0"),
                                      QStringLiteral("2:1402/05/01:1401/01/01:500:0:1")}));
        QCOMPARE(drift(), QStringList());
    }

    // Each kind of write, then the table against the full computation.
    void writesKeepTheFigures_data()
    {
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("emptyings of several boxes in one statement")
            << QStringList{QStringLiteral("INSERT INTO e_dorvik.s_takhlie (id_s_t, code_s, price, date_t, code_st, bgn, "
                                          "id_noe_t, date_sabt) VALUES (31, 3, 70, '1400/01/01', 1, 1, 1, '1400/01/01'), "
                                          "(32, 3, 90, '1400/01/01', 1, 1, 1, '1400/01/01'), "
                                          "(15, 1, 9000, '1401/01/01', 1, 1, 1, '1401/01/01')")}
            << QStringList{QStringLiteral("1:1402/03/01:1402/03/01:9000:2000:0"),
                           QStringLiteral("2:1402/05/01:1401/01/01:500:0:1"), QStringLiteral("3:1400/01/01:1400/01/01:90:90:0")};
        QTest::newRow("turns issued")
            << QStringList{Emptying(33, 3, 0, "1403/01/01", 0), Emptying(16, 1, 0, "1403/01/01", 0)}
            << QStringList{QStringLiteral("1:1403/01/01:1402/03/01:3000:0:1"),
                           QStringLiteral("2:1402/05/01:1401/01/01:500:0:1"), QStringLiteral("3:1403/01/01:-:0:0:1")};
        // Among emptyings of one date the key decides which is the last.
        QTest::newRow("an emptying dated as the box's last, recorded before it")
            << QStringList{Emptying(10, 1, 500, "1402/03/01", 1)}
            << QStringList{QStringLiteral("1:1402/03/01:1402/03/01:3000:2000:0"),
                           QStringLiteral("2:1402/05/01:1401/01/01:500:0:1")};
        QTest::newRow("an emptying dated as the box's last, recorded after it")
            << QStringList{Emptying(18, 1, 700, "1402/03/01", 1)}
            << QStringList{QStringLiteral("1:1402/03/01:1402/03/01:3000:700:0"),
                           QStringLiteral("2:1402/05/01:1401/01/01:500:0:1")};
        QTest::newRow("a turn collected")
            << QStringList{QStringLiteral("UPDATE e_dorvik.s_takhlie SET bgn = 1, price = 800, id_noe_t = 1 WHERE id_s_t = 22")}
            << QStringList{QStringLiteral("1:1402/03/01:1402/03/01:3000:2000:0"),
                           QStringLiteral("2:1402/05/01:1402/05/01:800:800:0")};
        QTest::newRow("an emptying's date and amount edited")
            << QStringList{QStringLiteral("UPDATE e_dorvik.s_takhlie SET date_t = '1402/04/01', price = 4000 WHERE id_s_t = 11")}
            << QStringList{QStringLiteral("1:1402/04/01:1402/04/01:4000:4000:0"),
                           QStringLiteral("2:1402/05/01:1401/01/01:500:0:1")};
        QTest::newRow("an emptying moved to another box")
            << QStringList{QStringLiteral("UPDATE e_dorvik.s_takhlie SET code_s = 4 WHERE id_s_t = 14")}
            << QStringList{QStringLiteral("1:1402/03/01:1402/03/01:3000:3000:0"),
                           QStringLiteral("2:1402/05/01:1401/01/01:500:0:1"),
                           QStringLiteral("4:1402/03/01:1402/03/01:2000:2000:0")};
        QTest::newRow("a box's code changed")
            << QStringList{QStringLiteral("UPDATE e_dorvik.s_dorvik SET code_s = 12 WHERE code_s = 2")}
            << QStringList{QStringLiteral("1:1402/03/01:1402/03/01:3000:2000:0"),
                           QStringLiteral("12:1402/05/01:1401/01/01:500:0:1")};
        QTest::newRow("the latest emptying deleted, then all of a box")
            << QStringList{QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE id_s_t = 14"),
                           QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE code_s = 2")}
            << QStringList{QStringLiteral("1:1402/03/01:1402/03/01:3000:3000:0")};
        QTest::newRow("operation type and collector changed")
            << QStringList{QStringLiteral("UPDATE e_dorvik.s_takhlie SET id_noe_t = 3 WHERE id_s_t = 13"),
                           QStringLiteral("UPDATE e_dorvik.s_takhlie SET code_st = 2 WHERE id_s_t IN (11, 21)")}
            << QStringList{QStringLiteral("1:1402/03/01:1402/03/01:3000:2000:0"),
                           QStringLiteral("2:1402/05/01:1401/01/01:500:0:1")};
        QTest::newRow("several statements in one transaction, one undone")
            << QStringList{QStringLiteral("BEGIN"), Emptying(17, 1, 100, "1400/01/01", 1),
                           QStringLiteral("UPDATE e_dorvik.s_takhlie SET price = price + 1 WHERE code_s = 1"),
                           QStringLiteral("SAVEPOINT p"), QStringLiteral("UPDATE e_dorvik.s_takhlie SET price = 9 WHERE code_s = 2"),
                           QStringLiteral("ROLLBACK TO SAVEPOINT p"),
                           QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE id_s_t = 11"), QStringLiteral("COMMIT")}
            << QStringList{QStringLiteral("1:1402/03/01:1402/03/01:3001:2001:0"),
                           QStringLiteral("2:1402/05/01:1401/01/01:500:0:1")};
        QTest::newRow("the emptyings emptied")
            << QStringList{QStringLiteral("TRUNCATE e_dorvik.s_takhlie CASCADE")} << QStringList();
    }
    void writesKeepTheFigures()
    {
        QFETCH(QStringList, writes);
        QFETCH(QStringList, expected);
        for (const QString &sql : writes)
            QVERIFY2(db->exec(sql), qPrintable(sql));
        QCOMPARE(kept(), expected);
        QCOMPARE(drift(), QStringList());
    }

    // An emptying without a date (a database restored from a file that
    // kept the column nullable): a box's latest date is the latest of its
    // dated emptyings, and its last amount an undated emptying's only
    // where it has no dated one (the one recorded last among them).
    void undatedEmptyings()
    {
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_dorvik.s_takhlie ALTER date_t DROP NOT NULL")));
        for (const char *sql : {"INSERT INTO e_dorvik.s_takhlie (id_s_t, code_s, price, date_t, code_st, bgn, id_noe_t, date_sabt) "
                                "VALUES (19, 1, 9000, NULL, 1, 1, 1, '1402/01/01'), (31, 3, 400, NULL, 1, 1, 1, '1402/01/01'), "
                                "(32, 3, 600, NULL, 1, 1, 1, '1402/01/01'), (33, 3, 800, NULL, 1, 1, 1, '1402/01/01')",
                                "UPDATE e_dorvik.s_takhlie SET date_t = NULL WHERE id_s_t = 22",
                                "DELETE FROM e_dorvik.s_takhlie WHERE id_s_t = 33"})
            QVERIFY2(db->exec(QString::fromLatin1(sql)), sql);
        const QStringList figures = column(QStringLiteral("SELECT code_s || ':' || COALESCE(date_max, '-') || ':' || last_price::bigint "
                                                          "FROM e_dorvik.s_takhlie_box ORDER BY code_s"));
        const QStringList left = drift();
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE date_t IS NULL")));
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_dorvik.s_takhlie ALTER date_t SET NOT NULL")));
        QCOMPARE(figures, (QStringList{QStringLiteral("1:1402/03/01:2000"), QStringLiteral("2:1401/01/01:500"),
                                       QStringLiteral("3:-:600")}));
        QCOMPARE(left, QStringList());
    }

    // A long run of statements of every shape the server takes, drawn from
    // few boxes, amounts, dates, states, types and collectors, so that they
    // often take away or reach past a box's or a group's largest and
    // smallest amount and latest date, empty a group or a box and fill a
    // new one: single rows, many rows, and statements that write in two
    // ways at once (a writable WITH that deletes and inserts or updates and
    // deletes, an insert that updates on conflict, a merge that updates and
    // inserts or updates and deletes). The columns may be empty, as in a
    // database restored from a file that kept them nullable: emptyings
    // without a box, a date, an amount or a collector, and negative keys.
    // After each statement both tables are as the plain computation gives
    // them. The seed is fixed, so a failure comes back with the same
    // statement.
    void randomWritesKeepTheFigures()
    {
        const QString nullable = QStringLiteral("ALTER TABLE e_dorvik.s_takhlie ALTER code_s %1 NOT NULL, ALTER date_t %1 NOT NULL, "
                                                "ALTER price %1 NOT NULL, ALTER code_st %1 NOT NULL");
        QVERIFY(db->exec(nullable.arg(QStringLiteral("DROP"))));
        QRandomGenerator rng(1215);
        const auto pick = [&](std::initializer_list<const char *> from) {
            return QLatin1String(*(from.begin() + rng.bounded(int(from.size()))));
        };
        const auto box = [&] { return rng.bounded(12) == 0 ? QStringLiteral("NULL") : QString::number(rng.bounded(1, 5)); };
        const auto price = [&] { return pick({"0", "500", "1000", "2000", "3000", "NULL"}); };
        const auto date = [&] { return pick({"'1401/01/01'", "'1402/03/01'", "'1402/05/01'", "'1403/01/01'", "NULL"}); };
        const auto collector = [&] { return pick({"1", "2", "1", "2", "NULL"}); };
        // one emptying of the table by its place in key order (none when
        // the place is past the end)
        const auto one = [&] {
            return QStringLiteral("id_s_t = (SELECT id_s_t FROM e_dorvik.s_takhlie ORDER BY id_s_t OFFSET %1 LIMIT 1)")
                .arg(rng.bounded(10));
        };
        const QString columns = QStringLiteral("(id_s_t, code_s, price, date_t, code_st, bgn, id_noe_t, date_sabt)");
        int next = 100;
        // the values of a new emptying, its key negative now and then
        const auto values = [&] {
            ++next;
            return QStringLiteral("(%1, %2, %3, %4, %5, %6, %7, '1400/01/01')")
                .arg(QString::number(rng.bounded(5) == 0 ? -next : next), box(), price(), date(), collector(),
                     pick({"0", "1", "3"}), pick({"1", "2"}));
        };
        for (int i = 0; i < 700; ++i) {
            QString sql;
            switch (rng.bounded(15)) {
            case 0:
                sql = QStringLiteral("INSERT INTO e_dorvik.s_takhlie %1 VALUES %2").arg(columns, values());
                break;
            case 1:
                sql = QStringLiteral("INSERT INTO e_dorvik.s_takhlie %1 VALUES %2, %3, %4").arg(columns, values(), values(), values());
                break;
            case 2:
                sql = QStringLiteral("UPDATE e_dorvik.s_takhlie SET price = %1 WHERE %2").arg(price(), one());
                break;
            case 3:
                sql = QStringLiteral("UPDATE e_dorvik.s_takhlie SET date_t = %1 WHERE %2").arg(date(), one());
                break;
            case 4:
                sql = QStringLiteral("UPDATE e_dorvik.s_takhlie SET %1 WHERE %2")
                          .arg(pick({"code_st = 3 - code_st", "id_noe_t = 3 - id_noe_t", "bgn = 1 - LEAST(bgn, 1)",
                                     "code_s = code_s % 4 + 1", "id_s_t = -id_s_t", "code_s = NULL", "code_st = NULL"}),
                               one());
                break;
            case 5:
                sql = QStringLiteral("UPDATE e_dorvik.s_takhlie SET price = price + %1, date_t = %2 WHERE code_s = %3")
                          .arg(price(), date(), box());
                break;
            case 6:
                sql = QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE %1").arg(one());
                break;
            case 7:
                sql = QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE code_s = %1 AND price >= %2").arg(box(), price());
                break;
            case 8:
                sql = QStringLiteral("UPDATE e_dorvik.s_takhlie SET code_s = %1 WHERE code_s IS NOT DISTINCT FROM %2").arg(box(), box());
                break;
            case 9: // rows moved to new keys: deleted and inserted by one statement
                sql = QStringLiteral("WITH d AS (DELETE FROM e_dorvik.s_takhlie WHERE code_s IS NOT DISTINCT FROM %1 OR %2 "
                                     "RETURNING *) INSERT INTO e_dorvik.s_takhlie %3 SELECT %4 + row_number() OVER (ORDER BY id_s_t), "
                                     "code_s, price, date_t, code_st, bgn, id_noe_t, date_sabt FROM d")
                          .arg(box(), one(), columns, QString::number(next));
                next += 1000;
                break;
            case 10:
                sql = QStringLiteral("WITH u AS (UPDATE e_dorvik.s_takhlie SET price = %1, code_st = %2 WHERE %3 RETURNING 1) "
                                     "DELETE FROM e_dorvik.s_takhlie WHERE %4")
                          .arg(price(), collector(), one(), one());
                break;
            case 11: // an insert that updates the row of an existing key
                sql = QStringLiteral("INSERT INTO e_dorvik.s_takhlie %1 VALUES %2, (COALESCE((SELECT id_s_t FROM "
                                     "e_dorvik.s_takhlie ORDER BY id_s_t OFFSET %3 LIMIT 1), 99999), %4, %5, %6, %7, 1, 1, "
                                     "'1400/01/01') ON CONFLICT (id_s_t) DO UPDATE SET code_s = EXCLUDED.code_s, "
                                     "price = EXCLUDED.price, date_t = EXCLUDED.date_t")
                          .arg(columns, values(), QString::number(rng.bounded(10)), box(), price(), date(), collector());
                break;
            case 12:
                sql = QStringLiteral("MERGE INTO e_dorvik.s_takhlie t USING (SELECT id_s_t FROM e_dorvik.s_takhlie WHERE %1 "
                                     "UNION ALL SELECT %2) v (id) ON t.id_s_t = v.id "
                                     "WHEN MATCHED THEN UPDATE SET price = %3, date_t = %4 "
                                     "WHEN NOT MATCHED THEN INSERT %5 VALUES (v.id, %6, %7, %8, %9, 1, 1, '1400/01/01')")
                          .arg(one(), QString::number(++next), price(), date(), columns, box(), price(), date(), collector());
                break;
            case 13:
                sql = QStringLiteral("MERGE INTO e_dorvik.s_takhlie t USING (SELECT id_s_t, price FROM e_dorvik.s_takhlie "
                                     "WHERE code_s IS NOT DISTINCT FROM %1) v ON t.id_s_t = v.id_s_t "
                                     "WHEN MATCHED AND v.price >= %2 THEN DELETE "
                                     "WHEN MATCHED THEN UPDATE SET price = t.price + 500, code_st = %3")
                          .arg(box(), price(), collector());
                break;
            default:
                sql = QStringLiteral("INSERT INTO e_dorvik.s_takhlie %1 SELECT %5 + row_number() OVER (ORDER BY id_s_t), %2, "
                                     "price, %3, code_st, 0, id_noe_t, date_sabt FROM e_dorvik.s_takhlie "
                                     "WHERE code_s IS NOT DISTINCT FROM %4 LIMIT 20")
                          .arg(columns, box(), date(), box(), QString::number(next));
                next += 1000;
                break;
            }
            QVERIFY2(db->exec(sql), qPrintable(sql));
            const QStringList d = drift();
            QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("after write %1, %2:\n").arg(i).arg(sql) + d.join(QLatin1Char('\n'))));
        }
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE code_s IS NULL OR date_t IS NULL OR price IS NULL "
                                        "OR code_st IS NULL")));
        QVERIFY(db->exec(nullable.arg(QStringLiteral("SET"))));
    }

    // One statement writes more boxes than the server's lock table has
    // places for (64 per connection): the writers' turns are row locks.
    void manyBoxesInOneStatement()
    {
        const int places = scalar(QStringLiteral("SELECT current_setting('max_locks_per_transaction')::int * "
                                                 "(current_setting('max_connections')::int + "
                                                 "current_setting('max_prepared_transactions')::int)"))
                               .toInt();
        const int boxes = places + 5000;
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_dorvik (code_s, name_s, fame_s, p_add, email, father, shift, "
                                        "id_k_jazb, bgn) SELECT g, 'صندوق', '', '', '', '', 0, 1, 1 FROM generate_series(1001, %1) g")
                             .arg(1000 + boxes)));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_takhlie (id_s_t, code_s, price, date_t, code_st, bgn, id_noe_t, "
                                        "date_sabt) SELECT 100000 + g, g, g % 7, '1402/01/01', 1 + g % 2, 1, 1, '1402/01/01' FROM generate_series(1001, %1) g")
                             .arg(1000 + boxes)));
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_takhlie SET code_st = 2, price = price + 1 WHERE code_s > 1000")));
        QCOMPARE(drift(), QStringList());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie_sum WHERE code_s > 1000")).toInt(), boxes);
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE code_s > 1000")));
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_dorvik WHERE code_s > 1000")));
        QCOMPARE(drift(), QStringList());
    }

    // A write of one emptying reads the derived tables' rows of its own
    // boxes only, not every box's (a hash of the whole table on every save
    // of an edition of many boxes): with many boxes each holding emptyings,
    // no scan of a whole table counts a row in the write's transaction. Each
    // write is undone, so that the next finds the same rows.
    void oneWriteReadsItsBoxesOnly()
    {
        constexpr int boxes = 30000;
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_dorvik (code_s, name_s, fame_s, p_add, email, father, shift, "
                                        "id_k_jazb, bgn) SELECT g, 'صندوق', '', '', '', '', 0, 1, 1 FROM generate_series(1001, %1) g")
                             .arg(1000 + boxes)));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO e_dorvik.s_takhlie (id_s_t, code_s, price, date_t, code_st, bgn, id_noe_t, "
                                        "date_sabt) SELECT 100000 + g + k * 100000, g, g % 7, '1402/01/01', 1 + g % 2, 1, 1, "
                                        "'1402/01/01' FROM generate_series(1001, %1) g, generate_series(0, 1) k")
                             .arg(1000 + boxes)));
        QVERIFY(db->exec(QStringLiteral("ANALYZE e_dorvik.s_takhlie, e_dorvik.s_takhlie_box, e_dorvik.s_takhlie_sum")));
        const QList<std::pair<const char *, QString>> writes{
            {"insert", Emptying(900001, 1500, 700, "1403/01/01", 1)},
            {"turn issued", Emptying(900002, 1500, 0, "1403/01/01", 0)},
            {"amount change", QStringLiteral("UPDATE e_dorvik.s_takhlie SET price = price + 1 WHERE id_s_t = 101500")},
            {"collector change", QStringLiteral("UPDATE e_dorvik.s_takhlie SET code_st = 2 WHERE id_s_t = 101500")},
            {"moved to another box", QStringLiteral("UPDATE e_dorvik.s_takhlie SET code_s = 1600 WHERE id_s_t = 101500")},
            {"delete", QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE id_s_t = 101500")},
            {"a box's last deleted", QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE code_s = 1700")},
        };
        // the rows the connection's scans of whole tables have read, which
        // the server counts at once (its statistics only later)
        const QString read = QStringLiteral("SELECT string_agg(relname || ' ' || seq_tup_read, ', ' ORDER BY relname) "
                                            "FROM pg_stat_xact_user_tables WHERE schemaname = 'e_dorvik' AND relname IN "
                                            "('s_takhlie', 's_takhlie_box', 's_takhlie_sum')");
        QStringList scanned;
        QSqlQuery q(db->admin());
        for (const auto &[what, write] : writes) {
            QVERIFY2(q.exec(QStringLiteral("BEGIN")) && q.exec(read) && q.next(), qPrintable(q.lastError().text()));
            const QString before = q.value(0).toString();
            QVERIFY2(q.exec(write) && q.exec(read) && q.next(), qPrintable(q.lastError().text()));
            if (q.value(0).toString() != before)
                scanned << QLatin1String(what) + QStringLiteral(": ") + before + QStringLiteral(" -> ") + q.value(0).toString();
            QVERIFY2(q.exec(QStringLiteral("ROLLBACK")), qPrintable(q.lastError().text()));
        }
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE code_s > 1000")));
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_dorvik WHERE code_s > 1000")));
        QVERIFY2(scanned.isEmpty(), qPrintable(scanned.join(QStringLiteral("; "))));
        QCOMPARE(drift(), QStringList());
    }

    // The archive of a voucher and other changes of columns the figures do
    // not read leave the table's rows as they were (not even locked).
    void otherChangesLeaveTheRows()
    {
        const QString before = versions();
        const QString sums = versions("s_takhlie_sum");
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_takhlie SET bgn = 3 WHERE bgn = 1")));
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_takhlie SET ghabz = 7, matn = 'x'")));
        QCOMPARE(versions(), before);
        QCOMPARE(versions("s_takhlie_sum"), sums);
        // an operation type changed: the sums move, the figures stay (their
        // rows are only locked, as the sums' writers take their turns)
        const QString xmins = QStringLiteral("SELECT string_agg(code_s || '@' || xmin, ',' ORDER BY code_s) "
                                             "FROM e_dorvik.s_takhlie_box");
        const QString written = scalar(xmins).toString();
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_takhlie SET id_noe_t = 3")));
        QCOMPARE(scalar(xmins).toString(), written);
        QCOMPARE(drift(), QStringList());
    }

    // Two workstations write the same box at once: the second waits for the
    // first's commit and works out the figures from both writes.
    void twoWorkstationsWriteOneBox_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("a box without emptyings, two emptyings")
            << Emptying(41, 4, 10, "1403/01/01", 1) << Emptying(42, 4, 20, "1402/01/01", 1);
        QTest::newRow("a box with emptyings, two emptyings")
            << Emptying(43, 1, 10, "1403/02/01", 1) << Emptying(44, 1, 5000, "1403/01/15", 1);
        QTest::newRow("the box's last deleted, one saved")
            << QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE code_s = 2") << Emptying(45, 2, 70, "1400/01/01", 1);
        QTest::newRow("a turn collected, another issued")
            << QStringLiteral("UPDATE e_dorvik.s_takhlie SET bgn = 1, price = 900 WHERE id_s_t = 22")
            << Emptying(46, 2, 0, "1403/03/01", 0);
        QTest::newRow("an emptying's type changed, another saved")
            << QStringLiteral("UPDATE e_dorvik.s_takhlie SET id_noe_t = 2 WHERE id_s_t = 13") << Emptying(48, 1, 6000, "1401/01/01", 1);
        QTest::newRow("an emptying's collector changed, the same one's amount")
            << QStringLiteral("UPDATE e_dorvik.s_takhlie SET code_st = 2 WHERE id_s_t = 21")
            << QStringLiteral("UPDATE e_dorvik.s_takhlie SET price = 10 WHERE id_s_t = 21");
        QTest::newRow("an emptying edited, another deleted")
            << QStringLiteral("UPDATE e_dorvik.s_takhlie SET date_t = '1403/05/01', price = 1 WHERE id_s_t = 11")
            << QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE id_s_t = 13");
    }
    void twoWorkstationsWriteOneBox()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        // the first holds its rows until the second waits for them (or has ended)
        QString failure;
        const Other_Station other = Commit_When_Waiting(*db, {Session_Of(Con_H)}, {first}, [&] {
            QSqlQuery q(Con_H.db());
            if (!q.exec(second))
                failure = q.lastError().text();
        });
        QVERIFY2(other.failure.isEmpty(), qPrintable(other.failure));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(drift(), QStringList());
    }

    // An update that changes one box's figures and another box's sums
    // alone locks both boxes' rows in one pass in key order: while box 1's
    // row is held elsewhere, the statement (box 2's figures, box 1's sums)
    // waits for it without holding box 2's, so that the other workstation,
    // reaching then for box 2's row, takes it, and the two wait for each
    // other rather than deadlock.
    void oneStatementLocksItsBoxesInKeyOrder()
    {
        QString failure;
        const int took = Deadlocks_When_Waiting(
            *db, Con_H, QStringLiteral("SELECT 1 FROM e_dorvik.s_takhlie_box WHERE code_s = 1 FOR UPDATE"),
            QStringLiteral("SELECT 1 FROM e_dorvik.s_takhlie_box WHERE code_s = 2 FOR UPDATE"), 1, [&] {
                QSqlQuery q(Con_H.db());
                if (!q.exec(QStringLiteral("UPDATE e_dorvik.s_takhlie SET price = CASE WHEN id_s_t = 21 THEN price + 1 ELSE price END, "
                                           "code_st = CASE WHEN id_s_t = 11 THEN 2 ELSE code_st END WHERE id_s_t IN (11, 21)")))
                    failure = q.lastError().text();
            });
        QCOMPARE(took, 1);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(drift(), QStringList());
    }

    // The fills work the tables out again from the emptyings alone (as a
    // restore or the upgrade leaves them): the figures' fill, and the one
    // pass that fills both. Box 3's last emptying shares its date with one
    // whose key has fewer digits, and box 1 has groups of several types and
    // collectors.
    void fillsWorkOutTheTables_data()
    {
        QTest::addColumn<QString>("fill");
        QTest::newRow("figures") << QStringLiteral("SELECT e_dorvik.s_takhlie_box_fill()");
        QTest::newRow("sums") << QStringLiteral("SELECT e_dorvik.s_takhlie_sum_fill()");
        QTest::newRow("both in one pass") << QStringLiteral("SELECT e_dorvik.s_takhlie_fill()");
    }
    void fillsWorkOutTheTables()
    {
        QFETCH(QString, fill);
        QVERIFY(db->exec(Emptying(9, 3, 90, "1402/07/01", 1)));
        QVERIFY(db->exec(Emptying(100, 3, 100, "1402/07/01", 1)));
        QVERIFY(db->exec(Emptying(8, 3, 500, "1402/02/01", 1)));
        QVERIFY(db->exec(Emptying(7, 3, 0, "1402/08/01", 0)));
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_takhlie SET code_st = 2, id_noe_t = 3 WHERE id_s_t IN (11, 9)")));
        const QStringList figures = kept();
        QCOMPARE(figures.value(2), QStringLiteral("3:1402/08/01:1402/07/01:500:0:1"));
        // the rows gone behind the triggers' back
        QVERIFY(db->exec(QStringLiteral("ALTER TABLE e_dorvik.s_takhlie DISABLE TRIGGER USER; "
                                        "DELETE FROM e_dorvik.s_takhlie WHERE id_s_t = 7; "
                                        "UPDATE e_dorvik.s_takhlie SET price = price + 1 WHERE id_s_t = 13; "
                                        "ALTER TABLE e_dorvik.s_takhlie ENABLE TRIGGER USER")));
        QVERIFY(!drift().isEmpty());
        QVERIFY(db->exec(fill));
        QStringList left = drift();
        // a fill of one table leaves the other as it was
        if (fill.contains(QLatin1String("box_fill")))
            left = left.filter(QRegularExpression(QStringLiteral("^(kept|full):")));
        else if (fill.contains(QLatin1String("sum_fill")))
            left = left.filter(QRegularExpression(QStringLiteral("^sums")));
        QCOMPARE(left, QStringList());
        if (!fill.contains(QLatin1String("sum_fill")))
            QCOMPARE(kept().value(2), QStringLiteral("3:1402/07/01:1402/07/01:500:100:0"));
        QVERIFY(db->exec(QStringLiteral("SELECT e_dorvik.s_takhlie_fill()")));
        QCOMPARE(drift(), QStringList());
    }

    // The upgrade makes the table and fills it once: again on a database
    // that has it, it leaves its rows; on one without it, it makes and
    // fills it (and the triggers left behind are made again with it).
    void upgradeMakesAndFillsOnce()
    {
        const QString before = versions();
        QVERIFY(Mdl_Update_Version());
        QCOMPARE(versions(), before);

        QVERIFY(db->exec(QStringLiteral("DROP TABLE e_dorvik.s_takhlie_box")));
        QVERIFY(Mdl_Update_Version());
        QCOMPARE(errorWindows, 0);
        QCOMPARE(kept(), (QStringList{QStringLiteral("1:1402/03/01:1402/03/01:3000:2000:0"),
                                      QStringLiteral("2:1402/05/01:1401/01/01:500:0:1")}));
        QVERIFY(db->exec(Emptying(47, 5, 60, "1403/01/01", 1)));
        QCOMPARE(drift(), QStringList());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie_box")).toInt(), 3);

        // the same for the financial sums
        const QString sums = versions("s_takhlie_sum");
        QVERIFY(Mdl_Update_Version());
        QCOMPARE(versions("s_takhlie_sum"), sums);
        QVERIFY(db->exec(QStringLiteral("DROP TABLE e_dorvik.s_takhlie_sum")));
        QVERIFY(Mdl_Update_Version());
        QCOMPARE(errorWindows, 0);
        QCOMPARE(column(Box_Figures_Drift_Sql()), QStringList());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie_sum")).toInt(), 4);
        QVERIFY(db->exec(QStringLiteral("DELETE FROM e_dorvik.s_takhlie WHERE code_s = 5")));
        QCOMPARE(drift(), QStringList());

        // a database whose figures a trigger per updated row kept gets the
        // statement's pass in its place
        QVERIFY(db->exec(QStringLiteral("DROP TRIGGER s_takhlie_row_changed ON e_dorvik.s_takhlie;"
                                        "DROP TRIGGER s_takhlie_changes ON e_dorvik.s_takhlie;"
                                        "CREATE TRIGGER s_takhlie_box_update AFTER UPDATE ON e_dorvik.s_takhlie FOR EACH ROW "
                                        "EXECUTE FUNCTION e_dorvik.s_takhlie_box_emptied()")));
        QVERIFY(Mdl_Update_Version());
        QCOMPARE(column(QStringLiteral("SELECT tgname FROM pg_trigger WHERE tgrelid = 'e_dorvik.s_takhlie'::regclass "
                                       "AND tgname IN ('s_takhlie_box_update', 's_takhlie_row_changed', 's_takhlie_changes') "
                                       "ORDER BY 1")),
                 (QStringList{QStringLiteral("s_takhlie_changes"), QStringLiteral("s_takhlie_row_changed")}));
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_takhlie SET price = price + 5")));
        QCOMPARE(drift(), QStringList());
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM e_dorvik.s_takhlie_box")).toInt(), 2);

        // an update's notes as a database made before they held the rows'
        // values keeps them: the table takes the values' columns
        QVERIFY(db->exec(QStringLiteral("DROP TABLE e_dorvik.s_takhlie_due; CREATE UNLOGGED TABLE e_dorvik.s_takhlie_due "
                                        "(tx bigint NOT NULL, code_s integer NOT NULL, box boolean NOT NULL, "
                                        "sums boolean NOT NULL)")));
        QVERIFY(Mdl_Update_Version());
        QCOMPARE(errorWindows, 0);
        QVERIFY(db->exec(QStringLiteral("UPDATE e_dorvik.s_takhlie SET price = price - 5, code_st = 2 WHERE id_s_t IN (13, 22)")));
        QCOMPARE(drift(), QStringList());

        // rows an earlier program's triggers left wrong (a group counted
        // twice) are worked out again once: a later start leaves the rows
        // as it finds them
        const QString doubled = QStringLiteral("UPDATE e_dorvik.s_takhlie_sum SET s_price = s_price * 2, c_price = c_price * 2 "
                                               "WHERE code_s = 1");
        QVERIFY(db->exec(doubled));
        QVERIFY(db->exec(QStringLiteral("COMMENT ON TABLE e_dorvik.s_takhlie_box IS NULL")));
        QVERIFY(Mdl_Update_Version());
        QCOMPARE(errorWindows, 0);
        QCOMPARE(drift(), QStringList());
        QVERIFY(db->exec(doubled));
        QVERIFY(Mdl_Update_Version());
        QVERIFY(!drift().isEmpty());
        QVERIFY(db->exec(QStringLiteral("SELECT e_dorvik.s_takhlie_fill()")));
    }
};

QTEST_MAIN(TestBoxFigures)
#include "tst_boxfigures.moc"
