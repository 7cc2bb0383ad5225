/*
 * Keeps a grid's data rows compactly and serves them, along with the header row, column settings
 * and per-cell colours, as a Qt table model. GridRows builds each row in m_build through the
 * AddCell calls and then store(). store() copies the row as one run into blocks that are handed
 * out by bumping a pointer. A rewritten row leaves its old run behind as unused units, counted as
 * m_used minus m_live, and pack() copies the live runs out once those unused units grow too large.
 * GridTableModel maps grid row r to GridRows row r - 1, keeps the header texts in m_header, and
 * keys cell colours by row in the high 32 bits and column in the low 32. Each shape change is
 * wrapped in the matching begin/end calls, or followed by dataChanged, so that attached views stay
 * in step.
 */
#include "controls/gridmodel.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <utility>

// ---------------------------------------------------------------- GridRows

GridRows::Block::Block(size_t units, bool huge)
{
    // The byte size is rounded up to a 2 MB multiple, and 2 MB more is mapped so that an aligned
    // start lies inside the mapping.
    if (huge) {
        // mapped on a huge-page boundary and asked for huge pages: a large
        // page is written in a few hundred faults instead of a hundred thousand
        constexpr size_t Huge = size_t(2) << 20;
        // For example, 2^21 units are 4 MB, so bytes is 4 MB and 6 MB is mapped.
        const size_t bytes = (units * sizeof(char16_t) + Huge - 1) / Huge * Huge;
        void *raw = mmap(nullptr, bytes + Huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw != MAP_FAILED) {
            char *base = static_cast<char *>(raw);
            // The mapping's start is rounded up to the next 2 MB boundary, and the slack before it
            // and after aligned + bytes is unmapped. If base lies 0.5 MB past a boundary, 1.5 MB
            // is cut at the front and 0.5 MB at the back.
            char *aligned = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(base) + Huge - 1) / Huge * Huge);
            if (aligned > base)
                munmap(base, size_t(aligned - base));
            // The tail works out to Huge minus the front cut, so it is zero only when base was
            // already aligned.
            if (const size_t tail = size_t(base + bytes + Huge - (aligned + bytes)))
                munmap(aligned + bytes, tail);
            // madvise is a hint; its result is not checked, and the block works either way.
            madvise(aligned, bytes, MADV_HUGEPAGE);
            this->units = reinterpret_cast<char16_t *>(aligned);
            // A nonzero mapped tells the destructor to munmap this region instead of calling
            // delete[].
            mapped = bytes;
            return;
        }
    }
    // This path runs for small blocks, and when the mapping fails; mapped then stays 0.
    this->units = new char16_t[units];
}

// The source is left null with mapped 0, so its destructor frees nothing. Because move assignment
// is deleted, the vector of blocks relocates them only through this constructor, and the buffers
// themselves never move.
GridRows::Block::Block(Block &&other) noexcept
    : units(std::exchange(other.units, nullptr))
    , mapped(std::exchange(other.mapped, 0))
{
}

GridRows::Block::~Block()
{
    if (mapped)
        munmap(units, mapped);
    else
        delete[] units;
}

// A cell's length: one unit below 0x8000, else two (the high bit marks them).
int GridRows::readLength(const char16_t *&p)
{
    // Lengths up to 0x7fff take one unit. Longer ones split into a flagged high unit and a low
    // unit; for example, 0x12345 is stored as 0x8001 then 0x2345. Either way, p is left on the
    // cell's first character.
    const char16_t first = *p++;
    if (!(first & 0x8000))
        return first;
    return int((uint(first & 0x7fff) << 16) | uint(*p++));
}

void GridRows::addLength(qsizetype length)
{
    length = std::min<qsizetype>(length, 0x7fffffff);
    // 40000 (0x9C40) needs two units: 0x8000, then 0x9C40.
    if (length < 0x8000) {
        m_build.push_back(char16_t(length));
    } else {
        m_build.push_back(char16_t(0x8000 | (length >> 16)));
        m_build.push_back(char16_t(length & 0xffff));
    }
}

// The units of one run: its count, then every cell's length and characters.
size_t GridRows::runLength(const char16_t *run)
{
    // The walk reads each cell's length header and skips its characters, and the result includes
    // the count unit. For example, cells "ab" and "" give 2, 2, 'a', 'b', 0, which is 5 units.
    const char16_t *p = run + 1;
    for (int c = int(*run); c > 0; --c) {
        const int length = readLength(p);
        p += length;
    }
    return size_t(p - run);
}

GridRows &GridRows::operator=(GridRows &&other) noexcept
{
    // Only the block vector changes hands, and the blocks' buffers stay where they are, so the row
    // pointers taken over remain valid.
    if (this != &other) {
        m_rows = std::exchange(other.m_rows, {});
        m_blocks = std::exchange(other.m_blocks, {});
        m_free = std::exchange(other.m_free, nullptr);
        m_room = std::exchange(other.m_room, 0);
        m_used = std::exchange(other.m_used, 0);
        m_live = std::exchange(other.m_live, 0);
        m_build = std::exchange(other.m_build, {});
        m_cells = std::exchange(other.m_cells, 0);
    }
    return *this;
}

void GridRows::Clear()
{
    // Swapping with empty vectors gives their capacity back; dropping the blocks frees every run
    // at once.
    std::vector<char16_t *>().swap(m_rows);
    std::vector<Block>().swap(m_blocks);
    m_free = nullptr;
    m_room = m_used = m_live = 0;
    m_build.clear();
    m_cells = 0;
}

// The runs of dropped rows are taken out of m_live, so their units count as unused until the next
// pack. The added slots are null, which means empty rows.
void GridRows::Resize(int rows)
{
    const size_t n = size_t(std::max(rows, 0));
    for (size_t r = n; r < m_rows.size(); ++r)
        if (m_rows[r])
            m_live -= runLength(m_rows[r]);
    m_rows.resize(n, nullptr);
}

int GridRows::CellCount(int row) const
{
    // The row is not range-checked here; callers keep it in range. A null run reads as zero cells.
    const char16_t *p = m_rows[size_t(row)];
    return p ? int(*p) : 0;
}

QStringView GridRows::Cell(int row, int col) const
{
    const char16_t *p = m_rows[size_t(row)];
    // A column past the stored count reads as an empty view.
    if (!p || col < 0 || col >= int(*p))
        return QStringView();
    ++p;
    // Cells are found by a linear walk, so the cost grows with col.
    for (int c = 0;; ++c) {
        const int length = readLength(p);
        if (c == col)
            return QStringView(p, length);
        p += length;
    }
}

void GridRows::AddCell(QStringView text)
{
    // The first cell of a row reserves unit 0 for the cell count, which store() fills in.
    if (m_build.empty())
        m_build.push_back(0);
    addLength(text.size());
    m_build.insert(m_build.end(), text.utf16(), text.utf16() + text.size());
    ++m_cells;
}

void GridRows::AddCellLatin1(const char *text, int length)
{
    if (m_build.empty())
        m_build.push_back(0);
    addLength(length);
    // Each byte is widened to one unit, since Latin-1 bytes equal their code points.
    for (int i = 0; i < length; ++i)
        m_build.push_back(char16_t(uchar(text[i])));
    ++m_cells;
}

void GridRows::AddCellUtf8(const char *text, int length)
{
    if (m_build.empty())
        m_build.push_back(0);
    // the length goes before the characters: room for the longest it can be
    // (never more units than bytes), written once they are decoded
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The header size is chosen from the byte count, because decoded units never outnumber bytes.
    // A 40000-byte cell therefore gets two header units even if it decodes to fewer than 0x8000.
    const size_t at = m_build.size(), head = length < 0x8000 ? 1 : 2;
    // The buffer is sized for the worst case and cut back to the decoded units below. The
    // Stateless flag decodes each cell on its own.
    m_build.resize(at + head + size_t(decode.requiredSpace(length)));
    char16_t *const first = m_build.data() + at + head;
    const char16_t *const end = reinterpret_cast<const char16_t *>(
        decode.appendToBuffer(reinterpret_cast<QChar *>(first), QByteArrayView(text, length)));
    const size_t units = size_t(end - first);
    if (head == 1) {
        m_build[at] = char16_t(units);
    } else {
        // the two-unit form holds any length, also a short one
        m_build[at] = char16_t(0x8000 | (units >> 16));
        m_build[at + 1] = char16_t(units & 0xffff);
    }
    m_build.resize(at + head + units);
    ++m_cells;
}

char16_t *GridRows::allocate(size_t units)
{
    // blocks of 256K units (512 KB), or one of its own for a longer run;
    // past a few of them (a large page) blocks of 2M units in huge pages
    constexpr size_t Block_Units = size_t(1) << 18, Huge_Units = size_t(1) << 21;
    // When a run does not fit the room left, the rest of the current block is abandoned; it is not
    // counted in m_used.
    if (units > m_room) {
        // The first four blocks come from the heap, and every later one is mapped. A run longer
        // than the standard size gets a block of exactly its own length.
        const bool huge = m_blocks.size() >= 4;
        const size_t size = std::max(units, huge ? Huge_Units : Block_Units);
        m_blocks.emplace_back(size, huge);
        m_free = m_blocks.back().units;
        m_room = size;
    }
    char16_t *run = m_free;
    m_free += units;
    m_room -= units;
    // m_used only grows until pack() or Clear(); SetCell compares it with m_live.
    m_used += units;
    return run;
}

void GridRows::store(size_t row)
{
    // A row with no cells still gets its count unit, set to 0.
    if (m_build.empty())
        m_build.push_back(0);
    // The count is a single unit, so it saturates at 0xffff.
    m_build[0] = char16_t(std::min(m_cells, 0xffff));
    // The old run stays in its block as unused units.
    if (m_rows[row]) {
        m_live -= runLength(m_rows[row]);
        m_rows[row] = nullptr;
    }
    // a row of empty cells only holds nothing
    bool blank = true;
    // Every unit after the count is zero only when every cell's length is 0. Such a row is stored
    // as null and reads back with CellCount 0.
    for (size_t i = 1; i < m_build.size() && blank; ++i)
        blank = m_build[i] == 0;
    if (!blank) {
        // m_live counts the whole run, count unit included.
        char16_t *run = allocate(m_build.size());
        std::copy(m_build.begin(), m_build.end(), run);
        m_rows[row] = run;
        m_live += m_build.size();
    }
    m_build.clear();
    m_cells = 0;
}

void GridRows::EndRow()
{
    m_rows.push_back(nullptr);
    store(m_rows.size() - 1);
}

// Exactly cols cells are added: missing ones are empty and extra ones are ignored.
void GridRows::AppendRow(const QStringList &cells, int cols)
{
    for (int c = 0; c < cols; ++c)
        AddCell(c < cells.size() ? QStringView(cells[c]) : QStringView());
    EndRow();
}

// The whole row is rebuilt in m_build. The Cell views read here point into the old run, which
// stays in place until store() copies the new one; a new block never moves the old ones. row is
// not range-checked.
void GridRows::SetCell(int row, int col, QStringView text)
{
    if (col < 0)
        return;
    const int count = std::max(CellCount(row), col + 1);
    for (int c = 0; c < count; ++c)
        AddCell(c == col ? text : Cell(row, c));
    store(size_t(row));
    // Packing happens when unused units exceed both the live units and 2^18. For example, with
    // live 100000 and used 400000, 300000 > 262144, so the rows are packed.
    if (m_used - m_live > std::max<size_t>(m_live, size_t(1) << 18))
        pack();
}

// The rows' runs copied into new blocks, the unused ones left behind.
void GridRows::pack()
{
    // The runs are copied back to back into fresh blocks. Assigning the result frees the old
    // blocks, which ends every earlier Cell view.
    GridRows packed;
    packed.m_rows.reserve(m_rows.size());
    for (char16_t *run : m_rows) {
        char16_t *copy = nullptr;
        if (run) {
            const size_t units = runLength(run);
            copy = packed.allocate(units);
            std::copy(run, run + units, copy);
            packed.m_live += units;
        }
        packed.m_rows.push_back(copy);
    }
    *this = std::move(packed);
}

// Lowering run[0] hides the cut cells. Measuring the run before and after takes their units out of
// m_live.
void GridRows::Truncate(int cols)
{
    cols = std::max(cols, 0);
    for (char16_t *run : m_rows)
        if (run && int(run[0]) > cols) {
            // the cells cut off stay behind, unused
            m_live -= runLength(run);
            run[0] = char16_t(cols);
            m_live += runLength(run);
        }
}

// order maps each new index to its old column. For from 0, to 2 and 3 columns, column 0 moves to
// 2, 1 to 0 and 2 to 1, giving order [1, 2, 0].
void GridRows::MoveCell(int from, int to, int cols)
{
    std::vector<int> order(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c)
        order[size_t(Moved_Column_Index(c, from, to))] = c;
    GridRows moved;
    // Every row is rebuilt with exactly cols cells, so rows that come out all empty are stored as
    // null. Replacing *this frees the old blocks.
    moved.Reserve(Count());
    for (int r = 0; r < Count(); ++r) {
        for (int c = 0; c < cols; ++c)
            moved.AddCell(Cell(r, order[size_t(c)]));
        moved.EndRow();
    }
    *this = std::move(moved);
}

// ---------------------------------------------------------------- GridTableModel

GridTableModel::GridTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// Called after the rows have shrunk, so Rows() is already the new count. The key's high 32 bits
// hold the grid row.
void GridTableModel::dropRowStyles()
{
    for (auto it = m_styles.begin(); it != m_styles.end();) {
        if (int(it.key() >> 32) >= Rows())
            it = m_styles.erase(it);
        else
            ++it;
    }
}

void GridTableModel::SetRows(int rows)
{
    // Grid row 0 is the header, so model rows run from 0 to Rows() - 2. Going from 3 to 5 grid
    // rows inserts model rows 2 to 3.
    rows = std::max(rows, 1);
    const int old = Rows();
    if (rows == old)
        return;
    if (rows > old) {
        beginInsertRows(QModelIndex(), old - 1, rows - 2);
        m_data.Resize(rows - 1);
        endInsertRows();
    } else {
        // Going from 5 to 2 grid rows removes model rows 1 to 3.
        beginRemoveRows(QModelIndex(), rows - 1, old - 2);
        m_data.Resize(rows - 1);
        dropRowStyles();
        endRemoveRows();
    }
}

void GridTableModel::SetCols(int cols)
{
    cols = std::max(cols, 0);
    const int old = m_cols;
    if (cols == old)
        return;
    // The begin call must come before any member changes and the end call after all of them.
    if (cols > old)
        beginInsertColumns(QModelIndex(), old, cols - 1);
    else
        beginRemoveColumns(QModelIndex(), cols, old - 1);
    m_cols = cols;
    m_header.resize(size_t(cols));
    // Shrinking cuts rows in place; when columns are added nothing is stored, because missing
    // cells read as empty.
    m_data.Truncate(cols);
    m_columns.resize(size_t(cols));
    if (cols < old) {
        // The key's low 32 bits hold the column.
        for (auto it = m_styles.begin(); it != m_styles.end();) {
            if (int(it.key() & 0xffffffffu) >= cols)
                it = m_styles.erase(it);
            else
                ++it;
        }
    }
    if (cols > old)
        endInsertColumns();
    else
        endRemoveColumns();
}

void GridTableModel::SetFixedCols(int n)
{
    n = std::max(n, 0);
    if (n == m_fixedCols)
        return;
    m_fixedCols = n;
    // Only the background depends on the fixed columns, since data() gives them m_fixedBack.
    if (Rows() > 1 && m_cols > 0)
        Q_EMIT dataChanged(index(0, 0), index(Rows() - 2, m_cols - 1), {Qt::BackgroundRole});
}

QString GridTableModel::Text(int row, int col) const
{
    if (!inRange(row, col))
        return QString();
    return TextView(row, col).toString();
}

void GridTableModel::SetText(int row, int col, const QString &text)
{
    if (!inRange(row, col))
        return;
    // An unchanged text returns early and emits nothing.
    if (TextView(row, col) == text)
        return;
    // Header texts are announced as header data; a data row is announced at its model row, one
    // lower than its grid row.
    if (row == 0) {
        m_header[size_t(col)] = text;
        Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
    } else {
        m_data.SetCell(row - 1, col, text);
        Q_EMIT dataChanged(index(row - 1, col), index(row - 1, col), {Qt::DisplayRole, Qt::EditRole});
    }
}

int GridTableModel::AddRow(const QStringList &texts)
{
    // The row count before the append is the new row's grid index; its model index is one less.
    const int row = Rows();
    beginInsertRows(QModelIndex(), row - 1, row - 1);
    m_data.AppendRow(texts, m_cols);
    endInsertRows();
    return row;
}

void GridTableModel::LoadRows(const QList<QStringList> &rows)
{
    GridRows data;
    data.Reserve(int(rows.size()));
    // Each row gets exactly m_cols cells.
    for (const QStringList &texts : rows)
        data.AppendRow(texts, m_cols);
    LoadRows(std::move(data));
}

void GridTableModel::LoadRows(GridRows &&rows)
{
    // All data rows are swapped, so the model resets. Rows wider than m_cols are cut, and colours
    // of data rows are dropped while the header row's are kept.
    beginResetModel();
    m_data = std::move(rows);
    m_data.Truncate(m_cols);
    for (auto it = m_styles.begin(); it != m_styles.end();) {
        if (int(it.key() >> 32) >= 1)
            it = m_styles.erase(it);
        else
            ++it;
    }
    endResetModel();
}

void GridTableModel::SetCellBackColor(int row, int col, const QColor &c)
{
    if (!inRange(row, col))
        return;
    // An entry is created on demand and erased once both of its colours are invalid, so m_styles
    // holds only coloured cells. Row 0 is stored, but data() never shows it, so no signal is
    // emitted for it.
    auto it = m_styles.find(key(row, col));
    if (it == m_styles.end())
        it = m_styles.insert(key(row, col), CellStyle());
    it->back = c;
    if (!it->back.isValid() && !it->fore.isValid())
        m_styles.erase(it);
    if (row > 0)
        Q_EMIT dataChanged(index(row - 1, col), index(row - 1, col), {Qt::BackgroundRole});
}

void GridTableModel::SetCellForeColor(int row, int col, const QColor &c)
{
    if (!inRange(row, col))
        return;
    auto it = m_styles.find(key(row, col));
    if (it == m_styles.end())
        it = m_styles.insert(key(row, col), CellStyle());
    it->fore = c;
    if (!it->back.isValid() && !it->fore.isValid())
        m_styles.erase(it);
    if (row > 0)
        Q_EMIT dataChanged(index(row - 1, col), index(row - 1, col), {Qt::ForegroundRole});
}

// There is no range check; a missing key reads as an invalid colour.
QColor GridTableModel::CellBackColor(int row, int col) const
{
    auto it = m_styles.constFind(key(row, col));
    return it == m_styles.constEnd() ? QColor() : it->back;
}

QColor GridTableModel::CellForeColor(int row, int col) const
{
    auto it = m_styles.constFind(key(row, col));
    return it == m_styles.constEnd() ? QColor() : it->fore;
}

void GridTableModel::SetColWidth(int col, int width)
{
    if (col < 0 || col >= m_cols)
        return;
    width = std::max(width, 0);
    if (m_columns[size_t(col)].width == width)
        return;
    m_columns[size_t(col)].width = width;
    Q_EMIT ColumnChanged(col);
}

void GridTableModel::SetColVisible(int col, bool visible)
{
    if (col < 0 || col >= m_cols || m_columns[size_t(col)].visible == visible)
        return;
    m_columns[size_t(col)].visible = visible;
    Q_EMIT ColumnChanged(col);
}

void GridTableModel::SetColSort(int col, int order)
{
    if (col < 0 || col >= m_cols || m_columns[size_t(col)].sortOrder == order)
        return;
    m_columns[size_t(col)].sortOrder = order;
    Q_EMIT ColumnChanged(col);
}

void GridTableModel::SetColAlignment(int col, Qt::Alignment a)
{
    if (col < 0 || col >= m_cols)
        return;
    // Unlike width, alignment and font emit ColumnChanged even when the value is unchanged.
    m_columns[size_t(col)].alignment = a;
    Q_EMIT ColumnChanged(col);
}

void GridTableModel::SetColFont(int col, const QFont &f)
{
    if (col < 0 || col >= m_cols)
        return;
    m_columns[size_t(col)].font = f;
    m_columns[size_t(col)].hasFont = true;
    Q_EMIT ColumnChanged(col);
}

void GridTableModel::SetColForeColor(int col, const QColor &c)
{
    if (col < 0 || col >= m_cols)
        return;
    m_columns[size_t(col)].fore = c;
    // The colour covers every data row of the column, so one dataChanged spans all of them.
    if (Rows() > 1)
        Q_EMIT dataChanged(index(0, col), index(Rows() - 2, col), {Qt::ForegroundRole});
}

void GridTableModel::SetColBackColor(int col, const QColor &c)
{
    if (col < 0 || col >= m_cols)
        return;
    m_columns[size_t(col)].back = c;
    if (Rows() > 1)
        Q_EMIT dataChanged(index(0, col), index(Rows() - 2, col), {Qt::BackgroundRole});
}

void GridTableModel::MoveColumn(int from, int to)
{
    if (from < 0 || from >= m_cols || to < 0 || to >= m_cols || from == to)
        return;
    // Qt takes the index that the column will stand before, so a move to the right passes to + 1;
    // moving 1 to 3 passes 4.
    beginMoveColumns(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    // From 1 to 3, [a,b,c,d] becomes [a,c,d,b]; from 3 to 1 it becomes [a,d,b,c].
    auto moveOne = [from, to](auto &v) {
        if (from < to)
            std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
        else
            std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
    };
    moveOne(m_header);
    m_data.MoveCell(from, to, m_cols);
    moveOne(m_columns);
    if (!m_styles.isEmpty()) {
        auto mapCol = [from, to](int c) { return Moved_Column_Index(c, from, to); };
        QHash<quint64, CellStyle> moved;
        moved.reserve(m_styles.size());
        // A new hash is built so that remapped keys cannot collide with keys not yet visited.
        for (auto it = m_styles.cbegin(); it != m_styles.cend(); ++it)
            moved.insert(key(int(it.key() >> 32), mapCol(int(it.key() & 0xffffffffu))), it.value());
        m_styles.swap(moved);
    }
    endMoveColumns();
}

int GridTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Rows() - 1;
}

int GridTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Model row 0 is grid row 1.
    const int row = index.row() + 1, col = index.column();
    if (!inRange(row, col))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        // A tick column shows only its check box, not its text.
        if (m_columns[size_t(col)].check)
            return QVariant();
        return m_data.Cell(row - 1, col).toString();
    case Qt::EditRole:
        return m_data.Cell(row - 1, col).toString();
    case Qt::CheckStateRole:
        if (!m_columns[size_t(col)].check)
            return QVariant();
        return Tick_Text(m_data.Cell(row - 1, col)) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole: {
        // The cell's own colour comes first, then the fixed-column colour, then the column's own
        // colour. A fixed column therefore hides its column back colour.
        const QColor c = CellBackColor(row, col);
        if (c.isValid())
            return c;
        if (col < m_fixedCols)
            return m_fixedBack;
        const QColor &own = m_columns[size_t(col)].back;
        return own.isValid() ? QVariant(own) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor c = CellForeColor(row, col);
        if (c.isValid())
            return c;
        const QColor &own = m_columns[size_t(col)].fore;
        return own.isValid() ? QVariant(own) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns[size_t(col)].alignment);
    case Qt::FontRole:
        return m_columns[size_t(col)].hasFont ? QVariant(m_columns[size_t(col)].font) : QVariant();
    default:
        return QVariant();
    }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Vertical headers and out-of-range sections are left to the base class.
    if (o != Qt::Horizontal || section < 0 || section >= m_cols)
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_header[size_t(section)];
    return QVariant();
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No edit flag is set, so only tick columns can be changed, through the user-checkable flag.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() >= 0 && index.column() < m_cols && m_columns[size_t(index.column())].check)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool GridTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    const int row = index.row() + 1, col = index.column();
    if (!inRange(row, col) || !m_columns[size_t(col)].check)
        return false;
    // If the text already matches, SetText emits no dataChanged, but CellEdited is still raised.
    SetText(row, col, value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
    Q_EMIT CellEdited(row, col);
    return true;
}

void GridTableModel::SetColCheck(int col, bool on)
{
    if (col < 0 || col >= m_cols || m_columns[size_t(col)].check == on)
        return;
    m_columns[size_t(col)].check = on;
    // No roles are listed, since both the display text and the check state change.
    if (Rows() > 1)
        Q_EMIT dataChanged(index(0, col), index(Rows() - 2, col));
    Q_EMIT ColumnChanged(col);
}

bool GridTableModel::Tick_Text(QStringView text)
{
    const QStringView t = text.trimmed();
    // The text is trimmed first, so " TRUE " ticks, while "yes" and "2" do not.
    return t == QLatin1String("1") || t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
