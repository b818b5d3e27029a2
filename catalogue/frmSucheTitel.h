#pragma once
// The search dialog of the menu entry "Volltextsuche Titel".
#include "catalogue/Suchdialog.h"

class frmSucheTitel : public Suchdialog {
public:
    frmSucheTitel(const sys::Services& services, katalog::Suchziel& ziel, QWidget* parent);

    void Form_Load() override;
    void cmdOK_Click() override;
};
