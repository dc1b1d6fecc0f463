// Linked into every shipped module in place of the C++ runtime's verbose
// terminate handler, whose name demangler alone is some 45 KB of each module.
// The suite lets no exception escape, and a GUI program has no console to print
// the uncaught exception's name on; ending at once is all the handler did that
// anyone would see.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    std::abort();
}
}  // namespace __gnu_cxx
