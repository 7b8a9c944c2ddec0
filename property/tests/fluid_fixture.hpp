// Small fluid documents and fluid folders for the loader and export tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "document_writer.hpp"
#include "fluid_file.hpp"
#include "fluid_key.hpp"

namespace tavrin_test {

// A fresh folder below the system's temporary folder, removed again at the end of the test.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("tavrin_test_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

inline void write_bytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void write_fluid(const std::filesystem::path& p, const std::string& document) {
    const std::string failure = TAVRIN::write_fluid_file(p.string(), document, TAVRIN::fluid_key_text());
    if (!failure.empty()) throw std::runtime_error(failure);
}

}  // namespace tavrin_test
