#pragma once

#include "foundation/RcString.h"

#include <vector>

namespace bv {

class ProfileFile;

// Page 6 "参照履歴の整理": the viewer's list of opened paths (section Path).
class PathHistoryPage
{
public:
    // Keys 1 … nPath, empty values skipped, in key order; `currentLog` cannot be removed.
    PathHistoryPage(const ProfileFile &viewerSettings, RcString currentLog);
    PathHistoryPage(std::vector<RcString> paths, RcString currentLog)
        : m_paths(std::move(paths)), m_current(std::move(currentLog))
    {
    }

    const std::vector<RcString> &paths() const { return m_paths; }

    // "追加": the text is not empty and not in the list (bytes compared).
    bool canAdd(const RcString &text) const;
    // Appends the text; its position, or -1 when it cannot be added.
    int add(const RcString &text);
    // "削除": any path except the viewer's current log.
    bool canRemove(int index) const;
    bool remove(int index);
    // "クリア": while there is more than one path; keeps the first.
    bool canClear() const { return m_paths.size() > 1; }
    void clear();

    // nPath and keys 1 … n.
    void write(ProfileFile &viewerSettings) const;

private:
    std::vector<RcString> m_paths;
    RcString m_current;
};

} // namespace bv
