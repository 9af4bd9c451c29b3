# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack: the package's Depends and Recommends from what the program
# and its SDL module link, as dpkg-shlibdeps finds them on this machine. The
# terminal program's libraries are needed; what only the window needs (the
# module's libraries and the fonts) is recommended, since the program runs
# without it, and the console font would pull keyboard-configuration and its
# questions into a system that has no console to set up.
cmake_policy(SET CMP0057 NEW)
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

find_program(TRAVO_SHLIBDEPS dpkg-shlibdeps)
if(NOT TRAVO_SHLIBDEPS)
  message(FATAL_ERROR "the Debian package needs dpkg-shlibdeps (Debian package dpkg-dev)")
endif()

# dpkg-shlibdeps wants a source package around the files it looks at.
set(shlibdeps_folder "${CPACK_PACKAGE_DIRECTORY}/_shlibdeps")
file(MAKE_DIRECTORY "${shlibdeps_folder}/debian")
file(WRITE "${shlibdeps_folder}/debian/control" "Source: travo\n\nPackage: travo\nArchitecture: any\n")

function(travo_shlibs binary result)
  execute_process(COMMAND ${TRAVO_SHLIBDEPS} -O "${binary}"
                  WORKING_DIRECTORY "${shlibdeps_folder}"
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps ${binary}: ${errors}")
  endif()
  string(REGEX REPLACE "^shlibs:Depends=" "" output "${output}")
  string(REPLACE ", " ";" output "${output}")
  set(${result} "${output}" PARENT_SCOPE)
endfunction()

travo_shlibs("${CPACK_TRAVO_PROGRAM}" program_libraries)
travo_shlibs("${CPACK_TRAVO_MODULE}" module_libraries)

set(needed ${program_libraries})
set(needed_names "")
foreach(entry IN LISTS needed)
  string(REGEX REPLACE " .*" "" name "${entry}")
  list(APPEND needed_names "${name}")
endforeach()
set(recommended "")
# travo import loads the decks' libraries when a file needs one (libzip for
# Anki's and Mnemosyne's packages, SQLite and libzstd for Anki's collections,
# libexpat for KVTML and Mnemosyne's cards); nothing links them. SQLite reads
# a collection in memory from 3.36 on. The window loads libxkbcommon at the
# first dead key.
list(APPEND module_libraries console-setup-linux unifont libzip4 "libsqlite3-0 (>= 3.36.0)" libzstd1 libexpat1
     libxkbcommon0)
foreach(entry IN LISTS module_libraries)
  string(REGEX REPLACE " .*" "" name "${entry}")
  if(NOT name IN_LIST needed_names)
    list(APPEND recommended "${entry}")
  endif()
endforeach()

list(JOIN needed ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
list(JOIN recommended ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
