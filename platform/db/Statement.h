/*
 * Wraps one sqlite3_stmt and maps QVariant values to and from SQLite storage classes. bindingOf
 * picks the storage class, textOf gives the text form, Statement::bind acts on that choice, and
 * value maps a result column back to a QVariant. The usual order is construct, bindAll, then step
 * until SQLITE_DONE, with the statement finalized on destruction. Every SQLite failure is turned
 * into a DbError built from the connection handle.
 */
#pragma once
// Internal to platform/db: a prepared statement that is always finalized, value
// binding and reading, and SQLite errors as DbError.
#include "platform/db/DbError.h"
#include "platform/db/Identifier.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <sqlite3.h>

namespace db::detail {

// Marked noreturn so a caller can use it as the last statement of a branch without a return after
// it.
[[noreturn]] inline void throwSqlite(sqlite3* db)
{
    throw DbError::ausSqlite(db, SQLITE_ERROR);
}

using db::quoteIdentifier;

// How a value travels to SQLite.
enum class Binding { Null, Integer, Real, Blob, Text };

// An invalid or null QVariant binds as SQL NULL; every integer-like type, Bool and Char included,
// goes as a 64-bit integer, so true binds as 1.
inline Binding bindingOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return Binding::Null;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Binding::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Binding::Real;
    case QMetaType::QByteArray:
        return Binding::Blob;
    case QMetaType::QDate:
        // A QVariant holding QDate() is not a null QVariant, so an invalid date arrives here and
        // binds as NULL instead of as empty text.
        return value.toDate().isValid() ? Binding::Text : Binding::Null;
    default:
        // Every other type, such as QString, goes as text through textOf.
        return Binding::Text;
    }
}

// The text of a value that travels as text; a date as "yyyy-MM-dd".
inline QString textOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(u"yyyy-MM-dd");
    return value.toString();
}

// Owns one sqlite3_stmt on connection m_db; copying is deleted, so the statement is finalized
// exactly once.
class Statement {
public:
    // Prepares exactly one statement; an empty text (only blanks, comments or
    // ";") gives a statement that does nothing. A second statement is refused,
    // so a value can never smuggle one in and a forgotten split shows at once.
    Statement(sqlite3* db, const QString& sql) : m_db(db)
    {
        // utf8 must stay alive through every prepare call, because tail and rest point into its
        // bytes.
        const QByteArray utf8 = sql.toUtf8();
        const char* begin = utf8.constData();
        const char* end = begin + utf8.size();
        const char* tail = nullptr;
        // The byte length is passed, so SQLite stops at the end of the text; for blank or
        // comment-only text m_stmt stays null, and step and bindAll treat that as a statement with
        // no work and no parameters.
        if (sqlite3_prepare_v2(db, begin, int(utf8.size()), &m_stmt, &tail) != SQLITE_OK)
            throwSqlite(db);
        // Each further prepare consumes the leftover text: blanks, comments and semicolons yield
        // no statement, while anything real yields extra and is refused, so "SELECT 1; SELECT 2"
        // throws.
        while (tail && tail < end) {
            sqlite3_stmt* extra = nullptr;
            const char* rest = nullptr;
            const int rc = sqlite3_prepare_v2(db, tail, int(end - tail), &extra, &rest);
            if (extra || rc != SQLITE_OK) {
                DbError error =
                    extra ? DbError(SQLITE_ERROR, QStringLiteral("Nur eine SQL-Anweisung je Aufruf: %1").arg(sql))
                          : DbError::ausSqlite(db, SQLITE_ERROR);
                // The constructor throws, so no destructor runs; both statements are finalized
                // here by hand.
                sqlite3_finalize(extra);
                sqlite3_finalize(m_stmt);
                throw error;
            }
            // Stop once SQLite consumes nothing, so the loop cannot spin on the same tail.
            if (!rest || rest == tail)
                break;
            tail = rest;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }

    // index is 1-based, as SQLite numbers parameters.
    void bind(int index, const QVariant& value)
    {
        int rc = SQLITE_OK;
        switch (bindingOf(value)) {
        case Binding::Null:
            rc = sqlite3_bind_null(m_stmt, index);
            break;
        case Binding::Integer:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case Binding::Real:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case Binding::Blob: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes now; the local QByteArray is gone at
            // the end of this block.
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case Binding::Text:
            // bindText throws on failure itself, so this case returns and skips the shared rc
            // check.
            bindText(index, textOf(value));
            return;
        }
        if (rc != SQLITE_OK)
            throwSqlite(m_db);
    }

    void bindText(int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        // The size is the UTF-8 byte count, not the QString's character count; the copy is needed
        // because utf8 is local.
        if (sqlite3_bind_text64(m_stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT,
                                SQLITE_UTF8) != SQLITE_OK)
            throwSqlite(m_db);
    }

    void bindAll(const QVariantList& params)
    {
        // The counts must match exactly: two placeholders with three values throws SQLITE_RANGE
        // before anything is bound.
        const int expected = m_stmt ? sqlite3_bind_parameter_count(m_stmt) : 0;
        if (int(params.size()) != expected)
            throw DbError(SQLITE_RANGE, QStringLiteral("Die Anweisung erwartet %1 Werte, übergeben wurden %2.")
                                            .arg(expected)
                                            .arg(params.size()));
        // Values bind by position: params[0] goes to parameter 1.
        for (int i = 0; i < expected; ++i)
            bind(i + 1, params[i]);
    }

    // SQLITE_ROW or SQLITE_DONE; anything else throws.
    int step()
    {
        if (!m_stmt)
            return SQLITE_DONE;
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throwSqlite(m_db);
        return rc;
    }

    // The storage class of the value in the current row decides the QVariant type, so a text
    // stored in an INTEGER column comes back as QString; NULL gives an invalid QVariant.
    QVariant value(int column) const
    {
        switch (sqlite3_column_type(m_stmt, column)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_stmt, column));
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
            // The byte count is read after the text pointer, and passing it keeps embedded NUL
            // characters.
            return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)));
        }
        case SQLITE_BLOB: {
            const auto* blob = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
            return QVariant(QByteArray(blob, sqlite3_column_bytes(m_stmt, column)));
        }
        default:
            return QVariant();
        }
    }

private:
    // Kept so later bind and step failures can be turned into DbError.
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace db::detail
