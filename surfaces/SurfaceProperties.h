// The properties of a surface call, shared by the surface skeleton and the
// host programs that lay a surface call out. Only constants.
#pragma once

namespace surfaces {

// Coefficients c1..c6 are properties 1..6, looked up in that order; index
// k (from 0) is c(k + 1).
inline constexpr int kCoefficientCount = 6;
constexpr int coefficientProperty(int index) { return index + 1; }

inline constexpr int kPointCountProperty = 10;
inline constexpr int kNxProperty = 11;
inline constexpr int kNyProperty = 12;
inline constexpr int kXStartProperty = 28;
inline constexpr int kXEndProperty = 29;
inline constexpr int kYStartProperty = 31;
inline constexpr int kYEndProperty = 32;

}  // namespace surfaces
