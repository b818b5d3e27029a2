#pragma once
// What the database layer passes over on purpose is said under
// "rondavex.platform.db": quiet unless QT_LOGGING_RULES turns it on.
#include "platform/db/Database.h"

#include <QLoggingCategory>

namespace db {

Q_DECLARE_LOGGING_CATEGORY(protokoll)

// A folder's category, as Q_LOGGING_CATEGORY makes it.
using Kategorie = const QLoggingCategory& (*)();

// Runs a statement whose failure the caller passes over on purpose, and says
// that failure under the caller's category.
ExecResult versuchen(Kategorie kategorie, Database& datenbank, const QString& sql, const QVariantList& werte = {});

// dscount as a statistic uses it: a count that fails counts 0, and the
// failure is said under the caller's category.
long long zählenOderNull(Kategorie kategorie, Database& datenbank, const QString& sql,
                         const QVariantList& werte = {});

}  // namespace db
