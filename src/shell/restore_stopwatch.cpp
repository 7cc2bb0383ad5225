// The stopwatch of the restore window.
#include "shell/backup.h"
#include <QElapsedTimer>
#include <QLocale>
#include <algorithm>
#include <cmath>

static qint64 counterNow()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.nsecsElapsed() + 1; // never 0: 0 marks a stopped watch
}

HiTimer::HiTimer()
{
    StartTimer(false);
}

void HiTimer::StartTimer(bool ResetTotalTime)
{
    start_ = counterNow();
    if (ResetTotalTime)
        total_ = 0;
}

double HiTimer::StopTimer()
{
    // Reading the elapsed time first stores stop_, so the total grows by exactly the span that is
    // returned.
    const double seconds = ElapsedTime();
    if (start_ != 0)
        total_ += stop_ - start_;
    start_ = 0;
    return seconds;
}

double HiTimer::ElapsedTime()
{
    if (start_ == 0)
        return 0;
    stop_ = counterNow();
    return double(stop_ - start_) / double(frequency_);
}

// While the watch runs, the total counts only up to the last ElapsedTime read (stop_), not up to
// now.
double HiTimer::TotalTime() const
{
    if (start_ != 0)
        return double(total_ + stop_ - start_) / double(frequency_);
    return double(total_) / double(frequency_);
}

QString HiTimer::FormatTime(const QString &msg, double &seconds, int decDigits)
{
    // A negative value asks for the running time, and that time is written back to the caller.
    if (seconds < 0)
        seconds = ElapsedTime();
    const double scale = std::pow(10.0, decDigits);
    const double rounded = std::nearbyint(seconds * scale) / scale;
    QString text = QLocale::system().toString(rounded, 'f', std::max(0, decDigits));
    const QChar point = QLocale::system().decimalPoint().isEmpty() ? QLatin1Char('.')
                                                                   : QLocale::system().decimalPoint().at(0);
    // Zeros are trimmed only after a decimal point, so "100" stays whole. With 4 digits, 1.25
    // gives "1.2500", which becomes "1.25", and "took ### s" becomes "took 1.25 s".
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    QString out = msg;
    out.replace(QStringLiteral("###"), text);
    return out;
}

double HiTimer::Precision() const
{
    return 1.0 / double(frequency_);
}
