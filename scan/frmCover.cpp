/*
 * Shows, attaches and detaches the cover picture of the record that the catalogue window names by
 * its title. coverZeigen keeps one window per QPointer and builds it when there is none. It runs
 * Form_Load, which reads Cd.ini, applies language and colour and then opens the catalogue's
 * database, and shows the window only if that load did not close it. Each later action looks the
 * record up afresh by key with zeileSuchen and writes the Cover column by rowid, where "-" means
 * no cover. After a change the catalogue window is told through coverGespeichert or coverEntfernt.
 */
#include "scan/frmCover.h"

#include "frame/Aussehen.h"
#include "frame/CdIni.h"
#include "frame/Hintergrund.h"
#include "frame/Sprache.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlFunctions.h"
#include "platform/vb/Formular.h"
#include "platform/vb/VbRuntime.h"
#include "scan/Coverpfad.h"
#include "scan/Protokoll.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <array>

namespace scan {

// The two kinds of cover window. frmCover takes its object name and caption from one of these,
// along with the table and key column that zeileSuchen queries.
const Coverart CoverTitel{"frmCover", "Filme", "Titel", "Coveranzeige"};
const Coverart CoverUnterordner{"frmCover2", "Unterordner", "Titel2", "Coveranzeige2"};

namespace {

using frame::Eigenschaft;

// Language rows of section "Cover": each key sets the caption or tooltip of the named button, and
// the row with no control sets the window title.
constexpr frame::Sprachzeile Tabelle[] = {
    {"Cover", "Button1", "cmdPfad", Eigenschaft::Beschriftung},
    {"Cover", "Button2", "cmdOK", Eigenschaft::Beschriftung},
    {"Cover", "Button3", "cmdCancel", Eigenschaft::Beschriftung},
    {"Cover", "Button4", "cmdEntladen", Eigenschaft::Beschriftung},
    {"Cover", "ButtonText1", "cmdPfad", Eigenschaft::Tooltip},
    {"Cover", "ButtonText2", "cmdOK", Eigenschaft::Tooltip},
    {"Cover", "ButtonText3", "cmdCancel", Eigenschaft::Tooltip},
    {"Cover", "ButtonText4", "cmdEntladen", Eigenschaft::Tooltip},
    {"Cover", "Caption", "", Eigenschaft::Fenstertitel},
};

constexpr int Puffer = 200;

using vb::ziel;

// The buttons' design places: two rows of two under the picture.
constexpr int KnopfOben1 = 2880, KnopfOben2 = 3120, KnopfHoehe = 255;
constexpr int KnopfBreiteLinks = 1095, KnopfLinksRechts = 1200, KnopfBreiteRechts = 1335;
// 1200 - 1095 = 105 is the design gap between the two columns; knöpfeEinpassen also puts it
// between the rows.
constexpr int KnopfAbstand = KnopfLinksRechts - KnopfBreiteLinks;

// The picture fills the window; the path field and the buttons lie on top of it.
constexpr vb::Steuerelement<frmCover> Steuerelemente[] = {
    {ziel<&frmCover::Image1>, "Image1", {0, 0, 3015, 3375}},
    {ziel<&frmCover::tfCover>, "tfCover", {0, 0, 3015, 285}, "-", "", vb::versteckt},
    {ziel<&frmCover::cmdPfad>, "cmdPfad", {0, KnopfOben1, KnopfBreiteLinks, KnopfHoehe}, "Pfad",
     "Zeigt im Fenster den Dateipfad an."},
    {ziel<&frmCover::cmdOK>, "cmdOK", {KnopfLinksRechts, KnopfOben1, KnopfBreiteRechts, KnopfHoehe}, "Cover laden",
     "Verknüpfung des Datensatz zu einem Cover herstellen."},
    {ziel<&frmCover::cmdCancel>, "cmdCancel", {0, KnopfOben2, KnopfBreiteLinks, KnopfHoehe}, "OK",
     "Fenster schliessen"},
    {ziel<&frmCover::cmdEntladen>, "cmdEntladen", {KnopfLinksRechts, KnopfOben2, KnopfBreiteRechts, KnopfHoehe},
     "Cover Entladen", "Verknüpfung des Covers zum Datensatz löschen."},
};

// One message serves both a failed attach and a failed detach.
const QString NichtGespeichert = QStringLiteral("Das Cover konnte nicht gespeichert werden!");

}  // namespace

std::span<const frame::Sprachzeile> coverTabelle()
{
    return Tabelle;
}

// Builds the controls from Steuerelemente and fits the buttons to their design captions; nothing
// is read from the database until Form_Load. Qt::Window makes it a window of its own even with the
// catalogue window as parent.
frmCover::frmCover(const sys::Services& services, Katalogfenster& katalog, const Coverart& art, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(services), m_katalog(katalog), m_art(art)
{
    setObjectName(QString::fromUtf8(art.name));
    setWindowTitle(QString::fromUtf8(art.caption));
    resize(vb::pixel(3000), vb::pixel(3345));

    vb::bauen(*this, this, Steuerelemente);
    Image1->setScaledContents(true);
    knöpfeEinpassen();
    setTabOrder(tfCover, cmdCancel);
    setTabOrder(cmdCancel, cmdOK);
    setTabOrder(cmdOK, cmdEntladen);
    setTabOrder(cmdEntladen, cmdPfad);

    // cmdPfad only reveals the hidden path field; nothing here hides it again.
    connect(cmdPfad, &QPushButton::clicked, this, [this] { tfCover->show(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { przCoverladen(); });
    connect(cmdEntladen, &QPushButton::clicked, this, [this] { przCoverentladen(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { close(); });
}

// The order matters: przSprache and przFarbe read werte, which przInilesen fills, and the buttons
// are fitted again because translated captions can need more room. Returns false when przStart
// ended in schliessen, that is when the database did not open or the file dialog was cancelled;
// coverZeigen then deletes the window unshown.
bool frmCover::Form_Load()
{
    przInilesen();
    przSprache();
    knöpfeEinpassen();
    if (werte.look.benutzerLook())
        przFarbe();
    przStart();
    return !m_geschlossen;
}

void frmCover::przInilesen()
{
    const ini::IniFile cdIni = frame::cdIni(m_services);
    werte.look = frame::Look::lesen(cdIni);
    werte.coverNormal = cdIni.read(QStringLiteral("Funktionen"), QStringLiteral("Cover Normal"), Puffer);
    werte.sprache = cdIni.read(QStringLiteral("Design"), QStringLiteral("Sprache"), Puffer);
}

void frmCover::przSprache()
{
    // Without a language the design captions stay.
    if (werte.sprache.isEmpty())
        return;
    frame::Feldwoerter keine;
    frame::spracheAnwenden(this, frame::Sprachdatei(m_services, werte.sprache, Puffer), coverTabelle(), keine);
}

// Each column is as wide as its design width or its widest button hint, and all four buttons share
// the tallest hint. If vb::pixel gave 80 for KnopfLinksRechts and 7 for the gap, a left caption
// needing 90 pixels would move the right column to max(80, 90 + 7) = 97. The second row is pushed
// down the same way, and the window only grows to hold them.
void frmCover::knöpfeEinpassen()
{
    // Two columns of two buttons each, under the picture's path field.
    const std::array<QPushButton*, 2> links{cmdPfad, cmdCancel};
    const std::array<QPushButton*, 2> rechts{cmdOK, cmdEntladen};
    int höhe = vb::pixel(KnopfHoehe);
    // The lambda raises höhe as a side effect, so both calls must run before höhe is used.
    const auto breite = [&höhe](const std::array<QPushButton*, 2>& spalte, int entwurf) {
        int b = vb::pixel(entwurf);
        for (const QPushButton* k : spalte) {
            b = std::max(b, k->sizeHint().width());
            höhe = std::max(höhe, k->sizeHint().height());
        }
        return b;
    };
    const int breiteLinks = breite(links, KnopfBreiteLinks);
    const int breiteRechts = breite(rechts, KnopfBreiteRechts);
    const int abstand = vb::pixel(KnopfAbstand);
    const int xRechts = std::max(vb::pixel(KnopfLinksRechts), breiteLinks + abstand);
    const int oben1 = vb::pixel(KnopfOben1);
    const int oben2 = std::max(vb::pixel(KnopfOben2), oben1 + höhe + abstand);
    for (int i = 0; i < 2; ++i) {
        const int oben = i == 0 ? oben1 : oben2;
        links[size_t(i)]->setGeometry(0, oben, breiteLinks, höhe);
        rechts[size_t(i)]->setGeometry(xRechts, oben, breiteRechts, höhe);
    }
    tfCover->resize(tfCover->width(), std::max(tfCover->height(), tfCover->sizeHint().height()));
    resize(std::max(width(), xRechts + breiteRechts), std::max(height(), oben2 + höhe));
}

void frmCover::przFarbe()
{
    // Without a colour vbFarbe can read, the background stays.
    if (const auto farbe = frame::vbFarbe(werte.look.backcolor))
        frame::setzeHintergrund(this, *farbe);
}

// The database file is "<catalogue name>.mdb" from services.file, and a failure to open it ends in
// schliessen. An existing reference is shown with cmdOK hidden, while "-" asks for a picture at
// once.
void frmCover::przStart()
{
    const QString name = m_katalog.tfDBName();
    try {
        m_datenbank = db::Database::open(m_services.file(name + QStringLiteral(".mdb")));
    } catch (const db::DbError&) {
        m_services.messages->msgBox(QStringLiteral("Der Katalog '") + name
                                        + QStringLiteral("' kann nicht geöffnet werden!"),
                                    sys::mb::OkOnly | sys::mb::Critical, QStringLiteral("Coverfunktion"));
        schliessen();
        return;
    }
    if (m_katalog.coverReferenz() != u"-") {
        cmdOK->hide();
        przCoverAnzeigen();
    } else {
        przCoverladen();
    }
}

// By key, never a row a cursor happens to stand on.
std::optional<frmCover::Zeile> frmCover::zeileSuchen()
{
    // Three cases end in nullopt: no open database, no row with this title, or a failed query.
    // With several rows of the same title, LIMIT 1 returns only the first.
    if (!m_datenbank)
        return std::nullopt;
    const QString sql = QStringLiteral("SELECT rowid, Cover FROM %1 WHERE %2 = ?%3 LIMIT 1")
                            .arg(QString::fromUtf8(m_art.tabelle), QString::fromUtf8(m_art.schluessel), db::kollation());
    try {
        const db::Result r = m_datenbank->query(sql, {m_katalog.titel()});
        if (r.empty())
            return std::nullopt;
        return Zeile{r.value(0, 0).toLongLong(), r.value(0, 1).toString()};
    } catch (const db::DbError& e) {
        // The user is asked to save first, as for a record not yet stored.
        qCWarning(protokoll) << "Der Datensatz des Covers lässt sich nicht lesen:" << e;
        return std::nullopt;
    }
}

void frmCover::przCoverAnzeigen()
{
    const auto zeile = zeileSuchen();
    if (!zeile) {
        m_services.messages->msgBox(QStringLiteral("Bitte Datensatz erst speichern!"));
        return;
    }
    // The field shows the stored reference, not a file path; coverDatei resolves it using "Cover
    // Normal" and the program folder.
    tfCover->setText(zeile->cover);
    QImageReader leser(coverDatei(zeile->cover, werte.coverNormal, m_services.programFolder));
    // A downloaded ".jpg" may hold a PNG.
    leser.setDecideFormatFromContent(true);
    const QImage bild = leser.read();
    // An unreadable file leaves the previous picture and m_bild as they were.
    if (bild.isNull()) {
        m_services.messages->msgBox(QStringLiteral("Leider kein Cover mehr!"), sys::mb::OkOnly,
                                    QStringLiteral("Kein Cover"));
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(bild));
    // einpassen scales the picture by m_bild on later resizes and does nothing until a picture has
    // been read.
    m_bild = bild.size();
}

// Asks for a picture, stores a reference to it in the record and shows it. Cancelling the dialog
// closes the window; when this runs from przStart, that makes Form_Load fail.
void frmCover::przCoverladen()
{
    const auto zeile = zeileSuchen();
    if (!zeile) {
        m_services.messages->msgBox(QStringLiteral("Bitte Datensatz erst speichern!"));
        return;
    }
    // The dialog opens in the folder last saved under Datei/Pfad. The chosen file's folder, with a
    // trailing '/', is saved as the next start.
    const QString ordner = m_services.userStore->getSetting(QStringLiteral("Datei"), QStringLiteral("Pfad"));
    const QString datei = m_services.dialogs->openFile(QStringLiteral("Cover auswählen"), ordner,
                                                       QStringLiteral("Bilddateien (*.bmp *.jpg *.jpeg *.gif *.png)"),
                                                       m_katalog.titel());
    if (datei.isEmpty()) {
        schliessen();
        return;
    }
    m_services.userStore->saveSetting(QStringLiteral("Datei"), QStringLiteral("Pfad"),
                                      QFileInfo(datei).absolutePath() + u'/');
    // A bare name finds its picture only in "covers": one chosen elsewhere is copied there.
    QString bilddatei = datei;
    bool kopiert = false;
    // Unless "Cover Normal" is "1", the picture is first placed in the program's "covers" folder,
    // and a failed copy is reported with its reason.
    if (werte.coverNormal != u"1") {
        QString grund;
        const auto abgelegt = coverAblegen(datei, m_services.file(QStringLiteral("covers")), &grund);
        if (!abgelegt) {
            m_services.messages->msgBox(QStringLiteral("Das Bild kann nicht in den Ordner \"covers\" kopiert "
                                                       "werden: ")
                                            + grund,
                                        sys::mb::OkOnly | sys::mb::Critical, QStringLiteral("Cover laden"));
            return;
        }
        // kopiert is false when coverAblegen returned the chosen file itself, so a picture already
        // in "covers" is never removed on failure.
        kopiert = QFileInfo(*abgelegt) != QFileInfo(datei);
        bilddatei = *abgelegt;
    }
    // m_datenbank is open here, since zeileSuchen found a row. A reference longer than CoverLaenge
    // counts as a failed save without any UPDATE being run.
    const QString referenz = coverReferenz(bilddatei, werte.coverNormal);
    // A reference the column cannot hold is not reported as attached.
    const bool gespeichert = referenz.size() <= CoverLaenge
                             && m_datenbank
                                    ->tryExecute(QStringLiteral("UPDATE %1 SET Cover = ? WHERE rowid = ?")
                                                     .arg(QString::fromUtf8(m_art.tabelle)),
                                                 {referenz, zeile->rowid})
                                    .ok;
    if (!gespeichert) {
        // A copy made for this record alone goes with the refusal.
        if (kopiert)
            QFile::remove(bilddatei);
        m_services.messages->msgBox(NichtGespeichert, sys::mb::OkOnly | sys::mb::Critical,
                                    QStringLiteral("Cover laden"));
        return;
    }
    // przCoverAnzeigen reads the row again, so the picture shown comes from the stored value.
    // tfCover goes back to "-" afterwards.
    tfCover->setText(referenz);
    przCoverAnzeigen();
    tfCover->setText(QStringLiteral("-"));
    m_katalog.coverGespeichert();
}

// Writes "-", the marker przStart reads as no cover. tfCover is reset before the lookup, so it
// shows "-" even when the record is not found.
void frmCover::przCoverentladen()
{
    tfCover->setText(QStringLiteral("-"));
    const auto zeile = zeileSuchen();
    if (!zeile) {
        m_services.messages->msgBox(QStringLiteral("Bitte Datensatz erst speichern!"));
        return;
    }
    const QString sql =
        QStringLiteral("UPDATE %1 SET Cover = '-' WHERE rowid = ?").arg(QString::fromUtf8(m_art.tabelle));
    if (!m_datenbank->tryExecute(sql, {zeile->rowid}).ok) {
        m_services.messages->msgBox(NichtGespeichert, sys::mb::OkOnly | sys::mb::Critical,
                                    QStringLiteral("Cover Entladen"));
        return;
    }
    m_katalog.coverEntfernt();
    schliessen();
}

// The flag carries the result to Form_Load. close() is called only for a shown window, so during
// Form_Load, before coverZeigen shows it, only the flag changes.
void frmCover::schliessen()
{
    m_geschlossen = true;
    if (isVisible())
        close();
}

void frmCover::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A minimized window has no size to fit the picture to.
    if (!isMinimized())
        einpassen();
}

void frmCover::einpassen()
{
    if (m_bild.isEmpty())
        return;
    // AdjustImageToRect gets the window size in twips and the picture's own size from m_bild.
    frame::AdjustImageToRect(Image1, float(vb::twips(width())), float(vb::twips(height())), 0, 0, true,
                             frame::Bildmass{float(m_bild.width()), float(m_bild.height())});
    // The buttons lie on the picture.
    for (QWidget* w : {static_cast<QWidget*>(tfCover), static_cast<QWidget*>(cmdPfad), static_cast<QWidget*>(cmdOK),
                       static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(cmdEntladen)})
        w->raise();
}

// Shows the one cover window held in fenster, building it when there is none. A window that exists
// but is not visible is deleted first, so the QPointer becomes null and a new window is built with
// a fresh load. A visible window only gets the new reference text and keeps the picture it shows.
// A failed Form_Load deletes the new window and returns nullptr, with fenster still null.
frmCover* coverZeigen(QPointer<frmCover>& fenster, const sys::Services& services, Katalogfenster& katalog,
                      const Coverart& art, const QString& referenz)
{
    if (fenster && !fenster->isVisible())
        delete fenster.data();
    if (fenster) {
        fenster->tfCover->setText(referenz);
    } else {
        auto* neu = new frmCover(services, katalog, art, katalog.katalogFenster());
        neu->tfCover->setText(referenz);
        if (!neu->Form_Load()) {
            delete neu;
            return nullptr;
        }
        // Delete-on-close is set only after a successful load. Closing then deletes the window and
        // nulls the QPointer, so the next call builds a new one.
        neu->setAttribute(Qt::WA_DeleteOnClose);
        fenster = neu;
    }
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
    return fenster;
}

}  // namespace scan
