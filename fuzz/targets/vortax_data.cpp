// The property component's data file (Fl_data.bnr). The first byte chooses what the rest is: 0 the
// whole file as stored (magic, version, size and hash damaged too), otherwise the payload, to which
// a valid heading with its size and hash is put here, so that the payload reader sees what the
// input says. A file that is refused raises the component's file error and nothing else.
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "vortax/Errors.h"
#include "vortax/FluidData.h"

using namespace trelmfuzz;

namespace {

uint64_t Fnv1a(const uint8_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

template <class T>
void Put(std::vector<uint8_t>& out, T v) {
  uint8_t b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  out.insert(out.end(), b, b + sizeof(T));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<uint8_t> bytes;
  if (data[0] == 0) {
    bytes.assign(data + 1, data + size);
  } else {
    const uint8_t* payload = data + 1;
    const size_t n = size - 1;
    bytes.assign({'V', 'O', 'R', 'T', 'A', 'X', 'B', 'N'});
    Put<uint32_t>(bytes, vortax::kFormatVersion);
    Put<uint64_t>(bytes, n);
    Put<uint64_t>(bytes, Fnv1a(payload, n));
    bytes.insert(bytes.end(), payload, payload + n);
  }
  const fs::path file = PrivateFolder() / "Fl_data.bnr";
  WriteBytes(file, bytes.data(), bytes.size());
  try {
    const vortax::Database db = vortax::ReadDataFile(file);
    for (const auto& f : db.fluids) Check(db.Find(f->code) != nullptr, "a loaded fluid cannot be found by its code");
  } catch (const vortax::VortaxError& e) {
    Check(e.fault() == vortax::Fault::FileUnreadable, "a damaged data file raised another error than the file error");
  }
  return 0;
}
