# Collation keys, normalisation, graphemes and cells of the text library
# against today's code page 437 key and plain copies, on a million names.
inv_bench(text_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/text_bench.cpp LIBS inv_text)
