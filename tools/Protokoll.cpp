#include "tools/Protokoll.h"

namespace tools {

// Warnings are off until the user's rules turn them on.
Q_LOGGING_CATEGORY(protokoll, "rondavex.tools", QtCriticalMsg)

}  // namespace tools
