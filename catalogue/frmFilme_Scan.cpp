// The scan and cover windows' door into the main window.
#include "catalogue/frmFilme.h"

#include "catalogue/Scanliste.h"
#include "frame/Einmalfenster.h"
#include "scan/frmCDeinlesen.h"

#include <utility>

scan::Übergabelisten frmFilme::übergabeNehmen()
{
    return {c.lfListeCDeinlesen->takeRows(), c.lfListeCDEinlesenOhneGroesse->takeRows()};
}

void frmFilme::übergabeSetzen(scan::Übergabelisten listen)
{
    c.lfListeCDeinlesen->setRows(std::move(listen.einträge));
    c.lfListeCDEinlesenOhneGroesse->setRows(std::move(listen.namen));
}

void frmFilme::übergabeAnhängen(scan::Übergabelisten listen)
{
    c.lfListeCDeinlesen->addItems(std::move(listen.einträge));
    c.lfListeCDEinlesenOhneGroesse->addItems(std::move(listen.namen));
}

void frmFilme::übernehmen(const scan::Übernahme& ü)
{
    if (ü.titel)
        c.tfTitel->setText(*ü.titel);
    if (ü.größe)
        c.tfSize->setText(*ü.größe);
    if (ü.qualität)
        c.tfQualität->setText(*ü.qualität);
    c.tfAnzahl->setText(ü.anzahl);
    if (ü.mappe)
        c.tfMappe->setText(*ü.mappe);
    c.tfSize->show();
    c.tfFormat->setText(ü.format);
    if (ü.unterordner)
        c.tfUnterordner->setText(QStringLiteral("1"));
    if (ü.cdInfo)
        c.tfCDInfo->setText(QStringLiteral("1"));
}

// What the info box shows is what the save stores: the disc's names go into
// it now, where the user sees them and may write on.
void frmFilme::przÜbernahmeFertig(bool alsInfo)
{
    if (alsInfo) {
        // Shown first: a box that gets its size when it is shown would lay the text out twice.
        c.tfInfo->setVisible(true);
        infoZeigen(katalog::infoText(c.lfListeCDEinlesenOhneGroesse->rows()));
    }
    m_neuanlage = Neuanlage::Titel;
    m_geladen = leererStand();
    c.cmdEdit->setEnabled(false);
}

QString frmFilme::titel() const
{
    return c.tfTitel->text();
}

QString frmFilme::coverReferenz() const
{
    return c.tfCover->text();
}

void frmFilme::coverGespeichert()
{
    c.chkCover->setVisible(true);
    c.chkCover->setEnabled(true);
    c.chkCover->setChecked(true);
    c.tfCover->setText(QStringLiteral("-"));
}

void frmFilme::coverEntfernt()
{
    c.chkCover->hide();
}

// Shown without blocking: the main window stays usable while a disc is read.
void frmFilme::cmdCDeinlesen_Click()
{
    frame::einmalZeigen(m_frmCDeinlesen, [this] { return new scan::frmCDeinlesen(m_services, *this, this); });
}

void frmFilme::mnuCDeinlesen_Click()
{
    cmdCDeinlesen_Click();
}

void frmFilme::scanVerbinden()
{
    connect(c.cmdCDeinlesen, &QPushButton::clicked, this, &frmFilme::cmdCDeinlesen_Click);
    connect(c.mnuCDeinlesen, &QAction::triggered, this, &frmFilme::mnuCDeinlesen_Click);
    connect(c.cmdCover, &QPushButton::clicked, this, &frmFilme::cmdCover_Click);
    connect(c.cmdCover2, &QPushButton::clicked, this, &frmFilme::cmdCover2_Click);
    connect(c.cmdFilminfo, &QPushButton::clicked, this, &frmFilme::cmdFilminfo_Click);
    connect(c.cmdFilminfogoogle, &QPushButton::clicked, this, &frmFilme::cmdFilminfogoogle_Click);
    connect(c.lfCover, &vb::ListBox::itemClicked, this, &frmFilme::lfCover_Click);
    c.WebBrowser1->setWeb(&*m_services.web);
}
