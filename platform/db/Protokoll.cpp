/*
 * Two helpers for calls whose failure the caller passes over on purpose: each logs the failure as
 * a warning under the category it is given and returns a neutral result instead of throwing.
 */
#include "platform/db/Protokoll.h"

namespace db {

// Warnings are off until the user's rules turn them on.
Q_LOGGING_CATEGORY(protokoll, "rondavex.platform.db", QtCriticalMsg)

ExecResult versuchen(Kategorie kategorie, Database& datenbank, const QString& sql, const QVariantList& werte)
{
    // tryExecute reports failure in the result instead of throwing, so the result is returned
    // unchanged and the caller still sees ok, code and message.
    ExecResult ergebnis = datenbank.tryExecute(sql, werte);
    if (!ergebnis.ok)
        qCWarning(kategorie).noquote() << "Übergangen:" << sql << "-" << DbError(ergebnis.code, ergebnis.message);
    return ergebnis;
}

long long zählenOderNull(Kategorie kategorie, Database& datenbank, const QString& sql, const QVariantList& werte)
{
    // Only DbError is caught; any other exception still reaches the caller.
    try {
        return dscount(datenbank, sql, werte);
    } catch (const DbError& e) {
        qCWarning(kategorie).noquote() << "Gezählt als 0:" << sql << "-" << e;
        return 0;
    }
}

}  // namespace db
