#pragma once
// What the windows of the frame (settings, About, Credits), of lending and of
// the reports reach of the main window, which lives with the catalogue.
#include <QString>

class QWidget;

namespace frame {

class Hauptfenster {
public:
    virtual ~Hauptfenster() = default;
    virtual QWidget* fenster() = 0;
    // Closes and reopens the database, reads the settings and texts again,
    // applies the look and puts the detail panel into display mode.
    virtual void przAktualisieren() = 0;
    // Asks about the detail panel's unsaved record before a step would replace
    // it, as Beenden does: false when the user stays on it (Abbrechen, or a
    // save that was refused), and the step must not go on.
    virtual bool änderungenKlären() = 0;
    // Runs the current selection of the title list again.
    virtual void przlesen() = 0;
    // The text of the hidden box tfDBName: the current catalogue's name.
    virtual QString tfDBName() const = 0;
};

}  // namespace frame
