#include "lending/Protokoll.h"

namespace ausleihe {

// Warnings are off until the user's rules turn them on.
Q_LOGGING_CATEGORY(protokoll, "rondavex.lending", QtCriticalMsg)

}  // namespace ausleihe
