#include "reports/Protokoll.h"

namespace reports {

// Warnings are off until the user's rules turn them on.
Q_LOGGING_CATEGORY(protokoll, "rondavex.reports", QtCriticalMsg)

}  // namespace reports
