/*
 * Stores lists of text lines in files whose characters are shifted by a fixed offset and whose end
 * is a scrambled marker line. Reader and writer take marker and offset from the same current
 * settings, so a file can be read back only under the settings it was written with. Both work on a
 * complete list in memory and touch their target last: the reader the caller's vector, the writer
 * the file. Failures reach the caller through the failed flag, after a message.
 */
#include "mDataCrpt.h"

#include <filesystem>
#include <system_error>

#include "CrptCodec.h"
#include "mMsgFileWrite.h"
#include "mMsgFixed.h"
#include "mProgramDataFile.h"
#include "vb/error.h"
#include "vb/textfile.h"

namespace trelm {

namespace {

constexpr vb::Integer kTrue = -1;

void ShowFileError(const vb::Error& e, const char* routine) {
  ShowProgramMessage(msgkind::Critical, vb::ErrorText(e), "Warning!",
                     "", "", "", routine);
}

}  // namespace

void ReadCrptDataFile(const std::string& path, std::vector<std::string>& lines, vb::Integer& failed) {
  failed = 0;
  try {
    const ScrambleSettings& s = CurrentScrambleSettings();
    const unsigned char marker = static_cast<unsigned char>(s.DataMarker.at(0));
    std::vector<std::string> stored;
    {
      vb::ScopedFile file(path, vb::OpenMode::Input, vb::Encoding::Bytes);
      for (;;) {
        std::string line = vb::LineInput(file.Number());
        // The first character of every line decides whether it is the marker line.
        if (line.empty()) vb::Raise(vb::err::InvalidCall);
        // The sum is taken on the unsigned code, so characters above 127 compare correctly. With
        // offset 3 and marker code 90, a stored 87 ends the reading, as 87 + 3 = 90.
        if (static_cast<unsigned char>(line[0]) + s.DataOffset == marker) break;
        stored.push_back(std::move(line));
      }
      file.Close();
    }
    if (stored.empty()) vb::Raise(vb::err::SubscriptOutOfRange);  // no line before the marker
    std::vector<std::string> plain;
    plain.reserve(stored.size());
    for (const std::string& line : stored) plain.push_back(vb::Latin1ToUtf8(CrptDataUnscramble(line, s.DataOffset)));
    // Assigned only after every line has been converted, so a failed read leaves the caller's list
    // as it was.
    lines = std::move(plain);
  } catch (const vb::Error&) {
    // Every scrambled file is one of the program's own: the message names it and what to do.
    failed = kTrue;
    ReportProgramDataFile(path);
  }
}

void WriteCrptDataFile(const std::string& path, const std::vector<std::string>& lines, vb::Integer& failed) {
  failed = 0;
  try {
    const ScrambleSettings& s = CurrentScrambleSettings();
    std::vector<std::string> stored;
    stored.reserve(lines.size() + 1);
    for (const std::string& line : lines) {
      const std::string latin1 = vb::Utf8ToLatin1(line);
      // The reader stops at the first character alone, so such a line would cut the list short
      // there.
      if (!latin1.empty() && latin1[0] == s.DataMarker.at(0)) vb::Raise(vb::err::InvalidCall);
      stored.push_back(CrptDataScramble(latin1, s.DataOffset));
    }
    stored.push_back(CrptDataScramble(s.DataMarker, s.DataOffset));
    try {
      vb::ReplaceFile(path, [&](const std::filesystem::path& temp) {
        vb::ScopedFile file(temp, vb::OpenMode::Output, vb::Encoding::Bytes);
        for (const std::string& line : stored) vb::PrintLine(file.Number(), line);
        file.Close();
      });
    } catch (const vb::Error& e) {
      // Caught apart from the outer handler because a failed write needs a text that names the
      // path.
      failed = kTrue;
      ShowProgramMessage(msgkind::Critical, FileWriteErrorText(e, path), "Warning!");
      return;
    }
  } catch (const vb::Error& e) {
    failed = kTrue;
    ShowFileError(e, "WriteCrptDataFile");
  }
}

}  // namespace trelm
