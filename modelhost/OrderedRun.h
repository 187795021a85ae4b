// Many independent pieces of work on several threads, their results
// written in the order of the work, whatever the number of threads: each
// result waits only for those before it, and at most a bounded window of
// pieces is under way or waiting at once, so that memory does not grow
// with the number of pieces.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace modelhost {

struct OrderedRunSettings {
  int jobs = 1;
  std::size_t window = 0;  // 0: four pieces a thread
};

// Runs work(k) for k = 0 … count − 1 and hands each result to write, in
// order of k, on the calling thread (write may throw; the run then stops
// after the pieces under way and rethrows). stopRequested is asked
// between pieces: once it says yes no piece is begun, those under way are
// finished, and the results up to the first unfinished one are written.
// Returns the number of results written.
std::size_t runOrdered(std::size_t count, const OrderedRunSettings& settings,
                       const std::function<std::string(std::size_t)>& work,
                       const std::function<void(std::size_t, std::string&&)>& write,
                       const std::function<bool()>& stopRequested);

// The same for pieces not counted beforehand (read from a stream as the
// run goes): work(k) returns nothing when there is no piece k, and then
// none after it either.
std::size_t runOrderedUntilEnd(const OrderedRunSettings& settings,
                               const std::function<std::optional<std::string>(std::size_t)>& work,
                               const std::function<void(std::size_t, std::string&&)>& write,
                               const std::function<bool()>& stopRequested);

// The number of threads --jobs gives by default: the machine's cores.
int defaultJobs();

}  // namespace modelhost
