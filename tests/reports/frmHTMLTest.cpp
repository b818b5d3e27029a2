// The HTML report window driven as a user does: the pages it writes, what the
// browser was asked to open, the refills, the type-ahead and cap, the
// language file and the window hidden by code.
#include "reports/frmHTML.h"

#include "frame/Einmalfenster.h"
#include "platform/vb/VbControls.h"
#include "tests/reports/Berichtkatalog.h"
#include "tests/reports/Hauptfensterattrappe.h"
#include "tests/reports/Seitenleser.h"
#include "tests/support/Kombis.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace {

// A catalogue of six titles picked for edge cases: a case-only folder twin (M1/m1), apostrophes, a
// bracketed category, a decimal-comma and a dash quality, a dash borrower, and "Nix" with nothing
// but a title. It also has three lendings and two sub-entries of Alien.
struct HTMLKatalog : Berichtkatalog {
    explicit HTMLKatalog(const QByteArray& cdIni = "[Design]\r\nDefault=0\r\n")
    {
        folder.write("Cd.ini", "[DB]\r\nDB Name0=filme\r\n" + cdIni);
        // Titel, Format, Cat, Qualität, Mappe, Wer
        const std::vector<QVariantList> zeilen = {
            {"Alien", "DVD", "Krimi", "1", "M1", "Carla"},
            {"Ärger", "dvd", "Komödie", "2", "M2", "Anna"},
            {"O'Brien's", "MP3", "[Neu]", "2,5", "M'1", "O'Brien"},
            {"Zorro", "DVD", "Krimi", "-", "m1", "-"},
            {"Beta", "VCD", "Krimi", "3", "M1", "-"},
            {"Nix", QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        };
        // Each row goes through titel with the same column list; QVariant() cells are stored as
        // Null, which is why "Nix" appears in no box list.
        for (const QVariantList& z : zeilen)
            titel("Titel, Format, Cat, Qualität, Mappe, Wer", z);
        // Only Ärger has a Null return date, so the open-lendings report holds one row
        // (05.03.2026). Zorro is lent to Bernd here while its Filme row says "-", so the lending
        // log and the Filme borrower disagree on purpose.
        d->execute("INSERT INTO Ausleihe (Titel, Wer, AusDT, EinDT) VALUES ('Alien', 'Carla', '01.01.2025', "
                   "'02.02.2025'), ('Ärger', 'Anna', '05.03.2026', Null), ('Zorro', 'Bernd', '03.03.2024', "
                   "'04.04.2024')");
        // The sub-entries' folders, Z and A, are the reverse of their title order: sorted by
        // folder, Teil 2 comes before Teil 1.
        d->execute("INSERT INTO Unterordner (Titel, Titel2, Mappe) VALUES ('Alien', 'Alien Teil 1', 'Z'), "
                   "('Alien', 'Alien Teil 2', 'A')");
    }
    frmHTML& öffnen()
    {
        fenster = std::make_unique<frmHTML>(fake.services, haupt);
        fenster->Form_Load();
        return *fenster;
    }
    Hauptfensterattrappe haupt;
    std::unique_ptr<frmHTML> fenster;
};

// Collects cell n of every row in the page's "zeilen" array, in page order, so a test can compare
// one column with the expected sort.
QStringList spalte(const QJsonObject& seite, int n)
{
    QStringList werte;
    for (const QJsonValue& zeile : seite["zeilen"].toArray())
        werte << zeile.toArray().at(n).toString();
    return werte;
}

// Turns a JSON array into strings; any element that is not a string becomes an empty string.
QStringList texte(const QJsonArray& a)
{
    QStringList t;
    for (const QJsonValue& v : a)
        t << v.toString();
    return t;
}

// One report case: tun clicks the way to the report, datei is the file expected in the folder, and
// werte is column spalte of every row, in order.
struct Berichtsfall {
    const char* name;
    std::function<void(frmHTML&)> tun;
    const char* datei;
    QString titel;
    QString überschrift;
    QStringList kopf;
    int spalte;
    QStringList werte;
};

// Prints only the case name, so gtest names a failing case instead of dumping the struct's bytes.
void PrintTo(const Berichtsfall& f, std::ostream* os)
{
    *os << f.name;
}

class HTMLBerichte : public testing::TestWithParam<Berichtsfall> {};

// The header every Filme-based report in the table shows, unless the case lists its own.
const QStringList FilmeKopf = {"Titel", "Cat", "Format", "Qualität"};

}  // namespace

// Values stored with line breaks, a tab and a bell stay in their cell, and a
// chosen one in the page's title and heading, written as blanks.
TEST(frmHTML, AStoredLineBreakStaysInItsCellAndRow)
{
    HTMLKatalog k;
    // A seventh title, so the all-titles page must hold 7 rows.
    k.titel("Titel, Format, Cat, Qualität, Mappe, Wer",
            {QStringLiteral("Zeile1\nZeile2\t\aEnde"), "DVD", QStringLiteral("Sci\r\nFi"), "1", "M1", "-"});
    frmHTML& h = k.öffnen();
    h.cmdAlle->click();
    const QString pfad = k.folder.file("CDs.HTML");
    const QJsonObject alle = seiteLesen(pfad);
    EXPECT_EQ(alle["zeilen"].toArray().size(), 7);
    // The line break, tab and bell each become one blank, so "Zeile1\nZeile2\t\aEnde" turns into
    // "Zeile1 Zeile2  Ende" with two blanks before Ende.
    EXPECT_TRUE(spalte(alle, 0).contains("Zeile1 Zeile2  Ende")) << spalte(alle, 0).join("|").toStdString();
    // Column 1 is Cat in the header order. Here the CR LF pair becomes a single blank: "Sci\r\nFi"
    // turns into "Sci Fi".
    EXPECT_TRUE(spalte(alle, 1).contains("Sci Fi"));
    // The raw page is split at newlines; no line may hold Zeile1 without Ende, so the cell is not
    // broken across lines of the HTML.
    for (const QByteArray& zeile : k.folder.read("CDs.HTML").split('\n'))
        EXPECT_FALSE(zeile.contains("Zeile1") && !zeile.contains("Ende")) << "the cell is on one line of the page";

    // The box is chosen with the stored raw value; the report overwrites the same CDs.HTML.
    wählen(h.cmbCat, QStringLiteral("Sci\r\nFi"));
    const QJsonObject kategorie = seiteLesen(pfad);
    EXPECT_EQ(kategorie["titel"].toString(), "CD Liste Kategorie Sci Fi");
    EXPECT_EQ(kategorie["ueberschrift"].toString(), "CD Liste Kategorie Sci Fi");
    EXPECT_EQ(spalte(kategorie, 0), QStringList({"Zeile1 Zeile2  Ende"}));
}

TEST(frmHTML, LoadFillsTheBoxesInGermanOrderWithoutTextAndSortsByTitle)
{
    HTMLKatalog k;
    frmHTML& h = k.öffnen();
    EXPECT_EQ(h.windowTitle(), "HTML Datei erstellen");
    EXPECT_EQ(h.SortFeld, "Titel");
    EXPECT_TRUE(h.Auswahlwert.isEmpty());
    EXPECT_TRUE(h.optTitelAus->isChecked());
    // Krimi is stored three times but listed once, and Null categories are left out.
    EXPECT_EQ(einträge(h.cmbCat), QStringList({"[Neu]", "Komödie", "Krimi"}));
    // Four folder values give three entries, because M1 and m1 count as one.
    EXPECT_EQ(einträge(h.cmbMappe).size(), 3);
    // "-" sorts before the names, and the Null borrower of "Nix" is absent.
    EXPECT_EQ(einträge(h.cmbWer), QStringList({"-", "Anna", "Carla", "O'Brien"}));
    for (int b = 0; b < 5; ++b)
        EXPECT_TRUE(h.box(frmHTML::Box(b))->currentText().isEmpty());
    // With Default=0 the window is navy with white label text.
    EXPECT_EQ(h.palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_EQ(h.lbMappe->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_TRUE(k.fake.messages.shown.empty());
    EXPECT_TRUE(k.fake.shell.opened.isEmpty());
}

TEST_P(HTMLBerichte, WritesThePageAndOpensIt)
{
    const auto& fall = GetParam();
    HTMLKatalog k;
    frmHTML& h = k.öffnen();
    fall.tun(h);
    // The stream message lists any box texts, so a surprise dialog names itself.
    EXPECT_TRUE(k.fake.messages.shown.empty()) << k.fake.messages.prompts().join("|").toStdString();
    const QString pfad = k.folder.file(QString::fromUtf8(fall.datei));
    // The browser must be asked exactly once, for exactly the written path.
    EXPECT_EQ(k.fake.shell.opened, QStringList{pfad});
    const QJsonObject seite = seiteLesen(pfad);
    EXPECT_EQ(seite["titel"].toString(), fall.titel);
    EXPECT_EQ(seite["ueberschrift"].toString(), fall.überschrift);
    EXPECT_EQ(texte(seite["kopf"].toArray()), fall.kopf);
    EXPECT_EQ(spalte(seite, fall.spalte), fall.werte);
}

// A desktop without a program to open pages with (no xdg-open): the box names
// the page that was written, which the user can open himself.
TEST_P(HTMLBerichte, WithNothingToOpenThePageABoxNamesTheWrittenFile)
{
    const auto& fall = GetParam();
    HTMLKatalog k;
    // The fake shell reports that opening failed, but it still records the request.
    k.fake.shell.succeed = false;
    frmHTML& h = k.öffnen();
    // Shown first so the test can check that the failure leaves the window open.
    h.show();
    fall.tun(h);
    const QString pfad = k.folder.file(QString::fromUtf8(fall.datei));
    EXPECT_EQ(k.fake.shell.opened, QStringList{pfad});
    EXPECT_EQ(k.fake.messages.shown,
              std::vector{seiteNichtGeöffnet("Der Bericht ist geschrieben, kann aber nicht angezeigt werden", pfad,
                                             "HTML Datei erstellen")});
    // Reading the page proves it was written before the open failed.
    EXPECT_EQ(seiteLesen(pfad)["titel"].toString(), fall.titel) << "the page is there to open";
    EXPECT_TRUE(h.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Berichte, HTMLBerichte,
    testing::Values(
        Berichtsfall{"FolderWithoutRegardToCase", [](frmHTML& h) { wählen(h.cmbMappe, "M1"); }, "CDs.HTML",
                     "CD Liste Mappe M1", "Mappe Nr. M1", FilmeKopf, 0, {"Alien", "Beta", "Zorro"}},
        Berichtsfall{"FolderWithApostrophe", [](frmHTML& h) { wählen(h.cmbMappe, "M'1"); }, "CDs.HTML",
                     "CD Liste Mappe M'1", "Mappe Nr. M'1", FilmeKopf, 0, {"O'Brien's"}},
        Berichtsfall{"CategoryWithBracketsIsItself", [](frmHTML& h) { wählen(h.cmbCat, "[Neu]"); }, "CDs.HTML",
                     "CD Liste Kategorie [Neu]", "CD Liste Kategorie [Neu]", FilmeKopf, 0, {"O'Brien's"}},
        Berichtsfall{"Format", [](frmHTML& h) { wählen(h.cmbFormat, "MP3"); }, "CDs.HTML", "CD Liste Format MP3",
                     "MP3-Liste", FilmeKopf, 0, {"O'Brien's"}},
        Berichtsfall{"QualityInNumberForm", [](frmHTML& h) { wählen(h.cmbQualität, "2"); }, "CDs.HTML",
                     "CD Liste Qualität 2.00", "Qualität 2.00 Liste", FilmeKopf, 0, {"Ärger"}},
        Berichtsfall{"QualityWithDecimalComma", [](frmHTML& h) { wählen(h.cmbQualität, "2,5"); }, "CDs.HTML",
                     "CD Liste Qualität 2.50", "Qualität 2.50 Liste", FilmeKopf, 0, {"O'Brien's"}},
        Berichtsfall{"QualityThatIsNoNumber", [](frmHTML& h) { wählen(h.cmbQualität, "-"); }, "CDs.HTML",
                     "CD Liste Qualität -", "Qualität - Liste", FilmeKopf, 0, {"Zorro"}},
        Berichtsfall{"BorrowerDashListsTitlesNotLent", [](frmHTML& h) { wählen(h.cmbWer, "-"); }, "CDs.HTML",
                     "CD Liste Wer -", "CDs ausgeliehen an -", FilmeKopf, 0, {"Beta", "Zorro"}},
        Berichtsfall{"AllSortedByBorrower",
                     [](frmHTML& h) {
                         // Sorting by borrower puts Nix's Null first, then the dash titles, then
                         // Anna, Carla and O'Brien. Titles with the same borrower stay in title
                         // order (Beta before Zorro), and the header gains a Mappe column.
                         h.optWerAus->click();
                         h.cmdAlle->click();
                     },
                     "CDs.HTML", "CD Liste", "CD Liste", {"Titel", "Cat", "Format", "Qualität", "Mappe"}, 0,
                     {"Nix", "Beta", "Zorro", "Ärger", "Alien", "O'Brien's"}},
        Berichtsfall{"LendingLogByBorrower",
                     [](frmHTML& h) {
                         // The lending log sorts by its own Wer column: Anna, Bernd, Carla.
                         h.optWerAus->click();
                         h.cmdAusleihen->click();
                     },
                     "Ausleihen.HTML", "CD Liste bisherige Ausleihen ", "CD Liste bisherige Ausleihen ",
                     {"Titel", "Wer", "AusDt", "EinDt"}, 0, {"Ärger", "Zorro", "Alien"}},
        Berichtsfall{"LendingLogSortedByAColumnItLacksGoesByTitle",
                     [](frmHTML& h) {
                         // The lending table has no Cat column, so the report falls back to Titel.
                         // Ärger comes after Alien, so Ä sorts with A.
                         h.optCat->click();
                         h.cmdAusleihen->click();
                     },
                     "Ausleihen.HTML", "CD Liste bisherige Ausleihen ", "CD Liste bisherige Ausleihen ",
                     {"Titel", "Wer", "AusDt", "EinDt"}, 0, {"Alien", "Ärger", "Zorro"}},
        Berichtsfall{"OpenLendings", [](frmHTML& h) { h.cmdAktAusleihen->click(); }, "aktive Ausleihen.HTML",
                     "CD Liste aktive Ausleihen ", "CD Liste aktiver Ausleihen ", {"Titel", "Wer", "AusDt"}, 2,
                     {"05.03.2026"}},
        Berichtsfall{"SubEntriesByFolder",
                     [](frmHTML& h) {
                         // Sorted by the sub-entries' folder, A before Z; column 1 is Titel2.
                         h.optMappe->click();
                         h.cmdUnterordner->click();
                     },
                     "Unterordner.HTML", "CD Liste Unterordner ", "CD Liste Unterordner ",
                     {"Titel", "Titel2", "Format", "Qualität", "Mappe", "Dten", "Cat"}, 1,
                     {"Alien Teil 2", "Alien Teil 1"}}),
    [](const auto& fallInfo) { return std::string(fallInfo.param.name); });

// After a report from one box, the other four are refilled and their text cleared, while the
// chosen box keeps both its text and its old list.
TEST(frmHTML, AfterABoxReportTheOtherFourAreRefilledAndTheChosenKeepsItsText)
{
    HTMLKatalog k;
    frmHTML& h = k.öffnen();
    for (auto* b : {h.cmbMappe, h.cmbFormat, h.cmbWer, h.cmbCat})
        b->setEditText("xy");
    // Inserted after load, so only a refill can bring XVID or 9 into a list.
    k.d->execute("INSERT INTO Filme (Titel, Format, Qualität) VALUES ('Neu', 'XVID', '9')");
    wählen(h.cmbQualität, "3");
    EXPECT_EQ(h.cmbQualität->currentText(), "3");
    // 9 missing from Qualität shows that the chosen box was not refilled.
    EXPECT_FALSE(einträge(h.cmbQualität).contains("9")) << "the chosen box keeps its list";
    EXPECT_TRUE(einträge(h.cmbFormat).contains("XVID"));
    for (auto* b : {h.cmbMappe, h.cmbFormat, h.cmbWer, h.cmbCat})
        EXPECT_EQ(b->currentText(), "");
    EXPECT_EQ(h.Auswahlwert, "3");
}

// A page that cannot be written gives a single message and no browser call.
TEST(frmHTML, AnUnwritablePageSaysSoAndOpensNoBrowser)
{
    HTMLKatalog k;
    frmHTML& h = k.öffnen();
    // A directory with the page's name makes writing the file fail.
    QDir(k.folder.path()).mkdir("CDs.HTML");
    h.cmdAlle->click();
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    EXPECT_EQ(k.fake.messages.shown[0].prompt,
              "Die Datei 'CDs.HTML' konnte im Programmverzeichnis nicht geschrieben werden.");
    EXPECT_EQ(k.fake.messages.shown[0].title, "HTML Datei erstellen");
    EXPECT_TRUE(k.fake.shell.opened.isEmpty());
}

namespace {

// One typing case: keystrokes typed into the focused box, then the text it must show and the part
// left selected for further typing.
struct Tippfall {
    const char* name;
    frmHTML::Box box;
    QString tasten;
    QString text;
    QString markiert;
};

void PrintTo(const Tippfall& f, std::ostream* os)
{
    *os << f.name;
}

class Typeahead : public testing::TestWithParam<Tippfall> {};

}  // namespace

// Typing in a box only completes text; it must never start a report.
TEST_P(Typeahead, CompletesFromTheListAndCapsAtTen)
{
    const auto& fall = GetParam();
    HTMLKatalog k;
    frmHTML& h = k.öffnen();
    QComboBox* box = h.box(fall.box);
    tippenImFokus(box, fall.tasten);
    EXPECT_EQ(box->currentText(), fall.text);
    EXPECT_EQ(box->lineEdit()->selectedText(), fall.markiert);
    EXPECT_TRUE(k.fake.shell.opened.isEmpty()) << "typing starts no report";
}

// "?" matches any character and "#" a digit; "[[]" is a literal bracket, while a lone "[" matches
// nothing. "k" does not match Komödie. A backspace removes only the selected completion, and the
// Mappe text stops at ten characters. In "#", the match's own digit replaces the typed sign, with
// nothing selected.
INSTANTIATE_TEST_SUITE_P(
    Tasten, Typeahead,
    testing::Values(Tippfall{"FirstMatch", frmHTML::Cat, "K", "Komödie", "omödie"},
                    Tippfall{"NextLetterNextMatch", frmHTML::Cat, "Kr", "Krimi", "imi"},
                    Tippfall{"BackspaceKeepsTheRememberedText", frmHTML::Cat, "Kr\b", "Kr", ""},
                    Tippfall{"EmptiedBoxStaysEmpty", frmHTML::Cat, "K\b\b", "", ""},
                    Tippfall{"TypedAgainAfterEmptying", frmHTML::Cat, "K\b\bK", "Komödie", "omödie"},
                    Tippfall{"CaseSensitive", frmHTML::Cat, "k", "k", ""},
                    Tippfall{"QuestionMarkIsAnyCharacter", frmHTML::Cat, "?", "[Neu]", "Neu]"},
                    Tippfall{"HashIsADigit", frmHTML::Qualitaet, "#", "1", ""},
                    Tippfall{"CompletesPastTheFirstEqualEntry", frmHTML::Qualitaet, "2,", "2,5", "5"},
                    Tippfall{"BracketedBracket", frmHTML::Cat, "[[]", "[Neu]", "u]"},
                    Tippfall{"UnclosedBracketCompletesNothing", frmHTML::Cat, "[", "[", ""},
                    Tippfall{"CapAtTen", frmHTML::Mappe, "Abcdefghijkl", "Abcdefghij", ""},
                    Tippfall{"BorrowerCompletion", frmHTML::Wer, "O", "O'Brien", "'Brien"}),
    [](const auto& fallInfo) { return std::string(fallInfo.param.name); });

TEST(frmHTML, ChosenLongEntryIsTheSelectionValueWhole)
{
    HTMLKatalog k;
    // A borrower longer than ten characters, to show that the typing cap does not cut a value
    // chosen from the list.
    k.d->execute("INSERT INTO Filme (Titel, Wer) VALUES ('Lang', 'Maximilian Mustermann')");
    frmHTML& h = k.öffnen();
    wählen(h.cmbWer, "Maximilian Mustermann");
    EXPECT_EQ(h.Auswahlwert, "Maximilian Mustermann");
    EXPECT_EQ(seiteLesen(k.folder.file("CDs.HTML"))["ueberschrift"].toString(),
              "CDs ausgeliehen an Maximilian Mustermann");
}

TEST(frmHTML, LanguageFileSetsCaptionsAndBuildsTooltips)
{
    // A Sprache key points the design section at a language file in the folder.
    HTMLKatalog k("[Design]\r\nDefault=0\r\nSprache=test.lng\r\n");
    // Keys come from two sections. Tooltips are built by joining keys: Opt1 plus a blank plus
    // Label6 gives "geordnet nach Leiher", and Label2 plus cmb5 plus a blank gives "Gütestufe ".
    k.folder.write("test.lng", "[HTML]\r\nButton1=Alles\r\nButtonText1=Alles ausgeben\r\nCaption=Berichte\r\n"
                               "Label1=Auswahl\r\nOpt1=geordnet nach\r\n"
                               "[Hauptfenster]\r\nLabel1=Ordner\r\nLabel2=Güte\r\nLabel4=Name\r\nLabel6=Leiher\r\n"
                               "cmb4=wählen\r\ncmb5=stufe\r\n");
    frmHTML& h = k.öffnen();
    EXPECT_EQ(h.windowTitle(), "Berichte");
    EXPECT_EQ(h.cmdAlle->text(), "Alles");
    EXPECT_EQ(h.cmdAlle->toolTip(), "Alles ausgeben");
    // cmdAusleihen has no key in the file, so its text is empty. cmdUnterordner, checked last,
    // keeps its built-in text.
    EXPECT_EQ(h.cmdAusleihen->text(), "") << "a missing key empties its text";
    EXPECT_EQ(h.Label1->text(), "Auswahl");
    EXPECT_EQ(h.lbMappe->text(), "Ordner");
    EXPECT_EQ(h.optMappe->text(), "Ordner");
    EXPECT_EQ(h.optTitelAus->text(), "Name");
    EXPECT_EQ(h.optWerAus->toolTip(), "geordnet nach Leiher");
    // Cat's label key is not in the file, so only "geordnet nach " with its trailing blank is
    // left.
    EXPECT_EQ(h.optCat->toolTip(), "geordnet nach ");
    EXPECT_EQ(h.cmbMappe->toolTip(), "Ordner wählen ");
    EXPECT_EQ(h.cmbQualität->toolTip(), "Gütestufe ");
    EXPECT_EQ(h.cmdUnterordner->text(), "Unterordner");
}

TEST(frmHTML, HiddenByCodeItStaysLoadedWithItsStateClosedItLoadsAfresh)
{
    HTMLKatalog k;
    // zeigen hands back the window to show; the test keeps only the pointer because zeigen, not
    // the test, holds the window.
    frmHTML* h = frmHTML::zeigen(k.fake.services, k.haupt);
    h->optMappe->click();
    wählen(h->cmbFormat, "MP3");
    h->przUnterordner();
    frame::verstecken(h);
    // Runs pending deleteLater calls, so a window that was marked for deletion is really gone
    // before zeigen is asked again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmHTML* wieder = frmHTML::zeigen(k.fake.services, k.haupt);
    // Hidden by code, the same object comes back, with its sort, box text and selection value.
    EXPECT_EQ(wieder, h);
    EXPECT_EQ(wieder->SortFeld, "Mappe");
    EXPECT_EQ(wieder->cmbFormat->currentText(), "MP3");
    EXPECT_EQ(wieder->Auswahlwert, "MP3");
    wieder->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After close and deletion, zeigen loads afresh: title sort and an empty selection value.
    frmHTML* neu = frmHTML::zeigen(k.fake.services, k.haupt);
    EXPECT_EQ(neu->SortFeld, "Titel");
    EXPECT_TRUE(neu->Auswahlwert.isEmpty());
    neu->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(frmHTML, UserLookColoursLabelsOptionsAndLinesOnWhite)
{
    // TextFarbe=255 arrives as pure red and Backcolor=16777215 as white. The red reaches labels,
    // option buttons and the lines.
    HTMLKatalog k("[Design]\r\nTextFarbe=255\r\nBackcolor=16777215\r\n");
    frmHTML& h = k.öffnen();
    EXPECT_EQ(h.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(h.optWerAus->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(h.lbCat->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(h.Line1[2]->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    HTMLKatalog ohneFarben("[Design]\r\nTextFarbe=keine\r\n");
    // A colour value that cannot be read leaves the navy of the design.
    EXPECT_EQ(ohneFarben.öffnen().palette().color(QPalette::Window), QColor(0, 0, 128))
        << "a look key that is no colour keeps the design colour";
}

TEST(frmHTML, Screenshot)
{
    // Runs only when the variable names a target directory, so normal runs skip it.
    const QString ziel = qEnvironmentVariable("RDX_SCREENSHOTS");
    if (ziel.isEmpty())
        GTEST_SKIP() << "RDX_SCREENSHOTS not set";
    QDir().mkpath(ziel);
    HTMLKatalog k;
    frmHTML& h = k.öffnen();
    h.show();
    // Lets the shown window paint before it is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(h.grab().save(ziel + "/frmHTML.png"));
}
