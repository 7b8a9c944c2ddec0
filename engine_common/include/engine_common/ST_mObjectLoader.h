#pragma once
// Creates an object of a named class from a library file, without any registration: the class
// identifier comes from the type library the file carries, the object from the file's own class
// factory (DllGetClassObject). Failures are raised as run-time errors:
//   the type library cannot be read          its result code (TYPE_E_CANTLOADLIBRARY)
//   the class is not a coclass of the library &H80040111 "Class not found in type library"
//   the library cannot be loaded             53, "File not found" and the quoted path
//   the library has no DllGetClassObject     453, "Can't find dll entry point DllGetClasesObject in " and the quoted path
//   the factory or the creation fails        the result code they return
// A library loaded here stays loaded for the rest of the process. What creation reads of a library
// file (its type library, its factory entry) is kept for the process: a second object of a library
// costs no reading of the file, while a file that has gone or changed since is read again and
// reports what it reports then.
#include <string>

#include "com/guid.h"
#include "com/object.h"

namespace st {

// dllPath: the full path of the library, as "folder\QUORVAL.dll" or as the file's own path.
com::ObjectPtr CreateObjectFromDll(const std::string& dllPath, const std::string& className);
com::ObjectPtr GetClsidFromTypeLib(const std::string& dllPath, const std::string& typeLibPath,
                                   const std::string& className);
com::ObjectPtr CreateInstanceFromDll(const std::string& dllPath, const com::Guid& clsid);

inline constexpr int32_t kClassNotFoundInTypeLibrary = static_cast<int32_t>(0x80040111u);

}  // namespace st
