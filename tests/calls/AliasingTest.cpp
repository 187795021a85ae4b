// Calls whose output overlaps one item the model reads, one item at a time:
// the count, each parameter, the abscissae; each coefficient, nx, ny, the
// starts, the ends and both coordinate arrays. One block of memory serves
// as realData, resultData and, read as 32-bit integers, intData, so a
// stored value lands on the item. The skeletons may read an item once only
// when nothing they store can reach it; each row checks that the whole
// block afterwards equals, bit for bit, what the reference call leaves,
// which reads every item when the calling rules say it is read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/CallLayout.h"
#include "host/ItemLabel.h"
#include "host/LookupRecorder.h"
#include "reference/ReferenceCall.h"
#include "description/ModelExpectations.h"
#include "tests/support/ModuleUnderTest.h"

namespace {

using reference::ItemGroup;

// Slots of the shared block are doubles; an integer item at slot s is the
// low half of that double (both platforms are little-endian), integer
// offset 2·s.
class SharedBlock {
 public:
  SharedBlock() : cells_(kSlots, host::realCanary()) {}

  void placeInteger(int property, int slot, std::int32_t value) {
    std::memcpy(&cells_.at(slot), &value, sizeof value);
    place(reference::kProperty, property, 2 * slot);
  }
  void placeReal(int property, int slot, double value) {
    cells_.at(slot) = value;
    place(reference::kProperty, property, slot);
  }
  void placeArray(ItemGroup group, int array, int slot, const std::vector<double>& values) {
    for (std::size_t k = 0; k < values.size(); ++k) cells_.at(slot + k) = values[k];
    place(group, array, slot);
  }
  void placeOutput(ItemGroup group, int array, int slot) { place(group, array, slot); }

  std::int32_t offsetOf(ItemGroup group, int identifier) const {
    for (const LookupEntry& entry : entries_) {
      if (entry.kind == group && entry.identifier == identifier) return entry.offset;
    }
    throw std::out_of_range(host::itemLabel(group, identifier) + " not placed");
  }

  // The module's entry on this block; fails the test on any miss.
  void callModule(const std::string& prefix) {
    LookupTable table{entries_.data(), static_cast<std::int32_t>(entries_.size()), {0, 0, 0}, 0, {}};
    host::LookupRecorder recorder;
    testing_support::entries(prefix).simul(&table, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           cells_.data(), cells_.data(),
                                           reinterpret_cast<std::int32_t*>(cells_.data()),
                                           recorder.ctxArg());
    for (const std::string& label : recorder.labels()) {
      EXPECT_EQ(label.find("miss"), std::string::npos) << label;
    }
  }

  void callReference(const std::string& prefix) {
    const reference::OffsetOf offsets = [this](ItemGroup group, int identifier) {
      return offsetOf(group, identifier);
    };
    const reference::HostMemory memory{cells_.data(), cells_.data(), cells_.data()};
    if (const reference::CurveModel* curve = reference::curveModel(prefix)) {
      reference::simulCurve(*curve, offsets, memory);
    } else {
      ASSERT_TRUE(reference::simulSurface(prefix, offsets, memory)) << prefix;
    }
  }

  const std::vector<double>& cells() const { return cells_; }

 private:
  static constexpr int kSlots = 64;

  // A second placement of an item moves it.
  void place(ItemGroup group, int identifier, std::int32_t offset) {
    for (LookupEntry& entry : entries_) {
      if (entry.kind == group && entry.identifier == identifier) {
        entry.offset = offset;
        return;
      }
    }
    entries_.push_back({group, identifier, offset});
  }

  std::vector<double> cells_;
  std::vector<LookupEntry> entries_;
};

// Which slots differ between two blocks, for the failure message.
std::string differingSlots(const std::vector<double>& actual, const std::vector<double>& expected) {
  std::string text;
  for (std::size_t k = 0; k < actual.size(); ++k) {
    if (!testing_support::sameBits(actual[k], expected[k])) {
      text += " [" + std::to_string(k) + "] " + std::to_string(actual[k]) + " vs " +
              std::to_string(expected[k]);
    }
  }
  return text;
}

// One row: the item moved so that it starts at element `outputElement` of
// the output (negative: before it, so the output runs over its later
// elements). `changesOutcome`: reading the item once would give other
// values, so the row tells the two ways apart (rows for items that are
// read once anyway say that they stay so).
struct AliasRow {
  std::string name;
  ItemGroup group;
  int identifier;
  int outputElement;
  bool changesOutcome;
  std::int32_t nx = 3, ny = 2;  // surfaces only
};

void expectReferenceOutcome(SharedBlock block, const std::string& prefix, const SharedBlock& unmoved,
                            bool changesOutcome, int firstWritten, int endWritten) {
  SharedBlock expected = block;
  expected.callReference(prefix);
  block.callModule(prefix);
  EXPECT_EQ(differingSlots(block.cells(), expected.cells()), "") << "module vs reference";

  if (changesOutcome) {
    SharedBlock apart = unmoved;
    apart.callReference(prefix);
    const std::vector<double> a(expected.cells().begin() + firstWritten,
                                expected.cells().begin() + endWritten);
    const std::vector<double> b(apart.cells().begin() + firstWritten,
                                apart.cells().begin() + endWritten);
    ASSERT_FALSE(differingSlots(a, b).empty()) << "the overlap changes nothing: the row shows nothing";
  }
}

// ---- Curves: count at slot 0, parameters from slot 1, abscissae at 20,
// output at 40, five points.

constexpr int kCurveOutput = 40;
constexpr int kCurvePoints = 5;

// A curve's parameters (x1, x2, ... in lookup order) and five abscissae,
// from its expectations. Point 1 is exact with zero low 32 bits (1, 1.5,
// 1.0625), so the count row stops the loop there rather than running past
// the block.
struct CurveSetup {
  std::string prefix;
  std::vector<double> x;
  std::vector<double> t;
};

const std::vector<CurveSetup>& curveSetups() {
  static const std::vector<CurveSetup> setups = [] {
    std::vector<CurveSetup> result;
    for (const testing_support::ModelExpectations& model : testing_support::modelExpectations()) {
      if (model.aliasing.abscissae.empty() || !reference::curveModel(model.prefix)) continue;
      result.push_back({model.prefix, model.aliasing.parameters, model.aliasing.abscissae});
    }
    return result;
  }();
  return setups;
}

const CurveSetup& curveSetup(const std::string& prefix) {
  for (const CurveSetup& setup : curveSetups()) {
    if (setup.prefix == prefix) return setup;
  }
  throw std::out_of_range(prefix);
}

SharedBlock curveBlock(const CurveSetup& setup) {
  const reference::CurveModel& model = *reference::curveModel(setup.prefix);
  SharedBlock block;
  block.placeInteger(13, 0, kCurvePoints);
  for (std::size_t k = 0; k < setup.x.size(); ++k) {
    block.placeReal(model.parameterProperties[k], 1 + static_cast<int>(k), setup.x[k]);
  }
  block.placeArray(reference::kInput, 1, 20, setup.t);
  block.placeOutput(reference::kOutput, 1, kCurveOutput);
  return block;
}

struct CurveAliasCase {
  std::string prefix;
  AliasRow row;
};

void PrintTo(const CurveAliasCase& c, std::ostream* os) { *os << c.prefix << "_" << c.row.name; }

std::vector<CurveAliasCase> curveAliasCases() {
  std::vector<CurveAliasCase> cases;
  for (const CurveSetup& setup : curveSetups()) {
    // Stored point 1 sets the count to 0: the loop ends after it.
    cases.push_back({setup.prefix, {"CountOnPoint1", reference::kProperty, 13, 1, true}});
    // Stored point 0 becomes the parameter for points 1 to 4.
    const reference::CurveModel& model = *reference::curveModel(setup.prefix);
    for (std::size_t k = 0; k < model.parameterProperties.size(); ++k) {
      std::string name = "X";
      name += std::to_string(k + 1);
      name += "OnPoint0";
      cases.push_back(
          {setup.prefix, {name, reference::kProperty, model.parameterProperties[k], 0, true}});
    }
    // The abscissae one slot before the output: each point's abscissa is
    // the value stored for the point before.
    cases.push_back({setup.prefix, {"AbscissaeOneBehind", reference::kInput, 1, -1, true}});
  }
  return cases;
}

class CurveAliasing : public testing::TestWithParam<CurveAliasCase> {};

TEST_P(CurveAliasing, MatchesTheReferenceCallBitForBit) {
  const CurveSetup& setup = curveSetup(GetParam().prefix);
  const AliasRow& row = GetParam().row;
  const SharedBlock unmoved = curveBlock(setup);
  SharedBlock block = unmoved;
  const int slot = kCurveOutput + row.outputElement;
  if (row.group == reference::kInput) {
    block.placeArray(reference::kInput, 1, slot, setup.t);
  } else if (row.identifier == 13) {
    block.placeInteger(13, slot, kCurvePoints);
  } else {
    const reference::CurveModel& model = *reference::curveModel(setup.prefix);
    std::size_t k = 0;
    while (model.parameterProperties[k] != row.identifier) ++k;
    block.placeReal(row.identifier, slot, setup.x[k]);
  }
  expectReferenceOutcome(block, setup.prefix, unmoved, row.changesOutcome, kCurveOutput,
                         kCurveOutput + kCurvePoints);
}

INSTANTIATE_TEST_SUITE_P(Rows, CurveAliasing, testing::ValuesIn(curveAliasCases()),
                         [](const testing::TestParamInfo<CurveAliasCase>& info) {
                           return info.param.prefix + "_" + info.param.row.name;
                         });

// ---- Surfaces: c1..c6 at slots 1..6, nx and ny at 7 and 8, the starts
// and ends at 9..12, input arrays 2 and 3 at 20 and 30, output 2 at 40,
// the axes at 50 and 57.

constexpr int kSurfaceOutput = 40;

// c1..c6 from the surface's expectations.
SharedBlock surfaceBlock(const std::string& prefix, std::int32_t nx, std::int32_t ny) {
  const std::vector<double>& c = testing_support::expectationsFor(prefix)->aliasing.parameters;
  SharedBlock block;
  for (int k = 0; k < 6; ++k) block.placeReal(k + 1, 1 + k, c[k]);
  block.placeInteger(11, 7, nx);
  block.placeInteger(12, 8, ny);
  block.placeReal(28, 9, -1.0);
  block.placeReal(29, 10, 1.0);
  block.placeReal(31, 11, 0.5);
  block.placeReal(32, 12, 2.5);
  block.placeArray(reference::kInput, 2, 20, {-1.0, 0.0, 1.0, -1.0, 0.0, 1.0});
  block.placeArray(reference::kInput, 3, 30, {0.5, 0.5, 0.5, 2.5, 2.5, 2.5});
  block.placeOutput(reference::kOutput, 2, kSurfaceOutput);
  block.placeOutput(reference::kVariable, 1, 50);
  block.placeOutput(reference::kVariable, 2, 57);
  return block;
}

// Where each surface item sits in surfaceBlock, and its value there.
void moveSurfaceItem(SharedBlock& block, const std::string& prefix, const AliasRow& row, int slot) {
  const SharedBlock original = surfaceBlock(prefix, row.nx, row.ny);
  if (row.group == reference::kInput) {
    const int from = original.offsetOf(row.group, row.identifier);
    block.placeArray(row.group, row.identifier, slot,
                     std::vector<double>(original.cells().begin() + from,
                                         original.cells().begin() + from + 6));
  } else if (row.identifier == 11 || row.identifier == 12) {
    block.placeInteger(row.identifier, slot, row.identifier == 11 ? row.nx : row.ny);
  } else {
    block.placeReal(row.identifier, slot, original.cells()[original.offsetOf(row.group, row.identifier)]);
  }
}

std::vector<AliasRow> surfaceAliasRows() {
  std::vector<AliasRow> rows;
  // Stored point 0 becomes the coefficient for points 1 to 5.
  for (int k = 1; k <= 6; ++k) {
    std::string name = "C";
    name += std::to_string(k);
    name += "OnPoint0";
    rows.push_back({name, reference::kProperty, k, 0, true});
  }
  // Counts and starts are read once, before the grid; a store on them
  // changes neither the loop nor the axes. With the count along a start
  // at 1, every point takes that start.
  rows.push_back({"NxOnPoint1", reference::kProperty, 11, 1, false});
  rows.push_back({"NyOnPoint1", reference::kProperty, 12, 1, false});
  rows.push_back({"XStartOnPoint0OfAColumn", reference::kProperty, 28, 0, false, 1, 6});
  rows.push_back({"YStartOnPoint0OfARow", reference::kProperty, 31, 0, false, 6, 1});
  // Ends are read after the grid: the axes step to the stored value.
  rows.push_back({"XEndOnPoint2", reference::kProperty, 29, 2, true});
  rows.push_back({"YEndOnPoint2", reference::kProperty, 32, 2, true});
  // A coordinate array one slot before the output: each point's coordinate
  // is the value stored for the point before.
  rows.push_back({"XInOneBehind", reference::kInput, 2, -1, true});
  rows.push_back({"YInOneBehind", reference::kInput, 3, -1, true});
  return rows;
}

struct SurfaceAliasCase {
  std::string prefix;
  AliasRow row;
};

void PrintTo(const SurfaceAliasCase& c, std::ostream* os) { *os << c.prefix << "_" << c.row.name; }

std::vector<SurfaceAliasCase> surfaceAliasCases() {
  std::vector<SurfaceAliasCase> cases;
  for (const testing_support::ModelExpectations& model : testing_support::modelExpectations()) {
    if (model.aliasing.parameters.size() != 6 || !reference::surfaceFormula(model.prefix)) continue;
    for (const AliasRow& row : surfaceAliasRows()) cases.push_back({model.prefix, row});
  }
  return cases;
}

class SurfaceAliasing : public testing::TestWithParam<SurfaceAliasCase> {};

TEST_P(SurfaceAliasing, MatchesTheReferenceCallBitForBit) {
  const AliasRow& row = GetParam().row;
  const SharedBlock unmoved = surfaceBlock(GetParam().prefix, row.nx, row.ny);
  SharedBlock block = unmoved;
  moveSurfaceItem(block, GetParam().prefix, row, kSurfaceOutput + row.outputElement);
  // Output 2 and both axes.
  expectReferenceOutcome(block, GetParam().prefix, unmoved, row.changesOutcome, kSurfaceOutput, 63);
}

INSTANTIATE_TEST_SUITE_P(Rows, SurfaceAliasing, testing::ValuesIn(surfaceAliasCases()),
                         [](const testing::TestParamInfo<SurfaceAliasCase>& info) {
                           return info.param.prefix + "_" + info.param.row.name;
                         });

}  // namespace
