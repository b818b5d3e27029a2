// The settings window: loading, the click handlers, saving and its own look.
#include "frame/Aussehen.h"
#include "frame/CdIni.h"
#include "frame/frmOptionen.h"
#include "platform/ini/IniFile.h"
#include "platform/vb/VbRuntime.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Text colour that przFarbe stores when the background is Schwarz, and the background value that
// makes it pick Schwarz text. Both are compared as text, so "0" matches but "00" does not.
const QString Weiß = QStringLiteral("16777215");
const QString Schwarz = QStringLiteral("0");

// Names one key of a file section and the Werte member that the key fills or is written from. The
// read and save tables below can then drive one loop through a member pointer.
struct Schlüssel {
    const char* section;
    const char* key;
    QString frmOptionen::Werte::*wert;
};

// The keys of the window's reader, in its reading order.
const Schlüssel Lesefolge[] = {
    {"Funktionen", "Edit Mode", &frmOptionen::Werte::editMode},
    {"Design", "Default", &frmOptionen::Werte::standard},
    {"Design", "TextFarbe", &frmOptionen::Werte::textFarbe},
    {"Design", "TextFont", &frmOptionen::Werte::textFont},
    {"Design", "TextBold", &frmOptionen::Werte::textBold},
    {"Design", "TextSize", &frmOptionen::Werte::textSize},
    {"Design", "Backcolor", &frmOptionen::Werte::backcolor},
    {"Design", "Deutsch", &frmOptionen::Werte::deutsch},
    {"Design", "Englisch", &frmOptionen::Werte::englisch},
    {"Design", "DeuEngl", &frmOptionen::Werte::deuEngl},
    {"Funktionen", "Cover Normal", &frmOptionen::Werte::coverNormal},
    {"Funktionen", "Sortierung", &frmOptionen::Werte::sortierung},
    {"Funktionen", "Sortierungsfunktion", &frmOptionen::Werte::sortierungsfunktion},
    {"Funktionen", "6tes Feld", &frmOptionen::Werte::sechstesFeld},
    {"Funktionen", "AusleiherListe", &frmOptionen::Werte::ausleiherListe},
    {"Funktionen", "Erinnerungsfunktion", &frmOptionen::Werte::erinnerungsfunktion},
    {"Funktionen", "Erinnerungsintervall", &frmOptionen::Werte::erinnerungsintervall},
    {"Funktionen", "Formatfilter", &frmOptionen::Werte::formatfilter},
    {"URL", "Film", &frmOptionen::Werte::film},
    {"Design", "Hintergrundfarbe", &frmOptionen::Werte::hintergrundfarbe},
};

// The keys of the save, in its writing order ("Cd.ini").
const Schlüssel Speicherfolge[] = {
    {"Design", "TextFarbe", &frmOptionen::Werte::textFarbe},
    {"Design", "TextFont", &frmOptionen::Werte::textFont},
    {"Design", "TextBold", &frmOptionen::Werte::textBold},
    {"Design", "TextSize", &frmOptionen::Werte::textSize},
    {"Design", "Backcolor", &frmOptionen::Werte::backcolor},
    {"Design", "Deutsch", &frmOptionen::Werte::deutsch},
    {"Design", "Englisch", &frmOptionen::Werte::englisch},
    {"Design", "DeuEngl", &frmOptionen::Werte::deuEngl},
    {"Design", "Hintergrundfarbe", &frmOptionen::Werte::hintergrundfarbe},
    {"URL", "Film", &frmOptionen::Werte::film},
    {"Funktionen", "Erinnerungsintervall", &frmOptionen::Werte::erinnerungsintervall},
    {"Funktionen", "Formatfilter", &frmOptionen::Werte::formatfilter},
};

// These four are the tests for DesignStandard. The three parser tests pass when the matching frame
// parser returns a value, and nichtLeer rejects blank text such as "   ".
bool istFarbe(const QString& t) { return frame::vbFarbe(t).has_value(); }
bool nichtLeer(const QString& t) { return !t.trimmed().isEmpty(); }
bool istFett(const QString& t) { return frame::vbWahrheitswert(t).has_value(); }
bool istGröße(const QString& t) { return frame::vbSchriftgrad(t).has_value(); }

// The defaults of the failed load, each with the test that keeps a stored value.
struct Standardwert {
    const char* key;
    const char* wert;
    QString frmOptionen::Werte::*variable;
    // On false, the row's wert replaces the value: in the file in standardwerteSchreiben, or in
    // m_werte in standardwerteEinsetzen.
    bool (*brauchbar)(const QString&);
};

// Only Design keys get defaults, so values in Funktionen and URL are never repaired here.
// Hintergrundfarbe only has to be non-blank, unlike the two colours.
const Standardwert DesignStandard[] = {
    {"TextFarbe", "0", &frmOptionen::Werte::textFarbe, istFarbe},
    {"TextFont", "Arial", &frmOptionen::Werte::textFont, nichtLeer},
    {"TextBold", "Falsch", &frmOptionen::Werte::textBold, istFett},
    {"TextSize", "8", &frmOptionen::Werte::textSize, istGröße},
    {"Backcolor", "16777215", &frmOptionen::Werte::backcolor, istFarbe},
    {"Deutsch", "dt", &frmOptionen::Werte::deutsch, nichtLeer},
    {"Englisch", "en", &frmOptionen::Werte::englisch, nichtLeer},
    {"DeuEngl", "dt / en", &frmOptionen::Werte::deuEngl, nichtLeer},
    {"Hintergrundfarbe", "0", &frmOptionen::Werte::hintergrundfarbe, nichtLeer},
};

// Defaults for Label1 to Label7 of the Hauptfenster section: index 0 is Label1.
const char* const FeldwortStandard[7] = {"Mappe", "Qualität", "Format", "Titel", "Anzahl CDs", "Ausleiher", "Kategorie"};

// A reminder interval the window stores: empty, or a whole number of days
// that the main window can count with (a Long).
bool erinnerungstage(const QString& text)
{
    const QString t = text.trimmed();
    // An empty field means no interval and is accepted.
    if (t.isEmpty())
        return true;
    // Signs, inner spaces and commas fail here: "1,5" and "-3" are refused, while "14" goes on to
    // the range test.
    if (!std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    // Digits beyond a Long's range are no number for toInt either.
    bool ok = false;
    t.toInt(&ok);
    return ok;
}

// Maps a button's checked state to the text stored for it, "1" or "0" unless the caller passes
// other words. chkDefault passes them swapped.
QString an(const QAbstractButton* b, const char* ja = "1", const char* nein = "0")
{
    return QString::fromUtf8(b->isChecked() ? ja : nein);
}

}  // namespace

// Each call builds a new handle through m_services, so nothing read earlier is cached between
// reads and writes.
ini::IniFile frmOptionen::cdIni() const
{
    return frame::cdIni(m_services);
}

ini::IniFile frmOptionen::deutschLng() const
{
    // The field words live in this file whatever "Sprache" names.
    return ini::IniFile(m_services.file(QStringLiteral("deutsch.lng")));
}

// Writes one key at once and reports a failed write, with the file's path, through
// frame::nichtGespeichert. The click handlers use it; przOptionenSpeichern collects its failures
// itself.
void frmOptionen::schreibe(const char* section, const char* key, const QString& wert)
{
    const ini::IniFile datei = cdIni();
    if (!datei.write(QString::fromUtf8(section), QString::fromUtf8(key), wert))
        frame::nichtGespeichert(m_services, {datei.path()});
}

// Overwrites every m_werte member listed in Lesefolge with the file's text, including what the
// user typed but has not saved.
void frmOptionen::przInilesen()
{
    const ini::IniFile datei = cdIni();
    for (const auto& s : Lesefolge)
        m_werte.*(s.wert) = datei.read(QString::fromUtf8(s.section), QString::fromUtf8(s.key));
}

// Fills m_feldwort[0] to m_feldwort[6] from Label1 to Label7 of Hauptfenster.
void frmOptionen::przLabellesen()
{
    const ini::IniFile datei = deutschLng();
    for (int i = 0; i < 7; ++i)
        m_feldwort[i] = datei.read(QStringLiteral("Hauptfenster"), QStringLiteral("Label%1").arg(i + 1));
}

// This runs up to three passes. The first uses the stored values. If colour or font cannot be
// applied, defaults are written for unusable Design values and blank labels, and the load is tried
// again. If that also fails, a third pass replaces unusable values in memory only, and its result
// is ignored.
void frmOptionen::Form_Load()
{
    if (ladeDurchgang(false))
        return;
    m_services.messages->msgBox(QStringLiteral("unbekannter Fehler! Setze Standardwerte."), sys::mb::OkOnly,
                                sys::programTitle());
    standardwerteSchreiben();
    if (ladeDurchgang(false))
        return;
    // The file did not take the defaults: open with them all the same.
    ladeDurchgang(true);
}

// Returns false only when the stored design is in use and its colour or font cannot be applied,
// before any box is checked. With standardwerte set, unusable values are replaced in memory right
// after reading.
bool frmOptionen::ladeDurchgang(bool standardwerte)
{
    przInilesen();
    przLabellesen();
    if (standardwerte)
        standardwerteEinsetzen();
    // Each field word goes both into its edit field and into its caption label.
    for (int i = 0; i < 7; ++i) {
        m_tfLabel[i]->setText(m_feldwort[i]);
        m_label[i]->setText(m_feldwort[i]);
    }
    tfTage->setText(m_werte.erinnerungsintervall);
    // The two sort captions name field words 3 and 7 in both orders, matching the stored values FK
    // and KF.
    chkSortFK->setText(feldwort(3) + QStringLiteral(", ") + feldwort(7));
    chkSortKF->setText(feldwort(7) + QStringLiteral(", ") + feldwort(3));
    tfDeutsch->setText(m_werte.deutsch);
    tfEnglisch->setText(m_werte.englisch);
    tfDeuEngl->setText(m_werte.deuEngl);
    // Colour and font are applied only when Default is not "0". A checked chkDefault stands for
    // "0", so with the default design this pass cannot fail.
    if (m_werte.standard != Schwarz) {
        if (!przFarbe() || !przFont())
            return false;
    }

    // Checking a box runs its handler, which writes the value back.
    const std::pair<QCheckBox*, bool> häkchen[] = {
        {chkSortierungsfunktion, m_werte.sortierungsfunktion == QLatin1String("1")},
        {chkSortFK, m_werte.sortierung == QLatin1String("FK")},
        {chkSortKF, m_werte.sortierung == QLatin1String("KF")},
        {chkWer, m_werte.sechstesFeld == QLatin1String("W")},
        {chkAnz, m_werte.sechstesFeld == QLatin1String("A")},
        {chkDefault, m_werte.standard == QLatin1String("0")},
        {chkEditMode, m_werte.editMode == QLatin1String("1")},
        {chkCovernormal, m_werte.coverNormal == QLatin1String("1")},
    };
    // Boxes are only ever checked here: a value other than the tested one leaves the box as it
    // already was.
    for (const auto& [box, gesetzt] : häkchen)
        if (gesetzt)
            box->setChecked(true);

    // If the user store holds Cover Update "1", chkCovernormal stays usable only when Cover Normal
    // is already "1"; otherwise it is greyed out. Any other setting leaves its enabled state
    // alone.
    const QString coverUpdate = m_services.userStore->getSetting(QStringLiteral("Settings"), QStringLiteral("Cover Update"));
    if (coverUpdate == QLatin1String("1")) {
        chkCovernormal->setEnabled(false);
        if (m_werte.coverNormal == QLatin1String("1"))
            chkCovernormal->setEnabled(true);
    }

    // An empty stored URL leaves the field's current text in place.
    if (!m_werte.film.isEmpty())
        tfFilmURL->setText(m_werte.film);

    // Any other AusleiherListe value checks neither option button.
    if (m_werte.ausleiherListe == QLatin1String("alle"))
        optAusalle->setChecked(true);
    else if (m_werte.ausleiherListe == QLatin1String("akt"))
        optAusakt->setChecked(true);

    if (m_werte.erinnerungsfunktion == QLatin1String("1"))
        chkErinnerungsfunktion->setChecked(true);
    if (m_werte.hintergrundfarbe == QLatin1String("1"))
        chkHintergrundfarbe->setChecked(true);
    if (m_werte.formatfilter == QLatin1String("1"))
        chkFormatfilter->setChecked(true);
    return true;
}

void frmOptionen::standardwerteSchreiben()
{
    // Only what is empty or cannot be converted: the user's other words stay.
    const ini::IniFile datei = cdIni();
    // For example, a TextSize that vbSchriftgrad cannot read is replaced by "8" in the file, while
    // a readable size stays as the user wrote it.
    for (const auto& s : DesignStandard) {
        const QString key = QString::fromUtf8(s.key);
        if (!s.brauchbar(datei.read(QStringLiteral("Design"), key)))
            datei.write(QStringLiteral("Design"), key, QString::fromUtf8(s.wert));
    }
    const ini::IniFile lng = deutschLng();
    for (int i = 0; i < 7; ++i) {
        const QString key = QStringLiteral("Label%1").arg(i + 1);
        // A blank label gets its FeldwortStandard word; labels with text are kept.
        if (!nichtLeer(lng.read(QStringLiteral("Hauptfenster"), key)))
            lng.write(QStringLiteral("Hauptfenster"), key, QString::fromUtf8(FeldwortStandard[i]));
    }
}

// Makes the same repairs as standardwerteSchreiben, but only in m_werte and m_feldwort; neither
// file is touched.
void frmOptionen::standardwerteEinsetzen()
{
    for (const auto& s : DesignStandard)
        if (!s.brauchbar(m_werte.*(s.variable)))
            m_werte.*(s.variable) = QString::fromUtf8(s.wert);
    for (int i = 0; i < 7; ++i)
        if (!nichtLeer(m_feldwort[i]))
            m_feldwort[i] = QString::fromUtf8(FeldwortStandard[i]);
}

// --- Check boxes and option buttons: each writes its key at once ----------

void frmOptionen::chkDefault_Click()
{
    // The box stands for the default design, stored as "0". Unchecking it stores "1", and the
    // stored colours and font are then applied at the next load.
    schreibe("Design", "Default", an(chkDefault, "0", "1"));
}

void frmOptionen::chkEditMode_Click()
{
    schreibe("Funktionen", "Edit Mode", an(chkEditMode));
}

void frmOptionen::chkCovernormal_Click()
{
    // Checking stores "1" with no message. Unchecking stores "0" and, unless Cover Update is "1",
    // asks the user to run the cover update from Tools.
    if (chkCovernormal->isChecked()) {
        schreibe("Funktionen", "Cover Normal", QStringLiteral("1"));
        return;
    }
    schreibe("Funktionen", "Cover Normal", QStringLiteral("0"));
    if (m_services.userStore->getSetting(QStringLiteral("Settings"), QStringLiteral("Cover Update")) != QLatin1String("1"))
        m_services.messages->msgBox(
            QStringLiteral("Bitte führen Sie Tools aus und betätigen Sie den Cover-Schalter für das Cover-Update!"),
            sys::mb::OkOnly | sys::mb::Exclamation, QStringLiteral("Cover-Update"));
}

void frmOptionen::chkSortierungsfunktion_Click()
{
    schreibe("Funktionen", "Sortierungsfunktion", an(chkSortierungsfunktion));
    // Only turning the function off needs the restart message; turning it on writes silently.
    if (!chkSortierungsfunktion->isChecked())
        m_services.messages->msgBox(
            QStringLiteral("Programm muss neu gestartet werden damit die Sortierfelder ausgeblendet werden!"),
            sys::mb::OkOnly | sys::mb::Information, QStringLiteral("Sortierungsfunktion"));
}

// Shared by the two sort boxes and the two sixth-field boxes. Example: checking chkSortKF writes
// Sortierung=KF, disables chkSortKF, then unchecks and enables chkSortFK.
void frmOptionen::paarGeklickt(QCheckBox* box, QCheckBox* partner, const char* key, const char* wert)
{
    // The pair acts as two option buttons: the chosen one cannot be clicked.
    if (!box->isChecked())
        return;
    schreibe("Funktionen", key, QString::fromUtf8(wert));
    box->setEnabled(false);
    // If unchecking the partner runs the partner's handler, that handler returns at once, since
    // the partner is no longer checked.
    partner->setChecked(false);
    partner->setEnabled(true);
}

void frmOptionen::chkSortKF_Click()
{
    paarGeklickt(chkSortKF, chkSortFK, "Sortierung", "KF");
}

void frmOptionen::chkSortFK_Click()
{
    paarGeklickt(chkSortFK, chkSortKF, "Sortierung", "FK");
}

void frmOptionen::chkWer_Click()
{
    paarGeklickt(chkWer, chkAnz, "6tes Feld", "W");
}

void frmOptionen::chkAnz_Click()
{
    paarGeklickt(chkAnz, chkWer, "6tes Feld", "A");
}

void frmOptionen::optAusalle_Click()
{
    // Both option buttons write the same key, so the last one clicked decides the stored word.
    schreibe("Funktionen", "AusleiherListe", QStringLiteral("alle"));
}

void frmOptionen::optAusakt_Click()
{
    schreibe("Funktionen", "AusleiherListe", QStringLiteral("akt"));
}

void frmOptionen::chkErinnerungsfunktion_Click()
{
    schreibe("Funktionen", "Erinnerungsfunktion", an(chkErinnerungsfunktion));
}

void frmOptionen::chkFormatfilter_Click()
{
    // These two handlers also update m_werte. Both keys are in Speicherfolge, so the next save
    // writes the clicked value rather than the one loaded earlier.
    m_werte.formatfilter = an(chkFormatfilter);
    schreibe("Funktionen", "Formatfilter", m_werte.formatfilter);
}

void frmOptionen::chkHintergrundfarbe_Click()
{
    m_werte.hintergrundfarbe = an(chkHintergrundfarbe);
    schreibe("Design", "Hintergrundfarbe", m_werte.hintergrundfarbe);
}

// --- Colours and font ---------------------------------------------------------

namespace {

// Start colour of the colour dialog: the stored value when frame::vbFarbe can read it, otherwise
// sonst.
long anfangsfarbe(const QString& wert, long sonst)
{
    const auto f = frame::vbFarbe(wert);
    return f ? frame::vbFarbnummer(*f) : sonst;
}

}  // namespace

void frmOptionen::cmdFarbe_Click()
{
    // The fallback for the text colour is 0. The chosen colour is shown and stored as its decimal
    // number.
    const auto farbe = m_services.dialogs->chooseColor(anfangsfarbe(m_werte.textFarbe, 0));
    if (!farbe)
        return;  // a cancel writes nothing
    // The value written is taken back from the field, so the file holds exactly what tfColor
    // shows.
    tfColor->setText(QString::number(*farbe));
    schreibe("Design", "TextFarbe", tfColor->text());
}

void frmOptionen::cmdFarbeBack_Click()
{
    // The fallback for the background is 16777215, the same text as Weiß.
    const auto farbe = m_services.dialogs->chooseColor(anfangsfarbe(m_werte.backcolor, 16777215));
    if (!farbe)
        return;  // a cancel writes nothing and applies nothing
    tfBackcolor->setText(QString::number(*farbe));
    schreibe("Design", "Backcolor", tfBackcolor->text());
}

void frmOptionen::tfColor_Change()
{
    // An emptied field keeps the previous colour in m_werte; cmdOK_Click and cmdÜbernehmen_Click
    // refill tfColor from it.
    if (!tfColor->text().isEmpty())
        m_werte.textFarbe = tfColor->text();
}

void frmOptionen::tfBackcolor_Change()
{
    // Every change of this field runs the whole Apply: validation, the main window's check,
    // saving, reloading and the refresh. That includes the change cmdFarbeBack_Click makes.
    m_werte.backcolor = tfBackcolor->text();
    cmdÜbernehmen_Click();
}

void frmOptionen::cmdFont_Click()
{
    // Only m_werte changes here. The font reaches the file at the next save and the controls at
    // the next przFont.
    const auto wahl = m_services.dialogs->chooseFont({}, QStringLiteral("Schriftart ändern"));
    // On cancel the font falls back to Arial, not bold, size "9,75" (with a decimal comma).
    if (!wahl) {
        m_werte.textFont = QStringLiteral("Arial");
        m_werte.textBold = QStringLiteral("0");
        m_werte.textSize = QStringLiteral("9,75");
        return;
    }
    m_werte.textFont = wahl->name;
    // An empty chosen name becomes Arial, and bold and size keep their previous values.
    if (wahl->name.isEmpty()) {
        m_services.messages->msgBox(QStringLiteral("Bitte Font auswählen! - Wähle automatisch Font 'Arial' aus..."),
                                    sys::mb::OkOnly, sys::programTitle());
        m_werte.textFont = QStringLiteral("Arial");
        return;
    }
    // Bold is stored as "Wahr" or "Falsch", the words that vbWahrheitswert is asked to read back.
    m_werte.textBold = wahl->bold ? QStringLiteral("Wahr") : QStringLiteral("Falsch");
    m_werte.textSize = vb::cstr(wahl->size);
}

// --- Save, OK, Apply, Cancel ----------------------------------------------------

// The reminder counts whole days: a value it cannot count is not stored,
// where it would only show at "überfällige Ausleihen" much later.
bool frmOptionen::eingabenGültig()
{
    // Only the reminder interval is checked; every other field is saved as typed.
    if (erinnerungstage(tfTage->text()))
        return true;
    m_services.messages->msgBox(QStringLiteral("Das Erinnerungsintervall \"") + tfTage->text()
                                    + QStringLiteral("\" ist keine Anzahl von Tagen.\n\nBitte geben Sie eine ganze "
                                                     "Zahl ein (zum Beispiel 14) oder lassen Sie das Feld leer."),
                                sys::mb::Exclamation, windowTitle());
    // Focus and selection let the user type the interval again straight away.
    tfTage->setFocus();
    tfTage->selectAll();
    return false;
}

// The entries are valid (eingabenGültig).
bool frmOptionen::przOptionenSpeichern()
{
    // The typed words go into memory before any write, so the main labels and m_feldwort show them
    // even if a file refuses the save.
    for (int i = 0; i < 7; ++i) {
        m_label[i]->setText(m_tfLabel[i]->text());
        m_feldwort[i] = m_tfLabel[i]->text();
    }
    m_werte.deutsch = tfDeutsch->text();
    m_werte.englisch = tfEnglisch->text();
    m_werte.deuEngl = tfDeuEngl->text();
    m_werte.film = tfFilmURL->text();
    m_werte.erinnerungsintervall = tfTage->text();

    // All writes are attempted before the user is told. Each failing file is listed once: when
    // every Cd.ini write fails, twelve failed writes give one path.
    QStringList fehlgeschlagen;
    const auto merke = [&](const ini::IniFile& datei, bool geschrieben) {
        if (!geschrieben && !fehlgeschlagen.contains(datei.path()))
            fehlgeschlagen << datei.path();
    };
    const ini::IniFile datei = cdIni();
    for (const auto& s : Speicherfolge)
        merke(datei, datei.write(QString::fromUtf8(s.section), QString::fromUtf8(s.key), m_werte.*(s.wert)));
    const ini::IniFile lng = deutschLng();
    for (int i = 0; i < 7; ++i)
        merke(lng, lng.write(QStringLiteral("Hauptfenster"), QStringLiteral("Label%1").arg(i + 1), m_feldwort[i]));
    // True only when both files took all of their keys.
    if (fehlgeschlagen.isEmpty())
        return true;
    frame::nichtGespeichert(m_services, fehlgeschlagen);
    return false;
}

void frmOptionen::cmdOK_Click()
{
    // An emptied colour field is refilled from m_werte.textFarbe before the save.
    if (tfColor->text().isEmpty())
        tfColor->setText(m_werte.textFarbe);
    // Not saved: the window stays open with what the user entered.
    // The refresh below replaces the main window's record: its unsaved changes
    // first, once the entries can be saved.
    if (!eingabenGültig() || (m_hauptfenster && !m_hauptfenster->änderungenKlären()))
        return;
    if (!przOptionenSpeichern())
        return;
    // Colour and font are applied after the save, from m_werte; their results are not checked
    // here.
    przFarbe();
    przFont();
    if (m_hauptfenster)
        m_hauptfenster->przAktualisieren();
    close();
}

void frmOptionen::cmdÜbernehmen_Click()
{
    if (tfColor->text().isEmpty())
        tfColor->setText(m_werte.textFarbe);
    // Not saved: loading again would replace what the user entered by the file's values.
    // The refresh below replaces the main window's record: its unsaved changes
    // first, once the entries can be saved.
    if (!eingabenGültig() || (m_hauptfenster && !m_hauptfenster->änderungenKlären()))
        return;
    if (!przOptionenSpeichern())
        return;
    // Reloads from the files just written so the controls show what was stored, then applies
    // colour and font. Unlike OK, the window stays open.
    Form_Load();
    przFarbe();
    przFont();
    if (m_hauptfenster)
        m_hauptfenster->przAktualisieren();
}

void frmOptionen::cmdAbbrechen_Click()
{
    // What the boxes wrote stays written.
    close();
}

// --- The window's own look --------------------------------------------------------

QList<QAbstractButton*> frmOptionen::schaltflächen() const
{
    // These thirteen buttons are the ones przFarbe and przFont style; a button left out of this
    // list keeps its own look.
    return {chkDefault, chkEditMode, chkCovernormal, chkSortierungsfunktion, chkSortKF, chkSortFK, chkWer,
            chkAnz, optAusalle, optAusakt, chkErinnerungsfunktion, chkFormatfilter, chkHintergrundfarbe};
}

// Text colour goes to the labels and buttons, the background to the window and buttons, and a line
// colour to the lines when frame::linienfarbe gives one. Returns true only when both colours could
// be read, but an unreadable one still lets the other be applied.
bool frmOptionen::przFarbe()
{
    const auto text = frame::vbFarbe(m_werte.textFarbe);
    const auto hinten = frame::vbFarbe(m_werte.backcolor);
    const QList<QAbstractButton*> knöpfe = schaltflächen();
    if (text) {
        for (QLabel* l : m_labels)
            frame::setzeTextfarbe(l, *text);
        for (QAbstractButton* b : knöpfe)
            frame::setzeTextfarbe(b, *text);
    }
    if (hinten) {
        frame::setzeHintergrund(this, *hinten);
        for (QAbstractButton* b : knöpfe)
            frame::setzeHintergrund(b, *hinten);
    }
    if (const auto linie = frame::linienfarbe(m_werte.backcolor, m_werte.textFarbe, true))
        for (QFrame* l : m_line)
            frame::setzeLinienfarbe(l, *linie);
    // On pure black or white the next colouring and the next save take the
    // contrasting text colour; the controls keep the one just applied.
    if (m_werte.backcolor == Schwarz)
        m_werte.textFarbe = Weiß;
    else if (m_werte.backcolor == Weiß)
        m_werte.textFarbe = Schwarz;
    return text && hinten;
}

bool frmOptionen::przFont()
{
    // Name, size and bold are each set only when they can be read. Buttons are never made bold,
    // and labels in m_sprachLabels are not either.
    const QString name = m_werte.textFont;
    const bool mitName = !name.trimmed().isEmpty();
    const auto grad = frame::vbSchriftgrad(m_werte.textSize);
    const auto fett = frame::vbWahrheitswert(m_werte.textBold);
    auto setze = [&](QWidget* w, bool mitFett) {
        if (mitName)
            frame::setzeSchriftname(w, name);
        if (grad)
            frame::setzeSchriftgrad(w, *grad);
        if (mitFett && fett)
            frame::setzeFett(w, *fett);
    };
    // The heading of the language labels keeps its font; its group is never bold.
    for (QLabel* l : m_labels)
        if (l != m_sprachÜberschrift)
            setze(l, !m_sprachLabels.contains(l));
    for (QAbstractButton* b : schaltflächen())
        setze(b, false);
    // An empty name is left out; only the bold word and the size can fail.
    return grad && fett;
}
