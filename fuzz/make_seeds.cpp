// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

// Writes the played boards into a folder, a file each, by their names: the
// seeds of restore_fuzz in today's form.
//
//   make_seeds FOLDER
#include "PlayedBoards.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const PlayedBoard &board : PlayedBoards()) {
        std::ofstream file(folder / board.name, std::ios::binary);
        file << board.kept;
        if (!file) {
            std::fprintf(stderr, "make_seeds: cannot write %s\n", (folder / board.name).c_str());
            return 1;
        }
    }
    return 0;
}
