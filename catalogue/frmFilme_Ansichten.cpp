// The special views of the menu "Suchen": fixed selections that leave their
// tag in DSAnsicht, so that przlesen shows the same view again after a save.
#include "catalogue/frmFilme.h"

namespace {

struct Ansicht {
    const char* tag;
    QAction* FilmeControls::*eintrag;
    void (frmFilme::*zeigen)();
};

// In the order przlesen tests the tags.
const Ansicht ansichten[] = {
    {"DSOhneInfo", &FilmeControls::mnuOhneInfo, &frmFilme::przDSOhneInfo},
    {"DSOhneCover", &FilmeControls::mnuOhneCover, &frmFilme::przDSOhneCover},
    {"DSAusgeliehen", &FilmeControls::mnuDSAusgeliehen, &frmFilme::przDSAusgeliehen},
    {"DSnachDatum", &FilmeControls::mnuDSnachDatum, &frmFilme::przDSnachDatum},
    {"DSDtEn", &FilmeControls::mnuDSDtEn, &frmFilme::przDSDtEn},
    {"DSEn", &FilmeControls::mnuDSEn, &frmFilme::przDSEn},
    {"DSDt", &FilmeControls::mnuDSDt, &frmFilme::przDSDt},
    {"DSOhneSprache", &FilmeControls::mnuDSOhneSprache, &frmFilme::przDSOhneSprache},
    {"DSOhneSize", &FilmeControls::mnuDSohneSize, &frmFilme::przDSOhneSize},
    {"DSOhneCat", &FilmeControls::mnuDSOhneCat, &frmFilme::przDSOhneCat},
};

}  // namespace

// Leaves the filter boxes, the hidden boxes, the check boxes and the filter
// or search in force as they are: only the tag says which selection is in force.
void frmFilme::spezialAnsicht(const QString& tag, const QString& sprache)
{
    if (SortFeld.isEmpty())
        SortFeld = QStringLiteral("Titel");
    DSAnsicht = tag;
    c.lfListe->clear();
    przListeSetzen(katalog::Auswahl::ansicht(tag, sprache, SortFeld, tabellenSpalten(QStringLiteral("Filme"))));
    przListeFüllen();
    przUnsichtbar();
}

void frmFilme::przDSOhneInfo()
{
    spezialAnsicht(QStringLiteral("DSOhneInfo"));
}

void frmFilme::przDSOhneCover()
{
    spezialAnsicht(QStringLiteral("DSOhneCover"));
}

void frmFilme::przDSAusgeliehen()
{
    spezialAnsicht(QStringLiteral("DSAusgeliehen"));
}

// An empty sort order still becomes "Titel", though the view is newest first.
void frmFilme::przDSnachDatum()
{
    spezialAnsicht(QStringLiteral("DSnachDatum"));
}

void frmFilme::przDSDtEn()
{
    spezialAnsicht(QStringLiteral("DSDtEn"), ini.deuEngl);
}

void frmFilme::przDSDt()
{
    spezialAnsicht(QStringLiteral("DSDt"), ini.deutsch);
}

void frmFilme::przDSEn()
{
    spezialAnsicht(QStringLiteral("DSEn"), ini.englisch);
}

void frmFilme::przDSOhneSprache()
{
    spezialAnsicht(QStringLiteral("DSOhneSprache"));
}

void frmFilme::przDSOhneSize()
{
    spezialAnsicht(QStringLiteral("DSOhneSize"));
}

void frmFilme::przDSOhneCat()
{
    spezialAnsicht(QStringLiteral("DSOhneCat"));
}

// A tag that names no view runs nothing.
void frmFilme::spezialAnsichtWiederholen()
{
    for (const Ansicht& a : ansichten) {
        if (DSAnsicht == QLatin1String(a.tag)) {
            (this->*a.zeigen)();
            return;
        }
    }
}

void frmFilme::suchenVerbinden()
{
    for (const Ansicht& a : ansichten)
        connect(c.*a.eintrag, &QAction::triggered, this, [this, zeigen = a.zeigen] {
            if (änderungenKlären())
                (this->*zeigen)();
        });
    connect(c.mnuVolltextsucheTitel, &QAction::triggered, this, &frmFilme::mnuVolltextsucheTitel_Click);
    connect(c.mnuVolltextsucheInfo, &QAction::triggered, this, &frmFilme::mnuVolltextsucheInfo_Click);
    connect(c.cmdVolltextsucheTitel, &QPushButton::clicked, this, &frmFilme::cmdVolltextsucheTitel_Click);
    connect(c.cmdVolltextsucheInfo, &QPushButton::clicked, this, &frmFilme::cmdVolltextsucheInfo_Click);
}
