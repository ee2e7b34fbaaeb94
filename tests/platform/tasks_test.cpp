/*
 * Checks the Task coroutine type, the CompletionSource that completes a task from outside, and
 * WhenAll, which joins a list of tasks. A coroutine runs at once up to its first unfinished await,
 * and a Try call on the source resumes it before returning, so the tests need no threads or loop
 * and can assert on the next line. Results, failures and cancellation pass along a chain of
 * awaits. Lifetime counts too: when the last source goes, the coroutines waiting on it are
 * destroyed, and when the last handle of a failed task goes unobserved, the failure is logged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/tasks/completion_source.h"
#include "platform/tasks/task.h"
#include "platform/tasks/when_all.h"
#include "support/task_probes.h"

namespace Platform {
namespace {

using TestSupport::FrameGuard;

// What a coroutine awaiting a task saw.
struct Outcome {
    // Tells a coroutine that never went on from one that went on with the value 0.
    bool resumed = false;
    int value = 0;
    std::string failure;
    bool canceled = false;
};

// Awaits the task and stores how it ended. The result is written through a reference, so out must
// live as long as the coroutine may. The handler for cancellation comes first, so a cancellation
// is noted as such and leaves failure empty.
Task<void> Observe(Task<int> task, Outcome& out) {
    try {
        out.value = co_await task;
    } catch (const TaskCanceledError&) {
        out.canceled = true;
    } catch (const std::exception& e) {
        out.failure = e.what();
    }
    out.resumed = true;
}

// Adds one link to a chain of awaits. The guard lives in the coroutine frame and counts in
// destroyed when the frame goes, whether by finishing or by being abandoned. An exception from the
// await passes through to the returned task.
Task<int> PlusOne(Task<int> task, int& destroyed) {
    FrameGuard guard{&destroyed};
    co_return co_await task + 1;
}

std::exception_ptr Boom() {
    return std::make_exception_ptr(std::runtime_error("boom"));
}

TEST(TaskTest, SourceOutcomesReachTheAwaitingCoroutine) {
    struct Case {
        const char* name;
        std::function<bool(CompletionSource<int>&)> complete;
        Outcome expected;
        bool faulted;
        bool canceled;
    };
    // Expected outcomes list resumed, value, failure and canceled, followed by the faulted and
    // canceled state of the task. In the last case a TaskCanceledError set as an exception counts
    // as cancellation and not as a fault.
    const std::vector<Case> cases = {
        {"result", [](auto& s) { return s.TrySetResult(7); }, {true, 7, "", false}, false, false},
        {"exception",
         [](auto& s) { return s.TrySetException(Boom()); },
         {true, 0, "boom", false},
         true,
         false},
        {"canceled", [](auto& s) { return s.TrySetCanceled(); }, {true, 0, "", true}, false, true},
        {"cancel error as exception",
         [](auto& s) { return s.TrySetException(std::make_exception_ptr(TaskCanceledError())); },
         {true, 0, "", true},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompletionSource<int> source;
        Outcome out;
        Task<void> observer = Observe(source.task(), out);
        // The observer has started and is suspended at its await, so nothing is recorded yet.
        EXPECT_FALSE(out.resumed);
        EXPECT_FALSE(source.task().IsCompleted());

        EXPECT_TRUE(c.complete(source));
        EXPECT_EQ(out.resumed, c.expected.resumed);  // resumed inside the Try call
        EXPECT_EQ(out.value, c.expected.value);
        EXPECT_EQ(out.failure, c.expected.failure);
        EXPECT_EQ(out.canceled, c.expected.canceled);
        EXPECT_TRUE(source.task().IsCompleted());
        EXPECT_EQ(source.task().IsFaulted(), c.faulted);
        EXPECT_EQ(source.task().IsCanceled(), c.canceled);
        EXPECT_TRUE(observer.IsCompleted());

        // A completed source changes no more.
        EXPECT_FALSE(source.TrySetResult(1));
        EXPECT_FALSE(source.TrySetException(Boom()));
        EXPECT_FALSE(source.TrySetCanceled());
        EXPECT_EQ(source.task().IsFaulted(), c.faulted);
    }
}

TEST(TaskTest, CoroutinesRunEagerlyAndPassResultsAndFailuresAlong) {
    int destroyed = 0;
    CompletionSource<int> source;
    Task<int> chained = PlusOne(source.task(), destroyed);
    EXPECT_FALSE(chained.IsCompleted());
    source.TrySetResult(41);
    ASSERT_TRUE(chained.IsCompleted());
    EXPECT_EQ(chained.result(), 42);
    // The frame of the coroutine is gone as soon as it finishes, although chained still holds the
    // result.
    EXPECT_EQ(destroyed, 1);

    CompletionSource<int> failing;
    Task<int> failed = PlusOne(failing.task(), destroyed);
    failing.TrySetException(Boom());
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.result(), std::runtime_error);

    CompletionSource<int> canceling;
    Task<int> canceled = PlusOne(canceling.task(), destroyed);
    canceling.TrySetCanceled();
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_FALSE(canceled.IsFaulted());
    EXPECT_THROW(canceled.result(), TaskCanceledError);

    // The inner coroutine finishes before it is awaited, so the await has a value at once: 1 + 1
    // gives 2.
    Task<int> ready = PlusOne([]() -> Task<int> { co_return 1; }(), destroyed);
    EXPECT_EQ(ready.result(), 2);
}

TEST(TaskTest, MisuseIsReported) {
    CompletionSource<int> source;
    // Reading a result does not wait; on an unfinished task it is an error.
    EXPECT_THROW(source.task().result(), std::logic_error);
    Outcome first, second;
    Task<void> a = Observe(source.task(), first);
    Task<void> b = Observe(source.task(), second);  // a second waiter at the same time
    // The error is thrown inside the second coroutine, which is why it shows up in its outcome.
    // The first waiter is undisturbed and still receives the 3.
    EXPECT_EQ(second.failure, "a task was awaited while another waiter was suspended on it");
    source.TrySetResult(3);
    EXPECT_EQ(first.value, 3);
    // A default-constructed task refers to no work, so even asking for its state is an error.
    EXPECT_FALSE(Task<int>().valid());
    EXPECT_THROW(Task<int>().IsCompleted(), std::logic_error);
}

TEST(WhenAllTest, CompletesOnceAllCompleteAndReportsTheFirstFailureInListOrder) {
    struct Case {
        const char* name;
        std::function<void(CompletionSource<int>&, CompletionSource<int>&)> complete;
        std::vector<int> values;
        std::string failure;
        bool canceled;
    };
    const std::vector<Case> cases = {
        {"values in list order",
         [](auto& a, auto& b) {
             // The second task finishes first, yet the values come out as 1, 2 because they follow
             // the list and not the time of completion.
             b.TrySetResult(2);
             a.TrySetResult(1);
         },
         {1, 2},
         "",
         false},
        {"first failure in list order",
         [](auto& a, auto& b) {
             b.TrySetException(std::make_exception_ptr(std::runtime_error("second")));
             a.TrySetException(std::make_exception_ptr(std::runtime_error("first")));
         },
         {},
         "first",
         false},
        {"failure wins over cancellation",
         [](auto& a, auto& b) {
             // The cancellation comes first both in time and in the list, and the failure is still
             // the one reported.
             a.TrySetCanceled();
             b.TrySetException(Boom());
         },
         {},
         "boom",
         false},
        {"canceled",
         [](auto& a, auto& b) {
             a.TrySetResult(1);
             b.TrySetCanceled();
         },
         {},
         "",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        CompletionSource<int> a, b;
        Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{a.task(), b.task()});
        EXPECT_FALSE(all.IsCompleted());
        c.complete(a, b);
        ASSERT_TRUE(all.IsCompleted());
        EXPECT_EQ(all.IsCanceled(), c.canceled);
        if (!c.failure.empty()) {
            try {
                all.result();
                ADD_FAILURE() << "no failure";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), c.failure);
            }
        } else if (!c.canceled) {
            EXPECT_EQ(all.result(), c.values);
        }
        // An unobserved failure is logged when the last handle goes, so all handles are dropped
        // before the log is checked. This includes the failure "second", which WhenAll does not
        // report but must have observed.
        all = {};
        a = {};
        b = {};
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());  // the inputs' failures were observed
    }
}

TEST(WhenAllTest, WorksForTasksWithoutValueAndForNoTasks) {
    CompletionSource<void> a, b;
    Task<void> all = WhenAll(std::vector<Task<void>>{a.task(), b.task()});
    a.TrySetResult();
    EXPECT_FALSE(all.IsCompleted());
    b.TrySetResult();
    EXPECT_TRUE(all.IsCompleted());
    EXPECT_FALSE(all.IsFaulted());

    // With nothing to wait for, the joined task is complete from the start.
    EXPECT_TRUE(WhenAll(std::vector<Task<void>>{}).IsCompleted());
    EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).result().empty());
}

TEST(TaskTest, AnUnobservedFailureIsLoggedOnceWhenItsLastHandleGoes) {
    struct Case {
        const char* name;
        std::function<void(Task<int>&)> use;
        bool logged;
    };
    // Reading the result or the exception, or awaiting the task, counts as observing the failure.
    // Asking for IsFaulted does not, so that failure is still logged.
    const std::vector<Case> cases = {
        {"never looked at", [](Task<int>&) {}, true},
        {"only its state asked", [](Task<int>& t) { EXPECT_TRUE(t.IsFaulted()); }, true},
        {"result read", [](Task<int>& t) { EXPECT_THROW(t.result(), std::runtime_error); }, false},
        {"exception read", [](Task<int>& t) { EXPECT_TRUE(t.exception()); }, false},
        {"awaited",
         [](Task<int>& t) {
             Outcome out;
             Observe(t, out);
             EXPECT_EQ(out.failure, "boom");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        {
            Task<int> task;
            {
                CompletionSource<int> source;
                source.TrySetException(Boom());
                task = source.task();
            }
            // Both handles share one state, so what is done through the copy decides for the task
            // as a whole.
            Task<int> copy = task;
            c.use(copy);
            EXPECT_TRUE(log.Texts(LogLevel::Error).empty());  // handles remain
        }
        std::vector<std::string> expected;
        if (c.logged) {
            expected.push_back("Unobserved task failure: boom");
        }
        EXPECT_EQ(log.Texts(LogLevel::Error), expected);
    }
}

TEST(TaskTest, AFailingFireAndForgetCoroutineIsLogged) {
    LogCapture log;
    CompletionSource<int> source;
    int destroyed = 0;
    PlusOne(source.task(), destroyed);  // the returned task is dropped at once
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    source.TrySetException(Boom());
    // There is a single entry: the source's failure was observed by the await, and the one logged
    // belongs to the coroutine whose task was dropped.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Unobserved task failure: boom"}));
}

TEST(TaskTest, AbandonedWorkDestroysTheChainOfCoroutinesAwaitingIt) {
    int destroyed = 0;
    Task<int> outer;
    Outcome out;
    Task<void> observer;
    {
        CompletionSource<int> source;
        outer = PlusOne(PlusOne(source.task(), destroyed), destroyed);
        observer = Observe(outer, out);
    }  // the only producer goes: nothing can complete the chain
    // Both PlusOne frames are gone although outer is still held: a task handle keeps the state
    // readable but does not keep the work alive.
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(out.resumed);
    EXPECT_FALSE(outer.IsCompleted());
    EXPECT_FALSE(observer.IsCompleted());

    // Awaiting work that is already abandoned destroys the awaiting coroutine at once.
    Task<int> again = PlusOne(outer, destroyed);
    EXPECT_EQ(destroyed, 3);
    EXPECT_FALSE(again.IsCompleted());
}

TEST(TaskTest, ACopiedSourceKeepsTheTaskAlive) {
    int destroyed = 0;
    CompletionSource<int> kept;
    Task<int> task;
    {
        // The copy completes the same task as kept, so its end does not abandon the coroutine
        // while kept remains.
        CompletionSource<int> copy = kept;
        task = PlusOne(copy.task(), destroyed);
    }
    EXPECT_EQ(destroyed, 0);
    kept.TrySetResult(1);
    EXPECT_EQ(task.result(), 2);
}

}  // namespace
}  // namespace Platform
