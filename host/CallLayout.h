// Places the items of one entry-point call in host arrays of their own and
// answers the lookups for them (the LookupTable behind typeArg).
//
// Every item is fenced by guard elements holding canary values, and output
// and variable arrays start out as canaries too, so a stray write, or an
// element left unwritten, shows up bit for bit. Items the table does not hold
// are answered with a scratch area that no item uses.
//
// Two tables answer for the same layout: the checking one (typeArg()), which
// the substitute host searches and whose lookups a LookupRecorder can trace,
// and the lean one (leanTypeArg()), every answer spelled out in a flat table,
// for calls that are timed. Both give the same offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "calvexcom/LookupProtocol.h"

namespace host {

// The bit patterns placed in guards, scratch and unwritten outputs. A quiet
// NaN with a payload no arithmetic produces.
inline constexpr std::uint64_t kRealCanaryBits = 0x7FF8DEADC0DE5EEDull;
inline constexpr std::int32_t kIntCanary = 0x5EEDC0DE;

bool isRealCanary(double value);
double realCanary();

// Which host array an item lives in.
enum class HostArray { realData, resultData, intData };

struct PlacedItem {
  LookupKind kind;
  int identifier;
  HostArray array;
  std::int32_t offset;
  std::size_t length;
};

// A copy of the three host arrays, to compare before and after a call.
struct HostArrays {
  std::vector<double> realData;
  std::vector<double> resultData;
  std::vector<std::int32_t> intData;
  bool operator==(const HostArrays& other) const;  // bitwise for the reals
};

// How much a layout is expected to hold, so its arrays are allocated once.
struct LayoutSize {
  std::size_t realElements;    // all items in realData together
  std::size_t resultElements;  // in resultData
  std::size_t intElements;     // in intData
  std::size_t items;
  // The longest item, which each array's scratch area is as long as; 0 for
  // as long as the most elements of one array (room enough, if more than
  // a call of long items needs).
  std::size_t longestItem = 0;
};

class CallLayout {
 public:
  static constexpr std::size_t kGuardLength = 2;

  // Room for a typical call up front: hosts such as a fit build a layout
  // per fit, and growing the arrays item by item would cost more than the
  // model's evaluations of a small problem.
  CallLayout();
  explicit CallLayout(const LayoutSize& expected);
  // Movable (the tables point into storage that moves along) but not
  // copyable: a copy's tables would answer with the original's entries.
  CallLayout(CallLayout&&) = default;
  CallLayout& operator=(CallLayout&&) = default;
  CallLayout(const CallLayout&) = delete;
  CallLayout& operator=(const CallLayout&) = delete;

  // Placing items. Each call appends; placing after the layout is sealed, or
  // placing the same item twice, throws std::logic_error.
  void setIntegerProperty(int property, std::int32_t value);
  void setRealProperty(int property, double value);
  void setInputArray(int array, std::span<const double> values);
  void addOutputArray(int array, std::size_t length);
  void addVariableArray(int array, std::size_t length);

  // Ends placing: the arrays get their scratch areas and stop growing, so
  // pointers into them stay valid for the layout's lifetime.
  void seal();

  // The host's view of the call. The first use seals the layout. A typeArg
  // is valid while the layout stays where it is (moving it moves them).
  double* realData();
  double* resultData();
  std::int32_t* intData();
  void* typeArg();      // searched; misses flagged and traced through ctxArg
  void* leanTypeArg();  // one indexed load a lookup; records nothing

  // The values of placed items; std::out_of_range for an item not placed.
  std::int32_t& integerProperty(int property);
  double& realProperty(int property);
  std::span<double> inputArray(int array);
  std::span<const double> outputArray(int array);
  std::span<const double> variableArray(int array);
  std::int32_t integerValue(int property) const;
  const PlacedItem& item(LookupKind kind, int identifier) const;
  const std::vector<PlacedItem>& items() const { return items_; }

  // Whether any guard or scratch element changed; one line per damaged
  // element, naming the array, the index and the item it fences.
  std::vector<std::string> damage();

  HostArrays snapshot();

 private:
  // A property's value comes as the fill of its one element, so it is
  // written once; resultData items always begin as canaries.
  PlacedItem& place(LookupKind kind, int identifier, HostArray array, std::size_t length,
                    double realFill = 0.0, std::int32_t intFill = 0);
  PlacedItem& find(LookupKind kind, int identifier);

  std::vector<double> realData_;
  std::vector<double> resultData_;
  std::vector<std::int32_t> intData_;
  std::vector<PlacedItem> items_;
  std::vector<LookupEntry> entries_;
  LookupTable table_{};
  LookupTable leanTable_{};
  bool sealed_ = false;
};

}  // namespace host
