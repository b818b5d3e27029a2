// What both programs do at their start and end besides the window: the
// command line, the end signals, a window brought to the front for a later start.
#include "platform/system/Aktivierung.h"
#include "platform/system/Endesignale.h"
#include "platform/system/Startoptionen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The program description passed to every call here. Its first field is the name that begins each
// error line and the usage line ("probe: …", "Aufruf: probe"), even though argv[0] below ends in
// "Probe". The second and fourth fields make the version line "Probe 9.8.7", and the third is the
// description inside the help text.
const sys::Programmaufruf Probe{"probe", "Probe", "Probe prüft.\n", "9.8.7"};

// One command-line case. The name becomes the gtest case name. A status of nullopt means
// startoptionen lets the program go on starting; a value is the exit status it asks for, with the
// exact texts expected on stdout and stderr.
struct Aufruf {
    const char* name;
    std::vector<const char*> argumente;
    std::optional<int> status;
    std::string out;
    std::string err;
};

// What startoptionen writes to its two streams.
struct Ausgabe {
    std::optional<int> status;
    std::string out;
    std::string err;
};

// Puts a program path in front as argv[0], so each case lists only its arguments. Both streams are
// captured in memory through open_memstream.
Ausgabe aufrufen(std::vector<const char*> argumente)
{
    argumente.insert(argumente.begin(), "/usr/lib/probe/Probe");
    char* outText = nullptr;
    char* errText = nullptr;
    size_t outSize = 0;
    size_t errSize = 0;
    // open_memstream grows its own buffer and updates the text pointer and size only on fflush or
    // fclose. The two fclose calls must therefore come before the strings are read.
    std::FILE* out = ::open_memstream(&outText, &outSize);
    std::FILE* err = ::open_memstream(&errText, &errSize);
    Ausgabe a;
    a.status = sys::startoptionen(int(argumente.size()), argumente.data(), Probe, out, err);
    std::fclose(out);
    std::fclose(err);
    // The size comes from the stream, so the copy takes exactly the bytes written. The buffers
    // belong to the caller after fclose and are released with free.
    a.out.assign(outText, outSize);
    a.err.assign(errText, errSize);
    std::free(outText);
    std::free(errText);
    return a;
}

// The expected help text: the usage line, the description taken from Probe, then the two options.
const std::string Hilfe = "Aufruf: probe [--help | --version]\n"
                          "\n"
                          "Probe prüft.\n"
                          "\n"
                          "Optionen:\n"
                          "  --help     zeigt diese Hilfe und endet\n"
                          "  --version  zeigt die Version und endet\n";

class Startoptionen : public ::testing::TestWithParam<Aufruf> {};

// The rules these cases pin down. Every argument is checked before anything is printed, so an
// unknown option or a stray argument refuses with status 2 even after --help or --version. Among
// the valid ones, the first option decides. -session and --session consume the next argument even
// when it looks like an option; without a value they are refused. Qt's own options such as
// -platform count as unknown.
const Aufruf aufrufe[] = {
    {"NoArguments", {}, std::nullopt, "", ""},
    {"Help", {"--help"}, 0, Hilfe, ""},
    {"Version", {"--version"}, 0, "Probe 9.8.7\n", ""},
    {"TheFirstDecides", {"--version", "--help"}, 0, "Probe 9.8.7\n", ""},
    {"UnknownOption", {"--bogus", "--help"}, 2, "",
     "probe: unbekannte Option \"--bogus\"\nAufruf: probe [--help | --version]\n"},
    {"AnUnknownOptionAfterVersionIsRefusedToo", {"--version", "--bogus"}, 2, "",
     "probe: unbekannte Option \"--bogus\"\nAufruf: probe [--help | --version]\n"},
    {"AnUnknownOptionAfterHelpIsRefusedToo", {"--help", "-x"}, 2, "",
     "probe: unbekannte Option \"-x\"\nAufruf: probe [--help | --version]\n"},
    {"AnArgumentAfterHelpIsRefusedToo", {"--help", "filme.mdb"}, 2, "",
     "probe: unerwartetes Argument \"filme.mdb\"\nAufruf: probe [--help | --version]\n"},
    {"QtsOwnOptionsAreNoneOfOurs", {"-platform", "xcb"}, 2, "",
     "probe: unbekannte Option \"-platform\"\nAufruf: probe [--help | --version]\n"},
    {"ASessionManagersRestartStartsAsUsual", {"-session", "10d2c3a4b5e6f7000_1765000000_1"}, std::nullopt, "", ""},
    {"ASessionOfTwoDashesToo", {"--session", "abc"}, std::nullopt, "", ""},
    {"ASessionWithoutItsNameIsRefused", {"-session"}, 2, "",
     "probe: zur Option \"-session\" fehlt der Wert\nAufruf: probe [--help | --version]\n"},
    {"ASessionWithoutItsNameAfterVersionIsRefused", {"--version", "--session"}, 2, "",
     "probe: zur Option \"--session\" fehlt der Wert\nAufruf: probe [--help | --version]\n"},
    {"TheSessionsNameIsNoOption", {"-session", "--help"}, std::nullopt, "", ""},
    {"AfterTheSessionTheNextArgumentIsJudged", {"-session", "abc", "--version"}, 0, "Probe 9.8.7\n", ""},
    {"AFileNameSelectsNothing", {"/home/anna/filme.mdb"}, 2, "",
     "probe: unerwartetes Argument \"/home/anna/filme.mdb\"\nAufruf: probe [--help | --version]\n"},
};

}  // namespace

// All three outputs are compared exactly, so a stray byte on either stream fails the case.
TEST_P(Startoptionen, InformOnStdoutOrRefuseOnStderrBeforeAnyWindow)
{
    const Ausgabe a = aufrufen(GetParam().argumente);
    EXPECT_EQ(a.status, GetParam().status);
    EXPECT_EQ(a.out, GetParam().out);
    EXPECT_EQ(a.err, GetParam().err);
}

// The case's name field becomes the test name, so each name must stay a valid gtest identifier of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faelle, Startoptionen, ::testing::ValuesIn(aufrufe),
                         [](const ::testing::TestParamInfo<Aufruf>& i) { return std::string(i.param.name); });

// Every write to /dev/full fails, so the help text cannot be printed. startoptionen must then
// report 1, not the 0 of a successful --help. Systems without the device skip the test.
TEST(Startoptionen, AnOutputThatCannotBeWrittenEndsWithAFailure)
{
    std::FILE* voll = std::fopen("/dev/full", "w");
    if (!voll)
        GTEST_SKIP() << "no /dev/full";
    const char* argumente[] = {"probe", "--help"};
    EXPECT_EQ(sys::startoptionen(2, argumente, Probe, voll, stderr), 1);
    std::fclose(voll);
}

// Without a display the one line says which of the display variables was set.
TEST(KeineAnzeige, NamesTheDisplaysThatWereSetAndCouldNotBeReached)
{
    // All four combinations of the two display variables being empty or set. An empty value is
    // reported as "not set", and a set one is quoted by name and value.
    const struct {
        const char* display;
        const char* wayland;
        const char* zeile;
    } faelle[] = {
        {"", "", "probe: keine Anzeige gefunden (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)\n"},
        {":1", "", "probe: keine Anzeige gefunden (DISPLAY \":1\" nicht erreichbar)\n"},
        {"", "wayland-0", "probe: keine Anzeige gefunden (WAYLAND_DISPLAY \"wayland-0\" nicht erreichbar)\n"},
        {":1", "wayland-0",
         "probe: keine Anzeige gefunden (DISPLAY \":1\" und WAYLAND_DISPLAY \"wayland-0\" nicht erreichbar)\n"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(sys::keineAnzeige(Probe, f.display, f.wayland), f.zeile);
}

namespace {

// Runs events in slices of up to 10 ms until done holds or ms milliseconds pass (3000 by default).
// The last check is returned, so a condition met on the final pass still counts, and a window that
// is never activated cannot hang the test.
bool wartenAuf(const std::function<bool()>& done, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Passing nullptr as the new action only reads the current one. The result is true only when the
// handler is back at SIG_DFL.
bool aufVorgabe(int signal)
{
    struct sigaction jetzt {};
    return ::sigaction(signal, nullptr, &jetzt) == 0 && jetzt.sa_handler == SIG_DFL;
}

// Ends the event loop with 7 after `ms`, should nothing else end it before.
struct Notbremse {
    // The exit code 7 tells a loop ended by this timer apart from the 0 the tests expect from
    // exec(). The timer is destroyed with the struct, so it cannot fire into a later test.
    explicit Notbremse(int ms)
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        timer.start(ms);
    }
    QTimer timer;
};

// Parameterized over the signal number; the three signals are listed in the instantiation below.
class Endesignal : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(Endesignal, EndsTheEventLoopAsItsLastWindowWouldAndGivesTheSignalBack)
{
    {
        // The inner scope makes the object's destructor run before the disposition check after the
        // block.
        sys::Endesignale signale;
        const int signal = GetParam();
        // The single-shot timer only fires once exec() runs the loop, so the signal arrives 20 ms
        // into the event loop.
        QTimer::singleShot(20, [signal] { ::kill(::getpid(), signal); });
        // A timer that would end the loop only much later, should the signal not.
        const Notbremse notbremse(10000);
        // A signal must end the loop with 0, as closing the last window would, not with the
        // emergency timer's 7.
        EXPECT_EQ(signale.exec(), 0);
        EXPECT_EQ(signale.empfangen(), GetParam());
    }
    EXPECT_TRUE(aufVorgabe(GetParam())) << "the program's own handling goes with the object";
}

TEST_P(Endesignal, OneThatCameDuringTheStartEndsTheProgramBeforeItsLoop)
{
    sys::Endesignale signale;
    // raise() runs the handler before it returns. The following check shows that the handler
    // itself does not yet update what empfangen() reports.
    ASSERT_EQ(::raise(GetParam()), 0);
    EXPECT_EQ(signale.empfangen(), 0) << "nothing happens inside the signal handler";
    const Notbremse notbremse(3000);
    // The signal was recorded before the loop existed. exec() must still honour it and return 0,
    // well before the 3-second timer.
    EXPECT_EQ(signale.exec(), 0);
    EXPECT_EQ(signale.empfangen(), GetParam());
}

TEST_P(Endesignal, OneThatCameWhileAMessageBoxOfTheStartWaitedEndsTheProgramBeforeItsLoop)
{
    sys::Endesignale signale;
    ASSERT_EQ(::raise(GetParam()), 0);
    // The events run as the box's own loop runs them: it takes the signal, and the box stays.
    ASSERT_TRUE(wartenAuf([&] { return signale.empfangen() != 0; }));
    EXPECT_EQ(signale.empfangen(), GetParam());
    const Notbremse notbremse(3000);
    // Once taken up while the box waited, the signal still ends the program when the main loop is
    // entered.
    EXPECT_EQ(signale.exec(), 0);
}

TEST_P(Endesignal, OneThatTheProgramWasStartedWithIgnoredStaysIgnoredAsUnderNohup)
{
    // Sets SIG_IGN before the object is built, as nohup does, and keeps the previous disposition
    // in vorher so it can be restored after the checks.
    struct sigaction ignorieren {};
    ignorieren.sa_handler = SIG_IGN;
    sigemptyset(&ignorieren.sa_mask);
    struct sigaction vorher {};
    ASSERT_EQ(::sigaction(GetParam(), &ignorieren, &vorher), 0);
    {
        sys::Endesignale signale;
        ASSERT_EQ(::raise(GetParam()), 0);
        // For 200 ms of event processing, the ignored signal must not be reported as received.
        EXPECT_FALSE(wartenAuf([&] { return signale.empfangen() != 0; }, 200));
    }
    struct sigaction jetzt {};
    ASSERT_EQ(::sigaction(GetParam(), nullptr, &jetzt), 0);
    EXPECT_EQ(jetzt.sa_handler, SIG_IGN) << "given back as it was";
    // Restores the disposition the process had before the test, so later cases start from it.
    ASSERT_EQ(::sigaction(GetParam(), &vorher, nullptr), 0);
}

// sigabbrev_np gives the signal's abbreviation without the "SIG" prefix, for example "TERM", which
// serves as the case name.
INSTANTIATE_TEST_SUITE_P(Signale, Endesignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(sigabbrev_np(i.param)); });

TEST(NachVorn, AMinimizedWindowComesBackInItsFormerStateAndTakesTheFocusFromAnother)
{
    // The minimized window is tested from both a normal and a maximized state, because restoring
    // must return to the state it had before.
    for (const bool maximiert : {false, true}) {
        QWidget haupt;
        haupt.resize(300, 200);
        if (maximiert)
            haupt.showMaximized();
        else
            haupt.show();
        QWidget andere;
        andere.show();
        andere.activateWindow();
        ASSERT_TRUE(wartenAuf([&] { return andere.isActiveWindow(); }));
        // The minimized flag is added to the existing state, so a maximized window keeps its
        // maximized flag while minimized.
        haupt.setWindowState(haupt.windowState() | Qt::WindowMinimized);
        ASSERT_TRUE(haupt.isMinimized());

        sys::nachVorn(haupt, {"probe-1_TIME42", "token"});
        EXPECT_TRUE(wartenAuf([&] { return haupt.isActiveWindow(); })) << maximiert;
        EXPECT_TRUE(haupt.isVisible());
        EXPECT_FALSE(haupt.isMinimized());
        EXPECT_EQ(haupt.isMaximized(), maximiert);
        EXPECT_EQ(QApplication::activeWindow(), &haupt);
    }
}

// With an empty second argument, a hidden window must still be shown and become active.
TEST(NachVorn, AHiddenWindowIsShown)
{
    QWidget haupt;
    sys::nachVorn(haupt, {});
    EXPECT_TRUE(haupt.isVisible());
    EXPECT_TRUE(wartenAuf([&] { return haupt.isActiveWindow(); }));
}

TEST(Startkennung, GivesTheLaunchersTimeAndTheMessageThatEndsItsFeedback)
{
    // The value is the decimal number after "_TIME", and it may follow a path-like prefix. An id
    // without the marker, with non-digits after it, or empty yields 0.
    EXPECT_EQ(sys::startupTime("rondavex-4711-rechner-_TIME81234567"), 81234567u);
    EXPECT_EQ(sys::startupTime("gnome-shell/rondavex/2-4-rechner_TIME5"), 5u);
    EXPECT_EQ(sys::startupTime("ohne-zeit"), 0u);
    EXPECT_EQ(sys::startupTime("kaputt_TIMEzwölf"), 0u);
    EXPECT_EQ(sys::startupTime(""), 0u);

    EXPECT_EQ(sys::startupRemoveMessage("rondavex-1_TIME2"), "remove: ID=\"rondavex-1_TIME2\"");
    EXPECT_EQ(sys::startupRemoveMessage("mit \"quote\" und \\"), "remove: ID=\"mit \\\"quote\\\" und \\\\\"");
    // An empty id gives an empty message rather than a remove line with an empty ID.
    EXPECT_EQ(sys::startupRemoveMessage(""), "");
}

TEST(Startkennung, TheMessageGoesInPiecesOfTwentyBytesWithItsClosingNul)
{
    // The lengths sit around one and two multiples of StartupPiece. Because the closing NUL needs
    // a byte of its own, a length of exactly StartupPiece needs a second piece: a length of 20
    // gives 20 / 20 + 1 = 2 pieces.
    for (const int laenge : {1, 19, 20, 21, 39, 40, 41}) {
        const QByteArray message(laenge, 'm');
        const QList<QByteArray> pieces = sys::startupMessagePieces(message);
        ASSERT_EQ(pieces.size(), laenge / sys::StartupPiece + 1) << laenge;
        QByteArray whole;
        for (const QByteArray& piece : pieces) {
            // Every piece has the full StartupPiece size, including the last one, which is padded
            // with NULs as the next check confirms.
            EXPECT_EQ(piece.size(), sys::StartupPiece) << laenge;
            whole += piece;
        }
        EXPECT_TRUE(whole.startsWith(message + '\0')) << laenge;
        EXPECT_EQ(whole.mid(laenge), QByteArray(whole.size() - laenge, '\0')) << laenge;
    }
    // An empty message yields no pieces at all, not a single piece holding only the NUL.
    EXPECT_TRUE(sys::startupMessagePieces({}).isEmpty()) << "no start-up id, no message";
}
