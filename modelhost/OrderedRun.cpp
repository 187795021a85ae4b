#include "modelhost/OrderedRun.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace modelhost {

int defaultJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

namespace {

// count is an upper bound, lowered to k when work(k) says there is no
// piece k.
std::size_t runPieces(std::size_t count, const OrderedRunSettings& settings,
                      const std::function<std::optional<std::string>(std::size_t)>& work,
                      const std::function<void(std::size_t, std::string&&)>& write,
                      const std::function<bool()>& stopRequested) {
  const std::size_t jobs = static_cast<std::size_t>(std::max(1, settings.jobs));
  if (jobs == 1) {
    // On the calling thread: no hand-over between threads for each piece.
    std::size_t written = 0;
    while (written < count && !stopRequested()) {
      std::optional<std::string> result = work(written);
      if (!result) break;
      write(written, std::move(*result));
      ++written;
    }
    return written;
  }
  const std::size_t window = settings.window > 0 ? settings.window : 4 * jobs;
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0;     // the next piece to begin
  std::size_t written = 0;  // the results written
  std::size_t underWay = 0;
  bool stopping = false;
  std::map<std::size_t, std::string> finished;  // waiting for those before them
  std::exception_ptr failure;

  // A signal sets a flag that no condition variable hears: the waits look
  // at it again every so often.
  constexpr auto kLook = std::chrono::milliseconds(50);
  auto worker = [&] {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait_for(lock, kLook, [&] { return stopping || next >= count || next < written + window; });
      if (!stopping && stopRequested()) stopping = true;
      if (stopping || next >= count) break;
      if (next >= written + window) continue;
      const std::size_t k = next++;
      ++underWay;
      lock.unlock();
      std::optional<std::string> result;
      std::exception_ptr thrown;
      try {
        result = work(k);
      } catch (...) {
        thrown = std::current_exception();
      }
      lock.lock();
      --underWay;
      if (thrown) {
        if (!failure) failure = thrown;
        stopping = true;
      } else if (result) {
        finished.emplace(k, std::move(*result));
      } else {
        count = std::min(count, k);
      }
      changed.notify_all();
    }
    changed.notify_all();
  };

  // Counted before the first starts: a worker may lower count under the
  // lock, which this loop does not hold.
  const std::size_t threadCount = std::min(jobs, count);
  std::vector<std::thread> threads;
  for (std::size_t j = 0; j < threadCount; ++j) threads.emplace_back(worker);
  {
    std::unique_lock lock(mutex);
    while (written < count) {
      changed.wait_for(lock, kLook, [&] {
        return finished.count(written) > 0 || (stopping && underWay == 0) || (next >= count && underWay == 0);
      });
      if (!stopping && stopRequested()) {
        stopping = true;
        changed.notify_all();
      }
      const auto ready = finished.find(written);
      if (ready != finished.end()) {
        std::string result = std::move(ready->second);
        finished.erase(ready);
        lock.unlock();
        try {
          write(written, std::move(result));
        } catch (...) {
          lock.lock();
          if (!failure) failure = std::current_exception();
          stopping = true;
          changed.notify_all();
          break;
        }
        lock.lock();
        ++written;
        changed.notify_all();
      } else if (stopping && underWay == 0) {
        break;
      }
    }
  }
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
  return written;
}

}  // namespace

std::size_t runOrdered(std::size_t count, const OrderedRunSettings& settings,
                       const std::function<std::string(std::size_t)>& work,
                       const std::function<void(std::size_t, std::string&&)>& write,
                       const std::function<bool()>& stopRequested) {
  return runPieces(
      count, settings, [&work](std::size_t k) -> std::optional<std::string> { return work(k); }, write,
      stopRequested);
}

std::size_t runOrderedUntilEnd(const OrderedRunSettings& settings,
                               const std::function<std::optional<std::string>(std::size_t)>& work,
                               const std::function<void(std::size_t, std::string&&)>& write,
                               const std::function<bool()>& stopRequested) {
  return runPieces(std::numeric_limits<std::size_t>::max(), settings, work, write, stopRequested);
}

}  // namespace modelhost
