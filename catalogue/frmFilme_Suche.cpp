// The full-text searches: a word in the titles and sub-entry names, in the info
// texts, and a scanned disc's title among the titles; the two search dialogs.
#include "catalogue/frmFilme.h"

#include "catalogue/frmSucheInfo.h"
#include "catalogue/frmSucheTitel.h"
#include "frame/Einmalfenster.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The word of a dialog; a dialog that is not open holds "".
template <class Dialog>
QString suchwort(const QPointer<Dialog>& dialog)
{
    return dialog && dialog->isVisible() ? dialog->tfSuche->text() : QString();
}

}  // namespace

frmSucheTitel* frmFilme::sucheTitel() const
{
    return m_frmSucheTitel && m_frmSucheTitel->isVisible() ? m_frmSucheTitel.data() : nullptr;
}

frmSucheInfo* frmFilme::sucheInfo() const
{
    return m_frmSucheInfo && m_frmSucheInfo->isVisible() ? m_frmSucheInfo.data() : nullptr;
}

// The titles, and the parents of the sub-entries, whose name holds the word.
void frmFilme::przVolltextsucheTitel(const QString& wort)
{
    przLöschen2();
    const QString gesucht = wort.isEmpty() ? suchwort(m_frmSucheTitel) : wort;
    przLöschen1();
    c.lfListe->clear();
    przListeSetzen(katalog::Auswahl::sucheTitel(gesucht));
    VolltextsucheTitelFlag = QStringLiteral("1");
    przListeFüllen();
    przUnsichtbar();
    przTitelMarkieren();
}

void frmFilme::przVolltextsucheInfo(const QString& wort)
{
    przLöschen2();
    const QString gesucht = wort.isEmpty() ? suchwort(m_frmSucheInfo) : wort;
    przLöschen1();
    c.lfListe->clear();
    przListeSetzen(katalog::Auswahl::sucheInfo(gesucht));
    VolltextsucheInfoFlag = QStringLiteral("1");
    przListeFüllen();
    przUnsichtbar();
}

// After a disc scan: the titles that contain the new title, searched
// literally; the filled-in fields stay.
void frmFilme::przCDVolltextsuche()
{
    c.lfListe->clear();
    przListeSetzen(katalog::Auswahl::sucheScan(c.tfTitel->text()));
    przListeFüllen();
    przUnsichtbar();
    // The scanned values stay on display: a stored title equal to the disc's is
    // marked so that the user sees it is catalogued, and shown only when clicked.
    const int zeile = c.tfTitel->text().isEmpty() ? -1 : titelZeile();
    {
        const QSignalBlocker still(c.lfListe);
        // Through the view, so that the list taking the focus picks no first row of its own.
        c.lfListe->setCurrentIndex(c.lfListe->model()->index(zeile, 0));
    }
    m_titelNurMarkiert = zeile >= 0;
}

// The word in the title field, as the button's tooltip promises; with an empty
// field the word of the last filter or search when there is one, else the dialog's.
void frmFilme::cmdVolltextsucheTitel_Click()
{
    if (eingabeKlären(true) == Klärung::Bleiben)
        return;
    przVolltextsucheTitel(c.tfTitel->text().isEmpty() ? m_wortauswahl.wort : c.tfTitel->text());
}

// The info texts are searched for what stands in the title field.
void frmFilme::cmdVolltextsucheInfo_Click()
{
    if (eingabeKlären(true) == Klärung::Bleiben)
        return;
    przVolltextsucheInfo(c.tfTitel->text());
}

// The menu entries forget the filter or search in force: the button's search
// then takes the dialog's word.
void frmFilme::mnuVolltextsucheTitel_Click()
{
    m_wortauswahl = {};
    c.tfTitel2->clear();
    frame::einmalZeigen(m_frmSucheTitel, [this] { return new frmSucheTitel(m_services, *this, this); });
}

void frmFilme::mnuVolltextsucheInfo_Click()
{
    m_wortauswahl = {};
    frame::einmalZeigen(m_frmSucheInfo, [this] { return new frmSucheInfo(m_services, *this, this); });
}

// A filter chosen in the main window while the dialog was open does not take
// the dialog's word's place.
bool frmFilme::titelSuchen(const QString& wort)
{
    if (!änderungenKlären())
        return false;
    c.tfVolltextsucheTitel->setText(wort);
    przVolltextsucheTitel(wort);
    return true;
}

bool frmFilme::infoSuchen(const QString& wort)
{
    if (!änderungenKlären())
        return false;
    c.tfVolltextsucheInfo->setText(wort);
    przVolltextsucheInfo(wort);
    return true;
}
