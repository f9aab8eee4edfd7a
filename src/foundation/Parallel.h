#pragma once

#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace bv {

// Runs task(0) … task(n - 1), each on a thread of its own but the first, which runs on the
// calling thread (so do those that cannot get a thread), and rethrows what a task threw once
// all have ended.
template <class Task> void runOnThreads(size_t n, const Task &task)
{
    std::vector<std::exception_ptr> errors(n);
    auto run = [&task, &errors](size_t i) {
        try {
            task(i);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(n);
    for (size_t i = 1; i < n; ++i) {
        try {
            threads.emplace_back(run, i);
        } catch (const std::system_error &) {
            run(i);
        }
    }
    if (n > 0)
        run(0);
    for (std::thread &t : threads)
        t.join();
    for (const std::exception_ptr &e : errors)
        if (e)
            std::rethrow_exception(e);
}

} // namespace bv
