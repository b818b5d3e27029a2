#pragma once
// What the program says under its logging categories ("rondavex.*") while a
// test runs, caught instead of going to standard error.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testing_support {

class Mitschnitt {
public:
    // The rules of a run: Qt's own as a user starts the program, or those of
    // QT_LOGGING_RULES="rondavex.*=true".
    enum class Regeln { Vorgabe, Eingeschaltet };

    explicit Mitschnitt(Regeln regeln);
    ~Mitschnitt();
    Mitschnitt(const Mitschnitt&) = delete;
    Mitschnitt& operator=(const Mitschnitt&) = delete;

    // The warnings said under one category ("rondavex.catalogue"), in order.
    QStringList warnungen(const char* kategorie) const;
    // Every line of ours, whatever its category and kind, as "<category>: <text>".
    QStringList alle() const { return m_alle; }

    // Whether the user's environment sets rules of its own, which outrank a test's.
    static bool umgebungHatRegeln() { return qEnvironmentVariableIsSet("QT_LOGGING_RULES"); }

private:
    static void fangen(QtMsgType typ, const QMessageLogContext& kontext, const QString& text);

    struct Zeile {
        QtMsgType typ;
        QString kategorie;
        QString text;
    };
    std::vector<Zeile> m_zeilen;
    QStringList m_alle;
    QtMessageHandler m_vorher = nullptr;
};

// Runs `lauf` once as a user starts the program, where nothing of ours may be
// said (unless the environment sets rules of its own), and once with
// "rondavex.*" turned on; the warnings of `kategorie` in that second run.
// `lauf` builds what it needs afresh each time.
QStringList gesagt(const char* kategorie, const std::function<void()>& lauf);

// One case of a table of failures passed over: what the user does, with what
// he sees checked in it, and the warning that must name what was passed over
// and why.
struct Uebergangsfall {
    const char* name;
    std::function<void()> lauf;
    const char* warnung;
};

void PrintTo(const Uebergangsfall& fall, std::ostream* os);
std::string fallname(const ::testing::TestParamInfo<Uebergangsfall>& fall);

// Runs the case through gesagt() and checks that the category said its warning.
void sagtNurEingeschaltet(const char* kategorie, const Uebergangsfall& fall);

}  // namespace testing_support
