# embed_files(OUTPUT SCRIPT COMMENT INPUTS...): a build step that writes the C++ source OUTPUT
# holding the bytes of INPUTS, made by SCRIPT (tools/EmbedResources.cmake for resources::Find,
# tools/EmbedCatalogs.cmake for forms::EmbeddedCatalogs) and run again when an input or a script
# changes.
function(embed_files output script comment)
  set(inputs ${ARGN})
  string(REPLACE ";" "|" input_list "${inputs}")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DINPUTS=${input_list} -P ${script}
    DEPENDS ${inputs} ${script} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/ByteArray.cmake
    COMMENT "${comment}"
    VERBATIM)
endfunction()
