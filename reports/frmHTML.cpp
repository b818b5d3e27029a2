/*
 * Shows written reports and runs the HTML export window. The window is built from a control table,
 * wired in verbinden, and filled in Form_Load with the ini settings, the language file, the look
 * and the distinct values of five columns. Choosing an entry in a selection box writes a filtered
 * report and refills the other boxes. The buttons write the full list, the two lending lists or
 * the subfolder list. Every report goes through bericht, which opens the catalogue, writes the
 * pages, closes the catalogue and then shows the file or an error.
 */
#include "reports/frmHTML.h"

#include "frame/Aussehen.h"
#include "frame/CdIni.h"
#include "frame/Eingabekombi.h"
#include "frame/Einmalfenster.h"
#include "frame/FillCombo.h"
#include "frame/Sprache.h"
#include "platform/db/Database.h"
#include "platform/db/SqlFunctions.h"
#include "platform/vb/Formular.h"
#include "platform/vb/VbControls.h"
#include "platform/vb/VbLike.h"
#include "platform/vb/VbRuntime.h"
#include "reports/Dateifehler.h"
#include "reports/HTMLBericht.h"
#include "reports/Protokoll.h"
#include "reports/Zeilenquelle.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace reports {

void HTMLShowReport(const sys::Services& services, const QString& datei, Seite seite, const QString& titel)
{
    // The user is told only when the shell cannot open the file, and the path is given in native
    // separators so it can be opened by hand.
    if (services.shell->open(datei))
        return;
    const QString was = seite == Seite::Bericht ? QStringLiteral("Der Bericht ist geschrieben, kann aber nicht angezeigt werden:")
                                                : QStringLiteral("Die Hilfe kann nicht angezeigt werden:");
    services.messages->msgBox(was + QStringLiteral("\n\n") + QDir::toNativeSeparators(datei)
                                  + QStringLiteral("\n\nEs ist kein Programm eingerichtet, das Seiten im Browser öffnet "
                                                   "(xdg-open aus dem Paket xdg-utils). Öffnen Sie die Datei bitte selbst "
                                                   "in Ihrem Browser."),
                              sys::mb::Exclamation, titel);
}

}  // namespace reports

namespace {

// Kappe goes to each selection box's Eingabekombi, and ZeilenProSeite is the page length handed to
// dbTableToHTML.
constexpr int Kappe = 10;
constexpr int ZeilenProSeite = 100;

// "2" as "2.00", "2,5" as "2.50"; a text that is no number stays as it is.
QString qualitätszahl(const QString& text)
{
    const std::optional<double> zahl = vb::cdbl(text);
    return zahl ? QString::number(*zahl, 'f', 2) : text;
}

QString distinkt(const char* spalte)
{
    // For "Format" this gives "Select Distinct Format… AS Format from Filme Order by Format…",
    // with db::kollation() appended to the column in both places.
    const QString s = QString::fromUtf8(spalte);
    return QStringLiteral("Select Distinct %1%2 AS %1 from Filme Order by %1%2").arg(s, db::kollation());
}

// The column each selection box lists, in the family order of `frmHTML::Box`.
const char* const Boxspalten[] = {"Mappe", "Format", "Qualität", "Wer", "Cat"};

using E = frame::Eigenschaft;
// Section names in the language file: the window's own section and the main window's, whose field
// labels are reused here.
constexpr const char* H = "HTML";
constexpr const char* F = "Hauptfenster";

// The keys in their reading order; the built tooltips follow in przSprache.
const frame::Sprachzeile Sprachtabelle[] = {
    {H, "Button1", "cmdAlle", E::Beschriftung},
    {H, "ButtonText1", "cmdAlle", E::Tooltip},
    {H, "Button2", "cmdAusleihen", E::Beschriftung},
    {H, "ButtonText2", "cmdAusleihen", E::Tooltip},
    {H, "Button3", "cmdAktAusleihen", E::Beschriftung},
    {H, "ButtonText3", "cmdAktAusleihen", E::Tooltip},
    {H, "Caption", "", E::Fenstertitel},
    {F, "Label1", "lbMappe", E::Beschriftung},
    {F, "Label1", "optMappe", E::Beschriftung},
    {F, "Label1", "", E::Feldwort, 1},
    {F, "Label2", "lbQualität", E::Beschriftung},
    {F, "Label2", "optQualität", E::Beschriftung},
    {F, "Label2", "", E::Feldwort, 2},
    {F, "Label3", "lbFormat", E::Beschriftung},
    {F, "Label3", "", E::Feldwort, 3},
    {F, "Label7", "lbCat", E::Beschriftung},
    {F, "Label7", "optCat", E::Beschriftung},
    {F, "Label7", "", E::Feldwort, 7},
    {F, "Label6", "lbWer", E::Beschriftung},
    {F, "Label6", "optWerAus", E::Beschriftung},
    {F, "Label6", "", E::Feldwort, 6},
    {F, "Label4", "optTitel", E::Beschriftung},
    {F, "Label4", "optTitelAus", E::Beschriftung},
    {F, "Label4", "", E::Feldwort, 4},
    {H, "Label1", "Label1", E::Beschriftung},
    {H, "Label2", "Label2", E::Beschriftung},
};

}  // namespace

frmHTML::frmHTML(const sys::Services& services, frame::Hauptfenster& hauptfenster)
    : QWidget(nullptr), m_services(services), m_hauptfenster(hauptfenster)
{
    setObjectName(QStringLiteral("frmHTML"));
    setWindowTitle(reports::HTMLFenstertitel);
    aufbauen();
}

frmHTML::~frmHTML() = default;

frmHTML* frmHTML::zeigen(const sys::Services& services, frame::Hauptfenster& hauptfenster)
{
    // einmalZeigen receives a factory rather than a window, so einmalZeigen decides whether a new
    // frmHTML is built.
    return frame::einmalZeigen<frmHTML>(services, [&] { return new frmHTML(services, hauptfenster); });
}

void frmHTML::aufbauen()
{
    using F = frmHTML;
    using vb::ziel;
    // Each row gives the member to set, the object name, the position and size in the units that
    // vb::pixel converts, the caption, the tooltip and the flags. Sprachtabelle addresses the
    // controls by these object names.
    static constexpr vb::Steuerelement<F> Steuerelemente[] = {
        {ziel<&F::Label1>, "Label1", {240, 150, 3000, 300}, "Selektionsfelder", "", vb::fett},
        {ziel<&F::lbMappe>, "lbMappe", {240, 705, 1200, 300}, "Mappe"},
        {ziel<&F::lbQualität>, "lbQualität", {240, 1215, 1200, 300}, "Qualität"},
        {ziel<&F::lbFormat>, "lbFormat", {240, 1725, 1200, 300}, "Format"},
        {ziel<&F::lbCat>, "lbCat", {240, 2235, 1200, 300}, "Kategorie"},
        {ziel<&F::lbWer>, "lbWer", {240, 2745, 1200, 300}, "Wer"},
        {ziel<&F::cmbMappe>, "cmbMappe", {1500, 660, 2100, 390}, "", "Bitte eine Mappe zum exportieren wählen",
         vb::editierbar},
        {ziel<&F::cmbQualität>, "cmbQualität", {1500, 1170, 2100, 390}, "",
         "Bitte eine Qualitätsstufe zum exportieren wählen.", vb::editierbar},
        {ziel<&F::cmbFormat>, "cmbFormat", {1500, 1680, 2100, 390}, "", "Bitte ein Format zum exportieren wählen.",
         vb::editierbar},
        {ziel<&F::cmbCat>, "cmbCat", {1500, 2190, 2100, 390}, "", "Bitte eine Kategorie zum exportieren wählen.",
         vb::editierbar},
        {ziel<&F::cmbWer>, "cmbWer", {1500, 2700, 2100, 390}, "", "Bitte einen Ausleiher zum exportieren wählen.",
         vb::editierbar},
        {ziel<&F::cmdAlle>, "cmdAlle", {3780, 660, 1260, 420}, "&Alle", "Alle Datensätze in HTML exportieren."},
        {ziel<&F::Label2>, "Label2", {5550, 150, 1950, 300}, "Sortierung", "", vb::fett},
        {ziel<&F::optTitel>, "optTitel", {5550, 660, 1950, 360}, "Titel", "sortiert nach Titel"},
        {ziel<&F::optQualität>, "optQualität", {5550, 1110, 1950, 360}, "Qualität", "sortiert nach Qualität"},
        {ziel<&F::optCat>, "optCat", {5550, 1560, 1950, 360}, "Kategorie", "sortiert nach Kategorie"},
        {ziel<&F::optMappe>, "optMappe", {5550, 2010, 1950, 360}, "Mappe", "sortiert nach Mappe"},
        {ziel<&F::cmdAusleihen>, "cmdAusleihen", {240, 3480, 2250, 420}, "A&usleihen"},
        {ziel<&F::cmdAktAusleihen>, "cmdAktAusleihen", {240, 3990, 2250, 420}, "&aktive Ausleihen"},
        {ziel<&F::optTitelAus>, "optTitelAus", {2700, 3510, 1650, 360}, "Titel"},
        {ziel<&F::optWerAus>, "optWerAus", {2700, 4020, 1650, 360}, "Wer"},
        {ziel<&F::cmdUnterordner>, "cmdUnterordner", {5550, 3480, 1950, 420}, "Unterordner"},
        {ziel<&F::Line1, 0>, "Line1_0", {150, 3270, 7500, 45}},
        {ziel<&F::Line1, 1>, "Line1_1", {5250, 600, 45, 2550}},
        {ziel<&F::Line1, 2>, "Line1_2", {150, 480, 7500, 45}},
    };
    setFixedSize(vb::pixel(7800), vb::pixel(4950));
    vb::bauen(*this, this, Steuerelemente);
    // The three Line1 frames exist only after bauen, so their shapes are set afterwards.
    Line1[0]->setFrameShape(QFrame::HLine);
    Line1[1]->setFrameShape(QFrame::VLine);
    Line1[2]->setFrameShape(QFrame::HLine);
    // The design look, dark blue with white texts, until the user's look replaces it.
    frame::setzeHintergrund(this, *frame::vbFarbe(QStringLiteral("8388608")));
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, lbMappe, lbQualität, lbFormat, lbCat, lbWer,
                                                      optTitel, optQualität, optCat, optMappe, optTitelAus, optWerAus})
        frame::setzeTextfarbe(w, Qt::white);
    // All six options share the window as their container: one group.
    optTitelAus->setChecked(true);
    verbinden();
}

void frmHTML::verbinden()
{
    // m_boxen must follow the order of the Box enum, because both m_boxen and Boxspalten are
    // indexed by a Box value.
    m_boxen = {cmbMappe, cmbFormat, cmbQualität, cmbWer, cmbCat};
    for (const Box b : {Mappe, Qualitaet, Format, Cat, Wer}) {
        vb::ComboBox* box = m_boxen[size_t(b)];
        // Selection boxes: no entry field behind them and nothing for Enter to do.
        new frame::Eingabekombi(box, nullptr, Kappe, {},
                                {.enterNimmt = false, .enterFügtEin = false, .muster = true});
        // activated is emitted for a choice by the user, so refilling a box from code starts no
        // report.
        connect(box, &QComboBox::activated, this, [this, b] { cmb_Click(b); });
    }
    const std::pair<QRadioButton*, const char*> sortierung[] = {
        {optTitel, "Titel"}, {optQualität, "Qualität"}, {optCat, "Cat"}, {optMappe, "Mappe"},
        {optTitelAus, "Titel"}, {optWerAus, "Wer"}};
    // Only the option being switched on writes SortFeld and the one switched off is ignored, so
    // the field holds the column of the option that was checked last.
    for (const auto& [o, feld] : sortierung) {
        const QString f = QString::fromUtf8(feld);
        connect(o, &QRadioButton::toggled, this, [this, f](bool an) {
            if (an)
                SortFeld = f;
        });
    }
    connect(cmdAlle, &QPushButton::clicked, this, [this] { cmdAlle_Click(); });
    connect(cmdAusleihen, &QPushButton::clicked, this, [this] { przExportAusleihen(); });
    connect(cmdAktAusleihen, &QPushButton::clicked, this, [this] { przExportAktAusleihen(); });
    connect(cmdUnterordner, &QPushButton::clicked, this, [this] { przUnterordner(); });
}

// The order of steps matters. The language and look apply to controls that already exist. m_dbName
// must be read from the main window before the boxes are filled, because each fill opens that
// catalogue.
void frmHTML::Form_Load()
{
    przInilesen();
    przSprache();
    if (m_look.benutzerLook())
        przFarbe();
    m_dbName = m_hauptfenster.tfDBName();
    przFormatFüllen();
    przQualitätFüllen();
    przMappeFüllen();
    przWerFüllen();
    przCatFüllen();
    // Covers the option checked in aufbauen, whose toggle happened before any handler was
    // connected.
    if (optTitel->isChecked() || optTitelAus->isChecked())
        SortFeld = QStringLiteral("Titel");
}

void frmHTML::przInilesen()
{
    const ini::IniFile cdIni = frame::cdIni(m_services);
    m_look = frame::Look::lesen(cdIni);
    m_sprache = cdIni.read(QStringLiteral("Design"), QStringLiteral("Sprache"));
}

// The option tooltips start with [HTML] "Opt1", the box tooltips end with
// [Hauptfenster] "cmb4" (the quality box's with "cmb5", joined without a blank).
void frmHTML::przSprache()
{
    // Without a language setting, the built-in German captions and tooltips stay as they are.
    if (m_sprache.isEmpty())
        return;
    const frame::Sprachdatei datei(m_services, m_sprache);
    frame::Feldwoerter w;
    // Applies the table's rows to their controls and the window title, and passes w along for the
    // Feldwort rows; the words in w then build the composed tooltips below.
    frame::spracheAnwenden(this, datei, Sprachtabelle, w);
    const QString o = datei.text(QStringLiteral("HTML"), QStringLiteral("Opt1"));
    const QString b = datei.text(QStringLiteral("Hauptfenster"), QStringLiteral("cmb4"));
    const QString b5 = datei.text(QStringLiteral("Hauptfenster"), QStringLiteral("cmb5"));
    const QString blank = QStringLiteral(" ");
    optTitel->setToolTip(o + blank + w.titel());
    optTitelAus->setToolTip(o + blank + w.titel());
    optQualität->setToolTip(o + blank + w.qualitaet());
    optCat->setToolTip(o + blank + w.kategorie());
    optMappe->setToolTip(o + blank + w.mappe());
    optWerAus->setToolTip(o + blank + w.ausleiher());
    cmbMappe->setToolTip(w.mappe() + blank + b + blank);
    cmbFormat->setToolTip(w.format() + blank + b + blank);
    cmbCat->setToolTip(w.kategorie() + blank + b + blank);
    cmbWer->setToolTip(w.ausleiher() + blank + b + blank);
    cmbQualität->setToolTip(w.qualitaet() + b5 + blank);
}

void frmHTML::przFarbe()
{
    const auto text = frame::vbFarbe(m_look.textFarbe);
    const auto hinten = frame::vbFarbe(m_look.backcolor);
    // The label fonts are set whatever the colours are. The text and background colours apply only
    // when vbFarbe can read them.
    for (QLabel* l : {lbMappe, lbQualität, lbFormat, lbWer, lbCat})
        frame::setzeSchriftname(l, m_look.textFont);
    const std::initializer_list<QRadioButton*> optionen = {optTitel, optQualität, optCat,
                                                           optMappe, optTitelAus, optWerAus};
    if (text) {
        for (QWidget* l : std::initializer_list<QWidget*>{lbMappe, lbQualität, lbFormat, lbWer, lbCat, Label1, Label2})
            frame::setzeTextfarbe(l, *text);
        for (QRadioButton* o : optionen)
            frame::setzeTextfarbe(o, *text);
    }
    if (hinten) {
        frame::setzeHintergrund(this, *hinten);
        for (QRadioButton* o : optionen)
            frame::setzeHintergrund(o, *hinten);
    }
    // The line colour is derived from both look colours; when no colour results, the lines keep
    // the colour they have.
    if (const auto farbe = frame::linienfarbe(m_look.backcolor, m_look.textFarbe))
        for (QFrame* l : Line1)
            frame::setzeLinienfarbe(l, *farbe);
}

bool frmHTML::öffnen()
{
    // The earlier handle is dropped first, so after a failed open m_datenbank is empty rather than
    // still holding the previous catalogue.
    m_datenbank.reset();
    try {
        m_datenbank = db::Database::open(m_services.file(m_dbName + QStringLiteral(".mdb")));
        return true;
    } catch (const db::DbError& e) {
        qCWarning(reports::protokoll).noquote() << "Der Katalog" << m_dbName << "lässt sich nicht öffnen:" << e;
        return false;
    }
}

void frmHTML::füllen(Box b)
{
    if (!öffnen())
        return;
    // When the catalogue cannot be opened, the box keeps its entries. The catalogue stays open
    // until the next öffnen or bericht resets it.
    FillCombo(*m_boxen[size_t(b)], *m_datenbank, distinkt(Boxspalten[b]));
}

void frmHTML::przFormatFüllen()
{
    füllen(Format);
}

void frmHTML::przQualitätFüllen()
{
    füllen(Qualitaet);
}

void frmHTML::przMappeFüllen()
{
    füllen(Mappe);
}

void frmHTML::przWerFüllen()
{
    füllen(Wer);
}

void frmHTML::przCatFüllen()
{
    füllen(Cat);
}

void frmHTML::andereFüllen(Box geklickt)
{
    // The clicked box is left alone: a fill leaves a ComboBox with no entry shown, which would
    // drop the entry just chosen.
    for (Box b : {Format, Qualitaet, Mappe, Wer, Cat})
        if (b != geklickt)
            füllen(b);
}

void frmHTML::cmb_Click(Box b)
{
    vb::ComboBox* box = m_boxen[size_t(b)];
    const int i = box->currentIndex();
    // When no entry is current, the text typed into the editable box is used instead.
    Auswahlwert = i >= 0 ? box->itemText(i) : box->currentText();
    switch (b) {
    case Mappe: przExportMappe(Auswahlwert); break;
    case Format: przExportFormat(Auswahlwert); break;
    case Qualitaet: przExportQualität(Auswahlwert); break;
    case Wer: przExportWer(Auswahlwert); break;
    case Cat: przExportCat(Auswahlwert); break;
    }
}

QString frmHTML::ordnung(bool ausleihe) const
{
    // For example, SortFeld "Qualität" gives " order by Qualität, Titel;" with the collation after
    // each column. For a lending report the same choice gives " order by Titel;".
    QString feld = SortFeld.isEmpty() ? QStringLiteral("Titel") : SortFeld;
    // The lending log has no quality, category or folder.
    if (ausleihe && feld != QLatin1String("Titel") && feld != QLatin1String("Wer"))
        feld = QStringLiteral("Titel");
    // Equal values keep the title order, so that a report reads the same each time.
    QString term = QStringLiteral(" order by ") + feld + db::kollation();
    if (feld != QLatin1String("Titel"))
        term += QStringLiteral(", Titel") + db::kollation();
    return term + u';';
}

bool frmHTML::bericht(const QString& sql, const QVariantList& werte, const QString& datei, const QString& titel,
                      const QString& überschrift)
{
    reports::HTMLErgebnis ergebnis;
    const QString pfad = m_services.file(datei);
    if (öffnen()) {
        try {
            // A DbError from running the query becomes ergebnis.grund instead of leaving the
            // method.
            reports::Abfragequelle quelle(*m_datenbank, sql, werte);
            ergebnis = reports::dbTableToHTML(quelle, pfad, titel, überschrift, ZeilenProSeite);
        } catch (const db::DbError& e) {
            ergebnis.grund = QString::fromUtf8(e.what());
        }
    }
    // The catalogue is closed whatever happened, so no report leaves it open.
    m_datenbank.reset();
    if (!ergebnis.geschrieben) {
        // When the result names no file, the message names the file that was asked for.
        const QString name = ergebnis.datei.isEmpty() ? datei : QFileInfo(ergebnis.datei).fileName();
        m_services.messages->msgBox(reports::dateiNichtGeschrieben(name), sys::mb::Critical,
                                    reports::HTMLFenstertitel);
        return false;
    }
    // On success the written file is handed to the shell. The callers in this window ignore the
    // returned value.
    reports::HTMLShowReport(m_services, pfad, reports::Seite::Bericht, reports::HTMLFenstertitel);
    return true;
}

void frmHTML::auswahlBericht(Box b, const char* spalte, const QString& wert, const QString& titel,
                             const QString& überschrift)
{
    const QString s = QString::fromUtf8(spalte);
    // The quality as its text, as the main window's filter has it; the others
    // as the entry itself, whatever wildcards it holds.
    const bool qualität = b == Qualitaet;
    // The value is bound as a parameter, never pasted into the SQL. Every selection report writes
    // CDs.HTML and replaces the previous one, as the full list does.
    const QString bedingung = qualität ? s + QStringLiteral(" = ?") + db::kollation() : s + QStringLiteral(" like ?");
    bericht(QStringLiteral("Select Titel, Cat, Format, Qualität from Filme where ") + bedingung + ordnung(false),
            {qualität ? wert : vb::literalPattern(wert)}, QStringLiteral("CDs.HTML"), titel,
            überschrift);
    // The other boxes are refilled whether or not the report was written.
    andereFüllen(b);
}

void frmHTML::przExportMappe(const QString& wert)
{
    auswahlBericht(Mappe, "Mappe", wert, QStringLiteral("CD Liste Mappe ") + wert, QStringLiteral("Mappe Nr. ") + wert);
}

void frmHTML::przExportFormat(const QString& wert)
{
    auswahlBericht(Format, "Format", wert, QStringLiteral("CD Liste Format ") + wert, wert + QStringLiteral("-Liste"));
}

void frmHTML::przExportQualität(const QString& wert)
{
    // Only the title and heading use the two-decimal form: "2,5" is matched as "2,5" but titled
    // "CD Liste Qualität 2.50".
    const QString zahl = qualitätszahl(wert);
    auswahlBericht(Qualitaet, "Qualität", wert, QStringLiteral("CD Liste Qualität ") + zahl,
                   QStringLiteral("Qualität ") + zahl + QStringLiteral(" Liste"));
}

void frmHTML::przExportWer(const QString& wert)
{
    auswahlBericht(Wer, "Wer", wert, QStringLiteral("CD Liste Wer ") + wert,
                   QStringLiteral("CDs ausgeliehen an ") + wert);
}

void frmHTML::przExportCat(const QString& wert)
{
    auswahlBericht(Cat, "Cat", wert, QStringLiteral("CD Liste Kategorie ") + wert,
                   QStringLiteral("CD Liste Kategorie ") + wert);
}

void frmHTML::cmdAlle_Click()
{
    bericht(QStringLiteral("Select Titel, Cat, Format, Qualität, Mappe from Filme") + ordnung(false), {},
            QStringLiteral("CDs.HTML"), QStringLiteral("CD Liste"), QStringLiteral("CD Liste"));
    // After the full list all five boxes are refilled, so none of them keeps its selection.
    przFormatFüllen();
    przQualitätFüllen();
    przMappeFüllen();
    przWerFüllen();
    przCatFüllen();
}

void frmHTML::przExportAusleihen()
{
    // The two lending reports leave the selection boxes as they are.
    bericht(QStringLiteral("Select Titel, Wer, AusDt AS AusDt, EinDt AS EinDt from Ausleihe") + ordnung(true), {},
            QStringLiteral("Ausleihen.HTML"), QStringLiteral("CD Liste bisherige Ausleihen "),
            QStringLiteral("CD Liste bisherige Ausleihen "));
}

void frmHTML::przExportAktAusleihen()
{
    // Only lendings without a return date (EinDt is null) are listed.
    bericht(QStringLiteral("Select Titel, Wer, AusDt AS AusDt from Ausleihe where EinDt is Null") + ordnung(true),
            {}, QStringLiteral("aktive Ausleihen.HTML"), QStringLiteral("CD Liste aktive Ausleihen "),
            QStringLiteral("CD Liste aktiver Ausleihen "));
}

void frmHTML::przUnterordner()
{
    // The subfolder list sorts like the film list, so a choice of Qualität, Cat or Mappe applies
    // here too.
    bericht(QStringLiteral("Select Titel, Titel2, Format, Qualität, Mappe, Dten, Cat from Unterordner") +
                ordnung(false),
            {}, QStringLiteral("Unterordner.HTML"), QStringLiteral("CD Liste Unterordner "),
            QStringLiteral("CD Liste Unterordner "));
}
