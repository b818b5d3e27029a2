/*
 * Tests frame::Schemaupgrade, which is built from services and a catalogue name. Its przDBVersion
 * reads Version.nr of "<name>.mdb" and runs each step from that version up to 1.4.1, showing one
 * message per step. It copies the file to "<name>.old" before a step, moves the Design table into
 * Cd.ini and writes the version keys there. takeDatabase then hands over the open database, or
 * nothing after a failure. Failures show one Critical message and leave the file at the version of
 * its last finished step. Further cases cover parallel starts in one process and in separate
 * processes, and nachUebernahme, which must be called before przDBVersion and turns the messages
 * into one box plus lines in the take-over report.
 */
#include "frame/Katalogschema.h"
#include "frame/Schemaupgrade.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "tests/frame/Katalogfixture.h"
#include "tests/support/Doubles.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace testing_support;
using frame::schema::Herkunft;

namespace {

// These are the step messages in order. A start k steps before the end expects the last k of them;
// from 1.3 with 3 steps, these are the 1.3.4, 1.4 and 1.4.1 messages.
const QStringList AlleMeldungen = {
    "DB erfolgreich auf Version 1.0.9 gepatcht.", "DB erfolgreich auf Version 1.0.9.1 gepatcht.",
    "DB erfolgreich auf Version 1.1.0 gepatcht.", "DB erfolgreich auf Version 1.1.1 gepatcht.",
    "DB erfolgreich auf Version 1.1.6 gepatcht.", "DB erfolgreich auf Version 1.3 gepatcht.",
    "DB erfolgreich auf Version 1.3.4 gepatcht.", "DB erfolgreich auf Version 1.4 gepatcht.",
    "DB erfolgreich auf Version 1.4.1 gepatcht.",
};

// A key that is absent reads as an empty string; the failure tests below rely on this to show that
// nothing was written.
QString cdIniWert(const TempFolder& folder, const char* section, const char* key)
{
    return ini::IniFile(folder.file("Cd.ini")).read(section, key);
}

// Builds a catalogue at the current version beside the upgraded one and compares the column
// descriptions of four tables, so a column that a step leaves out or adds wrongly shows up as a
// difference.
void expectCurrentSchema(db::Database& upgraded, const TempFolder& folder)
{
    auto fresh = db::Database::create(folder.file("vergleich.mdb"));
    frame::schema::anlegen(*fresh, frame::schema::AktuelleVersion);
    for (const QString& t : QStringList{"Filme", "Version", "Ausleihe", "Unterordner"})
        EXPECT_EQ(spaltenBeschreibung(upgraded, t), spaltenBeschreibung(*fresh, t)) << t.toStdString();
    EXPECT_FALSE(upgraded.hasTable("Design"));
    EXPECT_EQ(upgraded.scalar("SELECT nr FROM Version").toString(), "1.4.1");
    // Version must hold exactly one row, so steps replace the number and do not append rows.
    EXPECT_EQ(upgraded.scalar("SELECT count(*) FROM Version").toInt(), 1);
}

}  // namespace

// schritte is the number of steps from version to 1.4.1; it also picks how many of AlleMeldungen a
// start expects.
struct Start {
    const char* version;
    Herkunft herkunft;
    int schritte;
};

// Lets gtest print a parameter as its version.
void PrintTo(const Start& start, std::ostream* os)
{
    *os << start.version;
}

class UpgradeFromEachVersion : public ::testing::TestWithParam<Start> {};

TEST_P(UpgradeFromEachVersion, ReachesTheCurrentSchemaKeepingEveryTitleWithOneMessagePerStep)
{
    const Start start = GetParam();
    TempFolder folder;
    // Only catalogues up to 1.1.6 from the main program take the fixed name. For example, 1.0.8
    // from Hauptprogramm uses "filme", while 1.1.6 from Tools and 1.3 use "sammlung", which checks
    // that those are upgraded under the configured name.
    const bool festerName = frame::schema::versionsIndex(start.version) <= frame::schema::versionsIndex("1.1.6")
                            && start.herkunft == Herkunft::Hauptprogramm;
    // Old catalogues were always "filme"; from 1.1.6 on the configured name counts.
    const QString name = festerName ? "filme" : "sammlung";
    folder.write("Cd.ini", "[DB]\r\nDB Name0=" + name.toUtf8() + "\r\n");
    katalogAnlegen(folder.file(name + ".mdb"), start.version, start.herkunft);
    FakeServices fake(folder.path());

    frame::Schemaupgrade upgrade(fake.services, name);
    ASSERT_TRUE(upgrade.przDBVersion());
    // gelesenVersion is the version read before any step, not the one reached.
    EXPECT_EQ(upgrade.gelesenVersion(), start.version);

    // mid keeps the last schritte messages. For 1.0.9 with 8 steps, size 9 - 8 = 1, so only the
    // 1.0.9 message is dropped.
    EXPECT_EQ(fake.messages.prompts(), AlleMeldungen.mid(AlleMeldungen.size() - start.schritte));
    // Every success message has the conversion title and flags 0.
    for (const auto& m : fake.messages.shown) {
        EXPECT_EQ(m.title, "DB Konvertierung");
        EXPECT_EQ(m.flags, 0);
    }

    auto datenbank = upgrade.takeDatabase();
    ASSERT_TRUE(datenbank);
    EXPECT_EQ(datenbank->path(), folder.file(name + ".mdb"));
    expectCurrentSchema(*datenbank, folder);

    int n = 0;
    // beispielTitel sets n and returns the rows the fixture wrote; each must come through every
    // step with its values.
    const Titel* titel = beispielTitel(&n);
    for (int i = 0; i < n; ++i) {
        const db::Result r = datenbank->query("SELECT * FROM Filme WHERE Titel = ?", {QString::fromUtf8(titel[i].titel)});
        ASSERT_EQ(r.size(), 1) << titel[i].titel;
        EXPECT_EQ(r.value(0, "Anzahl").toDouble(), titel[i].anzahl);
        EXPECT_EQ(r.value(0, "Info").toString(), QString::fromUtf8(titel[i].info));
        EXPECT_EQ(r.value(0, "AusDatum").toString(), "-");
        // Checked only when the 1.1.6 step ran, that is for starts with 5 or more steps (1.1.1 and
        // older).
        if (start.schritte >= 5) {
            EXPECT_EQ(r.value(0, "Cover").toString(), "-");
        }
        // Checked only when the 1.3 step ran, that is for starts from 1.1.6 and older.
        if (start.schritte >= 4) {
            EXPECT_EQ(r.value(0, "Size").toString(), "0");
        }
        EXPECT_EQ(r.value(0, "Unterordner").toString(), "-");
    }
    if (start.schritte >= 8) {
        EXPECT_EQ(datenbank->scalar("SELECT group_concat(Cat) FROM Filme").toString(), "-,-,-");
    }

    EXPECT_EQ(cdIniWert(folder, "Version", "Nr"), "Rondavex 1.4");
    EXPECT_EQ(cdIniWert(folder, "Version", "DB Version"), "1.4.1");
    EXPECT_EQ(cdIniWert(folder, "DB", "DB Name0"), name);

    // The ".old" copy holds the file as it was before the last step.
    auto alt = db::Database::open(folder.file(name + ".old"));
    // The last step is 1.4 to 1.4.1, so the copy is at 1.4 and lacks Mappe, which that step adds
    // to Unterordner.
    EXPECT_EQ(alt->scalar("SELECT nr FROM Version").toString(), "1.4");
    EXPECT_FALSE(alt->columnNames("Unterordner").contains("Mappe"));
}

// The counts fall by one per version, so each version's expected messages are a suffix of
// AlleMeldungen.
INSTANTIATE_TEST_SUITE_P(Versions, UpgradeFromEachVersion,
                         ::testing::Values(Start{"1.0.8", Herkunft::Hauptprogramm, 9},
                                           Start{"1.0.9", Herkunft::Hauptprogramm, 8},
                                           Start{"1.0.91", Herkunft::Hauptprogramm, 7},
                                           Start{"1.1.0", Herkunft::Hauptprogramm, 6},
                                           Start{"1.1.1", Herkunft::Hauptprogramm, 5},
                                           Start{"1.1.6", Herkunft::Tools, 4}, Start{"1.3", Herkunft::Hauptprogramm, 3},
                                           Start{"1.3.4", Herkunft::Hauptprogramm, 2},
                                           Start{"1.4", Herkunft::Hauptprogramm, 1}),
                         [](const ::testing::TestParamInfo<Start>& fall) {
                             // Dots become underscores because gtest test names allow only
                             // letters, digits and underscores, as in von_1_0_8.
                             return "von_" + QString::fromUtf8(fall.param.version).replace('.', '_').toStdString();
                         });

// A catalogue of a version before 1.1.6 under another name (one that tools
// took over): upgraded as itself; the "filme.mdb" beside it stays as it was.
TEST(Upgrade, AnOldCatalogueUnderAnotherNameIsUpgradedAsItself)
{
    TempFolder folder;
    folder.write("Cd.ini", "[DB]\r\nDB Name0=Alte Filme\r\n");
    // The name contains a space. A current "filme.mdb" sits beside it, and its bytes are compared
    // after the upgrade to show it was not touched.
    katalogAnlegen(folder.file("Alte Filme.mdb"), "1.0.8");
    katalogAnlegen(folder.file("filme.mdb"), "1.4.1");
    const QByteArray filme = folder.read("filme.mdb");
    FakeServices fake(folder.path());
    frame::Schemaupgrade upgrade(fake.services, "Alte Filme");
    ASSERT_TRUE(upgrade.przDBVersion()) << fake.messages.prompts().join('|').toStdString();
    EXPECT_EQ(fake.messages.prompts(), AlleMeldungen);
    auto datenbank = upgrade.takeDatabase();
    ASSERT_TRUE(datenbank);
    expectCurrentSchema(*datenbank, folder);
    EXPECT_EQ(folder.read("filme.mdb"), filme);
    EXPECT_EQ(cdIniWert(folder, "DB", "DB Name0"), "Alte Filme");
    // Label6 comes from the Design row of "Alte Filme", so the settings moved from the upgraded
    // catalogue.
    EXPECT_EQ(cdIniWert(folder, "Design", "Label6"), "Ausleiher");
}

TEST(Upgrade, MovesTableDesignIntoCdIni)
{
    TempFolder folder;
    // No Cd.ini exists beforehand; the upgrade creates it.
    katalogAnlegen(folder.file("filme.mdb"), "1.0.8");
    FakeServices fake(folder.path());
    frame::Schemaupgrade upgrade(fake.services, "filme");
    ASSERT_TRUE(upgrade.przDBVersion());

    EXPECT_EQ(cdIniWert(folder, "Design", "Bild"), folder.file("bilder/space.jpg"));
    const char* const labels[] = {"Mappe", "Qualität", "Format", "Titel", "Anzahl", "Ausleiher", "Kategorie"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(cdIniWert(folder, "Design", QByteArray("Label" + QByteArray::number(i + 1)).constData()),
                  QString::fromUtf8(labels[i]));
    EXPECT_EQ(cdIniWert(folder, "Design", "TextFarbe"), "16777215");
    EXPECT_EQ(cdIniWert(folder, "Design", "TextFont"), "Microsoft Sans Serif");
    EXPECT_EQ(cdIniWert(folder, "Design", "TextBold"), "0");
    // The size is written with a decimal comma.
    EXPECT_EQ(cdIniWert(folder, "Design", "TextSize"), "9,75");
    EXPECT_EQ(cdIniWert(folder, "DB", "DB Version"), "1.1.6");
}

TEST(Upgrade, BackgroundPictureOfTheDesignRow)
{
    // bild and laden are the picture values of the Design row the fixture writes.
    struct Fall {
        const char* bild;
        const char* laden;
        QString erwartet;  // relative to the folder unless absolute; "" = no key
    };
    // A lowercase name maps to a file with its own spelling, "Space" in capitals gives no key, and
    // a laden value other than "-" is taken as the picture.
    const Fall faelle[] = {
        {"voyager", "-", "bilder/Voyager.jpg"},
        {"desert", "-", "bilder/desert.jpg"},
        {"Space", "-", ""},
        {"space", "/home/anna/Bilder/Urlaub.jpg", "/home/anna/Bilder/Urlaub.jpg"},
    };
    for (const auto& f : faelle) {
        TempFolder folder;
        katalogAnlegen(folder.file("filme.mdb"), "1.1.1", Herkunft::Hauptprogramm, f.bild, f.laden);
        FakeServices fake(folder.path());
        frame::Schemaupgrade upgrade(fake.services, "filme");
        ASSERT_TRUE(upgrade.przDBVersion());
        // Relative expectations become paths in the test folder; an empty or absolute one stays as
        // it is.
        const QString erwartet =
            f.erwartet.isEmpty() || f.erwartet.startsWith('/') ? f.erwartet : folder.file(f.erwartet);
        EXPECT_EQ(cdIniWert(folder, "Design", "Bild"), erwartet) << f.bild << " " << f.laden;
        EXPECT_EQ(cdIniWert(folder, "Design", "TextFarbe"), "255") << "values of the row are moved as they are";
        EXPECT_EQ(cdIniWert(folder, "Design", "TextBold"), "1");
        EXPECT_EQ(cdIniWert(folder, "Design", "Label7"), "Genre");
    }
}

TEST(Upgrade, CurrentOrUnknownVersionsRunNoStep)
{
    // "1.4.1" is current, while "2.0" and "1.4.1 " with a trailing space are unknown. Each runs no
    // step, shows nothing and writes neither Cd.ini nor a copy.
    for (const char* v : {"1.4.1", "2.0", "1.4.1 "}) {
        TempFolder folder;
        auto datenbank = katalogAnlegen(folder.file("filme.mdb"), "1.4.1");
        datenbank->execute("UPDATE Version SET nr = ?", {QString::fromUtf8(v)});
        // Closes the fixture's connection so the bytes read next are the file as written.
        datenbank.reset();
        const QByteArray vorher = folder.read("filme.mdb");
        FakeServices fake(folder.path());
        frame::Schemaupgrade upgrade(fake.services, "filme");
        EXPECT_TRUE(upgrade.przDBVersion()) << v;
        EXPECT_TRUE(fake.messages.shown.empty()) << v;
        EXPECT_TRUE(upgrade.takeDatabase()) << v;
        EXPECT_FALSE(QFile::exists(folder.file("Cd.ini"))) << v;
        EXPECT_FALSE(QFile::exists(folder.file("filme.old"))) << v;
        // Even an unknown version leaves the file's bytes unchanged.
        EXPECT_EQ(folder.read("filme.mdb"), vorher) << v;
    }
}

TEST(Upgrade, AStartThatCannotReadTheVersionShowsOneMessageNamingTheFileAndLeavesItAlone)
{
    struct Fall {
        const char* name;
        QByteArray inhalt;      // written as <name>.mdb unless empty and `fehlt`
        bool fehlt;
        const char* sql;        // run on a current catalogue first, when given
    };
    // The cases are a missing file, an empty name, a text file, another binary content, an empty
    // file, and current catalogues whose Version table is dropped, empty, holds NULL, or has its
    // column renamed.
    const Fall faelle[] = {
        {"filme", {}, true, nullptr},
        {"", {}, true, nullptr},
        {"filme", "Titel;Format\r\nMatrix;DVD\r\n", false, nullptr},
        {"filme", QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2028, '\0'), false, nullptr},
        {"filme", QByteArray(), false, nullptr},
        {"filme", {}, false, "DROP TABLE Version"},
        {"filme", {}, false, "DELETE FROM Version"},
        {"filme", {}, false, "UPDATE Version SET nr = NULL"},
        {"filme", {}, false, "ALTER TABLE Version RENAME COLUMN nr TO nummer"},
    };
    for (const auto& f : faelle) {
        TempFolder folder;
        const QString name = QString::fromUtf8(f.name);
        const QString pfad = folder.file(name + ".mdb");
        // The SQL cases start from a current catalogue and break only its Version table. The other
        // cases write the given bytes, an empty file included, unless the file is to be missing.
        if (f.sql) {
            auto datenbank = katalogAnlegen(pfad, "1.4.1");
            datenbank->execute(QString::fromUtf8(f.sql));
        } else if (!f.fehlt) {
            folder.write(name + ".mdb", f.inhalt);
        }
        const QByteArray vorher = folder.read(name + ".mdb");
        FakeServices fake(folder.path());
        frame::Schemaupgrade upgrade(fake.services, name);
        EXPECT_FALSE(upgrade.przDBVersion()) << f.name << (f.sql ? f.sql : "");
        ASSERT_EQ(fake.messages.shown.size(), 1u);
        const auto& m = fake.messages.shown.front();
        // The message names the full path; for the empty name, this is ".mdb" in the folder.
        EXPECT_TRUE(m.prompt.contains(pfad)) << m.prompt.toStdString();
        EXPECT_EQ(m.flags, sys::mb::Critical);
        EXPECT_FALSE(upgrade.takeDatabase());
        EXPECT_EQ(folder.read(name + ".mdb"), vorher);
        // A missing file stays missing; the failed start creates no file.
        EXPECT_EQ(QFile::exists(pfad), !f.fehlt);
    }
}

TEST(Upgrade, AFailing116StepKeepsTableDesignAndVersionAndWritesNoVersionKeys)
{
    TempFolder folder;
    {
        auto datenbank = katalogAnlegen(folder.file("filme.mdb"), "1.1.1");
        // A column that the step is about to add makes its last statement fail.
        datenbank->execute("ALTER TABLE Filme ADD COLUMN Cover TEXT");
    }
    FakeServices fake(folder.path());
    frame::Schemaupgrade upgrade(fake.services, "filme");
    EXPECT_FALSE(upgrade.przDBVersion());
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    // The prompt begins with the failure line for the step; more text may follow.
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith("DB konnte nicht auf Version 1.1.6 gepatcht werden."));
    EXPECT_EQ(fake.messages.shown[0].flags, sys::mb::Critical);

    auto datenbank = db::Database::open(folder.file("filme.mdb"));
    EXPECT_TRUE(datenbank->hasTable("Design"));
    EXPECT_EQ(datenbank->scalar("SELECT nr FROM Version").toString(), "1.1.1");
    // Nothing of the step reached Cd.ini; the next start moves the settings then.
    EXPECT_EQ(cdIniWert(folder, "Version", "Nr"), "");
    EXPECT_EQ(cdIniWert(folder, "DB", "DB Version"), "");
    EXPECT_EQ(cdIniWert(folder, "Design", "Label6"), "");
}

TEST(Upgrade, AStepWhoseCopyOrVersionFailsSaysSoAndEndsTheChain)
{
    // Both cases start at 1.3. A folder named "sammlung.old" blocks the copy, so the 1.3.4 step
    // fails before any change. The trigger refuses only nr = '1.4', so 1.3.4 succeeds and 1.4
    // fails.
    enum class Stoerung { OldIsAFolder, VersionRefused };
    for (const Stoerung s : {Stoerung::OldIsAFolder, Stoerung::VersionRefused}) {
        TempFolder folder;
        {
            auto datenbank = katalogAnlegen(folder.file("sammlung.mdb"), "1.3");
            if (s == Stoerung::VersionRefused)
                datenbank->execute("CREATE TRIGGER nein BEFORE UPDATE ON Version "
                                   "WHEN NEW.nr = '1.4' BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
        }
        if (s == Stoerung::OldIsAFolder)
            QDir().mkpath(folder.file("sammlung.old/inhalt"));
        FakeServices fake(folder.path());
        frame::Schemaupgrade upgrade(fake.services, "sammlung");
        EXPECT_FALSE(upgrade.przDBVersion());

        auto datenbank = db::Database::open(folder.file("sammlung.mdb"));
        if (s == Stoerung::OldIsAFolder) {
            EXPECT_EQ(fake.messages.prompts().size(), 1);
            EXPECT_TRUE(fake.messages.shown.back().prompt.startsWith("DB konnte nicht auf Version 1.3.4 gepatcht werden."));
            EXPECT_EQ(datenbank->scalar("SELECT nr FROM Version").toString(), "1.3");
            EXPECT_FALSE(datenbank->hasTable("Ausleihe"));
            EXPECT_EQ(cdIniWert(folder, "Version", "DB Version"), "");
        } else {
            // One success message and then one failure message.
            EXPECT_EQ(fake.messages.prompts().size(), 2);
            EXPECT_EQ(fake.messages.shown.front().prompt, "DB erfolgreich auf Version 1.3.4 gepatcht.");
            EXPECT_TRUE(fake.messages.shown.back().prompt.startsWith("DB konnte nicht auf Version 1.4 gepatcht werden."));
            EXPECT_TRUE(fake.messages.shown.back().prompt.contains("gesperrt"));
            EXPECT_EQ(datenbank->scalar("SELECT nr FROM Version").toString(), "1.3.4");
            // The step's other statements went with it.
            EXPECT_FALSE(datenbank->hasTable("Unterordner"));
            EXPECT_FALSE(datenbank->columnNames("Filme").contains("Unterordner"));
            // The finished 1.3.4 step has reached Cd.ini, while the failed step wrote nothing
            // there.
            EXPECT_EQ(cdIniWert(folder, "Version", "DB Version"), "1.3.4");
        }
        EXPECT_EQ(fake.messages.shown.back().flags, sys::mb::Critical);
    }
}

TEST(Upgrade, AFileOpenInAnotherProgramIsLeftAloneAndTheStartSaysSoOnce)
{
    TempFolder folder;
    const QString pfad = folder.file("filme.mdb");
    katalogAnlegen(pfad, "1.4");
    // This second connection stays open while the upgrade runs.
    auto andere = db::Database::open(pfad);
    const QByteArray vorher = folder.read("filme.mdb");
    FakeServices fake(folder.path());
    frame::Schemaupgrade upgrade(fake.services, "filme");
    EXPECT_FALSE(upgrade.przDBVersion());

    ASSERT_EQ(fake.messages.shown.size(), 1u);
    const auto& m = fake.messages.shown.front();
    EXPECT_TRUE(m.prompt.startsWith("DB konnte nicht auf Version 1.4.1 gepatcht werden.")) << m.prompt.toStdString();
    EXPECT_TRUE(m.prompt.contains(pfad));
    // The message names the cause, not only the path.
    EXPECT_TRUE(m.prompt.contains("in einem anderen Programm geöffnet"));
    EXPECT_EQ(m.flags, sys::mb::Critical);
    EXPECT_FALSE(upgrade.takeDatabase());
    // No step ran: no copy and no Cd.ini, and the other connection still reads 1.4.
    EXPECT_EQ(folder.read("filme.mdb"), vorher);
    EXPECT_FALSE(QFile::exists(folder.file("filme.old")));
    EXPECT_FALSE(QFile::exists(folder.file("Cd.ini")));
    EXPECT_EQ(andere->scalar("SELECT nr FROM Version").toString(), "1.4");
}

namespace {

// Runs something of the test's while the first message box is open.
class MeldungenMitZwischenfall : public FakeMessages {
public:
    // Records the box through the base class first, then runs beimErsten. std::exchange empties
    // it, so the callback runs at the first box only.
    int msgBox(const QString& prompt, int flags, const QString& title) override
    {
        const int antwort = FakeMessages::msgBox(prompt, flags, title);
        if (auto zwischenfall = std::exchange(beimErsten, {}))
            zwischenfall();
        return antwort;
    }
    // Set by the test; it is empty after the first box.
    std::function<void()> beimErsten;
};

// What a stock SQLite client says of the file: pages, records and index order.
QString integritaet(const QString& pfad)
{
    // Opens the file read-only with the SQLite C API and returns the first row of integrity_check,
    // which is "ok" on an intact file. If the open fails, it returns "nicht zu öffnen".
    sqlite3* h = nullptr;
    QString antwort = "nicht zu öffnen";
    if (sqlite3_open_v2(QFile::encodeName(pfad).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "pragma integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            antwort = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    // Runs even when the open failed, because sqlite3_open_v2 may still hand back a handle that
    // has to be closed; closing a null handle does nothing.
    sqlite3_close(h);
    return antwort;
}

}  // namespace

TEST(Upgrade, ASecondStartWhileTheFirstWaitsAtItsMessageRunsNoStepAndAnUpgradedFileIsNotUpgradedAgain)
{
    TempFolder folder;
    const QString pfad = folder.file("filme.mdb");
    katalogAnlegen(pfad, "1.3.4");
    FakeServices erste(folder.path());
    MeldungenMitZwischenfall meldungen;
    // The first start's boxes go through meldungen, so its prompts are read from meldungen below.
    erste.services.messages = meldungen;
    FakeServices zweite(folder.path());
    bool zweiteGehtWeiter = true;
    // The second start runs inside the first box, after the 1.4 step, while the first start has
    // not finished.
    meldungen.beimErsten = [&] {
        frame::Schemaupgrade upgrade(zweite.services, "filme");
        zweiteGehtWeiter = upgrade.przDBVersion();
    };

    frame::Schemaupgrade upgrade(erste.services, "filme");
    ASSERT_TRUE(upgrade.przDBVersion());
    EXPECT_EQ(meldungen.prompts(),
              QStringList({"DB erfolgreich auf Version 1.4 gepatcht.", "DB erfolgreich auf Version 1.4.1 gepatcht."}));
    // The second start must run no step and report one Critical message naming the file, while the
    // first goes on to 1.4.1.
    EXPECT_FALSE(zweiteGehtWeiter);
    ASSERT_EQ(zweite.messages.shown.size(), 1u);
    EXPECT_TRUE(zweite.messages.shown[0].prompt.contains(pfad)) << zweite.messages.shown[0].prompt.toStdString();
    EXPECT_EQ(zweite.messages.shown[0].flags, sys::mb::Critical);

    // Sub-entries made since then keep their flags at every later start.
    auto datenbank = upgrade.takeDatabase();
    ASSERT_TRUE(datenbank);
    // A user edit after the upgrade; the third start must keep it and change no byte.
    datenbank->execute("UPDATE Filme SET Unterordner = '+' WHERE Titel = 'Matrix'");
    datenbank.reset();
    const QByteArray vorher = folder.read("filme.mdb");
    FakeServices dritte(folder.path());
    frame::Schemaupgrade nochmal(dritte.services, "filme");
    ASSERT_TRUE(nochmal.przDBVersion());
    EXPECT_TRUE(dritte.messages.shown.empty());
    // Closes the handed-over database before the bytes are compared.
    nochmal.takeDatabase().reset();
    EXPECT_EQ(folder.read("filme.mdb"), vorher);
    EXPECT_EQ(db::Database::open(pfad)->scalar("SELECT Unterordner FROM Filme WHERE Titel = 'Matrix'").toString(), "+");
    EXPECT_EQ(integritaet(pfad), "ok");
}

TEST(Upgrade, OfSeveralStartsAtTheSameMomentOneRunsEachStepOnceAndEveryOtherOneWaitsOrSaysSo)
{
    TempFolder folder;
    const QString pfad = folder.file("filme.mdb");
    katalogAnlegen(pfad, "1.3");
    folder.write("Cd.ini", "[DB]\r\nDB Name0=filme\r\n");

    // Six separate processes start the upgrade of one 1.3 catalogue at the same time.
    constexpr int N = 6;
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < N; ++i) {
        starts.push_back(std::make_unique<QProcess>());
        starts.back()->start(QStringLiteral(RDX_UPGRADE_START), {folder.path(), "filme"});
    }
    QStringList erfolge;
    for (const auto& p : starts) {
        // Each process gets 30 seconds to finish.
        ASSERT_TRUE(p->waitForFinished(30000));
        ASSERT_EQ(p->exitStatus(), QProcess::NormalExit);
        // Each output line is "flags|prompt".
        const QStringList zeilen = QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        if (p->exitCode() == 0) {
            for (const QString& z : zeilen) {
                EXPECT_TRUE(z.startsWith("0|DB erfolgreich auf Version ")) << z.toStdString();
                // mid(2) drops the "0|" prefix.
                erfolge << z.mid(2);
            }
        } else {
            EXPECT_EQ(p->exitCode(), 1);
            // A failing process prints exactly one line, starting with "16|" and naming the path.
            ASSERT_EQ(zeilen.size(), 1) << zeilen.join(" / ").toStdString();
            EXPECT_TRUE(zeilen[0].startsWith("16|")) << zeilen[0].toStdString();
            EXPECT_TRUE(zeilen[0].contains(pfad)) << zeilen[0].toStdString();
        }
    }
    // Gathered over all processes in start order, the successes must be exactly the three messages
    // from 1.3, in order.
    EXPECT_EQ(erfolge, AlleMeldungen.mid(AlleMeldungen.size() - 3)) << "each step once, by one start";

    auto datenbank = db::Database::open(pfad);
    EXPECT_EQ(datenbank->scalar("SELECT nr FROM Version").toString(), "1.4.1");
    EXPECT_EQ(datenbank->scalar("SELECT count(*) FROM Filme").toInt(), 3);
    EXPECT_EQ(cdIniWert(folder, "Version", "DB Version"), "1.4.1");
    datenbank.reset();
    // The connection is closed before the check so the file is read as written.
    EXPECT_EQ(integritaet(pfad), "ok");
}

// Cd.ini that cannot be written at all: as root no permission bit stops a
// write, but a folder in the file's place does.
struct OhneCdIni {
    // The version the catalogue starts at.
    const char* von;
    int gelungen;          // steps that need no Cd.ini and succeed first
    const char* scheitert; // the step that fails
    const char* bleibt;    // the version the file keeps
};

// Lets gtest print a case as its start version.
void PrintTo(const OhneCdIni& fall, std::ostream* os)
{
    *os << "von " << fall.von;
}

class AStepWhoseCdIniKeysCannotBeWritten : public ::testing::TestWithParam<OhneCdIni> {};

TEST_P(AStepWhoseCdIniKeysCannotBeWritten, FailsAndLeavesTheFileAtItsVersion)
{
    const OhneCdIni fall = GetParam();
    TempFolder folder;
    const QString pfad = folder.file("filme.mdb");
    katalogAnlegen(pfad, fall.von);
    // A non-empty folder takes the place of Cd.ini.
    ASSERT_TRUE(QDir().mkpath(folder.file("Cd.ini/gesperrt")));
    // Makes sure the block works before the upgrade relies on it.
    ASSERT_FALSE(ini::IniFile(folder.file("Cd.ini")).write("Probe", "Schluessel", "Wert"));

    FakeServices fake(folder.path());
    frame::Schemaupgrade upgrade(fake.services, "filme");
    EXPECT_FALSE(upgrade.przDBVersion());
    EXPECT_FALSE(upgrade.takeDatabase());

    // The steps that succeed first, plus the one failure.
    ASSERT_EQ(int(fake.messages.shown.size()), fall.gelungen + 1);
    const auto& m = fake.messages.shown.back();
    // The failure names the step's version and the Cd.ini path.
    EXPECT_TRUE(m.prompt.startsWith(QStringLiteral("DB konnte nicht auf Version %1 gepatcht werden.").arg(fall.scheitert)))
        << m.prompt.toStdString();
    EXPECT_TRUE(m.prompt.contains(folder.file("Cd.ini"))) << m.prompt.toStdString();
    EXPECT_EQ(m.flags, sys::mb::Critical);

    auto datenbank = db::Database::open(pfad);
    EXPECT_EQ(datenbank->scalar("SELECT nr FROM Version").toString(), fall.bleibt);
    // The Design table goes only with a finished 1.1.6 step; for the 1.0.8 case, the four steps up
    // to 1.1.1 run and the file stays at 1.1.1.
    if (frame::schema::versionsIndex(fall.bleibt) < frame::schema::versionsIndex("1.1.6")) {
        EXPECT_TRUE(datenbank->hasTable("Design")) << "the look and the field words are still there";
    }
    if (QString(fall.scheitert) == "1.4.1") {
        EXPECT_FALSE(datenbank->columnNames("Unterordner").contains("Mappe")) << "the step's statements went with it";
    }
    datenbank.reset();
    EXPECT_EQ(integritaet(pfad), "ok");
}

// Only from 1.0.8 do steps run before the first Cd.ini write; every other start fails at its first
// step.
INSTANTIATE_TEST_SUITE_P(Upgrade, AStepWhoseCdIniKeysCannotBeWritten,
                         ::testing::Values(OhneCdIni{"1.0.8", 4, "1.1.6", "1.1.1"},
                                           OhneCdIni{"1.1.1", 0, "1.1.6", "1.1.1"},
                                           OhneCdIni{"1.3", 0, "1.3.4", "1.3"},
                                           OhneCdIni{"1.4", 0, "1.4.1", "1.4"}),
                         [](const ::testing::TestParamInfo<OhneCdIni>& fall) {
                             return "von_" + QString::fromUtf8(fall.param.von).replace('.', '_').toStdString();
                         });

namespace {

// Right after a take-over: the steps in one box that lists them, and in the
// take-over's report beside the catalogue.
TEST(UpgradeNachUebernahme, ZeigtDieSchritteInEinerMeldungUndSchreibtSieInDenBericht)
{
    // Steps from 1.0.8 right after a take-over, with a report file already present.
    TempFolder folder;
    folder.write("Cd.ini", "[DB]\r\nDB Name0=filme\r\n");
    katalogAnlegen(folder.file("filme.mdb"), "1.0.8");
    folder.write("filme.import.txt", "Übernahme des Windows-Katalogs\n");
    FakeServices fake(folder.path());
    frame::Schemaupgrade upgrade(fake.services, "filme");
    // Must come before przDBVersion, which then collects the messages instead of showing one box
    // per step.
    upgrade.nachUebernahme();
    ASSERT_TRUE(upgrade.przDBVersion());
    ASSERT_TRUE(upgrade.takeDatabase());

    ASSERT_EQ(fake.messages.shown.size(), 1u) << fake.messages.prompts().join('|').toStdString();
    EXPECT_EQ(fake.messages.shown[0].prompt,
              "Der übernommene Katalog ist jetzt auf der Version 1.4.1:\n\n" + AlleMeldungen.join('\n'));
    EXPECT_EQ(fake.messages.shown[0].title, "DB Konvertierung");
    EXPECT_EQ(fake.messages.shown[0].flags, sys::mb::OkOnly);
    // The report keeps its text, then gets a blank line, a header, and each message indented by
    // two spaces.
    QString bericht = "Übernahme des Windows-Katalogs\n\nSchritte auf die Version 1.4.1 nach der Übernahme:\n";
    for (const QString& m : AlleMeldungen)
        bericht += "  " + m + "\n";
    EXPECT_EQ(QString::fromUtf8(folder.read("filme.import.txt")), bericht);
    // Cd.ini is updated as in an upgrade without a take-over.
    EXPECT_EQ(cdIniWert(folder, "Version", "Nr"), "Rondavex 1.4");
}

TEST(UpgradeNachUebernahme, EinAktuellerKatalogZeigtNichtsUndLaesstDenBericht)
{
    TempFolder folder;
    katalogAnlegen(folder.file("filme.mdb"), "1.4.1");
    folder.write("filme.import.txt", "Bericht\n");
    FakeServices fake(folder.path());
    frame::Schemaupgrade upgrade(fake.services, "filme");
    upgrade.nachUebernahme();
    ASSERT_TRUE(upgrade.przDBVersion());
    EXPECT_TRUE(fake.messages.shown.empty());
    // A current catalogue runs no step, shows no box and leaves the report unchanged.
    EXPECT_EQ(folder.read("filme.import.txt"), "Bericht\n");
}

// A step that fails: one box naming the steps done before it and the
// failure, which the report holds too.
TEST(UpgradeNachUebernahme, EinFehlschlagNenntDieSchritteDavor)
{
    TempFolder folder;
    {
        auto datenbank = katalogAnlegen(folder.file("filme.mdb"), "1.3");
        // Refusing nr = '1.4' lets 1.3.4 succeed and makes 1.4 fail.
        datenbank->execute("CREATE TRIGGER nein BEFORE UPDATE ON Version "
                           "WHEN NEW.nr = '1.4' BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    }
    folder.write("filme.import.txt", "Bericht\n");
    FakeServices fake(folder.path());
    frame::Schemaupgrade upgrade(fake.services, "filme");
    upgrade.nachUebernahme();
    EXPECT_FALSE(upgrade.przDBVersion());

    ASSERT_EQ(fake.messages.shown.size(), 1u) << fake.messages.prompts().join('|').toStdString();
    const QString meldung = fake.messages.shown[0].prompt;
    // One Critical box lists the finished steps under "Schon ausgeführt:" and then the failure.
    EXPECT_TRUE(meldung.startsWith("Schon ausgeführt:\nDB erfolgreich auf Version 1.3.4 gepatcht.\n\n"
                                   "DB konnte nicht auf Version 1.4 gepatcht werden."))
        << meldung.toStdString();
    EXPECT_TRUE(meldung.contains("gesperrt"));
    EXPECT_EQ(fake.messages.shown[0].flags, sys::mb::Critical);
    const QString bericht = QString::fromUtf8(folder.read("filme.import.txt"));
    // The report holds the finished step and the failure line, and the failure line ends with ": "
    // and the reason.
    EXPECT_TRUE(bericht.startsWith("Bericht\n\nSchritte auf die Version 1.4.1 nach der Übernahme:\n"
                                   "  DB erfolgreich auf Version 1.3.4 gepatcht.\n"
                                   "  DB konnte nicht auf Version 1.4 gepatcht werden: "))
        << bericht.toStdString();
    EXPECT_TRUE(bericht.contains("gesperrt"));
}

}  // namespace

namespace {

TEST(UpgradeNachUebernahme, EinBerichtDerSichNichtErgaenzenLaesstWirdGenannt)
{
    TempFolder folder;
    katalogAnlegen(folder.file("filme.mdb"), "1.4");
    // A folder in the report's place makes appending to it fail.
    ASSERT_TRUE(QDir().mkpath(folder.file("filme.import.txt")));
    FakeServices fake(folder.path());
    frame::Schemaupgrade upgrade(fake.services, "filme");
    upgrade.nachUebernahme();
    ASSERT_TRUE(upgrade.przDBVersion());
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    // The box still lists the step and adds a line naming the report path and why it could not be
    // extended.
    EXPECT_TRUE(fake.messages.shown[0].prompt.startsWith(
        "Der übernommene Katalog ist jetzt auf der Version 1.4.1:\n\nDB erfolgreich auf Version 1.4.1 gepatcht.\n\n"
        "Der Bericht \"" + folder.file("filme.import.txt") + "\" lässt sich nicht ergänzen: "))
        << fake.messages.shown[0].prompt.toStdString();
    // gelesenVersion still gives the version read before the step.
    EXPECT_EQ(upgrade.gelesenVersion(), "1.4");
}

}  // namespace
