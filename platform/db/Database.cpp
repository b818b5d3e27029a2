#include "platform/db/Database.h"

#include "platform/db/Integrity.h"
#include "platform/db/LockFile.h"
#include "platform/db/RowReader.h"
#include "platform/db/SqlFunctions.h"
#include "platform/db/Statement.h"
#include "platform/db/TableCursor.h"
#include "platform/vb/VbRuntime.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

using detail::Statement;

namespace {

// A connection that finds the file locked by another connection waits up to 2 seconds before
// giving up with SQLITE_BUSY.
constexpr int BusyTimeoutMs = 2000;
// A connection belongs to one thread at a time (the UI thread), so SQLite's
// per-call mutex is only cost: a scan reads every column of every row.
constexpr int ThreadFlags = SQLITE_OPEN_NOMUTEX;

// The error is built before closing, because the handle's message is lost once it is closed. A
// null handle falls back to the given code.
[[noreturn]] void throwAndClose(sqlite3* handle, int fallbackCode = SQLITE_CANTOPEN)
{
    const DbError error = DbError::ausSqlite(handle, fallbackCode);
    sqlite3_close(handle);
    throw error;
}

// With extended result codes, a constraint failure reports, for example, SQLITE_CONSTRAINT_UNIQUE
// rather than only SQLITE_CONSTRAINT.
void configure(sqlite3* handle)
{
    sqlite3_busy_timeout(handle, BusyTimeoutMs);
    sqlite3_extended_result_codes(handle, 1);
    registerSqlFunctions(handle);
}

}  // namespace

// Returns the first column whose name matches case-insensitively, or -1 when none does.
int Result::column(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An unknown column name throws ErrUnknownField instead of returning a value.
const QVariant& Result::value(int row, const QString& name) const
{
    const int c = column(name);
    if (c < 0)
        throw DbError(ErrUnknownField, QStringLiteral("Element in dieser Auflistung nicht gefunden: %1").arg(name));
    return value(row, c);
}

// All three hooks receive this as their context, so a Database must stay at its address, which the
// unique_ptr from the open functions ensures. The file's device and inode are recorded for
// replaced().
Database::Database(sqlite3* handle, QString path, std::unique_ptr<LockFile> lock)
    : m_db(handle), m_path(std::move(path)), m_lock(std::move(lock))
{
    sqlite3_rollback_hook(m_db, &Database::onRollback, this);
    sqlite3_set_authorizer(m_db, &Database::authorize, this);
    sqlite3_update_hook(m_db, &Database::onWrite, this);
    struct stat datei {};
    if (::stat(QFile::encodeName(m_path).constData(), &datei) == 0) {
        m_device = datei.st_dev;
        m_inode = datei.st_ino;
    }
}

// True when the path no longer exists or now names a different file, for example one that was
// renamed over it.
bool Database::replaced() const
{
    struct stat datei {};
    if (::stat(QFile::encodeName(m_path).constData(), &datei) != 0)
        return true;
    return datei.st_dev != m_device || datei.st_ino != m_inode;
}

void Database::onRollback(void* self)
{
    ++static_cast<Database*>(self)->m_rollbacks;
}

// Sees every statement as it is prepared; a statement of ours runs right after.
// The rollback hook misses ROLLBACK TO, which undoes writes just the same.
int Database::authorize(void* self, int action, const char* detail1, const char*, const char*, const char*)
{
    // Clearing m_dropping on every callback limits the drop's exemption to the question that comes
    // right after the drop. For example, DROP TABLE AusleiheZahlen records "AusleiheZahlen", and
    // the following DELETE question for that table gets SQLITE_OK.
    auto* database = static_cast<Database*>(self);
    // A drop asks next for the DELETE of the table itself: only that very
    // question is the drop's.
    const std::string dropped = std::exchange(database->m_dropping, std::string());
    switch (action) {
    case SQLITE_SAVEPOINT:
        if (detail1 && std::strcmp(detail1, "ROLLBACK") == 0)
            ++database->m_rollbacks;
        break;
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_ALTER_TABLE:
        ++database->m_schemaChanges;
        break;
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_VTABLE:
        ++database->m_schemaChanges;
        database->m_dropping = detail1 ? detail1 : "";
        break;
    case SQLITE_DELETE:
        // A DELETE of every row empties the table without a row's write, which
        // the count of writes would miss: it deletes row by row instead. (An
        // ignored DELETE of a drop would leave the table standing.)
        if (detail1 && std::strncmp(detail1, "sqlite_", 7) != 0 && dropped != detail1)
            return SQLITE_IGNORE;
        break;
    default:
        break;
    }
    return SQLITE_OK;
}

namespace {

// Folds only A to Z. The map key then matches what sqlite3_stricmp treats as equal for ASCII
// names.
std::string asciiLower(const char* name)
{
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return folded;
}

}  // namespace

// The returned reference points into m_writes and lives as long as the Database. The last table's
// counter is cached, so a run of writes to one table skips the map lookup.
long long& Database::writesOf(const char* table)
{
    // A save writes thousands of rows into one table after another.
    if (m_lastWrites && sqlite3_stricmp(table, m_lastWritten.c_str()) == 0)
        return *m_lastWrites;
    m_lastWritten = asciiLower(table);
    m_lastWrites = &m_writes[m_lastWritten];
    return *m_lastWrites;
}

// Called for each row inserted, updated or deleted. It bumps both the table's counter and the
// overall counter.
void Database::onWrite(void* self, int, const char*, const char* table, long long)
{
    auto* database = static_cast<Database*>(self);
    ++database->writesOf(table);
    ++database->m_allWrites;
}

// Hands out the live counter for the table, creating it at zero when the table has not been
// written yet.
const long long& Database::tableWrites(const QString& table)
{
    return writesOf(table.toUtf8().constData());
}

Database::~Database()
{
    // Statements of ours never outlive a call; close_v2 still copes with a
    // cursor that is destroyed after its database.
    sqlite3_close_v2(m_db);
}

std::unique_ptr<Database> Database::open(const QString& path)
{
    return openLocked(path, false);
}

std::unique_ptr<Database> Database::openExclusive(const QString& path)
{
    return openLocked(path, true);
}

// If another program holds the lock, opening is refused. If the lock fails for another reason, the
// file is opened without a lock file (lock stays null).
std::unique_ptr<Database> Database::openLocked(const QString& path, bool exclusive)
{
    if (!QFileInfo::exists(path))
        throw DbError(ErrFileMissing, QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(path));

    bool heldByOther = false;
    std::unique_ptr<LockFile> lock =
        LockFile::tryAcquire(path, exclusive ? LockFile::Mode::Exclusive : LockFile::Mode::Shared, &heldByOther);
    if (!lock && heldByOther)
        throw DbError(ErrLocked,
                      exclusive ? QStringLiteral("Die Datei '%1' ist in einem anderen Programm geöffnet.").arg(path)
                                : QStringLiteral("Die Datei '%1' wird von einem anderen Programm exklusiv verwendet.")
                                      .arg(path));
    return openWithLock(path, std::move(lock));
}

// For a caller that already holds the exclusive lock file of exactly this path. The connection
// takes no lock of its own.
std::unique_ptr<Database> Database::openHolding(const QString& path, const LockFile& exclusiveLock)
{
    if (!QFileInfo::exists(path))
        throw DbError(ErrFileMissing, QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(path));
    if (exclusiveLock.mode() != LockFile::Mode::Exclusive || exclusiveLock.path() != LockFile::pathFor(path))
        throw DbError(ErrLocked, QStringLiteral("Die Datei '%1' ist nicht exklusiv gesperrt.").arg(path));
    return openWithLock(path, nullptr);
}

std::unique_ptr<Database> Database::openWithLock(const QString& path, std::unique_ptr<LockFile> lock)
{
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READWRITE | ThreadFlags, nullptr) !=
        SQLITE_OK)
        throwAndClose(handle);
    configure(handle);

    // SQLite reads the file only when it first needs to; the schema read shows
    // at once whether this is a database at all. An empty file is an empty
    // database and stays untouched by this read.
    sqlite3_stmt* probe = nullptr;
    // Reading sqlite_master forces the first read of the file, so a foreign or damaged file fails
    // here rather than on first use.
    int rc = sqlite3_prepare_v2(handle, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(probe);
        if (rc == SQLITE_ROW)
            rc = SQLITE_OK;
    }
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) {
        // The low byte of the extended code is the primary code. A file with an SQLite header that
        // fails this way is reported as damaged; anything else as not a database.
        const int primary = sqlite3_errcode(handle) & 0xFF;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
            sqlite3_close(handle);
            if (primary == SQLITE_CORRUPT || startsAsSqlite(path))
                throw DbError(ErrDamaged, QStringLiteral("Die Datei '%1' ist beschädigt.").arg(path));
            throw DbError(ErrNotADatabase, QStringLiteral("Die Datei '%1' ist keine Datenbank.").arg(path));
        }
        throwAndClose(handle);
    }
    sqlite3_exec(handle, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    // The index order reads rows by rowid, all over the file: a cache that holds
    // a large catalogue (pages are only taken as they are read) spares a system
    // call per row.
    sqlite3_exec(handle, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    return std::unique_ptr<Database>(new Database(handle, path, std::move(lock)));
}

std::unique_ptr<Database> Database::create(const QString& path)
{
    const QFileInfo info(path);
    // A dangling symlink counts as existing too, so create never writes through a link.
    if (info.exists() || info.isSymLink())
        throw DbError(ErrFileExists, QStringLiteral("Die Datei '%1' ist bereits vorhanden.").arg(path));

    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | ThreadFlags, nullptr) != SQLITE_OK)
        throwAndClose(handle);
    configure(handle);
    // Writing the header makes the new file a database that any tool recognises.
    if (sqlite3_exec(handle, "PRAGMA journal_mode=DELETE; PRAGMA user_version=0", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        const DbError error = DbError::ausSqlite(handle, SQLITE_ERROR);
        sqlite3_close(handle);
        QFile::remove(path);
        throw error;
    }
    std::unique_ptr<LockFile> lock = LockFile::acquire(path, LockFile::Mode::Shared);
    return std::unique_ptr<Database>(new Database(handle, path, std::move(lock)));
}

// A file SQLite opened for writing still counts as read-only when its directory is not writable.
bool Database::readOnly() const
{
    if (sqlite3_db_readonly(m_db, "main") == 1)
        return true;
    // Every write needs its rollback journal beside the file.
    return ::access(QFile::encodeName(QFileInfo(m_path).absolutePath()).constData(), W_OK) != 0;
}

// Steps through every result row and discards it, so statements that return rows still run to the
// end.
void Database::execute(const QString& sql, const QVariantList& params)
{
    Statement st(m_db, sql);
    st.bindAll(params);
    while (st.step() == SQLITE_ROW) {
    }
}

// Never throws: each failure becomes code and message in ExecResult. changes holds the rows
// changed by the last statement only.
ExecResult Database::tryExecute(const QString& sql, const QVariantList& params) noexcept
{
    ExecResult result;
    try {
        execute(sql, params);
        result.ok = true;
        result.changes = sqlite3_changes(m_db);
    } catch (const DbError& e) {
        result.code = e.code();
        result.message = e.message();
    } catch (const std::exception& e) {
        result.code = SQLITE_ERROR;
        result.message = QString::fromUtf8(e.what());
    } catch (...) {
        result.code = SQLITE_ERROR;
    }
    return result;
}

// Reads the whole result into memory, each row with as many values as the statement has columns.
Result Database::query(const QString& sql, const QVariantList& params)
{
    RowReader reader(*this, sql, params);
    const int count = int(reader.columns().size());
    std::vector<std::vector<QVariant>> rows;
    while (reader.next()) {
        std::vector<QVariant> row;
        row.reserve(size_t(count));
        for (int c = 0; c < count; ++c)
            row.push_back(reader.value(c));
        rows.push_back(std::move(row));
    }
    return Result(reader.columns(), std::move(rows));
}

// Gives the first column of the first row. An empty result or a statement without columns, such as
// DDL, gives a null QVariant.
QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    Statement st(m_db, sql);
    st.bindAll(params);
    if (st.step() != SQLITE_ROW || sqlite3_column_count(st.get()) == 0)
        return QVariant();
    return st.value(0);
}

namespace {

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && !value.isNull();
}

// True only when the table's key is the single column named. A key over several columns gives
// false.
bool isPrimaryKey(Database& database, const QString& table, const QString& column)
{
    const Result pk = database.query(QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE pk > 0"), {table});
    return pk.size() == 1 && pk.value(0, 0).toString().compare(column, Qt::CaseInsensitive) == 0;
}

}  // namespace

// The message follows SQLite's own wording for a unique failure, so callers can handle it like a
// real constraint error.
DbError keyViolation(const QString& table, const QString& column, bool primaryKey)
{
    return DbError::imSqliteWortlaut(primaryKey ? SQLITE_CONSTRAINT_PRIMARYKEY : SQLITE_CONSTRAINT_UNIQUE,
                                     QStringLiteral("UNIQUE constraint failed: %1.%2").arg(table, column));
}

// Non-text values and null are never duplicates. exceptRowid leaves out the row being updated, so
// a row does not collide with itself.
bool Database::hasGermanDuplicate(const QString& table, const QString& column, const QVariant& value,
                                  long long exceptRowid)
{
    if (!isText(value))
        return false;
    Statement st(m_db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1%3 AND rowid <> ?2 LIMIT 1")
                             .arg(detail::quoteIdentifier(table), detail::quoteIdentifier(column), kollation()));
    st.bindAll({value, exceptRowid});
    return st.step() == SQLITE_ROW;
}

void Database::refuseGermanDuplicate(const QString& table, const QString& column, const QVariant& value,
                                     long long exceptRowid)
{
    if (hasGermanDuplicate(table, column, value, exceptRowid))
        throw keyViolation(table, column, isPrimaryKey(*this, table, column));
}

// Joins the caller's transaction when one is open. The savepoint lets a rejected write be undone
// without undoing the caller's earlier work.
void Database::executeWithUniqueKey(const QString& sql, const QVariantList& params, const QString& table,
                                    const QString& column, const QVariant& value)
{
    Transaction transaction(*this, Join::Open);
    // A savepoint takes back just this write inside a transaction of the caller's.
    execute(QStringLiteral("SAVEPOINT unique_key"));
    try {
        execute(sql, params);
        // The new row matches itself, so more than 1 means a duplicate. For example, one existing
        // equal row plus the new one gives 2, which is rolled back to the savepoint.
        if (isText(value) && dscount(*this,
                                     QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?1%3")
                                         .arg(detail::quoteIdentifier(table), detail::quoteIdentifier(column),
                                              kollation()),
                                     {value}) > 1)
            throw keyViolation(table, column, isPrimaryKey(*this, table, column));
    } catch (...) {
        // Run without checking its result, so the original exception is the one that propagates.
        sqlite3_exec(m_db, "ROLLBACK TO unique_key; RELEASE unique_key", nullptr, nullptr, nullptr);
        throw;
    }
    execute(QStringLiteral("RELEASE unique_key"));
    transaction.commit();
}

std::unique_ptr<TableCursor> Database::table(const QString& name)
{
    return std::make_unique<TableCursor>(*this, name);
}

// Matches table names case-insensitively.
bool Database::hasTable(const QString& name)
{
    return !scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
                   {name})
                .isNull();
}

// Gives the columns in table order. An unknown table gives an empty list.
QStringList Database::columnNames(const QString& table)
{
    QStringList names;
    Statement st(m_db, QStringLiteral("SELECT name FROM pragma_table_info(?1) ORDER BY cid"));
    st.bindAll({table});
    while (st.step() == SQLITE_ROW)
        names << st.value(0).toString();
    return names;
}

long long Database::totalChanges() const
{
    return sqlite3_total_changes64(m_db);
}

long long Database::lastInsertRowid() const
{
    return sqlite3_last_insert_rowid(m_db);
}

// Changes when another connection commits to the file.
long long Database::dataVersion()
{
    return scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
}

Database::ReadStamp Database::readStamp()
{
    return {this, writes(), rollbacks(), schemaChanges(), dataVersion()};
}

Database::ReadStamp Database::readStamp(const QString& table)
{
    return {this, tableWrites(table), rollbacks(), schemaChanges(), dataVersion()};
}

// With Join::Open and a transaction already running, this object neither begins, commits nor rolls
// back; the outer transaction decides. BEGIN IMMEDIATE takes the write lock at once, so a later
// write cannot fail with SQLITE_BUSY midway.
Database::Transaction::Transaction(Database& db, Join join) : m_db(db)
{
    if (join == Join::Open && !sqlite3_get_autocommit(m_db.handle())) {
        m_done = true;
        return;
    }
    m_db.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

Database::Transaction::~Transaction()
{
    // Only an uncommitted transaction of its own is rolled back, for example when an exception
    // leaves the scope before commit.
    if (!m_done)
        sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::Transaction::commit()
{
    if (m_done)
        return;
    // If COMMIT throws, m_done stays false and the destructor rolls back.
    m_db.execute(QStringLiteral("COMMIT"));
    m_done = true;
}

long long dscount(Database& database, const QString& sql, const QVariantList& params)
{
    // No rows or no columns give 0. The value comes from the column named Zähler, or the first
    // column when there is none.
    const Result result = database.query(sql, params);
    if (result.empty() || result.columns().isEmpty())
        return 0;
    int column = result.column(QStringLiteral("Zähler"));
    if (column < 0)
        column = 0;
    const QVariant& v = result.value(0, column);
    double number = 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
        number = double(v.toLongLong());
        break;
    case QMetaType::Double:
        number = v.toDouble();
        break;
    case QMetaType::QString: {
        // Text is parsed with vb::cdbl. Text that does not parse throws SQLITE_MISMATCH instead of
        // counting as 0.
        const std::optional<double> parsed = vb::cdbl(v.toString());
        if (!parsed)
            throw DbError(SQLITE_MISMATCH, QStringLiteral("Typen unverträglich: '%1'").arg(v.toString()));
        number = *parsed;
        break;
    }
    default:
        // A null value, such as SUM over an empty table, counts as 0; any other type is a type
        // error.
        if (v.isNull())
            return 0;
        throw DbError(SQLITE_MISMATCH, QStringLiteral("Typen unverträglich"));
    }
    // Rounds half to even, so 2.5 gives 2 and 3.5 gives 4. A value outside the long long range
    // throws SQLITE_RANGE.
    const std::optional<long long> count = vb::roundHalfEven(number);
    if (!count)
        throw DbError(SQLITE_RANGE, QStringLiteral("Überlauf"));
    return *count;
}

}  // namespace db
