/*
 * One worker thread, started by the first piece of work, takes functions from a locked queue and
 * runs them with the lock released, so the game can queue more meanwhile. The same condition
 * variable wakes the worker for new work and FinishBackgroundWork when the queue drains.
 */
#include "engine/background_work.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

struct Worker {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> queue;
    bool busy = false;  // a piece of work taken from the queue is running
    bool stopping = false;
    std::thread thread;

    void Run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stopping || !queue.empty(); });
            if (queue.empty()) return;  // stopping with nothing left
            std::function<void()> work = std::move(queue.front());
            queue.pop_front();
            // Set under the same lock as the pop, so FinishBackgroundWork cannot find the queue
            // empty and return while this piece still runs.
            busy = true;
            lock.unlock();
            work();
            lock.lock();
            busy = false;
            changed.notify_all();
        }
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        if (thread.joinable()) thread.join();
        // Left true, it would make a restarted thread return at its first empty queue; still
        // joinable, it would not be started again.
        stopping = false;
    }

    // A thread still running at exit would end the program.
    ~Worker() { Stop(); }
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

}  // namespace

void RunInBackground(std::function<void()> work) {
    Worker& w = TheWorker();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.queue.push_back(std::move(work));
        if (!w.thread.joinable()) w.thread = std::thread([&w] { w.Run(); });
    }
    w.changed.notify_all();
}

void FinishBackgroundWork() {
    Worker& w = TheWorker();
    std::unique_lock<std::mutex> lock(w.mutex);
    w.changed.wait(lock, [&w] { return w.queue.empty() && !w.busy; });
}

void StopBackgroundWork() { TheWorker().Stop(); }
