// Test3D2: z = c1 / ((A² + c5) + B²), A = c2·x² + c4·y² − c3²,
// B = (x + x)·(c6·y + c3²).
#include <cmath>
#include <limits>

#include "tests/models/ModelExpectations.h"

namespace testing_support {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTiny = 1e-16;
static_assert(1.0 + (kTiny + 5e-9 * 2 * (5e-9 * 2)) != 1.0);

}  // namespace

ModelExpectations expectTest3D2() {
  return {
      .catalog = {.alias = "test3d2",
                  .kind = "surface",
                  .properties = {1, 2, 3, 4, 5, 6},
                  .starts = {1, 1, 0.5, 1, 0.1, 1}},
      .values =
          {
              // A = 1 + 4 − 0.25, B = (1 + 1)·(−2 + 0.25), z = 1/(A² + 0.1 + B²)
              {"Ordinary", {1, 1, 0.5, 1, 0.1, 1}, {1, -2}, 1 / ((4.75 * 4.75 + 0.1) + 3.5 * 3.5)},
              // c5 below −(A² + B²): a negative value, not rejected.
              {"NegativeDenominator", {1, 1, 0.5, 1, -100, 1}, {1, -2}, 1 / ((4.75 * 4.75 - 100) + 3.5 * 3.5)},
              // A = 1, B = 1e-8: (A² + c5) + B² is exactly 1; A² + (c5 + B²) is not.
              {"DenominatorLeftToRight", {1, 1, 0, 0, kTiny, 5e-9}, {1, 1}, 1.0},
              {"ZeroDenominatorPositive", {2, 1, 0, 1, 0, 1}, {0, 0}, kInf},
              {"ZeroDenominatorNegative", {-2, 1, 0, 1, 0, 1}, {0, 0}, -kInf},
              {"ZeroOverZero", {0, 1, 0, 1, 0, 1}, {0, 0}, std::nan("")},
              // Beside the zero denominator, (1, 0) is ordinary: A = 1, B = 0.
              {"BesideTheZero", {2, 1, 0, 1, 0, 1}, {1, 0}, 2},
              {"OnlyC1IsInfinite", {3, 0, 0, 0, 0, 0}, {0.5, -3}, kInf},
          },
      .contractCoefficients = {1, 1, 0.5, 1, 0.1, 1},
      .aliasing = {.parameters = {2, 3, -1, 0.5, -0.25, 7}},
      // At (−1, −1) with the defaults: A = 1 + 1 − 0.25, B = −2·(−1 + 0.25).
      .defaultOutput = {.rows = 1 + 21 * 21,
                        .checked = {{1, "-1,-1", 1 / ((1.75 * 1.75 + 0.1) + 1.5 * 1.5), 1e-15}}},
  };
}

}  // namespace testing_support
