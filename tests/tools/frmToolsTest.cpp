// The tools window: start-up lists, switch, rename, look, start and end.
#include "platform/db/FileRename.h"
#include "platform/db/LockFile.h"
#include "platform/system/Dateigrund.h"
#include "tests/support/FileSystemFaults.h"
#include "tests/tools/ToolsFixture.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>

using namespace testing_support;

namespace {

// Sixty characters, eleven more than the 49 the start-up fields keep: tests compare with
// Sechzig.left(49) where a name is cut and with the whole string where it must survive uncut.
const QString Sechzig = QStringLiteral("abcdefghij").repeated(6);

// ---- Start-up lists ---------------------------------------------------------

struct Start {
    // One start-up case: the settings file the folder starts with, the catalogues and other files
    // placed in it, and what both boxes and tfDB1 must show afterwards.
    const char* name;
    // The bytes Cd.ini holds before the form starts, with CRLF line ends.
    QByteArray cdIni;
    QStringList liste;   // both combo boxes
    QString quelle;      // tfDB1
    QStringList kataloge = {};  // catalogue files in the folder
    // Files beside them that are no catalogues of the folder.
    void (*andere)(Programmordner& o) = nullptr;
};

// Google Test calls this overload to print a failing parameter, so a failure shows the case name
// and not a byte dump of the struct.
void PrintTo(const Start& p, std::ostream* os)
{
    *os << p.name;
}

class Startliste : public testing::TestWithParam<Start> {};

TEST_P(Startliste, ListsBothNamesInBothBoxes)
{
    const Start& s = GetParam();
    // Everything the lists are built from must exist before starten(), as the form reads the
    // folder and Cd.ini only at start.
    Programmordner o(s.cdIni);
    for (const QString& k : s.kataloge)
        o.katalog(k);
    if (s.andere)
        s.andere(o);
    // starten() hands back an owning pointer to a freshly started form on this folder.
    auto f = o.starten();
    EXPECT_EQ(einträge(f->cmbDB), s.liste);
    EXPECT_EQ(einträge(f->cmbDBU), s.liste);
    EXPECT_EQ(f->tfDB1->text(), s.quelle);
    // tfDB(0) and tfDB(1) mirror the first two list entries, so an empty key shows as an empty
    // field.
    EXPECT_EQ(f->tfDB(0)->text(), s.liste.value(0));
    EXPECT_EQ(f->tfDB(1)->text(), s.liste.value(1));
    // No entry is picked: the box shows its design text and nothing is the working catalogue.
    EXPECT_EQ(f->cmbDBU->currentIndex(), -1);
    EXPECT_EQ(f->cmbDBU->placeholderText(), QStringLiteral("DB wählen"));
    // Nothing is the working catalogue until the user picks one in cmbDBU.
    EXPECT_TRUE(f->arbeitsName().isEmpty());
    // The boxes of the old and the new value show nothing until a field is chosen.
    for (const vb::ComboBox* box : {f->cmbCombo, f->cmbCombo1}) {
        EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
        EXPECT_EQ(box->lineEdit()->text(), QString()) << box->objectName().toStdString();
        EXPECT_EQ(box->count(), 0) << box->objectName().toStdString();
    }
    // Not even the files that are no catalogues raise a message at start-up.
    EXPECT_TRUE(o.fake.messages.shown.empty());
}

// Cases: two named catalogues; no [DB] section, giving two empty entries; a 60-character name cut
// to 49 beside an empty second entry; further catalogues listed after the named two in German
// order, so ".alt" leads, "ärger" sorts beside plain a and case does not split the list; and a
// folder catalogue that comes after two empty entries. Each case's name becomes its test's suffix.
INSTANTIATE_TEST_SUITE_P(
    CdIni, Startliste,
    testing::Values(Start{"ZweiNamen", "[DB]\r\nDB Name0=filme\r\nDB Name1=musik\r\n", {"filme", "musik"}, "filme"},
                    Start{"OhneDB", "[Design]\r\nDefault=0\r\n", {"", ""}, ""},
                    Start{"SechzigZeichen", "[DB]\r\nDB Name0=" + Sechzig.toUtf8() + "\r\n",
                          {Sechzig.left(49), ""}, Sechzig.left(49)},
                    // The two names first, then every other catalogue of the folder in German order.
                    Start{"WeitereKatalogeDanach",
                          "[DB]\r\nDB Name0=filme\r\nDB Name1=musik\r\n",
                          {"filme", "musik", ".alt", "ärger", "Hörbuch", "Zebra"},
                          "filme",
                          {"Zebra", "musik", "Hörbuch", "filme", ".alt", "ärger"},
                          [](Programmordner& o) {
                              // The kataloge loop has already written filme.mdb, so its bytes
                              // serve as a real catalogue for the copies below.
                              const QString katalog = o.folder.file("filme.mdb");
                              // A copy beside a catalogue, a suffix in capitals, a Windows
                              // catalogue, a text and a folder are no catalogues to offer.
                              QFile::copy(katalog, o.folder.file("filme.mdb.bak"));
                              // The same content as a catalogue, yet the upper-case suffix keeps
                              // it out of the lists.
                              QFile::copy(katalog, o.folder.file("Gross.MDB"));
                              // Nineteen bytes of header and 4077 zeros make a 4096-byte file that
                              // the lists must not offer.
                              o.folder.write("windows.mdb", QByteArray("\x00\x01\x00\x00Standard Jet DB", 19)
                                                                + QByteArray(4077, '\0'));
                              // A .mdb suffix on plain text is not enough to be listed.
                              o.folder.write("notiz.mdb", "keine Datenbank");
                              // A folder with a catalogue's suffix is not listed either.
                              QDir(o.folder.path()).mkdir("ordner.mdb");
                          }},
                    // A catalogue that no key names is offered after the two empty entries.
                    Start{"OhneDBMitKatalog", "[Design]\r\nDefault=0\r\n", {"", "", "filme"}, "", {"filme"}}),
    [](const testing::TestParamInfo<Start>& fall) { return std::string(fall.param.name); });

// ---- Switch ---------------------------------------------------------------

struct Wechsel {
    // name0 and name1 seed the two keys; nachher0 and nachher1 are the keys expected after entry
    // wahl is picked.
    const char* name;
    QString name0, name1;
    int wahl;  // index in cmbDB
    QString nachher0, nachher1;
};

void PrintTo(const Wechsel& p, std::ostream* os)
{
    *os << p.name;
}

class Umschalten : public testing::TestWithParam<Wechsel> {};

TEST_P(Umschalten, WritesTheKeysAsTheRuleSays)
{
    const Wechsel& w = GetParam();
    // Builds Cd.ini from the two names, so an empty name1 leaves "DB Name1=" with no value.
    Programmordner o(("[DB]\r\nDB Name0=" + w.name0 + "\r\nDB Name1=" + w.name1 + "\r\n").toUtf8());
    auto f = o.starten();
    // Files are made after start and from the texts the box really lists, so each chosen entry
    // exists on disk while the list still holds only the two keys; empty entries get no file.
    for (const QString& name : einträge(f->cmbDB)) {
        if (!name.isEmpty())
            o.katalog(name);
    }
    // setCurrentIndex does not emit activated, so the test emits it by hand as a user's pick
    // would.
    f->cmbDB->setCurrentIndex(w.wahl);
    emit f->cmbDB->activated(w.wahl);
    EXPECT_EQ(o.ini("DB", "DB Name0"), w.nachher0);
    EXPECT_EQ(o.ini("DB", "DB Name1"), w.nachher1);
    EXPECT_TRUE(o.fake.messages.shown.empty());
    // Nothing on screen is refreshed.
    EXPECT_EQ(f->tfDB1->text(), w.name0.left(49));
    EXPECT_EQ(f->tfDB(0)->text(), w.name0.left(49));
}

// Cases: picking the second entry swaps the keys; picking the current one writes nothing new;
// picking an empty second entry changes nothing. With long names the list holds texts cut to 49,
// so picking "x" plus sixty characters writes "x" plus Sechzig.left(48) as DB Name0 and
// Sechzig.left(49) as DB Name1.
INSTANTIATE_TEST_SUITE_P(
    Wahl, Umschalten,
    testing::Values(Wechsel{"ZweiteTauscht", "filme", "musik", 1, "musik", "filme"},
                    Wechsel{"AktuelleBleibt", "filme", "musik", 0, "filme", "musik"},
                    Wechsel{"OhneZweiteNichts", "filme", "", 1, "filme", ""},
                    Wechsel{"LangeNamenMit49", Sechzig, QStringLiteral("x") + Sechzig, 1,
                            QStringLiteral("x") + Sechzig.left(48), Sechzig.left(49)}),
    [](const testing::TestParamInfo<Wechsel>& fall) { return std::string(fall.param.name); });

TEST(Umschalten, ACatalogueThatIsGoneNeverBecomesTheCurrentOne)
{
    // weg.mdb is never created, so the second key names a missing file.
    Programmordner o("[DB]\r\nDB Name0=filme\r\nDB Name1=weg\r\n");
    o.katalog("filme");
    // Taken before start, so any later write to Cd.ini, even one with the same values rewritten,
    // would show as a difference.
    const QByteArray iniVorher = o.folder.read("Cd.ini");
    auto f = o.starten();
    wählen(f->cmbDB, QStringLiteral("weg"));
    // The single prompt names the full path of the missing file and the catalogue that stays
    // current.
    ASSERT_EQ(o.fake.messages.prompts(),
              QStringList{"Die Datenbank \"" + o.folder.file("weg.mdb")
                          + "\" gibt es nicht, Rondavex könnte sie nicht öffnen. Die aktuelle Datenbank bleibt "
                            "\"filme\"."});
    EXPECT_EQ(o.fake.messages.shown[0].flags, sys::mb::Exclamation);
    // Cd.ini stays byte for byte as it was, so neither key is touched.
    EXPECT_EQ(o.folder.read("Cd.ini"), iniVorher);
    // Choosing the missing catalogue does not create it.
    EXPECT_FALSE(QFile::exists(o.folder.file("weg.mdb")));
}

TEST(Umschalten, PickingInTheFirstBoxOnlyChoosesTheWorkingCatalogue)
{
    Programmordner o("[DB]\r\nDB Name0=filme\r\nDB Name1=musik\r\n");
    auto f = o.starten();
    // cmbDBU only sets the working catalogue; it neither writes the keys nor needs the file to
    // exist.
    wählen(f->cmbDBU, QStringLiteral("musik"));
    EXPECT_EQ(f->arbeitsName(), QStringLiteral("musik"));
    // The working path is the folder's file of that name with the .mdb suffix.
    EXPECT_EQ(f->arbeitsPfad(), o.folder.file("musik.mdb"));
    EXPECT_EQ(o.ini("DB", "DB Name0"), QStringLiteral("filme"));
    EXPECT_FALSE(QFile::exists(o.folder.file("musik.mdb"))) << "nothing is opened or created";
}

// A catalogue that neither key names is chosen as any other: the one that was
// current becomes the second, and no catalogue falls out of the lists.
struct OrdnerWechsel {
    // A switch to a catalogue that may stand in neither key: cdIni seeds the keys, kataloge are
    // files made before start, wahl is the entry picked in cmbDB.
    const char* name;
    QByteArray cdIni;
    QStringList kataloge;
    QString wahl;
    QString nachher0, nachher1;
};

void PrintTo(const OrdnerWechsel& p, std::ostream* os)
{
    *os << p.name;
}

class UmschaltenImOrdner : public testing::TestWithParam<OrdnerWechsel> {};

TEST_P(UmschaltenImOrdner, MakesTheChosenCatalogueCurrent)
{
    const OrdnerWechsel& w = GetParam();
    Programmordner o(w.cdIni);
    for (const QString& k : w.kataloge)
        o.katalog(k);
    auto f = o.starten();
    // Taken before the pick, to show the switch does not reorder or drop entries in the open form.
    const QStringList vorher = einträge(f->cmbDB);
    wählen(f->cmbDB, w.wahl);
    EXPECT_TRUE(o.fake.messages.shown.empty()) << o.fake.messages.prompts().join('|').toStdString();
    EXPECT_EQ(o.ini("DB", "DB Name0"), w.nachher0);
    EXPECT_EQ(o.ini("DB", "DB Name1"), w.nachher1);
    EXPECT_EQ(einträge(f->cmbDB), vorher);
    // A second start on the same folder rereads Cd.ini and the folder, and every catalogue must
    // still be offered.
    const QStringList danach = einträge(o.starten()->cmbDB);
    for (const QString& k : w.kataloge)
        EXPECT_TRUE(danach.contains(k)) << "not listed at the next start: " << k.toStdString();
}

// Cases: without DB Name1 the pick becomes current and filme second; a third catalogue becomes
// current while the old current moves to second and musik, now in neither key, stays listed from
// the folder; without DB Name0 picking filme leaves musik second; without DB Name0 picking musik
// moves it to current and empties DB Name1; and a 60-character folder catalogue is written whole.
INSTANTIATE_TEST_SUITE_P(
    Ordner, UmschaltenImOrdner,
    testing::Values(
        OrdnerWechsel{"OhneZweiteWirdDieGewaehlteAktuell", "[DB]\r\nDB Name0=filme\r\n", {"filme", "musik"}, "musik",
                      "musik", "filme"},
        OrdnerWechsel{"DritteWirdAktuell", "[DB]\r\nDB Name0=filme\r\nDB Name1=musik\r\n",
                      {"filme", "musik", "kinder"}, "kinder", "kinder", "filme"},
        OrdnerWechsel{"OhneAktuelleBleibtDieZweite", "[DB]\r\nDB Name1=musik\r\n", {"filme", "musik"}, "filme",
                      "filme", "musik"},
        OrdnerWechsel{"OhneAktuelleWirdDieZweiteAktuell", "[DB]\r\nDB Name1=musik\r\n", {"musik"}, "musik", "musik",
                      ""},
        // The main program reads the name whole.
        OrdnerWechsel{"LangerName", "[DB]\r\nDB Name0=filme\r\n", {"filme", Sechzig}, Sechzig, Sechzig, "filme"}),
    [](const testing::TestParamInfo<OrdnerWechsel>& fall) { return std::string(fall.param.name); });

// Three catalogues made one after the other with "Neue DB": none of them, and
// not the collection that was current, drops out of reach.
TEST(Kataloge, EveryCatalogueMadeStaysInEveryList)
{
    // No catalogue names are given for Cd.ini; only filme.mdb exists before start.
    Programmordner o;
    o.katalog("filme");
    auto f = o.starten();
    // Shown first, as the typing helper types into the focused field of the creation window.
    f->show();
    for (const QString& name : {QStringLiteral("Musik"), QStringLiteral("Hoerbuch"), QStringLiteral("Kinder")}) {
        f->cmdCreateDB->click();
        // The carriage return ends the input as Enter does, which creates the catalogue.
        tippenImFokus(f->neuDB()->tfDBNameNeu, name + "\r");
    }
    // New catalogues are listed after filme, the newest first, not sorted: Kinder, then Hoerbuch,
    // then Musik.
    const QStringList alle{"filme", "Kinder", "Hoerbuch", "Musik"};
    EXPECT_EQ(einträge(f->cmbDB), alle);
    EXPECT_EQ(einträge(f->cmbDBU), alle);
    // The switch makes Hoerbuch current and moves filme, the old current, to second.
    wählen(f->cmbDB, QStringLiteral("Hoerbuch"));
    EXPECT_EQ(o.ini("DB", "DB Name0"), QStringLiteral("Hoerbuch"));
    EXPECT_EQ(o.ini("DB", "DB Name1"), QStringLiteral("filme"));
    // The first form is destroyed before the second start on the same folder.
    f.reset();

    auto g = o.starten();
    // At the next start the two keys lead, Hoerbuch and filme, and the rest follow in German
    // order: Kinder, Musik.
    EXPECT_EQ(einträge(g->cmbDB), (QStringList{"Hoerbuch", "filme", "Kinder", "Musik"}));
    EXPECT_EQ(einträge(g->cmbDBU), einträge(g->cmbDB));
    wählen(g->cmbDBU, QStringLiteral("Musik"));
    EXPECT_EQ(g->arbeitsPfad(), o.folder.file("Musik.mdb"));
    // Two switches in a row: Kinder becomes current with filme second, then filme becomes current
    // again with Kinder second.
    wählen(g->cmbDB, QStringLiteral("Kinder"));
    wählen(g->cmbDB, QStringLiteral("filme"));
    EXPECT_EQ(o.ini("DB", "DB Name0"), QStringLiteral("filme"));
    EXPECT_EQ(o.ini("DB", "DB Name1"), QStringLiteral("Kinder"));
    const QString erstellt = QStringLiteral(
        "Datenbank erfolgreich generiert! Bitte wechseln Sie die DB wenn Sie die Neue benutzen wollen.");
    // Exactly the three creation messages: no switch and no working pick adds one.
    EXPECT_EQ(o.fake.messages.prompts(), (QStringList{erstellt, erstellt, erstellt}));
}

// ---- The lists after a creation, a rename and a compaction ------------------

struct Auffrischung {
    // One action on the open form, with the lists, the source field, the working catalogue and the
    // message expected after it.
    const char* name;
    // The action run on the started form; it may also change the folder first.
    void (*tun)(frmTools& f, Programmordner& o);
    QStringList liste;    // both combo boxes and tfDB(0), tfDB(1) after
    QString quelle;       // tfDB1 after
    QString arbeitsName;  // the working catalogue after
    QString meldung;      // the action's message
};

void PrintTo(const Auffrischung& a, std::ostream* os)
{
    *os << a.name;
}

class Auffrischen : public testing::TestWithParam<Auffrischung> {};

TEST_P(Auffrischen, RefillsEveryListOfCatalogues)
{
    const Auffrischung& a = GetParam();
    // Both keys and both files exist, and filme is picked as the working catalogue before the
    // action.
    Programmordner o("[DB]\r\nDB Name0=filme\r\nDB Name1=musik\r\n");
    o.katalog("filme");
    o.katalog("musik");
    auto f = o.starten();
    f->show();
    wählen(f->cmbDBU, QStringLiteral("filme"));
    a.tun(*f, o);

    // Each action shows exactly one message, its own.
    EXPECT_EQ(o.fake.messages.prompts(), QStringList{a.meldung});
    EXPECT_EQ(einträge(f->cmbDB), a.liste);
    EXPECT_EQ(einträge(f->cmbDBU), a.liste);
    EXPECT_EQ(f->tfDB(0)->text(), a.liste.value(0));
    EXPECT_EQ(f->tfDB(1)->text(), a.liste.value(1));
    EXPECT_EQ(f->tfDB1->text(), a.quelle);
    EXPECT_EQ(f->arbeitsName(), a.arbeitsName);
    // The box shows the working catalogue's name, or nothing once that name is gone.
    EXPECT_EQ(f->cmbDBU->currentText(), a.arbeitsName) << "the box shows the working catalogue";
    // Every listed name has its file, so the refill never offers a catalogue that was renamed
    // away.
    for (const QString& name : a.liste)
        EXPECT_TRUE(QFile::exists(o.folder.file(name + ".mdb"))) << "listed but gone: " << name.toStdString();
}

// Cases: a new catalogue jazz is listed between filme and musik and leaves the working catalogue
// alone; renaming filme to neu lists neu first and clears the working catalogue, whose file has
// moved; a compaction after the main program set DB Name1 to jazz rereads Cd.ini, lists jazz
// second and keeps musik from the folder.
INSTANTIATE_TEST_SUITE_P(
    Aktionen, Auffrischen,
    testing::Values(
        Auffrischung{"NeueDB",
                     [](frmTools& f, Programmordner&) {
                         f.cmdCreateDB->click();
                         tippenImFokus(f.neuDB()->tfDBNameNeu, QStringLiteral("jazz\r"));
                     },
                     {"filme", "jazz", "musik"}, "filme", "filme",
                     "Datenbank erfolgreich generiert! Bitte wechseln Sie die DB wenn Sie die Neue benutzen wollen."},
        Auffrischung{"Umbenennen",
                     [](frmTools& f, Programmordner&) {
                         f.tfDB0->setText(QStringLiteral("neu"));
                         f.cmdDBrename->click();
                     },
                     {"neu", "musik"}, "neu", "", "DB erfolgreich umbennannt."},
        Auffrischung{"Komprimieren",
                     [](frmTools& f, Programmordner& o) {
                         // Meanwhile the main program switched the second catalogue.
                         o.folder.write("Cd.ini", "[DB]\r\nDB Name0=filme\r\nDB Name1=jazz\r\n");
                         o.katalog("jazz");
                         f.cmdKomp->click();
                     },
                     {"filme", "jazz", "musik"}, "filme", "filme", "DB erfolgreich komprimiert"}),
    [](const testing::TestParamInfo<Auffrischung>& fall) { return std::string(fall.param.name); });

TEST(Auffrischen, AfterARenameTheOldNameCannotBeChosen)
{
    Programmordner o("[DB]\r\nDB Name0=filme\r\nDB Name1=musik\r\n");
    o.katalog("filme");
    o.katalog("musik");
    auto f = o.starten();
    // tfDB1 holds filme from start, so this renames the current catalogue to neu.
    f->tfDB0->setText(QStringLiteral("neu"));
    f->cmdDBrename->click();
    ASSERT_EQ(o.fake.messages.prompts(), QStringList{"DB erfolgreich umbennannt."});
    EXPECT_FALSE(einträge(f->cmbDB).contains(QStringLiteral("filme")));
    // The switch writes the renamed file's name, neu, as the second key, not the old name filme.
    wählen(f->cmbDB, QStringLiteral("musik"));
    EXPECT_EQ(o.ini("DB", "DB Name0"), QStringLiteral("musik"));
    EXPECT_EQ(o.ini("DB", "DB Name1"), QStringLiteral("neu"));
    // A second rename starts from the name the file has now.
    o.fake.messages.shown.clear();
    f->tfDB0->setText(QStringLiteral("zwei"));
    f->cmdDBrename->click();
    EXPECT_EQ(o.fake.messages.prompts(), QStringList{"DB erfolgreich umbennannt."});
    // filter keeps every name holding ".mdb", so exactly musik.mdb and zwei.mdb are left.
    EXPECT_EQ(o.dateien().filter(QStringLiteral(".mdb")), (QStringList{"musik.mdb", "zwei.mdb"}));
    EXPECT_EQ(o.ini("DB", "DB Name0"), QStringLiteral("musik"));
    EXPECT_EQ(o.ini("DB", "DB Name1"), QStringLiteral("zwei"));
}

// "DB Name1" follows its file: the lists name it, and it can be made current.
TEST(Umbenennen, TheSecondCatalogueRenamedIsStillTheSecondOne)
{
    Programmordner o("[DB]\r\nDB Name0=filme\r\nDB Name1=musik\r\n");
    o.katalog("filme");
    o.katalog("musik");
    auto f = o.starten();
    // Renames the second catalogue rather than the current one shown at start.
    f->tfDB1->setText(QStringLiteral("musik"));
    f->tfDB0->setText(QStringLiteral("jazz"));
    f->cmdDBrename->click();
    ASSERT_EQ(o.fake.messages.prompts(), QStringList{"DB erfolgreich umbennannt."});
    EXPECT_EQ(o.ini("DB", "DB Name0"), QStringLiteral("filme"));
    EXPECT_EQ(o.ini("DB", "DB Name1"), QStringLiteral("jazz"));
    EXPECT_EQ(einträge(f->cmbDB), (QStringList{"filme", "jazz"}));
    EXPECT_EQ(einträge(f->cmbDBU), (QStringList{"filme", "jazz"}));
    wählen(f->cmbDB, QStringLiteral("jazz"));
    // The switch adds no message; the one from the rename is all there is.
    EXPECT_EQ(o.fake.messages.prompts(), QStringList{"DB erfolgreich umbennannt."}) << "no message at the switch";
    EXPECT_EQ(o.ini("DB", "DB Name0"), QStringLiteral("jazz"));
    EXPECT_EQ(o.ini("DB", "DB Name1"), QStringLiteral("filme"));
}

// ---- Rename ---------------------------------------------------------------

struct Umbenennung {
    // One rename case: the old and new name typed, the files before, whether another holder has
    // the old file open, and the files, keys and single message expected after.
    const char* name;
    QString alt, neu;
    QStringList vorhanden;  // catalogues in the folder before
    bool gesperrt;          // another program holds the old one
    QString meldung;        // the start of the one message ("" = none)
    QString titel;
    QStringList nachher;    // .mdb files after
    QString name0;          // "DB Name0" after
    QString name1 = QStringLiteral("musik");  // "DB Name1" after
};

void PrintTo(const Umbenennung& p, std::ostream* os)
{
    *os << p.name;
}

class Umbenennen : public testing::TestWithParam<Umbenennung> {};

TEST_P(Umbenennen, RenamesOnlyWhatIsSafe)
{
    const Umbenennung& u = GetParam();
    Programmordner o("[DB]\r\nDB Name0=filme\r\nDB Name1=musik\r\n");
    for (const QString& k : u.vorhanden)
        o.katalog(k);
    // Held for the whole test by its owner, so the form meets a file already open elsewhere.
    std::unique_ptr<db::LockFile> fremd;
    if (u.gesperrt)
        fremd = db::LockFile::acquire(o.folder.file(u.alt + ".mdb"), db::LockFile::Mode::Shared);
    auto f = o.starten();
    // tfDB1 takes the old name and tfDB0 the new one, as a user would type them.
    f->tfDB1->setText(u.alt);
    f->tfDB0->setText(u.neu);
    // Read before the click so a rename onto musik.mdb that overwrote it would show; the check
    // below runs only when musik.mdb is left.
    const QByteArray musikVorher = o.folder.read("musik.mdb");
    f->cmdDBrename->click();

    // An empty meldung means the rename must show no message at all.
    if (u.meldung.isEmpty()) {
        EXPECT_TRUE(o.fake.messages.shown.empty());
    } else {
        ASSERT_EQ(o.fake.messages.shown.size(), 1u) << o.fake.messages.prompts().join('|').toStdString();
        // Only the start is compared, as the messages go on to name the file or the cause.
        EXPECT_TRUE(o.fake.messages.shown[0].prompt.startsWith(u.meldung))
            << o.fake.messages.shown[0].prompt.toStdString();
        EXPECT_EQ(o.fake.messages.shown[0].title, u.titel);
    }
    // Substring filter: every name holding ".mdb" is kept, in the order the helper lists them.
    QStringList mdb = o.dateien().filter(QStringLiteral(".mdb"));
    EXPECT_EQ(mdb, u.nachher);
    EXPECT_EQ(o.ini("DB", "DB Name0"), u.name0);
    EXPECT_EQ(o.ini("DB", "DB Name1"), u.name1);
    if (u.nachher.contains(QStringLiteral("musik.mdb"))) {
        EXPECT_EQ(o.folder.read("musik.mdb"), musikVorher) << "another catalogue is never replaced";
    }
}

// The texts the form shows, compared character for character with its spelling.
const QString Erfolg = QStringLiteral("DB erfolgreich umbennannt.");
const QString Titel = QStringLiteral("Umbennennen");

// Each refused case leaves filme.mdb and DB Name0 untouched. Blanks around a name are dropped, so
// " neu  " becomes neu, while a name of blanks only counts as empty. An empty new name and an
// empty old name each get their own prompt and title. A slash, "..", control characters, or a name
// wholly in quotes or apostrophes is refused, but an apostrophe inside a name is kept. Renaming
// video, in neither key, makes jazz current and leaves musik second.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Umbenennen,
    testing::Values(
        Umbenennung{"Erfolg", "filme", "neu", {"filme"}, false, Erfolg, Titel, {"neu.mdb"}, "neu"},
        // The second catalogue keeps its place under its new name.
        Umbenennung{"ZweiteBleibtDieZweite", "musik", "jazz", {"filme", "musik"}, false, Erfolg, Titel,
                    {"filme.mdb", "jazz.mdb"}, "filme", "jazz"},
        // A file that neither key names becomes the current one, as ever.
        Umbenennung{"AndereWirdAktuell", "video", "jazz", {"filme", "musik", "video"}, false, Erfolg, Titel,
                    {"filme.mdb", "jazz.mdb", "musik.mdb"}, "jazz"},
        Umbenennung{"ZielVorhanden", "filme", "musik", {"filme", "musik"}, false,
                    "Die Datenbank \"" /* names the target */, Titel, {"filme.mdb", "musik.mdb"}, "filme"},
        Umbenennung{"QuelleFehlt", "filme", "neu", {}, false, "Die Datenbank \"", Titel, {}, "filme"},
        Umbenennung{"QuelleGeoeffnet", "filme", "neu", {"filme"}, true, "Die Datenbank \"", Titel, {"filme.mdb"},
                    "filme"},
        Umbenennung{"SchraegstrichImNamen", "filme", "../weg", {"filme"}, false, "\"../weg\" ist kein", Titel,
                    {"filme.mdb"}, "filme"},
        Umbenennung{"PunktPunkt", "filme", "..", {"filme"}, false, "\"..\" ist kein", Titel, {"filme.mdb"},
                    "filme"},
        Umbenennung{"BlanksUmDenNamen", "filme", " neu  ", {"filme"}, false, Erfolg, Titel, {"neu.mdb"}, "neu"},
        Umbenennung{"NeuerNameNurBlanks", "filme", "   ", {"filme"}, false, "Sie sollten schon einen neuen DB Namen",
                    "neuen DB Namen eingeben bitte!", {"filme.mdb"}, "filme"},
        Umbenennung{"NeuerNameLeer", "filme", "", {"filme"}, false, "Sie sollten schon einen neuen DB Namen",
                    "neuen DB Namen eingeben bitte!", {"filme.mdb"}, "filme"},
        Umbenennung{"AlterNameLeer", "", "neu", {"filme"}, false, "Sie sollten schon den alten DB Namen",
                    "alten DB Namen eingeben bitte!", {"filme.mdb"}, "filme"},
        // Names that "Cd.ini" cannot give back as typed: refused before the file is touched.
        Umbenennung{"Zeilenumbruch", "filme", "neu\nname", {"filme"}, false, "\"neu\nname\" ist kein", Titel,
                    {"filme.mdb"}, "filme"},
        Umbenennung{"Wagenruecklauf", "filme", "neu\rname", {"filme"}, false, "\"neu\rname\" ist kein", Titel,
                    {"filme.mdb"}, "filme"},
        Umbenennung{"Tabulator", "filme", "neu\tname", {"filme"}, false, "\"neu\tname\" ist kein", Titel,
                    {"filme.mdb"}, "filme"},
        Umbenennung{"Steuerzeichen", "filme", QStringLiteral("neu") + QChar(0x1b), {"filme"}, false,
                    QStringLiteral("\"neu") + QChar(0x1b) + QStringLiteral("\" ist kein"), Titel, {"filme.mdb"},
                    "filme"},
        Umbenennung{"InAnfuehrungszeichen", "filme", "\"neu\"", {"filme"}, false, "\"\"neu\"\" ist kein", Titel,
                    {"filme.mdb"}, "filme"},
        Umbenennung{"InHochkommas", "filme", "'neu'", {"filme"}, false, "\"'neu'\" ist kein", Titel, {"filme.mdb"},
                    "filme"},
        Umbenennung{"HochkommaImNamen", "filme", "Anna's", {"filme"}, false, Erfolg, Titel, {"Anna's.mdb"},
                    "Anna's"},
        // Names that would hide the file or differ from another catalogue only in case.
        Umbenennung{"VersteckteDatei", "filme", ".neu", {"filme"}, false,
                    "Der DB Name \".neu\" beginnt mit einem Punkt: Die Datei \".neu.mdb\" wäre versteckt", Titel,
                    {"filme.mdb"}, "filme"},
        Umbenennung{"AndereNurInGrossschreibungAnders", "filme", "MUSIK", {"filme", "musik"}, false,
                    "Der DB Name \"MUSIK\" unterscheidet sich von der Datenbank \"musik\" nur in der Groß- und "
                    "Kleinschreibung.",
                    Titel, {"filme.mdb", "musik.mdb"}, "filme"},
        Umbenennung{"EigenerNameAndersGeschrieben", "filme", "Filme", {"filme"}, false, Erfolg, Titel, {"Filme.mdb"},
                    "Filme"}),
    [](const testing::TestParamInfo<Umbenennung>& fall) { return std::string(fall.param.name); });

TEST(Umbenennen, MessagesNameTheFileAndTheCause)
{
    // Only DB Name0 is set, and the target musik.mdb already exists, so the rename has to be
    // refused.
    Programmordner o("[DB]\r\nDB Name0=filme\r\n");
    o.katalog("filme");
    o.katalog("musik");
    auto f = o.starten();
    f->tfDB0->setText(QStringLiteral("musik"));
    f->cmdDBrename->click();
    ASSERT_EQ(o.fake.messages.shown.size(), 1u);
    // The message names the target by its full path in the folder.
    EXPECT_TRUE(o.fake.messages.shown[0].prompt.contains(o.folder.file("musik.mdb")));
    EXPECT_EQ(o.fake.messages.shown[0].flags, sys::mb::Exclamation);
}

// "DB Name0" that cannot take the new name: the file goes back to its old name,
// and the one message names the settings file and the cause.
struct Unschreibbar {
    // A rename whose new name cannot be stored in Cd.ini: cdIni seeds the file, neu is the name
    // typed.
    const char* name;
    QByteArray cdIni;
    QString neu;
    bool schreibschutz;  // Cd.ini made read-only
    QString alt = QStringLiteral("filme");  // the catalogue renamed
};

void PrintTo(const Unschreibbar& p, std::ostream* os)
{
    *os << p.name;
}

class UmbenennenOhneCdIni : public testing::TestWithParam<Unschreibbar> {};

TEST_P(UmbenennenOhneCdIni, RenamesTheFileBackAndNamesTheCause)
{
    const Unschreibbar& u = GetParam();
    Programmordner o(u.cdIni);
    o.katalog(u.alt);
    const QByteArray katalogVorher = o.folder.read(u.alt + ".mdb");
    const QString cdIni = o.folder.file("Cd.ini");
    // Stays EILSEQ for the cases where the encoding of Cd.ini has no such character.
    int ursache = EILSEQ;
    std::unique_ptr<ImmutableFile> fest;
    if (u.schreibschutz) {
        // Modes do not bind root; an immutable file binds everyone.
        if (::geteuid() == 0) {
            // As root, mode bits are not enough, so the file is marked immutable; the mark lasts
            // as long as this object.
            fest = std::make_unique<ImmutableFile>(cdIni);
            // Some file systems or containers do not allow the mark, and the case is skipped
            // there.
            if (!fest->ok())
                GTEST_SKIP() << "cannot mark the settings file immutable here";
            ursache = EPERM;
        } else {
            // An owner-only read mode makes writes fail for an ordinary user.
            ASSERT_TRUE(QFile::setPermissions(cdIni, QFile::ReadOwner));
            ursache = EACCES;
        }
    }
    auto f = o.starten();
    // The source field starts with the current catalogue named in Cd.ini.
    ASSERT_EQ(f->tfDB1->text(), QStringLiteral("filme"));
    f->tfDB1->setText(u.alt);
    f->tfDB0->setText(u.neu);
    f->cmdDBrename->click();
    // The mark is lifted right after the click, before the checks read the folder.
    fest.reset();

    ASSERT_EQ(o.fake.messages.shown.size(), 1u) << o.fake.messages.prompts().join('|').toStdString();
    const ShownMessage& m = o.fake.messages.shown[0];
    // The message opens with the full path of Cd.ini.
    EXPECT_TRUE(m.prompt.startsWith("Der neue Name konnte nicht in \"" + cdIni + "\" gespeichert werden:"))
        << m.prompt.toStdString();
    // The cause appears in the same wording sys::dateigrund gives for that errno.
    EXPECT_TRUE(m.prompt.contains(sys::dateigrund(ursache))) << m.prompt.toStdString();
    EXPECT_TRUE(m.prompt.contains("wurde nicht umbenannt")) << m.prompt.toStdString();
    EXPECT_EQ(m.flags, sys::mb::Exclamation);
    EXPECT_EQ(m.title, QStringLiteral("Umbennennen"));
    // The file is back under its old name, and no second .mdb is left.
    EXPECT_EQ(o.dateien().filter(QStringLiteral(".mdb")), QStringList{u.alt + ".mdb"});
    EXPECT_EQ(o.folder.read(u.alt + ".mdb"), katalogVorher);
    // Cd.ini holds exactly its starting bytes, so no half-written key remains.
    EXPECT_EQ(o.folder.read("Cd.ini"), u.cdIni);
    EXPECT_EQ(o.ini("DB", "DB Name0"), QStringLiteral("filme"));
}

// Cases: a Greek capital that the file's encoding cannot hold, a write-protected Cd.ini, and the
// same encoding failure while renaming the catalogue named by DB Name1.
INSTANTIATE_TEST_SUITE_P(
    Ursachen, UmbenennenOhneCdIni,
    testing::Values(
        // A Windows-1252 file has no letter for the Greek capital.
        Unschreibbar{"ZeichenFehltDerKodierung", "; K\xe4se\r\n[DB]\r\nDB Name0=filme\r\n", QStringLiteral("Ωmega"),
                     false},
        Unschreibbar{"Schreibgeschuetzt", "[DB]\r\nDB Name0=filme\r\n", QStringLiteral("neu"), true},
        // "DB Name1" for the second catalogue, with the same rule.
        Unschreibbar{"ZweiterOhneZeichen", "; K\xe4se\r\n[DB]\r\nDB Name0=filme\r\nDB Name1=musik\r\n",
                     QStringLiteral("Ωmega"), false, QStringLiteral("musik")}),
    [](const testing::TestParamInfo<Unschreibbar>& fall) { return std::string(fall.param.name); });

TEST(Umbenennen, WithoutAStoredCurrentNameStopsSilently)
{
    // No [DB] section, so no current catalogue is stored.
    Programmordner o("[Design]\r\nDefault=0\r\n");
    o.katalog("filme");
    auto f = o.starten();
    f->tfDB1->setText(QStringLiteral("filme"));
    f->tfDB0->setText(QStringLiteral("neu"));
    // The click neither shows a message nor renames filme.mdb, and it writes no DB Name0.
    f->cmdDBrename->click();
    EXPECT_TRUE(o.fake.messages.shown.empty());
    EXPECT_TRUE(QFile::exists(o.folder.file("filme.mdb")));
    EXPECT_TRUE(o.ini("DB", "DB Name0").isEmpty());
}

// ---- Look -----------------------------------------------------------------

QColor hintergrund(const QWidget* w)
{
    // The colour the widget's palette holds for its own background role.
    return w->palette().color(w->backgroundRole());
}

QColor textfarbe(const QWidget* w)
{
    // The active colour of the widget's own foreground role.
    return w->palette().color(QPalette::Active, w->foregroundRole());
}

TEST(Aussehen, UserColoursOnWhiteDrawTheLinesBlack)
{
    // 255 is red, 16777215 white.
    Programmordner o("[Design]\r\nDefault=1\r\nBackcolor=16777215\r\nTextFarbe=255\r\n[DB]\r\nDB Name0=filme\r\n");
    // Default=1 turns the stored colours on.
    auto f = o.starten();
    EXPECT_EQ(hintergrund(f.get()), QColor(Qt::white));
    // With user colours on, the creation window exists from the start yet stays hidden.
    ASSERT_NE(f->neuDB(), nullptr) << "the look loads the creation window";
    EXPECT_FALSE(f->neuDB()->isVisible());
    EXPECT_EQ(hintergrund(f->neuDB()), QColor(Qt::white));
    // All eight Label1 entries take the text colour.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(textfarbe(f->Label1(i)), QColor(Qt::red)) << i;
    for (QRadioButton* opt : {f->optFormat, f->optMappe, f->optCat, f->optQualität, f->optDatum}) {
        EXPECT_EQ(hintergrund(opt), QColor(Qt::white));
        EXPECT_EQ(textfarbe(opt), QColor(Qt::red));
    }
    // On a white background the lines are drawn black, not in the text colour.
    for (QFrame* l : {f->Line1, f->Line2, f->Line3, f->Line4})
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(Qt::black)) << l->objectName().toStdString();
}

TEST(Aussehen, DefaultLookAndUnreadableColoursKeepTheDesign)
{
    // Default=0 keeps the design colours even though both colour keys hold values.
    Programmordner standard("[Design]\r\nDefault=0\r\nBackcolor=255\r\nTextFarbe=255\r\n");
    auto a = standard.starten();
    // A new plain widget's Window colour stands for the design background.
    const QColor design = QWidget().palette().color(QPalette::Window);
    EXPECT_EQ(hintergrund(a.get()), design);
    // Without user colours the creation window is not made at start.
    EXPECT_EQ(a->neuDB(), nullptr);

    // A word and an empty value cannot be read as colours: the design stays and no message is
    // shown.
    Programmordner kaputt("[Design]\r\nDefault=1\r\nBackcolor=blau\r\nTextFarbe=\r\n");
    auto b = kaputt.starten();
    EXPECT_EQ(hintergrund(b.get()), design);
    EXPECT_NE(textfarbe(b->Label1(0)), QColor(Qt::red));
    EXPECT_TRUE(kaputt.fake.messages.shown.empty());
}

TEST(Aussehen, TheCreationWindowLosesTheColourOnceClosed)
{
    // The test expects 65280 to draw green.
    Programmordner o("[Design]\r\nDefault=1\r\nBackcolor=65280\r\n");
    auto f = o.starten();
    f->cmdCreateDB->click();
    ASSERT_TRUE(f->neuDB()->isVisible());
    EXPECT_EQ(hintergrund(f->neuDB()), QColor(Qt::green));
    // After closing, the creation window shown by the next click no longer carries the green
    // background.
    f->neuDB()->close();
    f->cmdCreateDB->click();
    ASSERT_TRUE(f->neuDB()->isVisible());
    EXPECT_NE(hintergrund(f->neuDB()), QColor(Qt::green));
}

// ---- Start of the main program and the end ---------------------------------

class Hauptprogramm : public testing::TestWithParam<bool> {};

// Runs with the shell start both succeeding and failing: each way the main program is started
// once, the tools window hides and no message appears.
TEST_P(Hauptprogramm, RvxStartsItAndEndsTools)
{
    Programmordner o;
    o.fake.shell.succeed = GetParam();
    auto f = o.starten();
    f->show();
    f->cmdOK->click();
    // The start goes to the main program's path in the folder.
    EXPECT_EQ(o.fake.shell.started, QStringList{o.folder.file("Rondavex")});
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(o.fake.messages.shown.empty());
}

// The cases are named Gelingt and Misslingt after the bool.
INSTANTIATE_TEST_SUITE_P(Start, Hauptprogramm, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& fall) {
                             return fall.param ? std::string("Gelingt") : std::string("Misslingt");
                         });

TEST(Ende, ClosesEveryWindowAndEveryConnection)
{
    // The grid, its connection, the .ldb file beside filme.mdb and the creation window are all
    // open before the end is clicked.
    Programmordner o;
    o.katalog("filme");
    auto f = o.starten();
    f->show();
    wählen(f->cmbDBU, QStringLiteral("filme"));
    // optMappe chooses which view cmdDBAnsicht opens, so it is clicked first.
    f->optMappe->click();
    f->cmdDBAnsicht->click();
    f->cmdCreateDB->click();
    ASSERT_TRUE(f->hatGridverbindung());
    ASSERT_TRUE(QFile::exists(o.folder.file("filme.ldb")));
    // cmdEnde closes the form, the grid and the creation window and drops the grid's connection,
    // which also removes filme.ldb.
    f->cmdEnde->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->datagrid(), nullptr);
    EXPECT_EQ(f->neuDB(), nullptr);
    EXPECT_FALSE(f->hatGridverbindung());
    EXPECT_FALSE(QFile::exists(o.folder.file("filme.ldb")));
}

}  // namespace
