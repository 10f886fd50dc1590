// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include "Random.h"
#include "RowTable.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace drill {

// Draws what makes the first deal deal these exercises, by their labels,
// each of its level's length; zeros for a row not given, and every draw
// after that deal. For whatever needs a board of known exercises: the tests,
// the fuzz targets and the benchmarks.
// Exercises by their labels.
using Exercises = std::map<std::string_view, std::string>;

class DealingRandom final : public RandomSource
{
public:
    explicit DealingRandom(const Exercises &exercises = {}, std::int32_t level = 1);

    void Seed() override;
    int Draw(int n) override;

private:
    // Every digit of the deal, in the order the deal draws them.
    std::string draws;
    std::size_t next = 0;
};

} // namespace drill
