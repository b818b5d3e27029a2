/*
 * Fills a fresh catalogue database with n synthetic titles, writes the "Cd.ini" the main window
 * reads, and supplies helpers shared by the benchmarks. Katalogbank reads the title count and
 * rounds from argv, fills the database at its path, and points its services at its own message and
 * clock members. The offscreen, median and file-name helpers are meant to surround each measured
 * run.
 */
#include "bench/Katalogfuellung.h"

#include "frame/Katalogschema.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QFile>

#include <algorithm>
#include <cstdlib>

namespace bench {

void katalogFuellen(const QString& path, int n)
{
    // Row i takes entry i modulo each array's length; the spellings, cases and separators are
    // deliberately mixed.
    static const char* const formate[] = {"DVD", "VCD", "SVCD", "MVCD", "XVID", "Audio", "MP3", "PC", "dvd", "DVD-9"};
    static const char* const qualitäten[] = {"1", "2", "1.00", "2,5", "-", "3", "4", "1,5", "2.00", "5",
                                              "0", "3,5", "6", "1-", "2+", "A", "B", "gut", "mies", "neu"};
    static const char* const kategorien[] = {"Krimi", "Komödie", "Science Fiction", "Doku", "Musik", "Öl", "Horror"};
    static const char* const größen[] = {"4700", "0", "4,7", "800", "700", "10000", "8000"};
    static const char* const sprachen[] = {"dt", "en", "dt/en", "-"};
    // The schema is created at the current version, and every insert runs in one transaction that
    // is committed at the end.
    auto d = db::Database::create(path);
    frame::schema::anlegen(*d, frame::schema::AktuelleVersion);
    db::Database::Transaction t(*d);
    // Each filled date is this start plus i % 9000 days, written as yyyy-MM-dd; for example, i =
    // 31 gives 2000-02-01.
    const QDate anfang(2000, 1, 1);
    for (int i = 0; i < n; ++i) {
        // Scrambled so that the index order is not the insertion order.
        const QString titel = QStringLiteral("Titel %1 Ärger").arg((i * 7919L) % n, 6, 10, QLatin1Char('0'));
        // A few cells are Null, as older versions and the tools grid leave them.
        const bool lücke = i % 997 == 0;
        // Folders run from M0 to M999 in turn; i = 0 and every 997th title after it get Null
        // folder, category and date.
        const QVariant mappe = lücke ? QVariant() : QVariant(QStringLiteral("M%1").arg(i % 1000));
        // A few dozen categories: the seven words with a number of their own.
        const QVariant kat =
            lücke ? QVariant() : QVariant(QString::fromUtf8(kategorien[i % 7]) + QStringLiteral(" %1").arg(i % 5));
        // Cover is always '-'. Every twentieth title is lent to "Anna" with a lending date, and
        // every tenth is marked "1" in Unterordner.
        d->execute(QStringLiteral("INSERT INTO Filme (Titel, Anzahl, Format, Qualität, Mappe, Wer, Info, Dten, Datum, "
                                  "Cat, AusDatum, Cover, Size, Unterordner) VALUES (?,?,?,?,?,?,?,?,?,?,?,'-',?,?)"),
                   {titel, double(1 + i % 3), QString::fromUtf8(formate[i % 10]),
                    QString::fromUtf8(qualitäten[i % 20]), mappe, i % 20 == 0 ? "Anna" : "-",
                    QStringLiteral("Info zu %1, ein wenig Text").arg(i), QString::fromUtf8(sprachen[i % 4]),
                    lücke ? QVariant() : QVariant(anfang.addDays(i % 9000).toString(QStringLiteral("yyyy-MM-dd"))),
                    kat, i % 20 == 0 ? "05.03.2024" : "-", QString::fromUtf8(größen[i % 7]),
                    i % 10 == 0 ? "1" : "-"});
        // Only the titles marked "1" in Unterordner get a subfolder row, so the flag and the table
        // agree.
        if (i % 10 == 0)
            d->execute(QStringLiteral("INSERT INTO Unterordner (Titel, Titel2, Anzahl, Size) VALUES (?, ?, 1, '700')"),
                       {titel, titel + QStringLiteral(" Teil 1")});
        // Every twentieth title, the ones lent to "Anna", also gets an open log row with no EinDT,
        // which matches Filme.
        if (i % 20 == 0)
            d->execute(QStringLiteral("INSERT INTO Ausleihe (Titel, Wer, AusDT) VALUES (?, 'Anna', '05.03.2024')"),
                       {titel});
    }
    t.commit();
}

bool cdIniSchreiben(const QString& ordner)
{
    QFile ini(ordner + QStringLiteral("/Cd.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    // The lines end in CRLF. The database name is filme, the sort is KF, and the sixth field is W.
    ini.write("[DB]\r\nDB Name0=filme\r\n[Design]\r\nDefault=0\r\nHintergrundfarbe=1\r\nBackcolor=16777215\r\n"
              "[Funktionen]\r\nSortierung=KF\r\n6tes Feld=W\r\n");
    return true;
}

// Missing arguments take the defaults, and both values are clamped to at least 1; a non-numeric
// argument parses as 0 and so becomes 1.
Katalogbank::Katalogbank(int argc, char** argv, int rundenVorgabe)
    : n(argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000),
      runden(argc > 2 ? std::max(1, std::atoi(argv[2])) : rundenVorgabe),
      path(folder.filePath(QStringLiteral("filme.mdb")))
{
    katalogFuellen(path, n);
    services.messages = meldungen;
    services.clock = uhr;
}

QStringList dateinamen(int runde, int n, const QString& anhang)
{
    QStringList e;
    e.reserve(n);
    for (int i = 0; i < n; ++i)
        e << QStringLiteral("Datei%1_%2.avi").arg(runde).arg(i, 5, 10, QLatin1Char('0')) + anhang;
    return e;
}

// Only an unset or empty QT_QPA_PLATFORM is replaced, so a caller's choice stands; the setting
// must be made before QApplication is created.
void offscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The caller must pass at least one value. For an even count the upper middle is returned:
// {3,1,2,4} sorts to 1,2,3,4, and index 2 gives 3.
double median(std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

}  // namespace bench
