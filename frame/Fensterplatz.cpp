/*
 * Saves a window's geometry and maximised state to the per-user store as decimal strings, and
 * restores them only where a screen still shows the window's top edge. Loading parses the four
 * numbers, looks for such a screen, fits the size to that screen and to the window's minimum, and
 * keeps the saved position.
 */
#include "frame/Fensterplatz.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace frame {

namespace {

const QString Links = QStringLiteral("Links");
const QString Oben = QStringLiteral("Oben");
const QString Breite = QStringLiteral("Breite");
const QString Hoehe = QStringLiteral("Hoehe");
const QString Maximiert = QStringLiteral("Maximiert");

// A key that is missing, or is not a whole number after trimming, gives nullopt; fensterplatzLaden
// then keeps the default place.
std::optional<int> zahl(const sys::UserStore& store, const QString& abschnitt, const QString& schluessel)
{
    bool ok = false;
    const int wert = store.getSetting(abschnitt, schluessel, {}).trimmed().toInt(&ok);
    return ok ? std::optional<int>(wert) : std::nullopt;
}

// The screen that shows the window's top edge, enough of it to take hold of:
// a grip of 40 pixels each way (the whole edge of a smaller window).
const QScreen* zeigendeAnzeige(const QRect& platz)
{
    constexpr int Griff = 40;
    const QRect oben(platz.left(), platz.top(), platz.width(), std::min(platz.height(), Griff));
    for (const QScreen* anzeige : QGuiApplication::screens()) {
        const QRect sichtbar = anzeige->availableGeometry().intersected(oben);
        // Example: a window at (-30, 100) sized 800 by 600 has the strip (-30, 100, 800, 40). A
        // screen whose area starts at (0, 0) shows 770 by 40 of it and qualifies. At y -10, only
        // 30 rows fall on that screen, so it does not.
        if (sichtbar.width() >= std::min(platz.width(), Griff) && sichtbar.height() >= oben.height())
            return anzeige;
    }
    return nullptr;
}

}  // namespace

bool fensterplatzLaden(QWidget* fenster, const sys::UserStore& store, const QString& abschnitt)
{
    if (!fenster)
        return false;
    const auto links = zahl(store, abschnitt, Links);
    const auto oben = zahl(store, abschnitt, Oben);
    const auto breite = zahl(store, abschnitt, Breite);
    const auto hoehe = zahl(store, abschnitt, Hoehe);
    if (!links || !oben || !breite || !hoehe || *breite <= 0 || *hoehe <= 0)
        return false;
    const QRect platz(*links, *oben, *breite, *hoehe);
    const QScreen* anzeige = zeigendeAnzeige(platz);
    if (!anzeige)
        return false;
    const QSize raum = anzeige->availableGeometry().size();
    // Example: 3000 by 2000 saved on a screen with 1920 by 1040 available becomes 1920 by 1040. It
    // then grows again if the window's minimum size or minimum size hint is larger.
    const QSize groesse =
        platz.size().boundedTo(raum).expandedTo(fenster->minimumSizeHint().expandedTo(fenster->minimumSize()));
    fenster->setGeometry(QRect(platz.topLeft(), groesse));
    if (store.getSetting(abschnitt, Maximiert, {}) == QLatin1String("1"))
        fenster->setWindowState(fenster->windowState() | Qt::WindowMaximized);
    return true;
}

void fensterplatzSichern(const QWidget* fenster, sys::UserStore& store, const QString& abschnitt)
{
    if (!fenster || !fenster->isVisible())
        return;
    // normalGeometry holds the size before maximising; when it is not valid, the current geometry
    // is saved instead.
    const QRect platz = fenster->normalGeometry().isValid() ? fenster->normalGeometry() : fenster->geometry();
    store.saveSetting(abschnitt, Links, QString::number(platz.x()));
    store.saveSetting(abschnitt, Oben, QString::number(platz.y()));
    store.saveSetting(abschnitt, Breite, QString::number(platz.width()));
    store.saveSetting(abschnitt, Hoehe, QString::number(platz.height()));
    store.saveSetting(abschnitt, Maximiert, fenster->isMaximized() ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace frame
