#pragma once
// Which rows a list of the main window shows, as a plain value: what is
// selected, by which word or value, in which order, and from these the
// statement with its bound values. A word from the user, a value of a combo
// box or a setting is always bound; only fixed column names and sort terms are
// joined in. Knows no window: a selection is made and checked without one.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace katalog {

struct Auswahl {
    enum class Art {
        Keine,        // nothing listed yet
        Alle,         // every title ("Alle anzeigen")
        Spalte,       // a column filter: the titles whose column `spalte` holds `wort`
        Datum,        // the date view: newest first
        Ausgeliehen,  // the lent view: by borrower
        Ansicht,      // a special view of the menu "Suchen", tagged `spalte`; `wort` is a language view's code
        SucheTitel,   // the titles and sub-entry names that hold the word
        SucheInfo,    // the info texts that hold the word
        SucheScan,    // the titles that hold a scanned disc's title, literally
        Unterordner,  // the sub-entries of the title `wort`
        Historie,     // the lending rows of the title `wort`
        Überfällig,   // the open lendings given out before the day `wort` ("yyyy-MM-dd")
    };

    Art art = Art::Keine;
    QString spalte;      // the filtered column, or the special view's tag
    QString wort;        // the word or value the rows are selected by
    QString sortierung;  // the sort column(s) as chosen, where the kind follows them; "" where it has its own order
    QString sql;         // "" for Keine
    QVariantList werte;  // bound into `sql`, in order

    bool operator==(const Auswahl&) const = default;

    // A selection by a word the user gave (a filter's value or a searched word).
    bool nachWort() const;

    // `sortFeld` is the sort order as the user chose it ("Format", "Datum DESC",
    // "" = none); `filmeSpalten` and `unterordnerSpalten` are the columns the
    // catalogue's table has: a sort column it lacks is left out.
    static Auswahl alle(const QString& sortFeld, const QStringList& filmeSpalten);
    // Format, Qualität and Cat are compared as equal without regard to case;
    // Mappe and Wer as a pattern, whose wildcards act as such. The borrower
    // filter is always in borrower order.
    static Auswahl spaltenfilter(const QString& spalte, const QString& wert, const QString& sortFeld,
                                 const QStringList& filmeSpalten);
    static Auswahl datum();
    static Auswahl ausgeliehen();
    // `sprache`: the language code that "DSDt", "DSEn" and "DSDtEn" select by
    // (a pattern); "DSnachDatum" is newest first whatever the sort order. A
    // tag that names no view gives Keine.
    static Auswahl ansicht(const QString& tag, const QString& sprache, const QString& sortFeld,
                           const QStringList& filmeSpalten);
    // The searched words keep the meaning of their wildcards.
    static Auswahl sucheTitel(const QString& wort);
    static Auswahl sucheInfo(const QString& wort);
    static Auswahl sucheScan(const QString& titel);
    static Auswahl unterordner(const QString& titel, const QString& sortFeld, const QStringList& unterordnerSpalten);
    static Auswahl historie(const QString& titel);
    static Auswahl überfällig(const QDate& stichtag);
};

// "order by" terms of a Filme list: the sort column(s) of `sortFeld` that
// Filme has (`filmeSpalten`), each in German order, then the title.
QString filmeOrdnung(const QString& sortFeld, const QStringList& filmeSpalten);

}  // namespace katalog
