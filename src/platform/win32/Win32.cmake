# The Windows program: the Win32 backend and speaker-timer.exe, with its icon, manifest, pictures,
# sounds and phone pages as resources (built by scripts/build-windows.sh with the mingw-w64
# toolchain file).

# The resource script: the icon Explorer shows, the manifest (per-monitor DPI aware, common
# controls 6), the version Explorer's file properties show (the project's), then every picture
# and page as RCDATA and every sound as WAVE, each named after its file
# (src/platform/win32/Win32Resources.cpp finds them by that name).
set(WIN32_RESOURCE_RC ${CMAKE_BINARY_DIR}/generated/resources.rc)
set(WIN32_MANIFEST ${CMAKE_BINARY_DIR}/generated/speaker-timer.manifest)
configure_file(${CMAKE_SOURCE_DIR}/src/platform/win32/speaker-timer.manifest.in ${WIN32_MANIFEST}
               @ONLY)
set(version_numbers "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
# The texts are UTF-8; the block 080404b0 is Chinese (PRC) in UTF-16, as Explorer reads it.
set(rc_text "#pragma code_page(65001)\n#include <winuser.h>\n#include <winver.h>\n")
string(APPEND rc_text "1 ICON \"${CMAKE_SOURCE_DIR}/src/platform/win32/speaker-timer.ico\"\n")
string(APPEND rc_text "1 24 \"${WIN32_MANIFEST}\"\n")
string(APPEND rc_text "1 VERSIONINFO\n"
                      "FILEVERSION ${version_numbers}\n"
                      "PRODUCTVERSION ${version_numbers}\n"
                      "FILEOS VOS_NT_WINDOWS32\n"
                      "FILETYPE VFT_APP\n"
                      "BEGIN\n"
                      "  BLOCK \"StringFileInfo\"\n"
                      "  BEGIN\n"
                      "    BLOCK \"080404b0\"\n"
                      "    BEGIN\n"
                      "      VALUE \"CompanyName\", \"The speaker-timer developers\"\n"
                      "      VALUE \"FileDescription\", \"演讲计时器 Speaker Timer\"\n"
                      "      VALUE \"FileVersion\", \"${PROJECT_VERSION}\"\n"
                      "      VALUE \"InternalName\", \"speaker-timer\"\n"
                      "      VALUE \"LegalCopyright\", \"MIT License\"\n"
                      "      VALUE \"OriginalFilename\", \"speaker-timer.exe\"\n"
                      "      VALUE \"ProductName\", \"演讲计时器 Speaker Timer\"\n"
                      "      VALUE \"ProductVersion\", \"${PROJECT_VERSION}\"\n"
                      "    END\n"
                      "  END\n"
                      "  BLOCK \"VarFileInfo\"\n"
                      "  BEGIN\n"
                      "    VALUE \"Translation\", 0x0804, 1200\n"
                      "  END\n"
                      "END\n")
foreach(file IN LISTS RESOURCE_FILES)
  get_filename_component(name ${file} NAME)
  # A resource script's names are words of letters, digits, "_" and "."; "@" becomes "_" (as
  # Win32Resources.cpp does when it looks a name up).
  string(TOUPPER "${name}" upper)
  string(REGEX REPLACE "[^A-Z0-9_.]" "_" upper "${upper}")
  if(name MATCHES "\\.wav$")
    string(APPEND rc_text "${upper} WAVE \"${file}\"\n")
  else()
    string(APPEND rc_text "${upper} RCDATA \"${file}\"\n")
  endif()
endforeach()
# Written only when it changes, so that an unchanged script is not compiled again.
file(WRITE ${WIN32_RESOURCE_RC}.new "${rc_text}")
configure_file(${WIN32_RESOURCE_RC}.new ${WIN32_RESOURCE_RC} COPYONLY)
set_source_files_properties(${WIN32_RESOURCE_RC} PROPERTIES OBJECT_DEPENDS
  "${RESOURCE_FILES};${CMAKE_SOURCE_DIR}/src/platform/win32/speaker-timer.ico;${WIN32_MANIFEST}")

add_library(timer_win32 STATIC
  src/platform/win32/Win32Canvas.cpp src/platform/win32/Win32Convert.cpp
  src/platform/win32/Win32GlobalKeys.cpp src/platform/win32/Win32Handover.cpp
  src/platform/win32/Win32Platform.cpp src/platform/win32/Win32Tray.cpp
  src/platform/win32/Win32Text.cpp src/platform/win32/Win32Timers.cpp
  src/platform/win32/Win32UserControl.cpp src/platform/win32/Win32Window.cpp
  src/platform/win32/Win32WindowControls.cpp src/platform/win32/Win32WindowInput.cpp
  src/platform/win32/Win32WindowPaint.cpp)
target_link_libraries(timer_win32 PUBLIC timer_core user32 gdi32 shell32 comdlg32 comctl32 winmm
                                         dwmapi advapi32)
target_compile_definitions(timer_win32 PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                              _WIN32_WINNT=0x0601)
add_executable(speaker-timer WIN32 src/platform/win32/WinMain.cpp ${WIN32_RESOURCE_RC})
target_link_libraries(speaker-timer PRIVATE timer_win32)
target_link_options(speaker-timer PRIVATE -municode -s)

# Numbers, not tests (bench/windows/bench.sh).
add_executable(timer_lateness bench/windows/TimerLateness.cpp)
target_link_libraries(timer_lateness PRIVATE timer_win32)
target_link_options(timer_lateness PRIVATE -s)
add_executable(bare_window WIN32 bench/windows/BareWindow.cpp)
target_compile_definitions(bare_window PRIVATE UNICODE _UNICODE)
target_link_options(bare_window PRIVATE -municode -s)

# tests/windows/run_e2e_wine.sh starts the program through it as a shortcut would.
add_executable(detached_start WIN32 tests/windows/launcher/DetachedStart.cpp)
target_compile_definitions(detached_start PRIVATE UNICODE _UNICODE)
target_link_options(detached_start PRIVATE -municode -s)
