/*
 * Shows the About dialog on top of the shared Infofenster part, which supplies Line1, Label1,
 * cmdOK and the three link fields. The constructor builds its own controls from a table, sizes the
 * icon and arranges everything in a fixed-size layout. zeigen routes creation through
 * einmalZeigen. Form_Load lets the shared part load texts and link addresses, with colours applied
 * through przFarbe, then fills in version and title.
 */
#include "frame/frmAbout.h"

#include "frame/Einmalfenster.h"
#include "frame/Infofenster.h"
#include "platform/vb/Formular.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QVersionNumber>

// The addresses the three link fields are given in Form_Load.
const QString frmAbout::AdresseWeb = QStringLiteral("www.rondavex.example/");
const QString frmAbout::AdresseMail = QStringLiteral("mailto:autor@rondavex.example");
const QString frmAbout::AdresseExe = QStringLiteral("www.rondavex.example/download/Rondavex.zip");

frmAbout::frmAbout(const sys::Services& services, frame::Hauptfenster* hauptfenster, QWidget* parent)
    : Infofenster(services, hauptfenster, parent, QStringLiteral("frmAbout"), QStringLiteral("Info zur Rondavex"),
                  QStringLiteral("Besuchen Sie mich im Internet, schreiben Sie mir eine eMail oder laden Sie die "
                                 "neueste Exe-Datei herunter!"))
{
    using vb::ziel;
    // The controls beside those of the shared part; the title and the version come with the load.
    static constexpr vb::Steuerelement<frmAbout> Steuerelemente[] = {
        {ziel<&frmAbout::lblTitle>, "lblTitle", {}, "", "", vb::fett},
        {ziel<&frmAbout::lblVersion>, "lblVersion", {}},
        {ziel<&frmAbout::lblDescription>, "lblDescription", {},
         "Rondavex ist ein kleines Programm, das Ihnen hilft, Ihre CDs, DVDs und Datenträger aller Art zu "
         "verwalten.\n\nWenn Ihnen das Programm gefällt, unterstützen Sie den Autor oder sagen Sie ihm einfach Danke!"},
        {ziel<&frmAbout::picIcon>, "picIcon", {}},
        {ziel<&frmAbout::cmdSysInfo>, "cmdSysInfo", {}, "&Systeminfo..."},
        {ziel<&frmAbout::Line2>, "Line2", {}},
    };
    // Each entry names a member pointer, the object name and initial text; bauen creates the
    // controls into those members, so they are usable only after this call.
    vb::bauen(*this, this, Steuerelemente);

    // Uses the application's window icon when one is set, otherwise the style's CD drive icon.
    const QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_DriveCDIcon)
                                                            : QApplication::windowIcon();
    // A 48-pixel image centred in a 52-pixel box, both scaled by vb::skaliert.
    picIcon->setPixmap(icon.pixmap(vb::skaliert(48), vb::skaliert(48)));
    picIcon->setFixedSize(vb::skaliert(52), vb::skaliert(52));
    picIcon->setAlignment(Qt::AlignCenter);
    QFont titel = lblTitle->font();
    // The title is 1.6 times the current point size, e.g. 10 pt becomes 16 pt.
    titel.setPointSizeF(titel.pointSizeF() * 1.6);
    lblTitle->setFont(titel);
    lblDescription->setWordWrap(true);
    frame::alsLinie(Line2);

    auto* kopf = new QVBoxLayout;
    kopf->addWidget(lblTitle);
    kopf->addWidget(lblVersion);
    kopf->addSpacing(8);
    kopf->addWidget(lblDescription);
    auto* oben = new QHBoxLayout;
    oben->addWidget(picIcon, 0, Qt::AlignTop);
    oben->addSpacing(8);
    oben->addLayout(kopf, 1);

    auto* knöpfe = new QHBoxLayout;
    knöpfe->addStretch();
    knöpfe->addWidget(cmdOK);
    knöpfe->addWidget(cmdSysInfo);

    auto* fenster = new QVBoxLayout(this);
    fenster->addLayout(oben);
    fenster->addWidget(Line1);
    fenster->addWidget(Label1);
    fenster->addWidget(txtHyperlink);
    fenster->addWidget(txtHyperlink1);
    fenster->addWidget(txtHyperlink2);
    fenster->addWidget(Line2);
    fenster->addLayout(knöpfe);
    // Word-wrapped labels take their height from this width.
    lblDescription->setFixedWidth(vb::skaliert(340));
    Label1->setFixedWidth(vb::skaliert(412));
    // SetFixedSize locks the dialog to its layout's size hint, so the user cannot resize it.
    fenster->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOk_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
}

frmAbout* frmAbout::zeigen(const sys::Services& services, frame::Hauptfenster* hauptfenster)
{
    // The lambda is the factory einmalZeigen calls when it needs a new window.
    return frame::einmalZeigen<frmAbout>(services, [&] { return new frmAbout(services, hauptfenster); });
}

QString frmAbout::versionText(const QString& version)
{
    const QList<int> teile = QVersionNumber::fromString(version).segments();
    auto teil = [&](qsizetype i) { return i < teile.size() ? teile[i] : 0; };
    const int revision = teile.size() >= 4 ? teil(3) : teil(2);
    return QStringLiteral("Version %1.%2.%3").arg(teil(0)).arg(teil(1)).arg(revision);
}

void frmAbout::Form_Load()
{
    // The callback forwards the loaded look's colours to przFarbe.
    laden(QStringLiteral("About"), 400,
                            {{lblDescription, "lblDescription"}, {Label1, "Label1"}},
                            {{txtHyperlink, "Web", AdresseWeb},
                             {txtHyperlink1, "Mail", AdresseMail},
                             {txtHyperlink2, "Exe", AdresseExe}},
                            [this](const frame::Look& look) { przFarbe(look.backcolor, look.textFarbe); });
    lblVersion->setText(versionText(QCoreApplication::applicationVersion()));
    lblTitle->setText(sys::programTitle());
}

void frmAbout::przFarbe(const QString& backcolor, const QString& textFarbe)
{
    // The link fields and icon form the first group, the text labels the second.
    farbenSetzen({txtHyperlink, txtHyperlink1, txtHyperlink2, picIcon}, {lblDescription, Label1, lblTitle, lblVersion},
                 backcolor, textFarbe);
}

void frmAbout::cmdOk_Click()
{
    close();
}

void frmAbout::StartSysInfo()
{
    const QString programm = m_services.desktop->systemInformationProgram();
    // An empty program name and a failed start both lead to the message below.
    if (!programm.isEmpty() && m_services.shell->start(programm))
        return;
    m_services.messages->msgBox(QStringLiteral("Systeminformationen sind momentan nicht verfügbar"), sys::mb::OkOnly,
                                sys::programTitle());
}
