// What the lending statistics pass over: a list whose table cannot be built
// stays empty while the others show. The log says which statement failed and
// why once QT_LOGGING_RULES turns "rondavex.lending" on, and nothing without.
#include "lending/frmStatistikAusleihe.h"

#include "platform/vb/VbControls.h"
#include "tests/lending/Ausleihkatalog.h"
#include "tests/support/Mitschnitt.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace testing_support;

TEST(AusleiheUebergangen, AFolderListThatCannotBeBuiltStaysEmptyAndTheStatementIsSaid)
{
    const QStringList warnungen = gesagt("rondavex.lending", [] {
        Ausleihkatalog k;
        // A catalogue whose titles have no folder column.
        k.ausführen("ALTER TABLE Filme DROP COLUMN Mappe");
        frmStatistikAusleihe* f = frmStatistikAusleihe::zeigen(k.fake.services, k.haupt);
        ASSERT_TRUE(f);
        EXPECT_TRUE(k.fake.messages.shown.empty());
        EXPECT_EQ(f->lfAusleiheMappe->count(), 0);
        EXPECT_GT(f->lfAusleihe->count(), 0) << "the other lists show";
        EXPECT_GT(f->lfWer->count(), 0);
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    EXPECT_FALSE(warnungen.filter("Übergangen: INSERT INTO AusleiheMappe (Mappe, Anzahl) SELECT Mappe").isEmpty())
        << warnungen.join('\n').toStdString();
    EXPECT_FALSE(warnungen.filter("no such column: Mappe").isEmpty()) << warnungen.join('\n').toStdString();
}
