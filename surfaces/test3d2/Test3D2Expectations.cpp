// Test3D2: z = c1 / ((A² + c5) + B²), A = c2·x² + c4·y² − c3²,
// B = (x + x)·(c6·y + c3²).
#include <cmath>
#include <limits>

#include "description/ModelExpectations.h"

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
              // At x = 0, B = (0 + 0)·(c6·y + c3²) = 0 whatever c6 (2e300
              // included): z = c1 / (A² + c5) with A = 4 − 0.25 at y = 2.
              {"AtXZeroC6Is1", {1, 1, 0.5, 1, 0.1, 1}, {0, 2}, 1 / (3.75 * 3.75 + 0.1)},
              {"AtXZeroC6Is7", {1, 1, 0.5, 1, 0.1, 7}, {0, 2}, 1 / (3.75 * 3.75 + 0.1)},
              {"AtXZeroC6IsMinus3", {1, 1, 0.5, 1, 0.1, -3}, {0, 2}, 1 / (3.75 * 3.75 + 0.1)},
              {"AtXZeroC6Is1e300", {1, 1, 0.5, 1, 0.1, 1e300}, {0, 2}, 1 / (3.75 * 3.75 + 0.1)},
          },
      .contractCoefficients = {1, 1, 0.5, 1, 0.1, 1},
      // All but c1 zero: A = 0 and B = 0 at every point, so the
      // denominator (0 + 0) + 0 is +0 and −1.5 / +0 is −∞ everywhere.
      .valueEverywhere = ValueEverywhere{{-1.5, 0, 0, 0, 0, 0}, -kInf},
      .aliasing = {.parameters = {2, 3, -1, 0.5, -0.25, 7}},
      // At (−1, −1) with the defaults: A = 1 + 1 − 0.25, B = −2·(−1 + 0.25).
      .defaultOutput = {.rows = 1 + 21 * 21,
                        .checked = {{1, "-1,-1", 1 / ((1.75 * 1.75 + 0.1) + 1.5 * 1.5), 1e-15}}},
      // scripts/exact-minima.py: Test3D2
      .exactMinimum = ExactMinimum{1.462661096306212917815262e-3L, {1.0L, 9.000857398873213843748748e-1L, 6.001565344153586404665384e-1L, 1.100324460474535564136222L, 1.499184034307011875532713e-1L, 8.007906468835607254228942e-1L}},
      // scripts/exact-minima.py: Test3D2
      .exactUncertainty = ExactUncertainty{3.255609536092173401518628e-3L, 138, {0.0L, 2.899426611378696404627064e-4L, 6.968077495194885968038958e-5L, 3.15741608109127894793942e-4L, 2.877716903080444668630598e-5L, 3.70023237261512779590039e-4L}, {{0.0L, 0.0L, 0.0L, 0.0L, 0.0L, 0.0L}, {0.0L, 1.0L, 2.987887453144235e-1L, -6.747435588213084e-2L, -2.422708332053494e-1L, 1.40056696717589e-1L}, {0.0L, 2.987887453144235e-1L, 1.0L, 6.049346546194486e-1L, -5.302823685804371e-1L, 1.317167628297782e-1L}, {0.0L, -6.747435588213084e-2L, 6.049346546194486e-1L, 1.0L, -4.538781545826504e-1L, -2.188775490769887e-1L}, {0.0L, -2.422708332053494e-1L, -5.302823685804371e-1L, -4.538781545826504e-1L, 1.0L, -1.607016775174863e-2L}, {0.0L, 1.40056696717589e-1L, 1.317167628297782e-1L, -2.188775490769887e-1L, -1.607016775174863e-2L, 1.0L}}},
      // (k·c1, √k·c2, k^¼·c3, √k·c4, k·c5, √k·c6) is the same surface for
      // every k > 0: the full fit determines no coefficient; with c1 held
      // at 1 the others are determined.
      // With c1 fixed both builds reach 15.3 and 12.3 digits.
      .surfaceFit = SurfaceFitCase{"test3d2.csv", {"--fix", "c1=1"}, {14.5, 11.5}, {14.5, 11.5},
                                   {"c1", "c2", "c3", "c4", "c5", "c6"}},
  };
}

}  // namespace testing_support
