#include "controls/gridmodel.h"

#include <algorithm>

GridTableModel::GridTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    m_rows.resize(1);
}

void GridTableModel::SetRows(int rows)
{
    rows = std::max(rows, 1);
    const int old = Rows();
    if (rows == old)
        return;
    if (rows > old) {
        beginInsertRows(QModelIndex(), old - 1, rows - 2);
        m_rows.resize(size_t(rows), std::vector<QString>(size_t(m_cols)));
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), rows - 1, old - 2);
        m_rows.resize(size_t(rows));
        for (auto it = m_styles.begin(); it != m_styles.end();) {
            if (int(it.key() >> 32) >= rows)
                it = m_styles.erase(it);
            else
                ++it;
        }
        endRemoveRows();
    }
}

void GridTableModel::SetCols(int cols)
{
    cols = std::max(cols, 0);
    const int old = m_cols;
    if (cols == old)
        return;
    if (cols > old)
        beginInsertColumns(QModelIndex(), old, cols - 1);
    else
        beginRemoveColumns(QModelIndex(), cols, old - 1);
    m_cols = cols;
    for (auto &r : m_rows)
        r.resize(size_t(cols));
    m_columns.resize(size_t(cols));
    if (cols < old) {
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
    if (Rows() > 1 && m_cols > 0)
        Q_EMIT dataChanged(index(0, 0), index(Rows() - 2, m_cols - 1), {Qt::BackgroundRole});
}

QString GridTableModel::Text(int row, int col) const
{
    if (!inRange(row, col))
        return QString();
    return m_rows[size_t(row)][size_t(col)];
}

void GridTableModel::SetText(int row, int col, const QString &text)
{
    if (!inRange(row, col))
        return;
    QString &cell = m_rows[size_t(row)][size_t(col)];
    if (cell == text)
        return;
    cell = text;
    if (row == 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
    else
        Q_EMIT dataChanged(index(row - 1, col), index(row - 1, col), {Qt::DisplayRole, Qt::EditRole});
}

void GridTableModel::SetRowTexts(int row, const QStringList &texts)
{
    if (row < 0 || row >= Rows() || m_cols == 0)
        return;
    auto &r = m_rows[size_t(row)];
    for (int c = 0; c < m_cols; ++c)
        r[size_t(c)] = c < texts.size() ? texts[c] : QString();
    if (row == 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
    else
        Q_EMIT dataChanged(index(row - 1, 0), index(row - 1, m_cols - 1), {Qt::DisplayRole, Qt::EditRole});
}

int GridTableModel::AddRow(const QStringList &texts)
{
    const int row = Rows();
    beginInsertRows(QModelIndex(), row - 1, row - 1);
    std::vector<QString> r(static_cast<size_t>(m_cols));
    for (int c = 0; c < m_cols && c < texts.size(); ++c)
        r[size_t(c)] = texts[c];
    m_rows.push_back(std::move(r));
    endInsertRows();
    return row;
}

void GridTableModel::LoadRows(const QList<QStringList> &rows)
{
    beginResetModel();
    m_rows.resize(1);
    m_rows.reserve(size_t(rows.size()) + 1);
    for (const QStringList &texts : rows) {
        std::vector<QString> r(static_cast<size_t>(m_cols));
        for (int c = 0; c < m_cols && c < texts.size(); ++c)
            r[size_t(c)] = texts[c];
        m_rows.push_back(std::move(r));
    }
    for (auto it = m_styles.begin(); it != m_styles.end();) {
        if (int(it.key() >> 32) >= 1)
            it = m_styles.erase(it);
        else
            ++it;
    }
    endResetModel();
}

void GridTableModel::LoadRows(std::vector<std::vector<QString>> &&rows)
{
    beginResetModel();
    m_rows.resize(1);
    m_rows.reserve(rows.size() + 1);
    for (auto &r : rows) {
        r.resize(size_t(m_cols));
        m_rows.push_back(std::move(r));
    }
    rows.clear();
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

void GridTableModel::SetFixedBackColor(const QColor &c)
{
    m_fixedBack = c;
    if (Rows() > 1 && m_cols > 0)
        Q_EMIT dataChanged(index(0, 0), index(Rows() - 2, m_cols - 1), {Qt::BackgroundRole});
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
    beginMoveColumns(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    auto moveOne = [from, to](auto &v) {
        if (from < to)
            std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
        else
            std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
    };
    for (auto &r : m_rows)
        moveOne(r);
    moveOne(m_columns);
    if (!m_styles.isEmpty()) {
        auto mapCol = [from, to](int c) { return Moved_Column_Index(c, from, to); };
        QHash<quint64, CellStyle> moved;
        moved.reserve(m_styles.size());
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
    const int row = index.row() + 1, col = index.column();
    if (!inRange(row, col))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        if (m_columns[size_t(col)].check)
            return QVariant();
        return m_rows[size_t(row)][size_t(col)];
    case Qt::EditRole:
        return m_rows[size_t(row)][size_t(col)];
    case Qt::CheckStateRole:
        if (!m_columns[size_t(col)].check)
            return QVariant();
        return Tick_Text(m_rows[size_t(row)][size_t(col)]) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole: {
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
    if (o != Qt::Horizontal || section < 0 || section >= m_cols)
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_rows[0][size_t(section)];
    return QVariant();
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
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
    SetText(row, col, value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
    Q_EMIT CellEdited(row, col);
    return true;
}

void GridTableModel::SetColCheck(int col, bool on)
{
    if (col < 0 || col >= m_cols || m_columns[size_t(col)].check == on)
        return;
    m_columns[size_t(col)].check = on;
    if (Rows() > 1)
        Q_EMIT dataChanged(index(0, col), index(Rows() - 2, col));
    Q_EMIT ColumnChanged(col);
}

bool GridTableModel::Tick_Text(const QString &text)
{
    const QString t = text.trimmed();
    return t == QLatin1String("1") || t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
