/*
 * Constructing a Mitschnitt sets Qt's filter rules, makes it the active instance and installs a
 * static handler. The handler sends each line whose category starts with "rondavex." to that
 * instance, which keeps it in two lists. Every other line goes on to the handler that was there
 * before. Destruction puts that handler back and returns the rules to Qt's defaults, so instances
 * are meant to live one at a time, as gesagt() builds them.
 */
#include "tests/support/Mitschnitt.h"

#include <QLoggingCategory>

namespace testing_support {

namespace {

// A Qt message handler is a plain function with no user data, so fangen finds its instance only
// through this pointer.
Mitschnitt* Aktiv = nullptr;

}  // namespace

Mitschnitt::Mitschnitt(Regeln regeln)
{
    QLoggingCategory::setFilterRules(regeln == Regeln::Eingeschaltet ? QStringLiteral("rondavex.*=true") : QString());
    Aktiv = this;
    m_vorher = qInstallMessageHandler(&Mitschnitt::fangen);
}

Mitschnitt::~Mitschnitt()
{
    qInstallMessageHandler(m_vorher);
    Aktiv = nullptr;
    QLoggingCategory::setFilterRules(QString());
}

void Mitschnitt::fangen(QtMsgType typ, const QMessageLogContext& kontext, const QString& text)
{
    // A null category counts as empty, which is not ours and goes on to Qt.
    const QString kategorie = QString::fromUtf8(kontext.category ? kontext.category : "");
    if (!Aktiv || !kategorie.startsWith(QLatin1String("rondavex."))) {
        // Qt's own lines go where they went before.
        if (Aktiv && Aktiv->m_vorher)
            Aktiv->m_vorher(typ, kontext, text);
        else
            qt_message_output(typ, kontext, text);
        return;
    }
    Aktiv->m_zeilen.push_back({typ, kategorie, text});
    Aktiv->m_alle << kategorie + QStringLiteral(": ") + text;
}

QStringList Mitschnitt::warnungen(const char* kategorie) const
{
    // The category must match exactly: asking for "rondavex.tools" leaves out a warning of
    // "rondavex.tools.grid".
    QStringList texte;
    for (const Zeile& z : m_zeilen)
        if (z.typ == QtWarningMsg && z.kategorie == QLatin1String(kategorie))
            texte << z.text;
    return texte;
}

QStringList gesagt(const char* kategorie, const std::function<void()>& lauf)
{
    if (!Mitschnitt::umgebungHatRegeln()) {
        SCOPED_TRACE("as a user starts the program");
        // Its scope ends at the brace, so its handler is gone before the second instance is built.
        const Mitschnitt still(Mitschnitt::Regeln::Vorgabe);
        lauf();
        EXPECT_EQ(still.alle(), QStringList()) << "said without being turned on";
    }
    SCOPED_TRACE("with QT_LOGGING_RULES=rondavex.*=true");
    const Mitschnitt an(Mitschnitt::Regeln::Eingeschaltet);
    lauf();
    return an.warnungen(kategorie);
}

void PrintTo(const Uebergangsfall& fall, std::ostream* os)
{
    *os << fall.name;
}

std::string fallname(const ::testing::TestParamInfo<Uebergangsfall>& fall)
{
    return fall.param.name;
}

void sagtNurEingeschaltet(const char* kategorie, const Uebergangsfall& fall)
{
    // filter() matches a part of a warning, so a case's warning may stop at the ":" before the
    // system's own words.
    const QStringList warnungen = gesagt(kategorie, fall.lauf);
    EXPECT_FALSE(warnungen.filter(QString::fromUtf8(fall.warnung)).isEmpty())
        << "no warning of " << kategorie << " says \"" << fall.warnung << "\" among:\n"
        << warnungen.join('\n').toStdString();
}

}  // namespace testing_support
