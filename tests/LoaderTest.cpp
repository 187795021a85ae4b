// The substitute host's own behaviour: the loader's errors and the answer to
// a lookup of an item the layout does not hold.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>

#include "host/CallChecks.h"
#include "host/CallLayout.h"
#include "host/CurveCall.h"
#include "host/LookupRecorder.h"
#include "host/ModuleLoader.h"
#include "interface/HostLookups.h"
#include "tests/ModuleUnderTest.h"
#include "interface/IdentifierBlockLayout.h"

namespace {

std::string hostLibraryPath() {
#if defined(_WIN32)
  return host::programDirectory() + "libCalvexCom.dll";
#else
  return host::programDirectory() + "libCalvexCom.so";
#endif
}

// Returns the message of the ModuleError that loading path raises, or an empty string if it loads.
// Searching an empty string for a name finds nothing, so the tests below also fail when a load
// unexpectedly succeeds. Other exception types pass through.
std::string loadError(const std::string& path) {
  try {
    host::ModelModule module(path);
  } catch (const host::ModuleError& error) {
    return error.what();
  }
  return "";
}

TEST(Loader, MissingFileIsNamed) {
  const std::string path = host::programDirectory() + "no-such-module.so";
  EXPECT_NE(loadError(path).find("'" + path + "'"), std::string::npos) << loadError(path);
}

TEST(Loader, FileThatIsNotALibraryIsNamed) {
  const std::string path = testing_support::scratchFilePath("not-a-library.txt");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the loader opens it.
  std::ofstream(path) << "plain text\n";
  EXPECT_NE(loadError(path).find("'" + path + "'"), std::string::npos) << loadError(path);
}

TEST(Loader, LibraryWithoutIdentifierBlockIsRejected) {
  // libCalvexCom loads fine but is no model module.
  EXPECT_NE(loadError(hostLibraryPath()).find("does not export 'typeidentif_'"), std::string::npos)
      << loadError(hostLibraryPath());
}

TEST(Loader, MissingEntryPointIsNamed) {
  const host::ModelModule module(host::defaultModulePath());
  try {
    module.entries("Osb9");
    FAIL() << "Osb9 resolved";
  } catch (const host::ModuleError& error) {
    EXPECT_NE(std::string(error.what()).find("'Osb9SizeInit_'"), std::string::npos) << error.what();
  }
}

TEST(Loader, BareFileNameMeansTheCurrentDirectory) {
  // A name without a directory must not be looked for on the library
  // search path: in a directory without it, loading fails.
#if defined(_WIN32)
  const std::string onSearchPath = "kernel32.dll";
#else
  // The dynamic linker finds this name by itself on a glibc system, so handing it over without a
  // directory would load a library from elsewhere.
  const std::string onSearchPath = "libc.so.6";
#endif
  EXPECT_NE(loadError(onSearchPath).find("'" + onSearchPath + "'"), std::string::npos);
}

TEST(SubstituteHost, LookupOfAnUnplacedItemIsAMissIntoScratch) {
  host::CallLayout layout;
  layout.setRealProperty(15, 2.5);
  layout.addOutputArray(1, 4);
  host::LookupRecorder recorder;

  const host::ModelModule module(host::defaultModulePath());
  const std::int32_t* block = module.typeidentif();
  void* table = layout.typeArg();
  std::int32_t placed = -1, missingProperty = -1, missingInteger = -1, missingOutput = -1;
  // Entries within a group count from 1, so base + 14 is the address for property 15. Each lookup
  // hands back its offset through the last argument.
  getpropertyoftype_(table, block + identifiers::kPropertyBase + 14, recorder.ctxArg(), &placed);
  getpropertyoftype_(table, block + identifiers::kPropertyBase + 15, recorder.ctxArg(), &missingProperty);
  // Properties 11 and 16 are both absent, but the miss for 11 is an offset into the integer data
  // and the miss for 16 one into the real data, as the checks at the end read them.
  getpropertyoftype_(table, block + identifiers::kPropertyBase + 10, recorder.ctxArg(), &missingInteger);
  getoutputaroftype_(table, block + identifiers::kOutputArrayBase + 1, recorder.ctxArg(), &missingOutput);

  EXPECT_EQ(recorder.labels(),
            (std::vector<std::string>{"P15", "P16 (miss)", "P11 (miss)", "O2 (miss)"}));
  EXPECT_EQ(layout.realData()[placed], 2.5);
  // Scratch offsets are used by no placed item.
  for (const host::PlacedItem& item : layout.items()) {
    // An offset has meaning only within one array, so each item is compared with the miss that
    // fell into its own array. The item's range is half open: offset + length lies just past it.
    const std::int32_t scratch =
        item.array == host::HostArray::realData ? missingProperty : missingOutput;
    EXPECT_FALSE(scratch >= item.offset &&
                 scratch < item.offset + static_cast<std::int32_t>(item.length));
  }
  EXPECT_TRUE(host::isRealCanary(layout.realData()[missingProperty]));
  EXPECT_EQ(layout.intData()[missingInteger], host::kIntCanary);
  EXPECT_TRUE(host::isRealCanary(layout.resultData()[missingOutput]));
}

}  // namespace

namespace {

TEST(SubstituteHost, ThreadsWithTheirOwnLayoutsCallAtOnce) {
  const host::ModelModule module(host::defaultModulePath());
  const host::ModelSpec& osborne1 = *host::findModel("osborne1");
  const auto entries = module.entries("Osb1");

  // Each thread evaluates its own parameters many times over, recording
  // every lookup; any shared state would mix the threads' offsets or traces.
  auto work = [&](double x1, std::vector<double>* last, std::size_t* lookups) {
    host::CurveCall call(entries, osborne1, osborne1.abscissae);
    host::LookupRecorder recorder(16);
    for (int round = 0; round < 2000; ++round) {
      recorder.clear();
      call.evaluate(std::vector<double>{x1, 1.5, -1.0, 0.01, 0.02}, recorder.ctxArg());
      // On a mismatch the thread leaves early with *last still empty and *lookups still 0. The
      // size and count checks after the joins then report it from the main thread.
      if (recorder.count() != 8 || !call.layout().damage().empty()) return;
    }
    const auto y = call.layout().outputArray(1);
    // call and its layout are destroyed when the thread's function returns, so the values are
    // copied into the caller's vector first.
    last->assign(y.begin(), y.end());
    *lookups = recorder.count();
  };
  std::vector<double> a, b;
  std::size_t lookupsA = 0, lookupsB = 0;
  std::thread first(work, 0.5, &a, &lookupsA);
  std::thread second(work, 10.5, &b, &lookupsB);
  // Both joins must come before a and b are read: they order the threads' writes before the
  // checks, and they keep the locals that work refers to alive while the threads use them.
  first.join();
  second.join();

  ASSERT_EQ(a.size(), 33u);
  ASSERT_EQ(b.size(), 33u);
  EXPECT_EQ(lookupsA, 8u);
  EXPECT_EQ(lookupsB, 8u);
  // At t = 0 each thread's value is its own x1 + (1.5 - 1), exactly.
  EXPECT_EQ(a[0], 1.0);
  EXPECT_EQ(b[0], 11.0);
}

}  // namespace

namespace {

std::string layoutError(const std::function<void()>& check) {
  try {
    check();
  } catch (const host::LayoutError& error) {
    return error.what();
  }
  return "";
}

TEST(LayoutChecks, CurveArraysMustHoldTheCount) {
  host::CallLayout layout;
  layout.setIntegerProperty(13, 4);
  layout.setInputArray(1, std::vector<double>{0, 1, 2, 3});
  layout.addOutputArray(1, 3);
  EXPECT_NE(layoutError([&] { host::checkCurveLayout(layout); }).find("O1 holds 3"),
            std::string::npos);
  // integerProperty gives a reference, so the count changes in place while the arrays keep their
  // sizes. With 3 the output fits exactly and the input has one value to spare, which is accepted.
  layout.integerProperty(13) = 3;
  EXPECT_EQ(layoutError([&] { host::checkCurveLayout(layout); }), "");
  layout.integerProperty(13) = -7;  // an empty loop needs no room
  EXPECT_EQ(layoutError([&] { host::checkCurveLayout(layout); }), "");
}

TEST(LayoutChecks, SurfaceArraysMustHoldTheWrappedProductAndTheAxes) {
  auto surface = [](std::int32_t nx, std::int32_t ny, std::size_t inputs, std::size_t points,
                    std::size_t xAxis, std::size_t yAxis) {
    host::CallLayout layout;
    layout.setIntegerProperty(11, nx);
    layout.setIntegerProperty(12, ny);
    layout.setInputArray(2, std::vector<double>(inputs));
    layout.setInputArray(3, std::vector<double>(inputs));
    layout.addOutputArray(2, points);
    layout.addVariableArray(1, xAxis);
    layout.addVariableArray(2, yAxis);
    return layoutError([&] { host::checkSurfaceLayout(layout); });
  };
  // The exact fit for 3 x 2: six points, with axes of 3 and 2. The next three calls each lower one
  // size by one, and the message must name an array of that size.
  EXPECT_EQ(surface(3, 2, 6, 6, 3, 2), "");
  EXPECT_NE(surface(3, 2, 6, 5, 3, 2).find("O2 holds 5"), std::string::npos);
  EXPECT_NE(surface(3, 2, 5, 6, 3, 2).find("I2 holds 5"), std::string::npos);
  EXPECT_NE(surface(3, 2, 6, 6, 2, 2).find("V1 holds 2"), std::string::npos);
  // (−2)·(−3) = 6 points at the starts: output room, no input arrays read.
  EXPECT_EQ(surface(-2, -3, 0, 6, 0, 0), "");
  EXPECT_NE(surface(-2, -3, 0, 5, 0, 0).find("O2"), std::string::npos);
  // 2^16 · 2^16 wraps to 0 points, but both axes are written in full.
  EXPECT_NE(surface(65536, 65536, 0, 0, 65536, 10).find("V2 holds 10"), std::string::npos);
}

TEST(LayoutChecks, CurveCallRefusesBeforeCallingTheModel) {
  const host::ModelModule module(host::defaultModulePath());
  const host::ModelSpec& bard = *host::findModel("bard");
  host::CurveCall call(module.entries("Bard"), bard, bard.abscissae);
  call.layout().integerProperty(13) = 16;  // one more than the arrays hold
  // Bard has 15 abscissae, hence the 16 above. The recorder counts the lookups made during a call,
  // so zero after the throw shows that the layout was refused before the model asked for anything.
  host::LookupRecorder recorder;
  EXPECT_THROW(call.evaluate(std::vector<double>{1, 1, 1}, recorder.ctxArg()), host::LayoutError);
  EXPECT_EQ(recorder.count(), 0u);
}

}  // namespace
