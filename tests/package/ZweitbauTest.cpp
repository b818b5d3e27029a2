// A second clone of the same sources in another folder, built later as the
// package command builds it with SOURCE_DATE_EPOCH set for the whole build,
// gives the package of the suite's build byte for byte: neither the folder nor
// the time of the build gets into it.
#include "tests/Quellordner.h"
#include "tests/package/Paketbau.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

using testing_support::entriesBelow;
using testing_support::fileBytes;
using testing_support::Lauf;
using testing_support::laufen;
using testing_support::TempFolder;

namespace {

// The files of the package that differ, for the failure's message.
QStringList differingFiles(const QString& a, const QString& b)
{
    TempFolder ea;
    TempFolder eb;
    if (laufen("dpkg-deb", {"-R", a, ea.path()}).status != 0 || laufen("dpkg-deb", {"-R", b, eb.path()}).status != 0)
        return {"(not unpacked)"};
    QStringList namen = entriesBelow(ea.path());
    for (const QString& name : entriesBelow(eb.path()))
        if (!namen.contains(name))
            namen << name;
    QStringList anders;
    // A link is its target, not the target's bytes.
    const auto inhalt = [](const QString& pfad) {
        if (!QFileInfo(pfad).isSymLink())
            return fileBytes(pfad);
        std::error_code fehler;
        return QByteArray::fromStdString(std::filesystem::read_symlink(QFile::encodeName(pfad).toStdString(), fehler).string());
    };
    for (const QString& name : namen)
        if (inhalt(ea.file(name)) != inhalt(eb.file(name)))
            anders << name;
    return anders;
}

}  // namespace

TEST(Package, ACloneInAnotherFolderBuiltLaterGivesTheSameBytes)
{
#ifdef RDX_UNGEHAERTET
    GTEST_SKIP() << "the sanitizer build ships nothing";
#endif
    // The clone: what git holds of the sources, with the changes not yet committed.
    const Lauf dateien = laufen("git", {"-C", RDX_SOURCE_DIR, "ls-files", "-z", "--cached", "--others", "--exclude-standard"});
    if (dateien.status != 0)
        GTEST_SKIP() << "the sources are no git clone";
    // Inside the suite's build folder, where a compiler cache that serves the
    // build serves the clone in the same way.
    QTemporaryDir ort(RDX_BINARY_DIR "/zweitbau-XXXXXX");
    ASSERT_TRUE(ort.isValid());
    const QString klon = ort.filePath("anderswo/rondavex-zwei");
    for (const QString& name : dateien.out.split(QChar(0), Qt::SkipEmptyParts)) {
        const QString quelle = RDX_SOURCE_DIR "/" + name;
        if (!QFileInfo(quelle).isFile())
            continue;  // removed, not yet committed
        ASSERT_TRUE(QDir().mkpath(QFileInfo(klon + '/' + name).absolutePath()));
        ASSERT_TRUE(QFile::copy(quelle, klon + '/' + name)) << name.toStdString();
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SOURCE_DATE_EPOCH", QString::number(RDX_SOURCE_DATE_EPOCH));
    const QString build = klon + "/build";
    QStringList optionen = testing_support::packageConfiguration();
    ASSERT_FALSE(optionen.isEmpty()) << "no package branch that configures";
    // A compiler launcher of the suite's build (ccache with a base folder)
    // rewrites the paths that the compiler sees: the clone is built through it too.
    if (const QString launcher = RDX_COMPILER_LAUNCHER; !launcher.isEmpty())
        optionen << "-DCMAKE_CXX_COMPILER_LAUNCHER=" + launcher;
    const Lauf cmake = laufen(RDX_CMAKE, QStringList{"-S", klon, "-B", build} + optionen, env, 300000);
    ASSERT_EQ(cmake.status, 0) << cmake.err.toStdString();
    // As many jobs as the machine has cores, or CMAKE_BUILD_PARALLEL_LEVEL.
    const Lauf bau = laufen(RDX_CMAKE, {"--build", build}, env, 3000000);
    ASSERT_EQ(bau.status, 0) << bau.out.right(4000).toStdString() << bau.err.toStdString();
    const Lauf cpack = laufen(RDX_CPACK, {"-G", "DEB"}, env, 600000, build);
    ASSERT_EQ(cpack.status, 0) << cpack.out.toStdString() << cpack.err.toStdString();

    const QString zweites = build + '/' + QFileInfo(RDX_DEB).fileName();
    ASSERT_TRUE(QFileInfo::exists(zweites));
    EXPECT_TRUE(fileBytes(zweites) == fileBytes(RDX_DEB))
        << "they differ in: " << differingFiles(RDX_DEB, zweites).join(", ").toStdString();
}
