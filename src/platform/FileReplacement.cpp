/*
 * Writes new contents to a temporary file beside the target and gives it the target's name only
 * when it is complete, so readers see the old file or the new one. A caller writes any number of
 * pieces and then calls commit or commitAsNew; without that the destructor removes the temporary
 * file. A process that dies in between leaves its file behind, and removeAbandonedTemporaries
 * finds it by the process id in its name.
 */
#include "platform/FileReplacement.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bv {

namespace {

// The file a write replaces: a symbolic link is followed so that the link itself survives.
std::string targetOf(const std::string &path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char *real = ::realpath(path.c_str(), nullptr)) {
            std::string target(real);
            std::free(real);
            return target;
        }
    }
    return path;
}

int openTemporary(const std::string &target, std::string &temp)
{
    // The temporary file must lie in the target's folder, because rename and link don't work
    // across file systems.
    const size_t slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        // The process id separates running programs, the counter the files of one program.
        // temporaryOwner parses this form, so the two must change together.
        std::snprintf(suffix, sizeof suffix, ".%d.%u.tmp", static_cast<int>(::getpid()),
                      counter.fetch_add(1));
        temp = folder;
        temp += '.';
        temp += name;
        temp += suffix;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL refuses a name that exists, and just that error is worth another number.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

FileReplacement::FileReplacement(const std::string &path) : m_target(targetOf(path))
{
    m_fd = openTemporary(m_target, m_temp);
    struct stat old;
    if (m_fd >= 0 && ::stat(m_target.c_str(), &old) == 0)
        ::fchmod(m_fd, old.st_mode & 07777); // the old permissions, whatever the umask
}

FileReplacement::~FileReplacement()
{
    discard();
}

bool FileReplacement::write(std::string_view bytes)
{
    // write may take only part of the bytes, so the rest is offered again. A failure sticks in
    // m_ok: later writes and the commit then fail too.
    while (m_ok && m_fd >= 0 && !bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            m_ok = false;
        else
            bytes.remove_prefix(static_cast<size_t>(n));
    }
    return m_ok && m_fd >= 0;
}

bool FileReplacement::finishWriting()
{
    if (m_fd < 0)
        return false;
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    bool ok = m_ok && ::fsync(m_fd) == 0;
    // close stands first so that it runs even when an earlier step failed.
    ok = ::close(m_fd) == 0 && ok;
    m_fd = -1;
    return ok;
}

bool FileReplacement::commit()
{
    const bool ok = finishWriting() && ::rename(m_temp.c_str(), m_target.c_str()) == 0;
    // The temporary name is gone after the rename; clearing it keeps discard from unlinking it.
    if (ok)
        m_temp.clear();
    discard();
    return ok;
}

bool FileReplacement::commitAsNew()
{
    bool created = false;
    if (finishWriting()) {
        // A hard link never replaces an existing name.
        created = ::link(m_temp.c_str(), m_target.c_str()) == 0;
        struct stat st;
        // errno is tested before lstat can change it. The rename is tried only when the link
        // failed for another reason and the target isn't there.
        if (!created && errno != EEXIST && ::lstat(m_target.c_str(), &st) != 0)
            created = ::rename(m_temp.c_str(), m_target.c_str()) == 0; // no links here
    }
    // After a successful link this removes the second name, leaving the target's.
    discard();
    return created;
}

void FileReplacement::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

bool replaceFileContents(const std::string &path, std::string_view bytes)
{
    FileReplacement file(path);
    // After a failed write commit is skipped, and the destructor removes the temporary file.
    return file.write(bytes) && file.commit();
}

namespace {

// The process id of a temporary name ".NAME.PID.N.tmp" for the file NAME; 0 when it is none.
pid_t temporaryOwner(std::string_view entry, std::string_view name)
{
    // For the name "a.log", the entry ".a.log.123.4.tmp" leaves "123.4.tmp" and yields 123. The
    // length test comes first, so the indexes stay inside the entry.
    if (entry.size() <= name.size() + 2 || entry[0] != '.' ||
        entry.substr(1, name.size()) != name || entry[name.size() + 1] != '.')
        return 0;
    std::string_view rest = entry.substr(name.size() + 2);
    constexpr std::string_view Suffix = ".tmp";
    if (rest.size() <= Suffix.size() || rest.substr(rest.size() - Suffix.size()) != Suffix)
        return 0;
    rest.remove_suffix(Suffix.size());
    const size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == rest.size())
        return 0;
    long long pid = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (i == dot)
            continue;
        // A second dot is refused here as a non-digit. The limit stops long digit strings before
        // pid can overflow.
        if (c < '0' || c > '9' || (i < dot && pid > 1'000'000'000))
            return 0;
        if (i < dot)
            pid = pid * 10 + (c - '0');
    }
    return pid > 0 && pid <= 0x7FFFFFFF ? pid_t(pid) : 0;
}

bool processRuns(pid_t pid)
{
    // Signal 0 only asks whether the process exists. A refusal for lack of rights means it does,
    // so ESRCH alone counts as gone.
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

size_t removeAbandonedTemporaries(const std::vector<std::string> &paths)
{
    size_t removed = 0;
    for (const std::string &path : paths) {
        const size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        DIR *dir = ::opendir(folder.c_str());
        if (!dir)
            continue;
        while (const dirent *entry = ::readdir(dir)) {
            const pid_t owner = temporaryOwner(entry->d_name, name);
            // The file of a running process may still be in use, so it stays.
            if (owner == 0 || processRuns(owner))
                continue;
            const std::string temp =
                (slash == std::string::npos ? std::string() : folder) + entry->d_name;
            struct stat st;
            // Only plain files: never follow a link someone put there.
            if (::lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                ::unlink(temp.c_str()) == 0)
                ++removed;
        }
        ::closedir(dir);
    }
    return removed;
}

} // namespace bv
