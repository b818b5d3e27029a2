// Closing the main window while the panel holds what no button stored: the
// question, and what each answer does to the window and the catalogue.
#include "tests/catalogue/Bearbeitung.h"
#include "tests/support/Kombis.h"

#include <QApplication>
#include <QTest>
#include <QTextEdit>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace {

// The ways a user closes the window: the close box and Alt+F4 reach it as the
// window system's close request, "Beenden" through the menu.
struct Weg {
    const char* name;
    std::function<void(frmFilme&)> schliessen;
};

const Weg Wege[] = {
    {"Schliessfeld", [](frmFilme& f) { f.windowHandle()->close(); }},
    {"Beenden", [](frmFilme& f) { f.c.mnuBeenden->trigger(); }},
};

struct Schliessfall {
    Weg weg;
    Panelaenderung eingabe;
    int antwort;
};

std::string fallName(const testing::TestParamInfo<Schliessfall>& info)
{
    const char* antwort = info.param.antwort == sys::mb::Yes ? "Ja" : info.param.antwort == sys::mb::No ? "Nein"
                                                                                                     : "Abbrechen";
    return std::string(info.param.weg.name) + info.param.eingabe.name + antwort;
}

std::vector<Schliessfall> schliessfälle()
{
    std::vector<Schliessfall> fälle;
    for (const Weg& w : Wege)
        for (const Panelaenderung& e : panelÄnderungen())
            for (int antwort : {sys::mb::Yes, sys::mb::No, sys::mb::Cancel})
                fälle.push_back({w, e, antwort});
    return fälle;
}

void PrintTo(const Schliessfall& f, std::ostream* os)
{
    *os << f.weg.name << " " << f.eingabe.name << " " << f.antwort;
}

class Schliessen : public testing::TestWithParam<Schliessfall> {};

}  // namespace

TEST_P(Schliessen, AsksAndDoesWhatTheAnswerSays)
{
    const Schliessfall& fall = GetParam();
    Filmkatalog k;
    frmFilme& f = geändert(k, fall.eingabe);
    const QString getippt = f.c.tfTitel->text();
    const std::size_t vorher = k.fake.messages.shown.size();
    k.fake.messages.answer(fall.antwort);
    fall.weg.schliessen(f);

    ASSERT_GT(k.fake.messages.shown.size(), vorher);
    const ShownMessage& frage = k.fake.messages.shown[vorher];
    EXPECT_EQ(frage.prompt, QStringLiteral("Änderungen an \"%1\" speichern?").arg(QString::fromUtf8(fall.eingabe.titel)));
    EXPECT_EQ(frage.flags, sys::mb::YesNoCancel | sys::mb::Question);
    const QString stand = fall.eingabe.gespeichert(k);
    if (fall.antwort == sys::mb::Yes) {
        EXPECT_EQ(stand, QString::fromUtf8(fall.eingabe.erwartet));
        EXPECT_FALSE(f.isVisible()) << "stored, the program ends";
    } else {
        EXPECT_EQ(stand, QString::fromUtf8(fall.eingabe.unverändert));
        EXPECT_EQ(f.isVisible(), fall.antwort == sys::mb::Cancel);
    }
    if (fall.antwort == sys::mb::Cancel) {
        EXPECT_EQ(f.c.tfTitel->text(), getippt) << "the window keeps what was typed";
    }
    EXPECT_EQ(integrität(k), "ok");
}

INSTANTIATE_TEST_SUITE_P(Fenster, Schliessen, testing::ValuesIn(schliessfälle()), fallName);

// What was loaded and not changed, or an empty panel, closes without a question.
TEST(Schliessen, WithoutAChangeTheWindowClosesAtOnce)
{
    for (const bool geändertUndZurück : {false, true}) {
        Filmkatalog k;
        frmFilme& f = zeigen(k, "Matrix");
        f.show();
        if (geändertUndZurück) {
            überschreibenImFokus(f.c.tfMappe, "Z");
            überschreibenImFokus(f.c.tfMappe, "A");
        }
        f.close();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(k.fake.messages.shown.empty()) << "a field typed back to what it held is no change";
    }
    Filmkatalog leer;
    frmFilme& f = leer.fenster();
    f.show();
    f.c.Neu->click();
    f.c.mnuBeenden->trigger();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(leer.fake.messages.shown.empty()) << "Neu alone begins nothing to store";
}

// "Ja" stores as the record's button would: a refused save keeps the window
// open with what was typed, and says why.
TEST(Schliessen, ASaveTheCatalogueRefusesKeepsTheWindowOpen)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    f.show();
    f.przAlleListe();
    const auto vorher = katalogInhalt(k);
    f.c.Neu->click();
    tippenImFokus(f.c.tfTitel, "Aliens");
    k.fake.messages.answer(sys::mb::Yes);
    f.close();
    EXPECT_TRUE(f.isVisible());
    erwarteVerweigert(k, "Aliens", "Speichern", vorher, "Einen Titel \"Aliens\" gibt es schon.");
    EXPECT_EQ(f.c.tfTitel->text(), "Aliens");

    // An emptied title cannot be stored either; the window says so and stays.
    ersetzenImFokus(f.c.tfTitel, "  ");
    k.fake.messages.answer(sys::mb::Yes);
    f.c.mnuBeenden->trigger();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(k.fake.messages.shown.back().flags, sys::mb::Exclamation);
    EXPECT_EQ(katalogInhalt(k), vorher);

    k.fake.messages.answer(sys::mb::No);
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(katalogInhalt(k), vorher);
}

// The tools program ends this window too: it asks first, and Abbrechen starts nothing.
TEST(Schliessen, ToolsAsksBeforeItStarts)
{
    Filmkatalog k;
    frmFilme& f = zeigen(k, "Matrix");
    f.show();
    überschreibenImFokus(f.c.tfMappe, "Z");
    k.fake.messages.answer(sys::mb::Cancel);
    f.c.mnuTools->trigger();
    EXPECT_TRUE(k.fake.shell.started.isEmpty());
    EXPECT_TRUE(f.isVisible());
    k.fake.messages.answer(sys::mb::Yes);
    f.c.mnuTools->trigger();
    EXPECT_EQ(k.fake.shell.started.size(), 1);
    EXPECT_EQ(spalte(k, "Filme", "Mappe", "Matrix"), "Z");
}

namespace {

// What a button of the record stored is no change any more: the window closes
// without a question.
struct Gespeichert {
    const char* name;
    const char* änderung;  // one of panelÄnderungen()
    QPushButton* FilmeControls::*knopf;
};

std::string speicherName(const testing::TestParamInfo<Gespeichert>& i)
{
    return i.param.name;
}

const Gespeichert Speicherwege[] = {
    {"Speichern", "Neu", &FilmeControls::Speichern},
    {"Editieren", "Editieren", &FilmeControls::cmdEdit},
    {"AusleiheSpeichern", "Ausleihe", &FilmeControls::cmdspeichern},
    {"UnterordnerSpeichern", "NeuerUnterordner", &FilmeControls::cmdSpeichern2},
    {"UnterordnerEditieren", "Unterordner", &FilmeControls::cmdEditieren2},
};

class SchliessenNachDemSpeichern : public testing::TestWithParam<Gespeichert> {};

}  // namespace

TEST_P(SchliessenNachDemSpeichern, ClosesAtOnce)
{
    Filmkatalog k;
    frmFilme& f = geändert(k, panelÄnderung(GetParam().änderung));
    (f.c.*GetParam().knopf)->click();
    const std::size_t vorher = k.fake.messages.shown.size();
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(k.fake.messages.shown.size(), vorher) << k.fake.messages.shown.back().prompt.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fenster, SchliessenNachDemSpeichern, testing::ValuesIn(Speicherwege), speicherName);

// In Edit Mode a title stored with size "0" keeps the size in the field. The
// size the title before showed is nothing the user did; a scanned one is what
// "Editieren" would store, and the close asks for it.
TEST(Schliessen, InEditModeOnlyAScannedSizeKeptInTheFieldIsAChange)
{
    {
        Filmkatalog k("[Funktionen]\r\nEdit Mode=1\r\n");
        frmFilme& f = k.fenster();
        f.show();
        f.przAlleListe();
        titelKlicken(k, "Der Pate");
        titelKlicken(k, "Alien");
        ASSERT_EQ(f.c.tfSize->text(), "4700") << "the field keeps the size of the title before";
        f.close();
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(k.fake.messages.shown.empty()) << "only looked at";
        EXPECT_EQ(spalte(k, "Filme", "Size", "Alien"), "0");
    }
    Filmkatalog k("[Funktionen]\r\nEdit Mode=1\r\n");
    frmFilme& f = k.fenster();
    f.show();
    f.przAlleListe();
    f.c.tfSize->setText("734");
    scanÜbergeben(f, {"film.avi: 734"}, false);
    titelKlicken(k, "Alien");
    titelKlicken(k, "Alien 3");
    ASSERT_EQ(f.c.tfSize->text(), "734");
    k.fake.messages.answer(sys::mb::Cancel);
    f.close();
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    EXPECT_EQ(k.fake.messages.shown[0].prompt, "Änderungen an \"Alien 3\" speichern?");
    EXPECT_TRUE(f.isVisible());
}
