// The component's two classes, created by name from the library:
//   CLVortax.CPhysPropGlobalSetting  where the data file lies, and the fluid of each exchanger side
//   CLVortax.CPhysPropCalculator     the properties of the selected fluids
// The data file is read once per folder and shared, read-only, by every thread; the fluid chosen
// for a side belongs to the thread that chose it and is seen by every calculator on that thread.
#include <sys/stat.h>

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "com/interface.h"
#include "com/module.h"
#include "com/object.h"
#include "com/server.h"
#include "vb/types.h"
#include "vortax/Errors.h"
#include "vortax/FluidData.h"
#include "vortax/IPhysPropCalculator.h"
#include "vortax/PropertyModel.h"

namespace vortax {

namespace {

constexpr const char* kDataFileName = "Fl_data.bnr";
constexpr int32_t kUserDefinedFluid = 9999;

// A Single's shortest text with "." whatever the C library's numeric locale (for the run log).
std::string PointText(float v) {
  char buf[32];
  return {buf, std::to_chars(buf, buf + sizeof buf, v).ptr};
}

// ---- process-wide: the working folder and the data files read so far
// A data file as it was when it was read: read again when its modification time or size differ.
struct FileStamp {
  int64_t seconds = 0, nanoseconds = 0;
  int64_t size = 0;
  bool operator==(const FileStamp&) const = default;
};
struct Shared {
  std::mutex mutex;
  std::string folder;  // as set; empty: the tavrin folder beside this library
  std::string drive;
  struct Loaded {
    std::shared_ptr<const Database> db;
    FileStamp stamp;
  };
  std::map<std::string, Loaded> loaded;
  // Every data set ever read stays here: a side selected on a thread points into its fluids, and a
  // file replaced meanwhile must not free them under it (a file changes rarely; its data are small).
  std::vector<std::shared_ptr<const Database>> kept;
};
Shared& Global() {
  static Shared s;
  return s;
}

std::filesystem::path FolderPath(const std::string& text) {
  if (text.empty()) return com::ModuleFolder(reinterpret_cast<const void*>(&Global)) / "tavrin";
  std::string p = text;
  for (char& c : p)
    if (c == '\\') c = '/';
  return std::filesystem::path(p);
}

// The data of the current working folder, read when it is first asked for (or when the file has
// changed since). The file is looked at (one status call) outside the lock that every thread's
// fluid selection shares; the lock is held for the look-up, and for a read.
const Database& CurrentDatabase() {
  Shared& g = Global();
  std::string folder;
  {
    std::lock_guard lock(g.mutex);
    folder = g.folder;
  }
  const std::filesystem::path file = FolderPath(folder) / kDataFileName;
  const std::string key = file.lexically_normal().string();
  struct stat st{};
  if (::stat(file.c_str(), &st) != 0) Fail(Fault::FileNotOpened, "no data file " + file.string());
  const FileStamp stamp{st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size};
  std::lock_guard lock(g.mutex);
  auto it = g.loaded.find(key);
  if (it != g.loaded.end() && it->second.stamp == stamp) return *it->second.db;
  auto db = std::make_shared<const Database>(ReadDataFile(file));
  g.loaded[key] = {db, stamp};
  g.kept.push_back(db);
  return *db;
}

// ---- per thread: the fluid of each side (plain data: the fluid lives in the kept data sets)
struct SideSelection {
  bool set = false;
  bool userDefined = false;
  int32_t code = 0;
  double conc = 0;
  const Fluid* fluid = nullptr;
};
// The last values this thread evaluated, by fluid, concentration, property code and the state asked
// (temperature, pressure, quality, each bit for bit). An evaluation is a pure function of these (a
// fluid's data never changes once read, and a data file read again makes new fluids beside the
// kept ones), so a value found here is the one Evaluate would give again, to the bit. The ratings
// ask the same states over and over: the secondary fluid at its fixed inlet and outlet, the
// refrigerant at one dew temperature across the trials and passes of a rating, and the same again
// for every model of a selection. A refusal is not kept: it is evaluated, and raised, every time.
class KeptValues {
 public:
  constexpr KeptValues() = default;
  double operator()(const SideSelection& s, int32_t code, double t, double p, double state) {
    const Key key{s.fluid, std::bit_cast<uint64_t>(s.conc), code, std::bit_cast<uint64_t>(t),
                  std::bit_cast<uint64_t>(p), std::bit_cast<uint64_t>(state)};
    Entry& e = entries_[SlotOf(key)];
    if (e.used && e.key == key) return e.value;
    const double value = Evaluate(*s.fluid, s.conc, code, t, p, state);
    e = Entry{true, key, value};
    return value;
  }

 private:
  struct Key {
    const Fluid* fluid;
    uint64_t conc;
    int32_t code;
    uint64_t t, p, state;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct Entry {
    bool used = false;
    Key key{};
    double value = 0;
  };
  static constexpr size_t kSlots = 1024;
  static size_t SlotOf(const Key& k) {
    // (the states of one fluid differ in their low and middle bits: rotated apart, they fold into
    // one word that one multiplication spreads over the slot's bits)
    const uint64_t h = (k.t ^ std::rotl(k.p, 21) ^ std::rotl(k.state, 42) ^ k.conc ^
                        static_cast<uint64_t>(static_cast<uint32_t>(k.code)) ^ reinterpret_cast<uintptr_t>(k.fluid)) *
                       0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 54) % kSlots;
  }
  std::array<Entry, kSlots> entries_{};
};

// What each thread holds: the fluid of each side (1 and 2) and the values last evaluated.
struct ThreadFluids {
  SideSelection sides[3] = {};
  KeptValues kept;
};
thread_local constinit ThreadFluids tFluids;

// This thread's block. Out of line on purpose: a thread-local's address is a call into the dynamic
// linker in a shared library, and inlined code derives it again at every use (three times a property
// asked); taken once here, it stays in a register for the whole evaluation.
[[gnu::noinline]] ThreadFluids& ThisThread() noexcept { return tFluids; }

// Runs f; a component error writes its detail into the caller's error text (when there is one) and
// is raised on with the component's number and fixed text.
template <class F>
auto Guarded(std::string* errText, F&& f) {
  try {
    return f();
  } catch (const VortaxError& e) {
    if (errText) *errText = e.detail();
    throw vb::Error(e.Number(), e.Description(), "CLVortax");
  }
}

// The caller's error-text variable behind an argument by name, or none.
std::string* ErrorTextOf(com::Variant& errText) { return errText.IsRef() ? errText.Get<std::string>() : nullptr; }

// Why the thread's side has no fluid to evaluate: no such side, none selected, or the user-defined
// fluid (kept apart from Selected, which every property call passes through).
[[noreturn]] [[gnu::noinline]] void NoSelection(const ThreadFluids& thread, int side) {
  if (side != 1 && side != 2) Fail(Fault::FluidNotSet, "no fluid side " + std::to_string(side));
  if (!thread.sides[side].set)
    Fail(Fault::FluidNotSet, "no fluid selected for side " + std::to_string(side) + " on this thread");
  Fail(Fault::InvalidProperty, "the user-defined fluid of side " + std::to_string(side) + " has no properties here");
}

inline const SideSelection& Selected(const ThreadFluids& thread, int side) {
  if (side == 1 || side == 2) {
    const SideSelection& s = thread.sides[side];
    if (s.set && !s.userDefined) return s;
  }
  NoSelection(thread, side);
}

int SideOf(const com::Variant& v) {
  const double d = v.ToDouble();
  return (d == 1.0 || d == 2.0) ? static_cast<int>(d) : 0;
}

}  // namespace

class CPhysPropGlobalSetting : public com::Dispatch<CPhysPropGlobalSetting> {
 public:
  static constexpr std::string_view kClassName = "CLVortax.CPhysPropGlobalSetting";
  static const com::MethodTable<CPhysPropGlobalSetting>& Methods();

  // The folder that holds Fl_data.bnr ("\" or "/" separators).
  void SetPhysPropWorkingFolder(std::string folder) {
    Shared& g = Global();
    std::lock_guard lock(g.mutex);
    g.folder = std::move(folder);
  }
  // A drive letter means nothing on this platform: kept, not used.
  void SetPhysPropWorkingDrive(std::string drive) {
    Shared& g = Global();
    std::lock_guard lock(g.mutex);
    g.drive = std::move(drive);
  }
  // Selects the fluid of one side for this thread. The data file is read here; an unknown code or a
  // concentration outside the fluid's table leaves the side without a fluid.
  void SetPhysPropFluid(vb::Integer side, vb::Long code, vb::Single concentration) {
    Guarded(nullptr, [&] {
      if (side != 1 && side != 2) Fail(Fault::InvalidProperty, "no fluid side " + std::to_string(side));
      SideSelection& s = tFluids.sides[side];
      s = SideSelection{};
      if (code == kUserDefinedFluid) {
        s.set = true;
        s.userDefined = true;
        s.code = code;
        return;
      }
      const Database& db = CurrentDatabase();
      const Fluid* f = db.Find(code);
      if (!f) Fail(Fault::InvalidProperty, "fluid code " + std::to_string(code) + " unknown");
      if (!AcceptsConcentration(*f, concentration))
        Fail(Fault::InvalidProperty, f->name + ": concentration " + PointText(concentration) +
                                         " % outside the table");
      s.set = true;
      s.code = code;
      s.conc = concentration;
      s.fluid = f;
    });
  }
};

// The calculator answers by name and through its declared interface; both reach the same
// evaluation, so both give the same values and errors.
class CPhysPropCalculator : public com::Dispatch<CPhysPropCalculator>, public IPhysPropCalculator {
 public:
  static constexpr std::string_view kClassName = "CLVortax.CPhysPropCalculator";
  static const com::MethodTable<CPhysPropCalculator>& Methods();

  void* QueryInterface(const com::Guid& iid) override {
    return com::ImplementsInterfaces<CPhysPropCalculator, IPhysPropCalculator>(*this, iid);
  }

  // ---- by name
  // One property of the side's fluid. Temperature degC and pressure Pa, NotAvailable for the one
  // not given; the state is 0 (liquid), 1 (vapour), a vapour quality, or NotAvailable for a
  // constant. errText receives the detail of a refusal.
  double GetPhysPropByName(vb::Long code, const com::Variant& t, const com::Variant& p, const com::Variant& state,
                           const com::Variant& side, com::Variant errText) {
    return Guarded(ErrorTextOf(errText), [&] {
      ThreadFluids& thread = ThisThread();
      return thread.kept(Selected(thread, SideOf(side)), code, t.ToDouble(), p.ToDouble(), state.ToDouble());
    });
  }

  // values(i) = property codes(i) at the two-phase state (t, p, quality x); codes 32- or 16-bit,
  // values double or Single.
  void Get2phDataByName(const com::Variant& t, const com::Variant& p, const com::Variant& x, const com::Variant& side,
                        com::Variant& codes, com::Variant& values) {
    Guarded(nullptr, [&] {
      const SideSelection& s = Selected(tFluids, SideOf(side));
      const double tt = t.ToDouble(), pp = p.ToDouble(), xx = x.ToDouble();
      if (auto* a = codes.Get<com::Array<vb::Long>>()) PutTwoPhase(s, tt, pp, xx, *a, values);
      else if (auto* b = codes.Get<com::Array<vb::Integer>>()) PutTwoPhase(s, tt, pp, xx, *b, values);
      else vb::Raise(vb::err::TypeMismatch);
    });
  }

  // ---- through IPhysPropCalculator
  double GetPhysProp(vb::Long code, vb::Single t, vb::Single p, vb::Single state, vb::Integer side,
                     std::string& errText) override {
    return Guarded(&errText, [&] {
      ThreadFluids& thread = ThisThread();
      return thread.kept(Selected(thread, SideNumber(side)), code, t, p, state);
    });
  }

  void Get2phData(double t, double p, double x, vb::Integer side, com::Array<vb::Long>& codes,
                  com::Array<double>& values) override {
    Guarded(nullptr, [&] { FillTwoPhase(Selected(tFluids, SideNumber(side)), t, p, x, codes, values); });
  }

 private:
  static int SideNumber(vb::Integer side) { return (side == 1 || side == 2) ? side : 0; }

  // The values of the codes' properties at one two-phase state into values (dimensioned like codes
  // when not allocated).
  template <class Code, class Value>
  static void FillTwoPhase(const SideSelection& s, double t, double p, double x, const com::Array<Code>& codes,
                           com::Array<Value>& values) {
    const int32_t lower = codes.LBound(), upper = codes.UBound();
    if (!values.IsAllocated()) values.ReDim({{lower, upper}});
    for (int32_t i = lower; i <= upper; ++i)
      values(i) = static_cast<Value>(Evaluate(*s.fluid, s.conc, codes(i), t, p, x));
  }
  template <class Code>
  static void PutTwoPhase(const SideSelection& s, double t, double p, double x, const com::Array<Code>& codes,
                          com::Variant& values) {
    codes.LBound();  // an unallocated code list is refused (error 9) before the values are looked at
    if (auto* v = values.Get<com::Array<double>>()) FillTwoPhase(s, t, p, x, codes, *v);
    else if (auto* w = values.Get<com::Array<vb::Single>>()) FillTwoPhase(s, t, p, x, codes, *w);
    else vb::Raise(vb::err::TypeMismatch);
  }
};

const com::MethodTable<CPhysPropGlobalSetting>& CPhysPropGlobalSetting::Methods() {
  static const com::MethodTable<CPhysPropGlobalSetting> table = [] {
    com::MethodTable<CPhysPropGlobalSetting> t;
    t.Add("SetPhysPropWorkingFolder", &CPhysPropGlobalSetting::SetPhysPropWorkingFolder)
        .Add("SetPhysPropWorkingDrive", &CPhysPropGlobalSetting::SetPhysPropWorkingDrive)
        .Add("SetPhysPropFluid", &CPhysPropGlobalSetting::SetPhysPropFluid);
    return t;
  }();
  return table;
}

const com::MethodTable<CPhysPropCalculator>& CPhysPropCalculator::Methods() {
  static const com::MethodTable<CPhysPropCalculator> table = [] {
    com::MethodTable<CPhysPropCalculator> t;
    t.Add("GetPhysProp", &CPhysPropCalculator::GetPhysPropByName)
        .Add("Get2phData", &CPhysPropCalculator::Get2phDataByName);
    return t;
  }();
  return table;
}

}  // namespace vortax

// The library's type library and class factory.
COM_EXPORT const char ComTypeLibrary[] =
    "coclass CLVortax.CPhysPropCalculator {5B1C7E20-9A4D-4F63-8C21-7D0E4A510001}\n"
    "interface _CPhysPropCalculator {5B1C7E20-9A4D-4F63-8C21-7D0E4A510002}\n"
    "coclass CLVortax.CPhysPropGlobalSetting {5B1C7E20-9A4D-4F63-8C21-7D0E4A510003}\n"
    "interface _CPhysPropGlobalSetting {5B1C7E20-9A4D-4F63-8C21-7D0E4A510004}\n";

COM_EXPORT int32_t DllGetClassObject(const com::Guid* clsid, const com::Guid* iid, void** factory) {
  static const com::ClassEntry classes[] = {
      {"CLVortax.CPhysPropCalculator",
       [] { return com::ObjectPtr(std::make_shared<vortax::CPhysPropCalculator>()); }},
      {"CLVortax.CPhysPropGlobalSetting",
       [] { return com::ObjectPtr(std::make_shared<vortax::CPhysPropGlobalSetting>()); }},
  };
  return com::GetClassObject(ComTypeLibrary, classes, clsid, iid, factory);
}
