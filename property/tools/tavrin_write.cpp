// tavrin_write: enciphers a fluid document (JSON) into a fluid file (.ref) that TAVRIN32 reads.
//
//   tavrin_write <document.json> <fluid.ref> [--key <key text>]
//
// The key text defaults to the one the library uses (TAVRIN_FLUID_KEY or the built-in setting).
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <rapidjson/document.h>

#include "fluid_file.hpp"
#include "fluid_key.hpp"

int main(int argc, char** argv) {
    std::string input, output, key = TAVRIN::fluid_key_text();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--key" && i + 1 < argc) {
            key = argv[++i];
        } else if (input.empty()) {
            input = arg;
        } else if (output.empty()) {
            output = arg;
        } else {
            input.clear();
            break;
        }
    }
    if (input.empty() || output.empty()) {
        std::cerr << "usage: tavrin_write <document.json> <fluid.ref> [--key <key text>]\n";
        return 2;
    }
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << "tavrin_write: cannot open " << input << "\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string document = text.str();

    rapidjson::Document parsed;
    parsed.Parse<rapidjson::kParseFullPrecisionFlag | rapidjson::kParseNanAndInfFlag>(document.c_str());
    if (parsed.HasParseError() || !parsed.IsObject() || !parsed.HasMember("equations") ||
        !parsed["equations"].IsObject()) {
        std::cerr << "tavrin_write: " << input
                  << " is not a fluid document (a JSON object with an \"equations\" object)\n";
        return 1;
    }
    const std::string failure = TAVRIN::write_fluid_file(output, document, key);
    if (!failure.empty()) {
        std::cerr << "tavrin_write: " << failure << "\n";
        return 1;
    }
    std::cout << "wrote " << output << "\n";
    return 0;
}
