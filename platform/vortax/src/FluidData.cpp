/*
 * Converts the fluid tables to and from the binary data file and makes them ready for evaluation.
 * Serialize puts a head of magic, format version, payload size and hash before the payload;
 * Deserialize checks that head first, then parses the fluids and rebuilds the curve slopes and the
 * code index, neither of which is stored. Nothing in the payload names its fields, so writing and
 * reading must keep the same order and types, and a change of layout needs a new kFormatVersion.
 * Refusals on reading are raised as VortaxError, failed writes as standard exceptions.
 */
#include "vortax/FluidData.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "vb/error.h"
#include "vortax/Errors.h"

namespace vortax {

// Columns held as natural logarithms. The table builders take the logarithm by these same
// predicates, so changing one changes the meaning of data files already written.
bool SatColumnIsLog(int column) { return column == kRhoVap || column == kMuLiq || column == kMuVap || column == kKVap; }
bool VapColumnIsLog(int column) { return column == kVRho || column == kVMu || column == kVK; }
bool LiqColumnIsLog(int column) { return column == kLMu; }

// Derives what the stored points do not hold. It must run once the points are complete and before
// the fluid is evaluated.
void Fluid::Build() {
  if (kind == FluidKind::Refrigerant) {
    ref.lnPBub.Build();
    ref.lnPDew.Build();
    ref.lnPBub.BuildInverse();
    ref.lnPDew.BuildInverse();
    for (Curve& c : ref.sat) c.Build();
    for (auto& row : ref.superheat)
      for (Curve& c : row.dep) c.Build();
  } else {
    for (auto& row : sec.rows)
      for (Curve& c : row.col) c.Build();
    // Emptied first, so that building a fluid again does not append its rows twice.
    sec.freezing.x.clear();
    sec.freezing.y.clear();
    for (const auto& row : sec.rows) {
      sec.freezing.x.push_back(row.conc);
      sec.freezing.y.push_back(row.tFreeze);
    }
    // A fluid with a single concentration leaves one point here, and a curve needs two to have a
    // slope.
    if (sec.freezing.x.size() >= 2) sec.freezing.Build();
  }
}

// Find sees only this index, so it must be rebuilt after fluids changes. Where a code or alias
// occurs twice, the later fluid takes it.
void Database::Index() {
  byCode.clear();
  for (const auto& f : fluids) {
    byCode[f->code] = f;
    for (int32_t a : f->aliases) byCode[a] = f;
  }
}

// The pointer is borrowed from the database, or null for an unknown code. A thread's side
// selection holds on to it, so the database must outlive that selection.
const Fluid* Database::Find(int32_t code) const {
  const auto it = byCode.find(code);
  return it == byCode.end() ? nullptr : it->second.get();
}

namespace {

constexpr char kMagic[8] = {'V', 'O', 'R', 'T', 'A', 'X', 'B', 'N'};

// The hash is stored in the head and recomputed on reading; changing either constant makes
// existing files be refused as damaged.
uint64_t Fnv1a(const uint8_t* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

class Writer {
 public:
  std::vector<uint8_t> out;
  // Copies the value's bytes in the machine's own byte order. Without an explicit T the argument's
  // type decides the width, so changing a member's type changes the file.
  template <class T>
  void Pod(T v) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.insert(out.end(), b, b + sizeof(T));
  }
  // The length goes first and no terminator follows: a name of three characters takes 4 + 3 = 7
  // bytes.
  void Text(const std::string& s) {
    Pod<uint32_t>(static_cast<uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  void Values(const std::vector<double>& v) {
    Pod<uint32_t>(static_cast<uint32_t>(v.size()));
    for (double d : v) Pod(d);
  }
  // A curve is stored by its points; the slopes are rebuilt on loading.
  void Points(const Curve& c) {
    Values(c.x);
    Values(c.y);
  }
};

// Reads a borrowed byte range front to back; the bytes must outlive the reader.
class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  template <class T>
  T Pod() {
    Need(sizeof(T));
    T v;
    std::memcpy(&v, p_ + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;
  }
  std::string Text() {
    const uint32_t n = Pod<uint32_t>();
    Need(n);
    std::string s(reinterpret_cast<const char*>(p_ + pos_), n);
    pos_ += n;
    return s;
  }
  std::vector<double> Values() {
    const uint32_t n = Pod<uint32_t>();
    // Checked before the vector is made, so a damaged count cannot ask for more memory than the
    // file has bytes.
    Need(static_cast<size_t>(n) * sizeof(double));
    std::vector<double> v(n);
    if (n) std::memcpy(v.data(), p_ + pos_, n * sizeof(double));
    pos_ += n * sizeof(double);
    for (double d : v)
      if (!std::isfinite(d)) Fail(Fault::FileUnreadable, "a value of the data file is not a number");
    return v;
  }
  void Points(Curve& c) {
    c.x = Values();
    c.y = Values();
    if (c.x.size() != c.y.size() || c.x.size() < 2)
      Fail(Fault::FileUnreadable, "a property curve of the data file is malformed");
    // Written as a negated "greater", which refuses equal neighbours too; two points at one x
    // would leave the slope between them undefined.
    for (size_t i = 1; i < c.x.size(); ++i)
      if (!(c.x[i] > c.x[i - 1])) Fail(Fault::FileUnreadable, "a property curve of the data file is not ascending");
  }
  // A count of records that follow, each at least minBytes long. A count the rest of the file
  // cannot hold is refused before anything is reserved for it, so that a damaged count never asks
  // for more memory than the file could fill.
  uint32_t Count(size_t minBytes) {
    const uint32_t n = Pod<uint32_t>();
    // With 100 bytes left and records of at least 48, a count of 2 passes and 3 is refused.
    // minBytes must not be zero.
    if (n > (n_ - pos_) / minBytes) Fail(Fault::FileUnreadable, "the data file ends too early");
    return n;
  }
  bool AtEnd() const { return pos_ == n_; }

 private:
  // pos_ moves only after this check and so stays at or below n_, which keeps the unsigned n_ -
  // pos_ from wrapping round.
  void Need(size_t k) {
    if (k > n_ - pos_) Fail(Fault::FileUnreadable, "the data file ends too early");
  }
  const uint8_t* p_;
  size_t n_;
  size_t pos_ = 0;
};

}  // namespace

std::vector<uint8_t> Serialize(const Database& db) {
  Writer w;
  w.Pod<uint32_t>(static_cast<uint32_t>(db.fluids.size()));
  for (const auto& fp : db.fluids) {
    const Fluid& f = *fp;
    w.Pod<int32_t>(f.code);
    w.Text(f.name);
    w.Pod<uint8_t>(static_cast<uint8_t>(f.kind));
    w.Pod<uint32_t>(static_cast<uint32_t>(f.aliases.size()));
    for (int32_t a : f.aliases) w.Pod<int32_t>(a);
    if (f.kind == FluidKind::Refrigerant) {
      const Refrigerant& r = f.ref;
      w.Pod(r.molarMass);
      w.Pod(r.tCrit);
      w.Pod(r.pCrit);
      w.Pod(r.tFreeze);
      w.Pod<uint8_t>(r.zeotropic ? 1 : 0);
      w.Pod<uint8_t>(r.ownCritical ? 1 : 0);
      w.Points(r.lnPBub);
      w.Points(r.lnPDew);
      for (const Curve& c : r.sat) w.Points(c);
      w.Pod<uint32_t>(static_cast<uint32_t>(r.superheat.size()));
      for (const auto& row : r.superheat) {
        w.Pod(row.tDew);
        for (const Curve& c : row.dep) w.Points(c);
      }
    } else {
      const Secondary& s = f.sec;
      w.Pod<uint8_t>(s.waterBased ? 1 : 0);
      w.Pod<uint32_t>(static_cast<uint32_t>(s.rows.size()));
      for (const auto& row : s.rows) {
        w.Pod(row.conc);
        w.Pod(row.tFreeze);
        for (const Curve& c : row.col) w.Points(c);
      }
    }
  }
  // The head is assembled after the payload because it holds the payload's size and hash.
  std::vector<uint8_t> file(kMagic, kMagic + 8);
  Writer head;
  head.Pod<uint32_t>(kFormatVersion);
  head.Pod<uint64_t>(w.out.size());
  head.Pod<uint64_t>(Fnv1a(w.out.data(), w.out.size()));
  file.insert(file.end(), head.out.begin(), head.out.end());
  file.insert(file.end(), w.out.begin(), w.out.end());
  return file;
}

Database Deserialize(std::span<const uint8_t> bytes) {
  // Magic, version, payload size and hash: 28 bytes.
  constexpr size_t kHead = 8 + 4 + 8 + 8;
  if (bytes.size() < kHead || std::memcmp(bytes.data(), kMagic, 8) != 0)
    Fail(Fault::FileUnreadable, "the file is not a property data file");
  Reader head(bytes.data() + 8, kHead - 8);
  const uint32_t version = head.Pod<uint32_t>();
  const uint64_t size = head.Pod<uint64_t>();
  const uint64_t hash = head.Pod<uint64_t>();
  if (version != kFormatVersion) Fail(Fault::FileUnreadable, "the data file has another format version");
  // Must precede the hash, which reads size bytes from the payload. The subtraction cannot wrap,
  // as a file shorter than the head is already refused.
  if (size != bytes.size() - kHead) Fail(Fault::FileUnreadable, "the data file is incomplete");
  const uint8_t* payload = bytes.data() + kHead;
  if (Fnv1a(payload, size) != hash) Fail(Fault::FileUnreadable, "the data file is damaged");

  Reader r(payload, size);
  Database db;
  const uint32_t n = r.Pod<uint32_t>();
  for (uint32_t i = 0; i < n; ++i) {
    auto f = std::make_shared<Fluid>();
    f->code = r.Pod<int32_t>();
    f->name = r.Text();
    const uint8_t kind = r.Pod<uint8_t>();
    if (kind != 1 && kind != 2) Fail(Fault::FileUnreadable, "unknown fluid kind in the data file");
    f->kind = static_cast<FluidKind>(kind);
    const uint32_t na = r.Pod<uint32_t>();
    // Nothing is reserved for this count; each alias is bounds-checked as it is read, so an
    // excessive count ends in a refusal.
    for (uint32_t k = 0; k < na; ++k) f->aliases.push_back(r.Pod<int32_t>());
    if (f->kind == FluidKind::Refrigerant) {
      Refrigerant& rf = f->ref;
      rf.molarMass = r.Pod<double>();
      rf.tCrit = r.Pod<double>();
      rf.pCrit = r.Pod<double>();
      // Read without the finite check that Values makes: BuildDatabase stores NaN for a
      // refrigerant with no triple point listed.
      rf.tFreeze = r.Pod<double>();
      rf.zeotropic = r.Pod<uint8_t>() != 0;
      rf.ownCritical = r.Pod<uint8_t>() != 0;
      r.Points(rf.lnPBub);
      r.Points(rf.lnPDew);
      for (Curve& c : rf.sat) r.Points(c);
      // The saturated table's temperatures: those of a column without states of its own (the
      // enthalpies take states between the last rows).
      rf.t = rf.sat[kMuLiq].x;
      // A row: its dew temperature and the point counts of its curves at least.
      const uint32_t rows = r.Count(sizeof(double) + kVapColumns * 2 * sizeof(uint32_t));
      rf.superheat.resize(rows);
      for (auto& row : rf.superheat) {
        row.tDew = r.Pod<double>();
        for (Curve& c : row.dep) r.Points(c);
      }
    } else {
      Secondary& s = f->sec;
      s.waterBased = r.Pod<uint8_t>() != 0;
      // A row: its concentration, its freezing temperature and the point counts of its curves at least.
      const uint32_t rows = r.Count(2 * sizeof(double) + kLiqColumns * 2 * sizeof(uint32_t));
      if (rows == 0) Fail(Fault::FileUnreadable, "a secondary fluid of the data file has no rows");
      s.rows.resize(rows);
      for (auto& row : s.rows) {
        row.conc = r.Pod<double>();
        row.tFreeze = r.Pod<double>();
        for (Curve& c : row.col) r.Points(c);
      }
    }
    f->Build();
    db.fluids.push_back(std::move(f));
  }
  // Size and hash already match here, so bytes left over mean that the payload's layout differs
  // from the one read above.
  if (!r.AtEnd()) Fail(Fault::FileUnreadable, "the data file has trailing bytes");
  db.Index();
  return db;
}

void WriteDataFile(const Database& db, const std::filesystem::path& file) {
  const std::vector<uint8_t> bytes = Serialize(db);
  // Written beside the target and renamed over it, so that a failed write never leaves a
  // half-written data file in place.
  const std::filesystem::path tmp = file.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + tmp.string());
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closed by hand so that a failure to flush the last bytes shows in the stream's state; the
    // destructor would drop it, and the rename would install a short file.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
  }
  std::filesystem::rename(tmp, file);
}

Database ReadDataFile(const std::filesystem::path& file) {
  std::error_code ec;
  // With ec given, a failing status query yields false instead of a filesystem exception, so it
  // too is raised as FileNotOpened.
  if (!std::filesystem::is_regular_file(file, ec)) Fail(Fault::FileNotOpened, "no data file " + file.string());
  std::string content;
  try {
    content = vb::ReadRegularFile(file, kDataFileLimit);
  } catch (const vb::Error& e) {
    const std::string said = vb::ReadRefusalSaid(e);
    if (!said.empty()) Fail(Fault::FileUnreadable, file.string() + " " + said);
    // A file that disappears between the check above and the read is still reported as not opened,
    // not as unreadable.
    Fail(e.Number() == vb::err::FileNotFound ? Fault::FileNotOpened : Fault::FileUnreadable,
         "cannot read " + file.string());
  }
  // The span only borrows content; the database returned holds its own copies.
  return Deserialize({reinterpret_cast<const uint8_t*>(content.data()), content.size()});
}

}  // namespace vortax
