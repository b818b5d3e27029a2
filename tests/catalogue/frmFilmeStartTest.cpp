/*
 * Tests for the main window's start (Form_Load) and for the menu and window behaviour around it.
 * Each test builds a Programmordner: a temporary folder holding the given Cd.ini lines and a
 * catalogue created with the schema of a chosen version, plus fake services that record messages,
 * shell starts and the single-instance handshake. A frmFilme is built on those services, and
 * Form_Load runs before anything else, because it writes the defaults, makes the backup and opens
 * the recordsets. The checks then read Cd.ini and the files back from disk, inspect the window's
 * controls and count the messages the fakes recorded.
 */
#include "catalogue/frmFilme.h"
#include "tests/catalogue/Filmkatalog.h"
#include "frame/Katalogschema.h"
#include "frame/frmSplash.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "tests/support/Doubles.h"
#include "tests/support/FileSystemFaults.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZweistelligeJahre.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include "tests/Quellordner.h"

using namespace testing_support;

namespace {

// A program folder with a current catalogue and the given Cd.ini lines.
struct Programmordner {
    // The version defaults to the current schema. An older one, such as "1.3" or "1.4", gives a
    // catalogue that the start must either upgrade or, on a second start, leave alone.
    explicit Programmordner(const QByteArray& cdIni = {}, const QString& version = frame::schema::AktuelleVersion)
        : fake(folder.path())
    {
        // Cd.ini is written before the catalogue exists, so each test controls every key the start
        // reads.
        cdIniSchreiben(folder, cdIni);
        auto d = db::Database::create(folder.file("filme.mdb"));
        // The database handle d goes out of scope when the constructor ends, before any frmFilme
        // is built on the folder.
        frame::schema::anlegen(*d, version);
    }
    // Reads Cd.ini from disk on every call, so a test sees what the start actually wrote rather
    // than what the window holds in memory.
    QString ini(const char* section, const char* key) const
    {
        return ini::IniFile(folder.file("Cd.ini")).read(section, key);
    }
    // folder must stay declared before fake: members are initialised in declaration order, and
    // fake is built from folder.path().
    TempFolder folder;
    FakeServices fake;
};

}  // namespace

// A first start in a folder with only a current catalogue: this checks the keys written, the
// backup, the opened recordsets, the empty list and that the single-instance service now serves.
TEST(Start, WritesTheListDefaultsMakesTheBackupAndOpensTheCatalogue)
{
    Programmordner p;
    frmFilme f(p.fake.services);
    // Starts as true so the test proves that Form_Load itself clears the flag on a first start.
    bool zweite = true;
    ASSERT_TRUE(f.Form_Load(&zweite));
    EXPECT_FALSE(zweite);
    EXPECT_EQ(p.ini("Funktionen", "Sortierung"), "KF");
    EXPECT_EQ(p.ini("Funktionen", "6tes Feld"), "W");
    EXPECT_EQ(p.ini("Design", "Backcolor"), "16777215");
    // The day's backup copy of the catalogue lands in the Backup subfolder of the program folder.
    EXPECT_TRUE(QFile::exists(p.folder.file("Backup/09.12.2026 filme.bak")));
    EXPECT_TRUE(f.datenbank);
    EXPECT_TRUE(f.rsFilme && f.rsVersion && f.rsUnterordner);
    EXPECT_EQ(f.tfDBName(), "filme");
    EXPECT_EQ(f.c.lfListe->count(), 0) << "the list stays empty until the user picks a view";
    EXPECT_TRUE(p.fake.singleInstance.served);
    EXPECT_EQ(f.tabStops, (std::array<int, 6>{150, 160, 225, 235, 245, 255}));
}

// A later start reaches the running window through the raise handler that Form_Load registers with
// the single-instance service.
TEST(Start, ALaterStartBringsTheMinimizedMainWindowToTheFrontWithTheFocus)
{
    Programmordner p;
    frmFilme f(p.fake.services);
    ASSERT_TRUE(f.Form_Load());
    ASSERT_TRUE(p.fake.singleInstance.raiseHandler);
    f.show();
    QWidget andere;
    andere.show();
    andere.activateWindow();
    // Pumps the event loop for up to 300 rounds, each handling pending events for at most 10 ms,
    // and stops early once done() holds; it returns the final state so a timeout fails the
    // assertion.
    const auto warten = [](const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    };
    // Another window must hold the focus first, so that taking it back later is something the
    // raise handler did.
    ASSERT_TRUE(warten([&] { return andere.isActiveWindow(); }));
    f.showMinimized();

    // Calls the handler as the single-instance service would on a later start; the window must
    // leave the minimized state and become the active window.
    p.fake.singleInstance.raiseHandler({"rondavex-1-rechner_TIME99", "token"});
    EXPECT_TRUE(warten([&] { return f.isActiveWindow(); }));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isMinimized());
    EXPECT_EQ(QApplication::activeWindow(), &f);
}

// Keys already in Cd.ini stay as they are; with 6tes Feld=A the sixth column header reads
// "Anzahl".
TEST(Start, ValuesThatArePresentAreNeverOverwritten)
{
    Programmordner p("[Funktionen]\r\nSortierung=FK\r\n6tes Feld=A\r\n");
    frmFilme f(p.fake.services);
    ASSERT_TRUE(f.Form_Load());
    EXPECT_EQ(p.ini("Funktionen", "Sortierung"), "FK");
    EXPECT_EQ(p.ini("Funktionen", "6tes Feld"), "A");
    EXPECT_EQ(f.c.lbWer(1)->text(), "Anzahl");
}

TEST(Start, ACdIniThatTakesNoWriteStartsWithTheDefaultsInMemory)
{
    Programmordner gewohnt;
    frmFilme vergleich(gewohnt.fake.services);
    ASSERT_TRUE(vergleich.Form_Load());

    Programmordner p;
    const QByteArray vorher = p.folder.read("Cd.ini");
    // A folder in the place of the lock file: no write to "Cd.ini" gets through (a full disk, a read-only folder).
    ASSERT_TRUE(QDir().mkpath(p.folder.file("Cd.ini.lock")));
    frmFilme f(p.fake.services);
    ASSERT_TRUE(f.Form_Load());
    EXPECT_TRUE(f.datenbank);
    EXPECT_EQ(f.c.lbWer(1)->text(), vergleich.c.lbWer(1)->text());
    // The failed writes stay silent, and Cd.ini keeps its bytes from before the start.
    EXPECT_TRUE(p.fake.messages.shown.empty());
    EXPECT_EQ(p.folder.read("Cd.ini"), vorher);
}

// With another instance running, Form_Load returns false and sets the flag. The backup is still
// made, but the old "1.4" catalogue is neither upgraded nor opened, which shows in the absent
// patch messages and in the unchanged Version row.
TEST(Start, ASecondStartMakesItsBackupAndHandsOverWithoutOpeningTheCatalogue)
{
    Programmordner p({}, "1.4");
    p.fake.singleInstance.running = true;
    frmFilme f(p.fake.services);
    bool zweite = false;
    EXPECT_FALSE(f.Form_Load(&zweite));
    EXPECT_TRUE(zweite);
    EXPECT_TRUE(QFile::exists(p.folder.file("Backup/09.12.2026 filme.bak")));
    EXPECT_TRUE(p.fake.messages.shown.empty()) << "no upgrade ran";
    EXPECT_EQ(db::Database::open(p.folder.file("filme.mdb"))->scalar("SELECT nr FROM Version").toString(), "1.4");
    EXPECT_FALSE(f.isVisible());
}

// The keys are written before the catalogue is opened, so a missing catalogue ends the start with
// one message naming its path, and the defaults stay in Cd.ini.
TEST(Start, ACatalogueThatCannotBeOpenedEndsTheStartKeepingTheKeysWritten)
{
    Programmordner p;
    QFile::remove(p.folder.file("filme.mdb"));
    frmFilme f(p.fake.services);
    EXPECT_FALSE(f.Form_Load());
    ASSERT_EQ(p.fake.messages.shown.size(), 1u);
    EXPECT_TRUE(p.fake.messages.shown[0].prompt.contains(p.folder.file("filme.mdb")));
    EXPECT_EQ(p.ini("Funktionen", "Sortierung"), "KF");
    EXPECT_EQ(p.ini("Design", "Backcolor"), "16777215");
}

// A named pipe under the catalogue's name left the start waiting for a
// writer for good, with no window; a folder there is no catalogue either.
// Each ends the start at once with one message that says what stands there.
class NoRegularFileStart : public testing::TestWithParam<bool> {};

// The parameter is true for a named pipe and false for a folder standing where the catalogue
// should be.
TEST_P(NoRegularFileStart, EndsTheStartAtOnceSayingWhatStandsThere)
{
    const bool pipe = GetParam();
    Programmordner p;
    const QString katalog = p.folder.file("filme.mdb");
    QFile::remove(katalog);
    // Holds a pipe only in the pipe case; in the folder case it stays empty and the waitedOn check
    // below passes trivially.
    std::optional<NamedPipe> fifo;
    if (pipe) {
        fifo.emplace(katalog);
        ASSERT_TRUE(fifo->ok());
    } else {
        ASSERT_TRUE(QDir().mkdir(katalog));
    }
    frmFilme f(p.fake.services);
    EXPECT_FALSE(f.Form_Load());
    // A pipe that was never waited on shows the start did not open it for reading and block.
    EXPECT_FALSE(fifo && fifo->waitedOn());
    EXPECT_EQ(p.fake.messages.prompts(),
              QStringList{QStringLiteral("Die Datenbank \"%1\" kann nicht geöffnet werden.\n\n%2\n\nRondavex wird beendet.")
                              .arg(katalog, pipe ? "Unter diesem Namen steht keine gewöhnliche Datei, sondern eine "
                                                   "benannte Pipe (FIFO)."
                                                 : "Unter diesem Namen steht ein Ordner.")});
}

// Names the two cases NamedPipe and Folder in the test list.
INSTANTIATE_TEST_SUITE_P(Kinds, NoRegularFileStart, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return std::string(i.param ? "NamedPipe" : "Folder"); });

class DamagedCatalogueStart : public testing::TestWithParam<Damage> {};

// 300 rows with a 150-character Info each make the catalogue larger than an empty schema, giving
// each kind of damage content to cut into; the letter cycles through the alphabet, so row 27 is
// filled with 'b'.
TEST_P(DamagedCatalogueStart, NamesTheDamageAndTheNewestBackupAndKeepsTheDaysGoodCopy)
{
    Programmordner p;
    {
        auto d = db::Database::open(p.folder.file("filme.mdb"));
        db::Database::Transaction t(*d);
        for (int i = 0; i < 300; ++i)
            d->execute("INSERT INTO Filme (Titel, Info) VALUES (?, ?)",
                       {QStringLiteral("Titel %1").arg(i), QString(150, QLatin1Char('a' + i % 26))});
        t.commit();
    }
    {
        // A good start first makes the day's backup; the window is destroyed at the end of the
        // block, before the file is damaged.
        frmFilme morgens(p.fake.services);
        ASSERT_TRUE(morgens.Form_Load());
    }
    const QString backup = p.folder.file("Backup/09.12.2026 filme.bak");
    // The good backup's bytes are kept to prove the failed start does not overwrite them with the
    // damaged file.
    const QByteArray gut = p.folder.read("Backup/09.12.2026 filme.bak");
    p.folder.write("filme.mdb", damaged(p.folder.read("filme.mdb"), GetParam()));
    const QByteArray kaputt = p.folder.read("filme.mdb");

    frmFilme f(p.fake.services);
    EXPECT_FALSE(f.Form_Load());
    ASSERT_EQ(p.fake.messages.shown.size(), 1u);
    const auto& m = p.fake.messages.shown[0];
    EXPECT_TRUE(m.prompt.startsWith("Die Datenbank \"" + p.folder.file("filme.mdb") + "\" ist beschädigt"))
        << m.prompt.toStdString();
    EXPECT_TRUE(m.prompt.contains("Die neueste Sicherung ist \"" + backup + "\".")) << m.prompt.toStdString();
    EXPECT_TRUE(m.prompt.contains("Eine Kopie der beschädigten Datei liegt unter \""
                                  + p.folder.file("Backup/09.12.2026 filme.defekt") + "\"."));
    EXPECT_EQ(m.flags, sys::mb::Critical);
    EXPECT_FALSE(f.datenbank);
    // The damaged catalogue stays in place, the backup keeps the good copy, and a separate .defekt
    // file holds the damaged bytes.
    EXPECT_EQ(p.folder.read("filme.mdb"), kaputt);
    EXPECT_EQ(p.folder.read("Backup/09.12.2026 filme.bak"), gut);
    EXPECT_EQ(p.folder.read("Backup/09.12.2026 filme.defekt"), kaputt);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedCatalogueStart,
                         testing::Values(Damage::CutToHalf, Damage::CutInTheHeader, Damage::Empty,
                                         Damage::BrokenPagesInTheMiddle),
                         [](const testing::TestParamInfo<Damage>& i) { return damageName(i.param); });

// A read-only catalogue still opens: one warning names it, the database reports readOnly and the
// backup is still made.
TEST(Start, AReadOnlyCatalogueIsNamedOnceAndOpensForReading)
{
    Programmordner p;
    const QString pfad = p.folder.file("filme.mdb");
    std::unique_ptr<ImmutableFile> fest;
    // File permissions do not stop the root user from writing, so as root the file is marked
    // immutable instead, and the test is skipped where that cannot be done.
    if (::geteuid() == 0) {
        fest = std::make_unique<ImmutableFile>(pfad);
        if (!fest->ok())
            GTEST_SKIP() << "cannot mark the catalogue immutable here";
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(pfad).constData(), 0444), 0);
    }
    const QByteArray vorher = p.folder.read("filme.mdb");

    frmFilme f(p.fake.services);
    ASSERT_TRUE(f.Form_Load());
    ASSERT_EQ(p.fake.messages.shown.size(), 1u);
    const auto& m = p.fake.messages.shown[0];
    EXPECT_EQ(m.prompt, "Die Datenbank \"" + pfad + "\" ist schreibgeschützt.\n\n"
                        "Änderungen können nicht gespeichert werden.");
    EXPECT_EQ(m.flags, sys::mb::Exclamation);
    ASSERT_TRUE(f.datenbank && f.rsFilme);
    EXPECT_TRUE(f.datenbank->readOnly());
    EXPECT_TRUE(QFile::exists(p.folder.file("Backup/09.12.2026 filme.bak")));
    // A refresh reopens the catalogue without repeating the read-only warning, and the file bytes
    // stay unchanged.
    f.przAktualisieren();
    EXPECT_EQ(p.fake.messages.shown.size(), 1u) << "a refresh tells it no more";
    EXPECT_EQ(p.folder.read("filme.mdb"), vorher);
}

// The splash runs Form_Load through the lambda. Upgrading a "1.3" catalogue shows three patch
// messages in order before either window is visible.
TEST(Start, UpgradeMessagesComeBeforeAnyWindowAndTheSplashShowsTheMainWindowAfterItsTimer)
{
    Programmordner p({}, "1.3");
    frmFilme f(p.fake.services);
    frmSplash splash(&f, [&] { return f.Form_Load(); });
    ASSERT_TRUE(splash.Form_Load());
    EXPECT_EQ(p.fake.messages.prompts(),
              QStringList({"DB erfolgreich auf Version 1.3.4 gepatcht.", "DB erfolgreich auf Version 1.4 gepatcht.",
                           "DB erfolgreich auf Version 1.4.1 gepatcht."}));
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(splash.tmrSplash->interval(), 2000);
    // Calls the timer slot directly instead of waiting out the 2000 ms interval; the slot hides
    // the splash and shows the main window.
    splash.tmrSplash_Timer();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(splash.isVisible());
}

struct Schluesselfall {
    const char* name;  // the case's name in the test list
    QByteArray cdIni;
    // Expected enabled state of the Speichern button after the start.
    bool speichernAn;
    // Expected visibility of the four sort option buttons and cmdClear.
    bool sortKnoepfe;
    QString sechsteSpalte;  // lbWer(1) after the start
};

void PrintTo(const Schluesselfall& fall, std::ostream* os)
{
    *os << fall.name;
}

class przDBOeffnenRegeln : public ::testing::TestWithParam<Schluesselfall> {};

TEST_P(przDBOeffnenRegeln, FollowTheStoredValuesExactly)
{
    const auto fall = GetParam();
    // The language line is put in front of each case's keys, so the sixth header reads the file's
    // "Leiher" unless 6tes Feld=A replaces it with "Anzahl".
    Programmordner p("[Design]\r\nSprache=deutsch.lng\r\n" + fall.cdIni);
    p.folder.write("deutsch.lng", "[Hauptfenster]\r\nLabel6=Leiher\r\n");
    frmFilme f(p.fake.services);
    ASSERT_TRUE(f.Form_Load());
    EXPECT_EQ(f.c.Speichern->isEnabled(), fall.speichernAn);
    for (QWidget* w : {static_cast<QWidget*>(f.c.optFormat), static_cast<QWidget*>(f.c.optQualität),
                       static_cast<QWidget*>(f.c.optMappe), static_cast<QWidget*>(f.c.optCat),
                       static_cast<QWidget*>(f.c.cmdClear)})
        EXPECT_EQ(w->isVisibleTo(&f), fall.sortKnoepfe) << w->objectName().toStdString();
    EXPECT_EQ(f.c.lbWer(1)->text(), fall.sechsteSpalte);
}

// Only Edit Mode=1 disables Speichern, so "0" and "ja" leave it on. The sort buttons show only
// with Sortierungsfunktion=1 and without Formatfilter=1.
INSTANTIATE_TEST_SUITE_P(
    Schluessel, przDBOeffnenRegeln,
    ::testing::Values(
        Schluesselfall{"EditMode1", "[Funktionen]\r\nEdit Mode=1\r\n", false, false, "Leiher"},
        Schluesselfall{"EditMode0", "[Funktionen]\r\nEdit Mode=0\r\n", true, false, "Leiher"},
        Schluesselfall{"EditModeJa", "[Funktionen]\r\nEdit Mode=ja\r\n", true, false, "Leiher"},
        Schluesselfall{"Sortierungsfunktion", "[Funktionen]\r\nSortierungsfunktion=1\r\n", true, true, "Leiher"},
        Schluesselfall{"SortierungsfunktionUndFormatfilter",
                       "[Funktionen]\r\nSortierungsfunktion=1\r\nFormatfilter=1\r\n", true, false, "Leiher"},
        Schluesselfall{"Formatfilter", "[Funktionen]\r\nFormatfilter=1\r\n", true, false, "Leiher"},
        Schluesselfall{"SechstesFeldA", "[Funktionen]\r\n6tes Feld=A\r\n", true, false, "Anzahl"}),
    [](const ::testing::TestParamInfo<Schluesselfall>& fall) { return std::string(fall.param.name); });

// An empty Sprache key loads no language file, so nothing fills the sixth header.
TEST(Start, WithoutLanguageFileTheSixthHeaderIsEmpty)
{
    Programmordner p("[Design]\r\nSprache=\r\n");
    frmFilme f(p.fake.services);
    ASSERT_TRUE(f.Form_Load());
    EXPECT_EQ(f.c.lbWer(1)->text(), "");
}

// Each stored Sortierung3 value must check at most its menu entry and set SortFeld. "Datum" and ""
// match no entry and check nothing, and every stored value, known or not, is written back
// unchanged.
TEST(Start, TheStoredSortOrderIsRestoredAndWrittenBack)
{
    struct Fall {
        const char* gespeichert;
        const char* eintrag;  // objectName of the checked entry, "" = none
        const char* sortFeld;
    };
    const Fall faelle[] = {
        {"Format", "mnuFormat", "Format"}, {"Kategorie", "mnuKategorie", "Cat"}, {"Date-", "mnuDateAb", "Datum DESC"},
        {"Date+", "mnuDateAuf", "Datum"},  {"Datum", "", ""},                    {"", "", ""},
    };
    for (const auto& fall : faelle) {
        Programmordner p("[Funktionen]\r\nSortierung3=" + QByteArray(fall.gespeichert) + "\r\n");
        frmFilme f(p.fake.services);
        ASSERT_TRUE(f.Form_Load());
        QStringList checked;
        // Collects every checked entry joined by commas, so two checked entries would fail the
        // comparison with the single expected name.
        for (QAction* a : {f.c.mnuFormat, f.c.mnuQualität, f.c.mnuMappe, f.c.mnuKategorie, f.c.mnuDateAb, f.c.mnuDateAuf})
            if (a->isChecked())
                checked << a->objectName();
        EXPECT_EQ(checked.join(','), QString::fromUtf8(fall.eintrag)) << fall.gespeichert;
        EXPECT_EQ(f.SortFeld, QString::fromUtf8(fall.sortFeld)) << fall.gespeichert;
        EXPECT_EQ(p.ini("Funktionen", "Sortierung3"), QString::fromUtf8(fall.gespeichert));
    }
}

// Triggering a checked entry unchecks it and empties SortFeld but leaves Sortierung3 alone; only
// mnuClear empties the key.
TEST(Sortierung, MenuTogglesStoreTheirChoiceAndResetClearsIt)
{
    Programmordner p;
    frmFilme f(p.fake.services);
    ASSERT_TRUE(f.Form_Load());
    f.c.mnuMappe->trigger();
    EXPECT_TRUE(f.c.mnuMappe->isChecked());
    EXPECT_EQ(f.SortFeld, "Mappe");
    EXPECT_EQ(p.ini("Funktionen", "Sortierung3"), "Mappe");
    f.c.mnuDateAb->trigger();
    EXPECT_FALSE(f.c.mnuMappe->isChecked()) << "at most one entry is checked";
    EXPECT_EQ(f.SortFeld, "Datum DESC");
    f.c.mnuDateAb->trigger();
    EXPECT_FALSE(f.c.mnuDateAb->isChecked());
    EXPECT_EQ(f.SortFeld, "");
    EXPECT_EQ(p.ini("Funktionen", "Sortierung3"), "Date-") << "unchecking stores nothing";
    f.c.mnuClear->trigger();
    EXPECT_EQ(p.ini("Funktionen", "Sortierung3"), "");

    // The option buttons set SortFeld on their own, and cmdClear unchecks them and empties it.
    f.c.optQualität->setChecked(true);
    EXPECT_EQ(f.SortFeld, "Qualität");
    f.c.cmdClear->click();
    EXPECT_FALSE(f.c.optQualität->isChecked());
    EXPECT_EQ(f.SortFeld, "");
}

// The reminder list at start appears for "1", " 1", "01" and "1,0", but not for "ja", "" or "2".
TEST(Erinnerung, OverdueLendingsAreFoundByDateWhateverTheTextOrder)
{
    struct Fall {
        const char* erinnerung;
        bool liste;
    };
    const Fall faelle[] = {{"1", true}, {" 1", true}, {"01", true}, {"1,0", true}, {"ja", false}, {"", false}, {"2", false}};
    for (const auto& fall : faelle) {
        Programmordner p("[Funktionen]\r\nErinnerungsintervall=14\r\nErinnerungsfunktion=" + QByteArray(fall.erinnerung)
                         + "\r\n");
        {
            auto d = db::Database::open(p.folder.file("filme.mdb"));
            // Zorro lies within the interval and Heat has a return date, so neither is listed; the
            // two overdue rows appear ordered by date, not by their text.
            const char* const zeilen[][4] = {
                {"Alien", "Bert", "30.01.2026", nullptr},   // overdue, but "30.01" sorts after "25.11" as text
                {"Matrix", "Anna", "20.11.2026", nullptr},  // overdue
                {"Zorro", "Anna", "05.12.2026", nullptr},   // within the interval
                {"Heat", "Carl", "01.01.2026", "03.01.2026"},  // returned
            };
            for (const auto& z : zeilen)
                d->execute("INSERT INTO Ausleihe (Titel, Wer, AusDT, EinDT) VALUES (?,?,?,?)",
                           {z[0], z[1], z[2], z[3] ? QVariant(z[3]) : QVariant()});
        }
        frmFilme f(p.fake.services);
        ASSERT_TRUE(f.Form_Load());
        QStringList zeilen;
        for (int i = 0; i < f.c.lfListe->count(); ++i)
            zeilen << f.c.lfListe->item(i)->text();
        if (fall.liste) {
            // Each row shows title, tab, the borrower padded with blanks, tab, lending date and a
            // closing tab.
            EXPECT_EQ(zeilen, QStringList({"Matrix\tAnna           \t20.11.2026\t", "Alien\tBert           \t30.01.2026\t"}))
                << fall.erinnerung;
        } else {
            EXPECT_TRUE(zeilen.isEmpty()) << fall.erinnerung;
        }
    }
}

// A lending that an old catalogue stored with a two-digit year: the reminder
// at start reads it as the typed date is read, so one of 1998 is overdue
// and one of 2029 is not.
class ErinnerungZweistellig : public testing::TestWithParam<testing_support::Zweistellig> {};

// Matrix is always overdue and serves as a fixed reference; Alien is listed only when its
// two-digit year reads as a day before the cutoff.
TEST_P(ErinnerungZweistellig, ListsTheLendingWhenItsDayIsBeforeTheCutoff)
{
    const testing_support::Zweistellig& fall = GetParam();
    Programmordner p("[Funktionen]\r\nErinnerungsintervall=14\r\nErinnerungsfunktion=1\r\n");
    {
        auto d = db::Database::open(p.folder.file("filme.mdb"));
        d->execute("INSERT INTO Ausleihe (Titel, Wer, AusDT) VALUES ('Alien', 'Anna', ?)", {fall.text});
        d->execute("INSERT INTO Ausleihe (Titel, Wer, AusDT) VALUES ('Matrix', 'Bert', '24.11.2026')");
    }
    frmFilme f(p.fake.services);
    ASSERT_TRUE(f.Form_Load());
    QStringList zeilen;
    for (int i = 0; i < f.c.lfListe->count(); ++i)
        zeilen << f.c.lfListe->item(i)->text();
    const QString alien = "Alien\tAnna           \t" + QString::fromUtf8(fall.text) + "\t";
    const QString matrix = "Matrix\tBert           \t24.11.2026\t";
    // Today is 09.12.2026: the cutoff 25.11.2026.
    EXPECT_EQ(zeilen, fall.tag < QDate(2026, 11, 25) ? QStringList({alien, matrix}) : QStringList({matrix}));
}

INSTANTIATE_TEST_SUITE_P(Jahrhundert, ErinnerungZweistellig, testing::ValuesIn(testing_support::ZweistelligeJahre),
                         [](const auto& fall) { return testing_support::zweistelligName(fall.param); });

// Text, huge exponents and 2147483648, one above the largest 32-bit signed int, all give no list
// and no message, and the start still succeeds.
TEST(Erinnerung, AnIntervalThatIsNoWholeNumberGivesNoListAndTheStartGoesOn)
{
    for (const char* intervall : {"abc", "1e300", "-1e300", "2147483648"}) {
        Programmordner p("[Funktionen]\r\nErinnerungsfunktion=1\r\nErinnerungsintervall=" + QByteArray(intervall)
                         + "\r\n");
        db::Database::open(p.folder.file("filme.mdb"))
            ->execute("INSERT INTO Ausleihe (Titel, Wer, AusDT) VALUES ('Matrix', 'Anna', '20.11.2026')");
        frmFilme f(p.fake.services);
        ASSERT_TRUE(f.Form_Load()) << intervall;
        EXPECT_EQ(f.c.lfListe->count(), 0) << intervall;
        EXPECT_TRUE(p.fake.messages.shown.empty()) << intervall;
    }
}

// Info with an empty title warns with "Kein Datensatz!"; with a title it shows the info field.
// Help asks the shell to open help.html in the program folder.
TEST(Menue, InfoWithoutRecordWarnsAndHelpOpensTheHelpPage)
{
    Programmordner p;
    frmFilme f(p.fake.services);
    ASSERT_TRUE(f.Form_Load());
    f.c.tfTitel->setText("");
    f.c.cmdInfo->click();
    ASSERT_EQ(p.fake.messages.shown.size(), 1u);
    EXPECT_EQ(p.fake.messages.shown[0].prompt, "Kein Datensatz!");
    EXPECT_EQ(p.fake.messages.shown[0].title, "Datensatz-Info");
    EXPECT_EQ(p.fake.messages.shown[0].flags, 48);
    f.c.tfTitel->setText("Matrix");
    f.c.cmdInfo->click();
    EXPECT_TRUE(f.c.tfInfo->isVisibleTo(&f));

    f.c.mnuHilfe->trigger();
    EXPECT_EQ(p.fake.shell.opened, QStringList({p.folder.file("help.html")}));
}

// When the shell cannot open the page, exactly one message built by seiteNichtGeöffnet names the
// file, and the main window stays.
TEST(Menue, HelpWithNothingToOpenItSaysSoAndNamesTheFile)
{
    Programmordner p;
    p.fake.shell.succeed = false;
    frmFilme f(p.fake.services);
    ASSERT_TRUE(f.Form_Load());
    f.show();
    f.c.mnuHilfe->trigger();
    const QString hilfe = p.folder.file("help.html");
    EXPECT_EQ(p.fake.shell.opened, QStringList({hilfe}));
    EXPECT_EQ(p.fake.messages.shown,
              std::vector{seiteNichtGeöffnet("Die Hilfe kann nicht angezeigt werden", hilfe, "Hilfe")});
    EXPECT_TRUE(f.isVisible());
}

// A failed tools start keeps the window and the catalogue open; a successful one closes both.
TEST(Menue, ToolsThatCannotStartKeepTheMainWindowOpen)
{
    Programmordner p;
    frmFilme f(p.fake.services);
    ASSERT_TRUE(f.Form_Load());
    f.show();
    p.fake.shell.succeed = false;
    f.c.mnuTools->trigger();
    EXPECT_EQ(p.fake.shell.started, QStringList({p.folder.file("tools")}));
    EXPECT_EQ(p.fake.messages.shown.size(), 1u);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.datenbank);

    p.fake.shell.succeed = true;
    f.c.mnuTools->trigger();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.datenbank) << "tools works on the catalogue alone";
}

// Closing the window releases the database and the Filme recordset.
TEST(Hauptfenster, TheCloseBoxClosesTheCatalogue)
{
    Programmordner p;
    frmFilme f(p.fake.services);
    ASSERT_TRUE(f.Form_Load());
    f.show();
    f.close();
    EXPECT_FALSE(f.datenbank);
    EXPECT_FALSE(f.rsFilme);
}

// Drags start only from a spot of the surface with no control on it, and only when the left button
// alone is held.
TEST(Hauptfenster, TheWindowIsDraggedByItsSurfaceWithTheLeftButtonOnly)
{
    Programmordner p;
    frmFilme f(p.fake.services);
    ASSERT_TRUE(f.Form_Load());
    f.show();
    f.move(100, 100);
    // A free spot of the surface: a point with no control under it.
    QWidget* flaeche = f.centralWidget();
    QPoint frei;
    // Scans from the bottom right in 7-pixel steps. The break leaves only the inner loop; the
    // outer condition then stops once a free point is found.
    for (int y = flaeche->height() - 2; y > 0 && frei.isNull(); y -= 7)
        for (int x = flaeche->width() - 2; x > 0; x -= 7)
            if (!flaeche->childAt(x, y)) {
                frei = QPoint(x, y);
                break;
            }
    ASSERT_FALSE(frei.isNull());
    const QPoint start = f.pos();
    // The press always names LeftButton as its cause, while tasten sets the buttons held during
    // the press and the move; only LeftButton alone moves the window by the offset.
    auto ziehen = [&](QPoint bei, Qt::MouseButtons tasten, QPoint um) {
        const QPoint lokal = flaeche->mapTo(&f, bei);
        QMouseEvent press(QEvent::MouseButtonPress, lokal, f.mapToGlobal(lokal), Qt::LeftButton, tasten, {});
        QApplication::sendEvent(&f, &press);
        QMouseEvent move(QEvent::MouseMove, lokal + um, f.mapToGlobal(lokal) + um, Qt::NoButton, tasten, {});
        QApplication::sendEvent(&f, &move);
    };
    ziehen(frei, Qt::RightButton, {30, 20});
    EXPECT_EQ(f.pos(), start);
    ziehen(frei, Qt::LeftButton | Qt::RightButton, {30, 20});
    EXPECT_EQ(f.pos(), start);
    ziehen(frei, Qt::LeftButton, {30, 20});
    EXPECT_EQ(f.pos(), start + QPoint(30, 20));
}

// Triggering each entry twice must leave exactly one visible window of that name.
TEST(Menue, OptionsAboutAndCreditsOpenTheirWindowOnce)
{
    Programmordner p;
    frmFilme f(p.fake.services);
    ASSERT_TRUE(f.Form_Load());
    for (QAction* a : {f.c.mnuOptionen, f.c.mnuAbout, f.c.mnuCredits}) {
        a->trigger();
        a->trigger();
    }
    for (const char* name : {"frmOptionen", "frmAbout", "frmCredits"}) {
        int offen = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            offen += w->objectName() == QLatin1String(name) && w->isVisible();
        EXPECT_EQ(offen, 1) << name;
    }
    // Closes the opened windows so they do not remain top-level widgets once the test ends.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &f)
            w->close();
}

// The picture entry stores the path of its shipped picture under bilder as the Design Bild key.
TEST(Menue, APictureEntryStoresItsShippedPicture)
{
    Programmordner p;
    frmFilme f(p.fake.services);
    ASSERT_TRUE(f.Form_Load());
    auto* eintrag = f.findChild<QAction*>("picDesert");
    ASSERT_TRUE(eintrag);
    eintrag->trigger();
    EXPECT_EQ(p.ini("Design", "Bild"), p.folder.file("bilder/desert.jpg"));
}

// A fresh installation names the shipped "deutsch.lng": with it the window
// must read as its design does, tooltips included.
TEST(Sprache, TheShippedFileKeepsTheMainWindowsDesignTexts)
{
    Programmordner p;
    ASSERT_TRUE(QFile::copy(QStringLiteral(RDX_SOURCE_DIR "/data/deutsch.lng"), p.folder.file("deutsch.lng")));
    frmFilme f(p.fake.services);
    // Reads the current text of the entry's target: its tooltip, menu title, action, button or
    // label text. Feldwort entries have no control text and give an empty string.
    auto text = [&](const frame::Sprachzeile& z) -> QString {
        if (z.eigenschaft == frame::Eigenschaft::Feldwort)
            return {};
        QObject* o = frame::sprachZiel(&f, QString::fromUtf8(z.ziel));
        if (z.eigenschaft == frame::Eigenschaft::Tooltip) {
            if (auto* w = qobject_cast<QWidget*>(o))
                return w->toolTip();
            return qobject_cast<QAction*>(o)->toolTip();
        }
        if (auto* m = qobject_cast<QMenu*>(o))
            return m->title();
        if (auto* a = qobject_cast<QAction*>(o))
            return a->text();
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            return b->text();
        return qobject_cast<QLabel*>(o)->text();
    };
    // The texts are captured before the language file is applied, so they are the window's design
    // texts.
    QStringList design;
    for (const auto& z : frame::hauptfensterTabelle())
        design << text(z);

    frame::Feldwoerter woerter;
    frame::przSprache(&f, p.fake.services, QStringLiteral("deutsch.lng"), woerter);

    // Where the key rules themselves change the design text.
    const QStringList anders = {
        "Label11Text chkdat", "Label12Text chkausleih",  // the check boxes share the labels' tooltips
        "Menu34 mnuAbout",                               // the entry takes the menu's caption
        "cmb1 cmbQualität1",                             // joined with two blanks
        "cmb1 cmbAnzahl1",                               // joined with the field word "Anzahl CDs"
    };
    // i runs over the same table as design and is advanced for skipped rows too, so the indexes
    // stay aligned.
    int i = 0;
    for (const auto& z : frame::hauptfensterTabelle()) {
        const QString zeile = QString::fromUtf8(z.schluessel) + ' ' + QString::fromUtf8(z.ziel);
        if (z.eigenschaft != frame::Eigenschaft::Feldwort && !anders.contains(zeile)) {
            EXPECT_EQ(text(z), design[i]) << zeile.toStdString();
        }
        ++i;
    }
}

// Each refresh rereads Sortierung3 and restores the stored order.
TEST(Sortierung, ARefreshKeepsTheStoredOrder)
{
    Programmordner p("[Funktionen]\r\nSortierung3=Date-\r\n");
    frmFilme f(p.fake.services);
    ASSERT_TRUE(f.Form_Load());
    ASSERT_TRUE(f.c.mnuDateAb->isChecked());
    for (int i = 0; i < 2; ++i) {
        f.przAktualisieren();
        EXPECT_TRUE(f.c.mnuDateAb->isChecked());
        EXPECT_EQ(f.SortFeld, "Datum DESC");
    }
    // An order the user turned off comes back at the next refresh, as it is still stored.
    f.c.mnuDateAb->trigger();
    EXPECT_EQ(f.SortFeld, "");
    f.przAktualisieren();
    EXPECT_TRUE(f.c.mnuDateAb->isChecked());
    EXPECT_EQ(f.SortFeld, "Datum DESC");
}

// The title bar names the open catalogue, also after a refresh opens another.
TEST(Start, TheWindowTitleNamesTheOpenCatalogue)
{
    // The title ends with the catalogue's name. Changing DB Name0 and refreshing switches to the
    // copy and renames the window.
    Filmkatalog k;
    frmFilme& f = k.fenster();
    EXPECT_EQ(f.windowTitle(), "Rondavex - CD/DVD Katalog - filme");
    ASSERT_TRUE(QFile::copy(k.folder.file("filme.mdb"), k.folder.file("Sammlung 2.mdb")));
    ASSERT_TRUE(ini::IniFile(k.folder.file("Cd.ini")).write("DB", "DB Name0", "Sammlung 2"));
    f.c.mnuAktualisieren->trigger();
    EXPECT_EQ(f.windowTitle(), "Rondavex - CD/DVD Katalog - Sammlung 2");
}

// The refresh reads the catalogue that stands at the named place now: one put
// there by hand since the start, or one that was deleted and made anew.
TEST(Start, ARefreshShowsTheCatalogueNowAtItsPlace)
{
    // Runs once with the old file overwritten in place and once after deleting it first.
    for (const bool gelöscht : {false, true}) {
        Filmkatalog k;
        frmFilme& f = k.fenster();
        f.c.Alle->click();
        // The test catalogue holds 14 titles before the swap.
        ASSERT_EQ(f.c.lfListe->count(), 14);
        const QString pfad = k.folder.file("filme.mdb");
        const QString neu = k.folder.file("neu.mdb");
        {
            auto d = db::Database::create(neu);
            frame::schema::anlegen(*d, frame::schema::AktuelleVersion);
            d->execute(QStringLiteral("INSERT INTO Filme (Titel, Format) VALUES ('Nosferatu', 'Laserdisc')"));
        }
        if (gelöscht) {
            ASSERT_TRUE(QFile::remove(pfad));
        }
        // rename moves the new catalogue onto the old path, replacing the old file in the first
        // case and filling the freed name in the second.
        ASSERT_EQ(::rename(QFile::encodeName(neu).constData(), QFile::encodeName(pfad).constData()), 0);
        f.c.mnuAktualisieren->trigger();
        f.c.Alle->click();
        // After the refresh only the new catalogue's single title, count and format remain.
        EXPECT_EQ(k.titel(), QStringList{"Nosferatu"}) << gelöscht;
        EXPECT_EQ(f.c.lbAnzahlF->text(), "1");
        EXPECT_EQ(f.c.cmbFormat->count(), 1);
    }
}
