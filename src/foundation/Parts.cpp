/*
 * Spreads numbered parts of a job over threads and carries their exceptions back to the caller.
 * Each part has its own error slot, so the slots need no lock, and they are read only after the
 * joins.
 */
#include "foundation/Parts.h"

#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace bv {

void runParts(int parts, const std::function<void(int part)> &work)
{
    if (parts <= 0)
        return;
    std::vector<std::exception_ptr> errors(static_cast<size_t>(parts));
    auto run = [&](int part) {
        try {
            work(part);
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it is kept here
            // instead.
            errors[static_cast<size_t>(part)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    // Part 0 is the caller's own. After the loop this is the first part that got no thread.
    int started = 1;
    {
        // Every thread ends before the errors go, whatever happens on this thread.
        struct Joiner
        {
            std::vector<std::thread> &threads;
            ~Joiner()
            {
                for (std::thread &t : threads)
                    t.join();
            }
        } joiner{threads};
        threads.reserve(static_cast<size_t>(parts - 1));
        for (; started < parts; ++started) {
            try {
                threads.emplace_back(run, started);
            } catch (const std::system_error &) {
                break;
            }
        }
        run(0);
        for (int part = started; part < parts; ++part)
            run(part);
    }
    for (const std::exception_ptr &error : errors)
        if (error)
            std::rethrow_exception(error);
}

} // namespace bv
