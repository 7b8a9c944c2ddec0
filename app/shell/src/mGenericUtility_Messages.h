#pragma once
// Message texts of warning lists: looking up each message code in the product database, filling in
// the values in the user's unit system, the report of an engine call's status pair and the same
// texts in the printout language.
//
// A warning list holds entries "Code_Value_Limit_Quantity", each closed by "/"; value and limit are
// in calculation units and the quantity (UnitQuantity) applies to both. A message text may hold up
// to two "%V": the first receives the value, the second the limit.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "com/array.h"
#include "vb/types.h"

namespace db {
class ContentStamp;
}  // namespace db

namespace trelm {

// The engine's status number of a blocking check: its text is a warning list.
inline constexpr vb::Long kWarningListError = 500000;

// One text per entry of codeList, in list order, from index 0, each looked up with the saved query
// Get_Message and filled by FillMessageValues. A closing "/" is removed from codeList. An empty
// list gives one empty text. A failure (no connection, a code the database does not hold, a
// damaged entry) is reported (routine "GetMessage"); the texts resolved before it are kept.
void GetMessage(std::string& codeList, com::Array<std::string>& messages);

// While one lives, GetMessage on its thread looks each code up in the database once and answers
// it again from memory: for a run that reports the same few codes for hundreds of models while the
// message table cannot change. Scopes nest; the innermost answers.
class MessageTextMemo {
 public:
  MessageTextMemo();
  ~MessageTextMemo();
  MessageTextMemo(const MessageTextMemo&) = delete;
  MessageTextMemo& operator=(const MessageTextMemo&) = delete;
  // The stored text of a code (letter case ignored, as the database matches codes), or nullopt
  // when it has not been looked up yet. Safe on any thread.
  std::optional<std::string> Find(const std::string& code) const;
  void Keep(const std::string& code, const std::string& text) const;
  // Every text of the message table at once (Get_AllMessages), for threads that cannot look codes
  // up themselves. A table that cannot be read leaves the memo as it was: codes are then looked up
  // one by one, and their failures reported, as without it. The table read last is taken again
  // without a query while the connection's content version is the same.
  void KeepAll() const;
  // The same with the program connection's stamp as the caller took it just now (none: its content
  // cannot be told, and nothing is read).
  void KeepAll(const db::ContentStamp* stamp) const;

  // While one lives, GetMessage on its thread (a worker without the database) answers from the
  // memo alone; a code the memo does not hold raises MessageTextNotKept.
  class KeptOnly {
   public:
    explicit KeptOnly(const MessageTextMemo& memo);
    ~KeptOnly();
    KeptOnly(const KeptOnly&) = delete;
    KeptOnly& operator=(const KeptOnly&) = delete;

   private:
    const MessageTextMemo* outerMemo_;
    bool outerKeptOnly_;
  };

 private:
  mutable std::mutex mutex_;
  mutable std::map<std::string, std::string> texts_;
  // The whole table as KeepAll read it (shared with the memos of later runs while the database
  // content stays the same); texts_ holds what was kept besides.
  mutable std::shared_ptr<const std::map<std::string, std::string>> all_;
  const MessageTextMemo* outer_;
};
// Raised by GetMessage under MessageTextMemo::KeptOnly for a code not yet looked up. No
// std::exception, so that the message routines' own handlers let it pass to the caller, who
// leaves the work to the thread that has the database.
struct MessageTextNotKept {};

// The text of one entry with its values filled in and its code in front: "[" code "]" text.
// parts is the entry split at "_" (code, value, limit, quantity). Raises a run-time error for an
// entry with fewer than four parts, a quantity outside the unit table or a value that is no number.
std::string FillMessageValues(std::string text, const std::vector<std::string>& parts);

// True when an engine call failed (errorNumber not 0). With show, the failure is shown (kind 1,
// "Warning!"): the texts of the warning list for 500000, the damaged property data file in words
// (once for the file as it is), else the stop in words (EngineStopText, "The calculation"); the
// engine's number, text and routine go to the run log.
bool ReportEngineError(vb::Long errorNumber, const std::string& errorText, bool show);

// What a run-time stop of an engine or of the property component (errorNumber neither 0 nor the
// warning list's 500000) means for the user, in words, beginning with subject ("The rating",
// "The calculation"): a state beyond the property data, no fluid set, the property data file, or
// a quantity of the calculation too large or undefined for the entries; a result file the engine
// could not write (FileWriteErrorText: the file, why, what to do); and what to do. It never
// carries the error number or the routine the engine names in errorText.
std::string EngineStopText(vb::Long errorNumber, const std::string& errorText, const std::string& subject);

// The printout-language texts by message code.
using LabelLookup = std::function<std::optional<std::string>(const std::string& key)>;

// The message of code in the printout language with the values of its entry filled in. entries is
// a warning list split at "/"; the first entry containing code (case-sensitive) is used, entry 0
// when none does. A code the dictionary does not hold gives "[" code "]" alone. An error (no
// entries, a damaged entry) is reported (routine "GetTranslatedMessage") and gives "".
std::string GetTranslatedMessage(const std::vector<std::string>& entries, const LabelLookup& dictionary,
                                 const std::string& code);
std::string GetTranslatedMessage(const std::vector<std::string>& entries,
                                 const std::map<std::string, std::string>& dictionary, const std::string& code);

}  // namespace trelm
