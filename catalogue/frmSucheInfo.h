#pragma once
// The search dialog of the menu entry "Volltextsuche Info".
#include "catalogue/Suchdialog.h"

class frmSucheInfo : public Suchdialog {
public:
    frmSucheInfo(const sys::Services& services, katalog::Suchziel& ziel, QWidget* parent);

    void Form_Load() override;
    void cmdOK_Click() override;
};
