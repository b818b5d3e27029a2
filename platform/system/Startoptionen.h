#pragma once
// What a program answers to its command line before it makes any window (and
// so without a display): --help and --version inform on stdout and end the
// program with 0 (the first of them decides); anything else, wherever it
// stands, is refused on stderr with 2. They select nothing: the program folder
// is found as at every start.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

class QApplication;

namespace sys {

struct Programmaufruf {
    const char* befehl;        // the command a user types ("rondavex")
    const char* name;          // the program's name in the version line ("Rondavex")
    const char* beschreibung;  // what it does, a few lines ending in "\n"
    const char* version;
};

// The usage line, as the manual's synopsis has it.
std::string aufrufzeile(const Programmaufruf& programm);

// The exit status when the command line ends the program, nullopt when it starts.
std::optional<int> startoptionen(int argc, const char* const* argv, const Programmaufruf& programm,
                                 std::FILE* out = stdout, std::FILE* err = stderr);

// The program's application. With no display to show a window on, it says so
// in one line on stderr and ends the program with 1, where Qt would abort.
std::unique_ptr<QApplication> anwendung(int& argc, char** argv, const Programmaufruf& programm);

// That line, for the display variables as they are set ("" when unset).
std::string keineAnzeige(const Programmaufruf& programm, const std::string& display, const std::string& wayland);

}  // namespace sys
