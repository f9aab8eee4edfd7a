#pragma once

#include <string>

namespace bv {

// Message boxes as the core sees them. All texts are code page 932. The window layer shows a
// real box; tests and the command line use doubles.
enum class PromptIcon
{
    None,
    Information,
    Warning,
    Question,
    Error
};
enum class PromptButtons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel
};
enum class PromptAnswer
{
    Ok,
    Cancel,
    Yes,
    No
};

// The answer of a user who agrees: Yes where the box asks, else OK.
inline PromptAnswer positiveAnswer(PromptButtons buttons)
{
    return buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoCancel
               ? PromptAnswer::Yes
               : PromptAnswer::Ok;
}

class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer ask(const std::string &caption, PromptIcon icon, PromptButtons buttons,
                             const std::string &text) = 0;

    void warn(const std::string &caption, const std::string &text)
    {
        ask(caption, PromptIcon::Warning, PromptButtons::Ok, text);
    }
    void error(const std::string &caption, const std::string &text)
    {
        ask(caption, PromptIcon::Error, PromptButtons::Ok, text);
    }
    bool askOkCancel(const std::string &caption, const std::string &text)
    {
        return ask(caption, PromptIcon::Question, PromptButtons::OkCancel, text) ==
               PromptAnswer::Ok;
    }
    bool askYesNo(const std::string &caption, const std::string &text)
    {
        return ask(caption, PromptIcon::Question, PromptButtons::YesNo, text) == PromptAnswer::Yes;
    }
};

// Answers every question positively and says nothing (quiet callers).
class SilentPrompter : public Prompter
{
public:
    PromptAnswer ask(const std::string &, PromptIcon, PromptButtons buttons,
                     const std::string &) override
    {
        return positiveAnswer(buttons);
    }
};

} // namespace bv
