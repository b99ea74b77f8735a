/*
 * Checks the form of player ids, secrets and display names, and turns secrets into keyed, salted
 * hashes. A Pepper holds the server's key, either loaded from a file or drawn at random. A new
 * salt goes into hash with the secret, and matches repeats that computation with the stored salt
 * to check a secret shown later. Stored hashes are therefore useful only as long as the same key
 * is kept. startCrypto must succeed before a Pepper is made.
 */
#include "server/players.hpp"

#include <sodium.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sextet::server {
namespace {

constexpr std::size_t kPepperBytes = crypto_generichash_KEYBYTES;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr std::size_t kMaxName = 20;

bool lowerHex(std::string_view s, std::size_t n) {
    if (s.size() != n) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool nameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '_' || c == '.';
}

}  // namespace

bool isPlayerId(std::string_view s) { return lowerHex(s, 32); }
bool isSecret(std::string_view s) { return lowerHex(s, 64); }

bool isDisplayName(std::string_view s, std::string& why) {
    // size() counts bytes, which equals characters here because nameChar lets only ASCII through.
    if (s.empty() || s.size() > kMaxName) {
        why = "a name has 1 to 20 characters";
        return false;
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!nameChar(s[i])) {
            why = "a name holds letters, digits, spaces and - _ . only";
            return false;
        }
        // The test for i == 0 comes before s[i - 1], which would otherwise read ahead of the
        // string.
        if (s[i] == ' ' && (i == 0 || i + 1 == s.size() || s[i - 1] == ' ')) {
            why = "a name has no space at either end or two in a row";
            return false;
        }
    }
    return true;
}

// An id starting with 3fa9 gives "Player 3fa9", which itself passes isDisplayName.
std::string defaultName(std::string_view id) { return "Player " + std::string(id.substr(0, 4)); }

// sodium_init returns 1 when the library is already initialised, so a repeated call also counts as
// success.
bool startCrypto() { return sodium_init() >= 0; }

Pepper Pepper::fromBytes(std::string key) {
    if (key.size() != kPepperBytes) throw std::runtime_error("a pepper has 32 bytes");
    Pepper p;
    p.key_ = std::move(key);
    return p;
}

Pepper Pepper::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (key.size() != kPepperBytes) throw std::runtime_error(path + " is not a pepper file (32 bytes)");
        return fromBytes(std::move(key));
    }
    std::string key(kPepperBytes, '\0');
    randombytes_buf(key.data(), key.size());
    // Made owner-only and never replaced: another key would lock every player out.
    const mode_t old = umask(077);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(key.data(), static_cast<std::streamsize>(key.size()));
    // Closing flushes the buffer, so the test of out below also sees a write that failed late, as
    // on a full disk.
    out.close();
    umask(old);
    if (!out) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    return fromBytes(std::move(key));
}

// This key is not written anywhere, so hashes made with it cannot be matched after a restart.
Pepper Pepper::random() {
    std::string key(kPepperBytes, '\0');
    randombytes_buf(key.data(), key.size());
    return fromBytes(std::move(key));
}

std::string Pepper::newSalt() const {
    std::string salt(kSaltBytes, '\0');
    randombytes_buf(salt.data(), salt.size());
    return salt;
}

// The key, the order of salt before secret and the output length all shape the result; changing
// one makes the hashes already stored stop matching.
std::string Pepper::hash(std::string_view salt, std::string_view secret) const {
    crypto_generichash_state state;
    crypto_generichash_init(&state, reinterpret_cast<const unsigned char*>(key_.data()), key_.size(), kHashBytes);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(salt.data()), salt.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(secret.data()), secret.size());
    std::string out(kHashBytes, '\0');
    crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(out.data()), out.size());
    return out;
}

bool Pepper::matches(std::string_view salt, std::string_view stored, std::string_view secret) const {
    const std::string h = hash(salt, secret);
    // Sizes are compared first because sodium_memcmp reads h.size() bytes from both sides. Its
    // running time does not depend on where the bytes differ.
    return stored.size() == h.size() && sodium_memcmp(stored.data(), h.data(), h.size()) == 0;
}

}  // namespace sextet::server
