// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace drill {

// What the drill knows of its board, as JSON, for what is not written in
// C++: the web page's generator and the tests that play the page and the
// window from outside. Its rows, its named controls, its marks and captions,
// and the fonts and sizes its texts are shown in.
std::string FactsJson();

} // namespace drill
