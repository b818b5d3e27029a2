// Sub-entries through the main window: the listing, a new one, an edit, a
// delete, and that the buttons act only on the sub-entry on display.
#include "catalogue/frmSucheTitel.h"
#include "tests/catalogue/Bearbeitung.h"
#include "tests/support/Kombis.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace {

// Collects each row's text up to its first tab, so the tests compare sub-entry names in the order
// the list shows them; a row without a tab gives its whole text.
QStringList namen2(const frmFilme& f)
{
    QStringList n;
    for (int i = 0; i < f.c.lfListe2->count(); ++i)
        n << f.c.lfListe2->item(i)->text().section(QLatin1Char('\t'), 0, 0);
    return n;
}

// Shows the title and lists its sub-entries.
frmFilme& auflisten(Filmkatalog& k, const QString& titel)
{
    frmFilme& f = k.fenster();
    // Filling the title list with every title first lets titelKlicken find the title. The
    // sub-entry button then lists the sub-entries of whatever title the panel shows.
    f.przAlleListe();
    titelKlicken(k, titel);
    f.c.cmdUnterordner->click();
    return f;
}

void unterKlicken(frmFilme& f, const QString& name)
{
    // indexOf gives -1 for a name not listed, so the assertion fails and the message names the
    // missing entry.
    const int zeile = namen2(f).indexOf(name);
    ASSERT_GE(zeile, 0) << name.toStdString();
    // Making the row current is enough to put that sub-entry into the panel, as the back test
    // checks through the title field.
    f.c.lfListe2->setCurrentRow(zeile);
}

}  // namespace

// Two titles share the prefix "Sommer", so a listing matched by containment would count 5 rows;
// only the 3 rows whose Titel is exactly "Sommer" may appear.
TEST(Unterordnerliste, ListsTheTitlesSubEntriesAndCountsWhatItLists)
{
    Filmkatalog k;
    k.ausführen("INSERT INTO Filme (Titel, Unterordner) VALUES ('Sommer', '1'), ('Sommerfest', '1')");
    k.ausführen("INSERT INTO Unterordner (Titel, Titel2, Format) VALUES ('Sommer', 's3', 'A'), ('Sommer', 's1', 'C'), "
                "('Sommer', 's2', 'B'), ('Sommerfest', 'f1', 'A'), ('Sommerfest', 'f2', 'A')");
    frmFilme& f = zeigen(k, "Sommer");
    // With no sort field the rows come in name order: s1, s2, s3.
    f.SortFeld.clear();
    f.c.cmdUnterordner->click();
    EXPECT_EQ(namen2(f), QStringList({"s1", "s2", "s3"}));
    // "3" rather than "5" shows that the count follows the sub-entry list's own condition.
    EXPECT_EQ(f.c.lbAnzahlSel->text(), "3") << "the list's own condition, not every title that contains it";
    EXPECT_EQ(f.UnterordnerListeFlag, "1");
    EXPECT_EQ(f.UnterordnerTitel, "Sommer");
    EXPECT_TRUE(f.c.cmdUnterordner->isHidden());
    EXPECT_FALSE(f.c.cmdUnterordnerzurück->isHidden());
    // Opening the sub-entry list must not write its order into the title list's sort field.
    EXPECT_TRUE(f.SortFeld.isEmpty()) << "the sub-entry order stays local";

    // Going back and reopening relists under the new field: formats A (s3), B (s2), C (s1) give
    // s3, s2, s1.
    f.SortFeld = "Format";
    f.c.cmdUnterordnerzurück->click();
    f.c.cmdUnterordner->click();
    EXPECT_EQ(namen2(f), QStringList({"s3", "s2", "s1"}));
    f.SortFeld = "Datum DESC";
    f.c.cmdUnterordnerzurück->click();
    f.c.cmdUnterordner->click();
    // Unterordner has no Datum column, so that field is dropped and name order returns.
    EXPECT_EQ(namen2(f), QStringList({"s1", "s2", "s3"})) << "a sort column the sub-entries lack is left out";
    // No message box means the dropped sort column raised no error either.
    EXPECT_TRUE(k.fake.messages.shown.empty());
}

TEST(Unterordnerliste, BackShowsTheParentAndCountsZero)
{
    Filmkatalog k;
    frmFilme& f = auflisten(k, "Matrix");
    unterKlicken(f, "Matrix Teil 2");
    EXPECT_EQ(f.c.tfTitel->text(), "Matrix Teil 2");
    f.c.cmdUnterordnerzurück->click();
    EXPECT_EQ(f.c.tfTitel->text(), "Matrix");
    // Leaving the list resets the count to "0", clears the remembered parent and hides the list
    // again.
    EXPECT_EQ(f.c.lbAnzahlSel->text(), "0");
    EXPECT_TRUE(f.UnterordnerTitel.isEmpty());
    EXPECT_TRUE(f.c.lfListe2->isHidden());
}

TEST(NeuerUnterordner, TakesTheParentsFolderAndFlagsTheParent)
{
    Filmkatalog k;
    frmFilme& f = zeigen(k, "Alien");
    // The new-entry button keeps the parent's title in the field, so the user overwrites it with
    // the new name.
    f.c.cmdNeu2->click();
    EXPECT_EQ(f.c.tfTitel->text(), "Alien") << "the title field keeps the parent";
    EXPECT_TRUE(f.c.cmdSpeichern2->isEnabled());
    f.c.tfTitel->setText("Alien Extras");
    f.c.tfFormat->setText("VCD");
    f.c.cmdSpeichern2->click();
    ASSERT_FALSE(k.fake.messages.shown.empty());
    EXPECT_EQ(k.fake.messages.shown.back().prompt, "'Alien Extras' wurde gespeichert!");
    EXPECT_EQ(k.fake.messages.shown.back().title, "Speichern");
    const auto zeile = roh(k.folder.file("filme.mdb"),
                           "SELECT Titel, Format, Qualität, Mappe, Wer, Cat, Dten, Info, Size, Cover, Anzahl "
                           "FROM Unterordner WHERE Titel2 = 'Alien Extras'");
    ASSERT_EQ(zeile.size(), 1u);
    // Fields the user left empty are stored as "-", Size as 0, and Mappe as "A", the parent's
    // folder; Anzahl is expected as <null>.
    EXPECT_EQ(zeile[0], QStringList({"Alien", "VCD", "-", "A", "-", "-", "-", "-", "0", "-", "<null>"}));
    // Saving also sets the parent's Unterordner flag to "1".
    EXPECT_EQ(spalte(k, "Filme", "Unterordner", "Alien"), "1");
    EXPECT_EQ(f.c.tfTitel->text(), "Alien") << "back to the parent";
    EXPECT_TRUE(f.UnterordnerTitel.isEmpty());
    EXPECT_EQ(integrität(k), "ok");
}

TEST(NeuerUnterordner, ATakenNameOrNoParentStoresNothing)
{
    Filmkatalog k;
    // Snapshot of the whole catalogue, so the refusal can be checked as writing nothing at all.
    const auto vorher = katalogInhalt(k);
    frmFilme& f = zeigen(k, "Aliens");
    f.c.cmdNeu2->click();
    // Differs only in case from Matrix's sub-entry "Matrix Teil 1", so the comparison of names
    // ignores case.
    f.c.tfTitel->setText("matrix teil 1");
    f.c.cmdSpeichern2->click();
    // Exactly one message: the refusal, and no success notice after it.
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    // The name is taken by a sub-entry of another title: that one is named, not a title.
    erwarteVerweigert(k, "matrix teil 1", "Speichern", vorher,
                      "Einen Unterordner \"Matrix Teil 1\" gibt es schon, beim Titel \"Matrix\".");
    EXPECT_EQ(f.c.tfTitel->text(), "matrix teil 1");

    // With the remembered parent cleared, a save has no title to attach the row to and must stop
    // before writing.
    f.UnterordnerTitel.clear();
    f.c.tfTitel->setText("Waise");
    f.c.cmdSpeichern2->click();
    EXPECT_EQ(k.fake.messages.shown.back().prompt, "Kein Titel eingegeben!");
    // The snapshot covers both tables, so neither a row nor a flag on some other title may appear.
    EXPECT_EQ(katalogInhalt(k), vorher) << "no row without a parent, no flag on another title";
}

TEST(Unterordnereditieren, RenamesTheSubEntryOnDisplayAndListsAgain)
{
    Filmkatalog k;
    frmFilme& f = auflisten(k, "Matrix");
    unterKlicken(f, "Matrix Teil 2");
    f.c.tfTitel->setText("Teil Zwei");
    f.c.tfFormat->setText("VCD");
    // An emptied Info field is stored as "-", the same placeholder a new entry gets.
    f.c.tfInfo->clear();
    f.c.cmdEditieren2->click();
    ASSERT_FALSE(k.fake.messages.shown.empty());
    // The confirmation names the parent title, not the sub-entry's new name.
    EXPECT_EQ(k.fake.messages.shown.back().prompt, "Matrix wurde editiert!");
    EXPECT_EQ(k.fake.messages.shown.back().title, "Editieren");
    const auto zeile = roh(k.folder.file("filme.mdb"),
                           "SELECT Titel, Format, Info, Cover, Mappe FROM Unterordner WHERE Titel2 = 'Teil Zwei'");
    ASSERT_EQ(zeile.size(), 1u);
    // Cover keeps its value, and Mappe stays NULL: an edit does not copy the parent's folder in.
    EXPECT_EQ(zeile[0], QStringList({"Matrix", "VCD", "-", "teil2.jpg", "<null>"}));
    // After the edit the list is rebuilt in name order, so the renamed row sorts after "Matrix
    // Teil 1".
    EXPECT_EQ(namen2(f), QStringList({"Matrix Teil 1", "Teil Zwei"})) << "the list is shown again";
    EXPECT_TRUE(f.UnterordnerTitel.isEmpty());
    EXPECT_EQ(integrität(k), "ok");

    // A name another sub-entry has is refused, and the row keeps its own.
    unterKlicken(f, "Teil Zwei");
    const auto vorher = katalogInhalt(k);
    // All capitals again: the duplicate check on edit ignores case too, and the refusal is titled
    // "Fehler".
    f.c.tfTitel->setText("MATRIX TEIL 1");
    f.c.cmdEditieren2->click();
    erwarteVerweigert(k, "Matrix", "Fehler", vorher,
                      "Einen Unterordner \"Matrix Teil 1\" gibt es schon, beim Titel \"Matrix\".");
}

// After an edit the panel shows the parent, so no sub-entry is on display. Edit and delete must
// then neither write nor ask, even though a name is typed in.
TEST(Unterordnereditieren, AfterARelistingNeitherEditNorDeleteTouchesARow)
{
    Filmkatalog k;
    frmFilme& f = auflisten(k, "Matrix");
    unterKlicken(f, "Matrix Teil 2");
    f.c.tfTitel->setText("Teil Zwei");
    f.c.cmdEditieren2->click();
    const auto vorher = katalogInhalt(k);
    // Counting the messages first proves the two clicks add none.
    const size_t meldungen = k.fake.messages.shown.size();
    // The panel shows the parent now; the recordset stands on the table's first row.
    f.c.tfTitel->setText("Matrix Teil 1");
    f.c.cmdEditieren2->click();
    f.c.cmdLöschen2->click();
    EXPECT_EQ(katalogInhalt(k), vorher);
    EXPECT_EQ(k.fake.messages.shown.size(), meldungen);
}

TEST(Unterordnerlöschen, DeletesTheSubEntryOnDisplayAndKeepsTheParentsFlag)
{
    Filmkatalog k;
    frmFilme& f = auflisten(k, "Matrix");
    unterKlicken(f, "Matrix Teil 1");
    // The fake box answers with the queued value, so the answer has to be set before the delete
    // asks.
    k.fake.messages.answer(sys::mb::Ok);
    f.c.cmdLöschen2->click();
    EXPECT_EQ(k.fake.messages.shown.back().prompt, "Matrix Teil 1 wirklich löschen?");
    EXPECT_EQ(k.fake.messages.shown.back().title, "Matrix Teil 1 löschen");
    // group_concat gives the one remaining Titel2, so exactly "Matrix Teil 1" was removed.
    EXPECT_EQ(rohWert(k.folder.file("filme.mdb"), "SELECT group_concat(Titel2) FROM Unterordner"), "Matrix Teil 2");
    // "Matrix Teil 2" is left, and the parent's flag stays "1".
    EXPECT_EQ(spalte(k, "Filme", "Unterordner", "Matrix"), "1");
    EXPECT_EQ(namen2(f), QStringList({"Matrix Teil 2"})) << "the parent's list again";
    EXPECT_EQ(integrität(k), "ok");
}

namespace {

// A new sub-entry through the menu "Datei > Unterverzeichnis" for the title
// on display, named and saved as the user does.
void überDasMenü(Filmkatalog& k, const QString& name)
{
    // Triggers the menu for the title on display, then types and saves the way a user would.
    frmFilme& f = k.fenster();
    f.c.mnuUnterverzeichnis->trigger();
    // isVisible is true only for a shown window, so callers show the window first; the assertion
    // stops the helper before typing into the wrong mode.
    ASSERT_TRUE(f.c.cmdSpeichern2->isVisible());
    f.c.tfTitel->setText(name);
    f.c.cmdSpeichern2->click();
}

// What a user sees of the title view: the title list, not the sub-entries,
// and the lending buttons of the panel.
void erwarteTitelansicht(const frmFilme& f)
{
    // Both lists occupy the same place, so the title list counts as showing only while the
    // sub-entry list is hidden.
    EXPECT_FALSE(f.c.lfListe2->isVisible()) << "the sub-entry list lies over the title list";
    EXPECT_TRUE(f.c.lfListe->isVisible());
    EXPECT_FALSE(f.c.lbUnterordner->isVisible());
    EXPECT_TRUE(f.c.cmdAusgeliehen->isVisible()) << "\"Ausleiher\"";
    EXPECT_TRUE(f.c.cmdAusgeliehen->isEnabled());
    EXPECT_TRUE(f.c.cmdAusleihen->isVisible()) << "\"CD ausleihen\"";
}

// One way out of the sub-entry list of "Matrix", together with the title list expected afterwards
// and a title to pick next, so each case exercises a different parent.
struct Verlassen {
    const char* name;
    std::function<void(Filmkatalog&, frmFilme&)> tun;  // leaves the sub-entry list of "Matrix"
    QStringList titel;                                  // the title list then
    QString danach;                                     // a title of that list
};

class UnterordnerVerlassen : public ::testing::TestWithParam<Verlassen> {};

}  // namespace

TEST_P(UnterordnerVerlassen, ShowsTheSelectionInForceAndForgetsTheParent)
{
    const Verlassen& fall = GetParam();
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // Shown so that the visibility checks below mean what a user would see.
    f.show();
    auflisten(k, "Matrix");
    ASSERT_TRUE(f.c.lfListe2->isVisible());
    // The lending button is hidden while sub-entries are listed, so finding it visible afterwards
    // proves the title view came back.
    ASSERT_FALSE(f.c.cmdAusgeliehen->isVisible());

    fall.tun(k, f);
    erwarteTitelansicht(f);
    EXPECT_EQ(k.titel(), fall.titel);

    // The next title chosen is the parent of the next sub-entry, and its save
    // comes back to the title list.
    titelKlicken(k, fall.danach);
    EXPECT_EQ(f.c.tfTitel->text(), fall.danach);
    überDasMenü(k, "Neuer Teil");
    EXPECT_EQ(k.fake.messages.shown.back().prompt, "'Neuer Teil' wurde gespeichert!");
    // The new row's parent must be the title picked next, not "Matrix"; a remembered parent would
    // put it there.
    EXPECT_EQ(spalte(k, "Unterordner", "Titel", "Neuer Teil"), fall.danach);
    EXPECT_EQ(spalte(k, "Filme", "Unterordner", fall.danach), "1");
    erwarteTitelansicht(f);
    EXPECT_EQ(f.c.tfTitel->text(), fall.danach);
    EXPECT_EQ(integrität(k), "ok");
}

// The last lambda turns each case's name into the test name, so the names have to be valid
// test-name text.
INSTANTIATE_TEST_SUITE_P(
    Unterordner, UnterordnerVerlassen,
    ::testing::Values(
        Verlassen{"Filter", [](Filmkatalog&, frmFilme& f) { wählen(f.c.cmbFormat, "DVD"); },
                  {"Alien", "Alien 3", "Ärger im Paradies", "Der Pate", "Matrix", "Matrix 2", "Ocean's Eleven"},
                  "Alien"},
        Verlassen{"DateView", [](Filmkatalog&, frmFilme& f) { f.c.chkdat->click(); },
                  {"Aliens", "Alien 3", "Alien", "Ärger im Paradies", "Matrix 2", "Matrix", "Der Pate", "Film 31",
                   "Film #1", "Mask", "Ocean's Eleven", "Öl", "[Rec]", "Zorro"},
                  "Der Pate"},
        Verlassen{"LentView", [](Filmkatalog&, frmFilme& f) { f.c.mnuDSAusgeliehen->trigger(); },
                  {"Matrix 2", "Ocean's Eleven"}, "Ocean's Eleven"},
        Verlassen{"TitleSearch",
                  [](Filmkatalog&, frmFilme& f) {
                      f.c.mnuVolltextsucheTitel->trigger();
                      frmSucheTitel* dialog = f.sucheTitel();
                      // ASSERT_NE in a lambda returns only from the lambda, so a missing dialog
                      // ends this step without typing.
                      ASSERT_NE(dialog, nullptr);
                      tippen(dialog->tfSuche, "Ali");
                      // A Return key press sent straight to the search field runs the search the
                      // way pressing Enter does; "Ali" matches the three Alien titles.
                      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                      QApplication::sendEvent(dialog->tfSuche, &enter);
                  },
                  {"Alien", "Alien 3", "Aliens"}, "Aliens"},
        Verlassen{"AllTitles", [](Filmkatalog&, frmFilme& f) { f.c.Alle->click(); }, alleTitel(), "Zorro"},
        Verlassen{"BackToTheTitle", [](Filmkatalog&, frmFilme& f) { f.c.cmdUnterordnerzurück->click(); },
                  alleTitel(), "Öl"},
        Verlassen{"Refresh", [](Filmkatalog&, frmFilme& f) { f.c.mnuAktualisieren->trigger(); }, alleTitel(),
                  "Mask"},
        Verlassen{"SubEntrySaved",
                  [](Filmkatalog& k, frmFilme& f) {
                      // Saving a new sub-entry also leaves the list; the checks inside confirm it
                      // stored under "Matrix" and that the panel shows the parent again.
                      f.c.cmdNeu2->click();
                      f.c.tfTitel->setText("Matrix Bonus");
                      f.c.cmdSpeichern2->click();
                      EXPECT_EQ(spalte(k, "Unterordner", "Titel", "Matrix Bonus"), "Matrix");
                      EXPECT_EQ(f.c.tfTitel->text(), "Matrix");
                  },
                  alleTitel(), "Alien 3"}),
    [](const ::testing::TestParamInfo<Verlassen>& fall) { return std::string(fall.param.name); });

// After a sub-entry list and the way back, lending must work as before: starting it swaps in its
// form, and another title resets that form.
TEST(Unterordnerliste, TheLendingButtonsWorkAgainAfterASubEntryList)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    f.show();
    auflisten(k, "Matrix");
    f.c.cmdUnterordnerzurück->click();

    titelKlicken(k, "Alien");
    f.c.cmdAusleihen->click();
    // Starting a lending hides its own button and shows the save button and the borrower box.
    EXPECT_FALSE(f.c.cmdAusleihen->isVisible()) << "a started lending hides its button";
    EXPECT_TRUE(f.c.cmdspeichern->isVisible());
    EXPECT_TRUE(f.c.cmbWer1->isVisible());

    titelKlicken(k, "Ocean's Eleven");
    EXPECT_TRUE(f.c.cmdAusleihen->isVisible());
    EXPECT_FALSE(f.c.cmdspeichern->isVisible());
    f.c.cmdAusgeliehen->click();
    // The history of "Ocean's Eleven" holds one row, the one naming Anna.
    ASSERT_EQ(k.zeilen().size(), 1);
    EXPECT_TRUE(k.zeilen()[0].contains("Anna"));
    EXPECT_FALSE(f.c.cmdAusgeliehen->isEnabled()) << "greyed while the history shows";
    EXPECT_TRUE(f.c.cmdAusgeliehen->isVisible());
}

// With an empty title field the menu must leave the title view untouched: no new-entry mode, no
// message, no write.
TEST(Unterverzeichnismenü, WithoutATitleDoesNothing)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    f.show();
    ASSERT_TRUE(f.c.tfTitel->text().isEmpty());
    const auto vorher = katalogInhalt(k);
    f.c.mnuUnterverzeichnis->trigger();
    EXPECT_FALSE(f.c.lbUnterordner->isVisible());
    EXPECT_FALSE(f.c.cmdSpeichern2->isVisible());
    EXPECT_TRUE(f.c.cmdZurück->isVisible()) << "still the title view";
    EXPECT_TRUE(f.c.cmdAusgeliehen->isVisible());
    EXPECT_TRUE(k.fake.messages.shown.empty());
    EXPECT_EQ(katalogInhalt(k), vorher);
}

TEST(Unterverzeichnismenü, AddsAFirstSubEntryToATitleWithoutAny)
{
    Filmkatalog k;
    frmFilme& f = zeigen(k, "Ocean's Eleven");
    f.show();
    // The list button appears only for titles that have sub-entries.
    EXPECT_FALSE(f.c.cmdUnterordner->isVisible()) << "no sub-entries yet: no list to open";
    f.c.mnuUnterverzeichnis->trigger();
    EXPECT_TRUE(f.c.lbUnterordner->isVisible());
    EXPECT_TRUE(f.c.cmdSpeichern2->isEnabled());
    // The folder field is hidden because a new sub-entry takes its folder from the parent.
    EXPECT_FALSE(f.c.tfMappe->isVisible()) << "the folder is the parent's";
    EXPECT_EQ(f.c.tfTitel->text(), "Ocean's Eleven");
    f.c.tfTitel->setText("Ocean's Eleven Bonus");
    f.c.tfFormat->setText("DVD");
    f.c.cmdSpeichern2->click();
    EXPECT_EQ(k.fake.messages.shown.back().prompt, "'Ocean's Eleven Bonus' wurde gespeichert!");
    const auto zeile = roh(k.folder.file("filme.mdb"),
                           "SELECT Titel, Format, Mappe, Wer, Info, Size FROM Unterordner "
                           "WHERE Titel2 = 'Ocean''s Eleven Bonus'");
    ASSERT_EQ(zeile.size(), 1u);
    // Mappe "Kino's" and Wer "Anna" come from the parent "Ocean's Eleven"; untouched Info is "-"
    // and Size 0.
    EXPECT_EQ(zeile[0], QStringList({"Ocean's Eleven", "DVD", "Kino's", "Anna", "-", "0"}));
    EXPECT_EQ(spalte(k, "Filme", "Unterordner", "Ocean's Eleven"), "1");
    EXPECT_EQ(f.c.tfTitel->text(), "Ocean's Eleven") << "back to the parent";
    // The first sub-entry makes the list button available for this title.
    EXPECT_TRUE(f.c.cmdUnterordner->isVisible());

    // Its list now holds the new entry; the menu on a sub-entry adds to the same parent.
    f.c.cmdUnterordner->click();
    EXPECT_EQ(namen2(f), QStringList({"Ocean's Eleven Bonus"}));
    unterKlicken(f, "Ocean's Eleven Bonus");
    überDasMenü(k, "Ocean's Eleven Kommentar");
    // Opened with a sub-entry on display, the menu still attaches the new entry to that
    // sub-entry's parent.
    EXPECT_EQ(spalte(k, "Unterordner", "Titel", "Ocean's Eleven Kommentar"), "Ocean's Eleven");
    EXPECT_EQ(integrität(k), "ok");
}
