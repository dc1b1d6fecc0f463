# What goes into the program folder a user installs: the shipped modules and the
# files beside them. Shipped modules are stripped and listed in bin/shipped-modules.txt
# (the import-floor check reads it); the target `stage` copies everything into stage/.

set(HALDREX_SHIPPING_DIR ${CMAKE_CURRENT_LIST_DIR})

# haldrex_version_text(<version> <variable>): a version of up to four numbers as the
# four-part text of version resources, e.g. 4.0.0 as 4.0.0.0.
function(haldrex_version_text version variable)
  string(REPLACE "." ";" parts "${version}.0.0.0")
  list(SUBLIST parts 0 4 parts)
  list(JOIN parts "." text)
  set(${variable} ${text} PARENT_SCOPE)
endfunction()

# haldrex_ship_module(<target>... [DESCRIPTION <text>]): a program or library of the
# program folder, stamped with the product's version resource; the description
# defaults to "Haldrex <target>".
function(haldrex_ship_module)
  cmake_parse_arguments(SHIP "" "DESCRIPTION" "" ${ARGN})
  foreach(target ${SHIP_UNPARSED_ARGUMENTS})
    # Stripped, and without the functions and data that nothing calls (every
    # object is compiled with a section per function, see the top CMakeLists).
    target_link_options(${target} PRIVATE -s -Wl,--gc-sections)
    # Linked as an object, so it stands in for the runtime's handler.
    target_sources(${target} PRIVATE ${HALDREX_SHIPPING_DIR}/QuietTerminate.cpp)
    set(description "${SHIP_DESCRIPTION}")
    if(NOT description)
      set(description "Haldrex ${target}")
    endif()
    haldrex_version_resource(${target} DESCRIPTION "${description}")
    set_property(GLOBAL APPEND PROPERTY HALDREX_SHIPPED_MODULES ${target})
  endforeach()
endfunction()

# haldrex_version_resource(<target> DESCRIPTION <text> [VERSION <a.b.c>]): the version
# resource of a module: product name, file description and the build's one version
# number (the project's), unless a test build of a newer file names another.
function(haldrex_version_resource target)
  cmake_parse_arguments(VER "" "DESCRIPTION;VERSION" "" ${ARGN})
  if(NOT VER_VERSION)
    set(VER_VERSION ${PROJECT_VERSION})
  endif()
  haldrex_version_text(${VER_VERSION} text)
  string(REPLACE "." "," numbers ${text})
  set(type "$<IF:$<STREQUAL:$<TARGET_PROPERTY:${target},TYPE>,EXECUTABLE>,VFT_APP,VFT_DLL>")
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  file(GENERATE OUTPUT ${resource} CONTENT "#include <windows.h>

VS_VERSION_INFO VERSIONINFO
FILEVERSION ${numbers}
PRODUCTVERSION ${numbers}
FILEFLAGSMASK VS_FFI_FILEFLAGSMASK
FILEFLAGS 0
FILEOS VOS__WINDOWS32
FILETYPE ${type}
FILESUBTYPE 0
BEGIN
    BLOCK \"StringFileInfo\"
    BEGIN
        BLOCK \"040904b0\"
        BEGIN
            VALUE \"CompanyName\", \"${HALDREX_COMPANY}\"
            VALUE \"FileDescription\", \"${VER_DESCRIPTION}\"
            VALUE \"FileVersion\", \"${text}\"
            VALUE \"InternalName\", \"$<TARGET_FILE_BASE_NAME:${target}>\"
            VALUE \"OriginalFilename\", \"$<TARGET_FILE_NAME:${target}>\"
            VALUE \"ProductName\", \"${HALDREX_PRODUCT}\"
            VALUE \"ProductVersion\", \"${text}\"
        END
    END
    BLOCK \"VarFileInfo\"
    BEGIN
        VALUE \"Translation\", 0x409, 1200
    END
END
")
  target_sources(${target} PRIVATE ${resource})
endfunction()

# haldrex_ship_files([FOLDER <subfolder>] [SETTINGS] [MADE_BY <target>] <file>...):
# settings, texts and pictures, copied into the program folder or one of its
# subfolders. SETTINGS marks files that hold the user's choices: a reinstall keeps
# them and an uninstall removes them only when asked to. MADE_BY names the target
# that generates the files in the build.
function(haldrex_ship_files)
  cmake_parse_arguments(SHIP "SETTINGS" "FOLDER;MADE_BY" "" ${ARGN})
  if(SHIP_MADE_BY)
    set_property(GLOBAL APPEND PROPERTY HALDREX_SHIPPED_FILE_MAKERS ${SHIP_MADE_BY})
  endif()
  foreach(file ${SHIP_UNPARSED_ARGUMENTS})
    get_filename_component(path ${file} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY HALDREX_SHIPPED_FILES "${SHIP_FOLDER}|${path}|${SHIP_SETTINGS}")
  endforeach()
endfunction()

# Called once at the end of the top-level list, when every module is known.
function(haldrex_write_shipping)
  get_property(modules GLOBAL PROPERTY HALDREX_SHIPPED_MODULES)
  get_property(files GLOBAL PROPERTY HALDREX_SHIPPED_FILES)
  get_property(makers GLOBAL PROPERTY HALDREX_SHIPPED_FILE_MAKERS)
  set(stage ${CMAKE_BINARY_DIR}/stage)
  set(names "")
  set(file_names "")
  set(commands COMMAND ${CMAKE_COMMAND} -E make_directory ${stage})
  foreach(target ${modules})
    string(APPEND names "$<TARGET_FILE_NAME:${target}>\n")
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${stage}/)
  endforeach()
  foreach(entry ${files})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 folder)
    list(GET parts 1 path)
    get_filename_component(name ${path} NAME)
    if(folder)
      string(APPEND file_names "${folder}/${name}\n")
    else()
      string(APPEND file_names "${name}\n")
    endif()
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/${folder}
                         COMMAND ${CMAKE_COMMAND} -E copy_if_different ${path} ${stage}/${folder}/)
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/bin/shipped-modules.txt CONTENT "${names}")
  # The other files of the program folder, relative to it (the installer tests read it).
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/bin/shipped-files.txt CONTENT "${file_names}")
  # What every module's version resource must say (the module checks read it).
  haldrex_version_text(${PROJECT_VERSION} version)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/bin/product-version.txt CONTENT "${HALDREX_PRODUCT}\n${version}\n")
  add_custom_target(stage ALL ${commands} DEPENDS ${modules} VERBATIM)
  if(makers)
    add_dependencies(stage ${makers})
  endif()
endfunction()
