# Copies FILES into SITE: scripts and style sheets minified by ESBUILD, the
# page's HTML without its comments and indentation, the rest as they are. The
# repository keeps the readable sources; a browser needs only what they do.
# Without ESBUILD (empty) the scripts and style sheets are copied unminified.
#   cmake -DSITE=build-web/site -DESBUILD=/usr/bin/esbuild "-DFILES=a.js;b.css" -P web/minify.cmake
set(work ${SITE}/../minified)
file(MAKE_DIRECTORY ${SITE} ${work})
foreach(source IN LISTS FILES)
  get_filename_component(name ${source} NAME)
  get_filename_component(extension ${source} LAST_EXT)
  set(made ${source})
  if(ESBUILD AND extension MATCHES "^\\.(js|css)$")
    set(made ${work}/${name})
    # No bundling and no output format: each script keeps its top-level names,
    # which the page's other scripts and travo.js's callers use.
    execute_process(COMMAND ${ESBUILD} ${source} --minify --log-level=warning --outfile=${made}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "esbuild could not minify ${source}")
    endif()
  elseif(extension STREQUAL ".html")
    # Whitespace between a page's elements renders as one space whatever its
    # length, so a line's indentation goes; the page has no <pre> with text
    # nor inline script whose lines this would change.
    file(READ ${source} text)
    if(text MATCHES "<pre[^>]*>[^<]|<script[^>]*>[^<]|<textarea")
      message(FATAL_ERROR "${source}: text in <pre>, <script> or <textarea> would lose its indentation")
    endif()
    string(REGEX REPLACE "<!--[^>]*-->" "" text "${text}")
    string(REGEX REPLACE "\n[ ]+" "\n" text "${text}")
    string(REGEX REPLACE "\n\n+" "\n" text "${text}")
    set(made ${work}/${name})
    file(WRITE ${made} "${text}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${made} ${SITE}/${name})
endforeach()
