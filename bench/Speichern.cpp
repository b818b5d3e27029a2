// Saving a scanned disc as a new title with N sub-entries, one in a hundred of
// them a name already taken (half by a sub-entry of another title, half by an
// earlier file of the same disc), on a catalogue of 100,000 titles (by
// default) with the whole list shown: Speichern_Click up to the commit
// (SQLite's commit hook; the message box is answered by a double), and the
// whole click until the window shows the saved record (the count, the
// refresh, the list run again, the record looked up, the events handled).
// Against one bare transaction through the SQLite C API on a connection with
// our functions registered: the taken names' bytes read into a hash set, the
// same title row, the same N sub-entry rows through one prepared statement
// with the constant values bound once and the names (a taken one renamed as
// the window renames it) and sizes bound per row, the flag; the whole click
// against the bare save with its commit, the bare fill of the list the window
// then shows (the same statement stepped into the same row strings) and the
// saved row read.
// Then the saved title edited (its format; its sub-entries follow its name)
// until the window shows it again, against the same statements in one bare
// transaction and the same bare fill; and, after a row written into the
// lending log, one step to the next title until it shows.
// Usage: bench_speichern [entries=50000] [rounds=3] [titles=100000]
// Prints the medians, the ratios (goals: within 2 at N = 50,000 with 500 taken
// names for the save, within 2 at N = 10,000 for the whole clicks), the whole
// click without the list fill (which grows with the titles only as far as
// showing the list needs), the step and the peak resident set.
#include "bench/Grundlinie.h"
#include "bench/Fensterbank.h"
#include "catalogue/frmFilme.h"
#include "platform/db/SqlFunctions.h"

#include <QApplication>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace {

// Answers every box with OK; notes when the connection it watches commits.
class Stoppuhr : public sys::MessageService {
public:
    int msgBox(const QString& text, int, const QString&) override
    {
        letzte = text;
        return sys::mb::Ok;
    }
    void start(sqlite3* db)
    {
        commitMs = -1;
        sqlite3_commit_hook(db, &Stoppuhr::commit, this);
        uhr.start();
    }
    static int commit(void* selbst)
    {
        auto* s = static_cast<Stoppuhr*>(selbst);
        if (s->commitMs < 0)
            s->commitMs = double(s->uhr.nsecsElapsed()) / 1e6;
        return 0;
    }
    QElapsedTimer uhr;
    double commitMs = -1;
    QString letzte;
};

// The scanned entries of round `runde`: n names, of which `doppelt` are taken,
// half of them by stored sub-entries (`vergeben`), half by earlier files.
QStringList einträge(int runde, int n, int doppelt, const QStringList& vergeben)
{
    const int fremd = std::min<int>(doppelt / 2, int(vergeben.size()));
    const int eigen = doppelt - fremd;
    QStringList e = bench::dateinamen(runde, n - doppelt, QStringLiteral(":700"));
    for (int i = 0; i < fremd; ++i)
        e.insert(qsizetype(i) * 97 % e.size(), vergeben.at(i) + QStringLiteral(".avi:700"));
    for (int i = 0; i < eigen; ++i)
        e.append(e.at(i * 7 % (n - doppelt)));
    return e;
}

// The names of stored sub-entries, by the C API.
QStringList gespeicherteNamen(const QString& pfad, int n)
{
    sqlite3* db = bench::bareÖffnen(pfad);
    QStringList namen;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT Titel2 FROM Unterordner ORDER BY rowid LIMIT ?", -1, &s, nullptr);
    sqlite3_bind_int(s, 1, n);
    while (sqlite3_step(s) == SQLITE_ROW)
        namen << bench::Bar::text(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return namen;
}

// A name's key for the bare check: a hash of its UTF-8 bytes with ASCII
// letters folded to lower case (the benchmark's names are ASCII, and a hash
// that two names share counts as taken; the window compares in German).
quint64 schlüssel(const char* utf8, int bytes)
{
    quint64 h = 14695981039346656037ull;
    for (int i = 0; i < bytes; ++i) {
        const char c = utf8[i];
        h = (h ^ quint8(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c)) * 1099511628211ull;
    }
    return h;
}

// The bare save: one transaction, the taken names' bytes in a hash set, one
// prepared insert whose constant values are bound once and whose name and size
// are re-bound per row without a copy. A taken name gets the title in
// brackets, then a number.
bench::Speicherzeiten barSpeichern(const QString& pfad, const QString& titel, const QStringList& liste, int* umbenannt)
{
    return bench::barSpeichern(pfad, [&](sqlite3* db) {
               std::unordered_set<quint64> vergeben;
               sqlite3_stmt* s = nullptr;
               sqlite3_prepare_v2(db, "SELECT Titel2 FROM Unterordner", -1, &s, nullptr);
               while (sqlite3_step(s) == SQLITE_ROW)
                   vergeben.insert(schlüssel(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                                             sqlite3_column_bytes(s, 0)));
               sqlite3_finalize(s);
               bench::einmal(db,
                             "INSERT INTO Filme (Titel, Anzahl, Format, Qualität, Mappe, Cat, Dten, Wer, AusDatum, "
                             "Info, Size, Cover, Unterordner, Datum) VALUES (?, 1, 'DVD', '-', '-', '-', '-', '-', "
                             "'-', '-', '4700', '-', '-', '2026-12-10')",
                             [&](sqlite3_stmt* st) { bench::textBinden(st, 1, titel); });
               sqlite3_prepare_v2(db,
                                  "INSERT INTO Unterordner (Titel, Titel2, Format, Qualität, Mappe, Wer, Cat, Dten, "
                                  "Info, Size, Cover) VALUES (?, ?, 'DVD', '-', '-', '-', '-', '-', '-', ?, '-')",
                                  -1, &s, nullptr);
               bench::textBinden(s, 1, titel);
               const QByteArray titelUtf8 = titel.toUtf8();
               for (const QString& e : liste) {
                   const QByteArray utf8 = e.toUtf8();
                   const qsizetype d = utf8.lastIndexOf(':');
                   QByteArray name = utf8.left(d - 4);
                   if (vergeben.contains(schlüssel(name.constData(), int(name.size())))) {
                       const QByteArray klammer = name + " [" + titelUtf8 + ']';
                       name = klammer;
                       for (int k = 2; vergeben.contains(schlüssel(name.constData(), int(name.size()))); ++k)
                           name = klammer + " (" + QByteArray::number(k) + ')';
                       ++*umbenannt;
                   }
                   vergeben.insert(schlüssel(name.constData(), int(name.size())));
                   sqlite3_bind_text(s, 2, name.constData(), int(name.size()), SQLITE_STATIC);
                   sqlite3_bind_text(s, 3, utf8.constData() + d + 1, int(utf8.size() - d - 1), SQLITE_STATIC);
                   if (sqlite3_step(s) != SQLITE_DONE)
                       std::fprintf(stderr, "bare insert failed: %s\n", sqlite3_errmsg(db));
                   sqlite3_reset(s);
               }
               sqlite3_finalize(s);
               bench::einmal(db, "UPDATE Filme SET Unterordner = '1' WHERE Titel = ?",
                             [&](sqlite3_stmt* st) { bench::textBinden(st, 1, titel); });
           });
}

}  // namespace

int main(int argc, char** argv)
{
    bench::offscreen();
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50000;
    const int doppelt = n / 100;
    const int runden = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // The catalogue's size is the third argument, the bank's first.
    char* titel[] = {argv[0], argc > 3 ? argv[3] : nullptr};
    bench::Katalogbank bank(argc > 3 ? 2 : 1, titel);
    const bool zugang = bench::zugangAktiv();
    Stoppuhr stoppuhr;
    bank.services.messages = stoppuhr;
    const auto hauptfenster = bench::hauptfenster(bank, bench::Stand::gelistet);
    if (!hauptfenster)
        return 1;
    frmFilme& f = *hauptfenster;

    const QStringList vergeben = gespeicherteNamen(bank.path, doppelt);
    std::vector<double> speichern, ganz, liste, bar, barGanz, editieren, barEditieren, schritt;
    int umbenannt = 0;
    bool gescheitert = false;  // a failed save measures nothing: the status says so
    for (int r = 0; r < runden; ++r) {
        const QString neu = QStringLiteral("Scan %1").arg(r);
        f.Neu_Click();
        f.c.tfTitel->setText(neu);
        f.c.tfFormat->setText(QStringLiteral("DVD"));
        f.c.tfAnzahl->setText(QStringLiteral("1"));
        f.c.tfSize->setText(QStringLiteral("4700"));
        f.c.lfListeCDeinlesen->clear();
        f.c.lfListeCDEinlesenOhneGroesse->clear();
        f.c.lfListeCDeinlesen->addItems(einträge(r, n, doppelt, vergeben));
        f.c.tfUnterordner->setText(QStringLiteral("1"));
        stoppuhr.start(f.datenbank->handle());
        f.Speichern_Click();
        // The window shows the saved record once the events the click left are handled.
        QApplication::processEvents();
        const double gesamt = double(stoppuhr.uhr.nsecsElapsed()) / 1e6;
        umbenannt = f.UmbenannteUnterordner;
        if (!stoppuhr.letzte.contains(QLatin1String("wurde gespeichert!")) || stoppuhr.commitMs < 0) {
            std::fprintf(stderr, "save failed: %s\n", qPrintable(stoppuhr.letzte));
            gescheitert = true;
        }
        const vb::ListItem gezeigt = f.c.lfListe->currentItem();
        if (f.c.tfTitel->text() != neu || !gezeigt || !gezeigt->text().startsWith(neu + u'\t')) {
            std::fprintf(stderr, "the saved record is not shown\n");
            gescheitert = true;
        }
        speichern.push_back(stoppuhr.commitMs);
        ganz.push_back(gesamt);
        // The window's own fill of the list that the click filled again (read
        // anew: a write in between, as a lending writes its log row).
        const auto ausleihen = [&] {
            f.datenbank->execute(
                QStringLiteral("INSERT INTO Ausleihe (Titel, Wer, AusDT) VALUES (?, 'Eva', '01.12.2026')"), {neu});
        };
        ausleihen();
        liste.push_back(bench::messen([&] {
            f.przAlleListe();
            QApplication::processEvents();
        }));

        f.c.tfTitel2->setText(neu);
        f.przAnzeige3();
        f.c.tfFormat->setText(QStringLiteral("BD"));
        editieren.push_back(bench::messen([&] {
            f.cmdEdit_Click();
            QApplication::processEvents();
        }));
        if (!stoppuhr.letzte.contains(QLatin1String("wurde editiert!")) || f.c.tfFormat->text() != u"BD") {
            std::fprintf(stderr, "edit failed: %s\n", qPrintable(stoppuhr.letzte));
            gescheitert = true;
        }

        ausleihen();
        schritt.push_back(bench::messen([&] {
            f.cmdVor_Click();
            QApplication::processEvents();
        }));
    }
    const QString listenSql = f.auswahl().sql;
    const int zeilen = f.c.lfListe->count();
    // The bare rounds after the window's, so that no other connection's
    // write lands between the window's rounds.
    int barUmbenannt = 0;
    int barZeilen = 0;
    bench::Bar lesen(bank.path);
    for (int r = 0; r < runden; ++r) {
        barUmbenannt = 0;
        const QString neu = QStringLiteral("Bar %1").arg(r);
        const bench::Speicherzeiten z =
            barSpeichern(bank.path, neu, einträge(1000 + r, n, doppelt, vergeben), &barUmbenannt);
        bar.push_back(z.bisCommit);
        const auto zeigen = [&] {
            const QStringList alle = lesen.liste(listenSql, {});
            barZeilen = int(alle.size());
            bench::sink = bench::sink + alle.size()
                          + lesen.liste(QStringLiteral("SELECT * FROM Filme WHERE Titel = ?"), {neu}).size();
        };
        barGanz.push_back(z.gesamt + bench::messen(zeigen));
        barEditieren.push_back(bench::barSpeichern(bank.path, [&](sqlite3* db) {
                                   bench::einmal(db, "UPDATE Filme SET Format = 'BD' WHERE Titel = ?",
                                                 [&](sqlite3_stmt* st) { bench::textBinden(st, 1, neu); });
                                   bench::einmal(db,
                                                 "UPDATE Unterordner SET Mappe = '-', Wer = '-', Titel = ?1 "
                                                 "WHERE Titel = ?1 COLLATE DEUTSCH",
                                                 [&](sqlite3_stmt* st) { bench::textBinden(st, 1, neu); });
                               }).gesamt
                               + bench::messen(zeigen));
    }
    const double s = bench::median(speichern);
    const double b = bench::median(bar);
    const double g = bench::median(ganz);
    const double bg = bench::median(barGanz);
    std::printf("titles                        %d, sub-entries per save %d (rounds %d)\n", bank.n, n, runden);
    if (zugang)
        std::printf("with an accessibility client listening\n");
    std::printf("names taken                   %d, renamed by the window %d, barely %d\n", doppelt, umbenannt,
                barUmbenannt);
    std::printf("save up to the commit (ms)    %8.1f   bare %8.1f   ratio %.2f   (goal <= 2)\n", s, b, s / b);
    std::printf("the whole click (ms)          %8.1f   bare %8.1f   ratio %.2f   (%d rows listed; goal <= 2)\n", g,
                bg, g / bg, zeilen);
    std::printf("the whole click less the list %8.1f   (the list alone %.1f)\n", g - bench::median(liste),
                bench::median(liste));
    const double e = bench::median(editieren);
    const double be = bench::median(barEditieren);
    std::printf("an edit, the whole click (ms) %8.1f   bare %8.1f   ratio %.2f   (goal <= 2)\n", e, be, e / be);
    std::printf("a step after a lending (ms)   %8.1f   (the next title shown and marked in the list)\n",
                bench::median(schritt));
    std::printf("peak resident set (MB)        %8.1f\n", double(bench::peakRssKb()) / 1024.0);
    if (umbenannt != doppelt || barUmbenannt != doppelt) {
        std::fprintf(stderr, "renamed %d and %d of %d taken names\n", umbenannt, barUmbenannt, doppelt);
        gescheitert = true;
    }
    // The bare list holds the window's rows and the bare titles.
    if (barZeilen != zeilen + runden) {
        std::fprintf(stderr, "rows differ: window %d, bare %d\n", zeilen, barZeilen);
        gescheitert = true;
    }
    return gescheitert ? 1 : 0;
}
