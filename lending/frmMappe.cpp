/*
 * A dialog that lends every free title of a folder (Mappe) to one borrower, or takes the folder
 * back from that borrower. Form_Load reads the settings, applies language and look, opens the
 * catalogue and fills both combos; it returns false if the catalogue cannot be opened. Each button
 * checks its inputs first, then asks the main window to settle unsaved changes, then calls the
 * matching ausleihe function. On success it reports, refreshes the main window and closes through
 * fertig. Klickwache marks a click as running: a second click is ignored, and closeEvent defers
 * deleting the window until the handler returns.
 */
#include "lending/frmMappe.h"

#include "frame/Aussehen.h"
#include "frame/CdIni.h"
#include "frame/Eingabekombi.h"
#include "frame/Einmalfenster.h"
#include "frame/FillCombo.h"
#include "frame/Hauptfenster.h"
#include "frame/Sprache.h"
#include "lending/Ausleihbuch.h"
#include "lending/Katalogverbindung.h"
#include "lending/Protokoll.h"
#include "platform/db/SqlFunctions.h"
#include "platform/vb/Formular.h"
#include "platform/vb/VbControls.h"
#include "platform/vb/VbRuntime.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <utility>

namespace {

// Links each language-file key in section Mappe to a control name and the property it sets. The
// entry with an empty control name sets the window title.
const frame::Sprachzeile MappeTexte[] = {
    {"Mappe", "Caption", "", frame::Eigenschaft::Fenstertitel},
    {"Mappe", "Button1", "cmdAusleihen", frame::Eigenschaft::Beschriftung},
    {"Mappe", "ButtonText1", "cmdAusleihen", frame::Eigenschaft::Tooltip},
    {"Mappe", "Button2", "cmdZurück", frame::Eigenschaft::Beschriftung},
    {"Mappe", "ButtonText2", "cmdZurück", frame::Eigenschaft::Tooltip},
    {"Mappe", "Label1", "Label_0", frame::Eigenschaft::Beschriftung},
    {"Mappe", "Label2", "Label_1", frame::Eigenschaft::Beschriftung},
    {"Mappe", "cmb1", "cmbMappe", frame::Eigenschaft::Tooltip},
    {"Mappe", "cmb2", "cmbWer1", frame::Eigenschaft::Tooltip},
};

}  // namespace

frmMappe::frmMappe(const sys::Services& services, frame::Hauptfenster& hauptfenster, QWidget* parent)
    : QDialog(parent), m_services(services), m_hauptfenster(hauptfenster)
{
    setObjectName(QStringLiteral("frmMappe"));
    setWindowTitle(QStringLiteral("Mappe ausleihen"));
    using F = frmMappe;
    using vb::ziel;
    // Each entry gives the member, the object name, the caption and an optional tooltip. vb::bauen
    // creates the controls from this table and assigns the members, so Line1 and the others are
    // usable only after that call.
    static constexpr vb::Steuerelement<F> Steuerelemente[] = {
        {ziel<&F::m_label0>, "Label_0", {}, "Mappe"},
        {ziel<&F::m_label1>, "Label_1", {}, "An wen?"},
        {ziel<&F::cmbMappe>, "cmbMappe", {}, "", "Hier bitte die Mappe wählen die verliehen wird.", vb::editierbar},
        {ziel<&F::cmbWer1>, "cmbWer1", {}, "",
         "Hier bitte den Leiher wählen oder eintragen. Bei NEUEM Datensatz bitte mit ENTER bestätigen!",
         vb::editierbar},
        {ziel<&F::cmdAusleihen>, "cmdAusleihen", {}, "Mappe &ausleihen", "Mappe ausleihen"},
        {ziel<&F::cmdZurück>, "cmdZurück", {}, "Mappe &zurück", "Mappe wieder zurück"},
        {ziel<&F::Line1>, "Line1", {}},
    };
    vb::bauen(*this, this, Steuerelemente);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    // Two columns: labels above their combos, the line across both columns, and the buttons in the
    // last row. SetFixedSize makes the dialog take exactly the layout's size.
    auto* raster = new QGridLayout(this);
    raster->addWidget(m_label0, 0, 0);
    raster->addWidget(m_label1, 0, 1);
    raster->addWidget(cmbMappe, 1, 0);
    raster->addWidget(cmbWer1, 1, 1);
    raster->addWidget(Line1, 2, 0, 1, 2);
    raster->addWidget(cmdAusleihen, 3, 0);
    raster->addWidget(cmdZurück, 3, 1);
    raster->setColumnMinimumWidth(0, 170);
    raster->setColumnMinimumWidth(1, 170);
    raster->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(cmbMappe, cmbWer1);
    setTabOrder(cmbWer1, cmdAusleihen);
    setTabOrder(cmdAusleihen, cmdZurück);

    // Enter moves on and adds nothing; the cap spares an entry of the list.
    const frame::Eingabekombi::Art art{.enterFügtEin = false, .kappeNurGetippt = true};
    new frame::Eingabekombi(cmbMappe, nullptr, Kappe, [this] { cmbWer1->setFocus(); }, art);
    new frame::Eingabekombi(cmbWer1, nullptr, Kappe, [this] { cmdAusleihen->setFocus(); }, art);
    // Enter leads on by itself: a button must not take it as its default.
    cmdAusleihen->setAutoDefault(false);
    cmdZurück->setAutoDefault(false);

    connect(cmdAusleihen, &QPushButton::clicked, this, &frmMappe::cmdAusleihen_Click);
    connect(cmdZurück, &QPushButton::clicked, this, &frmMappe::cmdZurück_Click);
}

frmMappe::~frmMappe() = default;

frmMappe* frmMappe::zeigen(const sys::Services& services, frame::Hauptfenster& hauptfenster)
{
    // The factory lambda is passed to frame::einmalZeigen, which receives the services along with
    // it.
    return frame::einmalZeigen<frmMappe>(services, [&] { return new frmMappe(services, hauptfenster); });
}

bool frmMappe::Form_Load()
{
    przInilesen();
    przSprache();
    if (m_look.benutzerLook())
        przFarbe();
    m_datenbank = ausleihe::katalogÖffnen(m_services, m_hauptfenster.tfDBName());
    if (!m_datenbank)
        return false;
    const QString deutsch = db::kollation();
    // Both lists show every distinct value in Filme, unfiltered. The borrower list can therefore
    // offer "-" or an empty entry, which the buttons then reject through keinLeiher.
    FillCombo(*cmbMappe, *m_datenbank,
              QStringLiteral("Select Distinct Mappe") + deutsch + QStringLiteral(" from Filme Order by Mappe") + deutsch);
    FillCombo(*cmbWer1, *m_datenbank,
              QStringLiteral("Select Distinct Wer") + deutsch + QStringLiteral(" from Filme Order by Wer") + deutsch);
    return true;
}

void frmMappe::przInilesen()
{
    // The two Design words are used as nouns in the messages, for example m_label1Wort in "…
    // ausleihen".
    const ini::IniFile cdIni = frame::cdIni(m_services);
    auto design = [&cdIni](const char* schlüssel) { return cdIni.read(QStringLiteral("Design"), QString::fromUtf8(schlüssel)); };
    m_label1Wort = design("Label1");
    m_label6Wort = design("Label6");
    m_look = frame::Look::lesen(cdIni);
    m_sprache = design("Sprache");
}

void frmMappe::przSprache()
{
    // With no language set, the German texts given at construction stay in place.
    if (m_sprache.isEmpty())
        return;
    frame::Feldwoerter wörter;
    frame::spracheAnwenden(this, frame::Sprachdatei(m_services, m_sprache), MappeTexte, wörter);
}

void frmMappe::przFarbe()
{
    // Labels get a font only when one is named, and a text colour only when vbFarbe returns a
    // value.
    const auto text = frame::vbFarbe(m_look.textFarbe);
    for (QLabel* l : {m_label0, m_label1}) {
        if (!m_look.textFont.isEmpty())
            frame::setzeSchriftname(l, m_look.textFont);
        if (text)
            frame::setzeTextfarbe(l, *text);
    }
    if (const auto hinten = frame::vbFarbe(m_look.backcolor))
        frame::setzeHintergrund(this, *hinten);
    // The line colour is derived from the background and text colours together, and is set only
    // when that yields a value.
    if (const auto linie = frame::linienfarbe(m_look.backcolor, m_look.textFarbe))
        frame::setzeLinienfarbe(Line1, *linie);
}

frmMappe::Klickwache::Klickwache(frmMappe& fenster) : m_fenster(fenster)
{
    m_fenster.m_klickLaeuft = true;
    m_fenster.setProperty(frame::LaeuftEigenschaft, true);
}

// std::exchange clears the flag as it reads it, so a deferred deletion is queued exactly once.
frmMappe::Klickwache::~Klickwache()
{
    m_fenster.m_klickLaeuft = false;
    m_fenster.setProperty(frame::LaeuftEigenschaft, false);
    if (std::exchange(m_fenster.m_spaeterLoeschen, false))
        m_fenster.deleteLater();
}

void frmMappe::closeEvent(QCloseEvent* event)
{
    // Deleted now, the window would be gone under the handler that runs on.
    if (m_klickLaeuft && testAttribute(Qt::WA_DeleteOnClose)) {
        // With the attribute off, QDialog's close only hides the window. The guard's destructor
        // then calls deleteLater once the handler is done.
        setAttribute(Qt::WA_DeleteOnClose, false);
        m_spaeterLoeschen = true;
    }
    QDialog::closeEvent(event);
}

// Shows the box first, then has the main window reread and refresh its data, then closes. When
// called from a click, any deletion of the window waits for the guard.
void frmMappe::fertig(const QString& meldung, const QString& titel)
{
    m_services.messages->msgBox(meldung, sys::mb::OkOnly, titel);
    m_hauptfenster.przlesen();
    m_hauptfenster.przAktualisieren();
    close();
}

// A click while the box of an earlier one is still open (a screen reader
// reaches the button past the box) does nothing.
void frmMappe::cmdAusleihen_Click()
{
    if (m_klickLaeuft)
        return;
    Klickwache wache(*this);
    const QString wort = m_label1Wort;
    const QString titel = wort + QStringLiteral(" ausleihen");
    // The checks run in order: folder, borrower, unsaved changes. Nothing is written to the
    // database before all three pass.
    if (cmbMappe->text().isEmpty()) {
        m_services.messages->msgBox(QStringLiteral("Sie sollten eine ") + wort + QStringLiteral(" zum verleihen auswählen!"),
                                    sys::mb::Information, titel);
        return;
    }
    // Without a borrower every free title would go out to nobody.
    if (ausleihe::keinLeiher(cmbWer1->text())) {
        m_services.messages->msgBox(QStringLiteral("Sie müssen eingeben welcher ") + m_label6Wort + QStringLiteral(" die ")
                                        + wort + QStringLiteral(" bekommt!"),
                                    sys::mb::Information, titel);
        return;
    }
    // The refresh after the lending replaces the main window's record, and the
    // record may be one of the folder's: its unsaved changes first.
    if (!m_hauptfenster.änderungenKlären())
        return;
    const std::optional<long long> verliehen = przMappeAusleiheEintragen();
    // No value means a database error; a zero result is a real answer and is handled below.
    if (!verliehen) {
        m_services.messages->msgBox(QStringLiteral("Verleihstatus konnte nicht gesetzt werden."), sys::mb::Critical,
                                    QStringLiteral("Ausleihen"));
        return;
    }
    // Nothing was lent, so the dialog explains why and stays open instead of closing.
    if (*verliehen == 0) {
        m_services.messages->msgBox(nichtsVerliehen(cmbMappe->text()), sys::mb::Information, titel);
        return;
    }
    fertig(QStringLiteral("Verleihstatus gesetzt."), QStringLiteral("Ausleihen"));
}

void frmMappe::cmdZurück_Click()
{
    if (m_klickLaeuft)
        return;
    Klickwache wache(*this);
    const QString wort = m_label1Wort;
    const QString titel = wort + QStringLiteral(" zurück");
    if (cmbMappe->text().isEmpty()) {
        m_services.messages->msgBox(QStringLiteral("Sie sollten schon eingeben welche ") + wort
                                        + QStringLiteral(" zurück ist!"),
                                    sys::mb::Information, titel);
        return;
    }
    // There is no count to check afterwards: a return for a borrower who holds nothing in the
    // folder still reports success.
    if (ausleihe::keinLeiher(cmbWer1->text())) {
        m_services.messages->msgBox(QStringLiteral("Sie müssen eingeben welcher ") + m_label6Wort + QStringLiteral(" die ")
                                        + wort + QStringLiteral(" hatte!"),
                                    sys::mb::Information, titel);
        return;
    }
    if (!m_hauptfenster.änderungenKlären())
        return;
    if (!przMappeRückgabeEintragen()) {
        m_services.messages->msgBox(QStringLiteral("Verleihstatus konnte nicht rückgesetzt werden."),
                                    sys::mb::Critical, QStringLiteral("Ausleihe zurück"));
        return;
    }
    fertig(QStringLiteral("Verleihstatus rückgesetzt."), QStringLiteral("Ausleihe zurück"));
}

std::optional<long long> frmMappe::przMappeAusleiheEintragen()
{
    try {
        // Today's date is passed as the text that vb::dateText produces from the clock's day.
        return ausleihe::mappeAusleihen(*m_datenbank, cmbMappe->text(), cmbWer1->text(),
                                        vb::dateText(m_services.clock->today()));
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

// Nothing free in the folder: it holds no title, or every title is out.
QString frmMappe::nichtsVerliehen(const QString& mappe)
{
    // For example, m_label1Wort "Mappe" and folder A1 give the name: Mappe "A1".
    const QString name = m_label1Wort + QStringLiteral(" \"") + mappe + u'"';
    ausleihe::Mappenstand stand;
    try {
        stand = ausleihe::mappenstand(*m_datenbank, mappe);
    } catch (const db::DbError& e) {
        // Told as a folder whose titles are all out, without naming whom.
        qCWarning(ausleihe::protokoll).noquote() << "Der Stand der Mappe" << mappe << "lässt sich nicht lesen:" << e;
        // A title count of 1 skips the "does not exist" text. With an empty holder list, the
        // message ends at "… ist frei."
        stand.titel = 1;
    }
    if (stand.titel == 0)
        return QStringLiteral("Eine ") + name + QStringLiteral(" gibt es nicht.");
    QString text = QStringLiteral("Kein Titel der ") + name + QStringLiteral(" ist frei");
    if (stand.leiher.isEmpty())
        return text + u'.';
    QString wem = stand.leiher.last();
    // For example, Anna, Ben and Cem give "Anna, Ben und Cem"; a single holder is named on its
    // own.
    if (stand.leiher.size() > 1)
        wem = stand.leiher.mid(0, stand.leiher.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" und ") + wem;
    return text + QStringLiteral(": alle sind an ") + wem + QStringLiteral(" verliehen.\nNehmen Sie die ") + m_label1Wort
           + QStringLiteral(" erst zurück.");
}

// Returns false only when a database error is thrown. The transaction inside mappeZurück leaves
// nothing half written.
bool frmMappe::przMappeRückgabeEintragen()
{
    try {
        ausleihe::mappeZurück(*m_datenbank, cmbMappe->text(), cmbWer1->text(), vb::dateText(m_services.clock->today()));
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}
