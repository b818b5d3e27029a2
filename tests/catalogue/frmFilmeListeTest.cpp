// The title list: row layouts, the whole list, filters, views, the combo box
// fills and the re-run of the selection in force.
#include "tests/catalogue/Filmkatalog.h"
#include "tests/support/Kombis.h"
#include "tests/support/TempFolder.h"

#include "catalogue/Kombiwerte.h"
#include "platform/db/Database.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <functional>

#include <sqlite3.h>

#include <cstring>
#include <memory>

using namespace testing_support;

namespace {

// Joins cells with tabs into the text of one list row, so each expected row below spells out every
// cell and its padding separately.
QString zeile(std::initializer_list<QString> zellen)
{
    return QStringList(zellen).join(QLatin1Char('\t'));
}

// Gives n spaces, so an expected cell shows its width as text plus padding; for example, "DVD" +
// b(11) is a 14-character cell.
QString b(int n)
{
    return QString(n, QLatin1Char(' '));
}

// The rows of pixels, from the top, that hold ink darker than mid-grey.
std::pair<int, int> tinte(const QImage& bild)
{
    // Both start at -1, so an image without any pixel darker than mid-grey gives {-1, -1}.
    int oben = -1;
    int unten = -1;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (qGray(bild.pixel(x, y)) < 128) {
                // Only the first inked row sets oben; every later inked row moves unten, which
                // ends on the last one.
                if (oben < 0)
                    oben = y;
                unten = y;
                // One dark pixel is enough to count a row as inked, so the rest of that row is
                // skipped.
                break;
            }
    return {oben, unten};
}

}  // namespace

// Capitals with marks keep them: the row is as tall as the title drawn
// without any clipping, with a free pixel above the marks.
TEST(GanzeListe, ARowShowsTheMarksAboveCapitals)
{
    // The new row fills every column of Filme with placeholder values; only its title, with a
    // capital under a ring, is looked at here.
    Filmkatalog k;
    k.ausführen("INSERT INTO Filme (Titel, Anzahl, Format, Qualität, Mappe, Wer, Info, Dten, Datum, Cat, AusDatum, "
                "Cover, Size, Unterordner) VALUES ('Åland', 1, 'DVD', '1', 'A', '-', '-', '-', '2025-01-01', "
                "'Drama', '-', '-', '0', '-')");
    frmFilme& f = k.fenster();
    // The window is shown and events are run so that the list is laid out and its viewport can be
    // grabbed as drawn pixels.
    f.show();
    f.c.Alle->click();
    QCoreApplication::processEvents();
    vb::ListBox* liste = f.c.lfListe;
    for (const QString& titel : {QStringLiteral("Öl"), QStringLiteral("Åland")}) {
        // A row's text starts with the title and then a tab, so matching on title plus tab finds
        // exactly that title's row and no longer title that begins the same way.
        const auto treffer = liste->findItems(titel + '\t', Qt::MatchStartsWith);
        ASSERT_EQ(treffer.size(), 1) << titel.toStdString();
        // An unselected row is required so that the grabbed pixels come from the row's plain
        // drawing, which tinte measures.
        ASSERT_FALSE(treffer[0]->isSelected());
        liste->scrollToItem(treffer[0]);
        const QImage bild = liste->viewport()->grab().toImage();
        const QRect zeile = liste->visualItemRect(treffer[0]);
        // The row's rectangle must lie inside the grab, or the copy below would read beyond the
        // image.
        ASSERT_TRUE(bild.rect().contains(zeile)) << titel.toStdString();
        // Only a strip as wide as the title's advance plus 4 pixels is compared, so ink from the
        // other cells of the row is left out.
        const int breite = QFontMetrics(liste->font()).horizontalAdvance(titel) + 4;

        // The same title drawn on a free page.
        QImage frei(breite + 8, zeile.height() * 4, QImage::Format_RGB32);
        frei.fill(Qt::white);
        QPainter maler(&frei);
        maler.setFont(liste->font());
        maler.setPen(Qt::black);
        maler.drawText(QPointF(4, zeile.height() * 2), titel);
        maler.end();
        // The ink span of the unclipped drawing, which the row's span is measured against.
        const auto [freiOben, freiUnten] = tinte(frei);

        // The strip starts at the row's top, so oben and unten count from the row's own first
        // pixel line.
        const auto [oben, unten] = tinte(bild.copy(zeile.left(), zeile.top(), breite, zeile.height()));
        // An oben of at least 1 means the topmost pixel line of the row holds no ink.
        EXPECT_GE(oben, 1) << titel.toStdString() << ": the marks touch the row above";
        // A pixel's difference is the rounding of the baseline; cut marks lose more.
        EXPECT_GE(unten - oben, freiUnten - freiOben - 1) << titel.toStdString() << ": cut";
    }
}

// A stored title may hold a tab or a line break (a converted Windows catalogue,
// the tools grid): its row shows each cell on one line, as the exports write
// it, so that no column moves; the row still finds its own title.
TEST(GanzeListe, ATitleWithATabOrLineBreakMovesNoColumnAndFindsItsRecord)
{
    Filmkatalog k;
    // Both titles are bound as parameters, so the tab and the CR LF reach the table unchanged; the
    // category 'Dra\tma' also holds a tab.
    for (const char* titel : {"Heat\tDirector's Cut", "Zwei\r\nZeilen"})
        k.ausführen("INSERT INTO Filme (Titel, Anzahl, Format, Qualität, Mappe, Wer, Info, Dten, Datum, Cat, AusDatum, "
                    "Cover, Size, Unterordner) VALUES (?, 1, 'DVD', '1', 'A', '-', '-', '-', '2025-01-01', 'Dra\tma', "
                    "'-', '-', '0', '-')",
                    {QString::fromUtf8(titel)});
    frmFilme& f = k.fenster();
    f.show();
    f.c.Alle->click();
    vb::ListBox* liste = f.c.lfListe;
    // Searches text(), which keeps the title as stored, and returns -1 when no row starts with
    // that title and a tab.
    const auto zeileVon = [&](const QString& titel) {
        for (int i = 0; i < liste->count(); ++i)
            if (liste->text(i).startsWith(titel + '\t'))
                return i;
        return -1;
    };
    struct Fall {
        QString titel, gezeigt;
    };
    // A tab shows as one space, and the two characters CR LF also show as one space.
    for (const Fall& fall : {Fall{"Heat\tDirector's Cut", "Heat Director's Cut"}, Fall{"Zwei\r\nZeilen", "Zwei Zeilen"}}) {
        SCOPED_TRACE(fall.gezeigt.toStdString());
        const int zeile = zeileVon(fall.titel);
        ASSERT_GE(zeile, 0) << "the row's text keeps the title as stored";
        // shownText() is what the row displays; it splits into exactly six cells only if no cell
        // keeps a tab of its own.
        const QStringList zellen = liste->shownText(zeile).split('\t');
        ASSERT_EQ(zellen.size(), 6) << liste->shownText(zeile).toStdString();
        EXPECT_EQ(zellen[0], fall.gezeigt);
        // The category's tab also becomes a space, and the cell is padded to 18 characters: 6 for
        // "Dra ma" plus 12 spaces.
        EXPECT_EQ(zellen[1], "Dra ma" + b(12));

        // Choosing the row loads its record. Comparing tfTitel with the stored title, tab or line
        // break included, shows the row leads to its own record and not to one found by the shown
        // text.
        liste->setCurrentRow(zeile);
        EXPECT_EQ(f.c.tfTitel->text(), fall.titel) << "the clicked row's own record";
        EXPECT_EQ(liste->currentRow(), zeile) << "and its row stays marked";
    }
    // Every list row is read back by zeilen(), so both counts match.
    EXPECT_EQ(k.zeilen().size(), liste->count());
    // A screenshot is saved only when RDX_SCREENSHOTS names a folder; otherwise the step is
    // skipped.
    if (const QByteArray ordner = qgetenv("RDX_SCREENSHOTS"); !ordner.isEmpty())
        liste->grab().save(QString::fromUtf8(ordner) + "/frmFilme_Tabtitel.png");
}

// One row-layout case: the settings file text, the title whose row is checked, and that row's
// expected text.
struct Zeilenfall {
    const char* name;
    QByteArray cdIni;
    QString titel;
    QString erwartet;  // "" = no rows at all
};

class Zeilenformat : public ::testing::TestWithParam<Zeilenfall> {};

TEST_P(Zeilenformat, CellsAreCutAndPaddedToTheirWidths)
{
    const auto& fall = GetParam();
    // The catalogue is built with the case's settings text, which decides the order of the middle
    // cells and what the sixth cell shows.
    Filmkatalog k(fall.cdIni);
    frmFilme& f = k.fenster();
    f.c.Alle->click();
    // An empty expected text means the list must stay empty.
    if (fall.erwartet.isEmpty()) {
        EXPECT_EQ(f.c.lfListe->count(), 0);
        return;
    }
    // The title is escaped so that characters such as '[' or '#' match literally. The tab after it
    // keeps "Matrix" from also matching the row of "Matrix 2".
    const QStringList zeilen = k.zeilen().filter(QRegularExpression("^" + QRegularExpression::escape(fall.titel) + "\t"));
    ASSERT_EQ(zeilen.size(), 1);
    EXPECT_EQ(zeilen[0], fall.erwartet);
}

// Every expected row keeps the title unpadded. It then has cells of 18, 14, 4, 18 and 15
// characters; for example, "Science Fi" + b(8) = 18 and "-" + b(14) = 15. Sortierung=KF puts the
// category before the format and FK puts it after. 6tes Feld=W shows the borrower and A shows the
// count. A long borrower is cut to the 15 characters of its cell, "3" is padded to 4, and Null
// cells give blank cells of full width. The lower-case "kf" is not taken for KF, and that
// catalogue then lists nothing.
INSTANTIATE_TEST_SUITE_P(
    Liste, Zeilenformat,
    ::testing::Values(
        Zeilenfall{"KatFormatWer", "[Funktionen]\r\nSortierung=KF\r\n6tes Feld=W\r\n", "Matrix",
                   zeile({"Matrix", "Science Fi" + b(8), "DVD" + b(11), "1.00", "A" + b(17), "-" + b(14)})},
        Zeilenfall{"FormatKatWer", "[Funktionen]\r\nSortierung=FK\r\n6tes Feld=W\r\n", "Matrix",
                   zeile({"Matrix", "DVD" + b(11), "Science Fi" + b(8), "1.00", "A" + b(17), "-" + b(14)})},
        Zeilenfall{"KatFormatAnzahl", "[Funktionen]\r\nSortierung=KF\r\n6tes Feld=A\r\n", "Matrix",
                   zeile({"Matrix", "Science Fi" + b(8), "DVD" + b(11), "1.00", "A" + b(17), "2" + b(14)})},
        Zeilenfall{"FormatKatAnzahl", "[Funktionen]\r\nSortierung=FK\r\n6tes Feld=A\r\n", "Der Pate",
                   zeile({"Der Pate", "DVD" + b(11), "Krimi" + b(13), "1.00", "C" + b(17), "3" + b(14)})},
        Zeilenfall{"LongBorrowerCutTo15", "", "Matrix 2",
                   zeile({"Matrix 2", "Science Fi" + b(8), "DVD" + b(11), "1.00", "A" + b(17), "Maximilian Must"})},
        Zeilenfall{"ShortQualityPadded", "", "Mask",
                   zeile({"Mask", "Musik" + b(13), "MP3" + b(11), "3   ", "D" + b(17), "-" + b(14)})},
        Zeilenfall{"NullCellsAreEmpty", "[Funktionen]\r\n6tes Feld=A\r\n", "Zorro",
                   zeile({"Zorro", b(18), b(14), b(4), b(18), b(15)})},
        Zeilenfall{"SettingsAreComparedExactly", "[Funktionen]\r\nSortierung=kf\r\n", "", ""}),
    [](const auto& fallInfo) { return std::string(fallInfo.param.name); });

// The total count shows 14 before any list is built; przAlleListe then fills the list in title
// order and sets the selection count.
TEST(GanzeListe, ListsEveryTitelInGermanOrderAndCountsThem)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    EXPECT_EQ(f.c.lbAnzahlF->text(), "14");
    f.przAlleListe();
    EXPECT_EQ(k.titel(), alleTitel()) << "a Null cell does not end the fill";
    EXPECT_EQ(f.c.lbAnzahlSel->text(), "14");
    EXPECT_EQ(f.SortFeld, "Titel");
    // Setting "99" first shows that the click empties the count itself rather than leaving an
    // earlier value.
    f.c.lbAnzahlSel->setText("99");
    f.c.Alle->click();
    EXPECT_EQ(k.titel(), alleTitel());
    EXPECT_EQ(f.c.lbAnzahlSel->text(), "") << "Alle anzeigen leaves the count empty";
}

TEST(GanzeListe, FollowsTheSortOrderAndNeverOrdersByAColumnFilmeLacks)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // With the date sort set, the full list runs from the newest date down, and titles without a
    // date come last.
    f.przSortDatumAb();
    f.c.Alle->click();
    EXPECT_EQ(k.titel(), QStringList({"Aliens", "Alien 3", "Alien", "Ärger im Paradies", "Matrix 2", "Matrix",
                                      "Der Pate", "Film 31", "Film #1", "Mask", "Ocean's Eleven", "Öl", "[Rec]",
                                      "Zorro"}))
        << "newest date first, no date last";

    f.przSortClear();
    // Titel2 is not a column of Filme; the full list must still come out in title order instead of
    // failing on that column.
    f.SortFeld = "Titel2";  // as an older sub-entry list left it
    f.przAlleListe();
    EXPECT_EQ(k.titel(), alleTitel());
}

TEST(GanzeListe, AStatementThatFailsGivesAnEmptyListAndZero)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // przclose closes the connection. The Alle button opens it again, but a direct przAlleListe on
    // the closed connection gives no rows and the count "0".
    f.przAlleListe();
    f.przclose();
    f.c.Alle->click();  // the database is opened again
    EXPECT_EQ(f.c.lfListe->count(), 14);
    f.przclose();
    f.przAlleListe();
    EXPECT_EQ(f.c.lfListe->count(), 0);
    EXPECT_EQ(f.c.lbAnzahlSel->text(), "0");
}

TEST(GanzeListe, ACatalogueLockedByAnotherProgramGivesAnEmptyListAndZero)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    f.przAlleListe();
    // A second connection of its own takes an exclusive lock on the same file, so the window's
    // read fails while the lock lasts.
    sqlite3* andere = nullptr;
    ASSERT_EQ(sqlite3_open(k.folder.file("filme.mdb").toUtf8().constData(), &andere), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(andere, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    f.przAlleListe();
    EXPECT_EQ(f.c.lfListe->count(), 0);
    EXPECT_EQ(f.c.lbAnzahlSel->text(), "0");
    // After the lock is released and the second connection closed, the same call lists all 14
    // titles again, so the failure does not stick.
    sqlite3_exec(andere, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(andere);
    f.przAlleListe();
    EXPECT_EQ(f.c.lfListe->count(), 14);
}

// The box and its hidden text field are pointers to members of FilmeControls, so each case names
// its controls before any window exists; f.c.*box finds them in the window.
struct Filterfall {
    const char* name;
    vb::ComboBox* FilmeControls::*box;
    QString wahl;
    QLineEdit* FilmeControls::*versteckt;
    QStringList titel;
};

class Filter : public ::testing::TestWithParam<Filterfall> {};

TEST_P(Filter, ListsTheMatchingTitlesAndRemembersTheChoice)
{
    const auto& fall = GetParam();
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // A view box is checked and an unrelated hidden filter text is set first, so the test can see
    // that the chosen filter clears both.
    f.c.chkdat->setChecked(true);
    f.c.tfcmbCat->setText("alt");
    wählen(f.c.*fall.box, fall.wahl);
    EXPECT_EQ(k.titel(), fall.titel);
    EXPECT_EQ(f.c.lbAnzahlSel->text(), QString::number(fall.titel.size()));
    EXPECT_EQ(f.wortauswahl().wort, fall.wahl);
    // The chosen value travels as a bound value of the selection and never appears in its SQL
    // text.
    EXPECT_EQ(f.auswahl().werte, QVariantList({fall.wahl})) << "the value is bound, never joined";
    EXPECT_FALSE(f.auswahl().sql.contains(fall.wahl));
    // Only the chosen column's hidden field keeps the choice; all other hidden fields and combo
    // boxes are left empty.
    EXPECT_EQ((f.c.*fall.versteckt)->text(), fall.wahl);
    for (QLineEdit* t : {f.c.tfcmbFormat, f.c.tfcmbQualität, f.c.tfcmbMappe, f.c.tfcmbCat, f.c.tfcmbWer}) {
        if (t != f.c.*fall.versteckt) {
            EXPECT_EQ(t->text(), "") << t->objectName().toStdString();
        }
    }
    for (vb::ComboBox* box : {f.c.cmbFormat, f.c.cmbQualität, f.c.cmbMappe, f.c.cmbCat, f.c.cmbWer}) {
        if (box != f.c.*fall.box) {
            EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
        }
    }
    EXPECT_FALSE(f.c.chkdat->isChecked());
    EXPECT_FALSE(f.GanzeListeFlag);
}

// One case for each filter column. "1.00" and "2,5" are matched as the texts they are. An unclosed
// "[x" lists no title at all, and a value with an apostrophe still finds its row.
INSTANTIATE_TEST_SUITE_P(
    Spalten, Filter,
    ::testing::Values(
        Filterfall{"FormatWithoutRegardToCase", &FilmeControls::cmbFormat, "DVD", &FilmeControls::tfcmbFormat,
                   {"Alien", "Alien 3", "Ärger im Paradies", "Der Pate", "Matrix", "Matrix 2", "Ocean's Eleven"}},
        Filterfall{"QualityAsText", &FilmeControls::cmbQualität, "1.00", &FilmeControls::tfcmbQualität,
                   {"Der Pate", "Matrix", "Matrix 2"}},
        Filterfall{"QualityWithComma", &FilmeControls::cmbQualität, "2,5", &FilmeControls::tfcmbQualität,
                   {"Ärger im Paradies"}},
        Filterfall{"QualityDash", &FilmeControls::cmbQualität, "-", &FilmeControls::tfcmbQualität,
                   {"Film #1", "Film 31"}},
        Filterfall{"FolderWithApostrophe", &FilmeControls::cmbMappe, "Kino's", &FilmeControls::tfcmbMappe,
                   {"Ocean's Eleven"}},
        Filterfall{"FolderUnclosedBracketListsNothing", &FilmeControls::cmbMappe, "[x", &FilmeControls::tfcmbMappe,
                   {}},
        Filterfall{"CategoryWithUmlautsWithoutRegardToCase", &FilmeControls::cmbCat, "Öl", &FilmeControls::tfcmbCat,
                   {"Film 31", "Öl"}},
        Filterfall{"Borrower", &FilmeControls::cmbWer, "Anna", &FilmeControls::tfcmbWer, {"Ocean's Eleven"}},
        Filterfall{"BorrowerFullName", &FilmeControls::cmbWer, "Maximilian Mustermann",
                   &FilmeControls::tfcmbWer, {"Matrix 2"}}),
    [](const auto& fallInfo) { return std::string(fallInfo.param.name); });

TEST(Filter, ATitleWithAnApostropheGoesThroughEveryFilter)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // Each of these choices lists the title with an apostrophe, so the same record is reached
    // through every filter column.
    const std::pair<vb::ComboBox*, QString> wahlen[] = {
        {f.c.cmbFormat, "DVD"}, {f.c.cmbQualität, "1"}, {f.c.cmbMappe, "Kino's"}, {f.c.cmbCat, "Krimi"},
        {f.c.cmbWer, "Anna"}};
    for (const auto& [box, wahl] : wahlen) {
        wählen(box, wahl);
        EXPECT_TRUE(k.titel().contains("Ocean's Eleven")) << box->objectName().toStdString();
        // The index in titel() is used as the row number, which holds because titel() reads the
        // rows in list order.
        f.c.lfListe->setCurrentRow(k.titel().indexOf("Ocean's Eleven"));
        EXPECT_EQ(f.c.tfTitel->text(), "Ocean's Eleven");
    }
}

TEST(Filter, AColumnFilterTurnsAnEmptyOrItsOwnSortColumnIntoTitle)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // A filter on the column the list is sorted by turns the sort into Titel. A sort on another
    // column, here Mappe, is kept, and the rows then run from folder A to folder Kino's.
    f.SortFeld = "Format";
    wählen(f.c.cmbFormat, "PC");
    EXPECT_EQ(f.SortFeld, "Titel");
    f.SortFeld = "Mappe";
    wählen(f.c.cmbFormat, "DVD");
    EXPECT_EQ(f.SortFeld, "Mappe");
    EXPECT_EQ(k.titel().first(), "Alien") << "Mappe A first";
    EXPECT_EQ(k.titel().last(), "Ocean's Eleven") << "Mappe Kino's last";
    // The detail field and the second format box show the same text after the filter.
    EXPECT_EQ(f.c.tfFormat->text(), f.c.cmbFormat1->text());
}

TEST(Kombis, HoldDistinctValuesWithoutRegardToCaseInGermanOrderWithoutNull)
{
    // AusleiherListe=x is a value that no case below expects, and with it the borrower choice box
    // lists the same entries as the borrower filter box.
    Filmkatalog k("[Funktionen]\r\nAusleiherListe=x\r\n");
    frmFilme& f = k.fenster();
    EXPECT_EQ(einträge(f.c.cmbFormat), QStringList({"Audio", "DVD", "MP3", "PC", "VCD", "XVID"}));
    EXPECT_EQ(einträge(f.c.cmbFormat1), einträge(f.c.cmbFormat));
    // The category box holds one entry for Öl, however the stored spellings differ in case.
    EXPECT_EQ(einträge(f.c.cmbCat).filter(QRegularExpression("^[öÖ]l$")).size(), 1);
    EXPECT_EQ(einträge(f.c.cmbQualität), QStringList({"-", "1", "1.00", "2", "2,5", "3", "4"}));
    // The counts are listed as integer texts, without a decimal part.
    EXPECT_EQ(einträge(f.c.cmbAnzahl1), QStringList({"1", "2", "3"})) << "numbers as CStr writes them";
    EXPECT_EQ(einträge(f.c.cmbWer), QStringList({"-", "Anna", "Maximilian Mustermann"}));
    EXPECT_EQ(einträge(f.c.cmbWer1), einträge(f.c.cmbWer));
    EXPECT_EQ(einträge(f.c.cmbDten1), QStringList({"-", "dt", "en"}));
    // Filling a box leaves it with no current entry.
    for (vb::ComboBox* box : {f.c.cmbFormat, f.c.cmbWer, f.c.cmbCat})
        EXPECT_EQ(box->currentIndex(), -1) << "a fill selects nothing";
}

TEST(Kombis, TheBorrowerChoiceFollowsAusleiherListe)
{
    {
        // With AusleiherListe=alle the choice box opens with its own list of borrowers, not the
        // catalogue's values; a filter click refills it from the catalogue.
        Filmkatalog k("[Funktionen]\r\nAusleiherListe=alle\r\n");
        EXPECT_EQ(einträge(k.fenster().c.cmbWer1), QStringList({"Anna", "Bernd", "Carla"}));
        wählen(k.f->c.cmbFormat, "DVD");
        EXPECT_EQ(einträge(k.f->c.cmbWer1), QStringList({"-", "Anna", "Maximilian Mustermann"}))
            << "a filter click refills without the choice";
    }
    {
        Filmkatalog k("[Funktionen]\r\nAusleiherListe=akt\r\n");
        EXPECT_EQ(einträge(k.fenster().c.cmbWer1), QStringList({"-", "Anna", "Maximilian Mustermann"}));
    }
}

TEST(Kombis, AnEmptyCatalogueLeavesEveryBoxEmpty)
{
    // The second argument gives a catalogue without titles, so every box stays empty and the total
    // count shows "0".
    Filmkatalog k({}, true);
    frmFilme& f = k.fenster();
    for (vb::ComboBox* box : {f.c.cmbFormat, f.c.cmbQualität, f.c.cmbMappe, f.c.cmbCat, f.c.cmbWer, f.c.cmbAnzahl1})
        EXPECT_EQ(box->count(), 0);
    EXPECT_EQ(f.c.lbAnzahlF->text(), "0");
}

namespace {

// The connection may no longer read the file's version (the statement refused).
void versionVerweigern(sqlite3* verbindung)
{
    sqlite3_set_authorizer(
        verbindung,
        [](void*, int action, const char* was, const char*, const char*, const char*) {
            return action == SQLITE_PRAGMA && was && std::strcmp(was, "data_version") == 0 ? SQLITE_DENY : SQLITE_OK;
        },
        nullptr);
}

// A column without a type holds numbers, texts and blobs, as rows written
// by other programs may.
struct Gemischt {
    // Format has no declared type, so SQLite keeps each value's own storage class: an integer, a
    // real, two spellings of one text, a blob, a Null and two more texts.
    Gemischt()
    {
        d = db::Database::create(folder.file("gemischt.mdb"));
        d->execute(QStringLiteral("CREATE TABLE Filme (Titel TEXT, Format)"));
        d->execute(QStringLiteral("INSERT INTO Filme VALUES ('a', 2), ('b', 1.5), ('c', 'DVD'), ('d', 'dvd'), "
                                  "('e', x'00ff'), ('f', NULL), ('g', 'Öl'), ('h', 'Zip')"));
    }
    // The rowid of the row with this title; Nachtrag is told of rows by this number.
    long long zeile(const char* titel) const
    {
        return d->scalar(QStringLiteral("SELECT rowid FROM Filme WHERE Titel = ?"), {QString::fromUtf8(titel)})
            .toLongLong();
    }
    // What a box filled from the table as it now is lists.
    QStringList gelesen() const
    {
        // A fresh Kombiwerte has nothing kept, so this is always a full read of the table as it is
        // now.
        katalog::Kombiwerte frisch;
        return frisch.einträge(*d, QStringLiteral("Filme"), QStringLiteral("Format"));
    }
    TempFolder folder;
    std::unique_ptr<db::Database> d;
};

}  // namespace

// Kept entries told of each write list what a fill from the table would list:
// numbers, texts in German order one for each spelling group, blobs.
TEST(Kombiwerte, ToldOfEachWriteTheyListWhatAFillWould)
{
    Gemischt g;
    katalog::Kombiwerte k;
    const QString filme = QStringLiteral("Filme");
    const QString format = QStringLiteral("Format");
    // The first call reads the table; from then on the kept entries are compared after every step.
    ASSERT_EQ(k.einträge(*g.d, filme, format), g.gelesen());
    const struct {
        const char* name;
        const char* sql;
        const char* titel;
        bool vorher, nachher;
    } schritte[] = {
        {"text", "INSERT INTO Filme VALUES ('i', 'Blu-ray')", "i", false, true},
        {"number", "INSERT INTO Filme VALUES ('j', 3)", "j", false, true},
        {"one spelling left", "UPDATE Filme SET Format = 'Zip' WHERE Titel = 'c'", "c", true, true},
        {"blob gone", "DELETE FROM Filme WHERE Titel = 'e'", "e", true, false},
        {"number gone", "UPDATE Filme SET Format = NULL WHERE Titel = 'a'", "a", true, true},
        {"text gone", "DELETE FROM Filme WHERE Titel = 'g'", "g", true, false},
    };
    // For each step, Nachtrag is told the row before the write if it existed and after the write
    // if it still exists. Updates keep their rowid, and inserts take lastInsertRowid. übernehmen
    // runs inside the transaction, before the commit.
    for (const auto& schritt : schritte) {
        const long long zeile = g.zeile(schritt.titel);
        db::Database::Transaction t(*g.d);
        katalog::Kombiwerte::Nachtrag n = k.nachtragen(*g.d);
        if (schritt.vorher)
            n.vorher(zeile);
        g.d->execute(QString::fromUtf8(schritt.sql));
        if (schritt.nachher)
            n.nachher(schritt.vorher ? zeile : g.d->lastInsertRowid());
        k.übernehmen(n);
        t.commit();
        EXPECT_EQ(k.einträge(*g.d, filme, format), g.gelesen()) << schritt.name;
    }
    // Tracing the steps: a set to Null removes 2, the deletes remove the blob and Öl, and changing
    // DVD to Zip leaves dvd as the one spelling left. The real 1.5 is listed as "1,5".
    EXPECT_EQ(k.einträge(*g.d, filme, format), QStringList({"1,5", "3", "Blu-ray", "dvd", "Zip"}));
}

// Whatever cannot be read leaves the entries to be read again, and the write
// it was told of goes on.
TEST(Kombiwerte, WhatCannotBeReadIsReadAgainNextTime)
{
    Gemischt g;
    katalog::Kombiwerte k;
    const QString filme = QStringLiteral("Filme");
    // A missing column gives an empty list, and that result is not kept: once the column exists
    // and holds a value, the next call lists it.
    EXPECT_EQ(k.einträge(*g.d, filme, QStringLiteral("Cat")), QStringList()) << "no such column";
    g.d->execute(QStringLiteral("ALTER TABLE Filme ADD COLUMN Cat TEXT"));
    g.d->execute(QStringLiteral("UPDATE Filme SET Cat = 'Krimi' WHERE Titel = 'a'"));
    EXPECT_EQ(k.einträge(*g.d, filme, QStringLiteral("Cat")), QStringList({"Krimi"}));

    // Without the file's version (the statement refused) nothing is kept.
    ASSERT_EQ(k.einträge(*g.d, filme, QStringLiteral("Format")), g.gelesen());
    // Once data_version is refused, a write that was told of and a later write that was not are
    // both seen, so nothing read before is taken as current.
    versionVerweigern(g.d->handle());
    {
        db::Database::Transaction t(*g.d);
        katalog::Kombiwerte::Nachtrag n = k.nachtragen(*g.d);
        g.d->execute(QStringLiteral("INSERT INTO Filme (Titel, Format) VALUES ('x', 'Beta')"));
        n.nachher(g.d->lastInsertRowid());
        k.übernehmen(n);
        t.commit();
    }
    g.d->execute(QStringLiteral("INSERT INTO Filme (Titel, Format) VALUES ('y', 'VHS')"));
    EXPECT_EQ(k.einträge(*g.d, filme, QStringLiteral("Format")), g.gelesen());
    EXPECT_TRUE(k.einträge(*g.d, filme, QStringLiteral("Format")).contains("VHS"));

    // A row that cannot be read: its table dropped within the write.
    Gemischt h;
    katalog::Kombiwerte neu;
    ASSERT_FALSE(neu.einträge(*h.d, filme, QStringLiteral("Format")).isEmpty());
    const long long zeile = h.zeile("a");
    db::Database::Transaction t(*h.d);
    katalog::Kombiwerte::Nachtrag n = neu.nachtragen(*h.d);
    h.d->execute(QStringLiteral("ALTER TABLE Filme RENAME TO Alt"));
    n.vorher(zeile);
    h.d->execute(QStringLiteral("CREATE TABLE Filme (Titel TEXT, Format)"));
    h.d->execute(QStringLiteral("INSERT INTO Filme VALUES ('z', 'LaserDisc')"));
    n.nachher(h.d->lastInsertRowid());
    neu.übernehmen(n);
    t.commit();
    EXPECT_EQ(neu.einträge(*h.d, filme, QStringLiteral("Format")), QStringList({"LaserDisc"}));

    // A row told of and then taken back within the write.
    Gemischt r;
    katalog::Kombiwerte zurück;
    ASSERT_EQ(zurück.einträge(*r.d, filme, QStringLiteral("Format")), r.gelesen());
    {
        db::Database::Transaction tr(*r.d);
        katalog::Kombiwerte::Nachtrag nr = zurück.nachtragen(*r.d);
        r.d->execute(QStringLiteral("SAVEPOINT probe"));
        r.d->execute(QStringLiteral("INSERT INTO Filme VALUES ('z', 'LaserDisc')"));
        nr.nachher(r.d->lastInsertRowid());
        r.d->execute(QStringLiteral("ROLLBACK TO probe"));
        zurück.übernehmen(nr);
        tr.commit();
    }
    EXPECT_EQ(zurück.einträge(*r.d, filme, QStringLiteral("Format")), r.gelesen());

    // The check whether a value is left is refused (the table may not be read).
    Gemischt v;
    katalog::Kombiwerte verweigert;
    ASSERT_EQ(verweigert.einträge(*v.d, filme, QStringLiteral("Format")), v.gelesen());
    {
        db::Database::Transaction tv(*v.d);
        katalog::Kombiwerte::Nachtrag nv = verweigert.nachtragen(*v.d);
        nv.vorher(v.zeile("e"));
        v.d->execute(QStringLiteral("DELETE FROM Filme WHERE Titel = 'e'"));
        // Every read is refused while übernehmen runs, so it cannot check whether the deleted blob
        // is still used elsewhere. The authorizer is removed before the commit, and the list then
        // matches a fresh read.
        sqlite3_set_authorizer(
            v.d->handle(), [](void*, int action, const char*, const char*, const char*, const char*) {
                return action == SQLITE_READ ? SQLITE_DENY : SQLITE_OK;
            },
            nullptr);
        verweigert.übernehmen(nv);
        sqlite3_set_authorizer(v.d->handle(), nullptr, nullptr);
        tv.commit();
    }
    EXPECT_EQ(verweigert.einträge(*v.d, filme, QStringLiteral("Format")), v.gelesen());
}

TEST(Ansichten, TheDateViewListsNewestFirstAndTheLentViewByBorrower)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // The lent view lists only titles whose Wer is not '-', ordered by borrower.
    f.c.chkausleih->setChecked(true);
    EXPECT_EQ(k.titel(), QStringList({"Ocean's Eleven", "Matrix 2"})) << "Wer not '-', by borrower";
    f.c.tfcmbFormat->setText("DVD");
    // Checking the date view unchecks the lent view, lists all 14 titles with the newest first,
    // and empties the hidden format filter.
    f.c.chkdat->setChecked(true);
    EXPECT_FALSE(f.c.chkausleih->isChecked());
    EXPECT_EQ(k.titel().first(), "Aliens");
    EXPECT_EQ(k.titel().size(), 14);
    EXPECT_EQ(f.c.tfcmbFormat->text(), "") << "the view resets the filter state";
    const QStringList vorher = k.zeilen();
    // Unchecking the date box runs no list; the rows stay as they were.
    f.c.chkdat->setChecked(false);
    EXPECT_EQ(k.zeilen(), vorher) << "clearing the box does nothing";
    f.c.optausleih->setChecked(true);
    EXPECT_EQ(k.titel(), QStringList({"Ocean's Eleven", "Matrix 2"}));
}

TEST(Przlesen, RepeatsTheFilterFromItsHiddenBoxAfterARefresh)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    wählen(f.c.cmbQualität, "2,5");
    // After the refresh the visible box is empty, but its hidden field keeps "2,5". przlesen runs
    // the filter from that field and now also finds the changed row.
    k.ausführen("UPDATE Filme SET Qualität = '2,5' WHERE Titel = 'Mask'");
    f.przAktualisieren();
    EXPECT_EQ(f.c.cmbQualität->text(), "");
    f.przlesen();
    EXPECT_EQ(k.titel(), QStringList({"Ärger im Paradies", "Mask"}));
}

TEST(Przlesen, RebuildsTheWholeListWhenItWasShown)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    f.c.Alle->click();
    // The full list was the last one shown, so przlesen builds it again with the insert and the
    // delete. The new title goes before "Der Pate" in German order.
    k.ausführen("INSERT INTO Filme (Titel, Format) VALUES ('Brazil', 'DVD')");
    k.ausführen("DELETE FROM Filme WHERE Titel = 'Mask'");
    f.przAktualisieren();
    f.przlesen();
    QStringList erwartet = alleTitel();
    erwartet.removeAll("Mask");
    erwartet.insert(erwartet.indexOf("Der Pate"), "Brazil");
    EXPECT_EQ(k.titel(), erwartet);
}

namespace {

// Between a list and its run again (przlesen): what changes, and a row of the
// title the list then shows.
struct Wiederholung {
    // Each case has a step that shows a list, a change made before the rerun, and one row the
    // rerun must show.
    const char* name;
    std::function<void(Filmkatalog&, frmFilme&)> liste;
    std::function<void(Filmkatalog&, frmFilme&)> ändern;
    QString erwartet;
};

class NochEinmal : public ::testing::TestWithParam<Wiederholung> {};

}  // namespace

// A selection run again shows the catalogue and the settings as they are then,
// whoever wrote what in between; with nothing written it shows the same rows.
TEST_P(NochEinmal, AListRunAgainShowsTheCatalogueAsItIsThen)
{
    const auto& fall = GetParam();
    Filmkatalog k;
    frmFilme& f = k.fenster();
    fall.liste(k, f);
    const QStringList vorher = k.zeilen();
    fall.ändern(k, f);
    f.przlesen();
    // The expected row's first cell is its title, which is used to pick that one row out of the
    // list.
    const QString titel = fall.erwartet.section(QLatin1Char('\t'), 0, 0);
    EXPECT_EQ(k.zeilen().filter(QRegularExpression("^" + QRegularExpression::escape(titel) + "\t")),
              QStringList{fall.erwartet});
    // Only the case with no write must give back the very same rows; every other case must differ.
    if (QString::fromUtf8(fall.name) == QLatin1String("NichtsGeschrieben"))
        EXPECT_EQ(k.zeilen(), vorher);
    else
        EXPECT_NE(k.zeilen(), vorher);
}

// The change reaches the catalogue in different ways: through another connection, through the
// window's own connection, through a rewritten settings file followed by a refresh, and through a
// sub-entry row found by the search word. In the last case Mask's row shows that sub-entry's
// format, CD.
INSTANTIATE_TEST_SUITE_P(
    Przlesen, NochEinmal,
    ::testing::Values(
        Wiederholung{"NichtsGeschrieben", [](Filmkatalog&, frmFilme& f) { f.c.Alle->click(); },
                     [](Filmkatalog&, frmFilme&) {},
                     zeile({"Mask", "Musik" + b(13), "MP3" + b(11), "3   ", "D" + b(17), "-" + b(14)})},
        Wiederholung{"EinAnderesProgramm", [](Filmkatalog&, frmFilme& f) { f.c.Alle->click(); },
                     [](Filmkatalog& k, frmFilme&) { k.ausführen("UPDATE Filme SET Format = 'Zip' WHERE Titel = 'Mask'"); },
                     zeile({"Mask", "Musik" + b(13), "Zip" + b(11), "3   ", "D" + b(17), "-" + b(14)})},
        Wiederholung{"DasFensterSelbst", [](Filmkatalog&, frmFilme& f) { f.c.Alle->click(); },
                     [](Filmkatalog&, frmFilme& f) {
                         f.datenbank->execute(QStringLiteral("UPDATE Filme SET Wer = 'Eva' WHERE Titel = 'Mask'"));
                     },
                     zeile({"Mask", "Musik" + b(13), "MP3" + b(11), "3   ", "D" + b(17), "Eva" + b(12)})},
        Wiederholung{"EineEinstellung", [](Filmkatalog&, frmFilme& f) { f.c.Alle->click(); },
                     [](Filmkatalog& k, frmFilme& f) {
                         cdIniSchreiben(k.folder, "[Funktionen]\r\nSortierung=FK\r\n6tes Feld=W\r\n");
                         f.przAktualisieren();
                     },
                     zeile({"Mask", "MP3" + b(11), "Musik" + b(13), "3   ", "D" + b(17), "-" + b(14)})},
        Wiederholung{"EinUnterordnerDerSuche",
                     [](Filmkatalog&, frmFilme& f) {
                         // The word the search dialog leaves for przlesen.
                         f.c.tfVolltextsucheTitel->setText("Teil");
                         f.przlesen();
                     },
                     [](Filmkatalog&, frmFilme& f) {
                         f.datenbank->execute(
                             QStringLiteral("INSERT INTO Unterordner (Titel, Titel2, Format, Qualität, Mappe, Wer, "
                                            "Cat) VALUES ('Mask', 'Mask Teil 9', 'CD', '3', 'D', '-', 'Musik')"));
                     },
                     zeile({"Mask", "Musik" + b(13), "CD" + b(12), "3   ", "D" + b(17), "-" + b(14)})}),
    [](const auto& fallInfo) { return std::string(fallInfo.param.name); });

// Where the file's version cannot be read, nothing read before is taken for
// current: the list and the boxes are read every time.
TEST(Przlesen, WithoutTheFilesVersionEveryRunReadsTheCatalogue)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    f.c.Alle->click();
    // With data_version refused on the window's own connection, every przlesen and every box fill
    // must read the catalogue again and so see rows written elsewhere.
    versionVerweigern(f.datenbank->handle());
    f.przlesen();
    EXPECT_EQ(k.titel(), alleTitel());
    k.ausführen("INSERT INTO Filme (Titel, Format) VALUES ('Brazil', 'Beta')");
    f.przlesen();
    EXPECT_TRUE(k.titel().contains("Brazil"));
    f.przCombosFüllen();
    EXPECT_TRUE(einträge(f.c.cmbFormat).contains("Beta"));
}

TEST(Przlesen, LeavesAListThatIsNoSelectionAloneAndRunsTheViewOfItsBox)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // The overdue list is not a filter selection, so przlesen leaves its rows alone. Once the date
    // box is checked, przlesen runs that view again with the changed data.
    f.przÜberfälligeAusleihen();
    const QStringList vorher = k.zeilen();
    f.przlesen();
    EXPECT_EQ(k.zeilen(), vorher);

    f.c.chkdat->setChecked(true);
    k.ausführen("UPDATE Filme SET Datum = '2026-12-01' WHERE Titel = 'Zorro'");
    f.przlesen();
    EXPECT_EQ(k.titel().first(), "Zorro");
}

TEST(Przlesen, AFilledComboBoxWinsAndHiddenBoxesAllRun)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // Two hidden fields are both run in turn. The list left is the one the test message names, the
    // last filter's list.
    f.c.tfcmbFormat->setText("DVD");
    f.c.tfcmbMappe->setText("A");
    f.przlesen();
    EXPECT_EQ(k.titel(), QStringList({"Alien", "Alien 3", "Matrix", "Matrix 2"})) << "the last filter's list stays";
    // A value in a visible combo box takes precedence, and the rerun stops testing the other
    // columns.
    f.c.cmbCat->setText("Krimi");
    f.przlesen();
    EXPECT_EQ(k.titel(), QStringList({"Der Pate", "Ocean's Eleven"})) << "a chosen filter ends the column tests";
}

TEST(UeberfaelligeAusleihen, TheCutOffIsABoundDate)
{
    // Erinnerungsintervall sets how many days back the overdue cut-off lies. The cut-off is bound
    // as a value, and the row shows the title, a borrower padded to 15 characters, the lending
    // date as day.month.year and an empty last cell.
    Filmkatalog k("[Funktionen]\r\nErinnerungsintervall=14\r\n");
    frmFilme& f = k.fenster();
    f.przÜberfälligeAusleihen();
    EXPECT_EQ(f.auswahl().werte, QVariantList({"2026-11-25"}));
    EXPECT_FALSE(f.auswahl().sql.contains("2026"));
    EXPECT_EQ(k.zeilen(), QStringList({"Ocean's Eleven\tAnna" + b(11) + "\t05.03.2026\t"}));
}
