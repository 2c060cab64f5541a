#pragma once
// Web addresses as the app shows them in messages and logs: never with the user information
// ("name:password@") that an address may carry, so a password written into a setting cannot
// leak through an error message, the log or a recorded event.
#include <string>
#include <string_view>

namespace ecto {

class AddressText {
public:
    AddressText() = delete;

    // "https://me:pw@example.org/x" -> "https://example.org/x". Text without "scheme://" or
    // without user information comes back unchanged.
    static std::string WithoutUserInfo(std::string_view address);
};

}  // namespace ecto
