#pragma once

// What the fuzz targets share: invariant checks, a scratch folder in memory, and the quiet
// doubles of the prompter and the progress window.
#include "platform/Progress.h"
#include "platform/Prompter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace bv::fuzz {

inline void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// A folder of this process for the files a target writes (in /dev/shm when it can), removed
// with its files when the process ends normally.
inline const std::string &scratchFolder()
{
    static const std::string folder = [] {
        std::string pattern =
            std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/fuzz.XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern + "/";
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            if (DIR *dir = ::opendir(folder.c_str())) {
                while (const dirent *entry = ::readdir(dir))
                    if (std::strcmp(entry->d_name, ".") != 0 &&
                        std::strcmp(entry->d_name, "..") != 0)
                        ::unlink((folder + entry->d_name).c_str());
                ::closedir(dir);
            }
            ::rmdir(folder.c_str());
        });
        return true;
    }();
    (void)cleanup;
    return folder;
}

inline std::string scratchFile(const char *name)
{
    return scratchFolder() + name;
}

inline void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

inline std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Answers every question with OK / Yes, so that loads go on.
class QuietPrompter final : public Prompter
{
public:
    PromptAnswer ask(const std::string &, PromptIcon, PromptButtons buttons,
                     const std::string &) override
    {
        ++asked;
        return buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    }
    int asked = 0;
};

// Splits the input into pieces at a separator line "\n--\n", so that one input can hold several
// files.
inline std::string nextPiece(std::string_view &rest)
{
    const size_t at = rest.find("\n--\n");
    std::string piece(rest.substr(0, at));
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 4);
    return piece;
}

} // namespace bv::fuzz
