// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Random.h"

#include <chrono>

namespace drill {

EngineRandom::EngineRandom(std::optional<std::uint64_t> fixedSeed)
    : fixedSeed(fixedSeed)
{
}

void EngineRandom::Seed()
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    engine.seed(fixedSeed.value_or(static_cast<std::uint64_t>(now)));
}

int EngineRandom::Draw(int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(engine);
}

} // namespace drill
