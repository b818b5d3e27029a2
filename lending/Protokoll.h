#pragma once
// What the lending windows pass over on purpose is said under
// "rondavex.lending": quiet unless QT_LOGGING_RULES turns it on.
#include <QLoggingCategory>

namespace ausleihe {

Q_DECLARE_LOGGING_CATEGORY(protokoll)

}  // namespace ausleihe
