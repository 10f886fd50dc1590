// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "LayoutFont.h"

#include "Shown.h"

#include <QFont>
#include <QString>
#include <QStringList>

QStringList LayoutFamilies()
{
    QStringList families;
    for (const std::string_view family : drill::StandInFonts)
        families << QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
    // On every Debian desktop, with Cyrillic.
    return families << QStringLiteral("DejaVu Sans");
}

QFont LayoutFont()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), LayoutFamilies());
    return QFont(QStringLiteral("MS Sans Serif"));
}
