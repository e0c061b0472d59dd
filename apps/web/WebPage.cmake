# The browser build in build/web/: index.html (our page), index.js, index.wasm and index.data
# (the assets, and the fonts at the paths the font resources name, cut down at build time to
# the characters the game can show).
set_target_properties(bartender PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_sources(bartender PRIVATE ${CMAKE_CURRENT_LIST_DIR}/WebHost.cpp)
find_program(PYFTSUBSET pyftsubset)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
if(NOT PYFTSUBSET)
  message(FATAL_ERROR "pyftsubset is missing: apt-get install fonttools")
endif()
set(BARTENDER_WEB_FONTS
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
file(GLOB_RECURSE BARTENDER_TEXT_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/assets/*.json ${PROJECT_SOURCE_DIR}/game/*.cpp)
set(BARTENDER_FONT_TEXT ${CMAKE_CURRENT_BINARY_DIR}/font-characters.txt)
add_custom_command(OUTPUT ${BARTENDER_FONT_TEXT}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/font-characters.py
          ${BARTENDER_TEXT_SOURCES} > ${BARTENDER_FONT_TEXT}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/font-characters.py ${BARTENDER_TEXT_SOURCES}
  COMMENT "Characters the game can show")
set(BARTENDER_SUBSET_FONTS)
foreach(font ${BARTENDER_WEB_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: apt-get install fonts-dejavu-core")
  endif()
  get_filename_component(name ${font} NAME)
  set(subset ${CMAKE_CURRENT_BINARY_DIR}/fonts/${name})
  add_custom_command(OUTPUT ${subset}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/fonts
    COMMAND ${PYFTSUBSET} ${font} --text-file=${BARTENDER_FONT_TEXT} --output-file=${subset}
            --layout-features=kern --no-hinting --desubroutinize --drop-tables+=FFTM
    DEPENDS ${font} ${BARTENDER_FONT_TEXT}
    COMMENT "Subsetting ${name}")
  list(APPEND BARTENDER_SUBSET_FONTS ${subset})
  target_link_options(bartender PRIVATE "SHELL:--preload-file ${subset}@${font}")
endforeach()
add_custom_target(web_fonts DEPENDS ${BARTENDER_SUBSET_FONTS})
add_dependencies(bartender web_fonts)
target_link_options(bartender PRIVATE
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--shell-file ${CMAKE_CURRENT_LIST_DIR}/index.html"
  -sMINIFY_HTML=0
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  "SHELL:-sEXPORTED_RUNTIME_METHODS=['FS','ccall']")
# Relink when the page, an asset or a font changes, so the data package follows.
file(GLOB_RECURSE BARTENDER_WEB_ASSETS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET bartender APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/index.html ${BARTENDER_WEB_ASSETS} ${BARTENDER_SUBSET_FONTS})
# Brotli and gzip copies beside the files, for the server to send as they are.
find_program(NODE_EXECUTABLE NAMES node nodejs REQUIRED)
add_custom_command(TARGET bartender POST_BUILD
  COMMAND ${NODE_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/precompress.mjs $<TARGET_FILE_DIR:bartender>
  COMMENT "Precompressing the browser build")
