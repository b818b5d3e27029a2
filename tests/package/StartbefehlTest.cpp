// The README's start command run for real over the suite's own build: the
// collection lives in the user's own folder, out of reach of a clean rebuild,
// and a collection that earlier starts kept in the build's program folder is
// copied there once. Stand-ins for cmake and dpkg-query keep the command from
// configuring, compiling or installing packages: its build is the suite's.
#include "tests/Quellordner.h"
#include "tests/package/Benutzerordner.h"
#include "tests/support/Programmstart.h"
#include "tests/support/RohSqlite.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using testing_support::entriesBelow;
using testing_support::fileBytes;
using testing_support::opensTheCatalogueIn;
using testing_support::Programmstart;
using testing_support::roh;
using testing_support::saveTitle;
using testing_support::TempFolder;
using testing_support::userFolder;

namespace {

QStringList titles(const QString& catalogue)
{
    QStringList namen;
    for (const QStringList& zeile : roh(catalogue, "SELECT Titel FROM Filme ORDER BY Titel"))
        namen << zeile.value(0);
    return namen;
}

class StartCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Configuring does nothing; building lays out the build's program
        // folder as the build does (the executables, the shipped files while
        // it has none); installing installs the suite's build.
        schreiben("cmake", QStringLiteral("#!/bin/sh\n"
                                          "case \"$1\" in\n"
                                          "--build)\n"
                                          "    mkdir -p \"$2/Rondavex\" || exit 1\n"
                                          "    [ -e \"$2/Rondavex/Cd.ini\" ] || cp -r '%1/.' \"$2/Rondavex/\" || exit 1\n"
                                          "    exec cp '%2/Rondavex' '%2/tools' '%2/jetimport' \"$2/Rondavex/\" ;;\n"
                                          "--install)\n"
                                          "    shift 2\n"
                                          "    exec '%3' --install '%4' \"$@\" ;;\n"
                                          "esac\n")
                               .arg(RDX_BINARY_DIR "/package/rondavex", RDX_PROGRAM_DIR, RDX_CMAKE, RDX_BINARY_DIR));
        schreiben("dpkg-query", "#!/bin/sh\necho 'install ok installed'\n");
    }

    QProcessEnvironment umgebung() const
    {
        QProcessEnvironment env = testing_support::headless();
        env.insert("HOME", home.path());
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            env.remove(name);
        if (xdgDataHome)
            env.insert("XDG_DATA_HOME", xdgDataHome);
        env.insert("RONDAVEX_BUILD", build());
        env.insert("PATH", stubs.path() + ':' + env.value("PATH"));
        return env;
    }
    static QStringList start() { return {RDX_SOURCE_DIR "/scripts/rondavex.sh", "start"}; }

    QString build() const { return bau.file("build"); }
    // The build's program folder, where earlier starts kept the collection.
    QString buildFolder() const { return build() + "/Rondavex"; }
    // Where the programs keep the user's folder.
    QString users() const
    {
        if (xdgDataHome && QDir::isAbsolutePath(xdgDataHome))
            return QString(xdgDataHome) + "/Rondavex";
        return userFolder(home);
    }

    // A build as the start command makes it, before any start.
    ::testing::AssertionResult bauen() const
    {
        QProcess p;
        p.start(stubs.file("cmake"), {"--build", build()});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return ::testing::AssertionFailure() << p.readAllStandardError().toStdString();
        return ::testing::AssertionSuccess();
    }
    // A collection of earlier starts in the build's program folder.
    ::testing::AssertionResult earlierCollection() const
    {
        if (auto gebaut = bauen(); !gebaut)
            return gebaut;
        if (!saveTitle(buildFolder() + "/filme.mdb", "Solaris"))
            return ::testing::AssertionFailure() << "no title saved";
        bau.write("build/Rondavex/covers/solaris.jpg", QByteArray(4096, 'c'));
        return ::testing::AssertionSuccess();
    }

    TempFolder home;
    TempFolder bau;
    TempFolder stubs;
    const char* xdgDataHome = nullptr;

private:
    void schreiben(const QString& name, const QString& text) const
    {
        QFile::setPermissions(stubs.write(name, text.toUtf8()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

// The start command said `satz` on a line of its own; the program's own
// output (Qt's notes) may stand around it.
::testing::AssertionResult says(const std::string& ausgabe, const std::string& satz)
{
    if (("\n" + ausgabe).find("\n" + satz + "\n") != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not said: " << satz << "\nbut: " << ausgabe;
}

// It said nothing of a collection.
::testing::AssertionResult saysNothing(const std::string& ausgabe)
{
    if (ausgabe.find("collection") == std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ausgabe;
}

// Everything below `folder` with its bytes, to see that nothing changed.
QMap<QString, QByteArray> stand(const QString& folder)
{
    QMap<QString, QByteArray> dateien;
    for (const QString& name : entriesBelow(folder))
        dateien.insert(name, QFileInfo(folder + '/' + name).isFile() ? fileBytes(folder + '/' + name) : QByteArray());
    return dateien;
}

// Where the user's data folder lies: XDG_DATA_HOME when it is an absolute path.
struct Ort {
    const char* name;
    const char* xdgDataHome;  // an absolute one below the test's home; nullptr: unset
};

void PrintTo(const Ort& ort, std::ostream* os)
{
    *os << ort.name;
}

class CarriedOver : public StartCommand, public ::testing::WithParamInterface<Ort> {
protected:
    void SetUp() override
    {
        StartCommand::SetUp();
        if (const char* ort = GetParam().xdgDataHome) {
            // An absolute one lies in the test's home.
            m_xdg = ort[0] == '/' ? (home.path() + ort).toUtf8() : QByteArray(ort);
            xdgDataHome = m_xdg.constData();
        }
    }

private:
    QByteArray m_xdg;
};

}  // namespace

TEST_F(StartCommand, ACleanRebuildKeepsTheCollection)
{
    {
        Programmstart first("bash", umgebung(), start());
        ASSERT_TRUE(opensTheCatalogueIn(first, users()));
        // A fresh build holds nothing of the user's: nothing to copy, nothing to say.
        EXPECT_TRUE(saysNothing(first.output()));
        EXPECT_TRUE(QFileInfo::exists(buildFolder() + "/Cd.ini")) << "the build's own folder stays as it was";
    }
    ASSERT_TRUE(saveTitle(users() + "/filme.mdb", "Stalker"));
    QFile::remove(users() + "/filme.ldb");

    ASSERT_TRUE(QDir(build()).removeRecursively());
    Programmstart again("bash", umgebung(), start());
    ASSERT_TRUE(opensTheCatalogueIn(again, users()));
    EXPECT_EQ(titles(users() + "/filme.mdb"), QStringList{"Stalker"});
    EXPECT_EQ(titles(buildFolder() + "/filme.mdb"), QStringList{});
}

TEST_P(CarriedOver, ACollectionOfEarlierStartsIsCopiedOnceIntoTheUsersNewFolder)
{
    ASSERT_TRUE(earlierCollection());
    const QString lock = buildFolder() + "/filme.ldb";
    {
        // While a program of the earlier kind still has it open, it may be half written.
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_SH), 0);
        Programmstart refused("bash", umgebung(), start());
        ASSERT_TRUE(refused.process.waitForFinished(60000));
        ::close(fd);
        EXPECT_EQ(refused.process.exitCode(), 1);
        EXPECT_TRUE(says(refused.output(), "Rondavex still runs on " + buildFolder().toStdString() + ": end it and start again, "
                                    "so that its collection can be copied to " + users().toStdString() + "."));
        EXPECT_FALSE(QFileInfo::exists(users())) << "nothing was copied";
        ASSERT_TRUE(QFile::remove(lock));
    }
    const auto vorher = stand(buildFolder());

    {
        Programmstart first("bash", umgebung(), start());
        ASSERT_TRUE(opensTheCatalogueIn(first, users()));
        EXPECT_TRUE(says(first.output(), "The collection of earlier starts was copied from " + buildFolder().toStdString() + " to "
                                      + users().toStdString() + ", where Rondavex keeps it from now on; "
                                      + buildFolder().toStdString() + " stays as it was."));
    }
    EXPECT_EQ(titles(users() + "/filme.mdb"), QStringList{"Solaris"});
    EXPECT_EQ(fileBytes(users() + "/covers/solaris.jpg"), QByteArray(4096, 'c'));
    for (const char* program : {"Rondavex", "tools", "jetimport"})
        EXPECT_FALSE(QFileInfo::exists(users() + '/' + program)) << program;
    EXPECT_EQ(QFileInfo(users()).permissions() & 0x0077, 0) << "a folder that only its user may enter";
    EXPECT_EQ(QFileInfo(users() + "/..").permissions() & 0x0077, 0) << "the data folder, made for it";
    EXPECT_EQ(QDir(users() + "/..").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Rondavex"});
    EXPECT_EQ(stand(buildFolder()), vorher) << "the build's folder changed";

    // Once: what the user does afterwards is never overwritten by the older copy.
    ASSERT_TRUE(saveTitle(users() + "/filme.mdb", "Nostalghia"));
    QFile::remove(users() + "/filme.ldb");
    Programmstart later("bash", umgebung(), start());
    ASSERT_TRUE(opensTheCatalogueIn(later, users()));
    EXPECT_TRUE(saysNothing(later.output()));
    EXPECT_EQ(titles(users() + "/filme.mdb"), (QStringList{"Nostalghia", "Solaris"}));
}

INSTANTIATE_TEST_SUITE_P(Orte, CarriedOver,
                         ::testing::Values(Ort{"InTheHome", nullptr}, Ort{"InXdgDataHome", "/eigene Daten"},
                                           Ort{"InTheHomeWhenXdgDataHomeIsRelative", "daten"}),
                         [](const ::testing::TestParamInfo<Ort>& i) { return std::string(i.param.name); });

TEST_F(StartCommand, AUsersFolderThatIsThereKeepsItsCollectionAndTheOlderOneIsNamedOnce)
{
    ASSERT_TRUE(earlierCollection());
    // The folder of an installed package's earlier starts.
    ASSERT_TRUE(QDir().mkpath(users()));
    for (const QString& name : entriesBelow(RDX_BINARY_DIR "/package/rondavex")) {
        const QString quelle = RDX_BINARY_DIR "/package/rondavex/" + name;
        ASSERT_TRUE(QFileInfo(quelle).isDir() ? QDir().mkpath(users() + '/' + name) : QFile::copy(quelle, users() + '/' + name));
    }
    ASSERT_TRUE(QFile::setPermissions(users() + "/filme.mdb", QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(saveTitle(users() + "/filme.mdb", "Stalker"));
    const auto vorher = stand(buildFolder());

    {
        Programmstart first("bash", umgebung(), start());
        ASSERT_TRUE(opensTheCatalogueIn(first, users()));
        EXPECT_TRUE(says(first.output(), "Rondavex keeps its collection in " + users().toStdString()
                                      + " now. That folder was there already, so the collection of earlier starts in "
                                      + buildFolder().toStdString() + " was not copied; it stays there until " + build().toStdString() + " is deleted."));
    }
    EXPECT_EQ(titles(users() + "/filme.mdb"), QStringList{"Stalker"});
    EXPECT_EQ(stand(buildFolder()), vorher) << "the build's folder changed";

    QFile::remove(users() + "/filme.ldb");
    Programmstart later("bash", umgebung(), start());
    ASSERT_TRUE(opensTheCatalogueIn(later, users()));
    EXPECT_TRUE(saysNothing(later.output()));
}

// The copy meets a full disk (a small tmpfs over the user's data folder, in a
// mount namespace of its own): the command stops, says so and leaves nothing
// there; the next start copies the collection. A program started all the same
// is ended by the time limit, not left behind.
TEST_F(StartCommand, ACopyThatFailsLeavesNothingBehindAndIsTakenUpAtTheNextStart)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    ASSERT_TRUE(earlierCollection());
    bau.write("build/Rondavex/covers/gross.jpg", QByteArray(1 << 20, 'g'));
    const QString daten = home.file(".local/share");
    ASSERT_TRUE(QDir().mkpath(daten));
    Programmstart voll("unshare", umgebung(),
                       {"--mount", "--propagation", "private", "sh", "-c",
                        "mount -t tmpfs -o size=256k tmpfs \"$1\" || exit 99; timeout 45 bash \"$2\" start; echo \"status $?\"; "
                        "ls -A \"$1\"",
                        "sh", daten, start().at(0)});
    ASSERT_TRUE(voll.process.waitForFinished(60000));
    const QString ausgabe = QString::fromUtf8(voll.process.readAllStandardOutput());
    const std::string fehler = voll.output();
    if (voll.process.exitCode() == 99 || fehler.find("unshare:") != std::string::npos)
        GTEST_SKIP() << "no mount namespace with a tmpfs here: " << fehler;
    EXPECT_EQ(ausgabe, "status 1\n") << "nothing left in the full folder";
    EXPECT_TRUE(says(fehler, "The collection in " + buildFolder().toStdString() + " could not be copied to "
                                 + users().toStdString() + "; nothing was changed there."));

    Programmstart next("bash", umgebung(), start());
    ASSERT_TRUE(opensTheCatalogueIn(next, users()));
    EXPECT_EQ(titles(users() + "/filme.mdb"), QStringList{"Solaris"});
    EXPECT_EQ(fileBytes(users() + "/covers/gross.jpg"), QByteArray(1 << 20, 'g'));
}
