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
