#!/usr/bin/env bash
# Fills an edition database with a realistic large data set for benchmarks:
# routes, box and place types, streets, groups, collectors, boxes (5% of
# them archived under moved codes), emptyings over ten Persian years
# (1393-1402) with ~5% pending turns and older ones posted to accounting,
# and coin vouchers. The same arguments always give the same rows.
#
#   scripts/gen-edition.sh [--boxes N] [--emptyings N] [--schema NAME] [--shape even|skewed]
#
# The shape "even" (the default) spreads boxes over the routes and the
# emptyings evenly over boxes, collectors and dates. "skewed" is the other
# kind of charity: half the boxes on six of the sixty routes, nine tenths of
# the emptyings by ten collectors, two fifths of them on one box in five
# hundred (10,000 each at full size), more than half the boxes never
# emptied, more emptyings in recent years with a long tail of amounts, and
# a pending turn on fewer than one box in fifty.
#
# The server and database come from the libpq environment (PGHOST, PGPORT,
# PGUSER, PGPASSWORD, PGDATABASE). The schema must exist at the program's
# newest state (the program creates and upgrades it at its first start) and
# hold no boxes yet. Defaults: 100000 boxes, 5000000 emptyings, e_dorvik.
set -euo pipefail
BOXES=100000
EMPTYINGS=5000000
SCHEMA=e_dorvik
SHAPE=even
while [ $# -gt 0 ]; do
  case "$1" in
    --boxes) BOXES=$2; shift 2;;
    --emptyings) EMPTYINGS=$2; shift 2;;
    --schema) SCHEMA=$2; shift 2;;
    --shape) SHAPE=$2; shift 2;;
    *) echo "unknown option $1" >&2; exit 2;;
  esac
done
case "$BOXES$EMPTYINGS" in *[!0-9]*) echo "counts are whole numbers" >&2; exit 2;; esac
[[ "$SCHEMA" =~ ^[a-z_][a-z0-9_]*$ ]] || { echo "bad schema name" >&2; exit 2; }

# What the shapes differ in: a box's route, and each emptying's box (the
# generator's box number b.i), day (0..3599 over ten years), state,
# collector and amount, from its number g.
case "$SHAPE" in
  even)
    ROUTE='1 + (b.i::bigint * 31) % 60'
    EMPTYINGS_SQL="SELECT g,
               (g::bigint * 3600 / (:emptyings + 1))::int AS k,
               CASE WHEN g > :emptyings * 0.95 AND g % 4 <> 0 THEN 0
                    WHEN g < :emptyings / 3 THEN 3 ELSE 1 END AS state,
               1 + (g::bigint * 104729) % :boxes AS box,
               1 + (g::bigint * 13) % 150 AS collector,
               1000 * (5 + (g::bigint * 7919) % 500) AS price
          FROM generate_series(1, :emptyings) g"
    ;;
  skewed)
    # routes 1..6 hold half the boxes
    ROUTE='CASE WHEN b.i % 2 = 0 THEN 1 + (b.i / 2) % 6 ELSE 7 + (b.i::bigint * 31) % 54 END'
    # Boxes whose number ends in 0, 1 or 2 are never emptied; the others
    # are numbered 0..n-1 in order (n = seven tenths of the boxes). Two
    # emptyings in five go to every 140th of them (the multiplier reaches
    # two in five of those), the rest to three in five of all of them.
    EMPTYINGS_SQL="SELECT g, k, state, 10 * (j / 7) + 3 + j % 7 AS box, collector, price
          FROM (SELECT g,
                       least(3599, floor(3600 * sqrt(g::float8 / (:emptyings + 1))))::int AS k,
                       CASE WHEN g > :emptyings - greatest(1, :boxes / 50) THEN 0
                            WHEN g < :emptyings / 2 THEN 3 ELSE 1 END AS state,
                       CASE WHEN g % 5 < 2 THEN ((g::bigint * 7919) % greatest(1, :boxes * 7 / 10 / 140)) * 140
                            ELSE (g::bigint * 104729) % greatest(1, :boxes * 7 / 10) END AS j,
                       CASE WHEN g % 10 < 9 THEN 1 + g % 10 ELSE 11 + (g::bigint * 13) % 140 END AS collector,
                       1000 * (1 + power((g::bigint * 7919) % 1000, 2)::bigint / 400) AS price
                  FROM generate_series(1, :emptyings) g) x
         WHERE 10 * (j / 7) + 3 + j % 7 <= :boxes"
    ;;
  *) echo "unknown shape $SHAPE" >&2; exit 2;;
esac

psql -v ON_ERROR_STOP=1 -qAt -v boxes="$BOXES" -v emptyings="$EMPTYINGS" <<SQL
SET search_path TO $SCHEMA, public;
BEGIN;
-- code tables
INSERT INTO S_Mantaghe SELECT g, 'مسير ' || g FROM generate_series(1, 60) g;
INSERT INTO S_Noe VALUES (1, 'فلزي كوچك'), (2, 'فلزي بزرگ'), (3, 'چوبي'), (4, 'پلاستيكي'), (5, 'رومیزی') ON CONFLICT (ID_S_N) DO UPDATE SET Name_S_N = EXCLUDED.Name_S_N;
INSERT INTO S_Noe_M VALUES (1, 'منزل'), (2, 'مغازه'), (3, 'اداره'), (4, 'مسجد') ON CONFLICT (ID_S_NM) DO UPDATE SET Name_S_NM = EXCLUDED.Name_S_NM;
INSERT INTO S_X1 VALUES (1, 'عادي'), (2, 'ويژه'), (3, 'موقت');
INSERT INTO AD_Mantaghe SELECT g, 'منطقه ' || g FROM generate_series(1, 20) g;
INSERT INTO AD_Koche (ID_AK, Name_AK, ID_AM)
SELECT g, (ARRAY['كوچه','خيابان','بن بست','بلوار'])[1 + g % 4] || ' ' || g, 1 + g % 20 FROM generate_series(1, 2000) g;
INSERT INTO G_Groh (ID_G_Groh, Code_GB, Name_G, Code_GC)
SELECT g, 1, 'گروه ' || g, '1' || lpad(g::text, 2, '0') FROM generate_series(2, 11) g;
INSERT INTO S_Tahsildar (Code_ST, Name_ST, Tel, Mobile, BGN)
SELECT g, (ARRAY['علي','حسن','رضا','مهدي','كريم','يوسف'])[1 + g % 6] || ' ' ||
          (ARRAY['احمدي','كريمي','رضايي','محمدي','حسيني','يزداني','كاظمي'])[1 + g % 7] || ' ' || g,
       '021' || (5000000 + g), '0935' || lpad((g * 7919 % 10000000)::text, 7, '0'), CASE WHEN g % 25 = 0 THEN 2 ELSE 1 END
  FROM generate_series(1, 150) g;

-- boxes: every twentieth is archived (theft, withdrawal or lost) under a moved code
CREATE TEMP TABLE gen_box AS
SELECT i, CASE WHEN i % 20 = 0 THEN 1100000000 + i ELSE i END AS code,
       CASE WHEN i % 20 = 0 THEN 2 + (i / 20) % 3 ELSE 1 END AS state
  FROM generate_series(1, :boxes) i;
INSERT INTO S_Dorvik (Code_S, ID_S_M, ID_S_N, Modat, Date_S, Date_T, Name_S, Fame_S, ID_S_NM, Tel, Mobile, Matn,
                      ID_AKx, P_ADD, Pelak, BGN, ID_G_Groh, ID_S_X1, S_SM1, Code_SS, ID_K_Jazb, Father, Shift, Email)
SELECT b.code, $ROUTE, 1 + b.i % 5, (ARRAY[1, 2, 3, 3, 6, 12, 13])[1 + (b.i * 13) % 7],
       (1393 + b.i % 10)::text || '/' || lpad((1 + b.i % 12)::text, 2, '0') || '/' || lpad((1 + b.i % 28)::text, 2, '0'),
       '1402/12/01',
       (ARRAY['علي','محمد','فاطمه','زهرا','حسين','مريم','رضا','سكينه','كاظم','ياسر','مهدي','نرگس','يحيي','كوثر','اكبر'])[1 + (b.i::bigint * 7919) % 15],
       (ARRAY['احمدي','كريمي','رضايي','محمدي','حسيني','موسوي','جعفري','يزداني','كاظمي','صادقي','رحيمي','نيكنام',
              'كرماني','يگانه','سليمي','نوري','عباسي','تهراني','كيايي','باقري'])[1 + (b.i::bigint * 104729) % 20]
         || CASE WHEN b.i % 3 = 0 THEN ' ' || (b.i % 997)::text ELSE '' END,
       1 + b.i % 4, '021' || (3000000 + b.i), '091' || lpad(((b.i::bigint * 7919) % 100000000)::text, 8, '0'),
       CASE WHEN b.i % 7 = 0 THEN 'درب شمالي' ELSE '' END,
       1 + (b.i::bigint * 17) % 2000, 'پلاك ' || (1 + b.i % 300), (1 + b.i % 120)::text, b.state, 1 + b.i % 11,
       1 + b.i % 3, '', b.i + 500000, 1, '', 0, ''
  FROM gen_box b;

-- the skill and trade every box register row carries (the upgrade gives the boxes before it 1)
UPDATE S_Dorvik SET ID_S_Senf = 1, ID_S_Maharat = 1;

-- emptyings in date order over ten years: the latest are pending turns,
-- the older ones posted to accounting
INSERT INTO S_Takhlie (Code_S, Price, Date_T, Date_Sabt, Code_ST, Ghabz, BGN, ID_Noe_T, Code_SS, STMX1, Matn)
SELECT b.code,
       CASE WHEN e.state = 0 THEN 0 ELSE e.price END,
       e.d, e.d, e.collector, 100000 + e.g, e.state,
       CASE WHEN e.g % 50 = 0 THEN 2 + e.g % 4 ELSE 1 END, 0, '', ''
  FROM (SELECT r.*,
               (1393 + k / 360)::text || '/' || lpad((1 + (k % 360) / 30)::text, 2, '0') || '/' || lpad((1 + k % 30)::text, 2, '0') AS d
          FROM ($EMPTYINGS_SQL) r) e
  JOIN gen_box b ON b.i = e.box
 -- in the order they were made, as years of emptyings lie: each box's rows
 -- spread over the table, not side by side as a join by box would leave them
 ORDER BY e.g;

-- coin vouchers, entry and exit, with their lines
INSERT INTO SP_Sharh VALUES (1, 'سكه 1000'), (2, 'سكه 500'), (3, 'سكه 250'), (4, 'سكه 100')
  ON CONFLICT DO NOTHING;
INSERT INTO SP_Pol (Code_SP, Date_SP, Code_ST, Babat, ID_U, ID_SH, BGN, Noe_SP)
SELECT g, (1393 + g % 10)::text || '/' || lpad((1 + g % 12)::text, 2, '0') || '/15', 1 + g % 150,
       CASE WHEN g % 2 = 0 THEN 'ورود مسكوكات' ELSE 'خروج مسكوكات' END, 1, 100, CASE WHEN g % 40 = 0 THEN 2 ELSE 1 END, (g + 1) % 2
  FROM generate_series(1, 2000) g;
INSERT INTO SP_Pol_Dtl (Code_SP, Code_STH, Price, num)
SELECT 1 + g / 3, 1 + g % 4, (ARRAY[1000, 500, 250, 100])[1 + g % 4], 1 + g % 40 FROM generate_series(0, 5999) g;
COMMIT;
ANALYZE;
SQL
