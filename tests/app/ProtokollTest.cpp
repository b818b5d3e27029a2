// What a start passes over goes to standard error only when the user turns
// it on with QT_LOGGING_RULES, as the manual says; a plain start says nothing.
#include "platform/db/Database.h"
#include "tests/app/Programmordner.h"

#include <gtest/gtest.h>

using testing_support::programmordnerAnlegen;
using testing_support::Start;
using testing_support::TempFolder;

TEST(Protokoll, AStartSaysWhatItPassesOverOnlyWhenTheRulesTurnItOn)
{
    for (const bool an : {false, true}) {
        SCOPED_TRACE(an ? "QT_LOGGING_RULES=rondavex.*=true" : "without QT_LOGGING_RULES");
        TempFolder folder;
        TempFolder config;
        TempFolder laufzeit;
        ASSERT_TRUE(programmordnerAnlegen(folder));
        // A catalogue without the table of sub-entries: the start opens the rest.
        db::Database::open(folder.file("filme.mdb"))->execute("DROP TABLE Unterordner");
        QProcessEnvironment env = testing_support::headless();
        env.insert("XDG_RUNTIME_DIR", laufzeit.path());
        env.remove("QT_LOGGING_RULES");
        if (an)
            env.insert("QT_LOGGING_RULES", "rondavex.*=true");
        Start start(folder.path(), config.path(), env);
        ASSERT_TRUE(start.runsPastTheSplash()) << start.output();
        start.end();
        const QString fehlerausgabe = QString::fromUtf8(start.process.readAllStandardError());
        if (an)
            EXPECT_TRUE(fehlerausgabe.contains("rondavex.catalogue: Die Tabelle Unterordner lässt sich nicht öffnen: "))
                << fehlerausgabe.toStdString();
        else
            EXPECT_FALSE(fehlerausgabe.contains("rondavex.")) << fehlerausgabe.toStdString();
    }
}
