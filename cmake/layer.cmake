# calyxon_add_layer(<name> FOLDERS <folder>... USES <target>...)
#
# Makes the static library calyxon_<name> of the sources in the folders, and notes it in CALYXON_LAYERS.
function(calyxon_add_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;USES")
  list(TRANSFORM arg_FOLDERS APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  add_library(calyxon_${name} STATIC ${sources})
  target_link_libraries(calyxon_${name} PUBLIC ${arg_USES})
  target_include_directories(calyxon_${name} PUBLIC . include torvek src/yxoplugins)
  set(CALYXON_LAYERS ${CALYXON_LAYERS} calyxon_${name} PARENT_SCOPE)
endfunction()
