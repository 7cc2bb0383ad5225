// Figures for grouping a large grid: fills a zGridGroup with 100,000 sample
// rows and times grouping and regrouping by two columns, with and without the
// view's layout and first paint. Prints figures; checks nothing.
//
//   bench_zgridgroup [rows] [repeats]
#include "controls/zgrid.h"
#include "demo/griddemo.h"
#include "controls/gridmodel.h"
#include "controls/gridgroupproxy.h"
#include "controls/zgridgroup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Timings in milliseconds of one measured step across its repeats.
struct Figures
{
    double median = 0, best = 0, worst = 0;
};

// Runs `prepare` untimed before each repeat and times only `work`, then sorts the times. The
// median is the element at size/2, so with an even count it is the upper middle value: times 3, 1,
// 4, 2 sort to 1, 2, 3, 4 and give median 3. main clamps repeats to at least 1, so the vector is
// never empty when indexed.
Figures measure(int repeats, const std::function<void()> &prepare, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        // Callers pass nullptr when each repeat should start from the state the previous one left.
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

void print(const char *what, const Figures &f)
{
    std::printf("%-58s median %8.1f ms   best %8.1f ms   worst %8.1f ms\n", what, f.median, f.best, f.worst);
    // Flushed so each figure appears as its step ends, even when stdout is piped to a file.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // Defaults to the offscreen platform so the run needs no display; a platform already set in
    // the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric argument reads as 0 through atoi and is raised to 1.
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int repeats = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    zGridGroup group;
    group.resize(1000, 700);
    group.show();
    zGrid *grid = group.Grid();
    // Column indices into the demo rows: two columns for ordinary grouping and two for the worst
    // case.
    const int city = 3, route = 4, holder = 2, code = 1;

    std::printf("zGridGroup: %d rows x 8 columns, %d repeats\n", rows, repeats);
    const QList<QStringList> data = Grid_Demo_Rows(rows, 7);
    // A second set built with another argument, loaded only in the final refill so that the refill
    // brings in rows other than those already shown.
    const QList<QStringList> data2 = Grid_Demo_Rows(rows, 11);
    Grid_Demo_Columns(grid);
    // The fill against its floor: the same rows copied (or moved) bare into
    // plain rows of texts, as the table holds them.
    std::vector<std::vector<QString>> plain;
    // The floor for the fill. Each row is sized to the grid's column count, so surplus texts are
    // dropped and missing ones stay empty.
    auto copyBare = [&] {
        plain.clear();
        plain.reserve(size_t(data.size()));
        for (const QStringList &texts : data) {
            std::vector<QString> r(size_t(grid->Cols()));
            for (int c = 0; c < int(r.size()) && c < texts.size(); ++c)
                r[size_t(c)] = texts[c];
            plain.push_back(std::move(r));
        }
    };
    // Compares medians only; best and worst are printed but not used in the ratio.
    auto ratio = [](const char *what, const Figures &f, const Figures &floor) {
        print(what, f);
        print("  floor: the same rows into plain rows", floor);
        std::printf("  ratio %.2f\n", f.median / floor.median);
    };
    ratio("fill (LoadRows), the caller keeps its rows", measure(repeats, nullptr, [&] { grid->LoadRows(data); }),
          measure(repeats, nullptr, copyBare));
    // rows built as the table holds them and handed over; the floor's as
    // plain rows of texts, moved into place
    GridRows built;
    // Rebuilt untimed before each repeat because the timed LoadRows takes `built` by move and
    // leaves it spent.
    auto build = [&] {
        built.Clear();
        for (const QStringList &texts : Grid_Demo_Rows(rows, 7))
            built.AppendRow(texts, int(texts.size()));
    };
    std::vector<std::vector<QString>> handed;
    // Likewise refills `handed` before each repeat, since its floor moves the rows out of it.
    auto fresh = [&] {
        handed.clear();
        for (const QStringList &texts : Grid_Demo_Rows(rows, 7))
            handed.emplace_back(texts.begin(), texts.end());
    };
    ratio("fill (Table()->LoadRows), the rows handed over",
          measure(repeats, build, [&] { grid->Table()->LoadRows(std::move(built)); }),
          measure(repeats, fresh, [&] {
              plain.clear();
              plain.reserve(handed.size());
              for (auto &r : handed)
                  plain.push_back(std::move(r));
              handed.clear();
          }));
    // Frees the floor's copies and reloads from `data`, so the grouping steps below start from the
    // fill the caller keeps.
    plain.clear();
    grid->LoadRows(data);

    // doItemsLayout forces the view's layout, and grabbing the viewport paints it once, so steps
    // that call this include layout and first paint.
    auto layout = [&] {
        grid->doItemsLayout();
        (void)grid->viewport()->grab();
    };
    // Used as `prepare` for the warm cases: groups are cleared but the rows stay loaded between
    // repeats.
    auto ungroupAll = [&] {
        group.ClearGroups();
        layout();
    };

    // Cold: the first grouping after a fill (nothing of the column is known yet).
    print("first grouping after a fill: GroupCol(city), GroupCol(route)",
          measure(repeats,
                  [&] {
                      // Reloading after ungrouping is what makes this case cold.
                      ungroupAll();
                      grid->LoadRows(data);
                  },
                  [&] {
                      group.GroupCol(city);
                      group.GroupCol(route);
                  }));
    print("  the same, with the view's layout and first paint",
          measure(repeats,
                  [&] {
                      ungroupAll();
                      grid->LoadRows(data);
                  },
                  [&] {
                      group.GroupCol(city);
                      group.GroupCol(route);
                      layout();
                  }));
    print("GroupCol(city): one level",
          measure(repeats, ungroupAll, [&] { group.GroupCol(city); }));
    print("GroupCol(city) + GroupCol(route): two levels",
          measure(repeats, ungroupAll, [&] {
              group.GroupCol(city);
              group.GroupCol(route);
          }));
    print("  the same, with the view's layout and first paint",
          measure(repeats, ungroupAll, [&] {
              group.GroupCol(city);
              group.GroupCol(route);
              layout();
          }));

    // Regrouping an already grouped grid by its two chips, as a click on a
    // chip does (sort order flipped, then a full regroup).
    ungroupAll();
    group.GroupCol(city);
    group.GroupCol(route);
    layout();
    // Has no `prepare`, so each repeat flips the flag back and the state alternates between
    // repeats.
    print("regroup by 2 columns (HeadersInNodeRows switched)",
          measure(repeats, nullptr, [&] { group.SetHeadersInNodeRows(!group.HeadersInNodeRows()); }));
    print("  the same, with the view's layout and first paint",
          measure(repeats, nullptr, [&] {
              group.SetHeadersInNodeRows(!group.HeadersInNodeRows());
              layout();
          }));
    print("regroup by 2 columns, sort order of level 1 flipped",
          measure(repeats, nullptr, [&] {
              // Switches the city column between sort values 1 and 2; any other value becomes 1.
              // Update is called before the regroup so the new order takes effect.
              grid->SetColSort(city, grid->ColSort(city) == 1 ? 2 : 1);
              group.Update();
              group.SetHeadersInNodeRows(!group.HeadersInNodeRows());
              layout();
          }));
    // Sizes of the outline left by the last regroup, which give the timings above their scale.
    std::printf("  outline: %d level-1 nodes, %zu nodes in all, %zu data rows\n",
                group.Grid()->RootNode()->ChildCount(), grid->Outline()->AllNodes().size(),
                grid->Outline()->RowOrder().size());

    // Worst case: two columns of mostly distinct values (a node per row).
    ungroupAll();
    // Each row gives a node of its own here, so this case shows the cost per node.
    print("GroupCol(holder) + GroupCol(code): ~all distinct, cold, with layout",
          measure(repeats,
                  [&] {
                      ungroupAll();
                      grid->LoadRows(data);
                  },
                  [&] {
              group.GroupCol(holder);
              group.GroupCol(code);
              layout();
          }));
    std::printf("  outline: %zu nodes in all\n", grid->Outline()->AllNodes().size());

    ungroupAll();
    print("refill while grouped by 2 columns (LoadRows + regroup + layout)",
          measure(repeats,
                  [&] {
                      // The grid is grouped before each refill, so the timed load has to regroup
                      // the new rows.
                      group.ClearGroups();
                      group.GroupCol(city);
                      group.GroupCol(route);
                  },
                  [&] {
                      grid->LoadRows(data2);
                      // Lets any events posted by the load be handled before the layout, so that
                      // their cost falls inside the timing.
                      QCoreApplication::processEvents();
                      layout();
                  }));
    return 0;
}
