/*
 * Tests FillCombo, which replaces a combo box's entries with the first column of a query's rows.
 * Numbers are shown with a decimal comma, NULL values are skipped, and the typed text and the
 * selection are cleared. A query that cannot run leaves the box empty. A query that fails part way
 * keeps the rows read before the failure and logs a warning under "rondavex.frame".
 */
#include "frame/FillCombo.h"

#include "tests/support/Kombis.h"
#include "tests/support/Mitschnitt.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using testing_support::TempFolder;

using testing_support::einträge;
using testing_support::gesagt;

TEST(FillCombo, AddsTheFirstColumnInQueryOrderSkippingNull)
{
    TempFolder folder;
    auto d = db::Database::create(folder.file("k.mdb"));
    d->execute("CREATE TABLE t (a, b)");
    // With the parameter 0, all five rows pass b > ?, and ORDER BY b fixes their order; only the
    // Null row gives no entry, so four remain.
    d->execute("INSERT INTO t VALUES ('b', 1), (Null, 2), (2.5, 3), (2.0, 4), ('It''s', 5)");
    vb::ComboBox box;
    box.setEditable(true);
    box.addItem("alt");
    box.setText("getippt");
    FillCombo(box, *d, "SELECT a FROM t WHERE b > ? ORDER BY b", {0});
    // 2.5 is shown as "2,5" and 2.0 as "2", so numbers do not keep their stored form.
    EXPECT_EQ(einträge(&box), QStringList({"b", "2,5", "2", "It's"}));
    EXPECT_EQ(box.text(), "") << "the typed text goes too";
    EXPECT_EQ(box.currentIndex(), -1);
}

TEST(FillCombo, AQueryThatCannotRunLeavesTheBoxEmpty)
{
    TempFolder folder;
    auto d = db::Database::create(folder.file("k.mdb"));
    vb::ComboBox box;
    box.addItem("alt");
    FillCombo(box, *d, "SELECT a FROM fehlt");
    EXPECT_EQ(box.count(), 0);
    // The statement has one placeholder but the list gives no value; this fails like a missing
    // table and clears the old entry as well.
    FillCombo(box, *d, "SELECT ?", {});
    EXPECT_EQ(box.count(), 0) << "a missing value is a failure too";
}

TEST(FillCombo, AQueryThatFailsOnARowKeepsTheRowsBeforeIt)
{
    // The lambda builds and fills the box; the lines that gesagt returns for the category are
    // checked after it.
    const QStringList warnungen = gesagt("rondavex.frame", [] {
        TempFolder folder;
        auto d = db::Database::create(folder.file("k.mdb"));
        d->execute("CREATE TABLE t (a, b)");
        d->execute("INSERT INTO t VALUES ('eins', 1), ('zwei', 2), ('drei', 3), ('vier', 4)");
        vb::ComboBox box;
        box.setObjectName("cmbFormat1");
        box.addItem("alt");
        // The third row's value overflows: the statement stops there (rows in the order added).
        FillCombo(box, *d, "SELECT CASE WHEN b = 3 THEN abs(b - 9223372036854775807 - 4) ELSE a END FROM t");
        EXPECT_EQ(einträge(&box), QStringList({"eins", "zwei"}));
    });
    // What the box left out is said in the frame's log.
    EXPECT_FALSE(warnungen.filter("Die Auswahlliste cmbFormat1 zeigt nur die 2 Einträge vor dem Fehler: integer overflow")
                     .isEmpty())
        << warnungen.join('\n').toStdString();
}
