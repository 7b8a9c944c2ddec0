#include "engine_common/ST_mObjectLoader.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "com/module.h"
#include "com/server.h"
#include "vb/error.h"

namespace st {

namespace {

// The two interface identifiers, parsed once.
struct InterfaceIds {
  com::Guid classFactory;
  com::Guid unknown;
};

const InterfaceIds& Ids() {
  static const InterfaceIds ids{*com::GuidFromString(com::kIID_IClassFactory), *com::GuidFromString(com::kIID_IUnknown)};
  return ids;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

using GetClassObjectFn = int32_t (*)(const com::Guid*, const com::Guid*, void**);

// What a library file is on disk: the same path with another identity is another file (a library
// rebuilt or replaced since it was read).
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::string& file) {
  struct stat st{};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// What creation needs of a library file, kept for the process so that creating an object costs a
// look-up, not a read of the file: its type library as read from the file (kept while the file is
// the same; a file that has gone or changed is read again, and reports what it reports then), and
// the factory entry of the library once it has been loaded and has created an object (a library
// loaded here stays loaded). Failures are never kept: a library that fails fails again, with its
// error, on every call.
class LibraryCache {
 public:
  struct TypeLibraryText {
    std::vector<com::TypeInfo> types;
  };
  using Types = std::shared_ptr<const TypeLibraryText>;

  Types TypeLibrary(const std::string& file) {
    const std::optional<FileIdentity> identity = IdentityOf(file);
    if (!identity) return nullptr;
    {
      std::lock_guard lock(mutex_);
      if (auto it = types_.find(file); it != types_.end() && it->second.identity == *identity)
        return it->second.types;
    }
    // Read outside the lock: other threads create objects of libraries read already meanwhile.
    const auto text = com::ReadExportedText(file, "ComTypeLibrary");
    if (!text) return nullptr;
    auto types = std::make_shared<const TypeLibraryText>(TypeLibraryText{com::ParseTypeLibrary(*text)});
    std::lock_guard lock(mutex_);
    types_[file] = {*identity, types};
    return types;
  }

  GetClassObjectFn Entry(const std::string& file) {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(file);
    return it == entries_.end() ? nullptr : it->second.entry;
  }
  void KeepEntry(const std::string& file, GetClassObjectFn entry) {
    std::lock_guard lock(mutex_);
    entries_.emplace(file, Loaded{entry});
  }

 private:
  struct Read {
    FileIdentity identity;
    Types types;
  };
  std::mutex mutex_;
  std::map<std::string, Read> types_;
  struct Loaded {
    GetClassObjectFn entry;
  };
  std::map<std::string, Loaded> entries_;
};

// Never destroyed: objects may still be created while the process ends.
LibraryCache& Libraries() {
  static LibraryCache* cache = new LibraryCache;
  return *cache;
}

// Creates the object through the library's factory entry; a failure is raised with its code.
com::ObjectPtr CreateThrough(GetClassObjectFn entry, const com::Guid& clsid, int32_t& failure) {
  const InterfaceIds& ids = Ids();
  void* raw = nullptr;
  if (const int32_t hr = entry(&clsid, &ids.classFactory, &raw); hr != com::hr::Ok || raw == nullptr) {
    failure = hr != com::hr::Ok ? hr : com::hr::Pointer;
    return nullptr;
  }
  auto* factory = static_cast<com::ClassFactory*>(raw);
  com::ObjectPtr object;
  const int32_t hr = factory->CreateInstance(ids.unknown, object);
  factory->Release();
  if (hr != com::hr::Ok || !object) failure = hr != com::hr::Ok ? hr : com::hr::Fail;
  return object;
}

}  // namespace

com::ObjectPtr CreateObjectFromDll(const std::string& dllPath, const std::string& className) {
  return GetClsidFromTypeLib(dllPath, dllPath, className);
}

com::ObjectPtr GetClsidFromTypeLib(const std::string& dllPath, const std::string& typeLibPath,
                                   const std::string& className) {
  // The type library is read from the file as data; the library's code is not loaded for it.
  const LibraryCache::Types types = Libraries().TypeLibrary(com::LibraryPath(typeLibPath).string());
  if (!types) vb::Raise(com::hr::CantLoadLibrary);
  for (const com::TypeInfo& t : types->types) {
    if (t.name != className) continue;
    if (t.kind != com::TypeKind::CoClass) break;
    return CreateInstanceFromDll(dllPath, t.guid);
  }
  vb::Raise(kClassNotFoundInTypeLibrary, "Class not found in type library");
}

com::ObjectPtr CreateInstanceFromDll(const std::string& dllPath, const com::Guid& clsid) {
  const std::string file = com::LibraryPath(dllPath).string();
  int32_t failure = 0;
  if (const GetClassObjectFn kept = Libraries().Entry(file)) {
    com::ObjectPtr object = CreateThrough(kept, clsid, failure);
    if (!object) vb::Raise(failure);
    return object;
  }
  // A library loaded already (by another path to it, or linked in) is used with a reference of
  // our own; one loaded here is unloaded again when it creates nothing.
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (!module) module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) vb::Raise(vb::err::FileNotFound, vb::ErrorText(vb::err::FileNotFound) + " " + Quoted(dllPath));
  auto entry = reinterpret_cast<GetClassObjectFn>(dlsym(module, "DllGetClassObject"));
  if (!entry) {
    dlclose(module);
    vb::Raise(vb::err::DllEntryPointNotFound, "Can't find dll entry point DllGetClasesObject in " + Quoted(dllPath));
  }
  com::ObjectPtr object = CreateThrough(entry, clsid, failure);
  if (!object) {
    dlclose(module);
    vb::Raise(failure);
  }
  Libraries().KeepEntry(file, entry);  // the reference taken above keeps the library loaded
  return object;
}

}  // namespace st
