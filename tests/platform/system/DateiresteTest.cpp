// The leftovers of a child program's run: removed once the process that wrote
// them is gone, kept while it runs, whatever the clocks compared say.
#include "platform/system/Dateireste.h"
#include "tests/support/TempFolder.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::TempFolder;

namespace {

enum class Schreiber { Tot, Laeuft, Uebernahme, Dieser };

struct Restfall {
    const char* name;
    Schreiber schreiber;
    // The file's last change, in seconds after the writer's start (negative: before).
    double geaendert;
    bool bleibt;
};

// A process that waits until it is killed, named as the take-over child when asked;
// it runs under that name when this returns.
pid_t starten(bool alsUebernahme)
{
    int bereit[2];
    if (::pipe(bereit) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (alsUebernahme)
            ::prctl(PR_SET_NAME, "jetimport", 0, 0, 0);
        if (::write(bereit[1], "r", 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    char c = 0;
    if (pid > 0 && ::read(bereit[0], &c, 1) != 1)
        c = 0;
    ::close(bereit[0]);
    ::close(bereit[1]);
    return c == 'r' ? pid : -1;
}

void beenden(pid_t pid)
{
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

class Dateireste : public ::testing::TestWithParam<Restfall> {};

}  // namespace

TEST_P(Dateireste, GehenMitIhremSchreiber)
{
    const Restfall& fall = GetParam();
    TempFolder folder;
    const QString ziel = folder.file("filme.mdb");
    const QDateTime start = QDateTime::currentDateTime();
    pid_t pid = ::getpid();
    pid_t kind = -1;
    if (fall.schreiber != Schreiber::Dieser) {
        kind = starten(fall.schreiber == Schreiber::Uebernahme);
        ASSERT_GT(kind, 0);
        pid = kind;
        if (fall.schreiber == Schreiber::Tot) {
            beenden(kind);
            kind = -1;
        }
    }
    const QString rest = folder.write(QStringLiteral(".filme.mdb.%1.jetimport").arg(pid), "halb");
    QFile datei(rest);
    ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
    ASSERT_TRUE(datei.setFileTime(start.addMSecs(qint64(fall.geaendert * 1000)), QFileDevice::FileModificationTime));
    datei.close();
    const QString anderes = folder.write(QStringLiteral(".filme.mdb.%1.fremd").arg(pid), "bleibt");

    sys::resteEntfernen(ziel, sys::ImportRestarten);
    EXPECT_EQ(QFile::exists(rest), fall.bleibt);
    EXPECT_TRUE(QFile::exists(anderes)) << "a kind of file that is not asked for";
    beenden(kind);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Dateireste,
    ::testing::Values(Restfall{"EinToterSchreiber", Schreiber::Tot, 0.5, false},
                      Restfall{"DieserProzess", Schreiber::Dieser, 0.5, false},
                      Restfall{"EinLaufenderDerNachSeinemStartSchrieb", Schreiber::Laeuft, 0.5, true},
                      // The start time and the change time come from two clocks, which differ by a little.
                      Restfall{"EinLaufenderDenDieUhrenKurzNachDerAenderungStartenSehen", Schreiber::Laeuft, -1.0, true},
                      Restfall{"EineNummerDieSeitherEinAndererBekam", Schreiber::Laeuft, -5.0, false},
                      Restfall{"EineNummerDieVorLangemEinAndererHatte", Schreiber::Laeuft, -3600.0, false},
                      // A running take-over child keeps its files, whatever their time says.
                      Restfall{"DieLaufendeUebernahme", Schreiber::Uebernahme, -3600.0, true}),
    [](const ::testing::TestParamInfo<Restfall>& i) { return std::string(i.param.name); });
