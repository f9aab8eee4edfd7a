#pragma once

#include <string>

namespace bv {

// An exclusive advisory lock (flock) shared by every process that writes one file, so that two
// running copies of the program take turns at re-reading and replacing it. The lock is held
// on a hidden file beside the target (".NAME.lock"), because the target itself is replaced by
// a rename on each write and a lock on it would stay with the old inode. Blocks until the lock
// is free; when the lock file cannot be opened (a folder that cannot be written), nothing is
// locked and the write that follows fails by itself.
class FileLock
{
public:
    explicit FileLock(const std::string &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool locked() const { return m_fd >= 0; }

    // The lock file's name for a target path.
    static std::string lockPathOf(const std::string &path);

private:
    int m_fd = -1;
};

} // namespace bv
