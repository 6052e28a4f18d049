// A small set of worker threads for the one-time knot build. forEach runs a job for
// every index of a batch; the calling thread claims indices too, so a job may itself call
// forEach (a knot's build cuts its orbit samplings into chunks) without starving.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace knots {

class Workers {
 public:
  // `threads` extra threads besides the callers (0: everything runs on the caller).
  explicit Workers(std::size_t threads);
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  // job(i) for i = 0 .. n - 1, in any order and on any thread; returns when all are done.
  // The first failure of a job is raised here once every job has finished.
  void forEach(std::size_t n, const std::function<void(std::size_t)>& job);

  // The CPUs this process may use (at least 1).
  static std::size_t cpuCount();

 private:
  struct Batch;
  void work();
  bool runOne(Batch& b);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Batch>> queue_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

// forEach on `w`, or a plain loop on this thread when there is no Workers.
void forEachOn(Workers* w, std::size_t n, const std::function<void(std::size_t)>& job);

}  // namespace knots
