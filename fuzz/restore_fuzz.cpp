// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

// Hands any bytes to a dealt drill as a kept board and asserts that a board
// is either refused, and left exactly as it was, or taken whole: what the
// drill then keeps is byte for byte what it was given, so nothing it took in
// was mended, cut or guessed. Only a board of an earlier form comes back in
// today's; kept again, it comes back as it is.
//
// Input: the kept board itself, as a browser's tab would hand it back.
#include "Drill.h"
#include "Kept.h"
#include "MemoryBoard.h"
#include "Random.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view kept(reinterpret_cast<const char *>(data), size);
    drill::MemoryBoard board;
    drill::EngineRandom random(1);
    drill::Drill drill(board, random);
    drill.FormCreate();
    const std::string before = drill.Keep();
    if (drill.Restore(kept)) {
        const std::string again = drill.Keep();
        if (kept.starts_with(std::string(drill::KeptBoardFormat) + "\n") && again != kept)
            std::abort();
        drill::MemoryBoard otherBoard;
        drill::Drill other(otherBoard, random);
        if (!other.Restore(again) || other.Keep() != again)
            std::abort();
    } else if (drill.Keep() != before || drill.DigitCount() != 5) {
        std::abort();
    }
    return 0;
}
