// The memory a benchmark takes: its resident memory now, and its peak
// while some work runs (the kernel's high-water mark, set back before the
// work; nothing samples, so nothing slows the work down).
#pragma once
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <malloc.h>
#include <vector>

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when unknown.
inline size_t Bench_Status_Bytes(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return size_t(line.mid(key.size()).trimmed().split(' ').value(0).toULongLong()) * 1024;
    return 0;
}

// Resident memory now, in bytes.
inline size_t Bench_Resident() { return Bench_Status_Bytes("VmRSS"); }

// Sets the high-water mark of resident memory back to what is resident now.
inline bool Bench_Reset_Peak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// A fill's figures: its time (the median of the runs) and the memory it
// holds afterwards and at its peak, above what was resident before it, in MB.
struct Bench_Fill_Figure
{
    double ms = 0;
    double heldMb = 0, peakMb = 0;
};

// Runs `fill` `repeats` times, each after `drop` let the previous result
// go and the freed memory went back to the system; the memory of the last run.
inline Bench_Fill_Figure Bench_Measure_Fill(int repeats, const std::function<void()> &fill,
                                            const std::function<void()> &drop)
{
    std::vector<double> ms;
    double held = 0, peak = 0;
    for (int i = 0; i < repeats; ++i) {
        drop();
        malloc_trim(0);
        const size_t base = Bench_Resident();
        const bool peaked = Bench_Reset_Peak();
        QElapsedTimer t;
        t.start();
        fill();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        const size_t now = Bench_Resident();
        held = (double(now) - double(base)) / 1048576.0;
        peak = peaked ? (double(std::max(Bench_Status_Bytes("VmHWM"), now)) - double(base)) / 1048576.0 : -1;
    }
    drop();
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], held, peak};
}

// Plain rows of values: what a fill is measured against.
using Bench_Plain_Rows = std::vector<QVector<QVariant>>;

// The floor of a grid fill: the statement read bare on `db`, forward only,
// into plain rows of values.
inline void Bench_Read_Plain_Rows(const QSqlDatabase &db, const QString &sql, Bench_Plain_Rows &plain)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.exec(sql);
    const int n = q.record().count();
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int c = 0; c < n; ++c)
            row[c] = q.value(c);
        plain.push_back(std::move(row));
    }
}
