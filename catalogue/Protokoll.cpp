#include "catalogue/Protokoll.h"

#include "platform/db/DbError.h"

#include <QDebug>

namespace katalog {

// Warnings are off until the user's rules turn them on.
Q_LOGGING_CATEGORY(protokoll, "rondavex.catalogue", QtCriticalMsg)

void schritt(const char* was, const std::function<void()>& tun)
{
    try {
        tun();
    } catch (const db::DbError& e) {
        qCWarning(protokoll) << "Übergangen:" << was << "-" << e;
    }
}

}  // namespace katalog
