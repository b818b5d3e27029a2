/*
 * Tests the daily catalogue backup, its pruning and the damage report. przBackup copies filme.mdb
 * into the Backup folder under a name made from the fake clock's day ("DD.MM.YYYY filme.bak") and
 * replaces that day's copy on a second start. After copying, it prunes the folder to the newest
 * files by change time, with name breaking ties, so the tests set file times explicitly. A damaged
 * catalogue is copied under a separate defect name and never pushes a good .bak out. The schema
 * check on a damaged file names it and the backup that neuestesBackup finds.
 */
#include "frame/Backup.h"
#include "frame/Katalogschema.h"
#include "frame/Schemaupgrade.h"
#include "frame/modQuickSort.h"
#include "platform/db/Database.h"
#include "tests/support/Dateimodus.h"
#include "tests/support/Doubles.h"
#include "tests/support/FileSystemFaults.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A gtest ASSERT inside this void helper returns only from the helper, and the calling test runs
// on.
void setTime(const QString& path, const QDateTime& when)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

QStringList backupFiles(const TempFolder& folder)
{
    // Only files are listed, hidden ones included, sorted by name. A subfolder never shows up, and
    // the order does not depend on the filesystem.
    return QDir(folder.file("Backup")).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The first call creates filme.mdb with a one-column Filme table; every call appends one title, so
// a later copy can be told apart from an earlier one.
void catalogue(const TempFolder& folder, const QString& title)
{
    const QString path = folder.file("filme.mdb");
    if (!QFile::exists(path)) {
        auto d = db::Database::create(path);
        d->execute("CREATE TABLE Filme (Titel TEXT)");
    }
    db::Database::open(path)->execute("INSERT INTO Filme VALUES (?)", {title});
}

// A current catalogue of some pages, so that damage can hit its middle.
void katalogMitSeiten(const TempFolder& folder)
{
    // 300 rows of 150-character Info, about 45,000 bytes, are written in one transaction.
    auto d = db::Database::create(folder.file("filme.mdb"));
    frame::schema::anlegen(*d, frame::schema::AktuelleVersion);
    db::Database::Transaction t(*d);
    for (int i = 0; i < 300; ++i)
        d->execute("INSERT INTO Filme (Titel, Info) VALUES (?, ?)",
                   {QStringLiteral("Titel %1").arg(i), QString(150, QLatin1Char('a' + i % 26))});
    t.commit();
}

void beschaedigen(const TempFolder& folder, Damage wie)
{
    // The damaged bytes replace filme.mdb in place, under the same name that przBackup and the
    // schema check open.
    folder.write("filme.mdb", damaged(folder.read("filme.mdb"), wie));
}

QStringList titles(const QString& path)
{
    // Ordering by rowid returns the titles in insertion order, e.g. Matrix then Alien.
    const db::Result r = db::Database::open(path)->query("SELECT Titel FROM Filme ORDER BY rowid");
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
        out << r.value(i, 0).toString();
    return out;
}

}  // namespace

TEST(Backup, CopiesTheCatalogueUnderTodaysGermanDate)
{
    TempFolder folder;
    catalogue(folder, "Matrix");
    FakeServices fake(folder.path());
    // 9 December 2026, 8:30 gives "09.12.2026 filme.bak": day, month and year joined by dots, a
    // space, then the base name with .bak.
    fake.clock.set(QDateTime(QDate(2026, 12, 9), QTime(8, 30)));
    frame::przBackup(fake.services, "filme");
    EXPECT_EQ(backupFiles(folder), QStringList({"09.12.2026 filme.bak"}));
    EXPECT_EQ(titles(folder.file("Backup/09.12.2026 filme.bak")), QStringList({"Matrix"}));
}

// Without a clock set, the expected name is still 09.12.2026, which is the fake clock's starting
// day in the tests below as well.
TEST(Backup, ASecondStartOnTheSameDayReplacesThatDaysCopy)
{
    TempFolder folder;
    FakeServices fake(folder.path());
    catalogue(folder, "Matrix");
    frame::przBackup(fake.services, "filme");
    catalogue(folder, "Alien");
    frame::przBackup(fake.services, "filme");
    EXPECT_EQ(backupFiles(folder), QStringList({"09.12.2026 filme.bak"}));
    EXPECT_EQ(titles(folder.file("Backup/09.12.2026 filme.bak")), QStringList({"Matrix", "Alien"}));
}

TEST(Backup, ACopyThatFailsKeepsTheDaysEarlierCopy)
{
    TempFolder folder;
    FakeServices fake(folder.path());
    catalogue(folder, "Matrix");
    frame::przBackup(fake.services, "filme");
    // Without filme.mdb the second copy fails, and the day's earlier copy keeps only Matrix: a
    // failed copy neither removes nor empties it.
    QFile::remove(folder.file("filme.mdb"));
    frame::przBackup(fake.services, "filme");
    EXPECT_EQ(backupFiles(folder), QStringList({"09.12.2026 filme.bak"}));
    EXPECT_EQ(titles(folder.file("Backup/09.12.2026 filme.bak")), QStringList({"Matrix"}));
}

TEST(Backup, NoFolderToWriteIntoChangesNothingAndDoesNotFail)
{
    TempFolder folder;
    catalogue(folder, "Matrix");
    // A plain file named Backup blocks the folder; przBackup must return without failing and leave
    // that file's content untouched.
    folder.write("Backup", "a file where the folder should be");
    FakeServices fake(folder.path());
    frame::przBackup(fake.services, "filme");
    EXPECT_EQ(folder.read("Backup"), "a file where the folder should be");
}

TEST(Backup, TheFolderItMakesIsTheUsersAloneAndOneThatWasThereKeepsItsMode)
{
    // Under umask 022 a default mkdir would give 0755, so 0700 shows that przBackup makes the
    // folder for the user alone. A folder that already exists keeps the mode it had.
    const Umask umask(022);
    for (const bool vorhanden : {false, true}) {
        TempFolder folder;
        catalogue(folder, "Matrix");
        if (vorhanden) {
            ASSERT_TRUE(QDir(folder.path()).mkdir("Backup"));
        }
        const int vorher = modus(folder.file("Backup"));
        FakeServices fake(folder.path());
        frame::przBackup(fake.services, "filme");
        EXPECT_EQ(backupFiles(folder), QStringList({"09.12.2026 filme.bak"}));
        EXPECT_EQ(modus(folder.file("Backup")), vorhanden ? vorher : 0700) << oktal(modus(folder.file("Backup")));
    }
}

TEST(BackupListe, KeepsTheFiveNewestFilesOfTheFolder)
{
    struct Fall {
        const char* name;
        // Each minute counts from 1 December 2026, 10:00, so "c@3" gets 10:03. In the equal-times
        // case m and n share minute 5 and m goes, being the lower name.
        QStringList dateien;  // name@minute; equal minutes mean equal change times
        QStringList bleiben;
    };
    const Fall faelle[] = {
        {"seven files: the two oldest go",
         {"a@1", "b@2", "c@3", "d@4", "e@5", "f@6", "g@7"},
         {"c", "d", "e", "f", "g"}},
        {"five stay", {"a@1", "b@2", "c@3", "d@4", "e@5"}, {"a", "b", "c", "d", "e"}},
        {"fewer stay", {"x@9", "y@1"}, {"x", "y"}},
        {"equal times: the lower name is older",
         {"m@5", "n@5", "a@6", "b@6", "c@6", "d@6"},
         {"n", "a", "b", "c", "d"}},
        {"a user's file counts like a backup",
         {"notiz.txt@10", "01.12.2026 filme.bak@1", "02.12.2026 filme.bak@2", "03.12.2026 filme.bak@3",
          "04.12.2026 filme.bak@4", "05.12.2026 filme.bak@5"},
         {"notiz.txt", "02.12.2026 filme.bak", "03.12.2026 filme.bak", "04.12.2026 filme.bak", "05.12.2026 filme.bak"}},
        {"time beats name", {"z@1", "y@2", "x@3", "w@4", "v@5", "u@6"}, {"y", "x", "w", "v", "u"}},
    };
    for (const auto& f : faelle) {
        TempFolder folder;
        for (const QString& d : f.dateien) {
            const QString name = d.section('@', 0, 0);
            const QString pfad = folder.write("Backup/" + name, "x");
            setTime(pfad, QDateTime(QDate(2026, 12, 1), QTime(10, 0)).addSecs(60 * d.section('@', 1).toInt()));
        }
        // The subfolder must survive pruning: only files are counted and removed.
        QDir().mkpath(folder.file("Backup/Unterordner"));
        FakeServices fake(folder.path());
        frame::przBackupListe(fake.services);
        QStringList bleiben = f.bleiben;
        bleiben.sort();
        EXPECT_EQ(backupFiles(folder), bleiben) << f.name;
        EXPECT_TRUE(QDir(folder.file("Backup/Unterordner")).exists()) << "folders are not files";
    }
}

TEST(BackupListe, PrunesAfterTheCopySoTheNewCopyStays)
{
    TempFolder folder;
    catalogue(folder, "Matrix");
    // Six old copies from 1 to 6 November plus today's new copy make seven files, so the 01 and 02
    // copies go. The new one stays only because pruning runs after the copy.
    for (int i = 1; i <= 6; ++i) {
        const QString p = folder.write(QStringLiteral("Backup/0%1.11.2026 filme.bak").arg(i), "alt");
        setTime(p, QDateTime(QDate(2026, 11, i), QTime(9, 0)));
    }
    FakeServices fake(folder.path());
    frame::przBackup(fake.services, "filme");
    EXPECT_EQ(backupFiles(folder), QStringList({"03.11.2026 filme.bak", "04.11.2026 filme.bak", "05.11.2026 filme.bak",
                                                "06.11.2026 filme.bak", "09.12.2026 filme.bak"}));
}

TEST(BackupListe, ThePruningFollowsTheChangeTimeAcrossMonthsAndYears)
{
    // Neither the names (day first) nor a day- or month-first time key give
    // this order, nor minutes before hours.
    const std::pair<const char*, QDateTime> dateien[] = {
        {"29.11.2026 filme.bak", QDateTime(QDate(2026, 11, 29), QTime(9, 0))},
        {"30.12.2026 filme.bak", QDateTime(QDate(2026, 12, 30), QTime(9, 0))},
        {"notiz.txt", QDateTime(QDate(2026, 12, 31), QTime(22, 59))},
        {"31.12.2026 filme.bak", QDateTime(QDate(2026, 12, 31), QTime(23, 5))},
        {"01.01.2027 filme.bak", QDateTime(QDate(2027, 1, 1), QTime(0, 0, 1))},
        {"02.01.2027 filme.bak", QDateTime(QDate(2027, 1, 2), QTime(8, 0))},
        {"31.01.2027 filme.bak", QDateTime(QDate(2027, 1, 31), QTime(8, 0))},
        {"01.02.2027 filme.bak", QDateTime(QDate(2027, 2, 1), QTime(8, 0))},
    };
    TempFolder folder;
    for (const auto& [name, zeit] : dateien)
        setTime(folder.write(QStringLiteral("Backup/") + name, "x"), zeit);
    FakeServices fake(folder.path());
    fake.clock.set(QDateTime(QDate(2027, 2, 1), QTime(8, 0)));
    // notiz.txt, at 22:59 on 31 December, is the sixth newest and goes together with the two older
    // copies. The newest is 01.02.2027, which neuestesBackup returns.
    frame::przBackupListe(fake.services);
    EXPECT_EQ(backupFiles(folder), QStringList({"01.01.2027 filme.bak", "01.02.2027 filme.bak", "02.01.2027 filme.bak",
                                                "31.01.2027 filme.bak", "31.12.2026 filme.bak"}));
    EXPECT_EQ(frame::neuestesBackup(fake.services, "filme"), folder.file("Backup/01.02.2027 filme.bak"));
}

class DamagedCatalogue : public testing::TestWithParam<Damage> {};

TEST_P(DamagedCatalogue, ItsCopyNeverPushesAGoodBackupOut)
{
    TempFolder folder;
    katalogMitSeiten(folder);
    FakeServices fake(folder.path());
    for (int tag = 1; tag <= 5; ++tag) {
        fake.clock.set(QDateTime(QDate(2026, 12, tag), QTime(9, 0)));
        ASSERT_EQ(frame::przBackup(fake.services, "filme").ergebnis, db::CopyResult::Copied);
        // Each copy's time is set to its own day, so pruning, which goes by change time, sees the
        // five good copies in day order.
        setTime(folder.file("Backup/" + frame::backupName(fake.clock.today(), "filme")),
                QDateTime(QDate(2026, 12, tag), QTime(9, 0)));
    }
    const QByteArray gut = folder.read("Backup/05.12.2026 filme.bak");
    beschaedigen(folder, GetParam());
    const QByteArray kaputt = folder.read("filme.mdb");

    // The same day again, then a week of starts on the damaged file.
    for (int tag = 5; tag <= 12; ++tag) {
        fake.clock.set(QDateTime(QDate(2026, 12, tag), QTime(9, 0)));
        const frame::Sicherung s = frame::przBackup(fake.services, "filme");
        EXPECT_EQ(s.ergebnis, db::CopyResult::Damaged) << tag;
        EXPECT_TRUE(s.grund.contains(folder.file("filme.mdb"))) << s.grund.toStdString();
        EXPECT_EQ(folder.read("Backup/" + frame::defektName(fake.clock.today(), "filme")), kaputt) << tag;
    }
    const QStringList dateien = backupFiles(folder);
    EXPECT_EQ(dateien.filter(".bak"), QStringList({"01.12.2026 filme.bak", "02.12.2026 filme.bak", "03.12.2026 filme.bak",
                                                   "04.12.2026 filme.bak", "05.12.2026 filme.bak"}));
    // The defect copies are pruned to BackupsBehalten on their own, the five .bak files all
    // remain, and the newest backup is still the good one.
    EXPECT_EQ(dateien.filter(".defekt").size(), frame::BackupsBehalten);
    EXPECT_EQ(folder.read("Backup/05.12.2026 filme.bak"), gut);
    EXPECT_EQ(folder.read("filme.mdb"), kaputt);
    EXPECT_EQ(frame::neuestesBackup(fake.services, "filme"), folder.file("Backup/05.12.2026 filme.bak"));
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedCatalogue,
                         testing::Values(Damage::CutToHalf, Damage::CutInTheHeader, Damage::Empty,
                                         Damage::BrokenPagesInTheMiddle),
                         [](const testing::TestParamInfo<Damage>& i) { return damageName(i.param); });

// The schema check names the damage and the newest backup, and leaves the file
// alone. (Broken pages that the check does not read are the backup's to find.)
class DamagedCatalogueFile : public testing::TestWithParam<Damage> {};

TEST_P(DamagedCatalogueFile, TheSchemaCheckNamesItAndTheNewestBackup)
{
    TempFolder folder;
    katalogMitSeiten(folder);
    FakeServices fake(folder.path());
    frame::przBackup(fake.services, "filme");
    beschaedigen(folder, GetParam());
    const QByteArray kaputt = folder.read("filme.mdb");

    frame::Schemaupgrade upgrade(fake.services, "filme");
    // On damage, przDBVersion returns false and shows a single Critical box naming the file and
    // the newest backup, here the one from the fake clock's day.
    EXPECT_FALSE(upgrade.przDBVersion());
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    const auto& m = fake.messages.shown[0];
    EXPECT_TRUE(m.prompt.contains("Die Datenbank \"" + folder.file("filme.mdb") + "\" ist beschädigt"))
        << m.prompt.toStdString();
    EXPECT_TRUE(m.prompt.contains("Die neueste Sicherung ist \"" + folder.file("Backup/09.12.2026 filme.bak") + "\"."));
    EXPECT_EQ(m.flags, sys::mb::Critical);
    EXPECT_EQ(folder.read("filme.mdb"), kaputt);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedCatalogueFile,
                         testing::Values(Damage::CutToHalf, Damage::CutInTheHeader, Damage::Empty),
                         [](const testing::TestParamInfo<Damage>& i) { return damageName(i.param); });

TEST(Backup, WithoutABackupTheDamageMessageSaysSo)
{
    TempFolder folder;
    // Only the text "SQLite format 3" is written, and there is no Backup folder at all.
    folder.write("filme.mdb", "SQLite format 3");
    FakeServices fake(folder.path());
    frame::Schemaupgrade upgrade(fake.services, "filme");
    EXPECT_FALSE(upgrade.przDBVersion());
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_TRUE(fake.messages.shown[0].prompt.contains("Im Ordner \"Backup\" liegt keine Sicherung dieser Datenbank."));
}

TEST(QuickSort, SortsByCodeUnitsAndHonoursItsBounds)
{
    QStringList texte = {"b", "B", "ä", "a", "A", "20261201 100000x", "20261130 235959y", ""};
    QStringList erwartet = texte;
    // QString's operator< compares UTF-16 code units, so "A" and "B" come before "a", "ä" comes
    // after "b", and the empty string comes first.
    std::sort(erwartet.begin(), erwartet.end(), [](const QString& a, const QString& b) { return a < b; });
    frame::QuickSort(texte);
    EXPECT_EQ(texte, erwartet);

    QStringList teil = {"z", "d", "c", "b", "a"};
    // The bounds are inclusive: only indices 1 to 3 (d, c, b) are sorted, while "z" and "a" at the
    // ends stay put.
    frame::QuickSort(teil, 1, 3);
    EXPECT_EQ(teil, QStringList({"z", "b", "c", "d", "a"}));

    auto* zufall = QRandomGenerator::global();
    // Fifty random lists of up to 39 single digits, empty ones included, bring many duplicates;
    // each must match std::sort.
    for (int runde = 0; runde < 50; ++runde) {
        QStringList liste;
        const int n = int(zufall->bounded(0, 40));
        for (int i = 0; i < n; ++i)
            liste << QString::number(zufall->bounded(0, 10));
        QStringList sortiert = liste;
        std::sort(sortiert.begin(), sortiert.end());
        frame::QuickSort(liste);
        EXPECT_EQ(liste, sortiert);
    }
}
