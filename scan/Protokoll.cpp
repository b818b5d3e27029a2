#include "scan/Protokoll.h"

namespace scan {

// Warnings are off until the user's rules turn them on.
Q_LOGGING_CATEGORY(protokoll, "rondavex.scan", QtCriticalMsg)

}  // namespace scan
