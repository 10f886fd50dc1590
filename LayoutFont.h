// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

class QFont;

// The layout was drawn in "MS Sans Serif", which few systems have in a form
// that scales and holds Cyrillic. This is the font that stands for it here,
// without a size: the layout gives sizes in pixels.
QFont LayoutFont();

// The sizes the layout was drawn for, in pixels: every control's text, and
// the level's large digits. The web page takes them from here too.
inline constexpr int LayoutPixelSize = 11;
inline constexpr int LevelPixelSize = 32;
