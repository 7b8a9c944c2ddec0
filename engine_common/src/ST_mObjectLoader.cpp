#include "engine_common/ST_mObjectLoader.h"

#include <dlfcn.h>

#include "com/module.h"
#include "com/server.h"
#include "vb/error.h"

namespace st {

namespace {

// The two interface identifiers, parsed once per thread on first use.
struct InterfaceIds {
  bool parsed = false;
  com::Guid classFactory;
  com::Guid unknown;
};

const InterfaceIds& Ids() {
  thread_local InterfaceIds ids;
  if (!ids.parsed) {
    ids.classFactory = *com::GuidFromString(com::kIID_IClassFactory);
    ids.unknown = *com::GuidFromString(com::kIID_IUnknown);
    ids.parsed = true;
  }
  return ids;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

using GetClassObjectFn = int32_t (*)(const com::Guid*, const com::Guid*, void**);

}  // namespace

com::ObjectPtr CreateObjectFromDll(const std::string& dllPath, const std::string& className) {
  return GetClsidFromTypeLib(dllPath, dllPath, className);
}

com::ObjectPtr GetClsidFromTypeLib(const std::string& dllPath, const std::string& typeLibPath,
                                   const std::string& className) {
  // The type library is read from the file as data; the library's code is not loaded for it.
  const auto text = com::ReadExportedText(com::LibraryPath(typeLibPath), "ComTypeLibrary");
  if (!text) vb::Raise(com::hr::CantLoadLibrary);
  for (const com::TypeInfo& t : com::ParseTypeLibrary(*text)) {
    if (t.name != className) continue;
    if (t.kind != com::TypeKind::CoClass) break;
    return CreateInstanceFromDll(dllPath, t.guid);
  }
  vb::Raise(kClassNotFoundInTypeLibrary, "Class not found in type library");
}

com::ObjectPtr CreateInstanceFromDll(const std::string& dllPath, const com::Guid& clsid) {
  const std::string file = com::LibraryPath(dllPath).string();
  bool loadedHere = false;
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (module) {
    dlclose(module);  // a look-up of a loaded module takes no reference of its own
  } else {
    module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) vb::Raise(vb::err::FileNotFound, vb::ErrorText(vb::err::FileNotFound) + " " + Quoted(dllPath));
    loadedHere = true;
  }
  auto fail = [&](int32_t number, std::string description = {}) {
    if (loadedHere) dlclose(module);
    if (description.empty()) vb::Raise(number);
    vb::Raise(number, std::move(description));
  };

  auto entry = reinterpret_cast<GetClassObjectFn>(dlsym(module, "DllGetClassObject"));
  if (!entry) fail(vb::err::DllEntryPointNotFound, "Can't find dll entry point DllGetClasesObject in " + Quoted(dllPath));

  const InterfaceIds& ids = Ids();
  void* raw = nullptr;
  if (const int32_t hr = entry(&clsid, &ids.classFactory, &raw); hr != com::hr::Ok || raw == nullptr)
    fail(hr != com::hr::Ok ? hr : com::hr::Pointer);
  auto* factory = static_cast<com::ClassFactory*>(raw);
  com::ObjectPtr object;
  const int32_t hr = factory->CreateInstance(ids.unknown, object);
  factory->Release();
  if (hr != com::hr::Ok || !object) fail(hr != com::hr::Ok ? hr : com::hr::Fail);
  return object;
}

}  // namespace st
