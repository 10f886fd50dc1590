// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "PlayedBoards.h"

#include "Drill.h"
#include "MemoryBoard.h"
#include "Oracle.h"
#include "Random.h"
#include "Rows.h"

#include <cstddef>
#include <utility>

namespace {

// A drill dealt with a fixed seed, played through its board.
struct Game
{
    Game() { drill.FormCreate(); }

    void Answer(const oracle::Row &row, std::string answer)
    {
        board.ReplaceText(row.answer, std::move(answer));
        drill.Click(row.button);
    }

    std::string RightAnswer(const oracle::Row &row) const
    {
        // The index comes from the row's address, so row must refer to an element of oracle::Rows
        // itself; a copy would give a meaningless index.
        const auto index = static_cast<std::size_t>(&row - oracle::Rows.data());
        return oracle::Write(*oracle::Read(drill.State().exercises[index], row.base), row.answerBase);
    }

    void AnswerEveryRowRight()
    {
        for (const oracle::Row &row : oracle::CheckedRows)
            Answer(row, RightAnswer(row));
    }

    // Declared ahead of drill, which is built from both: members are constructed in this order and
    // destroyed in reverse.
    drill::MemoryBoard board;
    drill::EngineRandom random{7};
    drill::Drill drill{board, random};
};

} // namespace

std::vector<PlayedBoard> PlayedBoards()
{
    std::vector<PlayedBoard> boards;

    Game dealt;
    boards.push_back({"level-1-as-dealt", dealt.drill.Keep()});
    {
        std::string kept = dealt.drill.Keep();
        // Searches from the end, so that the same words earlier in the board are left alone. If
        // they are nowhere, replace throws std::out_of_range instead of passing on an unspoilt
        // board.
        kept.replace(kept.rfind("memo 4 0\n"), 9, "memo 4 00\n");
        boards.push_back({"length-with-a-leading-zero", kept, false});
    }

    Game played;
    played.AnswerEveryRowRight();
    played.drill.Button9Click();
    played.Answer(oracle::RowOf("Edit2"), "не число");
    played.Answer(oracle::RowOf("Edit8"), played.RightAnswer(oracle::RowOf("Edit8")));
    // Typed with no click after it, so this text is kept unchecked, unlike the two answers above.
    played.board.ReplaceText("Edit4", "1a");
    played.board.ReplaceText("Memo3", "черновик\n1010 1111");
    boards.push_back({"level-2-checked-and-typed", played.drill.Keep()});

    Game checked;
    checked.Answer(oracle::RowOf("Edit3"), checked.RightAnswer(oracle::RowOf("Edit3")));
    boards.push_back({"answer-bits-made-of-their-box", checked.drill.Keep()});
    // Replaces the checked answer without another click, so the box and the last check part ways.
    checked.board.ReplaceText("Edit3", "12");
    boards.push_back({"answer-bits-kept-as-they-are", checked.drill.Keep()});

    Game full;
    full.Answer(oracle::RowOf("Edit1"), std::string(3000, '7'));
    full.board.ReplaceText("Edit1", std::string(3000, '7') + "0");
    // Each octal 7 is three bits, so the checked answer comes to 9000 binary digits, far more than
    // the 1000 bytes added here to the size of what Keep(0) returns.
    boards.push_back({"answer-bits-left-out", full.drill.Keep(full.drill.Keep(0).size() + 1000)});
    return boards;
}
