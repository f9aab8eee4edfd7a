#pragma once

#include "hosts/PrivateList.h"
#include "lists/ListColors.h"
#include "logs/ParseSettings.h"
#include "platform/IniFile.h"

#include <vector>

namespace bv::test {

// The program keeps a few things for the whole run: the parse flags, the list colour table, the
// private list and the INI layer's file cache. A test that changes one holds its guard, which
// puts the value back when the test ends, however it ends. Every core test is also checked for
// leaving them changed (support/ProcessStateCheck.cpp).

class ParseSettingsGuard
{
public:
    ParseSettingsGuard() : m_saved(parseSettings()) {}
    explicit ParseSettingsGuard(const ParseSettings &settings) : ParseSettingsGuard()
    {
        setParseSettings(settings);
    }
    // Sets the flags as the program does (the local zone's offset read anew).
    ParseSettingsGuard(bool server, bool timeZone) : ParseSettingsGuard()
    {
        setParseSettings(server, timeZone);
    }
    ~ParseSettingsGuard() { setParseSettings(m_saved); }
    ParseSettingsGuard(const ParseSettingsGuard &) = delete;
    ParseSettingsGuard &operator=(const ParseSettingsGuard &) = delete;

private:
    ParseSettings m_saved;
};

class ListColorsGuard
{
public:
    ListColorsGuard() : m_saved(listColors()) {}
    ~ListColorsGuard() { listColors() = m_saved; }
    ListColorsGuard(const ListColorsGuard &) = delete;
    ListColorsGuard &operator=(const ListColorsGuard &) = delete;

private:
    ListColors m_saved;
};

class PrivateListGuard
{
public:
    PrivateListGuard() : m_saved(PrivateList::instance().entries()) {}
    ~PrivateListGuard() { PrivateList::instance().assign(m_saved); }
    PrivateListGuard(const PrivateListGuard &) = delete;
    PrivateListGuard &operator=(const PrivateListGuard &) = delete;

private:
    std::vector<PrivateEntry> m_saved;
};

// The cache starts and ends empty, so no parsed file of one test is seen by another.
class IniCacheGuard
{
public:
    IniCacheGuard() { ini::clearCache(); }
    ~IniCacheGuard() { ini::clearCache(); }
    IniCacheGuard(const IniCacheGuard &) = delete;
    IniCacheGuard &operator=(const IniCacheGuard &) = delete;
};

} // namespace bv::test
