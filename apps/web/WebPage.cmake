# The browser build in build/web/: index.html (our page), index.js, index.wasm and index.data
# (the assets, and the fonts at the paths the font resources name, cut down at build time to
# the characters the game can show); to install it as an app, manifest.webmanifest, its icons
# (drawn from the sprite Sprites/AppIcon) and sw.js, the service worker that keeps the build
# for playing offline.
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
set(BARTENDER_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/manifest.webmanifest)
# Relink when the page, an asset or a font changes, so the data package follows.
file(GLOB_RECURSE BARTENDER_WEB_ASSETS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET bartender APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/index.html ${CMAKE_CURRENT_LIST_DIR}/sw.js ${BARTENDER_MANIFEST}
  ${PROJECT_SOURCE_DIR}/scripts/web-app.mjs ${BARTENDER_WEB_ASSETS} ${BARTENDER_SUBSET_FONTS})
# The icons, drawn at build time by a tool of our own that runs under Node.
find_program(NODE_EXECUTABLE NAMES node nodejs REQUIRED)
add_executable(app-icons ${PROJECT_SOURCE_DIR}/apps/icons/AppIcons.cpp)
bartender_target(app-icons)
target_link_libraries(app-icons PRIVATE platform)
set_target_properties(app-icons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
target_link_options(app-icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1 -sWASM_ASYNC_COMPILATION=0)
set(BARTENDER_WEB_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
if(NOT BARTENDER_WEB_DIR)
  set(BARTENDER_WEB_DIR ${CMAKE_CURRENT_BINARY_DIR})
endif()
set(BARTENDER_ICON_SPRITE ${PROJECT_SOURCE_DIR}/assets/resources/Sprites/AppIcon.json)
set(BARTENDER_ICONS_DRAWN ${CMAKE_CURRENT_BINARY_DIR}/icons.stamp)
add_custom_command(OUTPUT ${BARTENDER_ICONS_DRAWN}
  COMMAND ${NODE_EXECUTABLE} $<TARGET_FILE:app-icons> ${BARTENDER_ICON_SPRITE} ${BARTENDER_MANIFEST}
          ${BARTENDER_WEB_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${BARTENDER_ICONS_DRAWN}
  DEPENDS app-icons ${BARTENDER_ICON_SPRITE} ${BARTENDER_MANIFEST}
  COMMENT "Drawing the app's icons")
add_custom_target(web_icons DEPENDS ${BARTENDER_ICONS_DRAWN})
add_dependencies(bartender web_icons)

# The service worker with this build's fingerprint, then brotli and gzip copies beside the
# files, for the server to send as they are.
add_custom_command(TARGET bartender POST_BUILD
  COMMAND ${NODE_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/web-app.mjs $<TARGET_FILE_DIR:bartender>
  COMMAND ${NODE_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/precompress.mjs $<TARGET_FILE_DIR:bartender>
  COMMENT "Service worker and precompressed copies of the browser build")
