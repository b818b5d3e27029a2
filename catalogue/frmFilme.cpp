/*
 * Builds the main window and handles its window-level events. The constructor takes the
 * single-instance window slots from the services, with the second cover window at index 2. It
 * builds the controls before the connecting steps, because those steps look the controls up. The
 * close box and programmBeenden share one shutdown path. The window is dragged by its bare
 * surface.
 */
#include "catalogue/frmFilme.h"

#include "catalogue/frmSucheInfo.h"
#include "catalogue/frmSucheTitel.h"
#include "frame/Fensterplatz.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>

frmFilme::frmFilme(const sys::Services& services, QWidget* parent)
    : QMainWindow(parent),
      m_services(services),
      m_frmSucheTitel(services.singleWindows.slot<frmSucheTitel>()),
      m_frmSucheInfo(services.singleWindows.slot<frmSucheInfo>()),
      m_frmCDeinlesen(services.singleWindows.slot<scan::frmCDeinlesen>()),
      m_frmCover(services.singleWindows.slot<scan::frmCover>()),
      m_frmCover2(services.singleWindows.slot<scan::frmCover>(2))
{
    setObjectName(QStringLiteral("frmFilme"));
    // Must come first: the *Verbinden steps below connect to the controls it creates.
    aufbauen();
    menüVerbinden();
    listeVerbinden();
    bilderVerbinden();
    bearbeitenVerbinden();
    scanVerbinden();
}

frmFilme::~frmFilme()
{
    przclose();
}

QString frmFilme::tfDBName() const
{
    return c.tfDBName->text();
}

// The close box ends the program like "Beenden": databases closed, every window closed.
void frmFilme::closeEvent(QCloseEvent* event)
{
    // Once m_entladen is set, the close that closeAllWindows sends back to this window is accepted
    // without asking again.
    if (m_entladen || programmBeenden())
        event->accept();
    else
        event->ignore();
}

bool frmFilme::programmBeenden()
{
    // Abbrechen or a refused save: nothing is closed.
    if (!änderungenKlären())
        return false;
    frame::fensterplatzSichern(this, *m_services.userStore, frame::HauptfensterPlatz);
    przclose();
    m_entladen = true;
    QApplication::closeAllWindows();
    QApplication::quit();
    return true;
}

// The window is dragged by its own surface with exactly the left button; the
// grabbed point stays under the cursor.
void frmFilme::mousePressEvent(QMouseEvent* event)
{
    QWidget* flaeche = centralWidget();
    const QPoint p = flaeche ? flaeche->mapFrom(this, event->position().toPoint()) : QPoint();
    // A press on a control, or outside the central widget, does not drag. For example, a press at
    // global (500,300) with the frame at (400,200) stores (100,100), and a move to (520,310) puts
    // the frame at (420,210).
    m_zieht = flaeche && flaeche->rect().contains(p) && !flaeche->childAt(p);
    if (m_zieht)
        m_ziehPunkt = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QMainWindow::mousePressEvent(event);
}

void frmFilme::mouseMoveEvent(QMouseEvent* event)
{
    // The buttons must be exactly the left one, so left plus right does not drag.
    if (m_zieht && m_ziehPunkt && event->buttons() == Qt::LeftButton)
        move(event->globalPosition().toPoint() - *m_ziehPunkt);
    QMainWindow::mouseMoveEvent(event);
}

void frmFilme::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}
