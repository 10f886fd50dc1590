// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "LayoutFont.h"

#include <QFont>
#include <QString>
#include <QStringList>

// Windows keeps "MS Sans Serif" as a bitmap font of a few sizes, with
// Cyrillic only in its Russian editions. Every edition has its TrueType
// successor, "Microsoft Sans Serif", with the same metrics, and Tahoma, the
// font of its own dialogs, where that is missing (as on Wine).
QStringList LayoutFamilies()
{
    return {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma")};
}

QFont LayoutFont()
{
    QFont font;
    font.setFamilies(LayoutFamilies());
    return font;
}
