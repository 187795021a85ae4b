/* A host in strict C89 that knows the module only through testmodels.h:
 * the names it loads, the types it calls them through (with the calling
 * convention), the positions it names the items by. Its layout holds
 * every item of the protocol at an offset of its own:
 *   intData:    property n (10..13) at n; scratch at 20
 *   realData:   property n (the others) at n; input array n at 100 n
 *   resultData: output array n at 100 (n - 1); variable array n at
 *               100 (n + 1); scratch at 1000 of each. */
#include "testmodels.h"
#include "tests/kit/KitHost.h"

enum {
  kIntLength = 32,
  kRealLength = 1100,
  kScratch = 1000,
  kIntScratch = 20,
  kItems = 33 + 3 + 2 + 3
};

static testmodels_int32 intData[kIntLength];
static double realData[kRealLength];
static double resultData[kRealLength];

static int inputOffset(int n) { return 100 * n; }
static int outputOffset(int n) { return 100 * (n - 1); }
static int variableOffset(int n) { return 100 * (n + 1); }

static void copyName(char *to, const char *from) {
  int k;
  for (k = 0; k < 31 && from[k] != '\0'; ++k) to[k] = from[k];
  to[k] = '\0';
}

struct HeaderModel {
  const char *prefix;
  const char *sizeInitName;
  const char *simulName;
  int kind;
};

#define KIT_HEADER_MODEL(prefix, kind) \
  {#prefix, TESTMODELS_SIZE_INIT_NAME(prefix), TESTMODELS_SIMUL_NAME(prefix), TESTMODELS_##kind},
static const struct HeaderModel headerModels[TESTMODELS_MODEL_COUNT] = {TESTMODELS_MODELS(KIT_HEADER_MODEL)};
#undef KIT_HEADER_MODEL

int kitHeaderModels(char prefixes[][32], int surfaces[], int room) {
  int k;
  for (k = 0; k < TESTMODELS_MODEL_COUNT && k < room; ++k) {
    copyName(prefixes[k], headerModels[k].prefix);
    surfaces[k] = headerModels[k].kind == TESTMODELS_SURFACE;
  }
  return TESTMODELS_MODEL_COUNT;
}

/* The header's names for positions, against the module's block. */
static const char *checkBlock(const testmodels_int32 *block) {
  static const int named[][2] = {
      {TESTMODELS_SURFACE_POINTS_AT, TESTMODELS_SURFACE_POINTS},
      {TESTMODELS_SURFACE_NX_AT, TESTMODELS_SURFACE_NX},
      {TESTMODELS_SURFACE_NY_AT, TESTMODELS_SURFACE_NY},
      {TESTMODELS_CURVE_POINTS_AT, TESTMODELS_CURVE_POINTS},
      {TESTMODELS_SURFACE_X_START_AT, TESTMODELS_SURFACE_X_START},
      {TESTMODELS_SURFACE_X_END_AT, TESTMODELS_SURFACE_X_END},
      {TESTMODELS_SURFACE_Y_START_AT, TESTMODELS_SURFACE_Y_START},
      {TESTMODELS_SURFACE_Y_END_AT, TESTMODELS_SURFACE_Y_END},
      {TESTMODELS_CURVE_ABSCISSAE_AT, TESTMODELS_CURVE_ABSCISSAE},
      {TESTMODELS_SURFACE_X_AT, TESTMODELS_SURFACE_X},
      {TESTMODELS_SURFACE_Y_AT, TESTMODELS_SURFACE_Y},
      {TESTMODELS_CURVE_VALUES_AT, TESTMODELS_CURVE_VALUES},
      {TESTMODELS_SURFACE_VALUES_AT, TESTMODELS_SURFACE_VALUES},
      {TESTMODELS_SURFACE_X_AXIS_AT, TESTMODELS_SURFACE_X_AXIS},
      {TESTMODELS_SURFACE_Y_AXIS_AT, TESTMODELS_SURFACE_Y_AXIS}};
  static const int groups[][2] = {
      {TESTMODELS_GROUP_0_BASE, TESTMODELS_GROUP_0_COUNT},
      {TESTMODELS_GROUP_1_BASE, TESTMODELS_GROUP_1_COUNT},
      {TESTMODELS_PROPERTY_BASE, TESTMODELS_PROPERTY_COUNT},
      {TESTMODELS_INPUT_ARRAY_BASE, TESTMODELS_INPUT_ARRAY_COUNT},
      {TESTMODELS_OUTPUT_ARRAY_BASE, TESTMODELS_OUTPUT_ARRAY_COUNT},
      {TESTMODELS_GROUP_5_BASE, TESTMODELS_GROUP_5_COUNT},
      {TESTMODELS_VARIABLE_ARRAY_BASE, TESTMODELS_VARIABLE_ARRAY_COUNT},
      {TESTMODELS_GROUP_7_BASE, TESTMODELS_GROUP_7_COUNT},
      {TESTMODELS_GROUP_8_BASE, TESTMODELS_GROUP_8_COUNT}};
  int k, n, next = 0;
  for (k = 0; k < (int)(sizeof named / sizeof named[0]); ++k) {
    if (block[named[k][0]] != named[k][1]) return "a named position of testmodels.h does not hold its integer";
  }
  /* The nine groups follow one another through the whole block. */
  for (k = 0; k < (int)(sizeof groups / sizeof groups[0]); ++k) {
    if (groups[k][0] != next) return "the groups of testmodels.h leave a gap or overlap";
    for (n = 1; n <= groups[k][1]; ++n) {
      if (block[groups[k][0] + n - 1] != n) return "a group of testmodels.h does not count 1, 2, ... in the block";
    }
    next += groups[k][1];
  }
  if (next != TESTMODELS_BLOCK_SIZE) return "the groups of testmodels.h do not fill the block";
  for (n = 1; n <= TESTMODELS_PROPERTY_COUNT; ++n) {
    if (block[TESTMODELS_PROPERTY(n)] != n) return "TESTMODELS_PROPERTY(n) does not hold n";
  }
  for (n = 1; n <= TESTMODELS_INPUT_ARRAY_COUNT; ++n) {
    if (block[TESTMODELS_INPUT_ARRAY(n)] != n) return "TESTMODELS_INPUT_ARRAY(n) does not hold n";
  }
  for (n = 1; n <= TESTMODELS_OUTPUT_ARRAY_COUNT; ++n) {
    if (block[TESTMODELS_OUTPUT_ARRAY(n)] != n) return "TESTMODELS_OUTPUT_ARRAY(n) does not hold n";
  }
  for (n = 1; n <= TESTMODELS_VARIABLE_ARRAY_COUNT; ++n) {
    if (block[TESTMODELS_VARIABLE_ARRAY(n)] != n) return "TESTMODELS_VARIABLE_ARRAY(n) does not hold n";
  }
  return 0;
}

/* Every item of the protocol, at the layout's offsets. */
static void *layOut(void) {
  static int items[kItems][3];
  int k = 0, n;
  for (n = 1; n <= TESTMODELS_PROPERTY_COUNT; ++n, ++k) {
    items[k][0] = 0, items[k][1] = n, items[k][2] = n;
  }
  for (n = 1; n <= 3; ++n, ++k) items[k][0] = 1, items[k][1] = n, items[k][2] = inputOffset(n);
  for (n = 1; n <= 2; ++n, ++k) items[k][0] = 2, items[k][1] = n, items[k][2] = outputOffset(n);
  for (n = 1; n <= 3; ++n, ++k) items[k][0] = 3, items[k][1] = n, items[k][2] = variableOffset(n);
  return kitTypeArg((const int(*)[3])items, k, kScratch, kScratch, kIntScratch);
}

static void fill(const KitInputs *in, int surface) {
  int k, i, j;
  for (k = 0; k < kIntLength; ++k) intData[k] = 0;
  for (k = 0; k < kRealLength; ++k) realData[k] = 0, resultData[k] = -7777.0;
  for (k = 1; k < KIT_PROPERTIES; ++k) {
    if (k < 10 || k > 13) realData[k] = in->properties[k];
  }
  if (!surface) {
    intData[13] = in->curvePoints;
    for (k = 0; k < in->curvePoints; ++k) realData[inputOffset(1) + k] = in->t[k];
    return;
  }
  intData[11] = in->nx;
  intData[12] = in->ny;
  /* Each point's coordinates, x fastest, on the axes from start to end. */
  for (j = 0; j < in->ny; ++j) {
    for (i = 0; i < in->nx; ++i) {
      const double x0 = in->properties[28], x1 = in->properties[29];
      const double y0 = in->properties[31], y1 = in->properties[32];
      realData[inputOffset(2) + j * in->nx + i] = in->nx > 1 ? i * ((x1 - x0) / (in->nx - 1)) + x0 : x0;
      realData[inputOffset(3) + j * in->nx + i] = in->ny > 1 ? j * ((y1 - y0) / (in->ny - 1)) + y0 : y0;
    }
  }
}

static int traced(KitLookup *lookups, const testmodels_int32 *block) {
  int k, count = kitTraced(0, &lookups[0], block);
  for (k = 1; k < count && k < KIT_MAX_LOOKUPS; ++k) kitTraced(k, &lookups[k], block);
  return count;
}

const char *kitHostRun(const char *path, const KitInputs *inputs, KitModelRun *runs, int count) {
  void *module = kitOpen(path);
  const testmodels_int32 *block;
  const char *problem;
  int m, k;
  if (!module) return "cannot load the module";
  block = (const testmodels_int32 *)kitData(module, TESTMODELS_BLOCK_NAME);
  if (!block) return "no typeidentif_ in the module";
  problem = checkBlock(block);
  if (problem) return problem;
  if (count != TESTMODELS_MODEL_COUNT) return "not one run for each model of testmodels.h";
  for (m = 0; m < TESTMODELS_MODEL_COUNT; ++m) {
    const struct HeaderModel *model = &headerModels[m];
    const int surface = model->kind == TESTMODELS_SURFACE;
    testmodels_size_init_fn sizeInit = (testmodels_size_init_fn)kitFunction(module, model->sizeInitName);
    testmodels_simul_fn simul = (testmodels_simul_fn)kitFunction(module, model->simulName);
    KitModelRun *run = &runs[m];
    void *typeArg;
    if (!sizeInit || !simul) return "an entry point testmodels.h lists is not in the module";
    copyName(run->prefix, model->prefix);
    run->surface = surface;
    fill(&inputs[m], surface);
    typeArg = layOut();

    sizeInit(typeArg, 0, 0, 0, 0, 0, intData, kitCtxArg());
    run->sizingLookups = traced(run->sizing, block);
    run->pointCount = intData[10];
    simul(typeArg, 0, 0, 0, 0, 0, realData, resultData, intData, kitCtxArg());
    run->simulLookups = traced(run->simul, block);

    run->points = surface ? inputs[m].nx * inputs[m].ny : inputs[m].curvePoints;
    if (run->points > KIT_MAX_POINTS) return "more points than a run holds";
    for (k = 0; k < run->points; ++k) {
      run->values[k] = resultData[outputOffset(surface ? 2 : 1) + k];
    }
    for (k = 0; surface && k < inputs[m].nx; ++k) run->xAxis[k] = resultData[variableOffset(1) + k];
    for (k = 0; surface && k < inputs[m].ny; ++k) run->yAxis[k] = resultData[variableOffset(2) + k];
  }
  kitClose(module);
  return 0;
}
