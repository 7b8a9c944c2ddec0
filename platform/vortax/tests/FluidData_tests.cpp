// The data file: what the tool writes the component reads back, and a damaged file is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "VortaxTestSupport.h"
#include "vortax/Errors.h"
#include "vortax/FluidData.h"
#include "vortax/PropertyModel.h"

using namespace vortax_test;

namespace {
vortax::Fault FaultOf(const std::vector<uint8_t>& bytes) {
  try {
    vortax::Deserialize(bytes);
  } catch (const vortax::VortaxError& e) {
    return e.fault();
  }
  return vortax::Fault{};
}
}  // namespace

TEST(VortaxDataFile, RoundTripKeepsEveryFluidAndDamageIsRefused) {
  const vortax::Database db = vortax::BuildDatabase(SourceDir());
  const std::vector<uint8_t> bytes = vortax::Serialize(db);
  const vortax::Database back = vortax::Deserialize(bytes);
  ASSERT_EQ(back.fluids.size(), db.fluids.size());
  for (size_t i = 0; i < db.fluids.size(); ++i) {
    const vortax::Fluid& a = *db.fluids[i];
    const vortax::Fluid& b = *back.fluids[i];
    EXPECT_EQ(a.code, b.code);
    EXPECT_EQ(a.name, b.name);
    const bool ref = a.kind == vortax::FluidKind::Refrigerant;
    const double t = ref ? 0.5 * (a.ref.t.front() + a.ref.t.back()) : 20.5;
    for (int code : {2, 6, 8}) EXPECT_EQ(vortax::Evaluate(a, 0, code, t, -1e35, 0), vortax::Evaluate(b, 0, code, t, -1e35, 0));
  }
  // The secondary fluids and refrigerants of the code table are all there; 9999 has no data.
  EXPECT_NE(back.Find(10001), nullptr);
  EXPECT_EQ(back.Find(1), back.Find(10001));
  EXPECT_EQ(back.Find(9999), nullptr);

  std::vector<uint8_t> flipped = bytes;
  flipped[bytes.size() / 2] ^= 0x40;
  EXPECT_EQ(FaultOf(flipped), vortax::Fault::FileUnreadable);
  EXPECT_EQ(FaultOf({bytes.begin(), bytes.begin() + 100}), vortax::Fault::FileUnreadable);
  EXPECT_EQ(FaultOf({}), vortax::Fault::FileUnreadable);
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_EQ(FaultOf(longer), vortax::Fault::FileUnreadable);
}

namespace {
// The file's hash of its payload (FNV-1a, 64 bits), to put a damaged payload behind a valid heading.
uint64_t PayloadHash(const uint8_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

// A file of one refrigerant, every curve two points, with one superheated row.
std::vector<uint8_t> OneRefrigerantFile() {
  auto f = std::make_shared<vortax::Fluid>();
  f->code = 81;
  f->name = "R";
  vortax::Curve line;
  line.x = {0.0, 1.0};
  line.y = {1.0, 2.0};
  f->ref.lnPBub = f->ref.lnPDew = line;
  for (auto& c : f->ref.sat) c = line;
  f->ref.superheat.resize(1);
  for (auto& c : f->ref.superheat[0].dep) c = line;
  f->Build();
  vortax::Database db;
  db.fluids.push_back(f);
  return vortax::Serialize(db);
}
}  // namespace

TEST(VortaxDataFile, ACountLargerThanTheFileIsRefusedWithoutReservingIt) {
  std::vector<uint8_t> bytes = OneRefrigerantFile();
  ASSERT_NO_THROW(vortax::Deserialize(bytes));
  // The superheated row count stands before its one row: a dew temperature and five curves of two
  // points (two counts and two values each for x and y).
  constexpr size_t kHeading = 8 + 4 + 8 + 8;
  const size_t row = 8 + vortax::kVapColumns * 2 * (4 + 2 * 8);
  const size_t countAt = bytes.size() - row - 4;
  uint32_t count = 0;
  std::memcpy(&count, bytes.data() + countAt, 4);
  ASSERT_EQ(count, 1u);
  // Damaged counts of rows (a thousand million superheated rows asked the allocator for terabytes
  // before they were found missing) are a file that ends too early.
  for (uint32_t damaged : {2u, 0x00300000u, 0xFFFFFFFFu}) {
    std::vector<uint8_t> file = bytes;
    std::memcpy(file.data() + countAt, &damaged, 4);
    const uint64_t hash = PayloadHash(file.data() + kHeading, file.size() - kHeading);
    std::memcpy(file.data() + kHeading - 8, &hash, 8);
    try {
      vortax::Deserialize(file);
      ADD_FAILURE() << damaged << " rows were accepted";
    } catch (const vortax::VortaxError& e) {
      EXPECT_EQ(e.fault(), vortax::Fault::FileUnreadable);
      EXPECT_EQ(e.detail(), "the data file ends too early");
    }
  }
}
