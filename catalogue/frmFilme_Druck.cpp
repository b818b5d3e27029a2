// Printing the list: its rows as they are shown, or the records of the list
// query in the columns of the layout that "6tes Feld" and "Sortierung" choose;
// and the printer dialog.
#include "catalogue/frmFilme.h"

#include "catalogue/Protokoll.h"
#include "platform/db/RowReader.h"
#include "platform/system/Spaltenregel.h"
#include "platform/vb/VbRuntime.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The hourglass while a list prints; put back however the printing ends.
class Sanduhr {
public:
    Sanduhr() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QGuiApplication::restoreOverrideCursor(); }
    Sanduhr(const Sanduhr&) = delete;
    Sanduhr& operator=(const Sanduhr&) = delete;
};

struct Druckspalte {
    int spalte;
    const char* kopf;
    const char* feld;
    int breite;  // 0: whole
};

using Drucklayout = std::array<Druckspalte, 6>;

// The layouts in the order they are tried: "6tes Feld", "Sortierung", columns.
struct Layoutwahl {
    const char* sechstesFeld;
    const char* sortierung;
    Drucklayout spalten;
};

const Layoutwahl Layouts[] = {
    {"W", "KF", {{{1, "Titel", "Titel", 0}, {55, "Kategorie", "Cat", 18}, {71, "Format", "Format", 14},
                  {85, "Qualität", "Qualität", 4}, {96, "Mappe", "Mappe", 18}, {110, "Wer", "Wer", 15}}}},
    {"A", "KF", {{{1, "Titel", "Titel", 0}, {55, "Kategorie", "Cat", 18}, {75, "Format", "Format", 14},
                  {90, "Qualität", "Qualität", 4}, {100, "Mappe", "Mappe", 18}, {115, "Anzahl", "Anzahl", 15}}}},
    {"W", "FK", {{{1, "Titel", "Titel", 0}, {55, "Format", "Format", 14}, {70, "Kategorie", "Cat", 18},
                  {88, "Qualität", "Qualität", 4}, {98, "Mappe", "Mappe", 18}, {115, "Wer", "Wer", 15}}}},
    {"A", "FK", {{{1, "Titel", "Titel", 0}, {55, "Format", "Format", 14}, {70, "Kategorie", "Cat", 18},
                  {88, "Qualität", "Qualität", 4}, {98, "Mappe", "Mappe", 18}, {115, "Anzahl", "Anzahl", 10}}}},
};

// A value in its default text form, cut or padded to the width.
QString druckwert(const QVariant& wert, int breite)
{
    QString text;
    if (!wert.isNull())
        text = wert.typeId() == QMetaType::Double || wert.typeId() == QMetaType::LongLong
                       || wert.typeId() == QMetaType::Int
                   ? vb::cstr(wert.toDouble())
                   : wert.toString();
    // A stored line break must not break the printed line.
    text = vb::singleLine(text);
    return breite > 0 ? text.left(breite).leftJustified(breite, u' ') : text;
}

// The list's columns in the printer's font: the first at the list's first
// stop, each further one at the stop that the widest value before it reaches,
// so that every row's values stand in the same columns however long they are
// (the list's own rule puts a cell at the first stop past the one before it,
// which moves a row whose value ends just past a stop by a whole column).
QTextOption druckspalten(const QStringList& zeilen, const QTextOption& liste, const QFont& schrift)
{
    const QFontMetricsF masse(schrift);
    QList<double> stopps;
    for (const QTextOption::Tab& t : liste.tabs())
        stopps.append(t.position);
    std::vector<double> breiten;  // the widest value of each column after the first
    for (const QString& zeile : zeilen) {
        const QStringList zellen = zeile.split(u'\t');
        if (breiten.size() + 1 < size_t(zellen.size()))
            breiten.resize(size_t(zellen.size()) - 1);
        for (qsizetype i = 1; i < zellen.size(); ++i)
            breiten[size_t(i - 1)] = std::max(breiten[size_t(i - 1)], masse.horizontalAdvance(zellen[i]));
    }
    QList<QTextOption::Tab> spalten;
    double x = sys::naechsterTabstopp(0, stopps, liste.tabStopDistance());
    for (const double breite : breiten) {
        spalten.append(QTextOption::Tab(x, QTextOption::LeftTab));
        x = sys::naechsterTabstopp(x + breite, stopps, liste.tabStopDistance());
    }
    QTextOption layout = liste;
    layout.setTabs(spalten);
    return layout;
}

// With no printer set up the job never started: the user is told so and where
// to choose one, in the menu's captions as shown (without access-key marks).
void druckfehler(const sys::Services& services, const FilmeControls& c)
{
    QString text = QStringLiteral("unbekannter Fehler!");
    if (!services.printer->eingerichtet())
        text = QStringLiteral("Es ist kein Drucker eingerichtet.\nUnter \"%1\" im Menü \"%2\" können Sie einen Drucker "
                              "wählen oder in eine PDF-Datei drucken.")
                   .arg(c.mnuDruckSetup->iconText(), c.mnuDatei->menuAction()->iconText());
    services.messages->msgBox(text, sys::mb::Exclamation, QStringLiteral("Drucken"));
}

}  // namespace

void frmFilme::druckVerbinden()
{
    connect(c.cmdPrint, &QPushButton::clicked, this, &frmFilme::cmdPrint_Click);
    connect(c.mnuDrucken, &QAction::triggered, this, [this] { mnuDrucken_Click(); });
    connect(c.mnuDruckSetup, &QAction::triggered, this, [this] { mnuDruckSetup_Click(); });
}

// Each row as the list shows it, its values in columns at the list's stops,
// measured in the printer's font. A title wider than its column has the line
// to itself; the row's values follow on the next one, in their columns.
void frmFilme::cmdPrint_Click()
{
    sys::Printer& drucker = *m_services.printer;
    const QFont schrift = drucker.font();
    QStringList zeilen;
    zeilen.reserve(c.lfListe->count());
    for (int i = 0; i < c.lfListe->count(); ++i)
        zeilen.append(vb::singleLine(c.lfListe->shownText(i), true));
    const QTextOption layout = druckspalten(zeilen, c.lfListe->textOption(schrift), schrift);
    const double ersteSpalte = layout.tabs().isEmpty() ? 0 : layout.tabs().constFirst().position;
    const QFontMetricsF masse(schrift);
    for (const QString& zeile : std::as_const(zeilen)) {
        const qsizetype tab = zeile.indexOf(u'\t');
        bool gut = true;
        if (tab > 0 && masse.horizontalAdvance(zeile.left(tab)) > ersteSpalte)
            gut = drucker.print(1, zeile.left(tab)) && drucker.newLine() && drucker.print(1, zeile.mid(tab), layout);
        else
            gut = drucker.print(1, zeile, layout);
        if (!gut || !drucker.newLine()) {
            druckfehler(m_services, c);
            break;
        }
    }
    drucker.endDoc();
}

// A query without rows prints nothing; one that lacks a printed column (the
// lending history) prints it blank.
void frmFilme::mnuDrucken_Click()
{
    sys::Printer& drucker = *m_services.printer;
    const Layoutwahl* wahl = nullptr;
    for (const Layoutwahl& l : Layouts) {
        if (ini.sechstesFeld == QLatin1String(l.sechstesFeld) && ini.sortierung == QLatin1String(l.sortierung)) {
            wahl = &l;
            break;
        }
    }
    bool gescheitert = false;
    if (wahl && datenbank && !m_auswahl.sql.isEmpty()) {
        Sanduhr sanduhr;
        try {
            db::RowReader zeilen(*datenbank, m_auswahl.sql, m_auswahl.werte);
            std::array<int, 6> spalten{};
            for (size_t i = 0; i < spalten.size(); ++i) {
                const QString feld = QString::fromUtf8(wahl->spalten[i].feld);
                spalten[i] = -1;
                for (int s = 0; s < zeilen.columns().size(); ++s) {
                    if (zeilen.columns()[s].compare(feld, Qt::CaseInsensitive) == 0) {
                        spalten[i] = s;
                        break;
                    }
                }
            }
            bool erste = true;
            while (!gescheitert && zeilen.next()) {
                if (erste) {
                    for (const Druckspalte& s : wahl->spalten)
                        gescheitert = gescheitert || !drucker.print(s.spalte, QString::fromUtf8(s.kopf));
                    gescheitert = gescheitert || !drucker.newLine() || !drucker.newLine();
                    erste = false;
                }
                for (size_t i = 0; i < spalten.size() && !gescheitert; ++i) {
                    const Druckspalte& s = wahl->spalten[i];
                    const QVariant wert = spalten[i] < 0 ? QVariant() : zeilen.value(spalten[i]);
                    gescheitert = !drucker.print(s.spalte, druckwert(wert, s.breite));
                }
                gescheitert = gescheitert || !drucker.newLine();
            }
        } catch (const db::DbError& e) {
            // A list query that cannot be read prints nothing more.
            qCWarning(katalog::protokoll) << "Der Druck der Liste endet hier:" << e;
        }
    }
    drucker.endDoc();
    if (gescheitert)
        druckfehler(m_services, c);
}

// The choice of the dialog holds for later jobs; ending the empty document
// brings out no page.
void frmFilme::mnuDruckSetup_Click()
{
    sys::Printer& drucker = *m_services.printer;
    if (drucker.setup() == sys::Printer::Einrichtung::Fehler)
        m_services.messages->msgBox(QStringLiteral("Sorry - ein Fehler ist aufgetreten."), sys::mb::Exclamation,
                                    QStringLiteral("Drucksetup"));
    drucker.endDoc();
}
