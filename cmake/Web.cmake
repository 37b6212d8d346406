# The WebAssembly build (emcmake): the libraries come from the web-deps cache that
# scripts/web-deps fills, the header-only ones from Debian's own headers. Each is given
# the target name the desktop build finds through pkg-config or find_package, so the
# layers' CMake files link the same names in both builds.
set(HOLDRIVE_WEB_DEPS "" CACHE STRING "Install prefixes of SDL2, SDL2_mixer and Bullet built for WebAssembly")
if(NOT HOLDRIVE_WEB_DEPS)
  message(FATAL_ERROR "HOLDRIVE_WEB_DEPS is empty: scripts/web builds the libraries and passes their prefixes")
endif()

function(holdrive_web_prefix out pattern)
  foreach(prefix ${HOLDRIVE_WEB_DEPS})
    if(prefix MATCHES "${pattern}")
      set(${out} ${prefix} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no prefix matching '${pattern}' in HOLDRIVE_WEB_DEPS")
endfunction()

holdrive_web_prefix(sdl_prefix "/libsdl2-[0-9]")
holdrive_web_prefix(mixer_prefix "/libsdl2-mixer-")
holdrive_web_prefix(bullet_prefix "/bullet-")

# Only these folders of /usr/include are seen: the whole of it would bring the host's
# C library in.
set(host_include ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${host_include})
foreach(dir nlohmann fmt CLI stb)
  if(NOT EXISTS ${host_include}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${host_include}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${host_include})
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt INTERFACE ${host_include})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE ${host_include})
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB INTERFACE ${host_include}/stb)
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${sdl_prefix}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${sdl_prefix}/lib/libSDL2.a)
add_library(PkgConfig::SDL2_MIXER INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2_MIXER INTERFACE ${mixer_prefix}/include/SDL2)
target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE ${mixer_prefix}/lib/libSDL2_mixer.a)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE ${bullet_prefix}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${bullet_prefix}/lib/libBulletDynamics.a
                      ${bullet_prefix}/lib/libBulletCollision.a ${bullet_prefix}/lib/libLinearMath.a)
# The GL of the browser build is WebGL 2 through the toolchain's GLES 3 headers.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_link_options(PkgConfig::EPOXY INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

set(HOLDRIVE_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(HOLDRIVE_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# The game reports bad content and bad answers by catching what the parsers throw, so
# exceptions stay on in the browser too.
add_compile_options(-fexceptions)
# The toolchain's libc++ has coroutines only under std::experimental, which its clang
# warns about at every coroutine (engine/core/Coroutine.h picks them on purpose).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
