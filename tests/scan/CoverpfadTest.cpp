/*
 * Checks how scan turns a stored cover reference into a file path and back, and how coverAblegen
 * copies a picture into a covers folder. coverDatei puts a bare name under the program's covers
 * folder unless its second argument is "1", which keeps a full path, and gives no path for "-" or
 * an empty reference; coverReferenz goes the other way. coverAblegen must take the first name no
 * entry in the folder holds, never write through a link, leave nothing behind when a copy fails,
 * and make any missing folders for the user alone.
 */
#include "scan/Coverpfad.h"
#include "tests/support/Dateimodus.h"
#include "tests/support/FileSystemFaults.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(coverDatei, BareNamesLieInCoversFullPathsWithCoverNormal)
{
    const QString programm = QStringLiteral("/opt/Rondavex");
    EXPECT_EQ(scan::coverDatei(QStringLiteral("Titanic.jpg"), QString(), programm),
              QStringLiteral("/opt/Rondavex/covers/Titanic.jpg"));
    EXPECT_EQ(scan::coverDatei(QStringLiteral("Titanic.jpg"), QStringLiteral("0"), programm),
              QStringLiteral("/opt/Rondavex/covers/Titanic.jpg"));
    EXPECT_EQ(scan::coverDatei(QStringLiteral("/home/anna/t.jpg"), QStringLiteral("1"), programm),
              QStringLiteral("/home/anna/t.jpg"));
    // "-" and an empty reference both give an empty path, whatever the flag says.
    EXPECT_EQ(scan::coverDatei(QStringLiteral("-"), QStringLiteral("1"), programm), QString());
    EXPECT_EQ(scan::coverDatei(QString(), QString(), programm), QString());
    // A path under the covers folder with an empty flag shortens to its bare name, blank included;
    // with "1" a full path stays as it is.
    EXPECT_EQ(scan::coverReferenz(QStringLiteral("/opt/Rondavex/covers/a b.jpg"), QString()),
              QStringLiteral("a b.jpg"));
    EXPECT_EQ(scan::coverReferenz(QStringLiteral("/home/anna/t.jpg"), QStringLiteral("1")),
              QStringLiteral("/home/anna/t.jpg"));
}

// A picture copied into "covers" takes the first name no entry holds: not one
// of another file, nor one of a link (a dangling one included), which stay as
// they were; a copy that fails on the way leaves nothing of itself.
TEST(coverAblegen, TakesTheFirstFreeNameAndLeavesNothingOfAFailedCopy)
{
    testing_support::TempFolder ordner;
    const QString covers = ordner.file(QStringLiteral("covers"));
    const QString quelle = ordner.write(QStringLiteral("bilder/Bild.jpg"), "neu");
    ordner.write(QStringLiteral("covers/Bild.jpg"), "alt");
    ordner.write(QStringLiteral("anderes.jpg"), "fremd");
    // Bild (2) links to a real file elsewhere, so it is taken although no picture of the same name
    // lies in covers.
    ASSERT_TRUE(QFile::link(ordner.file(QStringLiteral("anderes.jpg")), covers + QStringLiteral("/Bild (2).jpg")));
    // fort.jpg is never made, so Bild (3) is a dangling link; it must count as taken too.
    ASSERT_TRUE(QFile::link(ordner.file(QStringLiteral("fort.jpg")), covers + QStringLiteral("/Bild (3).jpg")));
    QString grund;
    // Bild.jpg is a file and Bild (2) and Bild (3) are links, so the first free name is Bild (4);
    // grund is printed when the copy fails.
    EXPECT_EQ(scan::coverAblegen(quelle, covers, &grund), covers + QStringLiteral("/Bild (4).jpg"))
        << grund.toStdString();
    EXPECT_EQ(ordner.read(QStringLiteral("covers/Bild (4).jpg")), "neu");
    EXPECT_EQ(ordner.read(QStringLiteral("covers/Bild.jpg")), "alt");
    EXPECT_EQ(ordner.read(QStringLiteral("anderes.jpg")), "fremd");
    EXPECT_FALSE(QFileInfo::exists(ordner.file(QStringLiteral("fort.jpg")))) << "no file made through a dangling link";

    const QString ohneEndung = ordner.write(QStringLiteral("bilder/Bild"), "ohne");
    ordner.write(QStringLiteral("covers/Bild"), "alt");
    // A name without an extension gets " (2)" at its very end, with no dot to place it before.
    EXPECT_EQ(scan::coverAblegen(ohneEndung, covers, &grund), covers + QStringLiteral("/Bild (2)"));

    const QString klein = ordner.file(QStringLiteral("klein"));
    QDir().mkpath(klein);
    // A 64 KiB tmpfs cannot hold the 512 KiB file written below, so the copy fails partway rather
    // than at once.
    testing_support::MountedTmpfs platte(klein, "size=64k");
    if (!platte.ok())
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root): a copy that fails on the way is untested";
    const QString gross = ordner.write(QStringLiteral("bilder/gross.bmp"), QByteArray(512 * 1024, 'x'));
    grund.clear();
    EXPECT_FALSE(scan::coverAblegen(gross, klein, &grund));
    EXPECT_FALSE(grund.isEmpty());
    // System is added to the filter so special entries would show too; the folder must be left
    // empty.
    EXPECT_EQ(QDir(klein).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
}

TEST(coverAblegen, ACoversFolderItMakesIsTheUsersAlone)
{
    // With umask 022 a plainly made folder would come out 0755, so 0700 on both the Rondavex
    // folder and covers shows the mode coverAblegen itself asks for.
    const testing_support::Umask umask(022);
    testing_support::TempFolder ordner;
    const QString quelle = ordner.write(QStringLiteral("bilder/Bild.jpg"), "neu");
    const QString covers = ordner.file(QStringLiteral("Rondavex/covers"));
    QString grund;
    EXPECT_EQ(scan::coverAblegen(quelle, covers, &grund), covers + QStringLiteral("/Bild.jpg")) << grund.toStdString();
    for (const QString& gemacht : {ordner.file(QStringLiteral("Rondavex")), covers})
        EXPECT_EQ(testing_support::modus(gemacht), 0700) << gemacht.toStdString();
}
