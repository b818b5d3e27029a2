/*
 * Builds the part that both search dialogs share and leaves the search itself to the derived
 * dialog. The constructor creates the prompt, the word field and the button from the control
 * table, stacks them at a fixed size, and sends both a click on OK and Enter in the field to
 * cmdOK_Click, which each derived dialog supplies. lookAnwenden and texteLaden restyle and retitle
 * the finished dialog afterwards.
 */
#include "catalogue/Suchdialog.h"

#include "frame/Aussehen.h"
#include "frame/Sprache.h"
#include "platform/vb/Formular.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Placed by the layout below.
constexpr vb::Steuerelement<Suchdialog> Steuerelemente[] = {
    {vb::ziel<&Suchdialog::Label1>, "Label1", {}, "Hier bitte den Suchbegriff eingeben:"},
    {vb::ziel<&Suchdialog::tfSuche>, "tfSuche", {}},
    {vb::ziel<&Suchdialog::cmdOK>, "cmdOK", {}, "OK"},
};

}  // namespace

Suchdialog::Suchdialog(const sys::Services& services, katalog::Suchziel& ziel, QWidget* parent, const QString& name,
                       const QString& titel)
    : QDialog(parent), m_services(services), m_ziel(ziel)
{
    setObjectName(name);
    setWindowTitle(titel);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Creates Label1, tfSuche and cmdOK from the table, so it must run before any line below that
    // uses them. Timer1 is made by hand, and nothing here starts or connects it.
    vb::bauen(*this, this, Steuerelemente);
    tfSuche->setMinimumWidth(vb::skaliert(240));
    // Enter in the text box is the text box's own key; the button must not take it too.
    cmdOK->setAutoDefault(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    auto* zeile = new QHBoxLayout;
    zeile->addWidget(tfSuche, 1);
    zeile->addWidget(cmdOK);
    auto* fenster = new QVBoxLayout(this);
    fenster->addWidget(Label1);
    fenster->addLayout(zeile);
    // The window takes the layout's size, so the user cannot resize it.
    fenster->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // Enter goes through the same key path as code 13.
    connect(tfSuche, &QLineEdit::returnPressed, this, [this] { tfSuche_KeyPress(13); });
}

void Suchdialog::tfSuche_KeyPress(int KeyAscii)
{
    if (KeyAscii == 13)
        cmdOK_Click();
}

void Suchdialog::lookAnwenden(const frame::Look& look)
{
    if (const auto farbe = frame::vbFarbe(look.backcolor))
        frame::setzeHintergrund(this, *farbe);
    frame::setzeSchriftname(Label1, look.textFont);
    if (const auto farbe = frame::vbFarbe(look.textFarbe))
        frame::setzeTextfarbe(Label1, *farbe);
}

void Suchdialog::texteLaden(const QString& sprache, const QString& sektion)
{
    const frame::Sprachdatei datei(m_services, sprache);
    // Without a named language file, the title and the prompt keep the texts the constructor gave
    // them.
    if (!datei.benannt())
        return;
    setWindowTitle(datei.text(sektion, QStringLiteral("Caption")));
    Label1->setText(datei.text(sektion, QStringLiteral("Label1")));
}
