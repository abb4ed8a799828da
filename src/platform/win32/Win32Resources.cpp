// The program's pictures and sounds as resources of the exe (resources.rc, made by Win32.cmake):
// pictures as RCDATA, sounds as WAVE, each named after its file.
#include <windows.h>

#include <string>

#include "forms/Resources.h"

namespace resources {

std::span<const unsigned char> Find(std::string_view name) {
  // Resource names are ASCII file names; the system compares them without regard to case.
  const std::wstring wide(name.begin(), name.end());
  const wchar_t* const types[] = {MAKEINTRESOURCEW(10) /* RCDATA */, L"WAVE"};
  for (const wchar_t* type : types) {
    HRSRC found = FindResourceW(nullptr, wide.c_str(), type);
    if (found == nullptr) continue;
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return {};
    return {static_cast<const unsigned char*>(bytes), SizeofResource(nullptr, found)};
  }
  return {};
}

}  // namespace resources
