// The film lookup: the title searched on the web, the page offered as the
// record's info text, its genre cut out, its pictures offered as covers.
#include "catalogue/frmFilme.h"

#include "catalogue/Protokoll.h"
#include "frame/CdIni.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlFunctions.h"
#include "platform/vb/Formular.h"
#include "platform/vb/VbControls.h"
#include "platform/vb/VbRuntime.h"
#include "scan/Coverpfad.h"
#include "scan/Filminfo.h"
#include "scan/modHTML2Text.h"

#include <QScopeGuard>

namespace {

// Candidates go straight into the main window's choice.
class Kandidatenliste : public scan::Coverkandidaten {
public:
    explicit Kandidatenliste(FilmeControls& c) : m_c(c) {}
    // Each candidate is appended to the cover list and also put in tfImgText, so tfImgText ends up
    // holding the last one. Setting tfCoverübergeben to "1" is the flag przFilminfo reads
    // afterwards to decide whether to show the cover choice.
    void kandidat(const QString& quelle) override
    {
        m_c.lfCover->addItem(quelle);
        m_c.tfImgText->setText(quelle);
        m_c.tfCoverübergeben->setText(QStringLiteral("1"));
    }

private:
    FilmeControls& m_c;
};

// Candidates held back until the user takes the page.
class Gesammelt : public scan::Coverkandidaten {
public:
    void kandidat(const QString& quelle) override { quellen.append(quelle); }
    // HTMLzuText fills this list in the order it finds the pictures. The list is replayed into the
    // visible choice only after the user agrees to load the page, and it is dropped with the
    // object if they cancel.
    QStringList quellen;
};

// The title label in row 1 gets the wider width while the cover choice is open and the other
// labels are hidden. It gets the narrower width back when the choice closes.
constexpr int TitelBreiteAuswahl = 9755;
constexpr int TitelBreite = 2415;

}  // namespace

// This handler hides the browser and takes it offline again even when przFilminfo returns before
// its scope guard exists, as it does for an unsaved sub-entry or an empty title.
void frmFilme::cmdFilminfo_Click()
{
    // A click is ignored while a lookup is running; przFilminfo sets m_suchtImWeb and its guard
    // clears it.
    if (m_suchtImWeb)
        return;
    c.WebBrowser1->setOffline(false);
    przFilminfo();
    c.WebBrowser1->hide();
    c.WebBrowser1->setOffline(true);
}

void frmFilme::cmdFilminfogoogle_Click()
{
    if (m_suchtImWeb)
        return;
    c.WebBrowser1->setOffline(false);
    przFilminfo();
}

void frmFilme::przFilminfo()
{
    if (m_suchtImWeb)
        return;
    const QString titel = c.tfTitel->text();
    // In sub-entry mode the title on display must already exist as Titel2 in Unterordner.
    // gespeichert starts true, so a failed query lets the lookup go on.
    if (!UnterordnerTitel.isEmpty() && datenbank) {
        bool gespeichert = true;
        try {
            gespeichert = !datenbank
                               ->query(QStringLiteral("SELECT rowid FROM Unterordner WHERE Titel2 = ?%1 LIMIT 1")
                                           .arg(db::kollation()),
                                       {titel})
                               .empty();
        } catch (const db::DbError& e) {
            // A row that cannot be read skips the check.
            qCWarning(katalog::protokoll) << "Ob der Unterordner gespeichert ist, bleibt ungeprüft:" << e;
        }
        if (!gespeichert) {
            m_services.messages->msgBox(QStringLiteral("Bitte erst speichern!"));
            return;
        }
    }
    if (titel.isEmpty()) {
        m_services.messages->msgBox(QStringLiteral("Bitte erst einen Titel wählen!"));
        return;
    }
    m_suchtImWeb = true;
    // From here on, every return hides the browser, takes it offline, resets the pointer and
    // clears the running flag.
    const auto ende = qScopeGuard([this] {
        c.WebBrowser1->hide();
        c.WebBrowser1->setOffline(true);
        vb::setMousePointer(0);
        m_suchtImWeb = false;
    });
    c.Label1->hide();
    const ini::IniFile cdIni = frame::cdIni(m_services);
    // The query is built from the search address read from CdIni, the title turned into a search
    // word, and ini.film.
    const QUrl anfrage = scan::suchanfrage(sys::searchAddress(cdIni), scan::suchwort(titel), ini.film);

    vb::setMousePointer(11);
    c.WebBrowser1->show();
    c.Label1->setText(QStringLiteral("Seite wird geladen...."));
    c.Label1->show();
    c.Label1->raise();
    c.WebBrowser1->Navigate(anfrage);
    c.Label1->hide();
    // The raw page is kept in m_seitentext even when nothing is converted. Only a loaded page is
    // turned into text, and an unloaded one gives scan::fehlschlag an empty text to judge.
    m_seitentext = c.WebBrowser1->bodyHtml();
    const bool geladen = c.WebBrowser1->loaded();
    Gesammelt gesammelt;
    const QString text = geladen ? scan::HTMLzuText(m_seitentext, QStringLiteral(" "), &gesammelt) : QString();
    vb::setMousePointer(0);

    // A lookup that found nothing leaves every field as it was and says why.
    if (const auto fehlschlag = scan::fehlschlag(geladen, c.WebBrowser1->status(), text)) {
        m_services.messages->msgBox(
            scan::fehlschlagMeldung(*fehlschlag, c.WebBrowser1->status(), c.WebBrowser1->error()),
            sys::mb::OkOnly | sys::mb::Exclamation, QStringLiteral("Keine Filminfo"));
        return;
    }
    // Cancelling leaves every field unchanged and discards the collected pictures.
    if (m_services.messages->msgBox(QStringLiteral("Wollen Sie diese Info laden?"), sys::mb::OkCancel) != sys::mb::Ok)
        return;
    c.tfInfo->show();
    // Each replayed candidate sets tfCoverübergeben to "1", and the check below reads that flag.
    Kandidatenliste kandidaten(c);
    for (const QString& quelle : gesammelt.quellen)
        kandidaten.kandidat(quelle);
    c.tfInfo->setPlainText(scan::infotext(text));
    // tfCat is replaced only when scan::genre finds a genre; otherwise the category stays as it
    // was.
    if (const auto g = scan::genre(text))
        c.tfCat->setText(*g);
    if (c.tfCoverübergeben->text() == u"1")
        przCoverAuswahlZeigen();
    else
        m_services.messages->msgBox(QStringLiteral("Tut mir leid - kein Image/Bild auf der Webseite gefunden"),
                                    sys::mb::OkOnly, QStringLiteral("Kein Cover gefunden"));
}

// The list is raised over row 1, the other row-1 labels are hidden, and the title label is widened
// to carry the instruction. przCoverAuswahlSchliessen undoes each of these steps.
void frmFilme::przCoverAuswahlZeigen()
{
    c.lfCover->show();
    c.lfCover->raise();
    for (QLabel* l : {c.lbCat(1), c.lbFormat(1), c.lbQualität(1), c.lbMappe(1), c.lbWer(1)})
        l->hide();
    c.lbTitel(1)->resize(vb::pixel(TitelBreiteAuswahl), c.lbTitel(1)->height());
    c.lbTitel(1)->setText(QStringLiteral("Gewünschtes Image/Bild zum speichern bitte anklicken!"));
}

void frmFilme::lfCover_Click()
{
    // Without a current item, tfImgText keeps the candidate it already held, and the download
    // starts at once either way.
    if (const vb::ListItem eintrag = c.lfCover->currentItem())
        c.tfImgText->setText(eintrag->text());
    przCoverDownload();
}

void frmFilme::przCoverDownload()
{
    vb::setMousePointer(11);
    // The pointer is reset on every return, including the one for an empty candidate.
    const auto zeigerZurueck = qScopeGuard([] { vb::setMousePointer(0); });
    if (c.tfImgText->text().isEmpty())
        return;
    // The record by the key on display: a sub-entry's own row, or the title's.
    const bool unterordner = !UnterordnerTitel.isEmpty();
    const QString titel = c.tfTitel->text();
    // A value of 0 stands for no stored row; both a missing row and a read error leave it so.
    qint64 rowid = 0;
    try {
        if (datenbank) {
            const db::Result r = datenbank->query(
                (unterordner ? QStringLiteral("SELECT rowid FROM Unterordner WHERE Titel2 = ?%1 LIMIT 1")
                             : QStringLiteral("SELECT rowid FROM Filme WHERE Titel = ?%1 LIMIT 1"))
                    .arg(db::kollation()),
                {titel});
            if (!r.empty())
                rowid = r.value(0, 0).toLongLong();
        }
    } catch (const db::DbError& e) {
        // Asked to save first, as for a record not yet stored.
        qCWarning(katalog::protokoll) << "Der gespeicherte Datensatz lässt sich nicht lesen:" << e;
        rowid = 0;
    }
    if (rowid == 0) {
        m_services.messages->msgBox(QStringLiteral("Bitte Datensatz erst speichern!"));
        return;
    }

    const QString kandidat = c.tfImgText->text();
    c.tfImgText->setText(scan::kandidatPfad(kandidat));
    const ini::IniFile cdIni = frame::cdIni(m_services);
    // tfImgText now shows the candidate's path form, but the address is still built from the
    // original candidate and from the picture site, which is taken from CdIni or the browser's
    // current address.
    const QUrl adresse = scan::bildAdresse(sys::pictureSite(cdIni, c.WebBrowser1->address()), kandidat);
    const QString name = titel + QStringLiteral(".jpg");
    const QString ordner = m_services.file(QStringLiteral("covers"));
    // A title with "/" would write outside "covers".
    bool geladen = sys::fileNameStaysInFolder(name) && m_services.web->download(adresse, ordner, name, nullptr);
    if (geladen) {
        const QString coverNormal = cdIni.read(QStringLiteral("Funktionen"), QStringLiteral("Cover Normal"));
        m_coverReferenz = scan::coverReferenz(ordner + u'/' + name, coverNormal);
        // A reference longer than scan::CoverLaenge is not written and counts as a failure. The
        // update targets the rowid found above, in the same table the lookup used.
        geladen = m_coverReferenz.size() <= scan::CoverLaenge
                  && datenbank
                         ->tryExecute(unterordner ? QStringLiteral("UPDATE Unterordner SET Cover = ? WHERE rowid = ?")
                                                  : QStringLiteral("UPDATE Filme SET Cover = ? WHERE rowid = ?"),
                                      {m_coverReferenz, rowid})
                         .ok;
    }
    vb::setMousePointer(0);
    // One message covers every failure: a rejected name, the download itself, a reference that is
    // too long, or the update.
    if (!geladen)
        m_services.messages->msgBox(QStringLiteral("Fehler beim Download von Bilddateien: Fehler beim Download!"),
                                    sys::mb::OkOnly | sys::mb::Critical);
    // Whatever the outcome, the candidate is cleared and the choice is closed.
    c.tfImgText->clear();
    przCoverAuswahlSchliessen();
}

void frmFilme::przCoverAuswahlSchliessen()
{
    // Resetting the flag and emptying the list means the next lookup starts with no old
    // candidates. The title label goes back to its narrow width and its field word.
    c.tfCoverübergeben->setText(QStringLiteral("0"));
    c.lfCover->clear();
    c.lfCover->hide();
    for (QLabel* l : {c.lbCat(1), c.lbFormat(1), c.lbQualität(1), c.lbMappe(1), c.lbWer(1)})
        l->show();
    c.lbTitel(1)->resize(vb::pixel(TitelBreite), c.lbTitel(1)->height());
    c.lbTitel(1)->setText(feldwoerter.titel());
}
