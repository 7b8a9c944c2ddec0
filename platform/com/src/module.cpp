#include "com/module.h"
#include "vb/text.h"

#include <dlfcn.h>
#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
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
  std::error_code ec;
  auto p = std::filesystem::canonical(info.dli_fname, ec);
  if (ec) p = std::filesystem::absolute(info.dli_fname);
  return p.parent_path();
}

std::optional<std::string> ReadExportedText(const std::filesystem::path& file, const std::string& symbol) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const auto size = static_cast<size_t>(in.tellg());
  if (size < sizeof(Elf64_Ehdr) || size > (size_t{1} << 31)) return std::nullopt;
  std::vector<char> image(size);
  in.seekg(0);
  if (!in.read(image.data(), static_cast<std::streamsize>(size))) return std::nullopt;

  auto within = [&](uint64_t off, uint64_t len) { return off <= size && len <= size - off; };
  Elf64_Ehdr eh;
  std::memcpy(&eh, image.data(), sizeof eh);
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
      eh.e_type != ET_DYN || eh.e_shentsize != sizeof(Elf64_Shdr) ||
      !within(eh.e_shoff, uint64_t{eh.e_shnum} * sizeof(Elf64_Shdr)))
    return std::nullopt;
  std::vector<Elf64_Shdr> sections(eh.e_shnum);
  std::memcpy(sections.data(), image.data() + eh.e_shoff, sections.size() * sizeof(Elf64_Shdr));

  for (const Elf64_Shdr& sh : sections) {
    if (sh.sh_type != SHT_DYNSYM || sh.sh_link >= sections.size() || sh.sh_entsize != sizeof(Elf64_Sym)) continue;
    const Elf64_Shdr& strtab = sections[sh.sh_link];
    if (!within(sh.sh_offset, sh.sh_size) || !within(strtab.sh_offset, strtab.sh_size)) return std::nullopt;
    const size_t count = sh.sh_size / sizeof(Elf64_Sym);
    for (size_t i = 0; i < count; ++i) {
      Elf64_Sym sym;
      std::memcpy(&sym, image.data() + sh.sh_offset + i * sizeof sym, sizeof sym);
      if (sym.st_name >= strtab.sh_size || sym.st_shndx == SHN_UNDEF || sym.st_shndx >= sections.size()) continue;
      const char* name = image.data() + strtab.sh_offset + sym.st_name;
      const size_t maxLen = strtab.sh_size - sym.st_name;
      if (strnlen(name, maxLen) == maxLen || symbol != name) continue;
      const Elf64_Shdr& home = sections[sym.st_shndx];
      if (home.sh_type == SHT_NOBITS || sym.st_value < home.sh_addr) return std::nullopt;
      const uint64_t off = home.sh_offset + (sym.st_value - home.sh_addr);
      if (!within(off, sym.st_size)) return std::nullopt;
      std::string text(image.data() + off, sym.st_size);
      if (const auto nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
      return text;
    }
  }
  return std::nullopt;
}

}  // namespace com
