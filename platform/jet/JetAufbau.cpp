/*
 * Reads the page structure of a Jet database file and checks it for damage the way libmdb reads
 * it, throwing a JetFehler through beschaedigt at the first problem found. Seiten hands out
 * fixed-size pages by number. Definitionsbytes joins the pages of a table definition, and
 * definitionLesen turns them into a Definition with columns, a page map row and checked counts.
 * kartenSeiten turns that map into data page numbers; zeileFinden, datenseitePruefen and
 * zeileZerlegen find the rows on those pages and split them into fields, while langwertLesen and
 * eigenschaftenPruefen follow long values and property blobs. verzeichnisPruefen drives all of
 * this from the catalog on page 2 and returns the user tables, each with its definition already
 * read.
 */
#include "platform/jet/JetAufbau.h"

#include "platform/jet/JetText.h"
#include "platform/system/Dateigrund.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cstring>

namespace jet::aufbau {

namespace {

// An entry of a page's row-offset table keeps the row's start in its low 13 bits, so up to 8191,
// and marks a deleted row with the bit 0x4000.
constexpr int OffsetMaske = 0x1fff;
constexpr int Geloescht = 0x4000;
constexpr int ZeilenJeSeiteMax = 1000;  // libmdb looks at no row beyond
// A long value field opens with 12 bytes: 4 of length with its kind in the top two bits, then 4 of
// row pointer. langwertLesen takes the bytes after them as the value when it is kept in the row.
constexpr int LangwertKopf = 12;
constexpr int NameMax = 64;  // characters of an object's or a column's name
// The catalog's definition page; each data page of the catalog must also name it at offset 4.
constexpr quint32 Verzeichnisseite = 2;

// The type byte at offset 0 of a page: data pages, for rows and long values, and table definition
// pages.
constexpr quint8 SeiteDaten = 0x01;
constexpr quint8 SeiteDefinition = 0x02;

// The layout of fassung 0, with 2048-byte pages and its own offsets of header fields and entries;
// every other fassung uses Format's defaults.
const Format Jet3{true, 2048, 8, 12, 21, 23, 25, 27, 31, 35, 39, 43, 8, 18, 1, 3, 13, 14, 16};
const Format Jet4{};

// Little-endian reads; the caller must make sure that all 2 or 4 bytes lie in its buffer.
quint16 u16(const unsigned char* p)
{
    return quint16(p[0] | (p[1] << 8));
}

quint32 u32(const unsigned char* p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

const unsigned char* roh(const QByteArray& b)
{
    return reinterpret_cast<const unsigned char*>(b.constData());
}

// A row pointer keeps the row in its low byte and the page above it: 0x12305 is row 5 of page
// 0x123, which is 291.
QString zeigerText(quint32 zeiger)
{
    return QStringLiteral("Zeile %1 der Seite %2").arg(zeiger & 0xff).arg(zeiger >> 8);
}

// The engine allows no control character in the name of a table or column,
// and libmdb's C strings end at the first 0.
bool lesbarerName(const QString& name)
{
    return einzeilig(name);
}

// Known column types are 0x01 to 0x12 except 0x0d and 0x0e; definitionLesen takes any other as
// damage.
bool bekannterTyp(int typ)
{
    return typ >= 0x01 && typ <= 0x12 && typ != 0x0d && typ != 0x0e;
}

// A table definition's bytes as libmdb reads them: the first page whole, each
// page it continues on (named at offset 4 of the one before) from offset 8.
class Definitionsbytes {
public:
    Definitionsbytes(Seiten& seiten, quint32 seite, const QString& tabelle) : m_seiten(seiten), m_tabelle(tabelle)
    {
        m_daten = m_seiten.lesen(seite, wessen());
        // The type byte is checked before any header field is used, so a page of another kind is
        // never read as a table's header.
        if (quint8(m_daten[0]) != SeiteDefinition)
            beschaedigt(QStringLiteral("die Seite %1, die die Tabelle \"%2\" definieren soll, ist keine "
                                       "Tabellendefinition.")
                            .arg(seite)
                            .arg(tabelle));
        // The first page counts as visited, so a chain that leads back to it ends in damage like
        // any other cycle.
        m_besucht.insert(seite);
        m_naechste = u32(roh(m_daten) + 4);
    }

    // `anzahl` bytes from `stelle` on, as far as the definition's pages hold them.
    const unsigned char* bytes(qint64 stelle, qint64 anzahl)
    {
        // Pages are appended only as far as needed, each adding seite - 8 bytes. weiter throws at
        // the end of the chain, so the range always lies in the buffer when this returns. The
        // pointer points into m_daten and is valid only until the next call that appends a page.
        while (stelle + anzahl > m_daten.size())
            weiter();
        return roh(m_daten) + stelle;
    }

private:
    QString wessen() const { return QStringLiteral("die Definition der Tabelle \"%1\"").arg(m_tabelle); }

    // Appends the next page of the chain. A next page of 0 ends the chain, and a page seen before,
    // or one that is not a definition, counts as damage.
    void weiter()
    {
        if (m_naechste == 0)
            beschaedigt(QStringLiteral("die Definition der Tabelle \"%1\" endet vor ihren Spalten.").arg(m_tabelle));
        if (m_besucht.contains(m_naechste))
            beschaedigt(QStringLiteral("die Definition der Tabelle \"%1\" führt im Kreis.").arg(m_tabelle));
        const QByteArray seite = m_seiten.lesen(m_naechste, wessen());
        if (quint8(seite[0]) != SeiteDefinition)
            beschaedigt(QStringLiteral("die Definition der Tabelle \"%1\" setzt sich auf der Seite %2 fort, die "
                                       "keine Tabellendefinition ist.")
                            .arg(m_tabelle)
                            .arg(m_naechste));
        m_besucht.insert(m_naechste);
        m_naechste = u32(roh(seite) + 4);
        m_daten.append(seite.constData() + 8, seite.size() - 8);
    }

    Seiten& m_seiten;
    QString m_tabelle;
    QByteArray m_daten;
    // Pages taken so far, so that a chain looping back ends in damage instead of running without
    // end.
    QSet<quint32> m_besucht;
    quint32 m_naechste = 0;
};

}  // namespace

// Fassung 0 selects Jet3; any other value selects Jet4.
const Format& format(int fassung)
{
    return fassung == 0 ? Jet3 : Jet4;
}

// The bytes a value of a fixed type takes in a row; 0 for every type without one, which
// definitionLesen then leaves to the rules for variable, text and Boolean columns.
int festeGroesse(int typ)
{
    switch (typ) {
    case int(Typ::Byte): return 1;
    case int(Typ::Integer): return 2;
    case int(Typ::Long): return 4;
    case int(Typ::Money): return 8;
    case int(Typ::Single): return 4;
    case int(Typ::Double): return 8;
    case int(Typ::DatumZeit): return 8;
    case int(Typ::GUID): return 16;
    case int(Typ::Numeric): return 17;
    case 0x12: return 4;  // a complex column's id
    default: return 0;
    }
}

// Always throws, so code after a call to it runs only when the check passed; callers rely on this
// and do nothing after it.
void beschaedigt(const QString& warum)
{
    throw JetFehler(JetFehler::Grund::Beschaedigt, QStringLiteral("Sie ist beschädigt: %1").arg(warum));
}

// Pages are numbered from 0 and a trailing partial page is not counted: a file of 5000 bytes with
// 2048-byte pages has pages 0 and 1.
Seiten::Seiten(const QString& pfad, int fassung) : m_datei(pfad), m_format(&aufbau::format(fassung))
{
    if (QString grund; !sys::dateiLesen(m_datei, &grund))
        throw JetFehler(JetFehler::Grund::NichtLesbar, QStringLiteral("Sie kann nicht gelesen werden: %1").arg(grund));
    m_anzahl = quint32(m_datei.size() / m_format->seite);
}

QByteArray Seiten::lesen(quint32 seite, const QString& wozu)
{
    // A page beyond the end is damage of the file, while a failed seek or short read of an
    // existing page is a read error.
    if (seite >= m_anzahl)
        beschaedigt(QStringLiteral("%1 verweist auf die Seite %2, sie hat aber nur die Seiten 0 bis %3.")
                        .arg(wozu)
                        .arg(seite)
                        .arg(qint64(m_anzahl) - 1));
    QByteArray b;
    if (m_datei.seek(qint64(seite) * m_format->seite))
        b = m_datei.read(m_format->seite);
    if (b.size() != m_format->seite)
        throw JetFehler(JetFehler::Grund::NichtLesbar,
                        QStringLiteral("Sie kann nicht gelesen werden: %1").arg(sys::dateigrund(m_datei)));
    // The result always holds exactly one page.
    return b;
}

namespace {

// The row that a pointer (page << 8 | row) names, as libmdb finds it; damage
// when the page or the row is not there. `wozu` names the pointer's owner.
QByteArray zeigerZeile(Seiten& seiten, quint32 zeiger, const QString& wozu, QByteArray* seiteHier = nullptr)
{
    const Format& f = seiten.format();
    const QByteArray seite = seiten.lesen(zeiger >> 8, wozu);
    const unsigned char* p = roh(seite);
    const int zeile = int(zeiger & 0xff);
    // The page's row count sits at f.zeilenzahl, and its offset table of two bytes a row follows
    // right after it.
    const int zeilen = u16(p + f.zeilenzahl);
    int anfang = 0;
    int laenge = 0;
    // The row index is checked against the row count and the offset table against the page size
    // before zeileFinden reads the entry.
    if (zeile >= zeilen || f.zeilenzahl + 2 + 2 * zeilen > f.seite || !zeileFinden(f, p, zeile, anfang, laenge))
        beschaedigt(QStringLiteral("%1 verweist auf die %2, die es nicht gibt.").arg(wozu, zeigerText(zeiger)));
    // The whole page goes back only to callers that check its type, as langwertLesen does.
    if (seiteHier)
        *seiteHier = seite;
    return seite.mid(anfang, laenge);
}

}  // namespace

// Rows fill a page from its end downward: row 0 ends at the page end and each later row ends where
// the one before starts. With 2048-byte pages, row 0 at 1900 spans 148 bytes and row 1 at 1800
// spans 100. The caller must have checked that the row's entry lies in the page. False for an
// index above ZeilenJeSeiteMax, offsets out of order or beyond the page, an empty row or a deleted
// one; anfang and laenge are set for a deleted row too.
bool zeileFinden(const Format& f, const unsigned char* seite, int zeile, int& anfang, int& laenge)
{
    if (zeile > ZeilenJeSeiteMax)
        return false;
    const int roh = u16(seite + f.zeilenzahl + 2 + 2 * zeile);
    const int start = roh & OffsetMaske;
    // The previous entry is masked, dropping its flags, so a deleted row before this one still
    // marks where this one ends.
    const int naechste = zeile == 0 ? f.seite : (u16(seite + f.zeilenzahl + 2 * zeile) & OffsetMaske);
    if (start >= f.seite || start > naechste || naechste > f.seite)
        return false;
    anfang = start;
    laenge = naechste - start;
    return laenge > 0 && !(roh & Geloescht);
}

// Checks what the page's row count promises: at most ZeilenJeSeiteMax rows, an offset table inside
// the page, and each live row starting after that table and not after the row before it, as the
// descending layout of zeileFinden needs.
void datenseitePruefen(const Format& f, const unsigned char* seite, quint32 nummer, const QString& tabelle)
{
    const int zeilen = u16(seite + f.zeilenzahl);
    const int tabellenende = f.zeilenzahl + 2 + 2 * zeilen;
    if (zeilen > ZeilenJeSeiteMax || tabellenende > f.seite)
        beschaedigt(QStringLiteral("die Seite %1 der Tabelle \"%2\" nennt %3 Zeilen, mehr als auf sie passen.")
                        .arg(nummer)
                        .arg(tabelle)
                        .arg(zeilen));
    int davor = f.seite;
    for (int i = 0; i < zeilen; ++i) {
        const int roh = u16(seite + f.zeilenzahl + 2 + 2 * i);
        const int start = roh & OffsetMaske;
        if (!(roh & Geloescht) && (start < tabellenende || start > davor))
            beschaedigt(QStringLiteral("die Zeile %1 auf der Seite %2 der Tabelle \"%3\" liegt nicht in ihrer Seite.")
                            .arg(i)
                            .arg(nummer)
                            .arg(tabelle));
        // A deleted row's start also becomes the bound for the next row.
        davor = start;
    }
}

// A row holds its column count first (1 byte in Jet3, 2 in Jet4), then its fixed values, then its
// variable ones; at its end come the table of variable offsets and, last, the null mask with one
// bit a column. Fields get positions within the page, so a caller reads p + start. felder gets one
// entry for each column of def, in def's order.
void zeileZerlegen(const Format& f, const unsigned char* seite, int anfang, int laenge, const Definition& def,
                   std::vector<Feld>& felder)
{
    auto kaputt = [&](const char* was) {
        beschaedigt(QStringLiteral("eine Zeile der Tabelle \"%1\" ist nicht lesbar (%2).")
                        .arg(def.tabelle, QString::fromUtf8(was)));
    };
    const int s = anfang;
    const int l = laenge;
    // e is the row's last byte, where the null mask ends.
    const int e = s + l - 1;
    const int zaehler = f.jet3 ? 1 : 2;
    if (l < zaehler + 1)
        kaputt("zu kurz");
    const int spalten = f.jet3 ? seite[s] : u16(seite + s);
    // One mask bit for each column the row has: 10 columns need (10 + 7) / 8 = 2 bytes.
    const int maske = (spalten + 7) / 8;
    if (zaehler + maske > l)
        kaputt("ihre Null-Maske passt nicht in sie");
    // The places of the variable columns, relative to the row, one more than they are.
    std::array<int, 4098> var;  // filled as far as the row has them
    int varAnzahl = 0;
    int grenze = l;  // where the values end: the first byte of the row's own tables
    int festEnde = l;  // where the fixed values end
    if (def.varSpalten > 0) {
        if (f.jet3) {
            if (zaehler + maske + 1 > l)
                kaputt("ihr Verzeichnis der Spalten passt nicht in sie");
            // In Jet3 the count of variable columns is the byte just before the mask. Below it
            // come a jump table and then one offset byte for each variable column, plus one for
            // the end of the last value.
            varAnzahl = seite[e - maske];
            // Each jump marks the column from which offsets count 256 more, since one byte holds
            // only 0 to 255: a row of 300 bytes has (300 - 1) / 256 = 1 jump.
            int spruenge = (l - 1) / 256;
            // The row must hold the column count, mask, var count, jumps and varAnzahl + 1 offsets
            // before any of them is read.
            if (l < maske + spruenge + varAnzahl + 3)
                kaputt("ihr Verzeichnis der Spalten passt nicht in sie");
            const int zeiger = e - maske - spruenge - 1;
            // One jump fewer when the bytes before the offset table fit in fewer steps of 256 than
            // the whole row.
            if ((zeiger - s - varAnzahl) / 256 < spruenge)
                --spruenge;
            int benutzt = 0;
            // A jump naming column i adds 256 to its offset and to all offsets after it; several
            // jumps may name the same column.
            for (int i = 0; i <= varAnzahl; ++i) {
                while (benutzt < spruenge && i == seite[e - maske - benutzt - 1])
                    ++benutzt;
                var[size_t(i)] = seite[zeiger - i] + benutzt * 256;
            }
            // grenze is the position, relative to the row, of the lowest byte of the offset table.
            grenze = zeiger - varAnzahl - s;
        } else {
            if (maske + 4 > l)
                kaputt("ihr Verzeichnis der Spalten passt nicht in sie");
            // In Jet4 the count is the two bytes before the mask, and the offsets are two bytes
            // each, running downward, so no jumps are needed.
            varAnzahl = u16(seite + e - maske - 1);
            // This keeps all varAnzahl + 1 offsets inside the row before the loop reads them.
            if (l < maske + 6 + 2 * varAnzahl)
                kaputt("ihr Verzeichnis der Spalten passt nicht in sie");
            for (int i = 0; i <= varAnzahl; ++i)
                var[size_t(i)] = u16(seite + e - maske - 3 - 2 * i);
            grenze = e - maske - 3 - 2 * varAnzahl - s;
        }
        if (varAnzahl > spalten)
            kaputt("sie nennt mehr variable Spalten als Spalten");
        // Offsets must ascend from the end of the column count up to grenze, so every variable
        // value lies between the fixed values and the row's tables.
        if (var[0] < zaehler || var[0] > grenze)
            kaputt("ihre Werte liegen nicht in ihr");
        for (int i = 0; i < varAnzahl; ++i) {
            if (var[size_t(i)] > var[size_t(i) + 1] || var[size_t(i) + 1] > grenze)
                kaputt("ihre Werte liegen nicht in ihr");
        }
        // The fixed values come first, the variable ones from the first offset on.
        festEnde = var[0];
    }
    // A row written before columns were added has fewer columns and holds only the first
    // festAnzahl fixed columns. The loop takes them in column number order, because
    // definitionLesen sorts def.spalten by nummer.
    const int festAnzahl = spalten - varAnzahl;
    int festGefunden = 0;
    felder.resize(def.spalten.size());
    for (size_t i = 0; i < def.spalten.size(); ++i) {
        const Spaltendef& c = def.spalten[i];
        Feld& feld = felder[i];
        // Column n is null when the row has no column n, or when bit n % 8 of mask byte n / 8 is
        // clear: column 9 takes bit 1 of the second byte.
        feld.null = c.nummer >= spalten || !(seite[e - maske + 1 + c.nummer / 8] & (1 << (c.nummer % 8)));
        if (c.fest && festGefunden < festAnzahl) {
            feld.start = s + zaehler + c.festOffset;
            feld.laenge = c.groesse;
            ++festGefunden;
            // A fixed value must end before the first variable value and before the row's tables.
            if (zaehler + c.festOffset + c.groesse > std::min(festEnde, grenze))
                kaputt("ein Wert fester Länge reicht in ihre übrigen Werte");
        } else if (!c.fest && c.varNummer < varAnzahl) {
            feld.start = s + var[size_t(c.varNummer)];
            feld.laenge = var[size_t(c.varNummer) + 1] - var[size_t(c.varNummer)];
        } else {
            feld = Feld{};
            continue;
        }
        if (feld.start + feld.laenge > s + l)
            kaputt("ein Wert reicht über ihr Ende hinaus");
    }
}

namespace {

// Each column has a place of its own in a row: a variable column its slot in
// the row's table of offsets, a fixed one its bytes. Two readers that take
// a place from different bytes of a damaged entry would read different
// values, or one column's value for another's.
void platzPruefen(const Definition& def, int zeilenSpalten)
{
    // Fixed columns of size 0, such as Boolean ones, take no bytes and are left out of the overlap
    // check.
    std::vector<std::pair<int, int>> feste;  // offset, end
    QSet<int> plaetze;
    for (size_t i = 0; i < def.spalten.size(); ++i) {
        const Spaltendef& s = def.spalten[i];
        if (s.fest) {
            if (s.groesse > 0)
                feste.emplace_back(s.festOffset, s.festOffset + s.groesse);
            continue;
        }
        if (plaetze.contains(s.varNummer))
            beschaedigt(QStringLiteral("zwei Spalten der Tabelle \"%1\" teilen sich einen Platz unter den Spalten "
                                       "variabler Länge.")
                            .arg(def.tabelle));
        plaetze.insert(s.varNummer);
    }
    // Each variable column must have a slot of its own, and their count must match the header's
    // count of variable columns.
    if (plaetze.size() != def.varSpalten)
        beschaedigt(QStringLiteral("die Tabelle \"%1\" hat %2 Spalten variabler Länge, laut ihrer Definition aber %3.")
                        .arg(def.tabelle)
                        .arg(plaetze.size())
                        .arg(def.varSpalten));
    // The rows' slots: those of the table's variable columns and of deleted ones.
    const int platzzahl = zeilenSpalten - int(def.spalten.size()) + def.varSpalten;
    for (const int platz : plaetze) {
        if (platz >= platzzahl)
            beschaedigt(QStringLiteral("eine Spalte der Tabelle \"%1\" hat den Platz %2 unter den Spalten variabler "
                                       "Länge, ihre Zeilen haben aber höchstens %3.")
                            .arg(def.tabelle)
                            .arg(platz)
                            .arg(platzzahl));
    }
    // Once the ranges are sorted by offset, any overlap shows between neighbours; a range ending
    // where the next begins is allowed.
    std::sort(feste.begin(), feste.end());
    for (size_t i = 1; i < feste.size(); ++i) {
        if (feste[i].first < feste[i - 1].second)
            beschaedigt(QStringLiteral("zwei Spalten fester Länge der Tabelle \"%1\" überdecken sich in ihren Zeilen.")
                            .arg(def.tabelle));
    }
}

}  // namespace

// Reads a table's definition header, then its column entries, then its column names, which follow
// the entries in the same order, and checks each against the limits below. It then sorts the
// columns by number, reads the page map row and checks that the mapped pages can hold the stated
// row count.
Definition definitionLesen(Seiten& seiten, quint32 seite, const QString& tabelle)
{
    const Format& f = seiten.format();
    Definitionsbytes d(seiten, seite, tabelle);
    // kopf stays valid only until the next call to d.bytes, so every header field is read from it
    // first.
    const unsigned char* kopf = d.bytes(0, f.defSpaltenBeginn);
    Definition def;
    def.seite = seite;
    def.tabelle = tabelle;
    def.zeilen = u32(kopf + f.defZeilen);
    def.varSpalten = u16(kopf + f.defVarSpalten);
    const int spalten = u16(kopf + f.defSpalten);
    // Deleted columns keep their numbers and places in the rows: a row may
    // have more columns than the table has now, never more than this.
    const int zeilenSpalten = u16(kopf + f.defMaxSpalten);
    const quint32 echteIndizes = u32(kopf + f.defEchteIndizes);
    const quint32 indizes = u32(kopf + f.defIndizes);
    // A table must have 1 to 255 columns.
    if (spalten == 0 || spalten > 255)
        beschaedigt(QStringLiteral("die Tabelle \"%1\" hat laut ihrer Definition %2 Spalten.").arg(tabelle).arg(spalten));
    if (zeilenSpalten < spalten)
        beschaedigt(QStringLiteral("die Tabelle \"%1\" hat laut ihrer Definition %2 Spalten, ihre Zeilen aber höchstens %3.")
                        .arg(tabelle)
                        .arg(spalten)
                        .arg(zeilenSpalten));
    if (echteIndizes > 255 || indizes > 255)
        beschaedigt(QStringLiteral("die Tabelle \"%1\" hat laut ihrer Definition %2 Indizes.")
                        .arg(tabelle)
                        .arg(std::max(echteIndizes, indizes)));
    const quint32 karte = u32(kopf + f.defKarte);
    const quint32 freikarte = u32(kopf + f.defFreikarte);

    // The column entries follow one entry for each real index.
    qint64 stelle = f.defSpaltenBeginn + qint64(echteIndizes) * f.indexEintrag;
    QSet<int> nummern;
    for (int i = 0; i < spalten; ++i, stelle += f.spaltenEintrag) {
        const unsigned char* c = d.bytes(stelle, f.spaltenEintrag);
        Spaltendef s;
        s.typ = c[0];
        s.nummer = c[f.spNummer];
        s.varNummer = u16(c + f.spVarNummer);
        s.fest = c[f.spFlags] & 0x01;
        s.festOffset = u16(c + f.spFest);
        // A Boolean column's stored size is ignored and taken as 0.
        s.groesse = s.typ == int(Typ::Boolean) ? 0 : u16(c + f.spGroesse);
        const int feste = festeGroesse(s.typ);
        // From Jet 4 on a text column counts two bytes a character.
        const bool groesseFalsch = (feste > 0 && s.groesse != feste)
                                   || (s.typ == int(Typ::Text)
                                       && (s.groesse == 0 || s.groesse > (f.jet3 ? 255 : 510) || (!f.jet3 && s.groesse % 2)));
        // Fixed-size types and Boolean must be stored as fixed, Memo and OLE as variable; Text and
        // the other types may be either.
        const bool artFalsch = (feste > 0 || s.typ == int(Typ::Boolean)) ? !s.fest
                               : (s.typ == int(Typ::Memo) || s.typ == int(Typ::OLE)) && s.fest;
        // A fixed value must also fit in a page, which keeps festOffset plus size bounded in the
        // row checks later.
        if (!bekannterTyp(s.typ) || groesseFalsch || artFalsch || (s.fest && s.festOffset + s.groesse > f.seite))
            beschaedigt(QStringLiteral("die Spalte %1 der Tabelle \"%2\" hat keinen lesbaren Typ (%3, %4 Bytes).")
                            .arg(i + 1)
                            .arg(tabelle)
                            .arg(s.typ)
                            .arg(s.groesse));
        if (s.nummer >= zeilenSpalten)
            beschaedigt(QStringLiteral("die Spalte %1 der Tabelle \"%2\" trägt die Nummer %3, ihre Zeilen haben aber "
                                       "höchstens %4 Spalten.")
                            .arg(i + 1)
                            .arg(tabelle)
                            .arg(s.nummer)
                            .arg(zeilenSpalten));
        // Column numbers must be unique, because zeileZerlegen finds a column's null bit and fixed
        // place by its number.
        if (nummern.contains(s.nummer))
            beschaedigt(QStringLiteral("zwei Spalten der Tabelle \"%1\" tragen dieselbe Nummer.").arg(tabelle));
        nummern.insert(s.nummer);
        def.spalten.push_back(s);
    }
    // Slots and fixed ranges are checked from the entries just read, before any name is read.
    platzPruefen(def, zeilenSpalten);
    Textleser text(f.jet3 ? 0 : 1, 1252);
    QByteArray utf8;
    QSet<QString> namen;
    for (int i = 0; i < spalten; ++i) {
        // Each name is prefixed by its byte length, 1 byte in Jet3 and 2 in Jet4; NameMax
        // characters are 64 bytes in Jet3 and 128 in Jet4, at two bytes a character.
        const int laenge = f.jet3 ? *d.bytes(stelle, 1) : u16(d.bytes(stelle, 2));
        stelle += f.jet3 ? 1 : 2;
        if (laenge == 0 || laenge > (f.jet3 ? NameMax : 2 * NameMax))
            beschaedigt(QStringLiteral("die Spalte %1 der Tabelle \"%2\" hat einen Namen von %3 Bytes.")
                            .arg(i + 1)
                            .arg(tabelle)
                            .arg(laenge));
        const bool mangel = text.lesen(d.bytes(stelle, laenge), laenge, utf8) != KeinMangel;
        stelle += laenge;
        const QString name = QString::fromUtf8(utf8);
        if (mangel || !lesbarerName(name))
            beschaedigt(QStringLiteral("die Spalte %1 der Tabelle \"%2\" hat keinen lesbaren Namen.").arg(i + 1).arg(tabelle));
        // Names are compared case-folded, so "Name" and "NAME" count as duplicates.
        if (namen.contains(name.toCaseFolded()))
            beschaedigt(QStringLiteral("die Tabelle \"%1\" hat zwei Spalten namens \"%2\".").arg(tabelle, name));
        namen.insert(name.toCaseFolded());
        // Names are matched to columns by entry index, so this must run before the sort below.
        def.spalten[size_t(i)].name = name;
    }
    // zeileZerlegen relies on this order by nummer when it counts fixed columns.
    std::sort(def.spalten.begin(), def.spalten.end(),
              [](const Spaltendef& a, const Spaltendef& b) { return a.nummer < b.nummer; });

    // The page map row is kept; the free-space map only has to exist.
    def.karte = zeigerZeile(seiten, karte, QStringLiteral("die Seitenkarte der Tabelle \"%1\"").arg(tabelle));
    zeigerZeile(seiten, freikarte, QStringLiteral("die Karte des freien Platzes der Tabelle \"%1\"").arg(tabelle));
    const std::vector<quint32> datenseiten = kartenSeiten(seiten, def.karte, tabelle);
    // A row takes its offset and at least three bytes.
    const long long fassbar = (long long)datenseiten.size() * (f.seite / 5);
    // Example: 10 data pages of 2048 bytes hold at most 10 * 409 = 4090 rows.
    if (def.zeilen > fassbar)
        beschaedigt(QStringLiteral("die Tabelle \"%1\" soll %2 Zeilen haben, ihre Seiten fassen höchstens %3.")
                        .arg(tabelle)
                        .arg(def.zeilen)
                        .arg(fassbar));
    return def;
}

// The first byte names one of two kinds of map. Kind 0 holds a first page number and then a bitmap
// in the row itself. Kind 1 holds 4-byte numbers of map pages, each a bitmap from offset 4, with
// map page m covering the pages from m * (seite - 4) * 8 on. Pages come back in map order, and
// page 0 or a page past the file's end is damage.
std::vector<quint32> kartenSeiten(Seiten& seiten, const QByteArray& karte, const QString& tabelle)
{
    const QString wessen = QStringLiteral("die Seitenkarte der Tabelle \"%1\"").arg(tabelle);
    std::vector<quint32> out;
    auto seite = [&](qint64 nummer) {
        if (nummer == 0)
            beschaedigt(QStringLiteral("%1 nennt die erste Seite, auf der keine Tabelle liegt.").arg(wessen));
        if (nummer >= qint64(seiten.anzahl()))
            beschaedigt(QStringLiteral("%1 nennt die Seite %2, sie hat aber nur die Seiten 0 bis %3.")
                            .arg(wessen)
                            .arg(nummer)
                            .arg(qint64(seiten.anzahl()) - 1));
        out.push_back(quint32(nummer));
    };
    const unsigned char* k = roh(karte);
    if (karte.isEmpty() || k[0] > 1)
        beschaedigt(QStringLiteral("%1 ist von keiner bekannten Art.").arg(wessen));
    if (k[0] == 0) {
        if (karte.size() < 5)
            beschaedigt(QStringLiteral("%1 ist zu kurz.").arg(wessen));
        // Bit `bit` of byte b names page erste + b * 8 + bit: with erste 100 and a first byte of
        // 0x05, pages 100 and 102.
        const qint64 erste = u32(k + 1);
        for (qsizetype b = 0; b < karte.size() - 5; ++b) {
            // The loop stops once no higher bit is set, so a zero byte costs nothing.
            for (int bit = 0; k[5 + b] >> bit; ++bit) {
                if (k[5 + b] & (1 << bit))
                    seite(erste + b * 8 + bit);
            }
        }
        return out;
    }
    // With 2048-byte pages each map page has 2044 bytes of bitmap, covering 16352 pages.
    const int bytes = seiten.format().seite - 4;
    QSet<quint32> gelesen;
    for (qsizetype m = 0; m < (karte.size() - 1) / 4; ++m) {
        const quint32 kartenseite = u32(k + 1 + 4 * m);
        // A map page number of 0 leaves its range of pages empty.
        if (kartenseite == 0)
            continue;
        if (gelesen.contains(kartenseite))
            beschaedigt(QStringLiteral("%1 nennt die Seite %2 zweimal.").arg(wessen).arg(kartenseite));
        gelesen.insert(kartenseite);
        const QByteArray b = seiten.lesen(kartenseite, wessen);
        const unsigned char* p = roh(b) + 4;
        for (int i = 0; i < bytes; ++i) {
            for (int bit = 0; p[i] >> bit; ++bit) {
                if (p[i] & (1 << bit))
                    seite((qint64(m) * bytes + i) * 8 + bit);
            }
        }
    }
    return out;
}

// The head's top two bits name the kind and its low 30 bits the total length, which the result
// must match exactly. Kind 2 keeps the value in the field after the head, kind 1 on one row of a
// long value page, kind 0 on a chain of such rows; kind 3 is damage.
QByteArray langwertLesen(Seiten& seiten, const unsigned char* feld, int laenge, const QString& wo)
{
    if (laenge < LangwertKopf)
        beschaedigt(QStringLiteral("%1 hat einen Kopf von %2 statt 12 Bytes.").arg(wo).arg(laenge));
    const quint32 angabe = u32(feld);
    const qint64 gesamt = angabe & 0x3fffffffu;
    const quint32 zeiger = u32(feld + 4);
    const QString& wessen = wo;
    auto glied = [&](quint32 z) {
        QByteArray seite;
        QByteArray zeile = zeigerZeile(seiten, z, wessen, &seite);
        // A long value row must lie on a data page marked LVAL at offset 4.
        if (quint8(seite[0]) != SeiteDaten || std::memcmp(seite.constData() + 4, "LVAL", 4) != 0)
            beschaedigt(QStringLiteral("%1 verweist auf die Seite %2, die keine für lange Werte ist.")
                            .arg(wessen)
                            .arg(z >> 8));
        return zeile;
    };
    QByteArray daten;
    switch (angabe >> 30) {
    case 2:  // in the row
        daten = QByteArray(reinterpret_cast<const char*>(feld) + LangwertKopf, laenge - LangwertKopf);
        break;
    case 1:  // on one long value row
        daten = glied(zeiger);
        break;
    case 0: {  // on a chain of them, each naming the next in its first 4 bytes
        QSet<quint32> besucht;
        for (quint32 z = zeiger; z != 0;) {
            if (besucht.contains(z))
                beschaedigt(QStringLiteral("%1 führt im Kreis.").arg(wessen));
            besucht.insert(z);
            const QByteArray g = glied(z);
            // Each link adds its size less 4; a chain giving more bytes than the total stops here,
            // before the next link is read.
            if (g.size() < 4 || daten.size() + g.size() - 4 > gesamt)
                beschaedigt(QStringLiteral("%1 ist länger als angegeben (%2 Bytes).").arg(wessen).arg(gesamt));
            z = u32(roh(g));
            daten.append(g.constData() + 4, g.size() - 4);
        }
        break;
    }
    default:
        beschaedigt(QStringLiteral("%1 ist von keiner bekannten Art.").arg(wessen));
    }
    // A value of 5000 bytes in a chain of links of 2004, 2004 and 1004 bytes passes; a chain that
    // ends early fails here.
    if (daten.size() != gesamt)
        beschaedigt(QStringLiteral("%1 ist unvollständig (%2 von %3 Bytes).").arg(wessen).arg(daten.size()).arg(gesamt));
    return daten;
}

// Walks a properties blob: a four-byte signature, made of three letters and the literal's closing
// 0, then chunks that each have a 4-byte length counting their 6-byte head, and a 2-byte kind.
// Kind 0x80 lists names, each with a 2-byte length. Kinds 0 to 2 after it hold a 6-byte head with
// a name length at offset 4, that name, then entries. Other kinds, and kinds 0 to 2 before any
// name list, are only stepped over.
void eigenschaftenPruefen(const QByteArray& daten, bool jet3, const QString& wo)
{
    auto kaputt = [&] { beschaedigt(QStringLiteral("die Eigenschaften %1 sind nicht lesbar.").arg(wo)); };
    const unsigned char* p = roh(daten);
    const qsizetype n = daten.size();
    if (n < 4 || std::memcmp(p, jet3 ? "KKD" : "MR2", 4) != 0)
        kaputt();
    qsizetype namen = -1;  // none read yet
    for (qsizetype pos = 4; pos < n;) {
        if (pos + 6 > n)
            kaputt();
        const qint64 laenge = u32(p + pos);
        const int art = u16(p + pos + 4);
        if (laenge < 6 || pos + laenge > n)
            kaputt();
        const unsigned char* b = p + pos + 6;
        const qsizetype bl = qsizetype(laenge) - 6;
        if (art == 0x80) {
            namen = 0;
            // namen ends as the number of names read, which entries below must index below.
            for (qsizetype i = 0; i < bl; ++namen) {
                if (i + 2 > bl || i + 2 + u16(b + i) > bl)
                    kaputt();
                i += 2 + u16(b + i);
            }
        } else if (art <= 2 && namen >= 0) {
            if (bl < 6 || 6 + u16(b + 4) > bl)
                kaputt();
            for (qsizetype i = 6 + u16(b + 4); i < bl;) {
                if (i + 8 > bl)
                    kaputt();
                // An entry holds its own length, the type at byte 3, a name index at byte 4 and
                // the value's size at byte 6, with the value from byte 8.
                const int eintrag = u16(b + i);
                const int typ = b[i + 3];
                const int groesse = u16(b + i + 6);
                // A Boolean property needs one byte of value; other fixed types need their size,
                // variable ones none.
                const int noetig = typ == int(Typ::Boolean) ? 1 : festeGroesse(typ);
                // libmdb reads a currency or GUID of a property from the wrong buffer.
                if (u16(b + i + 4) >= namen || i + 8 + groesse > bl || eintrag < 8 + groesse || i + eintrag > bl
                    || groesse < noetig || typ == int(Typ::Money) || typ == int(Typ::GUID))
                    kaputt();
                i += eintrag;
            }
        }
        pos += qsizetype(laenge);
    }
}

// A catalog entry counts as a system object when flag bit 0x80000000 or 0x2 is set, or when its
// name begins with MSys in any case.
bool Eintrag::system() const
{
    return (flags & 0x80000002u) || name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
}

// Reads the catalog's definition from Verzeichnisseite, finds its five columns and walks every row
// on its data pages, checking each row and the properties of table rows. It keeps the user tables,
// those of Type 1 after masking that are not system objects. The live row count must match the
// header; then each kept table's definition is read, so a damaged definition of any table fails
// the whole check.
std::vector<Eintrag> verzeichnisPruefen(Seiten& seiten)
{
    const Format& f = seiten.format();
    const QString verzeichnis = QStringLiteral("MSysObjects");
    const Definition def = definitionLesen(seiten, Verzeichnisseite, verzeichnis);
    // The columns libmdb binds, found by name as it finds them.
    struct Gebunden {
        const char* name;
        Typ typ;
        int index = -1;
    };
    std::array<Gebunden, 5> spalten{{{"Id", Typ::Long}, {"Name", Typ::Text}, {"Type", Typ::Integer},
                                     {"Flags", Typ::Long}, {"LvProp", Typ::OLE}}};
    // The first column whose name matches regardless of case is taken, and it must have the listed
    // type; zahl below relies on that type to read 2 or 4 bytes.
    for (auto& g : spalten) {
        for (size_t i = 0; i < def.spalten.size() && g.index < 0; ++i) {
            if (def.spalten[i].name.compare(QLatin1String(g.name), Qt::CaseInsensitive) == 0)
                g.index = int(i);
        }
        if (g.index < 0 || def.spalten[size_t(g.index)].typ != int(g.typ))
            beschaedigt(QStringLiteral("ihrem Verzeichnis der Tabellen fehlt die Spalte \"%1\".")
                            .arg(QLatin1String(g.name)));
    }
    const int id = spalten[0].index, name = spalten[1].index, typ = spalten[2].index, flags = spalten[3].index,
              eigenschaften = spalten[4].index;

    Textleser text(f.jet3 ? 0 : 1, 1252);
    QByteArray utf8;
    std::vector<Feld> felder;
    std::vector<Eintrag> tabellen;
    QSet<QString> namen;
    long long gefunden = 0;
    for (const quint32 nummer : kartenSeiten(seiten, def.karte, verzeichnis)) {
        const QByteArray b = seiten.lesen(nummer, QStringLiteral("die Seitenkarte des Verzeichnisses"));
        const unsigned char* p = roh(b);
        // libmdb passes over pages of the map that are not the table's: one
        // that holds another table's rows stands where the catalog's own belongs.
        if (p[0] != SeiteDaten)
            continue;
        // A data page whose owner at offset 4 is not the catalog is damage.
        if (u32(p + 4) != Verzeichnisseite)
            beschaedigt(QStringLiteral("die Seitenkarte der Tabelle \"%1\" nennt die Seite %2, die Zeilen einer "
                                       "anderen Tabelle hält.")
                            .arg(verzeichnis)
                            .arg(nummer));
        // datenseitePruefen makes sure the offset table lies in the page before zeileFinden reads
        // its entries.
        datenseitePruefen(f, p, nummer, verzeichnis);
        for (int z = 0, zeilen = u16(p + f.zeilenzahl); z < zeilen; ++z) {
            int anfang = 0;
            int laenge = 0;
            if (!zeileFinden(f, p, z, anfang, laenge))
                continue;
            // Every live row counts toward the header's row count, whatever object it names.
            ++gefunden;
            // felder is reused: zeileZerlegen resizes it and overwrites it for each row.
            zeileZerlegen(f, p, anfang, laenge, def, felder);
            // zahl reads an Integer column as signed 16 bits and the Long columns as signed 32; a
            // null or empty field gives 0.
            auto zahl = [&](int i) -> qint32 {
                const Feld& feld = felder[size_t(i)];
                if (feld.null || feld.laenge == 0)
                    return 0;
                return def.spalten[size_t(i)].typ == int(Typ::Integer) ? qint16(u16(p + feld.start))
                                                                       : qint32(u32(p + feld.start));
            };
            Eintrag e;
            bool nameMangel = false;
            const Feld& n = felder[size_t(name)];
            if (!n.null) {
                nameMangel = text.lesen(p + n.start, n.laenge, utf8) != KeinMangel;
                e.name = QString::fromUtf8(utf8);
                if (e.name.size() > NameMax)
                    beschaedigt(QStringLiteral("ein Name in ihrem Verzeichnis ist länger als %1 Zeichen.").arg(NameMax));
            }
            // Only the low 24 bits of Id name the definition page.
            e.seite = quint32(zahl(id)) & 0x00ffffffu;
            e.typ = zahl(typ) & 0x7f;
            e.flags = quint32(zahl(flags));
            // libmdb reads the properties of a table's row only (its Type 1 as
            // stored): those of a query, a form or the database it never follows.
            const Feld& lv = felder[size_t(eigenschaften)];
            // Example: a stored Type 0x81 gives e.typ 1, so the entry is kept as a table below,
            // but its properties are not read here.
            if (!lv.null && zahl(typ) == 1) {
                // A name that is itself damaged is no help in a message.
                const QString wo = nameMangel || !lesbarerName(e.name)
                                       ? QStringLiteral("eines Eintrags ihres Verzeichnisses")
                                       : QStringLiteral("von \"%1\"").arg(e.name);
                const QByteArray blob = langwertLesen(seiten, p + lv.start, lv.laenge,
                                                      QStringLiteral("der lange Wert der Eigenschaften %1").arg(wo));
                eigenschaftenPruefen(blob, f.jet3, wo);
            }
            // Only tables that are not system objects go on to the name checks and into the list.
            if (e.typ != 1 || e.system())
                continue;
            if (e.name.trimmed().isEmpty())
                beschaedigt(QStringLiteral("ihr Verzeichnis nennt eine Tabelle ohne Namen."));
            if (nameMangel || !lesbarerName(e.name))
                beschaedigt(QStringLiteral("ihr Verzeichnis nennt eine Tabelle ohne lesbaren Namen."));
            // Table names are compared case-folded, like column names.
            if (namen.contains(e.name.toCaseFolded()))
                beschaedigt(QStringLiteral("ihr Verzeichnis nennt die Tabelle \"%1\" zweimal.").arg(e.name));
            namen.insert(e.name.toCaseFolded());
            tabellen.push_back(e);
        }
    }
    // Rows of the catalog that are missing would take tables with them unseen.
    if (gefunden != def.zeilen)
        beschaedigt(QStringLiteral("statt der %1 Zeilen der Tabelle \"%2\" sind %3 lesbar.")
                        .arg(def.zeilen)
                        .arg(verzeichnis)
                        .arg(gefunden));
    // Two tables that share a definition page are damage; each distinct page is then read in full
    // through definitionLesen.
    QSet<quint32> definitionen;
    for (Eintrag& e : tabellen) {
        if (definitionen.contains(e.seite))
            beschaedigt(QStringLiteral("ihr Verzeichnis nennt für zwei Tabellen dieselbe Definition (Seite %1).").arg(e.seite));
        definitionen.insert(e.seite);
        e.definition = definitionLesen(seiten, e.seite, e.name);
    }
    return tabellen;
}

}  // namespace jet::aufbau
