/*
 * Enciphers a document in memory, then puts it on disk through a temporary file that is renamed
 * over the target. Each failure returns a reason at once, and the target path is touched only by
 * that last rename.
 */
#include "fluid_file.hpp"

#include <cstdio>
#include <fstream>
#include <random>

#include <boost/filesystem.hpp>

#include "tomcrypt.hpp"

namespace TAVRIN {

namespace {
// 16 random bytes, none of them zero (a zero byte ends the IV in the file).
std::string fresh_iv() {
    std::string iv(16, '\0');
    unsigned char byte = 0;
    for (auto& c : iv) {
        do {
            if (rng_get_bytes(&byte, 1, nullptr) != 1) {
                // Falls back to the system device when the library yields no byte; the cast keeps
                // its low 8 bits.
                std::random_device device;
                byte = static_cast<unsigned char>(device());
            }
        } while (byte == 0);
        c = static_cast<char>(byte);
    }
    return iv;
}
}  // namespace

std::string write_fluid_file(const std::string& path, const std::string& document,
                             const std::string& key_text) {
    auto crypt = QPX::TomCrypt::create_default();
    if (!crypt) return "the cipher could not be set up";
    if (!crypt->set_key(key_text)) return "the key text is empty or could not be hashed";
    QPX::CipherText plain{fresh_iv(), document};
    QPX::CipherText cipher;
    if (!crypt->encrypt(plain, cipher)) return "the document could not be enciphered";

    std::string content = cipher.iv;
    // Zero padding fills the header, so the cipher data starts at header_size even when the IV is
    // shorter.
    content.resize(QPX::TomCrypt::header_size, '\0');
    content += cipher.data;

    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot create " + temporary;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.close();
        // Closing flushes the buffer, so this one test catches failed writes and a failed flush
        // alike.
        if (!out) {
            std::remove(temporary.c_str());
            return "cannot write " + temporary;
        }
    }
    boost::system::error_code ec;
    boost::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::remove(temporary.c_str());
        return "cannot replace " + path + ": " + ec.message();
    }
    return std::string();
}

}  // namespace TAVRIN
