// The window hook engine: lets its owner watch the messages of any number of windows of this
// process by standing in front of each window's procedure.
//
// For each hooked window the engine builds a HookBlock: a relay that becomes the window's
// procedure and, for every message, calls the owner's callback when the message is in the
// "before" table, then the window's previous procedure, then the callback again when the message
// is in the "after" table. The relay takes itself out (restores the previous procedure and frees
// its block) once unhooking was asked for and no call into the previous procedure is running, so
// a window can be unhooked from inside its own callback.
//
// Failures are reported with zReportError (an event-log line and a warning box) and the routine
// that failed stops; nothing is thrown.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/MessageWindow.h"

namespace skinbutton {

// A message number that stands for every message.
constexpr std::int32_t ALL_MESSAGES = -1;
// Capacity of each filter table.
constexpr int MSG_ENTRIES = 32;
// Flags of the `when` argument.
constexpr int HookBefore = 1;
constexpr int HookAfter = 2;

// The object a hook calls back. Its callbacks are plain functions that receive the owner and
// hand the message on to one of its methods.
class HookOwner {
 public:
  using Callback = void (*)(HookOwner& owner, bool before, bool& handled, std::int32_t& result,
                            forms::WindowHandle hWnd, std::int32_t uMsg, std::int32_t wParam,
                            std::int32_t lParam, std::int32_t& userValue);
  // The owner's callbacks in the order they are declared; ordinal 1 is the last one.
  virtual std::span<const Callback> HookCallbacks() const = 0;

 protected:
  ~HookOwner() = default;
};

// Where a block lives; 0 is none. Blocks are found by address, never by pointer, so an address
// whose block was freed is merely invalid.
using BlockAddress = std::uint32_t;

// A filter table: count 0 means no message, a negative count every message, 1..MSG_ENTRIES the
// entries in use. An entry of 0 is a place left free by a removal.
struct MessageTable {
  std::int32_t count = 0;
  std::array<std::int32_t, MSG_ENTRIES> entries{};

  bool Passes(std::int32_t message) const;
};

enum class DesignGuard { Off, On };

// One hooked window: its relay and tables.
class HookBlock final : public forms::WindowProcedure {
 public:
  // Calls into the previous procedure that are running now.
  std::int32_t InCallCount = 0;
  // Not 0 once unhooking was asked for.
  std::int32_t ReleasePending = 0;
  forms::WindowHandle window = 0;
  HookOwner* owner = nullptr;
  forms::ProcedureId previous = 0;
  HookOwner::Callback callback = nullptr;
  MessageTable beforeTable;
  MessageTable afterTable;
  std::int32_t userValue = 0;

  // The relay.
  forms::MessageResult WindowProc(forms::WindowHandle hWnd, std::int32_t uMsg, std::int32_t wParam,
                                  std::int32_t lParam) override;
  forms::ProcedureId Procedure() const { return procedure_; }
  BlockAddress Address() const { return address_; }

  // Allocates a zeroed block; nullptr when memory runs out.
  static HookBlock* Allocate();
  // The block at `address` if it is still allocated (the validity check), else nullptr.
  static HookBlock* At(BlockAddress address);
  // Frees a block that no window runs.
  static void Free(HookBlock* block);

 private:
  HookBlock();
  ~HookBlock();

  forms::MessageResult Relay(forms::WindowHandle hWnd, std::int32_t uMsg, std::int32_t wParam,
                             std::int32_t lParam);
  void Call(bool before, bool& handled, std::int32_t& result, forms::WindowHandle hWnd,
            std::int32_t uMsg, std::int32_t wParam, std::int32_t lParam);
  bool ReleaseDue() const;
  void RestoreAndRelease();

  BlockAddress address_ = 0;
  forms::ProcedureId procedure_ = 0;
  // The window is in its final message: no later message could release the block.
  bool windowEnding_ = false;
  bool released_ = false;
  // Relay calls running now. A nested call may release the block while an outer one still runs
  // in it; the memory then goes when the outermost call returns.
  int frames_ = 0;
};

class HookEngine {
 public:
  // `self` is the owner used when sc_Subclass names none; `typeName` heads error reports.
  HookEngine(HookOwner& self, std::string typeName);
  ~HookEngine();
  HookEngine(const HookEngine&) = delete;
  HookEngine& operator=(const HookEngine&) = delete;

  // Hooks `hWnd` with the callback at `nOrdinal` of `oCallback` (or of the engine's own owner).
  // The design-environment guard is accepted for the interface's sake; this runtime has no
  // design environment to ask.
  bool sc_Subclass(forms::WindowHandle hWnd, std::int32_t lParamUser = 0, int nOrdinal = 1,
                   HookOwner* oCallback = nullptr, DesignGuard guard = DesignGuard::On);
  void sc_UnSubclass(forms::WindowHandle hWnd);
  void sc_UnSubclassAll();
  void sc_WatchMsg(forms::WindowHandle hWnd, std::int32_t uMsg, int when = HookAfter);
  void sc_UnwatchMsg(forms::WindowHandle hWnd, std::int32_t uMsg, int when = HookAfter);
  std::int32_t sc_CallPrevious(forms::WindowHandle hWnd, std::int32_t uMsg, std::int32_t wParam,
                               std::int32_t lParam);
  std::int32_t sc_UserValue(forms::WindowHandle hWnd);
  void sc_UserValue(forms::WindowHandle hWnd, std::int32_t newValue);

  // Ordinal 1 is the owner's last callback; nullptr when there is none at that ordinal.
  static HookOwner::Callback zFindCallback(const HookOwner& owner, int nOrdinal);

  // The windows in the map, in the order they were hooked (nothing before the first hook).
  std::optional<std::vector<forms::WindowHandle>> HookedWindows() const;

 private:
  enum class Table { Before, After };

  void zAddMsg(std::int32_t uMsg, Table table);
  void zDelMsg(std::int32_t uMsg, Table table);
  BlockAddress zMap_hWnd(forms::WindowHandle hWnd);
  void zReportError(std::string_view routine, std::string_view message);
  MessageTable* TableOf(Table table);
  void DropKey(forms::WindowHandle hWnd);

  HookOwner& self_;
  std::string typeName_;
  // Window -> its block, in hooking order; absent until the first hook.
  std::optional<std::vector<std::pair<forms::WindowHandle, BlockAddress>>> HookMap;
  // The block the table routines work on.
  BlockAddress CurrentBlock = 0;
};

}  // namespace skinbutton
