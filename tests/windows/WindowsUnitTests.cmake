# The unit suite built for Windows with the mingw-w64 toolchain and run under Wine by
# tests/windows/run_unit_wine.sh. GoogleTest is built from Debian's source package.
set(SPEAKER_TIMER_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source tree")
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${SPEAKER_TIMER_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_executable(unit_tests ${UNIT_TEST_SOURCES} tests/windows/Win32FilesTest.cpp
               tests/windows/Win32InstallationTest.cpp tests/windows/Win32UiTasksTest.cpp
               ${WIN32_RESOURCE_RC})
# As on Linux, the tests' own files unoptimised.
target_compile_options(unit_tests PRIVATE -O0)
# The sim backend for the core's tests, the Win32 backend for its own.
# version: the version resource's reader (GetFileVersionInfoW).
target_link_libraries(unit_tests PRIVATE timer_sim timer_win32 timer_remote qrcodegen gtest gtest_main
                                         gmock version)
target_include_directories(unit_tests SYSTEM PRIVATE ${BOOST_HEADERS_LINK})
target_compile_definitions(unit_tests PRIVATE UNICODE _UNICODE NOMINMAX)
target_link_options(unit_tests PRIVATE -s)
