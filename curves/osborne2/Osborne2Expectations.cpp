// Osborne 2 (Moré, Garbow and Hillstrom's problem 19): y = x1·e^(−x5·t) +
// x2·e^(−x6·(t−x9)²) + x3·e^(−x7·(t−x10)²) + x4·e^(−x8·(t−x11)²).
#include <cmath>
#include <limits>

#include "description/ModelExpectations.h"

namespace testing_support {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");
constexpr double kTiny = 1e-16;  // vanishes when added to 1 on its own
static_assert(((1.0 + kTiny) + kTiny) + kTiny == 1.0 && 1.0 + (kTiny + kTiny + kTiny) != 1.0);

Extended extended(const std::vector<double>& x, double t) {
  const long double s = t;
  return extendedSum({x[0] * std::exp(-x[4] * s), x[1] * std::exp(-x[5] * (s - x[8]) * (s - x[8])),
                      x[2] * std::exp(-x[6] * (s - x[9]) * (s - x[9])),
                      x[3] * std::exp(-x[7] * (s - x[10]) * (s - x[10]))});
}

// k/10 for k = 0 .. count − 1, as a division.
std::vector<double> tenths(int count) {
  std::vector<double> t;
  for (int k = 0; k < count; ++k) t.push_back(k / 10.0);
  return t;
}

}  // namespace

ModelExpectations expectOsborne2() {
  return {
      .catalog = {.alias = "osborne2",
                  .kind = "curve",
                  .properties = {15, 18, 19, 20, 21, 22, 23, 24, 25, 16, 17},
                  .starts = {1.3, 0.65, 0.65, 0.7, 0.6, 3, 5, 7, 2, 4.5, 5.5},
                  .abscissae = 65,
                  .firstAbscissa = 0,
                  .lastAbscissa = 6.4,
                  .dataFile = "osborne2.csv"},
      .values =
          {
              // At a centre the exponent is 0 and the term is its
              // coefficient; the other coefficients are 0 and add nothing.
              {"AtFirstCentre", {0, 0.37, 0, 0, 0.6, 3, 5, 7, 2.25, 4.5, 5.5}, {2.25}, 0.37},
              {"AtSecondCentre", {0, 0, 0.41, 0, 0.6, 3, 5, 7, 2, 4.25, 5.5}, {4.25}, 0.41},
              {"AtThirdCentre", {0, 0, 0, 0.43, 0.6, 3, 5, 7, 2, 4.5, 5.75}, {5.75}, 0.43},
              // 1e-16 coefficients vanish when added to 1 one at a time,
              // first to last; summed in any other order they would show.
              {"AllRatesZeroSumFirstToLast", {1.0, kTiny, kTiny, kTiny, 0, 0, 0, 0, 2, 4.5, 5.5}, {3.3}, 1.0},
              // x2's bell, 100 from its centre with width 3: e^-30000 is 0.
              {"FarFromCentreUnderflows", {0.5, 7.0, 0.25, 0.125, 0, 3, 0, 0, 2, 4.5, 5.5}, {102.0}, 0.875},
              {"NegativeWidthOverflows", {0.5, 7.0, 0.25, 0.125, 0, -3, 0, 0, 2, 4.5, 5.5}, {102.0}, kInf},
              // The same parameters at x2's centre, t = x9 = 2: its bell is
              // 1 whatever its width, and the other rates are 0.
              {"NegativeWidthAtItsCentre", {0.5, 7.0, 0.25, 0.125, 0, -3, 0, 0, 2, 4.5, 5.5}, {2.0},
               ((0.5 + 7.0) + 0.25) + 0.125},
              {"NegativeWidthZeroCoefficientIsNaN", {0.5, 0.0, 0.25, 0.125, 0, -3, 0, 0, 2, 4.5, 5.5}, {102.0}, kNaN},
              {"AtTimeZeroDecayIsX1", {0.75, 0, 0, 0, 0.6, 3, 5, 7, 2, 4.5, 5.5}, {0.0}, 0.75},
          },
      .lookups = {"P13", "P15", "P18", "P19", "P20", "P21", "P22", "P23", "P24", "P25", "P16", "P17",
                  "I1", "O1"},
      // The first set has every parameter different, so reading any one
      // from another's property moves the values far beyond rounding.
      .extendedPrecision = {.formula = extended,
                            .parameterSets = {{1.31, 0.67, 0.59, 0.73, 0.61, 2.9, 5.1, 6.8, 2.05, 4.45, 5.55},
                                              {1.30998, 0.431554, 0.633662, 0.599431, 0.754183, 0.904289,
                                               1.36581, 4.82370, 2.39869, 4.56887, 5.67534}},
                            .abscissae = tenths(65),
                            .epsilons = 16},
      // Widths so large that at t = 0 every bell is 0 and y = x1; points 2
      // to 4 lie beside one centre each, so every parameter shows there.
      .aliasing = {.parameters = {1.5, 0.65, 0.65, 0.7, 0.6, 300, 500, 700, 2, 4.5, 5.5},
                   .abscissae = {2, 0, 2.05, 4.55, 5.45}},
      // y(0) = 1.3 + 0.65 e^-12 + 0.65 e^-101.25 + 0.7 e^-211.75; t printed
      // as k/10 (0.3, not 3·0.1 = 0.30000000000000004).
      .defaultOutput = {.rows = 66,
                        .checked = {{1, "0", 1.3 + 0.65 * std::exp(-12.0), 1e-15},
                                    {4, "0.3", kNaN},
                                    {65, "6.4", kNaN}}},
      // From 10 x0 and 100 x0 the three bell terms underflow at every
      // point, so their heights, widths and centres cannot move.
      .published = PublishedResults{.initialSumOfSquares = 2.09342,
                                    .minimumSumOfSquares = 4.01377e-2,
                                    .starts = {{"x0", {1.3, 0.65, 0.65, 0.7, 0.6, 3, 5, 7, 2, 4.5, 5.5}, "minimum"},
                                               {"10 x0", {13, 6.5, 6.5, 7, 6, 30, 50, 70, 20, 45, 55}, "frozen"},
                                               {"100 x0", {130, 65, 65, 70, 60, 300, 500, 700, 200, 450, 550}, "frozen"}}},
      // scripts/exact-minima.py: Osb2
      .exactMinimum = ExactMinimum{4.013773629354775818675612e-2L, {1.309977154627300607470607L, 4.315537946029889666174174e-1L, 6.336616989607240386602272e-1L, 5.994305347859162126359761e-1L, 7.541832263280113924823715e-1L, 9.0428857985963365575357e-1L, 1.365811835237027947405583L, 4.823698817227157424266564L, 2.398684866131754480727523L, 4.568874597667671663101332L, 5.675341470580641262956842L}},
      // scripts/exact-minima.py: Osb2
      .exactUncertainty = ExactUncertainty{2.726337126702193085656456e-2L, 54, {1.841476183568067111570165e-2L, 2.347340167524897393807841e-2L, 1.312048093638440665007665e-2L, 3.559215237100279264829151e-2L, 5.152317111268679654423841e-2L, 1.367716897235635313784135e-1L, 1.832762332475175223869377e-1L, 4.709488009699559093945082e-1L, 3.132813449898884983515304e-2L, 2.88879745116017856848368e-2L, 1.634995675824562815163272e-2L}, {{1.0L, 6.125248203245572e-1L, 3.764648191505942e-1L, 1.118286203474532e-1L, 6.824331865059674e-1L, -3.331014103000452e-1L, 5.954237744499249e-2L, -9.910982036756607e-2L, -2.256328112827895e-1L, -2.861110045474069e-2L, -1.429496323117245e-2L}, {6.125248203245572e-1L, 1.0L, 5.38005330353893e-1L, 3.003733463515703e-1L, 9.157112386190102e-1L, -6.377723665145228e-1L, 2.664258835713052e-1L, -2.373729515030962e-1L, -3.582689879142351e-1L, -8.81764513179594e-2L, -1.285899367940174e-1L}, {3.764648191505942e-1L, 5.38005330353893e-1L, 1.0L, 2.566263159437244e-1L, 5.524180332166494e-1L, -4.346813908914516e-1L, 3.073809985902066e-1L, 2.151579622541631e-3L, -1.405160466306693e-1L, 2.738462848708356e-2L, 3.488742981409271e-2L}, {1.118286203474532e-1L, 3.003733463515703e-1L, 2.566263159437244e-1L, 1.0L, 3.217587765591419e-1L, -5.332696586183675e-1L, 8.982481702438398e-1L, -5.821798832854373e-1L, 3.58030163979469e-1L, -6.921733912604175e-1L, -7.224461819150202e-1L}, {6.824331865059674e-1L, 9.157112386190102e-1L, 5.524180332166494e-1L, 3.217587765591419e-1L, 1.0L, -7.983739191998642e-1L, 2.963826718924966e-1L, -2.485201355675429e-1L, -3.53434205214558e-1L, -4.907802499961088e-2L, -1.281854048213783e-1L}, {-3.331014103000452e-1L, -6.377723665145228e-1L, -4.346813908914516e-1L, -5.332696586183675e-1L, -7.983739191998642e-1L, 1.0L, -6.000274261424053e-1L, 3.817380698561159e-1L, -1.049445694556285e-2L, 8.557894316645156e-2L, 3.00599147495346e-1L}, {5.954237744499249e-2L, 2.664258835713052e-1L, 3.073809985902066e-1L, 8.982481702438398e-1L, 2.963826718924966e-1L, -6.000274261424053e-1L, 1.0L, -7.059241851725788e-1L, 4.911539625298747e-1L, -6.205847929471652e-1L, -7.254484583278352e-1L}, {-9.910982036756607e-2L, -2.373729515030962e-1L, 2.151579622541631e-3L, -5.821798832854373e-1L, -2.485201355675429e-1L, 3.817380698561159e-1L, -7.059241851725788e-1L, 1.0L, -2.364121255737346e-1L, 7.257354280553269e-1L, 6.900932572230768e-1L}, {-2.256328112827895e-1L, -3.582689879142351e-1L, -1.405160466306693e-1L, 3.58030163979469e-1L, -3.53434205214558e-1L, -1.049445694556285e-2L, 4.911539625298747e-1L, -2.364121255737346e-1L, 1.0L, -1.537567630823479e-1L, -3.092790595229569e-1L}, {-2.861110045474069e-2L, -8.81764513179594e-2L, 2.738462848708356e-2L, -6.921733912604175e-1L, -4.907802499961088e-2L, 8.557894316645156e-2L, -6.205847929471652e-1L, 7.257354280553269e-1L, -1.537567630823479e-1L, 1.0L, 7.648644632975999e-1L}, {-1.429496323117245e-2L, -1.285899367940174e-1L, 3.488742981409271e-2L, -7.224461819150202e-1L, -1.281854048213783e-1L, 3.00599147495346e-1L, -7.254484583278352e-1L, 6.900932572230768e-1L, -3.092790595229569e-1L, 7.648644632975999e-1L, 1.0L}}},
      // scripts/exact-intervals.py: Osb2, the profile intervals at 0.95 and 0.99
      .exactIntervals = {{0.95L, 2.004879288188057038365024L, {{1.272736591218921227227801L, 1.347278530516839446929776L}, {3.842927406535232653047967e-1L, 4.829631493454131874701536e-1L}, {6.054422346724832009463992e-1L, 6.593181156062091323564691e-1L}, {5.207932620476756038025729e-1L, 6.631323560873761422511651e-1L}, {6.597559145478869400618921e-1L, 8.884040215039697462228624e-1L}, {6.378174437366483459759642e-1L, 1.233270698230265023073904L}, {1.041375242507886051146519L, 1.772498566521916909581254L}, {4.018968392404576316269088L, 5.912254019788084335692465L}, {2.335489318363308961565887L, 2.461482724924603961278315L}, {4.514149626448304736236742L, 4.629549322172679213159244L}, {5.640030507628136236902727L, 5.705834622935371468999485L}}}, {0.99L, 2.669984795734891719097306L, {{1.260478245067275851522332L, 1.359621156306222164715343L}, {3.692211637577893715462073e-1L, 5.011783945640977987361453e-1L}, {5.954901433001084896645188e-1L, 6.67482900133586254117057e-1L}, {4.919923482539536424830423e-1L, 6.813387370608136907515364e-1L}, {6.336918300666905085022843e-1L, 9.47236258237720206936527e-1L}, {5.625874117779607961945555e-1L, 1.356995164061072398493579L}, {9.514074754455368560966276e-1L, 1.929879300798420599289218L}, {3.7861999006400012984606L, 6.387075517006850220633604L}, {2.313411205277940390900189L, 2.482777779590487094876982L}, {4.496644150572081128605207L, 4.651817101499469394030771L}, {5.627111566987933071326669L, 5.71513634528122036433672L}}}},
      // x1, the height of the decaying exponential, fixed and bounded. Held
      // below half its optimum (0.655) and started at a quarter, the bells
      // stay where they are and the rates absorb the change; the others
      // reach 11.1 digits with x1 fixed at its optimum. The bounded fit
      // matches the fit fixed at the bound to 7.9 digits (its eleven
      // parameters leave a flatter minimum there than at the optimum);
      // x1 ≥ 0 does not bind, and the fit reaches 10.5 digits on Linux and
      // 9.7 on Windows, as from x0.
      .optionScenarios = OptionScenarios{.parameter = 0,
                                         .boundAt = 0.5,
                                         .startAt = 0.25,
                                         .looseBound = 0,
                                         .fixedDigits = 10.5,
                                         .boundedDigits = 7.5,
                                         .looseDigits = 9},
      // Bells far from every abscissa underflow at every point: their
      // heights, widths and centres cannot move.
      .fitEnds = {{"BellsFarOut",
                   {"--param", "x6=30", "--param", "x7=50", "--param", "x8=70", "--param", "x9=20", "--param",
                    "x10=45", "--param", "x11=55"},
                   "frozen",
                   {"x2, x3, x4, x6, x7, x8, x9, x10, x11 never moved"}},
                  // Starts of the random scan (x0 times 10^(−1…2)) that end
                  // at the other local minima of the model's description,
                  // f = 0.0875947 to 0.357646: minima, named as local ones
                  // beside the published 0.0401377.
                  {"LocalMinimumAt0p0875947",
                   {"--param", "x1=74.56", "--param", "x2=0.14006", "--param", "x3=1.4571", "--param", "x4=0.38303", "--param", "x5=0.17008", "--param", "x6=1.9598", "--param", "x7=93.602", "--param", "x8=17.379", "--param", "x9=4.8703", "--param", "x10=4.2466", "--param", "x11=0.7008"},
                   "minimum",
                   {"a local minimum (one the fits of osborne2 are known to meet)", "0.0401377"}},
                  {"LocalMinimumAt0p113607",
                   {"--param", "x1=80.097", "--param", "x2=31.897", "--param", "x3=52.134", "--param", "x4=26.827", "--param", "x5=0.54444", "--param", "x6=6.9319", "--param", "x7=3.0404", "--param", "x8=22.996", "--param", "x9=6.7954", "--param", "x10=1.0424", "--param", "x11=0.68674"},
                   "minimum",
                   {"a local minimum (one the fits of osborne2 are known to meet)", "0.0401377"}},
                  {"LocalMinimumAt0p301218",
                   {"--param", "x1=0.20787", "--param", "x2=1.8081", "--param", "x3=0.097111", "--param", "x4=0.12005", "--param", "x5=54.8", "--param", "x6=2.4605", "--param", "x7=60.22", "--param", "x8=34.144", "--param", "x9=0.24861", "--param", "x10=5.5932", "--param", "x11=0.8914"},
                   "minimum",
                   {"a local minimum (one the fits of osborne2 are known to meet)", "0.0401377"}},
                  {"LocalMinimumAt0p309321",
                   {"--param", "x1=23.161", "--param", "x2=11.585", "--param", "x3=0.94506", "--param", "x4=1.7566", "--param", "x5=0.83338", "--param", "x6=31.497", "--param", "x7=250.96", "--param", "x8=87.016", "--param", "x9=0.80849", "--param", "x10=2.0134", "--param", "x11=5.2697"},
                   "minimum",
                   {"a local minimum (one the fits of osborne2 are known to meet)", "0.0401377"}},
                  {"LocalMinimumAt0p357646",
                   {"--param", "x1=72.427", "--param", "x2=14.125", "--param", "x3=53.07", "--param", "x4=0.45724", "--param", "x5=2.5273", "--param", "x6=8.3606", "--param", "x7=64.189", "--param", "x8=2.4538", "--param", "x9=1.6964", "--param", "x10=1.9039", "--param", "x11=1.6703"},
                   "minimum",
                   {"a local minimum (one the fits of osborne2 are known to meet)", "0.0401377"}},
                  // Flat data at 1, 1e-6 and 3.7: fitted to 12 digits or more
                  // (a sum of squares near 1e-22 of the data's 65, or of
                  // 1e-10), the other parameters free to trade off. Exact
                  // fits whose unused parameters the data do not determine,
                  // not a budget, a stall or frozen parameters.
                  {"FlatDataFittedExactly", {}, "minimum", {"exact fit", "do not determine"}, "t,y\n0.0,1\n0.1,1\n0.2,1\n0.3,1\n0.4,1\n0.5,1\n0.6,1\n0.7,1\n0.8,1\n0.9,1\n1.0,1\n1.1,1\n1.2,1\n1.3,1\n1.4,1\n1.5,1\n1.6,1\n1.7,1\n1.8,1\n1.9,1\n2.0,1\n2.1,1\n2.2,1\n2.3,1\n2.4,1\n2.5,1\n2.6,1\n2.7,1\n2.8,1\n2.9,1\n3.0,1\n3.1,1\n3.2,1\n3.3,1\n3.4,1\n3.5,1\n3.6,1\n3.7,1\n3.8,1\n3.9,1\n4.0,1\n4.1,1\n4.2,1\n4.3,1\n4.4,1\n4.5,1\n4.6,1\n4.7,1\n4.8,1\n4.9,1\n5.0,1\n5.1,1\n5.2,1\n5.3,1\n5.4,1\n5.5,1\n5.6,1\n5.7,1\n5.8,1\n5.9,1\n6.0,1\n6.1,1\n6.2,1\n6.3,1\n6.4,1\n"},
                  {"TinyFlatDataFittedExactly", {}, "minimum", {"exact fit", "do not determine"}, "t,y\n0.0,1e-6\n0.1,1e-6\n0.2,1e-6\n0.3,1e-6\n0.4,1e-6\n0.5,1e-6\n0.6,1e-6\n0.7,1e-6\n0.8,1e-6\n0.9,1e-6\n1.0,1e-6\n1.1,1e-6\n1.2,1e-6\n1.3,1e-6\n1.4,1e-6\n1.5,1e-6\n1.6,1e-6\n1.7,1e-6\n1.8,1e-6\n1.9,1e-6\n2.0,1e-6\n2.1,1e-6\n2.2,1e-6\n2.3,1e-6\n2.4,1e-6\n2.5,1e-6\n2.6,1e-6\n2.7,1e-6\n2.8,1e-6\n2.9,1e-6\n3.0,1e-6\n3.1,1e-6\n3.2,1e-6\n3.3,1e-6\n3.4,1e-6\n3.5,1e-6\n3.6,1e-6\n3.7,1e-6\n3.8,1e-6\n3.9,1e-6\n4.0,1e-6\n4.1,1e-6\n4.2,1e-6\n4.3,1e-6\n4.4,1e-6\n4.5,1e-6\n4.6,1e-6\n4.7,1e-6\n4.8,1e-6\n4.9,1e-6\n5.0,1e-6\n5.1,1e-6\n5.2,1e-6\n5.3,1e-6\n5.4,1e-6\n5.5,1e-6\n5.6,1e-6\n5.7,1e-6\n5.8,1e-6\n5.9,1e-6\n6.0,1e-6\n6.1,1e-6\n6.2,1e-6\n6.3,1e-6\n6.4,1e-6\n"},
                  {"OtherFlatDataFittedExactly", {}, "minimum", {"exact fit", "do not determine"}, "t,y\n0.0,3.7\n0.1,3.7\n0.2,3.7\n0.3,3.7\n0.4,3.7\n0.5,3.7\n0.6,3.7\n0.7,3.7\n0.8,3.7\n0.9,3.7\n1.0,3.7\n1.1,3.7\n1.2,3.7\n1.3,3.7\n1.4,3.7\n1.5,3.7\n1.6,3.7\n1.7,3.7\n1.8,3.7\n1.9,3.7\n2.0,3.7\n2.1,3.7\n2.2,3.7\n2.3,3.7\n2.4,3.7\n2.5,3.7\n2.6,3.7\n2.7,3.7\n2.8,3.7\n2.9,3.7\n3.0,3.7\n3.1,3.7\n3.2,3.7\n3.3,3.7\n3.4,3.7\n3.5,3.7\n3.6,3.7\n3.7,3.7\n3.8,3.7\n3.9,3.7\n4.0,3.7\n4.1,3.7\n4.2,3.7\n4.3,3.7\n4.4,3.7\n4.5,3.7\n4.6,3.7\n4.7,3.7\n4.8,3.7\n4.9,3.7\n5.0,3.7\n5.1,3.7\n5.2,3.7\n5.3,3.7\n5.4,3.7\n5.5,3.7\n5.6,3.7\n5.7,3.7\n5.8,3.7\n5.9,3.7\n6.0,3.7\n6.1,3.7\n6.2,3.7\n6.3,3.7\n6.4,3.7\n"}},
      // Linux reaches 10.5 and 10.4, the Windows build 9.7 and 9.6; the sum
      // of squares 15.9 digits and s 16.8 on both, the correlations within
      // 2.5e-11 (Linux) and 1.8e-10 (Windows) of the exact ones: eleven
      // parameters, some strongly correlated, leave them the least exact.
      .accuracy = AccuracyFloors{.onLinux = {10, 10}, .onWindows = {8.5, 8.5}, .correlationTolerance = 1e-9, .sumOfSquaresDigits = 14},
  };
}

}  // namespace testing_support
