// Creating, editing and deleting titles through the main window: what the
// catalogue holds afterwards (read by a stock SQLite connection), what the
// user was told, and that a refused change leaves the catalogue as it was.
#include "tests/catalogue/Bearbeitung.h"

#include "catalogue/Scanliste.h"
#include "frame/FillCombo.h"
#include "platform/db/SqlFunctions.h"

#include "tests/support/FileSystemFaults.h"
#include "tests/support/Kombis.h"
#include "tests/support/ZweistelligeJahre.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace testing_support;

namespace {

const ShownMessage& letzte(const Filmkatalog& k)
{
    static const ShownMessage keine;
    // Returns a default ShownMessage when none was shown, so a prompt can be compared without
    // first asserting a message count.
    return k.fake.messages.shown.empty() ? keine : k.fake.messages.shown.back();
}

// A new record typed after Neu.
frmFilme& neu(Filmkatalog& k, const QString& titel)
{
    // Shows the whole list, starts a new record and sets the title directly; nothing is saved yet.
    frmFilme& f = k.fenster();
    f.przAlleListe();
    f.c.Neu->click();
    f.c.tfTitel->setText(titel);
    return f;
}

}  // namespace

TEST(Speichern, ATitleAloneIsStoredWithTheEmptyMarkersAndTheDayOfEntry)
{
    Filmkatalog k;
    frmFilme& f = neu(k, "Neuer Film");
    f.c.Speichern->click();
    EXPECT_EQ(letzte(k).prompt, "'Neuer Film' wurde gespeichert!");
    EXPECT_EQ(letzte(k).flags, sys::mb::OkOnly);
    EXPECT_EQ(letzte(k).title, "Speichern");
    // Every column but the title holds its empty marker: Anzahl 0.0, text columns "-", Size 0, and
    // Datum the ISO day 2026-12-09 from the fixture's clock.
    const QStringList erwartet = {"Neuer Film", "0.0", "-", "-", "-", "-", "-", "-", "2026-12-09", "-", "-", "-",
                                  "0", "-"};
    const auto zeilen = roh(k.folder.file("filme.mdb"),
                            "SELECT Titel, Anzahl, Format, Qualität, Mappe, Wer, Info, Dten, Datum, Cat, AusDatum, "
                            "Cover, Size, Unterordner FROM Filme WHERE Titel = 'Neuer Film'");
    ASSERT_EQ(zeilen.size(), 1u);
    EXPECT_EQ(zeilen[0], erwartet);
    EXPECT_EQ(integrität(k), "ok");
    EXPECT_EQ(f.c.tfTitel->text(), "Neuer Film") << "the stored title is shown";
    EXPECT_TRUE(k.titel().contains("Neuer Film")) << "the whole list is shown again";
    // The catalogue starts with 14 titles, as the empty-title test shows, so one more makes 15.
    EXPECT_EQ(f.c.lbAnzahlF->text(), "15");
}

TEST(Speichern, TheLendingRuleOfANewTitle)
{
    Filmkatalog k;
    frmFilme& f = neu(k, "Geliehen");
    f.c.tfWer->setText("Anna");
    f.c.Speichern->click();
    EXPECT_EQ(spalte(k, "Filme", "AusDatum", "Geliehen"), "09.12.2026") << "a borrower without a date: today";

    // A second new record in the same window, with only a lending date and a German decimal
    // number.
    f.c.Neu->click();
    f.c.tfTitel->setText("Nur Datum");
    tippenImFokus(f.c.tfDatumAusleihe, "1.12.26");
    f.c.tfAnzahl->setText("2,5");
    f.c.Speichern->click();
    EXPECT_EQ(spalte(k, "Filme", "Wer", "Nur Datum"), "-");
    EXPECT_EQ(spalte(k, "Filme", "AusDatum", "Nur Datum"), "01.12.2026") << "a typed date as day.month.year";
    EXPECT_EQ(spalte(k, "Filme", "Anzahl", "Nur Datum"), "2.5") << "a German number";
}

TEST(Speichern, AScannedDiscBecomesSubEntriesOfTheNewTitle)
{
    Filmkatalog k;
    frmFilme& f = neu(k, "Konzert");
    f.c.tfFormat->setText("DVD");
    // The entries cover the naming rule's cases: a blank after the size, a folder without an
    // extension, a four-letter extension, an empty line, a colon inside a name, no colon at all
    // and a short dotted name. true hands them over as sub-entries.
    scanÜbergeben(f,
                  {"Film.avi:700 ", "Extras:12 ", "Clip.mpeg:5", "", "Akt 1: Anfang.avi:9", "Ohne Doppelpunkt",
                   ".ab:1"},
                  true);
    f.c.Speichern->click();
    EXPECT_EQ(letzte(k).prompt, "'Konzert' wurde gespeichert!");
    const auto zeilen = roh(k.folder.file("filme.mdb"),
                            "SELECT Titel2, Size, Format, Qualität, Info, Cover, Mappe, Wer FROM Unterordner "
                            "WHERE Titel = 'Konzert' ORDER BY rowid");
    // Six rows for seven entries, since the empty line is skipped. The size is the text after the
    // last colon, blank included; an entry with no colon gets an empty size. Each row takes the
    // title's format, DVD.
    const std::vector<QStringList> erwartet = {
        {"Film", "700 ", "DVD", "-", "-", "-", "-", "-"},
        {"Extras:12 ", "12 ", "DVD", "-", "-", "-", "-", "-"},
        {"Clip.mpeg:5", "5", "DVD", "-", "-", "-", "-", "-"},
        {"Akt 1: Anfang", "9", "DVD", "-", "-", "-", "-", "-"},
        {"Ohne Doppelpunkt", "", "DVD", "-", "-", "-", "-", "-"},
        {".ab:1", "1", "DVD", "-", "-", "-", "-", "-"},
    };
    EXPECT_EQ(zeilen, erwartet);
    // The title is marked 1 for having sub-entries, while the panel's two counters read 0 after
    // the save.
    EXPECT_EQ(spalte(k, "Filme", "Unterordner", "Konzert"), "1");
    EXPECT_EQ(f.c.tfUnterordner->text(), "0");
    EXPECT_EQ(f.c.tfCDInfo->text(), "0");
    EXPECT_EQ(integrität(k), "ok");
}

TEST(Speichern, TakenSubEntryNamesAreStoredUnderAFreeNameAndCounted)
{
    Filmkatalog k;
    // Bonus and Bonus [Live] are taken in addition to Matrix's two parts, so the free-name search
    // has to count on.
    k.ausführen("INSERT INTO Unterordner (Titel, Titel2) VALUES ('Matrix', 'Bonus'), ('Matrix', 'Bonus [Live]')");
    frmFilme& f = neu(k, "Live");
    scanÜbergeben(f, {"Matrix Teil 1.avi:5", "matrix teil 2.avi:6", "Bonus.avi:1", "Neu.avi:2", "Neu.avi:3"}, true);
    f.c.Speichern->click();
    // Four are renamed: Teil 1 and the lower-case teil 2, taken regardless of case, get " [Live]";
    // Bonus skips the taken Bonus [Live] to Bonus [Live] (2); the second Neu collides with the
    // first of the same scan and becomes Neu [Live].
    EXPECT_EQ(letzte(k).prompt, "'Live' wurde gespeichert!\n4 Unterordner unter neuem Namen gespeichert, weil ihr "
                                "Name schon vergeben war.");
    const auto namen = roh(k.folder.file("filme.mdb"),
                           "SELECT Titel2, Size FROM Unterordner WHERE Titel = 'Live' ORDER BY rowid");
    const std::vector<QStringList> erwartet = {{"Matrix Teil 1 [Live]", "5"},
                                               {"matrix teil 2 [Live]", "6"},
                                               {"Bonus [Live] (2)", "1"},
                                               {"Neu", "2"},
                                               {"Neu [Live]", "3"}};
    EXPECT_EQ(namen, erwartet) << "nothing is dropped";
    EXPECT_EQ(integrität(k), "ok");
}

// A name longer than the column is stored cut, and the user is told that it
// was too long, not that it was taken; a taken one is told apart.
struct Kürzungsfall {
    const char* name;
    QStringList einträge;
    QString zusatz;  // what the message says after the save
};

// Prints only the case's name, so gtest shows that name instead of the struct's raw bytes.
void PrintTo(const Kürzungsfall& f, std::ostream* os)
{
    *os << f.name;
}

class LangerName : public testing::TestWithParam<Kürzungsfall> {};

TEST_P(LangerName, IsToldAsTooLongNotAsTaken)
{
    Filmkatalog k;
    // Bonus is taken so that one case can combine a taken name with a too-long one.
    k.ausführen("INSERT INTO Unterordner (Titel, Titel2) VALUES ('Matrix', 'Bonus')");
    frmFilme& f = neu(k, "Live");
    scanÜbergeben(f, GetParam().einträge, true);
    f.c.Speichern->click();
    EXPECT_EQ(letzte(k).prompt, "'Live' wurde gespeichert!" + GetParam().zusatz);
    const auto namen =
        roh(k.folder.file("filme.mdb"), "SELECT Titel2 FROM Unterordner WHERE Titel = 'Live' ORDER BY rowid");
    // The number of rows equals the number of entries: cut names still get a row each.
    ASSERT_EQ(namen.size(), size_t(GetParam().einträge.size())) << "nothing is dropped";
    for (const QStringList& n : namen)
        EXPECT_LE(n[0].size(), 100) << n[0].toStdString();
    EXPECT_EQ(integrität(k), "ok");
}

// 120 characters, 20 more than the sub-entry name may hold.
const QString Lang = QString(120, u'L');
const QString ZuLang = QStringLiteral("\n1 Unterordner mit gekürztem Namen gespeichert, weil ihr Name länger als 100 "
                                      "Zeichen war.");
const QString Vergeben = QStringLiteral("\n1 Unterordner unter neuem Namen gespeichert, weil ihr Name schon "
                                        "vergeben war.");

// When both apply, the taken line comes before the too-long line. Two names that differ only in
// character 121 are both cut and counted as cut, not as taken.
INSTANTIATE_TEST_SUITE_P(
    Fälle, LangerName,
    testing::Values(Kürzungsfall{"OnlyTooLong", {Lang + ".avi:5", "Kurz.avi:2"}, ZuLang},
                    Kürzungsfall{"TooLongAndTaken", {"Bonus.avi:1", Lang + ".avi:5"}, Vergeben + ZuLang},
                    Kürzungsfall{"TwoCutToOneColumnWidth",
                                 {Lang + "a.avi:5", Lang + "b.avi:6"},
                                 QStringLiteral("\n2 Unterordner mit gekürztem Namen gespeichert, weil ihr Name länger "
                                                "als 100 Zeichen war.")}),
    [](const testing::TestParamInfo<Kürzungsfall>& fall) { return std::string(fall.param.name); });

// The scanned names stand in the info box from the take-over on; the save
// stores what the box then holds, a note typed after them included.
TEST(Speichern, TheScannedNamesAreTheInfoTheUserSeesAndWritesOn)
{
    Filmkatalog k;
    frmFilme& f = neu(k, "Album");
    f.show();
    // Text typed before the scan is replaced by the scanned names, not kept.
    f.c.tfInfo->setPlainText("vorher");
    // false hands the entries over as info text instead of sub-entries.
    scanÜbergeben(f, {"Track1.mp3:3", "Track2.mp3:4"}, false);
    EXPECT_TRUE(f.c.tfInfo->isVisible());
    // Each name keeps its extension, loses its size and is followed by ", ".
    EXPECT_EQ(f.c.tfInfo->toPlainText(), "Track1.mp3, Track2.mp3, ");
    fokussieren(f.c.tfInfo);
    // Ctrl+End puts the cursor at the end, so the typed word is appended after the names.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    tippenImFokus(f.c.tfInfo, "Live");
    f.c.Speichern->click();
    EXPECT_EQ(spalte(k, "Filme", "Info", "Album"), "Track1.mp3, Track2.mp3, Live");
    // No sub-entries were taken over, so the mark stays "-".
    EXPECT_EQ(spalte(k, "Filme", "Unterordner", "Album"), "-");
    f.hide();
}

// The saved record comes back on display with its info from the start, as
// any record shown, wherever the user had scrolled in it.
TEST(Speichern, TheSavedRecordShowsItsInfoFromTheStart)
{
    Filmkatalog k;
    frmFilme& f = neu(k, "Album");
    f.show();
    QStringList einträge;
    QString info;
    // 400 entries make the info long enough to scroll; the expected text is built the same way,
    // each name followed by ", ".
    for (int i = 0; i < 400; ++i) {
        einträge << QStringLiteral("Track%1.mp3:3").arg(i);
        info += QStringLiteral("Track%1.mp3, ").arg(i);
    }
    scanÜbergeben(f, einträge, false);
    fokussieren(f.c.tfInfo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    // The scrollbar must have moved away from the top, or the reset after saving would prove
    // nothing.
    ASSERT_GT(f.c.tfInfo->verticalScrollBar()->value(), 0);
    f.c.Speichern->click();
    EXPECT_EQ(letzte(k).prompt, "'Album' wurde gespeichert!");
    EXPECT_EQ(spalte(k, "Filme", "Info", "Album"), info);
    EXPECT_EQ(f.c.tfTitel->text(), "Album");
    EXPECT_TRUE(f.c.tfInfo->isVisible());
    EXPECT_EQ(f.c.tfInfo->toPlainText(), info);
    EXPECT_EQ(f.c.tfInfo->textCursor().position(), 0);
    EXPECT_EQ(f.c.tfInfo->verticalScrollBar()->value(), 0);
    f.hide();
}

TEST(Speichern, AnInfoEmptiedAfterTheScanIsStoredEmpty)
{
    Filmkatalog k;
    frmFilme& f = neu(k, "Album");
    scanÜbergeben(f, {"Track1.mp3:3"}, false);
    f.c.tfInfo->clear();
    f.c.Speichern->click();
    // An info emptied after the scan is stored as the empty marker "-".
    EXPECT_EQ(spalte(k, "Filme", "Info", "Album"), "-");
}

TEST(Speichern, NeuAfterAScanDropsTheHandOver)
{
    Filmkatalog k;
    frmFilme& f = neu(k, "Album");
    scanÜbergeben(f, {"Track1.mp3:3"}, true);
    // The question that Neu raises about the taken-over disc is answered No, so the scan is
    // dropped; the 2 rows counted are the fixture's Matrix parts.
    k.fake.messages.answer(sys::mb::No);  // the disc taken over is given up
    f.c.Neu->click();
    f.c.tfTitel->setText("Album");
    f.c.Speichern->click();
    EXPECT_EQ(spalte(k, "Filme", "Unterordner", "Album"), "-");
    EXPECT_EQ(rohWert(k.folder.file("filme.mdb"), "SELECT count(*) FROM Unterordner"), "2");
}

TEST(Speichern, AnEmptyTitleIsRefusedWithAMessageOnlyWithALanguageFile)
{
    Filmkatalog ohne;
    // Without a language file an empty title is refused silently.
    neu(ohne, "").c.Speichern->click();
    EXPECT_TRUE(ohne.fake.messages.shown.empty());

    Filmkatalog mit("[Design]\r\nSprache=deutsch.lng\r\n");
    mit.folder.write("deutsch.lng", "[Hauptfenster]\r\nFehler1=Kein Datensatz!\r\nFehlerText1=Speichern\r\n");
    // With one, Fehler1 is the prompt and FehlerText1 the window title; the count of 14 shows
    // nothing was added.
    neu(mit, "").c.Speichern->click();
    ASSERT_EQ(mit.fake.messages.shown.size(), 1u);
    EXPECT_EQ(letzte(mit).prompt, "Kein Datensatz!");
    EXPECT_EQ(letzte(mit).flags, sys::mb::Exclamation);
    EXPECT_EQ(letzte(mit).title, "Speichern");
    EXPECT_EQ(mit.fenster().c.lbAnzahlF->text(), "14");
}

struct Fehlfall {
    const char* name;
    // Fills the panel after Neu with the case's values.
    std::function<void(frmFilme&)> eingeben;
    const char* grund = "";  // the line that says why
};

class SpeichernVerweigert : public testing::TestWithParam<Fehlfall> {};

TEST_P(SpeichernVerweigert, NothingIsStoredAndThePanelKeepsWhatWasTyped)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    const auto vorher = katalogInhalt(k);
    f.przAlleListe();
    f.c.Neu->click();
    GetParam().eingeben(f);
    // The title is read back after filling, so the expectation uses what the field actually holds.
    const QString getippt = f.c.tfTitel->text();
    f.c.Speichern->click();
    erwarteVerweigert(k, getippt, "Speichern", vorher, QString::fromUtf8(GetParam().grund));
    EXPECT_EQ(f.c.tfTitel->text(), getippt);
    // The window goes on working: the same record, corrected, is stored.
    f.c.tfTitel->setText("Richtig");
    // Each correction undoes one kind of failure: a free title, a numeric count, an empty language
    // field and an empty scan list.
    f.c.tfAnzahl->setText("1");
    f.c.tfdten->clear();
    f.c.lfListeCDeinlesen->clear();
    f.c.Speichern->click();
    EXPECT_EQ(letzte(k).prompt, "'Richtig' wurde gespeichert!");
}

// Duplicates are found regardless of case, a capital umlaut included, and the reason quotes the
// stored spelling. The last two cases fail on values given for the sub-entries and set no reason
// line.
INSTANTIATE_TEST_SUITE_P(
    Fehler, SpeichernVerweigert,
    testing::Values(
        Fehlfall{"TitelVorhanden", [](frmFilme& f) { f.c.tfTitel->setText("Alien"); },
                 "Einen Titel \"Alien\" gibt es schon."},
        Fehlfall{"TitelInAndererSchreibung", [](frmFilme& f) { f.c.tfTitel->setText("ALIEN"); },
                 "Einen Titel \"Alien\" gibt es schon."},
        Fehlfall{"TitelMitGrossemUmlaut", [](frmFilme& f) { f.c.tfTitel->setText("ÄRGER IM PARADIES"); },
                 "Einen Titel \"Ärger im Paradies\" gibt es schon."},
        Fehlfall{"AnzahlKeineZahl",
                 [](frmFilme& f) {
                     f.c.tfTitel->setText("Neu");
                     f.c.tfAnzahl->setText("zwei");
                 },
                 "Die Anzahl CDs \"zwei\" ist keine Zahl."},
        Fehlfall{"AnzahlKeineZahlBeiVorhandenemTitel",
                 [](frmFilme& f) {
                     f.c.tfTitel->setText("Alien");
                     f.c.tfAnzahl->setText("2x");
                 },
                 "Die Anzahl CDs \"2x\" ist keine Zahl."},
        Fehlfall{"SpracheZuLangFuerDieUnterordner",
                 [](frmFilme& f) {
                     f.c.tfTitel->setText("Neu");
                     f.c.tfdten->setText("deutsch10");
                     scanÜbergeben(f, {"a.avi:1", "b.avi:2"}, true);
                 }},
        Fehlfall{"GroesseZuLangMittenImSpeichern",
                 [](frmFilme& f) {
                     f.c.tfTitel->setText("Neu");
                     // The oversized size sits between two valid entries; the catalogue must still
                     // end up unchanged.
                     scanÜbergeben(f, {"a.avi:1", "b.avi:12345678901", "c.avi:3"}, true);
                 }}),
    [](const testing::TestParamInfo<Fehlfall>& fall) { return std::string(fall.param.name); });

// The sub-entry mode's box takes a name of 100 characters; the title's own
// save refuses it with the limit of its column.
TEST(Speichern, ATitleLongerThanItsColumnIsRefusedWithTheLimit)
{
    Filmkatalog k;
    frmFilme& f = zeigen(k, "Alien");
    f.show();
    const auto vorher = katalogInhalt(k);
    f.c.cmdNeu2->click();
    const QString lang = QString(70, u'x');
    ersetzenImFokus(f.c.tfTitel, lang);
    // The check confirms the box took all 70 characters, so the refusal comes from the save and
    // not from the box.
    ASSERT_EQ(f.c.tfTitel->text(), lang);
    f.c.Speichern->click();
    erwarteVerweigert(k, lang, "Speichern", vorher, "Der Titel fasst höchstens 50 Zeichen.");
    f.hide();
}

// A typed or pasted title loses the blanks at its ends; a stored one that has
// them keeps them through an edit of another field.
TEST(Speichern, BlanksAtTheEndsOfATypedOrPastedTitleAreDropped)
{
    Filmkatalog k;
    // A stored title with blanks at both ends, to show that an edit of another field keeps them.
    k.ausführen("INSERT INTO Filme (Titel, Anzahl, Format, Qualität, Mappe, Wer, Info, Dten, Cat, AusDatum, Cover, "
                "Size, Unterordner) VALUES (' Alt ', 1, 'DVD', '1', 'A', '-', '-', '-', '-', '-', '-', '0', '-')");
    frmFilme& f = k.fenster();
    f.show();
    f.przAlleListe();
    f.c.Neu->click();
    // The title is pasted through the clipboard with Ctrl+V, with blanks on both sides and an
    // accented letter.
    QApplication::clipboard()->setText(QStringLiteral("  Die fabelhafte Welt der Amélie "));
    fokussieren(f.c.tfTitel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    f.c.Speichern->click();
    EXPECT_EQ(letzte(k).prompt, "'Die fabelhafte Welt der Amélie' wurde gespeichert!");
    // Exactly one row matches, so the pasted title was stored once and without its blanks.
    EXPECT_EQ(rohWert(k.folder.file("filme.mdb"), "SELECT count(*) FROM Filme WHERE Titel LIKE '%Amélie%'"), "1");
    EXPECT_EQ(f.c.tfTitel->text(), "Die fabelhafte Welt der Amélie") << "the stored title is shown";

    // Typed with a blank behind it, a title is the one without.
    f.c.Neu->click();
    tippenImFokus(f.c.tfTitel, " Amelie ");
    f.c.Speichern->click();
    EXPECT_EQ(letzte(k).prompt, "'Amelie' wurde gespeichert!");
    const auto vorher = katalogInhalt(k);
    f.c.Neu->click();
    // "Amelie " trims to the stored "Amelie" and is refused as a duplicate.
    tippenImFokus(f.c.tfTitel, "Amelie ");
    f.c.Speichern->click();
    erwarteVerweigert(k, "Amelie", "Speichern", vorher, "Einen Titel \"Amelie\" gibt es schon.");

    // Only blanks are no title: nothing is stored.
    k.fake.messages.answer(sys::mb::No);  // the refused title is given up
    f.c.Neu->click();
    tippenImFokus(f.c.tfTitel, "   ");
    f.c.Speichern->click();
    // A title of blanks only stores nothing.
    EXPECT_EQ(katalogInhalt(k), vorher);

    zeigen(k, " Alt ");
    fokussieren(f.c.tfMappe);
    // Shift+End selects the folder text, so the typed "B" replaces it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ShiftModifier);
    tippenImFokus(f.c.tfMappe, "B");
    f.c.cmdEdit->click();
    EXPECT_EQ(spalte(k, "Filme", "Mappe", " Alt "), "B") << "a stored title stays as it is";
    zeigen(k, " Alt ");
    // Renaming to " Neu " stores "Neu" and keeps the folder B from the previous edit.
    ersetzenImFokus(f.c.tfTitel, " Neu ");
    f.c.cmdEdit->click();
    EXPECT_EQ(letzte(k).prompt, "'Neu' wurde editiert!");
    EXPECT_EQ(spalte(k, "Filme", "Mappe", "Neu"), "B");

    // A sub-entry's name alike.
    zeigen(k, "Neu");
    f.c.cmdNeu2->click();
    ersetzenImFokus(f.c.tfTitel, " Bonus ");
    f.c.cmdSpeichern2->click();
    // The sub-entry " Bonus " is stored as "Bonus" under the title Neu.
    EXPECT_EQ(rohWert(k.folder.file("filme.mdb"), "SELECT Titel FROM Unterordner WHERE Titel2 = 'Bonus'"), "Neu");
    EXPECT_EQ(integrität(k), "ok");
    f.hide();
}

TEST(Speichern, AFullDiskInTheMiddleOfASaveLeavesTheCatalogueAsItWas)
{
    Filmkatalog k;
    // The files are read before the tmpfs is mounted, since the mount hides what lay in the
    // folder, and are written back onto it afterwards.
    QHash<QString, QByteArray> dateien;
    for (const QString& name : QDir(k.folder.path()).entryList(QDir::Files))
        dateien.insert(name, k.folder.read(name));
    // A 2 MiB tmpfs gives a disk that really fills up; where no mount is possible the test is
    // skipped.
    MountedTmpfs platte(k.folder.path(), "size=2m");
    if (!platte.ok())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    for (auto it = dateien.cbegin(); it != dateien.cend(); ++it)
        k.folder.write(it.key(), it.value());
    frmFilme& f = k.fenster();
    const auto vorher = katalogInhalt(k);
    // Fill the disk but for a little room: the title row fits, its entries do not.
    QFile füllung(k.folder.file("füllung"));
    ASSERT_TRUE(füllung.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    // Writes 4 KiB blocks unbuffered until one write comes back short, that is, until the disk is
    // full.
    while (füllung.write(block) == block.size()) {
    }
    füllung.close();
    // qMax keeps the new size from going negative if the filler stayed under 40 KiB.
    ASSERT_TRUE(füllung.resize(qMax<qint64>(0, füllung.size() - 40 * 1024)));

    f.przAlleListe();
    f.c.Neu->click();
    f.c.tfTitel->setText("Voll");
    QStringList einträge;
    // About 40 characters per entry times 3000 entries is some 120 KB of names, far more than the
    // 40 KiB left.
    for (int i = 0; i < 3000; ++i)
        einträge << QStringLiteral("Eine recht lange Datei Nummer %1.avi:700").arg(i);
    scanÜbergeben(f, einträge, true);
    f.c.Speichern->click();
    erwarteVerweigert(k, "Voll", "Speichern", vorher, "Der Datenträger ist voll.");

    // With the filler removed, the same panel saves again and all 3000 sub-entries arrive.
    QFile::remove(k.folder.file("füllung"));
    f.c.Speichern->click();
    EXPECT_EQ(k.fake.messages.shown.back().prompt, "'Voll' wurde gespeichert!") << "the window goes on working";
    EXPECT_EQ(rohWert(k.folder.file("filme.mdb"), "SELECT count(*) FROM Unterordner WHERE Titel = 'Voll'"), "3000");
    k.f.reset();
}

namespace {

// A write on a catalogue that may only be read: the refusal names the record
// and says why, and the file stays as it was.
struct Schreibversuch {
    const char* name;
    std::function<void(Filmkatalog&, frmFilme&)> schreiben;
    // The prompt that comes before the read-only line the test appends.
    const char* meldung;
    const char* fenstertitel;
};

// Four writes: a new title, an edit, a new sub-entry and a delete. Their window titles differ; the
// edit reports under "Fehler".
const Schreibversuch Schreibversuche[] = {
    {"NeuerTitel",
     [](Filmkatalog&, frmFilme& f) {
         f.c.Neu->click();
         tippenImFokus(f.c.tfTitel, "Neu");
         f.c.Speichern->click();
     },
     "Sorry 'Neu' kann nicht gespeichert werden!", "Speichern"},
    {"Editieren",
     [](Filmkatalog& k, frmFilme& f) {
         titelKlicken(k, "Matrix");
         überschreibenImFokus(f.c.tfMappe, "Z");
         f.c.cmdEdit->click();
     },
     "Sorry 'Matrix' kann nicht gespeichert werden!", "Fehler"},
    {"NeuerUnterordner",
     [](Filmkatalog& k, frmFilme& f) {
         titelKlicken(k, "Alien");
         f.c.cmdNeu2->click();
         ersetzenImFokus(f.c.tfTitel, "Alien Bonus");
         f.c.cmdSpeichern2->click();
     },
     "Sorry 'Alien Bonus' kann nicht gespeichert werden!", "Speichern"},
    {"Loeschen",
     [](Filmkatalog& k, frmFilme& f) {
         titelKlicken(k, "Mask");
         // The delete asks first; Ok confirms it, so the write is attempted.
         k.fake.messages.answer(sys::mb::Ok);
         f.c.Löschen->click();
     },
     "Sorry 'Mask' kann nicht gelöscht werden!", "Löschen"},
};

void PrintTo(const Schreibversuch& v, std::ostream* os)
{
    *os << v.name;
}

class NurLesbar : public testing::TestWithParam<Schreibversuch> {};

}  // namespace

TEST_P(NurLesbar, TheRefusalSaysTheCatalogueIsReadOnly)
{
    Filmkatalog k;
    // The catalogue file is marked immutable for the test; where that is not possible the test is
    // skipped.
    ImmutableFile fest(k.folder.file("filme.mdb"));
    if (!fest.ok())
        GTEST_SKIP() << "cannot mark the catalogue immutable here";
    // The file's bytes before any write, compared after the refusal.
    const QByteArray vorher = k.folder.read("filme.mdb");
    frmFilme& f = k.fenster();
    f.show();
    f.przAlleListe();
    // The start reports the read-only state once; each write then adds its own refusal.
    ASSERT_EQ(k.fake.messages.shown.size(), 1u) << "the start says it once";
    GetParam().schreiben(k, f);
    ASSERT_FALSE(k.fake.messages.shown.empty());
    const ShownMessage& m = k.fake.messages.shown.back();
    EXPECT_EQ(m.prompt, QString::fromUtf8(GetParam().meldung) + "\nDie Datenbank ist schreibgeschützt.");
    EXPECT_EQ(m.flags, sys::mb::Critical);
    EXPECT_EQ(m.title, QString::fromUtf8(GetParam().fenstertitel));
    EXPECT_EQ(k.folder.read("filme.mdb"), vorher);
    EXPECT_EQ(integrität(k), "ok");
}

INSTANTIATE_TEST_SUITE_P(Fenster, NurLesbar, testing::ValuesIn(Schreibversuche),
                         [](const testing::TestParamInfo<Schreibversuch>& i) { return std::string(i.param.name); });

TEST(Speichern, ApostrophesAndSqlLikeTextAreStoredAsTyped)
{
    Filmkatalog k;
    // Title and folder carry quotes, a semicolon and SQL words; they must come back equal, and the
    // sub-entry "it's" must point to this title.
    frmFilme& f = neu(k, "O'Neil'; DROP");
    f.c.tfMappe->setText("A' , Titel");
    scanÜbergeben(f, {"it's.avi:1"}, true);
    f.c.Speichern->click();
    EXPECT_EQ(spalte(k, "Filme", "Mappe", "O'Neil'; DROP"), "A' , Titel");
    EXPECT_EQ(spalte(k, "Unterordner", "Titel", "it's"), "O'Neil'; DROP");
}

// ---- Editing ----

TEST(Editieren, ARenameCarriesTheSubEntriesAlong)
{
    Filmkatalog k;
    frmFilme& f = zeigen(k, "Matrix");
    f.c.tfTitel->setText("Matrix Reloaded");
    f.c.tfMappe->clear();
    f.c.cmdEdit->click();
    EXPECT_EQ(letzte(k).prompt, "'Matrix Reloaded' wurde editiert!");
    EXPECT_EQ(letzte(k).title, "Editieren");
    const auto unter = roh(k.folder.file("filme.mdb"), "SELECT Titel, Mappe, Wer FROM Unterordner ORDER BY rowid");
    const std::vector<QStringList> erwartet = {{"Matrix Reloaded", "-", "-"}, {"Matrix Reloaded", "-", "-"}};
    EXPECT_EQ(unter, erwartet) << "an emptied folder is '-' in the sub-entries as in the title";
    // The mark stays 1 and the entry date stays 2024-05-01; a rename leaves Datum alone.
    EXPECT_EQ(spalte(k, "Filme", "Unterordner", "Matrix Reloaded"), "1");
    EXPECT_EQ(spalte(k, "Filme", "Mappe", "Matrix Reloaded"), "-");
    EXPECT_EQ(spalte(k, "Filme", "Datum", "Matrix Reloaded"), "2024-05-01");
    EXPECT_EQ(integrität(k), "ok");
}

TEST(Editieren, ATitleWithAnApostropheAndSubEntriesCanBeEdited)
{
    Filmkatalog k;
    // The sub-entry's folder has an apostrophe too, and the title's mark is set to 1, so the edit
    // reaches its sub-entry.
    k.ausführen("INSERT INTO Unterordner (Titel, Titel2, Mappe) VALUES ('Ocean''s Eleven', 'Extra', 'Kino''s')");
    k.ausführen("UPDATE Filme SET Unterordner = '1' WHERE Titel = 'Ocean''s Eleven'");
    frmFilme& f = zeigen(k, "Ocean's Eleven");
    f.c.tfMappe->setText("Z");
    // Clearing the borrower stores "-" but leaves the lending date.
    f.c.tfWer->clear();
    f.c.cmdEdit->click();
    EXPECT_EQ(spalte(k, "Unterordner", "Mappe", "Extra"), "Z");
    EXPECT_EQ(spalte(k, "Filme", "Wer", "Ocean's Eleven"), "-");
    EXPECT_EQ(spalte(k, "Filme", "AusDatum", "Ocean's Eleven"), "05.03.2026") << "kept without a borrower";
    EXPECT_EQ(spalte(k, "Unterordner", "Titel", "Matrix Teil 1"), "Matrix") << "other titles' sub-entries stay";
}

// Only "1" marks a title with sub-entries: any other stored mark is set to "-"
// and sub-entry rows that happen to carry the title's name stay where they are.
class EditierenOhneUnterordnerkennung : public testing::TestWithParam<const char*> {};

TEST_P(EditierenOhneUnterordnerkennung, SetsTheMarkAndLeavesStraySubEntries)
{
    Filmkatalog k;
    // A null parameter writes SQL NULL; the others write the mark as text.
    k.ausführen("UPDATE Filme SET Unterordner = ? WHERE Titel = 'Alien'",
                {GetParam() ? QVariant(QString::fromUtf8(GetParam())) : QVariant()});
    // A stray sub-entry row under Alien, which the edit must not touch because the mark is not 1.
    k.ausführen("INSERT INTO Unterordner (Titel, Titel2, Mappe, Wer) VALUES ('Alien', 'Streuner', 'A', '-')");
    frmFilme& f = zeigen(k, "Alien");
    f.c.tfTitel->setText("Alien Director's Cut");
    f.c.tfMappe->setText("Z");
    f.c.tfWer->setText("Bernd");
    f.c.cmdEdit->click();
    EXPECT_EQ(letzte(k).prompt, "'Alien Director's Cut' wurde editiert!");
    EXPECT_EQ(spalte(k, "Filme", "Unterordner", "Alien Director's Cut"), "-");
    EXPECT_EQ(roh(k.folder.file("filme.mdb"), "SELECT Titel, Mappe, Wer FROM Unterordner WHERE Titel2 = 'Streuner'"),
              (std::vector<QStringList>{{"Alien", "A", "-"}}));
}

INSTANTIATE_TEST_SUITE_P(Kennungen, EditierenOhneUnterordnerkennung, testing::Values("0", "2", "", nullptr),
                         [](const testing::TestParamInfo<const char*>& fall) {
                             if (!fall.param)
                                 return std::string("Null");
                             // Names: Null for no value, Leer for the empty string, Wert_0 and
                             // Wert_2 otherwise.
                             return *fall.param ? "Wert_" + std::string(fall.param) : std::string("Leer");
                         });

TEST(Editieren, ADateTypedIsStoredAsADate)
{
    Filmkatalog k;
    frmFilme& f = zeigen(k, "Alien");
    // The stored 2025-01-10 shows as 10.01.2025; a typed 01.02.2020 is stored as 2020-02-01.
    EXPECT_EQ(f.c.tfDatum->text(), "10.01.2025");
    f.c.tfDatum->setText("01.02.2020");
    f.c.cmdEdit->click();
    EXPECT_EQ(spalte(k, "Filme", "Datum", "Alien"), "2020-02-01");
    // Another title's row is checked to be untouched.
    EXPECT_EQ(spalte(k, "Filme", "Cover", "Der Pate"), "pate.jpg");
}

// The entry date as the user types it, on an edit and on a new title.
struct Eintragsdatumfall {
    std::string name;
    const char* getippt;
    QString gespeichert;  // Datum as the file holds it
};

std::vector<Eintragsdatumfall> zweistelligEingetragen()
{
    std::vector<Eintragsdatumfall> fälle;
    // Each shared case's day in ISO form, as Datum holds it.
    for (const Zweistellig& z : ZweistelligeJahre)
        fälle.push_back({z.name, z.text, z.tag.toString(Qt::ISODate)});
    return fälle;
}

class Eintragsdatum : public testing::TestWithParam<Eintragsdatumfall> {};

TEST_P(Eintragsdatum, IsReadAsAGermanDate)
{
    Filmkatalog k;
    frmFilme& f = zeigen(k, "Alien");
    // The Empty case types a backspace, which leaves the field empty.
    ersetzenImFokus(f.c.tfDatum, QString::fromUtf8(GetParam().getippt));
    f.c.cmdEdit->click();
    EXPECT_EQ(letzte(k).prompt, "'Alien' wurde editiert!");
    const QString gespeichert = GetParam().gespeichert;
    // An empty field on an edit keeps 2025-01-10; on a new title the same empty field gives today,
    // 2026-12-09.
    EXPECT_EQ(spalte(k, "Filme", "Datum", "Alien"), QByteArray(GetParam().getippt) == "\b" ? "2025-01-10" : gespeichert)
        << "an emptied field leaves the stored date";

    f.c.Neu->click();
    tippenImFokus(f.c.tfTitel, "Neu");
    tippenImFokus(f.c.tfDatum, QString::fromUtf8(GetParam().getippt));
    f.c.Speichern->click();
    EXPECT_EQ(letzte(k).prompt, "'Neu' wurde gespeichert!");
    EXPECT_EQ(spalte(k, "Filme", "Datum", "Neu"), gespeichert) << "an empty field on a new title: today";
    EXPECT_EQ(integrität(k), "ok");
}

INSTANTIATE_TEST_SUITE_P(Formen, Eintragsdatum,
                         testing::Values(Eintragsdatumfall{"ShortYear", "1.9.26", "2026-09-01"},
                                         Eintragsdatumfall{"FullYear", "1.9.2026", "2026-09-01"},
                                         Eintragsdatumfall{"TwoDigitsEach", "01.09.2026", "2026-09-01"},
                                         Eintragsdatumfall{"Empty", "\b", "2026-12-09"}),
                         [](const auto& fall) { return fall.param.name; });

INSTANTIATE_TEST_SUITE_P(Jahrhundert, Eintragsdatum, testing::ValuesIn(zweistelligEingetragen()),
                         [](const auto& fall) { return fall.param.name; });

// "DS nach Datum" lists the newest first: a title entered on a day of the last
// century goes below every title of this one, whose days all lie from 2018 to
// 2025; one entered in 2029 goes first. Zorro has no date and stays last.
class EintragsdatumListe : public testing::TestWithParam<Zweistellig> {};

TEST_P(EintragsdatumListe, SortsByItsDay)
{
    Filmkatalog k;
    frmFilme& f = zeigen(k, "Alien");
    ersetzenImFokus(f.c.tfDatum, QString::fromUtf8(GetParam().text));
    f.c.cmdEdit->click();
    ASSERT_EQ(letzte(k).prompt, "'Alien' wurde editiert!");
    f.c.mnuDSnachDatum->trigger();
    const QStringList titel = k.titel();
    ASSERT_EQ(titel.size(), alleTitel().size());
    EXPECT_EQ(titel.back(), "Zorro");
    // titel.size() - 2 is the place just above Zorro, which has no date.
    EXPECT_EQ(titel.indexOf("Alien"), GetParam().tag.year() > 2025 ? 0 : titel.size() - 2)
        << titel.join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Jahrhundert, EintragsdatumListe, testing::ValuesIn(ZweistelligeJahre),
                         [](const auto& fall) { return zweistelligName(fall.param); });

// A typed date that is no date: the message names the field and the form,
// and nothing is stored, on an edit, a new title and a new title's lending date.
struct Datumsfehler {
    const char* name;
    // The FilmeControls member holding the date field under test.
    QLineEdit* FilmeControls::*feld;
    const char* feldname;
    // true: the field is filled on a new title after Neu and saved; false: the shown Matrix is
    // edited.
    bool neu;
    const char* getippt;
};

class DatumVerweigert : public testing::TestWithParam<Datumsfehler> {};

TEST_P(DatumVerweigert, NamesTheFieldAndStoresNothing)
{
    const Datumsfehler& fall = GetParam();
    Filmkatalog k;
    const auto vorher = katalogInhalt(k);
    frmFilme& f = zeigen(k, "Matrix");
    if (fall.neu) {
        f.c.Neu->click();
        tippenImFokus(f.c.tfTitel, "Neu");
    }
    ersetzenImFokus(f.c.*fall.feld, QString::fromUtf8(fall.getippt));
    (fall.neu ? f.c.Speichern : f.c.cmdEdit)->click();
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    EXPECT_EQ(letzte(k).prompt, QString::fromUtf8(fall.feldname) + QStringLiteral(": \"")
                                    + QString::fromUtf8(fall.getippt)
                                    + QStringLiteral("\" ist kein gültiges Datum.\nBitte das Datum als tt.mm.yyyy "
                                                     "eintragen."));
    // The window title follows the action: Speichern for a new record, Editieren for an edit.
    EXPECT_EQ(letzte(k).title, fall.neu ? "Speichern" : "Editieren");
    EXPECT_EQ(letzte(k).flags, sys::mb::Exclamation);
    EXPECT_EQ(katalogInhalt(k), vorher);
    EXPECT_EQ(integrität(k), "ok");
    EXPECT_EQ((f.c.*fall.feld)->text(), QString::fromUtf8(fall.getippt)) << "the panel keeps what was typed";
}

INSTANTIATE_TEST_SUITE_P(
    Fehler, DatumVerweigert,
    testing::Values(Datumsfehler{"EditNoSuchDay", &FilmeControls::tfDatum, "Eingetragen am", false, "31.02.2020"},
                    Datumsfehler{"EditWord", &FilmeControls::tfDatum, "Eingetragen am", false, "gestern"},
                    Datumsfehler{"NewIso", &FilmeControls::tfDatum, "Eingetragen am", true, "2026-09-01"},
                    Datumsfehler{"NewLendingDate", &FilmeControls::tfDatumAusleihe, "Ausleihdatum", true,
                                 "31.02.2026"}),
    [](const auto& fall) { return std::string(fall.param.name); });

class EditierenVerweigert : public testing::TestWithParam<Fehlfall> {};

TEST_P(EditierenVerweigert, NothingChangesNotEvenTheSubEntries)
{
    Filmkatalog k;
    const auto vorher = katalogInhalt(k);
    frmFilme& f = zeigen(k, "Matrix");
    // Each case changes Matrix, whose sub-entries would follow a successful rename.
    GetParam().eingeben(f);
    const QString getippt = f.c.tfTitel->text();
    // The folder is recorded too, because the first case changes it along with the failing title.
    const QString mappe = f.c.tfMappe->text();
    f.c.cmdEdit->click();
    erwarteVerweigert(k, getippt, "Fehler", vorher, QString::fromUtf8(GetParam().grund));
    EXPECT_EQ(f.c.tfTitel->text(), getippt) << "the panel keeps what was typed";
    EXPECT_EQ(f.c.tfMappe->text(), mappe);
}

INSTANTIATE_TEST_SUITE_P(
    Fehler, EditierenVerweigert,
    testing::Values(
        Fehlfall{"UmbenanntInVorhandenenTitel",
                 [](frmFilme& f) {
                     // "alien" collides with the stored Alien regardless of case; the reason
                     // quotes the stored spelling.
                     f.c.tfTitel->setText("alien");
                     f.c.tfMappe->setText("Q");
                 },
                 "Einen Titel \"Alien\" gibt es schon."},
        Fehlfall{"UmbenanntMitUmlautInVorhandenen", [](frmFilme& f) { f.c.tfTitel->setText("ärger im paradies"); },
                 "Einen Titel \"Ärger im Paradies\" gibt es schon."},
        Fehlfall{"AnzahlKeineZahl", [](frmFilme& f) { f.c.tfAnzahl->setText("1a"); },
                 "Die Anzahl CDs \"1a\" ist keine Zahl."}),
    [](const testing::TestParamInfo<Fehlfall>& fall) { return std::string(fall.param.name); });

TEST(Editieren, OnlyTheRecordOnDisplayIsChanged)
{
    Filmkatalog k("[Design]\r\nSprache=deutsch.lng\r\n");
    // The language file provides Fehler1 and FehlerText2, so both refusals show as messages.
    k.folder.write("deutsch.lng", "[Hauptfenster]\r\nFehler1=Kein Datensatz!\r\nFehlerText2=Editieren\r\n");
    const auto vorher = katalogInhalt(k);
    frmFilme& f = zeigen(k, "Alien");
    // After Neu the recordset still stands on the title shown before.
    f.c.Neu->click();
    f.c.tfTitel->setText("Neuer Film");
    // Editing right after Neu writes nothing onto Alien and reports that there is no record.
    f.c.cmdEdit->click();
    // After a refresh it stands on the first title; the panel is empty.
    k.fake.messages.answer(sys::mb::No);  // the new title is given up
    // Alle asks whether to save Neuer Film (message 1); the No answer drops it.
    f.c.Alle->click();
    f.c.tfTitel->setText("[Rec]");
    // Editing an empty panel with a typed title reports no record again instead of writing [Rec].
    f.c.cmdEdit->click();
    EXPECT_EQ(katalogInhalt(k), vorher);
    ASSERT_EQ(k.fake.messages.shown.size(), 3u);
    EXPECT_EQ(k.fake.messages.shown[1].prompt, "Änderungen an \"Neuer Film\" speichern?");
    for (const ShownMessage& m : {k.fake.messages.shown[0], k.fake.messages.shown[2]}) {
        EXPECT_EQ(m.prompt, "Kein Datensatz!");
        EXPECT_EQ(m.title, "Editieren");
    }
}

TEST(Editieren, TheLendingSaveReachesTheRecordOnDisplay)
{
    Filmkatalog k;
    frmFilme& f = zeigen(k, "Mask");
    f.c.tfWer->setText("Bernd");
    // przEditieren is called directly and returns true; a borrower without a date gets today.
    EXPECT_TRUE(f.przEditieren());
    EXPECT_EQ(spalte(k, "Filme", "Wer", "Mask"), "Bernd");
    EXPECT_EQ(spalte(k, "Filme", "AusDatum", "Mask"), "09.12.2026");
}

// ---- Deleting ----

TEST(Löschen, ATitleGoesWithItsSubEntriesAndItsLendingLogStays)
{
    Filmkatalog k;
    frmFilme& f = zeigen(k, "Matrix");
    k.fake.messages.answer(sys::mb::Ok);
    f.c.Löschen->click();
    ASSERT_FALSE(k.fake.messages.shown.empty());
    EXPECT_EQ(letzte(k).prompt, "Matrix wirklich löschen?");
    EXPECT_EQ(letzte(k).flags, 289);
    EXPECT_EQ(letzte(k).title, "Matrix löschen");
    const QString pfad = k.folder.file("filme.mdb");
    EXPECT_EQ(rohWert(pfad, "SELECT count(*) FROM Filme WHERE Titel = 'Matrix'"), "0");
    // Both Unterordner rows belonged to Matrix, so none remain, while all 3 log rows stay.
    EXPECT_EQ(rohWert(pfad, "SELECT count(*) FROM Unterordner"), "0");
    EXPECT_EQ(rohWert(pfad, "SELECT count(*) FROM Ausleihe"), "3");
    EXPECT_EQ(integrität(k), "ok");
    EXPECT_EQ(f.c.tfTitel->text(), "Mask") << "the nearest lower title is shown";
    EXPECT_FALSE(k.titel().contains("Matrix"));
}

TEST(Löschen, ATitleWithAnApostropheDeletesOnlyItsOwnSubEntries)
{
    Filmkatalog k;
    // Ocean's Eleven gets its own sub-entry and the mark 1, so the apostrophe in the delete must
    // not widen it to Matrix's rows.
    k.ausführen("INSERT INTO Unterordner (Titel, Titel2) VALUES ('Ocean''s Eleven', 'Extra')");
    k.ausführen("UPDATE Filme SET Unterordner = '1' WHERE Titel = 'Ocean''s Eleven'");
    frmFilme& f = zeigen(k, "Ocean's Eleven");
    k.fake.messages.answer(sys::mb::Ok);
    f.c.Löschen->click();
    EXPECT_EQ(rohWert(k.folder.file("filme.mdb"), "SELECT group_concat(Titel2) FROM Unterordner"),
              "Matrix Teil 1,Matrix Teil 2");
    // 14 titles minus the deleted one.
    EXPECT_EQ(rohWert(k.folder.file("filme.mdb"), "SELECT count(*) FROM Filme"), "13");
}

TEST(Löschen, CancelOrAnotherTitleDeletesNothing)
{
    Filmkatalog k;
    const auto vorher = katalogInhalt(k);
    frmFilme& f = zeigen(k, "Alien");
    k.fake.messages.answer(sys::mb::Cancel);
    f.c.Löschen->click();
    // Cancel at the question leaves Alien shown in tfTitel2.
    EXPECT_EQ(f.c.tfTitel2->text(), "Alien");
    f.c.tfTitel->setText("Aliens");
    f.c.Löschen->click();
    // With the typed title differing from the shown one, Löschen asks nothing; the single message
    // is the first question.
    EXPECT_EQ(k.fake.messages.shown.size(), 1u) << "a title that is not the one on display: no question";
    EXPECT_EQ(katalogInhalt(k), vorher);
}

TEST(Löschen, AnEmptyTitleIsReportedEvenWithoutALanguageFile)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // Both delete buttons, pressed with nothing displayed, report even without a language file,
    // unlike the save refusal.
    f.c.Löschen->click();
    f.c.cmdLöschen2->click();
    ASSERT_EQ(k.fake.messages.shown.size(), 2u);
    for (const ShownMessage& m : k.fake.messages.shown) {
        EXPECT_EQ(m.prompt, "Kein Datensatz!");
        EXPECT_EQ(m.flags, sys::mb::Exclamation);
        EXPECT_EQ(m.title, "Löschen");
    }
}

// ---- What the window shows after a write ----

namespace {

// A write through the window, on the whole list of a started window.
struct Schreibfall {
    const char* name;
    std::function<void(Filmkatalog&, frmFilme&)> schreiben;
    // Extra configuration text for the case; empty by default.
    const char* cdIni = "";
};

void neuSpeichern(frmFilme& f, const char* titel, std::initializer_list<std::pair<QLineEdit*, const char*>> felder)
{
    f.c.Neu->click();
    f.c.tfTitel->setText(QString::fromUtf8(titel));
    for (const auto& [feld, text] : felder)
        feld->setText(QString::fromUtf8(text));
    f.c.Speichern->click();
}

// What a fill of the box from the catalogue as it now is would list.
QStringList wieGelesen(const Filmkatalog& k, const char* spalte, const char* tabelle = "Filme")
{
    // A fresh combo filled over a new connection, with DISTINCT and the DEUTSCH collation, gives
    // the entries each window box is expected to hold.
    vb::ComboBox box;
    // %1 is the column and %2 the table.
    FillCombo(box, *db::Database::open(k.folder.file("filme.mdb")),
              QStringLiteral("Select Distinct %1 COLLATE DEUTSCH AS %1 from %2 Order by %1 COLLATE DEUTSCH")
                  .arg(QString::fromUtf8(spalte), QString::fromUtf8(tabelle)));
    return einträge(&box);
}

class NachDemSchreiben : public testing::TestWithParam<Schreibfall> {};

}  // namespace

// After a save, an edit, a lending or a delete the list, every combo box and
// the count show the catalogue as it then is, whoever else wrote it before.
TEST_P(NachDemSchreiben, ListComboBoxesAndCountShowTheCatalogue)
{
    Filmkatalog k(GetParam().cdIni);
    frmFilme& f = k.fenster();
    f.przAlleListe();
    GetParam().schreiben(k, f);
    // Every case ends with a message; a Sorry prompt would mean the write was refused.
    ASSERT_FALSE(k.fake.messages.shown.empty());
    EXPECT_FALSE(k.fake.messages.shown.back().prompt.startsWith("Sorry"))
        << k.fake.messages.shown.back().prompt.toStdString();

    // With AusleiherListe=alle, cmbWer1 is expected to come from the log table instead of Filme.
    const bool alle = QByteArray(GetParam().cdIni).contains("AusleiherListe=alle");
    const struct {
        const vb::ComboBox* box;
        const char* spalte;
        const char* tabelle;
    } kästen[] = {
        {f.c.cmbFormat, "Format", "Filme"}, {f.c.cmbFormat1, "Format", "Filme"},
        {f.c.cmbQualität, "Qualität", "Filme"}, {f.c.cmbQualität1, "Qualität", "Filme"},
        {f.c.cmbMappe, "Mappe", "Filme"}, {f.c.cmbMappe1, "Mappe", "Filme"},
        {f.c.cmbWer, "Wer", "Filme"}, {f.c.cmbWer1, "Wer", alle ? "Ausleihe" : "Filme"},
        {f.c.cmbAnzahl1, "Anzahl", "Filme"}, {f.c.cmbDten1, "Dten", "Filme"},
        {f.c.cmbCat, "Cat", "Filme"}, {f.c.cmbCat1, "Cat", "Filme"},
    };
    for (const auto& kasten : kästen)
        EXPECT_EQ(einträge(kasten.box), wieGelesen(k, kasten.spalte, kasten.tabelle)) << kasten.box->objectName().toStdString();

    // The expected title list is all stored titles, sorted with db::germanCompare.
    const auto titel = roh(k.folder.file("filme.mdb"), "SELECT Titel FROM Filme");
    QStringList gespeichert;
    for (const QStringList& zeile : titel)
        gespeichert << zeile[0];
    std::sort(gespeichert.begin(), gespeichert.end(),
              [](const QString& a, const QString& b) { return db::germanCompare(a, b) < 0; });
    EXPECT_EQ(k.titel(), gespeichert) << "the whole list";
    EXPECT_EQ(f.c.lbAnzahlF->text(), QString::number(gespeichert.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Schreiben, NachDemSchreiben,
    testing::Values(
        Schreibfall{"EinNeuerTitelBringtNeueWerte",
                    [](Filmkatalog&, frmFilme& f) {
                        neuSpeichern(f, "Zwerg",
                                     {{f.c.tfFormat, "Blu-ray"}, {f.c.tfQualität, "5"}, {f.c.tfMappe, "E"},
                                      {f.c.tfWer, "Zoe"}, {f.c.tfdten, "fr"}, {f.c.tfCat, "Western"},
                                      {f.c.tfAnzahl, "7"}});
                        // "0,5" as a German decimal adds a new Anzahl value.
                        neuSpeichern(f, "Zwerg 2", {{f.c.tfFormat, "Beta"}, {f.c.tfAnzahl, "0,5"}});
                    }},
        Schreibfall{"EinNeuerTitelMitWertenInAndererSchreibung",
                    [](Filmkatalog&, frmFilme& f) {
                        // Values that differ from stored ones only in letter case check which
                        // spelling the boxes show.
                        neuSpeichern(f, "Zwerg",
                                     {{f.c.tfFormat, "dvd"}, {f.c.tfCat, "ÖL"}, {f.c.tfMappe, "a"},
                                      {f.c.tfAnzahl, "2"}});
                    }},
        Schreibfall{"EinEditNimmtDieLetztenWerte",
                    [](Filmkatalog& k, frmFilme& f) {
                        titelKlicken(k, "Mask");
                        f.c.tfFormat->setText("DVD");
                        f.c.tfQualität->setText("1");
                        f.c.tfCat->setText("Doku");
                        f.c.cmdEdit->click();
                    }},
        Schreibfall{"EinEditNimmtEineSchreibung",
                    [](Filmkatalog& k, frmFilme& f) {
                        titelKlicken(k, "Film 31");
                        f.c.tfCat->setText("Doku");
                        f.c.cmdEdit->click();
                    }},
        Schreibfall{"EineAusleihe",
                    [](Filmkatalog& k, frmFilme& f) {
                        titelKlicken(k, "Alien 3");
                        f.c.cmdAusleihen->click();
                        f.c.tfWer->setText("Zoe");
                        f.c.cmdspeichern->click();
                    },
                    "[Funktionen]\r\nAusleiherListe=alle\r\n"},
        Schreibfall{"EinLoeschenNimmtDieLetztenWerte",
                    [](Filmkatalog& k, frmFilme& f) {
                        titelKlicken(k, "[Rec]");
                        k.fake.messages.answer(sys::mb::Ok);
                        f.c.Löschen->click();
                    }},
        Schreibfall{"EinUnterordner",
                    [](Filmkatalog& k, frmFilme& f) {
                        titelKlicken(k, "Alien");
                        f.c.cmdNeu2->click();
                        f.c.tfTitel->setText("Alien Bonus");
                        f.c.cmdSpeichern2->click();
                    }},
        Schreibfall{"EinAnderesProgrammSchreibtDazwischen",
                    [](Filmkatalog& k, frmFilme& f) {
                        neuSpeichern(f, "Zwerg", {{f.c.tfFormat, "Blu-ray"}});
                        // Rows written over another connection between two saves must also show in
                        // the window.
                        k.ausführen("INSERT INTO Filme (Titel, Format, Mappe) VALUES ('Fremd', 'LaserDisc', 'Keller')");
                        k.ausführen("UPDATE Filme SET Cat = 'Western' WHERE Titel = 'Alien'");
                        neuSpeichern(f, "Zwerg 2", {{f.c.tfFormat, "Beta"}});
                    }}),
    [](const testing::TestParamInfo<Schreibfall>& fall) { return std::string(fall.param.name); });

// ---- Naming rule and free names ----

struct Namensfall {
    const char* name;
    const char* eintrag;
    const char* titel2;
};

class Benennung : public testing::TestWithParam<Namensfall> {};

TEST_P(Benennung, TheSubEntryNameOfAnEntry)
{
    // unterordnerName is checked on its own, without a catalogue.
    EXPECT_EQ(katalog::unterordnerName(QString::fromUtf8(GetParam().eintrag)), QString::fromUtf8(GetParam().titel2));
}

// For example, Film.avi:700 becomes Film, while Clip.mpeg:5 and .ab:1 stay whole and .avi:5
// becomes empty.
INSTANTIATE_TEST_SUITE_P(
    Regel, Benennung,
    testing::Values(Namensfall{"EndungAbgeschnitten", "Film.avi:700", "Film"},
                    Namensfall{"OrdnerGanz", "Extras:12 ", "Extras:12 "},
                    Namensfall{"LangeEndungGanz", "Clip.mpeg:5", "Clip.mpeg:5"},
                    Namensfall{"NurEndung", ".avi:5", ""},
                    Namensfall{"KurzMitPunkt", ".ab:1", ".ab:1"},
                    Namensfall{"OhneDoppelpunkt", "Film.avi", "Film"},
                    Namensfall{"DoppelpunktImNamen", "Akt 1: Anfang.avi:9", "Akt 1: Anfang"},
                    Namensfall{"Leer", "", ""}),
    [](const testing::TestParamInfo<Namensfall>& fall) { return std::string(fall.param.name); });

TEST(FreierName, StaysWithinTheColumnAndCountsOn)
{
    // Bonus is taken along with its first two numbered variants, so the next free name is (3).
    const QStringList belegt = {"Bonus", "Bonus [Live]", "Bonus [Live] (2)"};
    auto vergeben = [&](const QString& n) { return belegt.contains(n); };
    EXPECT_EQ(katalog::freierName("Frei", "Live", vergeben), "Frei");
    EXPECT_EQ(katalog::freierName("Bonus", "Live", vergeben), "Bonus [Live] (3)");
    // A 100-character name collides; the free name still holds 100 characters, 93 n's plus "
    // [Live]" (7).
    const QString lang(100, u'n');
    const QString frei = katalog::freierName(lang, "Live", [&](const QString& n) { return n == lang; });
    EXPECT_EQ(frei.size(), 100);
    EXPECT_TRUE(frei.endsWith(" [Live]"));
}
