# What goes into the program folder a user installs: the shipped modules and the
# files beside them. Shipped modules are stripped and listed in bin/shipped-modules.txt
# (the import-floor check reads it); the target `stage` copies everything into stage/.

# haldrex_ship_module(<target>...): a program or library of the program folder.
function(haldrex_ship_module)
  foreach(target ${ARGN})
    target_link_options(${target} PRIVATE -s)
    set_property(GLOBAL APPEND PROPERTY HALDREX_SHIPPED_MODULES ${target})
  endforeach()
endfunction()

# haldrex_ship_files([FOLDER <subfolder>] [MADE_BY <target>] <file>...): settings,
# texts and pictures, copied into the program folder or one of its subfolders.
# MADE_BY names the target that generates the files in the build.
function(haldrex_ship_files)
  cmake_parse_arguments(SHIP "" "FOLDER;MADE_BY" "" ${ARGN})
  if(SHIP_MADE_BY)
    set_property(GLOBAL APPEND PROPERTY HALDREX_SHIPPED_FILE_MAKERS ${SHIP_MADE_BY})
  endif()
  foreach(file ${SHIP_UNPARSED_ARGUMENTS})
    get_filename_component(path ${file} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY HALDREX_SHIPPED_FILES "${SHIP_FOLDER}|${path}")
  endforeach()
endfunction()

# Called once at the end of the top-level list, when every module is known.
function(haldrex_write_shipping)
  get_property(modules GLOBAL PROPERTY HALDREX_SHIPPED_MODULES)
  get_property(files GLOBAL PROPERTY HALDREX_SHIPPED_FILES)
  get_property(makers GLOBAL PROPERTY HALDREX_SHIPPED_FILE_MAKERS)
  set(stage ${CMAKE_BINARY_DIR}/stage)
  set(names "")
  set(commands COMMAND ${CMAKE_COMMAND} -E make_directory ${stage})
  foreach(target ${modules})
    string(APPEND names "$<TARGET_FILE_NAME:${target}>\n")
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${stage}/)
  endforeach()
  foreach(entry ${files})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 folder)
    list(GET parts 1 path)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/${folder}
                         COMMAND ${CMAKE_COMMAND} -E copy_if_different ${path} ${stage}/${folder}/)
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/bin/shipped-modules.txt CONTENT "${names}")
  add_custom_target(stage ALL ${commands} DEPENDS ${modules} VERBATIM)
  if(makers)
    add_dependencies(stage ${makers})
  endif()
endfunction()
