# The sound entries of the game-data writer.
add_library(velamor_soundwriter STATIC ${CMAKE_CURRENT_LIST_DIR}/SoundWriter.cpp)
# Private: the writer needs the sound key code, not the engine's Shift-JIS
# compile options (host tools keep UTF-8 literals).
target_link_libraries(velamor_soundwriter PRIVATE velamor_sound)
target_include_directories(velamor_soundwriter PUBLIC ${CMAKE_SOURCE_DIR})
