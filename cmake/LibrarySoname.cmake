# The soname of a shared library (libcups.so: libcups.so.2), the name a program loads it by when
# it binds the library on demand (base/OnDemandLibrary.h) instead of linking it. Of a list (a
# package's link libraries), the first is the library.
function(ledger_library_soname var libraries)
  list(GET libraries 0 library)
  get_filename_component(real "${library}" REALPATH)
  execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${real}"
    OUTPUT_VARIABLE dump RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND dump MATCHES "SONAME +([^\r\n ]+)")
    set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "The soname of ${library} cannot be read")
  endif()
endfunction()
