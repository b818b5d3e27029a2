#include "platform/system/ProgramFolder.h"
#include "platform/system/QtServices.h"
#include "platform/system/Services.h"
#include "tests/support/Doubles.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

using testing_support::TempFolder;

TEST(UserStore, LivesUnderXdgConfigHomeAndFallsBackToDotConfig)
{
    TempFolder home;
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    const struct {
        QByteArray xdg;
        QString path;
    } cases[] = {
        {home.path().toUtf8(), home.path() + "/Rondavex/Rondavex.ini"},
        {home.path().toUtf8() + "/", home.path() + "/Rondavex/Rondavex.ini"},
        {"", QDir::homePath() + "/.config/Rondavex/Rondavex.ini"},
        // Not a place of its own: it would move with the working directory.
        {"relativ/einstellungen", QDir::homePath() + "/.config/Rondavex/Rondavex.ini"},
    };
    for (const auto& c : cases) {
        qputenv("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(sys::userStorePath(), c.path) << c.xdg.constData();
    }
    qputenv("XDG_CONFIG_HOME", oldXdg);
}

TEST(UserStore, KeepsValuesPerSectionAcrossInstancesAndCreatesItsFolder)
{
    TempFolder home;
    const QString path = home.path() + "/Rondavex/Rondavex.ini";
    sys::IniUserStore(path).saveSetting("Datei", "Pfad", "/home/anna/Bilder/");
    sys::IniUserStore(path).saveSetting("Settings", "Cover Update", "1");
    sys::IniUserStore ini(path);
    const sys::UserStore& store = ini;
    EXPECT_EQ(store.getSetting("Datei", "Pfad"), "/home/anna/Bilder/");
    EXPECT_EQ(store.getSetting("Settings", "Cover Update"), "1");
    EXPECT_EQ(store.getSetting("Settings", "Fehlt", "vorgabe"), "vorgabe");
}

namespace {

// The doubles of a test's context but the printer.
struct OhneDrucker {
    testing_support::FakeMessages messages;
    testing_support::FakeClock clock;
    testing_support::FakeUserStore userStore;
    testing_support::FakeShell shell;
    testing_support::FakeDialogs dialogs;
    testing_support::FakeDesktop desktop;
    testing_support::FakeSingleInstance singleInstance;
    testing_support::FakeDrives drives;
    sys::NetWeb web{std::chrono::seconds(3)};
    testing_support::FakeProzesse prozesse;
    testing_support::FakeFortschritt fortschritt;
};

}  // namespace

// A context is whole when it is built: none without its services, none from a
// set that lacks one, and no service of it can be set to none. A window gets
// the context as const and cannot put another service in the place of one.
static_assert(!std::is_default_constructible_v<sys::Services>);
static_assert(std::is_constructible_v<sys::Services, testing_support::FakeServices&>);
static_assert(!std::is_constructible_v<sys::Services, OhneDrucker&>);
static_assert(!std::is_assignable_v<sys::Dienst<sys::Printer>&, std::nullptr_t>);
static_assert(!std::is_assignable_v<sys::Dienst<sys::Printer>&, sys::Printer*>);
static_assert(std::is_assignable_v<sys::Dienst<sys::Printer>&, testing_support::FakePrinter&>);
static_assert(!std::is_assignable_v<decltype((std::declval<const sys::Services&>().printer)), sys::Printer&>);

TEST(Services, FileNamesLieInTheProgramFolder)
{
    testing_support::FakeServices fake("/opt/rdx");
    sys::Services& s = fake.services;
    EXPECT_EQ(s.file("Cd.ini"), "/opt/rdx/Cd.ini");
    s.programFolder = "/opt/rdx/";
    EXPECT_EQ(s.file("Backup"), "/opt/rdx/Backup");
}
