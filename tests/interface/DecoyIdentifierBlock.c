/* A library that exports a block under the module's data name, with values
   no identifier has: loaded into the global scope before the module, it
   shows whether the module names its items by its own block. */
__attribute__((visibility("default"))) const int typeidentif_[60] = {
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
