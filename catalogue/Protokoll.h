#pragma once
// What the catalogue's windows pass over on purpose is said under
// "rondavex.catalogue": quiet unless QT_LOGGING_RULES turns it on.
#include <QLoggingCategory>

#include <functional>

namespace katalog {

Q_DECLARE_LOGGING_CATEGORY(protokoll)

// Runs one step whose failure leaves out only that step: the next one runs,
// and the log says which step was passed over and why.
void schritt(const char* was, const std::function<void()>& tun);

}  // namespace katalog
