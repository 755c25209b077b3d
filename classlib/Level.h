#pragma once
// Severity levels, the force flag of WindowManager::Reset, and the request and
// response numbers that window procedures pass to their managers.
//
// A Level is what the manager's operations return: Benign goes on, Fatal means
// the window must not open (from Init) or the operation failed, Notify tells
// the manager to skip the rest of its handling of the current event. Other
// values pass through unchanged: a caller hands back the level it was given,
// and Run() returns its response (kRequestCompleted, kRequestCancelled) as a
// level.

#include <cstdint>

namespace classlib {

enum class Level : std::uint8_t { Benign = 0, Fatal = 3, Notify = 5 };

// Reset(Force::Yes) does more than a plain redraw (WindowManager.h).
enum class Force { No, Yes };

// What the window was opened to do with its record (WindowManager::Request).
// The manager reads it when the form is completed (TakeCompleted) and when it
// decides which buttons the window offers (TakeDisableButton). 0: no request.
inline constexpr std::uint8_t kNoRequest = 0;
inline constexpr std::uint8_t kInsertRecord = 1;
inline constexpr std::uint8_t kChangeRecord = 2;
inline constexpr std::uint8_t kDeleteRecord = 3;
inline constexpr std::uint8_t kSelectRecord = 4;
// 5 has no meaning in this library.
// View only: the window shows the record but may not save it. A caller passes
// it when the user has none of the rights to add, change or delete. The
// manager disables the completing button (OkControl) and refuses completion.
inline constexpr std::uint8_t kViewRecord = 6;

// How a window's run ended (WindowManager::Response). 0 until it ends.
inline constexpr std::uint8_t kNoResponse = 0;
inline constexpr std::uint8_t kRequestCompleted = 1;
inline constexpr std::uint8_t kRequestCancelled = 2;

}  // namespace classlib
