// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

// Writes what the drill knows of its board, as JSON, into the file it is given.
//
//   drill-facts OUT.json
#include "Facts.h"

#include <cstdio>
#include <string>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: drill-facts OUT.json\n", stderr);
        return 2;
    }
    const std::string facts = drill::FactsJson();
    std::FILE *out = std::fopen(argv[1], "wb");
    const bool written = out && std::fwrite(facts.data(), 1, facts.size(), out) == facts.size();
    if (!out || std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
