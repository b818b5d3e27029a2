// The folder lending window driven as a user does: its refusals, lending and
// return of a folder (tables read by a stock connection), Enter, the cap, the
// type-ahead and its texts.
#include "lending/frmMappe.h"

#include "tests/lending/Ausleihkatalog.h"
#include "tests/support/Kombis.h"

#include "platform/system/QtServices.h"
#include "platform/vb/VbControls.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <utility>

using namespace testing_support;

namespace {

// Cd.ini design keys that give the words "Mappe" and "Ausleiher" to the window's texts. Each
// refusal case runs once with them and once without. Without them both words drop out of the
// texts, so the expected strings below spell out exactly these two words.
const QByteArray Wörter = "[Design]\r\nLabel1=Mappe\r\nLabel6=Ausleiher\r\n";

// Returns the shown lending window, or nullptr when the catalogue named by the main window cannot
// be opened (see AMissingCatalogueIsReportedAndTheWindowNeverShows).
frmMappe* öffnen(Ausleihkatalog& k)
{
    return frmMappe::zeigen(k.fake.services, k.haupt);
}

// Callers first check that a message was shown, because back() on an empty list has no element to
// return.
const ShownMessage& letzte(const Ausleihkatalog& k)
{
    return k.fake.messages.shown.back();
}

}  // namespace

// The fixture's folders are "A", "a" and "B", plus "Kino's", with a title whose folder is Null.
// Its borrowers are Bernd, Carla and Maximilian Mustermann.
TEST(frmMappe, LoadsItsControlsAndListsInGermanOrder)
{
    Ausleihkatalog k;
    frmMappe* f = öffnen(k);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Mappe ausleihen");
    EXPECT_EQ(f->Label(0)->text(), "Mappe");
    EXPECT_EQ(f->Label(0)->objectName(), "Label_0");
    EXPECT_EQ(f->Label(1)->text(), "An wen?");
    EXPECT_EQ(f->cmdAusleihen->text(), "Mappe &ausleihen");
    EXPECT_EQ(f->cmdZurück->toolTip(), "Mappe wieder zurück");
    EXPECT_EQ(f->cmbMappe->toolTip(), "Hier bitte die Mappe wählen die verliehen wird.");
    // Follows the focus chain from the folder box and keeps only direct children of the window.
    // This skips the line edits inside the combo boxes, and the contains() check skips widgets the
    // chain passes twice.
    QStringList reihe;  // the tab order of the window's controls
    for (QWidget* w = f->cmbMappe; reihe.size() < 4; w = w->nextInFocusChain())
        if (w->parentWidget() == f && !reihe.contains(w->objectName()))
            reihe << w->objectName();
    EXPECT_EQ(reihe, (QStringList{"cmbMappe", "cmbWer1", "cmdAusleihen", "cmdZurück"}));
    // Folder names group case-insensitively, so "A" and "a" give one entry. A Null folder gives
    // none, which leaves 3 entries.
    EXPECT_EQ(einträge(f->cmbMappe).size(), 3) << "\"A\" and \"a\" are one folder, Null adds nothing";
    // mid(1) skips the first entry, because either spelling of the A group may stand there.
    EXPECT_EQ(einträge(f->cmbMappe).mid(1), (QStringList{"B", "Kino's"}));
    // "-" heads the borrower list. It is the same mark that LeihenAnStrich refuses as a borrower.
    EXPECT_EQ(einträge(f->cmbWer1), (QStringList{"-", "Bernd", "Carla", "Maximilian Mustermann"}));
    EXPECT_TRUE(k.fake.messages.shown.empty());
    f->close();
}

// One refused click: the two texts typed in, which button is clicked, and the expected prompt and
// title written with the Cd.ini words.
struct Verweigerung {
    const char* name;
    const char* mappe;
    const char* wer;
    bool zurück;
    const char* text;
    const char* titel;
    const char* vorher = nullptr;  // run on the catalogue before the window opens
};

// The bool says whether the catalogue's Cd.ini carries the words from Wörter.
class MappeVerweigert : public ::testing::TestWithParam<std::tuple<Verweigerung, bool>> {};

TEST_P(MappeVerweigert, MitDenWörternAusCdIni)
{
    const auto& [v, mitWörtern] = GetParam();
    Ausleihkatalog k(mitWörtern ? Wörter : QByteArray());
    if (v.vorher)
        k.ausführen(QString::fromUtf8(v.vorher));
    frmMappe* f = öffnen(k);
    ASSERT_TRUE(f);
    // Snapshots taken after the window opens, so they can show that a refusal writes neither Filme
    // nor the log.
    const auto vorher = k.filme();
    const auto logVorher = k.log();
    f->cmbMappe->setText(QString::fromUtf8(v.mappe));
    f->cmbWer1->setText(QString::fromUtf8(v.wer));
    (v.zurück ? f->cmdZurück : f->cmdAusleihen)->click();
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    QString text = QString::fromUtf8(v.text), titel = QString::fromUtf8(v.titel);
    // Without the Cd.ini words the window leaves gaps where the words would stand. For example,
    // "Sie sollten eine Mappe zum verleihen auswählen!" becomes "Sie sollten eine  zum verleihen
    // auswählen!" with two blanks, and the title "Mappe ausleihen" becomes " ausleihen".
    if (!mitWörtern) {
        text.replace("Mappe", "").replace("Ausleiher", "");
        titel.replace("Mappe", "");
    }
    EXPECT_EQ(letzte(k).prompt, text);
    EXPECT_EQ(letzte(k).title, titel);
    // A refusal is an Information box, set apart from the Critical box of a failed write.
    EXPECT_EQ(letzte(k).flags, sys::mb::Information);
    EXPECT_TRUE(f->isVisible()) << "a refusal leaves the window open";
    EXPECT_EQ(k.filme(), vorher);
    EXPECT_EQ(k.log(), logVorher);
    // A refusal asks the main window for no reload and no refresh.
    EXPECT_TRUE(k.haupt.aufrufe.isEmpty());
    f->close();
}

// A folder with no free title lends nothing and says why, instead of a
// success that changed nothing.
const Verweigerung Verweigerungen[] = {
    {"LeihenOhneMappe", "", "Bernd", false, "Sie sollten eine Mappe zum verleihen auswählen!", "Mappe ausleihen"},
    {"LeihenOhneLeiher", "A", "", false, "Sie müssen eingeben welcher Ausleiher die Mappe bekommt!",
     "Mappe ausleihen"},
    {"LeihenAnStrich", "A", "-", false, "Sie müssen eingeben welcher Ausleiher die Mappe bekommt!",
     "Mappe ausleihen"},
    {"ZurückOhneMappe", "", "Bernd", true, "Sie sollten schon eingeben welche Mappe zurück ist!", "Mappe zurück"},
    {"ZurückOhneLeiher", "A", "", true, "Sie müssen eingeben welcher Ausleiher die Mappe hatte!", "Mappe zurück"},
    {"LeihenSchonVerliehen", "B", "Eva", false,
     "Kein Titel der Mappe \"B\" ist frei: alle sind an Maximilian Mustermann verliehen.\nNehmen Sie die Mappe erst "
     "zurück.",
     "Mappe ausleihen"},
    {"LeihenAnDenDerSieHat", "B", "Maximilian", false,
     "Kein Titel der Mappe \"B\" ist frei: alle sind an Maximilian verliehen.\nNehmen Sie die Mappe erst zurück.",
     "Mappe ausleihen", "UPDATE Filme SET Wer = 'Maximilian' WHERE Mappe = 'B'"},
    {"LeihenAnVieleVerliehen", "a", "Eva", false,
     "Kein Titel der Mappe \"a\" ist frei: alle sind an Bernd, Carla und Ölaf verliehen.\nNehmen Sie die Mappe erst "
     "zurück.",
     "Mappe ausleihen", "UPDATE Filme SET Wer = 'Ölaf' WHERE Wer = '-'"},
    {"LeihenUnbekannteMappe", "Z", "Eva", false, "Eine Mappe \"Z\" gibt es nicht.", "Mappe ausleihen"},
};

// 9 cases times 2 gives 18 tests. The "ü" is spelled out because gtest accepts only ASCII letters,
// digits and underscores in parameter names. For example, ZurückOhneMappe with words becomes
// "ZurueckOhneMappeMitWoertern".
INSTANTIATE_TEST_SUITE_P(Fälle, MappeVerweigert,
                         ::testing::Combine(::testing::ValuesIn(Verweigerungen), ::testing::Bool()),
                         [](const auto& fall) {
                             QString n = QString::fromUtf8(std::get<0>(fall.param).name);
                             n.replace(QStringLiteral("ü"), QStringLiteral("ue"));
                             return n.toStdString() + (std::get<1>(fall.param) ? "MitWoertern" : "OhneWoerter");
                         });

// Lending matches the folder whatever its case and takes only titles whose Wer is "-". Return
// matches folder and borrower case-insensitively and leaves other borrowers' titles alone.
TEST(frmMappe, LendsTheFreeTitlesAndTakesThemBack)
{
    Ausleihkatalog k(Wörter);
    QPointer<frmMappe> f = öffnen(k);
    ASSERT_TRUE(f);
    f->cmbMappe->setText("a");
    // An apostrophe in the borrower checks that the name reaches the catalogue as a value and not
    // as broken SQL text.
    f->cmbWer1->setText("O'Neil");
    f->cmdAusleihen->click();
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    EXPECT_EQ(letzte(k).prompt, "Verleihstatus gesetzt.");
    EXPECT_EQ(letzte(k).title, "Ausleihen");
    EXPECT_EQ(letzte(k).flags, sys::mb::OkOnly);
    // On success the main window is asked to read again and then to refresh, in that order.
    EXPECT_EQ(k.haupt.aufrufe, (QStringList{"przlesen", "przAktualisieren"}));
    // The window closes by deferred delete, so the QPointer only turns null once those events are
    // sent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f) << "the window closed";
    const auto nachher = k.filme();
    // "a" lent both free titles of the A group ("Alien" in "A", "Ärger im Paradies" in "a"). The
    // titles already with Bernd and Carla kept their borrowers.
    EXPECT_EQ(nachher[0], (QStringList{"Alien", "A", "O'Neil"}));
    EXPECT_EQ(nachher[1], (QStringList{"Ärger im Paradies", "a", "O'Neil"}));
    EXPECT_EQ(nachher[2], (QStringList{"Aliens", "A", "Bernd"}));
    EXPECT_EQ(nachher[3], (QStringList{"Der Pate", "A", "Carla"}));
    const auto zeilen = k.log();
    // The fixture's 3 log rows plus one new row for each of the 2 titles lent. Each new row has
    // the clock's date as AusDT and a Null EinDT.
    ASSERT_EQ(zeilen.size(), 5u) << "rows only for the titles it lent";
    EXPECT_EQ(zeilen[3], (QStringList{"Alien", "O'Neil", "09.12.2026", "<null>"}));
    EXPECT_EQ(zeilen[4], (QStringList{"Ärger im Paradies", "O'Neil", "09.12.2026", "<null>"}));

    // Cleared so that the second pass is checked on its own calls.
    k.haupt.aufrufe.clear();
    // The clock is moved on, so the return date in EinDT can be told apart from the lending date.
    k.fake.clock.set(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
    f = öffnen(k);
    ASSERT_TRUE(f);
    // Both folder and borrower are spelled in another case than at lending, yet both lent titles
    // come back.
    f->cmbMappe->setText("A");
    f->cmbWer1->setText("o'neil");
    f->cmdZurück->click();
    EXPECT_EQ(letzte(k).prompt, "Verleihstatus rückgesetzt.");
    EXPECT_EQ(letzte(k).title, "Ausleihe zurück");
    EXPECT_EQ(k.haupt.aufrufe, (QStringList{"przlesen", "przAktualisieren"}));
    EXPECT_EQ(k.filme()[0][2], "-");
    EXPECT_EQ(k.filme()[1][2], "-");
    EXPECT_EQ(k.filme()[2][2], "Bernd");
    // Returning fills EinDT of the two open rows of that borrower with the clock's new date.
    EXPECT_EQ(k.log()[3][3], "20.12.2026");
    EXPECT_EQ(k.log()[4][3], "20.12.2026");
    EXPECT_EQ(k.log()[0][3], "<null>") << "Bernd's row stays open";
    // The catalogue's own consistency check still reports "ok" after both writes.
    EXPECT_EQ(k.integrität(), "ok");
}

TEST(frmMappe, APastedLineBreakInTheBorrowerBecomesABlank)
{
    Ausleihkatalog k(Wörter);
    frmMappe* f = öffnen(k);
    ASSERT_TRUE(f);
    tippenImFokus(f->cmbMappe, "a");
    // A CR LF pair in the clipboard becomes a single blank, so "Karl\r\nMai" pastes as "Karl Mai".
    QApplication::clipboard()->setText(QStringLiteral("Karl\r\nMai"));
    fokussieren(f->cmbWer1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f->cmbWer1->text(), "Karl Mai");
    f->cmdAusleihen->click();
    EXPECT_EQ(letzte(k).prompt, "Verleihstatus gesetzt.");
    EXPECT_EQ(k.filme()[0], (QStringList{"Alien", "A", "Karl Mai"}));
    // The log's last row is "Ärger im Paradies", as its row is written after Alien's.
    EXPECT_EQ(k.log().back(), (QStringList{"Ärger im Paradies", "Karl Mai", "09.12.2026", "<null>"}));
}

TEST(frmMappe, AFailedLendingSaysSoAndKeepsTheWindow)
{
    Ausleihkatalog k;
    // The trigger aborts any update of two titles. "Ärger im Paradies" is free in group A, so
    // lending A to Eva hits it. "Der Pate" is Carla's, so returning A from Carla hits it too.
    k.ausführen("CREATE TRIGGER nein BEFORE UPDATE ON Filme WHEN NEW.Titel IN ('Ärger im Paradies', 'Der Pate') "
                "BEGIN SELECT RAISE(ABORT, 'nein'); END");
    frmMappe* f = öffnen(k);
    ASSERT_TRUE(f);
    const auto filme = k.filme();
    const auto log = k.log();
    f->cmbMappe->setText("A");
    f->cmbWer1->setText("Eva");
    f->cmdAusleihen->click();
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    // Alien's update would have passed the trigger, yet Filme and the log stay as they were.
    // Either all titles of the group are written or none.
    EXPECT_EQ(letzte(k).prompt, "Verleihstatus konnte nicht gesetzt werden.");
    EXPECT_EQ(letzte(k).title, "Ausleihen");
    // A failed write is Critical, where a refusal is Information.
    EXPECT_EQ(letzte(k).flags, sys::mb::Critical);
    EXPECT_TRUE(f && f->isVisible());
    EXPECT_EQ(k.filme(), filme);
    EXPECT_EQ(k.log(), log);
    // Without a change the main window is neither reloaded nor refreshed.
    EXPECT_TRUE(k.haupt.aufrufe.isEmpty());

    // The same window stays usable after the failure: a return from Carla now fails on "Der Pate"
    // in the same all-or-nothing way.
    f->cmbWer1->setText("Carla");
    f->cmdZurück->click();
    EXPECT_EQ(letzte(k).prompt, "Verleihstatus konnte nicht rückgesetzt werden.");
    EXPECT_EQ(letzte(k).title, "Ausleihe zurück");
    EXPECT_EQ(k.filme(), filme);
    EXPECT_EQ(k.log(), log);
    f->close();
}

namespace {

// The program's own message box, whose event loop lets the user (or a screen
// reader past the box) act on the window beneath; every prompt recorded.
class EchteBoxen : public sys::MessageService {
public:
    // Records the prompt, then shows the real Qt box. Its modal loop keeps handling events while
    // the click handler waits for the answer.
    int msgBox(const QString& prompt, int flags, const QString& title) override
    {
        texte << prompt;
        return echt.msgBox(prompt, flags, title);
    }
    QStringList texte;
    // The real box service, given the program name it shows.
    sys::QtMessageService echt{QStringLiteral("Rondavex")};
};

// What the timer does the first time it sees the box: press the same button again, close the
// window, or close it and open a new one.
enum class Eingriff { NochmalAusleihen, NochmalZurück, Schliessen, NeuÖffnen };

// One case: which button opens the box and what happens under it.
struct Klickfall {
    const char* name;
    bool zurück;
    Eingriff eingriff;
};

class UnterDemKlick : public ::testing::TestWithParam<Klickfall> {};

}  // namespace

// While the box of "Mappe ausleihen" or "Mappe zurück" is open, the button is
// activated again through the accessibility interface, or the window is
// closed (and opened again from the main window's button): the handler runs
// to its end on a window that still exists, the folder is lent or returned
// once, and the window goes afterwards; one opened meanwhile is a new one.
TEST_P(UnterDemKlick, NoWindowGoesUnderItsRunningHandler)
{
    const Klickfall fall = GetParam();
    Ausleihkatalog k(Wörter);
    EchteBoxen boxen;
    // From here the window's messages go to real boxes, so the click blocks inside a modal loop
    // where the timer can act.
    k.fake.services.messages = boxen;
    QPointer<frmMappe> f = öffnen(k);
    ASSERT_TRUE(f);
    f->cmbMappe->setText("A");
    // Bernd holds "Aliens" in folder A, so a return has something to give back. Eva holds nothing,
    // so a lending lends the free titles.
    f->cmbWer1->setText(fall.zurück ? "Bernd" : "Eva");
    QPushButton* knopf = fall.zurück ? f->cmdZurück : f->cmdAusleihen;
    const auto logVorher = k.log();

    // Set only when a window is opened while the box is up. It must end up a different window from
    // f.
    QPointer<frmMappe> neu;
    int boxenGesehen = 0;
    QElapsedTimer seitEingriff;
    QTimer zeiger;
    // Polls every 10 ms. The timer fires inside the box's modal loop because knopf->click() does
    // not return until the box closes.
    zeiger.setInterval(10);
    QObject::connect(&zeiger, &QTimer::timeout, [&] {
        // Ticks before the box appears, or between boxes, do nothing.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Only the first sighting intervenes. Later ticks wait until 400 ms have passed since
        // then, which leaves room for the accessible press and its release 100 ms later, then
        // answer the box. A second box opened by a second activation would also be answered and
        // show up in texte.
        if (boxenGesehen++ == 0) {
            seitEingriff.start();
            // Closes the window while its handler is still inside the box. NeuÖffnen also opens a
            // new window from the main window meanwhile.
            if (fall.eingriff == Eingriff::Schliessen || fall.eingriff == Eingriff::NeuÖffnen) {
                f->close();
                if (fall.eingriff == Eingriff::NeuÖffnen)
                    neu = öffnen(k);
                return;
            }
            // A screen reader's activate: the button is let go 100 ms later.
            QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(knopf);
            ASSERT_TRUE(zugang && zugang->actionInterface());
            // Activates the button through the accessibility interface while its own handler is
            // still running.
            zugang->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return;
        }
        // Clicking the box's first button ends its modal loop, so the handler can finish and
        // knopf->click() returns.
        if (seitEingriff.elapsed() > 400)
            box->buttons().constFirst()->click();
    });
    zeiger.start();
    knopf->click();
    // Stopped before the checks, so the timer cannot act on a box shown later.
    zeiger.stop();

    EXPECT_EQ(boxen.texte, QStringList{fall.zurück ? "Verleihstatus rückgesetzt." : "Verleihstatus gesetzt."})
        << "one box: the second activation does nothing while the first runs";
    EXPECT_EQ(k.haupt.aufrufe, (QStringList{"przlesen", "przAktualisieren"}));
    const auto log = k.log();
    if (fall.zurück) {
        // A return adds no rows. It only closes Bernd's open row with the clock's date and sets
        // Aliens back to "-".
        ASSERT_EQ(log.size(), logVorher.size());
        EXPECT_EQ(log[0], (QStringList{"Aliens", "Bernd", "01.11.2026", "09.12.2026"}));
        EXPECT_EQ(k.filme()[2], (QStringList{"Aliens", "A", "-"}));
    } else {
        // The two free titles of group A, each lent once even though the button was activated
        // twice.
        EXPECT_EQ(log.size(), logVorher.size() + 2) << "the folder is lent once";
        EXPECT_EQ(k.filme()[0], (QStringList{"Alien", "A", "Eva"}));
    }
    // close() only hid the window. Its delete was deferred until its running handler had finished.
    ASSERT_FALSE(f.isNull()) << "still there until the event loop deletes it";
    EXPECT_FALSE(f->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull()) << "the closed window goes once its handler has ended";

    // The button opens a new window, which works as ever.
    k.fake.services.messages = k.fake.messages;
    // For NeuÖffnen the new window already exists. It was opened while the old one's box was up.
    if (fall.eingriff != Eingriff::NeuÖffnen)
        neu = öffnen(k);
    ASSERT_FALSE(neu.isNull()) << "the window opened meanwhile stays";
    EXPECT_TRUE(neu->isVisible());
    // A folder whose name holds an apostrophe, lent through the new window.
    neu->cmbMappe->setText("Kino's");
    neu->cmbWer1->setText("Eva");
    neu->cmdAusleihen->click();
    EXPECT_EQ(k.fake.messages.prompts(), QStringList{"Verleihstatus gesetzt."});
    EXPECT_EQ(k.filme()[4], (QStringList{"Ocean's Eleven", "Kino's", "Eva"}));
}

// Five cases, including NeuÖffnen for lending only. Their names are already plain ASCII.
INSTANTIATE_TEST_SUITE_P(Fälle, UnterDemKlick,
                         ::testing::Values(Klickfall{"AusleihenNochmal", false, Eingriff::NochmalAusleihen},
                                           Klickfall{"ZurueckNochmal", true, Eingriff::NochmalZurück},
                                           Klickfall{"AusleihenGeschlossen", false, Eingriff::Schliessen},
                                           Klickfall{"ZurueckGeschlossen", true, Eingriff::Schliessen},
                                           Klickfall{"AusleihenNeuGeoeffnet", false, Eingriff::NeuÖffnen}),
                         [](const auto& fall) { return std::string(fall.param.name); });

// The main window's database name "fehlt" is looked for as "fehlt.mdb" in the program folder.
// Since no such file exists, zeigen shows a Critical box and returns nullptr.
TEST(frmMappe, AMissingCatalogueIsReportedAndTheWindowNeverShows)
{
    Ausleihkatalog k;
    k.haupt.dbName = "fehlt";
    EXPECT_EQ(öffnen(k), nullptr);
    ASSERT_EQ(k.fake.messages.shown.size(), 1u);
    EXPECT_TRUE(letzte(k).prompt.startsWith("Die Datenbank \"" + k.folder.file("fehlt.mdb")
                                            + "\" kann nicht geöffnet werden."));
    EXPECT_EQ(letzte(k).flags, sys::mb::Critical);
}

TEST(frmMappe, EnterMovesOnWithoutAddingAnEntry)
{
    Ausleihkatalog k;
    frmMappe* f = öffnen(k);
    ASSERT_TRUE(f);
    // Enter after a new folder name moves focus to the borrower box, or to its inner line edit,
    // hence isAncestorOf. The folder list keeps its 3 entries instead of taking "Neu".
    tippenImFokus(f->cmbMappe, "Neu\r");
    QWidget* fokus = f->focusWidget();
    EXPECT_TRUE(fokus == f->cmbWer1 || f->cmbWer1->isAncestorOf(fokus));
    EXPECT_EQ(f->cmbMappe->count(), 3);
    // Enter in the borrower box moves on to the lend button. The borrower list keeps its 4
    // entries.
    tippenImFokus(f->cmbWer1, "Eva\r");
    EXPECT_EQ(f->focusWidget(), f->cmdAusleihen);
    EXPECT_EQ(f->cmbWer1->count(), 4);
    EXPECT_TRUE(k.fake.messages.shown.empty()) << "Enter starts no command";
    f->close();
}

// Exactly one of getippt and gewählt is non-empty. text is what the borrower box must hold
// afterwards.
struct Kappfall {
    const char* name;
    const char* getippt;  // typed into the borrower box, or
    const char* gewählt;  // picked from its list
    const char* text;
};

class Kappe : public ::testing::TestWithParam<Kappfall> {};

TEST_P(Kappe, NurGetippterTextWirdGekappt)
{
    Ausleihkatalog k;
    frmMappe* f = öffnen(k);
    ASSERT_TRUE(f);
    // A long name is added so that a short typed prefix can complete to more than ten characters.
    f->cmbWer1->addItem("Zacharias Zweistein");
    // An empty gewählt string sends the case down the typing path.
    if (*GetParam().gewählt)
        wählen(f->cmbWer1, QString::fromUtf8(GetParam().gewählt));
    else
        tippenImFokus(f->cmbWer1, QString::fromUtf8(GetParam().getippt));
    EXPECT_EQ(f->cmbWer1->text(), QString::fromUtf8(GetParam().text));
    f->close();
}

// Typing keeps ten characters: "Ulrikeullax" (11) becomes "Ulrikeulla". A name picked from the
// list ("Maximilian Mustermann", 21) or completed from "Zach" ("Zacharias Zweistein", 19) is not
// cut.
INSTANTIATE_TEST_SUITE_P(Fälle, Kappe,
                         ::testing::Values(Kappfall{"ZehnGetippt", "Ulrikeulla", "", "Ulrikeulla"},
                                           Kappfall{"ElfGetippt", "Ulrikeullax", "", "Ulrikeulla"},
                                           Kappfall{"LangGewaehlt", "", "Maximilian Mustermann",
                                                    "Maximilian Mustermann"},
                                           Kappfall{"LangVervollstaendigt", "Zach", "", "Zacharias Zweistein"}),
                         [](const auto& fall) { return std::string(fall.param.name); });

TEST(frmMappe, TypeAheadIsCaseSensitiveAndNotRepeatedAfterBackspace)
{
    Ausleihkatalog k;
    frmMappe* f = öffnen(k);
    ASSERT_TRUE(f);
    // "Ca" completes to "Carla", with the completed "rla" left selected so that further typing
    // replaces it.
    tippenImFokus(f->cmbWer1, "Ca");
    EXPECT_EQ(f->cmbWer1->text(), "Carla");
    EXPECT_EQ(f->cmbWer1->lineEdit()->selectedText(), "rla");
    // One backspace removes only the selected completion. The box then holds "Ca" and does not
    // complete it again.
    tippenImFokus(f->cmbWer1, "\b");
    EXPECT_EQ(f->cmbWer1->text(), "Ca") << "Backspace takes the completion back and it is not offered again";
    // Two backspaces empty "Ca" and the third has nothing left to remove. An empty box is not
    // completed.
    tippenImFokus(f->cmbWer1, "\b\b\b");
    EXPECT_EQ(f->cmbWer1->text(), "") << "an emptied box is not completed";
    // Lower-case "ca" matches no entry, since completion compares case-sensitively against
    // "Carla".
    tippenImFokus(f->cmbWer1, "ca");
    EXPECT_EQ(f->cmbWer1->text(), "ca");
    tippenImFokus(f->cmbMappe, "K");
    EXPECT_EQ(f->cmbMappe->text(), "Kino's") << "the folder box completes too";
    EXPECT_EQ(f->cmbMappe->lineEdit()->selectedText(), "ino's");
    f->close();
}

TEST(frmMappe, TextsOfTheLanguageFile)
{
    // Sprache in Cd.ini names a language file in the program folder. The window reads its own
    // texts from the file's [Mappe] section.
    Ausleihkatalog k("[Design]\r\nSprache=test.lng\r\n");
    // Button1 and ButtonText1 give the lend button's text and tooltip. Label2 gives Label(1), one
    // past its index, and cmb2 gives the borrower box's tooltip.
    k.folder.write("test.lng", "[Mappe]\r\nCaption=Ordner verleihen\r\nButton1=&Verleihen\r\n"
                               "ButtonText1=Alle verleihen\r\nLabel2=Wer?\r\ncmb2=Wer bekommt sie\r\n");
    frmMappe* f = öffnen(k);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Ordner verleihen");
    EXPECT_EQ(f->cmdAusleihen->text(), "&Verleihen");
    EXPECT_EQ(f->cmdAusleihen->toolTip(), "Alle verleihen");
    EXPECT_EQ(f->Label(1)->text(), "Wer?");
    EXPECT_EQ(f->cmbWer1->toolTip(), "Wer bekommt sie");
    // A key missing from a named language file leaves an empty text, not the built-in German one.
    EXPECT_EQ(f->cmdZurück->text(), "") << "a missing key empties its text";
    EXPECT_EQ(f->Label(0)->text(), "");
    f->close();
}

// For a look by eye: RDX_SCREENSHOTS names a folder.
TEST(frmMappe, Screenshot)
{
    // Skipped unless the variable names a folder, which is created if it does not exist yet.
    const QString ordner = qEnvironmentVariable("RDX_SCREENSHOTS");
    if (ordner.isEmpty())
        GTEST_SKIP() << "RDX_SCREENSHOTS not set";
    QDir().mkpath(ordner);
    // The picture is taken with the Cd.ini colours and a filled-in folder and borrower.
    Ausleihkatalog k("[Design]\r\nLabel1=Mappe\r\nTextFarbe=8388608\r\nBackcolor=16777215\r\n");
    frmMappe* f = öffnen(k);
    ASSERT_TRUE(f);
    f->cmbMappe->setText("Kino's");
    f->cmbWer1->setText("Bernd");
    EXPECT_TRUE(f->grab().save(ordner + "/frmMappe.png"));
    f->close();
}
