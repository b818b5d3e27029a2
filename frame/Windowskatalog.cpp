/*
 * Converts a catalogue written by the Windows version into the native format by running the
 * external import program as a child process. przWindowsKatalog first clears leftovers of earlier
 * imports. It then spots a Jet or ACE file by its header, or an interrupted earlier take-over, and
 * asks the user. It renames the file aside to the ".jet.mdb" name and calls
 * windowsKatalogUebernehmen with that file as source and the old name as target. That call feeds a
 * progress display from the child's output, then shows the child's report or a cause built from
 * how it ended; on failure leftovers are removed and the rename is taken back.
 */
#include "frame/Windowskatalog.h"

#include "platform/db/FileRename.h"
#include "platform/system/Dateigrund.h"
#include "platform/system/Dateireste.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>

namespace frame {

namespace {

// One title shared by the progress display and every message box of the take-over.
const QString Titel = QStringLiteral("Windows-Katalog übernehmen");

// The headline names the file; the cause, the child's own sentence or ours,
// follows once.
QString fehlschlag(const QString& anzeigename, const QString& grund)
{
    return QStringLiteral("Die Datei \"%1\" kann nicht übernommen werden.\n\n%2").arg(anzeigename, grund);
}

// The child's last line on standard error is its cause; what libmdb wrote
// before it is noise for the user.
QString letzteZeile(const QString& ausgabe)
{
    // SkipEmptyParts drops only truly empty lines, so whitespace-only lines are skipped by the
    // trimmed check; "warnung\nFehler X\n  \n" gives "Fehler X".
    const QStringList zeilen = ausgabe.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto z = zeilen.crbegin(); z != zeilen.crend(); ++z) {
        if (!z->trimmed().isEmpty())
            return z->trimmed();
    }
    // Empty when standard error held only whitespace; grundVon then falls back to its own
    // sentence.
    return {};
}

QString absturz(int signal)
{
    // Only these signals count as a crash of the reader pointing to a damaged file; any other,
    // such as SIGTERM, is reported as an end from outside.
    static const std::pair<int, const char*> Namen[] = {
        {SIGSEGV, "Speicherzugriffsfehler"}, {SIGBUS, "Busfehler"},       {SIGABRT, "Programmabbruch"},
        {SIGFPE, "Rechenfehler"},            {SIGILL, "ungültiger Befehl"},
    };
    for (const auto& [nummer, name] : Namen) {
        if (nummer == signal)
            return QStringLiteral("Das Einlesen ist abgestürzt (Signal %1, %2); die Datei ist vermutlich beschädigt.")
                .arg(signal)
                .arg(QString::fromUtf8(name));
    }
    return QStringLiteral("Das Einlesen wurde von außen beendet (Signal %1).").arg(signal);
}

QString grundVon(const sys::Programmende& ende)
{
    using Art = sys::Programmende::Art;
    // A normal exit with status zero reaches this switch only when the target file is missing,
    // because the caller handles zero status plus an existing target before asking for a cause.
    switch (ende.art) {
    case Art::NichtGestartet:
        return QStringLiteral("Das Programm \"%1\" kann nicht gestartet werden (%2).").arg(JetimportProgramm, ende.fehler);
    case Art::Zeitlimit:
        return QStringLiteral("Das Einlesen hängt und wurde beendet.");
    case Art::Signal:
        return absturz(ende.code);
    case Art::Beendet:
    case Art::Abgebrochen: {
        const QString grund = letzteZeile(ende.fehlerausgabe);
        if (!grund.isEmpty())
            return grund;
        if (ende.erfolgreich())
            return QStringLiteral("Das Einlesen endete, ohne die neue Datei zu schreiben.");
        return QStringLiteral("Das Einlesen endete mit dem Status %1.").arg(ende.code);
    }
    }
    // Not reached for the listed kinds, each of which returns inside the switch.
    return {};
}

QString berichtVon(const QString& ziel)
{
    // The report lies at the path sys::importBericht derives from the target; a missing or
    // unreadable report gives an empty text, and the caller then shows its own sentence.
    QFile bericht(sys::importBericht(ziel));
    if (!bericht.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(bericht.readAll());
}

// The file's first `laenge` bytes; fewer for a shorter file, none for one
// that cannot be read or is no regular file (a named pipe would never answer).
QByteArray anfang(const QString& pfad, qsizetype laenge)
{
    QFile datei(pfad);
    return sys::dateiLesen(datei) ? datei.read(laenge) : QByteArray();
}

}  // namespace

bool istJetDatei(const QString& pfad)
{
    // Two signatures are accepted, Jet and ACE, both 19 bytes long; a shorter, unreadable or
    // non-regular file yields fewer bytes and never matches.
    const QByteArray kopf = anfang(pfad, 19);
    return kopf == QByteArray("\x00\x01\x00\x00Standard Jet DB", 19)
           || kopf == QByteArray("\x00\x01\x00\x00Standard ACE DB", 19);
}

bool istSqliteDatei(const QString& pfad)
{
    // The explicit length keeps the terminating zero byte of the 16-byte SQLite header in the
    // compared array.
    return anfang(pfad, 16) == QByteArray("SQLite format 3\0", 16);
}

bool windowsKatalogUebernehmen(const sys::Services& services, const QString& quelle, const QString& ziel,
                               const QString& anzeigename)
{
    auto anzeige = services.fortschritt->zeigen(Titel, QStringLiteral("\"%1\" wird gelesen …").arg(anzeigename));
    sys::Programmlauf lauf;
    lauf.programm = services.executable(JetimportProgramm);
    lauf.argumente = {quelle, ziel};
    // A line such as "Zeilen 120 von 4000" sets the progress to 120 of 4000 and shows the line
    // itself; any other output line is ignored.
    static const QRegularExpression zeilen(QStringLiteral("^Zeilen (\\d+) von (\\d+)$"));
    lauf.zeile = [&](const QString& zeile) {
        const auto treffer = zeilen.match(zeile);
        if (treffer.hasMatch())
            anzeige->setzen(zeile, treffer.captured(1).toLongLong(), treffer.captured(2).toLongLong());
    };
    // Both lambdas capture anzeige by reference, so they are only valid while anzeige is alive; it
    // is reset right after ausfuehren.
    lauf.abbrechen = [&] { return anzeige->abgebrochen(); };
    const sys::Programmende ende = services.prozesse->ausfuehren(lauf);
    // The progress display is closed before any message box appears.
    anzeige.reset();

    // Success needs both a successful end and a regular file at the target; a successful end
    // without the file falls through to the failure path.
    if (ende.erfolgreich() && QFileInfo(ziel).isFile()) {
        const QString bericht = berichtVon(ziel);
        services.messages->msgBox(bericht.isEmpty() ? QStringLiteral("\"%1\" wurde übernommen.").arg(anzeigename)
                                                    : bericht,
                                  sys::mb::Information, Titel);
        return true;
    }
    // What a child that was ended left beside the target.
    sys::resteEntfernen(ziel, sys::ImportRestarten);
    // A user cancel is shown as information, not as an error, and leftovers are already removed.
    if (ende.art == sys::Programmende::Art::Abgebrochen) {
        services.messages->msgBox(
            QStringLiteral("Die Übernahme von \"%1\" wurde abgebrochen. Es wurde nichts geschrieben.").arg(anzeigename),
            sys::mb::Information, Titel);
        return false;
    }
    services.messages->msgBox(fehlschlag(anzeigename, grundVon(ende)), sys::mb::Critical, Titel);
    return false;
}

void uebernahmeresteEntfernen(const sys::Services& services)
{
    sys::alleResteEntfernen(services.programFolder, sys::ImportRestarten);
}

// Returns true when there is nothing to take over or the take-over succeeded, and false when the
// user declines or the rename or take-over fails; uebernommen, if given, is set only by a
// completed take-over.
bool przWindowsKatalog(const sys::Services& services, const QString& dbName, bool* uebernommen)
{
    if (uebernommen)
        *uebernommen = false;
    // Leftovers are cleared on every call, even with an empty name.
    uebernahmeresteEntfernen(services);
    if (dbName.isEmpty())
        return true;
    const QString name = dbName + QStringLiteral(".mdb");
    const QString jetName = dbName + QStringLiteral(".jet.mdb");
    const QString pfad = services.file(name);
    const QString jetPfad = services.file(jetName);
    // A take-over that was cut off (the program killed meanwhile) left the
    // Windows file under its new name and no catalogue: it is offered again.
    const bool unterbrochen = !QFileInfo::exists(pfad) && istJetDatei(jetPfad);
    // A missing, SQLite or unreadable file under the plain name means there is nothing to take
    // over.
    if (!unterbrochen && !istJetDatei(pfad))
        return true;
    const int antwort = services.messages->msgBox(
        QStringLiteral("Der Katalog \"%1\" stammt aus der Windows-Fassung. Jetzt übernehmen? Die Windows-Datei bleibt "
                       "unverändert als \"%2\" erhalten.")
            .arg(name, jetName),
        sys::mb::YesNo | sys::mb::Question, sys::programTitle());
    if (antwort != sys::mb::Yes) {
        services.messages->msgBox(
            QStringLiteral("Der Windows-Katalog \"%1\" bleibt, wie er ist. Rondavex kann ihn erst öffnen, wenn er "
                           "übernommen ist; beim nächsten Start fragt Rondavex wieder. Das Programm \"tools\" kann ihn "
                           "auch unter einem anderen Namen übernehmen (\"Windows-Katalog übernehmen…\").\n\n"
                           "Rondavex wird beendet.")
                .arg(unterbrochen ? jetName : name),
            sys::mb::Information, sys::programTitle());
        return false;
    }

    bool geschafft = false;
    if (unterbrochen) {
        // The file is already under jetPfad, so there is no rename, and nothing is renamed back on
        // failure.
        geschafft = windowsKatalogUebernehmen(services, jetPfad, pfad, name);
    } else {
        int fehler = 0;
        // On failure fehler holds the system error code that sys::dateigrund turns into text.
        if (!db::renameNoReplace(pfad, jetPfad, &fehler)) {
            services.messages->msgBox(QStringLiteral("Die Datei \"%1\" kann nicht in \"%2\" umbenannt werden: %3")
                                          .arg(name, jetName, sys::dateigrund(fehler)),
                                      sys::mb::Critical, Titel);
            return false;
        }
        geschafft = windowsKatalogUebernehmen(services, jetPfad, pfad, name);
        // The rename was the only change to the Windows file: it is taken back.
        if (!geschafft && !db::renameNoReplace(jetPfad, pfad, &fehler))
            services.messages->msgBox(QStringLiteral("Die Datei \"%1\" kann nicht zurück in \"%2\" umbenannt werden: %3")
                                          .arg(jetName, name, sys::dateigrund(fehler)),
                                      sys::mb::Critical, Titel);
    }
    if (uebernommen)
        *uebernommen = geschafft;
    return geschafft;
}

}  // namespace frame
