// SPDX-FileCopyrightText: The number-systems authors
// SPDX-License-Identifier: MIT

#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace named {

// A row of a table of cases, known by its name: the test's name ends with
// it, and GoogleTest prints the case as it, so that ctest lists every case
// by the same name at every discovery, and a failure says which case it was.
// A file of tests brings PrintTo into the namespace of its cases.
template<typename Row>
concept Case = requires(const Row &row) {
    { row.name } -> std::convertible_to<const char *>;
};

template<Case Row>
void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.name;
}

// For INSTANTIATE_TEST_SUITE_P: each test named by its case.
inline constexpr auto ByName = [](const auto &info) { return std::string(info.param.name); };

} // namespace named
