# The players' sound output (SDL2). When the Qt backend's library exists its
# source glob already holds SdlAudio.cpp and only needs SDL2; otherwise the
# output is a library of its own. The ALSA library is linked to keep its
# messages quiet on a machine without a sound card.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)
if(TARGET velamor_platform_qt)
  target_link_libraries(velamor_platform_qt PUBLIC SDL2::SDL2 PkgConfig::ALSA)
  add_library(velamor_sdl_audio INTERFACE)
  target_link_libraries(velamor_sdl_audio INTERFACE velamor_platform_qt)
else()
  add_library(velamor_sdl_audio STATIC ${CMAKE_CURRENT_LIST_DIR}/SdlAudio.cpp)
  target_link_libraries(velamor_sdl_audio PUBLIC velamor_platform SDL2::SDL2 PkgConfig::ALSA)
endif()
