// The full-text searches, their dialogs, the special views of the menu
// "Suchen" and their re-run by przlesen.
#include "catalogue/frmSucheInfo.h"
#include "catalogue/frmSucheTitel.h"
#include "tests/catalogue/Bearbeitung.h"
#include "tests/catalogue/Filmkatalog.h"
#include "tests/support/Kombis.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include "tests/Quellordner.h"

using namespace testing_support;

namespace {

// Types the text into the box key by key, as a user does.
void tippen(QLineEdit* box, const QString& text)
{
    // Each character goes out as a key press with key code 0 and the character as the event text.
    // The line edit inserts that text, so umlauts, brackets and quotes arrive as typed. No key
    // release follows, and an empty text sends nothing at all.
    for (const QChar zeichen : text) {
        QKeyEvent druck(QEvent::KeyPress, 0, Qt::NoModifier, QString(zeichen));
        QApplication::sendEvent(box, &druck);
    }
}

// Sends a single Return press with the carriage-return text to the given widget. On a dialog's
// search box the cases expect it to act like OK: the search runs, the word is stored and the
// dialog unloads.
void enter(QWidget* w)
{
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &druck);
}

// The closed dialogs go away as they do between two user actions.
void ereignisse()
{
    // Deferred deletions are sent explicitly because processEvents does not carry them out outside
    // a running event loop. The checks for a dialog that OK has unloaded therefore come only after
    // this call.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Padding for the fixed-width cells of a list row. "öl" plus b(16) and "Extras" plus b(12) both
// fill 18 characters. "audio" plus b(9) and "DVD" plus b(11) fill 14. Blank cells are b(18) or
// b(15).
QString b(int n)
{
    return QString(n, QLatin1Char(' '));
}

// The three rows titled Matrix that a title search over all entries lists, because sub-entries
// lead to their parent's title.
const QStringList matrixDreimal = {"Matrix", "Matrix", "Matrix"};

// Takes the first list by value, appends the second and returns the result. Expected lists are
// built this way inside the instance tables without changing the shared constant.
QStringList plus(QStringList a, const QStringList& b)
{
    a += b;
    return a;
}

}  // namespace

// ---------------------------------------------------------------- title search

struct Wortfall {
    // name becomes the generated case's name. wort is the word typed into the dialog. titel holds
    // the listed titles in list order, one per row, so repeated titles count.
    const char* name;
    QString wort;
    QStringList titel;
};

class TitelSuche : public ::testing::TestWithParam<Wortfall> {};

TEST_P(TitelSuche, ListsTitlesAndParentsOfMatchingSubEntriesThroughTheDialog)
{
    const auto& fall = GetParam();
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // Triggering returns while the title dialog stays open, so its search box can be typed into
    // afterwards.
    f.c.mnuVolltextsucheTitel->trigger();
    frmSucheTitel* dialog = f.sucheTitel();
    ASSERT_NE(dialog, nullptr);
    tippen(dialog->tfSuche, fall.wort);
    // Return in the search box does what OK does: the search runs and the dialog unloads.
    enter(dialog->tfSuche);
    EXPECT_EQ(k.titel(), fall.titel);
    // The count label counts rows, so a title repeated by its sub-entries counts each time; for
    // the word teil it reads 2.
    EXPECT_EQ(f.c.lbAnzahlSel->text(), QString::number(fall.titel.size()));
    // The word is kept in the hidden box that przlesen later re-runs. The title flag is set and
    // the info flag cleared, so only this search is marked.
    EXPECT_EQ(f.c.tfVolltextsucheTitel->text(), fall.wort);
    EXPECT_EQ(f.wortauswahl().wort, fall.wort);
    EXPECT_EQ(f.VolltextsucheTitelFlag, "1");
    EXPECT_EQ(f.VolltextsucheInfoFlag, "0");
    // The word reaches the query as two bound values wrapped in stars. Alien becomes *Alien*
    // twice; the empty word becomes ** twice, which matches every title.
    EXPECT_EQ(f.auswahl().werte, QVariantList({"*" + fall.wort + "*", "*" + fall.wort + "*"}));
    // The check is skipped for the empty word, which every string contains.
    if (!fall.wort.isEmpty()) {
        EXPECT_FALSE(f.auswahl().sql.contains(fall.wort)) << "the word is bound, never joined";
    }
    // Only after the deferred deletions does the unloaded dialog disappear.
    ereignisse();
    EXPECT_EQ(f.sucheTitel(), nullptr) << "OK unloads the dialog";
}

// After wrapping in stars the word matches Like-style. ? is one character, so Alien? needs one
// after Alien and leaves bare Alien out. # is one digit. A bracket holds a character list: [!#] is
// any character but #, while [[] and [#] are the character itself. An unclosed bracket matches
// nothing, and case and umlauts are ignored. Star and the empty word give all sixteen rows.
INSTANTIATE_TEST_SUITE_P(
    Worte, TitelSuche,
    ::testing::Values(
        Wortfall{"PartOfTitles", "Alien", {"Alien", "Alien 3", "Aliens"}},
        Wortfall{"WithoutRegardToCaseAndUmlauts", "ärGER", {"Ärger im Paradies"}},
        Wortfall{"SubEntryNamesLeadToTheirParentOncePerDistinctRow", "teil", {"Matrix", "Matrix"}},
        Wortfall{"TitleAndSubEntries", "matrix", plus(matrixDreimal, {"Matrix 2"})},
        Wortfall{"Apostrophe", "n's", {"Ocean's Eleven"}},
        Wortfall{"QuestionMarkIsOneCharacter", "Alien?", {"Alien 3", "Aliens"}},
        Wortfall{"HashIsADigit", "#", {"Alien 3", "Film #1", "Film 31", "Matrix", "Matrix", "Matrix 2"}},
        Wortfall{"BracketedHashIsItself", "[#]", {"Film #1"}},
        Wortfall{"BracketList", "Film [!#]", {"Film 31"}},
        Wortfall{"BracketedBracket", "[[]", {"[Rec]"}},
        Wortfall{"UnclosedBracketListsNothing", "[Rec", {}},
        Wortfall{"StarMatchesEveryTitle",
                 "*", plus(QStringList({"[Rec]", "Alien", "Alien 3", "Aliens", "Ärger im Paradies", "Der Pate",
                                         "Film #1", "Film 31", "Mask"}),
                           plus(matrixDreimal, {"Matrix 2", "Ocean's Eleven", "Öl", "Zorro"}))},
        Wortfall{"EmptyWordMatchesEveryTitle",
                 "", plus(QStringList({"[Rec]", "Alien", "Alien 3", "Aliens", "Ärger im Paradies", "Der Pate",
                                        "Film #1", "Film 31", "Mask"}),
                          plus(matrixDreimal, {"Matrix 2", "Ocean's Eleven", "Öl", "Zorro"}))},
        Wortfall{"NoMatch", "Zzz", {}}),
    [](const auto& fallInfo) { return std::string(fallInfo.param.name); });

TEST(TitelSucheZeilen, KeepTheSubEntrysOwnCellsAndDropOnlyRowsEqualInAllSix)
{
    // The ini text is the settings content, CRLF lines included; its sort and sixth-field settings
    // shape the cells of the rows checked below.
    Filmkatalog k("[Funktionen]\r\nSortierung=KF\r\n6tes Feld=W\r\n");
    // Equal to the parent's row but for case and umlauts: dropped. A different folder: kept.
    k.ausführen("INSERT INTO Unterordner (Titel, Titel2, Cat, Format, Qualität, Mappe, Wer) VALUES "
                "('Öl', 'Öl Extra', 'ÖL', 'audio', '1', 'd', '-'), ('Öl', 'Öl Bonus', 'öl', 'Audio', '1', 'E', '-'), "
                "('Öl', 'Öl Bonus 2', 'öl', 'Audio', '1', 'e', '-')");
    frmFilme& f = k.fenster();
    // Calls the search directly, without a dialog, with the lower-case word öl.
    f.przVolltextsucheTitel("öl");
    QStringList klein;
    for (const QString& z : k.zeilen())
        klein << z.toLower();
    // The rows for Öl and its three inserted sub-entries reduce to two, differing only in the
    // folder cell d or e. A row equal to another in all six cells apart from case and umlauts is
    // dropped, so E and e count once. Rows are lowered first because letter case is not what this
    // check compares.
    EXPECT_EQ(klein, QStringList({"öl\töl" + b(16) + "\taudio" + b(9) + "\t1   \td" + b(17) + "\t-" + b(14),
                                  "öl\töl" + b(16) + "\taudio" + b(9) + "\t1   \te" + b(17) + "\t-" + b(14)}));

    Filmkatalog a("[Funktionen]\r\nSortierung=KF\r\n6tes Feld=A\r\n");
    frmFilme& g = a.fenster();
    g.przVolltextsucheTitel("Teil");
    // Teil hits two sub-entries of Matrix. Their rows keep the sub-entries' own cells and differ
    // only in the folder cell, blank or A.
    EXPECT_EQ(a.zeilen(),
              QStringList({"Matrix\tExtras" + b(12) + "\tDVD" + b(11) + "\t1   \t" + b(18) + "\t" + b(15),
                           "Matrix\tExtras" + b(12) + "\tDVD" + b(11) + "\t1   \tA" + b(17) + "\t" + b(15)}))
        << "the sixth cell is blank when it should hold the number of discs";
}

TEST(TitelSucheKnopf, SearchesForTheValueOfTheLastFilter)
{
    Filmkatalog k;
    // A title that holds DVD while its format is VCD, so only a title search and not the format
    // filter can find it.
    k.ausführen("INSERT INTO Filme (Titel, Format, Info, Cover, Size, Dten, Cat, Wer) VALUES "
                "('Best of DVD', 'VCD', '-', '-', '0', '-', '-', '-')");
    frmFilme& f = k.fenster();
    // Choosing DVD in the format filter makes DVD the last filter value and lists seven titles.
    wählen(f.c.cmbFormat, "DVD");
    ASSERT_EQ(k.titel().size(), 7);
    // The button searches titles for that value, DVD, and only the inserted film has it in its
    // title.
    f.c.cmdVolltextsucheTitel->click();
    EXPECT_EQ(k.titel(), QStringList({"Best of DVD"}));
    EXPECT_EQ(f.c.tfcmbFormat->text(), "") << "the search empties the hidden filter boxes";
    EXPECT_EQ(f.c.tfVolltextsucheTitel->text(), "") << "the button stores no word";
}

TEST(TitelSucheKnopf, FromAnEmptyPanelSelectsAndShowsTheFirstResult)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    ASSERT_EQ(f.c.tfTitel->text(), "");
    // With the title field empty the word is empty and all sixteen rows are listed. The first row,
    // [Rec], is then selected and its record shown, folder [x included.
    f.c.cmdVolltextsucheTitel->click();
    ASSERT_EQ(k.titel().size(), 16);
    EXPECT_EQ(f.c.lfListe->currentRow(), 0);
    EXPECT_EQ(f.c.tfTitel->text(), "[Rec]");
    EXPECT_EQ(f.c.tfMappe->text(), "[x");
}

TEST(TitelSucheKnopf, SelectsTheRowOfTheTitleOnDisplay)
{
    Filmkatalog k;
    // A sub-entry that leads to a parent sorted before the title on display.
    k.ausführen("INSERT INTO Unterordner (Titel, Titel2, Anzahl, Format, Qualität, Info, Dten, Cat, Cover, Size) "
                "VALUES ('Ärger im Paradies', 'Der Pate Extras', 1, 'DVD', '1', '-', '-', '-', '-', '0')");
    frmFilme& f = k.fenster();
    // The Alien search leaves Alien as the selection's word. The whole list then puts Der Pate at
    // row 5, after [Rec], Alien, Alien 3, Aliens and Ärger im Paradies.
    f.przVolltextsucheTitel("Alien");
    f.przAlleListe();
    f.c.lfListe->setCurrentRow(5);
    ASSERT_EQ(f.c.tfTitel->text(), "Der Pate");
    ASSERT_EQ(f.wortauswahl().wort, "Alien");
    // Ärger im Paradies is found only through the inserted sub-entry and sorts first. So the row
    // of Der Pate, now 1, is selected and its record stays on display.
    f.c.cmdVolltextsucheTitel->click();
    EXPECT_EQ(k.titel(), QStringList({"Ärger im Paradies", "Der Pate"})) << "the word is the title on display";
    EXPECT_EQ(f.c.lfListe->currentRow(), 1);
    EXPECT_EQ(f.c.tfTitel->text(), "Der Pate");
}

// What ran before the button: the word typed into the title field is searched all the same.
struct Vorlauf {
    // name becomes the case name; machen runs on the window before the word is typed.
    const char* name;
    void (*machen)(frmFilme& f);
};

class TitelfeldSuche : public ::testing::TestWithParam<Vorlauf> {};

TEST_P(TitelfeldSuche, SearchesTheWordTypedIntoTheTitleField)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // Each lead-in must leave the title field empty, so the typed text is the whole word.
    GetParam().machen(f);
    ASSERT_EQ(f.c.tfTitel->text(), "");
    // tippenImFokus types into the focused title field. The lower-case word still finds the three
    // Alien titles, and the button, unlike OK, stores no word.
    tippenImFokus(f.c.tfTitel, "alien");
    f.c.cmdVolltextsucheTitel->click();
    EXPECT_EQ(k.titel(), QStringList({"Alien", "Alien 3", "Aliens"}));
    EXPECT_EQ(f.wortauswahl().wort, "alien");
    EXPECT_EQ(f.VolltextsucheTitelFlag, "1");
    EXPECT_EQ(f.c.tfVolltextsucheTitel->text(), "") << "the button stores no word";
    EXPECT_EQ(f.c.tfcmbQualität->text(), "") << "the search empties the hidden filter boxes";
}

INSTANTIATE_TEST_SUITE_P(
    Vorher, TitelfeldSuche,
    ::testing::Values(Vorlauf{"RightAfterStart", [](frmFilme&) {}},
                      Vorlauf{"AfterAQualityFilter", [](frmFilme& f) { wählen(f.c.cmbQualität, "1"); }},
                      Vorlauf{"AfterAFormatFilter", [](frmFilme& f) { wählen(f.c.cmbFormat, "DVD"); }},
                      Vorlauf{"BesideTheOpenDialogsWord",
                              [](frmFilme& f) {
                                  // Opens the title dialog and types Matrix into it. The word
                                  // typed into the title field afterwards still wins, so the
                                  // results are the Alien titles.
                                  f.c.mnuVolltextsucheTitel->trigger();
                                  tippen(f.sucheTitel()->tfSuche, "Matrix");
                              }}),
    [](const auto& fall) { return std::string(fall.param.name); });

// ---------------------------------------------------------------- info search

class InfoSuche : public ::testing::TestWithParam<Wortfall> {};

TEST_P(InfoSuche, ListsTheTitlesWhoseInfoHoldsTheWordThroughTheDialog)
{
    const auto& fall = GetParam();
    Filmkatalog k;
    // Der Pate's info gets a bound value with an umlaut, a quote, brackets and a hash, so each
    // case below can test a special character against it.
    k.ausführen("UPDATE Filme SET Info = ? WHERE Titel = 'Der Pate'", {"Ein mächtiges Angebot: 'Don' [1972] #3"});
    frmFilme& f = k.fenster();
    f.c.mnuVolltextsucheInfo->trigger();
    frmSucheInfo* dialog = f.sucheInfo();
    ASSERT_NE(dialog, nullptr);
    tippen(dialog->tfSuche, fall.wort);
    // Clicks OK instead of pressing Return, the other way to start the search.
    dialog->cmdOK->click();
    EXPECT_EQ(k.titel(), fall.titel);
    EXPECT_EQ(f.c.lbAnzahlSel->text(), QString::number(fall.titel.size()));
    EXPECT_EQ(f.c.tfVolltextsucheInfo->text(), fall.wort);
    EXPECT_EQ(f.VolltextsucheInfoFlag, "1");
    EXPECT_EQ(f.VolltextsucheTitelFlag, "0");
    EXPECT_EQ(f.c.lfListe->currentRow(), -1) << "the info search looks no title up";
    ereignisse();
    EXPECT_EQ(f.sucheInfo(), nullptr);
}

// [[]19 is a literal bracket then 19, matching [1972]. #*[#]# needs a digit, anything, a literal
// hash and a digit, matching 1972] #3. [19 leaves the bracket open and matches nothing. The empty
// word lists thirteen titles: Matrix only once, unlike the title search, and no Zorro, which the
// empty title search does list.
INSTANTIATE_TEST_SUITE_P(
    Worte, InfoSuche,
    ::testing::Values(Wortfall{"Word", "NEO", {"Matrix"}}, Wortfall{"Umlaut", "MÄCHTIG", {"Der Pate"}},
                      Wortfall{"Quote", "'Don'", {"Der Pate"}}, Wortfall{"BracketedBracket", "[[]19", {"Der Pate"}},
                      Wortfall{"HashAndStar", "#*[#]#", {"Der Pate"}}, Wortfall{"UnclosedBracket", "[19", {}},
                      Wortfall{"EmptyWordMatchesEveryInfo",
                               "",
                               {"[Rec]", "Alien", "Alien 3", "Aliens", "Ärger im Paradies", "Der Pate", "Film #1",
                                "Film 31", "Mask", "Matrix", "Matrix 2", "Ocean's Eleven", "Öl"}}),
    [](const auto& fallInfo) { return std::string(fallInfo.param.name); });

TEST(InfoSucheKnopf, SearchesTheInfoForTheTitleField)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // Text set in the title field becomes the info word. The button searches with it and updates
    // the selection's word, but stores nothing for przlesen.
    f.c.tfTitel->setText("wacht");
    f.c.cmdVolltextsucheInfo->click();
    EXPECT_EQ(k.titel(), QStringList({"Matrix"}));
    EXPECT_EQ(f.wortauswahl().wort, "wacht");
    EXPECT_EQ(f.c.tfVolltextsucheInfo->text(), "");
}

// ---------------------------------------------------------------- the scan take-over

struct Scanfall {
    // titel goes into the title field before the take-over; gefunden holds the expected titles.
    const char* name;
    QString titel;
    QStringList gefunden;
};

class ScanSuche : public ::testing::TestWithParam<Scanfall> {};

TEST_P(ScanSuche, ListsTheTitlesThatContainTheScannedTitleLiterallyAndKeepsTheFields)
{
    const auto& fall = GetParam();
    Filmkatalog k;
    frmFilme& f = k.fenster();
    f.c.tfTitel->setText(fall.titel);
    // Format and folder are filled along with the title, so the case can see that the search
    // leaves all three fields as they were.
    f.c.tfFormat->setText("CD-R");
    f.c.tfMappe->setText("Neu");
    f.przCDVolltextsuche();
    EXPECT_EQ(k.titel(), fall.gefunden);
    EXPECT_EQ(f.wortauswahl().wort, fall.titel);
    EXPECT_EQ(f.c.tfTitel->text(), fall.titel);
    EXPECT_EQ(f.c.tfFormat->text(), "CD-R");
    EXPECT_EQ(f.c.tfMappe->text(), "Neu");
}

// Here the title is matched literally. # is a hash, so Film # finds only Film #1. [Rec finds [Rec]
// although the title dialog lists nothing for it. Alien*? finds nothing, since no title holds
// those characters.
INSTANTIATE_TEST_SUITE_P(Titel, ScanSuche,
                         ::testing::Values(Scanfall{"Part", "Alie", {"Alien", "Alien 3", "Aliens"}},
                                           Scanfall{"HashIsNoDigit", "Film #", {"Film #1"}},
                                           Scanfall{"BracketIsNoList", "[Rec", {"[Rec]"}},
                                           Scanfall{"StarAndQuestionMark", "Alien*?", {}},
                                           Scanfall{"Apostrophe", "ean's", {"Ocean's Eleven"}}),
                         [](const auto& fallInfo) { return std::string(fallInfo.param.name); });

// ---------------------------------------------------------------- the dialogs

TEST(Suchdialog, ClosedByItsCloseBoxStoresAndSearchesNothing)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // Shows the whole list first, so an unchanged list proves that closing searched nothing.
    f.przAlleListe();
    f.c.mnuVolltextsucheTitel->trigger();
    tippen(f.sucheTitel()->tfSuche, "Alien");
    // close() takes the path of the window's close box, not OK.
    f.sucheTitel()->close();
    ereignisse();
    EXPECT_EQ(f.sucheTitel(), nullptr);
    EXPECT_EQ(k.titel(), alleTitel());
    EXPECT_EQ(f.c.tfVolltextsucheTitel->text(), "");
    f.c.mnuVolltextsucheTitel->trigger();
    EXPECT_EQ(f.sucheTitel()->tfSuche->text(), "") << "the next menu click loads the dialog anew";
    // With the dialog loaded again and still empty, the button lists all sixteen rows.
    f.c.cmdVolltextsucheTitel->click();
    EXPECT_EQ(k.titel().size(), 16) << "the open dialog's empty word";
}

TEST(Suchdialog, TheButtonTakesTheOpenDialogsWordAndLeavesTheDialogOpen)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    f.c.mnuVolltextsucheTitel->trigger();
    tippen(f.sucheTitel()->tfSuche, "Aliens");
    // The button searches with the dialog's word Aliens but neither stores it nor unloads the
    // dialog, as the checks after the deferred deletions show.
    f.c.cmdVolltextsucheTitel->click();
    EXPECT_EQ(k.titel(), QStringList({"Aliens"}));
    ereignisse();
    ASSERT_NE(f.sucheTitel(), nullptr);
    EXPECT_EQ(f.c.tfVolltextsucheTitel->text(), "") << "only OK stores the word";
    f.c.cmdVolltextsucheTitel->click();
    EXPECT_EQ(k.titel(), QStringList({"Aliens"})) << "the word of the last search comes first";
}

TEST(Suchdialog, TheMenuShowsTheOpenDialogAgain)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    f.c.mnuVolltextsucheInfo->trigger();
    frmSucheInfo* erster = f.sucheInfo();
    tippen(erster->tfSuche, "Neo");
    // A second trigger returns the same dialog with its typed word. The dialog is not modal, so
    // the main window stays usable beside it.
    f.c.mnuVolltextsucheInfo->trigger();
    EXPECT_EQ(f.sucheInfo(), erster);
    EXPECT_EQ(erster->tfSuche->text(), "Neo");
    EXPECT_FALSE(erster->isModal());
}

TEST(Suchdialog, OKSearchesItsOwnWordAfterAFilterInTheMainWindow)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    f.c.mnuVolltextsucheTitel->trigger();
    tippen(f.sucheTitel()->tfSuche, "Alien");
    // A format filter chosen while the dialog is open makes VCD the selection's word.
    wählen(f.c.cmbFormat, "VCD");
    ASSERT_EQ(f.wortauswahl().wort, "VCD");
    // OK still searches the dialog's own word Alien and puts it back into the selection.
    f.sucheTitel()->cmdOK->click();
    EXPECT_EQ(k.titel(), QStringList({"Alien", "Alien 3", "Aliens"}));
    EXPECT_EQ(f.wortauswahl().wort, "Alien");

    f.c.mnuVolltextsucheInfo->trigger();
    tippen(f.sucheInfo()->tfSuche, "Neo");
    // The same holds for the info dialog, here started by Return after a DVD filter.
    wählen(f.c.cmbFormat, "DVD");
    enter(f.sucheInfo()->tfSuche);
    EXPECT_EQ(k.titel(), QStringList({"Matrix"}));
}

TEST(Suchdialog, TheTitleMenuEntryEmptiesTheSecondTitleKeyAndTheInfoEntryDoesNot)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // A direct title search leaves alt as the selection's word.
    f.przVolltextsucheTitel("alt");
    ASSERT_EQ(f.wortauswahl().wort, "alt");
    f.c.tfTitel2->setText("Alien");
    // The info entry clears that word but leaves the second title key, which the title entry then
    // empties.
    f.c.mnuVolltextsucheInfo->trigger();
    EXPECT_EQ(f.wortauswahl().wort, "");
    EXPECT_EQ(f.c.tfTitel2->text(), "Alien");
    f.c.mnuVolltextsucheTitel->trigger();
    EXPECT_EQ(f.c.tfTitel2->text(), "");
}

// The record on display holds a change that the user neither stores nor gives
// up: a dialog's OK then searches and stores nothing, and the dialog stays open
// for the next try.
struct Bleibefall {
    const char* name;
    // name becomes the case name; info picks the info dialog instead of the title dialog.
    bool info;
};

// Lets gtest print the case name when it shows a parameter, instead of the struct's raw bytes.
void PrintTo(const Bleibefall& f, std::ostream* os)
{
    *os << f.name;
}

class SuchdialogBleibt : public ::testing::TestWithParam<Bleibefall> {};

TEST_P(SuchdialogBleibt, OKWhileTheRecordIsToStaySearchesNothingAndKeepsTheDialog)
{
    const bool info = GetParam().info;
    Filmkatalog k;
    // zeigen displays the record Matrix. Overwriting its Cat in the focused field leaves an
    // unsaved change.
    frmFilme& f = zeigen(k, "Matrix");
    f.show();
    überschreibenImFokus(f.c.tfCat, "Drama");
    // The rows and the selection are saved to show that a cancelled OK changes neither.
    const QStringList liste = k.zeilen();
    const katalog::Auswahl vorher = f.wortauswahl();
    (info ? f.c.mnuVolltextsucheInfo : f.c.mnuVolltextsucheTitel)->trigger();
    // Re-reads the dialog on each use, since it may be gone after OK. Both dialog types are
    // reached through Suchdialog, which offers the search box and the OK button.
    auto dialog = [&]() -> Suchdialog* {
        return info ? static_cast<Suchdialog*>(f.sucheInfo()) : static_cast<Suchdialog*>(f.sucheTitel());
    };
    ASSERT_NE(dialog(), nullptr);
    tippen(dialog()->tfSuche, info ? "Neo" : "Alien");
    QLineEdit* gespeichert = info ? f.c.tfVolltextsucheInfo : f.c.tfVolltextsucheTitel;

    // The fake message box gets its answer before the click. Cancel keeps the change in the field
    // and stops the search.
    k.fake.messages.answer(sys::mb::Cancel);
    dialog()->cmdOK->click();
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    EXPECT_EQ(k.fake.messages.shown[0].prompt, "Änderungen an \"Matrix\" speichern?");
    EXPECT_EQ(k.zeilen(), liste);
    EXPECT_EQ(f.c.tfCat->text(), "Drama");
    EXPECT_EQ(gespeichert->text(), "") << "no word stored for przlesen";
    EXPECT_EQ(f.wortauswahl(), vorher);
    ereignisse();
    ASSERT_NE(dialog(), nullptr) << "the dialog stays open";

    // No gives up the change, so the same OK now searches, stores the word and unloads the dialog.
    k.fake.messages.answer(sys::mb::No);
    dialog()->cmdOK->click();
    EXPECT_EQ(k.titel(), info ? QStringList({"Matrix"}) : QStringList({"Alien", "Alien 3", "Aliens"}));
    EXPECT_EQ(gespeichert->text(), info ? "Neo" : "Alien");
    ereignisse();
    EXPECT_EQ(dialog(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Dialoge, SuchdialogBleibt,
                         ::testing::Values(Bleibefall{"Titel", false}, Bleibefall{"Info", true}),
                         [](const auto& fallInfo) { return std::string(fallInfo.param.name); });

struct Dialogtextfall {
    const char* name;
    // cdIni is the settings text and info picks the dialog. caption and label are the expected
    // window title and label text.
    QByteArray cdIni;
    bool info;
    QString caption;
    QString label;
};

class Dialogtexte : public ::testing::TestWithParam<Dialogtextfall> {};

TEST_P(Dialogtexte, ComeFromTheLanguageFileInEachDialogsOwnOrder)
{
    const auto& fall = GetParam();
    Filmkatalog k(fall.cdIni);
    // The language file has a caption and a label for the title dialog but only a caption for the
    // info dialog.
    k.folder.write("test.lng", "[Volltextsuche Titel]\r\nCaption=Titel suchen\r\nLabel1=Wort:\r\n"
                               "[Volltextsuche Info]\r\nCaption=Info suchen\r\n");
    frmFilme& f = k.fenster();
    Suchdialog* d = nullptr;
    if (fall.info) {
        f.c.mnuVolltextsucheInfo->trigger();
        d = f.sucheInfo();
    } else {
        f.c.mnuVolltextsucheTitel->trigger();
        d = f.sucheTitel();
    }
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), fall.caption);
    EXPECT_EQ(d->Label1->text(), fall.label);
    // The OK button's text comes from neither section and stays OK.
    EXPECT_EQ(d->cmdOK->text(), "OK");
}

// Without a language setting both dialogs use built-in texts. The title dialog reads the file even
// with Default=0. The info dialog reads it only without Default=0, and then the absent Label1
// leaves its label empty.
INSTANTIATE_TEST_SUITE_P(
    Dialoge, Dialogtexte,
    ::testing::Values(
        Dialogtextfall{"TitleWithoutLanguageFile", "", false, "Volltextsuche Titel",
                       "Hier bitte den Suchbegriff eingeben:"},
        Dialogtextfall{"TitleFromTheFile", "[Design]\r\nSprache=test.lng\r\n", false, "Titel suchen", "Wort:"},
        Dialogtextfall{"TitleFromTheFileWithThePlainLook", "[Design]\r\nSprache=test.lng\r\nDefault=0\r\n", false,
                       "Titel suchen", "Wort:"},
        Dialogtextfall{"InfoMissingKeyEmptiesItsText", "[Design]\r\nSprache=test.lng\r\n", true, "Info suchen", ""},
        Dialogtextfall{"InfoKeepsItsOwnTextsWithThePlainLook", "[Design]\r\nSprache=test.lng\r\nDefault=0\r\n", true,
                       "Volltextsuche Info", "Hier bitte den Suchbegriff eingeben:"}),
    [](const auto& fallInfo) { return std::string(fallInfo.param.name); });

TEST(Suchdialog, TheShippedLanguageFileNamesBothDialogs)
{
    Filmkatalog k("[Design]\r\nSprache=deutsch.lng\r\n");
    // The shipped file is copied from the source tree into the settings folder, so the dialogs
    // read exactly what is shipped.
    QFile shipped(QStringLiteral(RDX_SOURCE_DIR "/data/deutsch.lng"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    k.folder.write("deutsch.lng", shipped.readAll());
    frmFilme& f = k.fenster();
    f.c.mnuVolltextsucheTitel->trigger();
    f.c.mnuVolltextsucheInfo->trigger();
    for (Suchdialog* d : {static_cast<Suchdialog*>(f.sucheTitel()), static_cast<Suchdialog*>(f.sucheInfo())}) {
        ASSERT_NE(d, nullptr);
        // Both dialogs end up with the same texts the built-in defaults give.
        EXPECT_EQ(d->windowTitle(), d == f.sucheTitel() ? "Volltextsuche Titel" : "Volltextsuche Info");
        EXPECT_EQ(d->Label1->text(), "Hier bitte den Suchbegriff eingeben:");
    }
}

TEST(Suchdialog, TakesTheLookUnlessItIsThePlainOne)
{
    // Backcolor 255 is red, TextFarbe 65280 green.
    Filmkatalog k("[Design]\r\nBackcolor=255\r\nTextFarbe=65280\r\nTextFont=Courier\r\n");
    frmFilme& f = k.fenster();
    f.c.mnuVolltextsucheTitel->trigger();
    Suchdialog* d = f.sucheTitel();
    EXPECT_EQ(d->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(d->Label1->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    // The TextFont setting gives the label its font family.
    EXPECT_EQ(d->Label1->font().family(), "Courier");

    // Default=0 selects the plain look, so the same colour setting leaves the window background
    // alone.
    Filmkatalog schlicht("[Design]\r\nBackcolor=255\r\nTextFarbe=65280\r\nDefault=0\r\n");
    frmFilme& g = schlicht.fenster();
    g.c.mnuVolltextsucheInfo->trigger();
    EXPECT_NE(g.sucheInfo()->palette().color(QPalette::Window), QColor(255, 0, 0));
}

TEST(Suchdialog, Screenshots)
{
    // Runs only when RDX_SCREENSHOTS names a folder, which is created if missing. It checks
    // nothing and only saves images.
    const QString ziel = qEnvironmentVariable("RDX_SCREENSHOTS");
    if (ziel.isEmpty())
        GTEST_SKIP() << "RDX_SCREENSHOTS not set";
    QDir().mkpath(ziel);
    Filmkatalog k("[Design]\r\nBackcolor=14737632\r\nTextFarbe=8388608\r\nTextFont=DejaVu Serif\r\n");
    frmFilme& f = k.fenster();
    f.c.mnuVolltextsucheTitel->trigger();
    tippen(f.sucheTitel()->tfSuche, "Matrix");
    f.sucheTitel()->grab().save(ziel + "/frmSucheTitel.png");
    f.c.mnuVolltextsucheInfo->trigger();
    f.sucheInfo()->grab().save(ziel + "/frmSucheInfo.png");
    // OK runs the Matrix search, so the main window image shows its result.
    f.sucheTitel()->cmdOK->click();
    f.show();
    f.grab().save(ziel + "/frmFilme_Titelsuche.png");
}

// ---------------------------------------------------------------- special views

struct Ansichtfall {
    const char* name;
    QByteArray cdIni;
    // A member pointer to the menu action in FilmeControls, so each case triggers its own entry
    // through f.c.
    QAction* FilmeControls::*eintrag;
    QString tag;
    QStringList titel;
};

class Spezialansicht : public ::testing::TestWithParam<Ansichtfall> {};

TEST_P(Spezialansicht, ListsItsTitlesAndLeavesItsTag)
{
    const auto& fall = GetParam();
    Filmkatalog k(fall.cdIni);
    // A film with Cat -, an info, a cover, a size and Dten d't, where the doubled quote is SQL
    // escaping. Only the category, date and quoted-language views list it.
    k.ausführen("INSERT INTO Filme (Titel, Format, Info, Cover, Size, Dten, Cat, Wer, Datum) VALUES "
                "('Ohne Kategorie', 'CD', 'x', 'c.jpg', '1', 'd''t', '-', '-', '2017-01-01')");
    frmFilme& f = k.fenster();
    (f.c.*fall.eintrag)->trigger();
    EXPECT_EQ(k.titel(), fall.titel);
    EXPECT_EQ(f.c.lbAnzahlSel->text(), QString::number(fall.titel.size()));
    // The view leaves its tag, keeps the sort field Titel and leaves the whole-list flag unset.
    EXPECT_EQ(f.DSAnsicht, fall.tag);
    EXPECT_EQ(f.SortFeld, "Titel");
    EXPECT_FALSE(f.GanzeListeFlag);
}

namespace {
// Language codes for the views; d? holds a wildcard.
const QByteArray sprachen = "[Design]\r\nDeutsch=dt\r\nEnglisch=EN\r\nDeuEngl=d?\r\n";
}

// Language codes match like title words. Case is ignored, so DT finds dt. d't finds the inserted
// film, while an unclosed [d and an empty code find nothing. d? matches the same two titles as a
// two-letter code. NachDatum lists every title once, the inserted film and Zorro included.
INSTANTIATE_TEST_SUITE_P(
    Menue, Spezialansicht,
    ::testing::Values(
        Ansichtfall{"OhneCover", "", &FilmeControls::mnuOhneCover, "DSOhneCover",
                    {"[Rec]", "Alien", "Alien 3", "Aliens", "Ärger im Paradies", "Film #1", "Film 31", "Mask",
                     "Matrix", "Matrix 2", "Ocean's Eleven", "Öl"}},
        Ansichtfall{"OhneInfo", "", &FilmeControls::mnuOhneInfo, "DSOhneInfo",
                    {"[Rec]", "Alien", "Alien 3", "Aliens", "Der Pate", "Film #1", "Film 31", "Mask", "Matrix 2",
                     "Ocean's Eleven", "Öl"}},
        Ansichtfall{"Ausgeliehen", "", &FilmeControls::mnuDSAusgeliehen, "DSAusgeliehen",
                    {"Matrix 2", "Ocean's Eleven"}},
        Ansichtfall{"NachDatum", "", &FilmeControls::mnuDSnachDatum, "DSnachDatum",
                    {"Aliens", "Alien 3", "Alien", "Ärger im Paradies", "Matrix 2", "Matrix", "Der Pate", "Film 31",
                     "Film #1", "Mask", "Ocean's Eleven", "Öl", "[Rec]", "Ohne Kategorie", "Zorro"}},
        Ansichtfall{"DeutschWithoutRegardToCase", "[Design]\r\nDeutsch=DT\r\n", &FilmeControls::mnuDSDt, "DSDt",
                    {"Ärger im Paradies", "Matrix"}},
        Ansichtfall{"DeutschEmptyListsNothing", "", &FilmeControls::mnuDSDt, "DSDt", {}},
        Ansichtfall{"DeutschWithAQuote", "[Design]\r\nDeutsch=d't\r\n", &FilmeControls::mnuDSDt, "DSDt",
                    {"Ohne Kategorie"}},
        Ansichtfall{"DeutschUnclosedBracketListsNothing", "[Design]\r\nDeutsch=[d\r\n", &FilmeControls::mnuDSDt,
                    "DSDt", {}},
        Ansichtfall{"Englisch", sprachen, &FilmeControls::mnuDSEn, "DSEn", {"Der Pate"}},
        Ansichtfall{"DeuEnglWildcardActsAsOne", sprachen, &FilmeControls::mnuDSDtEn, "DSDtEn",
                    {"Ärger im Paradies", "Matrix"}},
        Ansichtfall{"OhneSprache", "", &FilmeControls::mnuDSOhneSprache, "DSOhneSprache",
                    {"[Rec]", "Alien", "Alien 3", "Aliens", "Film #1", "Film 31", "Mask", "Matrix 2", "Ocean's Eleven",
                     "Öl"}},
        Ansichtfall{"OhneSize", "", &FilmeControls::mnuDSohneSize, "DSOhneSize",
                    {"[Rec]", "Alien", "Alien 3", "Aliens", "Film #1", "Film 31", "Mask", "Matrix", "Matrix 2",
                     "Ocean's Eleven", "Öl"}},
        Ansichtfall{"OhneCat", "", &FilmeControls::mnuDSOhneCat, "DSOhneCat", {"Ohne Kategorie"}}),
    [](const auto& fallInfo) { return std::string(fallInfo.param.name); });

TEST(SpezialansichtSortierung, FollowsTheSortOrderThenTheTitle)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // Sets the sort to date, descending. The view then sorts by it and, where that ties, by title.
    f.przSortDatumAb();
    ASSERT_EQ(f.SortFeld, "Datum DESC");
    f.c.mnuOhneInfo->trigger();
    EXPECT_EQ(k.titel(), QStringList({"Aliens", "Alien 3", "Alien", "Matrix 2", "Der Pate", "Film 31", "Film #1",
                                      "Mask", "Ocean's Eleven", "Öl", "[Rec]"}));
    // With Format as sort field the two lent titles still come out in title order.
    f.SortFeld = "Format";
    f.c.mnuDSAusgeliehen->trigger();
    EXPECT_EQ(k.titel(), QStringList({"Matrix 2", "Ocean's Eleven"}));
}

TEST(SpezialansichtZustand, LeavesTheFilterStateAlone)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // Choosing folder A makes A the selection's word and fills both the hidden folder box and the
    // combo.
    wählen(f.c.cmbMappe, "A");
    f.c.mnuOhneCover->trigger();
    EXPECT_EQ(f.wortauswahl().wort, "A");
    EXPECT_EQ(f.c.tfcmbMappe->text(), "A");
    EXPECT_EQ(f.c.cmbMappe->text(), "A");
    EXPECT_EQ(f.DSAnsicht, "DSOhneCover");
    wählen(f.c.cmbFormat, "DVD");
    EXPECT_EQ(f.DSAnsicht, "") << "a filter click ends the view";
}

TEST(SpezialansichtZustand, TheOverdueListSetsNoTag)
{
    // With a reminder interval set, the overdue list runs after the view and leaves that view's
    // tag as it was.
    Filmkatalog k("[Funktionen]\r\nErinnerungsintervall=30\r\n");
    frmFilme& f = k.fenster();
    f.c.mnuOhneCover->trigger();
    f.c.mnuÜberfälligeAusleihen->trigger();
    EXPECT_EQ(f.DSAnsicht, "DSOhneCover");
}

// ---------------------------------------------------------------- przlesen

TEST(PrzlesenSuche, ReturnsToTheViewAfterAlleAnzeigen)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    f.c.mnuDSAusgeliehen->trigger();
    // Alle shows the whole list, yet przlesen afterwards returns to the lent view and its tag.
    f.c.Alle->click();
    ASSERT_EQ(k.titel(), alleTitel());
    f.przlesen();
    EXPECT_EQ(k.titel(), QStringList({"Matrix 2", "Ocean's Eleven"}));
    EXPECT_EQ(f.DSAnsicht, "DSAusgeliehen");
}

TEST(PrzlesenSuche, RepeatsTheStoredTitleSearchAfterTheViewAndTheInfoSearchLast)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    f.c.mnuVolltextsucheTitel->trigger();
    tippen(f.sucheTitel()->tfSuche, "Alien");
    // Return stores the Alien search. The view that follows lists eleven titles. przlesen then
    // runs the view first and the stored search after it, so the three Alien titles remain while
    // the view's tag stays.
    enter(f.sucheTitel()->tfSuche);
    f.c.mnuOhneInfo->trigger();
    ASSERT_EQ(k.titel().size(), 11);
    f.przlesen();
    EXPECT_EQ(k.titel(), QStringList({"Alien", "Alien 3", "Aliens"})) << "the search word wins over the view";
    EXPECT_EQ(f.DSAnsicht, "DSOhneInfo");
    EXPECT_EQ(f.VolltextsucheTitelFlag, "1");

    f.c.mnuVolltextsucheInfo->trigger();
    tippen(f.sucheInfo()->tfSuche, "Neo");
    // OK on the info dialog stores Neo and switches the flags. The next przlesen therefore runs
    // the info search last and ends with Matrix.
    f.sucheInfo()->cmdOK->click();
    f.c.Alle->click();
    f.przlesen();
    EXPECT_EQ(k.titel(), QStringList({"Matrix"})) << "the info search runs after the title search";
    EXPECT_EQ(f.wortauswahl().wort, "Neo");
    EXPECT_EQ(f.VolltextsucheInfoFlag, "1");
    EXPECT_EQ(f.VolltextsucheTitelFlag, "0");
}

TEST(PrzlesenSuche, ShowsTheSavedChangeInTheRepeatedSearch)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    f.c.mnuVolltextsucheTitel->trigger();
    // A single apostrophe as the word finds Ocean's Eleven; the word is bound, so the quote needs
    // no escaping.
    tippen(f.sucheTitel()->tfSuche, "'");
    enter(f.sucheTitel()->tfSuche);
    ASSERT_EQ(k.titel(), QStringList({"Ocean's Eleven"}));
    // A sub-entry whose name holds an apostrophe is added under Der Pate straight in the database;
    // przlesen's re-run finds it.
    k.ausführen("INSERT INTO Unterordner (Titel, Titel2, Cat) VALUES ('Der Pate', 'Don''s Extras', 'Krimi')");
    f.przlesen();
    EXPECT_EQ(k.titel(), QStringList({"Der Pate", "Ocean's Eleven"}));
    EXPECT_EQ(f.c.lfListe->currentRow(), 1) << "the title on display keeps its row";
    EXPECT_EQ(f.c.tfTitel->text(), "Ocean's Eleven");
}
