#pragma once
// What the report writers and windows pass over on purpose is said under
// "rondavex.reports": quiet unless QT_LOGGING_RULES turns it on.
#include <QLoggingCategory>

namespace reports {

Q_DECLARE_LOGGING_CATEGORY(protokoll)

}  // namespace reports
