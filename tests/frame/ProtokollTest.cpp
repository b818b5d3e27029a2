// What the frame passes over: a typed text that is no pattern, an upgrade
// statement that a catalogue does not take. The user sees what he saw before;
// the log says what was passed over and why once QT_LOGGING_RULES turns
// "rondavex.frame" on, and nothing without. (A combo box fill that fails part
// way: FillComboTest.)
#include "frame/Eingabekombi.h"
#include "frame/Schemaupgrade.h"
#include "platform/vb/VbControls.h"
#include "tests/frame/Katalogfixture.h"
#include "tests/support/Doubles.h"
#include "tests/support/Kombis.h"
#include "tests/support/Mitschnitt.h"
#include "tests/support/TempFolder.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class Uebergangen : public ::testing::TestWithParam<Uebergangsfall> {};

void musterTippen()
{
    vb::ComboBox box;
    box.setEditable(true);
    box.addItems({"DVD", "[x"});
    QLineEdit ziel;
    frame::Eingabekombi kombi(&box, &ziel, 10, [] {}, {.enterNimmt = false, .enterFügtEin = false, .muster = true});
    tippenImFokus(&box, "[");
    EXPECT_EQ(box.text(), "[") << "an unclosed bracket completes nothing";
}

void altenKatalogHeben()
{
    TempFolder folder;
    folder.write("Cd.ini", "[DB]\r\nDB Name0=filme\r\n");
    // One that lost the column that 1.1.0 drops and adds afresh.
    katalogAnlegen(folder.file("filme.mdb"), "1.0.91")->execute("ALTER TABLE Design DROP COLUMN TextFarbe");
    FakeServices fake(folder.path());
    frame::Schemaupgrade upgrade(fake.services, "filme");
    EXPECT_TRUE(upgrade.przDBVersion());
    EXPECT_EQ(upgrade.takeDatabase()->scalar("SELECT nr FROM Version").toString(), "1.4.1");
}

}  // namespace

TEST_P(Uebergangen, TheUserSeesWhatHeSawAndTheLogSaysWhyOnlyWhenTurnedOn)
{
    sagtNurEingeschaltet("rondavex.frame", GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Rahmen, Uebergangen,
    ::testing::Values(Uebergangsfall{"ATypedTextThatIsNoPattern", musterTippen,
                                     "Das Getippte [ ist kein Muster; es wählt keinen Eintrag: Ungültige Musterzeichenfolge"},
                      Uebergangsfall{"AnUpgradeStatementTheCatalogueDoesNotTake", altenKatalogHeben,
                                     "Übergangen: ALTER TABLE Design DROP COLUMN TextFarbe - no such column"}),
    fallname);
