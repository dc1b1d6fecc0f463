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
