// The upkeep of the derived tables (each box's figures, the sums) under the
// statements that write many emptyings at once, over generated editions
// (100,000 boxes, 5,000,000 emptyings by default, each box's emptyings
// spread over the table as years of emptyings lie; scripts/gen-edition.sh):
// issuing turns for N boxes (the turns window's statement), changing their
// operation type, amount and date, marking them emptied and deleting them,
// for N = 10,000 and 100,000 boxes (or as many as the data set has), the
// boxes spread over the codes or one run of codes. Each statement is timed
// with the upkeep, with the upkeep's triggers off (the floor), and against
// the same turns written one statement each (a sample of 1,000 turns,
// scaled to N). The boxes' pending turns are deleted first, untimed, so
// that each can take one. Every round is undone.
//
// Run under a throw-away server:
//   pg_virtualenv -t ./bench_upkeep [boxes emptyings [even|skewed|both [largest N]]]
#include "bench_common.h"
#include "boxes/turns.h"
#include "core/globals.h"
#include <QApplication>

namespace {

QString Array_Of(const QList<qlonglong> &keys)
{
    return QLatin1Char('{') + Turns_Joined(keys) + QLatin1Char('}');
}

QList<qlonglong> Numbers(const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(Con_H.db());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &v : binds)
        q.addBindValue(v);
    QList<qlonglong> out;
    if (!q.exec()) {
        std::printf("query failed: %s\n", qPrintable(q.lastError().text()));
        return out;
    }
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

// The turns window's issue for `boxes`: its own statement, of one date,
// collector and type.
QList<qlonglong> Issue(const QList<qlonglong> &boxes)
{
    const QString date = QStringLiteral("1402/06/20");
    return Numbers(Turns_Issue_Sql, {date, 7, 100, 100, 1, date, Array_Of(boxes)});
}

// The writes of the turns `turns` after their issue, in order, each
// given the turns' keys as an array.
const std::vector<std::pair<const char *, QString>> Turn_Writes{
    {"type change", QStringLiteral("Update S_Takhlie Set ID_Noe_T = 2 Where BGN = 0 AND ID_S_T = ANY(CAST(? AS bigint[]))")},
    {"amount change", QStringLiteral("Update S_Takhlie Set Price = Price + 1000 Where ID_S_T = ANY(CAST(? AS bigint[]))")},
    {"date change", QStringLiteral("Update S_Takhlie Set Date_T = '1402/06/25' Where ID_S_T = ANY(CAST(? AS bigint[]))")},
    {"marked emptied", QStringLiteral("Update S_Takhlie Set BGN = 1, Price = 25000 Where ID_S_T = ANY(CAST(? AS bigint[]))")},
    {"delete", QStringLiteral("Delete From S_Takhlie Where ID_S_T = ANY(CAST(? AS bigint[]))")},
};

// Each statement's time over `boxes`, in one transaction that is undone:
// the issue first, then Turn_Writes; `oneByOne` writes each turn alone.
std::vector<double> Times(const QList<qlonglong> &boxes, bool oneByOne, int *issued)
{
    std::vector<double> ms(1 + Turn_Writes.size(), 0.0);
    bare(QStringLiteral("BEGIN"));
    bare(QStringLiteral("Delete From S_Takhlie Where BGN = 0 AND Code_S = ANY(CAST(? AS bigint[]))"), {Array_Of(boxes)});
    QList<qlonglong> turns;
    if (oneByOne) {
        for (qlonglong b : boxes)
            ms[0] += timedMs([&] { turns << Issue({b}); });
        for (size_t i = 0; i < Turn_Writes.size(); ++i)
            for (qlonglong t : turns)
                ms[i + 1] += timedMs([&] { bare(Turn_Writes[i].second, {Array_Of({t})}); });
    } else {
        ms[0] = timedMs([&] { turns = Issue(boxes); });
        for (size_t i = 0; i < Turn_Writes.size(); ++i)
            ms[i + 1] = timedMs([&] { bare(Turn_Writes[i].second, {Array_Of(turns)}); });
    }
    bare(QStringLiteral("ROLLBACK"));
    *issued = int(turns.size());
    return ms;
}

int Largest = 100000;

int run(const QString &boxCount, const QString &emptyings, const QString &shape)
{
    Bench_Edition ed;
    if (!ed.Start(boxCount, emptyings, 6, shape))
        return 1;
    bare(QStringLiteral("ANALYZE S_Takhlie"));
    bare(QStringLiteral("ANALYZE S_Takhlie_Box"));
    bare(QStringLiteral("ANALYZE S_Takhlie_Sum"));
    // the boxes a turn can be issued for: the current ones
    const QList<qlonglong> free =
        Numbers(QStringLiteral("Select S.Code_S From S_Dorvik S Where S.Code_S > -1 AND S.BGN = 1 Order By S.Code_S"));
    std::printf("%lld current boxes\n", qlonglong(free.size()));
    for (const int n : {10000, 100000}) {
        if (n > Largest)
            break;
        for (const bool spread : {true, false}) {
            const int count = std::min<int>(n, int(free.size()));
            QList<qlonglong> boxes;
            const int step = std::max(1, int(free.size()) / count);
            for (int i = 0; boxes.size() < count; ++i)
                boxes << (spread ? free[(i * step) % free.size()] : free[(free.size() - count) / 2 + i]);
            std::sort(boxes.begin(), boxes.end());
            boxes.erase(std::unique(boxes.begin(), boxes.end()), boxes.end());
            QList<qlonglong> sample = boxes;
            constexpr int Sample = 1000;
            if (sample.size() > Sample) {
                QList<qlonglong> s;
                for (int i = 0; i < Sample; ++i)
                    s << sample[qsizetype(i) * sample.size() / Sample];
                sample = s;
            }
            int issued = 0, bareIssued = 0, oneIssued = 0;
            const std::vector<double> kept = Times(boxes, false, &issued);
            Bench_Derived_Triggers(false);
            const std::vector<double> plain = Times(boxes, false, &bareIssued);
            Bench_Derived_Triggers(true);
            const std::vector<double> one = Times(sample, true, &oneIssued);
            const double scale = oneIssued > 0 ? double(issued) / oneIssued : 0.0;
            std::printf("%d turns (%s), %d of them one by one:\n", issued, spread ? "boxes spread" : "boxes in one run",
                        oneIssued);
            std::printf("  %-16s %11s %11s %11s %9s %9s\n", "statement", "upkeep ms", "bare ms", "one-by-one", "vs bare",
                        "vs one");
            for (size_t i = 0; i < kept.size(); ++i) {
                const double each = one[i] * scale;
                std::printf("  %-16s %11.1f %11.1f %11.1f %8.2fx %8.2fx\n", i == 0 ? "issue" : Turn_Writes[i - 1].first, kept[i],
                            plain[i], each, plain[i] > 0 ? kept[i] / plain[i] : 0.0, each > 0 ? kept[i] / each : 0.0);
            }
        }
    }
    return ed.errors == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    Largest = Bench_Arg(argc, argv, 4, "100000").toInt();
    return Bench_Main(argc, argv, run);
}
