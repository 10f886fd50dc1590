// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "LayoutFont.h"

#include <QFont>
#include <QString>
#include <QStringList>

// Liberation Sans has the metrics of Arial, close to those the layout was
// fitted to; DejaVu Sans is on every Debian desktop.
QFont LayoutFont()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    return QFont(QStringLiteral("MS Sans Serif"));
}
