// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace drill {

class RandomSource
{
public:
    virtual ~RandomSource() = default;

    // Called once a run, before the first draw.
    virtual void Seed() = 0;
    // A uniform draw in 0 to n - 1.
    virtual int Draw(int n) = 0;
};

// Where an engine takes its seed from when no fixed seed is given. Where the
// clocks count from the program's start, as in a browser, every run would
// start alike; there the system's random source seeds it.
enum class SeedSource { Clock, Device };

// A standard engine, seeded from its seed source unless a fixed seed is given.
class EngineRandom final : public RandomSource
{
public:
    explicit EngineRandom(std::optional<std::uint64_t> fixedSeed = std::nullopt);
    explicit EngineRandom(SeedSource source);

    void Seed() override;
    int Draw(int n) override;

private:
    std::optional<std::uint64_t> fixedSeed;
    SeedSource source = SeedSource::Clock;
    std::mt19937_64 engine;
};

} // namespace drill
