# byte_array(FILE NAME OUT_DEFINITION OUT_SIZE): a C++ definition of the file's bytes as
# `const unsigned char NAME[]`, and their count.
function(byte_array file name outDefinition outSize)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  set(${outDefinition} "const unsigned char ${name}[] = {${bytes}};\n" PARENT_SCOPE)
  set(${outSize} ${size} PARENT_SCOPE)
endfunction()

# byte_arrays(INPUTS KEY OUT_DEFINITIONS OUT_ROWS OUT_COUNT): byte_array for each file of the list
# INPUTS (kBytes0, kBytes1, ...), and a table row `{"key", {kBytesN, size}},` for each, its key the
# file's name (KEY NAME) or its name without extension (KEY NAME_WE).
function(byte_arrays inputs key outDefinitions outRows outCount)
  set(definitions "")
  set(rows "")
  set(index 0)
  foreach(input IN LISTS inputs)
    get_filename_component(name ${input} ${key})
    byte_array(${input} kBytes${index} definition size)
    string(APPEND definitions "${definition}")
    string(APPEND rows "    {\"${name}\", {kBytes${index}, ${size}}},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  set(${outDefinitions} "${definitions}" PARENT_SCOPE)
  set(${outRows} "${rows}" PARENT_SCOPE)
  set(${outCount} ${index} PARENT_SCOPE)
endfunction()
