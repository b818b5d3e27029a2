#pragma once
// What the scan's windows pass over on purpose is said under "rondavex.scan":
// quiet unless QT_LOGGING_RULES turns it on.
#include <QLoggingCategory>

namespace scan {

Q_DECLARE_LOGGING_CATEGORY(protokoll)

}  // namespace scan
