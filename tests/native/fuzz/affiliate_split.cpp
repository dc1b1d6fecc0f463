// The split of fxzel.ini's "Location" into affiliate and sub-affiliate, fed
// with any text: the fields stay terminated and within 63 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PurchaseAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string location(reinterpret_cast<const char*>(data), size);  // cut at the first zero byte
    const PurchaseAddress::Affiliate split = PurchaseAddress::Split(location.c_str());
    const size_t affiliate = strnlen(split.affiliate, sizeof split.affiliate);
    const size_t subAffiliate = strnlen(split.subAffiliate, sizeof split.subAffiliate);
    if (affiliate >= sizeof split.affiliate || subAffiliate >= sizeof split.subAffiliate) std::abort();
    if (affiliate == 0) std::abort();  // an empty affiliate is always replaced by the default
    return 0;
}
