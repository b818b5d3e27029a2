// Value replacement: the lists of a field and one value replaced in every title.
#include "tests/frame/Katalogfixture.h"
#include "tests/tools/ToolsFixture.h"
#include "tests/support/ZweistelligeJahre.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <deque>
#include <string>

using namespace testing_support;

namespace {

// The refusal shown when the catalogue, the old value or the new value is missing; no question
// comes before it.
const QString Fehlt = QStringLiteral(
    "Es fehlen noch Angaben. \r\nBitte eine Datenbank und zwei zu ändernden Werte wählen oder eingeben!");

// A catalogue "filme" whose titles hold the given values of one field, with
// one sub-entry holding the first value.
QString katalogMit(Programmordner& o, const QString& feld, const QStringList& werte)
{
    const QString pfad = o.folder.file("filme.mdb");
    auto db = katalogAnlegen(pfad, QStringLiteral("1.4.1"));
    // Clears the titles that katalogAnlegen put in, so every title and count in the checks comes
    // from werte alone.
    db->execute("DELETE FROM Filme");
    int n = 0;
    // Titles are named Titel 1, Titel 2 and so on. The column is quoted for names like Qualität,
    // and the values are bound, so apostrophes such as the one in Director's need no escaping.
    for (const QString& w : werte)
        db->execute(QStringLiteral("INSERT INTO Filme (Titel, \"%1\") VALUES (?, ?)").arg(feld),
                    {QStringLiteral("Titel %1").arg(++n), w});
    // Datum gets no sub-entry, so its success message names titles alone; for the other fields the
    // sub-entry sits under Titel 1.
    if (feld != QLatin1String("Datum"))
        db->execute(QStringLiteral("INSERT INTO Unterordner (Titel, Titel2, \"%1\") VALUES ('Titel 1', 'Teil', ?)")
                        .arg(feld),
                    {werte.value(0)});
    return pfad;
}

// Starts the window and chooses filme in cmbDBU, the catalogue the tests work on.
std::unique_ptr<frmTools> mitKatalog(Programmordner& o)
{
    auto f = o.starten();
    wählen(f->cmbDBU, QStringLiteral("filme"));
    return f;
}

// Maps the field to its radio button; any other name, Datum among them, gives optDatum.
QRadioButton* option(frmTools& f, const QString& feld)
{
    if (feld == QLatin1String("Format"))
        return f.optFormat;
    if (feld == QLatin1String("Mappe"))
        return f.optMappe;
    if (feld == QLatin1String("Cat"))
        return f.optCat;
    if (feld == QStringLiteral("Qualität"))
        return f.optQualität;
    return f.optDatum;
}

struct Ersetzung {
    const char* name;
    QString feld;
    QStringList vorher;
    QString alt, neu;
    // Compared position by position with vorher; every case gives both the same length.
    QStringList nachher;
    QString abgewiesen;  // the one message of a refusal, asked nothing before; "" = replaced
};

// Gives gtest a printer for the parameter, found by argument-dependent lookup, so failures name
// the case instead of dumping its QString fields.
void PrintTo(const Ersetzung& e, std::ostream* os)
{
    *os << e.name;
}

class Ersetzen : public testing::TestWithParam<Ersetzung> {};

TEST_P(Ersetzen, ChangesEveryTitleHoldingTheOldValueAndNothingElse)
{
    const Ersetzung& e = GetParam();
    Programmordner o;
    const QString pfad = katalogMit(o, e.feld, e.vorher);
    auto f = mitKatalog(o);
    // Clicking the option fills both lists, and a fill clears the text, so the texts must be set
    // after the click.
    option(*f, e.feld)->click();
    f->cmbCombo->setText(e.alt);
    f->cmbCombo1->setText(e.neu);
    // The confirmation is answered Ok; in the refusal cases no question comes, so the answer goes
    // unused.
    o.fake.messages.answer(sys::mb::Ok);
    f->cmdÄndern->click();

    // For FormatOhneRuecksichtAufGross this is "dvd gegen DVD-R ersetzen?".
    const QString frage = e.alt + QStringLiteral(" gegen ") + e.neu + QStringLiteral(" ersetzen?");
    if (e.abgewiesen.isEmpty()) {
        // The titles whose value changed, and the sub-entry of the first title beside them.
        int titel = 0;
        // Counts the positions whose value differs after the replacement: DVD, dvd, VCD becoming
        // DVD-R, DVD-R, VCD gives 2, so the message reads "2 Titel und 1 Unterordner geändert."
        for (int i = 0; i < e.vorher.size(); ++i)
            titel += e.vorher[i] != e.nachher.value(i) ? 1 : 0;
        // Datum cases leave out the sub-entry part: in DatumAlsDeutschesDatum the old value
        // 01.02.2020 matches the stored 2020-02-01, and the message reads "1 Titel geändert."
        const QString erfolg = QStringLiteral("Aktion erfolgreich ausgeführt\r\n%1 Titel%2 geändert.")
                                   .arg(titel)
                                   .arg(e.feld == QLatin1String("Datum") ? QString() : QStringLiteral(" und 1 Unterordner"));
        ASSERT_EQ(o.fake.messages.prompts(), (QStringList{frage, erfolg}));
        EXPECT_EQ(o.fake.messages.shown[0].title, QStringLiteral("Umbenennen"));
        EXPECT_EQ(o.fake.messages.shown[1].title, QStringLiteral("Tools"));
        EXPECT_EQ(o.fake.messages.shown[1].flags, sys::mb::OkOnly);
    } else {
        ASSERT_EQ(o.fake.messages.prompts(), QStringList{e.abgewiesen});
        EXPECT_EQ(o.fake.messages.shown[0].title, QStringLiteral("Datenfelder ändern"));
        EXPECT_EQ(o.fake.messages.shown[0].flags, sys::mb::Exclamation);
    }
    // Destroys the window before the raw reads, so the catalogue is read with the window gone.
    f.reset();
    QStringList nachher;
    // Titles sort as text, so Titel 10 would come before Titel 2; each case has at most three
    // values, so the read order matches werte.
    for (const QStringList& z : roh(pfad, QStringLiteral("SELECT \"%1\" FROM Filme ORDER BY Titel").arg(e.feld)))
        nachher << z[0];
    EXPECT_EQ(nachher, e.nachher);
    if (e.feld != QLatin1String("Datum")) {
        // When the value is replaced, the sub-entry follows its title (Director's becomes Kino's);
        // when refused, it keeps the first old value.
        EXPECT_EQ(rohWert(pfad, QStringLiteral("SELECT \"%1\" FROM Unterordner").arg(e.feld)),
                  e.abgewiesen.isEmpty() ? e.nachher.value(0) : e.vorher.value(0))
            << "the sub-entry holds what its title holds";
    }
    // Every case, refused or not, must leave the SQLite file intact.
    EXPECT_EQ(rohWert(pfad, "PRAGMA integrity_check"), QStringLiteral("ok"));
}

// Each case's name becomes its test name, which gtest requires to be unique and made of letters,
// digits and underscores. DVD-R 9 GB fills Format's 10 characters while DVD-R 9 GB+ has 11.
// Science Fiction %3 Doku has 23 characters against Cat's 20, and its %3 must reach the message as
// typed. The too-long emoji value has five characters against four. The value % matches no title,
// because no title holds it.
INSTANTIATE_TEST_SUITE_P(
    Felder, Ersetzen,
    testing::Values(
        Ersetzung{"FormatOhneRuecksichtAufGross", "Format", {"DVD", "dvd", "VCD"}, "dvd", "DVD-R",
                  {"DVD-R", "DVD-R", "VCD"}, ""},
        Ersetzung{"MappeMitUmlauten", "Mappe", {"Ärger", "ärger", "Arger"}, "ärger", "Ä1",
                  {"Ä1", "Ä1", "Arger"}, ""},
        Ersetzung{"KategorieMitApostroph", "Cat", {"Director's", "Drama"}, "Director's", "Kino's",
                  {"Kino's", "Drama"}, ""},
        // The width counts characters, not bytes: four umlauts fill a quality.
        Ersetzung{"QualitaetGanzVoll", "Qualität", {"1", "2"}, "1", "ÄÖÜß", {"ÄÖÜß", "2"}, ""},
        Ersetzung{"FormatGanzVoll", "Format", {"DVD"}, "DVD", "DVD-R 9 GB", {"DVD-R 9 GB"}, ""},
        Ersetzung{"KeinTitelMitAltemWert", "Format", {"DVD"}, "VHS", "DVD-R", {"DVD"},
                  "Kein Datensatz hat im Feld \"Format\" den Wert \"VHS\". Es wurde nichts geändert."},
        Ersetzung{"ProzentIstKeinMuster", "Mappe", {"M1", "M2"}, "%", "M3", {"M1", "M2"},
                  "Kein Datensatz hat im Feld \"Mappe\" den Wert \"%\". Es wurde nichts geändert."},
        Ersetzung{"KeinTitelMitAltemDatum", "Datum", {"2020-02-01"}, "02.02.2020", "3.4.2022", {"2020-02-01"},
                  "Kein Datensatz hat im Feld \"Datum\" den Wert \"02.02.2020\". Es wurde nichts geändert."},
        Ersetzung{"ZuLangFuerQualitaet", "Qualität", {"1", "1", "2"}, "1", "12345", {"1", "1", "2"},
                  "Der neue Wert \"12345\" ist zu lang: Das Feld \"Qualität\" fasst höchstens 4 Zeichen."},
        Ersetzung{"ElfZeichenFuerFormat", "Format", {"DVD", "VCD"}, "DVD", "DVD-R 9 GB+", {"DVD", "VCD"},
                  "Der neue Wert \"DVD-R 9 GB+\" ist zu lang: Das Feld \"Format\" fasst höchstens 10 Zeichen."},
        Ersetzung{"ZuLangFuerKategorie", "Cat", {"Drama"}, "Drama", "Science Fiction %3 Doku", {"Drama"},
                  "Der neue Wert \"Science Fiction %3 Doku\" ist zu lang: Das Feld \"Kategorie\" fasst höchstens "
                  "20 Zeichen."},
        Ersetzung{"DatumAlsDeutschesDatum", "Datum", {"2020-02-01", "2021-03-04"}, "01.02.2020", "3.4.2022",
                  {"2022-04-03", "2021-03-04"}, ""},
        Ersetzung{"DatumDasKeinesIst", "Datum", {"2020-02-01"}, "01.02.2020", "morgen", {"2020-02-01"},
                  "\"morgen\" ist kein Datum. Bitte ein Datum wie \"31.12.2024\" angeben!"},
        Ersetzung{"AltesDatumDasKeinesIst", "Datum", {"2020-02-01"}, "gestern", "3.4.2022", {"2020-02-01"},
                  "\"gestern\" ist kein Datum. Bitte ein Datum wie \"31.12.2024\" angeben!"},
        // Characters, not UTF-16 units: four emoji (eight units) fill a quality.
        Ersetzung{"EmojiFuellenDieQualitaetInZeichen", "Qualität", {"1", "2"}, "1",
                  QStringLiteral("\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC"),
                  {QStringLiteral("\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC"), "2"}, ""},
        Ersetzung{"EinEmojiZuVielFuerDieQualitaet", "Qualität", {"1"}, "1",
                  QStringLiteral("\U0001F3AC\U0001F3AC\U0001F3ACÄ\U0001F3AC"), {"1"},
                  QStringLiteral("Der neue Wert \"\U0001F3AC\U0001F3AC\U0001F3ACÄ\U0001F3AC\" ist zu lang: Das Feld "
                                 "\"Qualität\" fasst höchstens 4 Zeichen.")}),
    [](const testing::TestParamInfo<Ersetzung>& fall) { return std::string(fall.param.name); });

// A value replaced in the titles is replaced in the sub-entries' column of the
// same name, and the message counts both; where the sub-entries have no such
// column (an old catalogue) the titles alone change.
struct Unterersetzung {
    const char* name;
    QString version;
    QString feld;
    QStringList titel, unter;  // the values before
    QString alt, neu;
    QStringList titelNachher, unterNachher;
    // The expected success message, the second prompt after the question.
    QString meldung;
};

void PrintTo(const Unterersetzung& u, std::ostream* os)
{
    *os << u.name;
}

class ErsetzenMitUnterordnern : public testing::TestWithParam<Unterersetzung> {};

// The first column of each raw row, in the query's order.
QStringList spalte(const QString& pfad, const QString& sql)
{
    QStringList werte;
    for (const QStringList& z : roh(pfad, sql))
        werte << z[0];
    return werte;
}

TEST_P(ErsetzenMitUnterordnern, ChangesBothAndCountsBoth)
{
    const Unterersetzung& u = GetParam();
    Programmordner o;
    const QString pfad = o.folder.file("filme.mdb");
    {
        auto db = katalogAnlegen(pfad, u.version);
        db->execute("DELETE FROM Filme");
        // Titles are T00, T01 and so on, zero-padded so that ORDER BY Titel keeps the order of
        // titel for up to a hundred entries.
        for (int i = 0; i < u.titel.size(); ++i)
            db->execute(QStringLiteral("INSERT INTO Filme (Titel, \"%1\") VALUES (?, ?)").arg(u.feld),
                        {QStringLiteral("T%1").arg(i, 2, 10, QLatin1Char('0')), u.titel[i]});
        // All sub-entries sit under T00 and are named U00, U01 and so on.
        // TitelMitZwanzigUnterordnern has 22 of them, so the padding keeps ORDER BY Titel2 in list
        // order.
        for (int i = 0; i < u.unter.size(); ++i)
            db->execute(QStringLiteral("INSERT INTO Unterordner (Titel, Titel2, \"%1\") VALUES ('T00', ?, ?)").arg(u.feld),
                        {QStringLiteral("U%1").arg(i, 2, 10, QLatin1Char('0')), u.unter[i]});
    }
    auto f = mitKatalog(o);
    option(*f, u.feld)->click();
    f->cmbCombo->setText(u.alt);
    f->cmbCombo1->setText(u.neu);
    o.fake.messages.answer(sys::mb::Ok);
    f->cmdÄndern->click();
    f.reset();

    EXPECT_EQ(o.fake.messages.prompts(), (QStringList{u.alt + " gegen " + u.neu + " ersetzen?", u.meldung}));
    EXPECT_EQ(spalte(pfad, QStringLiteral("SELECT \"%1\" FROM Filme ORDER BY Titel").arg(u.feld)), u.titelNachher);
    // Skipped where no sub-entries were inserted, as in the cases on versions 1.4 and 1.3.4.
    if (!u.unter.isEmpty()) {
        EXPECT_EQ(spalte(pfad, QStringLiteral("SELECT \"%1\" FROM Unterordner ORDER BY Titel2").arg(u.feld)),
                  u.unterNachher);
    }
    EXPECT_EQ(rohWert(pfad, "PRAGMA integrity_check"), QStringLiteral("ok"));
}

QStringList mal(int n, const QString& wert)
{
    // n copies of wert, used to build long expected lists.
    return QStringList(n, wert);
}

// In TitelMitZwanzigUnterordnern, PC matches both PC and pc regardless of case: 1 of 2 titles and
// 21 of 22 sub-entries change, and DVD stays. NurInUnterordnern shows that a title count of 0 is
// still reported.
INSTANTIATE_TEST_SUITE_P(
    Faelle, ErsetzenMitUnterordnern,
    testing::Values(
        Unterersetzung{"TitelMitZwanzigUnterordnern", "1.4.1", "Format", {"PC", "DVD"},
                       mal(20, "PC") << "pc" << "DVD", "PC", "CD-ROM", {"CD-ROM", "DVD"},
                       mal(21, "CD-ROM") << "DVD",
                       "Aktion erfolgreich ausgeführt\r\n1 Titel und 21 Unterordner geändert."},
        Unterersetzung{"NurInUnterordnern", "1.4.1", "Cat", {"Drama"}, {"Doku", "Doku"}, "Doku", "Natur", {"Drama"},
                       {"Natur", "Natur"}, "Aktion erfolgreich ausgeführt\r\n0 Titel und 2 Unterordner geändert."},
        Unterersetzung{"MappeInBreiterenUnterordnern", "1.4.1", "Mappe", {"M1", "M2"}, {"M1", "m1"}, "m1", "Regal 3",
                       {"Regal 3", "M2"}, {"Regal 3", "Regal 3"},
                       "Aktion erfolgreich ausgeführt\r\n1 Titel und 2 Unterordner geändert."},
        Unterersetzung{"UnterordnerOhneMappe", "1.4", "Mappe", {"M1", "M2"}, {}, "M1", "M9", {"M9", "M2"}, {},
                       "Aktion erfolgreich ausgeführt\r\n1 Titel geändert."},
        Unterersetzung{"OhneUnterordner", "1.3.4", "Format", {"DVD", "VCD"}, {}, "DVD", "DVD-R", {"DVD-R", "VCD"}, {},
                       "Aktion erfolgreich ausgeführt\r\n1 Titel geändert."}),
    [](const testing::TestParamInfo<Unterersetzung>& fall) { return std::string(fall.param.name); });

TEST(Werte, ListsHoldEachValueOnceInGermanOrder)
{
    Programmordner o;
    // Six values collapse to four because duplicates are compared without case: b2/B2 and
    // Ärger/ärger each keep one, and arger sorts before ärger as in German order.
    katalogMit(o, "Mappe", {"b2", "Ärger", "arger", "B2", "Zelt", "ärger"});
    auto f = mitKatalog(o);
    f->optMappe->click();
    const QStringList liste = einträge(f->cmbCombo);
    ASSERT_EQ(liste.size(), 4) << liste.join('|').toStdString();
    // Lowercased because the test leaves open which spelling of a duplicate survives.
    EXPECT_EQ(liste[0].toLower(), QStringLiteral("arger"));
    EXPECT_EQ(liste[1].toLower(), QStringLiteral("ärger"));
    EXPECT_EQ(liste[2].toLower(), QStringLiteral("b2"));
    EXPECT_EQ(liste[3], QStringLiteral("Zelt"));
    EXPECT_EQ(einträge(f->cmbCombo1), liste);
    EXPECT_EQ(f->cmbCombo->text(), QString()) << "the fill clears the text and picks nothing";
    EXPECT_TRUE(o.fake.messages.shown.empty());
}

TEST(Werte, DatesAreListedAsDayMonthYearInDateOrder)
{
    Programmordner o;
    // Two titles share 2021-03-04, so that date is listed once.
    const QString pfad = katalogMit(o, "Datum", {"2021-03-04", "2020-12-31", "2021-03-04"});
    {
        auto db = db::Database::open(pfad);
        // A title without a date must add no empty entry.
        db->execute("INSERT INTO Filme (Titel) VALUES ('ohne Datum')");
    }
    auto f = mitKatalog(o);
    f->optDatum->click();
    // Ordered by date, not by text: as text, 04.03.2021 would sort before 31.12.2020.
    EXPECT_EQ(einträge(f->cmbCombo), (QStringList{"31.12.2020", "04.03.2021"}));
}

TEST(Werte, AnOptionBeforeAWorkingCatalogueChangesNothing)
{
    Programmordner o;
    // The catalogue exists but is not chosen in cmbDBU, so no catalogue is working.
    o.katalog("filme");
    auto f = o.starten();
    // Both a text field and the date field refuse in the same way and leave both texts empty.
    for (QRadioButton* opt : {f->optFormat, f->optDatum}) {
        o.fake.messages.shown.clear();
        opt->click();
        ASSERT_EQ(o.fake.messages.shown.size(), 1u);
        EXPECT_EQ(o.fake.messages.shown[0].prompt, QStringLiteral("Bitte erst eine Datenbank wählen!"));
        EXPECT_EQ(o.fake.messages.shown[0].title, QStringLiteral("Datenbank wählen"));
        EXPECT_EQ(o.fake.messages.shown[0].flags, sys::mb::Critical);
        EXPECT_EQ(f->cmbCombo->text(), QString());
        EXPECT_EQ(f->cmbCombo1->text(), QString());
    }
    o.fake.messages.shown.clear();
    // setChecked emits no clicked signal, so the option gets checked without bringing up the
    // message above again.
    f->optFormat->setChecked(true);
    f->cmbCombo->setText(QStringLiteral("DVD"));
    f->cmbCombo1->setText(QStringLiteral("VCD"));
    f->cmdÄndern->click();
    EXPECT_EQ(o.fake.messages.prompts(), QStringList{Fehlt}) << "the replacement asks nothing without a catalogue";
    // An empty catalogue name must not lead to a file named just .mdb.
    EXPECT_FALSE(QFile::exists(o.folder.file(".mdb")));
    EXPECT_EQ(o.dateien(), (QStringList{"Cd.ini", "filme.mdb"}));
}

TEST(Werte, AChosenCatalogueThatIsGoneIsNamed)
{
    Programmordner o;
    katalogMit(o, "Format", {"DVD"});
    auto f = mitKatalog(o);
    f->optFormat->click();
    // Meanwhile another program renamed it.
    ASSERT_TRUE(QFile::rename(o.folder.file("filme.mdb"), o.folder.file("anders.mdb")));
    f->cmbCombo->setText(QStringLiteral("DVD"));
    f->cmbCombo1->setText(QStringLiteral("VCD"));
    f->cmdÄndern->click();
    // The message names the full path of the catalogue as it was chosen, not the renamed file.
    EXPECT_EQ(o.fake.messages.prompts(),
              QStringList{"Die Datenbank \"" + o.folder.file("filme.mdb")
                          + "\" gibt es nicht. Bitte eine andere Datenbank wählen!"});
    EXPECT_EQ(o.dateien(), (QStringList{"Cd.ini", "anders.mdb"}));
}

TEST(Werte, AnOldCatalogueWithoutTheColumnListsNothingQuietly)
{
    Programmordner o;
    o.katalog("filme", "1.0.8");  // no Cat yet
    auto f = mitKatalog(o);
    f->optCat->click();
    EXPECT_EQ(f->cmbCombo->count(), 0);
    // The list stays empty, and no error about the missing column is shown.
    EXPECT_TRUE(o.fake.messages.shown.empty());
}

TEST(Werte, EmptyValuesAreReportedWithoutAQuestionAndCancelChangesNothing)
{
    Programmordner o;
    const QString pfad = katalogMit(o, "Format", {"DVD"});
    auto f = mitKatalog(o);
    f->optFormat->click();
    f->cmbCombo->setText(QStringLiteral("DVD"));
    f->cmbCombo1->setText(QString());
    f->cmdÄndern->click();
    EXPECT_EQ(o.fake.messages.prompts(), QStringList{Fehlt});

    // Clears the first refusal so that the second round is checked on its own.
    o.fake.messages.shown.clear();
    f->cmbCombo1->setText(QStringLiteral("VCD"));
    // Cancel at the question yields "Aktion abgebrochen", and the value stays DVD.
    o.fake.messages.answer(sys::mb::Cancel);
    f->cmdÄndern->click();
    EXPECT_EQ(o.fake.messages.prompts(), (QStringList{"DVD gegen VCD ersetzen?", "Aktion abgebrochen"}));
    f.reset();
    EXPECT_EQ(rohWert(pfad, "SELECT Format FROM Filme"), QStringLiteral("DVD"));
}

TEST(Werte, WithoutAnOptionTheClickDoesNothingAndListsStayAfterAReplacement)
{
    Programmordner o;
    const QString pfad = katalogMit(o, "Format", {"DVD"});
    auto f = mitKatalog(o);
    f->cmbCombo->setText(QStringLiteral("DVD"));
    f->cmbCombo1->setText(QStringLiteral("VCD"));
    f->cmdÄndern->click();
    // Without a checked option, the click shows nothing at all, not even the missing-values
    // refusal.
    EXPECT_TRUE(o.fake.messages.shown.empty());

    f->optFormat->click();
    f->cmbCombo->setText(QStringLiteral("DVD"));
    f->cmbCombo1->setText(QStringLiteral("VCD"));
    o.fake.messages.answer(sys::mb::Ok);
    f->cmdÄndern->click();
    // After DVD became VCD, the list still holds only DVD.
    EXPECT_EQ(einträge(f->cmbCombo), QStringList{"DVD"}) << "not refilled";
    EXPECT_FALSE(QFile::exists(o.folder.file("filme.ldb"))) << "the catalogue is free again";
}

// A date with a two-digit year, as the old or as the new value, is the day
// the main window reads in it: the title of the same day a century later stays.
std::vector<Ersetzung> zweistelligeDaten()
{
    // Ersetzung holds its name as a const char*, which the name lambda and PrintTo read later. The
    // strings therefore live in a static deque, whose push_back leaves earlier elements in place
    // and keeps their c_str pointers valid.
    static std::deque<std::string> namen;
    std::vector<Ersetzung> fälle;
    // Each two-digit year gives two cases. In the Alt case its text is the old value, and only the
    // title of that day may change, not the one a hundred years later. In the Neu case its text is
    // the new value, and that day must be stored.
    for (const Zweistellig& z : ZweistelligeJahre) {
        const QString tag = z.tag.toString(Qt::ISODate);
        const QString später = z.tag.addYears(100).toString(Qt::ISODate);
        const QString text = QString::fromUtf8(z.text);
        namen.push_back(std::string(z.name) + "Alt");
        fälle.push_back({namen.back().c_str(), "Datum", {tag, später}, text, "3.4.2022", {"2022-04-03", später}, ""});
        namen.push_back(std::string(z.name) + "Neu");
        fälle.push_back({namen.back().c_str(), "Datum", {"2020-02-01", später}, "01.02.2020", text, {tag, später}, ""});
    }
    return fälle;
}

// A second instantiation of the same suite, with its cases named by each year entry plus Alt or
// Neu.
INSTANTIATE_TEST_SUITE_P(Jahrhundert, Ersetzen, testing::ValuesIn(zweistelligeDaten()),
                         [](const testing::TestParamInfo<Ersetzung>& fall) { return std::string(fall.param.name); });

}  // namespace
