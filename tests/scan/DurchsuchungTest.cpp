/*
 * Checks the disc walk in scan: durchsuchen reads a folder tree, guesses a format from the names
 * it meets, lists entries as "name: megabytes", sums the bytes and reports each step to a
 * Laufbegleiter that may stop it. ordnerSuchen lists only folders, in pre-order under a drive
 * prefix, and keeps the raw bytes of paths that are no text. Trees are built on disk by anlegen
 * from Datei rows and compared with Baum cases; links, unreadable folders, other mounts and
 * untyped entries are tried where the machine allows and skipped otherwise. The format table, the
 * size and grouping texts, row removal and PCase are checked on their own.
 */
#include "scan/Durchsuchung.h"
#include "tests/support/FileSystemFaults.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::TempFolder;

namespace {

// 1048576 bytes; the entries show whole megabytes of this size.
constexpr qint64 MB = 1024 * 1024;

// One path relative to the test root and, for a file, its length in bytes.
struct Datei {
    const char* pfad;  // a trailing "/" makes a folder
    qint64 laenge = 0;
};

// Makes a folder on its own, or a file with its parent folders, opened and resized to its length.
// An ASSERT in a void helper leaves only the helper, so a failure here is reported while the
// calling test goes on.
void anlegen(const TempFolder& wurzel, const std::vector<Datei>& baum)
{
    for (const Datei& d : baum) {
        const QString pfad = wurzel.file(QString::fromUtf8(d.pfad));
        if (pfad.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(pfad);
            continue;
        }
        QDir().mkpath(QFileInfo(pfad).path());
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(d.laenge));
    }
}

// One walk case: its name becomes the test's suffix, then the files to create and the expected
// format, entries, byte total and erweitert flag.
struct Baum {
    const char* name;
    std::vector<Datei> dateien;
    const char* format;
    QStringList eintraege;  // name ":" size, which also gives the listed names
    double bytes;
    bool erweitert;
};

// Cuts each entry at its last colon, so a name holding a colon keeps it: "Teil: 1.bin: 3" gives
// "Teil: 1.bin".
QStringList namenAus(const QStringList& eintraege)
{
    QStringList namen;
    for (const QString& e : eintraege)
        namen << e.left(e.lastIndexOf(QLatin1Char(':')));
    return namen;
}

class durchsuchen : public ::testing::TestWithParam<Baum> {};

TEST_P(durchsuchen, GuessesTheFormatListsTheEntriesWithTheirOwnSizes)
{
    TempFolder wurzel;
    anlegen(wurzel, GetParam().dateien);
    const scan::Durchsuchung d = scan::durchsuchen(wurzel.path());
    EXPECT_EQ(d.format, QString::fromUtf8(GetParam().format));
    EXPECT_EQ(d.eintraege, GetParam().eintraege);
    EXPECT_EQ(d.namen, namenAus(GetParam().eintraege));
    EXPECT_EQ(d.bytes, GetParam().bytes);
    EXPECT_EQ(d.erweitert, GetParam().erweitert);
    EXPECT_FALSE(d.abgebrochen);
}

// In Dvd the VIDEO_TS folder and its files are not listed though their 3 MB + 1000 bytes count; in
// LastMatchWins y.mpg's half megabyte shows as 1; in PatternsAreCaseSensitive b.CDA sorts before
// Video_ts and a.Avi follows its folder; in FolderCarriesTheSum Filme shows 3 with the VCD folder
// and in.dat held back; the Audio case and the empty disc list nothing and leave erweitert false.
INSTANTIATE_TEST_SUITE_P(
    Baeume, durchsuchen,
    ::testing::Values(
        Baum{"Dvd",
             {{"VIDEO_TS/VTS_01_1.VOB", 3 * MB}, {"AUDIO_TS/"}, {"VIDEO_TS/VIDEO_TS.IFO", 1000}},
             "DVD",
             {QStringLiteral("AUDIO_TS: 0")},
             3.0 * MB + 1000,
             true},
        Baum{"VcdHoldsBackTheDataFile",
             {{"MPEGAV/AVSEQ01.DAT", 2 * MB}},
             "VCD",
             {QStringLiteral("MPEGAV: 2")},
             2.0 * MB,
             true},
        Baum{"LastMatchWins", {{"x.avi", MB}, {"y.mpg", MB / 2}}, "SVCD",
             {QStringLiteral("x.avi: 1"), QStringLiteral("y.mpg: 1")}, 1.5 * MB, true},
        Baum{"PatternsAreCaseSensitive",
             {{"Video_ts/a.Avi", 10}, {"b.CDA", 20}},
             "PC",
             {QStringLiteral("b.CDA: 0"), QStringLiteral("Video_ts: 0"), QStringLiteral("a.Avi: 0")},
             30,
             true},
        Baum{"NestedFolderSetsPcEarlyThenLaterNamesWin",
             {{"a/readme.txt", 5}, {"b.mp3", 7}},
             "MP3",
             {QStringLiteral("a: 0"), QStringLiteral("readme.txt: 0"), QStringLiteral("b.mp3: 0")},
             12,
             true},
        Baum{"AudioStaysCollapsedAndHoldsBack",
             {{"Track01.cda", 44}, {"Track02.cda", 44}},
             "Audio",
             {},
             88,
             false},
        Baum{"OneFileOfThreeMegabytes", {{"a.bin", 3145728}}, "PC", {QStringLiteral("a.bin: 3")}, 3145728, true},
        Baum{"FolderCarriesTheSumBelowItHeldBackFilesToo",
             {{"Filme/x.mpg", MB}, {"Filme/VCD/in.dat", MB}, {"Filme/z.txt", MB}},
             "SVCD",
             {QStringLiteral("Filme: 3"), QStringLiteral("x.mpg: 1"), QStringLiteral("z.txt: 1")},
             3.0 * MB,
             true},
        Baum{"BlanksAndColonsInNamesKeepTheirSize",
             {{" vorne.bin", MB}, {"hinten.bin ", 2 * MB}, {"Teil: 1.bin", 3 * MB}},
             "PC",
             {QStringLiteral(" vorne.bin: 1"), QStringLiteral("hinten.bin : 2"), QStringLiteral("Teil: 1.bin: 3")},
             6.0 * MB,
             true},
        Baum{"SortedWithoutCaseTiesByCode",
             {{"b.txt", 1}, {"B.txt", 1}, {"a.txt", 1}, {"C.txt", 1}},
             "PC",
             {QStringLiteral("a.txt: 0"), QStringLiteral("B.txt: 0"), QStringLiteral("b.txt: 0"),
              QStringLiteral("C.txt: 0")},
             4,
             true},
        Baum{"EmptyDisc", {}, "", {}, 0, false},
        Baum{"EmptyFolderFindsNothingAndReturnsAtOnce", {{"leer/"}}, "PC", {QStringLiteral("leer: 0")}, 0, true}),
    [](const auto& fall) { return std::string(fall.param.name); });

// What the companion is shown before each entry: the folders and other
// entries met so far and the folder being read, in pre-order.
class Mitschrift : public scan::Laufbegleiter {
public:
    // Keeps the root so each folder path is written relative to it; with an empty root the full
    // path stays.
    explicit Mitschrift(QString wurzel) : m_wurzel(std::move(wurzel)) {}
    // Records the folders and files met so far and the folder being read, then always lets the
    // walk go on.
    bool weiter(const scan::Laufstand& stand) override
    {
        staende << QStringLiteral("%1 %2 %3").arg(stand.ordner).arg(stand.dateien).arg(stand.ordnerPfad.mid(m_wurzel.size()));
        return true;
    }
    QStringList staende;

private:
    QString m_wurzel;
};

TEST(durchsuchen, ShowsItsProgressInPreOrderAndKeepsTheSizeRowsPerFile)
{
    TempFolder wurzel;
    anlegen(wurzel, {{"VIDEO_TS/VTS_01_1.VOB", 3 * MB}, {"VIDEO_TS/VTS_01_2.VOB", MB}, {"AUDIO_TS/"}, {"z.txt", MB / 2}});
    Mitschrift mitschrift(wurzel.path());
    // The root is given with a trailing slash, yet its recorded path comes out empty, so the
    // walk's folder path carries no trailing slash.
    const scan::Durchsuchung d = scan::durchsuchen(wurzel.path() + QStringLiteral("/"), &mitschrift);
    // One ask per entry: AUDIO_TS and VIDEO_TS at the root, the two VOB files inside it, then
    // z.txt back at the root; the counts are those before the entry.
    EXPECT_EQ(mitschrift.staende, (QStringList{QStringLiteral("0 0 "), QStringLiteral("1 0 "),
                                               QStringLiteral("2 0 /VIDEO_TS"), QStringLiteral("2 1 /VIDEO_TS"),
                                               QStringLiteral("2 2 ")}))
        << "the empty AUDIO_TS ends at once; back in the root after VIDEO_TS";
    // Halves of a megabyte round up, as Format does.
    EXPECT_EQ(d.groessen, (QStringList{QStringLiteral(" 3"), QStringLiteral(" 1"), QStringLiteral(" 1")}));
    EXPECT_EQ(d.format, QStringLiteral("DVD"));
    EXPECT_FALSE(d.abgebrochen);
}

TEST(durchsuchen, NeverFollowsASymlinkLoopAndPassesAnUnreadableFolder)
{
    TempFolder wurzel;
    anlegen(wurzel, {{"a/x.bin", 100}, {"geheim/y.bin", 200}});
    // zurueck points at its own parent and kreis at the root by absolute path; following either
    // would walk the tree again.
    ASSERT_EQ(::symlink("..", QFile::encodeName(wurzel.file(QStringLiteral("a/zurueck"))).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(wurzel.path()).constData(),
                        QFile::encodeName(wurzel.file(QStringLiteral("kreis"))).constData()),
              0);
    ::chmod(QFile::encodeName(wurzel.file(QStringLiteral("geheim"))).constData(), 0);
    ::chmod(QFile::encodeName(wurzel.path()).constData(), 0755);
    // runUnprivileged runs the lambda as another user and returns its result, or -1 when it
    // cannot; 0 means both links and geheim are listed but not entered, and only x.bin's 100 bytes
    // count.
    const int kind = testing_support::runUnprivileged([&] {
        // As a user to whom modes apply: the folder cannot be read.
        const scan::Durchsuchung d = scan::durchsuchen(wurzel.path());
        return d.namen == QStringList{QStringLiteral("a"), QStringLiteral("x.bin"), QStringLiteral("zurueck"),
                                      QStringLiteral("geheim"), QStringLiteral("kreis")}
                       && d.bytes == 100
                   ? 0
                   : 1;
    });
    // The same walk as the current user, who may be able to read geheim, checks only what holds
    // either way.
    const scan::Durchsuchung d = scan::durchsuchen(wurzel.path());
    ::chmod(QFile::encodeName(wurzel.file(QStringLiteral("geheim"))).constData(), 0755);
    EXPECT_EQ(d.namen.first(), QStringLiteral("a"));
    EXPECT_TRUE(d.namen.contains(QStringLiteral("kreis")));
    // x.bin exactly once: no link led back into a.
    EXPECT_EQ(d.namen.count(QStringLiteral("x.bin")), 1);
    // The other user's result is judged last, after geheim has its mode back.
    if (kind == -1)
        GTEST_SKIP() << "cannot run as another user: the unreadable folder is untested";
    EXPECT_EQ(kind, 0);
}

TEST(durchsuchen, StaysOnItsOwnFileSystem)
{
    TempFolder wurzel;
    anlegen(wurzel, {{"eigen.bin", 10}, {"fremd/"}});
    testing_support::MountedTmpfs fremd(wurzel.file(QStringLiteral("fremd")), "size=1m");
    if (!fremd.ok())
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    // drin.bin is written after the mount, so it lies on the tmpfs; fremd is listed but nothing in
    // it, and only eigen.bin's 10 bytes count.
    anlegen(wurzel, {{"fremd/drin.bin", 1000}});
    const scan::Durchsuchung d = scan::durchsuchen(wurzel.path());
    EXPECT_EQ(d.namen, (QStringList{QStringLiteral("eigen.bin"), QStringLiteral("fremd")}));
    EXPECT_EQ(d.bytes, 10);
}

TEST(durchsuchen, WalksAndSizesNamesThatAreNoUtf8)
{
    TempFolder wurzel;
    // Byte 0xe9 on its own is not valid UTF-8, so the file is made with open and ftruncate on the
    // raw bytes.
    const QByteArray roh = QFile::encodeName(wurzel.path()) + "/caf\xe9.bin";
    const int fd = ::open(roh.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 2 * MB), 0);
    ::close(fd);
    // The file is removed by its raw name before the checks can end the test.
    const scan::Durchsuchung d = scan::durchsuchen(wurzel.path());
    ::unlink(roh.constData());
    ASSERT_EQ(d.namen.size(), 1);
    EXPECT_EQ(d.bytes, 2.0 * MB);
    // 2 MB shows as ": 2" after whatever form the name takes.
    EXPECT_TRUE(d.eintraege.first().endsWith(QLatin1String(": 2")));
}

class Abbrechen : public scan::Laufbegleiter {
public:
    // ++gefragt gives 1, 2 and then 3, and 3 < 3 fails, so the walk may go on twice and stops at
    // the third ask.
    bool weiter(const scan::Laufstand&) override { return ++gefragt < 3; }
    int gefragt = 0;
};

TEST(durchsuchen, StopsWhenItsCompanionSaysSo)
{
    TempFolder wurzel;
    anlegen(wurzel, {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}});
    Abbrechen begleiter;
    const scan::Durchsuchung d = scan::durchsuchen(wurzel.path(), &begleiter);
    EXPECT_TRUE(d.abgebrochen);
    // The ask before c stops the walk, leaving only a and b listed.
    EXPECT_EQ(d.namen, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

// The folders of a local disk as the drive list shows them: pre-order, each
// folder's sub-folders in the folder list's order, files, links and other
// mounts left out, an unreadable folder listed without what lies below it.
TEST(ordnerSuchen, ListsEveryFolderInPreOrderWithoutLinksFilesOrOtherMounts)
{
    TempFolder wurzel;
    // Files, and the link verweis added below, must not appear among the folders.
    anlegen(wurzel, {{"b/"}, {"B/x.txt", 1}, {"a/innen/tief/"}, {"\xc3\xa4/"}, {"a/datei.avi", 1}, {"geheim/drin/"}});
    ASSERT_EQ(::symlink("a", QFile::encodeName(wurzel.file(QStringLiteral("verweis"))).constData()), 0);
    const QByteArray basis = QFile::encodeName(wurzel.path());
    const QString ä = QString::fromUtf8("C:/\xc3\xa4");
    Mitschrift mitschrift("");
    // The base ends in "/" yet the paths come out as "C:/a", with no doubled slash.
    const scan::Ordnersuche o = scan::ordnerSuchen(basis + "/", "C:/", &mitschrift);
    // Pre-order: a's whole subtree before B, then b, geheim with its folder and the last name
    // after them.
    EXPECT_EQ(o.pfade, (QStringList{"C:/a", "C:/a/innen", "C:/a/innen/tief", "C:/B", "C:/b", "C:/geheim",
                                    "C:/geheim/drin", ä}));
    EXPECT_TRUE(o.roh.empty()) << "every name is text";
    EXPECT_FALSE(o.abgebrochen);
    // With an empty root the full drive paths are recorded; after C:/a/innen/tief the fourth ask
    // is back at C:/ for B.
    EXPECT_EQ(mitschrift.staende.mid(0, 4), (QStringList{"0 0 C:/", "1 0 C:/a", "2 0 C:/a/innen", "3 0 C:/"}))
        << "asked before each folder, with the folder being read";

    anlegen(wurzel, {{"fremd/"}});
    testing_support::MountedTmpfs fremd(wurzel.file(QStringLiteral("fremd")), "size=1m");
    // Here the mount's folder itself is left out, unlike durchsuchen, which lists fremd but not
    // its contents.
    if (fremd.ok()) {
        anlegen(wurzel, {{"fremd/nicht hier/"}});
        EXPECT_FALSE(scan::ordnerSuchen(basis, "C:/").pfade.contains("C:/fremd")) << "a mount below is another drive";
    }
    ::chmod(QFile::encodeName(wurzel.file(QStringLiteral("geheim"))).constData(), 0);
    ::chmod(basis.constData(), 0755);
    // As another user geheim is listed without drin, and the search still goes on to the last
    // folder.
    const int kind = testing_support::runUnprivileged([&] {
        const QStringList pfade = scan::ordnerSuchen(basis, "C:/").pfade;
        return pfade.contains("C:/geheim") && !pfade.contains("C:/geheim/drin") && pfade.last() == ä ? 0 : 1;
    });
    ::chmod(QFile::encodeName(wurzel.file(QStringLiteral("geheim"))).constData(), 0755);
    // The skips come last, so every check the machine allows has already run.
    if (!fremd.ok())
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root): another mount is untested";
    if (kind == -1)
        GTEST_SKIP() << "cannot run as another user: the unreadable folder is untested";
    EXPECT_EQ(kind, 0);
}

// A folder whose name, or a name above it, is no valid text keeps its bytes.
TEST(ordnerSuchen, KeepsTheBytesOfAPathWithANameThatIsNoText)
{
    TempFolder wurzel;
    const QByteArray basis = QFile::encodeName(wurzel.path());
    // caf\xe9 holds a byte that is no text, unter lies below it, and gut is plain.
    const QByteArray ordner[] = {basis + "/caf\xe9", basis + "/caf\xe9/unter", basis + "/gut"};
    for (const QByteArray& o : ordner)
        ASSERT_EQ(::mkdir(o.constData(), 0755), 0);
    const scan::Ordnersuche o = scan::ordnerSuchen(basis, "D:/Filme");
    // The folders are removed child first, before any check can end the test.
    for (int i = 2; i >= 0; --i)
        ::rmdir(ordner[i].constData());
    ASSERT_EQ(o.pfade.size(), 3);
    EXPECT_EQ(o.pfade.at(2), "D:/Filme/gut");
    // roh pairs an index in pfade with the full raw path: row 1 too, because a name above it is no
    // text, while gut at row 2 has none.
    const std::vector<std::pair<qsizetype, QByteArray>> roh{{0, ordner[0]}, {1, ordner[1]}};
    EXPECT_EQ(o.roh, roh);
}

TEST(ordnerSuchen, StopsWhenItsCompanionSaysSo)
{
    TempFolder wurzel;
    anlegen(wurzel, {{"a/"}, {"b/"}, {"c/"}, {"d/"}});
    Abbrechen begleiter;
    const scan::Ordnersuche o = scan::ordnerSuchen(QFile::encodeName(wurzel.path()), "C:/", &begleiter);
    EXPECT_TRUE(o.abgebrochen);
    // As with durchsuchen, the third ask stops the search after a and b.
    EXPECT_EQ(o.pfade, (QStringList{"C:/a", "C:/b"}));
}

TEST(formatNachRegeln, TheTableIsCaseSensitiveAndTheLastRowWins)
{
    EXPECT_EQ(scan::Formatregeln.size(), 13u);
    EXPECT_EQ(scan::formatNachRegeln(QStringLiteral("VIDEO_TS"), QString()), QStringLiteral("DVD"));
    // An upper-case ".DAT" name turns PC into VCD, an upper-case ".CDA" matches no rule and keeps
    // PC, and "VCDX" is not taken for VCD.
    EXPECT_EQ(scan::formatNachRegeln(QStringLiteral("x.DAT"), QStringLiteral("PC")), QStringLiteral("VCD"));
    EXPECT_EQ(scan::formatNachRegeln(QStringLiteral("x.CDA"), QStringLiteral("PC")), QStringLiteral("PC"));
    EXPECT_EQ(scan::formatNachRegeln(QStringLiteral("VCDX"), QStringLiteral("PC")), QStringLiteral("PC"));
    EXPECT_EQ(scan::formatNachRegeln(QStringLiteral(".mp3"), QString()), QStringLiteral("MP3"));
    // Audio is the format whose entries are not listed, as in the Audio case above; SVCD's are
    // listed.
    EXPECT_FALSE(scan::wirdGelistet(QStringLiteral("Audio")));
    EXPECT_TRUE(scan::wirdGelistet(QStringLiteral("SVCD")));
}

TEST(Texte, SizesAndGrouping)
{
    // Sizes round to whole megabytes after a leading blank: 0.49 MB gives 0 and 2.5 MB gives 3.
    EXPECT_EQ(scan::mbText(0.49 * MB), QStringLiteral(" 0"));
    EXPECT_EQ(scan::mbText(2.5 * MB), QStringLiteral(" 3"));
    EXPECT_EQ(scan::byteText(3145728), QStringLiteral(" 3145728"));
    // 4700372992 is above the unsigned 32-bit range; dots group three digits at a time from the
    // right, so 999 gets none and 1000 one.
    EXPECT_EQ(scan::gruppiert(4700372992), QStringLiteral("4.700.372.992"));
    EXPECT_EQ(scan::gruppiert(999), QStringLiteral("999"));
    EXPECT_EQ(scan::gruppiert(1000), QStringLiteral("1.000"));
}

TEST(eintragEntfernen, RemovesTheSelectedRowNotAPrefixSharingOneNorAnEarlierTwin)
{
    // Rows 1 and 3 share the name CD1 and CD10 begins with it, so matching by name or by prefix
    // would hit the wrong row.
    QStringList sichtbar{QStringLiteral("CD10"), QStringLiteral("CD1"), QStringLiteral("x"), QStringLiteral("CD1")};
    QStringList alles{QStringLiteral("CD10: 1"), QStringLiteral("CD1: 2"), QStringLiteral("x: 0"),
                      QStringLiteral("CD1: 5")};
    QStringList haupt = alles;
    QStringList hauptNamen = sichtbar;
    // The second "CD1" row (another disc of the set, another size).
    ASSERT_TRUE(scan::eintragEntfernen({sichtbar, alles, haupt, hauptNamen}, 3));
    EXPECT_EQ(sichtbar, (QStringList{QStringLiteral("CD10"), QStringLiteral("CD1"), QStringLiteral("x")}));
    EXPECT_EQ(alles, (QStringList{QStringLiteral("CD10: 1"), QStringLiteral("CD1: 2"), QStringLiteral("x: 0")}));
    EXPECT_EQ(haupt, alles);
    EXPECT_EQ(hauptNamen, sichtbar);
    // Removing row 1 next drops the first CD1 with its size from all four lists.
    ASSERT_TRUE(scan::eintragEntfernen({sichtbar, alles, haupt, hauptNamen}, 1));
    EXPECT_EQ(alles, (QStringList{QStringLiteral("CD10: 1"), QStringLiteral("x: 0")}));
    EXPECT_EQ(sichtbar, (QStringList{QStringLiteral("CD10"), QStringLiteral("x")}));
    // Only two rows remain, so row 2 is out of range and nothing is removed.
    EXPECT_FALSE(scan::eintragEntfernen({sichtbar, alles, haupt, hauptNamen}, 2));
    // With both CD1 rows gone, "CD10: 1" does not count as a row for CD1.
    EXPECT_EQ(scan::przZeileFinden(alles, QStringLiteral("CD1")), -1);
}

struct PCaseFall {
    const char* name;
    const char16_t* ein;
    const char16_t* aus;
};

class PCase : public ::testing::TestWithParam<PCaseFall> {};

TEST_P(PCase, UpperCaseOnlyAfterWhiteSpace)
{
    EXPECT_EQ(scan::PCase(QString::fromUtf16(GetParam().ein)), QString::fromUtf16(GetParam().aus));
}

// A letter at the start or after a blank, tab or line break is raised and the rest lowered;
// apostrophe and hyphen start no word, a leading digit leaves the next letter low, and ß at a
// word's start stays ß.
INSTANTIATE_TEST_SUITE_P(Faelle, PCase,
                         ::testing::Values(PCaseFall{"Blanks", u"MY MOVIE 2", u"My Movie 2"},
                                           PCaseFall{"ApostropheAndHyphen", u"o'neil-smith", u"O'neil-smith"},
                                           PCaseFall{"DigitFirst", u"2FAST", u"2fast"},
                                           PCaseFall{"Umlaut", u"über alles", u"Über Alles"},
                                           PCaseFall{"SharpS", u"STRAßE ßUPER", u"Straße ßuper"},
                                           PCaseFall{"TabAndLineBreak", u"a\tb\nc\rd", u"A\tB\nC\rD"},
                                           PCaseFall{"Empty", u"", u""}),
                         [](const auto& fall) { return std::string(fall.param.name); });

}  // namespace

// A disk's folders as deep as they go: the search has no level of its own
// where it stops.
TEST(ordnerSuchen, GoesDownEveryLevel)
{
    TempFolder wurzel;
    QString tief;
    QStringList erwartet;
    // Forty nested levels e1 to e40, each path expected in turn (C:/e1, C:/e1/e2 and on), with
    // C:/f after the whole chain since e1 sorts before f.
    for (int ebene = 1; ebene <= 40; ++ebene) {
        tief += QStringLiteral("/e%1").arg(ebene);
        erwartet << QStringLiteral("C:") + tief;
    }
    ASSERT_TRUE(QDir().mkpath(wurzel.path() + tief));
    ASSERT_TRUE(QDir().mkpath(wurzel.file(QStringLiteral("f"))));
    erwartet << QStringLiteral("C:/f");
    EXPECT_EQ(scan::ordnerSuchen(QFile::encodeName(wurzel.path()), "C:/").pfade, erwartet);
}

// A file system that gives its folder entries no type (ISO 9660 on a disc,
// here ext4 without the entry type): the folders are still folders, for the
// folder search and for the walk of a disc.
TEST(ordnerSuchen, FindsTheFoldersOfAFileSystemWhoseEntriesHaveNoType)
{
    TempFolder ordner;
    // An ext4 image made without the filetype feature, so readdir reports DT_UNKNOWN for its
    // entries.
    testing_support::MountedExt4 platte(ordner.file(QStringLiteral("platte")), QStringLiteral("OHNETYP"), "^filetype");
    if (!platte.ok())
        GTEST_SKIP() << "cannot make or mount an ext4 loop image here (needs root and mkfs.ext4)";
    const QString wurzel = platte.folder();
    // lost+found is removed so only the folders made below are found.
    QDir(wurzel + QStringLiteral("/lost+found")).removeRecursively();
    for (const char* pfad : {"Filme/Teil 1", "Musik"})
        ASSERT_TRUE(QDir().mkpath(wurzel + u'/' + QString::fromUtf8(pfad)));
    QFile datei(wurzel + QStringLiteral("/Filme/film.avi"));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly) && datei.resize(3 * MB));
    datei.close();
    DIR* dir = ::opendir(QFile::encodeName(wurzel).constData());
    ASSERT_NE(dir, nullptr);
    bool ohneTyp = true;
    // Every entry must come back untyped, or the untyped case is never reached and the test is
    // skipped.
    while (const dirent* d = ::readdir(dir))
        ohneTyp = ohneTyp && d->d_type == DT_UNKNOWN;
    ::closedir(dir);
    if (!ohneTyp)
        GTEST_SKIP() << "this kernel gives the entries their type: the test would show nothing";

    EXPECT_EQ(scan::ordnerSuchen(QFile::encodeName(wurzel), "F:/").pfade,
              (QStringList{"F:/Filme", "F:/Filme/Teil 1", "F:/Musik"}));
    const scan::Durchsuchung d = scan::durchsuchen(wurzel);
    // Inside Filme, film.avi sorts before Teil 1; the .avi file leaves XVID as the format and its
    // 3 MB as the total.
    EXPECT_EQ(d.namen, (QStringList{"Filme", "film.avi", "Teil 1", "Musik"}));
    EXPECT_EQ(d.format, "XVID");
    EXPECT_EQ(d.bytes, 3.0 * MB);
}
