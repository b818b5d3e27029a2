// The number statistics window on a small catalogue: its lists, counters and
// estimate, the order options and their key, the export read back, a missing
// catalogue and counts past 16 bits.
#include "reports/frmStatistik.h"

#include "frame/CdIni.h"
#include "platform/vb/VbControls.h"
#include "tests/platform/xls/XlsLeser.h"
#include "tests/reports/Berichtkatalog.h"
#include "tests/reports/Hauptfensterattrappe.h"
#include "tests/support/Listenzeilen.h"
#include "tests/support/Mitschnitt.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace testing_support;

namespace {

// Collects the text of every row in order, so a whole list can be compared at once; an empty box
// gives an empty list.
QStringList zeilen(const vb::ListBox* box)
{
    QStringList z;
    for (int i = 0; i < box->count(); ++i)
        z << box->item(i)->text();
    return z;
}

// Six titles whose values repeat with other case and umlauts, with an empty quality, a null folder
// and a comma in a size, so that grouping and counting have something to get wrong. The default
// design sets Default=0 and the language codes dt and en that the rows below use.
struct Statistikkatalog : Berichtkatalog {
    explicit Statistikkatalog(const QByteArray& cdIni = "[Design]\r\nDefault=0\r\nDeutsch=dt\r\nEnglisch=en\r\n")
    {
        // Cd.ini is written before any window exists, since the window takes its design and order
        // key from it when it loads.
        folder.write("Cd.ini", "[DB]\r\nDB Name0=filme\r\n" + cdIni);
        // Titel, Anzahl, Format, Cat, Qualität, Mappe, Wer, Dten, Size
        const std::vector<QVariantList> titelzeilen = {
            {"A", 1, "DVD", "Krimi", "1", "M1", "-", "dt", "800"},
            {"B", 2, "MP3", "krimi", "2", "M1", "Anna", "en", "700"},
            {"C", 1, "dvd", "Komödie", "-", "M2", "-", "dt", "0"},
            {"D", 2.5, "VCD", "Öl", "1", QVariant(), "-", "-", "4,7"},
            {"E", 1, "DVD", "öl", "", "m2", "O'Brien", "dt", "10000"},
            {"F", 1, "DVD", "[Neu]", "1", "M1", "-", "en", "0"},
        };
        // Each row goes through titel with the same column list; row D stores 2.5 copies and no
        // Mappe.
        for (const QVariantList& z : titelzeilen)
            titel("Titel, Anzahl, Format, Cat, Qualität, Mappe, Wer, Dten, Size", z);
    }
    // Each call makes a new window, dropping the one before, and runs Form_Load, which the tests
    // need for the lists, the counters and the order key to be filled.
    frmStatistik& öffnen()
    {
        fenster = std::make_unique<frmStatistik>(fake.services, haupt);
        fenster->Form_Load();
        return *fenster;
    }
    // Reads back the order key the window keeps in the Statistik section of Cd.ini.
    QString sortierung() const { return frame::cdIni(fake.services).read("Statistik", "Sortierung"); }
    Hauptfensterattrappe haupt;
    // Owns the window, so the reference öffnen returns stays valid as long as the catalogue.
    std::unique_ptr<frmStatistik> fenster;
};

}  // namespace

TEST(frmStatistik, OpeningFillsListsByValueCountersAndEstimateAndWritesTheOrderBack)
{
    Statistikkatalog k;
    frmStatistik& s = k.öffnen();
    EXPECT_TRUE(k.fake.messages.shown.empty());
    EXPECT_EQ(s.windowTitle(), "Zahlen - Statistik");
    // With no stored key the value order is chosen, and its name is written back to Cd.ini.
    EXPECT_TRUE(s.optWert->isChecked());
    EXPECT_EQ(k.sortierung(), "Wert");
    // Format groups ignore case, so DVD, dvd and the two further DVD rows make 4; MP3 and VCD show
    // 1 each although their Anzahl is 2 and 2.5, so rows are counted, not copies.
    EXPECT_EQ(zeilen(s.lfFormat), QStringList({"DVD\t4", "MP3\t1", "VCD\t1"}));
    // Grouped without regard to case, umlauts too; "[Neu]" first in German order.
    ASSERT_EQ(s.lfCat->count(), 4);
    EXPECT_EQ(s.lfCat->item(0)->text(), "[Neu]\t1");
    EXPECT_EQ(s.lfCat->item(1)->text(), "Komödie\t1");
    // toLower, because the test does not fix which spelling of Krimi/krimi or Öl/öl is shown; each
    // group counts 2.
    EXPECT_EQ(s.lfCat->item(2)->text().toLower(), "krimi\t2");
    EXPECT_EQ(s.lfCat->item(3)->text().toLower(), "öl\t2");
    // Row E's empty quality is not listed: "1" on rows A, D and F gives 3, "-" and "2" one each,
    // five rows in all.
    EXPECT_EQ(zeilen(s.lfQualität), QStringList({"-\t1", "1\t3", "2\t1"}));
    // M1 and M2/m2 make two folders; row D's null Mappe adds none.
    EXPECT_EQ(s.lfMappe->count(), 2);
    EXPECT_EQ(s.lfFormat->tabStops(), std::vector<int>({80, 50}));
    EXPECT_EQ(s.lfQualität->tabStops(), std::vector<int>());
    EXPECT_EQ(s.lfMappe->tabStops(), std::vector<int>({50}));

    // Of the six rows three carry Dten "dt", two "en" and one "-", the 3, 2 and 1 expected for
    // lbdeu, lbengl and lbohneSP.
    const std::pair<QLabel*, const char*> erwartet[] = {
        {s.lbGesamt, "6"}, {s.lbAus, "2"},    {s.lbDVD, "4"},      {s.lbCDs, "4"},   {s.lbdeu, "3"},
        {s.lbengl, "2"},   {s.lbohneSP, "1"}, {s.lborgDVD, "1"},   {s.lbkopDVD, "3"},
    };
    for (const auto& [label, text] : erwartet)
        EXPECT_EQ(label->text(), QString::fromUtf8(text)) << label->objectName().toStdString();
    // For the byte texts only their presence is checked, not a value.
    EXPECT_FALSE(s.lbByte->text().isEmpty());
    EXPECT_FALSE(s.lbByteges->text().isEmpty());
    EXPECT_FALSE(s.tfDVDSize->isVisible());
}

// A catalogue without the language column: those counters show 0 as before,
// the others their counts, and the log says which count failed and why.
TEST(frmStatistik, ACounterThatCannotBeReadShowsZeroAndIsSaidOnlyWhenTurnedOn)
{
    // The warnings checked below are the lines gesagt returns for the category rondavex.reports
    // while the lambda runs.
    const QStringList warnungen = gesagt("rondavex.reports", [] {
        Statistikkatalog k;
        // Without Dten every count that filters on the language fails in SQLite, while the counts
        // that do not use it still work.
        k.d->execute("ALTER TABLE Filme DROP COLUMN Dten");
        frmStatistik& s = k.öffnen();
        EXPECT_TRUE(k.fake.messages.shown.empty());
        EXPECT_EQ(s.lbdeu->text(), "0");
        EXPECT_EQ(s.lbohneSP->text(), "0");
        EXPECT_EQ(s.lbGesamt->text(), "6");
        EXPECT_EQ(s.lbDVD->text(), "4");
    });
    // Filtering first by the query and then by the error text keeps only lines carrying both, so
    // the failed query and its cause must stand on one line.
    EXPECT_FALSE(warnungen.filter("Gezählt als 0: SELECT COUNT(*) AS Zähler FROM Filme WHERE Dten LIKE '-' - ")
                     .filter("no such column: Dten")
                     .isEmpty())
        << warnungen.join('\n').toStdString();
}

TEST(frmStatistik, OptionsRewriteTheKeyAndRefillWithoutRecounting)
{
    // A stored "Anzahl" selects the count option; DVD with 4 and quality "1" with 3 lead as the
    // largest groups.
    Statistikkatalog k("[Design]\r\nDefault=0\r\n[Statistik]\r\nSortierung=Anzahl\r\n");
    frmStatistik& s = k.öffnen();
    EXPECT_TRUE(s.optAnzahl->isChecked());
    EXPECT_EQ(s.lfFormat->item(0)->text(), "DVD\t4");
    EXPECT_EQ(s.lfQualität->item(0)->text(), "1\t3");
    // Two Zip rows added after opening must not appear: the options only re-sort the tables
    // Form_Load built.
    k.d->execute("INSERT INTO Filme (Titel, Format) VALUES ('Z1', 'Zip'), ('Z2', 'Zip')");
    s.optWert->click();
    EXPECT_EQ(k.sortierung(), "Wert");
    EXPECT_EQ(zeilen(s.lfFormat), QStringList({"DVD\t4", "MP3\t1", "VCD\t1"})) << "tables rebuilt at opening only";
    EXPECT_EQ(s.lbGesamt->text(), "6");
    s.optAnzahl->click();
    EXPECT_EQ(k.sortierung(), "Anzahl");
}

TEST(frmStatistik, UnknownStoredOrderSelectsNoOptionAndListsStayEmptyUntilOneIsChosen)
{
    // A stored order matching neither option leaves both unchecked and the lists empty, while the
    // counters still fill.
    Statistikkatalog k("[Design]\r\nDefault=0\r\n[Statistik]\r\nSortierung=Titel; DROP TABLE Filme\r\n");
    frmStatistik& s = k.öffnen();
    EXPECT_FALSE(s.optWert->isChecked());
    EXPECT_FALSE(s.optAnzahl->isChecked());
    EXPECT_EQ(s.lfFormat->count(), 0);
    EXPECT_EQ(s.lbGesamt->text(), "6");
    // The table still holds all six rows after opening with that key.
    EXPECT_EQ(k.d->scalar("SELECT count(*) FROM Filme").toInt(), 6);
    // Choosing an option fills the lists from the tables already built: three format groups.
    s.optAnzahl->click();
    EXPECT_EQ(s.lfFormat->count(), 3);
}

TEST(frmStatistik, ExportWritesTheFourGroupsWithNewLineRowsAndReplacesTheOldWorkbook)
{
    Statistikkatalog k;
    // A file of that name is already there; the read below succeeds with one sheet, so it was
    // replaced.
    k.folder.write("Statistik.xls", "alt");
    frmStatistik& s = k.öffnen();
    s.cmdStatistikExcell->click();
    ASSERT_EQ(k.fake.messages.prompts(),
              QStringList{"Die Excel Datei wurde im Programmverzeichnis unter dem Namen 'Statistik.xls' abgelegt."});
    EXPECT_EQ(k.fake.messages.shown[0].title, "Excel Ausgabe");
    const XlsMappe m = xlsLesen(k.folder.file("Statistik.xls"));
    ASSERT_TRUE(m.gelesen) << m.fehler.toStdString();
    ASSERT_EQ(m.blaetter.size(), 1u);
    const auto& z = m.blaetter[0].zeilen;
    // One header row, 3 format rows, a NeueZeile row, 4 category rows, another, 3 quality rows,
    // another and 2 folder rows: 16 rows.
    ASSERT_EQ(z.size(), 1u + 3 + 1 + 4 + 1 + 3 + 1 + 2);
    EXPECT_EQ(z[0], QStringList({"s:Format", "s:Anzahl"}));
    // Cells come back tagged "s:" for text and "n:" for numbers, so DVD's count of 4 was written
    // as a number.
    EXPECT_EQ(z[1].value(1), "n:4");
    // The separators sit at rows 4, 9 and 13: after 1+3, then 5+4, then 10+3 rows.
    EXPECT_EQ(z[4], QStringList({"s:NeueZeile", ""}));
    EXPECT_EQ(z[9], QStringList({"s:NeueZeile", ""}));
    EXPECT_EQ(z[13], QStringList({"s:NeueZeile", ""}));
}

// A value stored with a tab or a line break shows on one line in its own
// column, and the count stays in the column beside it.
TEST(frmStatistik, AStoredTabOrLineBreakMovesNoColumn)
{
    Statistikkatalog k;
    // A seventh row with a tab in its format and a line break in its category.
    k.titel("Titel, Anzahl, Format, Cat, Qualität, Mappe", {"G", 1, "Blu\tRay", "Sci\r\nFi", "1", "M1"});
    frmStatistik& s = k.öffnen();
    // The row shown for each stored value must give two cells: the text with a blank in place of
    // the tab or break, and then the count.
    EXPECT_EQ(gezeigteZellen(s.lfFormat, "Blu\tRay"), (QStringList{"Blu Ray", "1"}));
    EXPECT_EQ(gezeigteZellen(s.lfCat, "Sci\r\nFi"), (QStringList{"Sci Fi", "1"}));
}

TEST(frmStatistik, MissingCatalogueSaysSoAndCreatesNoFile)
{
    Statistikkatalog k;
    // A catalogue name with no file behind it in the folder.
    k.haupt.name = "fehlt";
    frmStatistik& s = k.öffnen();
    EXPECT_EQ(k.fake.messages.prompts(), QStringList{"Noch kein Datensatz erfasst!"});
    EXPECT_EQ(k.fake.messages.shown[0].title, "");
    // The counters stay blank rather than 0, and opening must not create fehlt.mdb.
    EXPECT_EQ(s.lbGesamt->text(), "");
    EXPECT_FALSE(QFile::exists(k.folder.file("fehlt.mdb")));
}

TEST(frmStatistik, EmptyCatalogueShowsZerosAndNoMessage)
{
    Statistikkatalog k;
    // With no rows left the lists are empty and the counters show 0, and unlike a missing
    // catalogue no message appears.
    k.d->execute("DELETE FROM Filme");
    frmStatistik& s = k.öffnen();
    EXPECT_TRUE(k.fake.messages.shown.empty());
    EXPECT_EQ(s.lfFormat->count(), 0);
    for (QLabel* l : {s.lbGesamt, s.lbCDs, s.lbDVD, s.lbAus, s.lbohneCover, s.lborgDVD})
        EXPECT_EQ(l->text(), "0") << l->objectName().toStdString();
}

TEST(frmStatistik, CountsPastSixteenBits)
{
    Statistikkatalog k;
    // 40000 generated PC rows on top of the six: 40006 is above 32767, the largest signed 16-bit
    // value.
    k.d->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                 "INSERT INTO Filme (Titel, Anzahl, Format) SELECT 'T' || i, 1, 'PC' FROM n");
    frmStatistik& s = k.öffnen();
    EXPECT_TRUE(k.fake.messages.shown.empty());
    EXPECT_EQ(s.lbGesamt->text(), "40006");
    // In value order the groups are DVD, MP3, PC and VCD, so PC is row 2.
    EXPECT_EQ(s.lfFormat->item(2)->text(), "PC\t40000");
}

TEST(frmStatistik, UserLookTakesThreeHeadersFromCdIniAndKeepsMappe)
{
    // Label3, Label7 and Label2 name the first three headers in that order; no key names the
    // fourth, which keeps Mappe. TextFarbe 255 and Backcolor 16777215 are expected as red text on
    // white.
    Statistikkatalog k("[Design]\r\nTextFarbe=255\r\nBackcolor=16777215\r\nLabel2=Güte\r\nLabel3=Medium\r\n"
                       "Label7=Genre\r\n");
    frmStatistik& s = k.öffnen();
    EXPECT_EQ(s.kopf[0]->text(), "Medium");
    EXPECT_EQ(s.kopf[1]->text(), "Genre");
    EXPECT_EQ(s.kopf[2]->text(), "Güte");
    EXPECT_EQ(s.kopf[3]->text(), "Mappe");
    EXPECT_EQ(s.lbGesamt->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(s.Line1[0]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The lists paint their rows with Base and Text.
    for (const vb::ListBox* liste : {s.lfFormat, s.lfCat, s.lfQualität, s.lfMappe}) {
        EXPECT_EQ(liste->palette().color(QPalette::Text), QColor(255, 0, 0)) << liste->objectName().toStdString();
        EXPECT_EQ(liste->palette().color(QPalette::Base), QColor(255, 255, 255)) << liste->objectName().toStdString();
    }

    // A second catalogue with the default design, to show the built-in header word.
    Statistikkatalog standard;
    EXPECT_EQ(standard.öffnen().kopf[0]->text(), "Formate") << "the plain look keeps the built-in words";
}

TEST(frmStatistik, Screenshot)
{
    // The picture is made only when RDX_SCREENSHOTS names a folder, which is created if it is
    // missing.
    const QString ziel = qEnvironmentVariable("RDX_SCREENSHOTS");
    if (ziel.isEmpty())
        GTEST_SKIP() << "RDX_SCREENSHOTS not set";
    QDir().mkpath(ziel);
    Statistikkatalog k("[Design]\r\nTextFarbe=8388608\r\nBackcolor=16777215\r\nTextFont=DejaVu Sans\r\n"
                       "Label2=Güte\r\nLabel3=Medium\r\nLabel7=Genre\r\n");
    frmStatistik& s = k.öffnen();
    s.show();
    // Events are processed so the shown window is laid out and painted before grab takes it.
    QApplication::processEvents();
    EXPECT_TRUE(s.grab().save(ziel + "/frmStatistik.png"));
}
