/*
 * Sets up the folders that the tools-window tests run in. Programmordner writes a Cd.ini into a
 * temporary folder that the fake services are built on, so starten, katalog and ini all work on
 * that one folder, and dateien lists what is left in it. KleinesLaufwerk mounts a tmpfs inside a
 * temporary folder and, at destruction, unmounts it only if the mount worked.
 */
#include "tests/tools/ToolsFixture.h"

#include "frame/CdIni.h"
#include "tests/frame/Katalogfixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sys/mount.h>

namespace testing_support {

Programmordner::Programmordner(const QByteArray& cdIni)
{
    fake.services.title = QStringLiteral("Tools");
    folder.write(QStringLiteral("Cd.ini"), cdIni);
}

std::unique_ptr<frmTools> Programmordner::starten()
{
    auto fenster = std::make_unique<frmTools>(fake.services);
    fenster->Form_Load();
    return fenster;
}

QString Programmordner::katalog(const QString& name, const QString& version)
{
    const QString pfad = folder.file(name + QStringLiteral(".mdb"));
    katalogAnlegen(pfad, version);
    return pfad;
}

QString Programmordner::ini(const QString& section, const QString& key) const
{
    return frame::cdIni(fake.services).read(section, key);
}

QStringList Programmordner::dateien() const
{
    // The settings file's own lock file stays for good (see platform/ini); it is no leftover.
    QStringList liste = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    liste.removeAll(QStringLiteral("Cd.ini.lock"));
    return liste;
}

KleinesLaufwerk::KleinesLaufwerk(const char* optionen)
{
    pfad = basis.file("lw");
    QDir().mkpath(pfad);
    // mount returns 0 on success; any failure, such as missing rights, leaves bereit false.
    bereit = ::mount("tmpfs", QFile::encodeName(pfad).constData(), "tmpfs", 0, optionen) == 0;
}

KleinesLaufwerk::~KleinesLaufwerk()
{
    if (bereit)
        ::umount2(QFile::encodeName(pfad).constData(), MNT_DETACH);
}

void KleinesLaufwerk::cdIniAnlegen() const
{
    QFile ini(pfad + "/Cd.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ASSERT_EQ(ini.write("[DB]\r\nDB Name0=filme\r\n"), 22);
}

void KleinesLaufwerk::füllen(int freiKb) const
{
    QFile füllung(pfad + "/füllung");
    ASSERT_TRUE(füllung.open(QIODevice::WriteOnly));
    const QByteArray block(1024, 'x');
    // Writes 1 KiB blocks until a write or flush falls short, then shortens the file by freiKb
    // KiB; with freiKb 8 that frees 8192 bytes.
    while (füllung.write(block) == block.size() && füllung.flush()) {
    }
    füllung.close();
    füllung.resize(füllung.size() - qint64(freiKb) * 1024);
}

}  // namespace testing_support
