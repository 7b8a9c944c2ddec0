#pragma once
// Library files and the folders they live in.
#include <filesystem>
#include <optional>
#include <string>

namespace com {

// The file name a library has on this platform: "QUORVAL.dll" -> "libQUORVAL.so". A name that is
// already a shared-object name is kept.
std::string LibraryFileName(const std::string& dllName);
// A path written with "\" separators and a ".dll" name, mapped to the library file it means.
std::filesystem::path LibraryPath(const std::string& path);

// The folder of the loaded module (library or program) that contains `address`: the folder its file
// was found in when first asked (links resolved), the same for the module's whole stay in the process.
std::filesystem::path ModuleFolder(const void* address);

// The exported text `symbol` of a shared library, read from the file without loading it;
// nullopt when the file is not a shared library or has no such symbol.
std::optional<std::string> ReadExportedText(const std::filesystem::path& file, const std::string& symbol);

}  // namespace com
