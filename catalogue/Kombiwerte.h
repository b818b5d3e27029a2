#pragma once
// The entries of the main window's filter and edit combo boxes: the distinct
// values of one column in German order, values equal in the German comparison
// as one entry ("DVD" and "dvd"). They are read from the table once and kept
// while nobody writes the table; a write of the window's own brings them up to
// date by the rows it wrote, so that a save reads no title but its own.
#include "platform/db/Database.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace katalog {

class Kombiwerte {
public:
    // The entries of the column, as the rows of "Select Distinct <spalte>
    // COLLATE DEUTSCH ... Order by <spalte> COLLATE DEUTSCH" without Null
    // give them (numbers as CStr writes them). A statement that fails gives
    // what was read before the failure, and is run again next time.
    const QStringList& einträge(db::Database& datenbank, const QString& tabelle, const QString& spalte);

    // What a write of the window changes in Filme: begun inside its
    // transaction before the first write, told every row whose values it
    // changes, before it is changed or deleted and after it was added or
    // changed, and taken over (übernehmen) as the last step before the commit.
    // A commit that fails rolls back, and the entries are read anew.
    class Nachtrag {
    public:
        void vorher(long long zeile);
        void nachher(long long zeile);

    private:
        friend class Kombiwerte;
        struct Zeile {
            bool gelesen = false;
            std::vector<QVariant> werte;  // Null: the row has none there
        };
        struct Schritt {
            Zeile vorher;
            Zeile nachher;
            long long zeile = 0;
        };
        Zeile lesen(long long zeile);
        Schritt& schritt(long long zeile);

        db::Database* m_datenbank = nullptr;
        QStringList m_spalten;  // the columns of Filme whose entries are kept
        std::vector<Schritt> m_schritte;
        db::Database::ReadStamp m_vorher;  // Filme's stamp when it began
    };
    Nachtrag nachtragen(db::Database& datenbank);
    void übernehmen(const Nachtrag& nachtrag);

    // Another catalogue: nothing kept holds.
    void vergessen();

private:
    // One value as SQLite orders it: numbers, then texts in the German order,
    // then blobs.
    struct Wert {
        int rang = 0;  // 1 number, 2 text, 3 blob
        double zahl = 0;
        QByteArray bytes;  // a text as UTF-8, a blob as it is
        QString anzeige;   // what the box shows
    };
    static int vergleichen(const Wert& a, const Wert& b);
    static bool wertVon(const QVariant& v, Wert& w);

    struct Spalte {
        QString tabelle;
        QString spalte;
        bool gültig = false;
        db::Database::ReadStamp stand;  // of the table, when the entries were read
        std::vector<Wert> werte;
        QStringList einträge;
    };
    void lesen(db::Database& datenbank, Spalte& s);
    // Where the value stands in the column's order, or would stand.
    static std::vector<Wert>::iterator stelleVon(Spalte& s, const Wert& w);
    void hinzufügen(Spalte& s, const Wert& w);
    // The entry of a value that the write took from a row: gone when no row
    // holds it any more, else shown as a row still holds it.
    void nachprüfen(db::Database& datenbank, Spalte& s, const Wert& w);

    QHash<QString, Spalte> m_spalten;  // by "table.column"
};

}  // namespace katalog
