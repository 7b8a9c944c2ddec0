#include "com/module.h"
#include "vb/text.h"

#include <dlfcn.h>
#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace com {

std::string LibraryFileName(const std::string& dllName) {
  std::string base = dllName;
  if (base.size() > 3 && base.compare(base.size() - 3, 3, ".so") == 0) return base;
  if (base.size() > 4) {
    if (vb::LCase(base.substr(base.size() - 4)) == ".dll") base.resize(base.size() - 4);
  }
  return "lib" + base + ".so";
}

std::filesystem::path LibraryPath(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  std::filesystem::path fp(p);
  return fp.parent_path() / LibraryFileName(fp.filename().string());
}

std::filesystem::path ModuleFolder(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return std::filesystem::current_path();
  // The loader names a module by the path it was first loaded through, for as long as it stays
  // loaded, and that path may be a link in a folder that goes (or is pointed elsewhere) meanwhile:
  // a later load through another path to the same file reuses the module under the first name. The
  // folder is therefore resolved once a loaded module, at the first question, and kept: every later
  // object of the module finds the folder its file was found in, not a folder that has gone.
  static std::mutex mutex;
  static std::map<std::pair<const void*, std::string>, std::filesystem::path> folders;
  const std::pair<const void*, std::string> key{info.dli_fbase, info.dli_fname};
  std::lock_guard lock(mutex);
  if (const auto it = folders.find(key); it != folders.end()) return it->second;
  std::error_code ec;
  auto p = std::filesystem::canonical(info.dli_fname, ec);
  if (ec) p = std::filesystem::absolute(info.dli_fname);
  return folders.emplace(key, p.parent_path()).first->second;
}

std::optional<std::string> ReadExportedText(const std::filesystem::path& file, const std::string& symbol) {
  // Only the parts the look-up needs are read: the file header, the section table, the dynamic
  // symbol table with its names, and the symbol's own bytes (a library with debugging information
  // is mostly sections that play no part here).
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  if (end < 0) return std::nullopt;
  const auto size = static_cast<uint64_t>(end);
  if (size < sizeof(Elf64_Ehdr) || size > (uint64_t{1} << 31)) return std::nullopt;

  auto within = [&](uint64_t off, uint64_t len) { return off <= size && len <= size - off; };
  // len bytes at off into `into`; false when they do not all lie in the file.
  auto readAt = [&](uint64_t off, void* into, uint64_t len) {
    if (!within(off, len)) return false;
    if (len == 0) return true;
    in.seekg(static_cast<std::streamoff>(off));
    return static_cast<bool>(in.read(static_cast<char*>(into), static_cast<std::streamsize>(len)));
  };

  Elf64_Ehdr eh;
  if (!readAt(0, &eh, sizeof eh)) return std::nullopt;
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
      eh.e_type != ET_DYN || eh.e_shentsize != sizeof(Elf64_Shdr))
    return std::nullopt;
  std::vector<Elf64_Shdr> sections(eh.e_shnum);
  if (!readAt(eh.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr))) return std::nullopt;

  for (const Elf64_Shdr& sh : sections) {
    if (sh.sh_type != SHT_DYNSYM || sh.sh_link >= sections.size() || sh.sh_entsize != sizeof(Elf64_Sym)) continue;
    const Elf64_Shdr& strtab = sections[sh.sh_link];
    if (!within(sh.sh_offset, sh.sh_size) || !within(strtab.sh_offset, strtab.sh_size)) return std::nullopt;
    const size_t count = sh.sh_size / sizeof(Elf64_Sym);
    std::string symbols, names;
    symbols.resize(count * sizeof(Elf64_Sym));
    names.resize(strtab.sh_size);
    if (!readAt(sh.sh_offset, symbols.data(), symbols.size()) || !readAt(strtab.sh_offset, names.data(), names.size()))
      return std::nullopt;
    for (size_t n = 0; n < count; ++n) {
      Elf64_Sym sym;
      std::memcpy(&sym, symbols.data() + n * sizeof sym, sizeof sym);
      if (sym.st_name >= names.size() || sym.st_shndx == SHN_UNDEF || sym.st_shndx >= sections.size()) continue;
      const char* name = names.data() + sym.st_name;
      const size_t maxLen = names.size() - sym.st_name;
      if (strnlen(name, maxLen) == maxLen || symbol != name) continue;
      const Elf64_Shdr& home = sections[sym.st_shndx];
      if (home.sh_type == SHT_NOBITS || sym.st_value < home.sh_addr) return std::nullopt;
      const uint64_t off = home.sh_offset + (sym.st_value - home.sh_addr);
      if (!within(off, sym.st_size)) return std::nullopt;
      std::string text;
      text.resize(sym.st_size);
      if (!readAt(off, text.data(), text.size())) return std::nullopt;
      if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
      return text;
    }
  }
  return std::nullopt;
}

}  // namespace com
