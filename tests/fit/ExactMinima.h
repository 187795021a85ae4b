// The exact least-squares minimisers of the three curves on the built-in
// data, to 25 digits, from scripts/exact-minima.py (Gauss-Newton with
// analytic derivatives in 50-digit arithmetic, independent of the fitter).
// Osborne 1 agrees with NIST's certified values for MGH17 to all their
// eleven digits.
#pragma once

#include <vector>

namespace testing_support {

struct ExactMinimum {
  const char* prefix;
  long double sumOfSquares;
  std::vector<long double> parameters;
};

inline const std::vector<ExactMinimum>& exactMinima() {
  static const std::vector<ExactMinimum> table{
      {"Osb1", 5.464894697482911815337353e-5L, {3.754100521069519520839544e-1L, 1.935846912712355846820325L, -1.464687136613411539812413L, 1.286753464005726592947867e-2L, 2.212269966167265952523246e-2L}},
      {"Osb2", 4.013773629354775818675612e-2L, {1.309977154627300607470607L, 4.315537946029889666174174e-1L, 6.336616989607240386602272e-1L, 5.994305347859162126359761e-1L, 7.541832263280113924823715e-1L, 9.0428857985963365575357e-1L, 1.365811835237027947405583L, 4.823698817227157424266564L, 2.398684866131754480727523L, 4.568874597667671663101332L, 5.675341470580641262956842L}},
      {"Bard", 8.21487730657897981790197e-3L, {8.24105597497889827584207e-2L, 1.133036092029722484540739L, 2.343695178642536444211455L}},
  };
  return table;
}

}  // namespace testing_support
