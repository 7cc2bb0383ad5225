// The derived tables' rows from the emptyings' COPY text, by the rules the
// triggers and the server's fill keep: a box's latest date leaves empty
// dates out, and its last emptying is the one of the latest date (an
// undated one only where the box has no dated emptying), the one with the
// highest key among equal dates; the largest amount and the latest
// collected date leave empty values out; the sums group by box, operation
// type and collector, an empty type or collector being a group of its own;
// an emptying without a box counts nowhere. The rows are taken as the
// server stores them: a value it would change on the way in (a date wider
// than the column, which the server cuts) leaves the work to the server.
#include "shell/derived_rows.h"
#include <charconv>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <vector>

const char *const Derived_Box_Columns = "Code_S, Date_Max, Date_Last, Price_Max, Last_Price, Pending";
const char *const Derived_Sum_Columns = "Code_S, ID_Noe_T, Code_ST, S_Price, C_Price, N_Price, X_Price, Date_Max";

namespace {

using Amount = __int128; // an amount in ten-thousandths, as numeric(19,4) holds it

// A whole number of COPY's text within [lo, hi].
bool readWhole(std::string_view s, qint64 lo, qint64 hi, qint64 *out)
{
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && *out >= lo && *out <= hi;
}

// An amount as the column writes it: a sign, at most 15 digits before the
// point and at most 4 after it.
bool readAmount(std::string_view s, Amount *out)
{
    size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (negative)
        ++i;
    Amount v = 0;
    int whole = 0, fraction = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        if (point ? ++fraction > 4 : ++whole > 15)
            return false;
        v = v * 10 + (c - '0');
    }
    if (whole + fraction == 0)
        return false;
    for (; fraction < 4; ++fraction)
        v *= 10;
    *out = negative ? -v : v;
    return true;
}

void writeAmount(QByteArray &to, Amount v)
{
    if (v < 0) {
        to += '-';
        v = -v;
    }
    char digits[48];
    int n = 0;
    Amount whole = v / 10000;
    do {
        digits[n++] = char('0' + int(whole % 10));
        whole /= 10;
    } while (whole > 0);
    while (n > 0)
        to += digits[--n];
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%04d", int(v % 10000));
    to += fraction;
}

struct Box
{
    bool seen = false;
    bool lastDateEmpty = false;
    std::string_view lastDate;
    qint64 lastKey = 0;
    bool lastPriced = false;
    Amount lastPrice = 0;
    bool collected = false;
    std::string_view dateLast;
    bool priced = false;
    Amount priceMax = 0;
    qint64 pending = 0;
};

struct Group_Key
{
    qint64 box, type, collector; // an empty type or collector: Empty
    bool operator==(const Group_Key &o) const = default;
};
constexpr qint64 Empty = qint64(1) << 40;
struct Group_Hash
{
    size_t operator()(const Group_Key &k) const
    {
        return std::hash<qint64>()(k.box * 1000003 ^ k.type * 7919 ^ k.collector);
    }
};

struct Group
{
    Amount sum = 0;
    qint64 count = 0;
    Amount least = 0, most = 0;
    bool dated = false;
    std::string_view dateMax;
};

void writeField(QByteArray &to, bool has, std::string_view text)
{
    if (has)
        to.append(text.data(), qsizetype(text.size()));
    else
        to += "\\N";
}

} // namespace

Derived_Rows Derived_From_Copy(QByteArrayView rows, const QStringList &columns)
{
    Derived_Rows out;
    enum { Key, Box_Code, Price, Date, Collector, State, Type, Used };
    const char *const names[Used] = {"id_s_t", "code_s", "price", "date_t", "code_st", "bgn", "id_noe_t"};
    int at[Used];
    for (int i = 0; i < Used; ++i) {
        at[i] = int(columns.indexOf(QLatin1String(names[i])));
        if (at[i] < 0)
            return out;
    }
    std::unordered_map<qint64, Box> boxes;
    std::unordered_map<Group_Key, Group, Group_Hash> groups;
    // the width of the emptyings' date column
    constexpr size_t Date_Width = 10;
    std::vector<std::string_view> fields;
    const std::string_view text(rows.data(), size_t(rows.size()));
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        fields.clear();
        for (size_t f = 0;;) {
            const size_t tab = line.find('\t', f);
            fields.push_back(line.substr(f, tab == std::string_view::npos ? std::string_view::npos : tab - f));
            if (tab == std::string_view::npos)
                break;
            f = tab + 1;
        }
        if (fields.size() != size_t(columns.size()))
            return out;
        std::string_view v[Used];
        bool empty[Used];
        for (int i = 0; i < Used; ++i) {
            v[i] = fields[size_t(at[i])];
            empty[i] = v[i] == "\\N";
            // a value in COPY's escapes is left to the server
            if (!empty[i] && v[i].find('\\') != std::string_view::npos)
                return out;
        }
        qint64 key = 0, box = 0, state = 0, type = Empty, collector = Empty;
        Amount price = 0;
        if (empty[Key] || !readWhole(v[Key], INT32_MIN, INT32_MAX, &key) || v[Date].size() > Date_Width)
            return out;
        if (empty[Box_Code])
            continue;
        if (!readWhole(v[Box_Code], INT32_MIN, INT32_MAX, &box)
            || (!empty[State] && !readWhole(v[State], INT16_MIN, INT16_MAX, &state))
            || (!empty[Type] && !readWhole(v[Type], INT16_MIN, INT16_MAX, &type))
            || (!empty[Collector] && !readWhole(v[Collector], INT32_MIN, INT32_MAX, &collector))
            || (!empty[Price] && !readAmount(v[Price], &price)))
            return out;
        const bool priced = !empty[Price], dated = !empty[Date];

        Box &b = boxes[box];
        bool later;
        if (!b.seen)
            later = true;
        else if (dated == b.lastDateEmpty) // a dated emptying comes after an undated one
            later = dated;
        else if (!dated || v[Date] == b.lastDate)
            later = key > b.lastKey;
        else
            later = v[Date] > b.lastDate;
        b.seen = true;
        if (later) {
            b.lastDateEmpty = !dated;
            b.lastDate = dated ? v[Date] : std::string_view();
            b.lastKey = key;
            b.lastPriced = priced;
            b.lastPrice = price;
        }
        if (!empty[State] && state > 0 && dated && (!b.collected || v[Date] > b.dateLast)) {
            b.collected = true;
            b.dateLast = v[Date];
        }
        if (priced && (!b.priced || price > b.priceMax)) {
            b.priced = true;
            b.priceMax = price;
        }
        if (!empty[State] && state == 0)
            ++b.pending;

        Group &g = groups[{box, type, collector}];
        if (priced) {
            g.least = g.count == 0 || price < g.least ? price : g.least;
            g.most = g.count == 0 || price > g.most ? price : g.most;
            g.sum += price;
            ++g.count;
        }
        if (dated && (!g.dated || v[Date] > g.dateMax)) {
            g.dated = true;
            g.dateMax = v[Date];
        }
    }

    for (const auto &[code, b] : boxes) {
        QByteArray &o = out.box;
        o += QByteArray::number(code);
        o += '\t';
        writeField(o, !b.lastDateEmpty, b.lastDate);
        o += '\t';
        writeField(o, b.collected, b.dateLast);
        o += '\t';
        if (b.priced)
            writeAmount(o, b.priceMax);
        else
            o += "\\N";
        o += '\t';
        if (b.lastPriced)
            writeAmount(o, b.lastPrice);
        else
            o += "\\N";
        o += '\t';
        o += QByteArray::number(b.pending);
        o += '\n';
    }
    for (const auto &[k, g] : groups) {
        QByteArray &o = out.sums;
        o += QByteArray::number(k.box);
        o += '\t';
        o += k.type == Empty ? QByteArray("\\N") : QByteArray::number(k.type);
        o += '\t';
        o += k.collector == Empty ? QByteArray("\\N") : QByteArray::number(k.collector);
        for (const Amount *a : {&g.sum, &g.least, &g.most}) {
            o += '\t';
            if (g.count > 0)
                writeAmount(o, *a);
            else
                o += "\\N";
            if (a == &g.sum) {
                o += '\t';
                o += QByteArray::number(g.count);
            }
        }
        o += '\t';
        writeField(o, g.dated, g.dateMax);
        o += '\n';
    }
    out.ok = true;
    return out;
}
