// What the main window passes over in a catalogue it cannot wholly read: the
// user sees the rest as before, and the log says the step and its cause once
// QT_LOGGING_RULES turns "rondavex.catalogue" on; without it nothing is said.
#include "tests/catalogue/Filmkatalog.h"
#include "tests/support/Mitschnitt.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

struct Schadenfall {
    const char* name;
    QStringList schaden;  // statements run on the catalogue before the start
    const char* gesagt;   // the warning that names the step and its cause
    bool zeigtMatrix;     // the clicked title comes on display
};

void PrintTo(const Schadenfall& fall, std::ostream* os)
{
    *os << fall.name;
}

class Uebergangen : public ::testing::TestWithParam<Schadenfall> {};

}  // namespace

TEST_P(Uebergangen, TheRestIsShownAndTheStepIsSaidOnlyWhenTurnedOn)
{
    const Schadenfall& fall = GetParam();
    const QStringList warnungen = gesagt("rondavex.catalogue", [&] {
        Filmkatalog k;
        for (const QString& sql : fall.schaden)
            k.ausführen(sql);
        frmFilme& f = k.fenster();
        f.c.Alle->click();
        EXPECT_EQ(k.titel(), alleTitel());
        f.c.lfListe->setCurrentRow(int(k.titel().indexOf("Matrix")));
        if (fall.zeigtMatrix) {
            EXPECT_EQ(f.c.tfTitel->text(), "Matrix");
            EXPECT_EQ(f.c.tfFormat->text(), "DVD");
            EXPECT_EQ(f.c.tfDatum->text(), "01.05.2024");
            EXPECT_FALSE(f.c.cmdUnterordner->isHidden()) << "the steps after the one passed over still ran";
        }
    });
    EXPECT_FALSE(warnungen.filter(fall.gesagt).isEmpty()) << warnungen.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Katalog, Uebergangen,
    ::testing::Values(
        // The display of a title, one step at a time.
        Schadenfall{"InfoColumnMissing",
                    {"ALTER TABLE Filme DROP COLUMN Info"},
                    "Übergangen: die Anzeige der Info - Element in dieser Auflistung nicht gefunden: Info (3265)",
                    true},
        // The lookup of a clicked title.
        Schadenfall{"TitleKeyMissing",
                    {"CREATE TABLE F2 AS SELECT * FROM Filme", "DROP TABLE Filme", "ALTER TABLE F2 RENAME TO Filme"},
                    "Übergangen: das Suchen des Titels - 'PrimaryKey' ist kein Index der Tabelle 'Filme'. (3800)",
                    false},
        // The combo boxes, filled from the titles' values.
        Schadenfall{"CategoryColumnMissing",
                    {"ALTER TABLE Filme DROP COLUMN Cat"},
                    "Die Auswahl von Cat endet nach 0 Einträgen: no such column: Cat",
                    false},
        // The start, which opens the sub-entries' table.
        Schadenfall{"SubEntryTableMissing",
                    {"DROP TABLE Unterordner"},
                    "Die Tabelle Unterordner lässt sich nicht öffnen: Die Tabelle 'Unterordner' wurde nicht gefunden.",
                    true}),
    [](const auto& i) { return std::string(i.param.name); });
