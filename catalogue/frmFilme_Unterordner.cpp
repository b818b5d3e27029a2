// Sub-entries: listing those of a title, creating and editing one at a time.
#include "catalogue/frmFilme.h"

#include "catalogue/Leerwert.h"
#include "catalogue/Satzzeiger.h"
#include "platform/db/SqlFunctions.h"

#include <sqlite3.h>

using db::kollation;
using katalog::oder;

void frmFilme::cmdUnterordner_Click()
{
    przUnterordnerListe();
}

// Lists the sub-entries of the title in the title field. UnterordnerTitel is set before the query,
// so it still names that title when the question below leads to przNeuUnterordner. Any DbError,
// whether from the selection, the count or a missing database, ends in that same offer to create a
// first sub-entry.
void frmFilme::przUnterordnerListe()
{
    c.lfListe2->clear();
    const QString titel = c.tfTitel->text();
    UnterordnerTitel = titel;
    try {
        if (!datenbank)
            throw db::DbError(db::ErrNoDatabase, QStringLiteral("Keine Datenbank geöffnet."));
        // The sort order stays as it is: a default stays local to this list.
        przListeSetzen(
            katalog::Auswahl::unterordner(titel, SortFeld, datenbank->columnNames(QStringLiteral("Unterordner"))));
        przListe2Füllen();
        // Reached only when the selection did not throw, so a failed query leaves the buttons of
        // the title list as they were.
        c.cmdUnterordner->setVisible(false);
        c.cmdUnterordnerzurück->setVisible(true);
        przUnterordnerModusEin();
        // The count takes the list's own condition.
        AnzahlSel = db::dscount(*datenbank,
                                QStringLiteral("SELECT COUNT(*) AS Zähler FROM Unterordner where Titel = ?") + kollation(),
                                {titel});
        przAnzahlSel();
        UnterordnerListeFlag = QStringLiteral("1");
    } catch (const db::DbError&) {
        if (m_services.messages->msgBox(QStringLiteral("Noch kein Unterordner erfasst. Erfassen?"), sys::mb::OkCancel,
                                        QStringLiteral("Unterordner für Filmtitel erfassen"))
            == sys::mb::Ok)
            przNeuUnterordner();
    }
}

void frmFilme::cmdUnterordnerzurück_Click()
{
    // A stored sub-entry has listed its parent's sub-entries anew and let go of the parent.
    const QString eltern = UnterordnerTitel;
    if (!änderungenKlären())
        return;
    // The copy is put back only when the clearing emptied UnterordnerTitel; a parent that survived
    // stays as it is.
    if (UnterordnerTitel.isEmpty())
        UnterordnerTitel = eltern;
    // tfTitel2 carries the parent's name to przAnzeige3, as in neuerUnterordnerFrei.
    c.tfTitel2->setText(UnterordnerTitel);
    przUnterordnerModusAus();
    przAnzeige3();
    c.lbAnzahlSel->setText(QStringLiteral("0"));
}

void frmFilme::cmdNeu2_Click()
{
    if (neuerUnterordnerFrei())
        przNeuUnterordner();
}

// The new sub-entry's parent: the title of the sub-entries shown, or the
// title on display, as stored. A save of the panel before clears it, so
// the parent is shown again first.
bool frmFilme::neuerUnterordnerFrei()
{
    // The parent is taken before eingabeKlären, since a save there can clear UnterordnerTitel.
    // Without a listed parent, a title being edited or created gives it, through titelOhneRänder
    // with the loaded title as second argument.
    QString eltern = UnterordnerTitel;
    const Eingabe art = eingabe();
    if (eltern.isEmpty() && (art == Eingabe::Titel || art == Eingabe::NeuerTitel))
        eltern = titelOhneRänder(c.tfTitel->text(), m_geladen.value(Stand::Titel));
    // Only Gespeichert goes on to show the parent again; every other outcome returns here.
    switch (eingabeKlären()) {
    case Klärung::NichtsOffen: return true;
    // A new title given up leaves no parent.
    case Klärung::Verworfen: return !UnterordnerTitel.isEmpty() || !c.tfTitel->text().isEmpty();
    case Klärung::Bleiben: return false;
    case Klärung::Gespeichert: break;
    }
    // A save with no parent name found beforehand leaves nothing to attach a sub-entry to.
    if (eltern.isEmpty())
        return false;
    // Setting tfTitel2, calling przAnzeige3 and clearing the field again puts the parent back on
    // display without leaving its name in tfTitel2.
    c.tfTitel2->setText(eltern);
    przAnzeige3();
    c.tfTitel2->clear();
    return true;
}

void frmFilme::przNeuUnterordner()
{
    c.cmdUnterordnerzurück->setVisible(true);
    // A parent already chosen, from the list or neuerUnterordnerFrei, is kept; only an empty one
    // takes the title field's text, read before przLöschenUnterordner runs.
    if (UnterordnerTitel.isEmpty())
        UnterordnerTitel = c.tfTitel->text();
    for (QWidget* w : {c.cmbFormat1, c.cmbQualität1, c.cmbDten1, c.cmbCat1})
        w->setVisible(true);
    c.tfTitel->setFocus();
    c.tfSize->setVisible(true);
    przUnterordnerModusEin();
    przLöschenUnterordner();
    feldbreitenSetzen(true);
    c.cmdSpeichern2->setEnabled(true);
    m_neuanlage = Neuanlage::Unterordner;
    // The snapshot comes last, after the panel is emptied and laid out, so later changes are
    // measured against the blank new entry.
    m_geladen = panelStand();
}

void frmFilme::cmdSpeichern2_Click()
{
    przSpeichernUnterordner();
}

bool frmFilme::przSpeichernUnterordner()
{
    // A missing parent and a name that titelOhneRänder leaves empty give the same message.
    if (UnterordnerTitel.isEmpty()) {
        m_services.messages->msgBox(QStringLiteral("Kein Titel eingegeben!"), sys::mb::OkOnly, QString());
        return false;
    }
    const QString name = titelOhneRänder(c.tfTitel->text());
    if (name.isEmpty()) {
        m_services.messages->msgBox(QStringLiteral("Kein Titel eingegeben!"), sys::mb::OkOnly, QString());
        return false;
    }
    // The cleaned name is written back so that the field shows what gets stored.
    if (name != c.tfTitel->text())
        c.tfTitel->setText(name);
    try {
        if (!datenbank || !rsUnterordner)
            throw db::DbError(db::ErrNoDatabase, QStringLiteral("Keine Datenbank geöffnet."));
        db::Database::Transaction transaktion(*datenbank);
        // The parent's mark is no value of the combo boxes.
        const katalog::Kombiwerte::Nachtrag nachtrag = m_kombiwerte.nachtragen(*datenbank);
        // Empty fields get placeholders, "-" for the text fields and "0" for Size; Cover is stored
        // as typed, even when empty.
        rsUnterordner->addNew();
        rsUnterordner->setField(QStringLiteral("Titel"), UnterordnerTitel);
        rsUnterordner->setField(QStringLiteral("Titel2"), name);
        rsUnterordner->setField(QStringLiteral("Format"), oder(c.tfFormat->text(), "-"));
        rsUnterordner->setField(QStringLiteral("Qualität"), oder(c.tfQualität->text(), "-"));
        rsUnterordner->setField(QStringLiteral("Mappe"), oder(c.tfMappe->text(), "-"));
        rsUnterordner->setField(QStringLiteral("Wer"), oder(c.tfWer->text(), "-"));
        rsUnterordner->setField(QStringLiteral("Cat"), oder(c.tfCat->text(), "-"));
        rsUnterordner->setField(QStringLiteral("Dten"), oder(c.tfdten->text(), "-"));
        rsUnterordner->setField(QStringLiteral("Info"), oder(infoText(), "-"));
        rsUnterordner->setField(QStringLiteral("Size"), oder(c.tfSize->text(), "0"));
        rsUnterordner->setField(QStringLiteral("Cover"), c.tfCover->text());
        rsUnterordner->update();
        // The bookmark moves to the new row so that the recordset stands on it.
        rsUnterordner->setBookmark(rsUnterordner->lastModified());
        // The parent by its name: the recordset's row may be another title by now.
        const db::ExecResult eltern = datenbank->tryExecute(
            QStringLiteral("UPDATE Filme SET Unterordner = '1' WHERE Titel = ?") + kollation(), {UnterordnerTitel});
        // Zero changed rows means no title of that name exists and throws ErrNoCurrentRecord,
        // while a failed statement throws its own code; either way the commit is never reached.
        if (!eltern.ok || eltern.changes == 0)
            throw db::DbError(eltern.ok ? db::ErrNoCurrentRecord : eltern.code,
                              QStringLiteral("Kein Titel '%1' für den Unterordner.").arg(UnterordnerTitel));
        // The combo values are taken over only after both writes succeeded, just before the
        // commit.
        m_kombiwerte.übernehmen(nachtrag);
        transaktion.commit();
    } catch (const db::DbError& e) {
        // The recordset's edit buffer is dropped with pufferVerwerfen before the error is
        // reported.
        katalog::pufferVerwerfen(rsUnterordner.get());
        speichernFehler(name, QStringLiteral("Speichern"), e, titelGrund(name, true, 0));
        return false;
    }
    m_services.messages->msgBox(QStringLiteral("'") + name + QStringLiteral("' wurde gespeichert!"), sys::mb::OkOnly,
                                QStringLiteral("Speichern"));
    // The parent's name moves from UnterordnerTitel to tfTitel2 before the refresh and przlesen
    // run.
    c.tfTitel2->setText(UnterordnerTitel);
    UnterordnerTitel.clear();
    const InfoAufschub aufschub(*this);
    przAktualisieren();
    przlesen();
    return true;
}

void frmFilme::cmdEditieren2_Click()
{
    przEditierenUnterordner();
}

bool frmFilme::przEditierenUnterordner()
{
    // After a re-listing the recordset's row is the first of the table: only
    // the sub-entry on display is changed.
    if (!unterordnerAufAnzeige())
        return false;
    QString eltern;
    QString name;
    try {
        // titelOhneRänder gets the stored Titel2 as its second argument, as it gets the loaded
        // title in neuerUnterordnerFrei.
        name = titelOhneRänder(c.tfTitel->text(), rsUnterordner->field(QStringLiteral("Titel2")).toString());
        if (name.isEmpty()) {
            m_services.messages->msgBox(QStringLiteral("Kein Titel eingegeben!"), sys::mb::OkOnly, QString());
            return false;
        }
        if (name != c.tfTitel->text())
            c.tfTitel->setText(name);
        rsUnterordner->edit();
        rsUnterordner->setField(QStringLiteral("Titel2"), name);
        // The parent is read from the row, not from UnterordnerTitel, so an error thrown before
        // this line leaves it empty in the report.
        eltern = rsUnterordner->field(QStringLiteral("Titel")).toString();
        // Only these fields and Titel2 are written; the row's Titel, Mappe, Wer and Cover keep
        // their stored values.
        rsUnterordner->setField(QStringLiteral("Format"), oder(c.tfFormat->text(), "-"));
        rsUnterordner->setField(QStringLiteral("Qualität"), oder(c.tfQualität->text(), "-"));
        rsUnterordner->setField(QStringLiteral("Cat"), oder(c.tfCat->text(), "-"));
        rsUnterordner->setField(QStringLiteral("Dten"), oder(c.tfdten->text(), "-"));
        rsUnterordner->setField(QStringLiteral("Info"), oder(infoText(), "-"));
        rsUnterordner->setField(QStringLiteral("Size"), oder(c.tfSize->text(), "0"));
        rsUnterordner->update();
        rsUnterordner->setBookmark(rsUnterordner->lastModified());
    } catch (const db::DbError& e) {
        katalog::pufferVerwerfen(rsUnterordner.get());
        // The reason names the displayed sub-entry only when a name was read; an error before that
        // passes an empty reason.
        speichernFehler(eltern, QStringLiteral("Fehler"), e,
                        name.isEmpty() ? QString() : titelGrund(name, true, m_angezeigterUnterordner));
        return false;
    }
    m_services.messages->msgBox(eltern + QStringLiteral(" wurde editiert!"), sys::mb::OkOnly,
                                QStringLiteral("Editieren"));
    c.tfTitel2->setText(UnterordnerTitel);
    // UnterordnerTitel is cleared only after unterordnerNeuLesen, which needs it to list the
    // parent's sub-entries again.
    unterordnerNeuLesen();
    UnterordnerTitel.clear();
    return true;
}

// The refresh leaves sub-entry mode; the parent's sub-entries are listed again.
void frmFilme::unterordnerNeuLesen()
{
    // The parent is held across przAktualisieren and set again before przlesen. InfoAufschub lives
    // until the method ends, so it covers both calls.
    const QString eltern = UnterordnerTitel;
    const InfoAufschub aufschub(*this);
    przAktualisieren();
    UnterordnerTitel = eltern;
    przlesen();
}
