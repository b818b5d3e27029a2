// What a user does while the scan window walks a disc or searches the folders
// of a local disk: every action, taken from inside the walk at its first
// entry, in the middle of a folder and at its last entry, ends the walk at
// once and leaves nothing of it behind; the window shows how far the walk is.
#include "catalogue/frmFilme.h"
#include "platform/vb/VbControls.h"
#include "platform/vb/DirListBox.h"
#include "platform/vb/VbRuntime.h"
#include "scan/frmCDeinlesen.h"
#include "tests/scan/Scanfenster.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace {

// Disc walks the disc in drive D:, Platte searches the folders of local disk C:; the test clicks
// ZeileD or ZeileC to start each walk.
enum class Lauf { Disc, Platte };
// The order must stay as it is: zeigt and fallName index their arrays with int(stelle).
enum class Stelle { ErsterEintrag, MitteImOrdner, LetzterEintrag };
// alleFaelle counts up to int(Eingriff::Plus) and fallName indexes its name array by the same
// values, so Plus must stay last and the names must follow this order.
enum class Eingriff { Abbrechen, Schliessfeld, Beenden, NeuOeffnen, ZweiterKlick, Auswerfen, Plus };

// The drive list's rows as List1 shows them; after a folder search, its rows follow these two.
const QString ZeileC = QStringLiteral("C: \tLokaler Datenträger");
const QString ZeileD = QStringLiteral("D: \tCD-ROM-Laufwerk");
const QStringList Laufwerkszeilen{ZeileC, ZeileD};

// The disc walked: A, A/a1, A/a2, A/a3, b.avi, C, C/c1 in walk order.
const std::vector<std::pair<QString, qint64>> Disc = {
    {"A/a1.txt", 1}, {"A/a2.txt", 1}, {"A/a3.txt", 1}, {"b.avi", 1}, {"C/c1.txt", 1}};
// Each entry of the disc appears once, folders included, in the order the walk reads them.
const QStringList DiscNamen{"A", "a1.txt", "a2.txt", "a3.txt", "b.avi", "C", "c1.txt"};
// The local disk's folders in walk order.
const QStringList PlattenOrdner{"C:/A", "C:/A/A1", "C:/A/A2", "C:/B", "C:/C"};

// Gives the progress text expected at a point of the walk. Each line counts the entries already
// read and names the folder of the entry now being read. Disc, MitteImOrdner gives "1 Ordner, 1
// Datei\nD:/A": A and a1.txt are done and a2.txt in D:/A is next. LetzterEintrag gives "2 Ordner,
// 4 Dateien\nD:/C", the step for c1.txt, so the count never reaches its fifth file.
QString zeigt(Lauf lauf, Stelle stelle)
{
    if (lauf == Lauf::Disc) {
        const char* wo[] = {"0 Ordner, 0 Dateien\nD:/", "1 Ordner, 1 Datei\nD:/A", "2 Ordner, 4 Dateien\nD:/C"};
        return QStringLiteral("Einlesen läuft …\n") + QString::fromUtf8(wo[int(stelle)]);
    }
    // The local disk search counts the same way: "2 Ordner\nC:/A" is the step for C:/A/A2, after
    // C:/A and C:/A/A1.
    const char* wo[] = {"0 Ordner\nC:/", "2 Ordner\nC:/A", "4 Ordner\nC:/"};
    return QStringLiteral("Ordner werden gesucht …\n") + QString::fromUtf8(wo[int(stelle)]);
}

// Three passes, so that events posted by handlers in one pass still run before the checks that
// follow.
void ereignisse()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Runs `eingreifen` from inside the walk that `klicken` starts, at the pump
// where the progress display shows `anzeige`; counts the steps the walk still
// showed after it.
struct Eingriffspunkt {
    bool eingegriffen = false;
    int schritteDanach = 0;

    // zeileKlicken returns only after the walk ends. The walk processes events at each entry, and
    // that is when the zero-interval timer fires. The first time the label shows `anzeige`, the
    // timer runs `eingreifen`. After that it counts the pumps at which the label shows any other
    // text; a text seen at two pumps counts twice.
    void ausfuehren(scan::frmCDeinlesen& s, const QString& anzeige, const std::function<void()>& eingreifen,
                    const std::function<void()>& klicken)
    {
        // A guarded pointer, because the action may delete the window and the label with it; the
        // pointer then reads null and no longer shows.
        QPointer<QLabel> anzeigeFeld(s.lbFortschritt);
        QTimer pumpe;
        pumpe.setInterval(0);
        QObject::connect(&pumpe, &QTimer::timeout, [&] {
            const bool zeigt = anzeigeFeld && anzeigeFeld->isVisible();
            if (eingegriffen) {
                // A pump where the label still shows the step it was stopped at does not count, so
                // the label may stay unchanged until the walk returns.
                schritteDanach += zeigt && anzeigeFeld->text() != anzeige;
                return;
            }
            if (zeigt && anzeigeFeld->text() == anzeige) {
                eingegriffen = true;
                eingreifen();
            }
        });
        pumpe.start();
        klicken();
        // Stopped once the walk has returned, so that events processed later by the checks add
        // nothing to schritteDanach.
        pumpe.stop();
    }
};

struct Fall {
    Lauf lauf;
    Stelle stelle;
    Eingriff eingriff;
};

// Builds the test name, for example Platte_LetzterEintrag_Plus. The arrays must follow the order
// of the enums.
std::string fallName(const Fall& f)
{
    const char* lauf[] = {"Disc", "Platte"};
    const char* stelle[] = {"ErsterEintrag", "MitteImOrdner", "LetzterEintrag"};
    const char* eingriff[] = {"Abbrechen", "Schliessfeld", "Beenden", "NeuOeffnen", "ZweiterKlick", "Auswerfen", "Plus"};
    return std::string(lauf[int(f.lauf)]) + "_" + stelle[int(f.stelle)] + "_" + eingriff[int(f.eingriff)];
}

class WaehrendDesLaufs : public ::testing::TestWithParam<Fall> {};

TEST_P(WaehrendDesLaufs, EndsTheWalkAtOnceAndLeavesNothingOfIt)
{
    const Fall fall = GetParam();
    // The configuration text turns on "mit HDD", which the local disk cases need; each folder of
    // PlattenOrdner is made by writing an empty ".leer" file into it.
    Scan t("[Funktionen]\r\nmit HDD=1\r\n");
    for (const QString& ordner : PlattenOrdner)
        t.k.folder.write("platteC/" + ordner.mid(3) + "/.leer", "");
    // A first disc read to the end: what the walk must leave as it was.
    t.discWechseln("ERSTE", {{"alt.txt", 10}});
    scan::frmCDeinlesen& s = t.oeffnen();
    frmFilme& f = *t.k.f;
    // The second value 0 refreshes the display at every step (see Fortschritt), so the label shows
    // every text zeigt can name.
    s.takt = {0, 0};
    // A first walk, run to its end, of the disc "ERSTE": its lists in the main window are the
    // state the interrupted walk must leave untouched.
    zeileKlicken(s.List1, ZeileD);
    const QStringList vorherNamen = zeilenVon(f.c.lfListeCDEinlesenOhneGroesse);
    const QStringList vorherEintraege = zeilenVon(f.c.lfListeCDeinlesen);
    ASSERT_EQ(vorherNamen, QStringList{"alt.txt"});
    ASSERT_EQ(vorherEintraege, QStringList{"alt.txt: 0"});
    // The disc is swapped before the walk under test, so it reads the seven entries of Disc.
    t.discWechseln("ZWEITE", Disc);

    const QString zeile = fall.lauf == Lauf::Disc ? ZeileD : ZeileC;
    // The guarded pointer tells whether the window was deleted; neues holds the window opened by
    // NeuOeffnen.
    QPointer<scan::frmCDeinlesen> fenster(&s);
    QPointer<scan::frmCDeinlesen> neues;
    // Each case runs from inside the walk. NeuOeffnen cancels and then opens a new scan window
    // from the main window. ZweiterKlick clicks the row whose walk is running. Plus first queues
    // an Ok answer for the fake message service.
    const auto eingreifen = [&] {
        switch (fall.eingriff) {
        case Eingriff::Abbrechen: s.cmdAbbrechen->click(); break;
        case Eingriff::Schliessfeld: s.windowHandle()->close(); break;
        case Eingriff::Beenden: f.c.mnuBeenden->trigger(); break;
        case Eingriff::NeuOeffnen:
            s.cmdAbbrechen->click();
            f.c.cmdCDeinlesen->click();
            neues = f.scanfenster();
            break;
        case Eingriff::ZweiterKlick: zeileKlicken(s.List1, zeile); break;
        case Eingriff::Auswerfen: s.cmdCDAuswerfen->click(); break;
        case Eingriff::Plus:
            t.k.fake.messages.answer(sys::mb::Ok);
            s.cmdPlus->click();
            break;
        }
    };
    Eingriffspunkt punkt;
    bool geschlossenNachDemLauf = false;
    // Records, as soon as the walk returns, whether the window is already hidden. It must not be
    // deleted yet, since the walk was still running inside it.
    const auto klicken = [&] {
        zeileKlicken(s.List1, zeile);
        geschlossenNachDemLauf = fenster && !fenster->isVisible();
    };
    // mnuBeenden ends the application's event loop, so the whole case runs inside
    // QApplication::exec. A 30-second timer ends that loop with 1 if the case hangs, and the
    // expected result 0 tells a proper end from that.
    if (fall.eingriff == Eingriff::Beenden) {
        // "Beenden" ends the program's event loop: the walk runs inside one.
        QTimer notbremse;
        notbremse.setSingleShot(true);
        QObject::connect(&notbremse, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        notbremse.start(30000);
        // Started from a single shot with the window as context, so the walk begins only once exec
        // runs.
        QTimer::singleShot(0, &s, [&] { punkt.ausfuehren(s, zeigt(fall.lauf, fall.stelle), eingreifen, klicken); });
        EXPECT_EQ(QApplication::exec(), 0) << "the program ends";
    } else {
        punkt.ausfuehren(s, zeigt(fall.lauf, fall.stelle), eingreifen, klicken);
    }
    // Without this step the remaining checks would say nothing about stopping at the chosen point.
    ASSERT_TRUE(punkt.eingegriffen) << "the walk never showed " << zeigt(fall.lauf, fall.stelle).toStdString();
    EXPECT_EQ(punkt.schritteDanach, 0) << "the walk ends at once";
    // 0 is the pointer after the walk; Fortschritt checks that the walk shows 11 while it runs.
    EXPECT_EQ(vb::mousePointer(), 0);

    switch (fall.eingriff) {
    case Eingriff::Abbrechen:
    case Eingriff::Schliessfeld:
    case Eingriff::Beenden:
    case Eingriff::NeuOeffnen: {
        EXPECT_TRUE(geschlossenNachDemLauf) << "closed at once, and not deleted while the walk still ran";
        // Runs the pending deleteLater calls, so the next check sees the closed window deleted
        // only now, after the walk.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(fenster.isNull()) << "the closed window goes once the walk has ended";
        // The main window still holds the entries from "ERSTE" and none from "ZWEITE".
        EXPECT_EQ(zeilenVon(f.c.lfListeCDeinlesen), vorherEintraege) << "nothing of the walk is handed over";
        // After Beenden the main window is hidden too; no other checks apply.
        if (fall.eingriff == Eingriff::Beenden) {
            EXPECT_FALSE(f.isVisible());
            break;
        }
        if (fall.eingriff == Eingriff::NeuOeffnen) {
            ASSERT_FALSE(neues.isNull());
            EXPECT_EQ(f.scanfenster(), neues.data());
            EXPECT_TRUE(neues->isVisible());
            EXPECT_TRUE(zeilenVon(f.c.lfListeCDEinlesenOhneGroesse).isEmpty()) << "emptied by the new window's load";
        } else {
            EXPECT_EQ(zeilenVon(f.c.lfListeCDEinlesenOhneGroesse), vorherNamen);
        }
        break;
    }
    // Here the window stays open and a new walk follows the ended one; ereignisse lets its posted
    // work finish.
    case Eingriff::ZweiterKlick:
    case Eingriff::Plus:
        ereignisse();
        ASSERT_FALSE(fenster.isNull());
        if (fall.lauf == Lauf::Disc) {
            // alt.txt from the first read, followed by all seven entries exactly once, shows that
            // the interrupted walk added nothing.
            EXPECT_EQ(zeilenVon(s.lfListeCDeinlesen), QStringList{"alt.txt"} + DiscNamen)
                << "the ended walk left nothing; the next one read the whole disc once";
            EXPECT_EQ(zeilenVon(f.c.lfListeCDEinlesenOhneGroesse), QStringList{"alt.txt"} + DiscNamen);
            EXPECT_EQ(zeilenVon(f.c.lfListeCDeinlesen), zeilenVon(s.lfListeCDeinlesenAlles));
            // The name comes from the disc label "ZWEITE".
            EXPECT_EQ(s.tfCDName->text(), "Zweite");
        } else {
            // Each folder of C: appears once after the drive rows, and the disc list still holds
            // only alt.txt.
            EXPECT_EQ(zeilenVon(s.List1), Laufwerkszeilen + PlattenOrdner) << "each folder once";
            EXPECT_EQ(zeilenVon(s.lfListeCDeinlesen), QStringList{"alt.txt"});
        }
        EXPECT_EQ(s.tfAnzahl->text(), fall.eingriff == Eingriff::Plus ? "2" : "");
        break;
    // Ejecting empties the window's lists and those of the main window, drops the folder rows,
    // opens the tray of D: once and folds the window to HoeheEingeklappt.
    case Eingriff::Auswerfen:
        ereignisse();
        ASSERT_FALSE(fenster.isNull());
        EXPECT_EQ(zeilenVon(s.List1), Laufwerkszeilen);
        EXPECT_EQ(s.lfListeCDeinlesen->count(), 0);
        EXPECT_EQ(f.c.lfListeCDeinlesen->count(), 0);
        EXPECT_EQ(f.c.lfListeCDEinlesenOhneGroesse->count(), 0);
        EXPECT_EQ(t.k.fake.drives.trayLog, QStringList{"open D:"});
        EXPECT_EQ(s.hoeheTwips(), scan::HoeheEingeklappt);
        break;
    }
    // Once the program has ended there is no window left to read with.
    if (fall.eingriff == Eingriff::Beenden)
        return;

    // The program keeps working: the window, or a new one, reads the disc to the end.
    scan::frmCDeinlesen* jetzt = f.scanfenster();
    if (!jetzt || !jetzt->isVisible())
        jetzt = &t.oeffnen();
    jetzt->takt = {0, 0};
    jetzt->cmdCDAuswerfen->click();
    zeileKlicken(jetzt->List1, ZeileD);
    EXPECT_EQ(zeilenVon(jetzt->lfListeCDeinlesen), DiscNamen);
    EXPECT_EQ(zeilenVon(f.c.lfListeCDEinlesenOhneGroesse), DiscNamen);
    EXPECT_TRUE(jetzt->lbFortschritt->isHidden());
    EXPECT_FALSE(jetzt->laeuft());
}

// 2 walks × 3 points × 7 actions give 42 cases.
std::vector<Fall> alleFaelle()
{
    std::vector<Fall> faelle;
    for (const Lauf lauf : {Lauf::Disc, Lauf::Platte})
        for (const Stelle stelle : {Stelle::ErsterEintrag, Stelle::MitteImOrdner, Stelle::LetzterEintrag})
            for (int e = 0; e <= int(Eingriff::Plus); ++e)
                faelle.push_back({lauf, stelle, Eingriff(e)});
    return faelle;
}

INSTANTIATE_TEST_SUITE_P(CDeinlesen, WaehrendDesLaufs, ::testing::ValuesIn(alleFaelle()),
                         [](const auto& fallInfo) { return fallName(fallInfo.param); });

// What the display shows at each step of a walk, with the display refreshed at
// every step; with a longer interval it stays hidden although events ran at
// every entry. Either way the walk's result is the same.
struct Anzeigefall {
    // Used as the test's name.
    const char* name;
    Lauf lauf;
    QStringList schritte;  // the display's lines after the first, one entry per step
};

class Fortschritt : public ::testing::TestWithParam<Anzeigefall> {};

// Each case runs twice: with the display refreshed at every step, and with an interval far longer
// than the walk.
TEST_P(Fortschritt, ShowsEveryStepByIntervalAndGoesWithTheWalk)
{
    const Anzeigefall& fall = GetParam();
    for (const bool jedenSchritt : {true, false}) {
        SCOPED_TRACE(jedenSchritt ? "display at every step" : "display interval longer than the walk");
        Scan t("[Funktionen]\r\nmit HDD=1\r\n");
        for (const QString& ordner : PlattenOrdner)
            t.k.folder.write("platteC/" + ordner.mid(3) + "/.leer", "");
        t.discWechseln("ZWEITE", Disc);
        scan::frmCDeinlesen& s = t.oeffnen();
        // The second value of takt sets the display interval: 0 shows every step, and 3600 * 1000
        // is longer than the walk, so the label never appears.
        s.takt = {0, jedenSchritt ? 0 : 3600 * 1000};
        QStringList gesehen;
        int pumpen = 0;
        bool sanduhr = true;
        QTimer pumpe;
        pumpe.setInterval(0);
        // The pump fires only while the walk processes events, so sanduhr requires pointer 11 at
        // every pump of the walk.
        QObject::connect(&pumpe, &QTimer::timeout, [&] {
            ++pumpen;
            sanduhr = sanduhr && vb::mousePointer() == 11;
            if (s.lbFortschritt->isVisible())
                gesehen << s.lbFortschritt->text();
        });
        pumpe.start();
        zeileKlicken(s.List1, fall.lauf == Lauf::Disc ? ZeileD : ZeileC);
        pumpe.stop();

        const QString kopf = fall.lauf == Lauf::Disc ? QStringLiteral("Einlesen läuft …\n")
                                                     : QStringLiteral("Ordner werden gesucht …\n");
        QStringList erwartet;
        for (const QString& schritt : fall.schritte)
            erwartet << kopf + schritt;
        // gesehen collects the label at every pump. Equality with the step list means each step
        // showed at exactly one pump; with the long interval, nothing was seen.
        EXPECT_EQ(gesehen, jedenSchritt ? erwartet : QStringList{});
        // Events still ran at each step even while the display stayed hidden.
        EXPECT_GE(pumpen, fall.schritte.size()) << "events ran at every step";
        EXPECT_TRUE(sanduhr);
        EXPECT_TRUE(s.lbFortschritt->isHidden());
        EXPECT_EQ(vb::mousePointer(), 0);
        if (fall.lauf == Lauf::Disc) {
            EXPECT_EQ(zeilenVon(s.lfListeCDeinlesen), DiscNamen);
            // Each entry gets a "name: size" row; only the five files get a size row, folders
            // none.
            EXPECT_EQ(zeilenVon(s.lfListeCDeinlesenAlles),
                      (QStringList{"A: 0", "a1.txt: 0", "a2.txt: 0", "a3.txt: 0", "b.avi: 0", "C: 0", "c1.txt: 0"}));
            EXPECT_EQ(zeilenVon(s.lfListeCDeinlesenGroesse), QStringList(5, " 0")) << "one size row a file";
            // The second line of the drive info names the disc label.
            EXPECT_EQ(s.txtDriveInfo->toPlainText().section(u'\n', 1, 1), "Bezeichnung: ZWEITE");
            EXPECT_EQ(s.tfCDFormat->text(), "XVID");
        } else {
            EXPECT_EQ(zeilenVon(s.List1), Laufwerkszeilen + PlattenOrdner);
            // The folder search leaves the drive info empty.
            EXPECT_EQ(s.txtDriveInfo->toPlainText(), "");
        }
    }
}

// Disc has seven steps, one for each entry of DiscNamen; Ordnersuche has five, one for each folder
// of PlattenOrdner. Each step counts what is already done.
INSTANTIATE_TEST_SUITE_P(
    CDeinlesen, Fortschritt,
    ::testing::Values(Anzeigefall{"Disc",
                                  Lauf::Disc,
                                  {"0 Ordner, 0 Dateien\nD:/", "1 Ordner, 0 Dateien\nD:/A", "1 Ordner, 1 Datei\nD:/A",
                                   "1 Ordner, 2 Dateien\nD:/A", "1 Ordner, 3 Dateien\nD:/", "1 Ordner, 4 Dateien\nD:/",
                                   "2 Ordner, 4 Dateien\nD:/C"}},
                      Anzeigefall{"Ordnersuche",
                                  Lauf::Platte,
                                  {"0 Ordner\nC:/", "1 Ordner\nC:/A", "2 Ordner\nC:/A", "3 Ordner\nC:/", "4 Ordner\nC:/"}}),
    [](const auto& fallInfo) { return std::string(fallInfo.param.name); });

// The folder name of 125 characters cannot fit the label. The pump keeps the third line while "1
// Ordner" shows, and the line must keep the start and end of the path with an ellipsis (U+2026)
// between them, within the label's width less its margins.
TEST(CDeinlesenFortschritt, ALongFolderIsShortenedInTheMiddleToFitTheDisplay)
{
    Scan t;
    const QString lang = QString(120, u'x') + QStringLiteral("_Ende");
    t.discWechseln("LANG", {{lang + "/f.txt", 1}});
    scan::frmCDeinlesen& s = t.oeffnen();
    s.takt = {0, 0};
    QString zeile;
    QTimer pumpe;
    pumpe.setInterval(0);
    QObject::connect(&pumpe, &QTimer::timeout, [&] {
        if (s.lbFortschritt->isVisible() && s.lbFortschritt->text().contains("1 Ordner"))
            zeile = s.lbFortschritt->text().section(u'\n', 2);
    });
    pumpe.start();
    zeileKlicken(s.List1, ZeileD);
    pumpe.stop();
    EXPECT_TRUE(zeile.startsWith("D:/xxx")) << zeile.toStdString();
    EXPECT_TRUE(zeile.endsWith("xx_Ende")) << zeile.toStdString();
    EXPECT_TRUE(zeile.contains(QChar(0x2026)));
    EXPECT_LE(s.lbFortschritt->fontMetrics().horizontalAdvance(zeile),
              s.lbFortschritt->contentsRect().width() - 2 * s.lbFortschritt->margin());
}

TEST(CDeinlesenFortschritt, Screenshot)
{
    // The screenshot is taken only when RDX_SCREENSHOTS names a folder.
    const QByteArray ordner = qgetenv("RDX_SCREENSHOTS");
    if (ordner.isEmpty())
        GTEST_SKIP() << "RDX_SCREENSHOTS names no folder";
    Scan t("[Funktionen]\r\nmit HDD=1\r\n");
    // 40 files in four "Staffel" folders with ten "Folge" folders each, so the display shows a
    // deep path.
    std::vector<std::pair<QString, qint64>> dateien;
    for (int i = 0; i < 40; ++i)
        dateien.push_back({QString("Staffel %1/Folge_%2/Der Film %3.avi").arg(i / 10).arg(i % 10).arg(i), 1});
    t.discWechseln("SERIE", dateien);
    scan::frmCDeinlesen& s = t.oeffnen();
    s.takt = {0, 0};
    bool gemacht = false;
    QTimer pumpe;
    pumpe.setInterval(0);
    QObject::connect(&pumpe, &QTimer::timeout, [&] {
        // gemacht makes sure only one picture is saved, the first time the walk is inside "Staffel
        // 2".
        if (!gemacht && s.lbFortschritt->isVisible() && s.lbFortschritt->text().contains("Dateien\nD:/Staffel 2/")) {
            gemacht = true;
            s.grab().save(QString::fromUtf8(ordner) + "/frmCDeinlesen_lauf.png");
        }
    });
    pumpe.start();
    zeileKlicken(s.List1, ZeileD);
    pumpe.stop();
    EXPECT_TRUE(gemacht);
}

// A dialog that runs its own event loop after the close, still inside the
// walk's pump, must not delete the window under the walk.
TEST(CDeinlesenLauf, AWindowClosedDuringTheWalkOutlivesADialogOpenedThen)
{
    // Both walks are cancelled in the middle of a folder.
    for (const Lauf lauf : {Lauf::Disc, Lauf::Platte}) {
        SCOPED_TRACE(lauf == Lauf::Disc ? "disc" : "folder search");
        Scan t("[Funktionen]\r\nmit HDD=1\r\n");
        for (const QString& ordner : PlattenOrdner)
            t.k.folder.write("platteC/" + ordner.mid(3) + "/.leer", "");
        t.discWechseln("ZWEITE", Disc);
        scan::frmCDeinlesen& s = t.oeffnen();
        s.takt = {0, 0};
        QPointer<scan::frmCDeinlesen> fenster(&s);
        bool ueberlebt = false;
        Eingriffspunkt punkt;
        punkt.ausfuehren(
            s, zeigt(lauf, Stelle::MitteImOrdner),
            [&] {
                s.cmdAbbrechen->click();
                // The nested loop stands for a modal dialog opened after the cancel; ueberlebt
                // records whether the window still exists when it returns.
                QEventLoop dialog;
                QTimer::singleShot(5, &dialog, &QEventLoop::quit);
                dialog.exec();
                ueberlebt = !fenster.isNull();
            },
            [&] { zeileKlicken(s.List1, lauf == Lauf::Disc ? ZeileD : ZeileC); });
        ASSERT_TRUE(punkt.eingegriffen);
        EXPECT_TRUE(ueberlebt);
        EXPECT_EQ(punkt.schritteDanach, 0);
        // No walk was read before, so the main window's list must stay empty.
        EXPECT_TRUE(t.k.f->c.lfListeCDeinlesen->count() == 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(fenster.isNull());
    }
}

}  // namespace

namespace {

// Maus clicks, Tasten uses the arrow keys, Bedienungshilfe selects through the accessibility
// interface.
enum class Wahl { Maus, Tasten, Bedienungshilfe };

struct Wahlfall {
    const char* name;
    Wahl wahl;
};

// Lets gtest print a case by its name.
void PrintTo(const Wahlfall& f, std::ostream* os)
{
    *os << f.name;
}

class GewaehlteZeile : public ::testing::TestWithParam<Wahlfall> {};

// The drive list's row `zeile` chosen as the case says: clicked, moved to with
// the arrow keys from the row chosen now, or selected by a screen reader.
void zeileWaehlen(vb::ListBox* liste, Wahl wahl, int zeile)
{
    if (wahl == Wahl::Maus) {
        zeileKlicken(liste, zeile);
        return;
    }
    if (wahl == Wahl::Bedienungshilfe) {
        QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(liste);
        ASSERT_TRUE(zugang && zugang->tableInterface());
        zugang->tableInterface()->selectRow(zeile);
        return;
    }
    liste->setFocus();
    const int jetzt = liste->currentRow();
    for (int i = jetzt; i != zeile; i += zeile > jetzt ? 1 : -1)
        QTest::keyClick(QApplication::focusWidget(), zeile > jetzt ? Qt::Key_Down : Qt::Key_Up);
}

}  // namespace

// Moving through the drive list with the keys or a screen reader chooses each
// row passed, as clicking does: the folder search of a local disk passed over
// stops, the next disk's search starts, and a folder row clicked while that
// one runs stops it and is the one read.
TEST_P(GewaehlteZeile, TheRowChosenLastIsReadAndASearchLeftIsStopped)
{
    // C: gets 30 folders, so its search runs long enough to be interrupted at "3 Ordner".
    Scan t("[Funktionen]\r\nmit HDD=1\r\n");
    const QString wurzelF = t.k.folder.path() + "/platteF";
    for (int i = 0; i < 30; ++i)
        t.k.folder.write(QStringLiteral("platteC/Ordner %1/.leer").arg(i, 2, 10, QLatin1Char('0')), "");
    // F: holds Filme/Film.avi of 3 MiB, the folder Filme/Extras and the folder Musik.
    t.k.folder.write("platteF/Filme/Film.avi", QByteArray(3 * 1024 * 1024, 'x'));
    for (const char* ordner : {"Filme/Extras", "Musik"})
        ASSERT_TRUE(QDir().mkpath(wurzelF + u'/' + QString::fromUtf8(ordner)));
    // Inserted as the second drive, so List1 reads C:, F:, D: and F: is row 1.
    t.k.fake.drives.discs.insert(t.k.fake.drives.discs.begin() + 1,
                                 {"F:", sys::drivetype::Fixed, true, "Daten", "ext4", 9, 1000000, 500, wurzelF});
    scan::frmCDeinlesen& s = t.oeffnen();
    s.takt = {0, 0};
    const QString zeileF = QStringLiteral("F: \tLokaler Datenträger");
    const QStringList laufwerke{ZeileC, zeileF, ZeileD};
    ASSERT_EQ(zeilenVon(s.List1), laufwerke);
    // F: read once: its folders stand in the list.
    zeileKlicken(s.List1, zeileF);
    const QStringList ordnerF{"F:/Filme", "F:/Filme/Extras", "F:/Musik"};
    ASSERT_EQ(zeilenVon(s.List1), laufwerke + ordnerF);

    // Up to C:, whose search runs; down to F: while it does; the folder row
    // "F:/Filme" clicked while F:'s search runs again.
    int schritt = 0;
    QTimer pumpe;
    pumpe.setInterval(0);
    QObject::connect(&pumpe, &QTimer::timeout, [&] {
        if (!s.lbFortschritt->isVisible())
            return;
        const QString ordner = s.lbFortschritt->text().section(u'\n', 2);
        if (schritt == 0 && ordner.startsWith("C:") && s.lbFortschritt->text().contains("\n3 Ordner\n")) {
            schritt = 1;
            zeileWaehlen(s.List1, GetParam().wahl, 1);
        } else if (schritt == 1 && ordner.startsWith("F:/Filme")) {
            schritt = 2;
            zeileKlicken(s.List1, "F:/Filme");
        }
    });
    pumpe.start();
    // After F: was clicked, F: is the current row, so with keys choosing C: is a single Up press.
    zeileWaehlen(s.List1, GetParam().wahl, 0);
    QElapsedTimer uhr;
    uhr.start();
    // The choice may return before the walks end, so events run until no walk runs and the name
    // field is filled, for at most 10 seconds.
    while (uhr.elapsed() < 10000 && (s.laeuft() || s.tfCDName->text().isEmpty()))
        QCoreApplication::processEvents();
    pumpe.stop();
    ereignisse();

    ASSERT_EQ(schritt, 2) << "C:'s search started, then F:'s";
    EXPECT_FALSE(s.laeuft());
    // The interrupted searches of C: and F: added no rows, and F:'s folders still appear once.
    EXPECT_EQ(zeilenVon(s.List1), laufwerke + ordnerF) << "the searches left stopped before they added a row";
    EXPECT_EQ(s.List1->currentItem().text(), "F:/Filme");
    EXPECT_EQ(s.tfCDName->text(), "Filme");
    EXPECT_EQ(s.tfCDFormat->text(), "XVID");
    // The 3 MiB Film.avi gives the size label " 3".
    EXPECT_EQ(s.Label1[7]->text(), " 3");
    EXPECT_EQ(zeilenVon(s.lfListeCDeinlesen), (QStringList{"Extras", "Film.avi"}));
    EXPECT_EQ(zeilenVon(t.k.f->c.lfListeCDEinlesenOhneGroesse), (QStringList{"Extras", "Film.avi"}));
    EXPECT_EQ(s.Dir1->Path(), "F:/Filme");
    EXPECT_EQ(vb::mousePointer(), 0);
}

INSTANTIATE_TEST_SUITE_P(CDeinlesen, GewaehlteZeile,
                         ::testing::Values(Wahlfall{"Maus", Wahl::Maus}, Wahlfall{"Tasten", Wahl::Tasten},
                                           Wahlfall{"Bildschirmleser", Wahl::Bedienungshilfe}),
                         [](const auto& fallInfo) { return std::string(fallInfo.param.name); });
