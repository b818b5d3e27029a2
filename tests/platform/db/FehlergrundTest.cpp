// Why a database step failed, in German, from real failures: the text a
// message box gives as the cause, never SQLite's English one.
#include "platform/db/Database.h"
#include "platform/system/Dateigrund.h"
#include "tests/support/FileSystemFaults.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sqlite3.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

using namespace db;
using testing_support::ImmutableFile;
using testing_support::MountedTmpfs;
using testing_support::TempFolder;

namespace {

// The failure of `schritt`, or nothing when it did not fail.
std::optional<DbError> fehlerVon(const std::function<void()>& schritt)
{
    // Only DbError is caught, so any other exception leaves the step and gtest reports it as an
    // error of the test itself.
    try {
        schritt();
    } catch (const DbError& e) {
        // The error is returned by value, so it outlives the catch block and the test can still
        // read its code and message.
        return e;
    }
    // A step that returns normally gives nullopt, which the test's ASSERT_TRUE(fehler) turns into
    // "the step did not fail".
    return std::nullopt;
}

// A catalogue "k.mdb" in the folder with one table t (Titel unique).
QString tabelleAnlegen(const QString& ordner)
{
    // The name is fixed so that the test can fill an expected text's "%1" with
    // ordner.file("k.mdb").
    const QString pfad = ordner + QStringLiteral("/k.mdb");
    // The returned path is all the caller gets: d is released when the function returns, so each
    // case opens the file again with its own connection.
    auto d = Database::create(pfad);
    // Titel is the primary key and so is unique; DoppelterSchluessel relies on this when it
    // inserts 'a' a second time.
    d->execute(QStringLiteral("CREATE TABLE t (Titel TEXT PRIMARY KEY, Info TEXT)"));
    // This row gives the UPDATE cases a row they must actually write, and it is the key that
    // DoppelterSchluessel repeats.
    d->execute(QStringLiteral("INSERT INTO t VALUES ('a', 'x')"));
    return pfad;
}

// One real failure: the name that becomes the test's name, a setup that provokes the failure, and
// the German text expected for it.
struct Ursache {
    const char* name;
    // Sets the fault up in the folder and runs the failing step; "" when it
    // cannot be set up here (the reason to skip).
    std::function<QString(const QString& ordner, std::optional<DbError>& fehler)> auslösen;
    // When "%1" is present, the test fills it with the catalogue's path; a text without it is
    // compared as it stands.
    QString grund;  // "%1" stands for the file
};

// Lets gtest print a failing parameter by its name instead of as raw bytes.
void PrintTo(const Ursache& u, std::ostream* os)
{
    *os << u.name;
}

class Fehlergrund : public testing::TestWithParam<Ursache> {};

TEST_P(Fehlergrund, SaysTheCauseInGerman)
{
    TempFolder ordner;
    std::optional<DbError> fehler;
    // The setup stores the caught error in fehler; a non-empty return is the reason for skipping
    // the case, and fehler is then left unchecked.
    const QString ohne = GetParam().auslösen(ordner.path(), fehler);
    if (!ohne.isEmpty())
        GTEST_SKIP() << ohne.toStdString();
    // ASSERT stops the test here, so *fehler below is never read from an empty optional.
    ASSERT_TRUE(fehler) << "the step did not fail";
    const QString grund = GetParam().grund;
    // Example: KeineDatenbank expects "Die Datei '<folder>/k.mdb' ist keine Datenbank.", while
    // every other case compares its text unchanged. On a mismatch, SQLite's code and its English
    // message are printed.
    EXPECT_EQ(fehlergrund(*fehler), grund.contains(u"%1") ? grund.arg(ordner.file(QStringLiteral("k.mdb"))) : grund)
        << "code " << fehler->code() << ": " << fehler->message().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Echt, Fehlergrund,
    testing::Values(
        Ursache{"VollerDatentraeger",
                [](const QString& ordner, std::optional<DbError>& fehler) {
                    // 64 KiB is enough for the small catalogue but far too small for the rows
                    // inserted below.
                    MountedTmpfs platte(ordner, "size=64k");
                    if (!platte.ok())
                        return QStringLiteral("cannot mount a tmpfs here (needs root)");
                    // The catalogue is created after the mount, so it lives on the small file
                    // system.
                    auto d = Database::open(tabelleAnlegen(ordner));
                    fehler = fehlerVon([&] {
                        // 200 rows of 4096 bytes come to 819200 bytes, well over 64 KiB, so one of
                        // the inserts fails; its exception ends the loop early.
                        for (int i = 0; i < 200; ++i)
                            d->execute(QStringLiteral("INSERT INTO t VALUES (?, zeroblob(4096))"), {i});
                    });
                    // Closes the connection while the mount is still in place.
                    d.reset();
                    return QString();
                },
                sys::dateigrund(ENOSPC)},
        Ursache{"SchreibgeschuetzterDatentraeger",
                [](const QString& ordner, std::optional<DbError>& fehler) {
                    // 1 MiB leaves room to create the catalogue before the file system is made
                    // read-only.
                    MountedTmpfs platte(ordner, "size=1m");
                    if (!platte.ok())
                        return QStringLiteral("cannot mount a tmpfs here (needs root)");
                    // The catalogue is written while the mount is writable; only after the remount
                    // is it opened, so the open succeeds and the UPDATE is the step that fails.
                    const QString pfad = tabelleAnlegen(ordner);
                    if (!platte.remountReadOnly())
                        return QStringLiteral("cannot remount the tmpfs read-only");
                    auto d = Database::open(pfad);
                    fehler = fehlerVon([&] { d->execute(QStringLiteral("UPDATE t SET Info = 'y'")); });
                    d.reset();
                    return QString();
                },
                sys::dateigrund(EROFS)},
        Ursache{"SchreibgeschuetzteDatei",
                [](const QString& ordner, std::optional<DbError>& fehler) {
                    // The file is created first and only then marked immutable, because afterwards
                    // it could not be written.
                    const QString pfad = tabelleAnlegen(ordner);
                    ImmutableFile fest(pfad);
                    if (!fest.ok())
                        return QStringLiteral("cannot mark the file immutable here (needs root)");
                    // Open and UPDATE form one expression, so the temporary Database is destroyed
                    // inside the step. The expected text is a fixed sentence, not one derived from
                    // an errno.
                    fehler = fehlerVon([&] { Database::open(pfad)->execute(QStringLiteral("UPDATE t SET Info = 'y'")); });
                    return QString();
                },
                QStringLiteral("Die Datenbank ist schreibgeschützt.")},
        Ursache{"FehlendeTabelle",
                [](const QString& ordner, std::optional<DbError>& fehler) {
                    // t exists but Filme does not; the expected text names the missing table in
                    // quotes.
                    auto d = Database::open(tabelleAnlegen(ordner));
                    fehler = fehlerVon([&] { d->query(QStringLiteral("SELECT * FROM Filme")); });
                    return QString();
                },
                QStringLiteral("Die Tabelle \"Filme\" fehlt in der Datenbank.")},
        Ursache{"FehlendeSpalte",
                [](const QString& ordner, std::optional<DbError>& fehler) {
                    auto d = Database::open(tabelleAnlegen(ordner));
                    // Cat is not a column of t; the expected text quotes the column's name.
                    fehler = fehlerVon([&] { d->execute(QStringLiteral("UPDATE t SET Cat = 'x'")); });
                    return QString();
                },
                QStringLiteral("Die Spalte \"Cat\" fehlt in der Datenbank.")},
        Ursache{"DoppelterSchluessel",
                [](const QString& ordner, std::optional<DbError>& fehler) {
                    auto d = Database::open(tabelleAnlegen(ordner));
                    // 'a' is already a Titel from tabelleAnlegen, so this insert breaks the
                    // primary key.
                    fehler = fehlerVon([&] { d->execute(QStringLiteral("INSERT INTO t VALUES ('a', '')")); });
                    return QString();
                },
                QStringLiteral("Ein Wert, den es nur einmal geben darf, ist schon vorhanden.")},
        Ursache{"AndererHaeltDieSperre",
                [](const QString& ordner, std::optional<DbError>& fehler) {
                    const QString pfad = tabelleAnlegen(ordner);
                    // A second connection holds an exclusive transaction, so the third connection
                    // opened in the step cannot take the lock it needs to write.
                    auto anderer = Database::open(pfad);
                    anderer->execute(QStringLiteral("BEGIN EXCLUSIVE"));
                    fehler = fehlerVon([&] { Database::open(pfad)->execute(QStringLiteral("UPDATE t SET Info = 'y'")); });
                    // Runs only after fehlerVon has returned, so the lock is held for the whole
                    // failing step.
                    anderer->execute(QStringLiteral("ROLLBACK"));
                    return QString();
                },
                QStringLiteral("Ein anderes Programm hält die Datenbank gesperrt.")},
        Ursache{"PflichtfeldLeer",
                [](const QString& ordner, std::optional<DbError>& fehler) {
                    auto d = Database::open(tabelleAnlegen(ordner));
                    // A NOT NULL column: inserting NULL breaks a rule of the table other than
                    // uniqueness and must get the general rule sentence.
                    d->execute(QStringLiteral("CREATE TABLE p (a TEXT NOT NULL)"));
                    fehler = fehlerVon([&] { d->execute(QStringLiteral("INSERT INTO p VALUES (NULL)")); });
                    return QString();
                },
                QStringLiteral("Ein Wert verletzt eine Regel der Tabelle.")},
        // Any other failure is named by its number, never in English.
        Ursache{"AndererFehler",
                [](const QString& ordner, std::optional<DbError>& fehler) {
                    auto d = Database::open(tabelleAnlegen(ordner));
                    // An INTEGER PRIMARY KEY column accepts only integers, so inserting the text
                    // 'x' fails. That failure has no German sentence of its own, and the expected
                    // text gives only its number.
                    d->execute(QStringLiteral("CREATE TABLE z (n INTEGER PRIMARY KEY)"));
                    fehler = fehlerVon([&] { d->execute(QStringLiteral("INSERT INTO z VALUES ('x')")); });
                    return QString();
                },
                QStringLiteral("Die Datenbank meldet den Fehler 20.")},
        Ursache{"KeineDatenbank",
                [](const QString& ordner, std::optional<DbError>& fehler) {
                    // 4096 bytes of 'x' form a file that is not a SQLite database, so
                    // Database::open itself refuses it.
                    QFile datei(ordner + QStringLiteral("/k.mdb"));
                    // A failed open or a short write gives a skip reason instead of a wrong file.
                    if (!datei.open(QIODevice::WriteOnly) || datei.write(QByteArray(4096, 'x')) != 4096)
                        return QStringLiteral("cannot write the file");
                    // Closing before the open makes sure all 4096 bytes are in the file when it is
                    // read.
                    datei.close();
                    // Only the open is tried; the expected text, with its "%1" path, is Database's
                    // own wording.
                    fehler = fehlerVon([&] { Database::open(datei.fileName()); });
                    return QString();
                },
                // Our own refusal, worded already.
                QStringLiteral("Die Datei '%1' ist keine Datenbank.")}),
    [](const testing::TestParamInfo<Ursache>& fall) { return std::string(fall.param.name); });

// What the disk's failing call was, where SQLite hands it on; these cannot be
// brought about at will.
struct Systemfall {
    // The case's name, used for printing and as the test's name.
    const char* name;
    // The SQLite result code given to the built error, such as SQLITE_IOERR_WRITE.
    int code;
    // The errno given along with it; 0 stands for no system error.
    int systemFehler;
    // The expected German text.
    QString grund;
};

void PrintTo(const Systemfall& f, std::ostream* os)
{
    *os << f.name;
}

class FehlergrundDesSystems : public testing::TestWithParam<Systemfall> {};

TEST_P(FehlergrundDesSystems, NamesTheSystemsCause)
{
    const Systemfall& f = GetParam();
    // The error is built from a code, SQLite's English text and an errno, so the mapping is
    // checked without a real disk fault. For example, SQLITE_IOERR_WRITE with ENOSPC must give the
    // same sentence as the real full disk above, and EIO and 0 both give the general sentence
    // about reading or writing the disk.
    EXPECT_EQ(fehlergrund(DbError::imSqliteWortlaut(f.code, QStringLiteral("disk I/O error"), f.systemFehler)), f.grund);
}

// SQLITE_CANTOPEN puts "Die Datei lässt sich nicht öffnen: " before the errno's text, and
// SQLITE_FULL with EDQUOT names the errno instead of a disk being full.
INSTANTIATE_TEST_SUITE_P(
    Gebaut, FehlergrundDesSystems,
    testing::Values(
        Systemfall{"SchreibenOhnePlatz", SQLITE_IOERR_WRITE, ENOSPC, sys::dateigrund(ENOSPC)},
        Systemfall{"SchreibenOhneRecht", SQLITE_IOERR_WRITE, EACCES, sys::dateigrund(EACCES)},
        Systemfall{"EinAusgabeFehler", SQLITE_IOERR_READ, EIO,
                   QStringLiteral("Beim Lesen oder Schreiben des Datenträgers ist ein Fehler aufgetreten.")},
        Systemfall{"OhneSystemfehler", SQLITE_IOERR_FSYNC, 0,
                   QStringLiteral("Beim Lesen oder Schreiben des Datenträgers ist ein Fehler aufgetreten.")},
        Systemfall{"OeffnenOhneRecht", SQLITE_CANTOPEN, EACCES,
                   QStringLiteral("Die Datei lässt sich nicht öffnen: ") + sys::dateigrund(EACCES)},
        Systemfall{"KontingentErschoepft", SQLITE_FULL, EDQUOT, sys::dateigrund(EDQUOT)}),
    [](const testing::TestParamInfo<Systemfall>& fall) { return std::string(fall.param.name); });

}  // namespace
