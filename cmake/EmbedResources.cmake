# embed_resources(<target> SCRIPT <file.rc> TABLE <symbol>)
# Builds a static library holding every file the resource script lists, as a
# platform::ResourceTable named <symbol>. A script line reads
#   <id> <type name> "<file, relative to the script>"
# and "//" starts a comment.
set(EMBED_RESOURCES_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/embed_resources_generate.cmake)

function(read_resource_script script out_files)
  file(STRINGS ${script} lines)
  get_filename_component(base ${script} DIRECTORY)
  set(files)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "//.*$" "" line "${line}")
    if(line MATCHES "^[ \t]*([0-9]+)[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]+\"([^\"]+)\"[ \t]*$")
      list(APPEND files ${base}/${CMAKE_MATCH_3})
    elseif(NOT line MATCHES "^[ \t]*$")
      message(FATAL_ERROR "${script}: cannot read resource line '${line}'")
    endif()
  endforeach()
  set(${out_files} ${files} PARENT_SCOPE)
endfunction()

function(embed_resources target)
  cmake_parse_arguments(ARG "" "SCRIPT;TABLE" "" ${ARGN})
  get_filename_component(script ${ARG_SCRIPT} ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  read_resource_script(${script} files)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DSCRIPT=${script} -DOUTPUT=${output} -DTABLE=${ARG_TABLE}
            -P ${EMBED_RESOURCES_GENERATOR}
    DEPENDS ${script} ${files} ${EMBED_RESOURCES_GENERATOR}
    COMMENT "Embedding the resources of ${script}"
    VERBATIM)
  add_library(${target} STATIC ${output})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()
