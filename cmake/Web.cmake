# The game for the browser, built with Emscripten (`make web`): the same engine and game code,
# the web backend instead of SDL, pugixml compiled from Debian's source package, and a page of
# our own. Output: game.js, game.wasm and game.data (the packed assets) in SIEGELINE_WEB_OUT.
set(SIEGELINE_PUGIXML_SOURCE "" CACHE PATH "pugixml's unpacked source (apt-get source pugixml)")
set(SIEGELINE_WEB_ASSETS "" CACHE PATH "the assets folder prepared for the browser")
set(SIEGELINE_WEB_OUT "${CMAKE_BINARY_DIR}/site" CACHE PATH "where the page, script, wasm and data go")
if(NOT EXISTS "${SIEGELINE_PUGIXML_SOURCE}/src/pugixml.cpp")
  message(FATAL_ERROR "web: pugixml source not found in '${SIEGELINE_PUGIXML_SOURCE}' (scripts/build-web fetches it)")
endif()
if(NOT IS_DIRECTORY "${SIEGELINE_WEB_ASSETS}")
  message(FATAL_ERROR "web: no prepared assets in '${SIEGELINE_WEB_ASSETS}' (scripts/build-web prepares them)")
endif()

# Coroutines hand over to each other by tail call (WebAssembly tail calls: Chrome 112, Firefox
# 121, Safari 18.2). Debian's clang 14 warns that its coroutine header is the experimental one.
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine
  "SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/backend/web/FromCharsReals.h")
add_link_options(-mtail-call)

add_library(pugixml_web STATIC "${SIEGELINE_PUGIXML_SOURCE}/src/pugixml.cpp")
target_include_directories(pugixml_web SYSTEM PUBLIC "${SIEGELINE_PUGIXML_SOURCE}/src")
target_compile_options(pugixml_web PRIVATE -w)

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS
  src/platform/core/*.cpp src/platform/physics/*.cpp src/platform/render/*.cpp
  src/platform/ui/*.cpp src/platform/audio/*.cpp src/platform/input/*.cpp
  src/platform/storage/*.cpp src/platform/backend/*.cpp src/platform/backend/headless/*.cpp)
add_library(siegeline_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(siegeline_platform PUBLIC src)
target_link_libraries(siegeline_platform PUBLIC pugixml_web)
target_compile_definitions(siegeline_platform PUBLIC
  SIEGELINE_VERSION="${PROJECT_VERSION}" SIEGELINE_SOURCE_ASSET_DIR="/assets")

# The sprite arithmetic is shared with the desktop backend; it has no SDL in it.
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS src/platform/backend/web/*.cpp)
add_library(siegeline_web STATIC ${WEB_SOURCES} src/platform/backend/sdl/SpriteGeometry.cpp)
target_link_libraries(siegeline_web PUBLIC siegeline_platform)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  src/battle/*.cpp src/levels/*.cpp src/units/*.cpp src/effects/*.cpp src/audio/*.cpp
  src/skills/*.cpp src/wallet/*.cpp src/localisation/*.cpp src/screens/*.cpp src/scenes/*.cpp)
# Objects, not an archive: a game file that only registers a template must still be linked.
add_library(siegeline_game OBJECT ${GAME_SOURCES})
target_link_libraries(siegeline_game PUBLIC siegeline_platform)

file(GLOB_RECURSE APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
set(WEB_LIBRARY "${CMAKE_SOURCE_DIR}/src/platform/backend/web/siegeline_web.js")
add_executable(game ${APP_SOURCES})
target_link_libraries(game PRIVATE siegeline_game siegeline_web)
set_target_properties(game PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${SIEGELINE_WEB_OUT}"
  LINK_DEPENDS "${WEB_LIBRARY};${SIEGELINE_WEB_ASSETS}/../assets.stamp")
target_link_options(game PRIVATE
  "SHELL:-s ENVIRONMENT=web" "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=67108864"
  "SHELL:-s EXIT_RUNTIME=0" "SHELL:-s FORCE_FILESYSTEM=1"
  "SHELL:-s EXPORTED_FUNCTIONS=['_main','_malloc','_free','_siegeline_page_hidden','_siegeline_page_shown','_siegeline_coach','_siegeline_coach_result','_siegeline_coach_state','_siegeline_coach_campaign']"
  "SHELL:--js-library ${WEB_LIBRARY}" -lidbfs.js
  "SHELL:--preload-file ${SIEGELINE_WEB_ASSETS}@/assets")
