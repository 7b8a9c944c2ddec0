#pragma once
// What the procedures of the condenser database module share: the title of their messages and the
// line end. The saved-query call, its parameters and the error report of their handlers are the
// shell's (mDatabase.h, mMsgFixed.h), shared with the other rating modules.
#include <string>

#include "mDatabase.h"
#include "mMsgFixed.h"
#include "vb/text.h"

namespace trelm::condenser_detail {

inline constexpr const char* kTitle = "Warning!";
using vb::kCrLf;

}  // namespace trelm::condenser_detail
