#pragma once
// What the scan and cover windows reach of the main window, which lives with
// the catalogue: the hand-over lists, what a take-over writes into the record
// shown, the cover of that record and the procedures a take-over runs. They
// see values only, never the main window's controls.
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace scan {

// The main window's two hidden hand-over lists, read by the save.
struct Übergabelisten {
    QStringList einträge;  // name, ":" and size
    QStringList namen;     // names
};

// What a disc taken over puts into the record shown, after przLöschen has
// emptied it; a value left out keeps the emptied field.
struct Übernahme {
    std::optional<QString> titel;  // the disc's name and size, when its drive was ready
    std::optional<QString> größe;
    std::optional<QString> qualität;  // "1" for the formats that have no other quality
    QString anzahl;
    std::optional<QString> mappe;
    QString format;
    bool unterordner = false;  // the entries become sub-entries
    bool cdInfo = false;       // the names become the info text
};

class Katalogfenster {
public:
    virtual ~Katalogfenster() = default;
    virtual QWidget* katalogFenster() = 0;
    // The catalogue's name: its file is that name and ".mdb" in the program folder.
    virtual QString tfDBName() const = 0;

    // The lists handed out whole and left empty, to be edited and set back.
    virtual Übergabelisten übergabeNehmen() = 0;
    virtual void übergabeSetzen(Übergabelisten listen) = 0;
    // Rows added after those the lists hold.
    virtual void übergabeAnhängen(Übergabelisten listen) = 0;

    // Every detail field empty, the cover "-".
    virtual void przLöschen() = 0;
    // Before the take-over replaces the record in the fields: asks about what
    // no button stored there. False when the record is to stay.
    virtual bool änderungenKlären() { return true; }
    // The disc's values into the emptied fields.
    virtual void übernehmen(const Übernahme& übernahme) = 0;
    // The titles containing the title taken over.
    virtual void przCDVolltextsuche() = 0;
    // The take-over has filled the fields: they hold a new record, and with
    // `alsInfo` the names of the disc are its info text, shown for the user
    // to read and change before the save.
    virtual void przÜbernahmeFertig(bool /*alsInfo*/) {}

    // The record shown: its key, and its cover reference ("-" for none).
    virtual QString titel() const = 0;
    virtual QString coverReferenz() const = 0;
    // The cover window has stored a cover for the record shown, or removed it.
    virtual void coverGespeichert() = 0;
    virtual void coverEntfernt() = 0;
};

}  // namespace scan
