/*
 * Brings a catalogue benchmark's main window up to a chosen state and times work on it. The window
 * can be loaded only, shown, or shown with the full list. Each timed round follows a single-row
 * write, so the window reads anew.
 */
#include "bench/Fensterbank.h"

#include "bench/Grundlinie.h"

#include "catalogue/frmFilme.h"

#include <QApplication>

#include <vector>

namespace bench {

std::unique_ptr<frmFilme> hauptfenster(Katalogbank& bank, Stand stand)
{
    if (!cdIniSchreiben(bank.folder.path()))
        return nullptr;
    auto f = std::make_unique<frmFilme>(bank.services);
    if (!f->Form_Load())
        return nullptr;
    // Stand::geladen returns before show, so that window has handled no events.
    if (stand == Stand::geladen)
        return f;
    f->show();
    if (stand == Stand::gelistet)
        f->przAlleListe();
    // Handles the events queued by show and by filling the list before measuring starts.
    QApplication::processEvents();
    return f;
}

double nachEinemSchreiben(frmFilme& f, int runden, const std::function<void()>& arbeit)
{
    std::vector<double> zeiten;
    for (int r = 0; r < runden; ++r) {
        // This write changes no value, yet it counts as a write, so the window drops what it has
        // read.
        f.datenbank->execute(QStringLiteral("UPDATE Filme SET Wer = Wer WHERE rowid = 1"));
        zeiten.push_back(messen(arbeit));
    }
    return median(zeiten);
}

}  // namespace bench
