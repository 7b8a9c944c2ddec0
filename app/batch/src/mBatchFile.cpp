// Batch input files: reading, result path, fields, numbers and the checks before a run.
#include "mBatchFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <map>
#include <system_error>
#include <tuple>

#include "vb/convert.h"
#include "vb/error.h"
#include "vb/text.h"
#include "vb/filewrite.h"
#include "vb/textfile.h"

namespace trelm {

namespace fs = std::filesystem;

namespace {
// What the refusal of a file that is not there says: the file, the link that names it where the path
// is a link to nothing, and what to do.
std::string NotFoundRefusal(const fs::path& path) {
  std::error_code ec;
  std::string text = "The input file " + path.string() + " cannot be found";
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    const fs::path target = fs::read_symlink(path, ec);
    if (!ec) text += " (it is a link to " + target.string() + ", which leads to no file)";
  }
  return text + ": it may have been moved, renamed or deleted. Choose the batch file (*_IN.csv) again where it is"
                " now. Nothing has been read.";
}
}  // namespace

BatchInputFile ReadBatchInputFile(const fs::path& path) {
  BatchInputFile file;
  // Only a regular file is read: a pipe would hold the window until something writes to it, and a
  // device or a folder is no batch file. The status is read without opening the path (a link is
  // followed to what it names).
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    file.Refusal = "The input file " + path.string() +
                   " is not a regular file (it is a folder, a pipe or a device): choose a batch file (*_IN.csv)."
                   " Nothing has been read.";
    return file;
  }
  if (status.type() == fs::file_type::not_found) {
    file.Refusal = NotFoundRefusal(path);
    return file;
  }
  try {
    vb::ScopedFile in(path, vb::OpenMode::Input, vb::Encoding::Latin1, kBatchFileLimit);
    while (!vb::Eof(in.Number())) {
      if (static_cast<int>(file.Lines.size()) == kBatchMaxLines) {
        file.Lines.clear();
        file.Refusal = "Line " + std::to_string(kBatchMaxLines + 1) + ": the file " + path.string() +
                       " is longer than " + std::to_string(kBatchMaxLines) +
                       " lines, the most a batch file may hold. Nothing of it has been read.";
        return file;
      }
      file.Lines.push_back(vb::LineInput(in.Number()));
    }
    in.Close();
  } catch (const vb::Error& e) {
    file.Lines.clear();
    // Gone between the look at its status and the reading, or a folder on its path gone.
    if (e.Number() == vb::err::FileNotFound || e.Number() == vb::err::PathNotFound)
      file.Refusal = NotFoundRefusal(path);
    else if (const std::string said = vb::ReadRefusalSaid(e); !said.empty())
      file.Refusal = "The input file " + path.string() + " " + said + ": choose a batch file (*_IN.csv)." +
                     " Nothing has been read.";
    else
      file.Refusal = "The input file " + path.string() + " cannot be read (" + e.Description() +
                     "): check that it may be read and is not held by another program, then choose it again."
                     " Nothing has been read.";
  }
  return file;
}

// ---- Paths --------------------------------------------------------------------------------------

namespace {
constexpr std::string_view kIn = "_IN";
constexpr std::string_view kOut = "_OUT";

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}
}  // namespace

std::string BatchInputPath(const std::string& selectedFile) {
  const fs::path picked(selectedFile);
  const std::string stem = picked.stem().string();
  if (!EndsWith(stem, "_IN_IN")) return selectedFile;
  fs::path reduced = picked;
  reduced.replace_filename(stem.substr(0, stem.size() - kIn.size()) + picked.extension().string());
  std::error_code ec;
  if (fs::exists(picked, ec) && !fs::exists(reduced, ec)) return selectedFile;
  return reduced.string();
}

std::string BatchOutputPath(const std::string& inputPath) {
  const fs::path input(inputPath);
  const std::string stem = input.stem().string();
  if (!EndsWith(stem, kIn)) return inputPath;
  fs::path output = input;
  output.replace_filename(stem.substr(0, stem.size() - kIn.size()) + std::string(kOut) +
                          input.extension().string());
  return output.string();
}

std::string BatchOutputFileFor(const std::string& typed, const std::string& inputPath) {
  if (typed.empty()) return typed;
  fs::path output(typed);
  if (output.is_relative()) output = fs::path(inputPath).parent_path() / output;
  if (!output.has_extension() && output.has_filename()) output += ".csv";
  return output.string();
}

std::optional<std::string> BatchOutputNameRefusal(const std::string& output, const std::string& inputPath) {
  const fs::path path(output);
  std::error_code ec;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const size_t longest = vb::LongestFileName(fs::is_directory(folder, ec) ? folder : fs::path("."));
  const size_t length = path.filename().string().size();
  if (length <= longest) return std::nullopt;
  std::string text = "The result file " + output + " cannot be saved: its name has " + std::to_string(length) +
                     " characters (bytes), and the disk takes names of at most " + std::to_string(longest) + ". ";
  if (output == BatchOutputPath(inputPath)) {
    const size_t added = length - fs::path(inputPath).filename().string().size();
    text += "Rename the input file to a name of at most " + std::to_string(longest - added) +
            " characters (it has " + std::to_string(length - added) + "), or give a shorter output file name.";
  } else {
    text += "Give an output file name of at most " + std::to_string(longest) + " characters.";
  }
  return text + " Nothing has been calculated or written.";
}

std::optional<BatchFileStamp> BatchFileStampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  BatchFileStamp s;
  s.Device = st.st_dev;
  s.Inode = st.st_ino;
  s.Size = st.st_size;
  s.ModifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  s.ChangedNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
  return s;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  // One status call each: both there, the same file however named (device and file number).
  struct stat sa{}, sb{};
  const bool hasA = ::stat(a.c_str(), &sa) == 0, goneA = !hasA && (errno == ENOENT || errno == ENOTDIR);
  const bool hasB = ::stat(b.c_str(), &sb) == 0, goneB = !hasB && (errno == ENOENT || errno == ENOTDIR);
  if (hasA && hasB) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // One there and the other surely not (a result file not yet written): two files.
  if ((hasA && goneB) || (hasB && goneA)) return false;
  // Neither there, or either not to be told: the same path once resolved.
  std::error_code ec;
  const fs::path pa = fs::weakly_canonical(fs::absolute(a, ec), ec);
  const fs::path pb = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return pa.lexically_normal() == pb.lexically_normal();
}

// ---- Fields and numbers -------------------------------------------------------------------------

bool IsBlankBatchLine(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

bool IsBatchDataLine(const std::vector<std::string>& lines, size_t index) {
  return index >= static_cast<size_t>(kBatchHeaderLines) && index < lines.size() && !IsBlankBatchLine(lines[index]);
}

std::string QuotedBatchField(std::string_view text) {
  if (text.size() <= kBatchQuotedLength) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, kBatchQuotedLength)) + "...\" (" + std::to_string(text.size()) +
         " characters)";
}

std::string ShownBatchField(std::string_view text) {
  if (text.size() <= kBatchQuotedLength) return std::string(text);
  return std::string(text.substr(0, kBatchQuotedLength)) + "... (" + std::to_string(text.size()) + " characters)";
}

namespace {
// The field of a line that begins at `start` as it stands in the line (no copy); `start` moves to
// the next field's beginning, or past the line's end after its last field.
std::string_view NextField(std::string_view line, size_t& start) {
  const size_t comma = line.find(',', start);
  const std::string_view field =
      line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
  start = comma == std::string_view::npos ? line.size() + 1 : comma + 1;
  return field;
}

// Field `index` of a line as it stands in the line.
std::optional<std::string_view> FieldView(std::string_view line, int index) {
  size_t start = 0;
  for (int i = 0; i < index && start <= line.size(); ++i) NextField(line, start);
  if (start > line.size()) return std::nullopt;
  return NextField(line, start);
}
}  // namespace

std::optional<std::string> BatchField(std::string_view line, int index) {
  const std::optional<std::string_view> field = FieldView(line, index);
  if (!field) return std::nullopt;
  return std::string(*field);
}

int BatchFieldCount(std::string_view line) {
  int n = 1;
  for (char c : line) n += c == ',';
  return n;
}

std::optional<double> ParseBatchNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  // Digits with at most one ".", at least one digit, then an optional exponent: no hexadecimal,
  // no "inf" or "nan", which from_chars would take.
  size_t i = text.front() == '-' ? 1 : 0;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') digits = true;
    else if (c == '.' && !point) point = true;
    else break;
  }
  if (!digits) return std::nullopt;
  if (i < text.size()) {
    if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j == text.size()) return std::nullopt;
    for (; j < text.size(); ++j)
      if (text[j] < '0' || text[j] > '9') return std::nullopt;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

vb::Single BatchNumber(std::string_view line, int index) {
  const std::optional<std::string_view> field = FieldView(line, index);
  const std::optional<double> value = field ? ParseBatchNumber(*field) : std::nullopt;
  if (!value) vb::Raise(vb::err::TypeMismatch);
  return vb::CSng(*value);
}

bool IsNotGivenRounded(vb::Single v) { return vb::Round(static_cast<double>(v) + 999.0, 2) == 0; }

BatchDecimalPoint::BatchDecimalPoint() : previous_(vb::DecimalSeparator()) { vb::SetDecimalSeparator('.'); }
BatchDecimalPoint::~BatchDecimalPoint() { vb::SetDecimalSeparator(previous_); }

std::string AsOneLine(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF: one blank
    out += (text[i] == '\r' || text[i] == '\n') ? ' ' : text[i];
  }
  return out;
}

// ---- Checks -------------------------------------------------------------------------------------

namespace {

std::string LineName(size_t index) { return "Line " + std::to_string(index + 1); }

void CheckHeader(const std::vector<std::string>& lines, const BatchLayout& layout, std::vector<std::string>& faults) {
  for (int n = 0; n < layout.ValueHeaderLines; ++n) {
    const std::optional<std::string> value = BatchField(lines[n], 1);
    if (!value) {
      faults.push_back(LineName(n) + ": the header line has no value (field 1)");
      continue;
    }
    bool numeric = false;
    for (int k : layout.NumericHeaderLines) numeric = numeric || k == n;
    if (numeric && !ParseBatchNumber(*value))
      faults.push_back(LineName(n) + ", field 1: " + QuotedBatchField(*value) + " is not a number");
    else if (!numeric && static_cast<int>(value->size()) > kBatchNameLength)
      faults.push_back(LineName(n) + ", field 1: " + QuotedBatchField(*value) + " is longer than " +
                       std::to_string(kBatchNameLength) + " characters, the longest name the catalogue holds");
  }
}

// The lowest temperature there is, degC.
constexpr double kAbsoluteZero = -273.15;

// A line whose fields passed their own checks: what it reads, field by field.
class CheckedLine {
 public:
  CheckedLine(const std::string& line, size_t index, const BatchLayout& layout, std::vector<std::string>& faults)
      : line_(line), index_(index), layout_(layout), faults_(faults) {}
  // The field as a message shows it: as it stands, or its beginning for a long one.
  std::string Text(int f) const { return ShownBatchField(*BatchField(line_, f)); }
  vb::Single Value(int f) const { return BatchNumber(line_, f); }
  bool Given(int f) const { return !IsNotGivenExact(Value(f)); }
  std::string Where(int f) const {
    return LineName(index_) + ", field " + std::to_string(f) + " (" + layout_.Columns[f].Meaning + ")";
  }
  std::string Named(int f) const {
    return std::string("the ") + layout_.Columns[f].Meaning + " (field " + std::to_string(f) + ")";
  }
  void Fault(int f, const std::string& what) { faults_.push_back(Where(f) + ": " + what); }

 private:
  const std::string& line_;
  size_t index_;
  const BatchLayout& layout_;
  std::vector<std::string>& faults_;
};

// The duty of a line as the run completes it from the secondary fluid's balance: the capacity with
// the outlet temperature, else with the velocity, else with the flow; without the capacity the
// outlet temperature (whatever it holds) with the velocity, else the flow. Each value the run takes
// must be given and make a duty.
void CheckDuty(CheckedLine& l, const BatchDutyColumns& d) {
  if (d.Capacity < 0) return;
  const bool capacity = l.Given(d.Capacity), outlet = l.Given(d.BrineOut);
  const bool velocity = d.Velocity >= 0 && l.Given(d.Velocity);
  const bool usesOutlet = !capacity || outlet;
  const bool usesVelocity = (!capacity || !outlet) && velocity;
  const bool usesFlow = (!capacity || !outlet) && !velocity;
  // The run rates with the capacity in W, a Single: a capacity beyond that range once in W is one
  // nothing can be computed with.
  constexpr double kLargestCapacity = 3.402823e38 / 1000;  // kW
  // The result file gives a capacity to two decimals of kW: a smaller one would read 0.00 there,
  // beside a flow of the same nothing, which no rating takes up (a heat-pump or evaporator shell
  // rated for 1e-30 kW meets no state of its model).
  constexpr vb::Single kSmallestCapacity = 0.005f;  // kW, compared as the run reads it
  if (capacity && !(l.Value(d.Capacity) > 0)) l.Fault(d.Capacity, l.Text(d.Capacity) + " is no duty: a capacity is above 0");
  else if (capacity && l.Value(d.Capacity) > kLargestCapacity) l.Fault(d.Capacity, l.Text(d.Capacity) + " is too large");
  else if (capacity && l.Value(d.Capacity) < kSmallestCapacity)
    l.Fault(d.Capacity, l.Text(d.Capacity) + " is below 0.005, the smallest capacity a line rates: the result file "
                                             "gives capacities to two decimals (kW)");
  if (usesOutlet && !outlet) {
    l.Fault(d.BrineOut, "-999 (not given), and " + l.Named(d.Capacity) +
                            " is not given either: the line gives no duty");
  } else if (usesOutlet) {
    const vb::Single in = l.Value(d.BrineIn), out = l.Value(d.BrineOut);
    if (d.BrineHeated ? !(out > in) : !(out < in))
      l.Fault(d.BrineOut, l.Text(d.BrineOut) + " is not " + (d.BrineHeated ? "above" : "below") +
                              " the inlet temperature " + l.Text(d.BrineIn) + ": the secondary fluid is " +
                              (d.BrineHeated ? "heated" : "cooled"));
  }
  if (usesVelocity && !(l.Value(d.Velocity) > 0)) l.Fault(d.Velocity, l.Text(d.Velocity) + " is not above 0");
  if (!usesFlow) return;
  if (!l.Given(d.Flow)) {
    std::string missing = capacity ? l.Named(d.BrineOut) : l.Named(d.Capacity);
    if (d.Velocity >= 0) missing = "neither " + missing + " nor " + l.Named(d.Velocity) + " is given";
    else missing += " is not given";
    l.Fault(d.Flow, "-999 (not given), and " + missing + ": the line gives no duty");
  } else if (!(l.Value(d.Flow) > 0)) {
    l.Fault(d.Flow, l.Text(d.Flow) + " is not above 0");
  } else if (!(vb::Round(l.Value(d.Flow), 3) > 0)) {
    // The run takes the flow to three decimals of m3/h: below half the last of them it takes none.
    l.Fault(d.Flow, l.Text(d.Flow) + " is below 0.0005, the smallest flow a line rates: the run takes the flow to "
                                     "three decimals (m3/h), and " + l.Text(d.Flow) + " gives 0.000");
  }
}

// The column of the temperature the line's liquid is subcooled from (-1: none given, said already).
int LiquidFrom(const CheckedLine& l, const BatchDutyColumns& d) {
  if (d.Subcooling < 0) return -1;
  if (d.LiquidDewTemp >= 0) return d.LiquidDewTemp;
  if (d.MeanTemp < 0 || d.DewTemp < 0) return -1;
  return !IsNotGivenRounded(l.Value(d.MeanTemp)) ? d.MeanTemp : !IsNotGivenRounded(l.Value(d.DewTemp)) ? d.DewTemp : -1;
}

// The liquid's temperature after its subcooling: below the dew (or mean) temperature it is
// subcooled from by the subcooling at most, and never below absolute zero.
void CheckLiquidTemperature(CheckedLine& l, const BatchDutyColumns& d) {
  const int from = LiquidFrom(l, d);
  if (from < 0) return;
  if (static_cast<double>(l.Value(from)) - l.Value(d.Subcooling) < kAbsoluteZero)
    l.Fault(d.Subcooling, l.Text(d.Subcooling) + " K below " + l.Named(from) + " " + l.Text(from) +
                              " would cool the liquid below absolute zero");
}

// The refrigerant temperature: the mean temperature when given, else the dew temperature.
void CheckRefrigerantTemperature(CheckedLine& l, const BatchDutyColumns& d) {
  if (d.DewTemp < 0 || d.MeanTemp < 0) return;
  if (!IsNotGivenRounded(l.Value(d.MeanTemp)) || !IsNotGivenRounded(l.Value(d.DewTemp))) return;
  l.Fault(d.DewTemp, "-999 (not given), and " + l.Named(d.MeanTemp) +
                         " is not given either: the line gives no refrigerant temperature");
}

const FluidListEntry* FindFluid(const std::vector<FluidListEntry>& list, vb::Single code) {
  for (const FluidListEntry& f : list)
    if (f.FluidCode == code) return &f;
  return nullptr;
}

// Whether the engine knows a fluid's properties at a temperature, asked once for each fluid and
// temperature of a file.
class SecondaryFluidRange {
 public:
  SecondaryFluidRange(const BatchFluidColumns& fl, com::ObjectPtr* engine) : fl_(fl), engine_(engine) {}
  bool KnownAt(vb::Long code, vb::Single conc, vb::Single t) {
    if (!engine_ || !*engine_ || !fl_.SecondaryFluidKnownAt) return true;
    const auto key = std::make_tuple(code, conc, t);
    const auto known = known_.find(key);
    if (known != known_.end()) return known->second;
    const bool select = selected_ != std::make_pair(code, conc);
    selected_ = {code, conc};
    return known_[key] = fl_.SecondaryFluidKnownAt(*engine_, code, conc, t, select);
  }
  bool RefrigerantKnownAt(vb::Long code, vb::Single t) {
    if (!engine_ || !*engine_ || !fl_.RefrigerantKnownAt) return true;
    const auto key = std::make_pair(code, t);
    const auto known = refrigerantKnown_.find(key);
    if (known != refrigerantKnown_.end()) return known->second;
    return refrigerantKnown_[key] = fl_.RefrigerantKnownAt(*engine_, code, t);
  }

 private:
  const BatchFluidColumns& fl_;
  com::ObjectPtr* engine_;
  std::map<std::tuple<vb::Long, vb::Single, vb::Single>, bool> known_;
  std::map<std::pair<vb::Long, vb::Single>, bool> refrigerantKnown_;
  // The secondary fluid this check selected in the engine last (the refrigerant's side is another).
  std::optional<std::pair<vb::Long, vb::Single>> selected_;
};

// The secondary fluid's inlet and (when given) outlet temperature where the fluid has properties.
void CheckSecondaryFluidTemperatures(CheckedLine& l, const BatchDutyColumns& d, const FluidListEntry& brine,
                                     vb::Single conc, SecondaryFluidRange& range) {
  for (int f : {d.BrineIn, d.BrineOut}) {
    if (f < 0 || !l.Given(f)) continue;
    if (!range.KnownAt(vb::CLng(brine.FluidCode), conc, l.Value(f)))
      l.Fault(f, l.Text(f) + " is outside the temperatures at which the properties of " + brine.Name + " are known");
  }
}

// The fluids: codes of the application's lists (the user-defined fluid excepted: a batch line cannot
// give its properties), a concentration within its fluid's range where the fluid needs one, the
// secondary fluid's temperatures where it has properties and a mean refrigerant temperature on the
// refrigerant's saturation line.
void CheckFluids(CheckedLine& l, const BatchFluidColumns& fl, const BatchDutyColumns& d, SecondaryFluidRange& range) {
  const std::string application = std::string(" of the ") + fl.Application + " application's list";
  const FluidListEntry* refrigerant =
      fl.Refrigerants && fl.RefCode >= 0 ? FindFluid(fl.Refrigerants(), l.Value(fl.RefCode)) : nullptr;
  if (fl.Refrigerants && fl.RefCode >= 0 && !refrigerant)
    l.Fault(fl.RefCode, l.Text(fl.RefCode) + " is not the code of a refrigerant" + application);
  if (refrigerant && d.MeanTemp >= 0 && !IsNotGivenRounded(l.Value(d.MeanTemp)) &&
      !range.RefrigerantKnownAt(vb::CLng(refrigerant->FluidCode), l.Value(d.MeanTemp)))
    l.Fault(d.MeanTemp, l.Text(d.MeanTemp) + " is outside the saturation temperatures of " + refrigerant->Name);
  // The subcooled liquid lies below the temperature it is subcooled from by the subcooling at most:
  // when that temperature is on the saturation line and the liquid so far below it is not, the
  // liquid is below the line too (a temperature beyond the line the rating's checks tell).
  const int from = refrigerant ? LiquidFrom(l, d) : -1;
  if (from >= 0 && l.Value(d.Subcooling) > 0) {
    const vb::Long code = vb::CLng(refrigerant->FluidCode);
    const vb::Single liquid = vb::CSng(static_cast<double>(l.Value(from)) - l.Value(d.Subcooling));
    if (liquid >= kAbsoluteZero && range.RefrigerantKnownAt(code, l.Value(from)) && !range.RefrigerantKnownAt(code, liquid))
      l.Fault(d.Subcooling, l.Text(d.Subcooling) + " K below " + l.Named(from) + " " + l.Text(from) +
                                " leaves the liquid below the saturation temperatures of " + refrigerant->Name);
  }
  if (!fl.SecondaryFluids || fl.BrineCode < 0) return;
  const vb::Single code = l.Value(fl.BrineCode);
  const FluidListEntry* brine = FindFluid(fl.SecondaryFluids(), code);
  if (code == kUserDefinedFluidCode) {
    l.Fault(fl.BrineCode, l.Text(fl.BrineCode) +
                              " is the user-defined fluid, whose properties a batch line cannot give");
  } else if (!brine) {
    l.Fault(fl.BrineCode, l.Text(fl.BrineCode) + " is not the code of a secondary fluid" + application);
  } else if (brine->ConcentrationFlag > 0 && fl.BrineConc >= 0) {
    const vb::Single conc = l.Value(fl.BrineConc);
    const std::string concentrations = vb::CStr(brine->ConcMin) + " to " + vb::CStr(brine->ConcMax) + " %";
    if (!l.Given(fl.BrineConc))
      l.Fault(fl.BrineConc, "-999 (not given), but " + brine->Name + " needs a concentration (" + concentrations + ")");
    else if (conc < brine->ConcMin || conc > brine->ConcMax)
      l.Fault(fl.BrineConc, l.Text(fl.BrineConc) + " is outside the concentrations of " + brine->Name + " (" +
                                concentrations + ")");
    else
      CheckSecondaryFluidTemperatures(l, d, *brine, conc, range);
  } else {
    // The run passes a concentration that is not given as NotAvailable.
    const vb::Single conc = fl.BrineConc >= 0 && l.Given(fl.BrineConc) ? l.Value(fl.BrineConc) : vb::NotAvailable;
    CheckSecondaryFluidTemperatures(l, d, *brine, conc, range);
  }
}

void CheckDataLine(const std::string& line, size_t index, const BatchLayout& layout, SecondaryFluidRange& range,
                   std::vector<std::string>& faults) {
  const int fields = BatchFieldCount(line);
  const int expected = static_cast<int>(layout.Columns.size());
  if (fields != expected) {
    faults.push_back(LineName(index) + ": " + std::to_string(fields) + (fields == 1 ? " field" : " fields") +
                     ", a data line has " + std::to_string(expected));
    return;
  }
  const size_t before = faults.size();
  // The fields in one pass along the line; a field's place is written out only for a fault.
  size_t start = 0;
  for (int f = 0; f < expected; ++f) {
    const std::string_view text = NextField(line, start);
    const BatchColumn& column = layout.Columns[f];
    const auto fault = [&](const std::string& what) {
      faults.push_back(LineName(index) + ", field " + std::to_string(f) + " (" + column.Meaning + "): " + what);
    };
    if (!column.Numeric) {
      if (column.MaxLength > 0 && static_cast<int>(text.size()) > column.MaxLength)
        fault(QuotedBatchField(text) + " is longer than " + std::to_string(column.MaxLength) +
              " characters, the longest " + column.Meaning + " name the catalogue holds");
      continue;
    }
    const std::string shown = ShownBatchField(text);
    const std::optional<double> value = ParseBatchNumber(text);
    if (!value) fault(QuotedBatchField(text) + " is not a number");
    else if (std::abs(*value) > 3.402823e38) fault(shown + " is too large");
    else if (!column.AllowsNotGiven && vb::CSng(*value) == kBatchNotGiven) fault("-999 (not given) is not allowed in this column");
    else if (column.Temperature && *value < kAbsoluteZero && !IsNotGivenRounded(vb::CSng(*value)))
      fault(shown + " is below absolute zero");
  }
  // The line's rules read its numbers: only a line whose fields are numbers is checked by them.
  if (faults.size() != before) return;
  CheckedLine checked(line, index, layout, faults);
  CheckDuty(checked, layout.Duty);
  CheckRefrigerantTemperature(checked, layout.Duty);
  CheckLiquidTemperature(checked, layout.Duty);
  CheckFluids(checked, layout.Fluids, layout.Duty, range);
}

// The fault of a file whose header is followed by no duty: by nothing, or by blank lines only.
std::string NoDataLine(size_t lineCount) {
  const std::string header = std::to_string(kBatchHeaderLines) + " header lines";
  const std::string what =
      lineCount == static_cast<size_t>(kBatchHeaderLines)
          ? "nothing follows its " + header
          : (lineCount == static_cast<size_t>(kBatchHeaderLines) + 1
                 ? "line " + std::to_string(kBatchHeaderLines + 1) + " after its " + header + " is blank"
                 : "lines " + std::to_string(kBatchHeaderLines + 1) + " to " + std::to_string(lineCount) +
                       " after its " + header + " are blank") +
                " (a blank line is no duty)";
  return "The file holds no data line: " + what + ". Add one line per duty point after line " +
         std::to_string(kBatchHeaderLines) + ", or choose another batch file.";
}

}  // namespace

std::vector<std::string> CheckBatchInput(const std::vector<std::string>& lines, const BatchLayout& layout,
                                         com::ObjectPtr* engine) {
  std::vector<std::string> faults;
  if (static_cast<int>(lines.size()) < kBatchHeaderLines) {
    faults.push_back("Line " + std::to_string(lines.size() + 1) + ": the file ends after " +
                     std::to_string(lines.size()) + " lines; a batch file begins with " +
                     std::to_string(kBatchHeaderLines) + " header lines");
    return faults;
  }
  CheckHeader(lines, layout, faults);
  SecondaryFluidRange range(layout.Fluids, engine);
  bool anyData = false;
  for (size_t i = kBatchHeaderLines; i < lines.size(); ++i) {
    if (!IsBatchDataLine(lines, i)) continue;
    anyData = true;
    CheckDataLine(lines[i], i, layout, range, faults);
  }
  if (!anyData) faults.push_back(NoDataLine(lines.size()));
  return faults;
}

bool EngineRefrigerantKnownAt(com::ObjectPtr& engine, vb::Integer side, vb::Long code, vb::Single t) {
  vb::Long lngErr = 0;
  std::string sErrMsg;
  vb::Single none = vb::NotAvailable, pressure = vb::NotAvailable;
  try {
    com::Call(engine, "SetFluid_CAS", code, none, side, lngErr, sErrMsg);
    if (lngErr != 0) return true;  // not selected: the run says why
    com::Call(engine, "CalculateTPref", t, vb::NotAvailable, vb::Single(1), pressure, lngErr, sErrMsg);
  } catch (const vb::Error&) {
    return true;  // an engine that cannot be asked: the run tells what is wrong
  }
  return lngErr == 0;
}

bool EngineSecondaryFluidKnownAt(com::ObjectPtr& engine, vb::Integer side, bool sideArgument, vb::Long code,
                                 vb::Single conc, vb::Single t, bool select) {
  vb::Long lngErr = 0;
  std::string sErrMsg;
  try {
    if (select) com::Call(engine, "SetFluid_CAS", code, conc, side, lngErr, sErrMsg);
    if (lngErr != 0) return true;  // not selected: the run says why
    com::Array<vb::Single> properties;
    if (sideArgument) com::Call(engine, "CalculateBrineProperties", t, properties, side, lngErr, sErrMsg);
    else com::Call(engine, "CalculateBrineProperties", t, properties, lngErr, sErrMsg);
  } catch (const vb::Error&) {
    return true;  // an engine that cannot be asked: the run's own balance tells what is wrong
  }
  return lngErr == 0;
}

}  // namespace trelm
