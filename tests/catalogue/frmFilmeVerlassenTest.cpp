// Leaving a record that holds what no button stored: every way that puts
// another record (or none) into the panel asks first, as closing does, and
// each answer does what it says.
#include "catalogue/frmSucheTitel.h"
#include "frame/frmOptionen.h"
#include "lending/frmMappe.h"
#include "tests/catalogue/Bearbeitung.h"
#include "tests/support/Kombis.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace {

QString antwortName(int antwort)
{
    return antwort == sys::mb::Yes ? "Ja" : antwort == sys::mb::No ? "Nein" : "Abbrechen";
}

// A click of the mouse on the row whose first cell is `titel`.
void zeileAnklicken(vb::ListBox* liste, const QString& titel)
{
    for (int i = 0; i < liste->count(); ++i) {
        if (liste->firstCell(i) == titel) {
            liste->scrollToItem(liste->item(i));
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(liste->item(i)).center());
            return;
        }
    }
    ADD_FAILURE() << "no row " << titel.toStdString();
}

// What the list shows and which of its rows is current and chosen.
struct Listenstand {
    QStringList zeilen;
    int aktuell;
    QList<int> gewählt;
    bool operator==(const Listenstand&) const = default;
};

Listenstand listenstand(const vb::ListBox* liste)
{
    Listenstand s{liste->rows(), liste->currentRow(), {}};
    for (const vb::ListItem& z : liste->selectedItems())
        s.gewählt << z.row();
    return s;
}

// The window of that name that the main window opened, or null.
template <class Fenster>
Fenster* offen(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return dynamic_cast<Fenster*>(w);
    return nullptr;
}

void PrintTo(const Listenstand& s, std::ostream* os)
{
    *os << s.zeilen.size() << " rows, current " << s.aktuell << ", chosen " << s.gewählt.size();
}

// ---- Every way away from a changed stored record ----

struct Weg {
    const char* name;
    std::function<void(Filmkatalog&, frmFilme&)> gehen;
    // What the window shows once the way was gone.
    std::function<void(Filmkatalog&, frmFilme&)> gegangen;
    const char* titelBleibt = "Matrix";  // the title field after Abbrechen
    // What comes before the way and its question (another window opened).
    std::function<void(Filmkatalog&, frmFilme&)> vorher = {};
};

const Weg Wege[] = {
    {"Titelklick", [](Filmkatalog&, frmFilme& f) { zeileAnklicken(f.c.lfListe, "Der Pate"); },
     [](Filmkatalog&, frmFilme& f) {
         EXPECT_EQ(f.c.tfTitel->text(), "Der Pate");
         EXPECT_EQ(f.c.lfListe->firstCell(f.c.lfListe->currentRow()), u"Der Pate");
     }},
    {"Pfeiltaste",
     [](Filmkatalog&, frmFilme& f) {
         fokussieren(f.c.lfListe);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
     },
     [](Filmkatalog&, frmFilme& f) { EXPECT_EQ(f.c.tfTitel->text(), "Matrix 2"); }},
    {"AlleAnzeigen", [](Filmkatalog&, frmFilme& f) { f.c.Alle->click(); },
     [](Filmkatalog& k, frmFilme& f) {
         EXPECT_EQ(k.titel(), alleTitel());
         EXPECT_EQ(f.c.tfTitel->text(), "") << "the refresh clears the panel";
     }},
    {"Filter", [](Filmkatalog&, frmFilme& f) { wählen(f.c.cmbFormat, "VCD"); },
     [](Filmkatalog& k, frmFilme&) { EXPECT_EQ(k.titel(), QStringList{"Aliens"}); }},
    {"Ansicht", [](Filmkatalog&, frmFilme& f) { f.c.chkausleih->click(); },
     [](Filmkatalog& k, frmFilme& f) {
         EXPECT_EQ(k.titel(), QStringList({"Ocean's Eleven", "Matrix 2"}));
         EXPECT_TRUE(f.c.chkausleih->isChecked());
     }},
    {"Sonderansicht", [](Filmkatalog&, frmFilme& f) { f.c.mnuDSohneSize->trigger(); },
     [](Filmkatalog& k, frmFilme&) { EXPECT_FALSE(k.titel().contains("Der Pate")) << "a size of its own"; }},
    {"Suche",
     [](Filmkatalog&, frmFilme& f) {
         f.c.mnuVolltextsucheTitel->trigger();
         tippen(f.sucheTitel()->tfSuche, "Alien");
         f.sucheTitel()->cmdOK->click();
     },
     [](Filmkatalog& k, frmFilme& f) {
         EXPECT_EQ(k.titel(), QStringList({"Alien", "Alien 3", "Aliens"}));
         EXPECT_EQ(f.sucheTitel(), nullptr);
     }},
    {"Vor", [](Filmkatalog&, frmFilme& f) { f.c.cmdVor->click(); },
     [](Filmkatalog&, frmFilme& f) {
         EXPECT_NE(f.c.tfTitel->text(), "Matrix");
         EXPECT_TRUE(alleTitel().contains(f.c.tfTitel->text())) << f.c.tfTitel->text().toStdString();
     }},
    {"Neu", [](Filmkatalog&, frmFilme& f) { f.c.Neu->click(); },
     [](Filmkatalog&, frmFilme& f) {
         EXPECT_EQ(f.c.tfTitel->text(), "");
         EXPECT_EQ(f.c.tfCat->text(), "");
         EXPECT_TRUE(f.c.cmbFormat1->isVisible()) << "ready for a new title";
     }},
    // Another window's step that refreshes the main window asks before it writes.
    {"Optionen",
     [](Filmkatalog&, frmFilme&) {
         ASSERT_NE(offen<frmOptionen>("frmOptionen"), nullptr);
         offen<frmOptionen>("frmOptionen")->cmdOK->click();
     },
     [](Filmkatalog&, frmFilme& f) {
         EXPECT_EQ(offen<frmOptionen>("frmOptionen"), nullptr);
         EXPECT_EQ(f.c.tfTitel->text(), "") << "the refresh clears the panel";
     },
     "Matrix",
     [](Filmkatalog& k, frmFilme& f) {
         f.c.mnuOptionen->trigger();
         k.fake.messages.shown.clear();  // what the window said of the fixture's Cd.ini as it loaded
     }},
    {"MappeAusleihen",
     [](Filmkatalog&, frmFilme& f) {
         f.c.cmdMappe->click();
         frmMappe* m = offen<frmMappe>("frmMappe");
         ASSERT_NE(m, nullptr);
         m->cmbMappe->setText("A");
         m->cmbWer1->setText("Bernd");
         m->cmdAusleihen->click();
     },
     [](Filmkatalog& k, frmFilme&) {
         EXPECT_EQ(offen<frmMappe>("frmMappe"), nullptr);
         EXPECT_EQ(spalte(k, "Filme", "Wer", "Matrix"), "Bernd");
         EXPECT_EQ(k.fake.messages.shown.back().prompt, "Verleihstatus gesetzt.");
     }},
    {"MappeZurueck",
     [](Filmkatalog&, frmFilme& f) {
         f.c.cmdMappe->click();
         frmMappe* m = offen<frmMappe>("frmMappe");
         ASSERT_NE(m, nullptr);
         m->cmbMappe->setText("A");
         m->cmbWer1->setText("Maximilian Mustermann");
         m->cmdZurück->click();
     },
     [](Filmkatalog& k, frmFilme&) {
         EXPECT_EQ(offen<frmMappe>("frmMappe"), nullptr);
         EXPECT_EQ(spalte(k, "Filme", "Wer", "Matrix 2"), "-");
         EXPECT_EQ(k.fake.messages.shown.back().prompt, "Verleihstatus rückgesetzt.");
     }},
    // The title field holds a word to look up: the record is asked about under its own title.
    {"Nachschlagen",
     [](Filmkatalog&, frmFilme& f) {
         ersetzenImFokus(f.c.tfTitel, "Ali");
         tippenImFokus(f.c.tfTitel, "\r");
     },
     [](Filmkatalog&, frmFilme& f) { EXPECT_EQ(f.c.tfTitel->text(), "Alien"); }, "Ali"},
};

struct Wegfall {
    Weg weg;
    int antwort;
};

std::string wegName(const testing::TestParamInfo<Wegfall>& i)
{
    return std::string(i.param.weg.name) + antwortName(i.param.antwort).toStdString();
}

void PrintTo(const Wegfall& f, std::ostream* os)
{
    *os << f.weg.name << " " << antwortName(f.antwort).toStdString();
}

std::vector<Wegfall> wegfälle()
{
    std::vector<Wegfall> fälle;
    for (const Weg& w : Wege)
        for (int antwort : {sys::mb::Yes, sys::mb::No, sys::mb::Cancel})
            fälle.push_back({w, antwort});
    return fälle;
}

class Verlassen : public testing::TestWithParam<Wegfall> {};

}  // namespace

// The category of "Matrix" changed, then the way: Ja stores and goes on, Nein
// drops the change and goes on, Abbrechen leaves panel and list as they were.
TEST_P(Verlassen, AsksAndDoesWhatTheAnswerSays)
{
    const Wegfall& fall = GetParam();
    Filmkatalog k;
    frmFilme& f = zeigen(k, "Matrix");
    f.show();
    überschreibenImFokus(f.c.tfCat, "Drama");
    if (fall.weg.vorher)
        fall.weg.vorher(k, f);
    const Listenstand liste = listenstand(f.c.lfListe);
    k.fake.messages.answer(fall.antwort);
    fall.weg.gehen(k, f);

    ASSERT_FALSE(k.fake.messages.shown.empty()) << "no question";
    EXPECT_EQ(k.fake.messages.shown[0].prompt, "Änderungen an \"Matrix\" speichern?");
    EXPECT_EQ(k.fake.messages.shown[0].flags, sys::mb::YesNoCancel | sys::mb::Question);
    EXPECT_EQ(spalte(k, "Filme", "Cat", "Matrix"), fall.antwort == sys::mb::Yes ? "Drama" : "Science Fiction Akt");
    EXPECT_EQ(spalte(k, "Filme", "Titel", "Matrix"), "Matrix") << "a word to look up renames nothing";
    if (fall.antwort == sys::mb::Cancel) {
        EXPECT_EQ(k.fake.messages.shown.size(), 1u);
        EXPECT_EQ(f.c.tfTitel->text(), fall.weg.titelBleibt);
        EXPECT_EQ(f.c.tfCat->text(), "Drama");
        EXPECT_EQ(listenstand(f.c.lfListe), liste) << "the list as it was, its chosen row too";
        EXPECT_FALSE(f.c.chkausleih->isChecked());
        EXPECT_TRUE(f.c.cmbFormat->text().isEmpty()) << "no filter shown that did not run";
        EXPECT_EQ(spalte(k, "Filme", "Wer", "Matrix"), "-") << "another window wrote nothing";
        EXPECT_EQ(spalte(k, "Filme", "Wer", "Matrix 2"), "Maximilian Mustermann");
    } else {
        fall.weg.gegangen(k, f);
    }
    EXPECT_EQ(integrität(k), "ok");
    for (const char* name : {"frmOptionen", "frmMappe"})
        if (QWidget* w = offen<QWidget>(name))
            w->close();
}

INSTANTIATE_TEST_SUITE_P(Fenster, Verlassen, testing::ValuesIn(wegfälle()), wegName);

namespace {

// ---- Whatever the panel holds, left by a click on another title ----

struct Eingabefall {
    Panelaenderung eingabe;
    int antwort;
};

std::string eingabeName(const testing::TestParamInfo<Eingabefall>& i)
{
    return std::string(i.param.eingabe.name) + antwortName(i.param.antwort).toStdString();
}

void PrintTo(const Eingabefall& f, std::ostream* os)
{
    *os << f.eingabe.name << " " << antwortName(f.antwort).toStdString();
}

std::vector<Eingabefall> eingabefälle()
{
    std::vector<Eingabefall> fälle;
    for (const Panelaenderung& e : panelÄnderungen())
        for (int antwort : {sys::mb::Yes, sys::mb::No, sys::mb::Cancel})
            fälle.push_back({e, antwort});
    return fälle;
}

class TitelVerlassen : public testing::TestWithParam<Eingabefall> {};

}  // namespace

TEST_P(TitelVerlassen, AClickOnAnotherTitleAsksFirst)
{
    const Eingabefall& fall = GetParam();
    Filmkatalog k;
    frmFilme& f = geändert(k, fall.eingabe);
    const QString getippt = f.c.tfTitel->text();
    const Listenstand liste = listenstand(f.c.lfListe);
    const std::size_t vorher = k.fake.messages.shown.size();
    k.fake.messages.answer(fall.antwort);
    zeileAnklicken(f.c.lfListe, "Der Pate");

    ASSERT_GT(k.fake.messages.shown.size(), vorher) << "no question";
    EXPECT_EQ(k.fake.messages.shown[vorher].prompt,
              QStringLiteral("Änderungen an \"%1\" speichern?").arg(QString::fromUtf8(fall.eingabe.titel)));
    EXPECT_EQ(fall.eingabe.gespeichert(k),
              QString::fromUtf8(fall.antwort == sys::mb::Yes ? fall.eingabe.erwartet : fall.eingabe.unverändert));
    if (fall.antwort == sys::mb::Cancel) {
        EXPECT_EQ(f.c.tfTitel->text(), getippt);
        EXPECT_EQ(listenstand(f.c.lfListe), liste) << "the list as it was, its chosen row too";
    } else {
        EXPECT_EQ(f.c.tfTitel->text(), "Der Pate");
        // Gone on, the panel holds nothing to ask about.
        const std::size_t danach = k.fake.messages.shown.size();
        zeileAnklicken(f.c.lfListe, "Mask");
        EXPECT_EQ(k.fake.messages.shown.size(), danach);
        EXPECT_EQ(f.c.tfTitel->text(), "Mask");
    }
    EXPECT_EQ(integrität(k), "ok");
}

INSTANTIATE_TEST_SUITE_P(Fenster, TitelVerlassen, testing::ValuesIn(eingabefälle()), eingabeName);

// "Ja" with a save the catalogue refuses: the refusal says why, and panel and
// list stay as they were.
TEST(Verlassen, ARefusedSaveStaysOnTheRecord)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    f.show();
    f.przAlleListe();
    titelKlicken(k, "Mask");
    const auto vorher = katalogInhalt(k);
    f.c.Neu->click();
    tippenImFokus(f.c.tfTitel, "Aliens");
    const Listenstand liste = listenstand(f.c.lfListe);
    k.fake.messages.answer(sys::mb::Yes);
    zeileAnklicken(f.c.lfListe, "Der Pate");
    erwarteVerweigert(k, "Aliens", "Speichern", vorher, "Einen Titel \"Aliens\" gibt es schon.");
    EXPECT_EQ(f.c.tfTitel->text(), "Aliens");
    EXPECT_EQ(listenstand(f.c.lfListe), liste);
}

// Looking a word up from a record only looked at asks nothing: the title
// field is the search field.
TEST(Verlassen, AWordToLookUpIsNoChange)
{
    Filmkatalog k;
    frmFilme& f = zeigen(k, "Matrix");
    f.show();
    ersetzenImFokus(f.c.tfTitel, "Ali");
    tippenImFokus(f.c.tfTitel, "\r");
    EXPECT_EQ(f.c.tfTitel->text(), "Alien");
    ersetzenImFokus(f.c.tfTitel, "Der");
    f.c.cmdVolltextsucheTitel->click();
    EXPECT_EQ(k.titel(), QStringList({"Der Pate"}));
    EXPECT_TRUE(k.fake.messages.shown.empty());
}

// In the list of a title's sub-entries, a click on another one asks about the
// one changed, and "Ja" stores it and shows the one clicked.
TEST(Verlassen, AClickOnAnotherSubEntryAsksFirst)
{
    for (const int antwort : {sys::mb::Yes, sys::mb::Cancel}) {
        SCOPED_TRACE(antwortName(antwort).toStdString());
        Filmkatalog k;
        frmFilme& f = zeigen(k, "Matrix");
        f.show();
        f.c.cmdUnterordner->click();
        zeileAnklicken(f.c.lfListe2, "Matrix Teil 2");
        ASSERT_EQ(f.c.tfTitel->text(), "Matrix Teil 2");
        überschreibenImFokus(f.c.tfFormat, "SVCD");
        const Listenstand liste = listenstand(f.c.lfListe2);
        k.fake.messages.answer(antwort);
        zeileAnklicken(f.c.lfListe2, "Matrix Teil 1");
        ASSERT_FALSE(k.fake.messages.shown.empty());
        EXPECT_EQ(k.fake.messages.shown[0].prompt, "Änderungen an \"Matrix Teil 2\" speichern?");
        const QString format = rohWert(k.folder.file("filme.mdb"),
                                       "SELECT Format FROM Unterordner WHERE Titel2 = 'Matrix Teil 2'");
        if (antwort == sys::mb::Yes) {
            EXPECT_EQ(format, "SVCD");
            EXPECT_EQ(f.c.tfTitel->text(), "Matrix Teil 1");
            EXPECT_TRUE(f.c.lfListe2->isVisible());
            EXPECT_EQ(f.c.lfListe2->firstCell(f.c.lfListe2->currentRow()), u"Matrix Teil 1");
        } else {
            EXPECT_EQ(format, "DVD");
            EXPECT_EQ(f.c.tfFormat->text(), "SVCD");
            EXPECT_EQ(listenstand(f.c.lfListe2), liste);
        }
    }
}

// A new sub-entry begun from a changed title: "Ja" stores the title first
// and the sub-entry still belongs to it, under its new name too.
TEST(Verlassen, ANewSubEntryKeepsItsParentAfterTheParentWasStored)
{
    Filmkatalog k;
    frmFilme& f = zeigen(k, "Mask");
    f.show();
    ersetzenImFokus(f.c.tfTitel, "Maske");
    k.fake.messages.answer(sys::mb::Yes);
    f.c.mnuUnterverzeichnis->trigger();
    ASSERT_FALSE(k.fake.messages.shown.empty());
    EXPECT_EQ(k.fake.messages.shown[0].prompt, "Änderungen an \"Maske\" speichern?");
    EXPECT_EQ(spalte(k, "Filme", "Titel", "Maske"), "Maske");
    ASSERT_TRUE(f.c.cmdSpeichern2->isVisible());
    ersetzenImFokus(f.c.tfTitel, "Maske Bonus");
    f.c.cmdSpeichern2->click();
    EXPECT_EQ(k.fake.messages.shown.back().prompt, "'Maske Bonus' wurde gespeichert!");
    EXPECT_EQ(rohWert(k.folder.file("filme.mdb"), "SELECT Titel FROM Unterordner WHERE Titel2 = 'Maske Bonus'"),
              "Maske");
    EXPECT_EQ(spalte(k, "Filme", "Unterordner", "Maske"), "1");
}
