// The heap a benchmark holds: in use now, and its peak while some work
// runs (sampled every millisecond by a thread of its own).
#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QVector>
#include <vector>
#include <malloc.h>
#include <thread>

// Bytes of the heap in use (small blocks and mapped large ones).
inline size_t Bench_Heap_In_Use()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The heap's peak above `base` from its making to finish().
class Bench_Peak_Sampler
{
public:
    explicit Bench_Peak_Sampler(size_t base) : base_(base), peak_(base)
    {
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                const size_t now = Bench_Heap_In_Use();
                if (now > peak_.load())
                    peak_.store(now);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~Bench_Peak_Sampler()
    {
        if (thread_.joinable())
            finish();
    }
    size_t finish()
    {
        stop_.store(true);
        thread_.join();
        return std::max(peak_.load(), Bench_Heap_In_Use()) - base_;
    }

private:
    size_t base_;
    std::atomic<size_t> peak_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A fill's figures: its time (the median of the runs) and the heap it holds
// afterwards and at its peak, in MB.
struct Bench_Fill_Figure
{
    double ms = 0;
    double heldMb = 0, peakMb = 0;
};

// Runs `fill` `repeats` times, each after `drop` let the previous result
// go; the heap of the last run.
inline Bench_Fill_Figure Bench_Measure_Fill(int repeats, const std::function<void()> &fill,
                                            const std::function<void()> &drop)
{
    std::vector<double> ms;
    size_t held = 0, peak = 0;
    for (int i = 0; i < repeats; ++i) {
        drop();
        malloc_trim(0);
        const size_t base = Bench_Heap_In_Use();
        Bench_Peak_Sampler sampler(base);
        QElapsedTimer t;
        t.start();
        fill();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        peak = sampler.finish();
        held = Bench_Heap_In_Use() - base;
    }
    drop();
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], double(held) / 1048576.0, double(peak) / 1048576.0};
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
