#pragma once
// What a user sees of a list's row, found by the row's stored text.
#include "platform/vb/VbControls.h"

#include <QStringList>

namespace testing_support {

// The cells shown in the first row whose stored text begins with `anfang`;
// empty when no row does.
inline QStringList gezeigteZellen(const vb::ListBox* liste, const QString& anfang)
{
    for (int i = 0; i < liste->count(); ++i) {
        if (liste->text(i).startsWith(anfang))
            return liste->shownText(i).split(QLatin1Char('\t'));
    }
    return {};
}

}  // namespace testing_support
