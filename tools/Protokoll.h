#pragma once
// What the tools program passes over on purpose is said under
// "rondavex.tools": quiet unless QT_LOGGING_RULES turns it on.
#include <QLoggingCategory>

namespace tools {

Q_DECLARE_LOGGING_CATEGORY(protokoll)

}  // namespace tools
