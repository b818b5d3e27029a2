// Lending through the main window's buttons: the four lending states and
// their controls, the log rows (read by a stock SQLite connection), every
// message the user sees, and refused writes that leave the catalogue as it was.
#include "tests/catalogue/Bearbeitung.h"
#include "tests/Quellordner.h"
#include "tests/support/Kombis.h"
#include "tests/support/ZweistelligeJahre.h"

#include "lending/frmMappe.h"
#include "platform/vb/Formular.h"
#include "platform/vb/VbRuntime.h"
#include "tests/Quellordner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

#include <cctype>

using namespace testing_support;

namespace {

std::vector<QStringList> log(const Filmkatalog& k)
{
    return roh(k.folder.file("filme.mdb"), "SELECT Titel, Wer, AusDT, EinDT FROM Ausleihe ORDER BY rowid");
}

// Everything a lending or a return may touch.
std::vector<QStringList> alles(const Filmkatalog& k)
{
    // Starts from the catalogue rows and appends the log rows behind them, so a single equality
    // check before and after an action covers the titles, their sub-entries and the lending log at
    // once.
    auto zeilen = katalogInhalt(k);
    for (auto& z : log(k))
        zeilen.push_back(z);
    return zeilen;
}

// One visibility flag per lending control, in the order erwarteZustand compares them: lend,
// folder, save, return, borrower field and borrower combo.
struct Zustand {
    bool ausleihen, mappe, speichern, zurück, wer, kombi;
};

void erwarteZustand(const frmFilme& f, const Zustand& z, const char* name)
{
    // SCOPED_TRACE adds the state's name, such as "started" or "lent", to every failure reported
    // below, so a failed flag tells which step of a walk-through it belongs to.
    SCOPED_TRACE(name);
    // Visibility is read as !isHidden(), which follows only explicit hide and show calls on the
    // widget itself, so these checks also hold on a window that was never shown on screen.
    EXPECT_EQ(!f.c.cmdAusleihen->isHidden(), z.ausleihen);
    EXPECT_EQ(!f.c.cmdMappe->isHidden(), z.mappe);
    EXPECT_EQ(!f.c.cmdspeichern->isHidden(), z.speichern);
    EXPECT_EQ(!f.c.back->isHidden(), z.zurück);
    EXPECT_EQ(!f.c.tfWer->isHidden(), z.wer);
    EXPECT_EQ(!f.c.cmbWer1->isHidden(), z.kombi);
}

// Precondition: at least one message was shown, because back() needs a non-empty list; callers
// assert the count first or have just triggered a message.
const ShownMessage& letzte(const Filmkatalog& k)
{
    return k.fake.messages.shown.back();
}

}  // namespace

TEST(Ausleihe, FreeStartedLentReturned)
{
    Filmkatalog k;
    frmFilme& f = zeigen(k, "Alien 3");
    // The free state: only the lend and folder buttons show, and no borrower field or combo is
    // visible yet.
    erwarteZustand(f, {true, true, false, false, false, false}, "free");

    // Starting a lending shows no message and writes nothing; the borrower field and combo appear
    // and only cmdspeichern stores the lending.
    f.c.cmdAusleihen->click();
    erwarteZustand(f, {false, false, true, false, true, true}, "started");
    EXPECT_TRUE(k.fake.messages.shown.empty());

    // The apostrophe in the borrower checks that the name reaches both the title row and the log
    // row exactly as typed.
    f.c.tfWer->setText("O'Neil");
    f.c.cmdspeichern->click();
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    EXPECT_EQ(letzte(k).prompt, "'Alien 3' wurde editiert!");
    EXPECT_EQ(letzte(k).title, "Editieren");
    EXPECT_EQ(spalte(k, "Filme", "Wer", "Alien 3"), "O'Neil");
    EXPECT_EQ(spalte(k, "Filme", "AusDatum", "Alien 3"), "09.12.2026") << "an empty date: today";
    EXPECT_EQ(log(k).back(), (QStringList{"Alien 3", "O'Neil", "09.12.2026", "<null>"}));
    EXPECT_EQ(f.c.tfTitel->text(), "Alien 3");
    EXPECT_EQ(f.c.tfWer->text(), "O'Neil");
    // Lent: the return button and the borrower field show, while the combo used for picking a
    // borrower is hidden again.
    erwarteZustand(f, {true, true, false, true, true, false}, "lent");

    // The clock moves three days on before the return, so the return date 12.12.2026 can be told
    // apart from the lending day 09.12.2026 in the closed log row.
    k.fake.clock.set(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
    f.c.back->click();
    EXPECT_EQ(letzte(k).prompt, "Datensatz wurde gespeichert!");
    EXPECT_EQ(letzte(k).flags, sys::mb::OkOnly);
    EXPECT_EQ(letzte(k).title, "Editieren");
    // A return writes "-" back into both Wer and AusDatum of the title, the same markers a free
    // title holds.
    EXPECT_EQ(spalte(k, "Filme", "Wer", "Alien 3"), "-");
    EXPECT_EQ(spalte(k, "Filme", "AusDatum", "Alien 3"), "-");
    EXPECT_EQ(log(k).back(), (QStringList{"Alien 3", "O'Neil", "09.12.2026", "12.12.2026"}));
    EXPECT_EQ(integrität(k), "ok");
    erwarteZustand(f, {true, true, false, false, false, false}, "returned");
}

TEST(Ausleihe, AStartedLendingLeftForAnotherTitleStoresNothing)
{
    Filmkatalog k;
    frmFilme& f = zeigen(k, "Alien 3");
    // The snapshot is taken before the lending starts, so anything the started lending wrote would
    // show as a difference.
    const auto vorher = alles(k);
    f.c.cmdAusleihen->click();
    f.c.tfWer->setText("Bernd");
    // Choosing another title abandons the started lending: neither table changes and the panel
    // falls back to the free state.
    titelKlicken(k, "Aliens");
    EXPECT_EQ(alles(k), vorher);
    erwarteZustand(f, {true, true, false, false, false, false}, "free again");
}

TEST(Ausleihe, TheSubEntriesGoOutAndComeBackWithTheirTitle)
{
    Filmkatalog k;
    // Teil 2 already has another borrower, Carla, so the test can show that the lending overwrites
    // it with Bernd.
    k.ausführen("UPDATE Unterordner SET Wer = 'Carla' WHERE Titel2 = 'Matrix Teil 2'");
    frmFilme& f = zeigen(k, "Matrix");
    f.c.cmdAusleihen->click();
    f.c.tfWer->setText("Bernd");
    // An explicit lending date is stored as typed instead of today's date.
    f.c.tfDatumAusleihe->setText("01.12.2026");
    f.c.cmdspeichern->click();
    EXPECT_EQ(log(k).back(), (QStringList{"Matrix", "Bernd", "01.12.2026", "<null>"}));
    // Selecting the title again brings the panel into the lent state, where the return button
    // shows.
    titelKlicken(k, "Matrix");
    f.c.back->click();
    EXPECT_EQ(roh(k.folder.file("filme.mdb"), "SELECT Titel2, Wer FROM Unterordner ORDER BY Titel2"),
              (std::vector<QStringList>{{"Matrix Teil 1", "-"}, {"Matrix Teil 2", "-"}}))
        << "the lending carried Bernd to both, the return frees both";
    // The clock was not moved in this test, so the return date is today, 09.12.2026.
    EXPECT_EQ(log(k).back(), (QStringList{"Matrix", "Bernd", "01.12.2026", "09.12.2026"}));
}

TEST(Ausleihe, AReturnKeepsTheSubEntriesOfAnotherBorrowerAndStoresThePanel)
{
    Filmkatalog k;
    // The title is lent with "-" as its date, and the open log row uses lower-case spellings, so
    // the return must find that row regardless of case and close it even without a lending date.
    k.ausführen("UPDATE Filme SET Wer = 'Bernd', AusDatum = '-' WHERE Titel = 'Matrix'");
    // Teil 1 is lent to the title's borrower Bernd and Teil 2 to Carla: the return frees only
    // Bernd's sub-entry.
    k.ausführen("UPDATE Unterordner SET Wer = 'Bernd' WHERE Titel2 = 'Matrix Teil 1'");
    k.ausführen("UPDATE Unterordner SET Wer = 'Carla' WHERE Titel2 = 'Matrix Teil 2'");
    k.ausführen("INSERT INTO Ausleihe VALUES ('matrix', 'bernd', '-', Null)");
    frmFilme& f = zeigen(k, "Matrix");
    // Panel edits made while the title is lent are stored by the return itself, with no separate
    // edit.
    f.c.tfFormat->setText("BluRay");
    f.c.tfInfo->clear();
    f.c.back->click();
    EXPECT_EQ(spalte(k, "Filme", "Format", "Matrix"), "BluRay");
    EXPECT_EQ(spalte(k, "Filme", "Info", "Matrix"), "") << "an emptied info text is stored empty";
    EXPECT_EQ(roh(k.folder.file("filme.mdb"), "SELECT Titel2, Wer FROM Unterordner ORDER BY Titel2"),
              (std::vector<QStringList>{{"Matrix Teil 1", "-"}, {"Matrix Teil 2", "Carla"}}));
    EXPECT_EQ(log(k).back(), (QStringList{"matrix", "bernd", "-", "09.12.2026"}))
        << "a folder lending's date \"-\" and another spelling still close";
}

// A return with an emptied info box keeps a stored info of "" or "-".
class RückgabeOhneInfo : public testing::TestWithParam<const char*> {};

TEST_P(RückgabeOhneInfo, KeepsTheStoredInfo)
{
    Filmkatalog k;
    k.ausführen("UPDATE Filme SET Wer = 'Bernd', AusDatum = '01.12.2026', Info = ? WHERE Titel = 'Alien 3'",
                {QString::fromUtf8(GetParam())});
    frmFilme& f = zeigen(k, "Alien 3");
    // The info box is emptied before the return; the stored "-" or "" must survive instead of
    // being replaced.
    f.c.tfInfo->clear();
    f.c.back->click();
    EXPECT_EQ(letzte(k).prompt, "Datensatz wurde gespeichert!");
    EXPECT_EQ(spalte(k, "Filme", "Wer", "Alien 3"), "-");
    EXPECT_EQ(spalte(k, "Filme", "Info", "Alien 3"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Gespeichert, RückgabeOhneInfo, testing::Values("-", ""),
                         [](const testing::TestParamInfo<const char*>& fall) {
                             // A non-empty parameter is the dash case and gets the name Strich;
                             // the empty string gets Leer.
                             return *fall.param ? std::string("Strich") : std::string("Leer");
                         });

// Refusals of the main window: text keys of [Hauptfenster], shown only with a language file.
struct Verweigerung {
    const char* name;
    const char* titel;  // "" = nothing on display
    // Pointer to the FilmeControls member holding the button to click, so one test body can drive
    // several buttons.
    QPushButton* FilmeControls::*knopf;
    // Expected prompt and window title, as the language file written in the test maps its keys.
    const char* text;
    const char* fenstertitel;
};

class Verweigert : public ::testing::TestWithParam<std::tuple<Verweigerung, bool>> {};

TEST_P(Verweigert, NurMitSprachdateiEineMeldung)
{
    const auto& [v, mitDatei] = GetParam();
    // Only with mitDatei does the configuration point to test.lng; the file itself is written in
    // both runs, so they differ only in whether it is referenced.
    Filmkatalog k(mitDatei ? "[Design]\r\nSprache=test.lng\r\n" : "");
    // The keys map, for example, LeihenVerliehen to FehlerText8 "Schon weg" as prompt and
    // FehlerText7 "Verliehen" as window title.
    k.folder.write("test.lng", "[Hauptfenster]\r\nFehler1=Kein Titel\r\nFehlerText6=Ausleihen?\r\n"
                               "FehlerText7=Verliehen\r\nFehlerText8=Schon weg\r\n");
    frmFilme& f = k.fenster();
    f.przAlleListe();
    // An empty titel means nothing on display: the panel goes through przLöschen instead of a
    // title click.
    if (*v.titel)
        titelKlicken(k, QString::fromUtf8(v.titel));
    else
        f.przLöschen();
    // The snapshot is taken after the panel is set and right before the click, so only the click's
    // effects are compared.
    const auto vorher = alles(k);
    (f.c.*v.knopf)->click();
    // With a language file exactly one exclamation message appears; without one the refusal is
    // silent. In both runs no lending starts and nothing is written.
    if (mitDatei) {
        ASSERT_EQ(k.fake.messages.shown.size(), 1u);
        EXPECT_EQ(letzte(k).prompt, QString::fromUtf8(v.text));
        EXPECT_EQ(letzte(k).title, QString::fromUtf8(v.fenstertitel));
        EXPECT_EQ(letzte(k).flags, sys::mb::Exclamation);
    } else {
        EXPECT_TRUE(k.fake.messages.shown.empty());
    }
    EXPECT_TRUE(f.c.cmdspeichern->isHidden()) << "no lending started";
    EXPECT_EQ(alles(k), vorher);
}

// Three refusals: lending with nothing on display, lending a title that is already out, and
// opening the history with nothing on display.
const Verweigerung Verweigerungen[] = {
    {"LeihenOhneTitel", "", &FilmeControls::cmdAusleihen, "Kein Titel", "Ausleihen?"},
    {"LeihenVerliehen", "Ocean's Eleven", &FilmeControls::cmdAusleihen, "Schon weg", "Verliehen"},
    {"HistorieOhneTitel", "", &FilmeControls::cmdAusgeliehen, "Kein Titel", "Verliehen"},
};

// Combine crosses each refusal with both values of the language-file flag, giving six tests named,
// for example, LeihenVerliehenMitDatei and LeihenVerliehenOhneDatei.
INSTANTIATE_TEST_SUITE_P(Fälle, Verweigert,
                         ::testing::Combine(::testing::ValuesIn(Verweigerungen), ::testing::Bool()),
                         [](const auto& fall) {
                             return std::string(std::get<0>(fall.param).name)
                                    + (std::get<1>(fall.param) ? "MitDatei" : "OhneDatei");
                         });

struct Leiherfall {
    const char* name;
    const char* wer;
    bool sorry;  // the log refused it; else the borrower check
};

class Leiher : public ::testing::TestWithParam<Leiherfall> {};

TEST_P(Leiher, EinVerweigerterLeiherSpeichertNichts)
{
    Filmkatalog k;
    frmFilme& f = zeigen(k, "Alien 3");
    const auto vorher = alles(k);
    f.c.cmdAusleihen->click();
    // The borrower is set with setText and then saved; a refused borrower must leave both tables
    // and the integrity check as they were.
    f.c.tfWer->setText(QString::fromUtf8(GetParam().wer));
    f.c.cmdspeichern->click();
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    // The Sorry cases come from the log refusing the row (Critical, title "Fehler"); the others
    // from the borrower check before any write (OkOnly).
    if (GetParam().sorry) {
        EXPECT_EQ(letzte(k).prompt, "Sorry 'Alien 3' kann nicht gespeichert werden!");
        EXPECT_EQ(letzte(k).title, "Fehler");
        EXPECT_EQ(letzte(k).flags, sys::mb::Critical);
    } else {
        EXPECT_EQ(letzte(k).prompt, "Ohne Leiher kein Verleih! - Erst einen Verleiher eintragen bitte.");
        EXPECT_EQ(letzte(k).title, "Ausleihe speichern");
        EXPECT_EQ(letzte(k).flags, sys::mb::OkOnly);
    }
    EXPECT_EQ(alles(k), vorher);
    EXPECT_EQ(integrität(k), "ok");
    EXPECT_FALSE(f.c.cmdspeichern->isHidden()) << "the started lending stays open";
    EXPECT_TRUE(f.c.back->isHidden());
}

// An empty name and "-" both fail the borrower check; "Maximilian Mustermann" has 21 characters,
// which the log refuses.
INSTANTIATE_TEST_SUITE_P(Fälle, Leiher,
                         ::testing::Values(Leiherfall{"Leer", "", false}, Leiherfall{"Strich", "-", false},
                                           Leiherfall{"EinundzwanzigZeichen", "Maximilian Mustermann", true}),
                         [](const auto& fall) { return std::string(fall.param.name); });

// A lending date as the user types it: read as a German date and stored in
// the one form that the overdue list and the return read.
struct Ausleihdatumfall {
    std::string name;
    // The text as the user types it into the date field.
    const char* getippt;
    // The day the typed text must be read as.
    QDate tag;
};

// Two-digit years at the century's edges, typed as they stand.
std::vector<Ausleihdatumfall> zweistelligGetippt()
{
    // Copies each shared two-digit-year case, keeping its name, its typed text and its expected
    // day.
    std::vector<Ausleihdatumfall> fälle;
    for (const Zweistellig& z : ZweistelligeJahre)
        fälle.push_back({z.name, z.text, z.tag});
    return fälle;
}

class Ausleihdatum : public ::testing::TestWithParam<Ausleihdatumfall> {};

TEST_P(Ausleihdatum, IsStoredAsDayMonthYearAndTheOverdueListFindsIt)
{
    // The reminder interval is 14 days, so with today at 09.12.2026 the overdue cutoff is
    // 25.11.2026.
    Filmkatalog k("[Funktionen]\r\nErinnerungsintervall=14\r\n");
    frmFilme& f = zeigen(k, "Alien 3");
    f.c.cmdAusleihen->click();
    // Both fields are filled through tippenImFokus, like a user's typing, rather than with
    // setText.
    tippenImFokus(f.c.tfWer, "Karl");
    tippenImFokus(f.c.tfDatumAusleihe, QString::fromUtf8(GetParam().getippt));
    f.c.cmdspeichern->click();
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    EXPECT_EQ(letzte(k).prompt, "'Alien 3' wurde editiert!");
    // The expected stored text is vb::dateText of the expected day, and that same text must reach
    // Filme, the log row and the panel.
    const QString gespeichert = vb::dateText(GetParam().tag);
    EXPECT_EQ(spalte(k, "Filme", "AusDatum", "Alien 3"), gespeichert);
    EXPECT_EQ(log(k).back(), (QStringList{"Alien 3", "Karl", gespeichert, "<null>"}));
    EXPECT_EQ(f.c.tfDatumAusleihe->text(), gespeichert) << "the panel shows the stored date";

    f.c.mnuÜberfälligeAusleihen->trigger();
    // For example, 1.9.26 is stored for 01.09.2026, which lies before the cutoff, so the overdue
    // list shows Alien 3; EmptyIsToday stores 09.12.2026, after the cutoff, so it does not.
    EXPECT_EQ(k.titel().contains("Alien 3"), GetParam().tag < QDate(2026, 11, 25))
        << "three months out is overdue, today is not";
}

// Six spellings of a date: they differ in digits per part, year length and blanks around, and the
// empty field stands for today.
INSTANTIATE_TEST_SUITE_P(
    Formen, Ausleihdatum,
    ::testing::Values(Ausleihdatumfall{"ShortYear", "1.9.26", QDate(2026, 9, 1)},
                      Ausleihdatumfall{"FullYear", "1.9.2026", QDate(2026, 9, 1)},
                      Ausleihdatumfall{"TwoDigitDay", "01.9.26", QDate(2026, 9, 1)},
                      Ausleihdatumfall{"TwoDigitsEach", "01.09.2026", QDate(2026, 9, 1)},
                      Ausleihdatumfall{"BlanksAround", " 1.9.26 ", QDate(2026, 9, 1)},
                      Ausleihdatumfall{"EmptyIsToday", "", QDate(2026, 12, 9)}),
    [](const auto& fall) { return fall.param.name; });

// The same test over the shared two-digit-year table, each case named after its entry.
INSTANTIATE_TEST_SUITE_P(Jahrhundert, Ausleihdatum, ::testing::ValuesIn(zweistelligGetippt()),
                         [](const auto& fall) { return fall.param.name; });

class AusleihdatumVerweigert : public ::testing::TestWithParam<const char*> {};

TEST_P(AusleihdatumVerweigert, NamesTheFieldAndTheFormAndStoresNothing)
{
    Filmkatalog k;
    frmFilme& f = zeigen(k, "Alien 3");
    const auto vorher = alles(k);
    f.c.cmdAusleihen->click();
    tippenImFokus(f.c.tfWer, "Karl");
    tippenImFokus(f.c.tfDatumAusleihe, QString::fromUtf8(GetParam()));
    f.c.cmdspeichern->click();
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    // The prompt quotes the typed text and names the field as "Ausleihdatum".
    EXPECT_EQ(letzte(k).prompt, QStringLiteral("Ausleihdatum: \"") + QString::fromUtf8(GetParam())
                                    + QStringLiteral("\" ist kein gültiges Datum.\nBitte das Datum als tt.mm.yyyy "
                                                     "eintragen."));
    EXPECT_EQ(letzte(k).title, "Ausleihe speichern");
    EXPECT_EQ(letzte(k).flags, sys::mb::Exclamation);
    EXPECT_EQ(alles(k), vorher);
    EXPECT_FALSE(f.c.cmdspeichern->isHidden()) << "the started lending stays open";
    EXPECT_EQ(f.c.tfDatumAusleihe->text(), QString::fromUtf8(GetParam())) << "the typed text stays to be corrected";

    // Replacing the rejected text with 1.12.26 and saving again stores 01.12.2026, so a refusal
    // leaves the started lending usable.
    ersetzenImFokus(f.c.tfDatumAusleihe, "1.12.26");
    f.c.cmdspeichern->click();
    EXPECT_EQ(spalte(k, "Filme", "AusDatum", "Alien 3"), "01.12.2026") << "the corrected date is stored";
}

INSTANTIATE_TEST_SUITE_P(Texte, AusleihdatumVerweigert,
                         ::testing::Values("31.02.2026", "gestern", "2026-09-01", "1.9.", "1.9.026", "9/1/26"),
                         [](const auto& fall) {
                             // gtest accepts only letters, digits and underscores in parameter
                             // names, so every other character becomes '_': 31.02.2026 turns into
                             // 31_02_2026 and 9/1/26 into 9_1_26.
                             std::string name;
                             for (const char* z = fall.param; *z; ++z)
                                 name += std::isalnum(uchar(*z)) ? *z : '_';
                             return name;
                         });

TEST(Ausleihe, AReturnWhoseNumberOfDiscsIsNoNumberStoresNothing)
{
    Filmkatalog k;
    // Ocean's Eleven is lent to Anna in the fixture, so the return button is the one that shows.
    frmFilme& f = zeigen(k, "Ocean's Eleven");
    const auto vorher = alles(k);
    // A disc count that is no number makes the return refuse: the message names the value and
    // nothing is written.
    f.c.tfAnzahl->setText("zwei");
    f.c.back->click();
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    EXPECT_EQ(letzte(k).prompt,
              "Sorry 'Ocean's Eleven' kann nicht gespeichert werden!\nDie Anzahl CDs \"zwei\" ist keine Zahl.");
    EXPECT_EQ(letzte(k).title, "Fehler");
    EXPECT_EQ(alles(k), vorher);
    EXPECT_FALSE(f.c.back->isHidden()) << "the panel keeps the lent state";
    EXPECT_EQ(f.c.tfWer->text(), "Anna");
}

TEST(Ausleihe, TheHistoryListsEveryLendingOfTheTitleAndDisablesTheList)
{
    Filmkatalog k;
    // A second lending of the same title in upper case, with a 17-character borrower, shows that
    // the history matches titles regardless of case and cuts the borrower.
    k.ausführen("INSERT INTO Ausleihe VALUES ('OCEAN''S ELEVEN', 'Maximilian Muster', '01.01.2020', "
                "'02.01.2020')");
    frmFilme& f = zeigen(k, "Ocean's Eleven");
    // SortFeld is set to Wer so the test can see the history reset it to Titel.
    f.SortFeld = "Wer";
    f.c.cmdAusgeliehen->click();
    EXPECT_TRUE(k.fake.messages.shown.empty());
    // Each row holds title, borrower padded or cut to 15 characters ("Anna" plus 11 blanks,
    // "Maximilian Must"), lending date and return date; the open lending's return date is empty.
    EXPECT_EQ(k.zeilen(), (QStringList{"Ocean's Eleven\tAnna           \t05.03.2026\t",
                                       "OCEAN'S ELEVEN\tMaximilian Must\t01.01.2020\t02.01.2020"}))
        << "a borrower keeps as many characters as the title list's borrower cell shows";
    EXPECT_EQ(f.c.lbAnzahlSel->text(), "2");
    EXPECT_EQ(f.SortFeld, "Titel");
    EXPECT_FALSE(f.c.lfListe->isEnabled());
    EXPECT_FALSE(f.c.cmdAusgeliehen->isEnabled());
    EXPECT_FALSE(f.GanzeListeFlag) << "the history is the selection now";

    // The list stays disabled until a title is picked and przUnsichtbar runs; only then are the
    // list and the history button enabled again.
    titelKlicken(k, "Ocean's Eleven");
    f.przUnsichtbar();
    EXPECT_TRUE(f.c.lfListe->isEnabled());
    EXPECT_TRUE(f.c.cmdAusgeliehen->isEnabled());
}

// The history's headers come from the language file; each shows its whole word
// with room before the next, and a title list gives the headers their layout back.
TEST(Ausleihe, TheHistoryHeadersShowTheirWholeWordsAndTheTitleListRestoresThem)
{
    Filmkatalog k("[Design]\r\nSprache=deutsch.lng\r\n");
    // The shipped language file is copied in so the headers carry their real words; the copy has
    // to succeed or the words would be missing.
    ASSERT_TRUE(QFile::copy(QStringLiteral(RDX_SOURCE_DIR "/data/deutsch.lng"), k.folder.file("deutsch.lng")));
    frmFilme& f = zeigen(k, "Ocean's Eleven");
    f.show();
    // Header geometry is saved before the history opens, so the title list's restore can be
    // compared exactly.
    const QRect format = f.c.lbFormat(1)->geometry();
    const QRect qualität = f.c.lbQualität(1)->geometry();
    f.c.cmdAusgeliehen->click();

    const std::vector<std::pair<QLabel*, QString>> köpfe = {
        {f.c.lbCat(1), "Ausleiher"}, {f.c.lbFormat(1), "Ausgeliehen am"}, {f.c.lbQualität(1), "Zurück am"}};
    const QLabel* davor = nullptr;
    for (const auto& [kopf, wort] : köpfe) {
        EXPECT_EQ(kopf->text(), wort);
        EXPECT_TRUE(kopf->isVisible());
        const QFontMetrics masse = kopf->fontMetrics();
        // Each header must be at least as wide as its word in its own font, or the word is cut.
        EXPECT_GE(kopf->contentsRect().width(), masse.horizontalAdvance(wort)) << wort.toStdString() << " is cut";
        // From the second header on, its left edge must lie past the previous header's text plus
        // the width of one blank.
        if (davor) {
            EXPECT_GE(kopf->x(), davor->x() + davor->fontMetrics().horizontalAdvance(davor->text())
                                     + masse.horizontalAdvance(u' '))
                << wort.toStdString() << " crowds the header before it";
        }
        davor = kopf;
    }
    EXPECT_GE(f.c.lbQualität(1)->x(), vb::pixel(6600));
    EXPECT_TRUE(f.c.lbMappe(1)->isHidden());

    // Back to the title list: lbFormat and lbQualität must regain the geometry saved before the
    // history.
    f.przAlleListe();
    EXPECT_EQ(f.c.lbFormat(1)->geometry(), format);
    EXPECT_EQ(f.c.lbQualität(1)->geometry(), qualität);
    EXPECT_EQ(f.c.lbCat(1)->width(), vb::rechteck({3480, 3600, 1620, 240}).width());
}

TEST(Ausleihe, TheHistoryWithoutALogSaysSoAndGoesOn)
{
    Filmkatalog k;
    // Dropping the log table makes the history fail; the message is Critical and the list stays
    // empty.
    k.ausführen("DROP TABLE Ausleihe");
    frmFilme& f = zeigen(k, "Alien");
    f.c.cmdAusgeliehen->click();
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    EXPECT_EQ(letzte(k).prompt, "Die  gibt es noch nicht.");
    EXPECT_EQ(letzte(k).title, "Keine ");
    EXPECT_EQ(letzte(k).flags, sys::mb::Critical);
    EXPECT_TRUE(k.zeilen().isEmpty());
    // The history button stays disabled after the failure.
    EXPECT_FALSE(f.c.cmdAusgeliehen->isEnabled());
}

TEST(Ausleihe, TheOverdueMenuNamesAnIntervalThatIsNoNumber)
{
    // The interval is text, not a number; the menu quotes it back and lists nothing.
    Filmkatalog k("[Funktionen]\r\nErinnerungsintervall=zwei Wochen\r\n");
    frmFilme& f = zeigen(k, "Alien");
    f.c.mnuÜberfälligeAusleihen->trigger();
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    EXPECT_EQ(letzte(k).prompt, "Das Erinnerungsintervall \"zwei Wochen\" ist keine Zahl.");
    EXPECT_EQ(letzte(k).title, "überfällige Ausleihen");
    EXPECT_EQ(letzte(k).flags, sys::mb::Exclamation);
    EXPECT_TRUE(k.zeilen().isEmpty());
}

TEST(Ausleihe, TheOverdueMenuListsTheOpenRowsBeforeTheCutoff)
{
    Filmkatalog k("[Funktionen]\r\nErinnerungsintervall=14\r\n");
    // Aliens is lent on 25.11.2026, exactly 14 days before 09.12.2026, and Mask on 24.11.2026, 15
    // days before; only Mask lies before the cutoff.
    k.ausführen("INSERT INTO Ausleihe VALUES ('Aliens', 'Bernd', '25.11.2026', Null), "
                "('Mask', 'Bernd', '24.11.2026', Null)");
    frmFilme& f = zeigen(k, "Alien");
    f.c.mnuÜberfälligeAusleihen->trigger();
    EXPECT_TRUE(k.fake.messages.shown.empty());
    // Ocean's Eleven, lent since 05.03.2026, is listed along with Mask.
    EXPECT_EQ(k.titel(), (QStringList{"Ocean's Eleven", "Mask"})) << "exactly 14 days is not overdue";
    EXPECT_TRUE(f.c.lfListe->isEnabled());
}

TEST(Ausleihe, TheStatisticsOfAnEmptyLogNeverShowAWindow)
{
    Filmkatalog k;
    // An empty log makes the statistics menu report "Keine Daten!", and no statistics window may
    // be left among the application's top-level widgets.
    k.ausführen("DELETE FROM Ausleihe");
    frmFilme& f = k.fenster();
    f.c.mnuAusleiheStatistik->trigger();
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    EXPECT_EQ(letzte(k).title, "Keine Daten!");
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "frmStatistikAusleihe");
}

TEST(Ausleihe, TheFolderButtonOpensTheFolderWindowOnce)
{
    Filmkatalog k;
    frmFilme& f = k.fenster();
    // Two clicks must still leave exactly one visible frmMappe dialog.
    f.c.cmdMappe->click();
    f.c.cmdMappe->click();
    int offen = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QDialog*>(w); m && m->objectName() == "frmMappe" && m->isVisible())
            ++offen;
    EXPECT_EQ(offen, 1);
    // Top-level widgets belong to the whole test process, so the dialog is closed here to keep
    // later tests from finding it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmMappe")
            w->close();
}

TEST(Ausleihe, AReturnUnderANewTitleTakesItsSubEntriesAlongAndClosesTheOldRows)
{
    Filmkatalog k;
    // Matrix and all its sub-entries are lent to Bernd with an open log row; the return happens
    // after the title is renamed.
    k.ausführen("UPDATE Filme SET Wer = 'Bernd', AusDatum = '01.12.2026' WHERE Titel = 'Matrix'");
    k.ausführen("UPDATE Unterordner SET Wer = 'Bernd'");
    k.ausführen("INSERT INTO Ausleihe VALUES ('Matrix', 'Bernd', '01.12.2026', Null)");
    frmFilme& f = zeigen(k, "Matrix");
    f.c.tfTitel->setText("Matrix Reloaded");
    f.c.back->click();
    EXPECT_EQ(letzte(k).prompt, "Datensatz wurde gespeichert!");
    EXPECT_EQ(roh(k.folder.file("filme.mdb"), "SELECT Titel, Titel2, Wer FROM Unterordner ORDER BY Titel2"),
              (std::vector<QStringList>{{"Matrix Reloaded", "Matrix Teil 1", "-"},
                                        {"Matrix Reloaded", "Matrix Teil 2", "-"}}));
    // The log row keeps the old title Matrix but is closed with today's date.
    EXPECT_EQ(log(k).back(), (QStringList{"Matrix", "Bernd", "01.12.2026", "09.12.2026"}));
    EXPECT_EQ(spalte(k, "Filme", "Wer", "Matrix Reloaded"), "-");
    EXPECT_EQ(integrität(k), "ok");
}

// A return frees the title's sub-entries of that borrower whatever the title's
// sub-entry mark says; only the mark "1" carries a changed title and folder
// to them, as an edit does. The mark itself stays as it was stored.
struct Unterordnermarke {
    const char* name;
    // The stored Unterordner value; a null QVariant writes SQL NULL.
    QVariant marke;
    bool folgen;  // the sub-entries take the new title and folder
};

class RückgabeMitMarke : public testing::TestWithParam<Unterordnermarke> {};

TEST_P(RückgabeMitMarke, FreesTheSubEntriesAndCarriesTheNameOnlyWithOne)
{
    const Unterordnermarke& fall = GetParam();
    Filmkatalog k;
    // Bound as a parameter, so all five marks, NULL included, go in as they stand.
    k.ausführen("UPDATE Filme SET Wer = 'Bernd', AusDatum = '01.12.2026', Unterordner = ? WHERE Titel = 'Matrix'",
                {fall.marke});
    // Every sub-entry row gets Bernd, so the return must free all of them whatever the mark says.
    k.ausführen("UPDATE Unterordner SET Wer = 'Bernd'");
    k.ausführen("INSERT INTO Ausleihe VALUES ('Matrix', 'Bernd', '01.12.2026', Null)");
    frmFilme& f = zeigen(k, "Matrix");
    // The title is lent, so the return button shows.
    ASSERT_FALSE(f.c.back->isHidden());
    ersetzenImFokus(f.c.tfTitel, "Matrix Reloaded");
    ersetzenImFokus(f.c.tfMappe, "Z");
    f.c.back->click();

    EXPECT_EQ(k.fake.messages.prompts(), QStringList{"Datensatz wurde gespeichert!"});
    // Matrix 2 also matches LIKE 'Matrix%' and must stay untouched; coalesce turns a NULL mark
    // into "<null>" so it can be compared with the mark as it was stored.
    EXPECT_EQ(roh(k.folder.file("filme.mdb"),
                  "SELECT Titel, Wer, AusDatum, Mappe, coalesce(Unterordner, '<null>') FROM Filme "
                  "WHERE Titel LIKE 'Matrix%' ORDER BY Titel"),
              (std::vector<QStringList>{{"Matrix 2", "Maximilian Mustermann", "-", "A", "-"},
                                        {"Matrix Reloaded", "-", "-", "Z",
                                         fall.marke.isNull() ? QStringLiteral("<null>") : fall.marke.toString()}}));
    // With the mark 1 both rows move to Matrix Reloaded and folder Z; otherwise they keep the
    // title Matrix and their folders, A and NULL.
    const QString titel = fall.folgen ? QStringLiteral("Matrix Reloaded") : QStringLiteral("Matrix");
    EXPECT_EQ(roh(k.folder.file("filme.mdb"), "SELECT Titel, Titel2, Mappe, Wer FROM Unterordner ORDER BY Titel2"),
              (std::vector<QStringList>{{titel, "Matrix Teil 1", fall.folgen ? "Z" : "A", "-"},
                                        {titel, "Matrix Teil 2", fall.folgen ? "Z" : "<null>", "-"}}));
    EXPECT_EQ(log(k).back(), (QStringList{"Matrix", "Bernd", "01.12.2026", "09.12.2026"}));
    EXPECT_EQ(integrität(k), "ok");
    erwarteZustand(f, {true, true, false, false, false, false}, "returned");
}

// Only Ziffer1 follows the rename; 0, 2, the empty string and NULL all keep the old title and
// folder.
INSTANTIATE_TEST_SUITE_P(Marken, RückgabeMitMarke,
                         testing::Values(Unterordnermarke{"Ziffer1", QStringLiteral("1"), true},
                                         Unterordnermarke{"Ziffer0", QStringLiteral("0"), false},
                                         Unterordnermarke{"Ziffer2", QStringLiteral("2"), false},
                                         Unterordnermarke{"Leer", QStringLiteral(""), false},
                                         Unterordnermarke{"SqlNull", QVariant(), false}),
                         [](const auto& fall) { return std::string(fall.param.name); });

// The panel of a started lending and of the history, for a look by eye: RDX_SCREENSHOTS names a folder.
TEST(Ausleihe, Screenshot)
{
    // The test runs only when RDX_SCREENSHOTS is set; the folder is created if it is missing.
    const QString ordner = qEnvironmentVariable("RDX_SCREENSHOTS");
    if (ordner.isEmpty())
        GTEST_SKIP() << "RDX_SCREENSHOTS not set";
    QDir().mkpath(ordner);
    // As installed: the shipped language file gives the history its headers.
    Filmkatalog k("[Design]\r\nSprache=deutsch.lng\r\n");
    QFile::copy(QStringLiteral(RDX_SOURCE_DIR "/data/deutsch.lng"), k.folder.file("deutsch.lng"));
    frmFilme& f = zeigen(k, "Alien 3");
    f.show();
    f.c.cmdAusleihen->click();
    // A borrower is put into the combo before the first grab, so the image shows a filled lending
    // panel.
    f.c.cmbWer1->setText("Bernd");
    f.grab().save(ordner + "/frmFilme_Ausleihe.png");
    // Ocean's Eleven is picked before the second grab because its history has a row.
    titelKlicken(k, "Ocean's Eleven");
    f.c.cmdAusgeliehen->click();
    f.grab().save(ordner + "/frmFilme_Ausleiher.png");
    f.close();
}
