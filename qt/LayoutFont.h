// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include <QStringList>

class QFont;

// The font that stands here for the layout's "MS Sans Serif", without a
// size: the layout gives sizes in pixels.
QFont LayoutFont();
// The families it may turn out to be, best first.
QStringList LayoutFamilies();
