// The one pool of long-lived workers every parallel pass shares: each job
// runs once on at most the threads asked for, failures come back by index,
// calls nest and run side by side from many threads without waiting on each
// other, and no call starts a thread once the pool has grown.
#include "core/threads/worker_pool.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace velmor {
namespace {

// The distinct threads a call's jobs ran on.
class PoolThreadsSeen {
public:
    // Jobs call this from several threads at once, so the set and the flag change under one lock.
    // The set collapses repeated ids, so a thread that runs a hundred jobs counts once. A thread
    // that is neither the caller nor a pool worker sets foreign_, and nothing clears it again.
    void note()
    {
        std::lock_guard lock(mutex_);
        ids_.insert(std::this_thread::get_id());
        if (std::this_thread::get_id() != caller_ && !on_pool_worker()) {
            foreign_ = true;
        }
    }
    // Reads the set without the lock, so call it after run_on_workers has returned and no job can
    // still be in note(). The same holds for the check below.
    std::size_t count() const { return ids_.size(); }
    bool only_caller_and_workers() const { return !foreign_; }

private:
    // Taken when the object is built, so build it on the thread that will make the run_on_workers
    // call. Otherwise jobs run by a caller outside the pool would be marked foreign.
    std::thread::id const caller_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::set<std::thread::id> ids_;
    bool foreign_ = false;
};

TEST(WorkerPool, RunsEveryJobOnceOnAtMostTheThreadsAskedFor)
{
    struct Case {
        std::size_t count;
        std::size_t threads;
    };
    for (Case const c : {Case{1, 8}, Case{7, 3}, Case{1000, 8}, Case{1000, 0}, Case{5000, 64}, Case{3, 64}}) {
        SCOPED_TRACE(std::to_string(c.count) + " jobs on " + std::to_string(c.threads) + " threads");
        std::vector<std::atomic<int>> runs(c.count);
        PoolThreadsSeen seen;
        run_on_workers(
            c.count,
            [&](std::size_t i) {
                runs[i].fetch_add(1);
                seen.note();
            },
            c.threads);
        for (std::atomic<int> const& count : runs) {
            ASSERT_EQ(count.load(), 1);
        }
        // The bound is the smaller of threads and jobs, but at least one: 3 for 7 jobs on 3
        // threads, 3 for 3 on 64, and 1 for 1000 on 0. It is an upper limit, because quick threads
        // may finish the jobs before others join in.
        EXPECT_LE(seen.count(), std::max<std::size_t>(std::min(c.threads, c.count), 1));
        EXPECT_TRUE(seen.only_caller_and_workers());
    }
}

TEST(WorkerPool, ZeroJobsAndOneThreadStayOnTheCallingThread)
{
    run_on_workers(0, [](std::size_t) { ADD_FAILURE() << "a job of an empty call ran"; }, 8);
    // Zero threads is accepted and means the same as one: the caller does all the work itself.
    for (std::size_t threads : {0, 1}) {
        std::thread::id const caller = std::this_thread::get_id();
        std::atomic<int> elsewhere{0};
        std::atomic<int> ran{0};
        run_on_workers(
            200,
            [&](std::size_t) {
                ran.fetch_add(1);
                if (std::this_thread::get_id() != caller) {
                    elsewhere.fetch_add(1);
                }
            },
            threads);
        EXPECT_EQ(ran.load(), 200);
        EXPECT_EQ(elsewhere.load(), 0) << threads;
    }
}

TEST(WorkerPool, RethrowsTheLowestFailingIndexAfterEveryJobRan)
{
    for (std::size_t threads : {1, 4, 16}) {
        SCOPED_TRACE(threads);
        std::vector<std::atomic<int>> runs(300);
        try {
            run_on_workers(
                runs.size(),
                [&](std::size_t i) {
                    // Counted before anything is thrown, so failing jobs count too and the check
                    // after the catch can expect exactly 1 for all 300 indices.
                    runs[i].fetch_add(1);
                    // Later indices throw at once, the lowest one late, so it
                    // is not simply the first failure in time.
                    if (i == 40) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                        throw std::invalid_argument("job 40");
                    }
                    // Indices 49, 99, 149, 199, 249 and 299 throw a different type from index 40.
                    // If one of them were reported instead, the handler for std::invalid_argument
                    // would not match and the escaping exception would fail the test.
                    if (i % 50 == 49) {
                        throw std::runtime_error("job " + std::to_string(i));
                    }
                },
                threads);
            ADD_FAILURE() << "nothing was thrown";
        } catch (std::invalid_argument const& error) {
            EXPECT_STREQ(error.what(), "job 40");
        }
        for (std::atomic<int> const& count : runs) {
            EXPECT_EQ(count.load(), 1);
        }
    }
}

TEST(WorkerPool, NestedCallsFromJobsFinishWithEveryJobRunOnce)
{
    // Three levels deep, every level asking for more threads than the pool
    // has idle: a call waits only for jobs already started, never for a
    // worker to come free.
    std::atomic<int> leaves{0};
    run_on_workers(
        16,
        [&](std::size_t) {
            run_on_workers(
                8,
                [&](std::size_t) {
                    run_on_workers(
                        10, [&](std::size_t) { leaves.fetch_add(1); }, 8);
                },
                8);
        },
        16);
    // 1280 leaves in all. A job lost at the outer level would take 80 of them with it, one lost at
    // the middle level 10.
    EXPECT_EQ(leaves.load(), 16 * 8 * 10);
}

TEST(WorkerPool, ManyCallersFromSeveralThreadsShareThePool)
{
    constexpr int callers = 8;
    constexpr int calls = 150;
    std::vector<long long> sums(callers, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < callers; ++t) {
        // Each thread adds to its own element of a vector that is not resized, so no lock is
        // needed, and the joins below make the sums visible to the test thread. t is copied
        // because the loop changes it while the threads run.
        threads.emplace_back([&sums, t] {
            for (int call = 0; call < calls; ++call) {
                // Gives 1 to 40 jobs and, below, 1 to 8 threads, shifted by t so that the callers
                // differ. Call 5 of caller 4 asks for 1 + 39 % 40 = 40 jobs on 1 + 9 % 8 = 2
                // threads.
                std::size_t const count = std::size_t(1 + (call * 7 + t) % 40);
                std::vector<int> values(count, 0);
                run_on_workers(
                    count, [&](std::size_t i) { values[i] = int(i) + 1; }, std::size_t(1 + (call + t) % 8));
                for (int v : values) {
                    sums[std::size_t(t)] += v;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < callers; ++t) {
        long long expected = 0;
        for (int call = 0; call < calls; ++call) {
            long long const count = 1 + (call * 7 + t) % 40;
            // Job i writes i + 1, so a call with 40 jobs adds 40 * 41 / 2 = 820. A job that did
            // not run leaves its 0 and makes the sum too small.
            expected += count * (count + 1) / 2;
        }
        EXPECT_EQ(sums[std::size_t(t)], expected) << "caller " << t;
    }
}

TEST(WorkerPool, RepeatedCallsStartNoFurtherThreads)
{
    auto touch = [](std::size_t) {
        volatile int sink = 0;
        for (int i = 0; i < 1000; ++i) {
            sink = sink + i;
        }
    };
    run_on_workers(64, touch, 8);
    std::size_t const workers = pool_worker_count();
    // The caller takes part in its own call, so 8 threads need just 7 workers. This is a lower
    // bound because the pool is shared by the whole process and an earlier test may have grown it
    // further.
    EXPECT_GE(workers, 7u);
    EXPECT_LE(workers, max_pool_workers);
    for (int call = 0; call < 200; ++call) {
        run_on_workers(64, touch, 8);
    }
    EXPECT_EQ(pool_worker_count(), workers);
}

TEST(WorkerPool, PostedTasksEachRunOnceOnAWorker)
{
    constexpr int count = 20;
    std::mutex mutex;
    std::condition_variable done_cv;
    int done = 0;
    int on_workers = 0;
    std::vector<std::function<void()>> tasks;
    for (int i = 0; i < count; ++i) {
        tasks.emplace_back([&] {
            bool const worker = on_pool_worker();
            std::lock_guard lock(mutex);
            ++done;
            on_workers += worker ? 1 : 0;
            // Notifying while the mutex is held means the waiting test cannot see the last count,
            // return and destroy the condition variable before this call has finished.
            done_cv.notify_all();
        });
    }
    post_to_workers(std::move(tasks));
    std::unique_lock lock(mutex);
    // The tasks refer to locals of this test, so it must not return before all 20 are done. The
    // predicate also covers spurious wake-ups and tasks that finish before the wait begins.
    done_cv.wait(lock, [&] { return done == count; });
    EXPECT_EQ(on_workers, count);
    EXPECT_FALSE(on_pool_worker());
}

TEST(WorkerPool, AForkedChildRunsItsCallsInline)
{
    // Workers busy right up to the fork, so one may hold the pool's lock.
    std::atomic<bool> stop{false};
    std::thread busy([&] {
        while (!stop.load()) {
            run_on_workers(64, [](std::size_t) {}, 8);
        }
    });
    for (int round = 0; round < 20; ++round) {
        // fork copies just the calling thread. The child has neither the busy thread nor the
        // workers, and a mutex one of them held stays locked there for good, so the child's calls
        // must finish without the pool.
        pid_t const child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(20); // a hang fails the test instead of stalling it
            std::atomic<int> ran{0};
            run_on_workers(100, [&](std::size_t) { ran.fetch_add(1); }, 8);
            std::vector<std::function<void()>> tasks;
            tasks.emplace_back([&] { ran.fetch_add(1); });
            post_to_workers(std::move(tasks));
            // The count is read straight after posting, so 101 needs the 100 jobs and also the
            // posted task to have run before post_to_workers returned. _exit skips the exit
            // handlers and static destructors inherited from the parent.
            _exit(ran.load() == 101 ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by the alarm did not exit normally, so WIFEXITED is false and the round
        // fails, as it does for exit code 1.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    stop.store(true);
    busy.join();
}

class WorkerPoolAtExit : public ::testing::Test {
protected:
    // A fresh process for each: a forked child would inherit a pool whose
    // threads it does not have.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(WorkerPoolAtExit, ExitJoinsTheWorkersAndEndsTheProgram)
{
    EXPECT_EXIT(
        {
            std::atomic<int> ran{0};
            run_on_workers(100, [&](std::size_t) { ran.fetch_add(1); }, 8);
            std::exit(ran.load() == 100 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WorkerPoolAtExit, ExitFromInsideATaskEndsTheProgram)
{
    // The task calls std::exit on a pool worker, so exit handling runs on one of the pool's own
    // threads, and a thread cannot join itself. The child's main thread loops forever, which
    // leaves the task's code 3 as the expected way out.
    EXPECT_EXIT(
        {
            run_on_workers(16, [](std::size_t) {}, 8);
            std::vector<std::function<void()>> tasks;
            tasks.emplace_back([] { std::exit(3); });
            post_to_workers(std::move(tasks));
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        },
        ::testing::ExitedWithCode(3), "");
}

} // namespace
} // namespace velmor
