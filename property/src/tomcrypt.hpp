// Fluid-file cipher: AES-256 in counter mode, the key being the SHA-256 digest of a key text.
//
// File layout: bytes 0..15 the initial counter block (IV, no zero byte), a zero byte at 16,
// filler up to 127, a zero byte at 128 (the IV delimiter), then the ciphertext, as long as the
// document.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <tomcrypt.h>

#include "foundations.hpp"
#include "vb/readfile.h"

namespace QPX {

// An IV and a data block.
struct CipherText {
    std::string iv;
    std::string data;
};

class TomCrypt {
public:
    using Routine = int (*)(const unsigned char*, unsigned char*, unsigned long, symmetric_CTR*);

    // Registers the descriptors and builds the object; none when a registration fails.
    static std::shared_ptr<TomCrypt> create(const ltc_cipher_descriptor& cipher, const char* cipher_name,
                                            const ltc_hash_descriptor& hash, const char* hash_name,
                                            const ltc_prng_descriptor& prng, const char* prng_name);
    // The library's set: AES, SHA-256, Yarrow.
    static std::shared_ptr<TomCrypt> create_default();

    bool set_key(const std::string& key_text);
    bool decrypt_file(const std::string& path, std::string& output) const;
    bool decrypt(const CipherText& input, CipherText& output) const;
    bool encrypt(const CipherText& input, CipherText& output) const;
    bool transform(const CipherText& input, CipherText& output, Routine routine) const;

    // Size of the header before the ciphertext.
    static constexpr std::size_t header_size = 129;
    // The largest fluid file read: the ones shipped hold some 75 KB (a fluid's equations and its
    // saturated table, enciphered); 16 MB is two hundred times that.
    static constexpr vb::ReadLimit fluid_file_limit{16 * vb::kMegabyte, "fluid file"};

    int cipher_index = -1;
    int hash_index = -1;
    int prng_index = -1;
    unsigned iv_size = 0;
    unsigned key_size = 0;
    unsigned chunk_size = 0;
    std::string key;
    std::shared_ptr<spdlog::logger> logger;
};

}  // namespace QPX
