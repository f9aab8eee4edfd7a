#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bv {

// A file's new contents, written to a hidden file beside it and moved over it only when
// committed, so that a failure at any point leaves the old file whole and nothing half-written
// under its name. A symbolic link keeps pointing at the file it names; an existing file keeps
// its permissions. Dropped without a commit, the temporary file is removed.
class FileReplacement
{
public:
    explicit FileReplacement(const std::string &path);
    ~FileReplacement();
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // False once any write has failed.
    [[nodiscard]] bool write(std::string_view bytes);
    // Syncs the bytes and renames them over the file; false, and the old file kept, on failure.
    [[nodiscard]] bool commit();
    // Syncs the bytes and gives them the file's name only when nothing of that name exists
    // (a file created meanwhile by someone else is never replaced).
    [[nodiscard]] bool commitAsNew();

private:
    bool finishWriting();
    void discard();

    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
    bool m_ok = true;
};

// The whole new contents at once.
[[nodiscard]] bool replaceFileContents(const std::string &path, std::string_view bytes);

// Removes the temporary files that a replacement of one of these files left when its process
// was killed (".NAME.PID.N.tmp" beside each file, of a process that no longer runs); files of
// running processes, this one included, are left alone. Returns how many were removed.
size_t removeAbandonedTemporaries(const std::vector<std::string> &paths);

} // namespace bv
