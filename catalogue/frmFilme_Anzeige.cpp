// The detail panel: showing a title or a sub-entry, the clear procedures and
// the display, entry and sub-entry modes. Nothing here writes the catalogue.
#include "catalogue/frmFilme.h"

#include "catalogue/Protokoll.h"
#include "platform/vb/Formular.h"
#include "platform/vb/VbRuntime.h"

#include <QScrollBar>
#include <QTextCursor>

namespace {

// A stored value as the panel shows it. Null (rows from older versions or
// edited elsewhere) shows as "", a number as CStr writes it, a date as
// day.month.year.
QString feldText(const QVariant& wert)
{
    // Null is tested before the type, so a null value of any type gives "" and never reaches
    // vb::cstr or toString.
    if (wert.isNull())
        return QString();
    // Only Double goes through vb::cstr; any other type, integers included, falls through to
    // QVariant::toString.
    if (wert.typeId() == QMetaType::Double)
        return vb::cstr(wert.toDouble());
    return wert.toString();
}

QString datumText(const QVariant& wert)
{
    const QString text = feldText(wert);
    // Only text in the form yyyy-MM-dd is turned into vb::dateText; any other text, such as "-" or
    // "" for null, is shown exactly as stored.
    const QDate datum = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return datum.isValid() ? vb::dateText(datum) : text;
}

// A field shows its text from the start, as the original's text boxes do.
void zeigen(QLineEdit* feld, const QString& text)
{
    feld->setText(text);
    // QLineEdit::setText leaves the cursor at the end, so without this a long text would show only
    // its tail; the order of the two calls matters.
    feld->setCursorPosition(0);
}

void setzeTop(QWidget* w, int twips)
{
    // Only the top moves: x stays in pixels as it is, and the twips value is converted by
    // vb::pixel.
    w->move(w->x(), vb::pixel(twips));
}

}  // namespace

void frmFilme::przDatensatzAnzeigen()
{
    if (!rsFilme)
        return;
    // Names are built from UTF-8 because field names such as "Qualität" are not plain ASCII.
    auto feld = [this](const char* name) { return rsFilme->field(QString::fromUtf8(name)); };
    // Without a current row nothing is shown: the first reads fail and end it.
    try {
        const QVariant titel = feld("Titel");
        // Save is disabled only for a non-empty title; a null or empty title leaves its enabled
        // state as it was.
        if (!titel.isNull() && !titel.toString().isEmpty())
            c.Speichern->setEnabled(false);
        zeigen(c.tfTitel, feldText(titel));
        zeigen(c.tfFormat, feldText(feld("Format")));
        zeigen(c.tfQualität, feldText(feld("Qualität")));
        zeigen(c.tfMappe, feldText(feld("Mappe")));
        zeigen(c.tfAnzahl, feldText(feld("Anzahl")));
        zeigen(c.tfDatum, datumText(feld("Datum")));
        zeigen(c.tfCat, feldText(feld("Cat")));
        const QVariant dten = feld("Dten");
        // A null or "-" value neither hides nor clears tfdten here, so it keeps whatever text and
        // visibility it had; przUnsichtbar and the clear procedures take care of that.
        if (!dten.isNull() && dten.toString() != QLatin1String("-")) {
            c.tfdten->setVisible(true);
            zeigen(c.tfdten, dten.toString());
        }
        const QVariant wer = feld("Wer");
        if (!wer.isNull() && wer.toString() != QLatin1String("-")) {
            c.tfWer->setVisible(true);
            zeigen(c.tfWer, wer.toString());
            // The back button, which takes a lent title back through back_Click, appears only with
            // a borrower.
            c.back->setVisible(true);
        }
        c.cmdAusleihen->setVisible(true);
        // Remembered as the record on display; leeren(true) and przLöschen1 reset it to 0.
        m_angezeigterFilm = rsFilme->bookmark();
        m_neuanlage = Neuanlage::Keine;
    } catch (const db::DbError& e) {
        qCWarning(katalog::protokoll) << "Kein Titel wird gezeigt:" << e;
        return;
    }

    katalog::schritt("die Anzeige des Ausleihdatums", [&] {
        const QString ausDatum = feldText(feld("AusDatum"));
        // feldText turns null into "", which is not "-", so a null lending date still shows the
        // field, empty.
        if (ausDatum != QLatin1String("-")) {
            c.tfDatumAusleihe->setVisible(true);
            zeigen(c.tfDatumAusleihe, ausDatum);
        }
    });
    katalog::schritt("die Anzeige der Info", [&] {
        const QString info = feldText(feld("Info"));
        // As with the lending date, a null Info gives "" and calls infoZeigen with an empty text.
        if (info != QLatin1String("-")) {
            c.tfInfo->setVisible(true);
            infoZeigen(info);
        }
    });
    katalog::schritt("die Anzeige des Covers", [&] { coverZeigen(feld("Cover")); });
    // In Edit Mode a size already in the field (from a disc scan) stays when the
    // stored size is "0"; the sub-entry button still follows the title shown.
    bool größeBleibt = false;
    katalog::schritt("die gescannte Größe", [&] {
        const QString size = feldText(feld("Size"));
        // Trace: in Edit Mode with stored "0" and "4.7" already in tfSize, größeBleibt becomes
        // true and "4.7" stays. With an empty tfSize the box gets "0" instead.
        if (ini.editMode == QLatin1String("1") && size == QLatin1String("0")) {
            c.tfSize->setVisible(true);
            if (!c.tfSize->text().isEmpty())
                größeBleibt = true;
            else
                c.tfSize->setText(QStringLiteral("0"));
        }
    });
    // The display step is skipped when the size is kept, because it would overwrite the scanned
    // value with the stored one.
    if (!größeBleibt) {
        katalog::schritt("die Anzeige der Größe", [&] {
            const QString size = feldText(feld("Size"));
            // Outside the kept case a stored "0" hides the box; a null size gives "" and shows the
            // box empty.
            if (size != QLatin1String("0")) {
                c.tfSize->setVisible(true);
                zeigen(c.tfSize, size);
            } else {
                c.tfSize->setVisible(false);
            }
        });
    }
    katalog::schritt("der Knopf der Unterordner",
                     [&] { c.cmdUnterordner->setVisible(feldText(feld("Unterordner")) != QLatin1String("-")); });
    // A size kept in the field that was scanned or typed is not what the
    // record holds; the one the record before showed is nothing the user did.
    const QString größeVorher = m_geladen.value(Stand::Size);
    m_geladen = panelStand();
    // Trace: the record before showed "2", and now "4.7" is kept, so m_geladen gets "0", the
    // stored size, and the kept "4.7" counts as a change. If "2" is kept, it matches größeVorher,
    // and m_geladen holds "2" as loaded.
    if (größeBleibt && c.tfSize->text() != größeVorher)
        m_geladen[Stand::Size] = QStringLiteral("0");
}

// A stored cover checks, shows and locks the box; without one the box stays as it is.
void frmFilme::coverZeigen(const QVariant& cover)
{
    if (!cover.isNull() && cover.toString() != QLatin1String("-")) {
        c.chkCover->setChecked(true);
        c.chkCover->setVisible(true);
        c.chkCover->setEnabled(false);
        zeigen(c.tfCover, cover.toString());
    } else {
        // "-" is the no-cover value the clear procedures also write, and chkCover is left
        // untouched.
        c.tfCover->setText(QStringLiteral("-"));
    }
}

void frmFilme::przUnterordnerAnzeigen()
{
    if (!rsUnterordner)
        return;
    // Unlike przDatensatzAnzeigen, this lambda already returns text, so null fields read as "".
    auto feld = [this](const char* name) { return feldText(rsUnterordner->field(QString::fromUtf8(name))); };
    // The sub-entry field widths are set before the fields are filled; przUnterordnerModusAus sets
    // them back with false.
    feldbreitenSetzen(true);
    try {
        const QString titel = feld("Titel");
        if (!titel.isEmpty())
            c.Speichern->setEnabled(false);
        // Titel here is the parent title, the one the Unterordner rows are matched on. SuchTitel
        // gets it as a fixed-length string, and UnterordnerTitel gets it as is;
        // przUnterordnerModusAus clears UnterordnerTitel.
        SuchTitel = vb::fixedString(titel, 100);
        UnterordnerTitel = titel;
        // The title box shows the sub-entry's own name from Titel2, not the parent title.
        zeigen(c.tfTitel, feld("Titel2"));
        zeigen(c.tfFormat, feld("Format"));
        zeigen(c.tfQualität, feld("Qualität"));
        zeigen(c.tfCat, feld("Cat"));
        const QString dten = feld("Dten");
        // Unlike the title display, the visibility is set both ways here, so "-" hides the box.
        c.tfdten->setVisible(dten != QLatin1String("-"));
        if (dten != QLatin1String("-"))
            zeigen(c.tfdten, dten);
        const QString info = feld("Info");
        c.tfInfo->setVisible(info != QLatin1String("-"));
        if (info != QLatin1String("-"))
            infoZeigen(info);
        coverZeigen(rsUnterordner->field(QStringLiteral("Cover")));
        const QString size = feld("Size");
        c.tfSize->setVisible(size != QLatin1String("0"));
        if (size != QLatin1String("0"))
            zeigen(c.tfSize, size);
        // Reached only when every read succeeded. After an error the panel can be partly filled,
        // while the bookmark and m_geladen stay as before.
        m_angezeigterUnterordner = rsUnterordner->bookmark();
        m_neuanlage = Neuanlage::Keine;
        m_geladen = panelStand();
    } catch (const db::DbError& e) {
        qCWarning(katalog::protokoll) << "Der Unterordner wird nicht ganz gezeigt:" << e;
    }
}

void frmFilme::przLöschen()
{
    leeren(true);
}

// Everything przLöschen clears; a new sub-entry keeps the title, folder and
// borrower of its parent.
void frmFilme::leeren(bool titelUndOrdner)
{
    // A cleared panel shows no stored record: nothing to edit or delete.
    m_angezeigterUnterordner = 0;
    if (titelUndOrdner) {
        // Only a full clear forgets the displayed title and a pending new entry; a sub-entry clear
        // keeps m_angezeigterFilm as the parent.
        m_angezeigterFilm = 0;
        m_neuanlage = Neuanlage::Keine;
    }
    if (titelUndOrdner)
        c.tfTitel->clear();
    for (QLineEdit* t : {c.tfFormat, c.tfQualität})
        t->clear();
    if (titelUndOrdner) {
        c.tfMappe->clear();
        c.tfWer->clear();
    }
    c.tfAnzahl->clear();
    // While an InfoAufschub is alive, this only marks the info box for clearing.
    infoLeeren();
    for (QLineEdit* t : {c.tfdten, c.tfDatum, c.tfDatumAusleihe, c.tfCat})
        t->clear();
    c.tfCover->setText(QStringLiteral("-"));
    // The size is emptied rather than set to "0", so przUnsichtbar hides the box.
    c.tfSize->clear();
    c.chkCover->setChecked(false);
    c.chkCover->setVisible(false);
    c.chkausleih->setChecked(false);
    c.chkdat->setChecked(false);
    // VolltextsucheTitelFlag is not reset here; only przLöschen2 resets it.
    VolltextsucheInfoFlag = QStringLiteral("0");
    UnterordnerListeFlag = QStringLiteral("0");
}

// Keeps the title: the lookups clear the rest before they show a row.
void frmFilme::przLöschen1()
{
    // Both displayed records are forgotten, though the title text stays.
    m_angezeigterFilm = 0;
    m_angezeigterUnterordner = 0;
    m_neuanlage = Neuanlage::Keine;
    // Unlike leeren(false), the folder and borrower are cleared too.
    for (QLineEdit* t : {c.tfFormat, c.tfQualität, c.tfMappe, c.tfWer, c.tfAnzahl})
        t->clear();
    infoLeeren();
    for (QLineEdit* t : {c.tfdten, c.tfDatum, c.tfDatumAusleihe, c.tfCat})
        t->clear();
    c.tfCover->setText(QStringLiteral("-"));
    // Outside Edit Mode the size is hidden and set to "0". In Edit Mode its text stays, so
    // przDatensatzAnzeigen can keep a scanned size.
    if (ini.editMode != QLatin1String("1")) {
        c.tfSize->setVisible(false);
        c.tfSize->setText(QStringLiteral("0"));
    } else {
        c.tfSize->setVisible(true);
    }
    c.chkCover->setChecked(false);
    c.chkCover->setVisible(false);
}

void frmFilme::przLöschen2()
{
    VolltextsucheInfoFlag = QStringLiteral("0");
    UnterordnerListeFlag = QStringLiteral("0");
    VolltextsucheTitelFlag = QStringLiteral("0");
    // The tfcmb boxes are cleared instead of tfFormat, tfQualität, tfMappe and tfWer. The title,
    // the displayed records and the new-entry state are left alone.
    for (QLineEdit* t : {c.tfcmbFormat, c.tfcmbQualität, c.tfcmbMappe, c.tfcmbWer})
        t->clear();
    c.tfAnzahl->clear();
    infoLeeren();
    for (QLineEdit* t : {c.tfdten, c.tfDatum, c.tfDatumAusleihe, c.tfCat})
        t->clear();
    c.tfCover->setText(QStringLiteral("-"));
}

void frmFilme::przLöschenUnterordner()
{
    leeren(false);
}

void frmFilme::przUnsichtbar()
{
    // The info box is hidden even when it holds text; the boxes below are hidden only when they
    // are empty or unchecked.
    c.tfInfo->setVisible(false);
    if (c.tfdten->text().isEmpty())
        c.tfdten->setVisible(false);
    if (!c.chkCover->isChecked())
        c.chkCover->setVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(c.tfWer), static_cast<QWidget*>(c.tfDatumAusleihe),
                       static_cast<QWidget*>(c.cmbWer1), static_cast<QWidget*>(c.cmdspeichern),
                       static_cast<QWidget*>(c.back)})
        w->setVisible(false);
    for (QWidget* w : {c.cmbFormat1, c.cmbQualität1, c.cmbDten1, c.cmbMappe1, c.cmbAnzahl1, c.cmbCat1})
        w->setVisible(false);
    // A size of "0" or a scanned size keeps the box visible.
    if (c.tfSize->text().isEmpty())
        c.tfSize->setVisible(false);
    c.Speichern->setEnabled(ini.editMode != QLatin1String("1"));
    // This also leaves sub-entry mode. That hides lfListe2, clears UnterordnerTitel and may
    // re-enable and empty lfListe, so each caller of przUnsichtbar gets the title view back.
    przUnterordnerModusAus();
}

void frmFilme::przSichtbar()
{
    c.cmdEdit->setEnabled(true);
    c.Speichern->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(c.tfDatumAusleihe), static_cast<QWidget*>(c.tfInfo),
                       static_cast<QWidget*>(c.back), static_cast<QWidget*>(c.tfWer),
                       static_cast<QWidget*>(c.tfdten), static_cast<QWidget*>(c.cmdspeichern)})
        w->setVisible(true);
    // Save ends up enabled only outside Edit Mode, as przUnsichtbar leaves it.
    c.Speichern->setEnabled(ini.editMode != QLatin1String("1"));
}

void frmFilme::przUnterordnerModusEin()
{
    const QString info = infoText();
    // infoText reads a pending clear as empty, so a box about to be cleared stays hidden.
    c.tfInfo->setVisible(!(info == QLatin1String("-") || info.isEmpty()));
    for (QWidget* w : {static_cast<QWidget*>(c.cmdUnterordnerzurück), static_cast<QWidget*>(c.cmdCover2),
                       static_cast<QWidget*>(c.cmdNeu2), static_cast<QWidget*>(c.cmdSpeichern2),
                       static_cast<QWidget*>(c.cmdEditieren2), static_cast<QWidget*>(c.cmdLöschen2),
                       static_cast<QWidget*>(c.lbUnterordner)})
        w->setVisible(true);
    // Controls that belong only to a title, such as the folder, lending, navigation, printing and
    // disc reading, are hidden for a sub-entry.
    for (QWidget* w :
         {static_cast<QWidget*>(c.lbMappe(0)), static_cast<QWidget*>(c.tfMappe), static_cast<QWidget*>(c.cmdMappe),
          static_cast<QWidget*>(c.cmdAusgeliehen), static_cast<QWidget*>(c.cmdAusleihen),
          static_cast<QWidget*>(c.cmdspeichern), static_cast<QWidget*>(c.cmbWer1),
          static_cast<QWidget*>(c.tfDatumAusleihe), static_cast<QWidget*>(c.cmdZurück),
          static_cast<QWidget*>(c.cmdVor), static_cast<QWidget*>(c.Anzeige), static_cast<QWidget*>(c.cmdPrint),
          static_cast<QWidget*>(c.cmdCDeinlesen), static_cast<QWidget*>(c.cmdVolltextsucheTitel)})
        w->setVisible(false);
    for (QWidget* w : {c.Speichern, c.Löschen, c.Neu, c.cmdEdit})
        w->setVisible(true);
    // The count row is hidden, and the category row is moved to 2520 twips; przUnterordnerModusAus
    // moves it back to 3240 and the count row to 2880.
    c.lbAnzahl->setVisible(false);
    c.tfAnzahl->setVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(c.lbCat(0)), static_cast<QWidget*>(c.cmbCat1),
                       static_cast<QWidget*>(c.tfCat)})
        setzeTop(w, 2520);
    c.Label4->setVisible(false);
    c.tfDatum->setVisible(false);
}

void frmFilme::przUnterordnerModusAus()
{
    c.cmdEdit->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(c.cmdUnterordnerzurück), static_cast<QWidget*>(c.cmdCover2),
                       static_cast<QWidget*>(c.cmdNeu2), static_cast<QWidget*>(c.cmdSpeichern2),
                       static_cast<QWidget*>(c.cmdEditieren2), static_cast<QWidget*>(c.cmdLöschen2),
                       static_cast<QWidget*>(c.lbUnterordner)})
        w->setVisible(false);
    for (QWidget* w :
         {static_cast<QWidget*>(c.lbMappe(0)), static_cast<QWidget*>(c.tfMappe), static_cast<QWidget*>(c.cmdMappe),
          static_cast<QWidget*>(c.cmdZurück), static_cast<QWidget*>(c.cmdVor), static_cast<QWidget*>(c.Anzeige),
          static_cast<QWidget*>(c.cmdPrint), static_cast<QWidget*>(c.cmdCDeinlesen),
          static_cast<QWidget*>(c.cmdVolltextsucheTitel), static_cast<QWidget*>(c.Speichern),
          static_cast<QWidget*>(c.Löschen), static_cast<QWidget*>(c.Neu), static_cast<QWidget*>(c.cmdEdit),
          static_cast<QWidget*>(c.tfAnzahl), static_cast<QWidget*>(c.lbAnzahl)})
        w->setVisible(true);
    for (QWidget* w : {static_cast<QWidget*>(c.lbAnzahl), static_cast<QWidget*>(c.cmbAnzahl1),
                       static_cast<QWidget*>(c.tfAnzahl)})
        setzeTop(w, 2880);
    for (QWidget* w : {static_cast<QWidget*>(c.lbCat(0)), static_cast<QWidget*>(c.cmbCat1),
                       static_cast<QWidget*>(c.tfCat)})
        setzeTop(w, 3240);
    c.Label4->setVisible(true);
    c.tfDatum->setVisible(true);
    feldbreitenSetzen(false);
    // Only a pending new sub-entry is dropped; a pending new title stays.
    if (m_neuanlage == Neuanlage::Unterordner)
        m_neuanlage = Neuanlage::Keine;
    // The title view again: the title list in force instead of the
    // sub-entries, the lending buttons back, and no parent left over for the
    // next new sub-entry or re-run of the list.
    c.lfListe2->setVisible(false);
    c.cmdAusgeliehen->setVisible(true);
    c.cmdAusleihen->setVisible(true);
    UnterordnerTitel.clear();
    UnterordnerListeFlag = QStringLiteral("0");
    // The lending list disables the title list while it shows lending rows.
    if (!c.lfListe->isEnabled()) {
        c.lfListe->setEnabled(true);
        c.lfListe->clear();
        przLabel();
        c.cmdAusgeliehen->setEnabled(true);
    }
}

// What a save of the panel reads, field by field, in the order of Stand.
std::array<QLineEdit*, frmFilme::Stand::Info> frmFilme::standFelder() const
{
    // The order must match Stand's enumerators up to Info. panelStand adds the info text after
    // these eleven boxes, so its list has Stand::Info + 1 entries.
    return {c.tfTitel, c.tfFormat, c.tfQualität, c.tfMappe, c.tfWer, c.tfAnzahl,
            c.tfDatumAusleihe, c.tfSize, c.tfCat, c.tfDatum, c.tfdten};
}

QStringList frmFilme::panelStand() const
{
    QStringList stand;
    for (const QLineEdit* feld : standFelder())
        stand.append(feld->text());
    stand.append(infoText());
    return stand;
}

void frmFilme::standSetzen(const QStringList& stand)
{
    // A list of any other length is ignored whole, and nothing in the panel changes.
    if (stand.size() != Stand::Felder)
        return;
    const auto felder = standFelder();
    for (std::size_t i = 0; i < felder.size(); ++i)
        zeigen(felder[i], stand[int(i)]);
    // The info goes straight into the box, not through infoZeigen, so m_infoGesetzt and
    // m_infoGültig are not updated here.
    c.tfInfo->setPlainText(stand[Stand::Info]);
}

// The panel as przLöschen leaves it.
QStringList frmFilme::leererStand()
{
    QStringList stand;
    for (int i = 0; i < Stand::Felder; ++i)
        stand.append(QString());
    return stand;
}

void frmFilme::infoLeeren()
{
    // The clear is only marked; the destructor of the outermost InfoAufschub carries it out.
    if (m_infoAufschub > 0) {
        m_infoLeer = true;
        return;
    }
    c.tfInfo->clear();
}

void frmFilme::infoZeigen(const QString& text)
{
    // Showing a text cancels a clear that is still pending.
    m_infoLeer = false;
    // For the same text the document is not replaced; only the cursor and the scroll position go
    // back to the start.
    if (m_infoGültig && text == m_infoGesetzt) {
        // As a fill leaves the box: at the start. (Nothing to undo: any change
        // since the fill would have ended m_infoGültig.)
        c.tfInfo->setTextCursor(QTextCursor(c.tfInfo->document()));
        c.tfInfo->verticalScrollBar()->setValue(0);
        return;
    }
    c.tfInfo->setPlainText(text);
    m_infoGesetzt = text;
    // infoText returns this, what the box holds after the set, which need not equal the text
    // passed in.
    m_infoText = c.tfInfo->toPlainText();
    // Mostly the same text: kept once.
    if (m_infoText == m_infoGesetzt)
        m_infoText = m_infoGesetzt;
    m_infoGültig = true;
}

QString frmFilme::infoText() const
{
    // A pending clear reads as empty even though the box still shows the old text.
    if (m_infoLeer)
        return {};
    // While m_infoGültig holds, the cached text is returned instead of reading the box.
    return m_infoGültig ? m_infoText : c.tfInfo->toPlainText();
}

frmFilme::InfoAufschub::InfoAufschub(frmFilme& fenster) : f(fenster)
{
    // The count nests, so several InfoAufschub objects can be alive at once.
    ++f.m_infoAufschub;
}

frmFilme::InfoAufschub::~InfoAufschub()
{
    // Only the end of the outermost one clears the box, and only if a clear was asked for and no
    // infoZeigen cancelled it since.
    if (--f.m_infoAufschub == 0 && f.m_infoLeer) {
        f.m_infoLeer = false;
        f.c.tfInfo->clear();
    }
}
