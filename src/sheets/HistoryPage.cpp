/*
 * Holds an editable copy of the path list: the constructor reads it, edits happen in memory, and
 * nothing is stored until write is called. Adding and removing repeat their own checks, so a
 * refused edit leaves the list as it was.
 */
#include "sheets/HistoryPage.h"

#include "settings/ProfileFile.h"

#include <algorithm>

namespace bv {

PathHistoryPage::PathHistoryPage(const ProfileFile &viewerSettings, RcString currentLog)
    : m_current(std::move(currentLog))
{
    for (const RcString &entry : viewerSettings.readList(settings::viewer::PathHistory))
        if (!entry.empty())
            m_paths.push_back(entry);
}

bool PathHistoryPage::canAdd(const RcString &text) const
{
    return !text.empty() && std::find(m_paths.begin(), m_paths.end(), text) == m_paths.end();
}

int PathHistoryPage::add(const RcString &text)
{
    if (!canAdd(text))
        return -1;
    m_paths.push_back(text);
    return int(m_paths.size()) - 1;
}

bool PathHistoryPage::canRemove(int index) const
{
    // The sign is tested before the conversion, so the -1 of a refused add is turned down here
    // too.
    return index >= 0 && size_t(index) < m_paths.size() && m_paths[size_t(index)] != m_current;
}

bool PathHistoryPage::remove(int index)
{
    if (!canRemove(index))
        return false;
    m_paths.erase(m_paths.begin() + index);
    return true;
}

void PathHistoryPage::clear()
{
    // Without this check, resizing an empty list would append an empty path.
    if (m_paths.size() > 1)
        m_paths.resize(1);
}

void PathHistoryPage::write(ProfileFile &viewerSettings) const
{
    // Like every other key of the sheet: a list that cannot be written reads back as it was.
    (void)viewerSettings.writeList(settings::viewer::PathHistory, m_paths);
}

} // namespace bv
