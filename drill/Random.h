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

// A standard engine, seeded from the clock unless a fixed seed is given.
class EngineRandom final : public RandomSource
{
public:
    explicit EngineRandom(std::optional<std::uint64_t> fixedSeed = std::nullopt);

    void Seed() override;
    int Draw(int n) override;

private:
    std::optional<std::uint64_t> fixedSeed;
    std::mt19937_64 engine;
};

} // namespace drill
