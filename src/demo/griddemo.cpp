/*
 * Builds a demonstration window for the grouping grid, filled with repeatable sample rows.
 * Grid_Demo_Columns lays out the header row, and Grid_Demo_Rows draws the row texts from a seeded
 * generator. Grid_Demo_Fill combines the two with redrawing switched off. Create_Grid_Demo wraps a
 * zGridGroup with two switches and two buttons wired to its slots, plus a read-only log. The log
 * records the group's signals as they arrive, each line stamped with the time.
 */
#include "demo/griddemo.h"
#include "controls/zgrid.h"
#include "controls/zgridgroup.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <random>

namespace {

// Sample texts for the holder, city, route and box-type columns; pick draws from them uniformly.
const char *const kFirst[] = {"علي", "محمد", "زهرا", "فاطمه", "حسين", "مريم", "رضا", "سارا", "مهدي", "ليلا"};
const char *const kLast[] = {"احمدي", "رضايي", "كريمي", "حسيني", "موسوي", "جعفري", "صادقي", "نوري"};
const char *const kCity[] = {"تهران", "مشهد", "اصفهان", "شيراز", "تبريز", "كرج", "قم", "يزد"};
const char *const kRoute[] = {"مسير 1", "مسير 2", "مسير 3", "مسير 4", "مسير 5", "مسير 6"};
const char *const kType[] = {"خانگي", "مغازه", "اداري", "مسجد"};

template <size_t N>
QString pick(const char *const (&list)[N], std::mt19937 &rng)
{
    // The distribution's upper bound is inclusive, so N - 1 makes every entry reachable and none
    // out of range; N comes from the array itself.
    return QString::fromUtf8(list[std::uniform_int_distribution<size_t>(0, N - 1)(rng)]);
}

void logLine(QPlainTextEdit *log, const QString &text)
{
    // Each entry gets an "HH:mm:ss" stamp followed by two spaces.
    log->appendPlainText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss  ")) + text);
}

} // namespace

void Grid_Demo_Columns(zGrid *grid)
{
    static const char *const headers[] = {"#", "كد", "نام دارنده", "شهر", "مسير", "نوع صندوق", "مبلغ", "تاريخ"};
    // The widths run parallel to the headers, eight of each; the loop below indexes both by the
    // headers' count, so the two lists must stay the same length.
    static const int widths[] = {40, 60, 140, 80, 80, 90, 90, 90};
    const int cols = int(std::size(headers));
    // Row 0 is the header row; the header texts are written into it below.
    grid->SetHeaderRow(0);
    grid->SetCols(cols);
    // Column 0, the row number, stays fixed.
    grid->SetFixedCols(1);
    for (int c = 0; c < cols; ++c) {
        grid->SetTextMatrix(0, c, QString::fromUtf8(headers[c]));
        grid->SetColWidth(c, widths[c]);
    }
    // Column 6 is the amount, right-aligned like a number.
    grid->SetColAlignment(6, Qt::AlignVCenter | Qt::AlignRight);
}

QList<QStringList> Grid_Demo_Rows(int rows, unsigned seed)
{
    // A given seed always yields the same sequence, and the draws below happen in a fixed order,
    // so the same seed gives the same rows.
    std::mt19937 rng(seed);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    QList<QStringList> data;
    data.reserve(rows);
    for (int r = 1; r <= rows; ++r) {
        // The amount is a multiple of 5000 from 5000 to 2,000,000: a draw of 37 gives 185000,
        // written by the English locale as "185,000".
        const int amount = std::uniform_int_distribution<int>(1, 400)(rng) * 5000;
        const int month = std::uniform_int_distribution<int>(1, 12)(rng);
        const int day = std::uniform_int_distribution<int>(1, 29)(rng);
        // Elements of a braced list are evaluated left to right, so the names, city, route and
        // type are always drawn in that order. The code is 1000 plus the row number, so row 1 gets
        // "1001". The date is zero-padded: month 3 and day 7 give "1402/03/07".
        data.append({QString::number(r), QString::number(1000 + r), pick(kFirst, rng) + QLatin1Char(' ') + pick(kLast, rng),
                     pick(kCity, rng), pick(kRoute, rng), pick(kType, rng), en.toString(amount),
                     QStringLiteral("1402/%1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'))});
    }
    return data;
}

void Grid_Demo_Fill(zGrid *grid, int rows, unsigned seed)
{
    // Redrawing is off while the columns and all the rows are replaced, then turned back on.
    grid->SetRedraw(false);
    Grid_Demo_Columns(grid);
    grid->LoadRows(Grid_Demo_Rows(rows, seed));
    grid->SetRedraw(true);
}

QWidget *Create_Grid_Demo()
{
    auto *window = new QWidget;
    window->setObjectName(QStringLiteral("frmGridDemo"));
    window->setLayoutDirection(Qt::RightToLeft);
    window->setWindowTitle(QStringLiteral("جدول با گروهبندي ستونها"));
    auto *layout = new QVBoxLayout(window);

    auto *help = new QLabel(QStringLiteral(
        "سرستون را به نوار بالا بكشيد تا رديفها گروهبندي شوند؛ روي گروه كليك كنيد تا ترتيب عوض شود؛ "
        "گروه را روي جدول رها كنيد تا گروهبندي برداشته شود؛ Esc كشيدن را لغو مي كند."));
    help->setWordWrap(true);
    layout->addWidget(help);

    // The grid itself is reached through Grid(); the group adds the grouping bar above it.
    auto *group = new zGridGroup(window);
    group->setObjectName(QStringLiteral("zGridGroup1"));
    group->setMinimumSize(640, 360);
    // The program's direction: the first column at the right.
    group->setLayoutDirection(Qt::RightToLeft);
    group->Grid()->setLayoutDirection(Qt::RightToLeft);
    // The first fill uses seed 1 with 300 rows.
    Grid_Demo_Fill(group->Grid(), 300, 1);
    layout->addWidget(group, 1);

    auto *row = new QHBoxLayout;
    auto *headers = new QCheckBox(QStringLiteral("سرستونها در رديف گروهها"), window);
    headers->setObjectName(QStringLiteral("chkHeaders"));
    auto *visible = new QCheckBox(QStringLiteral("ستونهاي گروه شده پيدا"), window);
    visible->setObjectName(QStringLiteral("chkColVisible"));
    auto *clear = new QPushButton(QStringLiteral("برداشتن گروهها"), window);
    clear->setObjectName(QStringLiteral("cmdClear"));
    auto *refill = new QPushButton(QStringLiteral("پر كردن دوباره"), window);
    refill->setObjectName(QStringLiteral("cmdRefill"));
    row->addWidget(headers);
    row->addWidget(visible);
    row->addStretch(1);
    row->addWidget(clear);
    row->addWidget(refill);
    layout->addLayout(row);

    auto *log = new QPlainTextEdit(window);
    log->setObjectName(QStringLiteral("txtLog"));
    log->setReadOnly(true);
    log->setMaximumHeight(110);
    layout->addWidget(log);

    QObject::connect(headers, &QCheckBox::toggled, group, &zGridGroup::SetHeadersInNodeRows);
    QObject::connect(visible, &QCheckBox::toggled, group, &zGridGroup::Setz_Col_Visible);
    QObject::connect(clear, &QPushButton::clicked, group, &zGridGroup::ClearGroups);
    // The seed is shared with the lambda, so each click raises it: the first refill uses seed 2,
    // the next seed 3.
    auto seed = std::make_shared<unsigned>(1);
    QObject::connect(refill, &QPushButton::clicked, group, [group, seed] {
        Grid_Demo_Fill(group->Grid(), 300, ++*seed);
    });
    // The bool pointer is ignored; only the column and its header text are logged.
    QObject::connect(group, &zGridGroup::BeforeUserGroup, log, [log, group](int col, bool *) {
        logLine(log, QStringLiteral("BeforeUserGroup(%1) %2").arg(col).arg(group->Grid()->TextMatrix(0, col)));
    });
    QObject::connect(group, &zGridGroup::UserGroupCol, log, [log](int col) {
        logLine(log, QStringLiteral("UserGroupCol(%1)").arg(col));
    });
    QObject::connect(group, &zGridGroup::UserUnGroupCol, log, [log](int col) {
        logLine(log, QStringLiteral("UserUnGroupCol(%1)").arg(col));
    });
    // Lists the grouped columns by their header text, joined with " > ", or "-" when nothing is
    // grouped.
    QObject::connect(group, &zGridGroup::OnUpdate, log, [log, group] {
        QStringList cols;
        for (int c : group->GroupColumns())
            cols << group->Grid()->TextMatrix(0, c);
        logLine(log, QStringLiteral("OnUpdate: ") + (cols.isEmpty() ? QStringLiteral("-") : cols.join(QStringLiteral(" > "))));
    });
    window->resize(900, 640);
    return window;
}
