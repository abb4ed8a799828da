#include "skinbutton/HookEngine.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <unordered_map>

#include "forms/Platform.h"
#include "forms/Runtime.h"

namespace skinbutton {
namespace {

// The allocated blocks. Addresses are never reused, so a stale one stays invalid.
std::unordered_map<BlockAddress, HookBlock*> gBlocks;
BlockAddress gNextAddress = 0x00400000;
constexpr BlockAddress kBlockSize = 524;

// Error number of an allocation that found no memory.
constexpr std::uint32_t kErrorNotEnoughMemory = 8;

}  // namespace

bool MessageTable::Passes(std::int32_t message) const {
  if (count < 0) return true;
  const auto used = entries.begin() + std::min<std::int32_t>(count, MSG_ENTRIES);
  return std::find(entries.begin(), used, message) != used;
}

// --- HookBlock ---------------------------------------------------------------------------------

HookBlock::HookBlock() : address_(gNextAddress), procedure_(forms::RegisterWindowProcedure(*this)) {
  gNextAddress += kBlockSize;
  gBlocks[address_] = this;
}

HookBlock::~HookBlock() {
  gBlocks.erase(address_);
  forms::UnregisterWindowProcedure(procedure_);
}

HookBlock* HookBlock::Allocate() {
  return new (std::nothrow) HookBlock();
}

HookBlock* HookBlock::At(BlockAddress address) {
  auto it = gBlocks.find(address);
  return it == gBlocks.end() ? nullptr : it->second;
}

void HookBlock::Free(HookBlock* block) {
  delete block;
}

forms::MessageResult HookBlock::WindowProc(forms::WindowHandle hWnd, std::int32_t uMsg,
                                           std::int32_t wParam, std::int32_t lParam) {
  ++frames_;
  const forms::MessageResult result = Relay(hWnd, uMsg, wParam, lParam);
  if (--frames_ == 0 && released_) delete this;
  return result;
}

forms::MessageResult HookBlock::Relay(forms::WindowHandle hWnd, std::int32_t uMsg,
                                      std::int32_t wParam, std::int32_t lParam) {
  if (uMsg == forms::kWmNcDestroy) windowEnding_ = true;
  bool handled = false;
  std::int32_t result = 0;
  if (!released_ && beforeTable.Passes(uMsg)) {
    Call(true, handled, result, hWnd, uMsg, wParam, lParam);
  }
  if (!handled) {
    ++InCallCount;
    result = forms::CallWindowProcedure(previous, hWnd, uMsg, wParam, lParam);
    --InCallCount;
    if (ReleaseDue()) {
      RestoreAndRelease();
      return result;
    }
    if (!released_ && afterTable.Passes(uMsg)) {
      Call(false, handled, result, hWnd, uMsg, wParam, lParam);
    }
    return result;
  }
  // A handled message skips the release test, except the window's last one: nothing would come
  // after it to release the block.
  if (windowEnding_ && ReleaseDue()) RestoreAndRelease();
  return result;
}

void HookBlock::Call(bool before, bool& handled, std::int32_t& result, forms::WindowHandle hWnd,
                     std::int32_t uMsg, std::int32_t wParam, std::int32_t lParam) {
  if (owner == nullptr || callback == nullptr) return;
  callback(*owner, before, handled, result, hWnd, uMsg, wParam, lParam, userValue);
}

bool HookBlock::ReleaseDue() const {
  return !released_ && InCallCount == 0 && (ReleasePending != 0 || windowEnding_);
}

void HookBlock::RestoreAndRelease() {
  // Not examined: a window in its final message takes no procedure, and needs none.
  forms::SetWindowProcedure(window, previous);
  released_ = true;
  // Invalid from now on; the memory goes when the relay call that runs in it returns.
  gBlocks.erase(address_);
}

// --- HookEngine --------------------------------------------------------------------------------

HookEngine::HookEngine(HookOwner& self, std::string typeName)
    : self_(self), typeName_(std::move(typeName)) {}

HookEngine::~HookEngine() {
  sc_UnSubclassAll();
}

bool HookEngine::sc_Subclass(forms::WindowHandle hWnd, std::int32_t lParamUser, int nOrdinal,
                             HookOwner* oCallback, DesignGuard /*guard*/) {
  if (!forms::IsWindow(hWnd)) {
    zReportError("sc_Subclass", "Invalid window handle");
    return false;
  }
  if (forms::GetWindowProcessId(hWnd) != forms::GetCurrentProcessId()) {
    zReportError("sc_Subclass", "Window handle belongs to another process");
    return false;
  }
  HookOwner& owner = oCallback != nullptr ? *oCallback : self_;
  const HookOwner::Callback callback = zFindCallback(owner, nOrdinal);
  if (callback == nullptr) {
    zReportError("sc_Subclass", "Callback method not found");
    return false;
  }
  if (!HookMap) HookMap.emplace();

  HookBlock* block = HookBlock::Allocate();
  if (block == nullptr) {
    zReportError("sc_Subclass",
                 "VirtualAlloc failed, error: " + std::to_string(kErrorNotEnoughMemory));
    return false;
  }
  CurrentBlock = block->Address();
  const bool known = std::any_of(HookMap->begin(), HookMap->end(),
                                 [&](const auto& entry) { return entry.first == hWnd; });
  if (known) {
    zReportError("sc_Subclass", "Window handle is already subclassed");
    HookBlock::Free(block);
    return false;
  }
  HookMap->emplace_back(hWnd, block->Address());

  block->window = hWnd;
  block->owner = &owner;
  block->callback = callback;
  block->userValue = lParamUser;
  const forms::ProcedureId previous = forms::SetWindowProcedure(hWnd, block->Procedure());
  if (previous == 0) {
    zReportError("sc_Subclass",
                 "SetWindowLong failed, error #" + std::to_string(forms::LastWindowError()));
    HookBlock::Free(block);
    // The key would name a freed block; drop it so that nothing later looks there.
    DropKey(hWnd);
    return false;
  }
  block->previous = previous;
  return true;
}

void HookEngine::sc_UnSubclass(forms::WindowHandle hWnd) {
  if (!HookMap) {
    zReportError("sc_UnSubclass", "Window handle isn't subclassed");
    return;
  }
  // zMap_hWnd reports a window that has no key; there is then no key to remove either.
  if (zMap_hWnd(hWnd) == 0) return;
  if (HookBlock* block = HookBlock::At(CurrentBlock)) {
    block->ReleasePending = -1;
    zDelMsg(ALL_MESSAGES, Table::Before);
    zDelMsg(ALL_MESSAGES, Table::After);
  }
  DropKey(hWnd);
}

void HookEngine::sc_UnSubclassAll() {
  if (!HookMap) return;
  for (std::size_t i = HookMap->size(); i-- > 0;) {
    CurrentBlock = (*HookMap)[i].second;
    if (HookBlock* block = HookBlock::At(CurrentBlock)) sc_UnSubclass(block->window);
  }
  HookMap.reset();
}

void HookEngine::sc_WatchMsg(forms::WindowHandle hWnd, std::int32_t uMsg, int when) {
  if (HookBlock::At(zMap_hWnd(hWnd)) == nullptr) return;
  if (when & HookBefore) zAddMsg(uMsg, Table::Before);
  if (when & HookAfter) zAddMsg(uMsg, Table::After);
}

void HookEngine::sc_UnwatchMsg(forms::WindowHandle hWnd, std::int32_t uMsg, int when) {
  if (HookBlock::At(zMap_hWnd(hWnd)) == nullptr) return;
  if (when & HookBefore) zDelMsg(uMsg, Table::Before);
  if (when & HookAfter) zDelMsg(uMsg, Table::After);
}

std::int32_t HookEngine::sc_CallPrevious(forms::WindowHandle hWnd, std::int32_t uMsg,
                                         std::int32_t wParam, std::int32_t lParam) {
  HookBlock* block = HookBlock::At(zMap_hWnd(hWnd));
  if (block == nullptr) return 0;
  return forms::CallWindowProcedure(block->previous, hWnd, uMsg, wParam, lParam);
}

std::int32_t HookEngine::sc_UserValue(forms::WindowHandle hWnd) {
  HookBlock* block = HookBlock::At(zMap_hWnd(hWnd));
  return block == nullptr ? 0 : block->userValue;
}

void HookEngine::sc_UserValue(forms::WindowHandle hWnd, std::int32_t newValue) {
  if (HookBlock* block = HookBlock::At(zMap_hWnd(hWnd))) block->userValue = newValue;
}

HookOwner::Callback HookEngine::zFindCallback(const HookOwner& owner, int nOrdinal) {
  const std::span<const HookOwner::Callback> callbacks = owner.HookCallbacks();
  if (nOrdinal < 1 || static_cast<std::size_t>(nOrdinal) > callbacks.size()) return nullptr;
  return callbacks[callbacks.size() - static_cast<std::size_t>(nOrdinal)];
}

std::optional<std::vector<forms::WindowHandle>> HookEngine::HookedWindows() const {
  if (!HookMap) return std::nullopt;
  std::vector<forms::WindowHandle> windows;
  for (const auto& entry : *HookMap) windows.push_back(entry.first);
  return windows;
}

MessageTable* HookEngine::TableOf(Table table) {
  HookBlock* block = HookBlock::At(CurrentBlock);
  if (block == nullptr) return nullptr;
  return table == Table::Before ? &block->beforeTable : &block->afterTable;
}

void HookEngine::zAddMsg(std::int32_t uMsg, Table table) {
  MessageTable* t = TableOf(table);
  if (t == nullptr) return;
  if (uMsg == ALL_MESSAGES) {
    t->count = -1;
    return;
  }
  if (t->count >= MSG_ENTRIES) {
    zReportError("zAddMsg",
                 "Message table overflow. Either increase the value of Const MSG_ENTRIES or use "
                 "ALL_MESSAGES instead of specific message values");
    return;
  }
  for (std::int32_t i = 0; i < t->count; ++i) {
    if (t->entries[i] == 0) {
      t->entries[i] = uMsg;
      return;
    }
    if (t->entries[i] == uMsg) return;
  }
  // An every-message table (negative count) becomes a table of just this message.
  const std::int32_t used = std::max<std::int32_t>(t->count, 0);
  t->entries[used] = uMsg;
  t->count = used + 1;
}

void HookEngine::zDelMsg(std::int32_t uMsg, Table table) {
  MessageTable* t = TableOf(table);
  if (t == nullptr) return;
  if (uMsg == ALL_MESSAGES) {
    t->count = 0;
    return;
  }
  for (std::int32_t i = 0; i < t->count; ++i) {
    if (t->entries[i] == uMsg) {
      t->entries[i] = 0;  // the count stays
      return;
    }
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(uMsg));
  zReportError("zDelMsg", std::string("Message &H") + hex + " not found in table");
}

BlockAddress HookEngine::zMap_hWnd(forms::WindowHandle hWnd) {
  if (!HookMap) {
    zReportError("zMap_hWnd", "Subclassing hasn't been started");
    return 0;
  }
  for (const auto& [window, address] : *HookMap) {
    if (window == hWnd) {
      CurrentBlock = address;
      return address;
    }
  }
  zReportError("zMap_hWnd", "Window handle isn't subclassed");
  return 0;
}

void HookEngine::DropKey(forms::WindowHandle hWnd) {
  if (!HookMap) return;
  std::erase_if(*HookMap, [&](const auto& entry) { return entry.first == hWnd; });
}

void HookEngine::zReportError(std::string_view routine, std::string_view message) {
  forms::GetPlatform().LogErrorEvent(typeName_ + "." + std::string(routine) + ": " +
                                     std::string(message));
  forms::MsgBox(std::string(message) + ".", forms::MessageBoxKind::Warning,
                "Error in " + typeName_ + "." + std::string(routine));
}

}  // namespace skinbutton
