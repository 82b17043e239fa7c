#pragma once

#include <cstdint>
#include <functional>

// Runs band(first, end) over [0, rows) split into bands of rows spread over all cores. Each row
// is in exactly one band; bands must not depend on each other's results.
void parallelRows(std::int64_t rows, const std::function<void(std::int64_t first, std::int64_t end)>& band);
