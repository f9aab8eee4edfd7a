/*
 * Chooses the folder for the program's own files and builds their paths from it. The override from
 * the environment comes first, then the executable's folder if it is writable, then a folder of
 * the user; the first and the last are created on the way. Nothing is cached, so each path
 * function makes the whole choice again.
 */
#include "platform/ProgramFolder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace bv {

namespace {

std::string withSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// mkdir -p; existing folders are fine.
void makeFolders(const std::string &folder)
{
    // Starting at 1 passes over the root slash. "/a/b/" makes "/a", then "/a/b", and the last step
    // with the slash meets EEXIST.
    for (size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos == folder.size() || folder[pos] == '/') {
            std::string part = folder.substr(0, pos);
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                return;
        }
    }
}

std::string executableFolder()
{
    std::string buffer(4096, '\0');
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink neither ends the text with NUL nor reports a cut, so a full buffer counts as a path
    // that did not fit.
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size())
        return {};
    buffer.resize(static_cast<size_t>(n));
    size_t slash = buffer.rfind('/');
    if (slash == std::string::npos)
        return {};
    return buffer.substr(0, slash + 1);
}

std::string userFolder()
{
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/')
        return withSlash(xdg) + "brisvane/";
    const char *home = std::getenv("HOME");
    if (home && *home)
        return withSlash(home) + ".config/brisvane/";
    return withSlash(executableFolder());
}

} // namespace

std::string programFolder()
{
    if (const char *override = std::getenv("BRISVANE_HOME"); override && *override) {
        std::string folder = withSlash(override);
        makeFolders(folder);
        return folder;
    }
    std::string exe = executableFolder();
    if (!exe.empty() && ::access(exe.c_str(), W_OK) == 0)
        return exe;
    std::string folder = userFolder();
    makeFolders(folder);
    return folder;
}

std::string viewerSettingsPath()
{
    return programFolder() + ViewerSettingsName;
}

std::string statisticsSettingsPath()
{
    return programFolder() + StatisticsSettingsName;
}

std::string hostDatabasePath()
{
    return programFolder() + HostDatabaseName;
}

} // namespace bv
