#include "catalogue/frmSucheTitel.h"

#include "frame/Aussehen.h"
#include "frame/CdIni.h"

#include <QLineEdit>

frmSucheTitel::frmSucheTitel(const sys::Services& services, katalog::Suchziel& ziel, QWidget* parent)
    : Suchdialog(services, ziel, parent, QStringLiteral("frmSucheTitel"), QStringLiteral("Volltextsuche Titel"))
{
}

// The texts first, then the look.
void frmSucheTitel::Form_Load()
{
    const ini::IniFile cdIni = frame::cdIni(m_services);
    const frame::Look look = frame::Look::lesen(cdIni);
    texteLaden(cdIni.read(QStringLiteral("Design"), QStringLiteral("Sprache")), QStringLiteral("Volltextsuche Titel"));
    if (look.benutzerLook())
        lookAnwenden(look);
}

// The word is searched and stored for przlesen; a filter chosen in the main
// window meanwhile does not take the word's place. A record on display that
// is to stay keeps the dialog open.
void frmSucheTitel::cmdOK_Click()
{
    if (m_ziel.titelSuchen(tfSuche->text()))
        close();
}
