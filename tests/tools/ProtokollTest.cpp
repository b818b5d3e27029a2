// What the tools program passes over: a grid whose catalogue cannot be read
// stays empty, a page of it that cannot be read shows empty cells. The log
// says why once QT_LOGGING_RULES turns "rondavex.tools" on, and nothing without.
#include "tests/frame/Katalogfixture.h"
#include "tests/support/Mitschnitt.h"
#include "tests/tools/ToolsFixture.h"
#include "tools/Datagrid.h"
#include "tools/FilmeModell.h"

#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class Uebergangen : public ::testing::TestWithParam<Uebergangsfall> {};

// Another program renames table Filme while the grid is open; the user scrolls
// to a page not read yet.
void seiteVerloren()
{
    Programmordner o;
    {
        auto db = katalogAnlegen(o.folder.file("filme.mdb"), QStringLiteral("1.4.1"));
        db::Database::Transaction t(*db);
        for (int i = 0; i < FilmeModell::SeitenGroesse * 4; ++i)
            db->execute("INSERT INTO Filme (Titel) VALUES (?)", {QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0'))});
        t.commit();
    }
    auto f = o.starten();
    wählen(f->cmbDBU, QStringLiteral("filme"));
    f->cmdDBAnsicht->click();
    ASSERT_NE(f->datagrid(), nullptr);
    QAbstractItemModel* grid = f->datagrid()->DataGrid1->model();
    EXPECT_EQ(grid->data(grid->index(0, 0)).toString(), "Ärger im Paradies");
    db::Database::open(o.folder.file("filme.mdb"))->execute("ALTER TABLE Filme RENAME TO Weg");
    const int letzte = grid->rowCount() - 1;
    f->datagrid()->DataGrid1->scrollTo(grid->index(letzte, 0));
    EXPECT_EQ(grid->data(grid->index(letzte, 0)).toString(), "");
    EXPECT_EQ(grid->data(grid->index(0, 0)).toString(), "Ärger im Paradies") << "a page read before stays";
    EXPECT_TRUE(o.fake.messages.shown.empty());
}

// A catalogue that lost its table Filme after tools looked for it.
void tabelleVerloren()
{
    TempFolder t;
    auto db = katalogAnlegen(t.file("filme.mdb"), QStringLiteral("1.4.1"));
    db->execute("DROP TABLE Filme");
    Datagrid grid(std::move(db));
    grid.Form_Load();
    EXPECT_EQ(grid.DataGrid1->model(), nullptr);
}

}  // namespace

TEST_P(Uebergangen, TheGridShowsWhatItCanAndTheLogSaysWhyOnlyWhenTurnedOn)
{
    sagtNurEingeschaltet("rondavex.tools", GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Werkzeuge, Uebergangen,
    ::testing::Values(Uebergangsfall{"APageOfTheGridThatCannotBeRead", seiteVerloren,
                                     "Die Zeilen ab 513 der Tabellen-Ansicht bleiben leer: no such table: Filme"},
                      Uebergangsfall{"AGridWithoutTableFilme", tabelleVerloren,
                                     "Die Tabellen-Ansicht bleibt leer: die Tabelle Filme lässt sich nicht lesen:"}),
    fallname);
