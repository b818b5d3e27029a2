/*
 * Refills a combo box with the first column of a query's rows, turning each cell into text as
 * zellenText does.
 */
#include "frame/FillCombo.h"

#include "frame/Protokoll.h"
#include "platform/vb/VbRuntime.h"

#include <QStringList>

// Text of one cell: a negative column or NULL gives an empty string, a real number is formatted by
// vb::cstr, and anything else is read as UTF-8.
QString zellenText(const db::RowReader& zeile, int spalte)
{
    if (spalte < 0)
        return QString();
    switch (zeile.type(spalte)) {
    case db::RowReader::Type::Null:
        return QString();
    case db::RowReader::Type::Real:
        return vb::cstr(zeile.number(spalte));
    default:
        return QString::fromUtf8(zeile.utf8(spalte));
    }
}

void FillCombo(vb::ComboBox& box, db::Database& datenbank, const QString& sql, const QVariantList& werte)
{
    box.clear();
    QStringList einträge;
    try {
        db::RowReader zeile(datenbank, sql, werte);
        if (!zeile.columns().isEmpty()) {
            while (zeile.next()) {
                // NULL cells are left out, but a non-NULL empty text is still added.
                if (zeile.type(0) != db::RowReader::Type::Null)
                    einträge << zellenText(zeile, 0);
            }
        }
    } catch (const db::DbError& e) {
        // The box offers what was read; typing into it still works.
        qCWarning(frame::protokoll).noquote() << "Die Auswahlliste" << box.objectName() << "zeigt nur die"
                                              << einträge.size() << "Einträge vor dem Fehler:" << e;
    }
    // All entries are added in one call after reading, including those read before a database
    // error.
    box.addItems(einträge);
}
