#include "catalogue/frmSucheInfo.h"

#include "frame/Aussehen.h"
#include "frame/CdIni.h"

#include <QLineEdit>

frmSucheInfo::frmSucheInfo(const sys::Services& services, katalog::Suchziel& ziel, QWidget* parent)
    : Suchdialog(services, ziel, parent, QStringLiteral("frmSucheInfo"), QStringLiteral("Volltextsuche Info"))
{
}

// With the plain look ("Default" = "0") this dialog keeps its own texts, even
// with a language file.
void frmSucheInfo::Form_Load()
{
    const ini::IniFile cdIni = frame::cdIni(m_services);
    const frame::Look look = frame::Look::lesen(cdIni);
    if (!look.benutzerLook())
        return;
    lookAnwenden(look);
    texteLaden(cdIni.read(QStringLiteral("Design"), QStringLiteral("Sprache")), QStringLiteral("Volltextsuche Info"));
}

// The word is searched and stored for przlesen; a filter chosen in the main
// window meanwhile does not take the word's place. A record on display that
// is to stay keeps the dialog open.
void frmSucheInfo::cmdOK_Click()
{
    if (m_ziel.infoSuchen(tfSuche->text()))
        close();
}
