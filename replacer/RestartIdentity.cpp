#include "RestartIdentity.h"

namespace {

const unsigned long kGroupEnabled = 0x4;
const unsigned long kGroupDenyOnly = 0x10;

}  // namespace

RestartIdentity::Rights RestartIdentity::FromToken(const std::string& user, const std::vector<Group>& groups)
{
    Rights rights;
    rights.known = !user.empty();
    rights.user = user;
    rights.administrator = user == "S-1-5-18";
    for (const Group& group : groups) {
        if (group.sid == "S-1-5-32-544" && (group.attributes & kGroupEnabled) != 0 &&
            (group.attributes & kGroupDenyOnly) == 0)
            rights.administrator = true;
    }
    return rights;
}

RestartIdentity::Way RestartIdentity::Decide(bool moduleTokenHeld, const Rights& replacer, const Rights& module,
                                             const char** why)
{
    const char* reason = nullptr;
    Way way = Way::AsModuleToken;
    if (!moduleTokenHeld || !module.known) {
        reason = "no token of the module";
        way = Way::AsReplacer;
    } else if (replacer.known && replacer.user == module.user && (module.administrator || !replacer.administrator)) {
        reason = "same rights";
        way = Way::AsReplacer;
    } else {
        // Another user, or fernix an administrator where the module was not;
        // also when fernix's own rights cannot be read: the module's token
        // never gives more than the module had.
        reason = "fernix has rights the module had not";
    }
    if (why != nullptr)
        *why = reason;
    return way;
}

bool RestartIdentity::StartRecorded(Recorded recorded, bool systemHasTokens, const char** why)
{
    const char* reason = nullptr;
    bool start = false;
    if (!systemHasTokens) {
        reason = "the system has no tokens";
        start = true;
    } else if (recorded == Recorded::AsReplacer) {
        reason = "it ran with fernix's rights";
        start = true;
    } else if (recorded == Recorded::AsModuleToken) {
        reason = "it ran with rights of its own and its token went with the run that was cut off";
    } else {
        // An older fernix did not say: the module may have run as a user
        // other than fernix's, and it must not get fernix's rights on a guess.
        reason = "the record does not say as whom it ran";
    }
    if (why != nullptr)
        *why = reason;
    return start;
}
