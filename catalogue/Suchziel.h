#pragma once
// What the two search dialogs reach of the main window: a word confirmed in a
// dialog is searched there and kept, so that a later re-run of the list
// repeats that search.
#include <QString>

namespace katalog {

class Suchziel {
public:
    virtual ~Suchziel() = default;
    // The titles and sub-entry names, or the info texts, that hold the word.
    // False when the record on display is to stay (its changes were neither
    // stored nor given up): nothing is searched, and the dialog stays open.
    virtual bool titelSuchen(const QString& wort) = 0;
    virtual bool infoSuchen(const QString& wort) = 0;
};

}  // namespace katalog
