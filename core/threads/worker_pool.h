#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace velmor {

// The process's one set of long-lived worker threads, which every parallel
// pass shares: starting threads for each call costs more than a small
// image's work, and the window runs passes back to back. Workers start on
// first use, as many as the calls have asked for (at most
// `max_pool_workers`), and are stopped and joined when the program exits;
// after that every call runs on its calling thread.
inline constexpr std::size_t max_pool_workers = 64;

// Runs job(0) .. job(count - 1) on up to `threads` threads, the calling
// thread among them (0 or 1: the calling thread alone). Threads take the next
// index from a shared counter as they come free. The calling thread takes
// indices too and, once none are left, waits only for the jobs workers have
// already started, so a call made from inside a job, on a worker or not,
// never waits for a worker to come free. Every job runs even when another
// throws; the exception of the lowest index that threw is rethrown once all
// have finished.
void run_on_workers(std::size_t count, std::function<void(std::size_t)> const& job, std::size_t threads);

// Hands every task to the workers and returns at once; the pool grows so
// that each task may have a worker of its own. Tasks must not throw and must
// tell whoever waits for them when they end. A caller that is itself on a
// worker must not wait for posted tasks (they may need the very worker it
// holds): it runs its work inline instead.
void post_to_workers(std::vector<std::function<void()>> tasks);

// True on the pool's worker threads.
bool on_pool_worker();

// The machine's hardware threads, at least one.
std::size_t hardware_thread_count();

// The workers started so far.
std::size_t pool_worker_count();

} // namespace velmor
