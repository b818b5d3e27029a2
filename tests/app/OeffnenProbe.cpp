// Opens its one argument through the programs' desktop shell, on whatever
// display it is given: 0 when the shell took it, 1 when it said it could not.
#include "platform/system/QtServices.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    sys::DesktopShell shell;
    return argc == 2 && shell.open(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
