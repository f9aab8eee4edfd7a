#pragma once

namespace bv {

// What is known of a host's name. The values index the host colour table of the lists and are
// the numbers `brisvane-cli resolve` prints, so they never change.
enum class LookupState : int
{
    Pending = 0,  // "逆引き中（未完）": nothing known yet
    Resolved = 1, // "逆引き済み"
    Failed = 2,   // "逆引き失敗"
    NotAsked = 3, // "逆引きせず": the host is given by name
};

} // namespace bv
