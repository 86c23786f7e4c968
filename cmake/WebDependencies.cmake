# The browser build's libraries, under the same target names as the desktop's: built by
# scripts/web-deps from Debian's source packages into HUSH_WEB_DEPS, except OpenAL and
# WebGL 2, which Emscripten brings, and the header-only glm and nlohmann-json, linked from
# Debian's installed headers.
set(HUSH_WEB_DEPS "${PROJECT_BINARY_DIR}/deps/prefix" CACHE PATH "scripts/web-deps' prefix")
if(NOT EXISTS ${HUSH_WEB_DEPS}/.built-libsdl2-ttf)
  message(FATAL_ERROR "hush: ${HUSH_WEB_DEPS} has no libraries; run scripts/web-deps first")
endif()
set(HUSH_TESTS OFF CACHE BOOL "" FORCE)
set(HUSH_BENCH OFF CACHE BOOL "" FORCE)
list(APPEND CMAKE_FIND_ROOT_PATH ${HUSH_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${HUSH_WEB_DEPS})

function(hush_web_library target)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(incs)
  foreach(i ${L_INCLUDES})
    list(APPEND incs ${HUSH_WEB_DEPS}/include/${i})
  endforeach()
  set(libs)
  foreach(l ${L_LIBS})
    list(APPEND libs ${HUSH_WEB_DEPS}/lib/lib${l}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${incs}"
    INTERFACE_LINK_LIBRARIES "${libs}" INTERFACE_LINK_OPTIONS "${L_OPTIONS}")
endfunction()

hush_web_library(nlohmann_json::nlohmann_json INCLUDES hdr)
hush_web_library(glm::glm INCLUDES hdr)
hush_web_library(fmt::fmt INCLUDES . LIBS fmt)
hush_web_library(spdlog::spdlog INCLUDES . LIBS spdlog)
set_property(TARGET spdlog::spdlog APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS
  SPDLOG_COMPILED_LIB SPDLOG_FMT_EXTERNAL)
set_property(TARGET spdlog::spdlog APPEND PROPERTY INTERFACE_LINK_LIBRARIES fmt::fmt)
hush_web_library(SDL2::SDL2 INCLUDES SDL2 LIBS SDL2)
hush_web_library(SDL2_ttf::SDL2_ttf INCLUDES SDL2 LIBS SDL2_ttf freetype)
hush_web_library(OpenAL::OpenAL OPTIONS -lopenal)
hush_web_library(PkgConfig::SNDFILE INCLUDES . LIBS sndfile)
hush_web_library(PkgConfig::SODIUM INCLUDES . LIBS sodium)
hush_web_library(PkgConfig::STB INCLUDES stb LIBS stb)
hush_web_library(hush_bullet INCLUDES bullet LIBS BulletDynamics BulletCollision LinearMath)
hush_web_library(hush_recast INCLUDES recastnavigation
  LIBS DetourTileCache DetourCrowd Detour Recast)

# The game catches the JSON parser's and the file system's exceptions; symmetric transfer
# between coroutines needs WebAssembly tail calls (every current browser has them).
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine
  -Wno-dollar-in-identifier-extension)
add_link_options(-fexceptions -mtail-call)
# Standard headers the browser's libc++ lacks, in terms of what it has.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
