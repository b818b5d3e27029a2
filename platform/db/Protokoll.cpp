#include "platform/db/Protokoll.h"

namespace db {

// Warnings are off until the user's rules turn them on.
Q_LOGGING_CATEGORY(protokoll, "rondavex.platform.db", QtCriticalMsg)

ExecResult versuchen(Kategorie kategorie, Database& datenbank, const QString& sql, const QVariantList& werte)
{
    ExecResult ergebnis = datenbank.tryExecute(sql, werte);
    if (!ergebnis.ok)
        qCWarning(kategorie).noquote() << "Übergangen:" << sql << "-" << DbError(ergebnis.code, ergebnis.message);
    return ergebnis;
}

}  // namespace db
