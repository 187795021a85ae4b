// Paraboloid: z = c1·x² + c2·y² + c3·x·y + c4·x + c5·y + c6, left to right,
// every product from its left end.
#include <limits>

#include "description/ModelExpectations.h"

namespace testing_support {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTiny = 1e-16;  // vanishes when added to 1 on its own
static_assert(((((1.0 + kTiny) + kTiny) + kTiny) + kTiny) + kTiny == 1.0);
static_assert(1.0 + (kTiny + kTiny) != 1.0);
// The cross term's order shows in the last bit: (3·0.1)·0.7 against
// (3·0.7)·0.1.
static_assert((3 * 0.1) * 0.7 == 0.21000000000000002 && (3 * 0.7) * 0.1 != (3 * 0.1) * 0.7);

}  // namespace

ModelExpectations expectParaboloid() {
  return {
      .catalog = {.alias = "paraboloid",
                  .kind = "surface",
                  .properties = {1, 2, 3, 4, 5, 6},
                  .starts = {1, 1, 0, 0, 0, 0}},
      .values =
          {
              // 2·1.5² + 3·(−2)² + (−1)·1.5·(−2) + 0.5·1.5 + (−0.25)·(−2) + 7
              {"Ordinary", {2, 3, -1, 0.5, -0.25, 7}, {1.5, -2}, 27.75},
              {"AtOriginIsC6", {2, 3, -1, 0.5, -0.25, 7}, {0, 0}, 7},
              // Added left to right, each 1e-16 is lost against 1; any two
              // tiny terms summed first would survive.
              {"SumsLeftToRight", {1, kTiny, kTiny, kTiny, kTiny, kTiny}, {1, 1}, 1.0},
              // (c1·x)·x = 1e-100 · 1e200; c1·(x·x) would be 1e-300 · inf.
              {"ProductFromItsLeftEnd", {1e-300, 0, 0, 0, 0, 0}, {1e200, 0}, 1e-300 * 1e200 * 1e200},
              {"OverflowStored", {1, 0, 0, 0, 0, 0}, {1e200, 0}, kInf},
              // (c3·x)·y, not (c3·y)·x nor c3·(x·y): in the last bit, and
              // where c3·x overflows though c3·y·x would not.
              {"CrossTermFromItsLeftEnd", {0, 0, 3, 0, 0, 0}, {0.1, 0.7}, 0.21000000000000002},
              {"CrossTermOverflowsFromItsLeftEnd", {0, 0, 1e300, 0, 0, 0}, {1e10, 1e-10}, kInf},
          },
      .contractCoefficients = {2, 3, -1, 0.5, -0.25, 7},
      // All but c6 zero: every other term is ±0 at any finite point, and
      // z is c6 everywhere.
      .valueEverywhere = ValueEverywhere{{0, 0, 0, 0, 0, 3}, 3},
      .aliasing = {.parameters = {2, 3, -1, 0.5, -0.25, 7}},
      // The unit bowl z = x² + y² on 21 × 21 points of [−1, 1]², x fastest.
      .defaultOutput = {.rows = 1 + 21 * 21,
                        .checked = {{1, "-1,-1", 2},
                                    {2, "-0.9,-1", 1.81},
                                    {22, "-1,-0.9", 1.81},
                                    {1 + 10 * 21 + 10, "0,0", 0},
                                    {441, "1,1", 2}}},
      // scripts/exact-minima.py: Paraboloid
      .exactMinimum = ExactMinimum{4.87405845431379644277059e-3L, {1.501212923508006929009554L, -4.990682449711471401976407e-1L, 2.495697593418559666771786e-1L, 1.999612198924442264541121L, -1.000338512573405086910257L, 4.99249981703502699383139e-1L}},
      // scripts/exact-minima.py: Paraboloid
      .exactUncertainty = ExactUncertainty{7.239421986011465978477432e-3L, 93, {2.059581596095034796071212e-3L, 1.989995866061263201512252e-3L, 1.782222492173426815722308e-3L, 1.150419671903993406510891e-3L, 1.127176474489928396606612e-3L, 1.376808225365631193045713e-3L}, {{1.0L, 0.0L, 0.0L, -2.710388254892463e-17L, 0.0L, -5.983641172823712e-1L}, {8.036279517695003e-55L, 1.0L, 0.0L, 0.0L, 0.0L, -6.022370646224142e-1L}, {0.0L, 0.0L, 1.0L, 0.0L, 0.0L, 0.0L}, {-2.710388254892463e-17L, 0.0L, 0.0L, 1.0L, 0.0L, 1.621799075631235e-17L}, {0.0L, 0.0L, 0.0L, 0.0L, 1.0L, 0.0L}, {-5.983641172823712e-1L, -6.022370646224142e-1L, 0.0L, 1.621799075631235e-17L, 0.0L, 1.0L}}},
      // scripts/exact-minima.py: Paraboloid, weighted
      .weightedFit = WeightedFit{{0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005, 0.01, 0.02, 0.005}, 8.640708575158793402119782e+1L, {1.50159437773699567757989L, -4.991395406248722702186937e-1L, 2.514108112334761992537097e-1L, 1.999611234576228716236613L, -1.000255701697750076330848L, 4.991975909307226089899384e-1L}, {2.077709170530381940184352e-3L, 2.024902023855856895682712e-3L, 1.810901339907349046738925e-3L, 1.159969757856904032848286e-3L, 1.139179877939841001942126e-3L, 1.395579096201617318967478e-3L}, {2.155517494301669303184548e-3L, 2.100732767884912850588494e-3L, 1.878717952439987778501983e-3L, 1.203409573093986563979723e-3L, 1.18184113103228031052014e-3L, 1.447842267441303666543191e-3L}},
      // Linear in its coefficients: the fit reaches the least-squares
      // solution itself.
      // Both builds reach 13.3 and 12.0 digits.
      .surfaceFit = SurfaceFitCase{"paraboloid.csv", {}, {12.5, 11.5}, {12.5, 11.5}},
  };
}

}  // namespace testing_support
