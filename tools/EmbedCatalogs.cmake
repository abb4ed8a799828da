# Writes a C++ source file that holds each compiled catalogue (<language>.mo) as a byte array,
# listed by forms::EmbeddedCatalogs (src/forms/Translation.h) under its file's name.
include(${CMAKE_CURRENT_LIST_DIR}/ByteArray.cmake)
string(REPLACE "|" ";" INPUTS "${INPUTS}")
byte_arrays("${INPUTS}" NAME_WE definitions rows count)
set(content "#include \"forms/Translation.h\"\n\nnamespace forms {\nnamespace {\n${definitions}")
if(count EQUAL 0)
  string(APPEND content "const EmbeddedCatalog* const kCatalogues = nullptr;\n")
else()
  string(APPEND content "const EmbeddedCatalog kCatalogues[] = {\n${rows}};\n")
endif()
string(APPEND content "}  // namespace\n\nstd::span<const EmbeddedCatalog> EmbeddedCatalogs() {\n")
string(APPEND content "  return {kCatalogues, ${count}};\n}\n\n}  // namespace forms\n")
file(WRITE ${OUTPUT} "${content}")
