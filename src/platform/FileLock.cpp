/*
 * Holds the lock through an open descriptor from constructor to destructor.
 */
#include "platform/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace bv {

std::string FileLock::lockPathOf(const std::string &path)
{
    // "a/b.txt" gives "a/.b.txt.lock", and "b.txt" gives ".b.txt.lock".
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string lock = path.substr(0, nameStart);
    lock += '.';
    lock.append(path, nameStart, std::string::npos);
    lock += ".lock";
    return lock;
}

FileLock::FileLock(const std::string &path)
{
    m_fd = ::open(lockPathOf(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (m_fd < 0)
        return;
    // A signal can interrupt the wait, which then starts again; other errors leave locked() false.
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
    }
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the only descriptor releases the lock
}

} // namespace bv
