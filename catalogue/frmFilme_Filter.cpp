// Filters, views, the combo box fills and the re-run of the selection in force.
#include "catalogue/frmFilme.h"

#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// An option button set to False from code: auto-exclusive buttons ignore that otherwise.
void ausschalten(QRadioButton* knopf)
{
    knopf->setAutoExclusive(false);
    knopf->setChecked(false);
    knopf->setAutoExclusive(true);
}

}  // namespace

void frmFilme::przFilterZurücksetzen()
{
    DSAnsicht.clear();
    for (QLineEdit* t : {c.tfTitel2, c.tfcmbFormat, c.tfcmbQualität, c.tfcmbMappe, c.tfcmbCat, c.tfcmbWer})
        t->clear();
}

// The distinct values of a column, grouped and ordered without regard to case
// ("DVD" and "dvd" give one entry, "Öl" and "öl" too); a filter box and its
// edit twin hold the same entries. The values are read again only when the
// table changed since (Kombiwerte).
void frmFilme::kombiFüllen(std::initializer_list<vb::ComboBox*> kästen, const char* spalte, const char* tabelle)
{
    static const QStringList keine;
    const QStringList& einträge = datenbank ? m_kombiwerte.einträge(*datenbank, QString::fromUtf8(tabelle),
                                                                     QString::fromUtf8(spalte))
                                            : keine;
    for (vb::ComboBox* box : kästen) {
        box->clear();
        box->addItems(einträge);
    }
}

void frmFilme::przFormatFüllen()
{
    kombiFüllen({c.cmbFormat, c.cmbFormat1}, "Format");
}

void frmFilme::przQualitätFüllen()
{
    kombiFüllen({c.cmbQualität, c.cmbQualität1}, "Qualität");
}

void frmFilme::przMappeFüllen()
{
    kombiFüllen({c.cmbMappe, c.cmbMappe1}, "Mappe");
}

void frmFilme::przWerFüllen()
{
    kombiFüllen({c.cmbWer, c.cmbWer1}, "Wer");
}

void frmFilme::przAnzahlFüllen()
{
    kombiFüllen({c.cmbAnzahl1}, "Anzahl");
}

void frmFilme::przDtenFüllen()
{
    kombiFüllen({c.cmbDten1}, "Dten");
}

void frmFilme::przCatFüllen()
{
    kombiFüllen({c.cmbCat, c.cmbCat1}, "Cat");
}

// "alle": everybody who ever borrowed; "akt": the borrowers on the titles now.
void frmFilme::przAusleiherListeFüllen()
{
    if (ini.ausleiherListe == QLatin1String("alle"))
        kombiFüllen({c.cmbWer1}, "Wer", "Ausleihe");
    if (ini.ausleiherListe == QLatin1String("akt"))
        kombiFüllen({c.cmbWer1}, "Wer");
}

void frmFilme::przCombosFüllen()
{
    przFormatFüllen();
    przQualitätFüllen();
    przMappeFüllen();
    przAnzahlFüllen();
    przWerFüllen();
    przAusleiherListeFüllen();
    przDtenFüllen();
    przCatFüllen();
}

// One column filter: the list of the titles whose column matches the value.
// Its own column is no order for it (the list is one value of that column):
// the sort order becomes the title then, as an empty one does, and stays so.
void frmFilme::spalteFiltern(const QString& spalte, const QString& wert)
{
    c.lfListe->clear();
    if (spalte != QLatin1String("Wer") && (SortFeld.isEmpty() || SortFeld == spalte))
        SortFeld = QStringLiteral("Titel");
    przListeSetzen(katalog::Auswahl::spaltenfilter(spalte, wert, SortFeld, tabellenSpalten(QStringLiteral("Filme"))));
    przListeFüllen();
    przUnsichtbar();
}

void frmFilme::przFilterFormat(const QString& wert)
{
    spalteFiltern(QStringLiteral("Format"), wert);
}

// The quality is matched as the text of the entry, in the click and in the re-run alike.
void frmFilme::przFilterQualität(const QString& wert)
{
    spalteFiltern(QStringLiteral("Qualität"), wert);
}

void frmFilme::przFilterMappe(const QString& wert)
{
    spalteFiltern(QStringLiteral("Mappe"), wert);
}

void frmFilme::przFilterCat(const QString& wert)
{
    spalteFiltern(QStringLiteral("Cat"), wert);
}

void frmFilme::przFilterWer(const QString& wert)
{
    spalteFiltern(QStringLiteral("Wer"), wert);
}

// A filter click: the views off, the filter state reset and the other filter
// columns refilled, so that their boxes show no choice; the clicked text is
// remembered in the column's hidden box, so that przlesen repeats the filter
// after the boxes were refilled.
void frmFilme::filterKlick(vb::ComboBox* box, QLineEdit* versteckt,
                           std::initializer_list<void (frmFilme::*)()> andereFüllen,
                           void (frmFilme::*filter)(const QString&))
{
    // Abbrechen keeps the panel, and the box shows the filter in force; a
    // save before has filled the boxes anew, and the choice stands.
    const QString gewählt = box->text();
    if (!änderungenKlären()) {
        box->setText(versteckt->text());
        return;
    }
    box->setText(gewählt);
    c.chkdat->setChecked(false);
    c.chkausleih->setChecked(false);
    przFilterZurücksetzen();
    for (auto füllen : andereFüllen)
        (this->*füllen)();
    ausschalten(c.optausleih);
    ausschalten(c.optdat);
    // The edit box's text is the format only while a record is typed into it:
    // the format of the record on display stays.
    if (box == c.cmbFormat && !c.cmbFormat1->isHidden())
        c.tfFormat->setText(c.cmbFormat1->text());
    versteckt->setText(box->text());
    (this->*filter)(box->text());
}

void frmFilme::cmbFormat_Click()
{
    filterKlick(c.cmbFormat, c.tfcmbFormat,
                {&frmFilme::przQualitätFüllen, &frmFilme::przMappeFüllen, &frmFilme::przCatFüllen,
                 &frmFilme::przWerFüllen},
                &frmFilme::przFilterFormat);
}

void frmFilme::cmbQualität_Click()
{
    filterKlick(c.cmbQualität, c.tfcmbQualität,
                {&frmFilme::przFormatFüllen, &frmFilme::przMappeFüllen, &frmFilme::przCatFüllen,
                 &frmFilme::przWerFüllen},
                &frmFilme::przFilterQualität);
}

void frmFilme::cmbMappe_Click()
{
    filterKlick(c.cmbMappe, c.tfcmbMappe,
                {&frmFilme::przFormatFüllen, &frmFilme::przQualitätFüllen, &frmFilme::przCatFüllen,
                 &frmFilme::przWerFüllen},
                &frmFilme::przFilterMappe);
}

void frmFilme::cmbCat_Click()
{
    filterKlick(c.cmbCat, c.tfcmbCat,
                {&frmFilme::przFormatFüllen, &frmFilme::przQualitätFüllen, &frmFilme::przMappeFüllen,
                 &frmFilme::przWerFüllen},
                &frmFilme::przFilterCat);
}

void frmFilme::cmbWer_Click()
{
    filterKlick(c.cmbWer, c.tfcmbWer,
                {&frmFilme::przFormatFüllen, &frmFilme::przQualitätFüllen, &frmFilme::przMappeFüllen,
                 &frmFilme::przCatFüllen},
                &frmFilme::przFilterWer);
}

// The views refill the combo boxes (without the borrower choice) and list
// every title by date or the lent ones by borrower.
void frmFilme::ansichtZeigen(const katalog::Auswahl& auswahl)
{
    c.lfListe->clear();
    przFormatFüllen();
    przQualitätFüllen();
    przMappeFüllen();
    przAnzahlFüllen();
    przWerFüllen();
    przDtenFüllen();
    przCatFüllen();
    przListeSetzen(auswahl);
    przListeFüllen();
    przUnsichtbar();
}

void frmFilme::przDatumAnsicht()
{
    ansichtZeigen(katalog::Auswahl::datum());
}

void frmFilme::przAusleihAnsicht()
{
    ansichtZeigen(katalog::Auswahl::ausgeliehen());
}

// A view turned on while the panel is to stay is turned off again, quietly;
// one that goes on stays on, though a save before has cleared its box.
bool frmFilme::ansichtVerlassen(QAbstractButton* knopf)
{
    const bool gehen = änderungenKlären();
    const QSignalBlocker still(knopf);
    if (gehen)
        knopf->setChecked(true);
    else if (auto* option = qobject_cast<QRadioButton*>(knopf))
        ausschalten(option);
    else
        knopf->setChecked(false);
    return gehen;
}

void frmFilme::optdat_Click()
{
    if (!ansichtVerlassen(c.optdat))
        return;
    przDatumAnsicht();
    przFilterZurücksetzen();
}

void frmFilme::optausleih_Click()
{
    if (!ansichtVerlassen(c.optausleih))
        return;
    przAusleihAnsicht();
    przFilterZurücksetzen();
}

// Clearing a box does nothing: only a box that is turned on shows its view.
void frmFilme::chkdat_Click()
{
    if (!c.chkdat->isChecked() || !ansichtVerlassen(c.chkdat))
        return;
    c.chkausleih->setChecked(false);
    przDatumAnsicht();
    przFilterZurücksetzen();
}

void frmFilme::chkausleih_Click()
{
    if (!c.chkausleih->isChecked() || !ansichtVerlassen(c.chkausleih))
        return;
    c.chkdat->setChecked(false);
    przAusleihAnsicht();
    przFilterZurücksetzen();
}

// Runs the selection in force again after a save, an edit, a delete or a
// lending: the special view, or the filters, then the searches; the whole list
// when it was the list shown; then the record of the selected row.
void frmFilme::przlesen()
{
    // The selection's own run leaves sub-entry mode; a sub-entry list in
    // force is listed again after it.
    const QString unterordnerTitel = UnterordnerTitel;
    bool neuGelistet = false;
    if (!DSAnsicht.isEmpty()) {
        spezialAnsichtWiederholen();
        neuGelistet = true;
    } else {
        struct Spalte {
            vb::ComboBox* box;
            QLineEdit* versteckt;
            void (frmFilme::*filter)(const QString&);
        };
        const Spalte spalten[] = {
            {c.cmbFormat, c.tfcmbFormat, &frmFilme::przFilterFormat},
            {c.cmbQualität, c.tfcmbQualität, &frmFilme::przFilterQualität},
            {c.cmbMappe, c.tfcmbMappe, &frmFilme::przFilterMappe},
            {c.cmbCat, c.tfcmbCat, &frmFilme::przFilterCat},
            {c.cmbWer, c.tfcmbWer, &frmFilme::przFilterWer},
        };
        bool gewählt = false;
        for (const Spalte& s : spalten) {
            if (!s.box->text().isEmpty()) {
                (this->*s.filter)(s.box->text());
                neuGelistet = gewählt = true;
                break;
            }
            if (!s.versteckt->text().isEmpty()) {
                (this->*s.filter)(s.versteckt->text());
                neuGelistet = true;
            }
        }
        if (!gewählt) {
            if (c.chkdat->isChecked()) {
                przDatumAnsicht();
                neuGelistet = true;
            } else if (c.chkausleih->isChecked()) {
                przAusleihAnsicht();
                neuGelistet = true;
            }
        }
    }
    // A stored search word repeats its search, whatever ran before.
    if (!c.tfVolltextsucheTitel->text().isEmpty()) {
        przVolltextsucheTitel(c.tfVolltextsucheTitel->text());
        neuGelistet = true;
    }
    if (!c.tfVolltextsucheInfo->text().isEmpty()) {
        przVolltextsucheInfo(c.tfVolltextsucheInfo->text());
        neuGelistet = true;
    }
    if (!neuGelistet && GanzeListeFlag)
        przAlleListe();
    if (!unterordnerTitel.isEmpty()) {
        // The parent's sub-entries listed again are the search in force, as
        // the export of a sub-entry list makes them.
        m_wortauswahl = katalog::Auswahl::unterordner(unterordnerTitel, SortFeld,
                                                      tabellenSpalten(QStringLiteral("Unterordner")));
        c.tfTitel->setText(unterordnerTitel);
        przUnterordnerListe();
    } else {
        przAnzeige3();
    }
}
