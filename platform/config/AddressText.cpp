#include "platform/config/AddressText.h"

namespace ecto {

std::string AddressText::WithoutUserInfo(std::string_view address) {
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos) return std::string(address);
    const std::size_t hostStart = scheme + 3;
    // The authority ends at the path, the query or the fragment; its last '@' ends the user
    // information (a password may hold '@' itself).
    const std::size_t authorityEnd = address.find_first_of("/?#", hostStart);
    const std::string_view authority = address.substr(hostStart, authorityEnd - hostStart);
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos) return std::string(address);
    std::string out(address.substr(0, hostStart));
    out += address.substr(hostStart + at + 1);
    return out;
}

}  // namespace ecto
