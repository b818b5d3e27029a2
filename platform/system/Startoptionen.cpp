#include "platform/system/Startoptionen.h"

#include <QApplication>
#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

namespace {

enum class Art { Hilfe, Version, Sitzung };

struct Option {
    std::string_view name;
    Art art;
};

constexpr Option Optionen[] = {
    {"--help", Art::Hilfe},
    {"--version", Art::Version},
    // A desktop's session manager starts a program it restores with the
    // session's name, which Qt takes for itself.
    {"-session", Art::Sitzung},
    {"--session", Art::Sitzung},
};

const Option* option(std::string_view argument)
{
    for (const Option& o : Optionen)
        if (o.name == argument)
            return &o;
    return nullptr;
}

int ablehnen(const Programmaufruf& programm, std::FILE* err, const std::string& grund)
{
    std::fprintf(err, "%s: %s\n%s", programm.befehl, grund.c_str(), aufrufzeile(programm).c_str());
    return 2;
}

}  // namespace

std::string aufrufzeile(const Programmaufruf& programm)
{
    return std::string("Aufruf: ") + programm.befehl + " [--help | --version]\n";
}

std::optional<int> startoptionen(int argc, const char* const* argv, const Programmaufruf& programm, std::FILE* out,
                                 std::FILE* err)
{
    // The whole line is judged before anything is answered: a wrong word
    // after --help is refused as it would be before it.
    const Option* erste = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const Option* o = option(argument);
        if (!o) {
            const char* art = argument.starts_with('-') ? "unbekannte Option" : "unerwartetes Argument";
            return ablehnen(programm, err, std::string(art) + " \"" + argv[i] + "\"");
        }
        if (o->art == Art::Sitzung) {
            if (i + 1 == argc)
                return ablehnen(programm, err, "zur Option \"" + std::string(argument) + "\" fehlt der Wert");
            ++i;
            continue;
        }
        if (!erste)
            erste = o;
    }
    if (!erste)
        return std::nullopt;
    if (erste->art == Art::Hilfe) {
        const std::string text = aufrufzeile(programm) + "\n" + programm.beschreibung
                                 + "\nOptionen:\n"
                                   "  --help     zeigt diese Hilfe und endet\n"
                                   "  --version  zeigt die Version und endet\n";
        std::fputs(text.c_str(), out);
    } else {
        std::fprintf(out, "%s %s\n", programm.name, programm.version);
    }
    return std::fflush(out) == 0 ? 0 : 1;
}

std::string keineAnzeige(const Programmaufruf& programm, const std::string& display, const std::string& wayland)
{
    std::string grund;
    if (display.empty() && wayland.empty()) {
        grund = "weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt";
    } else {
        if (!display.empty())
            grund = "DISPLAY \"" + display + "\"";
        if (!wayland.empty())
            grund += (grund.empty() ? "" : " und ") + std::string("WAYLAND_DISPLAY \"") + wayland + "\"";
        grund += " nicht erreichbar";
    }
    return std::string(programm.befehl) + ": keine Anzeige gefunden (" + grund + ")\n";
}

namespace {

// What Qt said while the application was being made: held back, so that a
// start without a display says only its own line.
struct Meldung {
    QtMsgType typ;
    QByteArray datei;
    int zeile;
    QByteArray funktion;
    QByteArray kategorie;
    QString text;
};

// The message handler is a plain function: what it needs lives here while
// the application is being made, and only then.
const Programmaufruf* WerStartet = nullptr;
std::vector<Meldung>* Zurueckgehalten = nullptr;

void waehrendDesAufbaus(QtMsgType typ, const QMessageLogContext& kontext, const QString& text)
{
    if (typ == QtFatalMsg) {
        // The one fatal message of the application's making: no platform
        // plugin could reach a display.
        const std::string zeile = keineAnzeige(*WerStartet, qgetenv("DISPLAY").toStdString(),
                                               qgetenv("WAYLAND_DISPLAY").toStdString());
        std::fputs(zeile.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    Zurueckgehalten->push_back({typ, kontext.file, kontext.line, kontext.function, kontext.category, text});
}

const char* oderNull(const QByteArray& text)
{
    return text.isNull() ? nullptr : text.constData();
}

}  // namespace

std::unique_ptr<QApplication> anwendung(int& argc, char** argv, const Programmaufruf& programm)
{
    std::vector<Meldung> meldungen;
    WerStartet = &programm;
    Zurueckgehalten = &meldungen;
    const QtMessageHandler vorher = qInstallMessageHandler(waehrendDesAufbaus);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(vorher);
    WerStartet = nullptr;
    Zurueckgehalten = nullptr;
    for (const Meldung& m : meldungen)
        qt_message_output(m.typ,
                          QMessageLogContext(oderNull(m.datei), m.zeile, oderNull(m.funktion), oderNull(m.kategorie)),
                          m.text);
    return app;
}

}  // namespace sys
