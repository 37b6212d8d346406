# The browser build's game: holdrive.js, holdrive.wasm and holdrive.data (the content
# folder and the font, packed once) beside the page, index.html.
add_executable(holdrive web/WebMain.cpp web/CanvasSink.cpp)
target_include_directories(holdrive PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(holdrive PRIVATE app_desktop app_core game engine_front CLI11::CLI11)
holdrive_warnings(holdrive)
set(web_fonts /usr/share/fonts/truetype/dejavu)
target_link_options(holdrive PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sEXIT_RUNTIME=0
  # SDL's browser audio calls two runtime helpers that the toolchain's own SDL port
  # would pull in; a response file carries their names past make's "$".
  @${CMAKE_CURRENT_SOURCE_DIR}/web/sdl-runtime.rsp
  # The page hides its loading indicator and wires its controls once the game is up.
  "-sEXPORTED_FUNCTIONS=['_main','_holdrive_page_hidden','_holdrive_pause','_holdrive_frames','_holdrive_game_seconds']"
  # SHELL: keeps CMake from folding the repeated --preload-file into one.
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${web_fonts}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${web_fonts}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
# Packed again when any content file changes.
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
set_property(TARGET holdrive APPEND PROPERTY LINK_DEPENDS ${web_content})
# The page beside it (copied again whenever it changes).
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
set_target_properties(holdrive PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
