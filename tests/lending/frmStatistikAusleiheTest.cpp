// The lending statistics window: its lists and totals in both orders, the
// order key it writes back, the empty log, the delete and the workbook (read
// back by python3-xlrd).
#include "lending/frmStatistikAusleihe.h"

#include "platform/ini/IniFile.h"
#include "platform/vb/VbControls.h"
#include "reports/ExcelAusgabe.h"
#include "tests/lending/Ausleihkatalog.h"
#include "tests/platform/xls/XlsLeser.h"
#include "tests/support/Listenzeilen.h"
#include "tests/support/RohSqlite.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>

using namespace testing_support;

namespace {

// Besides the fixture's three rows: another spelling of "Alien" and "BERND",
// and a title that looks like a number.
void mehrLog(const Ausleihkatalog& k)
{
    // Five log rows in all. "alien" joins "Alien" (2), "BERND" joins Bernd (3), and "1984" sorts
    // before every letter. Carla's second row is still open.
    k.ausführen("INSERT INTO Ausleihe VALUES ('alien', 'BERND', '03.03.2025', '04.03.2025'), "
                "('1984', 'Carla', '05.05.2025', Null)");
}

// Returns the statistics window, or nullptr when the catalogue is missing or the log has no data.
frmStatistikAusleihe* öffnen(Ausleihkatalog& k)
{
    return frmStatistikAusleihe::zeigen(k.fake.services, k.haupt);
}

// The rows of a list, lower-cased: which spelling of a group shows is not fixed.
QStringList zeilen(const vb::ListBox* liste)
{
    // Each row is "name\tcount".
    QStringList z;
    for (int i = 0; i < liste->count(); ++i)
        z << liste->item(i)->text().toLower();
    return z;
}

// The order key under [Statistik], read from Cd.ini on disk, so that what the window wrote back is
// checked.
QString sortierung(const Ausleihkatalog& k)
{
    return ini::IniFile(k.folder.file("Cd.ini")).read("Statistik", "Sortierung");
}

// Table names read straight from the SQLite file, bypassing the program's own connection.
QStringList tabellen(const Ausleihkatalog& k)
{
    QStringList t;
    for (const auto& z : roh(k.pfad(), "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
        t << z[0];
    return t;
}

// Callers first check that a message was shown, because back() on an empty list has no element to
// return.
const ShownMessage& letzte(const Ausleihkatalog& k)
{
    return k.fake.messages.shown.back();
}

// Accepts nullptr. Sending the deferred deletes ensures that no closed window survives into the
// next open.
void schliessen(frmStatistikAusleihe* f)
{
    if (f)
        f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

TEST(frmStatistikAusleihe, ListsAndTotalsByValueAndByCount)
{
    Ausleihkatalog k;
    mehrLog(k);
    frmStatistikAusleihe* f = öffnen(k);
    ASSERT_TRUE(f);
    EXPECT_TRUE(k.fake.messages.shown.empty());
    // With an empty order key the value order is chosen.
    EXPECT_TRUE(f->optWert->isChecked());
    EXPECT_EQ(sortierung(k), "Wert") << "an empty key is written back";
    // Value order sorts the groups by name, so "1984" comes first. Case-variant spellings are
    // counted in one group: alien 2.
    EXPECT_EQ(zeilen(f->lfAusleihe), (QStringList{"1984\t1", "alien\t2", "aliens\t1", "der pate\t1"}));
    EXPECT_EQ(zeilen(f->lfWer), (QStringList{"bernd\t3", "carla\t2"}));
    EXPECT_EQ(zeilen(f->lfAusleiheMappe), (QStringList{"a\t2", "b\t1"})) << "titles out now, Null borrower left out";
    // 5 is every log row. 3 is the titles lent now, 2 in folder A and 1 in B.
    EXPECT_EQ(f->lbAusleiheZahlen->text(), "5");
    EXPECT_EQ(f->lbAusleiheMappe->text(), "3");
    // Each list has its own tab stop for the count column.
    EXPECT_EQ(f->lfAusleihe->tabStops(), std::vector<int>{165});
    EXPECT_EQ(f->lfWer->tabStops(), std::vector<int>{70});
    EXPECT_EQ(f->lfAusleiheMappe->tabStops(), std::vector<int>{80});

    // Clicking the count option writes "Anzahl" at once and re-sorts by count, putting alien's 2
    // first.
    f->optAnzahl->click();
    EXPECT_EQ(sortierung(k), "Anzahl");
    EXPECT_EQ(zeilen(f->lfAusleihe).first(), "alien\t2");
    EXPECT_EQ(zeilen(f->lfAusleihe).size(), 4);
    EXPECT_EQ(zeilen(f->lfWer), (QStringList{"bernd\t3", "carla\t2"}));
    EXPECT_EQ(zeilen(f->lfAusleiheMappe), (QStringList{"a\t2", "b\t1"}));
    // The window's AusleiheZahlen table holds one row for "Alien" and "alien", so grouping ignores
    // case when the table is built.
    EXPECT_EQ(roh(k.pfad(), "SELECT count(*) FROM AusleiheZahlen WHERE Titel = 'Alien' OR Titel = 'alien'"),
              (std::vector<QStringList>{{"1"}}));
    schliessen(f);

    f = öffnen(k);
    ASSERT_TRUE(f);
    // On reopening, the stored "Anzahl" checks the count option, read before the lists are filled.
    EXPECT_TRUE(f->optAnzahl->isChecked()) << "the stored order is chosen at load";
    EXPECT_EQ(zeilen(f->lfWer), (QStringList{"bernd\t3", "carla\t2"}));
    schliessen(f);
}

// A title or borrower stored with a tab or a line break shows on one line in
// its own column, and the count stays in the column beside it.
TEST(frmStatistikAusleihe, AStoredTabOrLineBreakMovesNoColumn)
{
    Ausleihkatalog k;
    // The doubled quote is SQL's way of writing one apostrophe. The tab in the title and the CR LF
    // in the borrower must each show as one blank.
    k.ausführen("INSERT INTO Ausleihe VALUES ('Heat\tDirector''s Cut', 'Jo\r\nAnn', '03.03.2025', Null)");
    frmStatistikAusleihe* f = öffnen(k);
    ASSERT_TRUE(f);
    EXPECT_EQ(gezeigteZellen(f->lfAusleihe, "Heat\t"), (QStringList{"Heat Director's Cut", "1"}));
    EXPECT_EQ(gezeigteZellen(f->lfWer, "Jo\r\n"), (QStringList{"Jo Ann", "1"}));
    schliessen(f);
}

TEST(frmStatistikAusleihe, AnUnknownOrderIsNeverJoinedIntoTheStatement)
{
    // An order key that is neither "Wert" nor "Anzahl".
    Ausleihkatalog k("[Statistik]\r\nSortierung=Titel; DROP TABLE Filme\r\n");
    mehrLog(k);
    frmStatistikAusleihe* f = öffnen(k);
    ASSERT_TRUE(f);
    // With an unknown key neither option is checked, and the lists keep the order the table gives.
    EXPECT_FALSE(f->optWert->isChecked());
    EXPECT_FALSE(f->optAnzahl->isChecked());
    EXPECT_EQ(zeilen(f->lfAusleihe).size(), 4) << "filled in table order";
    EXPECT_EQ(zeilen(f->lfWer).size(), 2);
    // Filme still exists, so the key text never ran as SQL.
    EXPECT_TRUE(tabellen(k).contains("Filme"));
    // Unlike an empty key, an unknown key is left in Cd.ini as it stands.
    EXPECT_EQ(sortierung(k), "Titel; DROP TABLE Filme");
    schliessen(f);
}

TEST(frmStatistikAusleihe, ATotalAbove32767ShowsInFull)
{
    Ausleihkatalog k;
    // A recursive CTE adds 40000 rows, which with the 3 rows already there makes 40003. That is
    // past 32767, the largest signed 16-bit value, so the total must not be held in 16 bits.
    k.ausführen("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                "INSERT INTO Ausleihe (Titel, Wer, AusDT, EinDT) SELECT 'Massen', 'X', '01.01.2020', '02.01.2020' "
                "FROM n");
    frmStatistikAusleihe* f = öffnen(k);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->lbAusleiheZahlen->text(), "40003");
    schliessen(f);
}

// A statement run on the catalogue before the window opens, meant to leave it without usable data.
struct Leerfall {
    const char* name;
    const char* sql;
};

class LeeresLog : public ::testing::TestWithParam<Leerfall> {};

TEST_P(LeeresLog, SchliesstDasFensterBevorEsErscheint)
{
    Ausleihkatalog k;
    k.ausführen(QString::fromUtf8(GetParam().sql));
    // No data shows a Critical box and returns nullptr instead of a window.
    EXPECT_EQ(öffnen(k), nullptr);
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    EXPECT_EQ(letzte(k).prompt, "Noch keine Daten hinterlegt oder Daten gelöscht - Fenster wird geschlossen");
    EXPECT_EQ(letzte(k).title, "Keine Daten!");
    EXPECT_EQ(letzte(k).flags, sys::mb::Critical);
    // Even though the window never shows, the empty order key is written back as "Wert".
    EXPECT_EQ(sortierung(k), "Wert");
    // Any window built along the way must not be left visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == "frmStatistikAusleihe" && w->isVisible());
}

// An empty log, a first row with an empty title, and a missing log table all count as no data.
INSTANTIATE_TEST_SUITE_P(Fälle, LeeresLog,
                         ::testing::Values(Leerfall{"KeineZeile", "DELETE FROM Ausleihe"},
                                           Leerfall{"ErsteZeileOhneTitel", "UPDATE Ausleihe SET Titel = '' "
                                                                           "WHERE rowid = 1"},
                                           Leerfall{"KeineTabelle", "DROP TABLE Ausleihe"}),
                         [](const auto& fall) { return std::string(fall.param.name); });

TEST(frmStatistikAusleihe, AMissingCatalogueIsReported)
{
    Ausleihkatalog k;
    // Replaces the catalogue's Cd.ini with one whose DB Name0 is "fehlt". The window then looks
    // for "fehlt.mdb" in the program folder and reports it missing.
    k.folder.write("Cd.ini", "[DB]\r\nDB Name0=fehlt\r\n");
    EXPECT_EQ(öffnen(k), nullptr);
    // Only the last box is checked, since more than one may be shown.
    ASSERT_FALSE(k.fake.messages.shown.empty());
    EXPECT_TRUE(letzte(k).prompt.startsWith("Die Datenbank \"" + k.folder.file("fehlt.mdb")));
    EXPECT_EQ(letzte(k).flags, sys::mb::Critical);
}

// erste and zweite are the answers queued for the two questions. gelöscht says whether the log
// must end up empty.
struct Löschfall {
    const char* name;
    int erste, zweite;  // the answers
    bool scheitert;     // a trigger refuses the delete
    bool gelöscht;
};

class Löschen : public ::testing::TestWithParam<Löschfall> {};

TEST_P(Löschen, NurMitZweimalJaUndGanzOderGarNicht)
{
    const Löschfall& fall = GetParam();
    Ausleihkatalog k;
    if (fall.scheitert)
        k.ausführen("CREATE TRIGGER nein BEFORE DELETE ON Ausleihe BEGIN SELECT RAISE(ABORT, 'nein'); END");
    const auto log = k.log();
    const auto filme = k.filme();
    QPointer<frmStatistikAusleihe> f = öffnen(k);
    ASSERT_TRUE(f);
    k.fake.messages.answer(fall.erste);
    // The second answer is queued only after a Yes, since only a Yes leads to the second question.
    if (fall.erste == sys::mb::Yes)
        k.fake.messages.answer(fall.zweite);
    f->cmdDatenlöschen->click();
    EXPECT_EQ(k.fake.messages.shown[0].prompt, "Wollen Sie die Daten löschen?");
    EXPECT_EQ(k.fake.messages.shown[0].title, "Daten löschen");
    // Deleting the statistics never touches the lent marks in Filme.
    EXPECT_EQ(k.filme(), filme) << "the lent marks stay";
    if (fall.gelöscht) {
        EXPECT_EQ(letzte(k).prompt, "Daten wurden gelöscht");
        EXPECT_EQ(letzte(k).title, "Daten gelöscht");
        EXPECT_EQ(letzte(k).flags, sys::mb::OkOnly);
        EXPECT_TRUE(k.log().empty());
        // After the delete AusleiheZahlen is gone, and Ausleihe is kept and emptied with its 4
        // columns.
        EXPECT_EQ(tabellen(k), (QStringList{"Ausleihe", "AusleiheMappe", "Filme", "Unterordner", "Version"}));
        EXPECT_EQ(roh(k.pfad(), "SELECT count(*) FROM pragma_table_info('Ausleihe')"),
                  (std::vector<QStringList>{{"4"}}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(f) << "the window closed";
        k.fake.messages.shown.clear();
        // With the log empty, opening again takes the no-data path.
        EXPECT_EQ(öffnen(k), nullptr);
        EXPECT_EQ(letzte(k).title, "Keine Daten!");
    } else {
        EXPECT_EQ(k.log(), log);
        // A No or a failed delete leaves the log and the window's AusleiheZahlen table as they
        // were.
        EXPECT_TRUE(tabellen(k).contains("AusleiheZahlen"));
        if (fall.scheitert) {
            // The trigger aborts the delete, which rolls back as a whole.
            EXPECT_EQ(letzte(k).prompt, "Die Daten konnten nicht gelöscht werden. Es wurde nichts gelöscht.");
            EXPECT_EQ(letzte(k).title, "Daten löschen");
            EXPECT_EQ(letzte(k).flags, sys::mb::Critical);
        } else {
            // One question after No, two after Yes then No. No further box follows.
            EXPECT_EQ(k.fake.messages.shown.size(), fall.erste == sys::mb::Yes ? 2u : 1u);
        }
        EXPECT_TRUE(f && f->isVisible());
        schliessen(f);
    }
    EXPECT_EQ(k.integrität(), "ok");
}

// In "Nein" the second answer 0 is never queued.
INSTANTIATE_TEST_SUITE_P(Fälle, Löschen,
                         ::testing::Values(Löschfall{"JaJa", sys::mb::Yes, sys::mb::Yes, false, true},
                                           Löschfall{"Nein", sys::mb::No, 0, false, false},
                                           Löschfall{"JaNein", sys::mb::Yes, sys::mb::No, false, false},
                                           Löschfall{"JaJaScheitert", sys::mb::Yes, sys::mb::Yes, true, false}),
                         [](const auto& fall) { return std::string(fall.param.name); });

// Reading the workbook back shows string cells as "s:" and number cells as "n:".
TEST(frmStatistikAusleihe, TheWorkbookHoldsTheThreeGroupsBetweenTwoNewRows)
{
    Ausleihkatalog k;
    mehrLog(k);
    frmStatistikAusleihe* f = öffnen(k);
    ASSERT_TRUE(f);
    f->cmdStatistikExcell->click();
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    EXPECT_EQ(letzte(k).prompt, reports::ExcelAusgabe::bestaetigung("StatistikAusleihe.xls"));
    EXPECT_EQ(letzte(k).title, "Excel Ausgabe");
    EXPECT_EQ(letzte(k).flags, sys::mb::Information);
    const XlsMappe mappe = xlsLesen(k.folder.file("StatistikAusleihe.xls"));
    ASSERT_TRUE(mappe.gelesen) << mappe.fehler.toStdString();
    ASSERT_EQ(mappe.blaetter.size(), 1u);
    EXPECT_EQ(mappe.blaetter[0].name, "cds");
    const auto& z = mappe.blaetter[0].zeilen;
    // 11 rows: the header, 4 titles, a NeueZeile row, 2 borrowers, another NeueZeile row and 2
    // folders.
    ASSERT_EQ(z.size(), 11u);
    EXPECT_EQ(z[0], (QStringList{"s:Titel", "s:Anzahl"}));
    EXPECT_EQ(z[1][1], "n:2") << "the titles by count, highest first";
    // The order among titles with equal counts is not fixed, so the rows are sorted before
    // comparing. "s:aliens|n:1" comes before "s:alien|n:2" because 's' sorts before '|'.
    QStringList titel;
    for (int i = 1; i <= 4; ++i)
        titel << z[std::size_t(i)][0].toLower() + "|" + z[std::size_t(i)][1];
    titel.sort();
    EXPECT_EQ(titel, (QStringList{"s:1984|n:1", "s:aliens|n:1", "s:alien|n:2", "s:der pate|n:1"}));
    EXPECT_EQ(z[5], (QStringList{"s:NeueZeile", ""}));
    // Which spelling of Bernd's group is written is not fixed. Carla is only spelled one way.
    EXPECT_EQ(z[6][0].toLower(), "s:bernd");
    EXPECT_EQ(z[6][1], "n:3");
    EXPECT_EQ(z[7], (QStringList{"s:Carla", "n:2"}));
    EXPECT_EQ(z[8], (QStringList{"s:NeueZeile", ""}));
    EXPECT_EQ(z[9], (QStringList{"s:A", "n:2"}));
    EXPECT_EQ(z[10], (QStringList{"s:B", "n:1"}));
    schliessen(f);
}

TEST(frmStatistikAusleihe, AWorkbookThatCannotBeWrittenIsReportedAndTheOldOneStays)
{
    Ausleihkatalog k;
    // A folder of that name: no file can take its place.
    ASSERT_TRUE(QDir(k.folder.path()).mkpath("StatistikAusleihe.xls/alt"));
    frmStatistikAusleihe* f = öffnen(k);
    ASSERT_TRUE(f);
    f->cmdStatistikExcell->click();
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    // The message is the failure line, a blank line, then the reason.
    EXPECT_TRUE(letzte(k).prompt.startsWith("Die Excel Datei 'StatistikAusleihe.xls' konnte nicht geschrieben werden.\n\n"))
        << letzte(k).prompt.toStdString();
    EXPECT_TRUE(letzte(k).prompt.endsWith("\n\nUnter diesem Namen steht ein Ordner.")) << "the reason, in German";
    EXPECT_EQ(letzte(k).title, "Excel Ausgabe");
    EXPECT_EQ(letzte(k).flags, sys::mb::Critical);
    EXPECT_TRUE(QDir(k.folder.file("StatistikAusleihe.xls/alt")).exists());
    schliessen(f);
}

TEST(frmStatistikAusleihe, TextsOfTheLanguageFileAndTheFieldWord)
{
    // The statistics window reads its texts from the language file's [Statistik Ausleihe] section.
    // Cd.ini's Label1 is its field word.
    Ausleihkatalog k("[Design]\r\nSprache=test.lng\r\nLabel1=Ordner\r\n");
    k.folder.write("test.lng", "[Statistik Ausleihe]\r\nCaption=Verleih\r\nLabel2=Mal\r\nOpt2=Anzahl\r\n");
    frmStatistikAusleihe* f = öffnen(k);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Verleih");
    // The file's Label2 fills all three labels 2, 4 and 5.
    for (int i : {2, 4, 5})
        EXPECT_EQ(f->Label(i)->text(), "Mal");
    EXPECT_EQ(f->optAnzahl->text(), "Anzahl");
    // With a language file named, its missing Label4 empties Label(6) instead of the field word
    // showing.
    EXPECT_EQ(f->Label(6)->text(), "") << "the file's missing Label4 replaces the field word";
    // The file has no key for OK, so the button's text is empty.
    EXPECT_EQ(f->cmdOK->text(), "");
    schliessen(f);

    // Without a language file, Label(6) takes the field word and the other texts are the built-in
    // German ones.
    Ausleihkatalog ohne("[Design]\r\nLabel1=Ordner\r\n");
    f = öffnen(ohne);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Label(6)->text(), "Ordner");
    EXPECT_EQ(f->Label(8)->text(), "Gesamtanzahl ausgeliehener Titel bisher:");
    EXPECT_EQ(f->cmdOK->text(), "&OK");
    schliessen(f);
}

// Whether any pixel of the picture has exactly this colour.
bool hatPixel(const QImage& bild, const QColor& farbe)
{
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (bild.pixelColor(x, y).rgb() == farbe.rgb())
                return true;
    return false;
}

// The lists paint their inside with the user's colours, not white and black.
TEST(frmStatistikAusleihe, TheListsTakeTheUsersBackgroundAndTextColour)
{
    // The colours are read with red in the low byte: 255 gives red, and 8421376 (0x808000) gives
    // red 0, green 128, blue 128.
    Ausleihkatalog k("[Design]\r\nTextFarbe=255\r\nBackcolor=8421376\r\n");
    frmStatistikAusleihe* f = öffnen(k);
    ASSERT_TRUE(f);
    // Shown and given one round of events so that the lists have painted before they are grabbed.
    f->show();
    QCoreApplication::processEvents();
    const QColor text(255, 0, 0);
    const QColor hinten(0, 128, 128);
    for (const vb::ListBox* liste : {f->lfAusleihe, f->lfWer, f->lfAusleiheMappe}) {
        ASSERT_GT(liste->count(), 0);
        const QImage bild = liste->viewport()->grab().toImage();
        // A pixel near the bottom right corner, below the last row, must have the background
        // colour.
        EXPECT_EQ(bild.pixelColor(bild.width() - 2, bild.height() - 2), hinten)
            << liste->objectName().toStdString() << ": below the rows";
        // The first row's rect must hold the text colour and no white.
        const QRect zeile = liste->visualItemRect(liste->item(0));
        EXPECT_TRUE(hatPixel(bild.copy(zeile), text)) << liste->objectName().toStdString() << ": the row's text";
        EXPECT_FALSE(hatPixel(bild.copy(zeile), Qt::white)) << liste->objectName().toStdString();
    }
    schliessen(f);
}

// For a look by eye: RDX_SCREENSHOTS names a folder.
TEST(frmStatistikAusleihe, Screenshot)
{
    // Skipped unless the variable names a folder, which is created if it does not exist yet.
    const QString ordner = qEnvironmentVariable("RDX_SCREENSHOTS");
    if (ordner.isEmpty())
        GTEST_SKIP() << "RDX_SCREENSHOTS not set";
    QDir().mkpath(ordner);
    Ausleihkatalog k("[Design]\r\nLabel1=Mappe\r\nTextFarbe=8388608\r\nBackcolor=16777215\r\n");
    // The extra log rows give every list more than one group for the picture.
    mehrLog(k);
    frmStatistikAusleihe* f = öffnen(k);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->grab().save(ordner + "/frmStatistikAusleihe.png"));
    schliessen(f);
}
