#pragma once
// The one way the tool writes a SHA-256 digest as text.

#include <memory>
#include <string>
#include <string_view>

namespace lexora {

// The SHA-256 digest of the bytes as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

// The same digest over bytes given a piece at a time.
class Sha256 {
public:
    Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;
    ~Sha256();

    void update(std::string_view piece);
    // The digest of everything given, as sha256_hex writes it.
    std::string hex();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// True when the text has the form sha256_hex gives: exactly 64 lower-case hexadecimal digits.
bool is_sha256_hex(std::string_view text);

}  // namespace lexora
