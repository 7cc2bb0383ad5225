// Report formula figures: the time to read selection formulas of 20 KB and
// 200 KB (long And and Or runs, a long In list, long sums) and the growth
// from the one to the other. A reader that keeps pace with the text grows
// about tenfold.
#include "ui/report_formula.h"
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

// The processor time this thread has used, in ms: the figure holds on a
// busy machine, where the clock on the wall counts the waits for a core.
static double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

static double parseMs(const QString &formula, const Formula_Scope &scope, int rounds)
{
    std::vector<double> ms;
    for (int i = 0; i <= rounds; ++i) {
        Sql_Piece p;
        QString error;
        const double start = threadMs();
        const bool ok = Formula_Condition(formula, scope, p, &error);
        const double took = threadMs() - start;
        if (!ok) {
            std::fprintf(stderr, "refused: %s\n", qPrintable(error.left(200)));
            return -1;
        }
        if (i > 0) // the first run warms
            ms.push_back(took);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The formula of about `bytes` characters: `head`, then `step` repeated.
static QString sized(const QString &head, const QString &step, const QString &tail, int bytes)
{
    const int n = std::max(1, int((bytes - head.size() - tail.size()) / step.size()));
    return head + step.repeated(n) + tail;
}

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    Formula_Scope scope;
    scope.add(QStringLiteral("S_Dorvik"), {QStringLiteral("Code_S"), QStringLiteral("Name_S"), QStringLiteral("Mablagh")});
    struct Shape
    {
        const char *name;
        QString head, step, tail;
    };
    const Shape shapes[] = {
        {"And run", QStringLiteral("{S_Dorvik.Code_S} > 0"), QStringLiteral(" And {S_Dorvik.Code_S} <> 17"), {}},
        {"Or run", QStringLiteral("{S_Dorvik.Code_S} = 0"), QStringLiteral(" Or {S_Dorvik.Name_S} = 'صندوق'"), {}},
        {"In list", QStringLiteral("{S_Dorvik.Code_S} In [0"), QStringLiteral(", 123456"), QStringLiteral("]")},
        {"sum", QStringLiteral("{S_Dorvik.Mablagh} < 0"), QStringLiteral(" + {S_Dorvik.Code_S} * 2"), {}},
    };
    std::printf("report formula reading, processor time, medians of %d runs\n", rounds);
    std::printf("%-10s %10s %10s %8s\n", "shape", "20 KB ms", "200 KB ms", "growth");
    for (const Shape &s : shapes) {
        const double small = parseMs(sized(s.head, s.step, s.tail, 20 * 1024), scope, rounds);
        const double large = parseMs(sized(s.head, s.step, s.tail, 200 * 1024), scope, rounds);
        std::printf("%-10s %10.2f %10.2f %7.1fx\n", s.name, small, large, small > 0 ? large / small : 0.0);
    }
    std::printf("goal: about 10x from 20 KB to 200 KB (the text's own growth)\n");
    return 0;
}
