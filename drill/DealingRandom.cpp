// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "DealingRandom.h"

#include <span>

namespace drill {

// A deal draws pass by pass, one digit for each row of a group in turn, the
// rows of one length before the binary rows (Drill::Deal).
DealingRandom::DealingRandom(const Exercises &exercises, std::int32_t level)
{
    const auto deal = [&](std::span<const Row> rows) {
        const std::size_t passes = static_cast<std::size_t>(rows.front().lengthFactor) *
                                   static_cast<std::size_t>(DigitsPerLevel) * static_cast<std::size_t>(level);
        for (std::size_t pass = 0; pass < passes; ++pass) {
            for (const Row &row : rows) {
                const auto given = exercises.find(row.exercise);
                draws.push_back(given == exercises.end() ? '0' : given->second.at(pass));
            }
        }
    };
    const std::span<const Row> rows(Rows);
    deal(rows.first(FirstBinaryRow));
    deal(rows.subspan(FirstBinaryRow));
}

void DealingRandom::Seed()
{
}

int DealingRandom::Draw(int)
{
    const char digit = next < draws.size() ? draws[next] : '0';
    ++next;
    return static_cast<int>(Digits.find(digit));
}

} // namespace drill
