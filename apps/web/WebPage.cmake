# The browser build in build/web/: index.html (our page), index.js, index.wasm and index.data
# (the assets, and the fonts at the paths the font resources name).
set_target_properties(bartender PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_sources(bartender PRIVATE ${CMAKE_CURRENT_LIST_DIR}/WebHost.cpp)
set(BARTENDER_WEB_FONTS
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
foreach(font ${BARTENDER_WEB_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: apt-get install fonts-dejavu-core")
  endif()
  target_link_options(bartender PRIVATE "SHELL:--preload-file ${font}@${font}")
endforeach()
target_link_options(bartender PRIVATE
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--shell-file ${CMAKE_CURRENT_LIST_DIR}/index.html"
  -sMINIFY_HTML=0
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  "SHELL:-sEXPORTED_RUNTIME_METHODS=['FS','ccall']")
# Relink when the page or an asset changes, so the data package follows.
file(GLOB_RECURSE BARTENDER_WEB_ASSETS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET bartender APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/index.html ${BARTENDER_WEB_ASSETS})
