# The page: build-web/dist/ holds index.html, sextet.js, sextet.wasm and sextet.data (the
# assets and the fonts, packed), all a plain static server needs.
set(dist "${CMAKE_BINARY_DIR}/dist")
set(fonts /usr/share/fonts/truetype/dejavu)
foreach(f DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS "${fonts}/${f}")
    message(FATAL_ERROR "${fonts}/${f} is missing (fonts-dejavu-core, scripts/deps.sh)")
  endif()
endforeach()
set_target_properties(sextet PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${dist}")
target_link_options(sextet PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall
  # SDL's audio asks emscripten to resume its context at the first gesture.
  # (as a file: the names start with '$', which make and the shell would take)
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@/assets/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@/assets/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET sextet APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")
add_custom_command(TARGET sextet POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/web/index.html" "${dist}/index.html"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/web/floor.html" "${dist}/floor.html")
