/*
 * Checks what the com layer promises its callers: value coercion, array bounds, calls by method
 * name, identifiers, class factories, library names and typed interfaces. The fixtures are small
 * classes that publish a method table; com::Call finds the name there, fits the arguments to the
 * parameter types and hands back a Variant, so a test sees both the result and what became of its
 * own variables. Failures are compared as run-time error numbers. Objects are local to a test, so
 * the order of the tests does not matter. The last test, built for x86-64 alone, reads processor
 * state from inside a called method.
 */
#include <gtest/gtest.h>

#include "com/guid.h"
#include "com/interface.h"
#include "com/module.h"
#include "com/object.h"
#include "com/server.h"

namespace {

using com::Array;
using com::Variant;

// Turns a raised vb::Error into its number so that it can be compared. 0 means that nothing was
// raised, so a call that wrongly succeeds fails the comparison; an exception of another type
// passes through and fails the test.
int ErrorNumberOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const vb::Error& e) {
    return e.Number();
  }
  return 0;
}

// A small class reached by name, with the parameter forms the engines use.
class Sample : public com::Dispatch<Sample> {
 public:
  static constexpr std::string_view kClassName = "cSample";
  static const com::MethodTable<Sample>& Methods() {
    // Built once, at the first call, and then shared by all objects of the class; it holds member
    // pointers, not object state.
    static const com::MethodTable<Sample> table = [] {
      com::MethodTable<Sample> t;
      t.Add("Twice", &Sample::Twice)
          .Add("Status", &Sample::Status)
          .Add("Fill", &Sample::Fill)
          .Add("Sum", &Sample::Sum)
          .Add("Scale", &Sample::Scale)
          .Add("Folder", &Sample::Folder)
          .Add("Count", &Sample::Count);
      return t;
    }();
    return table;
  }

  double Twice(double& x) { return 2 * x; }
  void Status(vb::Long& lngErr, std::string& sErrMsg) {
    lngErr = 500000;
    // Appends rather than assigns, so the result shows that the caller's text came in as well as
    // went out.
    sErrMsg += "W5013_120_98_18/";
  }
  void Fill(Array<vb::Single>& out) {
    // The upper bound is inclusive, and the value follows the index, not the offset: bounds 1 to 4
    // give 0.5, 1, 1.5, 2.
    for (int32_t i = out.LBound(); i <= out.UBound(); ++i) out(i) = static_cast<vb::Single>(i) * 0.5f;
  }
  Variant Sum(const Array<double>& c) {
    double s = 0;
    for (double v : c.Elements()) s += v;
    return s;
  }
  double Scale(double factor, vb::Integer n) { return factor * n; }
  // An omitted last argument arrives as nullopt and shows as "-", which tells it apart from a
  // drive that was passed.
  std::string Folder(std::string sPath, std::optional<std::string> sDrive) { return sDrive.value_or("-") + sPath; }
  vb::Integer Count() { return ++calls_; }

 private:
  vb::Integer calls_ = 0;
};

TEST(ComVariant, CoercesAsTheRunTimeDoes) {
  EXPECT_DOUBLE_EQ(Variant(vb::Integer{3}).ToDouble(), 3.0);
  // Halves round to the even neighbour. 2.5 giving 2 rules out rounding up, and 3.5 giving 4 on
  // the next line rules out truncation.
  EXPECT_EQ(Variant(2.5).ToInteger(), 2);
  EXPECT_EQ(Variant(3.5f).ToLong(), 4);
  EXPECT_DOUBLE_EQ(Variant(true).ToDouble(), -1.0);
  EXPECT_DOUBLE_EQ(Variant("12.5").ToDouble(), 12.5);
  // 1e35 has no exact Single form; the text must keep to the digits a Single can hold and not show
  // the excess ones of its Double value.
  EXPECT_EQ(Variant(-1e35f).ToString(), "-1E+35");
  EXPECT_EQ(Variant(vb::Long{18}).ToString(), "18");
  EXPECT_EQ(Variant().ToString(), "");
  EXPECT_DOUBLE_EQ(Variant().ToDouble(), 0.0);
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant("abc").ToDouble(); }), vb::err::TypeMismatch);
  // The 16-bit maximum is 32767, so 40000 must raise an error and not wrap round to -25536.
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant(40000.0).ToInteger(); }), vb::err::Overflow);
  // Null is not Empty: an empty Variant reads as 0 or "", while Null in a number raises 94,
  // invalid use of Null.
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant(com::Null{}).ToDouble(); }), 94);
  EXPECT_EQ(ErrorNumberOf([] { (void)Variant(Array<double>(0, 1)).ToDouble(); }), vb::err::TypeMismatch);
}

TEST(ComVariant, ReferenceReadsAndWritesTheVariable) {
  vb::Single x = 1.5f;
  Variant r = Variant::ByRef(x);
  EXPECT_TRUE(r.IsRef());
  EXPECT_EQ(r.Type(), com::VarType::Single);
  // The Double is coerced to the type of the variable referred to, and x itself changes.
  r.Assign(Variant(2.25));
  EXPECT_FLOAT_EQ(x, 2.25f);
  // Value() detaches from the variable, so the later x = 9 must not show in the copy.
  Variant copy = r.Value();
  EXPECT_FALSE(copy.IsRef());
  x = 9;
  EXPECT_FLOAT_EQ(copy.ToSingle(), 2.25f);
}

TEST(ComArray, BoundsAreCheckedAndLowerBoundsKept) {
  Array<double> a = Array<double>::Of(1, {1, 2, 3});
  EXPECT_EQ(a.LBound(), 1);
  EXPECT_EQ(a.UBound(), 3);
  EXPECT_DOUBLE_EQ(a(3), 3);
  EXPECT_EQ(ErrorNumberOf([&] { (void)a(0); }), vb::err::SubscriptOutOfRange);
  EXPECT_EQ(ErrorNumberOf([&] { (void)a(4); }), vb::err::SubscriptOutOfRange);
  Array<double> unallocated;
  EXPECT_EQ(ErrorNumberOf([&] { (void)unallocated.UBound(); }), vb::err::SubscriptOutOfRange);
  // Bounds 0 to 2 and 1 to 3 make 3 * 3 = 9 elements. Element (2, 3) lies at offset 2 + (3 - 1) *
  // 3 = 8, the last one.
  Array<vb::Single> table({{0, 2}, {1, 3}});
  table(2, 3) = 7;
  EXPECT_EQ(table.Size(), 9u);
  EXPECT_FLOAT_EQ(table.Elements().back(), 7);  // first index varies fastest
  EXPECT_EQ(table.UBound(2), 3);
  // Only the upper bound is given: the lower bound stays 1, old elements keep their values and the
  // added ones, 4 and 5, start at 0.
  a.ReDimPreserve(5);
  EXPECT_DOUBLE_EQ(a(2), 2);
  EXPECT_DOUBLE_EQ(a(5), 0);
}

TEST(ComDispatch, ByReferenceArgumentsReachTheCallersVariables) {
  Sample s;
  vb::Long lngErr = 0;
  std::string sErrMsg = "W0001_1_2_18/";
  com::Call(s, "Status", lngErr, sErrMsg);
  EXPECT_EQ(lngErr, 500000);
  EXPECT_EQ(sErrMsg, "W0001_1_2_18/W5013_120_98_18/");

  Array<vb::Single> out(1, 4);
  com::Call(s, "fill", out);  // names match in any letter case
  EXPECT_FLOAT_EQ(out(4), 2.0f);

  double x = 21;
  EXPECT_DOUBLE_EQ(com::Call(s, "Twice", x).ToDouble(), 42);
  EXPECT_DOUBLE_EQ(com::Call(s, "Twice", 4).ToDouble(), 8);  // a literal is coerced into a temporary
  EXPECT_DOUBLE_EQ(com::Call(s, "Sum", Array<double>::Of(0, {1, 2, 3.5})).ToDouble(), 6.5);
  EXPECT_DOUBLE_EQ(com::Call(s, "Scale", 1.5f, 2.5).ToDouble(), 3.0);  // by value, CInt(2.5) = 2
  EXPECT_EQ(com::Call(s, "Folder", "tavrin").ToString(), "-tavrin");
  EXPECT_EQ(com::Call(s, "Folder", "tavrin", "C:").ToString(), "C:tavrin");
  EXPECT_EQ(com::Call(s, "Count").ToInteger(), 1);
}

TEST(ComDispatch, CallerFaultsAreRunTimeErrors) {
  Sample s;
  // A named Single cannot stand in for Twice's double&, since writes to a converted temporary
  // would never reach it. The literal 4 is accepted in the test above because it has no variable
  // to update.
  vb::Single single = 1;
  Array<double> doubles(1, 3);
  // Passed alone to Status it leaves out sErrMsg, which is not a std::optional and so may not be
  // omitted.
  vb::Long lng = 0;
  struct Case { const char* what; std::function<void()> call; int32_t error; };
  const Case cases[] = {
      {"unknown name", [&] { com::Call(s, "NoSuchMethod"); }, vb::err::ObjectDoesNotSupport},
      {"variable of another type by reference", [&] { com::Call(s, "Twice", single); }, vb::err::TypeMismatch},
      {"array of another element type", [&] { com::Call(s, "Fill", doubles); }, vb::err::TypeMismatch},
      {"too many arguments", [&] { com::Call(s, "Twice", 1.0, 2.0); }, vb::err::WrongArgumentCount},
      {"too few arguments", [&] { com::Call(s, "Status", lng); }, vb::err::ArgumentNotOptional},
      {"text that is no number", [&] { com::Call(s, "Scale", "x", 1); }, vb::err::TypeMismatch},
      {"no object", [&] { com::Call(com::ObjectPtr{}, "Twice", 1.0); }, 91},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorNumberOf(c.call), c.error) << c.what;
}

TEST(ComGuid, TextFormRoundTrips) {
  const auto g = com::GuidFromString("{00000001-0000-0000-C000-000000000046}");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->data1, 1u);
  EXPECT_EQ(g->data4[0], 0xC0);
  EXPECT_EQ(g->data4[7], 0x46);
  EXPECT_EQ(com::ToString(*g), "{00000001-0000-0000-C000-000000000046}");
  EXPECT_FALSE(com::GuidFromString("{00000001-0000-0000-C000-00000000004}"));
  // Without braces but padded to 38 characters, the length of the braced form, so a check of the
  // length alone would let it through.
  EXPECT_FALSE(com::GuidFromString("00000001-0000-0000-C000-000000000046xx"));
  EXPECT_FALSE(com::GuidFromString("{0000000G-0000-0000-C000-000000000046}"));
}

TEST(ComServer, TypeLibraryAndFactoryFindTheClass) {
  static constexpr char lib[] =
      "coclass cSample {6A1D3C52-0001-4E51-9A10-000000000001}\n"
      "interface _cSample {6A1D3C52-0002-4E51-9A10-000000000001}\n"
      "garbage line\n";
  // The line that fits no declaration is skipped without failing the rest, hence two entries from
  // three lines.
  const auto types = com::ParseTypeLibrary(lib);
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[0].kind, com::TypeKind::CoClass);
  const com::ClassEntry classes[] = {{"cSample", [] { return com::ObjectPtr(std::make_shared<Sample>()); }}};
  const auto iidFactory = *com::GuidFromString(com::kIID_IClassFactory);
  const auto iidUnknown = *com::GuidFromString(com::kIID_IUnknown);
  void* raw = nullptr;
  ASSERT_EQ(com::GetClassObject(lib, classes, &types[0].guid, &iidFactory, &raw), com::hr::Ok);
  auto* factory = static_cast<com::ClassFactory*>(raw);
  com::ObjectPtr obj;
  EXPECT_EQ(factory->CreateInstance(iidUnknown, obj), com::hr::Ok);
  // The factory is released before the object is used: what it created must not depend on it.
  factory->Release();
  ASSERT_TRUE(obj);
  EXPECT_EQ(obj->ClassName(), "cSample");
  // The interface's identifier names no class.
  EXPECT_EQ(com::GetClassObject(lib, classes, &types[1].guid, &iidFactory, &raw), com::hr::ClassNotAvailable);
  // The class is known here, but the identifier asked for is not that of the class factory, so the
  // answer differs from that for an unknown class.
  EXPECT_EQ(com::GetClassObject(lib, classes, &types[0].guid, &iidUnknown, &raw), com::hr::NoInterface);
}

TEST(ComModule, LibraryNamesMapToSharedObjects) {
  EXPECT_EQ(com::LibraryFileName("QUORVAL.dll"), "libQUORVAL.so");
  EXPECT_EQ(com::LibraryFileName("Morvi.DLL"), "libMorvi.so");
  EXPECT_EQ(com::LibraryFileName("libPelna.so"), "libPelna.so");
  // A backslash counts as a separator too, so only the last part of the path is renamed.
  EXPECT_EQ(com::LibraryPath("/opt/trelm\\QUORVAL.dll"), std::filesystem::path("/opt/trelm/libQUORVAL.so"));
  EXPECT_FALSE(com::ReadExportedText("/nonexistent/libX.so", "ComTypeLibrary"));
  EXPECT_FALSE(com::ReadExportedText("/etc/hostname", "ComTypeLibrary"));
}

}  // namespace

namespace {

// A declared interface and a class that offers it beside its methods by name.
class ITwice {
 public:
  static constexpr std::string_view kIID = "{0C3A9E11-5B2D-4E70-9A61-2F4B8D300001}";
  virtual double Twice(double& x) = 0;

 protected:
  // Protected and not virtual: nobody can delete an object through an ITwice pointer, so its
  // lifetime stays with the owning ObjectPtr.
  ~ITwice() = default;
};

class EarlySample : public com::Dispatch<EarlySample>, public ITwice {
 public:
  static constexpr std::string_view kClassName = "cEarlySample";
  static const com::MethodTable<EarlySample>& Methods() {
    static const com::MethodTable<EarlySample> table = [] {
      com::MethodTable<EarlySample> t;
      t.Add("Twice", &EarlySample::Twice);
      return t;
    }();
    return table;
  }
  void* QueryInterface(const com::Guid& iid) override {
    // The class answers for the interfaces listed after its own name; a further base has to be
    // added here to be found.
    return com::ImplementsInterfaces<EarlySample, ITwice>(*this, iid);
  }
  double Twice(double& x) override { return 2 * x; }
};

}  // namespace

TEST(ComInterface, AnObjectOffersItsDeclaredInterfaceAndAnswersAsByName) {
  const com::ObjectPtr early = std::make_shared<EarlySample>();
  const com::ObjectPtr byNameOnly = std::make_shared<Sample>();
  ITwice* typed = com::QueryInterface<ITwice>(early);
  ASSERT_NE(typed, nullptr);
  double x = 1.25;
  EXPECT_EQ(typed->Twice(x), com::Call(early, "Twice", x).ToDouble());
  EXPECT_EQ(com::QueryInterface<ITwice>(byNameOnly), nullptr);
  // An empty pointer yields null here, whereas com::Call on one raises error 91.
  EXPECT_EQ(com::QueryInterface<ITwice>(com::ObjectPtr()), nullptr);
}

TEST(ComInterface, TheViewOfASlotFollowsWhatTheSlotHolds) {
  com::InterfaceOf<ITwice> view;
  com::ObjectPtr slot = std::make_shared<EarlySample>();
  ITwice* first = view.Of(slot);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(view.Of(slot), first);
  slot = std::make_shared<Sample>();  // replaced by an object reached by name only
  EXPECT_EQ(view.Of(slot), nullptr);
  slot = std::make_shared<EarlySample>();
  // Compared with null and not with first, which dangles since its object was freed when the slot
  // was replaced.
  EXPECT_NE(view.Of(slot), nullptr);
  // The view keeps nothing alive: an emptied slot frees its object, and is answered as empty.
  std::weak_ptr<com::Object> watch = slot;
  // The slot is the only owner, so expiry of the weak pointer proves that the view holds no share.
  slot.reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(view.Of(slot), nullptr);
}

#if defined(__x86_64__)
#include <cpuid.h>

namespace {

// Whether the processor reports which register states are in use (XGETBV with ECX = 1).
bool ReportsStatesInUse() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  // The highest leaf is checked before leaf 0xD is read, because the answer for an unsupported
  // leaf means nothing.
  if (!__builtin_cpu_supports("avx") || __get_cpuid_max(0, nullptr) < 0xD) return false;
  __cpuid_count(0xD, 1, a, b, c, d);
  return (a & 4u) != 0;
}

// True when the upper halves of the vector registers are in use (state component 2).
bool UpperHalvesInUse() {
  unsigned lo = 0, hi = 0;
  // Valid only after ReportsStatesInUse() returned true; without that support the instruction
  // faults. Component 2 is in the low word, and hi is named because the instruction overwrites EDX
  // as well.
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
  return (lo & 4u) != 0;
}

class StateProbe : public com::Dispatch<StateProbe> {
 public:
  static constexpr std::string_view kClassName = "cStateProbe";
  static const com::MethodTable<StateProbe>& Methods() {
    static const com::MethodTable<StateProbe> table = [] {
      com::MethodTable<StateProbe> t;
      t.Add("UpperInUse", &StateProbe::UpperInUse);
      return t;
    }();
    return table;
  }
  // Reads the state within the method body, after com::Call has done its entry work, which is the
  // moment the test is about.
  bool UpperInUse() { return UpperHalvesInUse(); }
};

}  // namespace

// Window-system code may leave the upper halves in use on the user-interface thread; an engine
// called from there must not start with them so (its scalar math would pay for it on every step).
TEST(ComDispatch, AMethodStartsWithTheVectorUpperHalvesClean) {
  if (!ReportsStatesInUse()) GTEST_SKIP() << "the processor does not report the register states in use";
  StateProbe probe;
  __asm__ volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
  // Proves that the halves were in use before the call; otherwise the false expected below would
  // show nothing.
  ASSERT_TRUE(UpperHalvesInUse());
  EXPECT_FALSE(com::Call(probe, "UpperInUse").ToBool());
}
#endif
