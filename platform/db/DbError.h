#pragma once
#include <QString>
#include <stdexcept>

class QDebug;
struct sqlite3;

namespace db {

// Error codes of our own, beside SQLite's result codes (which are all below 1000).
enum DbErrorCode : int {
    ErrNoCurrentRecord = 3021,  // a move or field read without a current row
    ErrFileMissing = 3024,      // open of a file that does not exist
    ErrNotADatabase = 3343,     // the file is no database of ours
    ErrDamaged = 3049,          // the file is a database, but damaged or cut short
    ErrNoDatabase = 3420,       // no open database
    ErrUpdateWithoutEdit = 3020,
    ErrUnknownIndex = 3800,
    ErrUnknownField = 3265,
    ErrFileExists = 3204,
    ErrLocked = 3045,           // another program holds the file exclusively or shared
    ErrCopy = 3051,
};

// Whether an error code says that the file is damaged: ours, or SQLite's
// SQLITE_CORRUPT (11) or SQLITE_NOTADB (26) under any of their extended codes.
constexpr bool isDamage(int code)
{
    return code == ErrDamaged || (code < 1000 && ((code & 0xFF) == 11 || (code & 0xFF) == 26));
}

// Whether an error code says that the file may not be written: SQLite's
// SQLITE_READONLY (8) under any of its extended codes.
constexpr bool isReadOnly(int code)
{
    return code < 1000 && (code & 0xFF) == 8;
}

class DbError : public std::runtime_error {
public:
    // A failure of our own, worded in German.
    DbError(int code, const QString& message)
        : std::runtime_error(message.toStdString()), m_code(code), m_message(message) {}
    // SQLite's own failure on the connection (none: `code` alone): its
    // extended code, its English text, and the number of the system call's
    // error behind it (0 when there is none).
    static DbError ausSqlite(sqlite3* handle, int code);
    // A failure worded as SQLite words it.
    static DbError imSqliteWortlaut(int code, const QString& message, int systemFehler = 0);

    int code() const { return m_code; }
    const QString& message() const { return m_message; }
    int systemFehler() const { return m_systemFehler; }
    // Whether the message is SQLite's English text rather than one of ours.
    bool sqliteWortlaut() const { return m_sqliteWortlaut; }

private:
    int m_code;
    QString m_message;
    int m_systemFehler = 0;
    bool m_sqliteWortlaut = false;
};

// Why it failed, in German, as a message box gives the cause: ours as worded,
// SQLite's by its code and the system's error number (the disk full or
// read-only, the file locked or damaged, ...).
QString fehlergrund(const DbError& fehler);

// A failure in a log line: its message and code.
QDebug operator<<(QDebug d, const DbError& fehler);

}  // namespace db
