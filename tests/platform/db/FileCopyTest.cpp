// Copies of a catalogue that another SQLite program trusts: killed writers,
// damaged sources, full disks and read-only files, checked with a plain
// sqlite3 connection that knows none of our functions.
#include "platform/db/Database.h"
#include "platform/db/FileCopy.h"
#include "platform/db/LockFile.h"
#include "platform/system/Dateigrund.h"
#include "tests/support/FileSystemFaults.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <tuple>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace db;
using namespace testing_support;

namespace {

// Relative to the test's folder and inside Backup, which each test creates first; temporaries are
// expected beside it as "." + file name + ".tmp-" + a process number.
const QString Ziel = QStringLiteral("Backup/09.12.2026 filme.bak");

// What a stock sqlite3 connection sees in a copy: its integrity check, the
// committed rows ("gesichert …") and the rows of the killed transaction ("offen …").
struct Befund {
    // "ok" when the check passes; otherwise the check's first line or SQLite's message.
    QString pruefung;
    // -1 until counted; it stays -1 when the copy cannot be opened at all.
    int gesichert = -1;
    int offen = -1;
};

Befund ansehen(const QString& path)
{
    // Opened read-only with the bare sqlite3 API, so nothing of Database takes part in judging a
    // copy.
    Befund b;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // Reads the first column of the first row as text. When preparing fails or there is no
        // row, it stores SQLite's message instead; for a copy without Filme, zahl then holds a
        // message and toInt() turns it into 0.
        auto erste = [h](const char* sql, QString* text) {
            sqlite3_stmt* st = nullptr;
            int rc = sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
            if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                *text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            else
                *text = QString::fromUtf8(sqlite3_errmsg(h));
            // Finalizing a null statement does nothing in SQLite, so this is also correct after a
            // failed prepare.
            sqlite3_finalize(st);
        };
        QString zahl;
        // A healthy file yields a single row reading "ok".
        erste("PRAGMA integrity_check", &b.pruefung);
        // LIKE ignores the case of ASCII letters, and the prefix separates the committed rows from
        // those of the killed transaction.
        erste("SELECT count(*) FROM Filme WHERE Titel LIKE 'gesichert%'", &zahl);
        b.gesichert = zahl.toInt();
        erste("SELECT count(*) FROM Filme WHERE Titel LIKE 'offen%'", &zahl);
        b.offen = zahl.toInt();
    } else {
        // When the open fails, SQLite's message takes the place of the check and the counts stay
        // -1.
        b.pruefung = QString::fromUtf8(sqlite3_errmsg(h));
    }
    // Called on both paths, because a failed open can still leave a handle that needs closing.
    sqlite3_close(h);
    return b;
}

bool ausfuehren(sqlite3* h, const char* sql)
{
    // sqlite3_exec runs every statement in sql and stops at the first one that fails, which then
    // makes the result false.
    return sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

enum class Journal { Rollback, Wal };

std::string journalName(Journal j)
{
    return j == Journal::Wal ? "Wal" : "RollbackJournal";
}

void PrintTo(Journal j, std::ostream* os)
{
    *os << journalName(j);
}

// A writer with 50 committed rows that is killed in the middle of a
// transaction large enough to reach the file (a cache of two pages).
void getoeteterSchreiber(const QString& path, Journal journal)
{
    // Through the pipe the child reports that it is inside its transaction, so the kill comes at
    // the right moment.
    int rohr[2];
    ASSERT_EQ(::pipe(rohr), 0);
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        ::close(rohr[0]);
        sqlite3* h = nullptr;
        // The && chain stops at the first failing step and sends '-'. WAL mode with automatic
        // checkpoints turned off leaves the committed rows in the -wal file, while DELETE mode
        // keeps a -journal beside the file. A cache of two pages forces the 2000 open rows of 1500
        // bytes (about 3 MB) out of memory before any commit.
        const bool ok =
            sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) == SQLITE_OK
            && ausfuehren(h, journal == Journal::Wal ? "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0"
                                                     : "PRAGMA journal_mode=DELETE")
            && ausfuehren(h, "CREATE TABLE Filme (Titel TEXT COLLATE NOCASE PRIMARY KEY, Inhalt BLOB);"
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                             "INSERT INTO Filme SELECT 'gesichert ' || i, randomblob(300) FROM n")
            && ausfuehren(h, "PRAGMA cache_size=2; BEGIN;"
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                             "INSERT INTO Filme SELECT 'offen ' || i, randomblob(1500) FROM n");
        // '+' only when every step succeeded, so the parent knows the transaction is really in
        // progress.
        const char zeichen = ok ? '+' : '-';
        // If the sign cannot be sent, the child ends with exit code 1 instead of waiting forever.
        if (::write(rohr[1], &zeichen, 1) != 1)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(rohr[1]);
    // The parent closed its own write end first, so read returns end-of-file rather than blocking
    // if the child dies without writing.
    char zeichen = 0;
    const bool gelesen = ::read(rohr[0], &zeichen, 1) == 1;
    ::close(rohr[0]);
    ::kill(kind, SIGKILL);
    int status = 0;
    ::waitpid(kind, &status, 0);
    // ASSERT here returns only from this helper; the caller has to check HasFatalFailure().
    ASSERT_TRUE(gelesen && zeichen == '+') << "the writer did not get into its transaction";
    // The child has to end from the signal, never by exiting, or the transaction was not cut off.
    ASSERT_TRUE(WIFSIGNALED(status));
}

std::unique_ptr<Database> katalog(const QString& path, int titel)
{
    // All rows go in through one transaction. Each value is 200 copies of one letter, cycling from
    // a to z. The connection is returned still open, and a caller that drops it closes it.
    auto d = Database::create(path);
    d->execute(QStringLiteral("CREATE TABLE Filme (Titel TEXT COLLATE NOCASE PRIMARY KEY, Inhalt TEXT)"));
    Database::Transaction t(*d);
    for (int i = 0; i < titel; ++i)
        d->execute(QStringLiteral("INSERT INTO Filme VALUES (?, ?)"),
                   {QStringLiteral("gesichert %1").arg(i), QString(200, QLatin1Char('a' + i % 26))});
    t.commit();
    return d;
}

QStringList versteckte(const QString& folder)
{
    // Hidden files, those whose names begin with ".", are the temporaries a copy might leave
    // behind.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).filter(QRegularExpression("^\\."));
}

}  // namespace

// ---- A writer killed in the middle of a transaction -------------------------

class KilledWriter : public testing::TestWithParam<Journal> {};

TEST_P(KilledWriter, TheCopyHoldsOnlyCommittedRowsAndPassesTheIntegrityCheck)
{
    TempFolder folder;
    const QString quelle = folder.file(QStringLiteral("filme.mdb"));
    getoeteterSchreiber(quelle, GetParam());
    // Needed because an ASSERT in getoeteterSchreiber ends only that function.
    if (HasFatalFailure())
        return;
    const QString begleiter = quelle + (GetParam() == Journal::Wal ? "-wal" : "-journal");
    // The companion file has to exist, proving that the kill left something unfinished beside the
    // database.
    ASSERT_TRUE(QFile::exists(begleiter));

    // The fault to avoid: the file's bytes alone are not the committed database.
    ASSERT_TRUE(QFile::copy(quelle, folder.file(QStringLiteral("bytes.mdb"))));
    // A plain byte copy leaves the companion file behind.
    const Befund bytes = ansehen(folder.file(QStringLiteral("bytes.mdb")));
    // If the raw bytes already gave the committed state, the copy below would prove nothing, so
    // that case stops the test. With WAL the committed rows are missing from the file; with a
    // rollback journal it holds pages of the killed transaction.
    ASSERT_FALSE(bytes.pruefung == "ok" && bytes.gesichert == 50 && bytes.offen == 0)
        << "the killed transaction did not reach the file";

    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Backup")));
    QString fehler;
    ASSERT_EQ(copyDatabase(quelle, folder.file(Ziel), &fehler), CopyResult::Copied) << fehler.toStdString();
    const Befund kopie = ansehen(folder.file(Ziel));
    // The copy must be whole, with all 50 committed rows and none of the 2000 rows that were never
    // committed.
    EXPECT_EQ(kopie.pruefung, "ok");
    EXPECT_EQ(kopie.gesichert, 50);
    EXPECT_EQ(kopie.offen, 0);
    // The catalogue itself was rolled back as any later open would have done.
    EXPECT_FALSE(QFile::exists(quelle + "-journal"));
    EXPECT_EQ(ansehen(quelle).gesichert, 50);
    // The copy leaves no temporary in Backup.
    EXPECT_TRUE(versteckte(folder.file(QStringLiteral("Backup"))).isEmpty());
}

// Every test runs once with each journal mode, named RollbackJournal and Wal.
INSTANTIATE_TEST_SUITE_P(Journals, KilledWriter, testing::Values(Journal::Rollback, Journal::Wal),
                         [](const testing::TestParamInfo<Journal>& i) { return journalName(i.param); });

// ---- A source that is not a whole, healthy database ------------------------

namespace {

// A damaged file or one that is no SQLite file at all.
struct Schaden {
    // Part of the test's name.
    std::string name;
    // The result copyDatabase is expected to give for this source.
    CopyResult ergebnis;
    // Turns the bytes of a healthy database into the source's new content.
    std::function<QByteArray(const QByteArray&)> anrichten;
};

void PrintTo(const Schaden& s, std::ostream* os)
{
    *os << s.name;
}

Schaden schaden(Damage wie)
{
    // Every Damage case expects CopyResult::Damaged; the damaged bytes come from the good copy.
    return {damageName(wie), CopyResult::Damaged, [wie](const QByteArray& b) { return damaged(b, wie); }};
}

// At rest the file is copied by bytes; held by another program, through SQLite.
enum class Weg { AtRest, HeldByAnotherProgram };

std::string wegName(Weg w)
{
    // The held way is named "HeldOpen" in the test's names.
    return w == Weg::AtRest ? "AtRest" : "HeldOpen";
}

void PrintTo(Weg w, std::ostream* os)
{
    *os << wegName(w);
}

}  // namespace

class DamagedSource : public testing::TestWithParam<std::tuple<Schaden, Weg>> {};

TEST_P(DamagedSource, NeverReplacesTheEarlierCopy)
{
    const auto& [schaden, weg] = GetParam();
    TempFolder folder;
    const QString quelle = folder.file(QStringLiteral("filme.mdb"));
    // The returned connection is a temporary that is destroyed at once, so the file is at rest
    // until the lock below.
    katalog(quelle, 400);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Backup")));
    // The first copy comes from the healthy source; its bytes, gut, are the earlier copy that the
    // failed copy must not replace.
    ASSERT_EQ(copyDatabase(quelle, folder.file(Ziel)), CopyResult::Copied);
    const QByteArray gut = folder.read(Ziel);

    // The damage is applied to the good copy's bytes and written over the source, so each kind of
    // damage starts from a known healthy image.
    folder.write(QStringLiteral("filme.mdb"), schaden.anrichten(gut));
    // Read back, so the source is later compared with exactly what is on disk.
    const QByteArray beschaedigt = folder.read(QStringLiteral("filme.mdb"));
    std::unique_ptr<LockFile> anderes;
    if (weg == Weg::HeldByAnotherProgram)
        anderes = LockFile::acquire(quelle, LockFile::Mode::Shared);

    QString fehler;
    EXPECT_EQ(copyDatabase(quelle, folder.file(Ziel), &fehler), schaden.ergebnis);
    // The failure text must name the source's path.
    EXPECT_TRUE(fehler.contains(quelle)) << fehler.toStdString();
    // The earlier copy must be byte for byte the same and still pass SQLite's check.
    EXPECT_EQ(folder.read(Ziel), gut);
    EXPECT_EQ(ansehen(folder.file(Ziel)).pruefung, "ok");
    EXPECT_EQ(folder.read(QStringLiteral("filme.mdb")), beschaedigt) << "the source stays as it was";
    EXPECT_TRUE(versteckte(folder.file(QStringLiteral("Backup"))).isEmpty());
}

namespace {

// Four kinds of damage to a real database expect Damaged; two files that are no SQLite database at
// all expect NotADatabase.
const Schaden Schaeden[] = {
    schaden(Damage::CutToHalf),
    schaden(Damage::CutInTheHeader),
    schaden(Damage::Empty),
    schaden(Damage::BrokenPagesInTheMiddle),
    {"TextFile", CopyResult::NotADatabase, [](const QByteArray&) { return QByteArray("Titel;Format\r\nMatrix;DVD\r\n"); }},
    {"JetFile", CopyResult::NotADatabase,
     [](const QByteArray&) { return QByteArray("\0\x01\0\0Standard Jet DB\0", 20) + QByteArray(4000, '\0'); }},
};

}  // namespace

// Six sources, each tried at rest and held open, make 12 tests, each named by joining the two
// names.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedSource,
                         testing::Combine(testing::ValuesIn(Schaeden),
                                          testing::Values(Weg::AtRest, Weg::HeldByAnotherProgram)),
                         [](const testing::TestParamInfo<std::tuple<Schaden, Weg>>& i) {
                             return std::get<0>(i.param).name + wegName(std::get<1>(i.param));
                         });

// ---- Failures are reported -------------------------------------------------

class FullDisk : public testing::TestWithParam<Weg> {};

TEST_P(FullDisk, TheCopyFailsLeavingTheEarlierCopyAndNoTemporary)
{
    TempFolder folder;
    const QString quelle = folder.file(QStringLiteral("filme.mdb"));
    // 3000 rows of 200 characters are too much for the 256 KiB mount below.
    auto offen = katalog(quelle, 3000);  // about a megabyte
    // At rest the connection is closed; otherwise it stays open, so both ways of copying meet the
    // full disk.
    if (GetParam() == Weg::AtRest)
        offen.reset();
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Backup")));
    // The tmpfs is mounted over Backup, so only the copy's destination is short of space.
    MountedTmpfs voll(folder.file(QStringLiteral("Backup")), "size=256k");
    if (!voll.ok())
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    // Written after the mount, so the earlier copy lives on the small file system.
    folder.write(Ziel, "earlier copy");

    QString fehler;
    EXPECT_EQ(copyDatabase(quelle, folder.file(Ziel), &fehler), CopyResult::Failed);
    // The message has to contain the German text for ENOSPC.
    EXPECT_TRUE(fehler.contains(sys::dateigrund(ENOSPC))) << "the cause in German: " << fehler.toStdString();
    EXPECT_EQ(folder.read(Ziel), "earlier copy");
    EXPECT_TRUE(versteckte(folder.file(QStringLiteral("Backup"))).isEmpty());
    // The plain file copy has to fail the same way and leave the same things behind.
    EXPECT_FALSE(copyFileReplacing(quelle, folder.file(Ziel), &fehler));
    EXPECT_EQ(folder.read(Ziel), "earlier copy");
    EXPECT_TRUE(versteckte(folder.file(QStringLiteral("Backup"))).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, FullDisk, testing::Values(Weg::AtRest, Weg::HeldByAnotherProgram),
                         [](const testing::TestParamInfo<Weg>& i) { return wegName(i.param); });

TEST(FileCopy, TheNextCopyRemovesTheTemporariesOfAKilledOne)
{
    TempFolder folder;
    const QString quelle = folder.file(QStringLiteral("filme.mdb"));
    katalog(quelle, 10);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Backup")));

    // A process that has ended: its number names the leftovers.
    const pid_t tot = ::fork();
    ASSERT_GE(tot, 0);
    if (tot == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(tot, nullptr, 0), tot);
    const QString t = QString::number(tot);
    // Two leftovers name the same destination, one of them a -journal; the third names another
    // date, so removal has to follow the ended process's number, not the destination's name.
    const QStringList reste = {".09.12.2026 filme.bak.tmp-" + t, ".09.12.2026 filme.bak.tmp-" + t + "-journal",
                               ".01.12.2026 filme.bak.tmp-" + t};
    for (const QString& r : reste)
        folder.write("Backup/" + r, "half a copy");
    // A copy still running in another process keeps its temporary.
    const QString laufend = ".08.12.2026 filme.bak.tmp-" + QString::number(::getppid());
    folder.write("Backup/" + laufend, "in progress");

    ASSERT_EQ(copyDatabase(quelle, folder.file(Ziel)), CopyResult::Copied);
    // Of the hidden files, only the running copy's temporary is left.
    EXPECT_EQ(versteckte(folder.file(QStringLiteral("Backup"))), QStringList({laufend}));
    EXPECT_EQ(ansehen(folder.file(Ziel)).pruefung, "ok");
}

// ---- A catalogue that cannot be written ------------------------------------

namespace {

enum class Schutz { None, FileMode, FolderMode, ImmutableFile, ReadOnlyMount };

std::string schutzName(Schutz s)
{
    switch (s) {
    case Schutz::None:
        return "WritableForComparison";
    case Schutz::FileMode:
        return "FileNotWritable";
    case Schutz::FolderMode:
        return "FolderNotWritable";
    case Schutz::ImmutableFile:
        return "ImmutableFile";
    case Schutz::ReadOnlyMount:
        return "ReadOnlyMount";
    }
    // Reached only with a value outside the five enumerators.
    return {};
}

void PrintTo(Schutz s, std::ostream* os)
{
    *os << schutzName(s);
}

}  // namespace

class ReadOnlyCatalogue : public testing::TestWithParam<Schutz> {};

TEST_P(ReadOnlyCatalogue, OpensForReadingAndSaysSo)
{
    const Schutz schutz = GetParam();
    TempFolder folder;
    QString ordner = folder.path();
    std::unique_ptr<MountedTmpfs> mount;
    // For a read-only mount the catalogue goes into its own subfolder, so just that tmpfs can be
    // made read-only later.
    if (schutz == Schutz::ReadOnlyMount) {
        ordner = folder.file(QStringLiteral("ro"));
        ASSERT_TRUE(QDir().mkpath(ordner));
        mount = std::make_unique<MountedTmpfs>(ordner, "size=1m");
        if (!mount->ok())
            GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    }
    const QString pfad = ordner + QStringLiteral("/filme.mdb");
    katalog(pfad, 3);
    // Strips the folder's path and the slash that follows, because folder.read takes a path
    // relative to the folder.
    const QByteArray vorher = folder.read(pfad.mid(folder.path().size() + 1));

    // Exit code of a check: 1 bit "reads as read-only", 2 "a write failed", 4 "reads the rows".
    auto pruefen = [pfad]() -> int {
        try {
            auto d = Database::open(pfad);
            int antwort = d->readOnly() ? 1 : 0;
            if (d->scalar(QStringLiteral("SELECT count(*) FROM Filme")).toInt() == 3)
                antwort |= 4;
            // tryExecute reports failure instead of throwing, so a refused insert sets bit 2 and
            // the check continues.
            if (!d->tryExecute(QStringLiteral("INSERT INTO Filme VALUES ('neu', '')")).ok)
                antwort |= 2;
            return antwort;
        } catch (const DbError&) {
            return 8;
        }
    };
    // 7: every kind of protection must be reported as read-only, refuse the write and still give
    // the 3 rows.
    const int schreibgeschuetzt = 1 | 2 | 4;
    switch (schutz) {
    case Schutz::None:
    case Schutz::FileMode:
    case Schutz::FolderMode: {
        ::chmod(QFile::encodeName(ordner).constData(), schutz == Schutz::FolderMode ? 0555 : 0777);
        ::chmod(QFile::encodeName(pfad).constData(), schutz == Schutz::FileMode ? 0444 : 0666);
        // Modes do not bind root, so the check runs in a child that drops to an ordinary user; a
        // negative result means that was not possible.
        const int antwort = runUnprivileged(pruefen);
        ::chmod(QFile::encodeName(ordner).constData(), 0700);
        if (antwort < 0)
            GTEST_SKIP() << "cannot run a check without root's rights";
        // Unprotected, the answer is 4: the rows are read, and the catalogue is neither reported
        // read-only nor refuses the write.
        EXPECT_EQ(antwort, schutz == Schutz::None ? 4 : schreibgeschuetzt);
        // The unprotected insert changed the file, so the final byte check does not apply to that
        // case.
        if (schutz == Schutz::None)
            return;
        break;
    }
    case Schutz::ImmutableFile: {
        ImmutableFile fest(pfad);
        if (!fest.ok())
            GTEST_SKIP() << "cannot mark a file immutable here (needs root and a file system that allows it)";
        // The immutable flag binds root too, so this check runs in the test's own process.
        EXPECT_EQ(pruefen(), schreibgeschuetzt);
        break;
    }
    case Schutz::ReadOnlyMount:
        // The catalogue was written while the mount was writable; only now does it become
        // read-only.
        ASSERT_TRUE(mount->remountReadOnly());
        EXPECT_EQ(pruefen(), schreibgeschuetzt);
        break;
    }
    // Whatever the protection, the check must not have changed one byte of the catalogue.
    EXPECT_EQ(folder.read(pfad.mid(folder.path().size() + 1)), vorher);
}

INSTANTIATE_TEST_SUITE_P(Protections, ReadOnlyCatalogue,
                         testing::Values(Schutz::None, Schutz::FileMode, Schutz::FolderMode, Schutz::ImmutableFile,
                                         Schutz::ReadOnlyMount),
                         [](const testing::TestParamInfo<Schutz>& i) { return schutzName(i.param); });
