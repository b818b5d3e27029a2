// The main window's list selection as a value: each kind gives its statement
// and its bound values, the statement runs on a catalogue and selects what the
// kind promises, and the sort order applies to every kind that follows it.
#include "catalogue/Auswahl.h"
#include "frame/Katalogschema.h"
#include "platform/db/Database.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using katalog::Auswahl;
using Art = katalog::Auswahl::Art;

namespace {

// These are the Filme columns a sort order may name. A term naming any other column is dropped, as
// the AColumnFilmeLacksIsLeftOut case expects.
const QStringList FilmeSpalten = {"Titel", "Anzahl", "Format", "Qualität", "Mappe", "Wer", "Info", "Dten",
                                  "Datum", "Cat", "AusDatum", "Cover", "Size", "Unterordner"};
const QStringList UnterordnerSpalten = {"Titel", "Titel2", "Anzahl", "Format", "Qualität", "Info",
                                        "Dten", "Cat", "Cover", "Size", "Mappe", "Wer"};

// A small catalogue of the current version, made once for all cases.
class Katalog : public testing::Test {
protected:
    // The catalogue is built once for the whole suite. Every test here only reads from it, so they
    // can share it in any order.
    static void SetUpTestSuite()
    {
        ordner = new testing_support::TempFolder;
        // The fixture takes the database over from the returned owner and deletes it itself in
        // TearDownTestSuite.
        datenbank = db::Database::create(ordner->file("filme.mdb")).release();
        frame::schema::anlegen(*datenbank, frame::schema::AktuelleVersion);
        // Values are bound, not spliced, so titles with quotes such as "Ocean's Eleven" go in
        // unchanged. Anzahl, AusDatum and Unterordner are left out and keep the schema's defaults.
        const QString filme = QStringLiteral(
            "INSERT INTO Filme (Titel, Format, Qualität, Mappe, Wer, Info, Dten, Datum, Cat, Cover, Size) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The expected rows of the cases depend on these four rows. Examples are "DVD" against
        // "dvd", the folder "Kino's", the category "öl", the missing date of "Film #1", and "-" as
        // the mark for an empty cell.
        const QVariantList zeilen[] = {
            {"Alien", "DVD", "1", "A", "-", "Ein Schiff im All", "en", "2020-01-05", "SciFi", "-", "700"},
            {"Ärger", "dvd", "2", "B", "Anna", "-", "dt", "2021-03-01", "Komödie", "a.jpg", "0"},
            {"Ocean's Eleven", "VCD", "1", "Kino's", "Bernd", "Ein Coup", "-", "2019-07-07", "-", "-", "0"},
            {"Film #1", "PC", "3", "A", "-", "-", "d't", QVariant(), "öl", "-", "12"},
        };
        for (const QVariantList& zeile : zeilen)
            datenbank->execute(filme, zeile);
        // One sub-entry equal to its parent's row in all six cells, one that leads to another parent.
        datenbank->execute(QStringLiteral("INSERT INTO Unterordner (Titel, Titel2, Cat, Format, Qualität, Mappe, Wer) "
                                          "VALUES ('Alien', 'Alien Bonus', 'scifi', 'DVD', '1', 'a', '-'), "
                                          "('Ocean''s Eleven', 'Making-of Alien', 'Doku', 'DVD', '2', 'C', '-'), "
                                          "('Alien', 'Alien Alt', 'SciFi', 'VHS', '4', 'Z', '-')"));
        // These lending dates are written as day.month.year. Only the first and third lendings are
        // still open, and only the first of those began before 10.02.2026.
        datenbank->execute(QStringLiteral("INSERT INTO Ausleihe (Titel, Wer, AusDT, EinDT) VALUES "
                                          "('Alien', 'Anna', '01.02.2026', NULL), "
                                          "('Ärger', 'Anna', '03.01.2026', '10.01.2026'), "
                                          "('Ärger', 'Bernd', '15.02.2026', NULL)"));
    }

    static void TearDownTestSuite()
    {
        // The database is deleted before the folder that holds its file.
        delete datenbank;
        delete ordner;
    }

    // One column of the rows the selection's statement gives, in their order.
    static QStringList spalte(const Auswahl& a, const QString& name)
    {
        // Runs the selection's statement with its bound values and reads the named column of each
        // row as text, keeping the order the statement gives.
        const db::Result r = datenbank->query(a.sql, a.werte);
        QStringList werte;
        for (int i = 0; i < r.size(); ++i)
            werte << r.value(i, name).toString();
        return werte;
    }

    // Raw static pointers shared by every test of the suite. They are set in SetUpTestSuite and
    // freed in TearDownTestSuite.
    static testing_support::TempFolder* ordner;
    static db::Database* datenbank;
};

testing_support::TempFolder* Katalog::ordner = nullptr;
db::Database* Katalog::datenbank = nullptr;

// One expected kind: the statement text, the bound values and the rows it selects from the shared
// catalogue. spalte names the column compared, and zeilen holds its values in order.
struct Artfall {
    const char* name;
    std::function<Auswahl()> machen;
    Art art;
    // In the table below this is true only for the column filters and the three searches. The
    // special views are false even where they bind a language code.
    bool nachWort;
    QString sql;
    QVariantList werte;
    const char* spalte;  // the column read back
    QStringList zeilen;
};

// gtest prints a failing parameter through PrintTo. Without it, the case would be dumped as raw
// bytes instead of by its name.
void PrintTo(const Artfall& f, std::ostream* os)
{
    *os << f.name;
}

class Auswahlart : public Katalog, public testing::WithParamInterface<Artfall> {};

}  // namespace

TEST_P(Auswahlart, GivesItsStatementAndBoundValuesAndSelectsItsRows)
{
    const Artfall& fall = GetParam();
    // The selection is built here, when the test runs, by the case's lambda.
    const Auswahl a = fall.machen();
    EXPECT_EQ(a.art, fall.art);
    EXPECT_EQ(a.nachWort(), fall.nachWort);
    // The statement is compared as exact text. Any change in spacing, collation or the trailing
    // semicolon breaks the case, for example the sub-entry statement, which has none.
    EXPECT_EQ(a.sql, fall.sql);
    // The searches wrap the word in * on both sides: "alien" becomes *alien*, once for each half
    // of the union. The scan search also brackets the #, so "Film #" becomes *Film [#]*.
    EXPECT_EQ(a.werte, fall.werte);
    // For the title search, the sub-entry "Alien Bonus" matches its parent in all six cells once
    // case is ignored ("scifi" against "SciFi", "a" against "A"), so the union keeps one row.
    // Sorted by Titel and then Format, that leaves DVD and VHS for Alien, then DVD for Ocean's
    // Eleven.
    EXPECT_EQ(spalte(a, QString::fromUtf8(fall.spalte)), fall.zeilen);
}

// These are traced against the catalogue. "DVD" finds both "DVD" and "dvd", so equality ignores
// case. The pattern "?" matches the one-letter folders A and B but not Kino's. "Film #" as a title
// search finds nothing although "Film #1" exists, so # acts as a pattern sign there. The scan
// search brackets it and finds the row. The date view puts the row without a date last. For the
// overdue lendings, only Alien is still out and was lent before the day given.
INSTANTIATE_TEST_SUITE_P(
    Arten, Auswahlart,
    testing::Values(
        Artfall{"Alle", [] { return Auswahl::alle("", FilmeSpalten); }, Art::Alle, false,
                "Select * from Filme order by Titel COLLATE DEUTSCH;", {}, "Titel",
                {"Alien", "Ärger", "Film #1", "Ocean's Eleven"}},
        Artfall{"FormatEqualWithoutRegardToCase",
                [] { return Auswahl::spaltenfilter("Format", "DVD", "", FilmeSpalten); },
                Art::Spalte, true,
                "Select * from Filme where Format = ? COLLATE DEUTSCH order by Titel COLLATE DEUTSCH;", {"DVD"},
                "Titel", {"Alien", "Ärger"}},
        Artfall{"QualityAsItsText", [] { return Auswahl::spaltenfilter("Qualität", "1", "", FilmeSpalten); },
                Art::Spalte, true,
                "Select * from Filme where Qualität = ? COLLATE DEUTSCH order by Titel COLLATE DEUTSCH;", {"1"},
                "Titel", {"Alien", "Ocean's Eleven"}},
        Artfall{"CategoryEqualInGerman", [] { return Auswahl::spaltenfilter("Cat", "ÖL", "", FilmeSpalten); },
                Art::Spalte, true,
                "Select * from Filme where Cat = ? COLLATE DEUTSCH order by Titel COLLATE DEUTSCH;", {"ÖL"}, "Titel",
                {"Film #1"}},
        Artfall{"FolderWithAQuoteIsBound", [] { return Auswahl::spaltenfilter("Mappe", "Kino's", "", FilmeSpalten); },
                Art::Spalte, true, "Select * from Filme where Mappe like ? order by Titel COLLATE DEUTSCH;",
                {"Kino's"}, "Titel", {"Ocean's Eleven"}},
        Artfall{"FolderIsAPattern", [] { return Auswahl::spaltenfilter("Mappe", "?", "", FilmeSpalten); },
                Art::Spalte, true, "Select * from Filme where Mappe like ? order by Titel COLLATE DEUTSCH;", {"?"},
                "Titel", {"Alien", "Ärger", "Film #1"}},
        Artfall{"BorrowerInBorrowerOrder", [] { return Auswahl::spaltenfilter("Wer", "*", "Format", FilmeSpalten); },
                Art::Spalte, true,
                "Select * from Filme where Wer like ? order by Wer COLLATE DEUTSCH, Titel COLLATE DEUTSCH;", {"*"},
                "Wer", {"-", "-", "Anna", "Bernd"}},
        Artfall{"DateViewNewestFirst", [] { return Auswahl::datum(); }, Art::Datum, false,
                "Select * from Filme order by Datum COLLATE DEUTSCH DESC;", {}, "Titel",
                {"Ärger", "Alien", "Ocean's Eleven", "Film #1"}},
        Artfall{"LentViewByBorrower", [] { return Auswahl::ausgeliehen(); }, Art::Ausgeliehen, false,
                "Select * from Filme where Wer not like '-' order by Wer COLLATE DEUTSCH, Titel COLLATE DEUTSCH;", {},
                "Titel", {"Ärger", "Ocean's Eleven"}},
        Artfall{"ViewWithoutInfo", [] { return Auswahl::ansicht("DSOhneInfo", "", "", FilmeSpalten); }, Art::Ansicht,
                false, "Select * from Filme where Info = '-' order by Titel COLLATE DEUTSCH;", {}, "Titel",
                {"Ärger", "Film #1"}},
        Artfall{"ViewWithoutCover", [] { return Auswahl::ansicht("DSOhneCover", "", "", FilmeSpalten); },
                Art::Ansicht, false, "Select * from Filme where Cover = '-' order by Titel COLLATE DEUTSCH;", {},
                "Titel", {"Alien", "Film #1", "Ocean's Eleven"}},
        Artfall{"ViewLentInTitleOrder", [] { return Auswahl::ansicht("DSAusgeliehen", "", "", FilmeSpalten); },
                Art::Ansicht, false, "Select * from Filme where Wer not like '-' order by Titel COLLATE DEUTSCH;", {},
                "Titel", {"Ärger", "Ocean's Eleven"}},
        Artfall{"ViewByDate", [] { return Auswahl::ansicht("DSnachDatum", "", "", FilmeSpalten); }, Art::Ansicht,
                false, "Select * from Filme order by Datum COLLATE DEUTSCH DESC;", {}, "Titel",
                {"Ärger", "Alien", "Ocean's Eleven", "Film #1"}},
        Artfall{"ViewGermanBindsItsCode", [] { return Auswahl::ansicht("DSDt", "DT", "", FilmeSpalten); },
                Art::Ansicht, false, "Select * from Filme where Dten like ? order by Titel COLLATE DEUTSCH;", {"DT"},
                "Titel", {"Ärger"}},
        Artfall{"ViewEnglishCodeIsAPattern", [] { return Auswahl::ansicht("DSEn", "e?", "", FilmeSpalten); },
                Art::Ansicht, false, "Select * from Filme where Dten like ? order by Titel COLLATE DEUTSCH;", {"e?"},
                "Titel", {"Alien"}},
        Artfall{"ViewBothLanguagesCodeWithAQuote", [] { return Auswahl::ansicht("DSDtEn", "d't", "", FilmeSpalten); },
                Art::Ansicht, false, "Select * from Filme where Dten like ? order by Titel COLLATE DEUTSCH;", {"d't"},
                "Titel", {"Film #1"}},
        Artfall{"ViewWithoutLanguage", [] { return Auswahl::ansicht("DSOhneSprache", "dt", "", FilmeSpalten); },
                Art::Ansicht, false, "Select * from Filme where Dten like '-' order by Titel COLLATE DEUTSCH;", {},
                "Titel", {"Ocean's Eleven"}},
        Artfall{"ViewWithoutSize", [] { return Auswahl::ansicht("DSOhneSize", "", "", FilmeSpalten); }, Art::Ansicht,
                false, "Select * from Filme where Size like '0' order by Titel COLLATE DEUTSCH;", {}, "Titel",
                {"Ärger", "Ocean's Eleven"}},
        Artfall{"ViewWithoutCategory", [] { return Auswahl::ansicht("DSOhneCat", "", "", FilmeSpalten); },
                Art::Ansicht, false, "Select * from Filme where Cat like '-' order by Titel COLLATE DEUTSCH;", {},
                "Titel", {"Ocean's Eleven"}},
        Artfall{"TitleSearchThroughSubEntryNamesOncePerDistinctRow", [] { return Auswahl::sucheTitel("alien"); },
                Art::SucheTitel, true,
                "Select Titel COLLATE DEUTSCH AS Titel, Cat COLLATE DEUTSCH AS Cat, Format COLLATE DEUTSCH AS Format, "
                "Qualität COLLATE DEUTSCH AS Qualität, Mappe COLLATE DEUTSCH AS Mappe, Wer COLLATE DEUTSCH AS Wer "
                "from Filme where Titel like ? union Select Titel COLLATE DEUTSCH AS Titel, Cat COLLATE DEUTSCH AS "
                "Cat, Format COLLATE DEUTSCH AS Format, Qualität COLLATE DEUTSCH AS Qualität, Mappe COLLATE DEUTSCH "
                "AS Mappe, Wer COLLATE DEUTSCH AS Wer from Unterordner where Titel2 like ? order by Titel COLLATE "
                "DEUTSCH, Cat COLLATE DEUTSCH, Format COLLATE DEUTSCH, Qualität COLLATE DEUTSCH, Mappe COLLATE "
                "DEUTSCH, Wer COLLATE DEUTSCH;",
                {"*alien*", "*alien*"}, "Format", {"DVD", "VHS", "DVD"}},
        Artfall{"TitleSearchWordKeepsItsWildcards", [] { return Auswahl::sucheTitel("Film #"); }, Art::SucheTitel,
                true, Auswahl::sucheTitel("").sql, {"*Film #*", "*Film #*"}, "Titel", {}},
        Artfall{"InfoSearch", [] { return Auswahl::sucheInfo("coup"); }, Art::SucheInfo, true,
                "Select * from Filme where Info like ? order by Titel COLLATE DEUTSCH;", {"*coup*"}, "Titel",
                {"Ocean's Eleven"}},
        Artfall{"ScanSearchIsLiteral", [] { return Auswahl::sucheScan("Film #"); }, Art::SucheScan, true,
                "Select * from Filme where Titel like ? order by Titel COLLATE DEUTSCH;", {"*Film [#]*"}, "Titel",
                {"Film #1"}},
        Artfall{"SubEntriesOfATitleInNameOrder", [] { return Auswahl::unterordner("ALIEN", "", UnterordnerSpalten); },
                Art::Unterordner, false,
                "Select * from Unterordner where Titel = ? COLLATE DEUTSCH order by Titel2 COLLATE DEUTSCH", {"ALIEN"},
                "Titel2", {"Alien Alt", "Alien Bonus"}},
        Artfall{"LendingHistoryOfATitle", [] { return Auswahl::historie("ärger"); }, Art::Historie, false,
                "Select * from Ausleihe where Titel = ? COLLATE DEUTSCH;", {"ärger"}, "Wer", {"Anna", "Bernd"}},
        Artfall{"OverdueLendingsBeforeADay", [] { return Auswahl::überfällig(QDate(2026, 2, 10)); }, Art::Überfällig,
                false,
                "Select * from Ausleihe where EinDT IS Null And dedate(AusDT) < ? order by Wer COLLATE DEUTSCH, "
                "Titel COLLATE DEUTSCH;",
                {"2026-02-10"}, "Titel", {"Alien"}}),
    [](const auto& fallInfo) { return std::string(fallInfo.param.name); });

TEST(Auswahl, ATagThatNamesNoViewSelectsNothing)
{
    // An unknown tag yields an empty selection, whatever word and order it is given.
    EXPECT_EQ(Auswahl::ansicht("DSOhneAlles", "dt", "Format", FilmeSpalten), Auswahl());
    // Keine is the kind of a default-constructed selection, which has no statement text.
    EXPECT_EQ(Auswahl().art, Art::Keine);
    EXPECT_TRUE(Auswahl().sql.isEmpty());
}

TEST(Auswahl, KeepsWhatItSelectsByAndTheOrderItFollows)
{
    // The selection keeps what it was built from next to its statement, presumably so it can be
    // rebuilt later.
    const Auswahl filter = Auswahl::spaltenfilter("Mappe", "Kino's", "Datum DESC", FilmeSpalten);
    EXPECT_EQ(filter.spalte, "Mappe");
    EXPECT_EQ(filter.wort, "Kino's");
    EXPECT_EQ(filter.sortierung, "Datum DESC");
    const Auswahl ansicht = Auswahl::ansicht("DSDt", "dt", "Format", FilmeSpalten);
    EXPECT_EQ(ansicht.spalte, "DSDt");
    EXPECT_EQ(ansicht.wort, "dt");
    EXPECT_EQ(ansicht.sortierung, "Format");
    // Views other than the language views drop the code, so two selections of the same view
    // compare equal whatever code was passed.
    EXPECT_EQ(Auswahl::ansicht("DSOhneCat", "dt", "Format", FilmeSpalten).wort, "")
        << "only the language views select by the code";
    // The newest-first view and the borrower filter have their own order and keep no sort field.
    EXPECT_EQ(Auswahl::ansicht("DSnachDatum", "", "Format", FilmeSpalten).sortierung, "")
        << "newest first whatever the sort order";
    EXPECT_EQ(Auswahl::spaltenfilter("Wer", "Anna", "Format", FilmeSpalten).sortierung, "");
    // For the overdue lendings, the day is kept as an ISO date, the same text that is bound into
    // the statement.
    EXPECT_EQ(Auswahl::überfällig(QDate(2026, 2, 10)).wort, "2026-02-10");
}

// ---------------------------------------------------------------- the order

namespace {

// One sort field as the user might type it, the terms it should become for each table, and the
// titles the whole list shows in that order.
struct Ordnungsfall {
    const char* name;
    QString sortFeld;
    QString filmeTerme;        // what a Filme list that follows the order puts after "order by"
    QString unterordnerTerme;  // the same for the sub-entry list
    QStringList alleTitel;     // the whole list in that order
};

void PrintTo(const Ordnungsfall& f, std::ostream* os)
{
    *os << f.name;
}

// The same shared catalogue is used, now parameterised by sort field.
class Sortierung : public Katalog, public testing::WithParamInterface<Ordnungsfall> {};

// Every kind, built with the sort order given.
std::vector<Auswahl> jedeArt(const QString& sortFeld)
{
    // That is 14 kinds plus 10 special views, 24 selections in all. The views are all given the
    // code "dt", so the language views bind a value too.
    std::vector<Auswahl> arten = {
        Auswahl::alle(sortFeld, FilmeSpalten),
        Auswahl::spaltenfilter("Format", "DVD", sortFeld, FilmeSpalten),
        Auswahl::spaltenfilter("Qualität", "1", sortFeld, FilmeSpalten),
        Auswahl::spaltenfilter("Mappe", "A", sortFeld, FilmeSpalten),
        Auswahl::spaltenfilter("Cat", "SciFi", sortFeld, FilmeSpalten),
        Auswahl::spaltenfilter("Wer", "Anna", sortFeld, FilmeSpalten),
        Auswahl::datum(),
        Auswahl::ausgeliehen(),
        Auswahl::sucheTitel("a"),
        Auswahl::sucheInfo("a"),
        Auswahl::sucheScan("a"),
        Auswahl::unterordner("Alien", sortFeld, UnterordnerSpalten),
        Auswahl::historie("Alien"),
        Auswahl::überfällig(QDate(2026, 2, 10)),
    };
    // These are the ten view tags the shown tests use.
    for (const char* tag : {"DSOhneInfo", "DSOhneCover", "DSAusgeliehen", "DSnachDatum", "DSDtEn", "DSEn", "DSDt",
                            "DSOhneSprache", "DSOhneSize", "DSOhneCat"})
        arten.push_back(Auswahl::ansicht(tag, "dt", sortFeld, FilmeSpalten));
    return arten;
}

}  // namespace

TEST_P(Sortierung, AppliesToEveryKindThatFollowsItAndLeavesTheOthersAsTheyAre)
{
    const Ordnungsfall& fall = GetParam();
    // filmeOrdnung maps the user's sort field to the terms placed after "order by" for Filme.
    EXPECT_EQ(katalog::filmeOrdnung(fall.sortFeld, FilmeSpalten), fall.filmeTerme);
    const std::vector<Auswahl> mit = jedeArt(fall.sortFeld);
    // The same kinds built without an order serve as the baseline. A kind that ignores the order
    // must produce exactly the same statement as this.
    const std::vector<Auswahl> ohne = jedeArt({});
    ASSERT_EQ(mit.size(), ohne.size());
    for (size_t i = 0; i < mit.size(); ++i) {
        const Auswahl& a = mit[i];
        const std::string art = a.sql.toStdString();
        // The kinds that follow the order: the whole list, the filters but the
        // borrower's, the special views but the newest first, and the sub-entries.
        const bool folgt = a.art == Art::Alle || a.art == Art::Unterordner
                           || (a.art == Art::Spalte && a.spalte != "Wer")
                           || (a.art == Art::Ansicht && a.spalte != "DSnachDatum");
        // A kind follows the order if it is the whole list, the sub-entries, a column filter other
        // than the borrower's, or a view other than newest first. Such a kind keeps the field as
        // given. All others keep an empty one.
        EXPECT_EQ(a.sortierung, folgt ? fall.sortFeld : QString()) << art;
        if (a.art == Art::Unterordner) {
            // The sub-entry statement has no trailing semicolon, so its ending is checked without
            // one.
            EXPECT_TRUE(a.sql.endsWith(" order by " + fall.unterordnerTerme)) << art;
        } else if (!a.sortierung.isEmpty()) {
            EXPECT_TRUE(a.sql.endsWith(" order by " + fall.filmeTerme + ";")) << art;
        } else {
            EXPECT_EQ(a.sql, ohne[i].sql) << "a kind with its own order ignores the sort order: " << art;
        }
        // Whatever the user chose, the statement runs.
        EXPECT_NO_THROW(datenbank->query(a.sql, a.werte)) << art;
    }
    // The order is also checked on real rows, not only as statement text.
    EXPECT_EQ(spalte(Auswahl::alle(fall.sortFeld, FilmeSpalten), "Titel"), fall.alleTitel);
}

// "format" becomes Format and "desc" becomes DESC. Titel is appended as the last tie-break. For
// "Mappe, Qualität DESC", folder A comes first with Film #1 (quality 3) before Alien (quality 1),
// then B with Ärger, then Kino's with Ocean's Eleven. "Titel2" is unknown to Filme and drops out.
// "Cat ASC" loses the whole field, not just the ASC.
INSTANTIATE_TEST_SUITE_P(
    Ordnungen, Sortierung,
    testing::Values(
        Ordnungsfall{"NoneIsTheTitle", "", "Titel COLLATE DEUTSCH", "Titel2 COLLATE DEUTSCH",
                     {"Alien", "Ärger", "Film #1", "Ocean's Eleven"}},
        Ordnungsfall{"AColumnBothTablesHave", "format", "Format COLLATE DEUTSCH, Titel COLLATE DEUTSCH",
                     "Format COLLATE DEUTSCH, Titel2 COLLATE DEUTSCH", {"Alien", "Ärger", "Film #1", "Ocean's Eleven"}},
        Ordnungsfall{"DescendingWhereOnlyFilmeHasIt", "Datum desc", "Datum COLLATE DEUTSCH DESC, Titel COLLATE DEUTSCH",
                     "Titel2 COLLATE DEUTSCH", {"Ärger", "Alien", "Ocean's Eleven", "Film #1"}},
        Ordnungsfall{"SeveralColumns", "Mappe, Qualität DESC",
                     "Mappe COLLATE DEUTSCH, Qualität COLLATE DEUTSCH DESC, Titel COLLATE DEUTSCH",
                     "Titel2 COLLATE DEUTSCH", {"Film #1", "Alien", "Ärger", "Ocean's Eleven"}},
        Ordnungsfall{"AColumnFilmeLacksIsLeftOut", "Titel2", "Titel COLLATE DEUTSCH", "Titel2 COLLATE DEUTSCH",
                     {"Alien", "Ärger", "Film #1", "Ocean's Eleven"}},
        Ordnungsfall{"NoStatementTextGetsIn", "Cat; DROP TABLE Filme", "Titel COLLATE DEUTSCH",
                     "Titel2 COLLATE DEUTSCH", {"Alien", "Ärger", "Film #1", "Ocean's Eleven"}},
        Ordnungsfall{"OnlyDescendingIsAWordOfItsOwn", "Cat ASC", "Titel COLLATE DEUTSCH", "Titel2 COLLATE DEUTSCH",
                     {"Alien", "Ärger", "Film #1", "Ocean's Eleven"}}),
    [](const auto& fallInfo) { return std::string(fallInfo.param.name); });
