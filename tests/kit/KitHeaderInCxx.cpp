// The kit's header beside the module's own declarations of the same names
// (interface/): C++ refuses a function or object declared twice with C
// linkage and two types, so this unit compiles only if the header declares
// every entry point it lists, typeidentif_ and the four lookups as the
// module and the substitute host define them. Its pointer types are the
// module's entry point types.
#include <type_traits>

// Plain declarations on both sides: no import or export attribute.
#define TESTMODELS_API
#define TESTMODELS_IMPORT
#include "interface/EntryPoints.h"
#include "interface/HostLookups.h"
#include "interface/TypIdeStruct.h"
#include "testmodels.h"

namespace {

#define KIT_DECLARED_BY_THE_MODULE(prefix, kind) TESTMODELS_DECLARE_MODEL(prefix);
}  // namespace
TESTMODELS_MODELS(KIT_DECLARED_BY_THE_MODULE)
namespace {

static_assert(std::is_same_v<testmodels_size_init_fn, SizeInitFn*>);
static_assert(std::is_same_v<testmodels_simul_fn, SimulFn*>);
static_assert(std::is_same_v<testmodels_lookup_fn, decltype(&getpropertyoftype_)>);
static_assert(std::is_same_v<testmodels_int32, std::int32_t>);
static_assert(TESTMODELS_BLOCK_SIZE == identifiers::kBlockSize);

}  // namespace
