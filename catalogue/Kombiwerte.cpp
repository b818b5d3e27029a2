/*
 * Keeps, for each table and column, the sorted distinct values that a combo box offers, along with
 * the table's read stamp at the time they were read, and reads them again once that stamp has
 * moved. A write to Filme can instead be taken over row by row. Before the write, nachtragen
 * records which Filme columns are current. The note's vorher and nachher then read each touched
 * row around its change. Afterwards, übernehmen adds the new values, re-checks the old ones
 * against the table and moves the columns on to the stamp after the write. Each column holds two
 * parallel lists, the comparable values and their display texts, in the order vergleichen gives.
 */
#include "catalogue/Kombiwerte.h"

#include "catalogue/Protokoll.h"
#include "platform/db/Identifier.h"
#include "platform/db/RowReader.h"
#include "platform/db/SqlFunctions.h"
#include "platform/vb/VbRuntime.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace katalog {

namespace {

QString schlüssel(const QString& tabelle, const QString& spalte)
{
    // The cache key: "Filme" and "Cat" give "Filme.Cat"; übernehmen finds a note's columns by the
    // same key.
    return tabelle + QLatin1Char('.') + spalte;
}

// The values of one row, read with their own types.
QVariantList zeileLesen(db::Database& datenbank, const QStringList& spalten, long long zeile)
{
    // Column names are quoted as identifiers; a rowid that names no row gives an empty list, which
    // the note's lesen pads with Nulls.
    QStringList genannt;
    for (const QString& s : spalten)
        genannt << db::quoteIdentifier(s);
    db::RowReader r(datenbank, QStringLiteral("SELECT %1 FROM Filme WHERE rowid = ?").arg(genannt.join(u", ")),
                    {zeile});
    QVariantList werte;
    if (r.next()) {
        for (int i = 0; i < spalten.size(); ++i)
            werte << r.value(i);
    }
    return werte;
}

bool gleich(const QVariant& a, const QVariant& b)
{
    // Strict equality: a Null and an empty value, or the integer 1 and the real 1.0, count as a
    // change, so übernehmen re-checks them rather than skipping them.
    return a.isNull() == b.isNull() && a.typeId() == b.typeId() && a == b;
}

}  // namespace

int Kombiwerte::vergleichen(const Wert& a, const Wert& b)
{
    // Numbers rank before texts and texts before blobs, as SQLite orders these storage classes;
    // Null never becomes a Wert, so it needs no rank.
    if (a.rang != b.rang)
        return a.rang < b.rang ? -1 : 1;
    switch (a.rang) {
    case 1:
        return a.zahl < b.zahl ? -1 : (a.zahl > b.zahl ? 1 : 0);
    case 2:
        // Texts compare in German order on their UTF-8 bytes; the lower_bound in stelleVon needs
        // werte sorted in exactly this order.
        return db::germanCompareUtf8(a.bytes.constData(), int(a.bytes.size()), b.bytes.constData(),
                                     int(b.bytes.size()));
    default: {
        // Blobs compare bytewise over their common length, then the shorter one comes first: "ab"
        // comes before "abc".
        const qsizetype n = std::min(a.bytes.size(), b.bytes.size());
        if (const int r = n > 0 ? std::memcmp(a.bytes.constData(), b.bytes.constData(), size_t(n)) : 0)
            return r < 0 ? -1 : 1;
        return a.bytes.size() < b.bytes.size() ? -1 : (a.bytes.size() > b.bytes.size() ? 1 : 0);
    }
    }
}

// As FillCombo shows a cell: a real number as CStr writes it, an integer and
// a text as SQLite gives their text; Null is no entry.
bool Kombiwerte::wertVon(const QVariant& v, Wert& w)
{
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Double:
        w = {1, v.toDouble(), {}, vb::cstr(v.toDouble())};
        return true;
    case QMetaType::LongLong:
    case QMetaType::Int:
        // Integers keep zahl as a double so that they compare with reals by value: 2 comes before
        // 2.5.
        w = {1, v.toDouble(), {}, QString::number(v.toLongLong())};
        return true;
    case QMetaType::QByteArray:
        w = {3, 0, v.toByteArray(), QString::fromUtf8(v.toByteArray())};
        return true;
    default:
        w = {2, 0, v.toString().toUtf8(), v.toString()};
        return true;
    }
}

const QStringList& Kombiwerte::einträge(db::Database& datenbank, const QString& tabelle, const QString& spalte)
{
    Spalte& s = m_spalten[schlüssel(tabelle, spalte)];
    std::optional<db::Database::ReadStamp> jetzt;
    try {
        jetzt = datenbank.readStamp(tabelle);
    } catch (const db::DbError& e) {
        qCWarning(protokoll).noquote() << "Der Stand von" << tabelle << "lässt sich nicht lesen; die Auswahl von"
                                       << spalte << "wird jedes Mal neu gelesen:" << e;
    }
    // The column is read again when the stamp is unknown, when the last read failed or stopped
    // short, or when the table has changed since.
    if (!jetzt || !s.gültig || !(s.stand == *jetzt)) {
        s.tabelle = tabelle;
        s.spalte = spalte;
        lesen(datenbank, s);
        // Without the table's state the entries are read again next time.
        if (jetzt)
            s.stand = *jetzt;
        else
            s.gültig = false;
    }
    return s.einträge;
}

void Kombiwerte::lesen(db::Database& datenbank, Spalte& s)
{
    s.werte.clear();
    s.einträge.clear();
    s.gültig = false;
    const QString k = db::kollation();
    try {
        // Distinct and Order by use the same collation, so values equal under it appear once,
        // already in text order.
        db::RowReader r(datenbank, QStringLiteral("Select Distinct %1%3 AS %1 from %2 Order by %1%3")
                                       .arg(s.spalte, s.tabelle, k));
        // A statement without columns leaves the column not valid, so the next einträge reads it
        // again.
        if (r.columns().isEmpty())
            return;
        while (r.next()) {
            Wert w;
            if (!wertVon(r.value(0), w))
                continue;
            s.einträge << w.anzeige;
            s.werte.push_back(std::move(w));
        }
        // Only a complete read is valid; after a DbError, the entries read so far are shown this
        // time and read again next time.
        s.gültig = true;
    } catch (const db::DbError& e) {
        qCWarning(protokoll).noquote() << "Die Auswahl von" << s.spalte << "endet nach" << s.einträge.size()
                                       << "Einträgen:" << e;
    }
}

std::vector<Kombiwerte::Wert>::iterator Kombiwerte::stelleVon(Spalte& s, const Wert& w)
{
    return std::lower_bound(s.werte.begin(), s.werte.end(), w,
                            [](const Wert& a, const Wert& b) { return vergleichen(a, b) < 0; });
}

void Kombiwerte::hinzufügen(Spalte& s, const Wert& w)
{
    const auto stelle = stelleVon(s, w);
    // An entry that compares equal stays as it is, so a new spelling of a known value adds
    // nothing.
    if (stelle != s.werte.end() && vergleichen(*stelle, w) == 0)
        return;
    const qsizetype i = stelle - s.werte.begin();
    // werte and einträge are inserted at the same index so that they stay parallel.
    s.werte.insert(stelle, w);
    s.einträge.insert(i, w.anzeige);
}

void Kombiwerte::nachprüfen(db::Database& datenbank, Spalte& s, const Wert& w)
{
    const auto stelle = stelleVon(s, w);
    if (stelle == s.werte.end() || vergleichen(*stelle, w) != 0)
        return;
    const qsizetype i = stelle - s.werte.begin();
    // The old value is looked up with its own type and with the collation, so a row with another
    // spelling that compares equal still counts.
    const QVariant gesucht = w.rang == 1 ? QVariant(w.zahl)
                             : w.rang == 3 ? QVariant(w.bytes)
                                           : QVariant(QString::fromUtf8(w.bytes));
    const QVariant übrig = datenbank.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?%3 LIMIT 1")
                                                .arg(db::quoteIdentifier(s.spalte), db::quoteIdentifier(s.tabelle),
                                                     db::kollation()),
                                            {gesucht});
    Wert noch;
    // No row holds the value any more, so the entry goes: for example, the last "Drama" became
    // "Krimi".
    if (!wertVon(übrig, noch) || vergleichen(noch, w) != 0) {
        s.werte.erase(stelle);
        s.einträge.removeAt(i);
        return;
    }
    // The entry showed the spelling the write took away: a row's spelling now.
    if (stelle->anzeige == w.anzeige) {
        *stelle = noch;
        s.einträge[i] = noch.anzeige;
    }
}

// A note that cannot read what it needs takes over nothing: the entries are
// then read again at their next use, and the write goes on unharmed.
Kombiwerte::Nachtrag Kombiwerte::nachtragen(db::Database& datenbank)
{
    Nachtrag n;
    n.m_datenbank = &datenbank;
    db::Database::ReadStamp vorher;
    try {
        // Only columns that are already current at the stamp before the write can be brought
        // forward; the others are read anew in any case.
        vorher = datenbank.readStamp(QStringLiteral("Filme"));
    } catch (const db::DbError& e) {
        qCWarning(protokoll) << "Die Auswahllisten werden nach dem Schreiben neu gelesen: der Stand von Filme lässt "
                                "sich nicht lesen:"
                             << e;
        // An empty note: übernehmen does nothing, and the moved stamp makes einträge read again.
        return n;
    }
    n.m_vorher = vorher;
    for (const Spalte& s : std::as_const(m_spalten)) {
        if (s.gültig && s.tabelle == QLatin1String("Filme") && s.stand == vorher)
            n.m_spalten << s.spalte;
    }
    return n;
}

Kombiwerte::Nachtrag::Schritt& Kombiwerte::Nachtrag::schritt(long long zeile)
{
    // Steps are found by rowid in a linear search, so repeated writes to one row share a step.
    for (Schritt& s : m_schritte)
        if (s.zeile == zeile)
            return s;
    m_schritte.push_back(Schritt{{}, {}, zeile});
    return m_schritte.back();
}

Kombiwerte::Nachtrag::Zeile Kombiwerte::Nachtrag::lesen(long long zeile)
{
    Zeile z;
    z.gelesen = true;
    // With no columns there is nothing to read; the row still counts as read.
    if (m_spalten.isEmpty())
        return z;
    try {
        const QVariantList werte = zeileLesen(*m_datenbank, m_spalten, zeile);
        z.werte.assign(werte.begin(), werte.end());
    } catch (const db::DbError& e) {
        qCWarning(protokoll) << "Die Auswahllisten werden nach dem Schreiben neu gelesen: die Zeile" << zeile
                             << "lässt sich nicht lesen:" << e;
        // With no columns left, übernehmen skips the whole note, so no column is brought forward
        // half-known.
        m_spalten.clear();
    }
    // Pads a missing row (one not yet inserted, or deleted) with one Null per column; after a
    // failure the list is empty.
    z.werte.resize(size_t(m_spalten.size()));
    return z;
}

void Kombiwerte::Nachtrag::vorher(long long zeile)
{
    Schritt& s = schritt(zeile);
    // Only the first vorher counts: the row's state before the first of several writes to it.
    if (!s.vorher.gelesen)
        s.vorher = lesen(zeile);
}

void Kombiwerte::Nachtrag::nachher(long long zeile)
{
    // nachher is read again on every call, so the state after the last write counts.
    schritt(zeile).nachher = lesen(zeile);
}

void Kombiwerte::übernehmen(const Nachtrag& n)
{
    if (!n.m_datenbank || n.m_spalten.isEmpty())
        return;
    db::Database& datenbank = *n.m_datenbank;
    const db::Database::ReadStamp& vorher = n.m_vorher;
    // Nobody else could commit while the write held its transaction: the
    // file's version is still the one it began with.
    db::Database::ReadStamp danach = vorher;
    // Only the write, rollback and schema counters are taken afresh; the rest of the stamp is kept
    // from vorher.
    danach.writes = datenbank.tableWrites(QStringLiteral("Filme"));
    danach.rollbacks = datenbank.rollbacks();
    danach.schemaChanges = datenbank.schemaChanges();
    // A write that was partly taken back, or that changed tables, is no
    // sum of its rows.
    if (danach.rollbacks != vorher.rollbacks || danach.schemaChanges != vorher.schemaChanges)
        return;
    for (int i = 0; i < n.m_spalten.size(); ++i) {
        Spalte& s = m_spalten[schlüssel(QStringLiteral("Filme"), n.m_spalten[i])];
        // A column that was read again since nachtragen already holds the written values.
        if (!s.gültig || !(s.stand == vorher))
            continue;
        try {
            for (const Nachtrag::Schritt& schritt : n.m_schritte) {
                // A side that was never read counts as Null: an inserted row has no old values,
                // and a deleted one has no new values.
                const QVariant alt = schritt.vorher.gelesen ? schritt.vorher.werte[size_t(i)] : QVariant();
                const QVariant neu = schritt.nachher.gelesen ? schritt.nachher.werte[size_t(i)] : QVariant();
                if (gleich(alt, neu))
                    continue;
                // New before old: when "drama" becomes "Drama", hinzufügen finds the equal entry
                // and adds nothing, and nachprüfen then gives the entry the spelling that a row
                // now holds.
                Wert w;
                if (wertVon(neu, w))
                    hinzufügen(s, w);
                if (wertVon(alt, w))
                    nachprüfen(datenbank, s, w);
            }
            // The column is now current at the stamp after the write, so einträge does not read it
            // again.
            s.stand = danach;
        } catch (const db::DbError& e) {
            qCWarning(protokoll).noquote() << "Die Auswahl von" << s.spalte
                                           << "wird neu gelesen: das Geschriebene lässt sich nicht nachtragen:" << e;
            // A column that is not valid is read again at its next einträge.
            s.gültig = false;
        }
    }
}

void Kombiwerte::vergessen()
{
    // Drops every column; each one is read again at its next einträge.
    m_spalten.clear();
}

}  // namespace katalog
