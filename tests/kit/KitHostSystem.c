/* The C host's contact with the system's loader and with the substitute
 * libCalvexCom's tables (calvexcom/LookupProtocol.h, C99). */
#include <stddef.h>

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

#include "calvexcom/LookupProtocol.h"
#include "tests/kit/KitHost.h"

enum { kRoom = 64 };
static LookupEntry entries[kRoom];
static LookupTable table;
static LookupRecord records[kRoom];
static LookupTrace trace;

void *kitOpen(const char *path) {
#if defined(_WIN32)
  return (void *)LoadLibraryA(path);
#else
  return dlopen(path, RTLD_NOW | RTLD_LOCAL);
#endif
}

KitFunction kitFunction(void *module, const char *name) {
#if defined(_WIN32)
  return (KitFunction)GetProcAddress((HMODULE)module, name);
#else
  KitFunction function;
  void *address = dlsym(module, name);
  /* POSIX's way from an object pointer to a function pointer. */
  *(void **)&function = address;
  return function;
#endif
}

const void *kitData(void *module, const char *name) {
#if defined(_WIN32)
  return (const void *)GetProcAddress((HMODULE)module, name);
#else
  return dlsym(module, name);
#endif
}

void kitClose(void *module) {
#if defined(_WIN32)
  FreeLibrary((HMODULE)module);
#else
  dlclose(module);
#endif
}

void *kitTypeArg(const int (*items)[3], int count, int scratchReal, int scratchResult, int scratchInt) {
  int k;
  if (count > kRoom) count = kRoom;
  for (k = 0; k < count; ++k) {
    entries[k].kind = items[k][0];
    entries[k].identifier = items[k][1];
    entries[k].offset = items[k][2];
  }
  table.entries = entries;
  table.entryCount = count;
  table.scratch.realData = scratchReal;
  table.scratch.resultData = scratchResult;
  table.scratch.intData = scratchInt;
  table.flatIdentifiers = 0;  /* the checking host, which records */
  return &table;
}

void *kitCtxArg(void) {
  trace.records = records;
  trace.capacity = kRoom;
  trace.count = 0;
  trace.observer = NULL;
  trace.observerUser = NULL;
  return &trace;
}

int kitTraced(int k, KitLookup *lookup, const int *block) {
  if (k >= 0 && k < trace.count && k < trace.capacity) {
    const LookupRecord *record = &records[k];
    lookup->kind = record->kind;
    lookup->identifier = record->identifier;
    lookup->position = record->identifierAddress >= block && record->identifierAddress < block + 60
                           ? (int)(record->identifierAddress - block)
                           : -1;
    lookup->offset = record->offset;
    lookup->miss = record->miss;
  }
  return trace.count;
}
