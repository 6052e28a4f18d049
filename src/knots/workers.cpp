/*
 * Runs a job over every index of a batch, on a pool of helper threads and on the calling thread.
 * forEach wraps the job in a shared Batch and queues it when helpers could share it. It then
 * claims indices itself through runOne until none are left, and waits until every claimed index is
 * done. Helpers in work take the batch at the front of the queue, dropping batches that are fully
 * claimed. An atomic counter hands out indices, while the done count and the first failure change
 * only under the one mutex.
 */
#include "knots/workers.hpp"

#include <sched.h>

#include <atomic>
#include <exception>
#include <system_error>

namespace knots {

struct Workers::Batch {
  std::size_t n = 0;
  // Points at forEach's argument, which outlives every call because forEach returns only after
  // done reaches n.
  const std::function<void(std::size_t)>* job = nullptr;
  std::atomic<std::size_t> next{0};
  std::size_t done = 0;  // guarded by the Workers mutex
  std::exception_ptr failure;
  std::condition_variable finished;
};

Workers::Workers(std::size_t threads) {
  for (std::size_t i = 0; i < threads; ++i) {
    try {
      threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      break;  // fewer helpers; the callers still do all the work
    }
  }
}

Workers::~Workers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

std::size_t Workers::cpuCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::size_t c = 0;
  if (sched_getaffinity(0, sizeof set, &set) == 0) c = static_cast<std::size_t>(CPU_COUNT(&set));
  if (c == 0) c = std::thread::hardware_concurrency();
  return c == 0 ? 1 : c;
}

// Claims and runs one index of b; false when none is left to claim.
bool Workers::runOne(Batch& b) {
  const std::size_t i = b.next.fetch_add(1);
  if (i >= b.n) return false;
  std::exception_ptr failure;
  try {
    (*b.job)(i);
  } catch (...) {
    failure = std::current_exception();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (failure && !b.failure) b.failure = failure;
  if (++b.done == b.n) b.finished.notify_all();
  return true;
}

void Workers::work() {
  for (;;) {
    std::shared_ptr<Batch> b;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      for (;;) {
        while (!queue_.empty() && queue_.front()->next.load() >= queue_.front()->n) queue_.pop_front();
        if (!queue_.empty() || stop_) break;
        wake_.wait(lock);
      }
      if (queue_.empty()) return;  // stopping
      b = queue_.front();
    }
    runOne(*b);
  }
}

void Workers::forEach(std::size_t n, const std::function<void(std::size_t)>& job) {
  if (n == 0) return;
  auto b = std::make_shared<Batch>();
  b->n = n;
  b->job = &job;
  if (n > 1 && !threads_.empty()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(b);
    }
    wake_.notify_all();
  }
  while (runOne(*b)) {
  }
  std::unique_lock<std::mutex> lock(mutex_);
  b->finished.wait(lock, [&] { return b->done == b->n; });
  if (b->failure) std::rethrow_exception(b->failure);
}

void forEachOn(Workers* w, std::size_t n, const std::function<void(std::size_t)>& job) {
  if (w) return w->forEach(n, job);
  for (std::size_t i = 0; i < n; ++i) job(i);
}

}  // namespace knots
