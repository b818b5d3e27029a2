// The programs on a real X server (Xvfb, where it is installed): their
// windows carry the class that their menu entries name and the program's
// icon, read with xprop as a user would; a later start brings the running
// window to the front with the focus and ends the launcher's start-up feedback.
#include "tests/Quellordner.h"
#include "tests/app/Programmordner.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

using testing_support::programmordnerAnlegen;
using testing_support::Programmstart;
using testing_support::Start;
using testing_support::TempFolder;
using testing_support::waitFor;

namespace {

// xcb hands each reply and event back in memory allocated with malloc, which the caller has to
// free. Wrapping it with std::free releases it on every return path, including the early returns
// and failed assertions below. A null Reply means the request failed; the error pointer is passed
// as nullptr, so the error itself is dropped.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// An X server of the test's own, on the first free display.
class XServer {
public:
    // Each failure leaves m_display empty. ok() is then false, and every test here skips instead
    // of failing on a machine without Xvfb.
    XServer()
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            return;
        // With -displayfd 1, Xvfb picks a free display itself and writes its number to standard
        // output. -nolisten tcp keeps it to the local socket. The single 1280x1024 screen at
        // 24-bit depth is the only one, which root() relies on.
        m_server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
        // It writes its display's number once it takes clients.
        if (!waitFor([&] { return m_server.waitForReadyRead(50) || m_server.canReadLine(); }, 10000))
            return;
        // For an output line of "99", the display becomes ":99". An empty line leaves m_display
        // empty, so the server counts as not usable.
        const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
        if (!number.isEmpty())
            m_display = ':' + number;
        // xcb_connect returns a connection object even when it fails, so m_c is set either way and
        // the destructor disconnects it. Only the error check decides whether the display is kept.
        m_c = xcb_connect(m_display.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(m_c))
            m_display.clear();
    }
    // The client connection is closed before the server is stopped. Terminate is then given up to
    // five seconds to take effect, so a test leaves no Xvfb behind.
    ~XServer()
    {
        if (m_c)
            xcb_disconnect(m_c);
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    bool ok() const { return !m_display.isEmpty(); }
    const QString& display() const { return m_display; }
    xcb_connection_t* c() const { return m_c; }
    // This is the root of the first screen. The server is started with exactly one screen, so that
    // is the only root.
    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root; }

    // only_if_exists is 0, so the server creates the atom when it does not exist yet. This is how
    // the test's own RDX_STEMPEL atom comes into being. A failed reply yields XCB_ATOM_NONE.
    xcb_atom_t atom(const char* name) const
    {
        const Reply<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    std::optional<quint32> cardinal(xcb_window_t w, const char* name) const
    {
        // This asks for one 32-bit unit from offset 0. A property that is missing, or that has
        // another type than CARDINAL, comes back with no value. The length check below turns that
        // into nullopt instead of a read past the data.
        const Reply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, atom(name), XCB_ATOM_CARDINAL, 0, 1), nullptr),
            &std::free);
        if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 4)
            return std::nullopt;
        return *static_cast<const quint32*>(xcb_get_property_value(r.get()));
    }
    bool viewable(xcb_window_t w) const
    {
        const Reply<xcb_get_window_attributes_reply_t> r(
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr), &std::free);
        // VIEWABLE means the window is mapped and so are all its ancestors. A window that is only
        // mapped under an unmapped parent does not count.
        return r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    // The viewable top-level windows of the process `pid`.
    std::vector<xcb_window_t> windowsOf(qint64 pid) const
    {
        std::vector<xcb_window_t> found;
        // Only direct children of the root are examined, since no window manager runs on this
        // server to reparent them. A child without _NET_WM_PID gives nullopt, which never equals
        // the pid, so it is skipped. Each child costs two round trips to the server.
        const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, root()), nullptr),
                                                 &std::free);
        if (!tree)
            return found;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            if (viewable(children[i]) && cardinal(children[i], "_NET_WM_PID") == quint32(pid))
                found.push_back(children[i]);
        return found;
    }
    xcb_window_t focus() const
    {
        const Reply<xcb_get_input_focus_reply_t> r(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr),
                                                   &std::free);
        // The focus can also be PointerRoot or None, which no window of the program equals.
        return r ? r->focus : xcb_window_t(XCB_NONE);
    }

private:
    QProcess m_server;
    QString m_display;
    xcb_connection_t* m_c = nullptr;
};

// The program is forced onto the xcb platform and the test's own display. WAYLAND_DISPLAY is
// removed, so Qt cannot prefer a Wayland session the test runs in. Inherited startup ids and
// activation tokens are removed too, so only an id the test sets itself reaches the program.
QProcessEnvironment aufX(const XServer& x)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", x.display());
    env.remove("WAYLAND_DISPLAY");
    env.remove("DESKTOP_STARTUP_ID");
    env.remove("XDG_ACTIVATION_TOKEN");
    return env;
}

// What xprop says of a property of a window.
QString xprop(const XServer& x, xcb_window_t w, const char* property)
{
    QProcess p;
    // -notype drops the type from the output. WM_CLASS then reads as `WM_CLASS = "instance",
    // "class"`, which the endsWith check in the test depends on.
    p.start("xprop", {"-display", x.display(), "-notype", "-id", QString::number(w), property});
    // The timeout result is not checked. A hung or missing xprop yields whatever it printed,
    // possibly an empty string, which simply fails the match and is read again.
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The StartupWMClass of a menu entry that the package ships.
QString startupWmClass(const char* desktopFile)
{
    const QString text = QString::fromUtf8(testing_support::fileBytes(RDX_SOURCE_DIR "/package/" + QString(desktopFile)));
    // MultilineOption lets ^ and $ match at each line of the file, and the first StartupWMClass=
    // line wins. With no such line, the capture is empty, which the test asserts against.
    return QRegularExpression("^StartupWMClass=(.*)$", QRegularExpression::MultilineOption).match(text).captured(1);
}

// One case per program. name becomes the test's name, program is what Start launches, and
// desktopFile is the shipped menu entry whose StartupWMClass the windows must carry.
struct Fensterfall {
    const char* name;
    const char* program;
    const char* desktopFile;
};

class Fensterklasse : public ::testing::TestWithParam<Fensterfall> {};

}  // namespace

TEST_P(Fensterklasse, EveryWindowCarriesTheMenuEntrysClassAndTheProgramsIcon)
{
    XServer x;
    if (!x.ok())
        GTEST_SKIP() << "no Xvfb installed";
    if (QStandardPaths::findExecutable("xprop").isEmpty())
        GTEST_SKIP() << "no xprop installed";
    TempFolder folder;
    TempFolder config;
    ASSERT_TRUE(programmordnerAnlegen(folder));
    // The expected class is read from the shipped menu entry itself. A change to either the entry
    // or the program shows up as a mismatch here.
    const QString klasse = startupWmClass(GetParam().desktopFile);
    ASSERT_FALSE(klasse.isEmpty()) << "the menu entry names no StartupWMClass";

    Start start(folder.path(), config.path(), aufX(x), GetParam().program);
    ASSERT_TRUE(start.runsPastTheSplash()) << start.output();
    // What xprop says of each window of the process, read again until every
    // one carries both: a window may be seen before its properties are.
    struct Lesung {
        // One window's reading. The window id is kept only to name the window in a failure
        // message.
        xcb_window_t fenster;
        QString wmClass;
        QString icon;  // the first line: the first picture's size
    };
    // _NET_WM_ICON can hold several pictures. Only the first line of xprop's output is kept, so
    // this checks that the first picture is 48 x 48.
    static const QRegularExpression ersteGröße("^_NET_WM_ICON =\\s+Icon \\(48 x 48\\):");
    // Only the second WM_CLASS string, the class, is compared. For a class K, `WM_CLASS = "a",
    // "K"` passes whatever the instance name is.
    const auto richtig = [&](const Lesung& l) {
        return l.wmClass.endsWith(", \"" + klasse + "\"") && ersteGröße.match(l.icon).hasMatch();
    };
    std::vector<Lesung> gelesen;
    waitFor(
        [&] {
            // The list is rebuilt from scratch on each round. A window that has gone, such as the
            // splash, drops out instead of holding the wait open until the timeout.
            gelesen.clear();
            for (const xcb_window_t w : x.windowsOf(start.process.processId()))
                gelesen.push_back({w, xprop(x, w, "WM_CLASS"), xprop(x, w, "_NET_WM_ICON").section('\n', 0, 0)});
            return !gelesen.empty() && std::all_of(gelesen.begin(), gelesen.end(), richtig);
        },
        20000);
    ASSERT_FALSE(gelesen.empty()) << "no window: " << start.output();
    // After the wait, each window is reported on its own. The failure message then names the
    // window and the property it lacks.
    for (const Lesung& l : gelesen) {
        EXPECT_TRUE(l.wmClass.endsWith(", \"" + klasse + "\"")) << "window " << l.fenster << ": " << l.wmClass.toStdString();
        EXPECT_TRUE(ersteGröße.match(l.icon).hasMatch()) << "window " << l.fenster << ": " << l.icon.toStdString();
    }
}

// The test names come from Fensterfall::name, so the two cases appear as .../Rondavex and
// .../Tools.
INSTANTIATE_TEST_SUITE_P(Programme, Fensterklasse,
                         ::testing::Values(Fensterfall{"Rondavex", "Rondavex", "org.rondavex.Rondavex.desktop"},
                                           Fensterfall{"Tools", "tools", "org.rondavex.Rondavex.Tools.desktop"}),
                         [](const ::testing::TestParamInfo<Fensterfall>& i) { return std::string(i.param.name); });

TEST(X11, ALaterStartTakesTheFocusBackWithItsStartupIdAndEndsItsFeedback)
{
    XServer x;
    if (!x.ok())
        GTEST_SKIP() << "no Xvfb installed";
    TempFolder folder;
    TempFolder config;
    ASSERT_TRUE(programmordnerAnlegen(folder));
    // The first start has no startup id. It becomes the running program that the second start must
    // hand over to.
    Start first(folder.path(), config.path(), aufX(x));
    ASSERT_TRUE(first.runsPastTheSplash()) << first.output();
    const qint64 pid = first.process.processId();
    // Exactly one window means the splash is gone and only the main window remains. The lambda
    // below relies on this to tell the main window.
    ASSERT_TRUE(waitFor([&] { return x.windowsOf(pid).size() == 1; }, 10000)) << x.windowsOf(pid).size() << " windows";
    // The running program's window: the main window, the splash being gone.
    const auto ihresFenster = [&](xcb_window_t w) {
        // The window list is fetched anew on each call. A focus on a window the program opens
        // later would also count.
        const std::vector<xcb_window_t> fenster = x.windowsOf(pid);
        return std::find(fenster.begin(), fenster.end(), w) != fenster.end();
    };

    // Another program's window takes the focus, and the launcher's watch on the root window begins.
    xcb_connection_t* c = x.c();
    // Another client's window is needed, so the focus can be taken away from the program before
    // the second start.
    const xcb_window_t andere = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, andere, x.root(), 0, 0, 200, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_map_window(c, andere);
    // The startup notification messages are sent to the root window with PropertyChange as their
    // event mask. Selecting that mask on the root is what delivers them to this connection later.
    xcb_change_window_attributes(c, x.root(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    ASSERT_TRUE(waitFor([&] { return x.viewable(andere); }, 5000));
    // No window manager runs, so the test moves the focus itself. XCB_CURRENT_TIME stands for the
    // server's time at the moment the request arrives.
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, andere, XCB_CURRENT_TIME);
    // The server's time now, as a launcher takes it from the user's click.
    const xcb_atom_t stempel = x.atom("RDX_STEMPEL");
    // Changing a property makes the server send a PropertyNotify that carries its current time.
    // This is a way to obtain a real server timestamp without any user input.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, andere, stempel, XCB_ATOM_STRING, 8, 1, "x");
    xcb_flush(c);
    xcb_timestamp_t jetzt = 0;
    // Events other than the matching PropertyNotify are read and dropped. A null event means the
    // connection broke, which the assertion catches.
    while (jetzt == 0) {
        const Reply<xcb_generic_event_t> e(xcb_wait_for_event(c), &std::free);
        ASSERT_TRUE(e);
        // The top bit of response_type marks events sent by another client. Masking it with 0x7f
        // lets those match their type as well.
        if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e.get());
            if (p->window == andere && p->atom == stempel)
                jetzt = p->time;
        }
    }
    // The focus is confirmed on the other window before the second start. The later focus check
    // then proves that the focus actually moved.
    ASSERT_EQ(x.focus(), andere);

    // The id ends in _TIME followed by the server time, for example _TIME12345 for a time of
    // 12345. That time was taken after the focus change, so a focus request stamped with it is not
    // older than the current focus and the server accepts it.
    const QString id = "rondavex-test-" + QString::number(jetzt) + "_TIME" + QString::number(jetzt);
    QProcessEnvironment env = aufX(x);
    env.insert("DESKTOP_STARTUP_ID", id);
    Start second(folder.path(), config.path(), env);
    // The second start has to end on its own, with exit code 0, once it has handed the start over
    // to the running program.
    ASSERT_TRUE(second.process.waitForFinished(15000));
    EXPECT_EQ(second.process.exitCode(), 0) << second.output();

    // The startup notification messages on the root window, put together.
    const xcb_atom_t begin = x.atom("_NET_STARTUP_INFO_BEGIN");
    // A startup notification text arrives split into client messages of 20 bytes each. The first
    // has type _NET_STARTUP_INFO_BEGIN and the rest _NET_STARTUP_INFO, and a NUL byte ends the
    // text.
    const xcb_atom_t more = x.atom("_NET_STARTUP_INFO");
    QByteArray nachricht;
    QList<QByteArray> nachrichten;
    const bool fokus = waitFor(
        [&] {
            // xcb_poll_for_event does not block, so each round drains only the events already
            // queued. The loop ends when it returns null.
            while (const Reply<xcb_generic_event_t> e{xcb_poll_for_event(c), &std::free}) {
                if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                    continue;
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e.get());
                if (m->type != begin && m->type != more)
                    continue;
                // A BEGIN message starts a new text, so the pieces of an earlier one that never
                // ended are discarded.
                if (m->type == begin)
                    nachricht.clear();
                const QByteArray stueck(reinterpret_cast<const char*>(m->data.data8), 20);
                // Only the bytes before the first NUL are appended. For example, a 45-byte text
                // arrives as 20, 20 and 5 bytes, and the NUL in the third message ends it.
                nachricht += stueck.left(stueck.indexOf('\0') < 0 ? 20 : stueck.indexOf('\0'));
                if (stueck.contains('\0'))
                    nachrichten << nachricht;
            }
            // Both the focus and the feedback are waited for. Checking only one of them would let
            // the other still be on its way when the assertions run.
            return ihresFenster(x.focus()) && !nachrichten.isEmpty();
        },
        5000);
    EXPECT_TRUE(fokus) << "focus on " << x.focus() << ", not a window of the running program";
    // Exactly one message is expected: a remove for the test's own id. A second message, or one
    // with any other content, fails the test.
    EXPECT_EQ(nachrichten, QList<QByteArray>{"remove: ID=\"" + id.toUtf8() + "\""});
    // The first program must still be running, so the second start handed over to it instead of
    // replacing it.
    EXPECT_EQ(first.process.state(), QProcess::Running);
}

// The shell that "Hilfe" and the reports use hands a page to xdg-open, and
// says it could not where xdg-open is missing (xdg-utils is only recommended),
// so that the window can tell the user.
TEST(X11, ThePageGoesToXdgOpenAndWithoutItTheShellSaysItCouldNot)
{
    XServer x;
    if (!x.ok())
        GTEST_SKIP() << "no Xvfb installed";
    // An empty folder used as the whole PATH guarantees that no xdg-open can be found.
    TempFolder ohne;
    TempFolder mit;
    const QString protokoll = mit.file("geoeffnet");
    mit.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + protokoll.toUtf8() + "'\n");
    ASSERT_TRUE(QFile::setPermissions(mit.file("xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // A name with spaces and an upper-case extension checks that the path is passed as one
    // argument and encoded as a file URL.
    const QString seite = mit.write("Seite mit Leerzeichen.HTML", "<html></html>");

    const auto öffnen = [&](const QString& pfad) {
        QProcessEnvironment env = aufX(x);
        // PATH is replaced, not extended, so only the chosen folder is searched.
        env.insert("PATH", pfad);
        // Desktops with their own opener are not the case here.
        for (const char* v : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
            env.remove(v);
        // The probe is launched with the page as its only argument. Its exit code is taken as the
        // shell's report of whether the page could be opened.
        Programmstart probe(RDX_OEFFNEN_PROBE, env, {seite});
        EXPECT_TRUE(probe.process.waitForFinished(15000));
        return probe.process.exitCode();
    };
    // Without xdg-open the probe has to end with exit code 1. The log file must not exist, since
    // no opener ran.
    EXPECT_EQ(öffnen(ohne.path()), 1) << "no xdg-open: the shell says it could not";
    EXPECT_FALSE(QFileInfo::exists(protokoll));
    EXPECT_EQ(öffnen(mit.path()), 0);
    // The log file is waited for instead of being checked once, so a script that finishes writing
    // after the probe has ended still counts.
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(protokoll); }, 10000));
    // The page arrives as an encoded file URL, so each space becomes %20, as in
    // "Seite%20mit%20Leerzeichen.HTML".
    EXPECT_EQ(QString::fromUtf8(testing_support::fileBytes(protokoll)).trimmed(), QString::fromUtf8(QUrl::fromLocalFile(seite).toEncoded()));
}
