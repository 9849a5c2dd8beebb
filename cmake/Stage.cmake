# ledger_program_folder_rpath(<target> <path from the target's folder to the program folder>)
# The only library search path of a program or library of the program folder: the folder's own
# libraries relative to the file's own place ($ORIGIN, $ORIGIN/.., ...), never a folder of the
# build, so that a copy of the program folder runs on its own libraries wherever it lies, with
# or without the build beside it. The system's libraries are found the system's way. The build
# tree's file has it too, so that what is staged is what is tested.
function(ledger_program_folder_rpath target up)
  if(up STREQUAL "")
    set(rpath "$ORIGIN")
  else()
    set(rpath "$ORIGIN/${up}")
  endif()
  set_target_properties(${target} PROPERTIES
    BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "${rpath}" INSTALL_RPATH_USE_LINK_PATH OFF)
endfunction()

# ledger_program_folder_file(<target>)
# A program or a library of the program folder. A program has the database engine and the
# posting library in its own file, so that the only file of the folder the loader maps is the
# program file itself, whole at every instant of an update: its start (ProgramStart::begin) finds
# the folder wholly of one version, or makes it so, before anything of the folder is loaded. A
# library of the folder (a module loaded after that start) links neither: it binds the engine of
# the program that loads it.
function(ledger_program_folder_file target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set_target_properties(${target} PROPERTIES LEDGER_FOLDER_FILE PROGRAM)
  else()
    set_target_properties(${target} PROPERTIES LEDGER_FOLDER_FILE MODULE)
  endif()
endfunction()

# ledger_stage(<target> <folder> [SYSTEM_LIBRARIES_ONLY])
# Builds a program or library into its folder of the staged install tree (LEDGER_STAGE_DIR or a
# folder below it) with the search path of that place; with SYSTEM_LIBRARIES_ONLY (a library
# that needs none of the folder's), with none. The global property LEDGER_STAGED_TARGETS lists
# them all.
# The staged file carries no debug information: that goes to a file of its own in the same place
# under LEDGER_STAGE_DEBUG_DIR, outside the program folder (which is what a workstation copies),
# and the staged file names it (.gnu_debuglink); its symbols stay, for readable backtraces. This
# is the first step after the link, so that whatever reads the file later (the Reports folder's
# catalogue, an update's digests) reads the staged file as it is.
function(ledger_stage target folder)
  cmake_parse_arguments(ARG "SYSTEM_LIBRARIES_ONLY" "" "" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY LEDGER_STAGED_TARGETS ${target})
  ledger_program_folder_file(${target})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder})
  else()
    set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${folder})
  endif()
  file(RELATIVE_PATH place ${LEDGER_STAGE_DIR} ${folder})
  set(debug_dir ${LEDGER_STAGE_DEBUG_DIR}/${place})
  set(debug_file ${debug_dir}/$<TARGET_FILE_NAME:${target}>.debug)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${debug_dir}
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug_file}
    COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=${debug_file}
      $<TARGET_FILE:${target}>
    VERBATIM)
  if(ARG_SYSTEM_LIBRARIES_ONLY)
    set_target_properties(${target} PROPERTIES
      BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "" INSTALL_RPATH_USE_LINK_PATH OFF)
    return()
  endif()
  file(RELATIVE_PATH up ${folder} ${LEDGER_STAGE_DIR})
  string(REGEX REPLACE "/$" "" up "${up}")
  ledger_program_folder_rpath(${target} "${up}")
endfunction()
