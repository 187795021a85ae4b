// modelhost trace: one model's sizing entry and one evaluation through the
// checking substitute host, every lookup in order (the function, the
// identifier the model passed, the offset it was given) and then what each
// call wrote where. For a host developer to hold their own host's log
// against.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calvexcom/LookupProtocol.h"
#include "host/CurveCall.h"
#include "host/ItemLabel.h"
#include "host/LookupRecorder.h"
#include "host/SurfaceCall.h"
#include "interface/IdentifierBlockLayout.h"
#include "modelhost/CallOptions.h"
#include "modelhost/CheckedOutput.h"
#include "modelhost/NumberFormat.h"
#include "modelhost/ParameterOptions.h"
#include "modelhost/SharedOptions.h"
#include "modelhost/Subcommands.h"
#include "modelhost/UsageError.h"

namespace modelhost {

namespace {

// One call is traced, so the grid is one call's: the most points the grid
// subcommand puts into a call.
constexpr std::int64_t kMaxTracePoints = std::int64_t{1} << 16;

struct TraceOptions {
  std::string model;
  std::string module;
  std::vector<std::string> parameters;
  std::string abscissaList;
  std::string abscissaFile;
  std::string nx = "3";
  std::string ny = "2";
  std::string xRange = "-1:1";
  std::string yRange = "-1:1";
  CLI::Option* nxOption = nullptr;
  CLI::Option* nyOption = nullptr;
  CLI::Option* xOption = nullptr;
  CLI::Option* yOption = nullptr;
  CLI::Option* tOption = nullptr;
  CLI::Option* tFileOption = nullptr;
  bool json = false;
};

const char* const kFunctions[] = {"getpropertyoftype_", "getinputaroftype_", "getoutputaroftype_",
                                  "getvariablearoftype_"};
const char* const kKinds[] = {"property", "input array", "output array", "variable array"};

const char* arrayName(host::HostArray array) {
  switch (array) {
    case host::HostArray::realData: return "realData";
    case host::HostArray::resultData: return "resultData";
    case host::HostArray::intData: return "intData";
  }
  return "?";
}

// The host array a lookup's offset indexes, as the lookups' contract says:
// properties 10 to 13 intData, the other properties and the input arrays
// realData, the output and variable arrays resultData.
host::HostArray answeredArray(const LookupRecord& record) {
  switch (record.kind) {
    case kLookupProperty:
      return isIntegerProperty(record.identifier) ? host::HostArray::intData : host::HostArray::realData;
    case kLookupInput: return host::HostArray::realData;
    default: return host::HostArray::resultData;
  }
}

struct Lookup {
  LookupRecord record;
  std::optional<int> position;  // in typeidentif_, when the address lies in it
};

struct Write {
  host::HostArray array;
  std::size_t offset;
  double value;  // an intData element's value, exactly
  std::string item;  // "O1[0]", or empty: outside every item
};

struct TracedCall {
  std::string entry;
  std::vector<Lookup> lookups;
  std::size_t lookupCount = 0;  // may exceed the lookups recorded
  std::vector<Write> writes;
};

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string itemOf(const host::CallLayout& layout, host::HostArray array, std::size_t offset) {
  for (const host::PlacedItem& item : layout.items()) {
    if (item.array != array || offset < static_cast<std::size_t>(item.offset)) continue;
    const std::size_t index = offset - static_cast<std::size_t>(item.offset);
    if (index >= item.length) continue;
    const std::string label = host::itemLabel(item.kind, item.identifier);
    return item.kind == kLookupProperty ? label : label + "[" + std::to_string(index) + "]";
  }
  return {};
}

std::vector<Write> writesBetween(const host::CallLayout& layout, const host::HostArrays& before,
                                 const host::HostArrays& after) {
  std::vector<Write> writes;
  const auto compare = [&](host::HostArray array, const auto& was, const auto& is) {
    for (std::size_t k = 0; k < is.size() && k < was.size(); ++k) {
      const double now = static_cast<double>(is[k]);
      if (sameBits(static_cast<double>(was[k]), now)) continue;
      writes.push_back({array, k, now, itemOf(layout, array, k)});
    }
  };
  compare(host::HostArray::intData, before.intData, after.intData);
  compare(host::HostArray::realData, before.realData, after.realData);
  compare(host::HostArray::resultData, before.resultData, after.resultData);
  return writes;
}

// Runs one entry point with a fresh recorder; records what it looked up
// and what it wrote.
template <class Call>
TracedCall traced(const std::string& entry, host::CallLayout& layout, const std::int32_t* block, Call&& call) {
  host::LookupRecorder recorder;
  const host::HostArrays before = layout.snapshot();
  call(recorder.ctxArg());
  const host::HostArrays after = layout.snapshot();
  TracedCall result{entry, {}, recorder.count(), writesBetween(layout, before, after)};
  for (const LookupRecord& record : recorder.records()) {
    Lookup lookup{record, std::nullopt};
    if (record.identifierAddress >= block && record.identifierAddress < block + identifiers::kBlockSize) {
      lookup.position = static_cast<int>(record.identifierAddress - block);
    }
    result.lookups.push_back(lookup);
  }
  return result;
}

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string writeValueText(const Write& write) {
  return formatDouble(write.value);
}

std::string text(const host::ModelSpec& model, const std::string& setting, const std::vector<TracedCall>& calls) {
  std::string out = model.prefix + " (" + model.alias + "), " + setting + "\n";
  for (const TracedCall& call : calls) {
    out += "\n" + call.entry + "\n";
    if (call.lookups.empty() && call.lookupCount == 0) out += "  lookups none\n";
    for (const Lookup& lookup : call.lookups) {
      const LookupRecord& r = lookup.record;
      const std::string where = lookup.position ? "typeidentif_[" + std::to_string(*lookup.position) + "] = " +
                                                      std::to_string(r.identifier)
                                                : "outside typeidentif_, = " + std::to_string(r.identifier);
      out += "  lookup " + padded(kFunctions[r.kind], 21) + padded(host::itemLabel(r.kind, r.identifier), 5) +
             padded(where, 22) + "-> " + std::to_string(r.offset) + " in " + arrayName(answeredArray(r));
      if (r.miss) out += " (miss: not in the call, a scratch area)";
      out += "\n";
    }
    if (call.lookupCount > call.lookups.size()) {
      out += "  and " + std::to_string(call.lookupCount - call.lookups.size()) + " lookups more, not recorded\n";
    }
    if (call.writes.empty()) out += "  writes none\n";
    for (const Write& write : call.writes) {
      out += "  write  " + padded(std::string(arrayName(write.array)) + "[" + std::to_string(write.offset) + "] = " +
                                      writeValueText(write),
                                  48) +
             (write.item.empty() ? "(outside every item)" : write.item) + "\n";
    }
  }
  return out;
}

nlohmann::ordered_json json(const host::ModelSpec& model, const nlohmann::ordered_json& setting,
                            const std::vector<TracedCall>& calls) {
  nlohmann::ordered_json root;
  root["model"] = model.prefix;
  root["alias"] = model.alias;
  root["kind"] = model.kind == host::ModelKind::curve ? "curve" : "surface";
  for (const auto& [key, value] : setting.items()) root[key] = value;
  root["calls"] = nlohmann::ordered_json::array();
  for (const TracedCall& call : calls) {
    nlohmann::ordered_json entry;
    entry["entry"] = call.entry;
    entry["lookups"] = nlohmann::ordered_json::array();
    for (const Lookup& lookup : call.lookups) {
      const LookupRecord& r = lookup.record;
      nlohmann::ordered_json row;
      row["function"] = kFunctions[r.kind];
      row["item"] = host::itemLabel(r.kind, r.identifier);
      row["kind"] = kKinds[r.kind];
      row["identifier"] = r.identifier;
      row["position"] = lookup.position ? nlohmann::ordered_json(*lookup.position) : nlohmann::ordered_json();
      row["offset"] = r.offset;
      row["array"] = arrayName(answeredArray(r));
      row["miss"] = r.miss != 0;
      entry["lookups"].push_back(row);
    }
    entry["lookup_count"] = call.lookupCount;
    entry["writes"] = nlohmann::ordered_json::array();
    for (const Write& write : call.writes) {
      nlohmann::ordered_json row;
      row["array"] = arrayName(write.array);
      row["offset"] = write.offset;
      row["value"] = std::isfinite(write.value) ? nlohmann::ordered_json(write.value) : nlohmann::ordered_json();
      row["text"] = writeValueText(write);
      row["item"] = write.item.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(write.item);
      entry["writes"].push_back(row);
    }
    root["calls"].push_back(entry);
  }
  return root;
}

std::string parameterText(const host::ModelSpec& model, const std::vector<double>& values) {
  std::string text;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (!text.empty()) text += " ";
    text += model.parameters[k].name + "=" + formatDouble(values[k]);
  }
  return text;
}

nlohmann::ordered_json parameterJson(const host::ModelSpec& model, const std::vector<double>& values) {
  nlohmann::ordered_json parameters;
  for (std::size_t k = 0; k < values.size(); ++k) parameters[model.parameters[k].name] = values[k];
  return parameters;
}

void refuse(const CLI::Option* option, const std::string& model, const char* use) {
  if (option && option->count() > 0) {
    throw UsageError(option->get_name() + " is not for " + model + ", a " + use);
  }
}

int runTrace(const TraceOptions& options, std::istream& in, std::ostream& out) {
  const host::ModelSpec& model = requireModel(options.model);
  const std::vector<double> parameters = applyParameters(model, options.parameters);
  const host::ModelModule module(modulePath(options.module));
  const host::ModelEntries entries = module.entries(model.prefix);
  const std::int32_t* block = module.typeidentif();
  const std::string sizeInit = model.prefix + "SizeInit_";
  const std::string simul = model.prefix + "Simul_";
  std::vector<TracedCall> calls;
  std::string setting;
  nlohmann::ordered_json settingJson;

  // The parameters in place before either call, so that what the calls
  // wrote is the model's alone; then the sizing entry and one evaluation.
  const auto traceBoth = [&](auto& call) {
    host::CallLayout& layout = call.layout();
    for (std::size_t k = 0; k < parameters.size(); ++k) {
      layout.realProperty(model.parameters[k].property) = parameters[k];
    }
    calls.push_back(traced(sizeInit, layout, block, [&](void* ctxArg) {
      entries.sizeInit(layout.typeArg(), nullptr, nullptr, nullptr, nullptr, nullptr, layout.intData(), ctxArg);
    }));
    calls.push_back(traced(simul, layout, block, [&](void* ctxArg) { call.evaluate(parameters, ctxArg); }));
  };

  if (model.kind == host::ModelKind::curve) {
    for (const CLI::Option* option : {options.nxOption, options.nyOption, options.xOption, options.yOption}) {
      refuse(option, model.prefix, "curve (it takes --t or --t-file)");
    }
    const std::vector<double> t = !options.abscissaList.empty()   ? listAbscissae(options.abscissaList)
                                  : !options.abscissaFile.empty() ? fileAbscissae(options.abscissaFile, in)
                                                                  : model.abscissae;
    host::CurveCall call(entries, model, t);
    traceBoth(call);
    setting = std::to_string(t.size()) + (t.size() == 1 ? " abscissa" : " abscissae") +
              (parameters.empty() ? "" : ", " + parameterText(model, parameters));
    settingJson["parameters"] = parameterJson(model, parameters);
    settingJson["abscissae"] = t;
  } else {
    refuse(options.tOption, model.prefix, "surface (it takes --nx, --ny, --x and --y)");
    refuse(options.tFileOption, model.prefix, "surface (it takes --nx, --ny, --x and --y)");
    host::GridSpec grid{};
    grid.nx = parseCount("--nx", options.nx);
    grid.ny = parseCount("--ny", options.ny);
    std::tie(grid.xStart, grid.xEnd) = parseRange("--x", options.xRange);
    std::tie(grid.yStart, grid.yEnd) = parseRange("--y", options.yRange);
    if (std::int64_t{grid.nx} * grid.ny > kMaxTracePoints) {
      throw UsageError("a " + std::to_string(grid.nx) + " x " + std::to_string(grid.ny) +
                       " grid has more than the " + std::to_string(kMaxTracePoints) +
                       " points of one call, which is what trace shows");
    }
    checkAxis("--x", options.xRange, grid.nx, grid.xStart, grid.xEnd);
    checkAxis("--y", options.yRange, grid.ny, grid.yStart, grid.yEnd);
    host::SurfaceCall call(entries, model, grid);
    traceBoth(call);
    setting = "a " + std::to_string(grid.nx) + " x " + std::to_string(grid.ny) + " grid of [" +
              formatDouble(grid.xStart) + ", " + formatDouble(grid.xEnd) + "] x [" + formatDouble(grid.yStart) +
              ", " + formatDouble(grid.yEnd) + "], " + parameterText(model, parameters);
    settingJson["parameters"] = parameterJson(model, parameters);
    settingJson["grid"] = {{"nx", grid.nx}, {"ny", grid.ny}, {"x", {grid.xStart, grid.xEnd}},
                           {"y", {grid.yStart, grid.yEnd}}};
  }

  writeChecked(out, options.json ? json(model, settingJson, calls).dump(2) + "\n" : text(model, setting, calls));
  return kExitOk;
}

}  // namespace

void addTraceCommand(CLI::App& app, Action* chosen) {
  auto options = std::make_shared<TraceOptions>();
  CLI::App* trace = app.add_subcommand(
      "trace", "Call a model's sizing entry and one evaluation; print every lookup and what each call wrote");
  addModelArgument(trace, options->model);
  addModuleOption(trace, options->module);
  addValueOption(trace, "--param", options->parameters, "NAME=VALUE, e.g. x1=0.4 (repeatable)");
  options->tOption = addValueOption(trace, "--t", options->abscissaList, "A curve's abscissae, comma-separated");
  options->tFileOption =
      addValueOption(trace, "--t-file", options->abscissaFile,
                     "A curve's abscissae, one per line ('-': standard input)")
          ->excludes(options->tOption);
  options->nxOption = addValueOption(trace, "--nx", options->nx, "A surface's points along x (default 3)");
  options->nyOption = addValueOption(trace, "--ny", options->ny, "A surface's points along y (default 2)");
  options->xOption = addValueOption(trace, "--x", options->xRange, "A surface's x axis START:END (default -1:1)");
  options->yOption = addValueOption(trace, "--y", options->yRange, "A surface's y axis START:END (default -1:1)");
  trace->add_flag("--json", options->json, "Print one JSON object instead of the text");
  trace->callback([options, chosen] {
    *chosen = [options](std::istream& in, std::ostream& out) { return runTrace(*options, in, out); };
  });
}

}  // namespace modelhost
