#pragma once
// What the frame passes over on purpose is said under "rondavex.frame":
// quiet unless QT_LOGGING_RULES turns it on.
#include <QLoggingCategory>

namespace frame {

Q_DECLARE_LOGGING_CATEGORY(protokoll)

}  // namespace frame
