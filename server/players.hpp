#pragma once
// Anonymous players. The app makes a random 128-bit id and a 256-bit secret; the server keeps
// only a keyed hash of the secret, so a copy of the database lets nobody post as a player.
//
// The hash is libsodium's crypto_generichash (BLAKE2b) keyed with the server's pepper, over a
// per-player random salt and the secret. A slow password hash (crypto_pwhash) buys nothing
// here: it slows the guessing of human passwords, and a 256-bit random secret cannot be
// guessed at any speed; it would instead cap posts at a few dozen a second per core and hand
// anyone a cheap way to load the server. The pepper, kept outside the database, means a
// leaked database alone cannot even check a guess.
#include <string>
#include <string_view>

namespace sextet::server {

bool isPlayerId(std::string_view s);   // 32 lowercase hex digits
bool isSecret(std::string_view s);     // 64 lowercase hex digits
// A display name: 1 to 20 letters, digits, spaces and - _ . with no space at either end or
// twice in a row. `why` says what is wrong.
bool isDisplayName(std::string_view s, std::string& why);
std::string defaultName(std::string_view playerId);

class Pepper {
public:
    // The key in `path`, made (32 random bytes, owner-only) when there is none. Several server
    // instances on one database share the same file. Throws std::runtime_error.
    static Pepper load(const std::string& path);
    static Pepper fromBytes(std::string key);   // tests and the fuzzer
    static Pepper random();                     // a store that ends with the process

    std::string newSalt() const;
    std::string hash(std::string_view salt, std::string_view secret) const;
    // In constant time.
    bool matches(std::string_view salt, std::string_view storedHash, std::string_view secret) const;

private:
    std::string key_;
};

// Starts libsodium once; false if it cannot (the server then refuses to start).
bool startCrypto();

}  // namespace sextet::server
