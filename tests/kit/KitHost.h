/* A small host in C that reaches the module only through the kit's
 * header, testmodels.h: KitHost.c (strict C89) loads the module, finds
 * the block and every entry point the header lists by the header's names,
 * and calls each model's sizing entry and one evaluation on a layout of
 * its own that holds every item of the lookup protocol. KitHostSystem.c
 * is its contact with the system's loader and the substitute
 * libCalvexCom's tables, which are not C89. Plain C89 itself, for both
 * and for the test that runs it. */
#ifndef TESTMODELS_TESTS_KIT_HOST_H
#define TESTMODELS_TESTS_KIT_HOST_H

#ifdef __cplusplus
extern "C" {
#endif

enum { KIT_MAX_LOOKUPS = 32, KIT_MAX_POINTS = 16, KIT_MAX_MODELS = 16, KIT_PROPERTIES = 34 };

/* One lookup as the host saw it: the kind (0 property, 1 input, 2 output,
 * 3 variable array), the integer found at the address passed, that
 * address's position in typeidentif_ (-1 outside it), the offset given
 * and whether the layout lacked the item. */
typedef struct KitLookup {
  int kind;
  int identifier;
  int position;
  int offset;
  int miss;
} KitLookup;

/* What one model is called with: property n's value (1..33; for the
 * integers 10..13 only 11 and 12 are read, as nx and ny), a curve's
 * abscissae, a surface's grid counts (its ranges are properties 28, 29,
 * 31 and 32). */
typedef struct KitInputs {
  double properties[KIT_PROPERTIES];
  int curvePoints;
  double t[KIT_MAX_POINTS];
  int nx, ny;
} KitInputs;

/* What one model did. */
typedef struct KitModelRun {
  char prefix[32];
  int surface;  /* the header's kind: 1 for a SURFACE */
  int sizingLookups;
  KitLookup sizing[KIT_MAX_LOOKUPS];
  int simulLookups;
  KitLookup simul[KIT_MAX_LOOKUPS];
  int pointCount;  /* property 10 after the sizing entry */
  int points;      /* elements of values: the curve's, or nx*ny */
  double values[KIT_MAX_POINTS];  /* output array 1 or 2 */
  double xAxis[KIT_MAX_POINTS];   /* variable arrays 1 and 2 */
  double yAxis[KIT_MAX_POINTS];
} KitModelRun;

/* The header's models, in its order: their prefixes and kinds. Returns
 * their number. */
int kitHeaderModels(char prefixes[][32], int surfaces[], int room);

/* Loads the module at path, checks typeidentif_ against the header's
 * names for its positions, and runs each model the header lists with
 * inputs[k] (in the header's order) into runs[k]. Returns 0, or what went
 * wrong. */
const char *kitHostRun(const char *path, const KitInputs *inputs, KitModelRun *runs, int count);

/* KitHostSystem.c: the loader and the substitute host's tables. */
typedef void (*KitFunction)(void);
void *kitOpen(const char *path);
KitFunction kitFunction(void *module, const char *name);
const void *kitData(void *module, const char *name);
void kitClose(void *module);
/* A checking table of count items, each (kind, identifier, offset), and
 * the scratch offsets for what it lacks. */
void *kitTypeArg(const int (*items)[3], int count, int scratchReal, int scratchResult, int scratchInt);
/* A trace, emptied; kitTraced copies lookup k of it and returns how many
 * it holds. */
void *kitCtxArg(void);
int kitTraced(int k, KitLookup *lookup, const int *block);

#ifdef __cplusplus
}
#endif

#endif
