// The Debian package as a distribution checks it: hardened executables
// (hardening-check), the same bytes from every run over one build, and
// manuals that say what the commands answer.
#include "tests/Quellordner.h"
#include "tests/package/Paketbau.h"
#include "tests/support/TempFolder.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimeZone>
#include <gtest/gtest.h>

using testing_support::fileBytes;
using testing_support::Lauf;
using testing_support::laufen;
using testing_support::TempFolder;

namespace {

// Each name is looked up under usr/lib/rondavex in the unpacked package.
const char* const Programme[] = {"Rondavex", "tools", "jetimport"};

}  // namespace

TEST(Package, EveryExecutableIsHardenedAsDebianBuildsItsPackages)
{
#ifdef RDX_UNGEHAERTET
    // RDX_UNGEHAERTET marks a sanitizer build, whose executables are not expected to pass these
    // checks.
    GTEST_SKIP() << "the sanitizer build is not hardened";
#endif
    ASSERT_FALSE(QStandardPaths::findExecutable("hardening-check").isEmpty()) << "devscripts is not installed";
    TempFolder root;
    ASSERT_EQ(laufen("dpkg-deb", {"-x", RDX_DEB, root.path()}).status, 0);
    for (const char* name : Programme) {
        const QString program = root.file(QStringLiteral("usr/lib/rondavex/") + name);
        ASSERT_TRUE(QFileInfo::exists(program)) << name;
        // Control flow protection needs C runtime objects that Debian 12 does
        // not build with it; every other check must pass.
        const Lauf check = laufen("hardening-check", {"--nocfprotection", program});
        EXPECT_EQ(check.status, 0) << check.out.toStdString() << check.err.toStdString();
        // Beyond the exit status, each of these feature lines must appear in the report of every
        // executable.
        for (const char* feature : {"Position Independent Executable: yes", "Stack protected: yes",
                                    "Fortify Source functions: yes", "Read-only relocations: yes",
                                    "Immediate binding: yes"})
            EXPECT_TRUE(check.out.contains(feature)) << name << ": " << check.out.toStdString();
    }
}

TEST(Package, TwoRunsOverOneBuildGiveTheSameBytesWithTheLastCommitsTime)
{
    TempFolder out;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without SOURCE_DATE_EPOCH from the caller, the time checked below, RDX_SOURCE_DATE_EPOCH,
    // has to come from the build's own configuration.
    env.remove("SOURCE_DATE_EPOCH");
    // The package is built again into a fresh folder, with up to ten minutes for cpack.
    const Lauf cpack = laufen(RDX_CPACK, {"-G", "DEB", "--config", RDX_BINARY_DIR "/CPackConfig.cmake", "-B", out.path()},
                              env, 600000);
    ASSERT_EQ(cpack.status, 0) << cpack.out.toStdString() << cpack.err.toStdString();
    // The rebuilt package carries the same file name as the one under test, only in the other
    // folder.
    const QString again = out.file(QFileInfo(RDX_DEB).fileName());
    ASSERT_TRUE(QFileInfo::exists(again));
    EXPECT_TRUE(fileBytes(again) == fileBytes(RDX_DEB)) << "the two packages differ";

    // Every entry of both archives carries that time.
    env.insert("TZ", "UTC");
    // Listings are compared to the minute, in UTC, matching the TZ given to dpkg-deb and tar.
    const QString time = QDateTime::fromSecsSinceEpoch(RDX_SOURCE_DATE_EPOCH, QTimeZone::utc()).toString("yyyy-MM-dd HH:mm");
    for (const char* part : {"--contents", "--ctrl-tarfile"}) {
        QString listing;
        // --contents lists the data archive; the control archive needs tar with --full-time to
        // show its times.
        if (QByteArray(part) == "--contents") {
            listing = laufen("dpkg-deb", {part, RDX_DEB}, env).out;
        } else {
            // The control archive, listed by tar.
            listing = laufen("sh", {"-c", QStringLiteral("dpkg-deb --ctrl-tarfile '%1' | tar -tv --full-time").arg(RDX_DEB)}, env).out;
        }
        const QStringList lines = listing.split('\n', Qt::SkipEmptyParts);
        // An empty listing would let the loop below pass with no check, so it fails here.
        ASSERT_FALSE(lines.isEmpty()) << part;
        for (const QString& line : lines)
            EXPECT_TRUE(line.contains(time)) << part << ": " << line.toStdString() << " (" << time.toStdString() << ")";
    }
}

// The package command configures with the options its branch of the script
// names; that configuration holds the three programs and nothing of the test
// suite or the benchmarks, so the package build compiles none of them.
TEST(Package, ItsBuildHoldsNoTestAndNoBenchmark)
{
    const QStringList optionen = testing_support::packageConfiguration();
    ASSERT_FALSE(optionen.isEmpty()) << "no package branch that configures";
    TempFolder build;
    // The source and build folders come first, followed by the options taken from the script's
    // package branch.
    const QStringList argumente = QStringList{"-S", RDX_SOURCE_DIR, "-B", build.path()} + optionen;
    const Lauf cmake = laufen(RDX_CMAKE, argumente, QProcessEnvironment::systemEnvironment(), 120000);
    ASSERT_EQ(cmake.status, 0) << cmake.err.toStdString();
    // ninja -t targets all prints one "target: rule" line for each target of the configured build.
    const Lauf ziele = laufen("ninja", {"-C", build.path(), "-t", "targets", "all"});
    ASSERT_EQ(ziele.status, 0) << ziele.err.toStdString();
    // The trailing colon makes each name match a whole target, not only the start of a longer one.
    for (const char* programm : {"Rondavex/Rondavex:", "Rondavex/tools:", "Rondavex/jetimport:"})
        EXPECT_TRUE(ziele.out.contains(programm)) << programm;
    for (const QString& ziel : ziele.out.split('\n', Qt::SkipEmptyParts))
        EXPECT_FALSE(ziel.startsWith("tests/") || ziel.startsWith("bench/") || ziel.contains("gtest")) << ziel.toStdString();
}

namespace {

// `name` names the test instance, `page` is the manual file in the build's package folder and
// `program` is the executable in the program folder.
struct Handbuch {
    const char* name;
    const char* page;
    const char* program;
};

class Handbuchseite : public ::testing::TestWithParam<Handbuch> {};

// The manual as `man` shows it, without any markup.
QString alsText(const QString& page)
{
    // -Tascii together with grotty's -c, -b, -o and -u gives plain text with no overstriking, bold
    // or underline.
    return laufen("groff", {"-t", "-man", "-Tascii", "-P-cbou", page}).out;
}

}  // namespace

TEST_P(Handbuchseite, NamesTheUsageThatTheCommandPrintsAndEachOfItsOptions)
{
    const QString text = alsText(RDX_BINARY_DIR "/package/" + QString(GetParam().page));
    ASSERT_FALSE(text.isEmpty());
    const Lauf hilfe = laufen(RDX_PROGRAM_DIR "/" + QString(GetParam().program), {"--help"});
    ASSERT_EQ(hilfe.status, 0);
    const QString aufruf = hilfe.out.section('\n', 0, 0);
    ASSERT_TRUE(aufruf.startsWith("Aufruf: ")) << aufruf.toStdString();
    // The first indented line after the SYNOPSIS heading is the synopsis.
    const QString synopsis = QRegularExpression("SYNOPSIS\\n\\s+(.*)\\n").match(text).captured(1).trimmed();
    // mid(8) drops the eight characters of "Aufruf: " so the rest of the usage line can be
    // compared with the synopsis.
    EXPECT_EQ(synopsis, aufruf.mid(8)) << text.toStdString();
    // The lazy match stops at the next line that begins with a capital letter, which is the next
    // section heading.
    const QString optionen = QRegularExpression("OPTIONS\\n(.*?)\\n[A-Z]", QRegularExpression::DotMatchesEverythingOption)
                                 .match(text)
                                 .captured(1);
    for (const char* option : {"--help", "--version"})
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\n\\s+%1\\s").arg(option)).match(optionen).hasMatch())
            << option << " in:\n" << optionen.toStdString();
    EXPECT_TRUE(optionen.contains("status 2")) << optionen.toStdString();
}

TEST_P(Handbuchseite, SaysUnderEnvironmentHowToTurnOnWhatThePassedOverFailuresSay)
{
    const QString text = alsText(RDX_BINARY_DIR "/package/" + QString(GetParam().page));
    const QString umgebung =
        QRegularExpression("\\nENVIRONMENT\\n(.*?)\\n[A-Z]", QRegularExpression::DotMatchesEverythingOption)
            .match(text)
            .captured(1)
            .simplified();
    // chopped(2) drops ".1", so "rondavex-tools.1" gives the command "rondavex-tools".
    const QString befehl = QString(GetParam().page).chopped(2);
    // simplified() joins the lines that groff wraps, so the example command matches even when it
    // is broken across lines.
    EXPECT_TRUE(umgebung.contains("QT_LOGGING_RULES='rondavex.*=true' " + befehl)) << text.toStdString();
}

// The name field becomes each instance's test name, giving Rondavex and Tools.
INSTANTIATE_TEST_SUITE_P(Befehle, Handbuchseite,
                         ::testing::Values(Handbuch{"Rondavex", "rondavex.1", "Rondavex"},
                                           Handbuch{"Tools", "rondavex-tools.1", "tools"}),
                         [](const ::testing::TestParamInfo<Handbuch>& i) { return std::string(i.param.name); });
