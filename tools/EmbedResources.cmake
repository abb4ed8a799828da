# Writes a C++ source file that holds each input file as a byte array, found by file name
# through resources::Find (src/forms/Resources.h).
include(${CMAKE_CURRENT_LIST_DIR}/ByteArray.cmake)
string(REPLACE "|" ";" INPUTS "${INPUTS}")
byte_arrays("${INPUTS}" NAME definitions rows count)
set(content "#include \"forms/Resources.h\"\n\nnamespace resources {\nnamespace {\n${definitions}")
string(APPEND content "struct Entry {\n  const char* name;\n  std::span<const unsigned char> bytes;\n};\n")
string(APPEND content "const Entry kEntries[] = {\n${rows}    {nullptr, {}}};\n}  // namespace\n\n")
string(APPEND content "std::span<const unsigned char> Find(std::string_view name) {\n")
string(APPEND content "  for (const Entry* e = kEntries; e->name; ++e) {\n    if (name == e->name) return e->bytes;\n  }\n  return {};\n}\n}  // namespace resources\n")
file(WRITE ${OUTPUT} "${content}")
