// The database tools program.
#include "platform/system/ProgramContext.h"
#include "platform/system/Startoptionen.h"
#include "tools/frmTools.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const sys::Programmaufruf aufruf{
        "rondavex-tools", "Rondavex Tools",
        "Rondavex Tools pflegt die Katalogdatenbanken von Rondavex: neue Datenbank,\n"
        "Wechsel und Umbenennen der Datenbanken, Werte ersetzen, Cover-Pfade\n"
        "umstellen, Komprimieren, Windows-Kataloge übernehmen.\n",
        RONDAVEX_VERSION};
    // Exit codes from the start options end the run before any application object exists.
    if (const auto ende = sys::startoptionen(argc, argv, aufruf))
        return *ende;

    const auto app = sys::anwendung(argc, argv, aufruf);
    QApplication::setApplicationVersion(QStringLiteral(RONDAVEX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(RONDAVEX_DESKTOP_ID));
    // Instances::Any lets several tools windows run side by side, and no activation is passed.
    sys::ProgramContext kontext(QStringLiteral("Rondavex-Tools"), QStringLiteral("Tools"),
                                sys::ProgramContext::Instances::Any);
    // Without a ready program folder the run ends with 1 before any window is made.
    if (!kontext.programFolderReady())
        return 1;

    frmTools fenster(kontext.services());
    // The form is loaded before it is shown; the context's event loop then runs until the window
    // closes.
    fenster.Form_Load();
    fenster.show();
    return kontext.exec();
}
