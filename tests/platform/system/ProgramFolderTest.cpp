// Which folder the programs work in, and how an installation fills a user's
// own folder: on a temporary tree laid out like an installed package.
#include "platform/system/ProgramFolder.h"
#include "tests/support/Dateimodus.h"
#include "tests/support/FileSystemFaults.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

using testing_support::TempFolder;
using testing_support::entriesBelow;
using testing_support::fileBytes;

namespace {

// Used as both the owner and the group of the second user's home, and checked as the owner of that
// user's copied settings.
constexpr uid_t Nobody = 65534;

// Read for owner, group and others only (0444). Each shipped file gets this mode, so the source of
// every copy is read-only.
const QFileDevice::Permissions Lesbar = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
// Read and execute for everyone plus write for the owner (0755). Any user can walk through and
// read these folders, and only the owner can add to them.
const QFileDevice::Permissions Offen = Lesbar | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                       | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// <root>/usr/lib/rondavex holds the executables, <root>/usr/share/rondavex
// what the package ships (read-only, as dpkg lays it out for root), and
// <root>/home/<user> the users' homes. Everything is open to other users.
struct Installation {
    // Builds the tree in order. The root is opened first so an unprivileged child can reach into
    // it. Files are written next. Folder modes are set last, because mkpath made the folders with
    // the process umask.
    Installation()
    {
        QFile::setPermissions(root.path(), Offen);
        QDir().mkpath(exe());
        // Only this file's folder is passed to chooseProgramFolder. Its three bytes are never read
        // as a program.
        root.write("usr/lib/rondavex/Rondavex", "ELF");
        // Cd.ini beside the executable marks a portable folder (see the portable test). In a user
        // folder, a missing Cd.ini marks a fill that was cut short.
        ship("Cd.ini", "[DB]\r\nDB Name0=filme\r\n[Design]\r\nSprache=deutsch.lng\r\n");
        // 15 header bytes plus 300000 gives 300015 bytes. This is far more than the 64k tmpfs in
        // the copy-failure test, while the other shipped files together need about 12k. So the
        // catalogue is the copy that fails there.
        ship("filme.mdb", QByteArray("SQLite format 3") + QByteArray(300000, '\x5a'));
        ship("deutsch.lng", "[Hauptfenster]\r\nLabel1=Mappe\r\n");
        ship("help.html", "<html>Hilfe</html>");
        ship("css.css", "body { }");
        ship("bilder/lacs.jpg", QByteArray(5000, '\x11'));
        ship("bilder/Voyager.jpg", QByteArray(7000, '\x22'));
        // An empty folder. holdsWhatIsShipped compares entry lists, so a fill must recreate it,
        // and the modes test expects it at 0700.
        QDir().mkpath(shipped() + "/covers");
        // usr/lib/rondavex and usr/share/rondavex each appear twice in this list. The repeat only
        // sets the same mode again.
        for (const QString& folder : {root.file("usr"), root.file("usr/lib"), exe(), root.file("usr/share"), shipped(),
                                      shipped() + "/bilder", shipped() + "/covers"})
            QFile::setPermissions(folder, Offen);
    }

    // Writes the file under the shared folder and then makes it read-only. Called again after a
    // first fill to imitate a package update.
    void ship(const QString& name, const QByteArray& bytes) const
    {
        QFile::setPermissions(root.write("usr/share/rondavex/" + name, bytes), Lesbar);
    }
    QString exe() const { return root.file("usr/lib/rondavex"); }
    QString shipped() const { return root.file("usr/share/rondavex"); }
    // A home of its own for `user`, owned by `uid`; gives the user's program folder.
    QString home(const QString& user, uid_t uid = 0) const
    {
        const QString home = root.file("home/" + user);
        QDir().mkpath(home);
        QFile::setPermissions(root.file("home"), Offen);
        QFile::setPermissions(home, Offen);
        // Hands the home to `uid` (root by default). On failure it returns an empty path, which
        // callers such as the second-user test check for. Only the home is made, never the program
        // folder itself.
        if (::chown(QFile::encodeName(home).constData(), uid, uid) != 0)
            return {};
        // Left uncreated, so each test can see whether chooseProgramFolder made it.
        return home + "/.local/share/Rondavex";
    }

    TempFolder root;
};

// Truncates any earlier content and reports success only when every byte was written.
bool put(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

// The user's folder holds every shipped file with its bytes and nothing else.
::testing::AssertionResult holdsWhatIsShipped(const Installation& inst, const QString& folder)
{
    // The two lists must match entry for entry, folders included. One extra or missing name fails
    // and prints both lists.
    if (entriesBelow(folder) != entriesBelow(inst.shipped()))
        return ::testing::AssertionFailure() << entriesBelow(folder).join(' ').toStdString() << " instead of "
                                             << entriesBelow(inst.shipped()).join(' ').toStdString();
    for (const QString& name : entriesBelow(inst.shipped())) {
        // Only regular files have their bytes compared. Folders such as bilder and covers are
        // matched by name alone.
        if (QFileInfo(inst.shipped() + '/' + name).isFile() && fileBytes(folder + '/' + name) != fileBytes(inst.shipped() + '/' + name))
            return ::testing::AssertionFailure() << name.toStdString() << " differs";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(ExecutableFolder, IsTheFolderOfTheRunningExecutableWhateverTheWorkingDirectory)
{
    // A working directory unrelated to the executable. If the result followed the working
    // directory, it would equal this path.
    TempFolder elsewhere;
    const QString before = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    const QString folder = sys::executableFolder();
    // Restored before any expectation, so a failed check cannot leave later tests in the temporary
    // folder.
    QDir::setCurrent(before);
    // canonicalPath resolves links, so the result is compared with the resolved folder of the
    // running test binary.
    EXPECT_EQ(folder, QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath());
    EXPECT_NE(folder, elsewhere.path());
}

TEST(ProgramFolder, AnExecutableFolderHoldingCdIniIsTheProgramFolderAndNoUserFolderIsMade)
{
    // A portable copy inside an installation's tree: "Cd.ini" beside the executable decides.
    const Installation inst;
    // A settings file beside the executable; its content differs from the shipped one.
    inst.root.write("usr/lib/rondavex/Cd.ini", "[DB]\r\nDB Name0=musik\r\n");
    const QString user = inst.home("anna");

    const sys::ProgramFolderChoice choice = sys::chooseProgramFolder(inst.exe(), user);
    EXPECT_TRUE(choice.ready()) << choice.failure.toStdString();
    EXPECT_EQ(choice.folder, inst.exe());
    // The user folder is not even created, and the shipped catalogue is not copied beside the
    // executable.
    EXPECT_FALSE(QFileInfo::exists(user));
    EXPECT_FALSE(QFileInfo::exists(inst.exe() + "/filme.mdb"));
}

TEST(ProgramFolder, AnInstallationFillsAFreshUserFolderWithEveryShippedFile)
{
    const Installation inst;
    const QString user = inst.home("anna");

    const sys::ProgramFolderChoice choice = sys::chooseProgramFolder(inst.exe(), user);
    ASSERT_TRUE(choice.ready()) << choice.failure.toStdString();
    EXPECT_EQ(choice.folder, user);
    EXPECT_TRUE(holdsWhatIsShipped(inst, user));
    // The shipped files are read-only; the user's copies are the user's to change.
    EXPECT_TRUE(QFileInfo(user + "/Cd.ini").permissions() & QFileDevice::WriteOwner);
    EXPECT_TRUE(QFileInfo(user + "/filme.mdb").permissions() & QFileDevice::WriteOwner);
    // Filling the user folder writes nothing into the executable's folder.
    EXPECT_FALSE(QFileInfo::exists(inst.exe() + "/Cd.ini"));
}

TEST(ProgramFolder, ASecondStartAndAnUpdateKeepEveryFileTheUserHasAndBringNothingBack)
{
    const Installation inst;
    const QString user = inst.home("anna");
    ASSERT_TRUE(sys::chooseProgramFolder(inst.exe(), user).ready());
    // The user's work since the first start: own settings, a catalogue made
    // read-only, the shipped catalogue renamed away in tools.
    const QByteArray eigeneIni = "[DB]\r\nDB Name0=musik\r\n";
    const QByteArray eigenerKatalog = "SQLite format 3 mit Titeln";
    ASSERT_TRUE(put(user + "/Cd.ini", eigeneIni));
    // The shipped catalogue is renamed and overwritten. Its mode becomes 0444, so a fill that
    // replaced read-only files would be noticed.
    ASSERT_TRUE(QFile::rename(user + "/filme.mdb", user + "/musik.mdb"));
    ASSERT_TRUE(put(user + "/musik.mdb", eigenerKatalog));
    ASSERT_TRUE(QFile::setPermissions(user + "/musik.mdb", Lesbar));
    // The package's update changes the starting settings and ships a new picture.
    inst.ship("Cd.ini", "[DB]\r\nDB Name0=neu\r\n");
    inst.ship("bilder/desert.jpg", QByteArray(3000, '\x33'));

    const sys::ProgramFolderChoice second = sys::chooseProgramFolder(inst.exe(), user);
    ASSERT_TRUE(second.ready()) << second.failure.toStdString();
    EXPECT_EQ(second.folder, user);
    EXPECT_EQ(fileBytes(user + "/Cd.ini"), eigeneIni);
    EXPECT_EQ(fileBytes(user + "/musik.mdb"), eigenerKatalog);
    // The renamed-away catalogue is not copied back.
    EXPECT_FALSE(QFileInfo::exists(user + "/filme.mdb"));
    EXPECT_FALSE(QFileInfo::exists(user + "/bilder/desert.jpg"));
}

TEST(ProgramFolder, AFillCutShortBeforeTheSettingsIsCompletedAtTheNextStart)
{
    const Installation inst;
    const QString user = inst.home("anna");
    // What a first start killed half-way leaves: some files, no "Cd.ini".
    QDir().mkpath(user + "/bilder");
    const QByteArray eigenesBild(100, '\x44');
    ASSERT_TRUE(put(user + "/bilder/lacs.jpg", eigenesBild));

    const sys::ProgramFolderChoice next = sys::chooseProgramFolder(inst.exe(), user);
    ASSERT_TRUE(next.ready()) << next.failure.toStdString();
    // Every missing entry is added, while the existing picture keeps its 100 bytes.
    EXPECT_EQ(entriesBelow(user), entriesBelow(inst.shipped()));
    EXPECT_EQ(fileBytes(user + "/bilder/lacs.jpg"), eigenesBild);
    EXPECT_EQ(fileBytes(user + "/filme.mdb"), fileBytes(inst.shipped() + "/filme.mdb"));
}

TEST(ProgramFolder, ASecondUserGetsAFolderOfTheirOwnFromTheSameInstallation)
{
    const Installation inst;
    const QString anna = inst.home("anna");
    ASSERT_TRUE(sys::chooseProgramFolder(inst.exe(), anna).ready());
    ASSERT_TRUE(put(anna + "/Cd.ini", "[DB]\r\nDB Name0=annas\r\n"));
    // Ben's home belongs to Nobody. An empty path means chown failed.
    const QString ben = inst.home("ben", Nobody);
    ASSERT_FALSE(ben.isEmpty());

    // Runs as another user so that file modes apply. A negative result means the switch was
    // impossible, and the test is skipped.
    const int result = testing_support::runUnprivileged([&] {
        const sys::ProgramFolderChoice choice = sys::chooseProgramFolder(inst.exe(), ben);
        if (!choice.ready() || choice.folder != ben)
            return 1;
        // Ben's copies are his own: he can change them.
        QFile f(ben + "/Cd.ini");
        // Opening for writing proves Ben's copy is writable for him, even though its source is
        // read-only.
        return f.open(QIODevice::ReadWrite) ? 0 : 2;
    });
    if (result < 0)
        GTEST_SKIP() << "cannot run as a user to whom file modes apply";
    EXPECT_EQ(result, 0) << "1: no folder, 2: his settings are not writable";
    EXPECT_TRUE(holdsWhatIsShipped(inst, ben));
    // The child that copied ran as Nobody, so the copy is Nobody's.
    EXPECT_EQ(QFileInfo(ben + "/Cd.ini").ownerId(), Nobody);
    // Anna's changed settings are untouched by Ben's fill.
    EXPECT_EQ(fileBytes(anna + "/Cd.ini"), "[DB]\r\nDB Name0=annas\r\n");
}

struct Modusfall {
    const char* name;
    mode_t umask;
    bool localThere;  // ~/.local was made before, as Debian's skeleton or another program left it
    int fileMode;     // of the copied files
};

class ProgramFolderModes : public ::testing::TestWithParam<Modusfall> {};

// What the program makes in the home is the user's alone; the copies take the
// user's umask; a folder that was there keeps its mode.
TEST_P(ProgramFolderModes, NewFoldersAreTheUsersAloneAndCopiesTakeTheUmask)
{
    const Modusfall& fall = GetParam();
    const Installation inst;
    const QString user = inst.home("anna");
    // Three steps up from the program folder: home/anna/.local/share/Rondavex gives .local/share,
    // then .local, then home/anna.
    const QString home = QFileInfo(QFileInfo(QFileInfo(user).path()).path()).path();
    if (fall.localThere) {
        ASSERT_TRUE(QDir().mkpath(home + "/.local"));
        // 0755, unlike the 0700 the program uses, so a changed mode would show.
        ASSERT_TRUE(QFile::setPermissions(home + "/.local", Offen | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    // Read before the call, to compare with afterwards.
    const int localBefore = testing_support::modus(home + "/.local");

    {
        // Scoped so the old umask is back before the checks and the stranger child run.
        const testing_support::Umask umask(fall.umask);
        ASSERT_TRUE(sys::chooseProgramFolder(inst.exe(), user).ready());
    }
    // Each folder the program made must be 0700 whatever the umask. With umask 022, a plain mkpath
    // would give 0755.
    QStringList made = {user, user + "/bilder", user + "/covers", home + "/.local/share"};
    if (!fall.localThere)
        made << home + "/.local";
    for (const QString& folder : made)
        EXPECT_EQ(testing_support::modus(folder), 0700) << folder.toStdString();
    if (fall.localThere) {
        EXPECT_EQ(testing_support::modus(home + "/.local"), localBefore);
    }
    // Copies take 0666 without the umask bits: 0666 & ~022 = 0644, and 0666 & ~077 = 0600.
    for (const char* file : {"Cd.ini", "filme.mdb", "bilder/lacs.jpg"})
        EXPECT_EQ(testing_support::modus(user + "/" + file), fall.fileMode)
            << file << " " << testing_support::oktal(testing_support::modus(user + "/" + file));

    // Another user of the machine reads none of it.
    const int stranger = testing_support::runUnprivileged([&] {
        // Returns 1 when another user can read the catalogue. The 0700 folders above must prevent
        // that, even for a 0644 file.
        QFile catalogue(user + "/filme.mdb");
        return catalogue.open(QIODevice::ReadOnly) ? 1 : 0;
    });
    // A negative result means the switch was impossible; the check is then left out.
    if (stranger >= 0) {
        EXPECT_EQ(stranger, 0) << "another user reads the catalogue";
    }
}

INSTANTIATE_TEST_SUITE_P(Umask, ProgramFolderModes,
                         ::testing::Values(Modusfall{"Debian", 022, false, 0644},
                                           Modusfall{"Privat", 077, false, 0600},
                                           Modusfall{"DebianMitLocal", 022, true, 0644}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ProgramFolder, AFolderThatCannotBeCreatedIsReportedWithTheFolderAndTheCause)
{
    const Installation inst;
    // A home whose owner has no right to write in it.
    const QString user = inst.home("gesperrt");
    // Sets 0444 plus execute for all, which is 0555, on the path three levels above the user
    // folder (the home). No unprivileged process can create .local in it.
    ASSERT_TRUE(QFile::setPermissions(QFileInfo(QFileInfo(QFileInfo(user).path()).path()).path(),
                                      Lesbar | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther));

    const int result = testing_support::runUnprivileged([&] {
        const sys::ProgramFolderChoice choice = sys::chooseProgramFolder(inst.exe(), user);
        if (choice.ready())
            return 1;
        // The message must quote the folder and state the permission cause in its German wording.
        const bool worded = choice.failure.contains("\"" + user + "\"") && choice.failure.contains("kann nicht angelegt werden")
                            && choice.failure.contains("Keine Berechtigung.");
        return worded ? 0 : 2;
    });
    if (result < 0)
        GTEST_SKIP() << "cannot run as a user to whom file modes apply";
    EXPECT_EQ(result, 0) << "1: reported as ready, 2: the message lacks the folder or the cause";
    // A failed start leaves no folder behind.
    EXPECT_FALSE(QFileInfo::exists(user));
}

TEST(ProgramFolder, AFileThatCannotBeCopiedIsReportedAndLeavesNoHalfFileBehind)
{
    const Installation inst;
    const QString user = inst.home("anna");
    // Made before mounting, so the mount point exists.
    QDir().mkpath(user);
    // Room for the small files, not for the catalogue.
    testing_support::MountedTmpfs klein(user, "size=64k");
    // Without a small tmpfs there is no full disk to hit, so the test is skipped.
    if (!klein.ok())
        GTEST_SKIP() << "cannot mount a tmpfs";

    const sys::ProgramFolderChoice choice = sys::chooseProgramFolder(inst.exe(), user);
    EXPECT_FALSE(choice.ready());
    EXPECT_TRUE(choice.failure.contains("\"" + user + "\"")) << choice.failure.toStdString();
    EXPECT_TRUE(choice.failure.contains("\"filme.mdb\"")) << choice.failure.toStdString();
    EXPECT_TRUE(choice.failure.contains("Der Datenträger ist voll.")) << choice.failure.toStdString();
    // No entry may start with filme.mdb, which also excludes a partly written copy under a longer
    // name. Every file that is there must hold its full shipped bytes.
    for (const QString& name : entriesBelow(user)) {
        EXPECT_FALSE(name.startsWith("filme.mdb")) << name.toStdString();
        if (QFileInfo(user + '/' + name).isFile()) {
            EXPECT_EQ(fileBytes(user + '/' + name), fileBytes(inst.shipped() + '/' + name)) << name.toStdString();
        }
    }
}

TEST(ProgramFolder, WithoutShippedFilesAFilledFolderStillServesAndAnEmptyOneIsReported)
{
    // The executable alone, outside any installation.
    TempFolder tree;
    // An executable folder with no shipped data; shippedDataFolder(exe) names where the data is
    // sought.
    const QString exe = tree.file("irgendwo/bin");
    QDir().mkpath(exe);
    const QString filled = tree.file("anna/Rondavex");
    // A folder that already holds Cd.ini is served as it is, with nothing to copy.
    tree.write("anna/Rondavex/Cd.ini", "[DB]\r\nDB Name0=filme\r\n");
    const QString empty = tree.file("ben/Rondavex");

    const sys::ProgramFolderChoice served = sys::chooseProgramFolder(exe, filled);
    EXPECT_TRUE(served.ready()) << served.failure.toStdString();
    EXPECT_EQ(served.folder, filled);

    // With nothing to copy from, an empty folder cannot be made ready. The report must name the
    // target and the missing data folder.
    const sys::ProgramFolderChoice reported = sys::chooseProgramFolder(exe, empty);
    EXPECT_FALSE(reported.ready());
    EXPECT_TRUE(reported.failure.contains("\"" + empty + "\"")) << reported.failure.toStdString();
    EXPECT_TRUE(reported.failure.contains(sys::shippedDataFolder(exe))) << reported.failure.toStdString();
}

TEST(ProgramFolder, BothProgramsStartingForTheFirstTimeAtOnceGetOneWholeFolder)
{
    const Installation inst;
    const QString user = inst.home("anna");
    std::vector<pid_t> children;
    // Six forked processes race for the first fill of the same folder.
    for (int i = 0; i < 6; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(sys::chooseProgramFolder(inst.exe(), user).ready() ? 0 : 1);
        ASSERT_GT(pid, 0);
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // However the races fell, the result must be one complete copy.
    EXPECT_TRUE(holdsWhatIsShipped(inst, user));
}

TEST(ProgramFolder, TheUserFolderLiesUnderXdgDataHomeOrTheHomesLocalShare)
{
    // Saved so the loop's changes do not reach later tests.
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
    const struct {
        const char* xdg;
        QString folder;
    } cases[] = {
        {"/srv/daten", "/srv/daten/Rondavex"},
        {"/srv/daten/", "/srv/daten/Rondavex"},
        {"", QDir::homePath() + "/.local/share/Rondavex"},
        {"relativ/daten", QDir::homePath() + "/.local/share/Rondavex"},
    };
    // A trailing slash is dropped. An empty or relative value falls back to the home's
    // .local/share.
    for (const auto& c : cases) {
        qputenv("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(sys::userDataFolder(), c.folder) << c.xdg;
    }
    qputenv("XDG_DATA_HOME", oldXdg);
}

namespace {

// Runs `check` in a child as the user `uid` with `home` as its HOME (nullptr:
// none); its exit code, or -1 when it cannot become that user.
int alsNutzer(uid_t uid, const char* home, const std::function<int()>& check)
{
    // Runs in a child so that changes to the user and the environment stay out of the test
    // process.
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Drops supplementary groups first, then the group, then the user; after setuid the others
        // could no longer be changed. The group id uses the same number as the user id. Exit code
        // 100 marks a failed switch.
        if (uid != ::geteuid() && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0))
            ::_exit(100);
        if (home)
            ::setenv("HOME", home, 1);
        else
            ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
        ::_exit(check());
    }
    int status = 0;
    // A failed switch, a signal or a failed wait all give -1. So `check` must not itself return
    // 100.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 100)
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST(ProgramFolder, WithoutAHomeTheUsersFolderLiesInTheHomeThatThePasswordFileGives)
{
    // The password file's entry for the real user. The cases without a usable HOME expect its
    // home.
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_TRUE(user && user->pw_dir);
    const QString passwdHome = QFile::decodeName(user->pw_dir);
    const struct {
        const char* home;
        QString expected;
    } cases[] = {
        {"/srv/anna", "/srv/anna"},
        {nullptr, passwdHome},
        {"", passwdHome},
        {"relativ/heim", passwdHome},
    };
    for (const auto& c : cases) {
        // The same user, in a child, so that the HOME changes stay there.
        const int result = alsNutzer(::geteuid(), c.home, [&] {
            if (sys::homeFolder() != c.expected)
                return 1;
            if (sys::userDataFolder() != c.expected + "/.local/share/Rondavex")
                return 2;
            // The settings file lies under .config of the same home.
            return sys::userStorePath() == c.expected + "/.config/Rondavex/Rondavex.ini" ? 0 : 3;
        });
        EXPECT_EQ(result, 0) << (c.home ? c.home : "(none)") << ": 1 home, 2 program folder, 3 settings";
    }
}

TEST(ProgramFolder, AUserWhomThePasswordFileDoesNotKnowGetsTheFolderUnderTheRoot)
{
    constexpr uid_t Unbekannt = 54321;
    // The test needs a user id that the password file lacks, so it is skipped when this one
    // exists.
    if (::getpwuid(Unbekannt))
        GTEST_SKIP() << "uid 54321 has an entry here";
    // With neither HOME nor a password entry, the home is "/", and the program folder is
    // /.local/share/Rondavex.
    const int result = alsNutzer(Unbekannt, nullptr, [] {
        return sys::homeFolder() == "/" && sys::userDataFolder() == "/.local/share/Rondavex" ? 0 : 1;
    });
    if (result < 0)
        GTEST_SKIP() << "cannot become another user (needs root)";
    EXPECT_EQ(result, 0);
}
