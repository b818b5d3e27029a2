/*
 * Exercises db::TableCursor, opened by Database::table over a scratch filme.mdb in a temporary
 * folder: DAO-style moves to BOF and EOF, bookmarks, seeks with comparison operators on
 * blank-padded keys, the edit buffer of addNew/edit/update/cancelUpdate, and the German order
 * chosen by setIndex. The Cursor fixture creates Filme and Unterordner. Each test adds rows, opens
 * a cursor, then compares where() or scan() with titles it expects. Other tests write beside the
 * cursor through the same connection, a bare sqlite3 connection (PlainConnection) or a statement
 * trace (OrderReads), to check that the cursor's next step sees those writes, that it reads no
 * more than needed and that the file stays readable by SQLite alone. Two parameterised suites
 * cover each use right after setIndex and each kind of write into Filme.
 */
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"
#include "tests/support/DbCode.h"
#include "tests/support/Mitschnitt.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

using namespace db;
using testing_support::codeOf;
using testing_support::TempFolder;

namespace {

// Pads to exactly 100 characters with blanks and cuts longer keys; "Matrix" (6 characters) becomes
// Matrix followed by 94 blanks. "<=" seeks accept such a key as the title, while "=" does not
// strip the blanks, so "=" with padded("Matrix") is a NoMatch.
QString padded(const QString& key)
{
    return key.leftJustified(100, QLatin1Char(' '), true);
}

// A fresh TempFolder and database for each test. Filme's Titel is the primary key, at most 50
// characters, and Anzahl and Wer have defaults. Unterordner's key is Titel2, at most 100
// characters, under a constraint of the same name. The index names that setIndex accepts come from
// these declarations.
class Cursor : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = Database::create(folder.file(QStringLiteral("filme.mdb")));
        // The CHECK on length is what makes a 51-character title fail with SQLITE_CONSTRAINT_CHECK
        // in RefusedRowsKeepTheEditBuffer, and the defaults of Anzahl and Wer show up in rows
        // added through the cursor.
        database->execute(
            QStringLiteral("CREATE TABLE Filme (Titel TEXT COLLATE NOCASE PRIMARY KEY CHECK (length(Titel) <= 50), "
                           "Anzahl REAL DEFAULT 0, Wer TEXT COLLATE NOCASE DEFAULT '-', Info TEXT COLLATE NOCASE)"));
        database->execute(
            QStringLiteral("CREATE TABLE Unterordner (Titel TEXT COLLATE NOCASE, "
                           "Titel2 TEXT COLLATE NOCASE CONSTRAINT Titel2 PRIMARY KEY CHECK (length(Titel2) <= 100))"));
    }

    // Inserts with plain SQL rather than the cursor, so rowids follow the order of the list, and
    // that is the order an unindexed cursor walks.
    void add(const QStringList& titles)
    {
        for (const QString& t : titles)
            database->execute(QStringLiteral("INSERT INTO Filme (Titel) VALUES (?)"), {t});
    }

    // The current title, or where the cursor stands without one.
    static QString where(const TableCursor& c)
    {
        if (c.hasCurrent())
            return c.field(QStringLiteral("Titel")).toString();
        return c.bof() && c.eof() ? QStringLiteral("<BOF+EOF>")
               : c.bof()          ? QStringLiteral("<BOF>")
               : c.eof()          ? QStringLiteral("<EOF>")
                                  : QStringLiteral("<none>");
    }

    // Starts at the chosen end and stops at the other end, so the cursor is left at EOF or BOF. On
    // an empty table moveFirst throws, so callers give it a table with rows.
    static QStringList scan(TableCursor& c, bool forward)
    {
        QStringList out;
        forward ? c.moveFirst() : c.moveLast();
        while (forward ? !c.eof() : !c.bof()) {
            out << c.field(QStringLiteral("Titel")).toString();
            forward ? c.moveNext() : c.movePrevious();
        }
        return out;
    }

    // The first column of every row as text, read past the cursor, so the expected orders come
    // from SQL and not from the code under test.
    QStringList column(const QString& sql)
    {
        const Result r = database->query(sql);
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, 0).toString();
        return out;
    }

    TempFolder folder;
    std::unique_ptr<Database> database;
};

}  // namespace

TEST_F(Cursor, AnEmptyTableHasNoCurrentRecord)
{
    auto filme = database->table(QStringLiteral("Filme"));
    // Columns come in declaration order.
    EXPECT_EQ(filme->columns(), QStringList({"Titel", "Anzahl", "Wer", "Info"}));
    EXPECT_TRUE(filme->bof());
    EXPECT_TRUE(filme->eof());
    EXPECT_FALSE(filme->hasCurrent());
    EXPECT_EQ(filme->recordCount(), 0);

    // Every action that needs a current row must throw ErrNoCurrentRecord with the German message,
    // and must not move the cursor off BOF+EOF.
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"moveFirst", [&] { filme->moveFirst(); }},
        {"moveLast", [&] { filme->moveLast(); }},
        {"moveNext", [&] { filme->moveNext(); }},
        {"movePrevious", [&] { filme->movePrevious(); }},
        {"field", [&] { filme->field(QStringLiteral("Titel")); }},
        {"edit", [&] { filme->edit(); }},
        {"deleteCurrent", [&] { filme->deleteCurrent(); }},
        {"bookmark", [&] { filme->bookmark(); }},
        {"setBookmark", [&] { filme->setBookmark(1); }},
    };
    for (const auto& [name, action] : actions) {
        try {
            action();
            ADD_FAILURE() << name << " did not throw";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), ErrNoCurrentRecord) << name;
            EXPECT_EQ(e.message(), QStringLiteral("Kein aktueller Datensatz.")) << name;
        }
        EXPECT_TRUE(filme->bof() && filme->eof()) << name;
    }
    // Without an edit or addNew these fail with ErrUpdateWithoutEdit rather than with
    // ErrNoCurrentRecord.
    EXPECT_EQ(codeOf([&] { filme->update(); }), ErrUpdateWithoutEdit);
    EXPECT_EQ(codeOf([&] { filme->setField(QStringLiteral("Titel"), QStringLiteral("x")); }), ErrUpdateWithoutEdit);
    EXPECT_EQ(codeOf([&] { filme->cancelUpdate(); }), ErrUpdateWithoutEdit);
    // An unknown field name is refused even when there is no row.
    EXPECT_EQ(codeOf([&] { filme->field(QStringLiteral("Fehlt")); }), ErrUnknownField);
    // A seek before any setIndex has no order to search and fails with ErrUnknownIndex.
    EXPECT_EQ(codeOf([&] { filme->seek(QStringLiteral("<="), QStringLiteral("x")); }), ErrUnknownIndex);  // no index

    // Index names match without regard to case; "PrimaryKey" and the key column's name pick the
    // same order, and the empty name goes back to table order.
    for (const char* index : {"PrimaryKey", "primarykey", "Titel", "TITEL", ""})
        EXPECT_NO_THROW(filme->setIndex(QString::fromUtf8(index))) << index;
    // Wer has no index, and Titel2 belongs to Unterordner, so both are refused on Filme.
    for (const char* index : {"Wer", "Fehlt", "Titel2"})
        EXPECT_EQ(codeOf([&] { filme->setIndex(QString::fromUtf8(index)); }), ErrUnknownIndex) << index;
    filme->setIndex(QStringLiteral("PrimaryKey"));
    // A seek on an empty ordered table sets noMatch instead of throwing.
    filme->seek(QStringLiteral("<="), padded(QStringLiteral("Matrix")));
    EXPECT_TRUE(filme->noMatch());
    EXPECT_FALSE(filme->hasCurrent());

    // A missing table fails with SQLite's plain SQLITE_ERROR, not with one of the cursor's own
    // codes.
    EXPECT_EQ(codeOf([&] { database->table(QStringLiteral("Fehlt")); }), SQLITE_ERROR);
    auto unterordner = database->table(QStringLiteral("Unterordner"));
    EXPECT_NO_THROW(unterordner->setIndex(QStringLiteral("Titel2")));
    // Unterordner's Titel is not indexed.
    EXPECT_EQ(codeOf([&] { unterordner->setIndex(QStringLiteral("Titel")); }), ErrUnknownIndex);
}

TEST_F(Cursor, MovesStopAtBofAndEofAsDaoDoes)
{
    add({"Bert", "Arger", "Zorro", "Ärger", "apfel"});
    auto filme = database->table(QStringLiteral("Filme"));
    // Opened without an index, the cursor stands on the first row by rowid.
    EXPECT_EQ(where(*filme), QStringLiteral("Bert"));  // opened on the first row added
    EXPECT_EQ(scan(*filme, true), QStringList({"Bert", "Arger", "Zorro", "Ärger", "apfel"}));
    // setIndex moves to the first row in German order: case is ignored and Ä follows A, which
    // gives apfel, Arger, Ärger, Bert, Zorro.
    filme->setIndex(QStringLiteral("PrimaryKey"));
    EXPECT_EQ(where(*filme), QStringLiteral("apfel"));

    // Traced from apfel: Next gives Arger, then Ärger; Previous gives Arger; First gives apfel;
    // Previous goes to BOF and a second Previous throws; Next from BOF gives apfel again; Last
    // gives Zorro, and so on, until Next past Zorro gives EOF and the next Next throws.
    enum Op { First, Last, Next, Previous };
    const struct {
        Op op;
        const char* expected;  // the title, a position, or "throws"
    } steps[] = {
        {Next, "Arger"},      {Next, "Ärger"},  {Previous, "Arger"}, {First, "apfel"},   {Previous, "<BOF>"},
        {Previous, "throws"}, {Next, "apfel"},  {Last, "Zorro"},     {Previous, "Bert"}, {Next, "Zorro"},
        {Next, "<EOF>"},      {Next, "throws"}, {Previous, "Zorro"}, {Next, "<EOF>"},    {First, "apfel"},
    };
    int i = 0;
    for (const auto& s : steps) {
        const int code = codeOf([&] {
            switch (s.op) {
            case First:
                filme->moveFirst();
                break;
            case Last:
                filme->moveLast();
                break;
            case Next:
                filme->moveNext();
                break;
            case Previous:
                filme->movePrevious();
                break;
            }
        });
        // Only ErrNoCurrentRecord counts as "throws"; after any other outcome the position is
        // compared.
        const QString got = code == ErrNoCurrentRecord ? QStringLiteral("throws") : where(*filme);
        EXPECT_EQ(got, QString::fromUtf8(s.expected)) << "step " << i;
        ++i;
    }
    // The moves and refused moves leave the order whole in both directions.
    EXPECT_EQ(scan(*filme, true), QStringList({"apfel", "Arger", "Ärger", "Bert", "Zorro"}));
    EXPECT_EQ(scan(*filme, false), QStringList({"Zorro", "Bert", "Ärger", "Arger", "apfel"}));
    EXPECT_EQ(filme->recordCount(), 5);
}

TEST_F(Cursor, SeekFindsTitlesWithTheBlankPaddedKey)
{
    add({"Matrix Reloaded", "Mask", "Abba", "Matrix", "Matrix 2", "Ärger", "Zorro"});
    auto filme = database->table(QStringLiteral("Filme"));
    filme->setIndex(QStringLiteral("PrimaryKey"));
    // Keys in German order: Abba, Ärger, Mask, Matrix, Matrix 2, Matrix Reloaded, Zorro. After a
    // NoMatch the moves go on from where the key would stand: "=" 'Matri' matches nothing, yet
    // moveNext gives Matrix and movePrevious gives Mask. Padded "A" sorts below Abba because a
    // blank sorts before 'b', so Next gives Abba and Previous gives BOF. ">=" 'Matrix ' does not
    // drop its blank and finds Matrix 2.
    const struct {
        const char* op;
        QString key;
        const char* found;     // nullptr: NoMatch
        const char* next;      // after MoveNext
        const char* previous;  // after a fresh seek and MovePrevious
    } rows[] = {
        {"<=", padded("Matrix"), "Matrix", "Matrix 2", "Mask"},
        {"<=", padded("Mat"), "Mask", "Matrix", "Ärger"},
        {"<=", padded("matrix reloaded"), "Matrix Reloaded", "Zorro", "Matrix 2"},
        {"<=", padded("A"), nullptr, "Abba", "<BOF>"},
        {"<=", padded("Zzz"), "Zorro", "<EOF>", "Matrix Reloaded"},
        {"<=", padded("ärger"), "Ärger", "Mask", "Abba"},
        {"=", "MATRIX", "Matrix", "Matrix 2", "Mask"},
        {"=", "ärger", "Ärger", "Mask", "Abba"},
        {"=", "Matri", nullptr, "Matrix", "Mask"},
        {"=", padded("Matrix"), nullptr, "Matrix 2", "Matrix"},
        {">=", "Matrix ", "Matrix 2", "Matrix Reloaded", "Matrix"},
        {">=", "matrix", "Matrix", "Matrix 2", "Mask"},
        {">", "Matrix", "Matrix 2", "Matrix Reloaded", "Matrix"},
        {"<", "Matrix", "Mask", "Matrix", "Ärger"},
        {">=", "Zz", nullptr, "<EOF>", "Zorro"},
        {"<", "Abba", nullptr, "Abba", "<BOF>"},
    };
    for (const auto& row : rows) {
        const QString op = QString::fromUtf8(row.op);
        // The padding is trimmed so that failure messages stay readable.
        const std::string label = std::string(row.op) + " '" + row.key.trimmed().toStdString() + "'";
        filme->seek(op, row.key);
        EXPECT_EQ(filme->noMatch(), row.found == nullptr) << label;
        EXPECT_EQ(where(*filme), row.found ? QString::fromUtf8(row.found) : QStringLiteral("<none>")) << label;
        filme->moveNext();
        EXPECT_EQ(where(*filme), QString::fromUtf8(row.next)) << label;
        // The seek is repeated because moveNext moved off the found row.
        filme->seek(op, row.key);
        filme->movePrevious();
        EXPECT_EQ(where(*filme), QString::fromUtf8(row.previous)) << label;
    }

    // Two rows share Titel while Titel2 stays unique; "<=" on the padded "matrix cd 2" must find
    // CD 2 and not CD 1, and field names match without regard to case.
    database->execute(
        QStringLiteral("INSERT INTO Unterordner VALUES ('Matrix', 'Matrix CD 1'), ('Matrix', 'Matrix CD 2')"));
    auto unterordner = database->table(QStringLiteral("Unterordner"));
    unterordner->setIndex(QStringLiteral("Titel2"));
    unterordner->seek(QStringLiteral("<="), padded(QStringLiteral("matrix cd 2")));
    ASSERT_TRUE(unterordner->hasCurrent());
    EXPECT_EQ(unterordner->field(QStringLiteral("titel2")).toString(), QStringLiteral("Matrix CD 2"));
}

TEST_F(Cursor, AddsSeeksEditsAndDeletesTitlesWithQuotesAndUmlauts)
{
    add({"Bert", "Zorro"});
    auto filme = database->table(QStringLiteral("Filme"));
    filme->setIndex(QStringLiteral("PrimaryKey"));
    filme->moveLast();
    ASSERT_EQ(where(*filme), QStringLiteral("Zorro"));

    const QString ocean = QStringLiteral("Ocean's Eleven");
    const QString aerger = QStringLiteral("Ärger im Paradies");
    // Each title added is paired with the rowid it gets, so that bookmarks can be checked later.
    long long rowids[2] = {};
    int i = 0;
    for (const QString& title : {ocean, aerger}) {
        filme->addNew();
        filme->setField(QStringLiteral("Titel"), title);
        // The field name matches without regard to case.
        filme->setField(QStringLiteral("ANZAHL"), 2);
        // Before update, field reads the edit buffer.
        EXPECT_EQ(filme->field(QStringLiteral("Titel")).toString(), title);  // the buffer
        filme->update();
        // DAO leaves the current row where it was before AddNew.
        EXPECT_EQ(where(*filme), QStringLiteral("Zorro"));
        // lastModified is the rowid of the row just written; setBookmark with it makes that row
        // current.
        rowids[i] = filme->lastModified();
        EXPECT_EQ(rowids[i], database->lastInsertRowid());
        filme->setBookmark(rowids[i]);
        EXPECT_EQ(where(*filme), title);
        // The columns not set take the defaults of the schema once the row is read back.
        EXPECT_EQ(filme->field(QStringLiteral("Wer")).toString(), QStringLiteral("-"));  // the column default
        EXPECT_EQ(filme->field(QStringLiteral("Anzahl")), QVariant(2.0));
        EXPECT_TRUE(filme->field(QStringLiteral("Info")).isNull());
        filme->moveLast();
        ++i;
    }
    // "Ärger im Paradies" comes before Bert because Ä sorts as A.
    EXPECT_EQ(scan(*filme, true), QStringList({"Ärger im Paradies", "Bert", "Ocean's Eleven", "Zorro"}));

    filme->seek(QStringLiteral("<="), padded(QStringLiteral("ocean's eleven")));
    ASSERT_EQ(where(*filme), ocean);
    // A bookmark is the row's rowid.
    EXPECT_EQ(filme->bookmark(), rowids[0]);
    filme->seek(QStringLiteral("<="), padded(QStringLiteral("ÄRGER IM PARADIES")));
    ASSERT_EQ(where(*filme), aerger);

    // Renaming moves the row in the order; the cursor follows it.
    filme->edit();
    // An edit keeps the rowid: the renamed row takes its new place in the order, and moveNext goes
    // on from there to Bert.
    filme->setField(QStringLiteral("Titel"), QStringLiteral("Ärger im Paradies (Ocean's Cut)"));
    filme->update();
    EXPECT_EQ(where(*filme), QStringLiteral("Ärger im Paradies (Ocean's Cut)"));
    EXPECT_EQ(filme->lastModified(), rowids[1]);
    filme->moveNext();
    EXPECT_EQ(where(*filme), QStringLiteral("Bert"));

    filme->seek(QStringLiteral("="), ocean);
    // After deleteCurrent there is no row until the next move, which goes on from the deleted
    // row's place: Ocean's Eleven was between Bert and Zorro, so the move lands on Zorro.
    filme->deleteCurrent();
    EXPECT_FALSE(filme->hasCurrent());
    EXPECT_EQ(codeOf([&] { filme->field(QStringLiteral("Titel")); }), ErrNoCurrentRecord);
    EXPECT_EQ(codeOf([&] { filme->deleteCurrent(); }), ErrNoCurrentRecord);
    filme->moveNext();
    EXPECT_EQ(where(*filme), QStringLiteral("Zorro"));
    filme->seek(QStringLiteral("="), QStringLiteral("Zorro"));
    filme->deleteCurrent();
    // Zorro was last, so movePrevious from its place gives Bert.
    filme->movePrevious();
    EXPECT_EQ(where(*filme), QStringLiteral("Bert"));
    // A bookmark of a deleted row throws and leaves the cursor on Bert.
    EXPECT_EQ(codeOf([&] { filme->setBookmark(rowids[0]); }), ErrNoCurrentRecord);
    EXPECT_EQ(where(*filme), QStringLiteral("Bert"));
    // The DEUTSCH collation is available to the connection's own queries.
    EXPECT_EQ(column(QStringLiteral("SELECT Titel FROM Filme ORDER BY Titel COLLATE DEUTSCH")),
              QStringList({"Ärger im Paradies (Ocean's Cut)", "Bert"}));
    EXPECT_EQ(filme->recordCount(), 2);
}

TEST_F(Cursor, RefusedRowsKeepTheEditBuffer)
{
    add({"Matrix"});
    auto filme = database->table(QStringLiteral("Filme"));
    filme->setIndex(QStringLiteral("PrimaryKey"));

    // Keys that differ from Matrix only in case are refused as duplicates. The two 51-character
    // titles, one of them beginning with Ä, go one over the limit of 50.
    const struct {
        const char* title;
        int code;
    } rows[] = {
        {"MATRIX", SQLITE_CONSTRAINT_PRIMARYKEY},
        {"matrix", SQLITE_CONSTRAINT_PRIMARYKEY},
        {"123456789012345678901234567890123456789012345678901", SQLITE_CONSTRAINT_CHECK},
        {"Ä23456789012345678901234567890123456789012345678901", SQLITE_CONSTRAINT_CHECK},
    };
    for (const auto& row : rows) {
        filme->addNew();
        filme->setField(QStringLiteral("Titel"), QString::fromUtf8(row.title));
        EXPECT_EQ(codeOf([&] { filme->update(); }), row.code) << row.title;
        // A refused update keeps the buffer so that the caller may fix it; cancelUpdate then
        // returns to the row the cursor stood on.
        EXPECT_EQ(filme->field(QStringLiteral("Titel")).toString(), QString::fromUtf8(row.title));  // still editing
        filme->cancelUpdate();
        EXPECT_EQ(where(*filme), QStringLiteral("Matrix"));
    }
    filme->addNew();
    // Exactly 50 characters pass, so the limit includes 50.
    filme->setField(QStringLiteral("Titel"), QStringLiteral("12345678901234567890123456789012345678901234567890"));
    filme->setField(QStringLiteral("Info"), QStringLiteral("007"));
    filme->update();
    EXPECT_EQ(filme->recordCount(), 2);

    filme->setBookmark(filme->lastModified());
    const QVariant info = filme->field(QStringLiteral("Info"));
    // The TEXT column keeps "007" as a string with its zeros.
    EXPECT_EQ(info.typeId(), QMetaType::QString);
    EXPECT_EQ(info.toString(), QStringLiteral("007"));

    // A refused rename leaves the row as it was.
    filme->edit();
    filme->setField(QStringLiteral("Titel"), QStringLiteral("matrix"));
    // The refused rename is undone by cancelUpdate and leaves both rows as they were in the file.
    EXPECT_EQ(codeOf([&] { filme->update(); }), SQLITE_CONSTRAINT_PRIMARYKEY);
    filme->cancelUpdate();
    EXPECT_EQ(where(*filme), QStringLiteral("12345678901234567890123456789012345678901234567890"));
    EXPECT_EQ(column(QStringLiteral("SELECT Titel FROM Filme ORDER BY rowid")),
              QStringList({"Matrix", "12345678901234567890123456789012345678901234567890"}));
}

TEST_F(Cursor, EditWritesOnlyTheFieldsItChanged)
{
    add({"Matrix"});
    auto filme = database->table(QStringLiteral("Filme"));
    // The edit buffer starts from the row as read: Wer is still '-'.
    filme->edit();
    EXPECT_EQ(filme->field(QStringLiteral("Wer")).toString(), QStringLiteral("-"));
    // A write beside the cursor changes Wer; update sets only Anzahl, so Max survives and is read
    // again.
    database->execute(QStringLiteral("UPDATE Filme SET Wer = 'Max' WHERE Titel = 'Matrix'"));
    filme->setField(QStringLiteral("Anzahl"), 3.5);
    filme->update();
    EXPECT_EQ(filme->field(QStringLiteral("Wer")).toString(), QStringLiteral("Max"));  // read again after the update
    EXPECT_EQ(filme->field(QStringLiteral("Anzahl")).toDouble(), 3.5);

    // A move leaves an edit unsaved.
    filme->edit();
    filme->setField(QStringLiteral("Anzahl"), 9);
    // A move ends the edit: update then has nothing to save, and Anzahl stays 3.5.
    filme->moveFirst();
    EXPECT_EQ(codeOf([&] { filme->update(); }), ErrUpdateWithoutEdit);
    EXPECT_EQ(database->scalar(QStringLiteral("SELECT Anzahl FROM Filme")).toDouble(), 3.5);
}

TEST_F(Cursor, ScansInBatchesAndSeesTheConnectionsWrites)
{
    {
        Database::Transaction tx(*database);
        // 7919 shares no factor with 1500, so (i*7919) % 1500 runs through 0 to 1499 once each,
        // and every title is distinct. For example, i = 1 gives "arger 419".
        for (int i = 0; i < 1500; ++i) {
            const QString base = (i % 3 == 0   ? QStringLiteral("Ärger %1")
                                  : i % 3 == 1 ? QStringLiteral("arger %1")
                                               : QStringLiteral("Zorro %1"));
            database->execute(QStringLiteral("INSERT INTO Filme (Titel) VALUES (?)"), {base.arg((i * 7919) % 1500)});
        }
        tx.commit();
    }
    auto filme = database->table(QStringLiteral("Filme"));
    // Without an index the scan follows rowid order; with one it must match SQL's DEUTSCH order in
    // both directions.
    EXPECT_EQ(scan(*filme, true), column(QStringLiteral("SELECT Titel FROM Filme ORDER BY rowid")));
    filme->setIndex(QStringLiteral("PrimaryKey"));
    const QStringList ordered = column(QStringLiteral("SELECT Titel FROM Filme ORDER BY Titel COLLATE DEUTSCH"));
    EXPECT_EQ(scan(*filme, true), ordered);
    QStringList reversed(ordered.rbegin(), ordered.rend());
    EXPECT_EQ(scan(*filme, false), reversed);

    // Writes of the connection during a scan show at the next move.
    filme->moveFirst();
    for (int i = 0; i < 300; ++i)
        filme->moveNext();
    const QString current = filme->field(QStringLiteral("Titel")).toString();
    ASSERT_EQ(current, ordered[300]);
    // The new title sorts right after the current one, the delete takes the next row after that,
    // and the update changes the row two places on.
    database->execute(QStringLiteral("INSERT INTO Filme (Titel) VALUES (?)"), {current + QStringLiteral(" (neu)")});
    database->execute(QStringLiteral("DELETE FROM Filme WHERE Titel = ?"), {ordered[301]});
    database->execute(QStringLiteral("UPDATE Filme SET Wer = 'Eva' WHERE Titel = ?"), {ordered[302]});
    // The first step finds the inserted row and the second skips the deleted one to ordered[302]
    // with its new Wer; two steps back lead past the inserted row to the current one.
    filme->moveNext();
    EXPECT_EQ(where(*filme), current + QStringLiteral(" (neu)"));
    filme->moveNext();
    EXPECT_EQ(where(*filme), ordered[302]);
    EXPECT_EQ(filme->field(QStringLiteral("Wer")).toString(), QStringLiteral("Eva"));
    filme->movePrevious();
    filme->movePrevious();
    EXPECT_EQ(where(*filme), current);
}

TEST_F(Cursor, AUniqueColumnWithNullsOrdersThemFirst)
{
    database->execute(QStringLiteral("CREATE TABLE Liste (Name TEXT COLLATE NOCASE, Nr INTEGER)"));
    database->execute(QStringLiteral("CREATE UNIQUE INDEX NameIndex ON Liste (Name)"));
    // Three Null names come before the 600 names and one after them, so Nulls must sort first and
    // among themselves by rowid.
    Database::Transaction tx(*database);
    QStringList expected;
    for (int i = 0; i < 3; ++i) {
        database->execute(QStringLiteral("INSERT INTO Liste VALUES (NULL, ?)"), {i});
        expected << QStringLiteral("null %1").arg(i);
    }
    QStringList names;
    // Inserted from n599 down to n000, so rowid order is the reverse of name order.
    for (int i = 0; i < 600; ++i)
        names << QStringLiteral("n%1").arg(599 - i, 3, 10, QLatin1Char('0'));
    for (const QString& n : names)
        database->execute(QStringLiteral("INSERT INTO Liste VALUES (?, 0)"), {n});
    database->execute(QStringLiteral("INSERT INTO Liste VALUES (NULL, 3)"));
    expected << QStringLiteral("null 3");
    tx.commit();
    std::sort(names.begin(), names.end());
    expected += names;

    auto liste = database->table(QStringLiteral("Liste"));
    const auto label = [&] {
        const QVariant n = liste->field(QStringLiteral("Name"));
        return n.isNull() ? QStringLiteral("null %1").arg(liste->field(QStringLiteral("Nr")).toInt()) : n.toString();
    };
    // The index is chosen by its own name or by its column. Neither loop calls moveFirst: setIndex
    // itself puts the cursor on the first row, even after the backward loop has left it at BOF.
    for (const char* index : {"NameIndex", "Name"}) {
        liste->setIndex(QString::fromUtf8(index));
        QStringList forward;
        while (!liste->eof()) {
            forward << label();
            liste->moveNext();
        }
        EXPECT_EQ(forward, expected) << index;
        QStringList backward;
        liste->moveLast();
        while (!liste->bof()) {
            backward << label();
            liste->movePrevious();
        }
        EXPECT_EQ(backward, QStringList(expected.rbegin(), expected.rend())) << index;
    }
}

// Without an index as with one, a move after a delete goes on from the place
// of the deleted row: never back to either end.
TEST_F(Cursor, AMoveAfterADeleteGoesOnFromTheDeletedRow)
{
    QStringList added;
    // 7 shares no factor with 600, so the titles are T000 to T599 in a scattered order; i = 1
    // gives T007.
    for (int i = 0; i < 600; ++i)
        added << QStringLiteral("T%1").arg((i * 7) % 600, 3, 10, QLatin1Char('0'));
    QStringList sorted = added;
    std::sort(sorted.begin(), sorted.end());
    const struct {
        const char* index;
        const QStringList& order;
    } orders[] = {{"", added}, {"PrimaryKey", sorted}};
    const auto at = [](const QStringList& order, int i) {
        return i < 0 ? QStringLiteral("<BOF>") : i >= order.size() ? QStringLiteral("<EOF>") : order[i];
    };
    for (const auto& [index, order] : orders) {
        // The positions take in both ends, the rows next to them, and rows around 256 and 300.
        for (const int position : {0, 1, 2, 255, 256, 300, 598, 599}) {
            for (const bool next : {true, false}) {
                const std::string label = std::string(index[0] ? index : "table order") + ", row " +
                                          std::to_string(position) + (next ? ", MoveNext" : ", MovePrevious");
                // Each case refills the table, so that every deletion starts from all 600 rows.
                database->execute(QStringLiteral("DELETE FROM Filme"));
                {
                    Database::Transaction tx(*database);
                    add(added);
                    tx.commit();
                }
                auto filme = database->table(QStringLiteral("Filme"));
                filme->setIndex(QString::fromUtf8(index));
                filme->moveFirst();
                for (int i = 0; i < position; ++i)
                    filme->moveNext();
                ASSERT_EQ(where(*filme), order[position]) << label;
                filme->deleteCurrent();
                const int step = next ? 1 : -1;
                next ? filme->moveNext() : filme->movePrevious();
                // at maps -1 to BOF and 600 to EOF: deleting row 599 and moving next gives EOF,
                // and deleting row 0 and moving back gives BOF.
                EXPECT_EQ(where(*filme), at(order, position + step)) << label;
                // From BOF or EOF a second step is skipped, since a move past an end throws.
                if (filme->hasCurrent()) {
                    next ? filme->moveNext() : filme->movePrevious();
                    EXPECT_EQ(where(*filme), at(order, position + 2 * step)) << label;
                }
            }
        }
    }
}

// Null keys stand before every other key in the order, yet no seek finds
// them: not a seek for Null, nor a "<" or "<=" below the smallest key.
TEST_F(Cursor, SeeksNeverFindARowWithANullKey)
{
    database->execute(QStringLiteral("CREATE TABLE Liste (Name TEXT COLLATE NOCASE, Nr INTEGER)"));
    database->execute(QStringLiteral("CREATE UNIQUE INDEX NameIndex ON Liste (Name)"));
    // Two Null names and the keys b and d; every row found must be b or d.
    database->execute(QStringLiteral("INSERT INTO Liste VALUES (NULL, 1), ('b', 2), (NULL, 3), ('d', 4)"));
    auto liste = database->table(QStringLiteral("Liste"));
    liste->setIndex(QStringLiteral("NameIndex"));
    // Below b there are only Nulls, so "<" 'b' and "<=" 'a' match nothing. The integer 5 sorts
    // below any text, so "<=" 5 matches nothing either. Null keys, untyped or as a Null QString,
    // match nothing with any operator.
    const struct {
        const char* op;
        QVariant key;
        const char* found;  // nullptr: NoMatch
    } rows[] = {
        {"<=", QStringLiteral("a"), nullptr},
        {"<", QStringLiteral("a"), nullptr},
        {"<", QStringLiteral("b"), nullptr},
        {"<=", QStringLiteral(""), nullptr},
        {"=", QStringLiteral(""), nullptr},
        {"<=", 5, nullptr},
        {"<=", QStringLiteral("b"), "b"},
        {"<", QStringLiteral("c"), "b"},
        {">=", QStringLiteral("a"), "b"},
        {"=", QVariant(), nullptr},
        {"<=", QVariant(), nullptr},
        {"<", QVariant(), nullptr},
        {">=", QVariant(), nullptr},
        {">", QVariant(), nullptr},
        {"=", QVariant(QMetaType::fromType<QString>()), nullptr},
        {">=", QVariant(QMetaType::fromType<QString>()), nullptr},
    };
    for (const auto& row : rows) {
        const std::string label = std::string(row.op) + " " +
                                  (row.key.isNull() ? std::string("Null") : "'" + row.key.toString().toStdString() + "'");
        // moveLast makes d current before each seek, so a NoMatch has to clear the current row for
        // the check to pass.
        liste->moveLast();
        liste->seek(QString::fromUtf8(row.op), row.key);
        EXPECT_EQ(liste->noMatch(), row.found == nullptr) << label;
        EXPECT_EQ(liste->hasCurrent() ? liste->field(QStringLiteral("Name")).toString() : QStringLiteral("<none>"),
                  row.found ? QString::fromUtf8(row.found) : QStringLiteral("<none>"))
            << label;
    }
}

namespace {

// A connection as any other SQLite program has it: none of our functions.
class PlainConnection {
public:
    explicit PlainConnection(const QString& path)
    {
        // Without SQLITE_OPEN_CREATE the file must already exist.
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path.toStdString();
        // Waits up to 2000 ms on locks held by the test's own connection instead of failing at
        // once with SQLITE_BUSY.
        sqlite3_busy_timeout(m_db, 2000);
    }
    ~PlainConnection() { sqlite3_close(m_db); }
    PlainConnection(const PlainConnection&) = delete;
    PlainConnection& operator=(const PlainConnection&) = delete;

    // The first column of each row, as text; an error as "error: <message>".
    QStringList query(const char* sql, const QString& parameter = QString())
    {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db))};
        const QByteArray utf8 = parameter.toUtf8();
        // Binds only statements that take a parameter; SQLITE_TRANSIENT lets SQLite copy the bytes
        // before utf8 goes out of scope.
        if (sqlite3_bind_parameter_count(st) > 0)
            sqlite3_bind_text(st, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (rc != SQLITE_DONE)
            out << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* m_db = nullptr;
};

// Pairs that differ only in ß against ss, an accent, a ligature or case, plus a lone ß.
const QStringList GermanTitles = {"Ärger", "Öl", "Übel", "Zorro", "Straße", "Strasse", "Café", "Cafe",
                                  "Œuvre", "ärgerlich", "Arger", "apfel", "Ölfeld", "ß"};

}  // namespace

TEST_F(Cursor, OurWritesLeaveAFileThatAnySqliteProgramChecksAndSearches)
{
    auto filme = database->table(QStringLiteral("Filme"));
    filme->setIndex(QStringLiteral("PrimaryKey"));
    for (const QString& title : GermanTitles) {
        filme->addNew();
        // Added with the suffix " (alt)" and sought with " (ALT)", so "=" must ignore case.
        filme->setField(QStringLiteral("Titel"), title + QStringLiteral(" (alt)"));
        filme->update();
    }
    // Renamed through the cursor, so that every row also moves in the index.
    for (const QString& title : GermanTitles) {
        // Straße and Strasse, Café and Cafe are sought as distinct keys, so the cursor's duplicate
        // check lets each pair stand.
        filme->seek(QStringLiteral("="), title + QStringLiteral(" (ALT)"));
        ASSERT_TRUE(filme->hasCurrent()) << title.toStdString();
        filme->edit();
        filme->setField(QStringLiteral("Titel"), title);
        filme->update();
    }
    filme->seek(QStringLiteral("="), QStringLiteral("ß"));
    filme->deleteCurrent();
    auto unterordner = database->table(QStringLiteral("Unterordner"));
    unterordner->setIndex(QStringLiteral("Titel2"));
    for (const char* titel2 : {"Übel CD 1", "Straße CD 1", "Öl CD 2"}) {
        unterordner->addNew();
        unterordner->setField(QStringLiteral("Titel"), QStringLiteral("Übel"));
        unterordner->setField(QStringLiteral("Titel2"), QString::fromUtf8(titel2));
        unterordner->update();
    }

    PlainConnection plain(database->path());
    // The index SQLite keeps for NOCASE must agree with the rows after these writes, renames and
    // the delete.
    EXPECT_EQ(plain.query("PRAGMA integrity_check"), QStringList({"ok"}));
    for (const QString& title : GermanTitles) {
        // Each title is found through SQLite's own key comparison; ß was deleted, so it finds
        // nothing.
        const QStringList found = plain.query("SELECT Titel FROM Filme WHERE Titel = ?1", title);
        EXPECT_EQ(found, title == QStringLiteral("ß") ? QStringList() : QStringList({title})) << title.toStdString();
    }
    for (const char* titel2 : {"Übel CD 1", "Straße CD 1", "Öl CD 2"})
        EXPECT_EQ(plain.query("SELECT Titel2 FROM Unterordner WHERE Titel2 = ?1", QString::fromUtf8(titel2)).size(), 1)
            << titel2;
    // The schema names nothing but SQLite's own.
    EXPECT_EQ(plain.query("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%DEUTSCH%'"), QStringList({"0"}));
}

TEST_F(Cursor, RowsOfAnotherProgramAreFoundInGermanOrder)
{
    add({"Arger", "Bert", "Zorro"});
    auto filme = database->table(QStringLiteral("Filme"));
    filme->setIndex(QStringLiteral("PrimaryKey"));
    // setIndex reads the order at once and stands on its first row.
    ASSERT_EQ(where(*filme), QStringLiteral("Arger"));  // the order is read

    PlainConnection plain(database->path());
    for (const char* title : {"Ärger", "apfel", "Öl", "Straße", "Übel"})
        ASSERT_EQ(plain.query("INSERT INTO Filme (Titel) VALUES (?1)", QString::fromUtf8(title)), QStringList());
    // The count, too, takes them at once.
    EXPECT_EQ(filme->recordCount(), 8);

    // A move after a pause sees the other program's rows.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    filme->moveNext();
    // The other program's Ärger takes its German place after Arger.
    EXPECT_EQ(where(*filme), QStringLiteral("Ärger"));

    const struct {
        const char* op;
        const char* key;
        const char* found;
    } seeks[] = {
        {"=", "öl", "Öl"},          {"=", "ÜBEL", "Übel"},     {"<=", "Strassf", "Straße"},
        {">", "arger", "Ärger"},    {"<", "Arger", "apfel"},   {">=", "OL", "Öl"},
        {"=", "Oel", nullptr},      {"<=", "B", "Ärger"},
    };
    for (const auto& s : seeks) {
        filme->seek(QString::fromUtf8(s.op), QString::fromUtf8(s.key));
        EXPECT_EQ(where(*filme), s.found ? QString::fromUtf8(s.found) : QStringLiteral("<none>"))
            << s.op << " " << s.key;
    }
    const QStringList german = {"apfel", "Arger", "Ärger", "Bert", "Öl", "Straße", "Übel", "Zorro"};
    EXPECT_EQ(scan(*filme, true), german);
    EXPECT_EQ(scan(*filme, false), QStringList(german.rbegin(), german.rend()));

    // A row the other program deleted is passed over; one it renamed moves.
    filme->seek(QStringLiteral("="), QStringLiteral("Bert"));
    ASSERT_EQ(plain.query("DELETE FROM Filme WHERE Titel = 'Öl'"), QStringList());
    ASSERT_EQ(plain.query("UPDATE Filme SET Titel = 'Aal' WHERE Titel = 'Straße'"), QStringList());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // From Bert the deleted Öl is passed over and the move lands on Übel; the renamed Straße is
    // now Aal and comes first.
    filme->moveNext();
    EXPECT_EQ(where(*filme), QStringLiteral("Übel"));
    filme->moveFirst();
    EXPECT_EQ(where(*filme), QStringLiteral("Aal"));
    EXPECT_EQ(filme->recordCount(), 7);

    // Its rows take part in the duplicate check at once, even without a move.
    ASSERT_EQ(plain.query("INSERT INTO Filme (Titel) VALUES ('Ödland')"), QStringList());
    filme->addNew();
    filme->setField(QStringLiteral("Titel"), QStringLiteral("ödland"));
    // SQLite's NOCASE folds only ASCII letters and would accept ödland beside Ödland, so this
    // refusal comes from the cursor's own German check.
    EXPECT_EQ(codeOf([&] { filme->update(); }), SQLITE_CONSTRAINT_PRIMARYKEY);
}

// The German duplicate check, through the order's snapshot (an index is set)
// and through a scan of the table (none is).
TEST_F(Cursor, UpdateRefusesKeysThatDifferOnlyInGermanCase)
{
    add({"Matrix", "Ärger", "Bert"});
    database->execute(QStringLiteral("INSERT INTO Unterordner VALUES ('Matrix', 'Öl CD 1')"));
    database->execute(QStringLiteral("CREATE TABLE Liste (Name TEXT COLLATE NOCASE UNIQUE, Nr INTEGER)"));
    database->execute(QStringLiteral("INSERT INTO Liste VALUES ('Übel', 1)"));

    enum Action { AddNew, EditBert, EditAerger };
    const struct {
        const char* table;
        const char* column;
        Action action;
        const char* value;
        int code;
    } rows[] = {
        {"Filme", "Titel", AddNew, "ärger", SQLITE_CONSTRAINT_PRIMARYKEY},
        {"Filme", "Titel", AddNew, "MATRIX", SQLITE_CONSTRAINT_PRIMARYKEY},  // the file's own key
        {"Filme", "Titel", AddNew, "Arger", 0},
        {"Filme", "Titel", EditBert, "ÄRGER", SQLITE_CONSTRAINT_PRIMARYKEY},
        {"Filme", "Titel", EditAerger, "ärger", 0},  // its own key in another case
        {"Unterordner", "Titel2", AddNew, "öl cd 1", SQLITE_CONSTRAINT_PRIMARYKEY},
        {"Liste", "Name", AddNew, "ÜBEL", SQLITE_CONSTRAINT_UNIQUE},
    };
    for (const bool indexed : {true, false}) {
        for (const auto& row : rows) {
            const std::string label = std::string(indexed ? "indexed " : "") + row.table + " " + row.value;
            // Never committed, so the end of each case undoes its write; the check after the loops
            // shows that.
            Database::Transaction scratch(*database);  // each case starts from the same rows
            auto cursor = database->table(QString::fromUtf8(row.table));
            cursor->setIndex(indexed ? QString::fromUtf8(row.column) : QString());
            if (row.action == AddNew) {
                cursor->addNew();
            } else {
                // The row is found through the primary key and carried over by bookmark, because
                // the index under test may be none.
                cursor->setIndex(QStringLiteral("PrimaryKey"));
                cursor->seek(QStringLiteral("="), row.action == EditBert ? QStringLiteral("Bert") : QStringLiteral("Ärger"));
                const long long rowid = cursor->bookmark();
                cursor->setIndex(indexed ? QString::fromUtf8(row.column) : QString());
                cursor->setBookmark(rowid);
                cursor->edit();
            }
            cursor->setField(QString::fromUtf8(row.column), QString::fromUtf8(row.value));
            try {
                cursor->update();
                EXPECT_EQ(row.code, 0) << label;
            } catch (const DbError& e) {
                EXPECT_EQ(e.code(), row.code) << label;
                // Every refusal has SQLite's own message text, even where the code is
                // SQLITE_CONSTRAINT_PRIMARYKEY.
                EXPECT_EQ(e.message(), QStringLiteral("UNIQUE constraint failed: %1.%2")
                                           .arg(QString::fromUtf8(row.table), QString::fromUtf8(row.column)))
                    << label;
            }
        }
    }
    EXPECT_EQ(column(QStringLiteral("SELECT Titel FROM Filme ORDER BY rowid")),
              QStringList({"Matrix", "Ärger", "Bert"}));
}

// A write taken back by a rollback leaves no trace in the order.
TEST_F(Cursor, ARolledBackWriteLeavesTheOrderAsTheFileHasIt)
{
    add({"Arger", "Bert", "Zorro"});
    auto filme = database->table(QStringLiteral("Filme"));
    filme->setIndex(QStringLiteral("PrimaryKey"));
    for (const bool savepoint : {false, true}) {
        {
            // In the first pass tx is never committed, so leaving the block rolls back both the
            // insert and the delete.
            Database::Transaction tx(*database);
            if (savepoint)
                database->execute(QStringLiteral("SAVEPOINT s"));
            filme->addNew();
            filme->setField(QStringLiteral("Titel"), QStringLiteral("Ärger"));
            filme->update();
            filme->seek(QStringLiteral("="), QStringLiteral("Bert"));
            filme->deleteCurrent();
            // Inside the transaction the cursor sees its own writes.
            EXPECT_EQ(scan(*filme, true), QStringList({"Arger", "Ärger", "Zorro"}));
            if (savepoint) {
                // Rolling back to the savepoint must restore Bert in the order before the commit.
                database->execute(QStringLiteral("ROLLBACK TO s"));
                database->execute(QStringLiteral("RELEASE s"));
                EXPECT_EQ(scan(*filme, true), QStringList({"Arger", "Bert", "Zorro"}));
                tx.commit();
            }
        }
        EXPECT_EQ(scan(*filme, true), QStringList({"Arger", "Bert", "Zorro"})) << savepoint;
        filme->seek(QStringLiteral("="), QStringLiteral("ärger"));
        // Nothing of the rolled-back row is left to seek.
        EXPECT_TRUE(filme->noMatch());
    }
}

namespace {

// What a use right after setIndex does, and where the cursor then stands.
struct ErsteNutzung {
    const char* name;
    std::function<void(TableCursor&)> tun;
    const char* danach;  // where the cursor stands afterwards
};

// Each use once on a fresh index (its order read by that use) and once on an
// order already read (a seek before).
class RightAfterSetIndex : public Cursor, public ::testing::WithParamInterface<std::tuple<ErsteNutzung, bool>> {};

}  // namespace

TEST_P(RightAfterSetIndex, TheCursorStandsOnTheFirstRowInGermanOrder)
{
    const auto& [nutzung, gelesen] = GetParam();
    add({"Bert", "Ärger", "apfel", "Zorro"});
    auto filme = database->table(QStringLiteral("Filme"));
    if (gelesen) {
        filme->setIndex(QStringLiteral("PrimaryKey"));
        filme->seek(QStringLiteral("="), padded(QStringLiteral("Zorro")));
    }
    // setIndex again, even on the same index, must put the cursor on the first row in German
    // order.
    filme->setIndex(QStringLiteral("PrimaryKey"));
    EXPECT_TRUE(filme->hasCurrent());
    EXPECT_FALSE(filme->bof() || filme->eof());
    nutzung.tun(*filme);
    EXPECT_EQ(where(*filme), QString::fromUtf8(nutzung.danach));
}

// From apfel: MovePrevious goes to BOF. Edit renames apfel to Zwerg, which moves it last, so
// MoveNext gives EOF. AddNew of "Aal" leaves the cursor on apfel. Deleting apfel and moving next
// gives Ärger.
INSTANTIATE_TEST_SUITE_P(
    Uses, RightAfterSetIndex,
    testing::Combine(
        testing::Values(
            ErsteNutzung{"Field", [](TableCursor&) {}, "apfel"},
            ErsteNutzung{"MoveNext", [](TableCursor& c) { c.moveNext(); }, "Ärger"},
            ErsteNutzung{"MovePrevious", [](TableCursor& c) { c.movePrevious(); }, "<BOF>"},
            ErsteNutzung{"MoveLast", [](TableCursor& c) { c.moveLast(); }, "Zorro"},
            ErsteNutzung{"Seek", [](TableCursor& c) { c.seek(QStringLiteral(">="), QStringLiteral("B")); }, "Bert"},
            ErsteNutzung{"Bookmark",
                         [](TableCursor& c) {
                             const long long apfel = c.bookmark();
                             c.moveLast();
                             c.setBookmark(apfel);
                         },
                         "apfel"},
            ErsteNutzung{"Edit",
                         [](TableCursor& c) {
                             c.edit();
                             c.setField(QStringLiteral("Titel"), QStringLiteral("Zwerg"));
                             c.update();
                             c.moveNext();
                         },
                         "<EOF>"},
            ErsteNutzung{"AddNew",
                         [](TableCursor& c) {
                             c.addNew();
                             c.setField(QStringLiteral("Titel"), QStringLiteral("Aal"));
                             c.update();
                         },
                         "apfel"},
            ErsteNutzung{"Delete",
                         [](TableCursor& c) {
                             c.deleteCurrent();
                             c.moveNext();
                         },
                         "Ärger"}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<ErsteNutzung, bool>>& fall) {
        // The name tells whether the order had already been read.
        return std::string(std::get<0>(fall.param).name) + (std::get<1>(fall.param) ? "OnAnOrderRead" : "OnAFreshIndex");
    });

namespace {

// Counts the reads of Filme's whole order ("SELECT rowid, "Titel" FROM "Filme"").
class OrderReads {
public:
    explicit OrderReads(Database& database) : m_handle(database.handle())
    {
        // SQLITE_TRACE_STMT calls seen as each statement starts; sqlite3_sql gives its text as
        // prepared.
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &OrderReads::seen, this);
    }
    // Unregisters, so that the hook never runs with a destroyed object.
    ~OrderReads() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    OrderReads(const OrderReads&) = delete;
    OrderReads& operator=(const OrderReads&) = delete;
    int count = 0;

private:
    static int seen(unsigned, void* self, void* statement, void*)
    {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        // Counts only the exact text of that statement; any other read of Filme is not counted.
        if (sql && std::strcmp(sql, "SELECT rowid, \"Titel\" FROM \"Filme\"") == 0)
            ++static_cast<OrderReads*>(self)->count;
        return 0;
    }
    sqlite3* m_handle;
};

}  // namespace

// The lending log and the sub-entries are written beside the titles: a step
// through the titles after such a write goes on in the order it has, without
// sorting every title again.
TEST_F(Cursor, WritesIntoOtherTablesLeaveTheOrderAsRead)
{
    add({"Bert", "Ärger", "apfel", "Zorro"});
    database->execute(QStringLiteral("CREATE TABLE Ausleihe (Titel TEXT, Wer TEXT)"));
    auto filme = database->table(QStringLiteral("Filme"));
    filme->setIndex(QStringLiteral("PrimaryKey"));
    filme->seek(QStringLiteral("="), QStringLiteral("Ärger"));
    // Attached after the seek, so the read of the order that the seek needed is not counted.
    const OrderReads reads(*database);
    database->execute(QStringLiteral("INSERT INTO Ausleihe VALUES ('Ärger', 'Eva')"));
    database->execute(QStringLiteral("INSERT INTO Unterordner VALUES ('Ärger', 'Teil 1')"));
    database->execute(QStringLiteral("UPDATE Unterordner SET Titel2 = 'Teil 2'"));
    database->execute(QStringLiteral("DELETE FROM Ausleihe"));
    filme->moveNext();
    EXPECT_EQ(where(*filme), QStringLiteral("Bert"));
    filme->moveNext();
    filme->movePrevious();
    filme->seek(QStringLiteral(">="), QStringLiteral("Z"));
    EXPECT_EQ(where(*filme), QStringLiteral("Zorro"));
    // None of the writes into Ausleihe and Unterordner made the cursor read Filme's order again.
    EXPECT_EQ(reads.count, 0);
}

namespace {

// A write into Filme made beside the cursor, by a statement of the connection.
struct FremdesSchreiben {
    const char* name;
    std::vector<const char*> sql;
    std::vector<const char*> danach;  // the titles in German order afterwards
};

void PrintTo(const FremdesSchreiben& fall, std::ostream* os)
{
    *os << fall.name;
}

class WritesIntoTheTable : public Cursor, public ::testing::WithParamInterface<FremdesSchreiben> {};

}  // namespace

// Whatever way a row of the table changes, the next step sees it.
TEST_P(WritesIntoTheTable, AreSeenAtTheNextStep)
{
    const FremdesSchreiben& fall = GetParam();
    add({"Bert", "Ärger", "apfel", "Zorro"});
    auto filme = database->table(QStringLiteral("Filme"));
    filme->setIndex(QStringLiteral("PrimaryKey"));
    // Stands on Ärger so that there are rows on both sides when the write comes.
    filme->seek(QStringLiteral("="), QStringLiteral("Ärger"));
    for (const char* sql : fall.sql)
        database->execute(QString::fromUtf8(sql));
    QStringList erwartet;
    for (const char* titel : fall.danach)
        erwartet << QString::fromUtf8(titel);
    // Steps only, no seek or move to an end: back to the start, then forward
    // to the end.
    QStringList davor;
    // The rows before the current one are collected in reverse while stepping back to BOF; how
    // many there are depends on the write, so only that prefix is compared.
    filme->movePrevious();
    while (!filme->bof()) {
        davor.prepend(filme->field(QStringLiteral("Titel")).toString());
        filme->movePrevious();
    }
    EXPECT_EQ(davor, erwartet.mid(0, davor.size()));
    QStringList alle;
    // From BOF the steps forward must give the whole order after the write.
    filme->moveNext();
    while (!filme->eof()) {
        alle << filme->field(QStringLiteral("Titel")).toString();
        filme->moveNext();
    }
    EXPECT_EQ(alle, erwartet);
    EXPECT_EQ(filme->recordCount(), erwartet.size());
}

// REPLACE removes Bert because the ASCII key clashes with bert, and adds bert as a new row. A
// trigger on Unterordner writes into Filme. Filme can be dropped and built again under its own
// name.
INSTANTIATE_TEST_SUITE_P(
    Writes, WritesIntoTheTable,
    testing::Values(
        FremdesSchreiben{"Insert", {"INSERT INTO Filme (Titel) VALUES ('Aal')"}, {"Aal", "apfel", "Ärger", "Bert", "Zorro"}},
        FremdesSchreiben{"Update", {"UPDATE Filme SET Titel = 'Anton' WHERE Titel = 'Zorro'"},
                         {"Anton", "apfel", "Ärger", "Bert"}},
        FremdesSchreiben{"DeleteOne", {"DELETE FROM Filme WHERE Titel = 'apfel'"}, {"Ärger", "Bert", "Zorro"}},
        FremdesSchreiben{"DeleteEveryRow", {"DELETE FROM Filme"}, {}},
        FremdesSchreiben{"Replace", {"REPLACE INTO Filme (Titel, Wer) VALUES ('bert', 'Eva')"},
                         {"apfel", "Ärger", "bert", "Zorro"}},
        FremdesSchreiben{"ByATriggerOfAnotherTable",
                         {"CREATE TRIGGER neu AFTER INSERT ON Unterordner BEGIN "
                          "INSERT INTO Filme (Titel) VALUES (new.Titel2); END",
                          "INSERT INTO Unterordner VALUES ('Bert', 'Aal')"},
                         {"Aal", "apfel", "Ärger", "Bert", "Zorro"}},
        FremdesSchreiben{"TableBuiltAnew",
                         {"CREATE TABLE Neu AS SELECT * FROM Filme WHERE Titel <> 'Bert'", "DROP TABLE Filme",
                          "ALTER TABLE Neu RENAME TO Filme"},
                         {"apfel", "Ärger", "Zorro"}}),
    [](const testing::TestParamInfo<FremdesSchreiben>& fall) { return std::string(fall.param.name); });

// A row that goes at once after it is written (a trigger here, another program
// in the field): the write stands, no row is current, the next move starts
// afresh, and the log says which row went.
TEST_F(Cursor, AnEditedRowGoneAtOnceLeavesNoCurrentRowAndIsSaid)
{
    // Deletes the row as soon as its Wer becomes 'weg', so the row written by update is gone when
    // the cursor would read it back.
    database->execute(QStringLiteral("CREATE TRIGGER weg AFTER UPDATE OF Wer ON Filme WHEN new.Wer = 'weg' "
                                     "BEGIN DELETE FROM Filme WHERE rowid = new.rowid; END"));
    // warnungen holds what gesagt returns for the category while the block runs; the check after
    // the block looks in it for the cursor's message.
    const QStringList warnungen = testing_support::gesagt("rondavex.platform.db", [&] {
        database->execute(QStringLiteral("DELETE FROM Filme"));
        // Alien gets rowid 1 in the emptied table, so Matrix is row 2, the number the message
        // names.
        add({QStringLiteral("Alien"), QStringLiteral("Matrix"), QStringLiteral("Zorro")});
        auto filme = database->table(QStringLiteral("Filme"));
        filme->setIndex(QStringLiteral("PrimaryKey"));
        filme->seek(QStringLiteral("<="), padded(QStringLiteral("Matrix")));
        ASSERT_EQ(where(*filme), QStringLiteral("Matrix"));
        filme->edit();
        filme->setField(QStringLiteral("Wer"), QStringLiteral("weg"));
        filme->update();
        // The update itself succeeded, yet no row is current; the next scan starts afresh on the
        // two rows left.
        EXPECT_FALSE(filme->hasCurrent());
        EXPECT_EQ(column(QStringLiteral("SELECT Titel FROM Filme ORDER BY Titel")),
                  QStringList({QStringLiteral("Alien"), QStringLiteral("Zorro")}));
        EXPECT_EQ(scan(*filme, true), QStringList({QStringLiteral("Alien"), QStringLiteral("Zorro")}));
    });
    // The message names the table and the rowid of the row that went.
    EXPECT_FALSE(warnungen.filter(QStringLiteral("Die geschriebene Zeile 2 von Filme ist nicht mehr da; kein Satz ist "
                                                 "der aktuelle:"))
                     .isEmpty())
        << warnungen.join('\n').toStdString();
}
