/*
 * Computes the statistics counters of the film catalogue and its data-volume estimate. zählen
 * finds a counter in the Anfragen table and runs its count query, binding a language code from
 * Sprachcodes when the entry names one; the total count has a query of its own. przDatenvolumen
 * sums sizes through summe and counts the pieces that have no size. It then passes all four values
 * as texts to datenvolumenRechnen, which turns them into the three volume figures.
 */
#include "reports/Katalogzaehler.h"

#include "platform/db/Database.h"
#include "platform/db/Protokoll.h"
#include "platform/vb/VbRuntime.h"
#include "reports/Protokoll.h"

#include <exception>

namespace reports {

namespace {

// One counter's query. When code is set, it picks the Sprachcodes member that is bound to ?1; when
// it is null, the query takes no parameter.
struct Anfrage {
    Zähler zähler;
    const char* sql;  // ?1 is the language code
    QString Sprachcodes::*code;
};

// "LIKE" reaches the catalogue's own like(), with its wildcards.
const Anfrage Anfragen[] = {
    {Zähler::Aus, "SELECT COUNT(*) AS Zähler FROM Filme WHERE Wer NOT LIKE '-'", nullptr},
    {Zähler::DVD, "SELECT COUNT(Format) AS Zähler FROM Filme WHERE Format LIKE 'DVD*'", nullptr},
    {Zähler::CDs, "SELECT SUM(Anzahl) AS Zähler FROM Filme WHERE NOT Format LIKE 'DVD*'", nullptr},
    {Zähler::DeuEngl, "SELECT COUNT(*) AS Zähler FROM Filme WHERE Dten LIKE ?1", &Sprachcodes::deuEngl},
    {Zähler::Engl, "SELECT COUNT(*) AS Zähler FROM Filme WHERE Dten LIKE ?1", &Sprachcodes::englisch},
    {Zähler::Deu, "SELECT COUNT(*) AS Zähler FROM Filme WHERE Dten LIKE ?1", &Sprachcodes::deutsch},
    {Zähler::OhneSP, "SELECT COUNT(*) AS Zähler FROM Filme WHERE Dten LIKE '-'", nullptr},
    {Zähler::OhneCover, "SELECT COUNT(*) AS Zähler FROM Filme WHERE Cover LIKE '-'", nullptr},
    {Zähler::OhneInfo, "SELECT COUNT(*) AS Zähler FROM Filme WHERE Info LIKE '-'", nullptr},
    {Zähler::OhneSize, "SELECT COUNT(*) AS Zähler FROM Filme WHERE Size LIKE '0'", nullptr},
    {Zähler::OrgDVD, "SELECT COUNT(*) AS Zähler FROM Filme WHERE Format = 'DVD' AND Size > '4500'", nullptr},
    {Zähler::KopDVD, "SELECT COUNT(*) AS Zähler FROM Filme WHERE Format = 'DVD' AND Size < '4500'", nullptr},
};

// Rebuilds a one-value table of summed megabytes and reads its value; when the
// file takes no table (read only) the same sum is read directly.
QString summe(db::Database& datenbank, const QString& tabelle, const QString& bedingung)
{
    // bedingung is pasted into the SQL as it stands, and denum is applied to each Size before the
    // sum.
    const QString select = QStringLiteral("SELECT sum(denum(Size)) AS Size FROM Filme WHERE ") + bedingung;
    // The table is dropped and rebuilt on each call, so it holds only this call's sum. Failures of
    // either statement go through db::versuchen and only decide which of the two reads follows.
    db::versuchen(protokoll, datenbank, QStringLiteral("DROP TABLE IF EXISTS ") + tabelle);
    const bool angelegt =
        db::versuchen(protokoll, datenbank, QStringLiteral("CREATE TABLE ") + tabelle + QStringLiteral(" AS ") + select).ok;
    QVariant wert;
    try {
        wert = angelegt ? datenbank.scalar(QStringLiteral("SELECT Size FROM ") + tabelle +
                                           QStringLiteral(" ORDER BY rowid LIMIT 1"))
                        : datenbank.scalar(select);
    } catch (const std::exception& e) {
        qCWarning(protokoll).noquote() << "Die Summe" << tabelle << "gilt als 0:" << e.what();
        return QStringLiteral("0");
    }
    // A sum over no rows is NULL and gives "0". A numeric result is formatted by vb::cstr, any
    // other result is taken as text, and an empty text gives "0".
    if (wert.isNull())
        return QStringLiteral("0");
    if (wert.typeId() == QMetaType::Double || wert.typeId() == QMetaType::LongLong)
        return vb::cstr(wert.toDouble());
    const QString text = wert.toString();
    return text.isEmpty() ? QStringLiteral("0") : text;
}

double zahl(const QString& text)
{
    // Text that vb::cdbl cannot read as a number counts as 0.
    return vb::cdbl(text).value_or(0.0);
}

}  // namespace

const std::vector<Zählerzeile>& zählerzeilen()
{
    // Built on the first call and kept. Gesamt is listed here but has no Anfragen entry, because
    // zählen handles it in its own branch.
    static const std::vector<Zählerzeile> zeilen = {
        {Zähler::Gesamt, QStringLiteral("lbGesamt"), QStringLiteral("Anzahl Titel Gesamt:")},
        {Zähler::Aus, QStringLiteral("lbAus"), QStringLiteral("Anzahl Titel verliehen:")},
        {Zähler::DVD, QStringLiteral("lbDVD"), QStringLiteral("Gesamtanzahl DVDs:")},
        {Zähler::CDs, QStringLiteral("lbCDs"), QStringLiteral("Gesamtanzahl CDs:")},
        {Zähler::DeuEngl, QStringLiteral("lbdeuengl"), QStringLiteral("Anzahl Deu./Engl.:")},
        {Zähler::Engl, QStringLiteral("lbengl"), QStringLiteral("Anzahl Engl.:")},
        {Zähler::Deu, QStringLiteral("lbdeu"), QStringLiteral("Anzahl Deut.:")},
        {Zähler::OhneSP, QStringLiteral("lbohneSP"), QStringLiteral("Anzahl ohne:")},
        {Zähler::OhneCover, QStringLiteral("lbohneCover"), QStringLiteral("DS ohne Cover:")},
        {Zähler::OhneInfo, QStringLiteral("lbohneInfo"), QStringLiteral("DS ohne Info:")},
        {Zähler::OhneSize, QStringLiteral("lbohneSize"), QStringLiteral("DS ohne Size:")},
        {Zähler::OrgDVD, QStringLiteral("lborgDVD"), QStringLiteral("orginal DVDs:")},
        {Zähler::KopDVD, QStringLiteral("lbkopDVD"), QStringLiteral("kopierte DVD:")},
    };
    return zeilen;
}

long long zählen(db::Database& datenbank, Zähler zähler, const Sprachcodes& codes)
{
    // Unlike the other counters, this query does not go through zählenOderNull, so an exception
    // from scalar reaches the caller.
    if (zähler == Zähler::Gesamt)
        return datenbank.scalar(QStringLiteral("SELECT count(*) FROM Filme")).toLongLong();
    for (const Anfrage& a : Anfragen)
        if (a.zähler == zähler)
            return db::zählenOderNull(protokoll, datenbank, QString::fromUtf8(a.sql),
                                      a.code ? QVariantList{codes.*a.code} : QVariantList{});
    // A counter that has neither its own branch nor an Anfragen entry counts 0.
    return 0;
}

Datenvolumen datenvolumenRechnen(const QString& cdAnzahl, const QString& dvdAnzahl, const QString& cdSize,
                                 const QString& dvdSize)
{
    Datenvolumen v{cdAnzahl, dvdAnzahl, cdSize, dvdSize, {}, {}, {}};
    // Counts are multiplied by fixed factors and sizes are divided by 1024. For cdAnzahl "10" and
    // cdSize "2048" this gives 7 + 2 = 9. For dvdAnzahl "3" and dvdSize "1024" it gives 13.8 + 1 =
    // 14.8.
    v.lbByte = vb::cstr(zahl(cdAnzahl) * 0.7 + zahl(cdSize) / 1024.0);
    v.lbDVDs = vb::cstr(zahl(dvdAnzahl) * 4.6 + zahl(dvdSize) / 1024.0);
    // The total reads both texts back and rounds each one half to even before adding them: 9 and
    // 14.8 give 9 + 15 = 24, and 2.5 would round to 2.
    const long long gesamt =
        vb::roundHalfEven(zahl(v.lbByte)).value_or(0) + vb::roundHalfEven(zahl(v.lbDVDs)).value_or(0);
    v.lbByteges = QString::number(gesamt);
    return v;
}

Datenvolumen przDatenvolumen(db::Database& datenbank)
{
    // Rows that have a size count by their summed size. Rows whose Size is '0' count by number
    // instead, one each for DVD rows and by Anzahl for the others, and these numbers get the fixed
    // factors in datenvolumenRechnen.
    const QString dvdSize = summe(datenbank, QStringLiteral("DVDSize"), QStringLiteral("Format LIKE 'DVD*'"));
    const long long dvdAnzahl = db::zählenOderNull(
        protokoll, datenbank,
        QStringLiteral("SELECT COUNT(Size) AS Zähler FROM Filme WHERE Format LIKE 'DVD*' AND Size = '0'"));
    const QString cdSize =
        summe(datenbank, QStringLiteral("CDSize"), QStringLiteral("NOT Format LIKE 'DVD*' AND Size > '0'"));
    const long long cdAnzahl = db::zählenOderNull(
        protokoll, datenbank,
        QStringLiteral("SELECT SUM(Anzahl) AS Zähler FROM Filme WHERE NOT Format LIKE 'DVD*' AND Size = '0'"));
    // The counts are passed as decimal texts, which is the form datenvolumenRechnen reads back
    // through cdbl.
    return datenvolumenRechnen(QString::number(cdAnzahl), QString::number(dvdAnzahl), cdSize, dvdSize);
}

}  // namespace reports
