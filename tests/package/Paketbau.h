#pragma once
// Running the tools that build and read the package, and the options with
// which the package command configures its build.
#include "tests/Quellordner.h"
#include "tests/support/TempFolder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace testing_support {

struct Lauf {
    int status = -1;
    QString out;
    QString err;
};

inline Lauf laufen(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), int ms = 60000,
                   const QString& folder = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start(program, arguments);
    Lauf l;
    if (!p.waitForFinished(ms) || p.exitStatus() != QProcess::NormalExit)
        return l;
    l.status = p.exitCode();
    l.out = QString::fromUtf8(p.readAllStandardOutput());
    l.err = QString::fromUtf8(p.readAllStandardError());
    return l;
}

// The configure options of the package command's branch of
// scripts/rondavex.sh, after the source and build folders; empty when the
// script has no such branch.
inline QStringList packageConfiguration()
{
    const QString skript = QString::fromUtf8(fileBytes(RDX_SOURCE_DIR "/scripts/rondavex.sh"));
    const QString zweig = QRegularExpression("\\npackage\\)\\n(.*?)\\n    ;;", QRegularExpression::DotMatchesEverythingOption)
                              .match(skript)
                              .captured(1);
    if (!zweig.contains("configure_and_build"))
        return {};
    const QString zeile = QRegularExpression("configure_and_build( [^\\n]*)?\\n").match(zweig).captured(1);
    return QStringList{"-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo"} + zeile.split(' ', Qt::SkipEmptyParts);
}

}  // namespace testing_support
