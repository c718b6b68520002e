# Showing a large photo in the terminal: its peak memory and time against a
# decoder that reads the whole photo.
inv_bench(media_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/media_bench.cpp LIBS inv_media)
