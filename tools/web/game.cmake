# The game for the browser, included by CMakeLists.txt when IRONARM_WEB is on
# and configured with emcmake against the libraries of tools/web/build-deps.sh
# (PKG_CONFIG_LIBDIR from tools/web/env.sh). The game's sources are the
# desktop's but for the *_desktop.cpp ones; src/web holds the browser's own
# (its main, the HTTP client over fetch, the network clients' factory, the
# font lookup) and tools/web/include the standard headers the toolchain
# names otherwise.
find_package(PkgConfig REQUIRED)
pkg_check_modules(WEBLIBS REQUIRED IMPORTED_TARGET SDL2_image SDL2_ttf SDL2_mixer sdl2 sqlite3 zlib)
# The toolchain's find rules keep CMake from turning -lSDL2 into a path.
link_directories(${WEBLIBS_LIBRARY_DIRS})

# Helper threads (art, sound, backups, the network clients) run as web
# workers, so everything is built for shared memory. -mtail-call: coroutines
# that hand over to one another.
set(IRONARM_WEB_FLAGS -pthread -mtail-call)
add_compile_options(${IRONARM_WEB_FLAGS})
add_link_options(${IRONARM_WEB_FLAGS})
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/tools/web/include)
# The content is packed into the page's file system at /assets.
# No time server given: the page's own address is the time source.
add_compile_definitions(IRONARM_VERSION="${PROJECT_VERSION}" IRONARM_ASSET_DIR="/assets"
  IRONARM_DEFAULT_TIME_SERVER="")

ironarm_layer(ironarm_engine engine)
ironarm_layer(ironarm_platform platform)
ironarm_layer(ironarm_game core training upgrades challenges dumbbells items rewards presentation localization shop scenes app)
ironarm_layer(ironarm_frontend frontend)
target_sources(ironarm_platform PRIVATE ${CMAKE_SOURCE_DIR}/src/web/fetch_http_client.cpp
  ${CMAKE_SOURCE_DIR}/src/web/clients_web.cpp)
target_sources(ironarm_frontend PRIVATE ${CMAKE_SOURCE_DIR}/src/web/font_lookup_web.cpp)
target_link_libraries(ironarm_platform PUBLIC ironarm_engine PkgConfig::WEBLIBS)
target_link_libraries(ironarm_game PUBLIC ironarm_platform)
target_link_libraries(ironarm_frontend PUBLIC ironarm_game)

set(IRONARM_WEB_FONT "" CACHE FILEPATH "The subset font (tools/web/subset-font.sh); its Bold sibling is packed too")
get_filename_component(font_dir "${IRONARM_WEB_FONT}" DIRECTORY)
get_filename_component(font_name "${IRONARM_WEB_FONT}" NAME)
string(REPLACE "Regular" "Bold" bold_name "${font_name}")
set(web_dir ${CMAKE_SOURCE_DIR}/tools/web/game)

add_executable(ironarm_web ${CMAKE_SOURCE_DIR}/src/web/main_web.cpp)
target_link_libraries(ironarm_web PRIVATE ironarm_frontend)
set_target_properties(ironarm_web PROPERTIES OUTPUT_NAME index SUFFIX .html)
# -sUSE_SDL=0: our SDL2, not the toolchain's own SDL 1 library.
# -sMINIFY_HTML=0: this packaging's HTML minifier crashes.
# library-funcs.json: JS helpers SDL2's audio code calls (in a file, as the
# make files would take their dollar signs for variables).
# PTHREAD_POOL_SIZE: workers made before main, so a thread starts at once
# (the window waits for the font lookup's).
target_link_options(ironarm_web PRIVATE
  -sUSE_SDL=0 -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sMINIFY_HTML=0 -sPTHREAD_POOL_SIZE=8
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library-funcs.json"
  "-sEXPORTED_FUNCTIONS=[_main,_ironarm_save_now,_ironarm_frames_presented,_ironarm_saved_text,_ironarm_http_get,_ironarm_http_result,_ironarm_daily_reward_button,_ironarm_daily_reward_state]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall]"
  -lidbfs.js "SHELL:--pre-js ${web_dir}/save-sync.js" "SHELL:--shell-file ${web_dir}/shell.html"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${IRONARM_WEB_FONT}@/fonts/${font_name}"
  "SHELL:--preload-file ${font_dir}/${bold_name}@/fonts/${bold_name}"
  # The fallback for the letters the CJK font lacks (src/web/font_lookup_web.cpp).
  "SHELL:--preload-file ${font_dir}/NotoSans-game-Regular.ttf@/fonts/NotoSans-game-Regular.ttf"
  "SHELL:--preload-file ${font_dir}/NotoSans-game-Bold.ttf@/fonts/NotoSans-game-Bold.ttf")
# The packed files are inputs of the link too.
file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET ironarm_web APPEND PROPERTY LINK_DEPENDS ${web_dir}/save-sync.js ${web_dir}/shell.html
  ${packed} ${IRONARM_WEB_FONT} ${font_dir}/${bold_name} ${font_dir}/NotoSans-game-Regular.ttf
  ${font_dir}/NotoSans-game-Bold.ttf)
