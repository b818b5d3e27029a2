// What the frame passes over: a combo box fill that fails part way, a typed
// text that is no pattern, an upgrade statement that a catalogue does not
// take. The user sees what he saw before; the log says what was passed over
// and why once QT_LOGGING_RULES turns "rondavex.frame" on, and nothing without.
#include "frame/Eingabekombi.h"
#include "frame/FillCombo.h"
#include "frame/Schemaupgrade.h"
#include "tests/frame/Katalogfixture.h"
#include "tests/support/Doubles.h"
#include "tests/support/Kombis.h"
#include "tests/support/Mitschnitt.h"
#include "tests/support/TempFolder.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace {

struct Rahmenfall {
    const char* name;
    std::function<void()> lauf;  // what the user does, with what he sees checked
    const char* gesagt;          // the warning that names what was passed over and why
};

void PrintTo(const Rahmenfall& fall, std::ostream* os)
{
    *os << fall.name;
}

class Uebergangen : public ::testing::TestWithParam<Rahmenfall> {};

void auswahlFuellen()
{
    TempFolder folder;
    auto d = db::Database::create(folder.file("k.mdb"));
    d->execute("CREATE TABLE t (a, b)");
    d->execute("INSERT INTO t VALUES ('eins', 1), ('zwei', 2), ('drei', 3)");
    vb::ComboBox box;
    box.setObjectName("cmbFormat1");
    // The third row's value overflows.
    FillCombo(box, *d, "SELECT CASE WHEN b = 3 THEN abs(b - 9223372036854775807 - 4) ELSE a END FROM t");
    EXPECT_EQ(einträge(&box), QStringList({"eins", "zwei"}));
}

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
    const QStringList warnungen = gesagt("rondavex.frame", GetParam().lauf);
    EXPECT_FALSE(warnungen.filter(GetParam().gesagt).isEmpty()) << warnungen.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rahmen, Uebergangen,
    ::testing::Values(
        Rahmenfall{"AComboFillThatFailsPartWay", auswahlFuellen,
                   "Die Auswahlliste cmbFormat1 zeigt nur die 2 Einträge vor dem Fehler: integer overflow"},
        Rahmenfall{"ATypedTextThatIsNoPattern", musterTippen,
                   "Das Getippte [ ist kein Muster; es wählt keinen Eintrag: Ungültige Musterzeichenfolge"},
        Rahmenfall{"AnUpgradeStatementTheCatalogueDoesNotTake", altenKatalogHeben,
                   "Übergangen: ALTER TABLE Design DROP COLUMN TextFarbe - "}),
    [](const auto& i) { return std::string(i.param.name); });
