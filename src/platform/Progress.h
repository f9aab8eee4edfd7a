#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace bv {

// The progress window of long loops (loading, day analysis, counting). Callers open it above a
// size threshold, step it, call pump() every 1,024 lines and stop when aborted() turns true.
class ProgressWindow
{
public:
    virtual ~ProgressWindow() = default;
    virtual void open(const std::string &caption, const std::string &text) = 0;
    virtual void setText(const std::string &text) = 0;
    virtual void setRange(int64_t low, int64_t high) = 0;
    virtual void setPosition(int64_t position) = 0;
    // Lets pending window events through so that the abort button can be pressed.
    virtual void pump() = 0;
    virtual bool aborted() const = 0;
    virtual void close() = 0;
};

// Makes progress windows for the loops that need one; the window layer supplies a real one.
class ProgressFactory
{
public:
    virtual ~ProgressFactory() = default;
    virtual std::unique_ptr<ProgressWindow> create() = 0;
};

} // namespace bv
