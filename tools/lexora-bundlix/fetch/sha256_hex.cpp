/*
 * Writes SHA-256 digests as lower-case hex, either in one call over all the bytes or fed a piece
 * at a time through an OpenSSL digest context that each Sha256 owns.
 */
#include "fetch/sha256_hex.hpp"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>

#include "text/ascii.hpp"

namespace lexora {

namespace {

using Digest = std::array<unsigned char, SHA256_DIGEST_LENGTH>;

// High nibble then low for each byte: 0xba becomes "ba", so 32 bytes give 64 digits.
std::string hex_of(const Digest& digest) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex(2 * digest.size(), '\0');
    for (std::size_t i = 0; i < digest.size(); ++i) {
        hex[2 * i] = digits[digest[i] >> 4];
        hex[2 * i + 1] = digits[digest[i] & 0x0f];
    }
    return hex;
}

}  // namespace

std::string sha256_hex(std::string_view bytes) {
    Digest digest;
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
    return hex_of(digest);
}

// The context is allocated and set to SHA-256 when a Sha256 is made, and freed with it.
struct Sha256::State {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    State() { EVP_DigestInit_ex(context, EVP_sha256(), nullptr); }
    ~State() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;
Sha256::~Sha256() = default;

void Sha256::update(std::string_view piece) { EVP_DigestUpdate(state_->context, piece.data(), piece.size()); }

std::string Sha256::hex() {
    Digest digest;
    unsigned int length = 0;
    // length is not read: the array already has SHA-256's fixed digest size.
    EVP_DigestFinal_ex(state_->context, digest.data(), &length);
    return hex_of(digest);
}

bool is_sha256_hex(std::string_view digest) { return text::is_lower_hex(digest, 2 * SHA256_DIGEST_LENGTH); }

}  // namespace lexora
