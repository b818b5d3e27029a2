// The drive list, the drive selection and the tray.
#include "scan/frmCDeinlesen.h"

#include "frame/CdIni.h"
#include "platform/vb/HiddenListBox.h"
#include "platform/vb/VbControls.h"
#include "platform/vb/DirListBox.h"
#include "scan/Durchsuchung.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace scan {

namespace {

// The type texts that przLaufwerkeFüllen filters on and List1_Click reads back from a row.
// laufwerkstypText returns these very objects for fixed and CD-ROM drives, so the comparisons
// match character for character.
const QString Lokal = QStringLiteral("Lokaler Datenträger");
const QString CdRom = QStringLiteral("CD-ROM-Laufwerk");

// A row of FindDirectories: a drive path, "C:/home/anna".
bool istOrdnerzeile(const QString& zeile)
{
    // A drive row reads like "D: \tCD-ROM-Laufwerk", with a space as its third character. Only a
    // folder row has '/' there.
    return zeile.size() >= 3 && zeile.at(1) == u':' && zeile.at(2) == u'/';
}

}  // namespace

// Values outside the listed types fall to the default and give an empty string, which
// przLaufwerkeFüllen drops because it equals neither CdRom nor Lokal.
QString laufwerkstypText(int typ)
{
    switch (typ) {
    case sys::drivetype::Unknown: return QStringLiteral("Unbekannt");
    case sys::drivetype::Removable: return QStringLiteral("Wechseldatenträger");
    case sys::drivetype::Fixed: return Lokal;
    case sys::drivetype::Network: return QStringLiteral("Netzwerklaufwerk");
    case sys::drivetype::CdRom: return CdRom;
    case sys::drivetype::RamDisk: return QStringLiteral("Virtuelles Laufwerk");
    default: return {};
    }
}

// Appends one row per CD-ROM drive, and one per fixed drive only while werte.mitHDD is "1"; every
// other type is skipped. The list is not cleared here, so each caller clears List1 first. The
// tooltip is the mount point with the label in parentheses, and a space between them only when
// both exist: "/media/cd" and "FILME" give "/media/cd (FILME)", while an empty mount point gives
// "(FILME)".
void frmCDeinlesen::przLaufwerkeFüllen()
{
    for (const sys::Drive& laufwerk : m_services.drives->list()) {
        const QString typ = laufwerkstypText(laufwerk.type);
        if (typ != CdRom && !(werte.mitHDD == u"1" && typ == Lokal))
            continue;
        // The row is the letter, a space and a tab, then the type. List1_Click takes the drive
        // from the first two characters and the type from index 4 on.
        List1->addItem(laufwerk.letter + QStringLiteral(" \t") + typ);
        QString tipp = laufwerk.mountPoint;
        if (!laufwerk.label.isEmpty())
            tipp += (tipp.isEmpty() ? QString() : QStringLiteral(" ")) + u'(' + laufwerk.label + u')';
        List1->item(List1->count() - 1)->setToolTip(tipp);
    }
}

// Reads whatever the selected row names: a folder row goes through ordnerLesen, and a fixed drive
// sets Dir1 to its root and runs FindDirectories. Anything else is read as a disc through
// laufwerkLesen. With nothing selected, the drive in tfCDROM is read again, and that is how
// Timer1_Timer re-reads a disc after the tray closes.
void frmCDeinlesen::List1_Click()
{
    // When nachDemLauf returns true the click does nothing now; the lambda hands it this same call
    // to repeat.
    if (nachDemLauf([this] { List1_Click(); }))
        return;
    Laufwache wache(*this);
    przFelderLeeren();
    // No disc of a set is dropped: the hand-over holds what this window lists.
    uebergabeAngleichen();
    vb::setMousePointer(11);
    Dir1->show();

    const QList<vb::ListItem> gewaehlt = List1->selectedItems();
    QString zeile = gewaehlt.isEmpty() ? QString() : gewaehlt.first()->text();
    // Stops Timer1 and resets the pointer. The folder and disc paths end with it, but the
    // fixed-drive path only resets the pointer.
    const auto ende = [this] {
        Timer1->stop();
        vb::setMousePointer(0);
    };
    if (istOrdnerzeile(zeile)) {
        ordnerLesen(zeile, gewaehlt.first()->data(OrdnerRolle).toByteArray());
        ende();
        return;
    }
    // With a two-character letter, index 4 is where the type text starts, so "C: \tLokaler
    // Datenträger" counts as local.
    const bool lokal = zeile.size() > 4 && zeile.mid(4) == Lokal;
    // Example: tfCDROM holds "D:" and nothing is selected, so zeile is empty, takes "D:" and the
    // same disc is read again. Selecting an "E: \t…" row instead stores "E:" in tfCDROM for the
    // tray buttons.
    if (!lokal && !tfCDROM->text().isEmpty()) {
        zeile = zeile.left(2);
        if (zeile == tfCDROM->text() || zeile.isEmpty())
            zeile = tfCDROM->text();
        else
            tfCDROM->setText(zeile);
    }
    if (lokal) {
        // m_beschaeftigt is "1" only for the length of the walk.
        m_beschaeftigt = QStringLiteral("1");
        Dir1->setPath(zeile.left(2) + u'/');
        FindDirectories();
        vb::setMousePointer(0);
        m_beschaeftigt = QStringLiteral("0");
        return;
    }
    const QString laufwerk = zeile.left(2);
    // This is empty only with no selection and an empty tfCDROM, which leaves nothing to read.
    if (laufwerk.isEmpty()) {
        ende();
        return;
    }
    laufwerkLesen(laufwerk);
    ende();
}

// A disc: the walk first, then the drive's details overwrite title, caption,
// info and the size labels.
void frmCDeinlesen::laufwerkLesen(const QString& laufwerk)
{
    // If the walk was cancelled, tfCDROM, the title and the info stay as they were.
    Dir1->setPath(laufwerk + u'/');
    if (m_abbrechen)
        return;
    tfCDROM->setText(laufwerk);
    const sys::DriveDetails d = m_services.drives->details(laufwerk);
    const QString buchstabe = laufwerk.left(1);
    if (d.ready) {
        QString name = d.volumeName;
        // Only the shown name gets spaces for underscores; the info text below keeps the volume
        // name as the drive reports it.
        tfCDName->setText(PCase(name.replace(u'_', u' ')));
        setWindowTitle(QStringLiteral("CD Einlesen - ") + tfCDName->text());
        const QString zeilenende = QStringLiteral("\r\n");
        laufwerksinfo = QStringLiteral("Laufwerk: ") + buchstabe + zeilenende + QStringLiteral("Bezeichnung: ")
                        + d.volumeName + zeilenende + QStringLiteral("Dateisystem: ") + d.fileSystem + zeilenende
                        + QStringLiteral("Serial-Nummer: ") + QString::number(d.serial) + zeilenende
                        + QStringLiteral("Speicherkapazität: ") + gruppiert(d.totalBytes) + QStringLiteral(" bytes")
                        + zeilenende + QStringLiteral("Freier Speicher: ") + gruppiert(d.freeBytes)
                        + QStringLiteral(" bytes");
        // Label1[5] gets the byte count with digit grouping, and Label1[7] gets the same size
        // through mbText.
        Label1[5]->setText(gruppiert(d.totalBytes));
        Label1[7]->setText(mbText(static_cast<double>(d.totalBytes)));
    } else {
        laufwerksinfo = QStringLiteral("Laufwerk ") + buchstabe + QStringLiteral(" nicht bereit!");
        // No disc, no size: not the sums of a walk over nothing.
        Label1[5]->clear();
        Label1[7]->clear();
        setWindowTitle(QStringLiteral("CD Einlesen - Laufwerk nicht bereit!"));
    }
    txtDriveInfo->setPlainText(laufwerksinfo);
}

// A folder of a local disk: its walk's sums stay, the title is its name.
void frmCDeinlesen::ordnerLesen(const QString& ordnerZeile, const QByteArray& ordner)
{
    Dir1->setPath(ordnerZeile, ordner);
    if (m_abbrechen)
        return;
    // The last path segment names the record: "C:/home/anna" gives "anna". A folder has no drive
    // details, so the info text is emptied.
    QString name = Dir1->Path().section(u'/', -1);
    tfCDName->setText(PCase(name.replace(u'_', u' ')));
    setWindowTitle(QStringLiteral("CD Einlesen - ") + tfCDName->text());
    laufwerksinfo.clear();
    txtDriveInfo->setPlainText(QString());
}

// Resets the window for the next disc: it collapses the window, empties the three result lists and
// the hand-over, and rebuilds the drive list. It then opens the tray of whatever drive tfCDROM
// names at that point.
void frmCDeinlesen::cmdCDAuswerfen_Click()
{
    if (nachDemLauf([this] { cmdCDAuswerfen_Click(); }))
        return;
    setzeHoehe(HoeheEingeklappt);
    cmdDel->hide();
    lfListeCDeinlesen->clear();
    lfListeCDeinlesenAlles->clear();
    lfListeCDeinlesenGroesse->clear();
    // The disc is gone: none of its entries may be saved.
    m_katalog.übergabeSetzen({});
    setWindowTitle(QStringLiteral("CD einlesen"));
    List1->clear();
    przLaufwerkeFüllen();
    przFelderLeeren();
    przSchubladeÖffnen();
    Dir1->hide();
}

// Closes the tray and, 3000 ms later, lets Timer1_Timer read the drive. The list was just rebuilt,
// so with nothing selected that read goes by tfCDROM.
void frmCDeinlesen::cmdCDeinziehen_Click()
{
    if (nachDemLauf([this] { cmdCDeinziehen_Click(); }))
        return;
    List1->clear();
    przLaufwerkeFüllen();
    przFelderLeeren();
    przSchubladeSchließen();
    Timer1->setInterval(3000);
    Timer1->start();
}

void frmCDeinlesen::Timer1_Timer()
{
    // Stopped first, so the timer fires once per start.
    Timer1->stop();
    List1_Click();
}

void frmCDeinlesen::przSchubladeÖffnen()
{
    m_services.drives->openTray(tfCDROM->text());
}

void frmCDeinlesen::przSchubladeSchließen()
{
    m_services.drives->closeTray(tfCDROM->text());
}

void frmCDeinlesen::chkHDD_Click()
{
    if (nachDemLauf([this] { chkHDD_Click(); }))
        return;
    // The choice is written to Cd.ini and read back by przInilesen, so the list follows the stored
    // "mit HDD" value rather than the box. A failed write is reported, and tfCDROM is emptied
    // afterwards so no earlier drive is read again.
    if (!frame::cdIni(m_services).write(QStringLiteral("Funktionen"), QStringLiteral("mit HDD"),
                                        chkHDD->isChecked() ? QStringLiteral("1") : QStringLiteral("0")))
        frame::nichtGespeichert(m_services, {frame::CdIniName});
    przInilesen();
    txtDriveInfo->setPlainText(QString());
    List1->clear();
    przLaufwerkeFüllen();
    przFelderLeeren();
    tfCDROM->clear();
}

}  // namespace scan
