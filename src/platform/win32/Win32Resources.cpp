// The program's pictures and sounds as resources of the exe (resources.rc, made by Win32.cmake):
// pictures as RCDATA, sounds as WAVE, each named after its file.
#include <windows.h>

#include <string>

#include "forms/Resources.h"

namespace resources {

std::span<const unsigned char> Find(std::string_view name) {
  // Resource names are the files' names, with every character but letters, digits, "_" and "."
  // made "_" (see Win32.cmake); the system compares them without regard to case.
  std::wstring wide;
  for (const char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '.';
    wide += plain ? static_cast<wchar_t>(c) : L'_';
  }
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
