#include "catalogue/Auswahl.h"

#include "lending/Ausleihbuch.h"
#include "platform/db/SqlFunctions.h"
#include "platform/vb/VbLike.h"

#include <algorithm>

namespace katalog {

namespace {

Auswahl auswahl(Auswahl::Art art, const QString& wort, const QString& sortierung, const QString& sql,
                const QVariantList& werte = {})
{
    Auswahl a;
    a.art = art;
    a.wort = wort;
    a.sortierung = sortierung;
    a.sql = sql;
    a.werte = werte;
    return a;
}

// A search word keeps the meaning of its wildcards; an unclosed "[" makes the
// statement fail, and the list stays empty.
QString enthält(const QString& wort)
{
    return QStringLiteral("*") + wort + QStringLiteral("*");
}

struct Ansicht {
    const char* tag;
    const char* bedingung;  // "" = every title
    bool sprache;           // the condition binds the language code
    bool nachDatum;         // newest first, whatever the sort order
};

// The "without" views select the empty markers of the catalogue ("-", and "0" for the size).
constexpr Ansicht Ansichten[] = {
    {"DSOhneInfo", "Info = '-'", false, false},
    {"DSOhneCover", "Cover = '-'", false, false},
    // In the chosen sort order, unlike the lent view (by borrower).
    {"DSAusgeliehen", "Wer not like '-'", false, false},
    {"DSnachDatum", "", false, true},
    // The language codes of "Cd.ini" are patterns: a wildcard in a setting acts
    // as one, a quote is an ordinary character, and "" finds only an empty code.
    {"DSDtEn", "Dten like ?", true, false},
    {"DSEn", "Dten like ?", true, false},
    {"DSDt", "Dten like ?", true, false},
    {"DSOhneSprache", "Dten like '-'", false, false},
    {"DSOhneSize", "Size like '0'", false, false},
    {"DSOhneCat", "Cat like '-'", false, false},
};

}  // namespace

bool Auswahl::nachWort() const
{
    return art == Art::Spalte || art == Art::SucheTitel || art == Art::SucheInfo || art == Art::SucheScan;
}

QString filmeOrdnung(const QString& sortFeld, const QStringList& filmeSpalten)
{
    const QString kollation = db::kollation();
    QStringList terme;
    for (const QString& teil : sortFeld.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList wörter = teil.simplified().split(QLatin1Char(' '));
        const QString& spalte = wörter.value(0);
        const bool absteigend =
            wörter.size() == 2 && wörter[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        const bool aufsteigend = wörter.size() == 1;
        const auto gefunden = std::find_if(filmeSpalten.begin(), filmeSpalten.end(), [&](const QString& s) {
            return s.compare(spalte, Qt::CaseInsensitive) == 0;
        });
        // Only a column that Filme has: anything else would fail the whole statement.
        if ((absteigend || aufsteigend) && gefunden != filmeSpalten.end())
            terme << *gefunden + kollation + (absteigend ? QStringLiteral(" DESC") : QString());
    }
    terme << QStringLiteral("Titel") + kollation;
    return terme.join(QStringLiteral(", "));
}

Auswahl Auswahl::alle(const QString& sortFeld, const QStringList& filmeSpalten)
{
    return auswahl(Art::Alle, {}, sortFeld,
                   QStringLiteral("Select * from Filme order by %1;").arg(filmeOrdnung(sortFeld, filmeSpalten)));
}

Auswahl Auswahl::spaltenfilter(const QString& spalte, const QString& wert, const QString& sortFeld,
                               const QStringList& filmeSpalten)
{
    const QString k = db::kollation();
    const bool wer = spalte == QLatin1String("Wer");
    const bool muster = wer || spalte == QLatin1String("Mappe");
    const QString bedingung = muster ? spalte + QStringLiteral(" like ?") : spalte + QStringLiteral(" = ?") + k;
    const QString ordnung = wer ? QStringLiteral("Wer") + k + QStringLiteral(", Titel") + k
                                : filmeOrdnung(sortFeld, filmeSpalten);
    Auswahl a = auswahl(Art::Spalte, wert, wer ? QString() : sortFeld,
                        QStringLiteral("Select * from Filme where %1 order by %2;").arg(bedingung, ordnung), {wert});
    a.spalte = spalte;
    return a;
}

Auswahl Auswahl::datum()
{
    return auswahl(Art::Datum, {}, {},
                   QStringLiteral("Select * from Filme order by Datum%1 DESC;").arg(db::kollation()));
}

Auswahl Auswahl::ausgeliehen()
{
    return auswahl(Art::Ausgeliehen, {}, {},
                   QStringLiteral("Select * from Filme where Wer not like '-' order by Wer%1, Titel%1;")
                       .arg(db::kollation()));
}

Auswahl Auswahl::ansicht(const QString& tag, const QString& sprache, const QString& sortFeld,
                         const QStringList& filmeSpalten)
{
    const auto gefunden = std::find_if(std::begin(Ansichten), std::end(Ansichten),
                                       [&](const Ansicht& a) { return tag == QLatin1String(a.tag); });
    if (gefunden == std::end(Ansichten))
        return {};
    const QString bedingung = QString::fromUtf8(gefunden->bedingung);
    const QString wo = bedingung.isEmpty() ? QString() : QStringLiteral(" where ") + bedingung;
    const QString ordnung = gefunden->nachDatum ? QStringLiteral("Datum%1 DESC").arg(db::kollation())
                                                : filmeOrdnung(sortFeld, filmeSpalten);
    Auswahl a = auswahl(Art::Ansicht, gefunden->sprache ? sprache : QString(),
                        gefunden->nachDatum ? QString() : sortFeld,
                        QStringLiteral("Select * from Filme%1 order by %2;").arg(wo, ordnung),
                        gefunden->sprache ? QVariantList{sprache} : QVariantList{});
    a.spalte = tag;
    return a;
}

// The union drops rows equal in all six cells, compared as the lists compare
// (without regard to case, umlauts too); the whole union is in title order.
Auswahl Auswahl::sucheTitel(const QString& wort)
{
    const QString k = db::kollation();
    const QString spalten = QStringLiteral("Titel%1 AS Titel, Cat%1 AS Cat, Format%1 AS Format, "
                                           "Qualität%1 AS Qualität, Mappe%1 AS Mappe, Wer%1 AS Wer")
                                .arg(k);
    const QString muster = enthält(wort);
    return auswahl(Art::SucheTitel, wort, {},
                   QStringLiteral("Select %1 from Filme where Titel like ? union Select %1 from Unterordner where "
                                  "Titel2 like ? order by Titel%2, Cat%2, Format%2, Qualität%2, Mappe%2, Wer%2;")
                       .arg(spalten, k),
                   {muster, muster});
}

Auswahl Auswahl::sucheInfo(const QString& wort)
{
    return auswahl(Art::SucheInfo, wort, {},
                   QStringLiteral("Select * from Filme where Info like ? order by Titel%1;").arg(db::kollation()),
                   {enthält(wort)});
}

// "Disc#1" finds "Disc#1": the title is no pattern.
Auswahl Auswahl::sucheScan(const QString& titel)
{
    return auswahl(Art::SucheScan, titel, {},
                   QStringLiteral("Select * from Filme where Titel like ? order by Titel%1;").arg(db::kollation()),
                   {enthält(vb::literalPattern(titel))});
}

// The shared sort column only where the sub-entries have it ("Datum" would fail
// the list); without one they are in name order.
Auswahl Auswahl::unterordner(const QString& titel, const QString& sortFeld, const QStringList& unterordnerSpalten)
{
    const QString k = db::kollation();
    QString ordnung = QStringLiteral("Titel2") + k;
    for (const QString& s : unterordnerSpalten) {
        if (!sortFeld.isEmpty() && s.compare(sortFeld, Qt::CaseInsensitive) == 0
            && s.compare(QLatin1String("Titel2"), Qt::CaseInsensitive) != 0)
            ordnung = s + k + QStringLiteral(", ") + ordnung;
    }
    return auswahl(Art::Unterordner, titel, sortFeld,
                   QStringLiteral("Select * from Unterordner where Titel = ?") + k + QStringLiteral(" order by ")
                       + ordnung,
                   {titel});
}

Auswahl Auswahl::historie(const QString& titel)
{
    return auswahl(Art::Historie, titel, {}, ausleihe::historieSql(), {titel});
}

// The lending date is day.month.year text: compared as a date, not as text.
Auswahl Auswahl::überfällig(const QDate& stichtag)
{
    const QString tag = stichtag.toString(QStringLiteral("yyyy-MM-dd"));
    return auswahl(Art::Überfällig, tag, {},
                   QStringLiteral("Select * from Ausleihe where EinDT IS Null And dedate(AusDT) < ? order by "
                                  "Wer%1, Titel%1;")
                       .arg(db::kollation()),
                   {tag});
}

}  // namespace katalog
