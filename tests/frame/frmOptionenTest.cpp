/*
 * Tests the options window frmOptionen against a temporary program folder holding "Cd.ini" and
 * "deutsch.lng". The fake services record message boxes, colour and font dialog calls and a user
 * store, and a fake main window counts refreshes and record questions. The fixture writes both
 * files in SetUp, reads and writes single keys through ini::IniFile, and builds each window with
 * Form_Load before show. The tests sort the controls into those that write their key at once
 * (check boxes, option buttons, colour buttons) and those that wait for Apply or OK (text entries,
 * font). They also cover the load's repair of unusable values, the window's look, a file that
 * refuses writes, the interval check and the single shown instance.
 */
#include "frame/frmOptionen.h"
#include "platform/ini/IniFile.h"
#include "tests/support/Doubles.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <memory>

using namespace testing_support;

namespace {

// Main window double: przAktualisieren counts into aktualisiert, änderungenKlären counts into
// gefragt and answers true so an Apply or OK is never held back by it, and fenster gives no
// widget, so the options window gets no parent window.
class FakeHauptfenster : public frame::Hauptfenster {
public:
    QWidget* fenster() override { return nullptr; }
    void przAktualisieren() override { ++aktualisiert; }
    void przlesen() override {}
    // The tests read this count to see whether a save asked about the record on display at all:
    // once for an accepted entry, never for a refused interval.
    bool änderungenKlären() override
    {
        ++gefragt;
        return true;
    }
    QString tfDBName() const override { return QStringLiteral("filme"); }
    int aktualisiert = 0;
    int gefragt = 0;  // about the record on display
};

// A complete look with the default look on ("Default" = "0"), no functions set.
const QByteArray Grundeinstellung =
    "[Design]\r\nDefault=0\r\nSprache=deutsch.lng\r\nTextFarbe=0\r\nTextFont=Arial\r\nTextBold=Falsch\r\n"
    "TextSize=8\r\nBackcolor=16777215\r\nDeutsch=dt\r\nEnglisch=en\r\nDeuEngl=dt / en\r\nHintergrundfarbe=0\r\n"
    "[Funktionen]\r\nErinnerungsintervall=14\r\n[URL]\r\n";
// The seven field words of "deutsch.lng", Label1 to Label7. Tests compare the file byte for byte
// with this to show that OK left it untouched. The first-run test expects these same words to be
// written when the file is missing.
const QByteArray Feldwörter = "[Hauptfenster]\r\nLabel1=Mappe\r\nLabel2=Qualität\r\nLabel3=Format\r\nLabel4=Titel\r\n"
                              "Label5=Anzahl CDs\r\nLabel6=Ausleiher\r\nLabel7=Kategorie\r\n";

// The members are built in declaration order, so folder exists before fake is given its path. Each
// test gets a folder of its own.
class Optionen : public ::testing::Test {
protected:
    TempFolder folder;
    FakeServices fake{folder.path()};
    FakeHauptfenster haupt;

    // gtest runs SetUp once per test, so the tests that loop over cases call it again at the top
    // of each case to put both files back to their start state.
    void SetUp() override
    {
        folder.write("Cd.ini", Grundeinstellung);
        folder.write("deutsch.lng", Feldwörter);
    }
    // Writes one key straight into "Cd.ini", as an earlier run would have left it, without going
    // through the window.
    void setze(const char* section, const char* key, const char* wert)
    {
        ini::IniFile(folder.file("Cd.ini")).write(QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(wert));
    }
    // Reads from the file and not from the window, so an assertion sees only what was really
    // stored.
    QString cd(const char* section, const char* key) const
    {
        return ini::IniFile(folder.file("Cd.ini")).read(QString::fromUtf8(section), QString::fromUtf8(key));
    }
    // Reads from section "Hauptfenster" of "deutsch.lng" unless another file is named.
    QString lng(const char* key, const char* datei = "deutsch.lng") const
    {
        return ini::IniFile(folder.file(QString::fromUtf8(datei))).read(QStringLiteral("Hauptfenster"), QString::fromUtf8(key));
    }
    // Form_Load runs before show, as the window's own showing would. The unique_ptr destroys the
    // window at the end of the scope, so a second öffnen in the same test leaves the first window
    // alive but hidden or shown as it was.
    std::unique_ptr<frmOptionen> öffnen()
    {
        auto f = std::make_unique<frmOptionen>(fake.services, &haupt);
        f->Form_Load();
        f->show();
        return f;
    }
};

// Finds a child by its objectName. A miss is recorded as a failure, but null is still returned, so
// callers must assert before they use the result.
template <typename T>
T* control(const QWidget& fenster, const char* name)
{
    T* c = fenster.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The colour the widget paints its text with: the active palette's entry for the widget's own
// foreground role, which differs between labels and buttons.
QColor textfarbe(const QWidget* w)
{
    return w->palette().color(QPalette::Active, w->foregroundRole());
}

}  // namespace

// Each box or option button writes its key on the click itself, without Apply, and never refreshes
// the main window.
TEST_F(Optionen, CheckBoxesAndOptionButtonsWriteTheirKeyAtOnce)
{
    // For chkDefault the stored value is inverted: checking the box writes "0" and unchecking it
    // writes "1".
    struct Fall {
        const char* name;
        const char* section;
        const char* key;
        const char* an;     // after the first click
        const char* aus;    // after a second click; nullptr: the box cannot be clicked again
        const char* meldung;  // shown by the second click
    } const faelle[] = {
        {"chkDefault", "Design", "Default", "0", "1", nullptr},
        {"chkEditMode", "Funktionen", "Edit Mode", "1", "0", nullptr},
        {"chkSortierungsfunktion", "Funktionen", "Sortierungsfunktion", "1", "0",
         "Programm muss neu gestartet werden damit die Sortierfelder ausgeblendet werden!"},
        {"chkErinnerungsfunktion", "Funktionen", "Erinnerungsfunktion", "1", "0", nullptr},
        {"chkFormatfilter", "Funktionen", "Formatfilter", "1", "0", nullptr},
        {"chkHintergrundfarbe", "Design", "Hintergrundfarbe", "1", "0", nullptr},
        {"chkCovernormal", "Funktionen", "Cover Normal", "1", "0",
         "Bitte führen Sie Tools aus und betätigen Sie den Cover-Schalter für das Cover-Update!"},
        {"chkSortKF", "Funktionen", "Sortierung", "KF", nullptr, nullptr},
        {"chkSortFK", "Funktionen", "Sortierung", "FK", nullptr, nullptr},
        {"chkWer", "Funktionen", "6tes Feld", "W", nullptr, nullptr},
        {"chkAnz", "Funktionen", "6tes Feld", "A", nullptr, nullptr},
        {"optAusalle", "Funktionen", "AusleiherListe", "alle", nullptr, nullptr},
        {"optAusakt", "Funktionen", "AusleiherListe", "akt", nullptr, nullptr},
    };
    // Every case starts from the base file and an empty message list, so a message or key left by
    // an earlier case cannot pass for this one.
    for (const auto& f : faelle) {
        folder.write("Cd.ini", Grundeinstellung);
        // With "Default" at "1" the inverted chkDefault starts unchecked, like every other button
        // in the table, so the first click always checks it.
        setze("Design", "Default", "1");
        fake.messages.shown.clear();
        auto fenster = öffnen();
        auto* knopf = control<QAbstractButton>(*fenster, f.name);
        ASSERT_TRUE(knopf);
        // The first click must be the one that checks the button, so the expectation for "an"
        // holds.
        ASSERT_FALSE(knopf->isChecked()) << f.name;

        knopf->click();
        EXPECT_EQ(cd(f.section, f.key), QString::fromUtf8(f.an)) << f.name;
        // A second click is tried only where the table gives a value for it. For a pair box the
        // checked one is disabled instead; option buttons fail the cast and are not checked for
        // that.
        if (f.aus) {
            knopf->click();
            EXPECT_EQ(cd(f.section, f.key), QString::fromUtf8(f.aus)) << f.name;
        } else if (qobject_cast<QCheckBox*>(knopf)) {
            EXPECT_FALSE(knopf->isEnabled()) << f.name << ": the chosen box of a pair is locked";
        }
        // Only unchecking Sortierungsfunktion or Cover Normal shows a box, and it shows exactly
        // one.
        EXPECT_EQ(fake.messages.prompts(), f.meldung ? QStringList{QString::fromUtf8(f.meldung)} : QStringList{})
            << f.name;
        EXPECT_EQ(haupt.aktualisiert, 0) << f.name;
    }
    // The two restart and cover messages in their style.
    folder.write("Cd.ini", Grundeinstellung);
    fake.messages.shown.clear();
    auto fenster = öffnen();
    // This time "Default" is "0" from the base file. Checking and unchecking each of the two boxes
    // gives their two messages in click order: sorting first, then cover.
    fenster->chkSortierungsfunktion->click();
    fenster->chkSortierungsfunktion->click();
    fenster->chkCovernormal->click();
    fenster->chkCovernormal->click();
    ASSERT_EQ(fake.messages.shown.size(), 2u);
    // The sorting note is information only; the cover note is a warning. Each has its own title.
    EXPECT_EQ(fake.messages.shown[0].flags, sys::mb::OkOnly | sys::mb::Information);
    EXPECT_EQ(fake.messages.shown[0].title, QStringLiteral("Sortierungsfunktion"));
    EXPECT_EQ(fake.messages.shown[1].flags, sys::mb::OkOnly | sys::mb::Exclamation);
    EXPECT_EQ(fake.messages.shown[1].title, QStringLiteral("Cover-Update"));
}

// Typing changes no file. Apply writes every entry and keeps the window open; OK writes every
// entry and closes it. Both refresh the main window once.
TEST_F(Optionen, TextEntriesAreWrittenByApplyAndOkOnly)
{
    struct Fall {
        const char* name;
        const char* datei;
        const char* section;
        const char* key;
        const char* text;
    } const faelle[] = {
        {"tfTage", "Cd.ini", "Funktionen", "Erinnerungsintervall", ""},  // cleared: stored empty
        {"tfFilmURL", "Cd.ini", "URL", "Film", "www.filme.example"},
        {"tfDeutsch", "Cd.ini", "Design", "Deutsch", "deu"},
        {"tfEnglisch", "Cd.ini", "Design", "Englisch", "eng"},
        {"tfDeuEngl", "Cd.ini", "Design", "DeuEngl", "deu + eng"},
        {"tfLabel1", "deutsch.lng", "Hauptfenster", "Label1", "Ordner"},
        {"tfLabel2", "deutsch.lng", "Hauptfenster", "Label2", "Güte"},
        {"tfLabel3", "deutsch.lng", "Hauptfenster", "Label3", "Medium"},
        {"tfLabel4", "deutsch.lng", "Hauptfenster", "Label4", "Name"},
        {"tfLabel5", "deutsch.lng", "Hauptfenster", "Label5", "Scheiben"},
        {"tfLabel6", "deutsch.lng", "Hauptfenster", "Label6", "Bei"},
        {"tfLabel7", "deutsch.lng", "Hauptfenster", "Label7", "Genre"},
    };
    // Reads the case's key from its own file: either "Cd.ini" or "deutsch.lng".
    auto wert = [&](const Fall& f) {
        return ini::IniFile(folder.file(QString::fromUtf8(f.datei)))
            .read(QString::fromUtf8(f.section), QString::fromUtf8(f.key));
    };
    // Runs the same cases once through Apply and once through OK. SetUp and the reset counter make
    // each pass start clean. The first pass's window is destroyed when its iteration ends.
    for (bool mitOk : {false, true}) {
        SetUp();
        haupt.aktualisiert = 0;
        auto fenster = öffnen();
        const QByteArray vorherIni = folder.read("Cd.ini");
        const QByteArray vorherLng = folder.read("deutsch.lng");
        // setText from code, like typing, must not reach either file before a button is pressed.
        for (const auto& f : faelle)
            control<QLineEdit>(*fenster, f.name)->setText(QString::fromUtf8(f.text));
        EXPECT_EQ(folder.read("Cd.ini"), vorherIni) << "typing writes nothing";
        EXPECT_EQ(folder.read("deutsch.lng"), vorherLng);

        (mitOk ? fenster->cmdOK : fenster->cmdÜbernehmen)->click();
        for (const auto& f : faelle)
            EXPECT_EQ(wert(f), QString::fromUtf8(f.text)) << f.name << (mitOk ? " OK" : " Apply");
        // Exactly one refresh per save, whichever button saved.
        EXPECT_EQ(haupt.aktualisiert, 1);
        EXPECT_EQ(fenster->isVisible(), !mitOk) << "Apply stays open, OK closes";
        // After the save the third field's label shows the new word, so saving also relabels the
        // window.
        EXPECT_EQ(fenster->Label(3)->text(), QStringLiteral("Medium"));
    }
}

// Checks how Form_Load maps stored values to the controls, how it locks the chosen box of each
// pair and how it names the sort pair.
TEST_F(Optionen, LoadSetsTheControlsAndLocksTheChosenBoxOfEachPair)
{
    // Only Label3 and Label7 are given. The sort boxes are named from them: FK as "Medium, Genre"
    // and KF as "Genre, Medium".
    folder.write("deutsch.lng", "[Hauptfenster]\r\nLabel3=Medium\r\nLabel7=Genre\r\n");
    for (const auto& [key, wert] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Sortierung", "FK"}, {"6tes Feld", "A"}, {"Sortierungsfunktion", "1"}, {"Edit Mode", "1"},
             {"Cover Normal", "1"}, {"AusleiherListe", "akt"}, {"Erinnerungsfunktion", "1"}, {"Formatfilter", "1"}})
        setze("Funktionen", key, wert);
    setze("Design", "Hintergrundfarbe", "1");
    setze("URL", "Film", "www.filme.example");
    auto fenster = öffnen();

    // Stored "FK" checks chkSortFK and disables it, so it cannot be unchecked; its partner stays
    // enabled for a switch.
    EXPECT_TRUE(fenster->chkSortFK->isChecked());
    EXPECT_FALSE(fenster->chkSortFK->isEnabled());
    EXPECT_FALSE(fenster->chkSortKF->isChecked());
    EXPECT_TRUE(fenster->chkSortKF->isEnabled());
    EXPECT_EQ(fenster->chkSortFK->text(), QStringLiteral("Medium, Genre"));
    EXPECT_EQ(fenster->chkSortKF->text(), QStringLiteral("Genre, Medium"));
    EXPECT_TRUE(fenster->chkAnz->isChecked());
    EXPECT_FALSE(fenster->chkAnz->isEnabled());
    EXPECT_FALSE(fenster->chkWer->isChecked());
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             fenster->chkSortierungsfunktion, fenster->chkEditMode, fenster->chkCovernormal, fenster->optAusakt,
             fenster->chkErinnerungsfunktion, fenster->chkFormatfilter, fenster->chkHintergrundfarbe, fenster->chkDefault})
        EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_FALSE(fenster->optAusalle->isChecked());
    EXPECT_EQ(fenster->tfTage->text(), QStringLiteral("14"));
    EXPECT_EQ(fenster->tfFilmURL->text(), QStringLiteral("www.filme.example"));
    EXPECT_EQ(fenster->tfLabel(3)->text(), QStringLiteral("Medium"));
    EXPECT_EQ(fenster->Label(7)->text(), QStringLiteral("Genre"));
    // Label1 is absent from the file and loads as an empty entry, with no message.
    EXPECT_TRUE(fenster->tfLabel(1)->text().isEmpty()) << "a missing field word reads as empty";
    EXPECT_TRUE(fake.messages.shown.empty());

    // Clicking the other box of the pair writes its value and swaps the states.
    fenster->chkSortKF->click();
    EXPECT_EQ(cd("Funktionen", "Sortierung"), QStringLiteral("KF"));
    EXPECT_TRUE(fenster->chkSortKF->isChecked());
    EXPECT_FALSE(fenster->chkSortKF->isEnabled());
    EXPECT_FALSE(fenster->chkSortFK->isChecked());
    EXPECT_TRUE(fenster->chkSortFK->isEnabled());

    // Values other than the checked ones leave the boxes as designed.
    SetUp();
    setze("Funktionen", "Sortierung", "");
    setze("Funktionen", "Edit Mode", "ja");
    setze("Funktionen", "AusleiherListe", "Alle");
    auto zweites = öffnen();
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{zweites->chkSortFK, zweites->chkSortKF,
                                                                       zweites->chkEditMode, zweites->optAusalle,
                                                                       zweites->optAusakt}) {
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    }
    // An empty or missing "Film" key leaves the entry with the window's design text
    // frmOptionen::FilmSeite.
    EXPECT_EQ(zweites->tfFilmURL->text(), frmOptionen::FilmSeite) << "an empty Film keeps the design text";
}

// The user store's "Settings/Cover Update" and the file's "Cover Normal" together decide the Cover
// Normal box. With "1"/"0" the box is unchecked and disabled. With "1"/"1" it is checked and free,
// and unchecking it gives no message. With an empty or "0" Cover Update and "1" it is checked, and
// unchecking it gives the cover message.
TEST_F(Optionen, CoverNormalIsLockedOnceTheCoversWereConverted)
{
    struct Fall {
        const char* coverUpdate;
        const char* coverNormal;
        bool geprüft;
        bool frei;
        bool meldungBeimAbwählen;
    } const faelle[] = {
        {"1", "0", false, false, false},
        {"1", "1", true, true, false},
        {"", "1", true, true, true},
        {"0", "1", true, true, true},
    };
    for (const auto& f : faelle) {
        SetUp();
        fake.messages.shown.clear();
        fake.userStore.values.insert(QStringLiteral("Settings/Cover Update"), QString::fromUtf8(f.coverUpdate));
        setze("Funktionen", "Cover Normal", f.coverNormal);
        auto fenster = öffnen();
        EXPECT_EQ(fenster->chkCovernormal->isChecked(), f.geprüft) << f.coverUpdate << f.coverNormal;
        EXPECT_EQ(fenster->chkCovernormal->isEnabled(), f.frei) << f.coverUpdate << f.coverNormal;
        // An unchecked box here is also disabled, so there is nothing to click.
        if (!f.geprüft)
            continue;
        // Unchecking always writes "0"; only the message depends on Cover Update.
        fenster->chkCovernormal->click();
        EXPECT_EQ(cd("Funktionen", "Cover Normal"), QStringLiteral("0"));
        EXPECT_EQ(fake.messages.shown.size(), f.meldungBeimAbwählen ? 1u : 0u) << f.coverUpdate << f.coverNormal;
    }
}

// "Cd.ini" lacks the whole look and "deutsch.lng" is missing. The load shows one error box, writes
// the default look and the seven default field words, and still loads the existing "Edit Mode".
TEST_F(Optionen, FirstRunWritesTheDefaultsOnceAndOpensWithThem)
{
    folder.write("Cd.ini", "[Funktionen]\r\nEdit Mode=1\r\n");
    QFile::remove(folder.file("deutsch.lng"));
    auto fenster = öffnen();

    ASSERT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_EQ(fake.messages.shown[0].prompt, QStringLiteral("unbekannter Fehler! Setze Standardwerte."));
    EXPECT_EQ(fake.messages.shown[0].flags, sys::mb::OkOnly);
    EXPECT_EQ(fake.messages.shown[0].title, QStringLiteral("Rondavex"));
    const std::pair<const char*, const char*> design[] = {
        {"TextFarbe", "0"},  {"TextFont", "Arial"}, {"TextBold", "Falsch"}, {"TextSize", "8"},
        {"Backcolor", "16777215"}, {"Deutsch", "dt"}, {"Englisch", "en"}, {"DeuEngl", "dt / en"},
        {"Hintergrundfarbe", "0"},
    };
    for (const auto& [key, wert] : design)
        EXPECT_EQ(cd("Design", key), QString::fromUtf8(wert)) << key;
    // The defaults cover the look keys but not "Default", which stays absent from the file.
    EXPECT_FALSE(folder.read("Cd.ini").contains("Default")) << "Default itself is not written";
    const char* const wörter[] = {"Mappe", "Qualität", "Format", "Titel", "Anzahl CDs", "Ausleiher", "Kategorie"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(lng(QStringLiteral("Label%1").arg(i + 1).toUtf8().constData()), QString::fromUtf8(wörter[i]));
        EXPECT_EQ(fenster->tfLabel(i + 1)->text(), QString::fromUtf8(wörter[i]));
    }
    EXPECT_EQ(fenster->tfDeutsch->text(), QStringLiteral("dt"));
    EXPECT_TRUE(fenster->chkEditMode->isChecked()) << "the second pass loads the whole window";
}

// In the error path only empty or unconvertible values are replaced: "blau" becomes "0",
// "vielleicht" becomes "Falsch", an empty "Englisch" becomes "en" and an empty Label2 becomes
// "Qualität". A comma size such as "10,5", another font, another background and the other words
// stay as they were.
TEST_F(Optionen, TheErrorPathRewritesOnlyEmptyOrUnconvertibleValues)
{
    folder.write("Cd.ini", "[Design]\r\nDefault=1\r\nTextFarbe=blau\r\nTextFont=Verdana\r\nTextBold=vielleicht\r\n"
                           "TextSize=10,5\r\nBackcolor=255\r\nDeutsch=de\r\nEnglisch=\r\nDeuEngl=de/en\r\n"
                           "Hintergrundfarbe=1\r\n");
    folder.write("deutsch.lng", "[Hauptfenster]\r\nLabel1=Ordner\r\nLabel2=\r\nLabel3=Medium\r\nLabel4=Name\r\n"
                                "Label5=Scheiben\r\nLabel6=Bei\r\nLabel7=Genre\r\n");
    auto fenster = öffnen();

    EXPECT_EQ(fake.messages.prompts(), QStringList{QStringLiteral("unbekannter Fehler! Setze Standardwerte.")});
    const std::pair<const char*, const char*> design[] = {
        {"TextFarbe", "0"},   {"TextFont", "Verdana"}, {"TextBold", "Falsch"}, {"TextSize", "10,5"},
        {"Backcolor", "255"}, {"Deutsch", "de"},       {"Englisch", "en"},     {"DeuEngl", "de/en"},
        {"Hintergrundfarbe", "1"},
    };
    for (const auto& [key, wert] : design)
        EXPECT_EQ(cd("Design", key), QString::fromUtf8(wert)) << key;
    const char* const wörter[] = {"Ordner", "Qualität", "Medium", "Name", "Scheiben", "Bei", "Genre"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(fenster->tfLabel(i + 1)->text(), QString::fromUtf8(wörter[i])) << i + 1;
}

// An empty font name or language word sends the load to no defaults and shows no message.
TEST_F(Optionen, AnEmptyFontNameIsNoLoadError)
{
    // Only a colour, bold word or size that cannot be converted sends the load to its defaults.
    setze("Design", "Default", "1");
    setze("Design", "TextFont", "");
    setze("Design", "Deutsch", "");
    // Built but never loaded or shown, this window keeps its design font, which the loaded
    // window's label is compared with.
    frmOptionen design(fake.services, &haupt);
    auto fenster = öffnen();
    EXPECT_TRUE(fake.messages.shown.empty());
    EXPECT_EQ(cd("Design", "TextFont"), QString());
    EXPECT_EQ(cd("Design", "Deutsch"), QString()) << "no defaults were written";
    EXPECT_EQ(fenster->Label(1)->font().family(), design.Label(1)->font().family());
    // Size 8 comes from the base file's "TextSize".
    EXPECT_DOUBLE_EQ(fenster->Label(1)->font().pointSizeF(), 8);
}

// A folder named "Cd.ini" can neither be read as a file nor be written. The defaults are shown
// once, with one message and no second one, even though nothing of them could be stored.
TEST_F(Optionen, ASecondFailureOpensWithTheDefaultsWithoutAnotherMessage)
{
    // A "Cd.ini" that cannot be read or written: every key reads empty and the defaults never stick.
    QFile::remove(folder.file("Cd.ini"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Cd.ini")));
    QFile::remove(folder.file("deutsch.lng"));
    auto fenster = öffnen();

    EXPECT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_EQ(fenster->tfDeutsch->text(), QStringLiteral("dt"));
    EXPECT_EQ(fenster->tfDeuEngl->text(), QStringLiteral("dt / en"));
    // werte() gives the values the window works with, which here are the defaults although the
    // file holds none.
    EXPECT_EQ(fenster->werte().textFont, QStringLiteral("Arial"));
    EXPECT_EQ(fenster->werte().textSize, QStringLiteral("8"));
    EXPECT_EQ(fenster->tfLabel(5)->text(), QStringLiteral("Anzahl CDs"));
}

// OK without changes writes the loaded keys back. When the look is applied ("Default" at "1") and
// the stored text colour matches neither background, OK turns it to suit the background. With
// background 0 the text colour 65280 becomes 16777215; with background 16777215 it becomes 0; any
// other background keeps 65280. With "Default" at "0" the colour stays as it was.
TEST_F(Optionen, OkWithoutTouchingRewritesTheSavedKeysAndTurnsTextColourAgainstBlackOrWhite)
{
    struct Fall {
        const char* standard;
        const char* backcolor;
        const char* textFarbeDanach;
    } const faelle[] = {
        {"1", "0", "16777215"},
        {"1", "16777215", "0"},
        {"1", "16711680", "65280"},
        {"0", "0", "65280"},  // with the default look the load applies nothing, so nothing turns
    };
    for (const auto& f : faelle) {
        SetUp();
        haupt.aktualisiert = 0;
        setze("Design", "Default", f.standard);
        setze("Design", "Backcolor", f.backcolor);
        setze("Design", "TextFarbe", "65280");
        setze("URL", "Film", "www.filme.example");
        setze("Funktionen", "Formatfilter", "1");
        auto fenster = öffnen();
        fenster->cmdOK->click();

        const std::pair<const char*, const char*> erwartet[] = {
            {"TextFarbe", f.textFarbeDanach}, {"TextFont", "Arial"}, {"TextBold", "Falsch"}, {"TextSize", "8"},
            {"Backcolor", f.backcolor},       {"Deutsch", "dt"},     {"Englisch", "en"},     {"DeuEngl", "dt / en"},
            {"Hintergrundfarbe", "0"},
        };
        for (const auto& [key, wert] : erwartet)
            EXPECT_EQ(cd("Design", key), QString::fromUtf8(wert)) << key << " with " << f.standard << "/" << f.backcolor;
        EXPECT_EQ(cd("URL", "Film"), QStringLiteral("www.filme.example"));
        EXPECT_EQ(cd("Funktionen", "Erinnerungsintervall"), QStringLiteral("14"));
        EXPECT_EQ(cd("Funktionen", "Formatfilter"), QStringLiteral("1"));
        // The field words go back unchanged, byte for byte.
        EXPECT_EQ(folder.read("deutsch.lng"), Feldwörter);
        EXPECT_EQ(haupt.aktualisiert, 1);
        EXPECT_FALSE(fenster->isVisible());
        EXPECT_TRUE(fake.messages.shown.empty());
    }
}

// With "Default" at "0", OK neither repairs nor complains about a text colour it cannot convert or
// an empty size; it stores what it does not apply as it was, refreshes and closes.
TEST_F(Optionen, WithTheDefaultLookOkSkipsWhatTheLookCannotConvert)
{
    // Only the load repairs the look keys; OK applies what it can and goes on.
    setze("Design", "TextFarbe", "blau");
    setze("Design", "TextSize", "");
    auto fenster = öffnen();
    fenster->cmdOK->click();
    EXPECT_TRUE(fake.messages.shown.empty());
    EXPECT_EQ(cd("Design", "TextFarbe"), QStringLiteral("blau"));
    EXPECT_EQ(cd("Design", "TextSize"), QString());
    EXPECT_EQ(haupt.aktualisiert, 1);
    EXPECT_FALSE(fenster->isVisible());
}

// On background 0 the chosen text colour 255 is written at once and kept by Apply, yet the texts
// paint white. Only the next OK stores white, 16777215, in the file.
TEST_F(Optionen, OnBlackApplyKeepsTheTextsWhiteAndTheNextOkStoresWhite)
{
    setze("Design", "Default", "1");
    setze("Design", "Backcolor", "0");
    setze("Design", "TextFarbe", "255");
    auto fenster = öffnen();
    fake.dialogs.colors.push_back(255);
    fenster->cmdFarbe->click();
    EXPECT_EQ(cd("Design", "TextFarbe"), QStringLiteral("255"));

    fenster->cmdÜbernehmen->click();
    EXPECT_EQ(cd("Design", "TextFarbe"), QStringLiteral("255"));
    EXPECT_EQ(textfarbe(fenster->Label(1)), QColor(Qt::white));
    EXPECT_EQ(textfarbe(fenster->chkEditMode), QColor(Qt::white));
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_EQ(haupt.aktualisiert, 1);

    fenster->cmdOK->click();
    EXPECT_EQ(cd("Design", "TextFarbe"), QStringLiteral("16777215"));
    EXPECT_EQ(haupt.aktualisiert, 2);
}

// Both colour buttons open the colour dialog. The text colour is written at once and applies
// nothing else. A new background colour is written and then runs the whole Apply, typed entries
// included.
TEST_F(Optionen, ColourButtonsWriteAtOnceAndACancelChangesNothing)
{
    {
        // With fake.dialogs.colors empty, both dialogs end as cancelled, and no key, entry or
        // refresh changes.
        auto fenster = öffnen();
        const QByteArray vorher = folder.read("Cd.ini");
        fenster->cmdFarbe->click();      // cancelled
        fenster->cmdFarbeBack->click();  // cancelled
        EXPECT_EQ(folder.read("Cd.ini"), vorher);
        EXPECT_TRUE(fenster->tfColor->text().isEmpty());
        EXPECT_TRUE(fenster->tfBackcolor->text().isEmpty());
        EXPECT_EQ(haupt.aktualisiert, 0) << "a cancelled background colour applies nothing";
        EXPECT_EQ(fake.dialogs.calls, (QStringList{QStringLiteral("color"), QStringLiteral("color")}));
    }
    {
        auto fenster = öffnen();
        fake.dialogs.colors.push_back(255);
        // Typed but not yet saved; the text colour's click must leave it unsaved.
        fenster->tfTage->setText(QStringLiteral("30"));
        fenster->cmdFarbe->click();
        EXPECT_EQ(cd("Design", "TextFarbe"), QStringLiteral("255"));
        EXPECT_EQ(fenster->tfColor->text(), QStringLiteral("255"));
        EXPECT_EQ(cd("Funktionen", "Erinnerungsintervall"), QStringLiteral("14")) << "a text colour applies nothing";
        EXPECT_EQ(haupt.aktualisiert, 0);

        // A new background colour runs the whole of Apply.
        fake.dialogs.colors.push_back(16711680);
        fenster->cmdFarbeBack->click();
        EXPECT_EQ(cd("Design", "Backcolor"), QStringLiteral("16711680"));
        EXPECT_EQ(cd("Funktionen", "Erinnerungsintervall"), QStringLiteral("30"));
        EXPECT_EQ(haupt.aktualisiert, 1);
        EXPECT_TRUE(fenster->isVisible());

        // The same colour again is written, but applies nothing.
        setze("Design", "Backcolor", "1");
        fake.dialogs.colors.push_back(16711680);
        fenster->cmdFarbeBack->click();
        EXPECT_EQ(cd("Design", "Backcolor"), QStringLiteral("16711680"));
        EXPECT_EQ(haupt.aktualisiert, 1);
    }
}

// The font dialog writes nothing itself; OK stores its choice. A cancel stores "Arial" with bold
// "0" and size "9,75". A choice is stored as its name, "Wahr" or "Falsch" and a comma size, for
// example 10.5 as "10,5". A choice without a name stores "Arial", keeps the bold and size read
// from the file and shows one message.
TEST_F(Optionen, TheFontIsStoredByOkAndACancelStoresArial)
{
    using Wahl = std::optional<sys::Dialogs::FontChoice>;
    struct Fall {
        Wahl wahl;
        const char* font;
        const char* bold;
        const char* size;
        bool meldung;
    } const faelle[] = {
        {std::nullopt, "Arial", "0", "9,75", false},
        {sys::Dialogs::FontChoice{QStringLiteral("DejaVu Sans"), true, 10.5}, "DejaVu Sans", "Wahr", "10,5", false},
        {sys::Dialogs::FontChoice{QStringLiteral("Serif"), false, 12}, "Serif", "Falsch", "12", false},
        // No name: Arial, and bold and size stay as they were read.
        {sys::Dialogs::FontChoice{QString(), true, 14}, "Arial", "Falsch", "8", true},
    };
    for (const auto& f : faelle) {
        SetUp();
        setze("Design", "TextFont", "Verdana");
        fake.messages.shown.clear();
        auto fenster = öffnen();
        // Each case queues exactly one answer for the one dialog it opens.
        fake.dialogs.fonts.push_back(f.wahl);
        fenster->cmdFont->click();
        // The last dialog call names the kind of dialog and its title.
        EXPECT_EQ(fake.dialogs.calls.last(), QStringLiteral("font Schriftart ändern"));
        EXPECT_EQ(cd("Design", "TextFont"), QStringLiteral("Verdana")) << "the dialog itself writes nothing";
        fenster->cmdOK->click();
        EXPECT_EQ(cd("Design", "TextFont"), QString::fromUtf8(f.font));
        EXPECT_EQ(cd("Design", "TextBold"), QString::fromUtf8(f.bold)) << f.font;
        EXPECT_EQ(cd("Design", "TextSize"), QString::fromUtf8(f.size)) << f.font;
        EXPECT_EQ(fake.messages.prompts(),
                  f.meldung ? QStringList{QStringLiteral("Bitte Font auswählen! - Wähle automatisch Font 'Arial' aus...")}
                            : QStringList{});
    }
}

// Whatever "Sprache" names, the field words come from "deutsch.lng" and are saved there; the other
// language file stays byte for byte as written.
TEST_F(Optionen, FieldWordsAreAlwaysReadAndSavedInDeutschLng)
{
    setze("Design", "Sprache", "english.lng");
    const QByteArray englisch = "[Hauptfenster]\r\nLabel1=Folder\r\n";
    folder.write("english.lng", englisch);
    auto fenster = öffnen();
    EXPECT_EQ(fenster->tfLabel(1)->text(), QStringLiteral("Mappe"));
    fenster->tfLabel(1)->setText(QStringLiteral("Ordner"));
    fenster->cmdOK->click();
    EXPECT_EQ(lng("Label1"), QStringLiteral("Ordner"));
    EXPECT_EQ(folder.read("english.lng"), englisch);

    // A missing "deutsch.lng" reads as seven empty words and is created by the save.
    SetUp();
    QFile::remove(folder.file("deutsch.lng"));
    auto zweites = öffnen();
    EXPECT_TRUE(zweites->tfLabel(4)->text().isEmpty());
    zweites->tfLabel(4)->setText(QStringLiteral("Titel"));
    zweites->cmdOK->click();
    EXPECT_EQ(lng("Label4"), QStringLiteral("Titel"));
}

// Cancel closes without refreshing. What a box click already wrote stays in the file; typed
// entries, a new "Deutsch" and the cleared address are not saved.
TEST_F(Optionen, CancelKeepsWhatTheBoxesWroteAndSavesNothingElse)
{
    auto fenster = öffnen();
    fenster->chkEditMode->click();
    fenster->tfDeutsch->setText(QStringLiteral("deu"));
    fenster->tfFilmURL->clear();
    fenster->cmdAbbrechen->click();
    EXPECT_EQ(cd("Funktionen", "Edit Mode"), QStringLiteral("1"));
    EXPECT_EQ(cd("Design", "Deutsch"), QStringLiteral("dt"));
    // The base file has no "Film" key, so it still reads empty after the cleared entry was
    // cancelled.
    EXPECT_TRUE(cd("URL", "Film").isEmpty());
    EXPECT_EQ(haupt.aktualisiert, 0);
    EXPECT_FALSE(fenster->isVisible());

    // OK stores the design text of the film address when "Film" was empty.
    auto zweites = öffnen();
    zweites->cmdOK->click();
    EXPECT_EQ(cd("URL", "Film"), frmOptionen::FilmSeite);
}

// While the write lock of "Cd.ini" cannot be taken, every write to it fails. The window names the
// file in one message per action, keeps what was typed, stays open and does not refresh. Once the
// lock path is free, the same OK saves and closes.
TEST_F(Optionen, AFileThatTakesNoChangeIsNamedAndWhatWasEnteredStays)
{
    auto fenster = öffnen();
    const QByteArray vorher = folder.read("Cd.ini");
    // A folder in the place of the lock file: no write to "Cd.ini" gets through.
    ASSERT_TRUE(QDir().mkpath(folder.file("Cd.ini.lock")));
    const QString meldung = "Sorry '" + folder.file("Cd.ini") + "' kann nicht gespeichert werden!";

    fenster->chkEditMode->click();
    ASSERT_EQ(fake.messages.shown.size(), 1u);
    EXPECT_EQ(fake.messages.shown[0].prompt, meldung);
    EXPECT_EQ(fake.messages.shown[0].flags, sys::mb::OkOnly | sys::mb::Critical);
    EXPECT_EQ(fake.messages.shown[0].title, QStringLiteral("Fehler"));

    // Apply and OK each try all their keys but show only one message, not one per key.
    for (QPushButton* knopf : {fenster->cmdÜbernehmen, fenster->cmdOK}) {
        fake.messages.shown.clear();
        fenster->tfFilmURL->setText(QStringLiteral("www.neu.example"));
        fenster->tfLabel(3)->setText(QStringLiteral("Medium"));
        knopf->click();
        EXPECT_EQ(fake.messages.prompts(), QStringList{meldung}) << "one message for all keys";
        EXPECT_TRUE(fenster->isVisible());
        EXPECT_EQ(fenster->tfFilmURL->text(), QStringLiteral("www.neu.example"));
        EXPECT_EQ(haupt.aktualisiert, 0);
    }
    EXPECT_EQ(folder.read("Cd.ini"), vorher);
    // "deutsch.lng" takes no lock under "Cd.ini", so the field word is saved even though "Cd.ini"
    // refuses every write.
    EXPECT_EQ(lng("Label3"), QStringLiteral("Medium")) << "the field words have a file of their own";

    ASSERT_TRUE(QDir(folder.file("Cd.ini.lock")).removeRecursively());
    fake.messages.shown.clear();
    fenster->cmdOK->click();
    EXPECT_TRUE(fake.messages.shown.empty());
    EXPECT_EQ(cd("URL", "Film"), QStringLiteral("www.neu.example"));
    EXPECT_FALSE(fenster->isVisible());
}

// The reminder counts whole days: anything else is refused where it is typed,
// with nothing of the entries saved, instead of complaining at the overdue list.
TEST_F(Optionen, AnIntervalThatIsNoNumberOfDaysIsRefusedAndNothingIsSaved)
{
    // Only a whole number from 0 to 2147483647, the largest 32-bit int, is accepted, with spaces
    // around it trimmed: " 7 " is stored as "7". An empty entry is stored empty. A decimal comma,
    // a sign, an exponent or 2147483648 is refused.
    struct Fall {
        const char* getippt;
        const char* gespeichert;  // nullptr: refused
    } const faelle[] = {
        {"abc", nullptr},        {"14,5", nullptr},       {"-3", nullptr},  {"1e3", nullptr},
        {"2147483648", nullptr}, {"30", "30"},            {" 7 ", "7"},     {"0", "0"},
        {"2147483647", "2147483647"},                     {"", ""},
    };
    for (const bool mitOk : {false, true}) {
        for (const auto& f : faelle) {
            SCOPED_TRACE(std::string(f.getippt) + (mitOk ? " OK" : " Apply"));
            // Every case and both buttons start from fresh files and counters.
            SetUp();
            fake.messages.shown.clear();
            haupt.aktualisiert = 0;
            haupt.gefragt = 0;
            auto fenster = öffnen();
            const QByteArray vorherIni = folder.read("Cd.ini");
            const QByteArray vorherLng = folder.read("deutsch.lng");
            fenster->tfFilmURL->setText(QStringLiteral("www.neu.example"));
            fenster->tfLabel(3)->setText(QStringLiteral("Medium"));
            fenster->tfTage->setText(QString::fromUtf8(f.getippt));
            (mitOk ? fenster->cmdOK : fenster->cmdÜbernehmen)->click();
            if (f.gespeichert) {
                EXPECT_TRUE(fake.messages.shown.empty()) << fake.messages.prompts().join('|').toStdString();
                EXPECT_EQ(cd("Funktionen", "Erinnerungsintervall"), QString::fromUtf8(f.gespeichert));
                EXPECT_EQ(cd("URL", "Film"), QStringLiteral("www.neu.example"));
                EXPECT_EQ(haupt.aktualisiert, 1);
                EXPECT_EQ(haupt.gefragt, 1);
                continue;
            }
            ASSERT_EQ(fake.messages.shown.size(), 1u);
            EXPECT_EQ(fake.messages.shown[0].prompt,
                      QStringLiteral("Das Erinnerungsintervall \"%1\" ist keine Anzahl von Tagen.\n\nBitte geben Sie "
                                     "eine ganze Zahl ein (zum Beispiel 14) oder lassen Sie das Feld leer.")
                          .arg(QString::fromUtf8(f.getippt)));
            EXPECT_EQ(fake.messages.shown[0].flags, sys::mb::Exclamation);
            EXPECT_EQ(fake.messages.shown[0].title, QStringLiteral("Optionen"));
            EXPECT_EQ(folder.read("Cd.ini"), vorherIni);
            EXPECT_EQ(folder.read("deutsch.lng"), vorherLng);
            EXPECT_EQ(haupt.aktualisiert, 0);
            EXPECT_EQ(haupt.gefragt, 0) << "no question about the main window's record for an entry refused";
            EXPECT_TRUE(fenster->isVisible()) << "the window stays open to mend the entry";
            EXPECT_EQ(fenster->focusWidget(), fenster->tfTage);
            EXPECT_EQ(fenster->tfTage->selectedText(), QString::fromUtf8(f.getippt));
            EXPECT_EQ(fenster->tfFilmURL->text(), QStringLiteral("www.neu.example")) << "what was entered stays";
        }
    }
}

// With the look applied, labels, check boxes and option buttons take the text colour, font and
// size. Text boxes and buttons keep their design colours. Only the labels turn bold. The language
// labels never turn bold, and their heading keeps its design font. The eight lines take the text
// colour on a white background and white on any other.
TEST_F(Optionen, TheWindowsOwnLookFollowsItsRules)
{
    struct Fall {
        const char* backcolor;
        QColor linie;
    } const faelle[] = {
        {"16777215", QColor(255, 0, 0)},  // white background: lines in the text colour
        {"0", QColor(Qt::white)},
        {"16711680", QColor(Qt::white)},  // the design colour
    };
    for (const auto& f : faelle) {
        SetUp();
        setze("Design", "Default", "1");
        // Stored 255 paints as rot, QColor(255, 0, 0), which the test expects on labels, boxes and
        // lines alike.
        setze("Design", "TextFarbe", "255");
        setze("Design", "Backcolor", f.backcolor);
        setze("Design", "TextFont", "DejaVu Serif");
        setze("Design", "TextBold", "Wahr");
        setze("Design", "TextSize", "13,5");
        // Built but not loaded, so its text box, button and heading fonts and palettes are the
        // design ones to compare with.
        frmOptionen design(fake.services, &haupt);
        auto fenster = öffnen();
        const QColor rot(255, 0, 0);

        for (const char* name : {"lblListenansicht", "Label1", "lblTage", "lblSprachbezeichnung", "lblDt"})
            EXPECT_EQ(textfarbe(control<QLabel>(*fenster, name)), rot) << name;
        EXPECT_EQ(textfarbe(fenster->chkWer), rot);
        EXPECT_EQ(textfarbe(fenster->optAusakt), rot);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(fenster->Line1(i)->palette().color(QPalette::WindowText), f.linie) << f.backcolor << " line " << i;
        EXPECT_EQ(fenster->tfTage->palette().color(QPalette::Base), design.tfTage->palette().color(QPalette::Base))
            << "text boxes keep their colours";
        EXPECT_EQ(fenster->cmdOK->palette().color(QPalette::Button), design.cmdOK->palette().color(QPalette::Button));

        const QFont label = fenster->Label(2)->font();
        EXPECT_EQ(label.family(), QStringLiteral("DejaVu Serif"));
        EXPECT_DOUBLE_EQ(label.pointSizeF(), 13.5);
        EXPECT_TRUE(label.bold());
        const QFont box = fenster->chkEditMode->font();
        EXPECT_EQ(box.family(), QStringLiteral("DejaVu Serif"));
        EXPECT_DOUBLE_EQ(box.pointSizeF(), 13.5);
        EXPECT_FALSE(box.bold()) << "bold is for the labels only";
        const QFont dt = control<QLabel>(*fenster, "lblDt")->font();
        EXPECT_DOUBLE_EQ(dt.pointSizeF(), 13.5);
        EXPECT_FALSE(dt.bold()) << "the language labels are never bold";
        EXPECT_EQ(control<QLabel>(*fenster, "lblSprachbezeichnung")->font(),
                  control<QLabel>(design, "lblSprachbezeichnung")->font())
            << "the heading of the language labels keeps its font";
    }
}

// zeigen gives the same window while it is open and shows it non-modal. After a cancel closes it,
// the next zeigen loads the files again, so nothing from the last showing, such as a chosen
// colour, carries over.
TEST_F(Optionen, TheWindowExistsOnceAndLoadsAgainAfterItClosed)
{
    frmOptionen* fenster = frmOptionen::zeigen(fake.services, &haupt);
    EXPECT_EQ(frmOptionen::zeigen(fake.services, &haupt), fenster);
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_FALSE(fenster->isModal()) << "the main window stays usable";
    fake.dialogs.colors.push_back(255);
    fenster->cmdFarbe->click();
    ASSERT_EQ(fenster->tfColor->text(), QStringLiteral("255"));
    fenster->cmdAbbrechen->click();

    setze("Design", "Deutsch", "neu");
    frmOptionen* wieder = frmOptionen::zeigen(fake.services, &haupt);
    EXPECT_EQ(wieder->tfDeutsch->text(), QStringLiteral("neu"));
    EXPECT_TRUE(wieder->tfColor->text().isEmpty()) << "nothing carries over from the last showing";
    wieder->close();
    // Lets the events that close posted be handled inside the test, before the fixture's folder
    // and services go away.
    QApplication::processEvents();
}
