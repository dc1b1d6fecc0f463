#pragma once
#include <string>
#include <vector>

// As whom a module that answered is started again. fernix often runs with more
// rights than the modules (started by the updater as SYSTEM, or elevated); a
// module started as fernix would get those rights with its plug-ins, help
// viewer and file dialogs. So where fernix's rights exceed the module's, the
// module comes back with the token it ran with. Window-free: the Windows part
// reads the tokens and hands over their users and groups.
class RestartIdentity {
public:
    struct Group {
        std::string sid;
        unsigned long attributes = 0;
    };

    // What a token grants, as far as the choice goes.
    struct Rights {
        bool known = false;
        std::string user;
        bool administrator = false;
    };

    enum class Way {
        AsReplacer,      // as before: the module had the same rights, or no token could be had
        AsModuleToken    // with the module's own token
    };

    // Rights of a token with user and groups: an administrator is SYSTEM or a
    // token whose Administrators group is enabled (not the deny-only group of a
    // filtered token).
    static Rights FromToken(const std::string& user, const std::vector<Group>& groups);
    // The way; *why says why in words for the trace.
    static Way Decide(bool moduleTokenHeld, const Rights& replacer, const Rights& module, const char** why);

    // The way a module was to come back, as the record of stopped programs
    // keeps it; NotRecorded for an entry of a record written before the
    // record kept it.
    enum class Recorded { AsReplacer, AsModuleToken, NotRecorded };

    // Whether a module that a cut-off run left stopped is started by the next
    // run. That run holds no token of it and could start it as fernix only,
    // so a module that was to come back as another identity, or may have
    // been, is left to start at its user's next log-on. Where the system has
    // no tokens (Windows 9x) every program runs with the same rights and each
    // is started. *why says why in words for the trace.
    static bool StartRecorded(Recorded recorded, bool systemHasTokens, const char** why);
};
