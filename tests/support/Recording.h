#pragma once

#include "platform/Progress.h"
#include "platform/Prompter.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bv::test {

// Records every message box and answers from a queue (OK / Yes when the queue is empty). The
// window tests' RecordingUiServices records its message boxes through this one.
class RecordingPrompter : public Prompter
{
public:
    struct Message
    {
        std::string caption;
        PromptIcon icon;
        PromptButtons buttons;
        std::string text;
    };
    std::vector<Message> messages;
    std::deque<PromptAnswer> answers;

    PromptAnswer ask(const std::string &caption, PromptIcon icon, PromptButtons buttons,
                     const std::string &text) override
    {
        messages.push_back({caption, icon, buttons, text});
        if (!answers.empty()) {
            PromptAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return positiveAnswer(buttons);
    }
};

// What a loop did with one progress window; abortAfterPumps sets the abort flag once pump()
// has been called that many times (0 = never), abortFrom once a pump sees the position there.
struct ProgressRecord
{
    std::string caption, text;
    int64_t low = 0, high = 0, position = 0;
    int pumps = 0;
    int abortAfterPumps = 0;
    int64_t abortFrom = -1;
    bool opened = false, closed = false, abortFlag = false;
    std::function<void()> onPump;
};

class RecordingProgress : public ProgressWindow
{
public:
    explicit RecordingProgress(std::shared_ptr<ProgressRecord> r) : rec(std::move(r)) {}
    std::shared_ptr<ProgressRecord> rec;

    void open(const std::string &c, const std::string &t) override
    {
        rec->opened = true;
        rec->caption = c;
        rec->text = t;
    }
    void setText(const std::string &t) override { rec->text = t; }
    void setRange(int64_t l, int64_t h) override
    {
        rec->low = l;
        rec->high = h;
    }
    void setPosition(int64_t p) override { rec->position = p; }
    void pump() override
    {
        ++rec->pumps;
        if (rec->onPump)
            rec->onPump();
        if (rec->abortAfterPumps > 0 && rec->pumps >= rec->abortAfterPumps)
            rec->abortFlag = true;
        if (rec->abortFrom >= 0 && rec->position >= rec->abortFrom)
            rec->abortFlag = true;
    }
    bool aborted() const override { return rec->abortFlag; }
    void close() override { rec->closed = true; }
};

// Hands out recording windows and keeps their records for inspection.
class RecordingProgressFactory : public ProgressFactory
{
public:
    int abortAfterPumps = 0;
    int64_t abortFrom = -1;
    std::function<void()> onPump; // given to every window made
    std::vector<std::shared_ptr<ProgressRecord>> created;
    std::unique_ptr<ProgressWindow> create() override
    {
        auto r = std::make_shared<ProgressRecord>();
        r->abortAfterPumps = abortAfterPumps;
        r->abortFrom = abortFrom;
        r->onPump = onPump;
        created.push_back(r);
        return std::make_unique<RecordingProgress>(r);
    }
};

} // namespace bv::test
