// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include "Random.h"
#include "RowTable.h"

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>

// Exercises by their labels.
using Exercises = std::map<std::string_view, std::string>;

// Draws what makes the first deal deal these exercises, each of the first
// level's length; zeros for a row not given, and every draw after that deal.
// A deal draws pass by pass, one digit for each row of a group in turn, the
// rows of one length before the binary rows (DealTest says so).
class DealingRandom final : public drill::RandomSource
{
public:
    explicit DealingRandom(const Exercises &exercises)
    {
        const auto deal = [&](std::span<const drill::Row> rows) {
            const auto passes = static_cast<std::size_t>(rows.front().lengthFactor * drill::DigitsPerLevel);
            for (std::size_t pass = 0; pass < passes; ++pass) {
                for (const drill::Row &row : rows) {
                    const auto given = exercises.find(row.exercise);
                    draws.push_back(given == exercises.end() ? '0' : given->second.at(pass));
                }
            }
        };
        const std::span<const drill::Row> rows(drill::Rows);
        deal(rows.first(drill::FirstBinaryRow));
        deal(rows.subspan(drill::FirstBinaryRow));
    }

    void Seed() override {}
    int Draw(int) override
    {
        const char digit = next < draws.size() ? draws[next] : '0';
        ++next;
        return static_cast<int>(drill::Digits.find(digit));
    }

private:
    // Every digit of the deal, in the order the deal draws them.
    std::string draws;
    std::size_t next = 0;
};
