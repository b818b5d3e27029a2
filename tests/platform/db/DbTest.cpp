/*
 * Exercises the SQLite-backed catalogue layer in namespace db: opening and creating files, bound
 * values, error codes, transactions, write and schema counters, noticing a replaced file, the
 * dscount helper, the German comparison and the SQL functions built on it, the lock file beside
 * each catalogue, and copying catalogue files. Every test builds its files in its own TempFolder,
 * so no state passes from one test to the next. Throwing calls are checked through codeOf, which
 * gives the DbError code, or 0 when the call returns normally. The tests that must act as another
 * user skip themselves when that is not possible.
 */
#include "platform/db/Database.h"
#include "platform/db/FileCopy.h"
#include "platform/db/LockFile.h"
#include "platform/db/SqlFunctions.h"
#include "tests/support/Dateimodus.h"
#include "tests/support/DbCode.h"
#include "tests/support/FileSystemFaults.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZweistelligeJahre.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace db;
using testing_support::codeOf;
using testing_support::modus;
using testing_support::oktal;
using testing_support::TempFolder;

namespace {

// Creates a fresh catalogue under the given name. The default name is the one the LockFile tests
// look up by path. Because create refuses any existing entry, each name can be used only once per
// folder.
std::unique_ptr<Database> newDatabase(const TempFolder& folder, const QString& name = QStringLiteral("filme.mdb"))
{
    return Database::create(folder.file(name));
}

// Gathers column 0 of every row as text, in the order the result holds them. An empty result gives
// an empty list, which is how the LIKE table below states that nothing matched.
QStringList column0(const Result& r)
{
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
        out << r.value(i, 0).toString();
    return out;
}

}  // namespace

// Each row pairs a kind of file with the code open must give: 0 means it opens, and anything else
// must arrive as a DbError whose message names the path. The empty file counts as openable.
TEST(Database, OpenTakesExistingDatabasesOnly)
{
    TempFolder folder;
    newDatabase(folder, QStringLiteral("good.mdb"))->execute(QStringLiteral("CREATE TABLE Version (nr TEXT)"));
    // A file that starts with another program's header and is padded out; it must be refused as no
    // database at all, not reported as a damaged one.
    const QByteArray jet = QByteArray("\0\x01\0\0Standard Jet DB\0", 20) + QByteArray(2000, '\0');
    folder.write(QStringLiteral("jet.mdb"), jet);
    folder.write(QStringLiteral("text.mdb"), "[DB]\r\nDB Name0=filme\r\n");
    folder.write(QStringLiteral("empty.mdb"), QByteArray());
    // The first 1000 bytes of a real catalogue. The header is right but the body is cut off, which
    // must be reported as damage.
    folder.write(QStringLiteral("cut.mdb"), folder.read(QStringLiteral("good.mdb")).left(1000));
    folder.write(QStringLiteral("header.mdb"), QByteArray("SQLite for"));

    const struct {
        const char* name;
        int code;
    } rows[] = {
        {"missing.mdb", ErrFileMissing},
        {"jet.mdb", ErrNotADatabase},
        {"text.mdb", ErrNotADatabase},
        {"empty.mdb", 0},
        {"cut.mdb", ErrDamaged},
        {"header.mdb", ErrDamaged},
        {"good.mdb", 0},
    };
    for (const auto& row : rows) {
        const QString path = folder.file(QString::fromUtf8(row.name));
        try {
            // The database is released at the end of the try block, so the lock-file check after
            // it also covers a successful open.
            auto database = Database::open(path);
            EXPECT_EQ(row.code, 0) << row.name;
            EXPECT_EQ(database->path(), path);
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), row.code) << row.name;
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
        // No lock file may remain after any attempt, whether the open failed or the connection has
        // just been closed.
        EXPECT_FALSE(QFileInfo::exists(LockFile::pathFor(path))) << row.name;
    }
    // A failed open changes nothing on disk: the missing file is not created, the empty file stays
    // empty, and the foreign file keeps its bytes.
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("missing.mdb"))));
    EXPECT_EQ(folder.read(QStringLiteral("empty.mdb")).size(), 0);
    EXPECT_EQ(folder.read(QStringLiteral("jet.mdb")), jet);
    // hasTable ignores case, so "version" finds the table created as "Version".
    EXPECT_TRUE(Database::open(folder.file(QStringLiteral("good.mdb")))->hasTable(QStringLiteral("version")));
}

TEST(Database, CreateMakesANewFileAndRefusesAnExistingOne)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("neu.mdb"));
    {
        // The inner scope closes the new catalogue before its bytes are read back.
        auto database = Database::create(path);
        EXPECT_FALSE(database->hasTable(QStringLiteral("Filme")));
    }
    EXPECT_TRUE(folder.read(QStringLiteral("neu.mdb")).startsWith("SQLite format 3"));
    EXPECT_EQ(codeOf([&] { Database::create(path); }), ErrFileExists);
    folder.write(QStringLiteral("text.mdb"), "x");
    EXPECT_EQ(codeOf([&] { Database::create(folder.file(QStringLiteral("text.mdb"))); }), ErrFileExists);
    EXPECT_EQ(folder.read(QStringLiteral("text.mdb")), QByteArray("x"));
    // The refused create left the first catalogue intact and openable.
    EXPECT_NO_THROW(Database::open(path));

    // A link is refused whether or not its target exists: a new catalogue is
    // never written through it to wherever it points.
    QDir().mkpath(folder.file(QStringLiteral("anderswo")));
    const QString target = folder.file(QStringLiteral("anderswo/ziel.mdb"));
    // Both links dangle because the target does not exist yet. One holds an absolute path and the
    // other a relative one, which resolves against the link's own folder.
    for (const char* link : {"dangling.mdb", "relative.mdb"}) {
        const QString linkPath = folder.file(QString::fromUtf8(link));
        const QString pointsTo = qstrcmp(link, "relative.mdb") == 0 ? QStringLiteral("anderswo/ziel.mdb") : target;
        ASSERT_EQ(::symlink(QFile::encodeName(pointsTo).constData(), QFile::encodeName(linkPath).constData()), 0);
        EXPECT_EQ(codeOf([&] { Database::create(linkPath); }), ErrFileExists) << link;
        // Nothing was created at the far end of the link, and the link itself is still a link
        // rather than a replaced file.
        EXPECT_FALSE(QFileInfo::exists(target)) << link;
        EXPECT_TRUE(QFileInfo(linkPath).isSymLink()) << link;
    }
}

// Each value goes in as a bound parameter and is read back with its SQLite storage type, so quotes
// and SQL-like text stay plain data.
TEST(Database, ValuesTravelAsBoundParameters)
{
    TempFolder folder;
    auto database = newDatabase(folder);
    database->execute(QStringLiteral("CREATE TABLE t (v)"));
    const QVariantList values = {QVariant(),
                                 QVariant(42),
                                 QVariant(qlonglong(1) << 40),
                                 QVariant(2.5),
                                 QVariant(QStringLiteral("Ocean's Eleven")),
                                 QVariant(QStringLiteral("Ärger im Paradies")),
                                 QVariant(QStringLiteral("'); DROP TABLE t; --")),
                                 QVariant(QByteArray("\0\x01\xff", 3)),
                                 QVariant(true),
                                 QVariant(QDate(2024, 3, 5))};
    for (const QVariant& v : values)
        database->execute(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {v});

    const Result r = database->query(QStringLiteral("SELECT v, typeof(v) FROM t ORDER BY rowid"));
    ASSERT_EQ(r.size(), values.size());
    // Integers come back as qlonglong, a bool is stored as integer 1, and a QDate is stored as ISO
    // text.
    const QVariantList expected = {QVariant(),
                                   QVariant(qlonglong(42)),
                                   QVariant(qlonglong(1) << 40),
                                   QVariant(2.5),
                                   QVariant(QStringLiteral("Ocean's Eleven")),
                                   QVariant(QStringLiteral("Ärger im Paradies")),
                                   QVariant(QStringLiteral("'); DROP TABLE t; --")),
                                   QVariant(QByteArray("\0\x01\xff", 3)),
                                   QVariant(qlonglong(1)),
                                   QVariant(QStringLiteral("2024-03-05"))};
    const char* types[] = {"null", "integer", "integer", "real", "text", "text", "text", "blob", "integer", "text"};
    for (int i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r.value(i, 0), expected[i]) << i;
        // The type id is compared as well as the value, so a value of the wrong QVariant type
        // fails even where the two values compare equal.
        EXPECT_EQ(r.value(i, 0).typeId(), expected[i].typeId()) << i;
        EXPECT_EQ(r.value(i, 1).toString(), QString::fromLatin1(types[i])) << i;
    }
    // The numbered placeholder ?1 appears twice but takes a single value.
    EXPECT_EQ(
        database->scalar(QStringLiteral("SELECT v FROM t WHERE v = ?1 OR v = ?1"), {QStringLiteral("Ocean's Eleven")}),
        QVariant(QStringLiteral("Ocean's Eleven")));
    // scalar on a query that yields no row gives a null QVariant.
    EXPECT_TRUE(database->scalar(QStringLiteral("SELECT v FROM t WHERE 0")).isNull());
}

TEST(Database, ErrorsCarrySqliteCodesAndResultsFindColumnsWithoutCase)
{
    TempFolder folder;
    auto database = newDatabase(folder);
    // NOCASE on the key makes 'matrix' collide with 'Matrix'. Note that NOCASE folds ASCII letters
    // only.
    database->execute(QStringLiteral("CREATE TABLE Filme (Titel TEXT COLLATE NOCASE PRIMARY KEY, Qualität TEXT)"));
    database->execute(QStringLiteral("INSERT INTO Filme VALUES ('Matrix', '1.00')"));

    try {
        database->execute(QStringLiteral("INSERT INTO Filme VALUES ('matrix', '2.00')"));
        ADD_FAILURE() << "duplicate accepted";
    } catch (const DbError& e) {
        // The code is SQLite's extended result code, and the message keeps SQLite's own "UNIQUE"
        // wording even for a primary key.
        EXPECT_EQ(e.code(), SQLITE_CONSTRAINT_PRIMARYKEY);
        EXPECT_TRUE(e.message().contains(QStringLiteral("UNIQUE"))) << e.message().toStdString();
    }
    EXPECT_EQ(codeOf([&] { database->execute(QStringLiteral("SELEC 1")); }), SQLITE_ERROR);
    EXPECT_EQ(codeOf([&] { database->query(QStringLiteral("SELECT * FROM Fehlt")); }), SQLITE_ERROR);
    // One statement a call: a second one is refused before anything runs.
    EXPECT_EQ(codeOf([&] { database->execute(QStringLiteral("DELETE FROM Filme; DROP TABLE Filme")); }), SQLITE_ERROR);
    // A trailing semicolon and a comment count as no second statement.
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT COUNT(*) FROM Filme;  -- comment")).toInt(), 1);
    // Values and placeholders must agree: a missing or a surplus value is refused before anything runs.
    EXPECT_EQ(codeOf([&] { database->execute(QStringLiteral("DELETE FROM Filme WHERE Titel = ?")); }), SQLITE_RANGE);
    EXPECT_EQ(codeOf([&] {
                  database->execute(QStringLiteral("DELETE FROM Filme WHERE Titel = ?"),
                                    {QStringLiteral("Matrix"), QStringLiteral("Alien")});
              }),
              SQLITE_RANGE);
    EXPECT_EQ(codeOf([&] { database->execute(QStringLiteral("DELETE FROM Filme"), {QStringLiteral("Matrix")}); }),
              SQLITE_RANGE);
    // Whitespace and a semicolon alone hold no placeholder, so the single value is surplus.
    EXPECT_EQ(codeOf([&] { database->query(QStringLiteral(" ; "), {1}); }), SQLITE_RANGE);
    // tryExecute reports the same mismatch through ok instead of throwing.
    EXPECT_FALSE(database->tryExecute(QStringLiteral("DELETE FROM Filme"), {1}).ok);

    const ExecResult failed = database->tryExecute(QStringLiteral("DROP TABLE Fehlt"));
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.code, SQLITE_ERROR);
    EXPECT_TRUE(failed.message.contains(QStringLiteral("Fehlt")));
    const ExecResult done =
        database->tryExecute(QStringLiteral("UPDATE Filme SET Qualität = ?"), {QStringLiteral("2.00")});
    EXPECT_TRUE(done.ok);
    // changes counts the rows the statement touched; one row exists here.
    EXPECT_EQ(done.changes, 1);

    // columns() gives the names as written in the query. column() matches them without regard to
    // case, including non-ASCII letters, and returns -1 when nothing matches.
    const Result r = database->query(QStringLiteral("SELECT COUNT(*) AS Zähler, Qualität FROM Filme"));
    EXPECT_EQ(r.columns(), QStringList({QStringLiteral("Zähler"), QStringLiteral("Qualität")}));
    EXPECT_EQ(r.column(QStringLiteral("ZÄHLER")), 0);
    EXPECT_EQ(r.column(QStringLiteral("qualität")), 1);
    // "Zahler" lacks the umlaut, so case-insensitive matching does not also strip accents.
    EXPECT_EQ(r.column(QStringLiteral("Zahler")), -1);
    EXPECT_EQ(r.value(0, QStringLiteral("QUALITÄT")).toString(), QStringLiteral("2.00"));
    EXPECT_EQ(codeOf([&] { r.value(0, QStringLiteral("Titel")); }), ErrUnknownField);

    EXPECT_TRUE(database->hasTable(QStringLiteral("FILME")));
    EXPECT_FALSE(database->hasTable(QStringLiteral("Unterordner")));
    // columnNames lists a table's columns in declared order.
    EXPECT_EQ(database->columnNames(QStringLiteral("Filme")),
              QStringList({QStringLiteral("Titel"), QStringLiteral("Qualität")}));
}

TEST(Database, TransactionRollsBackUnlessCommitted)
{
    TempFolder folder;
    auto database = newDatabase(folder);
    database->execute(QStringLiteral("CREATE TABLE t (v)"));
    {
        // A Transaction left without commit() rolls back when it goes out of scope, so neither
        // insert remains.
        Database::Transaction tx(*database);
        database->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
        database->execute(QStringLiteral("INSERT INTO t VALUES (2)"));
    }
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
    // The failing insert throws before commit() is reached. Unwinding then takes back the first
    // insert as well.
    try {
        Database::Transaction tx(*database);
        database->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
        database->execute(QStringLiteral("INSERT INTO fehlt VALUES (2)"));
        tx.commit();
    } catch (const DbError&) {
    }
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
    {
        Database::Transaction tx(*database);
        database->execute(QStringLiteral("INSERT INTO t VALUES (3)"));
        tx.commit();
    }
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
    // A second connection opened on the same path sees the committed row, so the commit reached
    // the file.
    EXPECT_EQ(Database::open(database->path())->scalar(QStringLiteral("SELECT v FROM t")).toInt(), 3);
}

// The count of a table's writes moves with every row written there, and with
// nothing else; the statements that empty or drop a table still do so.
TEST(Database, CountsEachTablesWritesAndStillEmptiesAndDropsTables)
{
    TempFolder folder;
    auto database = newDatabase(folder);
    for (const char* sql : {"CREATE TABLE Filme (Titel TEXT)", "CREATE TABLE Ausleihe (Titel TEXT)",
                            "CREATE VIEW Sicht AS SELECT * FROM Filme", "CREATE TEMP TABLE Zwischen (v)"})
        database->execute(QString::fromUtf8(sql));
    // tableWrites returns a reference to a live counter that keeps updating, and the table name is
    // matched without case. The view and the temporary table are there so the drops below cover
    // those kinds too.
    const long long& filme = database->tableWrites(QStringLiteral("Filme"));
    const long long& ausleihe = database->tableWrites(QStringLiteral("AUSLEIHE"));
    database->execute(QStringLiteral("INSERT INTO Filme VALUES ('a'), ('b'), ('c')"));
    database->execute(QStringLiteral("UPDATE Filme SET Titel = 'B' WHERE Titel = 'b'"));
    database->execute(QStringLiteral("INSERT INTO Ausleihe SELECT * FROM Filme"));
    // Filme counts 3 inserted rows plus 1 updated row, making 4. Ausleihe counts the 3 copied
    // rows. writes() is their sum, 7.
    EXPECT_EQ(filme, 4);
    EXPECT_EQ(ausleihe, 3);
    EXPECT_EQ(database->writes(), 7);
    const long long schema = database->schemaChanges();
    database->execute(QStringLiteral("DELETE FROM Filme"));
    // DELETE of the 3 remaining rows adds 3, so 4 + 3 = 7.
    EXPECT_EQ(filme, 7);
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT count(*) FROM Filme")).toInt(), 0);
    for (const char* sql : {"DROP VIEW Sicht", "DROP TABLE Ausleihe", "DROP TABLE Zwischen"})
        database->execute(QString::fromUtf8(sql));
    // Dropping a view, a table and a temporary table each adds one schema change.
    EXPECT_EQ(database->schemaChanges(), schema + 3);
    // Only Filme is left in the main schema, and the temporary schema is empty.
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT group_concat(name) FROM sqlite_master")).toString(),
              QStringLiteral("Filme"));
    EXPECT_TRUE(database->scalar(QStringLiteral("SELECT name FROM sqlite_temp_master")).isNull());
}

// A file put in the open file's place, or its removal, is told; writing into
// the open file is not.
TEST(Database, KnowsWhenItsFileWasReplaced)
{
    TempFolder folder;
    auto database = newDatabase(folder);
    database->execute(QStringLiteral("CREATE TABLE t (v)"));
    database->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    // Writes through the connection itself do not count as replacement.
    EXPECT_FALSE(database->replaced());
    const QString andere = folder.file(QStringLiteral("andere.mdb"));
    // The temporary unique_ptr closes the other catalogue at the end of this statement, before it
    // is renamed.
    newDatabase(folder, QStringLiteral("andere.mdb"));
    // rename puts a different file at the path while this connection keeps its old file open.
    ASSERT_EQ(::rename(QFile::encodeName(andere).constData(), QFile::encodeName(database->path()).constData()), 0);
    EXPECT_TRUE(database->replaced());
    // Removing the file outright is also reported.
    ASSERT_TRUE(QFile::remove(database->path()));
    EXPECT_TRUE(database->replaced());
}

TEST(Database, DscountReadsZaehlerAsA64BitCount)
{
    TempFolder folder;
    auto database = newDatabase(folder);
    database->execute(QStringLiteral("CREATE TABLE t (x REAL, s TEXT)"));
    database->execute(QStringLiteral("INSERT INTO t VALUES (1.25, '4,7'), (1.25, '1.234,5')"));
    // The expected values show how dscount rounds. 2.5 becomes 2, 3.5 becomes 4 and -2.5 becomes
    // -2, so halves go to the even neighbour. A NULL sum and an empty result both give 0. 4.7 +
    // 1234.5 = 1239.2 gives 1239. 3000000000 needs more than 32 bits.
    const struct {
        const char* sql;
        long long expected;
    } rows[] = {
        {"SELECT COUNT(*) AS Zähler FROM t", 2},         {"SELECT SUM(x) AS Zähler FROM t", 2},  // 2.5 -> 2
        {"SELECT SUM(x) + 1 AS Zähler FROM t", 4},                                               // 3.5 -> 4
        {"SELECT SUM(x) AS Zähler FROM t WHERE 0", 0},                                           // Null
        {"SELECT x AS Zähler FROM t WHERE 0", 0},                                                // no row
        {"SELECT 'a' AS Titel, 7 AS ZÄHLER", 7},         {"SELECT 9 AS Anzahl", 9},
        {"SELECT SUM(denum(s)) AS Zähler FROM t", 1239}, {"SELECT -2.5 AS Zähler", -2},
        {"SELECT 3000000000 AS Zähler", 3000000000LL},
    };
    for (const auto& row : rows)
        EXPECT_EQ(dscount(*database, QString::fromUtf8(row.sql)), row.expected) << row.sql;
    // A value far beyond the 64-bit range, and text that is no number, are both errors rather than
    // a count.
    EXPECT_NE(codeOf([&] { dscount(*database, QStringLiteral("SELECT 1e300 AS Zähler")); }), 0);
    EXPECT_NE(codeOf([&] { dscount(*database, QStringLiteral("SELECT 'abc' AS Zähler")); }), 0);
    // Bound values are passed through to the query.
    EXPECT_EQ(dscount(*database, QStringLiteral("SELECT COUNT(*) AS Zähler FROM t WHERE x = ?"), {1.25}), 2);
}

TEST(GermanCollation, ComparesWithoutCaseAndWithBaseLetters)
{
    // Each row gives the expected sign of germanCompare(a, b). Letters compare without case; an
    // umlaut or accent first counts as its base letter and breaks only an otherwise equal tie,
    // sorting after the plain form; ß compares as "ss" and then sorts after it. A shorter prefix
    // sorts first and a trailing space counts.
    const struct {
        const char* a;
        const char* b;
        int sign;
    } rows[] = {
        {"Ärger", "ärger", 0},
        {"MATRIX", "matrix", 0},
        {"Arger", "Ärger", -1},
        {"Ärger", "Bert", -1},
        {"Äb", "Ac", -1},
        {"apfel", "Arger", -1},
        {"-", "apfel", -1},
        {"Straße", "STRASSE", 1},
        {"Strasse", "Straßf", -1},
        {"Straßa", "Strasse", -1},
        {"ẞ", "ß", 0},
        {"Titel", "Titel ", -1},
        {"Titel ", "Titel A", -1},
        {"Matrix", "Matrix Reloaded", -1},
        {"Crème", "Creme", 1},
        {"Crème", "Cremf", -1},
        {"Ōsaka", "osaka", 1},
        {"", "a", -1},
        {"Zorro", "Ärger", 1},
    };
    for (const auto& row : rows) {
        const QString a = QString::fromUtf8(row.a);
        const QString b = QString::fromUtf8(row.b);
        // Only the sign of the comparison is checked, so any negative or positive magnitude is
        // accepted.
        const auto sign = [](int v) { return (v > 0) - (v < 0); };
        EXPECT_EQ(sign(germanCompare(a, b)), row.sign) << row.a << " / " << row.b;
        // Swapping the arguments must flip the sign.
        EXPECT_EQ(sign(germanCompare(b, a)), -row.sign) << row.b << " / " << row.a;
        const QByteArray ua = a.toUtf8();
        const QByteArray ub = b.toUtf8();
        // The UTF-8 entry point, which takes byte pointers and lengths, must agree with the
        // QString one.
        EXPECT_EQ(sign(germanCompareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()))), row.sign)
            << row.a << " / " << row.b;
    }
}

// Checks over all ordered pairs of words that both encodings agree, and that two words compare
// equal exactly when their case-folded forms are equal. Over all triples, it checks that x ≤ y and
// y ≤ z imply x ≤ z.
TEST(GermanCollation, IsOneTotalOrderOnBothEncodings)
{
    const QStringList words = {"a",  "A",  "ä",  "Ä", "ab",    "äb",     "Ab",      "b",     "ss",       "ß",
                               "SS", "st", "sr", "s", "Titel", "titel ", "Titel A", "-",     "Zorro",    "ÿ",
                               "é",  "e",  "f",  "1", "10",    "9",      "Ωmega",   "ωmega", "a\xC3\xA4"};
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const QString& x : words) {
        for (const QString& y : words) {
            const int xy = sign(germanCompare(x, y));
            const QByteArray ux = x.toUtf8();
            const QByteArray uy = y.toUtf8();
            EXPECT_EQ(sign(germanCompareUtf8(ux.constData(), int(ux.size()), uy.constData(), int(uy.size()))), xy)
                << x.toStdString() << " / " << y.toStdString();
            EXPECT_EQ(xy == 0, x.toCaseFolded() == y.toCaseFolded()) << x.toStdString() << " / " << y.toStdString();
            for (const QString& z : words) {
                // The loop runs once for each of the 29³ triples.
                if (xy <= 0 && germanCompare(y, z) <= 0) {
                    EXPECT_LE(germanCompare(x, z), 0)
                        << x.toStdString() << " " << y.toStdString() << " " << z.toStdString();
                }
            }
        }
    }
}

TEST(SqlFunctions, DeutschOrdersGroupsAndComparesWhereNamedAndNocaseStaysSqlites)
{
    TempFolder folder;
    auto database = newDatabase(folder);
    // Both columns use NOCASE, so the key and GROUP BY keep SQLite's meaning unless DEUTSCH is
    // named in the query.
    database->execute(
        QStringLiteral("CREATE TABLE Filme (Titel TEXT COLLATE NOCASE PRIMARY KEY, Cat TEXT COLLATE NOCASE)"));
    // Bert's category is spelled "KOMÖDIE" and every other one "Komödie". The two spellings differ
    // in the case of Ö, which NOCASE does not fold, but DEUTSCH does.
    for (const char* t : {"Zorro", "Bert", "Ärger", "-", "apfel", "Arger", "Öl", "Ofen", "Straße", "Strasse"})
        database->execute(QStringLiteral("INSERT INTO Filme VALUES (?, ?)"),
                          {QString::fromUtf8(t), QString::fromUtf8(t[0] == 'B' ? "KOMÖDIE" : "Komödie")});
    // The order follows the rules of the comparison table: "-" first, base letter before umlaut,
    // and "Strasse" before "Straße".
    EXPECT_EQ(column0(database->query(QStringLiteral("SELECT Titel FROM Filme ORDER BY Titel COLLATE DEUTSCH"))),
              QStringList({"-", "apfel", "Arger", "Ärger", "Bert", "Ofen", "Öl", "Strasse", "Straße", "Zorro"}));
    // DEUTSCH also applies to a range filter and to a descending order with a limit.
    EXPECT_EQ(column0(database->query(QStringLiteral("SELECT Titel FROM Filme WHERE Titel COLLATE DEUTSCH > 'arger' "
                                                     "ORDER BY Titel COLLATE DEUTSCH DESC LIMIT 2"))),
              QStringList({"Zorro", "Straße"}));
    // An equality test that names DEUTSCH finds "Ärger" for "ÄRGER", but not "Arger".
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT Titel FROM Filme WHERE Titel = 'ÄRGER' COLLATE DEUTSCH"))
                  .toString(),
              QStringLiteral("Ärger"));
    EXPECT_EQ(database->query(QStringLiteral("SELECT Cat FROM Filme GROUP BY Cat COLLATE DEUTSCH")).size(), 1);
    EXPECT_EQ(database->query(QStringLiteral("SELECT DISTINCT Cat COLLATE DEUTSCH FROM Filme")).size(), 1);

    // NOCASE keeps SQLite's meaning on our connection: ASCII letters only.
    EXPECT_EQ(database->query(QStringLiteral("SELECT DISTINCT Cat FROM Filme")).size(), 2);
    // Plain = uses the column's NOCASE, which does not equate Ä with ä.
    EXPECT_TRUE(database->scalar(QStringLiteral("SELECT Titel FROM Filme WHERE Titel = 'ärger'")).isNull());
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT 'Ä' = 'ä' COLLATE NOCASE")).toInt(), 0);
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT 'MATRIX' = 'matrix' COLLATE NOCASE")).toInt(), 1);
}

// The file's key folds ASCII case; the layer refuses what only the German
// comparison finds equal, with the same error, and takes back only its write.
TEST(Database, ExecuteWithUniqueKeyRefusesGermanDuplicates)
{
    TempFolder folder;
    auto database = newDatabase(folder);
    database->execute(QStringLiteral("CREATE TABLE Filme (Titel TEXT COLLATE NOCASE PRIMARY KEY, Wer TEXT)"));
    database->execute(QStringLiteral("CREATE TABLE Liste (Name TEXT COLLATE NOCASE UNIQUE)"));
    database->execute(QStringLiteral("INSERT INTO Filme VALUES ('Matrix', '-'), ('Ärger', '-'), ('Öl', '-')"));
    database->execute(QStringLiteral("INSERT INTO Liste VALUES ('Übel')"));
    const QString insert = QStringLiteral("INSERT INTO Filme (Titel) VALUES (?)");

    const struct {
        const char* title;
        // The rows show NOCASE catching only ASCII case, while the layer also catches umlaut case.
        // A different letter, as in "Arger" or "Oel", is no duplicate for either.
        int byFile;   // a plain statement: the file's own key
        int byLayer;  // executeWithUniqueKey
    } rows[] = {
        {"MATRIX", SQLITE_CONSTRAINT_PRIMARYKEY, SQLITE_CONSTRAINT_PRIMARYKEY},
        {"ärger", 0, SQLITE_CONSTRAINT_PRIMARYKEY},
        {"öL", 0, SQLITE_CONSTRAINT_PRIMARYKEY},
        {"Arger", 0, 0},
        {"Oel", 0, 0},
    };
    for (const auto& row : rows) {
        const QString title = QString::fromUtf8(row.title);
        {
            // The probe transaction is never committed, so the plain insert is undone either way.
            // The table then holds only what executeWithUniqueKey adds.
            Database::Transaction probe(*database);
            EXPECT_EQ(codeOf([&] { database->execute(insert, {title}); }), row.byFile) << row.title;
        }
        try {
            // Arguments, in order: the statement, its values, the table, the key column, and the
            // key value to test.
            database->executeWithUniqueKey(insert, {title}, QStringLiteral("Filme"), QStringLiteral("Titel"), title);
            EXPECT_EQ(row.byLayer, 0) << row.title;
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), row.byLayer) << row.title;
            // The layer's refusal uses the same message SQLite gives for a primary-key clash.
            EXPECT_EQ(e.message(), QStringLiteral("UNIQUE constraint failed: Filme.Titel"));
        }
    }
    // 3 initial rows plus "Arger" and "Oel" make 5.
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT count(*) FROM Filme")).toInt(), 5);

    // Inside a transaction of the caller's only the refused write goes; an
    // update of the row to its own key in another case is no duplicate.
    {
        Database::Transaction tx(*database);
        database->execute(QStringLiteral("UPDATE Filme SET Wer = 'Eva' WHERE Titel = 'Matrix'"));
        const QString update = QStringLiteral("UPDATE Filme SET Titel = ?1 WHERE Titel = ?2");
        EXPECT_EQ(codeOf([&] {
                      database->executeWithUniqueKey(update, {QStringLiteral("öl"), QStringLiteral("Oel")},
                                                     QStringLiteral("Filme"), QStringLiteral("Titel"),
                                                     QStringLiteral("öl"));
                  }),
                  SQLITE_CONSTRAINT_PRIMARYKEY);
        // Renaming "Ärger" to "ärger" keeps the same row, so it is accepted.
        database->executeWithUniqueKey(update, {QStringLiteral("ärger"), QStringLiteral("Ärger")},
                                       QStringLiteral("Filme"), QStringLiteral("Titel"), QStringLiteral("ärger"));
        EXPECT_EQ(codeOf([&] {
                      // On a UNIQUE column the refusal carries SQLITE_CONSTRAINT_UNIQUE instead.
                      database->executeWithUniqueKey(QStringLiteral("INSERT INTO Liste VALUES (?)"),
                                                     {QStringLiteral("ÜBEL")}, QStringLiteral("Liste"),
                                                     QStringLiteral("Name"), QStringLiteral("ÜBEL"));
                  }),
                  SQLITE_CONSTRAINT_UNIQUE);
        tx.commit();
    }
    // Wer is NULL on the rows inserted with only a title, hence the ifnull.
    EXPECT_EQ(column0(database->query(QStringLiteral("SELECT Titel || '/' || ifnull(Wer, '') FROM Filme ORDER BY rowid"))),
              QStringList({"Matrix/Eva", "ärger/-", "Öl/-", "Arger/", "Oel/"}));
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT count(*) FROM Liste")).toInt(), 1);
}

TEST(SqlFunctions, LikeUsesTheEngineWildcards)
{
    TempFolder folder;
    auto database = newDatabase(folder);
    database->execute(
        QStringLiteral("CREATE TABLE Filme (Titel TEXT COLLATE NOCASE, Wer TEXT COLLATE NOCASE, Qualität TEXT)"));
    const char* titles[][3] = {{"AABB", "-", "1.00"},      {"ärger im Paradies", "Max", "2.50"},
                               {"Film 31", "-", "2.0"},    {"dvd-9 Box", nullptr, "3"},
                               {"50% Rabatt", "Eva", "1"}, {"a_b", "-", "-"}};
    for (const auto& t : titles)
        database->execute(
            QStringLiteral("INSERT INTO Filme VALUES (?, ?, ?)"),
            {QString::fromUtf8(t[0]), t[1] ? QVariant(QString::fromUtf8(t[1])) : QVariant(), QString::fromUtf8(t[2])});
    // The patterns show the wildcards: * for any run, ? for one character, # for one digit, and
    // [..] and [!..] for character lists. % and _ are plain characters. Matching ignores case,
    // also for Ä, but the range [a-c] does not take in ä. A row whose Wer is NULL satisfies
    // neither LIKE nor NOT LIKE.
    const struct {
        const char* where;
        QStringList titles;
    } rows[] = {
        {"Titel like '*ab*'", {"AABB", "50% Rabatt"}},
        {"Titel like 'Ä*'", {"ärger im Paradies"}},
        {"Titel like '*PARADIES'", {"ärger im Paradies"}},
        {"Titel like 'Film #1'", {"Film 31"}},
        {"Titel like 'Film ##'", {"Film 31"}},
        {"Titel like 'DVD*'", {"dvd-9 Box"}},
        {"Titel like 'dvd%'", {}},
        {"Titel like '50%*'", {"50% Rabatt"}},
        {"Titel like 'a_b'", {"a_b"}},
        {"Titel like '[!a-c]*'", {"ärger im Paradies", "Film 31", "dvd-9 Box", "50% Rabatt"}},
        {"Titel like '[a-c]*'", {"AABB", "a_b"}},
        {"Wer not like '-'", {"ärger im Paradies", "50% Rabatt"}},
        {"Wer like '-'", {"AABB", "Film 31", "a_b"}},
        {"Qualität like '2.5*'", {"ärger im Paradies"}},
        {"Titel like ?", {"Film 31"}},
    };
    for (const auto& row : rows) {
        const QString sql =
            QStringLiteral("SELECT Titel FROM Filme WHERE %1 ORDER BY rowid").arg(QString::fromUtf8(row.where));
        // Only the last clause holds a '?', and it receives "*3?": a 3 followed by one more
        // character, which matches "Film 31".
        const QVariantList params =
            sql.contains(QLatin1Char('?')) ? QVariantList{QStringLiteral("*3?")} : QVariantList{};
        EXPECT_EQ(column0(database->query(sql, params)), row.titles) << row.where;
    }
    // A NULL on either side of LIKE gives NULL.
    EXPECT_TRUE(database->scalar(QStringLiteral("SELECT NULL LIKE '*'")).isNull());
    EXPECT_TRUE(database->scalar(QStringLiteral("SELECT 'a' LIKE NULL")).isNull());
    try {
        // An unclosed character list is an SQLITE_ERROR whose message carries the wording checked
        // below.
        database->query(QStringLiteral("SELECT Titel FROM Filme WHERE Titel like '[a-b'"));
        ADD_FAILURE() << "an unclosed list ran";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), SQLITE_ERROR);
        EXPECT_TRUE(e.message().contains(QStringLiteral("Musterzeichenfolge"))) << e.message().toStdString();
    }
}

TEST(SqlFunctions, DedateAndDenumTurnTextsIntoValues)
{
    TempFolder folder;
    auto database = newDatabase(folder);
    // dedate accepts day.month.year with or without leading zeros and gives ISO text. It refuses
    // impossible days, ISO input, three-digit years, "-" and empty text. A two-digit year is
    // expanded to four digits.
    const struct {
        const char* text;
        std::optional<QString> date;
    } dates[] = {
        {"05.03.2024", QStringLiteral("2024-03-05")},
        {"5.3.2024", QStringLiteral("2024-03-05")},
        {"29.02.2024", QStringLiteral("2024-02-29")},
        {"31.02.2024", std::nullopt},
        {"2024-03-05", std::nullopt},
        {"05.03.24", QStringLiteral("2024-03-05")},
        {"1.9.26", QStringLiteral("2026-09-01")},
        {"1.9.98", QStringLiteral("1998-09-01")},
        {"1.9.026", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
    };
    // The C++ function and the SQL function of the same name must give the same result for every
    // text.
    for (const auto& row : dates) {
        const QString text = QString::fromUtf8(row.text);
        EXPECT_EQ(dedate(text), row.date) << row.text;
        const QVariant sql = database->scalar(QStringLiteral("SELECT dedate(?)"), {text});
        EXPECT_EQ(sql.isNull() ? std::optional<QString>() : std::optional<QString>(sql.toString()), row.date)
            << row.text;
    }
    // denum reads a comma as the decimal mark and dots as thousands separators, and it allows
    // surrounding spaces. A trailing unit makes the whole text no number.
    const struct {
        const char* text;
        std::optional<double> number;
    } numbers[] = {
        {"4,7", 4.7}, {"1.234,5", 1234.5}, {"4700", 4700},     {"0", 0},
        {" 12 ", 12}, {"-", std::nullopt}, {"", std::nullopt}, {"4,7 MB", std::nullopt},
    };
    for (const auto& row : numbers) {
        const QString text = QString::fromUtf8(row.text);
        EXPECT_EQ(denum(text), row.number) << row.text;
        const QVariant sql = database->scalar(QStringLiteral("SELECT denum(?)"), {text});
        EXPECT_EQ(sql.isNull() ? std::optional<double>() : std::optional<double>(sql.toDouble()), row.number)
            << row.text;
        if (!sql.isNull()) {
            // In SQL, any non-null result is a double, even for a whole number such as "4700".
            EXPECT_EQ(sql.typeId(), QMetaType::Double);
        }
    }
    // Numeric arguments pass through as numbers: 2.5 + 3 = 5.5.
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT denum(2.5) + denum(3)")).toDouble(), 5.5);
    EXPECT_TRUE(database->scalar(QStringLiteral("SELECT denum(NULL)")).isNull());
    EXPECT_TRUE(database->scalar(QStringLiteral("SELECT dedate(NULL)")).isNull());

    // Day.month.year texts compare as dates, not as texts.
    database->execute(QStringLiteral("CREATE TABLE Ausleihe (AusDT TEXT)"));
    // "kein Datum" gives NULL from dedate, and NULL < ? is not true, so that row never appears.
    for (const char* d : {"20.02.2023", "05.03.2024", "01.12.2023", "kein Datum"})
        database->execute(QStringLiteral("INSERT INTO Ausleihe VALUES (?)"), {QString::fromUtf8(d)});
    // The bound QDate becomes ISO text, as shown earlier. ISO texts compare in date order, so the
    // filter and the sort both follow the day.
    EXPECT_EQ(column0(database->query(
                  QStringLiteral("SELECT AusDT FROM Ausleihe WHERE dedate(AusDT) < ? ORDER BY dedate(AusDT)"),
                  {QDate(2024, 1, 1)})),
              QStringList({"20.02.2023", "01.12.2023"}));
}

// A lending date with a two-digit year, as an old catalogue stores it: our
// SQL reads it as the typed date is read, so it is overdue and sorts by its day.
class SqlDatumZweistellig : public ::testing::TestWithParam<testing_support::Zweistellig> {};

TEST_P(SqlDatumZweistellig, ComparesAndSortsByItsDay)
{
    // Each case holds a stored text with a two-digit year and the day it must stand for.
    const testing_support::Zweistellig& fall = GetParam();
    TempFolder folder;
    auto database = newDatabase(folder);
    const QString text = QString::fromUtf8(fall.text);
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT dedate(?)"), {text}).toString(),
              fall.tag.toString(Qt::ISODate));

    database->execute(QStringLiteral("CREATE TABLE Ausleihe (AusDT TEXT)"));
    // One day either side of the case, plus two fixed dates that the expected order places before
    // and after every case. All four are written with four-digit years.
    const QDate nachbarn[] = {fall.tag.addDays(-1), fall.tag.addDays(1), QDate(1929, 12, 31), QDate(2030, 1, 1)};
    for (const QDate& d : nachbarn)
        database->execute(QStringLiteral("INSERT INTO Ausleihe VALUES (?)"), {d.toString(u"dd.MM.yyyy")});
    database->execute(QStringLiteral("INSERT INTO Ausleihe VALUES (?)"), {text});
    const QStringList erwartet = {QStringLiteral("31.12.1929"), fall.tag.addDays(-1).toString(u"dd.MM.yyyy"), text,
                            fall.tag.addDays(1).toString(u"dd.MM.yyyy"), QStringLiteral("01.01.2030")};
    EXPECT_EQ(column0(database->query(QStringLiteral("SELECT AusDT FROM Ausleihe ORDER BY dedate(AusDT)"))), erwartet);
    const QString vor = QStringLiteral("SELECT AusDT FROM Ausleihe WHERE dedate(AusDT) < ?");
    // The stored text counts as before the next day, but not as before its own day, so the
    // comparison is strict.
    EXPECT_TRUE(column0(database->query(vor, {fall.tag.addDays(1)})).contains(text)) << "before the next day";
    EXPECT_FALSE(column0(database->query(vor, {fall.tag})).contains(text)) << "not before its own day";
}

// Each case is named by zweistelligName, so a failure points at its year.
INSTANTIATE_TEST_SUITE_P(Grenzen, SqlDatumZweistellig, ::testing::ValuesIn(testing_support::ZweistelligeJahre),
                         [](const auto& fall) { return testing_support::zweistelligName(fall.param); });

TEST(LockFile, SharedHoldersExcludeAnExclusiveOne)
{
    // pathFor swaps the last suffix for .ldb, or adds .ldb when the file has none. A dot in a
    // folder name is not taken as a suffix.
    EXPECT_EQ(LockFile::pathFor(QStringLiteral("/x/filme.mdb")), QStringLiteral("/x/filme.ldb"));
    EXPECT_EQ(LockFile::pathFor(QStringLiteral("/x.y/filme")), QStringLiteral("/x.y/filme.ldb"));
    EXPECT_EQ(LockFile::pathFor(QStringLiteral("/x/a.b.mdb")), QStringLiteral("/x/a.b.ldb"));

    TempFolder folder;
    const QString path = folder.file(QStringLiteral("filme.mdb"));
    const QString ldb = folder.file(QStringLiteral("filme.ldb"));
    // The creating connection is closed at once, and no lock file remains after it.
    newDatabase(folder).reset();
    EXPECT_FALSE(QFileInfo::exists(ldb));
    {
        // Opening makes the lock file, and a second open shares it.
        auto first = Database::open(path);
        EXPECT_TRUE(QFileInfo::exists(ldb));
        auto second = Database::open(path);
        // An exclusive lock is refused with nullptr while any shared holder remains, even after
        // the first holder has gone.
        EXPECT_EQ(LockFile::acquire(path, LockFile::Mode::Exclusive), nullptr);
        first.reset();
        EXPECT_TRUE(QFileInfo::exists(ldb));
        EXPECT_EQ(LockFile::acquire(path, LockFile::Mode::Exclusive), nullptr);
    }
    // The last holder to close removes the lock file.
    EXPECT_FALSE(QFileInfo::exists(ldb));
    {
        auto exclusive = LockFile::acquire(path, LockFile::Mode::Exclusive);
        ASSERT_NE(exclusive, nullptr);
        // While an exclusive lock is held, open throws ErrLocked and a shared lock is refused.
        EXPECT_EQ(codeOf([&] { Database::open(path); }), ErrLocked);
        EXPECT_EQ(LockFile::acquire(path, LockFile::Mode::Shared), nullptr);
    }
    EXPECT_FALSE(QFileInfo::exists(ldb));

    // A file left behind by a crash holds no lock.
    folder.write(QStringLiteral("filme.ldb"), "stale");
    EXPECT_NE(LockFile::acquire(path, LockFile::Mode::Exclusive), nullptr);
    folder.write(QStringLiteral("filme.ldb"), "stale");
    Database::open(path).reset();
    EXPECT_FALSE(QFileInfo::exists(ldb));
}

TEST(LockFile, AFolderWithoutLockFileStillOpens)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("filme.mdb"));
    newDatabase(folder)->execute(QStringLiteral("CREATE TABLE Version (nr TEXT)"));
    // A folder entry that cannot become the lock file stands for a read-only folder.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("filme.ldb")));
    EXPECT_EQ(LockFile::acquire(path, LockFile::Mode::Shared), nullptr);
    auto database = Database::open(path);
    EXPECT_TRUE(database->hasTable(QStringLiteral("Version")));
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("filme.ldb"))).isDir());
}

class LockFileUmask : public ::testing::TestWithParam<mode_t> {};

TEST_P(LockFileUmask, IsTheUsersAlone)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("filme.mdb"));
    const QString ldb = LockFile::pathFor(path);
    newDatabase(folder).reset();
    // Umask sets the process umask for this scope. The lock file must still come out as 0600 and
    // belong to the effective user under every mask, including 0277, which would strip the owner's
    // write bit.
    const testing_support::Umask umask(GetParam());
    for (const LockFile::Mode mode : {LockFile::Mode::Shared, LockFile::Mode::Exclusive}) {
        const auto lock = LockFile::acquire(path, mode);
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(modus(ldb), 0600) << oktal(modus(ldb));
        EXPECT_EQ(QFileInfo(ldb).ownerId(), ::geteuid());
    }
}

// Test names read like Umask022.
INSTANTIATE_TEST_SUITE_P(LockFile, LockFileUmask, ::testing::Values(mode_t(0), mode_t(022), mode_t(077), mode_t(0277)),
                         [](const auto& i) { return "Umask" + oktal(int(i.param)); });

// A lock file as earlier versions made it (0644), which another user opened
// and holds: neither a start nor the tools' exclusive steps wait for that user.
TEST(LockFile, AnotherUserHoldingAnOldOpenLockFileStopsNoStart)
{
    TempFolder folder;
    // A home as Debian makes it: others may pass and read.
    ASSERT_TRUE(::chmod(QFile::encodeName(folder.path()).constData(), 0755) == 0);
    const QString path = folder.file(QStringLiteral("filme.mdb"));
    const QString ldb = LockFile::pathFor(path);
    newDatabase(folder).reset();
    // The test makes an empty lock file itself and gives it the older mode 0644. FremdeSperre then
    // holds an exclusive lock on it as another user.
    folder.write(QStringLiteral("filme.ldb"), QByteArray());
    ASSERT_TRUE(::chmod(QFile::encodeName(ldb).constData(), 0644) == 0);
    const testing_support::FremdeSperre fremd(ldb, LOCK_EX);
    if (!fremd.ok())
        GTEST_SKIP() << "cannot hold a lock as another user (needs root)";

    {
        // The open succeeds despite that foreign lock, and the lock file is now 0600.
        auto database = Database::open(path);
        EXPECT_EQ(modus(ldb), 0600) << oktal(modus(ldb));
        EXPECT_EQ(LockFile::acquire(path, LockFile::Mode::Exclusive), nullptr) << "our own start still counts";
        // A child without privileges must fail to open the lock file with EACCES; it returns 0
        // only in that case.
        const int stranger = testing_support::runUnprivileged([&] {
            return ::open(QFile::encodeName(ldb).constData(), O_RDONLY) < 0 && errno == EACCES ? 0 : 1;
        });
        EXPECT_EQ(stranger, 0) << "another user can open the new lock file";
    }
    bool heldByOther = true;
    EXPECT_NE(LockFile::tryAcquire(path, LockFile::Mode::Exclusive, &heldByOther), nullptr);
    EXPECT_FALSE(heldByOther);
    // Afterwards only the catalogue is left in the folder, with no lock file and no hidden
    // entries.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("filme.mdb")});
}

// In a folder open to everyone (sticky, as /tmp) another user made the lock
// file first and holds it: it is no lock of ours, and it stays theirs.
TEST(LockFile, ALockFileOfAnotherUserIsNoLockOfOursAndStaysTheirs)
{
    TempFolder folder;
    // A world-writable folder with the sticky bit set.
    ASSERT_TRUE(::chmod(QFile::encodeName(folder.path()).constData(), 01777) == 0);
    const QString path = folder.file(QStringLiteral("filme.mdb"));
    const QString ldb = LockFile::pathFor(path);
    newDatabase(folder)->execute(QStringLiteral("CREATE TABLE Version (nr TEXT)"));
    const testing_support::FremdeSperre fremd(ldb, LOCK_EX, true);
    if (!fremd.ok())
        GTEST_SKIP() << "cannot hold a lock as another user (needs root)";

    {
        auto database = Database::open(path);
        EXPECT_TRUE(database->hasTable(QStringLiteral("Version")));
        bool heldByOther = true;
        // The foreign lock file gives this process no lock. Exclusive acquisition fails, yet
        // heldByOther is false.
        EXPECT_EQ(LockFile::tryAcquire(path, LockFile::Mode::Exclusive, &heldByOther), nullptr)
            << "without a lock of ours no step may call the catalogue its own";
        EXPECT_FALSE(heldByOther);
    }
    // The foreign file keeps its owner and its 0644 mode.
    EXPECT_EQ(QFileInfo(ldb).ownerId(), testing_support::FremderHoerer::Nobody);
    EXPECT_EQ(modus(ldb), 0644);
}

TEST(FileCopy, CopiesThroughATemporaryNameAndKeepsTheTargetOnFailure)
{
    TempFolder folder;
    const QString source = folder.file(QStringLiteral("filme.mdb"));
    const QString target = folder.file(QStringLiteral("Backup/filme 09.12.2026.mdb"));
    auto database = newDatabase(folder);
    database->execute(QStringLiteral("CREATE TABLE Filme (Titel TEXT COLLATE NOCASE PRIMARY KEY)"));
    database->execute(QStringLiteral("INSERT INTO Filme VALUES ('Matrix'), ('Ärger')"));

    QString error;
    // The target folder does not exist yet, so the copy fails and explains why in error.
    EXPECT_FALSE(copyDatabaseFile(source, target, &error));  // no Backup folder yet
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Backup")));
    folder.write(QStringLiteral("Backup/filme 09.12.2026.mdb"), "earlier copy");

    // A write that is still open is not part of the copy.
    database->execute(QStringLiteral("BEGIN IMMEDIATE"));
    database->execute(QStringLiteral("INSERT INTO Filme VALUES ('Offen')"));
    EXPECT_TRUE(copyDatabaseFile(source, target, &error)) << error.toStdString();
    database->execute(QStringLiteral("ROLLBACK"));
    {
        // The copy opens as a catalogue with exactly the two committed titles.
        auto copy = Database::open(target);
        EXPECT_EQ(column0(copy->query(QStringLiteral("SELECT Titel FROM Filme ORDER BY Titel COLLATE DEUTSCH"))),
                  QStringList({"Ärger", "Matrix"}));
    }
    const QByteArray good = folder.read(QStringLiteral("Backup/filme 09.12.2026.mdb"));

    // The temporary name is taken: the copy fails and the target stays as it was.
    const QString temporary = folder.file(QStringLiteral("Backup/.filme 09.12.2026.mdb.tmp-%1").arg(::getpid()));
    ASSERT_TRUE(QDir().mkpath(temporary + QStringLiteral("/x")));
    error.clear();
    EXPECT_FALSE(copyDatabaseFile(source, target, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(folder.read(QStringLiteral("Backup/filme 09.12.2026.mdb")), good);
    // copyFileReplacing hits the same blocked name and also leaves the target unchanged.
    EXPECT_FALSE(copyFileReplacing(source, target, &error));
    EXPECT_EQ(folder.read(QStringLiteral("Backup/filme 09.12.2026.mdb")), good);
    QDir(temporary).removeRecursively();

    // A missing source fails and also keeps the earlier copy.
    EXPECT_FALSE(copyDatabaseFile(folder.file(QStringLiteral("fehlt.mdb")), target, &error));
    EXPECT_EQ(folder.read(QStringLiteral("Backup/filme 09.12.2026.mdb")), good);

    // Any other file is no database: it never replaces a copy.
    const QByteArray jet = QByteArray("\0\x01\0\0Standard Jet DB\0", 20) + QByteArray(5000, '\x7f');
    folder.write(QStringLiteral("alt.mdb"), jet);
    // copyDatabase reports a foreign file as CopyResult::NotADatabase and does not write it over
    // the target.
    EXPECT_EQ(copyDatabase(folder.file(QStringLiteral("alt.mdb")), target, &error), CopyResult::NotADatabase);
    EXPECT_EQ(folder.read(QStringLiteral("Backup/filme 09.12.2026.mdb")), good);

    // No temporary entries are left in Backup, only the good copy.
    const QStringList left =
        QDir(folder.file(QStringLiteral("Backup"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, QStringList({QStringLiteral("filme 09.12.2026.mdb")}));
}
