/*
 * Tests IniFile as a reader and writer of INI files. Reading must ignore the case of sections and
 * keys, take only the first matching section and key, strip blanks and one pair of quotes, and cut
 * the value to the buffer size less one character. Writing must change only the key's own line or
 * add the line where it belongs, and must keep the file's encoding, line ends, permissions and
 * symbolic link. Invalid input must be refused with an errno cause and leave the file untouched.
 * Later tests bring about full disks, cut-off writes, two programs writing at once and another
 * user's lock, and check that no file but the ".lock" is left beside the INI file.
 */
#include "platform/ini/IniFile.h"
#include "tests/support/Dateimodus.h"
#include "tests/support/FileSystemFaults.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>

using ini::IniFile;
using testing_support::modus;
using testing_support::oktal;
using testing_support::TempFolder;

namespace {

// As std::string the bytes show up readably when gtest prints a difference.
std::string bytes(const QByteArray& b) { return b.toStdString(); }

// 200 'a' followed by 50 'b': a value cut to 199 or 49 characters holds only 'a', so the result
// shows where the cut fell.
const QByteArray Long250 = QByteArray(200, 'a') + QByteArray(50, 'b');

// UTF-8, CR LF, with the oddities the reader has to see through.
const QByteArray ReadFixture = "; Einstellungen von Rondavex\r\n"
                               "[Version]\r\n"
                               "Nr=Rondavex 1.4\r\n"
                               "\r\n"
                               "[Design]\r\n"
                               " \tTextFont \t=  Arial Black \t\r\n"
                               "Bild=\"\\bilder\\space.jpg\"\r\n"
                               "Label1='Titel'\r\n"
                               "Label2=\"\"Zitat\"\"\r\n"
                               "Label3=\"halb\r\n"
                               "Label4=Kalle's\r\n"
                               "Leer=\r\n"
                               "Backcolor=16777215\r\n"
                               "BACKCOLOR=0\r\n"
                               "Sprache\r\n"
                               ";Kommentar=1\r\n"
                               "Qualität=gut\r\n"
                               "Gleich=a=b\r\n"
                               "[design]\r\n"
                               "Default=1\r\n"
                               "[ DB ]\r\n"
                               "DB Name0=filme\r\n"
                               "Lang=" + Long250 + "\r\n"
                               "LangZitat=\"" + Long250 + "\"\r\n";

// One lookup: the section and key asked for, the buffer size in characters, and the value
// expected.
struct ReadCase {
    const char* section;
    const char* key;
    int buffer;
    QString expected;
};

TEST(IniRead, FollowsThePrivateProfileRules)
{
    TempFolder folder;
    const IniFile file(folder.write("Cd.ini", ReadFixture));
    // Examples the fixture yields: blanks and tabs around both key and value are dropped, giving
    // "Arial Black". ""Zitat"" loses only its outer pair. A value with just an opening quote keeps
    // it. The first of two Backcolor lines wins. Default, present only in the second [design], is
    // never found. A line without "=" or starting with ";" holds no key. "Gleich=a=b" splits at
    // the first "=". "[ DB ]" is found as DB. LangZitat reads as 199 'a', so its quotes are
    // stripped before the cut.
    const ReadCase cases[] = {
        {"Version", "Nr", ini::DefaultBuffer, "Rondavex 1.4"},
        {"VERSION", "nR", ini::DefaultBuffer, "Rondavex 1.4"},
        {"Fehlt", "Nr", ini::DefaultBuffer, ""},
        {"Version", "Fehlt", ini::DefaultBuffer, ""},
        {"Design", "textfont", ini::DefaultBuffer, "Arial Black"},
        {"Design", "Bild", ini::DefaultBuffer, "\\bilder\\space.jpg"},
        {"Design", "Label1", ini::DefaultBuffer, "Titel"},
        {"Design", "Label2", ini::DefaultBuffer, "\"Zitat\""},  // only one pair goes
        {"Design", "Label3", ini::DefaultBuffer, "\"halb"},
        {"Design", "Label4", ini::DefaultBuffer, "Kalle's"},
        {"Design", "Leer", ini::DefaultBuffer, ""},
        {"Design", "Backcolor", ini::DefaultBuffer, "16777215"},  // first of duplicate keys
        {"Design", "Default", ini::DefaultBuffer, ""},            // only in the second [design]
        {"Design", "Sprache", ini::DefaultBuffer, ""},            // no "="
        {"Design", ";Kommentar", ini::DefaultBuffer, ""},
        {"Design", "Kommentar", ini::DefaultBuffer, ""},
        {"DESIGN", "QUALITÄT", ini::DefaultBuffer, "gut"},
        {"Design", "Gleich", ini::DefaultBuffer, "a=b"},
        {"DB", "DB Name0", 50, "filme"},
        {"db", "db name0", ini::DefaultBuffer, "filme"},
        {"DB", "Lang", ini::DefaultBuffer, QString(199, 'a')},
        {"DB", "Lang", 50, QString(49, 'a')},
        {"DB", "LangZitat", ini::DefaultBuffer, QString(199, 'a')},
    };
    for (const ReadCase& c : cases) {
        // Names the lookup in any failure, because every case shares this one test.
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + " buffer " + std::to_string(c.buffer));
        EXPECT_EQ(file.read(QString::fromUtf8(c.section), QString::fromUtf8(c.key), c.buffer), c.expected);
    }
}

TEST(IniRead, CutsTheValueToTheBufferLessOne)
{
    TempFolder folder;
    // The tail is 200 characters but more bytes in UTF-8, so the cuts below count characters: a
    // buffer of 201 gives all of them, 50 gives 49, and 1 gives none.
    const QString tail = QString(190, 'x') + QStringLiteral("äöüßÄÖÜ€éè");  // 200 characters
    const IniFile file(folder.write("Cd.ini", "[A]\nk=" + tail.toUtf8() + "\n"));
    EXPECT_EQ(file.read("A", "k"), tail.left(199));
    EXPECT_EQ(file.read("A", "k", 201), tail);
    EXPECT_EQ(file.read("A", "k", 50), tail.left(49));
    EXPECT_EQ(file.read("A", "k", 1), "");
}

TEST(IniRead, MissingFileReadsEmpty)
{
    TempFolder folder;
    // Reading a missing file gives an empty value and does not create the file.
    EXPECT_EQ(IniFile(folder.file("Cd.ini")).read("DB", "DB Name0"), "");
    EXPECT_FALSE(QFileInfo::exists(folder.file("Cd.ini")));
}

TEST(IniRead, SeesAnotherProgramsChangeAtTheNextRead)
{
    TempFolder folder;
    const IniFile file(folder.write("Cd.ini", "[DB]\r\nDB Name0=filme\r\n"));
    EXPECT_EQ(file.read("DB", "DB Name0"), "filme");
    folder.write("Cd.ini", "[DB]\r\nDB Name0=musik\r\n");
    // The second read sees the new content, so nothing read earlier is kept in the IniFile.
    EXPECT_EQ(file.read("DB", "DB Name0"), "musik");
}

// One write: the file's bytes before it, what is written, and the exact bytes expected after it.
struct WriteCase {
    const char* what;
    QByteArray before;
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

void expectWrites(const WriteCase& c)
{
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const IniFile file(folder.write("Cd.ini", c.before));
    // Every write here has to succeed, be byte-exact and read back as the value just written.
    EXPECT_TRUE(file.write(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value)));
    EXPECT_EQ(bytes(folder.read("Cd.ini")), bytes(c.after));
    EXPECT_EQ(file.read(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), QString::fromUtf8(c.value));
}

// The sections are built from Head, Font and Body so each case can spell out the single change it
// expects. Font's leading blanks and the blanks around its "=" test how a replaced line looks.
const QByteArray Head = "; Rondavex-Einstellungen, von Hand gepflegt\r\n"
                        "[Design]\r\n";
const QByteArray Body = "Qualität=gut\r\n"
                        "; Farben folgen\r\n"
                        "\r\n"
                        "[Leer]\r\n"
                        "; nur ein Kommentar\r\n"
                        "\r\n"
                        "[design]\r\n"
                        "Default=1\r\n";
const QByteArray Font = "  TextFont = Arial\r\n";

TEST(IniWrite, ChangesOnlyTheKeysLineOrAddsItWhereItBelongs)
{
    // Example of the first case: writing textfont into design gives "TextFont=Tahoma", keeping the
    // key's spelling in the file and dropping its blanks.
    const QByteArray before = Head + Font + Body;
    // A missing key goes after the last key of the first section with that name, before the
    // comment and blank line that follow it, and never into the later [design]. A section without
    // keys gets the key straight after its name. A new section is appended after one blank line,
    // and no second blank line is added when the file already ends with one.
    const WriteCase cases[] = {
        {"existing key, other case", before, "design", "textfont", "Tahoma", Head + "TextFont=Tahoma\r\n" + Body},
        {"umlaut key, other case", before, "DESIGN", "QUALITÄT", "schlecht",
         Head + Font + QByteArray(Body).replace("Qualität=gut", "Qualität=schlecht")},
        {"missing key goes after the first section's last key", before, "Design", "Default", "0",
         Head + Font + QByteArray(Body).replace("gut\r\n", "gut\r\nDefault=0\r\n")},
        {"missing key in a section without keys goes after its name", before, "Leer", "Neu", "1",
         Head + Font + QByteArray(Body).replace("[Leer]\r\n", "[Leer]\r\nNeu=1\r\n")},
        {"missing section goes at the end", before, "Funktionen", "Sortierung", "KF",
         before + "\r\n[Funktionen]\r\nSortierung=KF\r\n"},
        {"missing section after a blank last line", "[A]\r\nx=1\r\n\r\n", "B", "y", "2",
         "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
        {"value with blanks inside", before, "Design", "TextFont", "MS Sans Serif",
         Head + "TextFont=MS Sans Serif\r\n" + Body},
        {"duplicated key: the first copy, the one reading returns", "[A]\r\nx=1\r\ny=2\r\nX=3\r\n", "A", "x", "4",
         "[A]\r\nx=4\r\ny=2\r\nX=3\r\n"},
        {"key repeated in a later section of that name", "[A]\r\nx=1\r\n[a]\r\nx=2\r\n", "a", "X", "3",
         "[A]\r\nx=3\r\n[a]\r\nx=2\r\n"},
    };
    for (const WriteCase& c : cases)
        expectWrites(c);
}

TEST(IniWrite, KeepsTheFilesEncodingAndLineEnds)
{
    // These 8-bit bytes can only be read as Windows-1252, as the case names give it.
    const QByteArray cp1252 = "[Design]\r\nBild=C:\\Bilder\\\xD6l.jpg\r\nQualit\xE4t=gut\r\n";
    // The written value is stored in the file's encoding, as the expected bytes show, and the key
    // keeps the spelling found in the file. A file without a final line end gets none after a
    // replaced line; a new line gets the file's line end before it and none after. An empty file
    // starts with CR LF.
    const WriteCase cases[] = {
        {"Windows-1252 stays Windows-1252", cp1252, "Design", "Bild", "Größe €",
         "[Design]\r\nBild=Gr\xF6\xDF" "e \x80\r\nQualit\xE4t=gut\r\n"},
        {"Windows-1252 key spelling kept", cp1252, "design", "QUALITÄT", "mittel",
         "[Design]\r\nBild=C:\\Bilder\\\xD6l.jpg\r\nQualit\xE4t=mittel\r\n"},
        {"UTF-8 BOM kept and its first section found", "\xEF\xBB\xBF[A]\r\nx=1\r\n", "A", "x", "ä",
         "\xEF\xBB\xBF[A]\r\nx=ä\r\n"},
        {"plain ASCII file takes UTF-8", "[A]\r\nx=1\r\n", "A", "x", "Jürgen", "[A]\r\nx=Jürgen\r\n"},
        {"LF stays LF for a new key", "[A]\nx=1\n[B]\nz=3\n", "A", "y", "2", "[A]\nx=1\ny=2\n[B]\nz=3\n"},
        {"LF stays LF for a new section", "[A]\nx=1\n", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
        {"CR LF replaced line", "[A]\r\nx=1\r\ny=2\r\n", "A", "x", "10", "[A]\r\nx=10\r\ny=2\r\n"},
        {"last line without line end, replaced", "[A]\r\nx=1", "A", "x", "2", "[A]\r\nx=2"},
        {"last line without line end, new key", "[A]\r\nx=1", "A", "y", "2", "[A]\r\nx=1\r\ny=2"},
        {"last line without line end, new section", "[A]\nx=1", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2"},
        {"empty file", "", "A", "x", "1", "[A]\r\nx=1\r\n"},
    };
    for (const WriteCase& c : cases)
        expectWrites(c);
}

// A CR with no LF after it ends a file: a line added after it must not turn
// that CR into the line end of the key before.
TEST(IniWrite, ALoneCrAtTheEndStaysInTheValueItEnds)
{
    // The separator added after the lone CR is CR LF even in a file with LF line ends, so the CR
    // still reads as part of x's value.
    const WriteCase cases[] = {
        {"new key", "[A]\nx=1\r", "A", "y", "2", "[A]\nx=1\r\r\ny=2"},
        {"new section", "[A]\nx=1\r", "B", "y", "2", "[A]\nx=1\r\r\n\n[B]\ny=2"},
        {"CR LF file, new key", "[A]\r\nx=1\r", "A", "y", "2", "[A]\r\nx=1\r\r\ny=2"},
    };
    for (const WriteCase& c : cases) {
        expectWrites(c);
        TempFolder folder;
        const IniFile file(folder.write("Cd.ini", c.before));
        // The value of x before the write, CR included; it must read the same afterwards.
        const QString before = file.read("A", "x");
        ASSERT_TRUE(file.write(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value)));
        EXPECT_EQ(file.read("A", "x"), before) << c.what;
    }
}

TEST(IniWrite, RefusesWhatCannotBeWrittenAndLeavesTheFile)
{
    const QByteArray utf8 = "[A]\r\nx=1\r\n";
    const QByteArray cp1252 = "[A]\r\nx=M\xFCller\r\n";
    // Each refusal also has to give its errno through the optional last argument of write.
    const struct {
        const char* what;
        QByteArray before;
        QString section;
        QString key;
        QString value;
        // Line breaks, an empty key, "=" in a key and "]" in a section give EINVAL. Characters the
        // file's encoding cannot hold, and a lone surrogate, give EILSEQ.
        int cause;
    } cases[] = {
        {"LF in the value", utf8, "A", "x", "zwei\nZeilen", EINVAL},
        {"CR in the value", utf8, "A", "x", "zwei\rZeilen", EINVAL},
        {"line break in the key", utf8, "A", "x\r\ny", "1", EINVAL},
        {"line break in the section", utf8, "A\n[B]", "x", "1", EINVAL},
        {"Cyrillic into Windows-1252", cp1252, "A", "x", "Привет", EILSEQ},
        {"Cyrillic key into Windows-1252", cp1252, "A", "Имя", "1", EILSEQ},
        {"Cyrillic section into Windows-1252", cp1252, "Раздел", "x", "1", EILSEQ},
        {"lone surrogate into UTF-8", utf8, "A", "x", QString(QChar(0xD800)), EILSEQ},
        {"empty key", utf8, "A", "", "1", EINVAL},
        {"key with =", utf8, "A", "a=b", "1", EINVAL},
        {"section with ]", utf8, "A]B", "x", "1", EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const IniFile file(folder.write("Cd.ini", c.before));
        int cause = 0;
        EXPECT_FALSE(file.write(c.section, c.key, c.value, &cause));
        EXPECT_EQ(cause, c.cause) << std::strerror(cause);
        EXPECT_EQ(bytes(folder.read("Cd.ini")), bytes(c.before));
        // Only Cd.ini is in the folder, so a refusal leaves neither a temporary nor a lock file.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Cd.ini"});
    }
    TempFolder folder;
    // A refused write to a missing file must not create it.
    EXPECT_FALSE(IniFile(folder.file("Neu.ini")).write("A", "x", "a\nb"));
    EXPECT_FALSE(QFileInfo::exists(folder.file("Neu.ini")));
}

TEST(IniWrite, NewFileIsUtf8WithCrLfInAFolderMadeForIt)
{
    TempFolder folder;
    const IniFile file(folder.file("Rondavex/Rondavex.ini"));
    // Missing folders on the path are created.
    EXPECT_TRUE(file.write("Datei", "Pfad", "/home/jürgen/Bilder/"));
    EXPECT_TRUE(file.write("Settings", "Cover Update", "1"));
    // The new file is UTF-8 with CR LF line ends, and its second section comes after a blank line.
    EXPECT_EQ(bytes(folder.read("Rondavex/Rondavex.ini")),
              "[Datei]\r\nPfad=/home/jürgen/Bilder/\r\n\r\n[Settings]\r\nCover Update=1\r\n");
}

TEST(IniWrite, KeepsTheFilesPermissions)
{
    TempFolder folder;
    const QString path = folder.write("Cd.ini", "[A]\r\nx=1\r\n");
    const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    // Owner read and write plus group read, 0640; the rewrite must keep exactly these.
    ASSERT_TRUE(QFile::setPermissions(path, perms));
    EXPECT_TRUE(IniFile(path).write("A", "x", "2"));
    const auto unixBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
                          | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Only the nine rwx bits are compared; QFile's extra "user" flags are masked out.
    EXPECT_EQ(QFileInfo(path).permissions() & unixBits, perms);
}

TEST(IniWrite, ThroughALinkChangesTheLinkedFile)
{
    TempFolder folder;
    const QString target = folder.write("echt/Cd.ini", "[A]\r\nx=1\r\n");
    ASSERT_TRUE(QFile::link(target, folder.file("Cd.ini")));
    EXPECT_TRUE(IniFile(folder.file("Cd.ini")).write("A", "x", "2"));
    // The link stays a link, and its target gets the change.
    EXPECT_TRUE(QFileInfo(folder.file("Cd.ini")).isSymLink());
    EXPECT_EQ(bytes(folder.read("echt/Cd.ini")), "[A]\r\nx=2\r\n");
}

TEST(IniWrite, FailsWhereTheFolderCannotTakeAFile)
{
    TempFolder folder;
    folder.write("belegt", "eine Datei, kein Ordner");
    // The path's parent is a file, so the write fails and leaves that file unchanged.
    EXPECT_FALSE(IniFile(folder.file("belegt/Cd.ini")).write("A", "x", "1"));
    EXPECT_EQ(folder.read("belegt"), "eine Datei, kein Ordner");
}

// Modes bind only an ordinary user: as root these checks run in a child that
// drops to one, so the folder that user must reach is opened to everyone.
TEST(IniWrite, ReadOnlyFolderLeavesTheOldFileWhole)
{
    TempFolder folder;
    // Others get read and search on the test's folder, so the unprivileged child can reach ro.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                         | QFile::ReadOther | QFile::ExeOther));
    const QByteArray before = "; alt\r\n[DB]\r\nDB Name0=filme\r\n";
    const QString path = folder.write("ro/Cd.ini", before);
    const QString ro = folder.file("ro");
    // ro allows reading and searching but no writing, not even by its owner.
    ASSERT_TRUE(QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    // Gives the owner back write access at the end of the scope, so the temporary folder can be
    // removed.
    struct Restore {
        QString folder;
        ~Restore() { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
    } restore{ro};

    const int refused = testing_support::runUnprivileged([&] {
        int error = 0;
        // Bit 1 is set unless the existing file is refused with EACCES.
        const bool file = !IniFile(path).write("DB", "DB Name0", "musik", &error) && error == EACCES;
        // Bit 2 is set unless creating a new file in ro fails as well.
        const bool newFile = !IniFile(ro + "/Neu.ini").write("DB", "DB Name0", "musik");
        return (file ? 0 : 1) | (newFile ? 0 : 2);
    });
    if (refused < 0)
        GTEST_SKIP() << "cannot run as a user to whom file modes apply";
    EXPECT_EQ(refused, 0) << "1: the existing file, 2: a new file";
    EXPECT_EQ(bytes(folder.read("ro/Cd.ini")), bytes(before));
    // Neither refusal leaves a temporary or lock file in ro.
    EXPECT_EQ(QDir(ro).entryList(QDir::Files | QDir::Hidden), QStringList{"Cd.ini"});
}

TEST(IniWrite, ReadOnlyFileIsLeftAsItIs)
{
    TempFolder folder;
    // The folder is writable, so only the file's own mode protects it.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                         | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    const QByteArray before = "[DB]\r\nDB Name0=filme\r\n";
    const QString path = folder.write("Cd.ini", before);
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    const int refused = testing_support::runUnprivileged([&] {
        int error = 0;
        const bool changed = !IniFile(path).write("DB", "DB Name0", "musik", &error) && error == EACCES;
        // The value already stored counts as success even though the file cannot be written,
        // because nothing has to be written.
        const bool same = IniFile(path).write("DB", "DB Name0", "filme");  // nothing to write
        return (changed ? 0 : 1) | (same ? 0 : 2);
    });
    if (refused < 0)
        GTEST_SKIP() << "cannot run as a user to whom file modes apply";
    EXPECT_EQ(refused, 0) << "1: a change was written, 2: an unchanged value was refused";
    EXPECT_EQ(bytes(folder.read("Cd.ini")), bytes(before));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Cd.ini"});
}

// --- Faults: a full disk, a failing write, a second writer ------------------------

// The folder's files without the lock files, which stay beside what they guard.
QStringList filesWithoutLocks(const QString& folder)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // Lock files stay after a write, so the fault tests check only for other leftovers.
    files.removeIf([](const QString& name) { return name.endsWith(QLatin1String(".lock")); });
    return files;
}

pid_t startChild(const std::function<int()>& body)
{
    // The child ends with _exit, skipping the test framework's exit handlers, and only the low
    // eight bits of body's result reach the parent.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    return pid;
}

// The child's exit status, or -1 when it did not end by itself.
int waitChild(pid_t pid)
{
    // A failed fork passes -1 through as the result.
    if (pid < 0)
        return -1;
    int status = 0;
    // A wait cut short by a signal is retried; any other failure gives -1.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // A child killed by a signal gives -1, which no test accepts as a result.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const QByteArray Old = "; alt\r\n[DB]\r\nDB Name0=filme\r\n";

// A tmpfs of a few pages, mounted for the test alone.
class FullDisk : public testing::Test {
protected:
    void SetUp() override
    {
        // The mount goes on a subfolder, so m_folder stays on the ordinary disk.
        m_mount = m_folder.file("voll");
        ASSERT_TRUE(QDir().mkpath(m_mount));
        if (::mount("tmpfs", QFile::encodeName(m_mount).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here (it takes root): " << std::strerror(errno);
        m_mounted = true;
    }

    void TearDown() override
    {
        // MNT_DETACH takes the mount away even while something still uses it. TearDown runs before
        // the members are destroyed, so m_folder can then be removed.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_mount).constData(), MNT_DETACH);
    }

    // Writes a filler file until the file system has no block left.
    bool fill() const
    {
        // Unbuffered, so each write meets the full disk at once rather than at a later flush.
        QFile filler(m_mount + QStringLiteral("/Füller"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        // Keeps writing until a block is short or fails. The result is true only when QFile
        // recorded an error, meaning the disk really filled up.
        while (filler.write(block) == block.size()) {
        }
        return filler.error() != QFileDevice::NoError;
    }

    TempFolder m_folder;
    QString m_mount;
    bool m_mounted = false;
};

TEST_F(FullDisk, AWriteFailsAndLeavesTheOldFileWhole)
{
    // Cd.ini is written before the disk is filled, so it exists whole on the full file system.
    const QString path = m_folder.write("voll/Cd.ini", Old);
    ASSERT_TRUE(fill());
    const IniFile file(path);

    // A new section has no room; its cause is not asked for, while the next write's cause must be
    // ENOSPC.
    EXPECT_FALSE(file.write("Design", "Backcolor", "16777215"));
    int cause = 0;
    EXPECT_FALSE(file.write("DB", "DB Name0", "musik", &cause));
    EXPECT_EQ(cause, ENOSPC) << std::strerror(cause);
    // The value already present needs no writing, so it succeeds even on the full disk.
    EXPECT_TRUE(file.write("DB", "DB Name0", "filme"));  // nothing to write
    EXPECT_FALSE(IniFile(m_mount + "/Neu.ini").write("A", "x", "1"));
    EXPECT_EQ(bytes(m_folder.read("voll/Cd.ini")), bytes(Old));
    EXPECT_EQ(file.read("DB", "DB Name0"), "filme");
    // Apart from lock files, only Cd.ini and the filler remain, so the failed writes left no
    // temporaries.
    EXPECT_EQ(filesWithoutLocks(m_mount), QStringList({"Cd.ini", "Füller"}));

    // Once the filler is gone a write succeeds, so the failed attempts left nothing in the way.
    ASSERT_TRUE(QFile::remove(m_mount + "/Füller"));
    EXPECT_TRUE(file.write("DB", "DB Name0", "musik"));
    EXPECT_EQ(file.read("DB", "DB Name0"), "musik");
}

// A file-size limit makes the write fail after `limit` bytes, as a full disk does. The
// write adds 319 bytes: "\r\n[Design]\r\nBild=" and 300 characters and a line end.
struct Cut {
    // Part of the test's name.
    const char* name;
    // The soft RLIMIT_FSIZE, in bytes, that the child's write may not exceed.
    rlim_t limit;
};

void PrintTo(const Cut& c, std::ostream* os) { *os << c.name; }

class FailingWrite : public testing::TestWithParam<Cut> {};

TEST_P(FailingWrite, LeavesTheOldFileWhole)
{
    TempFolder folder;
    const QString path = folder.write("Cd.ini", Old);
    const QString value(300, QLatin1Char('v'));
    const int status = waitChild(startChild([&] {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit changes; the hard limit read above stays as it was.
        limit.rlim_cur = GetParam().limit;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        // Exit code 1 means the write wrongly reported success, 0 that it reported its failure,
        // and 2 that the limit could not be set.
        return IniFile(path).write("Design", "Bild", value) ? 1 : 0;
    }));
    EXPECT_EQ(status, 0) << "0: the write reported its failure";
    EXPECT_EQ(bytes(folder.read("Cd.ini")), bytes(Old));
    EXPECT_EQ(filesWithoutLocks(folder.path()), QStringList{"Cd.ini"});
}

// Old is 29 bytes, so the new file would be 29 + 319 = 348 bytes. The cuts fall at 0 bytes, 1
// byte, 29 bytes and 347 bytes, the last one short by a single byte.
INSTANTIATE_TEST_SUITE_P(IniWrite, FailingWrite,
                         testing::Values(Cut{"NothingWritten", 0}, Cut{"FirstByte", 1},
                                         Cut{"AsLongAsTheOldFile", rlim_t(Old.size())},
                                         Cut{"LastByteMissing", rlim_t(Old.size()) + 318}),
                         [](const testing::TestParamInfo<Cut>& c) { return std::string(c.param.name); });

TEST(IniWrite, TwoProgramsWritingDisjointKeysLoseNone)
{
    TempFolder folder;
    const QString path = folder.write("Cd.ini", Old);
    constexpr int Keys = 100;
    // Each writer's keys carry its number, so the two writers never write the same key.
    const auto key = [](int writer, int i) { return QStringLiteral("Schreiber%1 Nr%2").arg(writer).arg(i); };
    // i % 3 spreads the keys over DB, which exists, and Neu1 and Neu2, which whichever writer gets
    // there first has to create.
    const auto section = [](int i) { return i % 3 == 0 ? QStringLiteral("DB") : QStringLiteral("Neu%1").arg(i % 3); };
    const auto writer = [&](int n) {
        const IniFile file(path);
        int failed = 0;
        for (int i = 0; i < Keys; ++i)
            failed += file.write(section(i), key(n, i), QString::number(i)) ? 0 : 1;
        // The exit code is 0 only when each of the 100 writes reported success.
        return std::min(failed, 100);
    };
    const pid_t first = startChild([&] { return writer(1); });
    const pid_t second = startChild([&] { return writer(2); });
    EXPECT_EQ(waitChild(first), 0);
    EXPECT_EQ(waitChild(second), 0);

    const IniFile file(path);
    QStringList lost;
    for (int n = 1; n <= 2; ++n) {
        for (int i = 0; i < Keys; ++i) {
            // Each key of both writers has to read back with its value, so a write that overwrote
            // the other writer's change shows up as lost.
            if (file.read(section(i), key(n, i)) != QString::number(i))
                lost << key(n, i);
        }
    }
    EXPECT_EQ(lost, QStringList{});
    // The key that was there before the writers started survives as well.
    EXPECT_EQ(file.read("DB", "DB Name0"), "filme");
    EXPECT_EQ(filesWithoutLocks(folder.path()), QStringList{"Cd.ini"});
}

// --- Another user on the same machine ---------------------------------------------

class IniUmask : public testing::TestWithParam<mode_t> {};

TEST_P(IniUmask, TheLockFileAndTheFoldersMadeForANewFileAreTheUsersAlone)
{
    TempFolder folder;
    // The folder that already exists gets 0755, so the last check can show that its mode was left
    // alone.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    // The umask is set for the test's duration; the results must not depend on it, be it 0, 022 or
    // 077.
    const testing_support::Umask umask(GetParam());
    EXPECT_TRUE(IniFile(folder.file("config/Rondavex/Rondavex.ini")).write("Datei", "Pfad", "/home/anna"));
    for (const char* made : {"config", "config/Rondavex"})
        EXPECT_EQ(modus(folder.file(made)), 0700) << made << " " << oktal(modus(folder.file(made)));
    // The lock file is 0600 under every umask.
    EXPECT_EQ(modus(folder.file("config/Rondavex/Rondavex.ini.lock")), 0600);
    EXPECT_EQ(modus(folder.path()), 0755) << "a folder that was there keeps its mode";
}

INSTANTIATE_TEST_SUITE_P(IniWrite, IniUmask, testing::Values(mode_t(0), mode_t(022), mode_t(077)),
                         [](const auto& i) { return "Umask" + oktal(int(i.param)); });

struct FremdeSperrdatei {
    // Part of the test's name.
    const char* name;
    // The mode set on the test's folder.
    mode_t folderMode;
    // Whether the other user creates the lock file, or the test creates it beforehand.
    bool madeByTheStranger;
    // The owner the lock file must have after the write.
    uid_t lockOwner;  // whose the lock file is afterwards
    // The mode the lock file must have after the write.
    int lockMode;
};

class IniFremdeSperre : public testing::TestWithParam<FremdeSperrdatei> {};

// Another user who holds "Cd.ini.lock" makes no write wait or fail.
TEST_P(IniFremdeSperre, DelaysNoWrite)
{
    const FremdeSperrdatei& c = GetParam();
    TempFolder folder;
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), c.folderMode), 0);
    const QString path = folder.write("Cd.ini", Old);
    const QString lock = path + ".lock";
    if (!c.madeByTheStranger) {
        // As earlier versions left it.
        folder.write("Cd.ini.lock", "");
        // An old lock file the test created, still readable by others.
        ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), 0644), 0);
    }
    // The exclusive lock is held on the lock file as another user.
    const testing_support::FremdeSperre fremd(lock, LOCK_EX, c.madeByTheStranger);
    if (!fremd.ok())
        GTEST_SKIP() << "cannot hold a lock as another user (needs root)";

    // The write has to finish within 2000 ms, so the held lock must not make it wait.
    QElapsedTimer t;
    t.start();
    int error = 0;
    EXPECT_TRUE(IniFile(path).write("DB", "DB Name0", "musik", &error)) << std::strerror(error);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(IniFile(path).read("DB", "DB Name0"), "musik");
    // In the first case the test's old lock file ends up owned by the test's user with mode 0600.
    // In the second, the other user's file in a sticky folder open to all stays theirs, with 0644.
    EXPECT_EQ(QFileInfo(lock).ownerId(), c.lockOwner);
    EXPECT_EQ(modus(lock), c.lockMode) << oktal(modus(lock));
    // Only the INI file and its lock file are in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"Cd.ini", "Cd.ini.lock"}));
}

INSTANTIATE_TEST_SUITE_P(
    IniWrite, IniFremdeSperre,
    testing::Values(FremdeSperrdatei{"AnOldLockFileOpenToOthers", 0755, false, ::geteuid(), 0600},
                    FremdeSperrdatei{"TheStrangersOwnInAFolderOpenToAll", 01777, true,
                                     testing_support::FremderHoerer::Nobody, 0644}),
    [](const testing::TestParamInfo<FremdeSperrdatei>& c) { return std::string(c.param.name); });

}  // namespace
