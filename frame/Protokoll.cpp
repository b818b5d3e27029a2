#include "frame/Protokoll.h"

namespace frame {

// Warnings are off until the user's rules turn them on.
Q_LOGGING_CATEGORY(protokoll, "rondavex.frame", QtCriticalMsg)

}  // namespace frame
