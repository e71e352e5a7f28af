#include "core/threads/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace velmor {

namespace {

// One call of run_on_workers: lives on its caller's stack until every
// worker that joined it has left.
class JobBatch {
public:
    JobBatch(std::size_t count, std::function<void(std::size_t)> const& job, std::size_t helper_slots)
        : open_slots(helper_slots), job_(job), count_(count)
    {
    }

    void take_jobs()
    {
        for (std::size_t index; (index = next_.fetch_add(1, std::memory_order_relaxed)) < count_;) {
            try {
                job_(index);
            } catch (...) {
                std::lock_guard lock(failure_mutex_);
                if (index < failure_index_) {
                    failure_index_ = index;
                    failure_ = std::current_exception();
                }
            }
        }
    }

    void rethrow_failure() const
    {
        if (failure_) {
            std::rethrow_exception(failure_);
        }
    }

    // Guarded by the pool's mutex.
    std::size_t open_slots;
    std::size_t running_helpers = 0;
    std::condition_variable helpers_left;

private:
    std::function<void(std::size_t)> const& job_;
    std::size_t const count_;
    std::atomic<std::size_t> next_{0};
    std::mutex failure_mutex_;
    std::size_t failure_index_ = std::numeric_limits<std::size_t>::max();
    std::exception_ptr failure_;
};

bool& worker_flag()
{
    thread_local bool flag = false;
    return flag;
}

class WorkerPool {
public:
    static WorkerPool& instance()
    {
        // The pool itself is never freed: a static object destroyed after
        // the shutdown may still call in, and then runs its work inline.
        static WorkerPool* const pool = [] {
            auto* made = new WorkerPool;
            pthread_atfork(&WorkerPool::before_fork, &WorkerPool::after_fork_in_parent, &WorkerPool::after_fork_in_child);
            return made;
        }();
        static ShutdownAtExit const shutdown{pool};
        return *pool;
    }

    // Queues the batch for up to its open slots of helpers; false when no
    // worker can be had, and the caller runs every job itself.
    bool enqueue(JobBatch& batch)
    {
        std::lock_guard lock(mutex_);
        if (!grow_to(batch.open_slots)) {
            return false;
        }
        batches_.push_back(&batch);
        wake(batch.open_slots);
        return true;
    }

    // Takes the batch off the queue so no further worker joins it, then
    // waits for the workers still running one of its jobs.
    void retire(JobBatch& batch)
    {
        std::unique_lock lock(mutex_);
        auto const found = std::find(batches_.begin(), batches_.end(), &batch);
        if (found != batches_.end()) {
            batches_.erase(found);
        }
        batch.helpers_left.wait(lock, [&] { return batch.running_helpers == 0; });
    }

    void post(std::vector<std::function<void()>>& tasks)
    {
        {
            std::lock_guard lock(mutex_);
            if (grow_to(tasks.size())) {
                for (auto& task : tasks) {
                    tasks_.push_back(std::move(task));
                }
                wake(tasks.size());
                return;
            }
        }
        // No worker to run them (the program is exiting, or the system has
        // no threads left): the tasks do not wait on each other, so they run
        // here one after another.
        for (auto& task : tasks) {
            task();
        }
    }

    std::size_t worker_count()
    {
        std::lock_guard lock(mutex_);
        return threads_.size();
    }

private:
    // A forked child has none of the workers, and the mutex must not be
    // copied while a worker holds it: the child runs everything inline.
    static void before_fork() { instance().mutex_.lock(); }
    static void after_fork_in_parent() { instance().mutex_.unlock(); }
    static void after_fork_in_child()
    {
        WorkerPool& pool = instance();
        pool.stopping_ = true;
        pool.forked_child_ = true;
        pool.mutex_.unlock();
    }

    struct ShutdownAtExit {
        WorkerPool* pool;
        ~ShutdownAtExit() { pool->shut_down(); }
    };

    // Starts workers up to `wanted` (capped); false when there are none.
    bool grow_to(std::size_t wanted)
    {
        if (stopping_) {
            return false;
        }
        wanted = std::min(wanted, max_pool_workers);
        try {
            while (threads_.size() < wanted) {
                threads_.emplace_back(&WorkerPool::work, this);
            }
        } catch (std::system_error const&) {
            // No more threads to be had: the ones already started take the work.
        }
        return !threads_.empty();
    }

    void wake(std::size_t helpers)
    {
        if (helpers >= threads_.size()) {
            ready_.notify_all();
            return;
        }
        for (std::size_t i = 0; i < helpers; ++i) {
            ready_.notify_one();
        }
    }

    void work()
    {
        worker_flag() = true;
        std::unique_lock lock(mutex_);
        for (;;) {
            ready_.wait(lock, [&] { return stopping_ || !tasks_.empty() || !batches_.empty(); });
            // Posted tasks first: whoever posted them waits without working,
            // while a batch's caller takes its own jobs meanwhile.
            if (!tasks_.empty()) {
                std::function<void()> task = std::move(tasks_.front());
                tasks_.pop_front();
                lock.unlock();
                task();
                lock.lock();
                continue;
            }
            if (stopping_) {
                return;
            }
            JobBatch& batch = *batches_.front();
            if (--batch.open_slots == 0) {
                batches_.pop_front();
            }
            ++batch.running_helpers;
            lock.unlock();
            batch.take_jobs();
            lock.lock();
            if (--batch.running_helpers == 0) {
                // Notified under the lock: the caller cannot return and end
                // the batch before this worker has let go of it.
                batch.helpers_left.notify_all();
            }
        }
    }

    void shut_down()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            if (forked_child_) {
                return; // the threads listed belong to the parent
            }
        }
        ready_.notify_all();
        for (std::thread& thread : threads_) {
            if (thread.get_id() == std::this_thread::get_id()) {
                // exit() called from a job: this worker cannot wait for itself.
                thread.detach();
            } else {
                thread.join();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    std::deque<JobBatch*> batches_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
    bool forked_child_ = false;
};

// Made while the program starts, before it has threads of its own: a fork
// taken while another thread was still making the pool would leave the child
// waiting for that thread for ever. The workers themselves start on first use.
[[maybe_unused]] WorkerPool& pool_made_at_start = WorkerPool::instance();

} // namespace

void run_on_workers(std::size_t count, std::function<void(std::size_t)> const& job, std::size_t threads)
{
    if (count == 0) {
        return;
    }
    std::size_t const helpers = std::min(std::max<std::size_t>(threads, 1), count) - 1;
    JobBatch batch(count, job, helpers);
    if (helpers == 0) {
        batch.take_jobs();
        batch.rethrow_failure();
        return;
    }
    WorkerPool& pool = WorkerPool::instance();
    bool const queued = pool.enqueue(batch);
    batch.take_jobs();
    if (queued) {
        pool.retire(batch);
    }
    batch.rethrow_failure();
}

void post_to_workers(std::vector<std::function<void()>> tasks)
{
    if (!tasks.empty()) {
        WorkerPool::instance().post(tasks);
    }
}

bool on_pool_worker()
{
    return worker_flag();
}

std::size_t hardware_thread_count()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

std::size_t pool_worker_count()
{
    return WorkerPool::instance().worker_count();
}

} // namespace velmor
