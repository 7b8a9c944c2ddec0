/*
 * Enciphers and deciphers data in counter mode with LibTomCrypt, under a key hashed from a text.
 * The create step registers the algorithms in the library's tables and keeps their indices and
 * sizes in the object. A successful set_key must come next, because transform refuses a key whose
 * length is not key_size. From there decrypt_file reads a file, splits it into IV and ciphertext
 * and hands both to decrypt, which, like encrypt, ends in the one cipher loop in transform.
 * Failures come back as a null pointer or false.
 */
#include "tomcrypt.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "vb/error.h"

namespace QPX {

namespace {
using spdlog::level::warn;
}

// Goes through cipher, hash, key size and generator in turn and builds the object only after the
// last check, so a caller gets either a complete object or null. Registrations made before a
// failing step stay in the library's tables.
std::shared_ptr<TomCrypt> TomCrypt::create(const ltc_cipher_descriptor& cipher,
                                           const char* cipher_name,
                                           const ltc_hash_descriptor& hash, const char* hash_name,
                                           const ltc_prng_descriptor& prng,
                                           const char* prng_name) {
    auto logger = TAVRIN::library_logger();
    if (register_cipher(&cipher) == -1) {
        TAVRIN::log_plain(logger, warn, "Error registering \"{}\", initialization failed.", cipher_name);
        return nullptr;
    }
    // The lookup goes by name, so cipher_name must equal the name held in the descriptor;
    // otherwise this gives -1 although the registration succeeded.
    const int cipher_index = find_cipher(cipher_name);
    if (cipher_index == -1) {
        TAVRIN::log_plain(logger, warn, "Invalid cipher \"{}\", initialization failed.", cipher_name);
        return nullptr;
    }
    if (register_hash(&hash) == -1) {
        TAVRIN::log_plain(logger, warn, "Error registering \"{}\", initialization failed.", hash_name);
        return nullptr;
    }
    const int hash_index = find_hash(hash_name);
    if (hash_index == -1) {
        TAVRIN::log_plain(logger, warn, "Invalid hash \"{}\", initialization failed.", hash_name);
        return nullptr;
    }
    // The whole digest serves as the key, so its length must be a key size of the cipher. The
    // keysize call lowers its argument to the nearest size supported: 32 stays 32 for AES, while a
    // 20-byte digest would come back as 16 and be refused by the comparison.
    const unsigned long digest = hash_descriptor[hash_index].hashsize;
    int key_size = static_cast<int>(digest);
    if (cipher_descriptor[cipher_index].keysize(&key_size) != CRYPT_OK ||
        key_size != static_cast<int>(digest)) {
        TAVRIN::log_plain(logger, warn, "Invalid key size \"{}\", initialization failed.", key_size);
        return nullptr;
    }
    if (register_prng(&prng) == -1) {
        TAVRIN::log_plain(logger, warn,
                          "Error registering \"{}\" pseudo random number generator, initialization failed.",
                          prng_name);
        return nullptr;
    }
    const int prng_index = find_prng(prng_name);
    if (prng_index == -1) {
        TAVRIN::log_plain(logger, warn,
                          "Invalid pseudo random number generator \"{}\", initialization failed.",
                          prng_name);
        return nullptr;
    }
    auto crypt = std::make_shared<TomCrypt>();
    crypt->cipher_index = cipher_index;
    crypt->hash_index = hash_index;
    crypt->prng_index = prng_index;
    // Counter mode needs one cipher block as its starting counter, 16 bytes for AES, and the data
    // is worked through in pieces of the same size.
    crypt->iv_size = static_cast<unsigned>(cipher_descriptor[cipher_index].block_length);
    crypt->chunk_size = crypt->iv_size;
    crypt->key_size = static_cast<unsigned>(digest);
    crypt->logger = logger;
    return crypt;
}

std::shared_ptr<TomCrypt> TomCrypt::create_default() {
    return create(aes_desc, "aes", sha256_desc, "sha256", yarrow_desc, "yarrow");
}

// Only the first 512 bytes of the text count, so longer texts that agree that far give the same
// key. An empty text is refused and leaves an earlier key in place.
bool TomCrypt::set_key(const std::string& key_text) {
    if (key_text.empty()) return false;
    const std::size_t length = key_text.size() < 512 ? key_text.size() : 512;
    std::vector<unsigned char> digest(key_size == 0 ? 64 : key_size);
    // Carries the room in the buffer into the call and the number of bytes written out of it.
    unsigned long digest_length = static_cast<unsigned long>(digest.size());
    const int err = hash_memory(hash_index, reinterpret_cast<const unsigned char*>(key_text.data()),
                                length, digest.data(), &digest_length);
    if (err != CRYPT_OK) {
        TAVRIN::log_plain(logger, warn, "Error hashing key: \"{}\"", error_to_string(err));
        // With the key emptied, transform refuses to run instead of going on with the earlier key.
        key.clear();
        return false;
    }
    key.assign(reinterpret_cast<const char*>(digest.data()), digest_length);
    return true;
}

bool TomCrypt::decrypt_file(const std::string& path, std::string& output) const {
    // Opened as every file of the program is (only a regular file, without waiting for a pipe)
    // and refused from its size before it is loaded.
    std::string content;
    try {
        content = vb::ReadRegularFile(path, fluid_file_limit);
    } catch (const vb::Error& e) {
        TAVRIN::log_plain(logger, warn, "Input file could not be opened!");
        TAVRIN::log_plain(logger, warn, "Error code: {}", e.Description());
        return false;
    }
    // Byte 128 must exist before it is read below. A file of exactly 129 bytes passes and
    // deciphers to an empty document.
    if (content.size() <= 128) {
        TAVRIN::log_plain(logger, warn, "Empty or corrupted file: file size too small.");
        return false;
    }
    if (content[128] != '\0') {
        TAVRIN::log_plain(logger, warn, "Empty or corrupted file: missing IV delimiter.");
        return false;
    }
    CipherText input;
    // The IV ends at the first zero byte, which exists at 128 at the latest. A zero inside the IV
    // would cut it short, and transform would then refuse its length.
    const std::size_t iv_end = content.find('\0');
    input.iv = content.substr(0, iv_end < 128 ? iv_end : 128);
    input.data = content.substr(header_size);
    CipherText plain;
    if (!decrypt(input, plain)) {
        TAVRIN::log_plain(logger, warn, "Decryption failed!");
        return false;
    }
    output = std::move(plain.data);
    return true;
}

bool TomCrypt::decrypt(const CipherText& input, CipherText& output) const {
    output.iv = input.iv;
    // Counter mode XORs the data with a key stream, so the enciphering routine also deciphers: a
    // second run with the same key and IV restores the text.
    return transform(input, output, &ctr_encrypt);
}

bool TomCrypt::encrypt(const CipherText& input, CipherText& output) const {
    output.iv = input.iv;
    return transform(input, output, &ctr_encrypt);
}

bool TomCrypt::transform(const CipherText& input, CipherText& output, Routine routine) const {
    if (input.iv.size() != iv_size) {
        TAVRIN::log_plain(logger, warn, "IV sizes do not match: {} vs. {}", iv_size, input.iv.size());
        return false;
    }
    if (key.size() != key_size) {
        TAVRIN::log_plain(logger, warn, "Key sizes do not match: {} vs. {}", key_size, key.size());
        return false;
    }
    symmetric_CTR ctr;
    // The call is given no IV length, hence the size check above. The counter is stepped from its
    // first byte; with the other byte order only the first block would still decipher correctly.
    int err = ctr_start(cipher_index, reinterpret_cast<const unsigned char*>(input.iv.data()),
                        reinterpret_cast<const unsigned char*>(key.data()), static_cast<int>(key.size()),
                        0, CTR_COUNTER_LITTLE_ENDIAN, &ctr);
    if (err != CRYPT_OK) {
        TAVRIN::log_plain(logger, warn, "ctr_start error: {}", error_to_string(err));
        return false;
    }
    std::string result(input.data.size(), '\0');
    // The counter state lives in ctr, so the pieces must go through in order. With 16-byte pieces,
    // 40 bytes are taken as 16, 16 and 8.
    for (std::size_t offset = 0; offset < input.data.size(); offset += chunk_size) {
        const std::size_t piece =
            input.data.size() - offset < chunk_size ? input.data.size() - offset : chunk_size;
        err = routine(reinterpret_cast<const unsigned char*>(input.data.data()) + offset,
                      reinterpret_cast<unsigned char*>(result.data()) + offset, piece, &ctr);
        if (err != CRYPT_OK) {
            TAVRIN::log_plain(logger, warn, "encrypt/decrypt error: {}", error_to_string(err));
            ctr_done(&ctr);
            return false;
        }
    }
    err = ctr_done(&ctr);
    if (err != CRYPT_OK) {
        TAVRIN::log_plain(logger, warn, "ctr_done error: {}", error_to_string(err));
        return false;
    }
    output.data = std::move(result);
    return true;
}

}  // namespace QPX
