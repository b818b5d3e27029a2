// What holds a catalogue: tools only while it works on it, its grid while it
// is open; and a catalogue that may not be written, named as such.
#include "frame/CdIni.h"
#include "platform/system/Dateigrund.h"
#include "tests/frame/Katalogfixture.h"
#include "tests/support/FileSystemFaults.h"
#include "tests/tools/ToolsFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cerrno>

using namespace testing_support;

namespace {

// The texts the tool shows on success, compared exactly as the tool spells them.
const QString Komprimiert = QStringLiteral("DB erfolgreich komprimiert");
const QString Umbenannt = QStringLiteral("DB erfolgreich umbennannt.");

// Starts tools in the program folder and picks catalogue "filme" in cmbDBU, the choice that
// compaction, rename and replacement act on.
std::unique_ptr<frmTools> gewählt(Programmordner& o)
{
    auto f = o.starten();
    wählen(f->cmbDBU, QStringLiteral("filme"));
    return f;
}

// The old name goes into tfDB1 and the new one into tfDB0 before the click.
void umbenennen(frmTools& f, const QString& alt, const QString& neu)
{
    f.tfDB1->setText(alt);
    f.tfDB0->setText(neu);
    f.cmdDBrename->click();
}

// ---- Earlier work of the same run blocks nothing ----------------------------

struct Vorarbeit {
    const char* name;
    // Gets the form and the folder, so a step can queue answers and read the messages shown.
    void (*tun)(frmTools& f, Programmordner& o);
};

// Makes googletest print a case by its name, not by its bytes.
void PrintTo(const Vorarbeit& v, std::ostream* os)
{
    *os << v.name;
}

class EigeneVorarbeit : public testing::TestWithParam<Vorarbeit> {};

TEST_P(EigeneVorarbeit, LeavesTheCatalogueFreeForCompactionAndRename)
{
    Programmordner o;
    const QString pfad = o.katalog("filme");
    auto f = gewählt(o);
    f->show();
    GetParam().tun(*f, o);
    // The test treats a "filme.ldb" beside the catalogue as a hold on it; it must be gone once the
    // step ends.
    EXPECT_FALSE(QFile::exists(o.folder.file("filme.ldb"))) << "tools holds the catalogue after its work";
    // Cleared so that the next check sees only the compaction's message.
    o.fake.messages.shown.clear();

    f->cmdKomp->click();
    EXPECT_EQ(o.fake.messages.prompts(), QStringList{Komprimiert});
    o.fake.messages.shown.clear();
    umbenennen(*f, QStringLiteral("filme"), QStringLiteral("neu"));
    EXPECT_EQ(o.fake.messages.prompts(), QStringList{Umbenannt});
    // Exactly these three files: after compaction and rename, no lock file or temporary file may
    // be left.
    EXPECT_EQ(o.dateien(), (QStringList{"Cd.ini", "filme.mdb.bak", "neu.mdb"}));
    EXPECT_EQ(o.ini("DB", "DB Name0"), QStringLiteral("neu"));
    // The renamed catalogue must still pass SQLite's own integrity check.
    EXPECT_EQ(rohWert(o.folder.file("neu.mdb"), "PRAGMA integrity_check"), QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(
    Schritte, EigeneVorarbeit,
    testing::Values(
        Vorarbeit{"Werteliste", [](frmTools& f, Programmordner&) { f.optFormat->click(); }},
        Vorarbeit{"Ersetzung",
                  [](frmTools& f, Programmordner& o) {
                      f.optFormat->click();
                      f.cmbCombo->setText(QStringLiteral("DVD"));
                      f.cmbCombo1->setText(QStringLiteral("DVD-R"));
                      // Queued before the click, so the question the replacement asks is answered
                      // with Ok.
                      o.fake.messages.answer(sys::mb::Ok);
                      f.cmdÄndern->click();
                      // The second message must report success; value(1) gives an empty string
                      // when fewer were shown, so the assertion fails instead of reading past the
                      // end.
                      ASSERT_TRUE(o.fake.messages.prompts().value(1).startsWith("Aktion erfolgreich ausgeführt"));
                  }},
        Vorarbeit{"AbgewieseneErsetzung",
                  [](frmTools& f, Programmordner& o) {
                      f.optMappe->click();
                      f.cmbCombo->setText(QStringLiteral("%"));
                      f.cmbCombo1->setText(QStringLiteral("M1"));
                      // With "%" under Mappe the replacement is refused, and exactly one message
                      // says so.
                      f.cmdÄndern->click();
                      ASSERT_EQ(o.fake.messages.shown.size(), 1u);
                  }},
        Vorarbeit{"GeschlosseneTabellenAnsicht",
                  [](frmTools& f, Programmordner&) {
                      f.cmdDBAnsicht->click();
                      ASSERT_NE(f.datagrid(), nullptr);
                      // Closing the grid must release the catalogue before compaction and rename
                      // run.
                      f.datagrid()->close();
                  }}),
    [](const testing::TestParamInfo<Vorarbeit>& fall) { return std::string(fall.param.name); });

TEST(TabellenAnsicht, WhileOpenItHoldsTheCatalogueAndSaysSo)
{
    Programmordner o;
    o.katalog("filme");
    // The bytes before any step, so a refused step can be shown to leave the file untouched.
    const QByteArray vorher = o.folder.read("filme.mdb");
    auto f = gewählt(o);
    f->show();
    f->cmdDBAnsicht->click();
    ASSERT_TRUE(f->hatGridverbindung());

    const QString offen = "Die Datenbank \"" + o.folder.file("filme.mdb")
                          + "\" ist in der Tabellen-Ansicht geöffnet. Bitte erst die Tabellen-Ansicht schließen!";
    f->cmdKomp->click();
    umbenennen(*f, QStringLiteral("filme"), QStringLiteral("neu"));
    // An ASSERT, so that shown[0] and shown[1] below exist; both refusals carry the same text and
    // differ only in title.
    ASSERT_EQ(o.fake.messages.prompts(), (QStringList{offen, offen}));
    EXPECT_EQ(o.fake.messages.shown[0].title, QStringLiteral("DB Komprimieren"));
    EXPECT_EQ(o.fake.messages.shown[1].title, QStringLiteral("Umbennennen"));
    EXPECT_EQ(o.folder.read("filme.mdb"), vorher);
    EXPECT_EQ(o.ini("DB", "DB Name0"), QStringLiteral("filme"));

    // Closed, the grid lets go at once.
    f->datagrid()->close();
    // The lock file is gone at once after closing, with no wait in between.
    EXPECT_FALSE(QFile::exists(o.folder.file("filme.ldb")));
    o.fake.messages.shown.clear();
    // The same rename refused a moment ago now succeeds with the grid closed.
    umbenennen(*f, QStringLiteral("filme"), QStringLiteral("neu"));
    EXPECT_EQ(o.fake.messages.prompts(), QStringList{Umbenannt});
}

// ---- A catalogue that may not be written -------------------------------------

enum class Schritt { Komprimieren, Umbenennen, Ersetzen };
enum class Geschuetzt { Datei, Ordner };

// One refusal case: the step taken and whether the catalogue file or its folder is marked
// immutable.
struct Schutzfall {
    const char* name;
    Schritt schritt;
    Geschuetzt was;
};

void PrintTo(const Schutzfall& s, std::ostream* os)
{
    *os << s.name;
}

class Schreibschutz : public testing::TestWithParam<Schutzfall> {};

TEST_P(Schreibschutz, IsNamedAsTheCauseAndNothingChanges)
{
    const Schutzfall& s = GetParam();
    Programmordner o;
    const QString pfad = o.katalog("filme");
    const QByteArray vorher = o.folder.read("filme.mdb");
    const QByteArray iniVorher = o.folder.read("Cd.ini");
    auto f = gewählt(o);
    if (s.schritt == Schritt::Ersetzen) {
        f->optFormat->click();
        f->cmbCombo->setText(QStringLiteral("DVD"));
        f->cmbCombo1->setText(QStringLiteral("DVD-R"));
    }
    // Modes do not bind root; an immutable file or folder binds everyone.
    ImmutableFile fest(s.was == Geschuetzt::Datei ? pfad : o.folder.path());
    // ok() is false when the mark could not be set, and the case is skipped instead of failing.
    if (!fest.ok())
        GTEST_SKIP() << "cannot mark files immutable here";
    switch (s.schritt) {
    case Schritt::Komprimieren: f->cmdKomp->click(); break;
    case Schritt::Umbenennen: umbenennen(*f, QStringLiteral("filme"), QStringLiteral("neu")); break;
    case Schritt::Ersetzen: f->cmdÄndern->click(); break;
    }

    // A protected file gives a fixed reason; a protected folder gives a reason that names the
    // folder's path.
    const QString grund = s.was == Geschuetzt::Datei
                              ? QStringLiteral("Die Datenbank ist schreibgeschützt.")
                              : "Der Ordner \"" + o.folder.path() + "\" ist schreibgeschützt.";
    const QString anfang = s.schritt == Schritt::Komprimieren ? "Die Datenbank \"" + pfad + "\" wurde nicht komprimiert:"
                           : s.schritt == Schritt::Umbenennen
                               ? "Die Datenbank \"" + pfad + "\" kann nicht umbenannt werden:"
                               : "Die Werte der Datenbank \"" + pfad + "\" können nicht geändert werden:";
    const QString titel = s.schritt == Schritt::Komprimieren ? QStringLiteral("DB Komprimieren")
                          : s.schritt == Schritt::Umbenennen ? QStringLiteral("Umbennennen")
                                                             : QStringLiteral("Datenfelder ändern");
    // Exactly one message, the step's start and the reason joined by CRLF; for Ersetzen this also
    // means the refusal comes before any question.
    ASSERT_EQ(o.fake.messages.prompts(), QStringList{anfang + "\r\n" + grund});
    EXPECT_EQ(o.fake.messages.shown[0].title, titel);
    EXPECT_EQ(o.fake.messages.shown[0].flags, sys::mb::Exclamation);
    EXPECT_EQ(o.folder.read("filme.mdb"), vorher);
    EXPECT_EQ(o.folder.read("Cd.ini"), iniVorher);
    // Neither a backup nor a new catalogue appears beside the untouched files.
    EXPECT_EQ(o.dateien(), (QStringList{"Cd.ini", "filme.mdb"}));
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Schreibschutz,
    testing::Values(Schutzfall{"KomprimierenDatei", Schritt::Komprimieren, Geschuetzt::Datei},
                    Schutzfall{"KomprimierenOrdner", Schritt::Komprimieren, Geschuetzt::Ordner},
                    Schutzfall{"UmbenennenDatei", Schritt::Umbenennen, Geschuetzt::Datei},
                    Schutzfall{"UmbenennenOrdner", Schritt::Umbenennen, Geschuetzt::Ordner},
                    Schutzfall{"ErsetzenDatei", Schritt::Ersetzen, Geschuetzt::Datei},
                    Schutzfall{"ErsetzenOrdner", Schritt::Ersetzen, Geschuetzt::Ordner}),
    [](const testing::TestParamInfo<Schutzfall>& fall) { return std::string(fall.param.name); });

// ---- A full disk ---------------------------------------------------------------

enum class Vollschritt { NeueDB, Ersetzen, Komprimieren, Cover };

struct Vollfall {
    const char* name;
    Vollschritt schritt;
    QString anfang;  // the start of the message; "%1" stands for the folder
    QString titel;
};

void PrintTo(const Vollfall& v, std::ostream* os)
{
    *os << v.name;
}

class VollerDatentraeger : public testing::TestWithParam<Vollfall> {};

// The cause is the system's, said in German as every other refusal says it;
// the catalogue stays as it was.
TEST_P(VollerDatentraeger, NamesTheFullDiskInGerman)
{
    const Vollfall& v = GetParam();
    // A 512 KiB tmpfs; the case is skipped where none can be mounted.
    KleinesLaufwerk lw("size=512k");
    if (!lw.bereit)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    FakeServices fake(lw.pfad);
    fake.services.title = QStringLiteral("Tools");
    lw.cdIniAnlegen();
    const QString pfad = lw.pfad + "/filme.mdb";
    {
        auto db = katalogAnlegen(pfad, QStringLiteral("1.4.1"));
        db::Database::Transaction t(*db);
        // 300 rows with a 400-character Info each put about 120,000 characters into the catalogue,
        // so a copy or a compaction needs far more room than the drive has left.
        for (int i = 0; i < 300; ++i)
            db->execute("INSERT INTO Filme (Titel, Format, Info, Cover) VALUES (?, 'DVD', ?, ?)",
                        {QStringLiteral("Titel %1").arg(i), QString(400, QLatin1Char('x')),
                         QStringLiteral("C:\\covers\\%1.jpg").arg(i)});
        t.commit();
    }
    // Nothing that needs a page more fits.
    lw.füllen(0);
    // Bytes taken after the drive is filled, so they are what each failed step must leave behind.
    const QByteArray vorher = fileBytes(pfad);

    // The form is built straight on the fake services rooted in the small drive, so every file it
    // writes lands there.
    frmTools f(fake.services);
    f.Form_Load();
    wählen(f.cmbDBU, QStringLiteral("filme"));
    switch (v.schritt) {
    case Vollschritt::NeueDB:
        f.tfDBNameNeu1->setText(QStringLiteral("neu"));
        f.przCreateDB1();
        break;
    case Vollschritt::Ersetzen:
        f.optFormat->click();
        f.cmbCombo->setText(QStringLiteral("DVD"));
        f.cmbCombo1->setText(QStringLiteral("DVD-R"));
        fake.messages.answer(sys::mb::Ok);
        f.cmdÄndern->click();
        break;
    case Vollschritt::Komprimieren: f.cmdKomp->click(); break;
    case Vollschritt::Cover: f.cmdCoversumbenennen->click(); break;
    }

    const QStringList fragen = fake.messages.prompts();
    ASSERT_FALSE(fragen.isEmpty());
    // The last message is checked, since Ersetzen asks its question first and the refusal follows
    // it.
    const QString meldung = fragen.last();
    // "%1" becomes the drive's path: for a drive at P, NeueDB must begin with "Die Datenbank
    // "P/neu.mdb" konnte nicht angelegt werden:".
    EXPECT_TRUE(meldung.startsWith(v.anfang.arg(lw.pfad))) << meldung.toStdString();
    // The reason is the system's own text for ENOSPC as dateigrund() gives it.
    EXPECT_TRUE(meldung.contains(sys::dateigrund(ENOSPC))) << meldung.toStdString();
    // No English wording of a full disk may get through.
    EXPECT_FALSE(meldung.contains(QStringLiteral("disk"), Qt::CaseInsensitive)) << meldung.toStdString();
    EXPECT_EQ(fake.messages.shown.back().title, v.titel);
    EXPECT_EQ(fake.messages.shown.back().flags, sys::mb::Exclamation);
    EXPECT_EQ(fileBytes(pfad), vorher);
    // "DB Name1" stays empty, so Cd.ini has no second catalogue entered, including after NeueDB
    // fails.
    EXPECT_EQ(frame::cdIni(fake.services).read("DB", "DB Name1"), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Schritte, VollerDatentraeger,
    testing::Values(
        Vollfall{"NeueDB", Vollschritt::NeueDB, "Die Datenbank \"%1/neu.mdb\" konnte nicht angelegt werden:",
                 "DB Genrierung"},
        Vollfall{"Ersetzen", Vollschritt::Ersetzen,
                 "Die Werte der Datenbank \"%1/filme.mdb\" konnten nicht geändert werden:", "Datenfelder ändern"},
        Vollfall{"Komprimieren", Vollschritt::Komprimieren, "Die Datenbank \"%1/filme.mdb\" wurde nicht komprimiert:",
                 "DB Komprimieren"},
        Vollfall{"Cover", Vollschritt::Cover, "Die Datenbank \"%1/filme.mdb\" kann nicht gesichert werden",
                 "Cover-Update"}),
    [](const testing::TestParamInfo<Vollfall>& fall) { return std::string(fall.param.name); });

}  // namespace
