// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#include "Random.h"

#include <chrono>

namespace drill {

// Seeds a standard engine and draws from it; before Seed is called, the engine runs on its default
// seed and repeats itself in each run.
EngineRandom::EngineRandom(std::optional<std::uint64_t> fixedSeed)
    : fixedSeed(fixedSeed)
{
}

EngineRandom::EngineRandom(SeedSource source)
    : source(source)
{
}

void EngineRandom::Seed()
{
    // Tests for presence, not value, so a fixed seed of 0 counts.
    if (fixedSeed) {
        engine.seed(*fixedSeed);
    } else if (source == SeedSource::Device) {
        std::random_device device;
        std::seed_seq seeds{device(), device(), device(), device()};
        engine.seed(seeds);
    } else {
        const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        engine.seed(static_cast<std::uint64_t>(now));
    }
}

int EngineRandom::Draw(int n)
{
    // Both bounds are inclusive, so n must be at least 1.
    return std::uniform_int_distribution<int>(0, n - 1)(engine);
}

} // namespace drill
