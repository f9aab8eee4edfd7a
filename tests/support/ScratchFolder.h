/*
 * Gives a test a folder of its own on disk, with helpers to write, read and look for files in it.
 * The constructor makes the folder and the destructor deletes it, so paths from file() are good
 * only while the object lives. Copying is barred because two owners would delete the same folder.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace bv::test {

// A fresh folder under $TMPDIR (or /tmp), removed with its files when the object goes.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bvtest.XXXXXX";
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name
        // afterwards.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern + "/";
    }
    ~ScratchFolder()
    {
        // Tests take rights away to provoke errors; give them back so everything can go.
        std::error_code error;
        makeRemovable(m_path, error);
        std::filesystem::remove_all(m_path, error);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    // The folder with a trailing '/'.
    const std::string &path() const { return m_path; }
    std::string file(const std::string &name) const { return m_path + name; }

    static void write(const std::string &path, const std::string &bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool exists(const std::string &path)
    {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0;
    }

private:
    static void makeRemovable(const std::filesystem::path &folder, std::error_code &error)
    {
        namespace fs = std::filesystem;
        // Comes before the listing, which needs these rights.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            // Links are not followed, so rights outside the scratch folder stay untouched.
            if (it->is_directory(error) && !it->is_symlink(error))
                makeRemovable(it->path(), error);
        }
        // The caller's loop stops on an error; clearing it lets the remaining entries be visited.
        error.clear();
    }

    std::string m_path;
};

} // namespace bv::test
