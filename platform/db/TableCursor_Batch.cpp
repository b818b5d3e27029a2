// Reading rows: batches of the columns read so far, in rowid order or for the
// entries ahead in index order, and the whole row when a field needs it.
#include "platform/db/TableCursor.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/TableCursor_Internal.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace db {

using namespace cursor;
using detail::quoteIdentifier;
using detail::Statement;

namespace {

// Opens a read transaction unless one is open; ends only its own.
class ReadTransaction {
public:
    // m_own starts true only in autocommit mode, that is with no transaction open, and stays true
    // only if BEGIN succeeds, so a failed BEGIN leaves nothing to end.
    explicit ReadTransaction(sqlite3* db) : m_db(db), m_own(sqlite3_get_autocommit(db) != 0)
    {
        if (m_own)
            m_own = sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ReadTransaction()
    {
        // Only the transaction this object began is ended; a caller's outer transaction is left
        // open.
        if (m_own)
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    sqlite3* m_db;
    bool m_own;
};

}  // namespace

QString TableCursor::orderBy(bool ascending) const
{
    // Without an index, rows are read in rowid order, descending when moving backward.
    return ascending ? QStringLiteral(" ORDER BY rowid") : QStringLiteral(" ORDER BY rowid DESC");
}

QVariant TableCursor::variantOf(const Cell& cell, const std::string& bytes)
{
    // A text or blob cell holds its offset into bytes in integer and its length in size, so one
    // string carries all of a batch's payload.
    switch (cell.type) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(cell.integer));
    case SQLITE_FLOAT:
        return QVariant(cell.real);
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(bytes.data() + cell.integer, cell.size));
    case SQLITE_BLOB:
        return QVariant(QByteArray(bytes.data() + cell.integer, cell.size));
    default:
        return QVariant();
    }
}

QVariant TableCursor::cellValue(const Batch& batch, size_t row, int column) const
{
    // Cells are row-major: with width 3, row 2 and slot 1 lie at index 7. The column must have a
    // slot of 0 or more; callers check it first.
    return variantOf(batch.cells[row * size_t(batch.width) + size_t(batch.slot[size_t(column)])], batch.bytes);
}

long long TableCursor::currentRowid() const
{
    // With an index, m_pos counts entries of the snapshot; without one, rows of the current batch.
    return ordered() ? m_order.entries[m_pos].rowid : m_batch.rowids[m_pos];
}

QVariant TableCursor::currentValue(int column) const
{
    // Marking the column makes later batches read it too, so a loop over one field reads whole
    // rows only until the next batch.
    if (!m_wanted[size_t(column)]) {
        m_wanted[size_t(column)] = 1;
        m_wantedChanged = true;
    }
    if (!ordered()) {
        if (m_batch.slot[size_t(column)] >= 0)
            return cellValue(m_batch, m_pos, column);
        return cellValue(wholeCurrentRow(), 0, column);
    }
    const Entry& entry = m_order.entries[m_pos];
    // The index column comes from the snapshot's key, without reading the table.
    if (column == m_indexColumn)
        return variantOf(entry.key, m_order.bytes);
    // The batch starts at entry m_batchFrom, so its row is the entry's offset from there.
    if (batchHolds(m_pos) && m_batch.slot[size_t(column)] >= 0)
        return cellValue(m_batch, m_pos - m_batchFrom, column);
    return cellValue(wholeCurrentRow(), 0, column);
}

// The current row with every column; read once for all the fields that the
// batch does not hold.
const TableCursor::Batch& TableCursor::wholeCurrentRow() const
{
    const long long rowid = currentRowid();
    // The row is read again when the cache is for another row, or when writesNow has moved since
    // it was read.
    if (m_wholeRow.size() != 1 || m_wholeRow.rowids[0] != rowid || m_wholeRow.changes != writesNow()) {
        if (!loadRow(rowid, m_wholeRow)) {
            // The row is gone: the cache is cleared so it cannot pass for the row later, and the
            // missing current row is reported.
            m_wholeRow = Batch();
            throwNoCurrent();
        }
    }
    return m_wholeRow;
}

const QString& TableCursor::selectWanted() const
{
    // The SELECT is rebuilt only after a new column was marked; m_wantedList keeps the column
    // order that batch slots follow.
    if (m_wantedChanged) {
        m_wantedList.clear();
        QStringList quoted;
        for (int c = 0; c < m_columns.size(); ++c) {
            if (m_wanted[size_t(c)] || c == m_indexColumn) {
                m_wantedList.push_back(c);
                quoted << quoteIdentifier(m_columns[c]);
            }
        }
        // With nothing wanted and no index, the text is just "SELECT rowid FROM" the table; the
        // comma appears only when columns follow.
        m_selectWanted = QStringLiteral("SELECT rowid%1%2 FROM %3")
                             .arg(quoted.isEmpty() ? QString() : QStringLiteral(", "),
                                  quoted.join(QStringLiteral(", ")), m_quotedTable);
        m_wantedChanged = false;
    }
    return m_selectWanted;
}

void TableCursor::startBatch(Batch& batch, bool allColumns) const
{
    batch.rowids.clear();
    batch.cells.clear();
    batch.bytes.clear();
    // slot maps a table column to its place among a row's cells; -1 leaves the column unread.
    batch.slot.assign(size_t(m_columns.size()), -1);
    batch.width = 0;
    if (allColumns) {
        for (int c = 0; c < m_columns.size(); ++c)
            batch.slot[size_t(c)] = batch.width++;
    } else {
        // Called to bring m_wantedList up to date.
        selectWanted();
        for (int c : m_wantedList)
            batch.slot[size_t(c)] = batch.width++;
    }
    batch.forward = true;
    batch.complete = false;
    // The write count at read time lets batchStale and wholeCurrentRow tell when the batch is
    // outdated.
    batch.changes = writesNow();
}

TableCursor::Anchor TableCursor::currentAnchor() const
{
    // Holds only without an index, where m_batch has the current row at m_pos.
    return Anchor{m_batch.rowids[m_pos]};
}

TableCursor::Cell TableCursor::readCell(sqlite3_value* v, std::string& bytes)
{
    Cell cell;
    cell.type = sqlite3_value_type(v);
    switch (cell.type) {
    case SQLITE_INTEGER:
        cell.integer = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        cell.real = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const void* data =
            cell.type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
        // The length is taken after the pointer, the order SQLite needs for a correct size;
        // integer records where these bytes start.
        cell.size = sqlite3_value_bytes(v);
        cell.integer = qint64(bytes.size());
        // A zero-length value appends nothing (a blob's pointer may then be null) but keeps its
        // type, so it reads back as empty, not NULL.
        if (cell.size > 0)
            bytes.append(static_cast<const char*>(data), size_t(cell.size));
        break;
    }
    default:
        break;
    }
    return cell;
}

void TableCursor::appendRow(sqlite3_stmt* s, Batch& into)
{
    // Column 0 is rowid; columns 1 to width follow the slot order of the SELECT from selectWanted
    // or m_selectAll.
    into.rowids.push_back(sqlite3_column_int64(s, 0));
    for (int c = 1; c <= into.width; ++c)
        into.cells.push_back(readCell(sqlite3_column_value(s, c), into.bytes));
}

int TableCursor::readRows(const QString& sql, const QVariantList& params, Batch& into) const
{
    Statement st(m_db.handle(), sql);
    st.bindAll(params);
    int count = 0;
    while (st.step() == SQLITE_ROW) {
        appendRow(st.get(), into);
        ++count;
    }
    return count;
}

// Without an index: reads the rows that follow `after` (or from the very
// start) in the read direction.
bool TableCursor::fetch(bool forward, const Anchor* after, int limit)
{
    // Reads into the spare buffers, whose memory stays from batch to batch.
    Batch& batch = m_spare;
    startBatch(batch, false);
    batch.forward = forward;
    const QString& select = selectWanted();
    const QString order = orderBy(forward);
    const QString limitClause = QStringLiteral(" LIMIT ?");
    int read = 0;
    if (!after) {
        // From the very start of the read direction; LIMIT is bound as a parameter.
        read = readRows(select + order + limitClause, {limit}, batch);
    } else {
        // Only rows strictly beyond the anchor are read, so it is not read twice: going backward
        // from rowid 40 reads rowid < 40 in descending order.
        const QString where = forward ? QStringLiteral(" WHERE rowid > ?") : QStringLiteral(" WHERE rowid < ?");
        read = readRows(select + where + order + limitClause, {after->rowid, limit}, batch);
    }
    // Fewer rows than asked for means the table ends in this direction.
    batch.complete = read < limit;
    // Nothing was read: m_batch and the position stay as they were for the caller to handle the
    // end.
    if (read == 0)
        return false;
    // The swap keeps both buffers' memory; the old batch becomes the next spare.
    std::swap(m_batch, m_spare);
    m_pos = 0;
    m_place = Place::Row;
    return true;
}

bool TableCursor::fetchEnd(bool first, int limit)
{
    // A read from either end restarts the batch size.
    m_nextBatchRows = FirstBatchRows;
    // first also sets the direction: forward from the start, backward from the end.
    return fetch(first, nullptr, limit);
}

bool TableCursor::loadRow(long long rowid, Batch& into) const
{
    startBatch(into, true);
    // Every column is read, matching the slots of startBatch(into, true); false when the rowid no
    // longer exists.
    return readRows(m_selectAll + QStringLiteral(" WHERE rowid = ?"), {rowid}, into) > 0;
}

bool TableCursor::batchStale() const
{
    return writesNow() != m_batch.changes;
}

// Reads the columns read so far for the rows ahead, unless only the key is
// wanted (the snapshot holds it).
void TableCursor::coverCurrent(bool forward, size_t rows)
{
    if (m_place != Place::Row)
        return;
    selectWanted();
    // Only the index column is wanted, and the snapshot already holds it.
    if (m_wantedList.size() <= 1)
        return;
    if (batchHolds(m_pos) && !batchStale())
        return;
    const size_t count = m_order.entries.size();
    size_t n = rows;
    if (n == 0) {
        n = size_t(m_nextBatchRows);
        // The size doubles with each call up to MaxBatchRows: 256, then 512, then 1024.
        m_nextBatchRows = std::min(m_nextBatchRows * 2, MaxBatchRows);
    }
    // Forward covers m_pos and the n-1 entries after it; backward covers m_pos and up to n-1
    // before it, clipped at 0: m_pos 5 and n 8 backward give entries 0 to 5.
    const size_t from = forward ? m_pos : (m_pos + 1 >= n ? m_pos + 1 - n : 0);
    const size_t to = forward ? std::min(count, m_pos + n) : m_pos + 1;
    // One lookup by rowid each: the rows lie anywhere in the table. A row that
    // another program deleted is left empty and read as missing. One read
    // transaction for them all spares each lookup taking the file's lock.
    m_batchGeneration = -1;  // until the batch is whole
    startBatch(m_batch, false);
    // Declared before st, so the statement is destroyed before the read transaction ends.
    const ReadTransaction reading(m_db.handle());
    Statement st(m_db.handle(), selectWanted() + QStringLiteral(" WHERE rowid = ?"));
    for (size_t i = from; i < to; ++i) {
        // One parameter is rebound for each entry, and sqlite3_reset readies the statement for the
        // next.
        sqlite3_bind_int64(st.get(), 1, m_order.entries[i].rowid);
        if (st.step() == SQLITE_ROW) {
            appendRow(st.get(), m_batch);
        } else {
            // A missing row keeps its place with rowid 0 and NULL cells, so batch row i still
            // matches entry from+i, and batchHolds then fails for it on the rowid.
            m_batch.rowids.push_back(0);
            m_batch.cells.resize(m_batch.cells.size() + size_t(m_batch.width));
        }
        sqlite3_reset(st.get());
    }
    m_batchFrom = from;
    // Set last, so a throw partway leaves the batch tied to no snapshot.
    m_batchGeneration = m_order.generation;
}

bool TableCursor::batchHolds(size_t entry) const
{
    // The subtraction cannot wrap because entry >= m_batchFrom is checked before it.
    return m_batchGeneration == m_order.generation && entry >= m_batchFrom && entry - m_batchFrom < m_batch.size() &&
           m_batch.rowids[entry - m_batchFrom] == m_order.entries[entry].rowid;
}

}  // namespace db
