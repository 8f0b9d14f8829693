# The sound entries of the game-data writer.
add_library(velamor_soundwriter STATIC ${CMAKE_CURRENT_LIST_DIR}/SoundWriter.cpp)
target_link_libraries(velamor_soundwriter PUBLIC velamor_sound)
