// The Debian package unpacked into a temporary root and its commands started
// headless by a user with a fresh home, as after `apt install`.
#include "platform/ini/IniFile.h"
#include "tests/package/Benutzerordner.h"
#include "tests/support/Programmstart.h"
#include "tests/support/RohSqlite.h"
#include "tests/support/TempFolder.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

#include <pwd.h>
#include <unistd.h>

using testing_support::entriesBelow;
using testing_support::fileBytes;
using testing_support::opensTheCatalogueIn;
using testing_support::saveTitle;
using testing_support::TempFolder;
using testing_support::userFolder;
using testing_support::waitFor;

namespace {

// A program started by a user whose home is `home`; nothing else points it anywhere.
struct Start : testing_support::Programmstart {
    // The environment is built by the static helper while the base is constructed, so the program
    // sees this HOME from its very first instruction.
    Start(const QString& program, const QString& home) : Programmstart(program, environment(home)) {}
    static QProcessEnvironment environment(const QString& home)
    {
        // Removing the three XDG variables leaves HOME as the only guide, so the program must land
        // in the .local/share path that userFolder expects rather than wherever the tester's own
        // environment points.
        QProcessEnvironment env = testing_support::headless();
        env.insert("HOME", home);
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            env.remove(name);
        return env;
    }
};

QString todaysBackup(const QString& folder)
{
    // The name carries the day of the run as two-digit day, two-digit month and four-digit year,
    // so it only matches a backup made on the same day as this call.
    return folder + "/Backup/" + QDate::currentDate().toString("dd.MM.yyyy") + " filme.bak";
}

// Every shipped file is in the user's folder with its bytes, but those named in `changed`.
::testing::AssertionResult holdsTheShippedFiles(const QString& shipped, const QString& folder,
                                                const QStringList& changed = {})
{
    // entriesBelow gives names relative to `shipped`, so the same name is looked up under
    // `folder`; every entry must exist there.
    for (const QString& name : entriesBelow(shipped)) {
        const QString copy = folder + '/' + name;
        if (!QFileInfo::exists(copy))
            return ::testing::AssertionFailure() << name.toStdString() << " is missing";
        // Directories only have to exist; files are compared byte for byte unless the test names
        // them as allowed to differ.
        if (QFileInfo(shipped + '/' + name).isFile() && !changed.contains(name) && fileBytes(copy) != fileBytes(shipped + '/' + name))
            return ::testing::AssertionFailure() << name.toStdString() << " differs";
    }
    return ::testing::AssertionSuccess();
}

class InstalledPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The package is unpacked once for the whole suite and shared by every test through the
        // static members.
        root = std::make_unique<TempFolder>();
        QProcess dpkg;
        dpkg.start("dpkg-deb", {"-x", QStringLiteral(RDX_DEB), root->path()});
        unpacked = dpkg.waitForFinished(60000) && dpkg.exitStatus() == QProcess::NormalExit && dpkg.exitCode() == 0;
        // This snapshot of the tree is what TearDown compares against after each test.
        installed = entriesBelow(root->path());
    }
    static void TearDownTestSuite() { root.reset(); }
    // A failed unpack stops each test here, before it starts any command.
    void SetUp() override { ASSERT_TRUE(unpacked) << "dpkg-deb -x " RDX_DEB; }
    void TearDown() override
    {
        // Only the list of entries is compared, so this catches files a program adds or removes
        // under the root, not bytes it changes.
        EXPECT_EQ(entriesBelow(root->path()), installed) << "a program wrote into the installation";
    }

    static QString command(const char* name) { return root->file(QStringLiteral("usr/bin/") + name); }
    static QString shipped() { return root->file("usr/share/rondavex"); }

    // The static members outlive single tests; TearDownTestSuite resets `root` once all of them
    // have run.
    static inline std::unique_ptr<TempFolder> root;
    static inline bool unpacked = false;
    static inline QStringList installed;
};

}  // namespace

TEST_F(InstalledPackage, TheFirstStartFillsTheUsersOwnFolderAndOpensTheEmptyCatalogue)
{
    TempFolder home;
    const QString folder = userFolder(home);
    Start first(command("rondavex"), home.path());
    ASSERT_TRUE(opensTheCatalogueIn(first, folder));
    // The first start may write the catalogue and the settings, so only these two are allowed to
    // differ from the shipped bytes.
    EXPECT_TRUE(holdsTheShippedFiles(shipped(), folder, {"Cd.ini", "filme.mdb"}));
    EXPECT_EQ(testing_support::rohWert(folder + "/filme.mdb", "SELECT count(*) FROM Filme"), "0");
    EXPECT_EQ(testing_support::rohWert(folder + "/filme.mdb", "pragma integrity_check"), "ok");
    // The first start already writes the backup of the day.
    EXPECT_TRUE(QFileInfo::exists(todaysBackup(folder)));

    // A second start by the same user hands over to the main window that runs.
    Start second(command("rondavex"), home.path());
    // The second process has to end on its own, with status 0, while the first one is still
    // running.
    ASSERT_TRUE(second.process.waitForFinished(15000));
    EXPECT_EQ(second.process.exitCode(), 0) << second.output();
    EXPECT_EQ(first.process.state(), QProcess::Running);
}

TEST_F(InstalledPackage, ToolsStartedFirstFillsTheUsersFolderAsWell)
{
    TempFolder home;
    const QString folder = userFolder(home);
    Start tools(command("rondavex-tools"), home.path());
    // Tools is watched for the copied Cd.ini instead of the catalogue's lock file.
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(folder + "/Cd.ini"); }, 20000)) << tools.output();
    EXPECT_TRUE(tools.runsPastTheSplash()) << tools.output();
    // With no exceptions, every shipped file must be byte-identical, and the equal entry lists
    // rule out any extra file.
    EXPECT_TRUE(holdsTheShippedFiles(shipped(), folder));
    EXPECT_EQ(entriesBelow(folder), entriesBelow(shipped()));
}

TEST_F(InstalledPackage, ASecondStartKeepsTheTitlesAndSettingsOfTheFirst)
{
    TempFolder home;
    const QString folder = userFolder(home);
    {
        // The inner scope destroys `first` before the catalogue is written through saveTitle,
        // which expects no program to hold it open.
        Start first(command("rondavex"), home.path());
        ASSERT_TRUE(opensTheCatalogueIn(first, folder));
    }
    ASSERT_TRUE(saveTitle(folder + "/filme.mdb", "Der Himmel über Berlin"));
    const ini::IniFile cdIni(folder + "/Cd.ini");
    ASSERT_TRUE(cdIni.write("Funktionen", "Erinnerungsintervall", "30"));
    // Removing the first start's backup makes sure the one awaited below was written by the second
    // start.
    ASSERT_TRUE(QFile::remove(todaysBackup(folder)));

    Start second(command("rondavex"), home.path());
    // Its backup is a copy of the catalogue that it opened.
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(todaysBackup(folder)); }, 20000)) << second.output();
    EXPECT_TRUE(second.runsPastTheSplash()) << second.output();
    // The backup holding the title shows it was copied from the catalogue as saved between the
    // starts.
    EXPECT_EQ(testing_support::rohWert(todaysBackup(folder), "SELECT Titel FROM Filme"), "Der Himmel über Berlin");
    EXPECT_EQ(testing_support::rohWert(folder + "/filme.mdb", "SELECT Titel FROM Filme"), "Der Himmel über Berlin");
    EXPECT_EQ(cdIni.read("Funktionen", "Erinnerungsintervall"), "30");
}

TEST_F(InstalledPackage, AStartFromTheBuildsFolderStillUsesTheBuildsFolder)
{
    TempFolder home;
    // Started from the build folder instead of the unpacked package, the program must create
    // nothing in the home.
    Start tools(QStringLiteral(RDX_PROGRAM_DIR) + "/tools", home.path());
    EXPECT_TRUE(tools.runsPastTheSplash()) << tools.output();
    EXPECT_FALSE(QFileInfo::exists(userFolder(home)));
    EXPECT_FALSE(QFileInfo::exists(home.file(".local")));
}

// Started with no HOME at all, as a bare session may start it: the folder lies
// in the home that the password file names. That home is covered by a
// temporary folder in a mount namespace of the program's own, so nothing of the
// machine's own home is touched.
TEST_F(InstalledPackage, WithoutAHomeTheFolderLiesInTheHomeThatThePasswordFileNames)
{
    const passwd* user = ::getpwuid(::getuid());
    const QString passwdHome = user && user->pw_dir ? QFile::decodeName(user->pw_dir) : QString();
    // Bind-mounting needs root, and a home of "/" or one that is not a directory cannot be covered
    // by the temporary folder.
    if (::getuid() != 0 || passwdHome.isEmpty() || passwdHome == "/" || !QFileInfo(passwdHome).isDir())
        GTEST_SKIP() << "needs root and a home of its own to cover";
    TempFolder home;
    QProcessEnvironment env = testing_support::headless();
    // HOME is removed as well, so the program has only the password file to find a home.
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        env.remove(name);
    // In the private mount namespace, sh receives "sh" as $0, then the temporary home, the
    // password file's home and the program as $1 to $3; exec replaces the shell, so the process
    // watched is the program itself.
    testing_support::Programmstart start(
        "unshare", env,
        {"--mount", "--propagation", "private", "sh", "-c", "mount --bind \"$1\" \"$2\" && exec \"$3\"", "sh",
         home.path(), passwdHome, command("rondavex")});
    // The bind mount shows the temporary folder at the password file's home, so the files the
    // program writes there land in `home`.
    const QString folder = userFolder(home);
    // The wait also ends as soon as the process has ended, so a start that fails does not use up
    // the whole 20 seconds.
    const bool geöffnet = waitFor(
        [&] { return QFileInfo::exists(folder + "/filme.ldb") || start.process.state() == QProcess::NotRunning; },
        20000);
    if (start.process.state() == QProcess::NotRunning && !QFileInfo::exists(folder + "/filme.ldb")) {
        const std::string ausgabe = start.output();
        // Output from unshare or mount means the machine cannot set up the namespace; that is
        // skipped rather than failed.
        if (ausgabe.find("unshare:") != std::string::npos || ausgabe.find("mount:") != std::string::npos)
            GTEST_SKIP() << "no mount namespace here: " << ausgabe;
        FAIL() << "ended without opening a catalogue: " << ausgabe;
    }
    ASSERT_TRUE(geöffnet) << start.output();
    EXPECT_TRUE(start.runsPastTheSplash()) << start.output();
    EXPECT_TRUE(holdsTheShippedFiles(shipped(), folder, {"Cd.ini", "filme.mdb"}));
    EXPECT_FALSE(QFileInfo::exists("/.local/share/Rondavex")) << "the fallback of a user with no home at all";
}
