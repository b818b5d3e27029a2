/*
 * Builds the disc-reading window from two twip layout tables: an upper part that is always shown,
 * and a lower part on its own surface that appears only when the window is set to its expanded
 * height. It then wires the buttons, the timer, the folder box and a Delete key filter to their
 * handlers. Form_Load resets the window for each opening: it reads the ini values into werte,
 * applies the language and colours, refills the drive list and empties the main window's hand-over
 * name list. closeEvent and showEvent keep m_geschlossen and the abort flags that the walk code
 * checks, so a close during a walk stops it and drops any action put off until its end.
 */
#include "scan/frmCDeinlesen.h"

#include "frame/Aussehen.h"
#include "frame/CdIni.h"
#include "frame/Sprache.h"
#include "platform/vb/Formular.h"
#include "platform/vb/HiddenListBox.h"
#include "platform/vb/VbControls.h"
#include "platform/vb/VbRuntime.h"
#include "platform/vb/DirListBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace scan {

namespace {

using frame::Eigenschaft;

// Each row ties a key of the language file's "CDeinlesen" section to a control's object name and
// the property it sets; the key numbers do not follow the controls (Label4 labels chkHDD, Feld2 is
// Label1_7's tooltip), so a row must keep its key. The Caption row, with no control name, sets the
// window title.
constexpr frame::Sprachzeile Tabelle[] = {
    {"CDeinlesen", "Button1", "cmdCDAuswerfen", Eigenschaft::Beschriftung},
    {"CDeinlesen", "Button2", "cmdCDeinziehen", Eigenschaft::Beschriftung},
    {"CDeinlesen", "Button3", "cmdCDÜbernehmen", Eigenschaft::Beschriftung},
    {"CDeinlesen", "Button4", "cmdAbbrechen", Eigenschaft::Beschriftung},
    {"CDeinlesen", "Button5", "optUnterordner", Eigenschaft::Beschriftung},
    {"CDeinlesen", "Button6", "optCDInfo", Eigenschaft::Beschriftung},
    {"CDeinlesen", "Button7", "cmdClear", Eigenschaft::Beschriftung},
    {"CDeinlesen", "ButtonText1", "cmdCDAuswerfen", Eigenschaft::Tooltip},
    {"CDeinlesen", "ButtonText2", "cmdCDeinziehen", Eigenschaft::Tooltip},
    {"CDeinlesen", "ButtonText3", "cmdCDÜbernehmen", Eigenschaft::Tooltip},
    {"CDeinlesen", "ButtonText4", "cmdAbbrechen", Eigenschaft::Tooltip},
    {"CDeinlesen", "ButtonText5", "optUnterordner", Eigenschaft::Tooltip},
    {"CDeinlesen", "ButtonText6", "optCDInfo", Eigenschaft::Tooltip},
    {"CDeinlesen", "Caption", "", Eigenschaft::Fenstertitel},
    {"CDeinlesen", "Label0", "Label1_0", Eigenschaft::Beschriftung},
    {"CDeinlesen", "Label1", "Label1_1", Eigenschaft::Beschriftung},
    {"CDeinlesen", "Label2", "Label1_2", Eigenschaft::Beschriftung},
    {"CDeinlesen", "Label3", "Label1_3", Eigenschaft::Beschriftung},
    {"CDeinlesen", "Label4", "chkHDD", Eigenschaft::Beschriftung},
    {"CDeinlesen", "Label5", "Label1_6", Eigenschaft::Beschriftung},
    {"CDeinlesen", "Feld1", "tfCDName", Eigenschaft::Tooltip},
    {"CDeinlesen", "Feld2", "Label1_7", Eigenschaft::Tooltip},
    {"CDeinlesen", "Feld3", "tfCDFormat", Eigenschaft::Tooltip},
    {"CDeinlesen", "Feld4", "tfCDMappe", Eigenschaft::Tooltip},
    {"CDeinlesen", "Feld5", "List1", Eigenschaft::Tooltip},
    {"CDeinlesen", "Feld6", "txtDriveInfo", Eigenschaft::Tooltip},
    {"CDeinlesen", "Feld7", "Dir1", Eigenschaft::Tooltip},
    {"CDeinlesen", "Feld8", "lfListeCDeinlesenAlles", Eigenschaft::Tooltip},
};

const QString Sektion = QStringLiteral("CDeinlesen");
// Passed as the length argument to every ini and language read in this file.
constexpr int Puffer = 200;

using F = frmCDeinlesen;
using vb::ziel;

// The window's plain controls in twips, upper part (drives, tray, read values)
// then lower part (the entries and how they are taken over). Dir1 is made over
// the drives service after them.
constexpr vb::Steuerelement<F> Oben[] = {
    {ziel<&F::List1>, "List1", {120, 120, 2640, 1500}},
    {ziel<&F::txtDriveInfo>, "txtDriveInfo", {2880, 120, 2775, 1500}},
    {ziel<&F::chkHDD>, "chkHDD", {120, 1710, 1215, 330}, "mit HDD"},
    {ziel<&F::cmdCDAuswerfen>, "cmdCDAuswerfen", {1440, 1680, 1335, 375}, "Auswerfen"},
    {ziel<&F::cmdCDeinziehen>, "cmdCDeinziehen", {2880, 1680, 1335, 375}, "Einziehen"},
    {ziel<&F::cmdPlus>, "cmdPlus", {4320, 1680, 495, 375}, "+"},
    {ziel<&F::tfAnzahl>, "tfAnzahl", {4920, 1680, 735, 375}, "", "", vb::versteckt},
    {ziel<&F::Label1, 0>, "Label1_0", {120, 2190, 1335, 300}, "CD Name:"},
    {ziel<&F::tfCDName>, "tfCDName", {1560, 2160, 2295, 315}},
    {ziel<&F::Label1, 1>, "Label1_1", {120, 2535, 1335, 300}, "Inhalt in MB:"},
    {ziel<&F::Label1, 7>, "Label1_7", {1560, 2535, 2295, 300}},
    {ziel<&F::Label1, 2>, "Label1_2", {120, 2880, 1335, 300}, "CD Format:"},
    {ziel<&F::tfCDFormat>, "tfCDFormat", {1560, 2850, 2295, 315}},
    {ziel<&F::Label1, 3>, "Label1_3", {120, 3225, 1335, 300}, "Mappe:"},
    {ziel<&F::tfCDMappe>, "tfCDMappe", {1560, 3195, 2295, 315}},
    {ziel<&F::Label1, 4>, "Label1_4", {120, 3570, 1335, 300}, "Inhalt in Byte:"},
    {ziel<&F::Label1, 5>, "Label1_5", {1560, 3570, 2295, 300}},
    {ziel<&F::cmdCDÜbernehmen>, "cmdCDÜbernehmen", {1560, 3960, 1335, 375}, "übernehmen"},
    {ziel<&F::cmdAbbrechen>, "cmdAbbrechen", {3000, 3960, 1335, 375}, "&Abbrechen"},
    {ziel<&F::tfCDROM>, "tfCDROM", {4440, 3960, 735, 375}, "", "", vb::versteckt},
};
constexpr vb::Steuerelement<F> Unten[] = {
    {ziel<&F::lfListeCDeinlesen>, "lfListeCDeinlesen", {120, 4500, 5535, 2160}},
    {ziel<&F::lfListeCDeinlesenAlles>, "lfListeCDeinlesenAlles", {120, 4500, 5535, 2160}, "", "", vb::versteckt},
    {ziel<&F::lfListeCDeinlesenGroesse>, "lfListeCDeinlesenGroesse", {120, 4500, 5535, 2160}, "", "", vb::versteckt},
    {ziel<&F::cmdDel>, "cmdDel", {3240, 7080, 1215, 375}, "Zeile Löschen", "", vb::versteckt},
    {ziel<&F::Label1, 6>, "Label1_6", {120, 6780, 5535, 300}, "Die Liste übernehmen als:"},
    {ziel<&F::optUnterordner>, "optUnterordner", {120, 7110, 1695, 330}, "Unterordner"},
    {ziel<&F::optCDInfo>, "optCDInfo", {1920, 7110, 1095, 330}, "Info"},
    {ziel<&F::cmdClear>, "cmdClear", {4560, 7080, 1095, 375}, "Löschen"},
};

}  // namespace

std::span<const frame::Sprachzeile> cdEinlesenTabelle()
{
    return Tabelle;
}

// Qt::Window keeps it a top-level window even with a parent; the controls must exist before
// verbinden connects to them.
frmCDeinlesen::frmCDeinlesen(const sys::Services& services, Katalogfenster& katalog, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(services), m_katalog(katalog)
{
    setObjectName(QStringLiteral("frmCDeinlesen"));
    setWindowTitle(QStringLiteral("CD einlesen"));
    aufbauen();
    verbinden();
}

// Upper part: drives, tray and the read values; lower part (shown by a walk):
// the entries and how they are taken over.
void frmCDeinlesen::aufbauen()
{
    vb::bauen(*this, this, Oben);
    // The lower part lies on a surface of its own below the fold, its
    // controls at their places in the window.
    m_unterteil = new QWidget(this);
    m_unterteil->setObjectName(QStringLiteral("Unterteil"));
    // The surface spans the full inner width, from the collapsed height down to the expanded one.
    vb::platzieren(m_unterteil, {0, HoeheEingeklappt, BreiteInnen, HoeheErweitert - HoeheEingeklappt});
    vb::bauen(*this, m_unterteil, Unten);
    // The Unten geometries are window coordinates, so each direct child is moved up by the
    // surface's top to keep its place in the window.
    for (QWidget* w : m_unterteil->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->move(w->x(), w->y() - m_unterteil->y());
    // Dir1 is kept hidden; its path and Change signal drive the walk in Dir1_Change and
    // FindDirectories.
    Dir1 = new vb::DirListBox(*m_services.drives, this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    vb::platzieren(Dir1, {3960, 2160, 1695, 1710});
    Dir1->hide();

    // Six lines of drive data in the box; a long one wraps rather than hides its end.
    QFont klein = txtDriveInfo->font();
    // The drive details use 85 % of the usual size, so that six lines fit the box.
    klein.setPointSizeF(klein.pointSizeF() * 0.85);
    txtDriveInfo->setFont(klein);
    txtDriveInfo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab goes on to the next control, as in the original's text box; it is no character here.
    txtDriveInfo->setTabChangesFocus(true);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Fires once per start; each later run needs its own start.
    Timer1->setSingleShot(true);

    // In the drive information's place, which a walk has emptied, and looking like it.
    lbFortschritt = new QLabel(this);
    lbFortschritt->setObjectName(QStringLiteral("lbFortschritt"));
    // Copies txtDriveInfo's geometry, so this must run after the upper controls have been placed.
    lbFortschritt->setGeometry(txtDriveInfo->geometry());
    lbFortschritt->setFont(klein);
    lbFortschritt->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    lbFortschritt->setBackgroundRole(QPalette::Base);
    lbFortschritt->setAutoFillBackground(true);
    lbFortschritt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbFortschritt->setMargin(3);
    lbFortschritt->hide();

    // Tab order as the controls are read top to bottom.
    QWidget* reihe[] = {List1, txtDriveInfo, chkHDD, cmdCDAuswerfen, cmdCDeinziehen, cmdPlus, tfCDName, tfCDFormat,
                        tfCDMappe, cmdCDÜbernehmen, cmdAbbrechen, Dir1, lfListeCDeinlesen, optUnterordner, optCDInfo,
                        cmdClear, cmdDel};
    // Chains each control to the next, pairwise; the last, cmdDel, takes the focus only when it is
    // visible.
    for (std::size_t i = 1; i < std::size(reihe); ++i)
        setTabOrder(reihe[i - 1], reihe[i]);
    // The window starts collapsed, which also hides the lower surface.
    setzeHoehe(HoeheEingeklappt);
}

void frmCDeinlesen::verbinden()
{
    // Keys and screen readers choose a row as the mouse does.
    connect(List1, &vb::ListBox::rowChosen, this, [this] { List1_Click(); });
    connect(cmdCDAuswerfen, &QPushButton::clicked, this, [this] { cmdCDAuswerfen_Click(); });
    connect(cmdCDeinziehen, &QPushButton::clicked, this, [this] { cmdCDeinziehen_Click(); });
    connect(cmdPlus, &QPushButton::clicked, this, [this] { cmdPlus_Click(); });
    connect(cmdCDÜbernehmen, &QPushButton::clicked, this, [this] { cmdCDÜbernehmen_Click(); });
    connect(cmdAbbrechen, &QPushButton::clicked, this, [this] { cmdAbbrechen_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    // Ticking from code runs the handler too, as the original's check box did.
    connect(chkHDD, &QCheckBox::toggled, this, [this] { chkHDD_Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(Dir1, &vb::DirListBox::Change, this, [this] { Dir1_Change(); });
    // Routes the list's key presses through eventFilter, where Delete removes an entry.
    lfListeCDeinlesen->installEventFilter(this);
}

// The width is always BreiteInnen; m_hoeheTwips records the height, and any height above the
// collapsed one shows the lower part.
void frmCDeinlesen::setzeHoehe(int twips)
{
    m_hoeheTwips = twips;
    setFixedSize(vb::pixel(BreiteInnen), vb::pixel(twips));
    m_unterteil->setVisible(twips > HoeheEingeklappt);
}

void frmCDeinlesen::Form_Load()
{
    // Form_Load runs on each opening, so the window returns to the collapsed state even after a
    // walk has expanded it.
    setzeHoehe(HoeheEingeklappt);
    cmdDel->hide();
    Timer1->stop();
    // Must precede przSprache, przFarbe and przFelderLeeren, which read werte.
    przInilesen();
    przSprache();
    // Colours are applied only under the user's own look; otherwise the platform defaults stay.
    if (werte.look.benutzerLook())
        przFarbe();
    txtDriveInfo->setPlainText(QString());
    List1->clear();
    przLaufwerkeFüllen();
    Dir1->hide();
    przFelderLeeren();
    tfCDROM->clear();
    // No name of an earlier opening may reach an info text.
    Übergabelisten übergabe = m_katalog.übergabeNehmen();
    übergabe.namen.clear();
    m_katalog.übergabeSetzen(std::move(übergabe));
    // Ticking the box emits toggled, so chkHDD_Click runs here too, but only when the box was
    // unticked before.
    if (werte.mitHDD == u"1")
        chkHDD->setChecked(true);
    // While this holds "1", Dir1_Change does nothing.
    m_beschaeftigt = QStringLiteral("0");
}

void frmCDeinlesen::przInilesen()
{
    // The ini file is opened once for all four values, which come from three sections: CDeinlesen,
    // Funktionen and Design.
    const ini::IniFile cdIni = frame::cdIni(m_services);
    const QString design = QStringLiteral("Design");
    werte.look = frame::Look::lesen(cdIni);
    werte.mappe = cdIni.read(Sektion, QStringLiteral("Mappe"), Puffer);
    werte.mitHDD = cdIni.read(QStringLiteral("Funktionen"), QStringLiteral("mit HDD"), Puffer);
    werte.sprache = cdIni.read(design, QStringLiteral("Sprache"), Puffer);
}

void frmCDeinlesen::przSprache()
{
    // With no language set, the built-in German texts from the layout tables stay.
    if (werte.sprache.isEmpty())
        return;
    const frame::Sprachdatei datei(m_services, werte.sprache, Puffer);
    frame::Feldwoerter keine;
    frame::spracheAnwenden(this, datei, cdEinlesenTabelle(), keine);
    // The table has no ButtonText7 row, so the clear button's tooltip is put together here, e.g.
    // "<ButtonText7> Unterordner und Info" when Button5 and Button6 hold those words.
    cmdClear->setToolTip(datei.text(Sektion, QStringLiteral("ButtonText7")) + u' '
                         + datei.text(Sektion, QStringLiteral("Button5")) + QStringLiteral(" und ")
                         + datei.text(Sektion, QStringLiteral("Button6")));
}

void frmCDeinlesen::przFarbe()
{
    // vbFarbe gives nothing for a value it cannot convert; the controls then keep their colours.
    // The value labels Label1[5] and Label1[7] are left out.
    if (const auto text = frame::vbFarbe(werte.look.textFarbe)) {
        for (QWidget* w : {static_cast<QWidget*>(Label1[0]), static_cast<QWidget*>(Label1[1]),
                           static_cast<QWidget*>(Label1[2]), static_cast<QWidget*>(Label1[3]),
                           static_cast<QWidget*>(Label1[4]), static_cast<QWidget*>(Label1[6]),
                           static_cast<QWidget*>(chkHDD), static_cast<QWidget*>(optCDInfo),
                           static_cast<QWidget*>(optUnterordner)})
            frame::setzeTextfarbe(w, *text);
    }
    if (const auto hinten = frame::vbFarbe(werte.look.backcolor)) {
        for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(chkHDD),
                           static_cast<QWidget*>(optCDInfo), static_cast<QWidget*>(optUnterordner)})
            frame::setzeHintergrund(w, *hinten);
    }
}

void frmCDeinlesen::przFelderLeeren()
{
    // An empty stored folder leaves whatever tfCDMappe already holds.
    if (!werte.mappe.isEmpty())
        tfCDMappe->setText(werte.mappe);
    Label1[5]->clear();
    Label1[7]->clear();
    tfCDFormat->clear();
    txtDriveInfo->setPlainText(QString());
    tfCDName->clear();
    laufwerksinfo.clear();
    Dir1->Refresh();
}

void frmCDeinlesen::cmdClear_Click()
{
    // With both unticked, a take-over passes unterordner and cdInfo as false.
    optUnterordner->setChecked(false);
    optCDInfo->setChecked(false);
}

void frmCDeinlesen::cmdAbbrechen_Click()
{
    close();
}

// A close during a walk ends it at once, and nothing of it is handed over.
// The walk lets no more events run, so the window's deletion waits until it
// has unwound; what a handler put off until then is dropped.
void frmCDeinlesen::closeEvent(QCloseEvent* event)
{
    // Set first, so that nachDemLauf stores nothing more and laufEnde's queued action skips
    // itself.
    m_geschlossen = true;
    // The abort is only asked for while a walk is under way; clearing m_danach drops any action
    // already put off until its end.
    if (laeuft()) {
        m_abbrechen = true;
        m_danach = nullptr;
    }
    Timer1->stop();
    // Pointer 0 undoes the busy pointer 11 that a walk sets.
    vb::setMousePointer(0);
    QWidget::closeEvent(event);
}

void frmCDeinlesen::showEvent(QShowEvent* event)
{
    // A reopened window may again run actions put off until a walk ends.
    m_geschlossen = false;
    QWidget::showEvent(event);
}

bool frmCDeinlesen::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == lfListeCDeinlesen && ereignis->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(ereignis)->key() == Qt::Key_Delete) {
        przEintragLöschen();
        return true;
    }
    return QWidget::eventFilter(objekt, ereignis);
}

}  // namespace scan
