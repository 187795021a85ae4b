#include "host/CallLayout.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "host/ItemLabel.h"

namespace host {

namespace {

const char* arrayName(HostArray array) {
  switch (array) {
    case HostArray::realData: return "realData";
    case HostArray::resultData: return "resultData";
    case HostArray::intData: return "intData";
  }
  return "?";
}

template <class T>
std::size_t appendGuarded(std::vector<T>& data, std::size_t length, T fill, T canary) {
  if (data.empty()) data.insert(data.end(), CallLayout::kGuardLength, canary);
  const std::size_t start = data.size();
  data.insert(data.end(), length, fill);
  data.insert(data.end(), CallLayout::kGuardLength, canary);
  return start;
}

std::int32_t toOffset(std::size_t index) {
  if (index > static_cast<std::size_t>(INT32_MAX)) {
    throw std::length_error("host array longer than a 32-bit offset can reach");
  }
  return static_cast<std::int32_t>(index);
}

// The integer properties the flat table reaches, picked out once rather
// than at every seal: a fit seals a layout per fit.
const std::vector<std::int32_t>& flatIntegerProperties() {
  static const std::vector<std::int32_t> properties = [] {
    std::vector<std::int32_t> found;
    for (std::int32_t n = 0; n < kLookupFlatIdentifiers; ++n) {
      if (isIntegerProperty(n)) found.push_back(n);
    }
    return found;
  }();
  return properties;
}

}  // namespace

double realCanary() { return std::bit_cast<double>(kRealCanaryBits); }
bool isRealCanary(double value) { return std::bit_cast<std::uint64_t>(value) == kRealCanaryBits; }

bool HostArrays::operator==(const HostArrays& other) const {
  auto sameBits = [](const std::vector<double>& a, const std::vector<double>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](double x, double y) {
      return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
    });
  };
  return sameBits(realData, other.realData) && sameBits(resultData, other.resultData) &&
         intData == other.intData;
}

CallLayout::CallLayout() : CallLayout(LayoutSize{256, 256, 32, 24}) {}

CallLayout::CallLayout(const LayoutSize& expected) {
  // Each array holds its items, a scratch area as long as the longest item
  // of any array, and two guards before, after and between them. Reserved,
  // not only allocated: seal() fills the scratch areas, and an array that
  // grew past its reservation would be copied into one twice as long.
  const std::size_t guards = kGuardLength * (expected.items + 2);
  const std::size_t scratch =
      std::max<std::size_t>(1, expected.longestItem > 0
                                   ? expected.longestItem
                                   : std::max({expected.realElements, expected.resultElements, expected.intElements}));
  realData_.reserve(expected.realElements + scratch + guards);
  resultData_.reserve(expected.resultElements + scratch + guards);
  intData_.reserve(expected.intElements + scratch + guards);
  items_.reserve(expected.items);
}

PlacedItem& CallLayout::place(LookupKind kind, int identifier, HostArray array,
                              std::size_t length, double realFill, std::int32_t intFill) {
  if (sealed_) throw std::logic_error("layout already in use; cannot place " + itemLabel(kind, identifier));
  for (const PlacedItem& placed : items_) {
    if (placed.kind == kind && placed.identifier == identifier) {
      throw std::logic_error("item placed twice: " + itemLabel(kind, identifier));
    }
  }
  std::size_t start = 0;
  switch (array) {
    case HostArray::realData:
      start = appendGuarded(realData_, length, realFill, realCanary());
      break;
    case HostArray::resultData:
      // Outputs begin as canaries so that an element left unwritten shows.
      start = appendGuarded(resultData_, length, realCanary(), realCanary());
      break;
    case HostArray::intData:
      start = appendGuarded(intData_, length, intFill, kIntCanary);
      break;
  }
  items_.push_back({kind, identifier, array, toOffset(start), length});
  return items_.back();
}

void CallLayout::setIntegerProperty(int property, std::int32_t value) {
  if (!isIntegerProperty(property)) {
    throw std::logic_error("property " + std::to_string(property) + " is not an integer property");
  }
  place(kLookupProperty, property, HostArray::intData, 1, 0.0, value);
}

void CallLayout::setRealProperty(int property, double value) {
  if (isIntegerProperty(property)) {
    throw std::logic_error("property " + std::to_string(property) + " is an integer property");
  }
  place(kLookupProperty, property, HostArray::realData, 1, value);
}

void CallLayout::setInputArray(int array, std::span<const double> values) {
  const PlacedItem& placed = place(kLookupInput, array, HostArray::realData, values.size());
  std::copy(values.begin(), values.end(), realData_.begin() + placed.offset);
}

void CallLayout::addOutputArray(int array, std::size_t length) {
  place(kLookupOutput, array, HostArray::resultData, length);
}

void CallLayout::addVariableArray(int array, std::size_t length) {
  place(kLookupVariable, array, HostArray::resultData, length);
}

void CallLayout::seal() {
  if (sealed_) return;
  // One scratch area per array, as long as the longest item, for lookups of
  // items that were never placed.
  std::size_t longest = 1;
  for (const PlacedItem& placed : items_) longest = std::max(longest, placed.length);
  table_.scratch.realData = toOffset(appendGuarded(realData_, longest, realCanary(), realCanary()));
  table_.scratch.resultData =
      toOffset(appendGuarded(resultData_, longest, realCanary(), realCanary()));
  table_.scratch.intData = toOffset(appendGuarded(intData_, longest, kIntCanary, kIntCanary));

  entries_.clear();
  entries_.reserve(items_.size());
  for (const PlacedItem& placed : items_) {
    entries_.push_back({placed.kind, placed.identifier, placed.offset});
  }
  table_.entries = entries_.data();
  table_.entryCount = static_cast<std::int32_t>(entries_.size());
  table_.flatIdentifiers = 0;
  leanTable_.entries = table_.entries;
  leanTable_.entryCount = table_.entryCount;
  leanTable_.scratch = table_.scratch;
  leanTable_.flatIdentifiers = kLookupFlatIdentifiers;

  // The same answers spelled out: scratch first, as the search gives for
  // an item it does not find, then every placed item that the flat table
  // reaches (the search answers the others).
  // (The scratch offsets are copied out first: the table's rows and the
  // scratch share the layout, so each store would otherwise reload them.)
  LookupFlatTable& flat = leanTable_.flat;
  const ScratchOffsets scratch = table_.scratch;
  std::fill_n(flat.offset[kLookupProperty], kLookupFlatIdentifiers, scratch.realData);
  std::fill_n(flat.offset[kLookupInput], kLookupFlatIdentifiers, scratch.realData);
  std::fill_n(flat.offset[kLookupOutput], kLookupFlatIdentifiers, scratch.resultData);
  std::fill_n(flat.offset[kLookupVariable], kLookupFlatIdentifiers, scratch.resultData);
  for (const std::int32_t n : flatIntegerProperties()) {
    flat.offset[kLookupProperty][n] = scratch.intData;
  }
  for (const LookupEntry& entry : entries_) {
    if (entry.identifier >= 0 && entry.identifier < kLookupFlatIdentifiers) {
      flat.offset[entry.kind][entry.identifier] = entry.offset;
    }
  }
  sealed_ = true;
}

double* CallLayout::realData() { seal(); return realData_.data(); }
double* CallLayout::resultData() { seal(); return resultData_.data(); }
std::int32_t* CallLayout::intData() { seal(); return intData_.data(); }
void* CallLayout::typeArg() { seal(); return &table_; }
void* CallLayout::leanTypeArg() { seal(); return &leanTable_; }

PlacedItem& CallLayout::find(LookupKind kind, int identifier) {
  for (PlacedItem& placed : items_) {
    if (placed.kind == kind && placed.identifier == identifier) return placed;
  }
  throw std::out_of_range("item not in layout: " + itemLabel(kind, identifier));
}

const PlacedItem& CallLayout::item(LookupKind kind, int identifier) const {
  return const_cast<CallLayout*>(this)->find(kind, identifier);
}

std::int32_t CallLayout::integerValue(int property) const {
  return intData_.at(item(kLookupProperty, property).offset);
}

std::int32_t& CallLayout::integerProperty(int property) {
  return intData_.at(find(kLookupProperty, property).offset);
}

double& CallLayout::realProperty(int property) {
  return realData_.at(find(kLookupProperty, property).offset);
}

std::span<double> CallLayout::inputArray(int array) {
  const PlacedItem& placed = find(kLookupInput, array);
  return {realData_.data() + placed.offset, placed.length};
}

std::span<const double> CallLayout::outputArray(int array) {
  const PlacedItem& placed = find(kLookupOutput, array);
  return {resultData_.data() + placed.offset, placed.length};
}

std::span<const double> CallLayout::variableArray(int array) {
  const PlacedItem& placed = find(kLookupVariable, array);
  return {resultData_.data() + placed.offset, placed.length};
}

std::vector<std::string> CallLayout::damage() {
  seal();
  // Mark every element that belongs to an item; all others are guards or
  // scratch and must still hold their canary.
  std::vector<std::string> found;
  auto scan = [&](HostArray array, std::size_t size, auto isIntact) {
    std::vector<const PlacedItem*> owner(size, nullptr);
    for (const PlacedItem& placed : items_) {
      if (placed.array != array) continue;
      for (std::size_t k = 0; k < placed.length; ++k) owner[placed.offset + k] = &placed;
    }
    for (std::size_t index = 0; index < size; ++index) {
      if (owner[index] || isIntact(index)) continue;
      // Name the nearest item before the damaged element.
      std::string near = "start of array";
      for (const PlacedItem& placed : items_) {
        if (placed.array == array && static_cast<std::size_t>(placed.offset) <= index) {
          near = "after " + itemLabel(placed.kind, placed.identifier);
        }
      }
      found.push_back(std::string(arrayName(array)) + "[" + std::to_string(index) +
                      "] changed (guard or scratch, " + near + ")");
    }
  };
  scan(HostArray::realData, realData_.size(),
       [&](std::size_t k) { return isRealCanary(realData_[k]); });
  scan(HostArray::resultData, resultData_.size(),
       [&](std::size_t k) { return isRealCanary(resultData_[k]); });
  scan(HostArray::intData, intData_.size(), [&](std::size_t k) { return intData_[k] == kIntCanary; });
  return found;
}

HostArrays CallLayout::snapshot() {
  seal();
  return {realData_, resultData_, intData_};
}

}  // namespace host
