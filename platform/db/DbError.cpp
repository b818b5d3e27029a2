/*
 * Turns SQLite failures into DbError values and DbError values into German causes for a message
 * box. ausSqlite keeps the connection's extended code, English text and system error number; when
 * SQLite reports a read-only failure without one, schreibschutzGrund asks the file system, so that
 * fehlergrund can name a read-only file system. fehlergrund passes our own messages through and
 * maps SQLite's by their primary code, adding the system cause where one is known.
 */
#include "platform/db/DbError.h"

#include "platform/system/Dateigrund.h"

#include <QDebug>

#include <sqlite3.h>

#include <cerrno>
#include <sys/statvfs.h>

namespace db {

namespace {

// SQLite opens a file on a read-only file system for reading without a failing
// call; the file system itself tells.
int schreibschutzGrund(sqlite3* handle)
{
    // An in-memory or temporary database has an empty file name, so there is no file system to ask
    // and 0 comes back.
    const char* datei = sqlite3_db_filename(handle, "main");
    if (!datei || !*datei)
        return 0;
    struct statvfs platte {};
    // A failing statvfs gives 0, the same as a writable file system.
    return ::statvfs(datei, &platte) == 0 && (platte.f_flag & ST_RDONLY) ? EROFS : 0;
}

}  // namespace

DbError DbError::ausSqlite(sqlite3* handle, int code)
{
    // Without a handle, or when the connection holds no error, only the given code is worded, by
    // sqlite3_errstr, and no system error is kept.
    if (!handle || sqlite3_errcode(handle) == SQLITE_OK)
        return imSqliteWortlaut(code, QString::fromUtf8(sqlite3_errstr(code)));
    const int erweitert = sqlite3_extended_errcode(handle);
    int system = sqlite3_system_errno(handle);
    // The low byte is the primary code, so every extended read-only code takes this path.
    if (system == 0 && (erweitert & 0xff) == SQLITE_READONLY)
        system = schreibschutzGrund(handle);
    return imSqliteWortlaut(erweitert, QString::fromUtf8(sqlite3_errmsg(handle)), system);
}

DbError DbError::imSqliteWortlaut(int code, const QString& message, int systemFehler)
{
    DbError fehler(code, message);
    fehler.m_sqliteWortlaut = true;
    fehler.m_systemFehler = systemFehler;
    return fehler;
}

namespace {

// The name after SQLite's "no such table: " or "no such column: ", or "".
QString fehlenderName(const QString& text, QLatin1StringView anfang)
{
    return text.startsWith(anfang) ? text.mid(anfang.size()).trimmed() : QString();
}

}  // namespace

QString fehlergrund(const DbError& fehler)
{
    if (!fehler.sqliteWortlaut())
        return fehler.message();
    const int system = fehler.systemFehler();
    // Grouping by the low byte puts every extended code under its primary one.
    switch (fehler.code() & 0xff) {
    // Only a quota error is named as such; any other cause, or none, reads as a full disk.
    case SQLITE_FULL: return sys::dateigrund(system == EDQUOT ? EDQUOT : ENOSPC);
    case SQLITE_READONLY:
        return system == EROFS ? sys::dateigrund(EROFS) : QStringLiteral("Die Datenbank ist schreibgeschützt.");
    case SQLITE_PERM:
    case SQLITE_AUTH: return sys::dateigrund(EACCES);
    case SQLITE_CANTOPEN:
        return system != 0 ? QStringLiteral("Die Datei lässt sich nicht öffnen: %1").arg(sys::dateigrund(system))
                           : QStringLiteral("Die Datei lässt sich nicht öffnen.");
    case SQLITE_IOERR:
        // EIO says no more than the general text does.
        return system != 0 && system != EIO
                   ? sys::dateigrund(system)
                   : QStringLiteral("Beim Lesen oder Schreiben des Datenträgers ist ein Fehler aufgetreten.");
    case SQLITE_NOMEM: return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("Ein anderes Programm hält die Datenbank gesperrt.");
    case SQLITE_CORRUPT: return QStringLiteral("Die Datenbank ist beschädigt.");
    case SQLITE_NOTADB: return QStringLiteral("Die Datei ist keine Datenbank.");
    case SQLITE_TOOBIG: return QStringLiteral("Ein Wert ist zu groß für die Datenbank.");
    case SQLITE_CONSTRAINT:
        // Only the unique and primary-key extended codes count as a duplicate; a plain
        // SQLITE_CONSTRAINT gets the general rule text.
        return fehler.code() == SQLITE_CONSTRAINT_UNIQUE || fehler.code() == SQLITE_CONSTRAINT_PRIMARYKEY
                   ? QStringLiteral("Ein Wert, den es nur einmal geben darf, ist schon vorhanden.")
                   : QStringLiteral("Ein Wert verletzt eine Regel der Tabelle.");
    case SQLITE_ERROR:
        // The prefix match is case-sensitive; "no such table: Titel" gives "Titel".
        if (const QString t = fehlenderName(fehler.message(), QLatin1StringView("no such table:")); !t.isEmpty())
            return QStringLiteral("Die Tabelle \"%1\" fehlt in der Datenbank.").arg(t);
        if (const QString s = fehlenderName(fehler.message(), QLatin1StringView("no such column:")); !s.isEmpty())
            return QStringLiteral("Die Spalte \"%1\" fehlt in der Datenbank.").arg(s);
        break;
    default: break;
    }
    // Any other code, and SQLITE_ERROR without a known prefix, shows its full extended number.
    return QStringLiteral("Die Datenbank meldet den Fehler %1.").arg(fehler.code());
}

QDebug operator<<(QDebug d, const DbError& fehler)
{
    // Restores the caller's quoting and spacing once the function returns.
    const QDebugStateSaver zustand(d);
    d.noquote().nospace() << fehler.message() << " (" << fehler.code() << ')';
    return d;
}

}  // namespace db
