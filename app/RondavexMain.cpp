// The catalogue program.
#include "catalogue/frmFilme.h"
#include "frame/frmSplash.h"
#include "platform/system/Aktivierung.h"
#include "platform/system/ProgramContext.h"
#include "platform/system/Startoptionen.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const sys::Programmaufruf aufruf{
        "rondavex", "Rondavex",
        "Rondavex führt den Katalog einer Sammlung von CDs und DVDs: Titel und die\n"
        "Dateien gescannter Discs, Cover, Filminformationen aus dem Netz, Verleih,\n"
        "Statistiken, Berichte und Druck. Ein zweiter Start, während Rondavex\n"
        "läuft, holt das laufende Fenster nach vorn.\n",
        RONDAVEX_VERSION};
    // When the start options yield an exit code, main returns it before any QApplication exists,
    // so such a run opens no window.
    if (const auto ende = sys::startoptionen(argc, argv, aufruf))
        return *ende;
    // The activation of this start is read before the application object is made and is handed on
    // to the ProgramContext below.
    const sys::Activation start = sys::activationOfThisStart();

    const auto app = sys::anwendung(argc, argv, aufruf);
    QApplication::setApplicationVersion(QStringLiteral(RONDAVEX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(RONDAVEX_DESKTOP_ID));
    // Instances::One admits a single running catalogue program, unlike the tools program's Any,
    // and this start's activation goes along with it.
    sys::ProgramContext kontext(QStringLiteral("Rondavex"), sys::programTitle(), sys::ProgramContext::Instances::One,
                                start);
    if (!kontext.programFolderReady())
        return 1;

    frmFilme hauptfenster(kontext.services());
    // Form_Load of the main window sets this flag through the pointer when it finds a second
    // instance; the splash runs that load through the lambda.
    bool zweiteInstanz = false;
    frmSplash splash(&hauptfenster, [&] { return hauptfenster.Form_Load(&zweiteInstanz); });
    // A failed load ends with 0 for a second instance and 1 otherwise.
    if (!splash.Form_Load())
        return zweiteInstanz ? 0 : 1;
    return kontext.exec();
}
