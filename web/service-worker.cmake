# Writes SITE/service-worker.js from TEMPLATE: the list of the site's files and
# a cache name made of their contents, so that any change to any file makes a
# new service worker and with it a new cache.
# ESBUILD, when given, minifies it.
#   cmake -DSITE=build-web/site -DTEMPLATE=web/service-worker.js.in [-DESBUILD=esbuild] -P web/service-worker.cmake
file(GLOB names RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM names service-worker.js)
list(SORT names)
set(contents "")
set(TRAVO_SITE_FILES "")
set(TRAVO_SITE_LATER_FILES "")
foreach(name IN LISTS names)
  if(IS_DIRECTORY ${SITE}/${name})
    continue()
  endif()
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND contents "${name} ${hash}\n")
  # The reader of Anki packages is kept once a package has needed it: a
  # first visit does not fetch it.
  if(name MATCHES "^anki-reader\\.")
    if(TRAVO_SITE_LATER_FILES)
      string(APPEND TRAVO_SITE_LATER_FILES ", ")
    endif()
    string(APPEND TRAVO_SITE_LATER_FILES "'${name}'")
    continue()
  endif()
  if(TRAVO_SITE_FILES)
    string(APPEND TRAVO_SITE_FILES ", ")
  endif()
  string(APPEND TRAVO_SITE_FILES "'${name}'")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 TRAVO_SITE_VERSION)
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
if(ESBUILD)
  execute_process(COMMAND ${ESBUILD} ${SITE}/service-worker.js --minify --log-level=warning --allow-overwrite
                          --outfile=${SITE}/service-worker.js RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "esbuild could not minify ${SITE}/service-worker.js")
  endif()
endif()
