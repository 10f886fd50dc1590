// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

// Boards played as a learner plays them and kept in today's form: the seeds
// of the fuzz target that takes kept boards back, made anew by every build,
// so that they follow the format wherever it goes.
struct PlayedBoard
{
    std::string name;
    std::string kept;
    // Whether the drill takes it back; a refused one is spoilt on purpose.
    bool taken = true;
};

std::vector<PlayedBoard> PlayedBoards();
