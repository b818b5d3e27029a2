/*
 * Shows lending statistics from the catalogue: how often each title was lent, how often each
 * borrower borrowed, and, per storage folder, how many Filme rows have a Wer other than '-'.
 * Form_Load reads Cd.ini and checks that the Ausleihe log holds data. It then rebuilds the derived
 * tables AusleiheZahlen, AusleiheWer and AusleiheMappe and fills the three lists and the two sums
 * from them. Every reader goes through verbindung(), which keeps one connection and reopens it
 * when the catalogue path changes. The sort buttons store their choice in Cd.ini and refill the
 * lists, and the other buttons export the statistic to a workbook or empty the log.
 */
#include "lending/frmStatistikAusleihe.h"

#include "frame/Aussehen.h"
#include "frame/CdIni.h"
#include "frame/Einmalfenster.h"
#include "frame/FillCombo.h"
#include "frame/Hauptfenster.h"
#include "frame/Sprache.h"
#include "lending/Katalogverbindung.h"
#include "lending/Protokoll.h"
#include "platform/db/Protokoll.h"
#include "platform/db/RowReader.h"
#include "platform/db/SqlFunctions.h"
#include "platform/vb/Formular.h"
#include "platform/vb/VbControls.h"
#include "reports/ExcelAusgabe.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <span>
#include <vector>

// File name of the exported workbook; it is used both for writing and for the success and failure
// messages.
const QString frmStatistikAusleihe::Mappe = QStringLiteral("StatistikAusleihe.xls");

namespace {

// Each row gives the section, the key, the object name and the property for one translated text.
// The key "Label2" serves three labels, Label_2, Label_4 and Label_5, so all three column heads
// for counts read the same.
const frame::Sprachzeile StatistikTexte[] = {
    {"Statistik Ausleihe", "Caption", "", frame::Eigenschaft::Fenstertitel},
    {"Statistik Ausleihe", "Titel", "Label_0", frame::Eigenschaft::Beschriftung},
    {"Statistik Ausleihe", "Label1", "Label_1", frame::Eigenschaft::Beschriftung},
    {"Statistik Ausleihe", "Label2", "Label_2", frame::Eigenschaft::Beschriftung},
    {"Statistik Ausleihe", "Label2", "Label_4", frame::Eigenschaft::Beschriftung},
    {"Statistik Ausleihe", "Label2", "Label_5", frame::Eigenschaft::Beschriftung},
    {"Statistik Ausleihe", "Label3", "Label_3", frame::Eigenschaft::Beschriftung},
    {"Statistik Ausleihe", "Label4", "Label_6", frame::Eigenschaft::Beschriftung},
    {"Statistik Ausleihe", "Label5", "Label_8", frame::Eigenschaft::Beschriftung},
    {"Statistik Ausleihe", "Label6", "Label_9", frame::Eigenschaft::Beschriftung},
    {"Statistik Ausleihe", "Label7", "Label_7", frame::Eigenschaft::Beschriftung},
    {"Statistik Ausleihe", "Opt1", "optWert", frame::Eigenschaft::Beschriftung},
    {"Statistik Ausleihe", "Opt2", "optAnzahl", frame::Eigenschaft::Beschriftung},
    {"Statistik Ausleihe", "Button1", "cmdDatenlöschen", frame::Eigenschaft::Beschriftung},
    {"Statistik Ausleihe", "Button2", "cmdStatistikExcell", frame::Eigenschaft::Beschriftung},
    {"Statistik Ausleihe", "Button3", "cmdOK", frame::Eigenschaft::Beschriftung},
};

// The derived tables keep the catalogue's text rules, and the counts stay
// numbers for the workbook.
const char* const Neubau[] = {
    "DROP TABLE IF EXISTS AusleiheZahlen",
    "CREATE TABLE AusleiheZahlen (Titel TEXT COLLATE NOCASE, Anzahl INTEGER)",
    "INSERT INTO AusleiheZahlen (Titel, Anzahl) SELECT Titel, count(Titel) FROM Ausleihe "
    "WHERE Titel IS NOT NULL AND Titel <> '' GROUP BY Titel COLLATE DEUTSCH",
    "DROP TABLE IF EXISTS AusleiheWer",
    "CREATE TABLE AusleiheWer (Wer TEXT COLLATE NOCASE, Anzahl INTEGER)",
    "INSERT INTO AusleiheWer (Wer, Anzahl) SELECT Wer, count(Wer) FROM Ausleihe "
    "WHERE Wer IS NOT NULL AND Wer <> '' GROUP BY Wer COLLATE DEUTSCH",
    "DROP TABLE IF EXISTS AusleiheMappe",
    "CREATE TABLE AusleiheMappe (Mappe TEXT COLLATE NOCASE, Anzahl INTEGER)",
    "INSERT INTO AusleiheMappe (Mappe, Anzahl) SELECT Mappe, count(Titel) FROM Filme WHERE Wer <> '-' "
    "GROUP BY Mappe COLLATE DEUTSCH",
};

// The export table stacks three blocks in one two-column table: titles by count, then borrowers,
// then folders. A 'NeueZeile' row sits between blocks. The workbook reads the table ORDER BY
// rowid, so the insertion order below is the order of the blocks.
const char* const Ausgabetabelle[] = {
    "DROP TABLE IF EXISTS StatistikAusleihe",
    "CREATE TABLE StatistikAusleihe (Titel TEXT COLLATE NOCASE, Anzahl INTEGER)",
    "INSERT INTO StatistikAusleihe (Titel, Anzahl) SELECT Titel, Anzahl FROM AusleiheZahlen ORDER BY Anzahl DESC",
    "INSERT INTO StatistikAusleihe (Titel) VALUES ('NeueZeile')",
    "INSERT INTO StatistikAusleihe (Titel, Anzahl) SELECT Wer, Anzahl FROM AusleiheWer ORDER BY Anzahl DESC",
    "INSERT INTO StatistikAusleihe (Titel) VALUES ('NeueZeile')",
    "INSERT INTO StatistikAusleihe (Titel, Anzahl) SELECT Mappe, Anzahl FROM AusleiheMappe ORDER BY Anzahl DESC",
};

// Empties the log and drops the derived tables inside one transaction. If any step fails,
// everything is rolled back, which matches the "nothing was deleted" message.
const char* const Löschen[] = {
    "DROP TABLE IF EXISTS StatistikAusleihe",
    "DROP TABLE IF EXISTS AusleiheZahlen",
    "DROP TABLE IF EXISTS AusleiheWer",
    // Keeps the table's own definition: the log is empty, not gone.
    "DELETE FROM Ausleihe",
};

// Runs all statements or none. A throwing execute skips the commit, the Transaction destructor
// rolls back, and the DbError reaches the caller.
void alleAusführen(db::Database& datenbank, std::span<const char* const> statements)
{
    db::Database::Transaction transaktion(datenbank);
    for (const char* sql : statements)
        datenbank.execute(QString::fromUtf8(sql));
    transaktion.commit();
}

// Gives each separator line its direction and a sunken shadow.
void linie(QFrame* l, QFrame::Shape form)
{
    l->setFrameShape(form);
    l->setFrameShadow(QFrame::Sunken);
}

}  // namespace

frmStatistikAusleihe::frmStatistikAusleihe(const sys::Services& services, frame::Hauptfenster& hauptfenster,
                                           QWidget* parent)
    : QDialog(parent), m_services(services), m_hauptfenster(hauptfenster)
{
    setObjectName(QStringLiteral("frmStatistikAusleihe"));
    setWindowTitle(QStringLiteral("Ausleih - Statistik"));
    using F = frmStatistikAusleihe;
    using vb::ziel;
    // Each entry names the member that vb::bauen fills, the object name that the language file
    // addresses, and the built-in caption. Line1_3, Line1_6 and Line4 are created hidden.
    static constexpr vb::Steuerelement<F> Steuerelemente[] = {
        {ziel<&F::lfAusleihe>, "lfAusleihe", {}},
        {ziel<&F::lfWer>, "lfWer", {}},
        {ziel<&F::lfAusleiheMappe>, "lfAusleiheMappe", {}},
        {ziel<&F::lbAusleiheZahlen>, "lbAusleiheZahlen", {}},
        {ziel<&F::lbAusleiheMappe>, "lbAusleiheMappe", {}},
        {ziel<&F::optWert>, "optWert", {}, "Text"},
        {ziel<&F::optAnzahl>, "optAnzahl", {}, "Zahl"},
        {ziel<&F::cmdStatistikExcell>, "cmdStatistikExcell", {}, "Excel Ausg."},
        {ziel<&F::cmdDatenlöschen>, "cmdDatenlöschen", {}, "Daten löschen"},
        {ziel<&F::cmdOK>, "cmdOK", {}, "&OK"},
        {ziel<&F::m_label, 0>, "Label_0", {}, "Ausleih - Statistik", "", vb::fett},
        {ziel<&F::m_label, 1>, "Label_1", {}, "Titel"},
        {ziel<&F::m_label, 2>, "Label_2", {}, "Ausleihen"},
        {ziel<&F::m_label, 3>, "Label_3", {}, "Ausleiher"},
        {ziel<&F::m_label, 4>, "Label_4", {}, "Ausleihen"},
        {ziel<&F::m_label, 5>, "Label_5", {}, "Ausleihen"},
        {ziel<&F::m_label, 6>, "Label_6", {}, "Mappe"},
        {ziel<&F::m_label, 7>, "Label_7", {}, "Sortierung:"},
        {ziel<&F::m_label, 8>, "Label_8", {}, "Gesamtanzahl ausgeliehener Titel bisher:"},
        {ziel<&F::m_label, 9>, "Label_9", {}, "Verliehene Titel:"},
        {ziel<&F::m_line1, 0>, "Line1_0", {}},
        {ziel<&F::m_line1, 1>, "Line1_1", {}},
        {ziel<&F::m_line1, 2>, "Line1_2", {}},
        {ziel<&F::m_line1, 3>, "Line1_3", {}, "", "", vb::versteckt},
        {ziel<&F::m_line1, 4>, "Line1_4", {}},
        {ziel<&F::m_line1, 5>, "Line1_5", {}},
        {ziel<&F::m_line1, 6>, "Line1_6", {}, "", "", vb::versteckt},
        {ziel<&F::Line4>, "Line4", {}, "", "", vb::versteckt},
    };
    // Every control pointer used below is set only after this call.
    vb::bauen(*this, this, Steuerelemente);

    // The first four lines run across, the others down.
    for (int i = 0; i < 7; ++i)
        linie(Line1(i), i < 4 ? QFrame::HLine : QFrame::VLine);
    linie(Line4, QFrame::HLine);
    // The title label is drawn at 1.4 times its font size, for example 8 pt becomes 11.2 pt.
    QFont groß = Label(0)->font();
    groß.setPointSizeF(groß.pointSizeF() * 1.4);
    Label(0)->setFont(groß);
    // Each list a little wider than its tab stop and a count.
    lfAusleihe->setFixedSize(vb::skaliert(340), vb::skaliert(260));
    lfWer->setFixedSize(vb::skaliert(180), vb::skaliert(260));
    lfAusleiheMappe->setFixedSize(vb::skaliert(190), vb::skaliert(260));
    // Stops any of the three buttons from becoming the dialog's default when it gets focus.
    for (QPushButton* k : {cmdStatistikExcell, cmdDatenlöschen, cmdOK})
        k->setAutoDefault(false);

    // Five grid columns: the lists sit in columns 0, 2 and 4, and the vertical lines Line1(4) and
    // Line1(5) fill columns 1 and 3 across the header and list rows.
    auto* raster = new QGridLayout(this);
    raster->addWidget(Label(0), 0, 0, 1, 5);
    raster->addWidget(Line1(0), 1, 0, 1, 5);
    // Puts a heading over each list, with the name on the left and the count heading pushed to the
    // right.
    auto kopf = [&](int spalte, QLabel* links, QLabel* rechts) {
        auto* zeile = new QHBoxLayout;
        zeile->addWidget(links);
        zeile->addStretch();
        zeile->addWidget(rechts);
        raster->addLayout(zeile, 2, spalte);
    };
    kopf(0, Label(1), Label(2));
    kopf(2, Label(3), Label(4));
    kopf(4, Label(6), Label(5));
    raster->addWidget(lfAusleihe, 3, 0);
    raster->addWidget(Line1(4), 2, 1, 2, 1);
    raster->addWidget(lfWer, 3, 2);
    raster->addWidget(Line1(5), 2, 3, 2, 1);
    raster->addWidget(lfAusleiheMappe, 3, 4);
    raster->addWidget(Line1(1), 4, 0, 1, 5);

    auto* summen = new QGridLayout;
    summen->addWidget(Label(8), 0, 0);
    summen->addWidget(lbAusleiheZahlen, 0, 1);
    summen->addWidget(Label(9), 1, 0);
    summen->addWidget(lbAusleiheMappe, 1, 1);
    summen->setColumnStretch(2, 1);
    raster->addLayout(summen, 5, 0, 1, 3);
    auto* sortierung = new QHBoxLayout;
    sortierung->addWidget(Label(7));
    sortierung->addWidget(optWert);
    sortierung->addWidget(optAnzahl);
    sortierung->addStretch();
    raster->addLayout(sortierung, 5, 4);
    raster->addWidget(Line1(2), 6, 0, 1, 5);
    auto* knöpfe = new QHBoxLayout;
    knöpfe->addWidget(cmdStatistikExcell);
    knöpfe->addWidget(cmdDatenlöschen);
    knöpfe->addStretch();
    knöpfe->addWidget(cmdOK);
    raster->addLayout(knöpfe, 7, 0, 1, 5);
    raster->addWidget(Line1(3), 8, 0, 1, 5);
    raster->addWidget(Line4, 9, 0, 1, 5);
    // The window takes the size its layout needs and cannot be resized.
    raster->setSizeConstraint(QLayout::SetFixedSize);

    // Chosen by the user or from code: the unchecking signal does nothing.
    connect(optWert, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            optWert_Click();
    });
    connect(optAnzahl, &QRadioButton::toggled, this, [this](bool an) {
        if (an)
            optAnzahl_Click();
    });
    connect(cmdStatistikExcell, &QPushButton::clicked, this, &frmStatistikAusleihe::cmdStatistikExcell_Click);
    connect(cmdDatenlöschen, &QPushButton::clicked, this, &frmStatistikAusleihe::cmdDatenlöschen_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmStatistikAusleihe::cmdOK_Click);
}

frmStatistikAusleihe::~frmStatistikAusleihe() = default;

// Routes creation through frame::einmalZeigen, with the construction passed in as a callback.
frmStatistikAusleihe* frmStatistikAusleihe::zeigen(const sys::Services& services, frame::Hauptfenster& hauptfenster)
{
    return frame::einmalZeigen<frmStatistikAusleihe>(services, [&] { return new frmStatistikAusleihe(services, hauptfenster); });
}

bool frmStatistikAusleihe::Form_Load()
{
    przInilesen();
    // An empty or unknown sort key does not block loading. An unknown key leaves both buttons
    // unchecked. Checking a button here already fires toggled, which writes the choice back to
    // Cd.ini and fills the lists through verbindung() before the checks below run.
    if (m_sortierung.isEmpty() || m_sortierung == QLatin1String("Wert"))
        optWert->setChecked(true);
    else if (m_sortierung == QLatin1String("Anzahl"))
        optAnzahl->setChecked(true);

    // An open connection is reused only while it still points at the catalogue named in Cd.ini.
    if (!m_datenbank || m_datenbank->path() != ausleihe::katalogPfad(m_services, m_dbName)) {
        m_datenbank = ausleihe::katalogÖffnen(m_services, m_dbName);
        if (!m_datenbank)
            return false;
    }
    // One row decides, in the order the rows were written; a missing log is an empty one.
    QVariant erster;
    // A log table that cannot be read, for example because it does not exist, is only logged.
    // erster then stays null and counts as no data.
    try {
        erster = m_datenbank->scalar(QStringLiteral("SELECT Titel FROM Ausleihe LIMIT 1"));
    } catch (const db::DbError& e) {
        qCWarning(ausleihe::protokoll) << "Das Ausleihbuch lässt sich nicht lesen; es gilt als leer:" << e;
    }
    if (erster.isNull() || erster.toString().isEmpty()) {
        m_services.messages->msgBox(
            QStringLiteral("Noch keine Daten hinterlegt oder Daten gelöscht - Fenster wird geschlossen"),
            sys::mb::Critical, QStringLiteral("Keine Daten!"));
        return false;
    }
    // Colours and fonts are applied only when the user chose an own look; otherwise the built-in
    // look stays.
    if (m_look.benutzerLook())
        przFarbe();
    przSprache();
    // From here on, verbindung() resolves the catalogue from the main window's name. If that gives
    // a different path, the next call opens a new connection.
    m_dbName = m_hauptfenster.tfDBName();
    // Tab stops for the title, borrower and folder lists, in that order.
    m_tabStops = {165, 70, 80};
    // The tables are rebuilt first, so the lists and sums below read the current log rather than
    // an older run's tables.
    przAusleiheTabellen();
    przAusleiheListe();
    przAusleiheListeWer();
    przAusleiheListeMappe();
    przAusleiheSumme();
    przAusleiheSummeZahlen();
    return true;
}

// Takes the catalogue name, the look, the stored sort choice and the design words from Cd.ini.
// Missing keys arrive as whatever the ini reader returns for them.
void frmStatistikAusleihe::przInilesen()
{
    const ini::IniFile cdIni = frame::cdIni(m_services);
    auto lesen = [&cdIni](const char* sektion, const char* schlüssel) {
        return cdIni.read(QString::fromUtf8(sektion), QString::fromUtf8(schlüssel));
    };
    m_dbName = lesen("DB", "DB Name0");
    m_look = frame::Look::lesen(cdIni);
    m_sortierung = lesen("Statistik", "Sortierung");
    m_label1Wort = lesen("Design", "Label1");
    m_sprache = lesen("Design", "Sprache");
}

void frmStatistikAusleihe::przSprache()
{
    // With no language set, the built-in German captions stay.
    if (m_sprache.isEmpty())
        return;
    frame::Feldwoerter wörter;
    frame::spracheAnwenden(this, frame::Sprachdatei(m_services, m_sprache), StatistikTexte, wörter);
}

// Each colour is applied only when frame::vbFarbe turned the stored value into a colour. Lists and
// sort buttons get the background and text colour, labels and the two sums get the font and text
// colour, and the line colour is derived from both.
void frmStatistikAusleihe::przFarbe()
{
    const auto text = frame::vbFarbe(m_look.textFarbe);
    const auto hinten = frame::vbFarbe(m_look.backcolor);
    if (hinten)
        frame::setzeHintergrund(this, *hinten);
    for (QWidget* w : {static_cast<QWidget*>(lfAusleihe), static_cast<QWidget*>(lfWer),
                       static_cast<QWidget*>(lfAusleiheMappe), static_cast<QWidget*>(optWert),
                       static_cast<QWidget*>(optAnzahl)}) {
        if (hinten)
            frame::setzeHintergrund(w, *hinten);
        if (text)
            frame::setzeTextfarbe(w, *text);
    }
    std::vector<QWidget*> beschriftet(m_label.begin(), m_label.end());
    beschriftet.push_back(lbAusleiheZahlen);
    beschriftet.push_back(lbAusleiheMappe);
    const bool schrift = !m_look.textFont.isEmpty();
    for (QWidget* w : beschriftet) {
        if (schrift)
            frame::setzeSchriftname(w, m_look.textFont);
        if (text)
            frame::setzeTextfarbe(w, *text);
    }
    if (schrift) {
        frame::setzeSchriftname(optWert, m_look.textFont);
        frame::setzeSchriftname(optAnzahl, m_look.textFont);
    }
    if (const auto farbe = frame::linienfarbe(m_look.backcolor, m_look.textFarbe, true))
        for (QFrame* l : m_line1)
            frame::setzeLinienfarbe(l, *farbe);
    // The folder column heading takes Cd.ini's own word for the storage folder.
    Label(6)->setText(m_label1Wort);
}

// Returns the connection for the current catalogue path, reopening it when the path changed. An
// old connection is released before the new open. If the open fails, the error is only logged and
// nullptr comes back, so every caller must check for null.
db::Database* frmStatistikAusleihe::verbindung()
{
    const QString pfad = ausleihe::katalogPfad(m_services, m_dbName);
    if (m_datenbank && m_datenbank->path() == pfad)
        return m_datenbank.get();
    m_datenbank.reset();
    try {
        m_datenbank = db::Database::open(pfad);
    } catch (const db::DbError& e) {
        qCWarning(ausleihe::protokoll).noquote() << "Der Katalog" << pfad
                                                 << "lässt sich nicht öffnen; die Statistik bleibt leer:" << e;
    }
    return m_datenbank.get();
}

void frmStatistikAusleihe::optWert_Click()
{
    reihenfolgeGewählt(QStringLiteral("Wert"));
}

void frmStatistikAusleihe::optAnzahl_Click()
{
    reihenfolgeGewählt(QStringLiteral("Anzahl"));
}

// Only the three lists are refilled. The sums do not depend on the order.
void frmStatistikAusleihe::reihenfolgeGewählt(const QString& wert)
{
    frame::cdIni(m_services).write(QStringLiteral("Statistik"), QStringLiteral("Sortierung"), wert);
    przAusleiheListe();
    przAusleiheListeWer();
    przAusleiheListeMappe();
}

// Without a connection the old tables stay as they are. All nine statements share one transaction.
// A failed commit or BEGIN rolls back and leaves the tables from the last run.
void frmStatistikAusleihe::przAusleiheTabellen()
{
    db::Database* datenbank = verbindung();
    if (!datenbank)
        return;
    try {
        db::Database::Transaction transaktion(*datenbank);
        // A table that cannot be made leaves its list empty; the others are still made.
        for (const char* sql : Neubau)
            db::versuchen(ausleihe::protokoll, *datenbank, QString::fromUtf8(sql));
        transaktion.commit();
    } catch (const db::DbError& e) {
        qCWarning(ausleihe::protokoll) << "Die Tabellen der Statistik bleiben, wie sie waren:" << e;
    }
}

void frmStatistikAusleihe::przAusleiheListe()
{
    // A zero tab stop falls back to the default, so a list filled before Form_Load sets m_tabStops
    // still gets a sensible width.
    listeFüllen(lfAusleihe, m_tabStops[0] ? m_tabStops[0] : 165, QStringLiteral("AusleiheZahlen"),
                QStringLiteral("Titel"));
}

void frmStatistikAusleihe::przAusleiheListeWer()
{
    listeFüllen(lfWer, m_tabStops[1] ? m_tabStops[1] : 70, QStringLiteral("AusleiheWer"), QStringLiteral("Wer"));
}

void frmStatistikAusleihe::przAusleiheListeMappe()
{
    listeFüllen(lfAusleiheMappe, m_tabStops[2] ? m_tabStops[2] : 80, QStringLiteral("AusleiheMappe"),
                QStringLiteral("Mappe"));
}

// Turns the checked sort button into an ORDER BY. "Wert" sorts by the list's own name column, for
// example Wer in AusleiheWer, and "Anzahl" sorts by count, descending. Only these known words
// reach the SQL, and only when the table has that column; otherwise rows come in table order. Each
// row shows its first two cells.
void frmStatistikAusleihe::listeFüllen(vb::ListBox* liste, int tabStop, const QString& tabelle, const QString& wert)
{
    liste->setTabStops({tabStop});
    db::Database* datenbank = verbindung();
    liste->clear();
    if (optWert->isChecked())
        m_sortierung = wert;
    else if (optAnzahl->isChecked())
        m_sortierung = QStringLiteral("Anzahl DESC");
    vb::ListRows zeilen;
    try {
        if (!datenbank)
            throw db::DbError(db::ErrNoDatabase, QStringLiteral("Keine Datenbank geöffnet."));
        // Only the window's own terms are joined, and only on a table that has the column.
        QString ordnung;
        const QStringList spalten = datenbank->columnNames(tabelle);
        const bool nachAnzahl = m_sortierung == QLatin1String("Anzahl DESC");
        const QString spalte = nachAnzahl ? QStringLiteral("Anzahl") : m_sortierung;
        const bool eigenerBegriff = nachAnzahl || m_sortierung == QLatin1String("Titel")
                                    || m_sortierung == QLatin1String("Wer") || m_sortierung == QLatin1String("Mappe");
        if (eigenerBegriff && spalten.contains(spalte, Qt::CaseInsensitive))
            ordnung = nachAnzahl ? QStringLiteral(" order by Anzahl DESC")
                                 : QStringLiteral(" order by ") + spalte + db::kollation();
        db::RowReader zeile(*datenbank, QStringLiteral("Select * from ") + tabelle + ordnung);
        while (zeile.next())
            zeilen.append({zellenText(zeile, 0), zellenText(zeile, 1)});
    } catch (const db::DbError& e) {
        qCWarning(ausleihe::protokoll).noquote() << "Die Liste aus" << tabelle << "endet nach" << zeilen.size()
                                                 << "Zeilen; die Tabellen werden neu gebaut:" << e;
        liste->addItems(std::move(zeilen));
        przAusleiheTabellen();
        return;
    }
    liste->addItems(std::move(zeilen));
}

// Without a connection the count is 0. The 64-bit result is narrowed to long.
long frmStatistikAusleihe::dscount(const QString& sql)
{
    db::Database* datenbank = verbindung();
    if (!datenbank)
        return 0;
    return long(db::zählenOderNull(ausleihe::protokoll, *datenbank, sql));
}

long frmStatistikAusleihe::dscount1(const QString& sql)
{
    return dscount(sql);
}

// Shows the number of titles lent right now, summed over all folders of AusleiheMappe.
void frmStatistikAusleihe::przAusleiheSumme()
{
    lbAusleiheMappe->setText(QString::number(dscount(QStringLiteral("SELECT SUM(Anzahl) AS Zähler FROM AusleiheMappe;"))));
}

// Shows the total number of lendings in the log, summed from AusleiheZahlen.
void frmStatistikAusleihe::przAusleiheSummeZahlen()
{
    lbAusleiheZahlen->setText(
        QString::number(dscount1(QStringLiteral("SELECT SUM(Anzahl) AS Zähler FROM AusleiheZahlen;"))));
}

// The workbook replaces an earlier one; only a workbook that was written is
// confirmed, a failure names the file and the reason and leaves the old one.
void frmStatistikAusleihe::przAusleiheExcel()
{
    // Every failure message names the workbook file and the reason.
    auto gescheitert = [this](const QString& grund) {
        m_services.messages->msgBox(QStringLiteral("Die Excel Datei '") + Mappe
                                        + QStringLiteral("' konnte nicht geschrieben werden.\n\n") + grund,
                                    sys::mb::Critical, reports::ExcelAusgabeTitel);
    };
    db::Database* datenbank = verbindung();
    try {
        if (!datenbank)
            throw db::DbError(db::ErrNoDatabase, QStringLiteral("Keine Datenbank geöffnet."));
        // If building the export table fails, it rolls back whole and nothing is written.
        alleAusführen(*datenbank, Ausgabetabelle);
    } catch (const db::DbError& e) {
        gescheitert(e.message());
        return;
    }
    reports::ExcelAusgabe ausgabe(*m_services.messages, m_services.programFolder, *datenbank);
    // The workbook is written from StatistikAusleihe in rowid order, which keeps the three blocks
    // in insertion order. A failure keeps the earlier file and shows ausgabe.fehler().
    if (!ausgabe.schreiben(Mappe, QStringLiteral(" from StatistikAusleihe ORDER BY rowid"), {}, true)) {
        gescheitert(ausgabe.fehler());
        return;
    }
    m_services.messages->msgBox(reports::ExcelAusgabe::bestaetigung(Mappe), sys::mb::Information,
                                reports::ExcelAusgabeTitel);
}

void frmStatistikAusleihe::cmdStatistikExcell_Click()
{
    przAusleiheExcel();
}

void frmStatistikAusleihe::cmdDatenlöschen_Click()
{
    // Deleting needs two separate Yes answers; any other answer returns without touching the data.
    if (m_services.messages->msgBox(QStringLiteral("Wollen Sie die Daten löschen?"), sys::mb::YesNo,
                                    QStringLiteral("Daten löschen"))
        != sys::mb::Yes)
        return;
    if (m_services.messages->msgBox(QStringLiteral("Wollen Sie die Daten wirklich löschen?"), sys::mb::YesNo,
                                    QStringLiteral("Daten wirklich löschen?"))
        != sys::mb::Yes)
        return;
    try {
        db::Database* datenbank = verbindung();
        if (!datenbank)
            throw db::DbError(db::ErrNoDatabase, QStringLiteral("Keine Datenbank geöffnet."));
        // Under db::Database's authorizer, DELETE FROM Ausleihe removes rows one by one, so the
        // write counters see every removed row.
        alleAusführen(*datenbank, Löschen);
    } catch (const db::DbError&) {
        m_services.messages->msgBox(
            QStringLiteral("Die Daten konnten nicht gelöscht werden. Es wurde nichts gelöscht."), sys::mb::Critical,
            QStringLiteral("Daten löschen"));
        return;
    }
    m_services.messages->msgBox(QStringLiteral("Daten wurden gelöscht"), sys::mb::OkOnly,
                                QStringLiteral("Daten gelöscht"));
    // The window closes after deleting, because its lists still show the old data.
    close();
}

void frmStatistikAusleihe::cmdOK_Click()
{
    close();
}
