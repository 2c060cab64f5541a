# The browser build, configured by scripts/web.sh with emcmake (never by hand): the desktop's
# source lists, platform/web in place of the desktop's halves of two seams (the libcurl client
# and the xdg-open launcher), linked against the libraries that scripts/web-deps.sh builds from
# Debian's sources. The assets are not linked in: scripts/web.sh packs them into packages of
# their own that the page fetches (web/site.py), so a changed picture leaves the module, and
# its cached copy, as they were.
# Every folder is globbed, so a new skin (scenes, art, sounds) needs no edit here.

set(ECTO_WEB_DEPS "" CACHE PATH "Prefix of the browser build's libraries (scripts/web-deps.sh)")
if(NOT ECTO_WEB_DEPS)
  message(FATAL_ERROR "The browser build is configured by scripts/web.sh (ECTO_WEB_DEPS unset)")
endif()

# Optimised for speed without the size of -O3: the page downloads every byte.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
# Named one by one: Emscripten's sysroot holds an SDL2 config of its own that would switch on its
# downloading SDL port.
list(PREPEND CMAKE_FIND_ROOT_PATH ${ECTO_WEB_DEPS})
# SDL2_image decodes PNG with its built-in loader, yet its installed config asks for libpng all the
# same: an empty stand-in answers that call (nothing links it).
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  set(${lib}_DIR ${ECTO_WEB_DEPS}/lib/cmake/${lib} CACHE PATH "" FORCE)
  find_package(${lib} CONFIG REQUIRED)
endforeach()

# The JSON library is header-only and includes only the standard library: its folder alone is
# linked into the build's include path (all of /usr/include would shadow Emscripten's libc).
find_path(ECTO_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT ECTO_NLOHMANN_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found (apt-get install -y nlohmann-json3-dev)")
endif()
set(ECTO_WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${ECTO_WEB_INCLUDE})
file(CREATE_LINK ${ECTO_NLOHMANN_DIR}/nlohmann ${ECTO_WEB_INCLUDE}/nlohmann SYMBOLIC)

# The desktop's source lists (CMakeLists.txt), with platform/web's halves of the seams in place of
# the desktop's (ECTO_DESKTOP_SEAM_SRC) and the page's services.
ecto_sources(ECTO_WEB_BACKEND_SRC platform/web)
set(ECTO_WEB_SRC ${ECTO_ENGINE_SRC} ${ECTO_SDL_SRC} ${ECTO_WEB_BACKEND_SRC} ${ECTO_APP_SRC})

# SDL2's own build leaves out the JS helpers that Emscripten's SDL port would add.
set(ECTO_WEB_JS_FUNCS ${CMAKE_BINARY_DIR}/library_funcs.json)
file(WRITE ${ECTO_WEB_JS_FUNCS} "[\"$autoResumeAudioContext\",\"$dynCall\"]")

set(ECTO_WEB_LINK
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
  -sMIN_WEBGL_VERSION=1 -sEXIT_RUNTIME=0 "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${ECTO_WEB_JS_FUNCS}"
  "-sEXPORTED_RUNTIME_METHODS=ccall,FS,addRunDependency,removeRunDependency")

add_executable(ectometer_web ${CMAKE_SOURCE_DIR}/web/main.cpp ${ECTO_WEB_SRC})
target_include_directories(ectometer_web PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(ectometer_web SYSTEM PRIVATE ${ECTO_WEB_INCLUDE} ${CMAKE_SOURCE_DIR}/web/compat)
# No exceptions: the app's code never throws, and a throw left in a library aborts the page
# with a message (as Emscripten's default would) instead of unwinding.
# (web/compat/coroutine lends std:: the experimental coroutine types, which clang 14 notes
# on every coroutine: expected here, so that note is off.)
target_compile_options(ectometer_web PRIVATE ${ECTO_WARNINGS} -fno-exceptions -Wno-deprecated-experimental-coroutine)
target_compile_definitions(ectometer_web PRIVATE ECTO_VERSION="${PROJECT_VERSION}")
target_link_libraries(ectometer_web PRIVATE SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static
                      SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static)
target_link_options(ectometer_web PRIVATE ${ECTO_WEB_LINK}
                    "-sEXPORTED_FUNCTIONS=_main,_ecto_drive,_ecto_pending,_ecto_page_visible,_ecto_logic_steps,_ecto_display_frames,_ecto_safe_area,_ecto_page_stop")
set_target_properties(ectometer_web PROPERTIES OUTPUT_NAME ectometer SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)

# The baseline of the page's measures: a bare SDL2 page that only clears and presents, built
# with the same libraries and options.
add_executable(ectometer_web_bare ${CMAKE_SOURCE_DIR}/web/bare/main.cpp)
target_link_libraries(ectometer_web_bare PRIVATE SDL2::SDL2-static)
target_link_options(ectometer_web_bare PRIVATE ${ECTO_WEB_LINK})
set_target_properties(ectometer_web_bare PROPERTIES OUTPUT_NAME bare SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site/bare)
